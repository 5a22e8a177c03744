#pragma once
#include "game/two/two.h"
