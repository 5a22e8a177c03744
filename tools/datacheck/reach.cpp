/*
 * Finds the counting bricks of a level that no ball can reach. It floods a grid of possible
 * ball-centre positions from the bottom line, lets each touched brick open new space, and repeats
 * until a pass changes nothing. cReach turns each brick into an oriented box, and a moving brick
 * into boxes along its traced path, and builds the fixed field mask once in its constructor. Run
 * then alternates Flood with a Visit of every brick. Visit breaks bricks through Destroy, or adds
 * seed cells for one-way exits and linked receivers; removals, the unlock flag and fed receivers
 * persist across passes. TracePath samples a group's path into the poses callers store in each
 * brick before the check.
 */
#include "tools/datacheck/reach.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace datacheck {
namespace {

constexpr float kBall = 1.0f;  // the ball's radius
// A cell stands for ball centres anywhere inside it, and every test samples only its centre.
constexpr float kCell = 0.5f;  // grid step

// The brick kinds by what they do to a ball (see the brick kinds' codes).
enum eKind {
    // Only these kinds get special handling; any other kind blocks, and it breaks when its
    // strength is positive.
    kLock = 1,
    kKey = 2,
    kExplosive = 3,
    kOneWay = 5,
    kMagnet = 9,
    kTransmitter = 10,
    kReceiver = 11,
    kFlak = 12
};

struct sBox {
    // c and s hold the rotation's cosine and sine, so Local rotates a point without calling trig
    // functions.
    float x, y, c, s, hx, hy;  // centre, cos and sin of the rotation, half extents

