#include "core/callframe.h"
