/*
 * Drives a group of bricks that moves together. Init turns the level data into path keys, and each
 * Update advances a clock, builds this frame's change as the post matrix and multiplies it into
 * the world of each attached brick. The change is relative (the new point minus the last point, or
 * this frame's share of a turn), so bricks keep whatever offsets the level gave them. A failed
 * Init leaves no keys, so IsMoving is false and Update only resets the two matrices. The level's
 * CreateGroup spawns a group, inits it and hands back its handle.
 */
#include "game/level/group.h"

#include <cmath>

#include "engine/base/log.h"
#include "game/level/level.h"
#include "game/objects/brick.h"

cGroup::cGroup(cWorld* level) : cObject(level) {}

bool cGroup::Init(eGroupKind kind, const std::vector<vec3>& points, float period, int mode) {
    // Clearing first lets Init run again on the same group, and resetting the clock and sense
    // restarts the path at its first key, going forward.
    m_Path.Clear();
    m_Period = period;
    m_Kind = kind;
    m_Mode = mode;
    m_Clock = 0;
    m_Sense = 1;
    bool ok = true;
    if (kind == eGroupKind::Line) {
        if (points.size() != 2) {
            LogWarning("cGroup", "Init: type = e_Line, points not contain 2 elements\n");
            ok = false;
        } else {
            // A line's two keys sit at times 0 and period, one pass from start to end.
            m_Path.AddKey(points[0], 0);
            m_Path.AddKey(points[1], period);
        }
    } else if (kind == eGroupKind::Rotation) {
        if (points.size() != 1) {
            LogWarning("cGroup", "Init: type = e_Rotation, points not contain 1 element\n");
            ok = false;
        } else {
            // A rotation keeps only its centre as its single key, and Advance reads the centre
            // back from key 0.
            m_Path.AddKey(points[0], 0);
            m_LastPoint = points[0];
        }
    } else if (kind == eGroupKind::Spline) {
        if (points.size() < 3) {
            LogWarning("cGroup", "Init: type = e_Spline, points contain less then 3 elements\n");
            ok = false;
        } else {
            // Spline keys first get times 0, 1, 2, and so on; with a positive period
            // SetDurationByLength is asked to retime them, and a false return is taken as a path
            // with no length.
            for (size_t i = 0; i < points.size(); ++i) m_Path.AddKey(points[i], static_cast<float>(i));
            if (period > 0 && !m_Path.SetDurationByLength(period)) {
                LogWarning("cGroup", "Init: type = e_Spline, the spline has no length\n");
                ok = false;
            }
            // This is the start point, so the first frame's step is measured from where the path
            // begins.
            m_LastPoint = m_Path.Evaluate(0);
        }
    }
    // A period of 0 would never let the clock run out and divide by zero.
    if (ok && kind != eGroupKind::Still && !(period > 0 && std::isfinite(period))) {
        LogWarning("cGroup", "Init: period must be above 0, the group stands still\n");
        ok = false;
    }
    // Any failure leaves no keys, which IsMoving reads as standing still; a Still group skips the
    // period check entirely.
    if (!ok) m_Path.Clear();
    return ok;
}

eGroupPath cGroup::GetPathEnd() const {
    // Only 0 and 2 are named ends; any other mode number, such as 7, reads as Repeat.
    if (m_Mode == static_cast<int>(eGroupPath::BackAndForth)) return eGroupPath::BackAndForth;
    if (m_Mode == static_cast<int>(eGroupPath::Once)) return eGroupPath::Once;
    return eGroupPath::Repeat;
}

void cGroup::Apply(mat4& matrix) const { matrix = m_Pre * matrix * m_Post; }

void cGroup::Update(float dt) {
    // Both changes are reset every frame, so a stopped group does not apply last frame's step
    // again.
    m_Pre = mat4();
    m_Post = mat4();
    if (!IsMoving() || m_Kind == eGroupKind::Still) return;
    Advance(dt);
    MoveBricks();
}

void cGroup::Advance(float dt) {
    m_Clock += dt;
    // Example: with period 2, clock 1.9 and dt 0.3 the clock becomes 2.2 and wraps to 0.2. Once
    // stops the group and pins the clock at the period, back-and-forth flips the sense, and
    // rotations simply wrap.
    if (m_Clock >= m_Period) {
        m_Clock = std::fmod(m_Clock, m_Period);
        if (m_Kind != eGroupKind::Rotation) {
            if (GetPathEnd() == eGroupPath::Once) {
                SetState(eGroupState::Stopped);
                m_Clock = m_Period;
            } else if (GetPathEnd() == eGroupPath::BackAndForth) {
                m_Sense = -m_Sense;
            }
        }
    }
    // This is the path time: forward it is the clock, backward it is the period minus the clock,
    // so period 2 with clock 0.5 going backward gives 1.5.
    const float s = m_Sense > 0 ? m_Clock : m_Period - m_Clock;
    if (m_Kind == eGroupKind::Rotation) {
        const vec3 centre = m_Path.GetKeyValue(0);
        // This frame's share of a full turn: dt 0.1 with period 2 turns pi/10 radians, negated
        // when turning clockwise.
        const float turn = (TurnsClockwise() ? -1.f : 1.f) * (dt / m_Period) * 2 * vok::kPi;
        // The translations by minus and plus the centre around the Z turn make the bricks turn
        // about the centre rather than the origin.
        m_Post = mat4::Translate(-centre) * mat4::RotationZ(turn) * mat4::Translate(centre);
        return;
    }
    vec3 position;
    if (m_Kind == eGroupKind::Line)
        position = (m_Path.GetKeyValue(1) - m_Path.GetKeyValue(0)) * (s / m_Period);
    else
        position = m_Path.Evaluate(s);
    // Only the step since the last frame goes into the matrix, because each brick's world already
    // holds all the earlier steps.
    m_Post = mat4::Translate(position - m_LastPoint);
    m_LastPoint = position;
}

void cGroup::MoveBricks() {
    if (!m_Owner) return;
    if (!m_Gathered) {
        // Bricks join while the level is built, before the first frame.
        for (cObject* o : *m_Owner)
            if (o->IsType(e_FamilyBrick) && static_cast<cBrick*>(o)->GetGroup() == GetHandle())
                m_Bricks.push_back(o->GetHandle());
        m_Gathered = true;
    }
    for (tHandle h : m_Bricks) {
        cObject* o = m_Owner->GetObject(h);
        // A brick whose group has changed since it was gathered is skipped, as is a handle that no
        // longer holds a brick.
        if (!o->IsType(e_FamilyBrick) || static_cast<cBrick*>(o)->GetGroup() != GetHandle()) continue;
        mat4 world = o->GetWorld();
        Apply(world);
        static_cast<cBrick*>(o)->SetWorld(world);
    }
}

// The level file's reserved value becomes the mode. A group whose data cannot move it is still
// spawned and returned, and it holds its bricks still.
cLevel::tHandle cLevel::CreateGroup(eGroupKind anim, const std::vector<vec3>& points, float time,
                                    int reserved) {
    auto* group = Spawn<cGroup>();
    group->Init(anim, points, time, reserved);
    return group->GetHandle();
}
