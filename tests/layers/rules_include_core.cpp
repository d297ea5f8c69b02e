// Built by the layers test with the rules' include path only; rules sit below core.
#include "rules/money.h"
#include "core/utils.h"
