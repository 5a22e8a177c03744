// Moving brick groups: a set of bricks of a level that moves together along
// a straight line, along a Catmull-Rom spline (at constant speed) or around
// a centre. Each frame the group works out the change of that frame and
// applies it to every brick attached to it (world := pre x world x post), so
// the bricks keep their places relative to each other.
//
// Kinds (eGroupKind, the level file's anim value): 0 still, 1 line,
// 2 rotation, 3 spline. Modes (the level file's reserved value): lines and
// splines 0 back and forth, 1 repeat, 2 once (eGroupPath; the group then
// stops, eGroupState::Stopped, at the end of its path), any other number
// repeats; rotations 0 clockwise, anything else counter-clockwise.
// The period is the time of one pass or one full turn. A group whose data
// cannot move it (wrong point count, a period that is not above 0, a spline
// without length) logs a warning and holds its bricks still.
#pragma once

#include <vector>

#include "game/level/spline.h"
#include "game/objects/object.h"

enum class eGroupKind : int { Still = 0, Line = 1, Rotation = 2, Spline = 3 };
enum class eGroupPath : int { BackAndForth = 0, Repeat = 1, Once = 2 };
enum class eGroupState : int { Created = -1, Moving = 0, Stopped = 1 };

class cGroup : public cObject {
public:
    explicit cGroup(cWorld* level);

    uint32_t GetType() const override { return e_TypeGroup; }
    void Update(float dt) override;

    // False (with a warning) when the group cannot move; it then has no
    // keys and holds its bricks still.
    bool Init(eGroupKind kind, const std::vector<vec3>& points, float period, int mode);
    // matrix := pre-change x matrix x post-change (the change of this frame).
    void Apply(mat4& matrix) const;

    eGroupKind GetKind() const { return m_Kind; }
    int GetMode() const { return m_Mode; }
    // The mode as lines and splines read it.
    eGroupPath GetPathEnd() const;
    // The mode as rotations read it.
    bool TurnsClockwise() const { return m_Mode == 0; }
    float GetPeriod() const { return m_Period; }
    float GetClock() const { return m_Clock; }
    float GetSense() const { return m_Sense; }
    bool IsMoving() const { return m_Path.GetKeyCount() > 0 && !IsIn(eGroupState::Stopped); }
    const curve_CatmullRomSpline<vec3>& GetPath() const { return m_Path; }
    const mat4& GetPostChange() const { return m_Post; }

private:
    void Advance(float dt);
    void MoveBricks();

    eGroupKind m_Kind = eGroupKind::Still;
    curve_CatmullRomSpline<vec3> m_Path;
    int m_Mode = 0;
    float m_Period = 0;
    mat4 m_Pre, m_Post;
    float m_Clock = 0;
    float m_Sense = 1;
    vec3 m_LastPoint;
    std::vector<tHandle> m_Bricks;  // gathered at the first frame
    bool m_Gathered = false;
};
