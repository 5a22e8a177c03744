// A level of a shipped theme ready to draw, for the drawing benchmarks: the
// managers the level renderer needs, the generated data loaded from the game
// folder (run from build/game) and the theme's records. Build it after
// OpenBenchDevice; it takes its managers down again when it goes, before the
// device.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "engine/base/paths.h"
#include "engine/physics/body.h"
#include "engine/render/buffers.h"
#include "engine/render/mesh_services.h"
#include "engine/render/render.h"
#include "engine/render/texture.h"
#include "game/app/levelrender_data.h"
#include "game/level/levelhost.h"
#include "game/level/levelrender.h"
#include "game/level/levelstart.h"
#include "game/level/theme.h"

class cBenchLevelData {
public:
    explicit cBenchLevelData(const char* theme) : m_ThemeName(theme) {
        if (mkdtemp(m_Cache)) vok::g_AppPath = m_Cache;
        vok::g_StaticPath = "data";
        vok::CreateTextureManager();
        vok::RegisterMeshServices();
        vok::CreateBodyManager();
        m_Themes.LoadTheme(theme);
        vok::LoadTexture("{StaticPath}/texture/gui/gui_font1");
        m_Loaded = LoadDrawingData("bat01", &m_Data) && !GetTheme().levels.empty();
    }
    ~cBenchLevelData() {
        vok::DeleteAllContexts();
        vok::DestroyBodyManager();
        vok::UnregisterMeshServices();
        vok::DestroyTextureManager();
        std::system((std::string("rm -rf ") + m_Cache).c_str());
    }
    cBenchLevelData(const cBenchLevelData&) = delete;
    cBenchLevelData& operator=(const cBenchLevelData&) = delete;

    bool IsLoaded() const { return m_Loaded; }
    const sDrawingData& GetData() const { return m_Data; }
    const cThemeRecord& GetTheme() const { return m_Themes.GetTheme(m_ThemeName); }
    // The level with the most bricks.
    int FullestLevel() const {
        const cThemeRecord& theme = GetTheme();
        int best = 0;
        for (size_t i = 0; i < theme.levels.size(); ++i)
            if (theme.levels[i].bricks.size() > theme.levels[static_cast<size_t>(best)].bricks.size())
                best = static_cast<int>(i);
        return best;
    }

    // Feeds the fullest level into `level` and sets `draw` up for it (brick
    // sets, scene, a fixed background); returns the level's index.
    int StartFullestLevel(cLevel& level, cLevelRender& draw) const {
        const cThemeRecord& theme = GetTheme();
        const int index = FullestLevel();
        draw.SetBrickSets(&m_Data.meshes, &m_Data.materials);
        sLevelStart start;
        start.index = index;
        start.background = "back02";
        FeedLevel(level, theme.levels[static_cast<size_t>(index)], start);
        draw.SetScene(theme.levels[static_cast<size_t>(index)].scene);
        draw.SetBackground(start.background);
        return index;
    }

private:
    std::string m_ThemeName;
    char m_Cache[32] = "/tmp/vok_benchlevel_XXXXXX";
    sDrawingData m_Data;
    cThemeRegistry m_Themes;
    bool m_Loaded = false;
};

// The level's host: brick sets counted in the loaded data.
class cBenchHost : public cLevelHost {
public:
    explicit cBenchHost(const sDrawingData& data) : m_Data(data) {}
    int GetBrickMeshCount(const std::string& set) override { return CountBrickMeshes(m_Data.meshes, set); }

private:
    const sDrawingData& m_Data;
};

// One frame of the level on the screen, presented. False when the device
// refuses to begin a frame.
inline bool DrawLevelFrame(cLevelRender& draw, cLevel& level) {
    if (vok::theRender->Begin() != vok::e_RenderOk) return false;
    vok::theRender->BeginScenePass();
    draw.Render(level);
    vok::theRender->EndScenePass();
    vok::theRender->End();
    vok::theRender->SwapBuffers();
    return true;
}
