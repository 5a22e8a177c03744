// Process entry: check the command line, keep a single instance, build the
// application object, make the window, run the loop, and take everything
// down again in reverse.
//
//   kolbax2 [-format]                  the game ("-format" asks for the buffer format first)
//   kolbax2 --level THEME INDEX ...    the game on one level, then quit
//   kolbax2 --start-level THEME INDEX  hand a level to the running game and leave
//   kolbax2 --simulate ...             run one level headless (game/level/simulate.h)
//
// kOptions is the one list of the options the program accepts: "--help"
// prints it, the command line is checked against it before anything starts
// (an unknown option ends with code 2), and the manual page (dist/kolbax2.6)
// is tested to describe the same options. The values of an option are read
// and checked by the part of the game that uses them.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/hostenv.h"
#include "engine/base/log.h"
#include "engine/base/paths.h"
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
    vok::RegisterScriptNamesService();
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

// Which way of running an option belongs to.
enum eOptionMode {
    e_optAny,       // every mode
    e_optGame,      // the game with its window
    e_optPlay,      // the game and the simulator
    e_optSimulate,  // --simulate only
    e_optStartLevel,
};

struct sOption {
    const char* name;
    const char* alias;  // a second spelling, or nullptr
    int values;         // how many arguments follow the option
    const char* usage;  // the option with its values, as "--help" shows it
    eOptionMode mode;
    const char* text;  // one line
};

const sOption kOptions[] = {
    {"--level", nullptr, 2, "--level THEME INDEX", e_optGame,
     "play one level of a theme, then quit; the exit code is the level's result"},
    {"--level-time", nullptr, 1, "--level-time SECONDS", e_optGame,
     "with --level: abort the level after this time"},
    {"--autoplay", nullptr, 0, "--autoplay", e_optPlay,
     "with --level or --simulate: the computer moves the bat"},
    {"--simulate", nullptr, 2, "--simulate THEME INDEX", e_optSimulate,
     "play a level without window or sound and print one line of results"},
    {"--seed", nullptr, 1, "--seed N", e_optSimulate, "with --simulate: the random seed"},
    {"--ticks", nullptr, 1, "--ticks N", e_optSimulate, "with --simulate: stop after N ticks (30 a second)"},
    {"--record", nullptr, 1, "--record FILE", e_optSimulate,
     "with --simulate: write the input of every tick to FILE"},
    {"--replay", nullptr, 1, "--replay FILE", e_optSimulate,
     "with --simulate: play back the input recorded in FILE"},
    {"--start-level", nullptr, 2, "--start-level THEME INDEX", e_optStartLevel,
     "ask the running game to play a level, then leave"},
    {"-format", nullptr, 0, "-format", e_optGame, "choose the frame buffer format before the game starts"},
    {"--help", "-h", 0, "-h, --help", e_optAny, "show this text and quit"},
    {"--version", nullptr, 0, "--version", e_optAny, "show the version and quit"},
};

const sOption* FindOption(const char* arg) {
    for (const sOption& o : kOptions)
        if (std::strcmp(arg, o.name) == 0 || (o.alias && std::strcmp(arg, o.alias) == 0)) return &o;
    // "-format" counts anywhere in an argument, even inside a word.
    if (std::strstr(arg, "-format"))
        for (const sOption& o : kOptions)
            if (std::strcmp(o.name, "-format") == 0) return &o;
    return nullptr;
}

void PrintUsage() {
    std::printf(
        "usage: kolbax2 [OPTION...]\n"
        "Starts the game (one at a time; a second start leaves the first alone).\n\n");
    for (const sOption& o : kOptions) std::printf("  %-26s %s\n", o.usage, o.text);
    std::printf(
        "\nSettings, profiles, highscores, screenshots and the log are kept in\n"
        "$XDG_DATA_HOME/tavrel/kolbax2 (normally ~/.local/share/tavrel/kolbax2).\n");
}

const char* ModeName(eOptionMode mode) {
    switch (mode) {
        case e_optGame:
            return "the game (not with --simulate or --start-level)";
        case e_optPlay:
            return "--level or --simulate";
        case e_optSimulate:
            return "--simulate";
        case e_optStartLevel:
            return "--start-level alone";
        default:
            return "any option";
    }
}

// 0 when every argument is an option of kOptions (with its values) that
// fits the way the program runs; otherwise prints why and returns 2.
int CheckCommandLine(int argc, char** argv) {
    eOptionMode mode = e_optGame;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--simulate") == 0) mode = e_optSimulate;
        if (std::strcmp(argv[i], "--start-level") == 0 && mode == e_optGame) mode = e_optStartLevel;
    }
    for (int i = 1; i < argc; ++i) {
        const sOption* o = FindOption(argv[i]);
        if (!o) {
            std::fprintf(stderr, "kolbax2: unknown %s '%s'\nTry 'kolbax2 --help' for the options.\n",
                         argv[i][0] == '-' ? "option" : "argument", argv[i]);
            return 2;
        }
        const bool fits = o->mode == e_optAny || o->mode == mode ||
                          (o->mode == e_optPlay && (mode == e_optGame || mode == e_optSimulate));
        if (!fits) {
            std::fprintf(stderr, "kolbax2: %s goes only with %s\nTry 'kolbax2 --help' for the options.\n",
                         o->name, ModeName(o->mode));
            return 2;
        }
        i += o->values;  // missing values are reported by the part that reads them
    }
    return 0;
}

// The data folders tried from the program's folder: the build folder keeps
// the data beside the program, an installed tree under share/.
vok::sIdentity WithDataFolders(vok::sIdentity identity) {
    identity.dataFolders = {"data", KOLBAX_DATA_FROM_BIN};
    return identity;
}

int RunGame(int argc, char** argv) {
    const vok::sIdentity identity = WithDataFolders(KolbaxIdentity());
    const std::string data = vok::HostDataFolder();
    vok::cInstanceLock instance(identity.lockName, data.empty() ? data : data + "/" + identity.folder);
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
            PrintUsage();
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("kolbax2 %s\n", KOLBAX_VERSION);
            return 0;
        }
    }
    if (const int code = CheckCommandLine(argc, argv)) return code;
    // The headless simulator and the level hand-over take no instance lock,
    // open no window and touch none of the user's folders.
    if (vok::CommandLineContains(argc, argv, "--simulate")) {
        const std::string data =
            vok::HostFindFolder(vok::HostExeFolder(), WithDataFolders(KolbaxIdentity()).dataFolders);
        if (!data.empty()) vok::g_StaticPath = data;
        return SimulateMain(argc, argv);
    }
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--start-level") == 0) return StartLevelCommand(argc, argv, i);
    return RunGame(argc, argv);
}