    // The point in the brick's own frame.
    void Local(float px, float py, float& lx, float& ly) const {
        const float dx = px - x, dy = py - y;
        // This rotates by minus the brick's angle: for a brick turned 90 degrees (c 0, s 1), a
        // point one unit above the centre gives lx 1, ly 0.
        lx = dx * c + dy * s;
        ly = -dx * s + dy * c;
    }
    bool Within(float px, float py, float mx, float my) const {
        float lx, ly;
        Local(px, py, lx, ly);
        // The box is grown by mx and my on each side, with strict bounds; for example, half
        // extents 3 by 1.5 grown by 1 accept |lx| < 4 and |ly| < 2.5.
        return std::fabs(lx) < hx + mx && std::fabs(ly) < hy + my;
    }
    // This is the half diagonal, which bounds the box at any rotation; EachNear uses it to limit
    // its cell scan.
    float Radius() const { return std::hypot(hx, hy); }
};

// A uniform Catmull-Rom curve through keys at times 0, 1, ..., the keys
// beyond the ends extended in a straight line, as the game's paths are.
std::pair<float, float> CatmullRom(const std::vector<std::pair<float, float>>& p, float t) {
    const int n = int(p.size());
    // Keys outside 0..n-1 are extended from the end segments, so index -1 is p[0] minus (p[1] -
    // p[0]); this needs at least two keys.
    const auto at = [&](int i) {
        if (i < 0)
            return std::make_pair(p[0].first + (p[1].first - p[0].first) * i,
                                  p[0].second + (p[1].second - p[0].second) * i);
        if (i > n - 1) {
            const int k = i - n + 1;
            return std::make_pair(p[n - 1].first + (p[n - 1].first - p[n - 2].first) * k,
                                  p[n - 1].second + (p[n - 1].second - p[n - 2].second) * k);
        }
        return p[size_t(i)];
    };
    // The segment index is clamped to 0..n-2, so a t past the last key extends the final segment
    // with u above 1; for example, 4 keys and t 2.5 give a 2 and u 0.5.
    const int a = std::max(0, std::min(n - 2, int(std::floor(t))));
    const float u = t - a, u2 = u * u, u3 = u2 * u;
    // These are the uniform Catmull-Rom weights: at u 0 they are 0, 1, 0, 0 and at u 1 they are 0,
    // 0, 1, 0, so the curve passes exactly through each key.
    const float w0 = (-u3 + 2 * u2 - u) / 2, w1 = (3 * u3 - 5 * u2 + 2) / 2, w2 = (-3 * u3 + 4 * u2 + u) / 2,
                w3 = (u3 - u2) / 2;
    const auto k0 = at(a - 1), k1 = at(a), k2 = at(a + 1), k3 = at(a + 2);
    return {w0 * k0.first + w1 * k1.first + w2 * k2.first + w3 * k3.first,
            w0 * k0.second + w1 * k1.second + w2 * k2.second + w3 * k3.second};
}

float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay, len = dx * dx + dy * dy;
    // This is the point's projection as a fraction of the segment, clamped to its ends; a
    // zero-length segment gives the distance to its start.
    float t = len > 0 ? ((px - ax) * dx + (py - ay) * dy) / len : 0;
    t = std::max(0.0f, std::min(1.0f, t));
    return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

class cReach {
public:
    // The layout is held by reference, so it must outlive the object; removals, unlocks and fed
    // receivers stay after Run.
    cReach(const sLevelLayout& l, const std::map<std::string, sFootprint>& sets) : m_Level(l) {
        for (const sBrickPlace& b : l.bricks) {
            const auto f = sets.find(b.mesh);
            // A mesh with no footprint entry takes the default half extents, 3 by 1.5.
            const sFootprint fp = f == sets.end() ? sFootprint() : f->second;
            const float a = b.rotation * float(M_PI) / 180;
            m_Boxes.push_back({b.x, b.y, std::cos(a), std::sin(a), fp.halfX, fp.halfY});
            std::vector<sBox> along;
            for (const sPose& q : b.path) {
                const float qa = q.rotation * float(M_PI) / 180;
                along.push_back({q.x, q.y, std::cos(qa), std::sin(qa), fp.halfX, fp.halfY});
            }
            // m_Paths stays index-aligned with m_Boxes and the bricks, and holds an empty vector
            // for a brick with no path.
            m_Paths.push_back(std::move(along));
        }
        m_Sent.assign(l.bricks.size(), false);
        // The game drops a brick whose centre lies outside the outline: it
        // neither blocks nor counts.
        for (const sBrickPlace& b : l.bricks) m_Removed.push_back(!Inside(b.x, b.y));
        // y starts at the bottom line, so the grid covers it even when every wall point lies
        // above; x starts inverted so the wall points set it.
        float x0 = 1e9f, x1 = -1e9f, y0 = l.bottom, y1 = l.bottom;
        for (const auto& [x, y] : l.wall) {
            x0 = std::min(x0, x), x1 = std::max(x1, x);
            y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
        m_X0 = x0, m_Y0 = y0;
        // Truncation drops a final partial cell, so a span 10.2 wide gives 20 cells; each axis
        // gets at least one cell.
        m_W = std::max(1, int((x1 - x0) / kCell));
        m_H = std::max(1, int((y1 - y0) / kCell));
        m_Field.assign(size_t(m_W) * m_H, false);
        for (int j = 0; j < m_H; ++j)
            for (int i = 0; i < m_W; ++i) m_Field[Index(i, j)] = InField(CellX(i), CellY(j));
    }

    std::vector<int> Run() {
        std::vector<size_t> seeds;
        // Seed rows have their centres below two ball radii above the bottom; a grid starting at
        // -30 gives the four rows -29.75 to -28.25.
        for (int j = 0; j < m_H && CellY(j) < m_Level.bottom + 2 * kBall; ++j)
            for (int i = 0; i < m_W; ++i) seeds.push_back(Index(i, j));
        bool changed = true;
        while (changed) {
            Flood(seeds);
            changed = false;
            // Visit is evaluated before the || so that every brick is visited in each pass, even
            // after an earlier one has changed something.
            for (size_t b = 0; b < m_Boxes.size(); ++b) changed = Visit(b, seeds) || changed;
        }
        // What remains is every counting brick still standing; dropped bricks are already marked
        // removed, and a moving brick with no traced path is left out.
        std::vector<int> out;
        for (size_t b = 0; b < m_Boxes.size(); ++b)
            if (m_Level.bricks[b].counts && !m_Removed[b] &&
                (!m_Level.bricks[b].moving || !m_Paths[b].empty()))
                out.push_back(int(b));
        return out;
    }

private:
    size_t Index(int i, int j) const { return size_t(j) * m_W + i; }
    float CellX(int i) const { return m_X0 + (i + 0.5f) * kCell; }
    float CellY(int j) const { return m_Y0 + (j + 0.5f) * kCell; }

    // Inside the outline closed from its last point back to its first.
    bool Inside(float x, float y) const {
        const auto& w = m_Level.wall;
        bool inside = false;
        // This is an even-odd ray test to the right; b trails a starting at the last point, which
        // closes the outline. The division runs only when the two y values differ.
        for (size_t a = 0, b = w.size() - 1; a < w.size(); b = a++)
            if ((w[a].second > y) != (w[b].second > y) &&
                x < (w[b].first - w[a].first) * (y - w[a].second) / (w[b].second - w[a].second) + w[a].first)
                inside = !inside;
        return inside;
    }

    // Where the ball's centre may be: inside, one ball radius from the wall.
    bool InField(float x, float y) const {
        if (!Inside(x, y)) return false;
        const auto& w = m_Level.wall;
        // Only segments between consecutive points keep the ball a radius away; the closing side
        // from the last point to the first limits Inside but not this distance.
        for (size_t a = 0; a + 1 < w.size(); ++a)
            if (SegmentDistance(x, y, w[a].first, w[a].second, w[a + 1].first, w[a + 1].second) < kBall)
                return false;
        return true;
    }

    bool Blocks(size_t b) const {
        const sBrickPlace& p = m_Level.bricks[b];
        // Strength plays no part here: a breakable brick blocks until it is removed.
        return !m_Removed[b] && !p.moving && p.kind != kMagnet && p.kind != kReceiver;
    }

    bool Breakable(size_t b) const {
        const sBrickPlace& p = m_Level.bricks[b];
        // Zero or negative strength rules out breaking whatever the kind.
        if (p.strength <= 0) return false;
        switch (p.kind) {
            case kLock:
                // Any destroyed key opens every lock, whatever its link.
                return m_Unlocked;
            case kOneWay:
            case kMagnet:
            case kTransmitter:
            case kReceiver:
            case kFlak:
                return false;
            default:
                return true;
        }
    }

    // The cells of the grid within (mx, my) of the box, in its own frame.
    template <class F>
    void EachNear(const sBox& box, float mx, float my, F visit) const {
        // The scan covers the square around the bounding circle grown by the larger margin; a 3 by
        // 1.5 box has a radius of about 3.35, so margin 1 spans about 4.35 each side.
        const float r = box.Radius() + std::max(mx, my);
        const int i0 = std::max(0, int((box.x - r - m_X0) / kCell)),
                  i1 = std::min(m_W - 1, int((box.x + r - m_X0) / kCell));
        const int j0 = std::max(0, int((box.y - r - m_Y0) / kCell)),
                  j1 = std::min(m_H - 1, int((box.y + r - m_Y0) / kCell));
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i)
                if (box.Within(CellX(i), CellY(j), mx, my)) visit(Index(i, j), CellX(i), CellY(j));
    }

