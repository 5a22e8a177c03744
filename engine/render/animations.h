// Animation sets: named clips cut from the per-frame placements that meshes
// (one matrix per keyframer frame for every surface) and bodies (one per
// bound) carry. A clip names the surfaces and bounds it moves, each with the
// first frame of its range; playing it steps a frame counter, and every
// surface and bound of the clip then shows its start frame plus the clip's
// frame. The manager keeps one set per mesh name, made by the model scripts
// while loading; game objects take a copy of the set named like their mesh
// and play clips by name.
//
//   vok::cAnimations walk = vok::CopyAnimations("rob01");
//   walk.Play("base", vok::cFrameCounter::e_LoopForward, true);
//   walk.Update(1.f / 30);
//   DrawMesh(mesh->m_Surfaces, world, &walk.GetSurfaceFrames());
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/framecounter.h"
#include "engine/base/reslist.h"

namespace vok {

class cAnimations {
public:
    class cNode {
    public:
        cNode(std::string name, int frames, std::string model);

        // Adds the surface (or bound) with this exact name of the clip's mesh
        // (body) to the clip, starting at frame `start`; the clip itself is
        // returned so that scripts can chain the calls.
        cNode* AddSurface(const std::string& surface, int start);
        cNode* AddBound(const std::string& bound, int start);

        const std::string& GetName() const { return m_Name; }
        const std::vector<int>& GetSurfaceStarts() const { return m_SurfaceStarts; }
        const std::vector<int>& GetBoundStarts() const { return m_BoundStarts; }
        cFrameCounter& GetPlayer() { return m_Player; }
        const cFrameCounter& GetPlayer() const { return m_Player; }
        const std::string& GetModel() const { return m_Model; }

    private:
        std::string m_Name;
        std::vector<int> m_SurfaceStarts, m_BoundStarts;  // -1: not in the clip
        cFrameCounter m_Player;
        std::string m_Model;
    };

    // An empty set (what objects hold before they copy one).
    cAnimations() = default;
    // A set for the mesh (and body) of this name: one frame per surface and
    // per bound, all 0. A missing mesh warns and leaves the lists empty.
    explicit cAnimations(const std::string& name);

    cNode* AddNode(const std::string& name, int frames);
    // Sets the mode of the first clip of that name (modes of cFrameCounter).
    void Play(const std::string& clip, int mode, bool restart);
    void Stop(const std::string& clip);
    bool IsPlaying(const std::string& clip) const;
    bool HasNode(const std::string& clip) const;
    // Steps every clip; each one that moved on sets the frames of its
    // surfaces and bounds.
    void Update(float dt);

    const std::string& GetName() const { return m_Name; }
    const std::deque<cNode>& GetNodes() const { return m_Nodes; }
    const std::vector<int>& GetSurfaceFrames() const { return m_SurfaceFrames; }
    const std::vector<int>& GetBoundFrames() const { return m_BoundFrames; }
    // Frame of surface (bound) i, 0 when the set does not know it.
    int GetSurfaceFrame(int i) const;
    int GetBoundFrame(int i) const;

private:
    cNode* Find(const std::string& clip);
    const cNode* Find(const std::string& clip) const;

    std::string m_Name;
    std::deque<cNode> m_Nodes;  // clips keep their address: scripts hold them
    std::vector<int> m_SurfaceFrames, m_BoundFrames;
};

using cAnimationManager = cResourceList<cAnimations>;

bool CreateAnimationManager();
bool DestroyAnimationManager();
// The manager, or null before CreateAnimationManager.
cAnimationManager* GetAnimationManager();
// Makes a set and registers it with the manager, which owns it; null
// without a manager.
cAnimations* AddAnimations(const std::string& name);
// A copy of the set of that name; an empty set when there is none (or no
// manager).
cAnimations CopyAnimations(const std::string& name);
// Prints the table of every set, clip, surface and bound.
void DumpAnimations();

}  // namespace vok
