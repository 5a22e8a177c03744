// A 64-bit FNV-1a hash fed piece by piece: a cheap fingerprint of plain
// values (numbers, pointers, matrices) for telling whether something drawn
// or computed before is still the same. Not for anything an outsider
// chooses: it does not resist collisions made on purpose.
//
//   sHash64 h;  h.Add(mesh);  h.Add(world);  if (h.value != before) ...
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace vok {

struct sHash64 {
    uint64_t value = 14695981039346656037ull;

    void AddBytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            value ^= p[i];
            value *= 1099511628211ull;
        }
    }
    template <class T>
    void Add(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>, "plain values only");
        AddBytes(&v, sizeof v);
    }
};

}  // namespace vok