    void Flood(const std::vector<size_t>& seeds) {
        // Blocked starts as the cells outside the field, then takes each blocking brick's cells
        // grown by one ball radius.
        std::vector<bool> blocked = m_Field;
        for (size_t c = 0; c < blocked.size(); ++c) blocked[c] = !blocked[c];
        for (size_t b = 0; b < m_Boxes.size(); ++b)
            if (Blocks(b))
                EachNear(m_Boxes[b], kBall, kBall, [&](size_t c, float, float) { blocked[c] = true; });
        m_Reached.assign(blocked.size(), false);
        std::deque<size_t> open;
        // A seed in a brick's reach is a ball touching that brick: marked,
        // but the ball goes no further from there.
        for (size_t s : seeds) {
            if (!m_Field[s] || m_Reached[s]) continue;
            m_Reached[s] = true;
            if (!blocked[s]) open.push_back(s);
        }
        // This is a breadth-first search over four neighbours; a cell is marked when it is queued,
        // so no cell is queued twice.
        while (!open.empty()) {
            const size_t c = open.front();
            open.pop_front();
            const int i = int(c % m_W), j = int(c / m_W);
            const int next[4][2] = {{i - 1, j}, {i + 1, j}, {i, j - 1}, {i, j + 1}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[1] < 0 || n[0] >= m_W || n[1] >= m_H) continue;
                const size_t k = Index(n[0], n[1]);
                if (!blocked[k] && !m_Reached[k]) m_Reached[k] = true, open.push_back(k);
            }
        }
    }

