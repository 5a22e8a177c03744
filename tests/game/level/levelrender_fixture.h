// The offscreen level-drawing fixture: a GL window at 800 x 600, the
// generated data loaded straight from the game folder, a level of a shipped
// theme started as the game starts it, and helpers that project world
// points onto the frame and compare pixels. Tests skip without a GL driver
// or the generated data.
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/paths.h"
#include "engine/base/tick.h"
#include "engine/bind/bind.h"
#include "engine/physics/body.h"
#include "engine/render/animations.h"
#include "engine/render/buffers.h"
#include "engine/render/mesh_services.h"
#include "engine/render/render.h"
#include "engine/render/scene.h"
#include "engine/render/sdl_window.h"
#include "engine/render/texture.h"
#include "engine/script/script.h"
#include "game/app/levelrender_data.h"
#include "game/level/impact.h"
#include "game/level/levelrender.h"
#include "game/level/levelstart.h"
#include "game/level/lvs.h"
#include "game/level/theme.h"
#include "game/objects/ball.h"
#include "game/objects/bat.h"
#include "game/objects/brick.h"
#include "game/objects/gate.h"
#include "game/objects/laser.h"
#include "game/objects/robot.h"
#include "game/rules/random.h"
#include "support/shot.h"
#include "support/tempdir.h"

namespace levelrender_test {

// The shipped themes (files theme/<name>.lvs of the generated data).
const char* const kThemes[] = {"aurora", "foundry", "reef"};

using testsupport::sRGB;
using testsupport::sShot;
using testsupport::WritePng;

// Tells the level how many brick meshes a set has by counting them in the loaded drawing data. It
// keeps only a reference, so the data must outlive the host; the fixture declares m_Data before
// m_Host, so the host is destroyed first.
class cDrawHost : public cLevelHost {
public:
    explicit cDrawHost(const sDrawingData& data) : m_Data(data) {}
    int GetBrickMeshCount(const std::string& set) override { return CountBrickMeshes(m_Data.meshes, set); }

private:
    const sDrawingData& m_Data;
};

// The default (-1, -1) lies off the frame; Project returns it for points behind the camera.
struct sPoint {
    int x = -1, y = -1;
};

class LevelRenderTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 800, kHeight = 600;

    // The order matters: the window comes before the render device, which Init binds to it. The
    // script state is handed to the animation names before the animation manager is made. A skip
    // leaves later steps undone, which is why TearDown checks theRender before using it.
    void SetUp() override {
        // The last argument 0 leaves a driver already chosen in the environment in place.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (!m_Window.Create("level render test", kWidth, kHeight, true, vok::sBufferFormat()))
            GTEST_SKIP() << "no window with GL (no GL driver?)";
        vok::CreateRender();
        if (vok::theRender->Init(m_Window, vok::sBufferFormat()) != vok::e_RenderOk)
            GTEST_SKIP() << "no render device";
        // The app path is this test's temporary directory, while static data is read from the
        // relative folder data, so tests must run from a folder that holds it.
        vok::g_AppPath = m_Cache;
        vok::g_StaticPath = "data";
        vok::CreateBufferManager();
        vok::CreateTextureManager();
        vok::RegisterMeshServices();
        vok::CreateBodyManager();
        // The model scripts cut the robots' clips.
        vok::CreateScript();
        // With no script created, null is passed instead of a state.
        vok::RegisterAnimationScriptNames(vok::GetScript() ? vok::GetScript()->GetState() : nullptr);
        vok::CreateAnimationManager();
        if (!LoadDrawingData("bat01", &m_Data))
            GTEST_SKIP() << "generated data missing (run from build/game)";
        for (const char* theme : kThemes) m_Themes.LoadTheme(theme);
        if (m_Themes.GetTheme("aurora").levels.empty()) GTEST_SKIP() << "theme aurora missing";
        m_Host = std::make_unique<cDrawHost>(m_Data);
        // The seed is set before the level is built, so every test's level draws the same random
        // sequence.
        SetRandomSeed(1);
        m_Level = std::make_unique<cImpact>();
        m_Level->SetHost(m_Host.get());
        m_Draw.SetBrickSets(&m_Data.meshes, &m_Data.materials);
        m_Draw.SetHud(false);
    }

    // The level goes first, while the managers its objects may use still exist; the rest are
    // destroyed in roughly the reverse order of SetUp.
    void TearDown() override {
        m_Level.reset();
        if (vok::theRender) vok::DeleteAllContexts();
        vok::DestroyAnimationManager();
        vok::DestroyScript();
        vok::DestroyBodyManager();
        vok::UnregisterMeshServices();
        vok::DestroyTextureManager();
        vok::DestroyBufferManager();
        if (vok::theRender) {
            vok::theRender->Free();
            vok::DestroyRender();
        }
        m_Window.Destroy();
    }

