/*
 * Sorts the used boxes into a uniform x-y grid stored as compressed rows, where m_Start gives each
 * cell's first slot in m_Items. Build sizes and fills the grid. Update compares each box with its
 * copy in m_Known and marks boxes that left their cells as loose rather than moving them. Query
 * gathers the always, loose and wide lists, then the cells a box spans, and sorts the result. Only
 * the boxes vector's address is kept, so that vector must outlive later calls.
 */
#include "engine/physics/broadphase.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vok {

namespace {
constexpr int kMaxSide = 64;  // cells per side
// Loose boxes allowed before the grid is built anew: a few, or an eighth of
// the list.
constexpr size_t kMinLoose = 8;
// A box over more cells than this is checked on its own rather than listed
// in each of them (a field wall would be in every cell).
constexpr int kWideCells = 16;

// Unlike ==, this treats a box whose NaN bits did not change as unchanged.
bool SameBits(const sAabb& a, const sAabb& b) { return std::memcmp(&a, &b, sizeof(sAabb)) == 0; }
}  // namespace

int cBroadPhase::CellX(float x) const {
    const float c = std::floor((x - m_Origin.x) * m_InvCell);
    // The negated test sends NaN as well as negative cells to 0. Values past the far edge clamp to
    // the last cell.
    if (!(c >= 0)) return 0;
    return c >= m_W ? m_W - 1 : static_cast<int>(c);
}

int cBroadPhase::CellY(float y) const {
    const float c = std::floor((y - m_Origin.y) * m_InvCell);
    if (!(c >= 0)) return 0;
    return c >= m_H ? m_H - 1 : static_cast<int>(c);
}

cBroadPhase::sRange cBroadPhase::Range(const sAabb& b) const {
    if (m_W * m_H == 1) return {0, 0, 0, 0};
    return {CellX(b.lo.x), CellX(b.hi.x), CellY(b.lo.y), CellY(b.hi.y)};
}

void cBroadPhase::Build(const std::vector<sAabb>& boxes, const std::vector<uint8_t>& used) {
    m_Boxes = &boxes;
    m_Built = true;
    const int n = static_cast<int>(boxes.size());
    vec2 lo(3.4e38f, 3.4e38f), hi(-3.4e38f, -3.4e38f);
    float sizeSum = 0;
    int count = 0;
    m_Always.clear();
    m_Loose.clear();
    m_Wide.clear();
    m_Known.assign(boxes.begin(), boxes.end());
    m_Slot.assign(static_cast<size_t>(n), e_Out);
    m_Ranges.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        if (!used[i]) continue;
        if (!boxes[i].IsNumber()) {
            m_Always.push_back(i);
            m_Slot[i] = e_Always;
            continue;
        }
        m_Slot[i] = e_Cells;
        const sAabb& b = boxes[i];
        lo = {std::min(lo.x, b.lo.x), std::min(lo.y, b.lo.y)};
        hi = {std::max(hi.x, b.hi.x), std::max(hi.y, b.hi.y)};
        // Each box adds its larger side, so sizeSum / count is the average box size.
        sizeSum += std::max(b.hi.x - b.lo.x, b.hi.y - b.lo.y);
        ++count;
    }
    if (count == 0 || !(hi.x >= lo.x) || !(hi.y >= lo.y) || !std::isfinite(hi.x - lo.x) ||
        !std::isfinite(hi.y - lo.y)) {
        // Nothing to place, or no finite extent: one cell holds everything.
        m_Origin = {0, 0};
        m_Cell = 1;
        m_W = m_H = 1;
    } else {
        m_Origin = lo;
        const float extent = std::max(hi.x - lo.x, hi.y - lo.y);
        // For example, boxes averaging 2 units over a 400-unit extent give max(2, 6.25, 0.001) =
        // 6.25. The width is then 400 / 6.25 + 1 = 65, clamped to 64, and CellX clamps hi.x into
        // cell 63.
        m_Cell = std::max({sizeSum / count, extent / kMaxSide, 1e-3f});
        m_W = std::min(kMaxSide, static_cast<int>((hi.x - lo.x) / m_Cell) + 1);
        m_H = std::min(kMaxSide, static_cast<int>((hi.y - lo.y) / m_Cell) + 1);
    }
    m_InvCell = 1.f / m_Cell;
    // Counts go to index c+1 so that the prefix sum below turns them into starts: cell c owns
    // m_Items[m_Start[c], m_Start[c+1]).
    m_Start.assign(static_cast<size_t>(m_W * m_H + 1), 0);
    for (int i = 0; i < n; ++i)
        if (m_Slot[i] == e_Cells) {
            const sRange r = m_Ranges[i] = Range(boxes[i]);
            // For example, a box over 5 by 4 cells (20) goes to the wide list.
            if ((r.x1 - r.x0 + 1) * (r.y1 - r.y0 + 1) > kWideCells) {
                m_Slot[i] = e_Wide;
                m_Wide.push_back(i);
                continue;
            }
            for (int y = r.y0; y <= r.y1; ++y)
                for (int x = r.x0; x <= r.x1; ++x) ++m_Start[y * m_W + x + 1];
        }
    for (size_t c = 1; c < m_Start.size(); ++c) m_Start[c] += m_Start[c - 1];
    m_Items.resize(static_cast<size_t>(m_Start.back()));
    std::vector<int>& fill = m_Scratch;
    // This holds a write cursor per cell, starting at each cell's first slot.
    fill.assign(m_Start.begin(), m_Start.end() - 1);
    for (int i = 0; i < n; ++i)
        if (m_Slot[i] == e_Cells) {
            const sRange& r = m_Ranges[i];
            for (int y = r.y0; y <= r.y1; ++y)
                for (int x = r.x0; x <= r.x1; ++x) m_Items[fill[y * m_W + x]++] = i;
        }
    if (m_Seen.size() < boxes.size()) m_Seen.resize(boxes.size(), 0);
}

