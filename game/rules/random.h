// The game's one random generator. Every random choice of the game draws
// from it, so a level played from the same seed with the same input plays
// out the same way (the headless simulator and replays rely on this).
//
// A 32-bit linear congruential generator: seed := seed * 69069 + 1; each
// draw uses the low 15 bits of the new seed.
#pragma once

#include <cstdint>

void SetRandomSeed(uint32_t seed);
uint32_t GetRandomSeed();

// The next 15-bit value (0 .. 32767).
int RandomBits();
// A value in [0, n): the 15-bit value modulo n; 0 when n <= 0.
int RandomIndex(int n);
// a + (b - a) * r with r = 15-bit value / 32768, in single precision.
float Random(float a, float b);
