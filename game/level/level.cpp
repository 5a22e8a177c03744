#include "game/level/level.h"

#include <algorithm>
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

cLevel::cLevel() {
    // Handle 0: the null object every failed lookup yields.
    new cObject(this);
}

cLevel::~cLevel() { ClearObjects(); }

void cLevel::Tick() {
    if (m_State >= 0 && m_State <= 3)
        for (cObject* o : m_Objects) o->Tick();
    FlushRemovals();
}

void cLevel::Update(float dt) {
    if (m_State >= 0 && m_State <= 3) {
        const bool finishing = m_State == 3;
        for (cObject* o : m_Objects)
            if (!finishing || o->GetType() != e_TypeBall) o->Update(dt);
        DetectCollisions();
    }
    FlushRemovals();
}

void cLevel::Render() {
    for (cObject* o : m_Objects) o->Render();
    for (cObject* o : m_Objects) o->RenderAlpha();
    if (m_RenderDebug)
        for (cObject* o : m_Objects) o->RenderDebug();
}

cObject* cLevel::GetObject(tHandle handle) { return m_Objects.Get(handle); }

cObject* cLevel::GetNullObject() { return m_Objects.Front(); }

bool cLevel::IsObject(tHandle handle) { return handle != 0 && GetObject(handle) != GetNullObject(); }

bool cLevel::Matches(cObject* o, uint32_t type) const {
    if (type < 0x10000 || (type & 0xFFFF) != 0) return o->GetType() == type;
    return o->IsType(type);
}

int cLevel::CountObjects(uint32_t type) {
    if (type == 0) return m_Objects.Count() > 0 ? static_cast<int>(m_Objects.Count()) - 1 : 0;
    int n = 0;
    for (cObject* o : m_Objects)
        if (!IsQueued(o->GetHandle()) && Matches(o, type)) ++n;
    return n;
}

cObject* cLevel::FindFrom(vok::vlist_ptr<cObject>::iterator it) {
    for (; it != m_Objects.end(); ++it) {
        cObject* o = *it;
        if (!IsQueued(o->GetHandle()) && Matches(o, m_CursorType)) {
            m_Cursor = o->GetHandle();
            return o;
        }
    }
    m_Cursor = 0;
    return GetNullObject();
}

cObject* cLevel::FindFirst(uint32_t type) {
    m_CursorType = type;
    return FindFrom(m_Objects.begin());
}

cObject* cLevel::FindNext() {
    // A cursor whose object is gone ends the walk.
    if (m_Cursor == 0 || !m_Objects.IsLive(m_Cursor)) return GetNullObject();
    return FindFrom(m_Objects.After(m_Cursor));
}

void cLevel::ScheduleRemove(tHandle handle) {
    m_RemovalQueue.push_back(handle);
    if (m_Queued.size() <= handle) m_Queued.resize(handle + 1, 0);
    m_Queued[handle] = 1;
}

void cLevel::FlushRemovals() {
    // Deleting may queue more objects; they go in the same flush.
    for (size_t i = 0; i < m_RemovalQueue.size(); ++i) {
        cObject* o = GetObject(m_RemovalQueue[i]);
        if (o && o != GetNullObject()) delete o;
    }
    for (tHandle h : m_RemovalQueue)
        if (h < m_Queued.size()) m_Queued[h] = 0;
    m_RemovalQueue.clear();
}

void cLevel::ClearObjects() {
    m_Objects.Clear();
    m_Movers.clear();
    m_Obstacles.clear();
    m_GroupsHaveGaps = false;
    m_RemovalQueue.clear();
    m_Queued.clear();
    m_Cursor = 0;
    m_FieldWall = 0;
    m_PassMark.clear();
    m_ContactsDirty = true;
}

bool cLevel::IsInsideField(const vec3& p) {
    if (m_FieldWall == 0) return true;
    if (!IsObject(m_FieldWall)) return false;
    return IsInsideOutline(GetObject(m_FieldWall), p);
}

bool cLevel::IsInsideOutline(cObject*, const vec3&) { return true; }

std::vector<cLevel::tHandle>* cLevel::GroupList(int group) {
    if (group == e_GroupMover) return &m_Movers;
    if (group == e_GroupObstacle) return &m_Obstacles;
    return nullptr;
}

void cLevel::JoinCollisionGroup(int group, tHandle handle) {
    if (std::vector<tHandle>* list = GroupList(group)) {
        list->push_back(handle);
        m_ContactsDirty = true;
    }
}

