/*
 * Implements the base object: construction registers it in the level's list, and destruction
 * unregisters it and leaves its collision group. The contact tests sweep each own bound along the
 * motion from m_Previous to m_World, the pose pair that SetPosition, Move and CommitMotion keep.
 * SetState passes each change through OnStateChange, which may refuse it.
 */
#include "game/objects/object.h"

#include "engine/physics/body.h"
#include "engine/physics/bound.h"
#include "engine/render/debugdraw.h"
#include "engine/render/render.h"
#include "game/objects/world.h"

cObject::cObject(cWorld* owner) : m_Owner(owner) {
    if (m_Owner) m_Handle = m_Owner->GetObjectList().Add(this);
}

cObject::~cObject() {
    if (!m_Owner) return;
    m_Owner->GetObjectList().Remove(m_Handle);
    // Setting None makes the object leave its current group through the level.
    cObject::SetCollisionGroup(eCollisionGroup::None);
}

vok::cBound* cObject::GetBound(unsigned) const { return vok::GetDefaultBound(); }

int cObject::GetBoundTransform(unsigned) const { return 0; }

void cObject::Tick() {
    if (IsIn(eObjectState::Created)) SetState(eObjectState::Started);
}

void cObject::Update(float) {}

bool cObject::CanCollide(cObject*) { return true; }

namespace {

// The translation row of `placement` x `frame`, the bound's centre.
vec3 CentreOf(const mat4& placement, const mat4& frame) {
    vec3 r;
    for (int c = 0; c < 3; ++c)
        r[c] = placement[12] * frame[c] + placement[13] * frame[4 + c] + placement[14] * frame[8 + c] +
               placement[15] * frame[12 + c];
    return r;
}

}  // namespace

bool cObject::TestCollision(float* distance, int* myBound, int* otherBound, cObject* other) {
    const unsigned own = GetBoundCount(), theirs = other->GetBoundCount();
    // This frame's motion: own bounds are swept along it while other stays at its current pose.
    const vec3 d = m_World.Translation() - m_Previous.Translation();
    for (unsigned i = 0; i < own; ++i) {
        const vok::cBound* a = GetBound(i);
        const mat4& pa = a->GetPlacement(GetBoundTransform(i));
        const mat4 A = pa * m_World;
        for (unsigned j = 0; j < theirs; ++j) {
            const vok::cBound* b = other->GetBound(j);
            const mat4 B = b->GetPlacement(other->GetBoundTransform(j)) * other->m_World;
            if (!a->Intersect(nullptr, A, d, *b, B)) continue;
            if (myBound) *myBound = static_cast<int>(i);
            if (otherBound) *otherBound = static_cast<int>(j);
            // The distance runs from the own bound's centre at the previous pose to the other
            // bound's centre.
            if (distance) *distance = (CentreOf(pa, m_Previous) - B.Translation()).Length();
            return true;
        }
    }
    return false;
}

void cObject::OnCollide(cObject*) {}

namespace {
// The way from the previous pose to the end of part `step` of `steps`.
vec3 StepPart(const vec3& motion, int step, int steps) {
    // No motion gives a zero part; otherwise the part is that fraction of the motion. For example,
    // motion (4,0,0) at step 1 of 4 gives (1,0,0).
    return motion.Length() > 0 ? motion * (float(step) / steps) : vec3();
}
}  // namespace

vec3 cObject::StepPosition(int step, int steps) const {
    return m_Previous.Translation() + StepPart(m_World.Translation() - m_Previous.Translation(), step, steps);
}

int cObject::FirstContactStep(const vok::cBound& mine, const mat4& placement, const vok::cBound& theirs,
                              const mat4& B, int steps, vec3* normal) const {
    const vec3 motion = m_World.Translation() - m_Previous.Translation();
    // The negated test also counts a NaN length as no motion, so a still object is tested once.
    if (!(motion.Length() > 0)) steps = 1;
    mat4 frame = m_Previous;
    for (int k = 1; k <= steps; ++k) {
        const vec3 part = StepPart(motion, k, steps);
        // Part k places the bound at the end of the first k parts and passes those k parts as its
        // sweep. The first k that touches is returned.
        frame.SetTranslation(m_Previous.Translation() + part);
        if (vok::Contact(mine, placement * frame, part, theirs, B, normal)) return k;
    }
    return 0;
}

bool cObject::OnStateChange(int, int) { return true; }

void cObject::SetState(int state) {
    // Setting the current state again calls no OnStateChange.
    if (state != m_State && OnStateChange(m_State, state)) m_State = state;
}

void cObject::Remove() {
    if (m_Owner) m_Owner->ScheduleRemove(m_Handle);
}

bool cObject::FromString(const std::string&) { return true; }

void cObject::SetCollisionGroup(eCollisionGroup group) {
    // Without a level there is no group to join, and the same group again does nothing.
    if (!m_Owner || group == m_Group) return;
    m_Owner->LeaveCollisionGroup(m_Group, m_Handle);
    m_Owner->JoinCollisionGroup(group, m_Handle);
    m_Group = group;
}

void cObject::SetPosition(float x, float y, float z) {
    // m_Teleport is true outside Move, so a plain SetPosition commits the pose and nothing is
    // swept. Inside Move it is false: the pose stays uncommitted, and the flag is set back so the
    // next plain SetPosition teleports.
    m_World.SetTranslation({x, y, z});
    if (m_Teleport)
        CommitMotion();
    else
        m_Teleport = true;
}

void cObject::Move(float dx, float dy, float dz) {
    // Clearing the flag makes the SetPosition below keep m_Previous, so the contact tests sweep
    // from the last commit.
    m_Teleport = false;
    const vec3 p = GetPosition();
    SetPosition(p.x + dx, p.y + dy, p.z + dz);
}

bool cObject::TryMove(const vec3& d) {
    // Only the target point is checked, not the way there. Without a level the move always
    // happens.
    if (m_Owner && !m_Owner->IsInsideField(GetPosition() + d)) return false;
    Move(d);
    return true;
}

void cObject::RenderDebug() {
    // Nothing is drawn without a renderer.
    if (!vok::theRender) return;
    vok::theRender->SetColor(1, 1, 1, 1);
    DrawBounds();
}

void cObject::DrawBounds() const {
    for (unsigned i = 0; i < GetBoundCount(); ++i)
        vok::DrawBound(*GetBound(i), GetBoundTransform(i), m_World);
}
