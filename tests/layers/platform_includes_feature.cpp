// Built by the layers test with platform_grid's include path only; it must not find a feature's header.
#include "basket/baskettab.h"
#include "platform/grid/gridview.h"
