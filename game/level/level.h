// The running level: it owns every game object of the level and steps,
// queries, collides and deletes them.
//
// Objects register themselves when constructed with the level and are
// deleted only at safe points: Remove() queues an object, and the queue is
// flushed at the end of every Tick and Update, so an object removed during a
// pass still takes part in the rest of that pass. Each frame, after every
// object's Update, the contact pass gives every mover at most one contact:
// the nearest object its swept bounds meet, and calls OnCollide on both.
//
// Iterating by type:
//   for (cObject* o = level.FindFirst(e_TypeBrick); o != level.GetNullObject(); o = level.FindNext())
// (the cursor is a single member of the level: never nest two such loops).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/broadphase.h"
#include "game/objects/object.h"
#include "game/objects/vlist.h"

class cLevel {
public:
    using tHandle = cObject::tHandle;

    // Level states: -1 none, 0 start, 1 playing, 2 lost life, 3 finish.
    cLevel();
    virtual ~cLevel();
    cLevel(const cLevel&) = delete;
    cLevel& operator=(const cLevel&) = delete;

    // 30 Hz step: in states 0 to 3 every object's Tick in list order; then
    // the removal queue is flushed.
    virtual void Tick();
    // Per-frame step: every object's Update (in the finish state every
    // object but the balls), then the contact pass; then the flush.
    virtual void Update(float dt);
    // Every object's Render, then every object's RenderAlpha, then (with the
    // debug view on) every object's RenderDebug.
    virtual void Render();

    virtual int GetState() const { return m_State; }
    virtual void SetState(int state) { m_State = state; }

    // The live object, or the null object for 0, stale or unknown handles.
    virtual cObject* GetObject(tHandle handle);
    virtual cObject* GetNullObject();
    virtual bool IsObject(tHandle handle);
    // Type 0 counts every object; any other type counts the matching
    // objects not queued for removal.
    virtual int CountObjects(uint32_t type);
    virtual cObject* FindFirst(uint32_t type);
    virtual cObject* FindNext();
    virtual void ScheduleRemove(tHandle handle);
    virtual void FlushRemovals();
    // The contact pass.
    virtual void DetectCollisions();
    // The contact test of the ordered pair (a tests itself against b).
    virtual bool TestPair(float* distance, int* boundA, int* boundB, cObject* a, cObject* b);
    // Whether p lies inside the field wall (true without one; false when the
    // wall is gone).
    virtual bool IsInsideField(const vec3& p);

    // Deletes every object but the null object and forgets the field wall.
    void ClearObjects();
    void SetFieldWall(tHandle wall) { m_FieldWall = wall; }
    tHandle GetFieldWall() const { return m_FieldWall; }
    void SetRenderDebug(bool on) { m_RenderDebug = on; }

    // For cObject: the list objects register in, and the collision groups.
    vok::vlist_ptr<cObject>& GetObjectList() { return m_Objects; }
    void JoinCollisionGroup(int group, tHandle handle);
    void LeaveCollisionGroup(int group, tHandle handle);

protected:
    // Whether p lies inside the outline of the field wall; the walls of the
    // field answer this.
    virtual bool IsInsideOutline(cObject* wall, const vec3& p);
    bool IsQueued(tHandle handle) const { return handle < m_Queued.size() && m_Queued[handle]; }

private:
    std::vector<tHandle>* GroupList(int group);
    void CompactGroups();
    bool Matches(cObject* o, uint32_t type) const;
    cObject* FindFrom(vok::vlist_ptr<cObject>::iterator it);
    bool HasContactBounds(cObject* o);
    void RebuildContactBoxes(size_t firstMover);
    bool ContactBox(cObject* o, bool swept, vok::sAabb& box, float& reach, float& growth, float& spread);
    cObject* FindContact(size_t moverIndex, cObject* m);
    void OfferContact(cObject* m, cObject* other, bool bothWays, float& best, cObject*& hit);

    vok::vlist_ptr<cObject> m_Objects;
    int m_State = -1;
    bool m_RenderDebug = false;
    tHandle m_FieldWall = 0;

    // Collision groups: handles in order of joining; 0 marks an entry that
    // left during a contact pass (compacted before the next one).
    std::vector<tHandle> m_Movers;
    std::vector<tHandle> m_Obstacles;
    bool m_GroupsHaveGaps = false;

    std::vector<tHandle> m_RemovalQueue;
    std::vector<uint8_t> m_Queued;  // per handle: in the removal queue

    tHandle m_Cursor = 0;
    uint32_t m_CursorType = 0;

    // Contact pass state.
    bool m_InPass = false;
    bool m_ContactsDirty = true;
    uint32_t m_PassId = 0;
    std::vector<uint32_t> m_PassMark;  // per handle: pass in which it last moved
    std::vector<vok::sAabb> m_MoverBoxes, m_ObstacleBoxes;
    std::vector<uint8_t> m_MoverBoxUsed, m_ObstacleBoxUsed;
    std::vector<float> m_MoverReach, m_MoverGrowth, m_ObstacleReach, m_ObstacleGrowth;
    vok::cBroadPhase m_Grid;
    std::vector<int> m_Candidates;
};
