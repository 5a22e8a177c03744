#pragma once
#include "game/one/one.h"
#include "engine/clean/clean.h"
