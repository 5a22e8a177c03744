// What a game object may ask of the level it lives in: the world as objects
// see it. The level implements it (game/level/level.h); objects never include
// a level header, so the object library builds and links below the level.
//
// Three kinds of service:
// - the object list: lookup by handle (stale handles give the null object),
//   registration and removal at safe points, the collision groups;
// - the field: bottom, death line, wall, camera, the level's state;
// - the rules: balance, player, score, lives, bonuses, sounds, and the few
//   objects an object may ask the level to make (balls, bonuses, shells,
//   robots from gates).
//
// Every method is answered by the level; the header names what it means,
// the level's own header says how.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/vmath.h"
#include "engine/physics/break.h"
#include "game/objects/object.h"
#include "game/objects/vlist.h"
#include "game/rules/balance.h"
#include "game/rules/player.h"

class cBat;
enum class eBreakMotion : int;

enum eLevelState {
    e_LevelNone = -1,
    e_LevelStart = 0,
    e_LevelPlaying = 1,
    e_LevelLostLife = 2,
    e_LevelFinish = 3
};
enum eLevelResult { e_ResultNone = 0, e_ResultAborted = 1, e_ResultWon = 2, e_ResultLost = 3 };
// The game mode a level plays: the bare level, the standard mode (cImpact)
// or the scroller, whose capsules fall faster and leave bricks downwards.
enum class eGameType : int { Level = 0, Standard = 1, Scroller = 2 };
// The shapes of the flight paths MakeLightningPath makes.
enum class ePathShape : int { Random = -1, Arc = 0, Zigzag = 1 };

// What the level counts for the statistics screen; the game resets it when
// a level starts.
struct sLevelCounts {
    int bricksDestroyed = 0;
    int robotsDestroyed = 0;
    int bonusesCaught = 0;
};

// Whether o is of `type`: an id of a single kind (below 0x10000, or with
// any of the low 16 bits set) matches that kind only, a family mask every
// member of the family.
inline bool MatchesType(const cObject* o, uint32_t type) {
    if (type < 0x10000 || (type & 0xFFFF) != 0) return o->GetType() == type;
    return o->IsType(type);
}

class cWorld {
public:
    using tHandle = cObject::tHandle;
    using tObjects = vok::vlist_ptr<cObject>;

    virtual ~cWorld() = default;

    // ---- Objects ----
    // The live object, or the null object for 0, stale or unknown handles.
    virtual cObject* GetObject(tHandle handle) = 0;
    virtual cObject* GetNullObject() = 0;
    virtual bool IsObject(tHandle handle) = 0;
    // The list objects register in (cObject's constructor and destructor).
    virtual vok::vlist_ptr<cObject>& GetObjectList() = 0;
    // Every object in list order (the null object excluded).
    vok::vlist_ptr<cObject>::iterator begin() { return GetObjectList().begin(); }
    vok::vlist_ptr<cObject>::iterator end() { return GetObjectList().end(); }
    // The objects of `type` (a type id or a family mask, see MatchesType)
    // not queued for removal, in list order; objects made during the walk
    // are reached too. Walks may nest.
    //   for (cBrick* b : level.Objects<cBrick>(e_TypeBrick)) ...
    template <class T = cObject>
    class cRange;
    template <class T = cObject>
    cRange<T> Objects(uint32_t type) {
        return cRange<T>(this, type);
    }
    // The first such object, or the null object.
    cObject* First(uint32_t type);
    virtual bool IsQueued(tHandle handle) const = 0;
    virtual void ScheduleRemove(tHandle handle) = 0;
    virtual void JoinCollisionGroup(eCollisionGroup group, tHandle handle) = 0;
    virtual void LeaveCollisionGroup(eCollisionGroup group, tHandle handle) = 0;
    // Objects report their death here; false for the null object.
    virtual bool OnObjectDestroyed(cObject* object) = 0;
    // Has a collision group, strength not 0, and is neither a gate nor a flak.
    virtual bool CountsForCompletion(cObject* object) = 0;

    // ---- The field ----
    virtual eGameType GetGameType() const = 0;
    virtual eLevelState GetState() const = 0;
    virtual void SetState(eLevelState state) = 0;
    virtual float GetBottom() const = 0;
    // Balls, capsules and bombs are lost below this line.
    virtual float GetDeathLine() const = 0;
    virtual tHandle GetFieldWall() const = 0;
    // Whether p lies inside the field wall (true without one).
    virtual bool IsInsideField(const vec3& p) = 0;
    // The ray from origin along dir against the field wall's segments.
    virtual bool RayToWall(float* distance, const vec3& origin, const vec3& dir) = 0;
    virtual bool GetFieldBox(vec3* min, vec3* max) = 0;
    // Where the scene camera stands, when the level is drawn; false headless.
    virtual bool GetCameraEye(vec3* eye) = 0;
    virtual tHandle GetBatHandle() const = 0;
    // The live bat, or null.
    virtual cBat* GetBat() = 0;

