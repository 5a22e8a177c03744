#include "game/level/contactpass.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/physics/bound.h"

namespace {

constexpr float kFarAway = 3.4028235e38f;
// Safety margin of the broad phase over the exact tests' rounding.
constexpr float kReachScale = 1.001f;
constexpr float kReachSlack = 0.01f;

void Grow(vok::sAabb& box, const vec3& p) {
    box.lo = {std::min(box.lo.x, p.x), std::min(box.lo.y, p.y), std::min(box.lo.z, p.z)};
    box.hi = {std::max(box.hi.x, p.x), std::max(box.hi.y, p.y), std::max(box.hi.z, p.z)};
}

bool HasNaN(const vec3& p) { return p.x != p.x || p.y != p.y || p.z != p.z; }

void Expand(vok::sAabb& box, float r) {
    const vec3 e(r, r, r);
    box.lo -= e;
    box.hi += e;
}

}  // namespace

cContactPass::cContactPass(vok::vlist_ptr<cObject>& objects) : m_Objects(objects) {}

void cContactPass::Clear() {
    m_Movers.clear();
    m_Obstacles.clear();
    m_GroupsHaveGaps = false;
    m_PassMark.clear();
    m_ContactsDirty = true;
    m_GridsBuilt = false;
}

std::vector<cContactPass::tHandle>* cContactPass::GroupList(eCollisionGroup group) {
    if (group == eCollisionGroup::Mover) return &m_Movers;
    if (group == eCollisionGroup::Obstacle) return &m_Obstacles;
    return nullptr;
}

void cContactPass::Join(eCollisionGroup group, tHandle handle) {
    if (std::vector<tHandle>* list = GroupList(group)) {
        list->push_back(handle);
        m_ContactsDirty = true;
    }
}

void cContactPass::Leave(eCollisionGroup group, tHandle handle) {
    std::vector<tHandle>* list = GroupList(group);
    if (!list) return;
    if (m_InPass) {
        // The pass walks these lists by index: leave a gap instead.
        for (tHandle& h : *list)
            if (h == handle) h = 0;
        m_GroupsHaveGaps = true;
    } else {
        list->erase(std::remove(list->begin(), list->end(), handle), list->end());
    }
    m_ContactsDirty = true;
}

void cContactPass::CompactGroups() {
    if (!m_GroupsHaveGaps) return;
    m_Movers.erase(std::remove(m_Movers.begin(), m_Movers.end(), 0u), m_Movers.end());
    m_Obstacles.erase(std::remove(m_Obstacles.begin(), m_Obstacles.end(), 0u), m_Obstacles.end());
    m_GroupsHaveGaps = false;
}

bool cContactPass::TestPair(float* distance, cObject* a, cObject* b) {
    if (a->GetBoundCount() == 0 || b->GetBoundCount() == 0) return false;
    if (!a->CanCollide(b) || !b->CanCollide(a)) return false;
    return a->TestCollision(distance, nullptr, nullptr, b);
}

bool cContactPass::HasContactBounds(cObject* o) { return o && o != m_Objects.Front() && o->GetBoundCount() > 0; }

// The box around the centres of the object's bounds (along its motion since
// the last commit when swept), with the largest reach, growth and spread of
// its bounds.
bool cContactPass::ContactBox(cObject* o, bool swept, vok::sAabb& box, float& reach, float& growth, float& spread) {
    const unsigned n = o->GetBoundCount();
    if (n == 0) return false;
    const mat4& world = o->GetWorld();
    const vec3 d = swept ? world.Translation() - o->GetPrevious().Translation() : vec3();
    box.lo = vec3(kFarAway, kFarAway, kFarAway);
    box.hi = -box.lo;
    reach = growth = 0;
    spread = 1;
    bool nan = false;
    for (unsigned i = 0; i < n; ++i) {
        const vok::cBound* b = o->GetBound(i);
        const mat4 M = b->GetPlacement(o->GetBoundTransform(i)) * world;
        const vec3 c = M.Translation();
        nan = nan || HasNaN(c) || HasNaN(d);
        Grow(box, c);
        Grow(box, c - d);
        const vok::sBoundReach r = vok::GetBoundReach(*b, M);
        reach = std::max(reach, r.extent);
        growth = std::max(growth, r.growth);
        spread = std::max(spread, r.spread);
    }
    if (nan) {
        const float q = std::numeric_limits<float>::quiet_NaN();
        box.lo = box.hi = vec3(q, q, q);
    }
    return true;
}

