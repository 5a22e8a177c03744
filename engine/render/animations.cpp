/*
 * Clip sets in three layers. A cAnimations set takes its frame arrays (one entry per surface of
 * the registered mesh of its name, and per bound of the body of that name) and holds its clips.
 * Each clip (cNode) records a start frame per surface and bound index. Update steps every clip's
 * frame counter and writes start plus the current frame into the set's arrays. A global resource
 * list holds one set per name and must exist before AddAnimations or CopyAnimations give anything
 * but null or an empty set.
 */
#include "engine/render/animations.h"

#include "engine/base/log.h"
#include "engine/physics/body.h"
#include "engine/render/mesh.h"

namespace vok {

namespace {

// Null until CreateAnimationManager and again after DestroyAnimationManager; every function below
// checks it before use.
cAnimationManager* g_Animations = nullptr;

// A Find result of 0 is taken as not found, so the entry at index 0 is never returned by name; the
// manager functions below treat index 0 the same way.
const cBody* FindBodyNamed(const std::string& name) {
    cBodyManager* bodies = GetBodies();
    if (!bodies) return nullptr;
    const int i = bodies->Find(name);
    return i == 0 ? nullptr : bodies->Get(i);
}

// Grows the list with -1 (not in the clip) up to the index, then overwrites that slot. For
// example, {} with index 2 and start 10 becomes {-1, -1, 10}. Adding the same surface again just
// replaces its start.
void SetStart(std::vector<int>& starts, int index, int start) {
    if (static_cast<int>(starts.size()) <= index) starts.resize(static_cast<size_t>(index) + 1, -1);
    starts[static_cast<size_t>(index)] = start;
}

// Negative or out-of-range indices read as frame 0 instead of failing.
int FrameAt(const std::vector<int>& frames, int i) {
    return i >= 0 && i < static_cast<int>(frames.size()) ? frames[static_cast<size_t>(i)] : 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Clips

cAnimations::cNode::cNode(std::string name, int frames, std::string model)
    : m_Name(std::move(name)), m_Model(std::move(model)) {
    // The counter starts in e_Stop mode, so the clip changes no frames until Play gives it another
    // mode.
    m_Player.Setup(frames, 30.f, cFrameCounter::e_Stop);
}

// The mesh is looked up by the model name on every call. On any failure the call only warns and
// returns the clip unchanged, so a chain of script calls goes on.
cAnimations::cNode* cAnimations::cNode::AddSurface(const std::string& surface, int start) {
    const cMesh* mesh = FindRegisteredMesh(m_Model);
    if (!mesh) {
        LogWarning("cAnimations::cNode", "AddSurface: mesh not found %s\n", m_Model.c_str());
        return this;
    }
    const int i = mesh->FindSurface(surface);
    if (i < 0) {
        LogWarning("cAnimations::cNode", "AddSurface: surface %s not found in mesh %s\n", surface.c_str(),
                   m_Model.c_str());
        return this;
    }
    // The index is the surface's position in the mesh, the same position Update uses in the set's
    // m_SurfaceFrames.
    SetStart(m_SurfaceStarts, i, start);
    return this;
}

// Same as AddSurface, but resolved against the body registered under the model name; the index
// matches the set's m_BoundFrames.
cAnimations::cNode* cAnimations::cNode::AddBound(const std::string& bound, int start) {
    const cBody* body = FindBodyNamed(m_Model);
    if (!body) {
        LogWarning("cAnimations::cNode", "AddBound: body not found %s\n", m_Model.c_str());
        return this;
    }
    const int i = body->FindBound(bound);
    if (i < 0) {
        LogWarning("cAnimations::cNode", "AddBound: bound %s not found in body %s\n", bound.c_str(),
                   m_Model.c_str());
        return this;
    }
    SetStart(m_BoundStarts, i, start);
    return this;
}

// ---------------------------------------------------------------------------
// Sets

cAnimations::cAnimations(const std::string& name) : m_Name(name) {
    const cMesh* mesh = FindRegisteredMesh(name);
    if (!mesh) {
        LogWarning("cAnimations", "constructor: mesh not found %s\n", name.c_str());
        return;
    }
    // All frames start at 0. Bound frames are sized only when a body of the same name exists;
    // otherwise the list stays empty and Update and GetBoundFrame ignore bounds.
    m_SurfaceFrames.assign(mesh->m_Surfaces.size(), 0);
    if (const cBody* body = FindBodyNamed(name))
        m_BoundFrames.assign(static_cast<size_t>(body->GetBoundCount()), 0);
}

cAnimations::cNode* cAnimations::AddNode(const std::string& name, int frames) {
    // The clip gets the set's name as its model, so its AddSurface and AddBound resolve against
    // the same mesh and body that sized the set's frame lists.
    m_Nodes.emplace_back(name, frames, m_Name);
    return &m_Nodes.back();
}

// Linear search returning the first match, so a later clip with a duplicate name can never be
// played, stopped or queried.
cAnimations::cNode* cAnimations::Find(const std::string& clip) {
    for (cNode& n : m_Nodes)
        if (n.GetName() == clip) return &n;
    return nullptr;
}

const cAnimations::cNode* cAnimations::Find(const std::string& clip) const {
    for (const cNode& n : m_Nodes)
        if (n.GetName() == clip) return &n;
    return nullptr;
}

void cAnimations::Play(const std::string& clip, int mode, bool restart) {
    if (cNode* n = Find(clip))
        n->GetPlayer().SetMode(mode, restart);
    else
        LogWarning("cAnimations", "Play: animation not found: %s\n", clip.c_str());
}

void cAnimations::Stop(const std::string& clip) {
    if (cNode* n = Find(clip))
        n->GetPlayer().SetMode(cFrameCounter::e_Stop, false);
    else
        LogWarning("cAnimations", "Stop: animation not found: %s\n", clip.c_str());
}

// Unlike Play and Stop, an unknown clip gives false without a warning.
bool cAnimations::IsPlaying(const std::string& clip) const {
    const cNode* n = Find(clip);
    return n && n->GetPlayer().GetMode() != cFrameCounter::e_Stop;
}

bool cAnimations::HasNode(const std::string& clip) const { return Find(clip) != nullptr; }

// Clips run in list order, so when two moving clips share a surface, the later one's frame wins.
// For example, start 40 at clip frame 5 gives surface frame 45.
void cAnimations::Update(float dt) {
    for (cNode& n : m_Nodes) {
        // A counter that reports no step leaves the frames as they were, so a stopped clip keeps
        // its last pose.
        if (n.GetPlayer().Advance(dt) == 0) continue;
        const int frame = n.GetPlayer().GetFrame();
        const std::vector<int>& surfaces = n.GetSurfaceStarts();
        // The loop runs only over indices known to both the clip and the set. Starts beyond the
        // set's lists are ignored, and -1 entries leave other clips' frames alone.
        for (size_t i = 0; i < surfaces.size() && i < m_SurfaceFrames.size(); ++i)
            if (surfaces[i] >= 0) m_SurfaceFrames[i] = surfaces[i] + frame;
        const std::vector<int>& bounds = n.GetBoundStarts();
        for (size_t i = 0; i < bounds.size() && i < m_BoundFrames.size(); ++i)
            if (bounds[i] >= 0) m_BoundFrames[i] = bounds[i] + frame;
    }
}

int cAnimations::GetSurfaceFrame(int i) const { return FrameAt(m_SurfaceFrames, i); }
int cAnimations::GetBoundFrame(int i) const { return FrameAt(m_BoundFrames, i); }

// ---------------------------------------------------------------------------
// The manager

bool CreateAnimationManager() {
    if (g_Animations) {
        LogText("CreateAnimationManager", "Manager already exists\n");
        return false;
    }
    // The unnamed set is registered first, before any set can be added by name.
    g_Animations = new cAnimationManager(32, 1);
    auto unnamed = std::make_unique<cAnimations>();
    g_Animations->Add(std::move(unnamed), "unnamed", true);
    LogText("CreateAnimationManager", "Ok\n");
    return true;
}

bool DestroyAnimationManager() {
    if (!g_Animations) {
        LogWarning("DestroyAnimationManager", "Manager does not exist\n");
        return false;
    }
    // Pointers returned by AddAnimations dangle after this. Copies from CopyAnimations are
    // separate values and stay usable.
    delete g_Animations;
    g_Animations = nullptr;
    LogText("DestroyAnimationManager", "Ok\n");
    return true;
}

cAnimationManager* GetAnimationManager() { return g_Animations; }

cAnimations* AddAnimations(const std::string& name) {
    if (!g_Animations) return nullptr;
    auto set = std::make_unique<cAnimations>(name);
    // The raw pointer is taken before ownership moves into the manager.
    cAnimations* raw = set.get();
    g_Animations->Add(std::move(set), name);
    return raw;
}

cAnimations CopyAnimations(const std::string& name) {
    if (!g_Animations) return cAnimations();
    const int i = g_Animations->Find(name);
    // Returned by value, so each copy has its own frame counters and frame lists; playing it never
    // changes the registered set.
    return i == 0 ? cAnimations() : *g_Animations->Get(i);
}

void DumpAnimations() {
    const char* rule = "  +-----+----------------------+----------------------+------------------------+-------+\n";
    LogPrint("Animations.\n");
    LogPrint("%s", rule);
    LogPrint("  |  N  |       animated       |         node         |      surface/bound     | start |\n");
    LogPrint("%s", rule);
    int sets = 0, clips = 0;
    // The walk starts at slot 1 and skips invalid slots.
    for (int k = 1; g_Animations && k < g_Animations->Size(); ++k) {
        if (!g_Animations->Valid(k)) continue;
        const cAnimations& set = *g_Animations->Get(k);
        ++sets;
        const cMesh* mesh = FindRegisteredMesh(set.GetName());
        const cBody* body = FindBodyNamed(set.GetName());
        // These flags blank the set and clip columns after their first printed row. A clip with no
        // surfaces or bounds prints no row but is still counted.
        bool firstOfSet = true;
        for (size_t c = 0; c < set.GetNodes().size(); ++c) {
            const cAnimations::cNode& node = set.GetNodes()[c];
            ++clips;
            if (c > 0)
                LogPrint("  |     |                      +----------------------+------------------------+-------+\n");
            bool firstOfClip = true;
            auto line = [&](const std::string& what, int start) {
                const std::string number = firstOfSet ? std::to_string(sets) : "";
                LogPrint("  | %3s | %20s | %20s | %22s | %5i |\n", number.c_str(),
                         firstOfSet ? set.GetName().c_str() : "", firstOfClip ? node.GetName().c_str() : "",
                         what.c_str(), start);
                firstOfSet = firstOfClip = false;
            };
            const std::vector<int>& ss = node.GetSurfaceStarts();
            // Only entries in the clip (start >= 0) are printed. The name is "unknown" when the
            // mesh is missing or the index is past its surfaces.
            for (size_t i = 0; i < ss.size(); ++i)
                if (ss[i] >= 0)
                    line(mesh && i < mesh->m_Surfaces.size() ? mesh->m_Surfaces[i].m_Name + "(s)" : "unknown",
                         ss[i]);
            const std::vector<int>& bs = node.GetBoundStarts();
            for (size_t i = 0; i < bs.size(); ++i)
                if (bs[i] >= 0)
                    line(body && static_cast<int>(i) < body->GetBoundCount()
                             ? body->GetBound(static_cast<int>(i))->GetName() + "(b)"
                             : "unknown",
                         bs[i]);
        }
    }
    LogPrint("%s", rule);
    LogPrint("All animated models: %i, all animations: %i\n", sets, clips);
}

}  // namespace vok
