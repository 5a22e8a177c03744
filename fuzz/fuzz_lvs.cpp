// Theme files (.lvs): the parse, then the first level built from its record
// the way the game starts it (walls, bricks, groups, splines, bosses) and
// played for a few ticks by the autoplayer.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/tick.h"
#include "fuzz_support.h"
#include "game/level/impact.h"
#include "game/level/levelstart.h"
#include "game/level/lvs.h"
#include "game/level/simulate.h"
#include "game/level/simulatebot.h"
#include "game/rules/random.h"

namespace {

// Every brick set the theme names has its meshes.
class cFuzzHost : public cLevelHost {
public:
    int GetBrickMeshCount(const std::string&) override { return 1; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Scratch();
    cThemeRecord theme;
    ParseTheme(std::string(reinterpret_cast<const char*>(data), size), theme);
    if (theme.levels.empty() || theme.levels[0].scroller) return 0;
    std::vector<vec3> outline;
    ParseWallOutline(theme.levels[0].wall, &outline);
    cFuzzHost host;
    PrepareBodies(theme.meshes, host.GetPlayer().m_Bat);
    SetRandomSeed(1);
    cImpact level;
    level.SetHost(&host);
    if (!FeedLevel(level, theme.levels[0], sLevelStart())) return 0;
    cAutoPlayer bot;
    for (int tick = 0; tick < 20 && level.GetState() != e_LevelNone; ++tick) {
        std::vector<vok::sInputEvent> events;
        bot.Think(level, events);
        for (const vok::sInputEvent& e : events) level.OnInput(e.kind, e.code);
        level.Tick();
        level.Update(vok::kTickTime);
    }
    level.SetHost(nullptr);
    return 0;
}