// The obstacle's box, taken from the last pass when its only bound, the
// bound's shape and placement and the object's world matrix are the same.
bool cContactPass::ObstacleBox(size_t i, cObject* o, float& spread) {
    if (o->GetBoundCount() != 1)
        return ContactBox(o, false, m_ObstacleBoxes[i], m_ObstacleReach[i], m_ObstacleGrowth[i], spread);
    sBoxInputs& in = m_ObstacleInputs[i];
    const vok::cBound* b = o->GetBound(0);
    const mat4& placement = b->GetPlacement(o->GetBoundTransform(0));
    const mat4& world = o->GetWorld();
    const int kind = b->GetType();
    const vec3 size = b->GetSize();
    if (in.handle != o->GetHandle() || in.bound != b || in.kind != kind ||
        std::memcmp(&in.size, &size, sizeof size) != 0 ||
        std::memcmp(&in.placement, &placement, sizeof placement) != 0 ||
        std::memcmp(&in.world, &world, sizeof world) != 0) {
        in.handle = o->GetHandle();
        in.bound = b;
        in.kind = kind;
        in.size = size;
        in.placement = placement;
        in.world = world;
        ContactBox(o, false, in.box, in.reach, in.growth, in.spread);
    }
    m_ObstacleBoxes[i] = in.box;
    m_ObstacleReach[i] = in.reach;
    m_ObstacleGrowth[i] = in.growth;
    spread = in.spread;
    return true;
}

// Boxes for the movers from `firstMover` on and for every obstacle, grown so
// that two boxes that do not overlap hold bounds that cannot meet.
void cContactPass::RebuildContactBoxes(size_t firstMover) {
    const size_t nm = m_Movers.size(), no = m_Obstacles.size();
    m_MoverBoxes.resize(nm);
    m_MoverBoxUsed.resize(nm);
    m_MoverBroad.resize(nm);
    m_MoverReach.resize(nm);
    m_MoverGrowth.resize(nm);
    m_ObstacleBoxes.resize(no);
    m_ObstacleBoxUsed.assign(no, 0);
    m_ObstacleReach.resize(no);
    m_ObstacleGrowth.resize(no);
    m_ObstacleInputs.resize(no);
    float spreadMax = 1;
    for (size_t i = firstMover; i < nm; ++i) {
        float spread = 1;
        m_MoverBoxUsed[i] = m_MoverBroad[i] = 0;
        cObject* o = m_Objects.Get(m_Movers[i]);
        if (m_Movers[i] && HasContactBounds(o)) {
            m_MoverBoxUsed[i] =
                ContactBox(o, true, m_MoverBoxes[i], m_MoverReach[i], m_MoverGrowth[i], spread);
            m_MoverBroad[i] = o->UsesBoundContacts() && m_MoverBoxes[i].IsNumber();
        }
        spreadMax = std::max(spreadMax, spread);
    }
    for (size_t i = 0; i < no; ++i) {
        float spread = 1;
        cObject* o = m_Objects.Get(m_Obstacles[i]);
        if (m_Obstacles[i] && HasContactBounds(o)) m_ObstacleBoxUsed[i] = ObstacleBox(i, o, spread);
        spreadMax = std::max(spreadMax, spread);
    }
    // A tester's growth widens its target by at most spreadMax, so each box
    // takes its own reach plus its growth at that spread.
    for (size_t i = firstMover; i < nm; ++i)
        if (m_MoverBoxUsed[i])
            Expand(m_MoverBoxes[i],
                   (m_MoverReach[i] + m_MoverGrowth[i] * spreadMax) * kReachScale + kReachSlack);
    for (size_t i = 0; i < no; ++i)
        if (m_ObstacleBoxUsed[i])
            Expand(m_ObstacleBoxes[i],
                   (m_ObstacleReach[i] + m_ObstacleGrowth[i] * spreadMax) * kReachScale + kReachSlack);
    // Movers whose contacts do not follow their bounds are offered to every
    // earlier mover: their grid box is made "anywhere". Entries before
    // firstMover are stale and never asked for.
    m_MoverGridBoxes.resize(nm);
    const float anywhere = std::numeric_limits<float>::quiet_NaN();
    for (size_t i = firstMover; i < nm; ++i) {
        m_MoverGridBoxes[i] = m_MoverBoxes[i];
        if (m_MoverBoxUsed[i] && !m_MoverBroad[i]) m_MoverGridBoxes[i].lo.x = anywhere;
    }
    // Most contacts change few boxes, and most of those stay in their cells.
    if (m_GridsBuilt) {
        m_Grid.Update(m_ObstacleBoxes, m_ObstacleBoxUsed);
        m_MoverGrid.Update(m_MoverGridBoxes, m_MoverBoxUsed);
    } else {
        m_Grid.Build(m_ObstacleBoxes, m_ObstacleBoxUsed);
        m_MoverGrid.Build(m_MoverGridBoxes, m_MoverBoxUsed);
    }
    m_GridsBuilt = true;
    m_ContactsDirty = false;
}

