// Small shared helpers of the content tools: deterministic noise and random
// numbers, file output and folder creation.
#pragma once

#include <cstdint>
#include <string>

namespace tools {

// Integer hash noise: the same inputs always give the same value in [0, 1).
float Hash01(int x, int y, uint32_t seed);
// Smooth value noise with period px x py (tileable), in [0, 1).
float Noise(float x, float y, int px, int py, uint32_t seed);
// Fractal sum of Noise over octaves, tileable, roughly in [0, 1).
float Fbm(float x, float y, int px, int py, uint32_t seed, int octaves);

class Random {
public:
    explicit Random(uint32_t seed) : m_S(seed * 2654435761u + 0x9E3779B9u) {}
    uint32_t Next();
    float Unit();                     // [0, 1)
    float Range(float lo, float hi);  // [lo, hi)
private:
    uint32_t m_S;
};

// Creates the folder and its parents; true when it exists afterwards.
bool MakeDirs(const std::string& dir);
// Creates the parent folder of path as needed.
bool MakeParentDirs(const std::string& path);
bool WriteText(const std::string& path, const std::string& text);
std::string JoinPath(const std::string& a, const std::string& b);

// Exit-code helper for the tools: prints "tool: message" to stderr.
void Fail(const char* tool, const std::string& message);

}  // namespace tools
