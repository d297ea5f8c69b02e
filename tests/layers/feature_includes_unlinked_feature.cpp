// Built by the layers test with the catalogue's include path only; it must not find the history's header.
#include "catalogue/stoklistesi.h"
#include "history/pencere.h"
