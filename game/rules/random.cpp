/*
 * Holds the one seed that every draw advances, so calling SetRandomSeed with an earlier value
 * replays the same sequence.
 */
#include "game/rules/random.h"

namespace {

uint32_t g_Seed = 0;

}  // namespace

void SetRandomSeed(uint32_t seed) { g_Seed = seed; }

uint32_t GetRandomSeed() { return g_Seed; }

int RandomBits() {
    g_Seed = g_Seed * 69069u + 1u;
    return static_cast<int>(g_Seed & 0x7FFFu);
}

int RandomIndex(int n) {
    if (n <= 0) return 0;
    return RandomBits() % n;
}

float Random(float a, float b) {
    // r is at most 32767/32768, never 1.
    const float r = static_cast<float>(RandomBits()) / 32768.0f;
    return a + (b - a) * r;
}