    // ---- Rules, player and host ----
    virtual const cBalance& GetBalance() const = 0;
    virtual cPlayer& GetPlayer() const = 0;
    virtual sLevelCounts& GetCounts() = 0;
    // Number of damage meshes of a brick mesh set; 0 when unknown.
    virtual int GetBrickMeshCount(const std::string& set) = 0;
    virtual void PlaySound(const std::string& name) = 0;
    virtual void AddScore(int n) = 0;
    virtual void AddLife(int n) = 0;
    virtual int GetRobotKills() const = 0;
    virtual void IncRobotKills() = 0;
    // The robot counter has reached its goal: one more life, the counter
    // starts again from 0, and the panel plays its extra-life effect.
    virtual void EarnLife() = 0;
    // A boss's damage changed by `change`: the level sums what its bosses
    // took (the boss health bar reads it).
    virtual void AddBossDamage(float change) = 0;
    // Applies a caught bonus; false when the kind is not handled.
    virtual bool OnBonus(int kind) = 0;
    // Ends a timed bonus; e_BonusAll ends all of them.
    virtual bool OnBonusEnd(int kind) = 0;
    virtual bool IsBonusRunning(int kind) const = 0;
    // Tells the bat to hold the ball unless the fire button is held.
    virtual void CatchBall(tHandle bat, tHandle ball) = 0;
    // A random brick that is not destroyed and has damage; 0 when none.
    virtual tHandle PickRandomBrick() = 0;
    // Every gate holds back its robots of `type` `seconds` longer.
    virtual void RaiseGateCountdowns(float seconds, uint32_t type) = 0;

    // ---- Making objects ----
    // Makes an object of class T in this world and returns it: T's
    // constructor takes the world first, then `args`. The world owns the
    // object from then on (deleted at the flush after its Remove, or by
    // Clear); keep its handle, not the pointer, past the current step.
    //   cBomb* bomb = level.Spawn<cBomb>(shooter);
    template <class T, class... tArgs>
    T* Spawn(tArgs&&... args) {
        return new T(this, std::forward<tArgs>(args)...);
    }

    // ---- Objects the level makes ----
    virtual tHandle AddBall(const std::string& mode) = 0;
    virtual tHandle AddBonus(int kind, const vec3& p, const vec3& dir, float speed) = 0;
    virtual tHandle AddShell(const std::string& baseName, const std::vector<vec3>& path, tHandle shooter = 0) = 0;
    virtual tHandle AddRobot(const std::string& parameter) = 0;
    virtual bool MakeLightningPath(std::vector<vec3>* points, const vec3& from, const vec3& to,
                                   ePathShape shape) = 0;
    virtual std::unique_ptr<vok::cBreak::cPhysics> CreateBreakPhysics(eBreakMotion kind) = 0;
};

template <class T>
class cWorld::cRange {
public:
    class iterator {
    public:
        iterator(cWorld* world, vok::vlist_ptr<cObject>::iterator it, uint32_t type)
            : m_World(world), m_It(it), m_Type(type) {
            Skip();
        }
        T* operator*() const { return static_cast<T*>(*m_It); }
        iterator& operator++() {
            ++m_It;
            Skip();
            return *this;
        }
        bool operator!=(const iterator& o) const { return !(m_It == o.m_It); }

    private:
        void Skip() {
            const auto end = m_World->end();
            while (m_It != end && (m_World->IsQueued((*m_It)->GetHandle()) || !MatchesType(*m_It, m_Type))) ++m_It;
        }
        cWorld* m_World;
        vok::vlist_ptr<cObject>::iterator m_It;
        uint32_t m_Type;
    };
    cRange(cWorld* world, uint32_t type) : m_World(world), m_Type(type) {}
    iterator begin() const { return iterator(m_World, m_World->begin(), m_Type); }
    iterator end() const { return iterator(m_World, m_World->end(), m_Type); }

private:
    cWorld* m_World;
    uint32_t m_Type;
};

inline cObject* cWorld::First(uint32_t type) {
    for (cObject* o : Objects(type)) return o;
    return GetNullObject();
}