void cContactPass::OfferContact(cObject* m, cObject* other, bool bothWays, float& best, cObject*& hit) {
    float t = 0;
    if (TestPair(&t, m, other) && t < best) {
        best = t;
        hit = other;
        return;
    }
    if (!bothWays) return;
    t = 0;
    if (TestPair(&t, other, m) && t < best) {
        best = t;
        hit = other;
    }
}

cObject* cContactPass::FindContact(size_t i, cObject* m) {
    float best = kFarAway;
    cObject* hit = nullptr;
    const vok::sAabb& box = m_MoverBoxes[i];
    const bool broad = m->UsesBoundContacts() && m_MoverBoxUsed[i] && box.IsNumber();
    // Pairs of movers are examined on the earlier mover's turn only. Nothing
    // changes during a turn, so what the boxes were built from still holds.
    // The grids hold only entries that had bounds when the boxes were made,
    // and nothing has changed since.
    if (broad) {
        m_MoverGrid.Query(box, m_Candidates);
        for (int j : m_Candidates)
            if (static_cast<size_t>(j) > i) OfferContact(m, m_Objects.Get(m_Movers[j]), true, best, hit);
    } else {
        for (size_t j = i + 1; j < m_Movers.size(); ++j) {
            if (j < m_MoverBoxUsed.size() && !m_MoverBoxUsed[j]) continue;  // gone or without bounds
            cObject* d = m_Objects.Get(m_Movers[j]);
            if (m_Movers[j] && HasContactBounds(d)) OfferContact(m, d, true, best, hit);
        }
    }
    if (broad) {
        m_Grid.Query(box, m_Candidates);
        for (int k : m_Candidates) OfferContact(m, m_Objects.Get(m_Obstacles[k]), false, best, hit);
    } else {
        for (size_t k = 0; k < m_Obstacles.size(); ++k) {
            cObject* o = m_Objects.Get(m_Obstacles[k]);
            if (m_Obstacles[k] && HasContactBounds(o)) OfferContact(m, o, false, best, hit);
        }
    }
    return hit;
}

void cContactPass::Run() {
    CompactGroups();
    m_InPass = true;
    m_ContactsDirty = true;
    if (++m_PassId == 0) {
        std::fill(m_PassMark.begin(), m_PassMark.end(), sPassMark{});
        m_PassId = 1;
    }
    // The list may grow while it is walked (objects made by OnCollide).
    for (size_t i = 0; i < m_Movers.size(); ++i) {
        const tHandle h = m_Movers[i];
        if (h == 0) continue;
        const size_t slot = vok::vlist_ptr<cObject>::SlotOf(h);
        if (m_PassMark.size() <= slot) m_PassMark.resize(slot + 1);
        // A mover that left and rejoined during the pass has had its turn.
        sPassMark& mark = m_PassMark[slot];
        if (mark.pass == m_PassId && mark.handle == h) continue;
        mark = {m_PassId, h};
        cObject* m = m_Objects.Get(h);
        if (!HasContactBounds(m)) continue;
        if (m_ContactsDirty) RebuildContactBoxes(i);
        if (cObject* hit = FindContact(i, m)) {
            m->OnCollide(hit);
            hit->OnCollide(m);
            // Either side may have moved, changed its bounds or made objects.
            m_ContactsDirty = true;
        }
        m->CommitMotion();
    }
    m_InPass = false;
    CompactGroups();
}
