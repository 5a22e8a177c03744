// Process entry: keep a single instance, build the application object, make
// the window, run the loop, and take everything down again in reverse.
//
//   kolbax2 [-format]                  the game ("-format" asks for the buffer format first)
//   kolbax2 --start-level THEME INDEX  hand a level to the running game and leave
//   kolbax2 --simulate ...             run one level headless (game/level/simulate.h)
//
// Other options (--level and the like) are left for the parts of the game
// that read them.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/log.h"
#include "engine/core/game.h"
#include "engine/core/instance.h"
#include "engine/core/services.h"
#include "engine/core/sysinfo.h"
#include "engine/core/window.h"
#include "engine/render/font.h"
#include "engine/render/render.h"
#include "engine/render/sdl_window.h"
#include "engine/render/texture.h"
#include "engine/script/script.h"
#include "engine/sound/soundmanager.h"
#include "game/app/kolbax.h"
#include "game/level/handover.h"
#include "game/level/simulate.h"

namespace {

// The game as the engine names it to the system. The folder (lower case like
// every other name the game writes) holds every stored setting, profile and
// log: it must never change.
vok::sIdentity KolbaxIdentity() {
    vok::sIdentity identity;
    identity.title = "Kolbax 2";
    identity.name = "Kolbax2";
    identity.folder = "tavrel/kolbax2";
    identity.lockName = "Kolbax2Mutex";
    return identity;
}

// The steps of start-up and shutdown that other parts of the game provide.
// An empty step is skipped.
struct sStartupSteps {
    std::function<void(vok::sBufferFormat&)> formatDialog;  // "-format": edit the buffer format
    std::function<void(const char*)> systemReport;          // system information for some sections
    std::function<bool()> createWindow;                     // window and device; false ends with code 1
    std::function<void()> destroyWindow;
    std::function<vok::cGame::MessageHandler()> editorLink;  // handler of the level-editor message
    std::function<float()> getGamma;
    std::function<void(float)> setGamma;
    std::function<void()> createApplication;  // construct the game application and Init it
    std::function<void()> destroyApplication;
};

// The engine services in their order of creation.
void RegisterServices() {
    vok::RegisterGUIService();
    vok::SetServiceHooks(vok::e_svcScript, {[] { vok::CreateScript(); }, [] { vok::DestroyScript(); }});
    vok::RegisterRenderServices();  // render device, then the buffer manager
    vok::RegisterTextureService();
    vok::RegisterInputService();
    vok::RegisterSoundService();
    vok::RegisterFontService();
}

sStartupSteps MakeSteps() {
    sStartupSteps steps;
    steps.formatDialog = [](vok::sBufferFormat& format) {
        const int kOpenGL = 2;  // the render device's kind, named in the dialog
        vok::ShowBufferFormatDialog(vok::BufferFormat(), kOpenGL);
        format = vok::BufferFormat();
    };
    steps.createWindow = [] { return vok::g_Game->CreateWindow(800, 600, 32, true); };
    steps.destroyWindow = [] { vok::g_Game->DestroyWindow(); };
    steps.getGamma = [] { return vok::g_Game->GetGamma(); };
    steps.setGamma = [](float gamma) { vok::g_Game->SetGamma(gamma); };
    vok::sSystemReportHooks report;
    report.soundConfig = [] { vok::cSoundManager::DumpConfig(); };
    vok::SetSystemReportHooks(std::move(report));
    steps.systemReport = [](const char* sections) { vok::info(sections); };
    steps.createApplication = CreateKolbax;
    steps.destroyApplication = DestroyKolbax;
    return steps;
}

template <typename F, typename... A>
void Call(const F& step, A&&... args) {
    if (step) step(std::forward<A>(args)...);
}

// "--start-level THEME INDEX": exits with an eHandoverResult. Runs beside a running game, so it takes no
// instance lock and opens no window.
int StartLevelCommand(int argc, char** argv, int at) {
    if (at + 2 >= argc) {
        std::fprintf(stderr, "usage: kolbax2 --start-level THEME INDEX\n");
        return static_cast<int>(eHandoverResult::BadRequest);
    }
    char* end = nullptr;
    errno = 0;
    const long index = std::strtol(argv[at + 2], &end, 10);
    if (errno != 0 || end == argv[at + 2] || *end != '\0' || index < INT32_MIN || index > INT32_MAX) {
        std::fprintf(stderr, "kolbax2: the level index must be a number: %s\n", argv[at + 2]);
        return static_cast<int>(eHandoverResult::BadRequest);
    }
    return static_cast<int>(SendStartLevel(argv[at + 1], static_cast<int>(index)));
}

// What "--help" prints: every option a player or a level maker may give.
const char* const kUsage =
    "usage: kolbax2 [OPTION...]\n"
    "Starts the game (one at a time; a second start leaves the first alone).\n"
    "\n"
    "  --level THEME INDEX       play one level of a theme, then quit;\n"
    "                            the exit code is the level's result\n"
    "  --level-time SECONDS      with --level: abort the level after this time\n"
    "  --autoplay                with --level: the computer moves the bat\n"
    "  -format                   choose the frame buffer format before starting\n"
    "  --start-level THEME INDEX ask the running game to play a level\n"
    "  --simulate THEME INDEX    play a level without window or sound and print\n"
    "                            one line of results; with --autoplay, --seed N,\n"
    "                            --ticks N, --record FILE, --replay FILE\n"
    "  -h, --help                show this text\n"
    "\n"
    "Settings, profiles, highscores, screenshots and the log are kept in\n"
    "$XDG_DATA_HOME/tavrel/kolbax2 (normally ~/.local/share/tavrel/kolbax2).\n";

int RunGame(int argc, char** argv) {
    const vok::sIdentity identity = KolbaxIdentity();
    vok::cInstanceLock instance(identity.lockName);
    if (!instance.Acquire()) return 0;

    RegisterServices();
    SetKolbaxCommandLine(argc, argv);  // --level THEME INDEX, --level-time SECONDS, --autoplay
    const sStartupSteps steps = MakeSteps();
    vok::sGameDesc desc;
    desc.identity = identity;
    if (vok::CommandLineContains(argc, argv, "-format")) Call(steps.formatDialog, desc.format);

    auto game = std::make_unique<vok::cGame>(desc);
    // Textures follow the device through every window re-creation.
    game->m_Hooks.releaseDevice = vok::DeleteAllContexts;
    game->m_Hooks.restoreDevice = vok::CreateAllContexts;
    Call(steps.systemReport, "cpu os video");
    if (!steps.createWindow || !steps.createWindow()) return 1;  // the game goes down with `game`

    if (steps.editorLink)
        game->AddMessageHandler(vok::RegisterWindowMessage("vok15_qd30_to_kx2"), steps.editorLink());
    Call(steps.systemReport, "render sound");
    const float gamma = steps.getGamma ? steps.getGamma() : 1.f;
    Call(steps.createApplication);

    const int code = game->Run();

    Call(steps.destroyApplication);
    Call(steps.setGamma, gamma);
    Call(steps.destroyWindow);
    game.reset();
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    // The headless simulator and the level hand-over take no instance lock,
    // open no window and touch none of the user's folders.
    if (vok::CommandLineContains(argc, argv, "--simulate")) return SimulateMain(argc, argv);
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--start-level") == 0) return StartLevelCommand(argc, argv, i);
    return RunGame(argc, argv);
}
