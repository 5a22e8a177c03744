#include "engine/physics/broadphase.h"

#include <algorithm>
#include <cmath>

namespace vok {

namespace {
constexpr int kMaxSide = 64;  // cells per side
}

int cBroadPhase::CellX(float x) const {
    const float c = std::floor((x - m_Origin.x) / m_Cell);
    if (!(c >= 0)) return 0;
    return c >= m_W ? m_W - 1 : static_cast<int>(c);
}

int cBroadPhase::CellY(float y) const {
    const float c = std::floor((y - m_Origin.y) / m_Cell);
    if (!(c >= 0)) return 0;
    return c >= m_H ? m_H - 1 : static_cast<int>(c);
}

void cBroadPhase::Build(const std::vector<sAabb>& boxes, const std::vector<uint8_t>& used) {
    m_Boxes = &boxes;
    const int n = static_cast<int>(boxes.size());
    vec2 lo(3.4e38f, 3.4e38f), hi(-3.4e38f, -3.4e38f);
    float sizeSum = 0;
    int count = 0;
    m_Always.clear();
    m_Placed.assign(used.begin(), used.end());
    for (int i = 0; i < n; ++i) {
        if (!used[i]) continue;
        if (!boxes[i].IsNumber()) {
            m_Always.push_back(i);
            m_Placed[i] = 0;
            continue;
        }
        const sAabb& b = boxes[i];
        lo = {std::min(lo.x, b.lo.x), std::min(lo.y, b.lo.y)};
        hi = {std::max(hi.x, b.hi.x), std::max(hi.y, b.hi.y)};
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
        m_Cell = std::max({sizeSum / count, extent / kMaxSide, 1e-3f});
        m_W = std::min(kMaxSide, static_cast<int>((hi.x - lo.x) / m_Cell) + 1);
        m_H = std::min(kMaxSide, static_cast<int>((hi.y - lo.y) / m_Cell) + 1);
    }
    m_Start.assign(static_cast<size_t>(m_W * m_H + 1), 0);
    auto forCells = [&](const sAabb& b, auto&& fn) {
        const int x0 = CellX(b.lo.x), x1 = CellX(b.hi.x), y0 = CellY(b.lo.y), y1 = CellY(b.hi.y);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) fn(y * m_W + x);
    };
    const bool single = m_W * m_H == 1;
    for (int i = 0; i < n; ++i)
        if (m_Placed[i]) {
            if (single)
                ++m_Start[1];
            else
                forCells(boxes[i], [&](int c) { ++m_Start[c + 1]; });
        }
    for (size_t c = 1; c < m_Start.size(); ++c) m_Start[c] += m_Start[c - 1];
    m_Items.resize(static_cast<size_t>(m_Start.back()));
    std::vector<int>& fill = m_Scratch;
    fill.assign(m_Start.begin(), m_Start.end() - 1);
    for (int i = 0; i < n; ++i)
        if (m_Placed[i]) {
            if (single)
                m_Items[fill[0]++] = i;
            else
                forCells(boxes[i], [&](int c) { m_Items[fill[c]++] = i; });
        }
    if (m_Seen.size() < boxes.size()) m_Seen.resize(boxes.size(), 0);
}

void cBroadPhase::Query(const sAabb& box, std::vector<int>& out) {
    out.clear();
    if (!m_Boxes) return;
    out.insert(out.end(), m_Always.begin(), m_Always.end());
    if (m_Items.empty()) {
        std::sort(out.begin(), out.end());
        return;
    }
    if (++m_Stamp == 0) {
        std::fill(m_Seen.begin(), m_Seen.end(), 0);
        m_Stamp = 1;
    }
    const bool single = m_W * m_H == 1;
    const int x0 = single ? 0 : CellX(box.lo.x), x1 = single ? 0 : CellX(box.hi.x);
    const int y0 = single ? 0 : CellY(box.lo.y), y1 = single ? 0 : CellY(box.hi.y);
    const std::vector<sAabb>& boxes = *m_Boxes;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const int c = y * m_W + x;
            for (int k = m_Start[c]; k < m_Start[c + 1]; ++k) {
                const int i = m_Items[k];
                if (m_Seen[i] == m_Stamp) continue;
                m_Seen[i] = m_Stamp;
                if (boxes[i].Overlaps(box)) out.push_back(i);
            }
        }
    std::sort(out.begin(), out.end());
}

}  // namespace vok
