#include "engine/high/high.h"
#include "engine/low/low.h"
