/*
 * Builds a box barrier of length |b - a| by 1 by 1, taken from the first bound of the registered
 * "reflector" body when that bound is a box and otherwise made new, then turns it about Z to lie
 * along a to b and centres it at their midpoint. Any collision ends it. Tick scrolls two texture
 * offsets and removes the object once it has ended.
 */
#include "game/objects/bonus_reflector.h"

#include <cmath>

#include "game/objects/world.h"

cReflector::cReflector(cWorld* level, const vec3& a, const vec3& b) : cObject(level), m_A(a), m_B(b) {
    const vec3 span = b - a;
    const float length = span.Length();
    vok::cBodyManager* bodies = vok::GetBodies();
    vok::cBox* box = nullptr;
    if (bodies && bodies->Find("reflector") != 0) {
        const vok::cBody* proto = bodies->Get("reflector");
        const vok::cBound* bound = proto->GetBound(0);
        if (bound->GetType() == vok::e_BoundBox) box = static_cast<vok::cBox*>(bound->Clone(&m_Body));
    }
    if (!box) box = new vok::cBox("reflector", &m_Body);
    box->SetSize({length, 1, 1});
    box->SetPlacements({mat4()});
    // Example: a = (-10, 0, 0) and b = (10, 10, 0) give atan2(10, 20) of about 0.46 radians.
    m_World = mat4::RotationZ(std::atan2(span.y, span.x));
    SetPosition((a + b) * 0.5f);
    SetCollisionGroup(eCollisionGroup::Obstacle);
}

void cReflector::Tick() {
    cObject::Tick();
    m_Scroll[0] += 0.02f;
    m_Scroll[1] -= 0.01f;
    if (IsIn(eObjectState::Ended) && m_Owner) {
        m_Owner->OnObjectDestroyed(this);
        Remove();
    }
}

void cReflector::OnCollide(cObject*) { SetState(eObjectState::Ended); }