void cLevel::LeaveCollisionGroup(int group, tHandle handle) {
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

void cLevel::CompactGroups() {
    if (!m_GroupsHaveGaps) return;
    m_Movers.erase(std::remove(m_Movers.begin(), m_Movers.end(), 0u), m_Movers.end());
    m_Obstacles.erase(std::remove(m_Obstacles.begin(), m_Obstacles.end(), 0u), m_Obstacles.end());
    m_GroupsHaveGaps = false;
}

bool cLevel::TestPair(float* distance, int*, int*, cObject* a, cObject* b) {
    if (a->GetBoundCount() == 0 || b->GetBoundCount() == 0) return false;
    if (!a->CanCollide(b) || !b->CanCollide(a)) return false;
    return a->TestCollision(distance, nullptr, nullptr, b);
}

bool cLevel::HasContactBounds(cObject* o) { return o && o != GetNullObject() && o->GetBoundCount() > 0; }

// The box around the centres of the object's bounds (along its motion since
// the last commit when swept), with the largest reach, growth and spread of
// its bounds.
bool cLevel::ContactBox(cObject* o, bool swept, vok::sAabb& box, float& reach, float& growth,
                        float& spread) {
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

// Boxes for the movers from `firstMover` on and for every obstacle, grown so
// that two boxes that do not overlap hold bounds that cannot meet.
void cLevel::RebuildContactBoxes(size_t firstMover) {
    const size_t nm = m_Movers.size(), no = m_Obstacles.size();
    m_MoverBoxes.resize(nm);
    m_MoverBoxUsed.assign(nm, 0);
    m_MoverReach.resize(nm);
    m_MoverGrowth.resize(nm);
    m_ObstacleBoxes.resize(no);
    m_ObstacleBoxUsed.assign(no, 0);
    m_ObstacleReach.resize(no);
    m_ObstacleGrowth.resize(no);
    float spreadMax = 1;
    for (size_t i = firstMover; i < nm; ++i) {
        float spread = 1;
        cObject* o = GetObject(m_Movers[i]);
        if (m_Movers[i] && HasContactBounds(o))
            m_MoverBoxUsed[i] = ContactBox(o, true, m_MoverBoxes[i], m_MoverReach[i], m_MoverGrowth[i], spread);
        spreadMax = std::max(spreadMax, spread);
    }
    for (size_t i = 0; i < no; ++i) {
        float spread = 1;
        cObject* o = GetObject(m_Obstacles[i]);
        if (m_Obstacles[i] && HasContactBounds(o))
            m_ObstacleBoxUsed[i] =
                ContactBox(o, false, m_ObstacleBoxes[i], m_ObstacleReach[i], m_ObstacleGrowth[i], spread);
        spreadMax = std::max(spreadMax, spread);
    }
    // A tester's growth widens its target by at most spreadMax, so each box
    // takes its own reach plus its growth at that spread.
    for (size_t i = firstMover; i < nm; ++i)
        if (m_MoverBoxUsed[i])
            Expand(m_MoverBoxes[i], (m_MoverReach[i] + m_MoverGrowth[i] * spreadMax) * kReachScale + kReachSlack);
    for (size_t i = 0; i < no; ++i)
        if (m_ObstacleBoxUsed[i])
            Expand(m_ObstacleBoxes[i],
                   (m_ObstacleReach[i] + m_ObstacleGrowth[i] * spreadMax) * kReachScale + kReachSlack);
    m_Grid.Build(m_ObstacleBoxes, m_ObstacleBoxUsed);
    m_ContactsDirty = false;
}

void cLevel::OfferContact(cObject* m, cObject* other, bool bothWays, float& best, cObject*& hit) {
    float t = 0;
    if (TestPair(&t, nullptr, nullptr, m, other) && t < best) {
        best = t;
        hit = other;
        return;
    }
    if (!bothWays) return;
    t = 0;
    if (TestPair(&t, nullptr, nullptr, other, m) && t < best) {
        best = t;
        hit = other;
    }
}

cObject* cLevel::FindContact(size_t i, cObject* m) {
    float best = kFarAway;
    cObject* hit = nullptr;
    const vok::sAabb& box = m_MoverBoxes[i];
    const bool broad = m->UsesBoundContacts() && m_MoverBoxUsed[i] && box.IsNumber();
    // Pairs of movers are examined on the earlier mover's turn only.
    for (size_t j = i + 1; j < m_Movers.size(); ++j) {
        cObject* d = GetObject(m_Movers[j]);
        if (!m_Movers[j] || !HasContactBounds(d)) continue;
        if (broad && d->UsesBoundContacts() && j < m_MoverBoxUsed.size() && m_MoverBoxUsed[j] &&
            m_MoverBoxes[j].IsNumber() && !box.Overlaps(m_MoverBoxes[j]))
            continue;
        OfferContact(m, d, true, best, hit);
    }
    if (broad) {
        m_Grid.Query(box, m_Candidates);
        for (int k : m_Candidates) {
            cObject* o = GetObject(m_Obstacles[k]);
            if (m_Obstacles[k] && HasContactBounds(o)) OfferContact(m, o, false, best, hit);
        }
    } else {
        for (size_t k = 0; k < m_Obstacles.size(); ++k) {
            cObject* o = GetObject(m_Obstacles[k]);
            if (m_Obstacles[k] && HasContactBounds(o)) OfferContact(m, o, false, best, hit);
        }
    }
    return hit;
}

void cLevel::DetectCollisions() {
    CompactGroups();
    m_InPass = true;
    m_ContactsDirty = true;
    if (++m_PassId == 0) {
        std::fill(m_PassMark.begin(), m_PassMark.end(), 0);
        m_PassId = 1;
    }
    // The list may grow while it is walked (objects made by OnCollide).
    for (size_t i = 0; i < m_Movers.size(); ++i) {
        const tHandle h = m_Movers[i];
        if (h == 0) continue;
        if (m_PassMark.size() <= h) m_PassMark.resize(h + 1, 0);
        // A mover that left and rejoined during the pass has had its turn.
        if (m_PassMark[h] == m_PassId) continue;
        m_PassMark[h] = m_PassId;
        cObject* m = GetObject(h);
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
