// The game object: everything that lives inside a running level (balls,
// bats, bricks, bonuses, robots, shells, walls, explosions, ...). A level owns
// its objects in a handle-addressed list; objects refer to each other by
// handle, never by pointer, and a stale handle resolves to the level's null
// object, whose operations are all harmless.
//
// Objects see their level only through cWorld (world.h), the narrow
// interface the level implements.
//
// Life of an object: made by its level with level.Spawn<T>(args)
// (registered, owned by the level's list, eObjectState::Created) -> the
// first Tick moves it to Started -> class states through SetState ->
// Remove() queues it ->
// deleted at the level's next flush (or by the level's Clear). Objects in
// the mover group look for contacts each frame; obstacles are only hit.
// Motion made with Move is swept in the contact tests; a SetPosition outside
// Move is a teleport.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/base/vmath.h"

namespace vok {
class cBound;
}

class cWorld;

// Type ids: the top bits name a family, the low 16 bits a member.
enum eObjectType : uint32_t {
    e_TypeObject = 0x00000000,
    e_TypeBall = 0x00000001,
    e_TypeBat = 0x00000002,
    e_TypeWall = 0x00000003,
    e_TypeBonus = 0x00000004,
    e_TypeGroup = 0x00000005,
    e_TypeExplosion = 0x00000006,
    e_TypeBullets = 0x00000007,
    e_TypeLaser = 0x00000008,
    e_TypeMeshBreak = 0x00000009,
    e_TypeReflector = 0x0000000A,
    e_TypeShellBase = 0x04000000,
    e_TypeShell = 0x04000001,
    e_TypeBomb = 0x04000002,
    e_TypeMeteor = 0x04000003,
    e_TypeCannonBall = 0x04000004,
    e_TypeRobot = 0x40000000,
    e_TypeGateRobot = 0x60000000,
    e_TypeProvider = 0x60000001,
    e_TypeRepairer = 0x60000002,
    e_TypeBoss = 0x68000000,
    e_TypeWalkingRobot = 0x70000000,
    e_TypeGuard = 0x70000001,
    e_TypeKamikaze = 0x70000002,
    e_TypeBrick = 0x80000000,
    e_TypeGate = 0x80000001,
    e_TypeExplBrick = 0x80000002,
    e_TypeBombBrick = 0x80000003,
    e_TypeBallBrick = 0x80000004,
    e_TypeBallFactory = 0x80000005,
    e_TypeOneWayBrick = 0x80000006,
    e_TypeMagnetto = 0x80000007,
    e_TypeTransmitter = 0x80000008,
    e_TypeReceiver = 0x80000009,
    e_TypeFlak = 0x8000000A,
    e_TypeLockBrick = 0x8000000B,
    e_TypeKeyBrick = 0x8000000C,
};

// Family masks for IsType and the type queries.
enum eObjectFamily : uint32_t {
    e_FamilyBrick = 0x80000000,
    e_FamilyRobot = 0x40000000,
    e_FamilyGateRobot = 0x20000000,
    e_FamilyWalkingRobot = 0x10000000,
    e_FamilyBoss = 0x08000000,
    e_FamilyShell = 0x04000000,
};

enum class eCollisionGroup : int { None = 0, Mover = 1, Obstacle = 2 };

// The states every object shares. A class names its own states in an enum
// class over the same numbers (eBallState, eBrickState, ...), keeping
// Created and Started, and Live and Ended where it has them; its further
// states count on from 3. Code that sees only a cObject asks these.
enum class eObjectState : int { Created = -1, Started = 0, Live = 1, Ended = 2 };

class cObject {
public:
    using tHandle = uint32_t;

    // Registers the object in `owner`'s object list (owner may be null for
    // objects built outside a level).
    explicit cObject(cWorld* owner);
    // Unregisters the object and takes it out of its collision group.
    virtual ~cObject();
    cObject(const cObject&) = delete;
    cObject& operator=(const cObject&) = delete;

    virtual uint32_t GetType() const { return e_TypeObject; }
    virtual bool IsType(uint32_t mask) const { return (GetType() & mask) == mask; }
    virtual cWorld* GetLevel() const { return m_Owner; }

