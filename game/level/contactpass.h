// The contact pass: where a ball hits a brick (or any mover meets anything).
// Each frame, after every object's Update, the level runs the pass once: every
// mover, in the order it joined its group, gets at most one contact, with the
// nearest object its swept bounds meet (another mover later in the list, or
// an obstacle); OnCollide is then called on both, and the mover's motion is
// committed. A pair of movers is examined on the earlier mover's turn only.
//
// Objects join and leave the two collision groups (cObject::SetCollisionGroup
// through the level). The pass reads the objects through the handle list it
// is given and owns nothing but its bookkeeping: the group lists, the boxes
// of the broad phase (two grids, one for obstacles and one for movers) and a
// per-slot mark of the movers that have had their turn.
//
// Objects made or removed by an OnCollide take part in the same pass: a
// mover that leaves during the pass leaves a gap that is compacted once the
// pass ends, a new mover gets its turn in this pass, and a mover that leaves
// and rejoins does not get a second one. The broad phase changes no answer:
// two boxes that do not overlap hold bounds that cannot meet.
//
//   cContactPass pass(objects);           // objects: the level's list
//   pass.Join(eCollisionGroup::Mover, ball);  pass.Join(eCollisionGroup::Obstacle, brick);
//   pass.Run();                           // once per frame
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/vmath.h"
#include "engine/physics/broadphase.h"
#include "game/objects/object.h"
#include "game/objects/vlist.h"

namespace vok {
class cBound;
}

class cContactPass {
public:
    using tHandle = cObject::tHandle;

    explicit cContactPass(vok::vlist_ptr<cObject>& objects);
    cContactPass(const cContactPass&) = delete;
    cContactPass& operator=(const cContactPass&) = delete;

    // Adds the handle to a group (eCollisionGroup::Mover or eCollisionGroup::Obstacle; other
    // groups are ignored).
    void Join(eCollisionGroup group, tHandle handle);
    // Takes the handle out of its group; during a pass it leaves a gap.
    void Leave(eCollisionGroup group, tHandle handle);
    // One contact per mover, as described above.
    void Run();
    // Forgets every group entry (the level's objects are all gone).
    void Clear();

    // The contact test of the ordered pair (a tests itself against b): both
    // have bounds and are willing, and a's swept bounds meet b's.
    static bool TestPair(float* distance, cObject* a, cObject* b);

private:
    std::vector<tHandle>* GroupList(eCollisionGroup group);
    void CompactGroups();
    bool HasContactBounds(cObject* o);
    void RebuildContactBoxes(size_t firstMover);
    bool ContactBox(cObject* o, bool swept, vok::sAabb& box, float& reach, float& growth, float& spread);
    bool ObstacleBox(size_t i, cObject* o, float& spread);
    cObject* FindContact(size_t moverIndex, cObject* m);
    void OfferContact(cObject* m, cObject* other, bool bothWays, float& best, cObject*& hit);

    vok::vlist_ptr<cObject>& m_Objects;

    // Collision groups: handles in order of joining; 0 marks an entry that
    // left during a contact pass (compacted before the next one).
    std::vector<tHandle> m_Movers;
    std::vector<tHandle> m_Obstacles;
    bool m_GroupsHaveGaps = false;

    bool m_InPass = false;
    bool m_ContactsDirty = true;
    uint32_t m_PassId = 0;
    // Per slot: the pass in which the slot's mover last moved, and which
    // handle that was (the slot may be taken by a new mover in the pass).
    struct sPassMark {
        uint32_t pass = 0;
        tHandle handle = 0;
    };
    std::vector<sPassMark> m_PassMark;
    std::vector<vok::sAabb> m_MoverBoxes, m_ObstacleBoxes;
    std::vector<uint8_t> m_MoverBoxUsed, m_ObstacleBoxUsed;
    std::vector<uint8_t> m_MoverBroad;  // per mover: its contacts follow its bounds
    std::vector<float> m_MoverReach, m_MoverGrowth, m_ObstacleReach, m_ObstacleGrowth;
    // What each obstacle's box was made from when it has a single bound:
    // most obstacles stand still, and the same inputs give the same box.
    struct sBoxInputs {
        tHandle handle = 0;
        const vok::cBound* bound = nullptr;
        int kind = -1;
        vec3 size;
        mat4 placement, world;
        vok::sAabb box;
        float reach = 0, growth = 0, spread = 1;
    };
    std::vector<sBoxInputs> m_ObstacleInputs;
    vok::cBroadPhase m_Grid;       // obstacles
    vok::cBroadPhase m_MoverGrid;  // movers from the current turn on
    std::vector<vok::sAabb> m_MoverGridBoxes;
    bool m_GridsBuilt = false;
    std::vector<int> m_Candidates;
};