    // Removes the brick and, for an explosive one, what its blast covers.
    void Destroy(size_t first) {
        // A stack lets explosive bricks set off other explosive bricks; the m_Removed check skips
        // a brick that is queued twice.
        std::vector<size_t> todo = {first};
        while (!todo.empty()) {
            const size_t b = todo.back();
            todo.pop_back();
            if (m_Removed[b]) continue;
            m_Removed[b] = true;
            const sBrickPlace& p = m_Level.bricks[b];
            if (p.kind == kKey) m_Unlocked = true;
            if (p.kind != kExplosive) continue;
            // The blast reaches the larger half extent plus 2; with the default footprint, any
            // brick whose box comes within 5 of the centre goes.
            const float radius = std::max(m_Boxes[b].hx, m_Boxes[b].hy) + 2;
            for (size_t o = 0; o < m_Boxes.size(); ++o) {
                const sBrickPlace& q = m_Level.bricks[o];
                // Other kinds go whatever their strength, locks included; a key caught in the
                // blast still unlocks when its turn comes.
                if (m_Removed[o] || q.moving || q.kind == kMagnet || q.kind == kTransmitter ||
                    q.kind == kReceiver)
                    continue;
                float lx, ly;
                m_Boxes[o].Local(p.x, p.y, lx, ly);
                const float dx = std::max(0.0f, std::fabs(lx) - m_Boxes[o].hx);
                const float dy = std::max(0.0f, std::fabs(ly) - m_Boxes[o].hy);
                if (std::hypot(dx, dy) <= radius) todo.push_back(o);
            }
        }
    }

    // A moving brick the ball touches somewhere along its path breaks when
    // it can (a key opens the locks); true when it did.
    bool VisitMoving(size_t b) {
        // This uses the same touch reach as Visit: 1.75, beyond the one-radius blocking band, so
        // the cells next to that band count as touching.
        const float touch = kBall + 1.5f * kCell;
        bool touched = false;
        for (const sBox& box : m_Paths[b]) {
            EachNear(box, touch, touch, [&](size_t c, float, float) { touched = touched || m_Reached[c]; });
            if (touched) break;
        }
        if (!touched || !Breakable(b)) return false;
        // The brick is removed directly rather than through Destroy, so a moving explosive brick
        // sets off nothing else.
        m_Removed[b] = true;
        if (m_Level.bricks[b].kind == kKey) m_Unlocked = true;
        return true;
    }