    // Collision bounds; classes that collide answer with their own body.
    virtual vok::cBound* GetBound(unsigned i) const;
    // Which placement of bound i to use (an animation frame).
    virtual int GetBoundTransform(unsigned i) const;
    virtual unsigned GetBoundCount() const { return 0; }

    virtual void Tick();
    virtual void Update(float dt);
    virtual void Render() {}
    virtual void RenderAlpha() {}
    // The debug view (the render-information setting): by default the
    // object's collision bounds where the contact pass sees them, in white.
    // Classes add their colours and state texts.
    virtual void RenderDebug();

    virtual bool CanCollide(cObject* other);
    // The swept test of every own bound against every bound of `other`
    // (standing still). On the first pair that meets, writes the pair's
    // indices and the distance from the own bound's centre at the start of
    // the step to the other bound's centre.
    //
    // A class that replaces this with a test that does not follow its
    // bounds must also answer false from UsesBoundContacts.
    virtual bool TestCollision(float* distance, int* myBound, int* otherBound, cObject* other);
    // True when this object's contacts follow from its bounds alone (the
    // default TestCollision); the contact pass then offers it only the
    // objects its swept bounds can reach.
    virtual bool UsesBoundContacts() const { return true; }
    virtual void OnCollide(cObject* other);
    // This frame's motion in `steps` equal parts (one part without motion),
    // each swept from the previous pose: the first part, 1..steps, after
    // which bound `mine` (at `placement` on the object) meets `theirs` (at
    // `B`), or 0. That contact's normal goes to `normal`.
    int FirstContactStep(const vok::cBound& mine, const mat4& placement, const vok::cBound& theirs,
                         const mat4& B, int steps, vec3* normal) const;
    // Where the object stands after `step` of `steps` parts of its motion.
    vec3 StepPosition(int step, int steps) const;

    // Called before a state change, while the old state is current; false
    // refuses the change.
    virtual bool OnStateChange(int oldState, int newState);
    virtual void SetState(int state);
    virtual int GetState() const { return m_State; }
    // The same with a class's named states:
    //   ball->SetState(eBallState::Held);  if (ball->IsIn(eBallState::Flying))
    template <class tState, class = std::enable_if_t<std::is_enum<tState>::value>>
    void SetState(tState state) {
        SetState(static_cast<int>(state));
    }
    template <class tState>
    bool IsIn(tState state) const {
        return GetState() == static_cast<int>(state);
    }
    template <class tState>
    tState GetStateAs() const {
        return static_cast<tState>(GetState());
    }

    // Queues the object for deletion at the level's next flush.
    virtual void Remove();
    virtual tHandle GetHandle() const { return m_Handle; }
    virtual std::string ToString() const { return ""; }
    virtual bool FromString(const std::string& line);

    virtual void SetCollisionGroup(eCollisionGroup group);
    virtual eCollisionGroup GetCollisionGroup() const { return m_Group; }

    virtual void SetPosition(const vec3& p) { SetPosition(p.x, p.y, p.z); }
    // Places the object; outside Move this is a teleport (no sweep).
    virtual void SetPosition(float x, float y, float z);
    virtual void Move(const vec3& d) { Move(d.x, d.y, d.z); }
    // Moves the object; the motion since the last CommitMotion is swept.
    virtual void Move(float dx, float dy, float dz);
    // Moves only when the target point lies inside the field.
    virtual bool TryMove(const vec3& d);
    virtual void CommitMotion() { m_Previous = m_World; }

    vec3 GetPosition() const { return m_World.Translation(); }
    const mat4& GetWorld() const { return m_World; }
    const mat4& GetPrevious() const { return m_Previous; }

protected:
    // Every bound at the placement and pose the contact tests use.
    void DrawBounds() const;

    cWorld* m_Owner;
    tHandle m_Handle = 0;
    mat4 m_World;
    mat4 m_Previous;
    int m_State = static_cast<int>(eObjectState::Created);
    eCollisionGroup m_Group = eCollisionGroup::None;
    bool m_Teleport = true;
};
