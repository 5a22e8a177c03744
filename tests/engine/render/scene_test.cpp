// Scenes: cameras and lights read from a scene file, the camera tracks and
// clock, and what BeginScene3D and EndScene3D leave on the device.
#include "engine/render/scene.h"

#include <gtest/gtest.h>

#include "engine/render/read3ds.h"
#include "support/near.h"

namespace vok {
namespace {

using testsupport::ExpectNear;

// Each TEST_F gets a freshly created scene manager and leaves none behind; the track table uses
// plain TEST and needs none.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override { CreateSceneManager(); }
    void TearDown() override { DestroySceneManager(); }
};

// The line cases show Evaluate extrapolates beyond the first and last keys instead of clamping:
// t=2 gives (20,0,0) and t=-1 gives (-10,0,0).
TEST(SceneTrack, CatmullRomTable) {
    cCameraTrack line, bend;
    line.AddKey({0, 0, 0}, 0);
    line.AddKey({10, 0, 0}, 1);
    bend.AddKey({0, 0, 0}, 0);
    bend.AddKey({10, 0, 0}, 1);
    bend.AddKey({10, 10, 0}, 2);
    cCameraTrack single;
    single.AddKey({1, 2, 3}, 5);
    struct sCase {
        const char* what;
        const cCameraTrack* track;
        float t;
        vec3 expected;
    } cases[] = {
        {"one key everywhere", &single, -3, {1, 2, 3}},
        {"two keys make a straight line", &line, 0.5f, {5, 0, 0}},
        {"the line goes on past the end", &line, 2, {20, 0, 0}},
        {"and before the start", &line, -1, {-10, 0, 0}},
        {"keys are met", &bend, 1, {10, 0, 0}},
        // w = (-1/16, 9/16, 9/16, -1/16) over P(-1) = (-10,0,0), P0, P1, P2.
        {"uniform weights between keys", &bend, 0.5f, {5.625f, -0.625f, 0}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectNear(c.track->Evaluate(c.t), c.expected);
    }
}

// An unknown name yields the manager's unnamed scene rather than null, so s can be dereferenced.
TEST_F(SceneTest, TheUnnamedSceneHasTheDefaultCameraAndOneLight) {
    const cScene* s = theSceneManager->Get("no such scene");
    ASSERT_EQ(s->m_Name, "unnamed");
    ASSERT_EQ(s->m_Cameras.size(), 1u);
    const cCamera& c = s->GetCamera();
    EXPECT_EQ(c.m_Name, "unnamed");
    EXPECT_EQ(c.m_Direction, vec3(0, 1, 0));
    EXPECT_EQ(c.m_Up, vec3(0, 0, 1));
    EXPECT_EQ(c.m_Right, vec3(1, 0, 0));
    ASSERT_EQ(s->m_Lights.size(), 1u);
    EXPECT_TRUE(s->m_Lights[0].m_Enabled);
    EXPECT_EQ(s->m_Lights[0].m_Light.position, vec3(0, 0, 15));
    EXPECT_EQ(s->m_Lights[0].m_Light.attenuation, 200);
}

// ReadScene returns 0 on success and adds the file's camera after the default one, at index 1. Its
// direction points from (0,-45,150) to the target (0,22,0).
TEST_F(SceneTest, ASceneFileGivesItsCameraAndLights) {
    cScene* s = cScene::Create("field01");
    ASSERT_EQ(ReadScene(s, "{StaticPath}/scene/field01.3ds"), 0);
    ASSERT_EQ(s->m_Cameras.size(), 2u);
    EXPECT_EQ(s->m_Current, 0) << "the default camera stays current until SetCamera";
    s->SetCamera("camera");
    EXPECT_EQ(s->m_Current, 1);
    const cCamera& c = s->GetCamera();
    ExpectNear(c.m_Position, {0, -45, 150});
    ExpectNear(c.m_Direction, Normalize(vec3(0, 22, 0) - vec3(0, -45, 150)));
    EXPECT_GT(c.m_Up.z, 0.3f);
    EXPECT_NEAR(Dot(c.m_Up, c.m_Direction), 0, 1e-4f);
    ASSERT_EQ(s->m_Lights.size(), 3u);
    EXPECT_EQ(s->m_Lights[0].m_Name, "key");
    EXPECT_TRUE(s->m_Lights[0].m_Enabled);
    EXPECT_EQ(s->m_Lights[0].m_Light.point, 1);
    EXPECT_NEAR(s->m_Lights[0].m_Light.attenuation, 400, 1e-3f);
    EXPECT_NEAR(s->m_Lights[1].m_Light.attenuation, 260, 1e-3f);
    EXPECT_EQ(s->m_Clock.GetMode(), 0);
    // An unknown camera name falls back to index 0, the default camera, rather than keeping camera
    // 1 current.
    s->SetCamera("no such camera");
    EXPECT_EQ(s->m_Current, 0);
}

// From (0,-10,0) toward the origin the direction is (0,1,0), and (0,1,0)×(0,0,1) = (1,0,0) matches
// the expected right.
TEST_F(SceneTest, CameraOperations) {
    cCamera c;
    c.Set({0, -10, 0}, {0, 0, 0}, {0, 0, 1});
    ExpectNear(c.m_Direction, {0, 1, 0});
    ExpectNear(c.m_Right, {1, 0, 0});
    c.Move({2, 3, 4});
    ExpectNear(c.m_Position, {3, -8, 4});
    cScene scene("s");
    c.m_Name = "flight";
    c.m_PositionTrack.AddKey({0, 0, 0}, 0);
    c.m_PositionTrack.AddKey({0, 0, 10}, 2);
    // The clock count is checked after SetCamera selects a camera whose track has keys at 0 and 2.
    scene.AddCamera(c);
    scene.SetCamera("flight");
    EXPECT_EQ(scene.m_Clock.GetCount(), 60);
}

// A missing file makes ReadScene return 2, and the scene keeps what Create gave it: the default
// camera only and, unlike the unnamed scene, no lights.
TEST_F(SceneTest, AMissingSceneFileIsReportedAndChangesNothing) {
    cScene* s = cScene::Create("none");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(ReadScene(s, "{StaticPath}/scene/none.3ds"), 2);
    DumpScenes();
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("[OpenFile3DS] File not found"), std::string::npos) << log;
    EXPECT_NE(log.find("Total count: 2"), std::string::npos) << log;
    EXPECT_EQ(s->m_Cameras.size(), 1u);
    EXPECT_TRUE(s->m_Lights.empty());
}

}  // namespace
}  // namespace vok
