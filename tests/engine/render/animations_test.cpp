/*
 * Exercises cAnimations sets: SetUp registers a mesh and a body, both named walker, and each test
 * builds clips with AddNode, AddSurface and AddBound, plays them, steps them frame by frame and
 * reads the frames back. Sets come from AddAnimations, which registers one in the manager, from
 * CopyAnimations, which hands back a separate value, or from the Lua constructor. Indices follow
 * creation order: surfaces body, arm and leg are 0, 1 and 2, and bounds hull and foot are 0 and 1.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/base/tick.h"
#include "engine/bind/bind.h"
#include "engine/physics/body.h"
#include "engine/physics/bound.h"
#include "engine/render/animations.h"
#include "engine/render/mesh.h"
#include "engine/script/script.h"
#include "support/logcapture.h"

using vok::cAnimations;
using vok::cFrameCounter;

namespace {

constexpr float kFrame = vok::kTickTime;

// A mesh "walker" with the surfaces body, arm and leg (40 frames each) and a
// body "walker" with the bounds hull and foot.
class Animations : public ::testing::Test {
protected:
    // The animation manager is created only after the mesh and the body are registered, and
    // TearDown destroys the managers in the reverse order.
    void SetUp() override {
        vok::CreateMeshManager();
        vok::CreateBodyManager();
        auto mesh = std::make_unique<vok::cMesh>("walker");
        for (const char* name : {"body", "arm", "leg"}) {
            vok::cSurface s;
            s.m_Name = name;
            s.m_Frames.assign(40, mat4());
            mesh->m_Surfaces.push_back(s);
        }
        vok::theMeshManager->Add(std::move(mesh), "walker");
        vok::cBody* body = vok::cBody::Create("walker", false);
        new vok::cSphere("hull", body);
        new vok::cSphere("foot", body);
        vok::CreateAnimationManager();
    }
    void TearDown() override {
        vok::DestroyAnimationManager();
        vok::DestroyBodyManager();
        vok::DestroyMeshManager();
    }
    // Each call passes a tenth of a percent more than one tick, so every Update is expected to
    // advance exactly one frame: three steps take the kick from its start of 20 to 23.
    static void Step(cAnimations& set, int frames) {
        for (int i = 0; i < frames; ++i) set.Update(kFrame * 1.001f);
    }
};

TEST_F(Animations, ClipsDriveTheirSurfacesAndBoundsFromTheirStartFrames) {
    cAnimations* set = vok::AddAnimations("walker");
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->GetSurfaceFrames(), std::vector<int>({0, 0, 0}));
    EXPECT_EQ(set->GetBoundFrames(), std::vector<int>({0, 0}));
    // Only "leg" (surface 2) and "foot" (bound 1) move: the start lists grow
    // with -1 for what the clip leaves alone.
    cAnimations::cNode* kick = set->AddNode("kick", 10)->AddSurface("leg", 20)->AddBound("foot", 5);
    // Each list is as long as the highest index the clip touches, plus one: leg is surface 2, so
    // the list has three entries.
    EXPECT_EQ(kick->GetSurfaceStarts(), std::vector<int>({-1, -1, 20}));
    EXPECT_EQ(kick->GetBoundStarts(), std::vector<int>({-1, 5}));

    cAnimations copy = vok::CopyAnimations("walker");
    copy.Play("kick", cFrameCounter::e_Forward, true);
    EXPECT_TRUE(copy.IsPlaying("kick"));
    Step(copy, 3);
    EXPECT_EQ(copy.GetSurfaceFrames(), std::vector<int>({0, 0, 23}));
    EXPECT_EQ(copy.GetBoundFrame(1), 8);
    // 3 + 20 steps run past the clip's 10 frames, so the leg stops at 20 + 10 - 1 = 29 and the
    // clip no longer plays.
    Step(copy, 20);  // once forward: stops on its last frame
    EXPECT_EQ(copy.GetSurfaceFrame(2), 29);
    EXPECT_FALSE(copy.IsPlaying("kick"));
    // The registered set was copied, not played.
    EXPECT_EQ(vok::GetAnimationManager()->Get("walker")->GetSurfaceFrame(2), 0);
}

TEST_F(Animations, TheLaterClipThatSteppedWinsAndUnknownNamesWarn) {
    cAnimations* set = vok::AddAnimations("walker");
    set->AddNode("walk", 10)->AddSurface("arm", 0)->AddSurface("leg", 0);
    set->AddNode("wave", 10)->AddSurface("arm", 30);
    set->Play("walk", cFrameCounter::e_LoopForward, true);
    set->Play("wave", cFrameCounter::e_LoopForward, true);
    Step(*set, 2);
    // Both clips advanced two frames; wave was played after walk, so the arm shows wave's 30 + 2 =
    // 32, while the leg, which only walk touches, shows 2.
    EXPECT_EQ(set->GetSurfaceFrames(), std::vector<int>({0, 32, 2}));
    set->Stop("wave");  // keeps its frame; the walk takes the arm again
    Step(*set, 1);
    // The walk kept counting while wave held the arm, so after one more step the arm and the leg
    // both read 3.
    EXPECT_EQ(set->GetSurfaceFrames(), std::vector<int>({0, 3, 3}));

    testsupport::cLogCapture log;
    set->Play("jump", cFrameCounter::e_Forward, true);
    set->AddNode("bad", 5)->AddSurface("tail", 0)->AddBound("wing", 0);
    const std::string text = log.Text();
    EXPECT_NE(text.find("Play: animation not found: jump"), std::string::npos);
    EXPECT_NE(text.find("AddSurface: surface tail not found in mesh walker"), std::string::npos);
    EXPECT_NE(text.find("AddBound: bound wing not found in body walker"), std::string::npos);
    EXPECT_EQ(set->GetSurfaceFrames(), std::vector<int>({0, 3, 3}));
}

// The model scripts make the sets; the manager keeps them after the script
// has let go, and a set without a mesh warns and animates nothing.
TEST_F(Animations, ModelScriptsMakeSetsThatTheManagerKeeps) {
    ASSERT_TRUE(vok::CreateScript());
    ASSERT_TRUE(vok::RegisterAnimationScriptNames(vok::GetScript()->GetState()));
    testsupport::cLogCapture log;
    ASSERT_TRUE(vok::GetScript()->RunString(
        "do local set = cAnimations('walker', false)\n"
        "  set:AddNode('base', 30):AddSurface('body', 0):AddSurface('arm', 0)\n"
        "  local a = set:AddNode('a', 5)\n"
        "  set:AddNode('b', 5)\n"
        "  a:AddSurface('leg', 35)\n"
        "end\n"
        "cAnimations('ghost', false)\n"
        "collectgarbage()\n"));
    vok::DestroyScript();
    EXPECT_NE(log.Text().find("constructor: mesh not found ghost"), std::string::npos);
    const cAnimations copy = vok::CopyAnimations("walker");
    ASSERT_EQ(copy.GetNodes().size(), 3u);
    EXPECT_EQ(copy.GetNodes()[0].GetSurfaceStarts(), std::vector<int>({0, 0}));
    // Node "a" gets its leg start after node "b" was added, so a node can still be extended later
    // through the handle kept for it.
    EXPECT_EQ(copy.GetNodes()[1].GetSurfaceStarts(), std::vector<int>({-1, -1, 35}));
    // "ghost" has no mesh, so its set exists but has no surface frames; "nobody" was never made,
    // and copying it gives a set with no nodes.
    EXPECT_TRUE(vok::CopyAnimations("ghost").GetSurfaceFrames().empty());
    EXPECT_TRUE(vok::CopyAnimations("nobody").GetNodes().empty());
}

}  // namespace