void cBroadPhase::Update(const std::vector<sAabb>& boxes, const std::vector<uint8_t>& used) {
    const size_t n = boxes.size();
    // Only these cases reach Build here: no grid yet, another vector, another length, or a short
    // used list.
    if (!m_Built || &boxes != m_Boxes || n != m_Slot.size() || used.size() < n) {
        Build(boxes, used);
        return;
    }
    size_t placed = 0;
    m_Loose.clear();
    for (size_t i = 0; i < n; ++i) {
        const uint8_t was = m_Slot[i];
        if (!used[i]) {
            // Always and wide entries live in lists of their own, so dropping one needs a rebuild.
            // A grid entry is hidden just by its slot, which Query checks.
            if (was == e_Always || was == e_Wide) return Build(boxes, used);
            m_Slot[i] = e_Out;
            continue;
        }
        const sAabb& b = boxes[i];
        // An entry that was out is never taken as unchanged, because coming back into use means it
        // must be placed.
        if (was != e_Out && SameBits(b, m_Known[i])) {
            if (was == e_Loose) m_Loose.push_back(static_cast<int>(i));
            placed += was == e_Cells;
            continue;
        }
        m_Known[i] = b;
        const bool number = b.IsNumber();
        if (!number || was == e_Always) return Build(boxes, used);
        if (was == e_Wide) continue;
        // The same cell range means the grid still lists the entry in the right cells.
        if (was == e_Cells && Range(b) == m_Ranges[i]) {
            ++placed;
            continue;
        }
        // Out of its cells (or back in use): the grid still lists it where
        // it was, so it is skipped there and checked on its own.
        m_Slot[i] = e_Loose;
        m_Loose.push_back(static_cast<int>(i));
    }
    // With 200 placed entries, up to max(8, 25) = 25 loose ones are allowed before a rebuild.
    if (m_Loose.size() > std::max(kMinLoose, placed / 8)) Build(boxes, used);
}

void cBroadPhase::Query(const sAabb& box, std::vector<int>& out) {
    out.clear();
    if (!m_Boxes) return;
    const std::vector<sAabb>& boxes = *m_Boxes;
    out.insert(out.end(), m_Always.begin(), m_Always.end());
    for (int i : m_Loose)
        if (boxes[i].Overlaps(box)) out.push_back(i);
    for (int i : m_Wide)
        if (boxes[i].Overlaps(box)) out.push_back(i);
    if (m_Items.empty()) {
        std::sort(out.begin(), out.end());
        return;
    }
    // The stamp tests a box listed in several cells only once per query. On wraparound the marks
    // are cleared so that old stamps cannot match.
    if (++m_Stamp == 0) {
        std::fill(m_Seen.begin(), m_Seen.end(), 0);
        m_Stamp = 1;
    }
    const sRange r = Range(box);
    for (int y = r.y0; y <= r.y1; ++y)
        for (int x = r.x0; x <= r.x1; ++x) {
            const int c = y * m_W + x;
            for (int k = m_Start[c]; k < m_Start[c + 1]; ++k) {
                const int i = m_Items[k];
                // Entries that became loose or out since the build stay listed in the cells. Such
                // entries are skipped here, and loose ones have already been tested above.
                if (m_Seen[i] == m_Stamp || m_Slot[i] != e_Cells) continue;
                m_Seen[i] = m_Stamp;
                if (boxes[i].Overlaps(box)) out.push_back(i);
            }
        }
    std::sort(out.begin(), out.end());
}

}  // namespace vok
