// The still bricks of a level are drawn once into a layer and laid over the
// later frames. The picture must stay the one that drawing every brick
// gives, pixel for pixel, with balls, capsules and flashes in front of the
// bricks, behind them and inside them; and the layer must follow every
// change of a brick and of the camera. Offscreen GL at 800 x 600 with the
// generated data; without either the tests skip.
//
// With VOK_SHOT_DIR set, each compared frame is written as layer_<case>.png.
#include "game/effects/particles.h"
#include "game/objects/ball.h"
#include "leveleffects_fixture.h"

namespace {

using namespace levelrender_test;

class BrickLayerTest : public LevelEffectsTest {
protected:
    // Frames with the renderer's clock running (nothing else moves) until
    // every still brick has joined the layer.
    void Settle() {
        for (int i = 0; i < 6; ++i) {
            m_Draw.Update(*m_Level, 0.1f);
            DrawFrame();
        }
    }

    // Steps only the renderer's clock, as a frame of the game does.
    void Frame(float dt = 0.02f) {
        m_Draw.Update(*m_Level, dt);
        DrawFrame();
    }

    // Draws the frame once with the layer and once without, nothing moving
    // in between; the pixels that differ in any channel.
    int DiffersFromDrawingEveryBrick(const std::string& name) {
        const sShot layered = DrawFrame();
        const eBrickLayerState state = m_Draw.GetBrickLayer().GetState();
        EXPECT_TRUE(state == eBrickLayerState::Kept || state == eBrickLayerState::Redrawn) << name;
        m_Draw.SetBrickLayer(false);
        const sShot direct = DrawFrame();
        m_Draw.SetBrickLayer(true);
        Shot("layer_" + name + ".png", layered);
        int differ = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const sRGB a = layered.At(x, y), b = direct.At(x, y);
                if (a.r == b.r && a.g == b.g && a.b == b.b) continue;
                if (++differ <= 3)
                    ADD_FAILURE() << name << ": pixel (" << x << ", " << y << ") is " << a.r << "," << a.g << ","
                                  << a.b << " with the layer and " << b.r << "," << b.g << "," << b.b
                                  << " without";
            }
        return differ;
    }

    int CountBricks() const {
        int n = 0;
        for (cObject* o : m_Level->Objects(e_TypeBrick)) n += static_cast<cBrick*>(o)->IsVisible();
        return n;
    }
};

TEST_F(BrickLayerTest, StillBricksComeFromTheLayerAndThePictureStaysTheSame) {
    struct sCase {
        const char* name;
        std::function<void(cBrick&)> place;  // puts something at a brick of the top row
    };
    const sCase cases[] = {
        {"at_rest", [](cBrick&) {}},
        // Half inside the brick's side: the brick hides part of it.
        {"ball_in_a_brick",
         [this](cBrick& brick) {
             auto* ball = static_cast<cBall*>(m_Level->GetObject(m_Level->AddBall("")));
             ball->SetPosition(brick.GetPosition() + vec3(3.2f, 0.4f, 0));
             ball->SetDirection({1, 0, 0});
             ball->SetState(eBallState::Flying);
         }},
        {"capsule_in_a_brick", [this](cBrick& brick) { Capsule(1, brick.GetPosition() + vec3(1, -1, 0)); }},
        // A flash behind, in and in front of the bricks: blended, depth-tested.
        {"flash_among_bricks",
         [this](cBrick& brick) {
             cParticleSystem& fx = m_Draw.GetEffects().GetParticles();
             fx.MakeExplosion(3, 2, 6, 8, brick.GetPosition());
             for (int i = 0; i < 4; ++i) fx.Update(vok::kTickTime);
         }},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartLevel(0, "back01");
        DrawFrame();
        cBrick* brick = BrickAt(0, 60);
        ASSERT_NE(brick, nullptr);
        Settle();
        EXPECT_EQ(m_Draw.GetBrickLayer().GetState(), eBrickLayerState::Kept);
        EXPECT_EQ(static_cast<int>(m_Draw.GetBrickLayer().GetHeldCount()), CountBricks());
        c.place(*brick);
        EXPECT_EQ(DiffersFromDrawingEveryBrick(c.name), 0);
    }
}

