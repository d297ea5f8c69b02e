// Built by the layers test with the rules' include path only; rules sit below core.
#include "core/utils.h"
#include "rules/money.h"
