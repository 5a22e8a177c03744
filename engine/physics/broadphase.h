// A uniform grid over axis-aligned boxes in the x-y plane, rebuilt in place
// (no allocation once it has grown to its working size). Queries return the
// indices of the boxes that overlap a box, in ascending order, so that a
// caller can keep the order of its own list.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/vmath.h"

namespace vok {

struct sAabb {
    vec3 lo, hi;
    bool Overlaps(const sAabb& o) const {
        return lo.x <= o.hi.x && o.lo.x <= hi.x && lo.y <= o.hi.y && o.lo.y <= hi.y && lo.z <= o.hi.z &&
               o.lo.z <= hi.z;
    }
    // False when a coordinate is NaN: such a box can be anywhere.
    bool IsNumber() const {
        return lo.x == lo.x && lo.y == lo.y && lo.z == lo.z && hi.x == hi.x && hi.y == hi.y && hi.z == hi.z;
    }
};

class cBroadPhase {
public:
    // Takes the boxes of the entries 0..n-1; entries with `used[i]` false
    // are left out.
    void Build(const std::vector<sAabb>& boxes, const std::vector<uint8_t>& used);
    // Indices of the used boxes that overlap `box`, ascending. Boxes that
    // are not numbers are always returned.
    void Query(const sAabb& box, std::vector<int>& out);

private:
    int CellX(float x) const;
    int CellY(float y) const;

    const std::vector<sAabb>* m_Boxes = nullptr;
    vec2 m_Origin;
    float m_Cell = 1;
    int m_W = 0, m_H = 0;
    std::vector<int> m_Start;  // per cell, the first index into m_Items (CSR)
    std::vector<int> m_Items;
    std::vector<int> m_Always;  // boxes that are not numbers
    std::vector<uint8_t> m_Placed;
    std::vector<int> m_Scratch;
    std::vector<uint32_t> m_Seen;
    uint32_t m_Stamp = 0;
};

}  // namespace vok
