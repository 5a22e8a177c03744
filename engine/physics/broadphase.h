// A uniform grid over axis-aligned boxes in the x-y plane, rebuilt in place
// (no allocation once it has grown to its working size). Queries return the
// indices of the boxes that overlap a box, in ascending order, so that a
// caller can keep the order of its own list.
//
// Boxes that move a little between passes usually cover the same cells as
// before: `Update` keeps the grid for them and checks the few that left their
// cells one by one, building anew only when there are many of those.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/vmath.h"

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
    // Takes the same list again after some boxes changed in place (or were
    // taken out or put back). Builds when nothing was built or the list has
    // another length.
    void Update(const std::vector<sAabb>& boxes, const std::vector<uint8_t>& used);
    // Indices of the used boxes that overlap `box`, ascending. Boxes that
    // are not numbers are always returned.
    void Query(const sAabb& box, std::vector<int>& out);

    // How many boxes are checked outside the grid (for tests).
    size_t GetLooseCount() const { return m_Loose.size(); }

private:
    // Where an entry is: left out, in the grid's cells, always returned (not
    // a number), loose (left its cells) or wide (would fill many cells); the
    // last two are checked on their own by every query.
    enum eSlot : uint8_t { e_Out, e_Cells, e_Always, e_Loose, e_Wide };
    struct sRange {
        int x0, x1, y0, y1;
        bool operator==(const sRange& o) const { return x0 == o.x0 && x1 == o.x1 && y0 == o.y0 && y1 == o.y1; }
    };

    int CellX(float x) const;
    int CellY(float y) const;
    sRange Range(const sAabb& b) const;

    const std::vector<sAabb>* m_Boxes = nullptr;
    vec2 m_Origin;
    float m_Cell = 1, m_InvCell = 1;
    int m_W = 0, m_H = 0;
    std::vector<int> m_Start;  // per cell, the first index into m_Items (CSR)
    std::vector<int> m_Items;
    std::vector<int> m_Always;  // boxes that are not numbers
    std::vector<int> m_Loose;   // boxes that left the cells they were put in
    std::vector<int> m_Wide;    // boxes over many cells
    std::vector<uint8_t> m_Slot;
    std::vector<sRange> m_Ranges;  // cells of the entries in e_Cells
    std::vector<sAabb> m_Known;    // each box as last seen
    bool m_Built = false;
    std::vector<int> m_Scratch;
    std::vector<uint32_t> m_Seen;
    uint32_t m_Stamp = 0;
};

}  // namespace vok
