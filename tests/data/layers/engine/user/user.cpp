#include "engine/clean/clean.h"