    // What a ball touching brick b can do; true when something opened.
    bool Visit(size_t b, std::vector<size_t>& seeds) {
        const sBrickPlace& p = m_Level.bricks[b];
        if (m_Removed[b]) return false;
        if (p.moving) return VisitMoving(b);
        const sBox& box = m_Boxes[b];
        const float touch = kBall + 1.5f * kCell;
        bool touched = false, behind = false;
        EachNear(box, touch, touch, [&](size_t c, float x, float y) {
            if (!m_Reached[c]) return;
            touched = true;
            float lx, ly;
            box.Local(x, y, lx, ly);
            // A cell is behind when it lies beyond the brick's negative-y face and within its
            // width; for an unrotated 3 by 1.5 brick, (0, -2) counts but (4, -2) does not.
            behind = behind || (ly < -box.hy && std::fabs(lx) < box.hx);
        });
        if (!touched) return false;
        // Returning true makes Run flood again with this brick gone.
        if (Breakable(b)) {
            Destroy(b);
            return true;
        }
        const size_t before = seeds.size();
        if (p.kind == kOneWay && behind) {
            // Out at the front: the cells just beyond the exit face.
            EachNear(box, 0, kBall + 2 * kCell, [&](size_t c, float x, float y) {
                float lx, ly;
                box.Local(x, y, lx, ly);
                if (ly > box.hy + kBall) seeds.push_back(c);
            });
        }
        // Each receiver sharing the link is fed once for the whole search; m_Sent stops later
        // passes from adding its cells again.
        if (p.kind == kTransmitter)
            for (size_t r = 0; r < m_Boxes.size(); ++r)
                if (m_Level.bricks[r].kind == kReceiver && m_Level.bricks[r].link == p.link && !m_Sent[r]) {
                    m_Sent[r] = true;
                    EachNear(m_Boxes[r], kBall, kBall, [&](size_t c, float, float) { seeds.push_back(c); });
                }
        // Only new field cells not yet reached count as a change, which lets the loop in Run end.
        for (size_t s = before; s < seeds.size(); ++s)
            if (!m_Reached[seeds[s]] && m_Field[seeds[s]]) return true;
        return false;
    }

    const sLevelLayout& m_Level;
    std::vector<sBox> m_Boxes;
    std::vector<std::vector<sBox>> m_Paths;  // a moving brick's boxes along its path
    std::vector<bool> m_Removed, m_Field, m_Reached;
    std::vector<bool> m_Sent;  // receivers already fed, by brick
    bool m_Unlocked = false;
    float m_X0 = 0, m_Y0 = 0;
    int m_W = 0, m_H = 0;
};

}  // namespace

std::vector<sPose> TracePath(const sGroupPath& path, const sPose& start) {
    std::vector<sPose> out = {start};
    const auto& p = path.points;
    if (path.kind == 1 && p.size() == 2) {
        const float dx = p[1].first - p[0].first, dy = p[1].second - p[0].second;
        // There is at least one pose per half unit of travel; a line from (0,0) to (3,4) gives 10
        // steps, the last one at start plus (3,4).
        const int steps = std::max(1, int(std::ceil(std::hypot(dx, dy) / kCell)));
        for (int i = 1; i <= steps; ++i)
            out.push_back({start.x + dx * i / steps, start.y + dy * i / steps, start.rotation});
    } else if (path.kind == 2 && p.size() == 1) {
        // Round the centre, turning with the group; one step moves the
        // brick at most about a cell.
        const float rx = start.x - p[0].first, ry = start.y - p[0].second;
        // The radius is padded by 4; a brick 10 from the centre gets ceil(2π·14/0.5) = 176 steps,
        // and the minimum of 72 keeps each turn at 5 degrees or less.
        const float r = std::hypot(rx, ry) + 4;
        const int steps = std::max(72, int(std::ceil(2 * float(M_PI) * r / kCell)));
        // The loop stops one step short of a full turn, whose pose would equal start.
        for (int i = 1; i < steps; ++i) {
            const float a = 2 * float(M_PI) * i / steps, c = std::cos(a), s = std::sin(a);
            out.push_back({p[0].first + rx * c - ry * s, p[0].second + rx * s + ry * c,
                           start.rotation + a * 180 / float(M_PI)});
        }
    } else if (path.kind == 3 && p.size() >= 3) {
        // The curve at 0 is the first key, so the first sample lands on start.
        const auto origin = CatmullRom(p, 0);
        // There are 32 samples per segment: with 4 keys, 96 samples run up to t 3, the last key.
        const int steps = 32 * int(p.size() - 1);
        for (int i = 1; i <= steps; ++i) {
            const auto q = CatmullRom(p, float(i) * (p.size() - 1) / steps);
            out.push_back(
                {start.x + q.first - origin.first, start.y + q.second - origin.second, start.rotation});
        }
    }
    return out;
}

std::vector<int> UnreachableBricks(const sLevelLayout& level, const std::map<std::string, sFootprint>& sets) {
    // With fewer than two wall points no field is built and no brick is reported.
    if (level.wall.size() < 2) return {};
    return cReach(level, sets).Run();
}

}  // namespace datacheck