TEST_F(BrickLayerTest, TheLayerFollowsEveryChangeOfABrick) {
    StartLevel(0, "back01");
    DrawFrame();
    Settle();
    const cBrickLayer& layer = m_Draw.GetBrickLayer();
    const int bricks = CountBricks();
    ASSERT_EQ(static_cast<int>(layer.GetHeldCount()), bricks);
    cBrick* hit = BrickAt(0, 60);
    cBrick* gone = BrickAt(0, 51);
    ASSERT_TRUE(hit && gone);

    // A brick whose look changes leaves the layer in the same frame ...
    hit->SetColour(0.2f, 0.9f, 0.2f);
    Frame();
    EXPECT_EQ(layer.GetState(), eBrickLayerState::Redrawn);
    EXPECT_EQ(static_cast<int>(layer.GetHeldCount()), bricks - 1);
    EXPECT_EQ(DiffersFromDrawingEveryBrick("changed_brick"), 0);
    // ... comes back once it has stood still, and the layer is kept then.
    Settle();
    EXPECT_EQ(static_cast<int>(layer.GetHeldCount()), bricks);
    const int redraws = layer.GetRedrawCount();
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(layer.GetState(), eBrickLayerState::Kept);
    EXPECT_EQ(layer.GetRedrawCount(), redraws);

    // A brick that goes is gone from the picture at once.
    gone->SetVisible(false);
    for (int i = 0; i < 12; ++i) m_Level->Tick();  // the visibility flicker ends
    Frame();
    EXPECT_EQ(static_cast<int>(layer.GetHeldCount()), bricks - 1);
    EXPECT_EQ(DiffersFromDrawingEveryBrick("gone_brick"), 0);

    // A brick that keeps moving never joins; the rest stay in the layer.
    const vec3 home = hit->GetPosition();
    for (int i = 0; i < 40; ++i) {
        hit->SetPosition(home + vec3(0.05f * static_cast<float>(i % 7), 0, 0));
        Frame();
    }
    EXPECT_EQ(layer.GetState(), eBrickLayerState::Kept);
    EXPECT_EQ(static_cast<int>(layer.GetHeldCount()), bricks - 2);
    EXPECT_EQ(DiffersFromDrawingEveryBrick("moving_brick"), 0);
}

TEST_F(BrickLayerTest, TheLayerStandsAsideWhileTheCameraMovesAndWhenDrawingIntoATexture) {
    StartLevel(0, "back01");
    DrawFrame();
    Settle();
    const cBrickLayer& layer = m_Draw.GetBrickLayer();
    ASSERT_EQ(layer.GetState(), eBrickLayerState::Kept);

    // Another picture size: the layer empties and fills again once the
    // bricks have stood for the settling time in the new picture.
    vok::theRender->SetViewportSize(640, 480);
    Frame();
    EXPECT_EQ(layer.GetState(), eBrickLayerState::Settling);
    EXPECT_EQ(layer.GetHeldCount(), 0u);
    vok::theRender->SetViewportSize(kWidth, kHeight);
    Frame();
    EXPECT_EQ(layer.GetState(), eBrickLayerState::Settling);
    Settle();
    EXPECT_EQ(layer.GetState(), eBrickLayerState::Kept);
    EXPECT_EQ(DiffersFromDrawingEveryBrick("after_resize"), 0);

    // Drawn into a texture, every brick is drawn with the frame.
    const int target = vok::cTexture::CreateRenderTarget("rt_layer_test", 256, 256);
    vok::cTexture* texture = vok::GetTextures()->Get(target);
    ASSERT_NE(texture, nullptr);
    vok::cRender& r = *vok::theRender;
    ASSERT_EQ(r.Begin(), vok::e_RenderOk);
    texture->BeginRenderTo();
    r.BeginScenePass();
    m_Draw.Render(*m_Level);
    r.EndScenePass();
    r.SetRenderTarget(nullptr);
    r.End();
    r.SwapBuffers();
    EXPECT_EQ(layer.GetState(), eBrickLayerState::Off);
    EXPECT_EQ(layer.GetHeldCount(), 0u);
}

}  // namespace
