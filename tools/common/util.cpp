/*
 * Deterministic noise built from an integer hash, a xorshift random generator, and file helpers
 * that create folders before writing. Hash01 feeds Noise, which blends smoothed hash values at the
 * four lattice corners, wrapping corners to a period so the result tiles. Fbm sums Noise octaves
 * with doubled frequency and period and halved weight. WriteText calls MakeParentDirs, which calls
 * the recursive MakeDirs.
 */
#include "tools/common/util.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace tools {

float Hash01(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // The low 24 bits over 2^24 give [0, 1); the largest, 0xFFFFFF, maps to 16777215/16777216,
    // just under 1.
    return (h & 0xFFFFFF) / float(0x1000000);
}

float Noise(float x, float y, int px, int py, uint32_t seed) {
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    float fx = x - ix, fy = y - iy;
    // Smoothstep 3t²−2t³ flattens the slope at cell edges: fx 0.5 stays 0.5, fx 0.25 becomes
    // 0.15625.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    auto h = [&](int a, int b) {
        // C++ % keeps the dividend's sign, so -1 % 4 is -1; adding the period maps it to 3, and
        // corner px matches corner 0, which makes the noise tile.
        a %= px;
        b %= py;
        return Hash01(a < 0 ? a + px : a, b < 0 ? b + py : b, seed);
    };
    const float a = h(ix, iy) + (h(ix + 1, iy) - h(ix, iy)) * fx;
    const float b = h(ix, iy + 1) + (h(ix + 1, iy + 1) - h(ix, iy + 1)) * fx;
    return a + (b - a) * fy;
}

float Fbm(float x, float y, int px, int py, uint32_t seed, int octaves) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        // Each octave gets its own seed, and its period doubles with the coordinates, so every
        // octave still repeats over the same span.
        sum += amp * Noise(x, y, px, py, seed + uint32_t(o) * 101u);
        norm += amp;
        x *= 2;
        y *= 2;
        px *= 2;
        py *= 2;
        amp *= 0.5f;
    }
    // Dividing by the summed weights rescales the sum; with 3 octaves the weights total 0.875.
    return sum / norm;
}

uint32_t Random::Next() {
    m_S ^= m_S << 13;
    m_S ^= m_S >> 17;
    m_S ^= m_S << 5;
    return m_S;
}

// The top 24 bits over 2^24 give [0, 1).
float Random::Unit() { return (Next() >> 8) / float(1 << 24); }
float Random::Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }

bool MakeDirs(const std::string& dir) {
    if (dir.empty()) return true;
    struct stat st;
    // An existing path counts only if it is a folder; an existing file gives false.
    if (stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    const size_t slash = dir.find_last_of('/');
    // The slash > 0 test stops the recursion at the root of an absolute path such as "/a".
    if (slash != std::string::npos && slash > 0 && !MakeDirs(dir.substr(0, slash))) return false;
    // EEXIST is accepted when the folder appears between the stat and the mkdir.
    return mkdir(dir.c_str(), 0755) == 0 || errno == EEXIST;
}

bool MakeParentDirs(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    // A bare file name has no folder to create.
    return slash == std::string::npos || MakeDirs(path.substr(0, slash));
}

bool WriteText(const std::string& path, const std::string& text) {
    if (!MakeParentDirs(path)) return false;
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << text;
    // The stream state reflects both a failed open and a failed write.
    return bool(f);
}

std::string JoinPath(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    // Only adds a separator when a does not already end in one.
    return a.back() == '/' ? a + b : a + "/" + b;
}

void Fail(const char* tool, const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", tool, message.c_str());
}

}  // namespace tools