    // Builds level `index` as the game does and lets it settle on the bat.
    void StartLevel(int index, const std::string& background, const std::string& theme = "aurora") {
        // The record comes from the named theme by index; FeedLevel fills the level from it as the
        // game's start does, and the renderer gets the same scene and background.
        const cLevelRecord& record = m_Themes.GetLevelByIndex(index, theme);
        sLevelStart start;
        start.index = index;
        start.background = background;
        FeedLevel(*m_Level, record, start);
        m_Draw.SetScene(record.scene);
        m_Draw.SetBackground(background);
        // Three ticks, each followed by an update of one tick time, run before any frame is drawn.
        for (int i = 0; i < 3; ++i) {
            m_Level->Tick();
            m_Level->Update(vok::kTickTime);
        }
    }

    sShot DrawFrame() { return DrawFrame(*m_Level); }
    // A frame of another level (a scroller stage, say).
    sShot DrawFrame(cLevel& level) {
        // View and projection are read inside the scene pass, so Project later uses the camera of
        // exactly this frame. The front buffer is read before End and SwapBuffers, and the shot's
        // size comes from the viewport that the read reports.
        vok::cRender& r = *vok::theRender;
        EXPECT_EQ(r.Begin(), vok::e_RenderOk);
        r.BeginScenePass();
        m_Draw.Render(level);
        m_View = r.GetTransform(vok::e_TransformView);
        m_Projection = r.GetTransform(vok::e_TransformProjection);
        r.EndScenePass();
        sShot shot;
        vok::sViewport rect;
        shot.rgb = r.ReadFrontBuffer(&rect);
        shot.width = rect.width;
        shot.height = rect.height;
        r.End();
        r.SwapBuffers();
        return shot;
    }

    // Where a world point lands in the last frame (top-left origin).
    sPoint Project(const vec3& p) const {
        // The point is taken with w = 1 through view times projection. Clip x and y are divided by
        // w, then mapped from -1..1 to pixels with y flipped for a top-left origin. For example, a
        // point landing at (0, 0) after the divide goes to (400, 300), and (1, 1) goes to (800,
        // 0).
        const mat4 m = m_View * m_Projection;
        const float x = p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12];
        const float y = p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13];
        const float w = p.x * m[3] + p.y * m[7] + p.z * m[11] + m[15];
        if (w <= 0) return {};
        return {static_cast<int>((x / w * 0.5f + 0.5f) * kWidth),
                static_cast<int>((0.5f - y / w * 0.5f) * kHeight)};
    }

    // Mean colour of the 5 x 5 pixels around a point.
    static sRGB Around(const sShot& shot, sPoint p) {
        // Only pixels inside the shot count, so at corner (0, 0) just 9 of the 25 are averaged. If
        // none fall inside, n stays 0 and the sum is returned without dividing.
        sRGB sum;
        int n = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const int x = p.x + dx, y = p.y + dy;
                if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) continue;
                const sRGB c = shot.At(x, y);
                sum.r += c.r, sum.g += c.g, sum.b += c.b, ++n;
            }
        if (n) sum.r /= n, sum.g /= n, sum.b /= n;
        return sum;
    }

    // Sum of the channel differences; for example, (10, 20, 30) against (13, 18, 30) gives 3 + 2 +
    // 0 = 5.
    static int Distance(const sRGB& a, const sRGB& b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }

    // A linear scan returning the first brick within 0.01 of (x, y); z is ignored, and null means
    // no brick is there.
    cBrick* BrickAt(float x, float y) {
        for (cObject* o : m_Level->Objects(e_TypeBrick))
            if (std::abs(o->GetPosition().x - x) < 0.01f && std::abs(o->GetPosition().y - y) < 0.01f)
                return static_cast<cBrick*>(o);
        return nullptr;
    }

    vok::cSdlWindow m_Window;
    testsupport::cTempDir m_Temp{"vok_levelrender_"};
    // This is initialised from m_Temp, which works only because m_Temp is declared above it.
    std::string m_Cache = m_Temp.Path();
    sDrawingData m_Data;
    cThemeRegistry m_Themes;
    std::unique_ptr<cDrawHost> m_Host;
    std::unique_ptr<cImpact> m_Level;
    cLevelRender m_Draw;
    // Set only by DrawFrame; Project reads them.
    mat4 m_View, m_Projection;
};

}  // namespace levelrender_test
