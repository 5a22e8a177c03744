/*
 * Runs the game application on top of cMiddle: it parses the command line, builds the game's
 * registries once loading is done, and drives one level at a time through a cLevelSlot. Init
 * starts the engine managers, scripts, hooks and splash screen. FinishLoading indexes resources,
 * loads themes, makes both level slots and the menu, then shows the main menu or starts the level
 * given by --level. The slot reports back through sLevelCalls, whose endLevel leads to EndLevel;
 * Tick, chained into the engine's GUI tick, runs deferred actions, hand-over requests and the
 * level time limit.
 */
#include "game/app/kolbax.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/base/locale.h"
#include "engine/base/log.h"
#include "engine/core/game.h"
#include "engine/core/widget.h"
#include "engine/files/filesystem.h"
#include "engine/gui/gui.h"
#include "engine/physics/body.h"
#include "engine/render/animations.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"
#include "engine/script/script.h"
#include "engine/sound/soundmanager.h"
#include "game/app/gamectrl_host.h"
#include "game/app/loading.h"
#include "game/app/locale_kx.h"
#include "game/app/gamemusic.h"
#include "game/app/splash.h"
#include "game/rules/balance_script.h"
#include "game/rules/random.h"

// Set by the constructor and cleared by the destructor of the same object; null while no
// application exists.
cKolbax* g_Kolbax = nullptr;

namespace {

const char kSender[] = "cKX";

// Accepts only a whole decimal number with nothing after it, within ±1000000: "12" gives 12, while
// "", "12a" or "2000000" return false and leave *value unchanged.
bool ParseInt(const char* text, int* value) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!*text || *end || v < -1000000 || v > 1000000) return false;
    *value = static_cast<int>(v);
    return true;
}

// Linear search of the engine's widget list by name; false without a game object.
bool HasWidget(const std::string& name) {
    if (!vok::g_Game) return false;
    for (const auto& w : vok::g_Game->m_Widgets)
        if (w && w->GetName() == name) return true;
    return false;
}

// Does nothing when the widget is missing or already has the focus, so repeated calls are
// harmless.
void FocusWidget(const std::string& name) {
    if (!vok::g_Game || !HasWidget(name)) return;
    if (vok::g_Game->m_Focus && vok::g_Game->m_Focus->GetName() == name) return;
    vok::g_Game->SetFocusWidget(name);
}

// Names of the valid entries of an engine resource list from index 1 on, so entry 0 is never
// listed; a null list gives an empty vector.
template <typename T>
std::vector<std::string> Names(const vok::cResourceList<T>* list) {
    std::vector<std::string> names;
    for (int i = 1; list && i < list->Size(); ++i)
        if (list->Valid(i)) names.push_back(list->Name(i));
    return names;
}

}  // namespace

// Unknown arguments are skipped. The first malformed option writes a message and returns false,
// keeping fields parsed before it. Example: "--level forest 3" sets theme "forest", level 3 and
// levelGiven.
bool ParseKolbaxOptions(int argc, char** argv, sKolbaxOptions* options, std::string* error) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--level") == 0) {
            // The theme and the number must both follow, so argv[i + 2] must exist; a negative or
            // non-numeric level is refused.
            if (i + 2 >= argc || !ParseInt(argv[i + 2], &options->level) || options->level < 0) {
                *error = "--level needs a theme name and a level number";
                return false;
            }
            options->levelGiven = true;
            options->theme = argv[i + 1];
            i += 2;
        } else if (std::strcmp(argv[i], "--level-time") == 0) {
            // atof gives 0 for text that is no number, so "abc", "0" and negative times are all
            // refused.
            if (i + 1 >= argc || std::atof(argv[i + 1]) <= 0) {
                *error = "--level-time needs a number of seconds";
                return false;
            }
            options->levelTime = static_cast<float>(std::atof(argv[++i]));
        } else if (std::strcmp(argv[i], "--autoplay") == 0) {
            options->autoplay = true;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// Construction and start-up

cKolbax::cKolbax(const sKolbaxOptions& options) : m_Options(options), m_Handover(m_Themes) {
    g_Kolbax = this;
    // Levels handed over by an outside tool start through here, with cheat mode switched on before
    // StartLevel.
    m_Handover.SetStartFunction([this](const std::string& theme, int index) {
        // A level maker is testing his level: the cheat keys and the free
        // camera are his tools.
        if (!m_Settings.iCheatMode) LogText(kSender, "Cheat mode on (a level was handed over)\n");
        m_Settings.iCheatMode = 1;
        return StartLevel(theme, index);
    });
}

// Order: drop the control host, clear the running level, write settings and save state, release
// both slots before the animation and body managers go, then put back the engine hooks this object
// replaced.
cKolbax::~cKolbax() {
    SetGameCtrlHost(sGameCtrlHost());
    if (m_CurrentSlot) m_CurrentSlot->Clear();
    if (GetCurrentPlayer()) CallWriteSettings();
    SaveState();
    m_Impact.reset();
    m_Scroller.reset();
    vok::DestroyAnimationManager();
    vok::DestroyBodyManager();
    // Hooks are restored only if this object installed them.
    if (m_TickHooked && vok::g_Game) vok::g_Game->m_Hooks.guiTick = m_ChainedTick;
    if (m_PollHooked && vok::g_Game) vok::g_Game->m_Hooks.poll = m_ChainedPoll;
    // Cleared only if it still points here, so a newer application keeps its pointer.
    if (g_Kolbax == this) g_Kolbax = nullptr;
}

int cKolbax::Init() {
    // A nonzero result from cMiddle::Init is returned unchanged and nothing else is set up.
    if (const int result = cMiddle::Init()) return result;
    LogText(kSender, "Start game initialization...\n");
    // Keeps the game running while its window is inactive; FinishLoading switches this off again.
    if (vok::g_Game) vok::g_Game->m_RunInactive = true;
    vok::CreateBodyManager();
    vok::CreateAnimationManager();
    RegisterScriptNames();
    RunLocaleScript();
    RunSettingsScripts();
    if (vok::GetTextures()) vok::cTexture::CreateRenderTarget("rt_menu");
    InstallTickHook();
    InstallPadHook();
    new cSplashWidget([this] { EndSplash(); }, [this](float r, float g, float b) { SetBackColor(r, g, b); });
    if (vok::g_Game) vok::g_Game->SetFocusWidget("splash");
    LogText(kSender, "Show splash screen...\n");
    return 0;
}

// The previous GUI tick hook runs first, then Tick. The flag stops a second call from wrapping the
// hook around itself; the destructor restores m_ChainedTick.
void cKolbax::InstallTickHook() {
    if (!vok::g_Game || m_TickHooked) return;
    m_ChainedTick = vok::g_Game->m_Hooks.guiTick;
    vok::g_Game->m_Hooks.guiTick = [this](float seconds) {
        if (m_ChainedTick) m_ChainedTick(seconds);
        Tick(seconds);
    };
    m_TickHooked = true;
}

int cKolbax::FinishLoading() {
    LogText(kSender, "Parse resources...\n");
    ParseResources();
    // Theme pictures load as textures; without a texture manager they are skipped.
    m_Themes.SetPictureLoader([](const std::string& path) {
        if (vok::GetTextures()) vok::LoadTexture(path);
    });
    m_Themes.LoadThemes();
    cMiddle::FinishLoading();
    LogText(kSender, "Loading complete. Finish game initialization...\n");
    if (HasUserSettings()) CallLoadSettings();
    SetDefaultBalance();
    CreateScreens();
    // Slots given earlier through SetLevelSlots are kept; only missing ones are made here.
    if (!m_Impact) m_Impact = CreateImpactSlot(MakeLevelCalls());
    if (!m_Scroller) m_Scroller = CreateScrollerSlot(MakeLevelCalls());
    CreateMenuWidget();
    OpenHandover();
    m_LoadingFinished = true;
    LogText(kSender, "Game initialization complete. Run game...\n");
    SetCursor("pointer");
    FocusWidget("menu");
    // With --level the main menu is never shown; StartFirstLevel shows the level screen instead.
    if (!m_Options.levelGiven) ShowScreen("main", 1);
    if (vok::g_Game) vok::g_Game->m_RunInactive = false;
    // The autoexec script runs before a command-line level starts.
    if (vok::cFileSystem().Exist("{StaticPath}/conf/autoexec.lua") && vok::GetScript())
        vok::GetScript()->LoadFile("{StaticPath}/conf/autoexec.lua");
    if (m_Options.levelGiven) StartFirstLevel();
    return 0;
}

bool cKolbax::OpenHandover(const std::string& socketPath) {
    // An empty path opens the server's default socket. The hand-over is told loading has finished
    // even when opening fails.
    const bool open = socketPath.empty() ? m_Server.Open() : m_Server.Open(socketPath);
    if (!open) LogWarning(kSender, "The level hand-over is not available\n");
    m_Handover.SetLoadingFinished(true);
    return open;
}

void cKolbax::StartFirstLevel() {
    // A command-line level that cannot start ends the program with NoLevel instead of falling back
    // to the menu.
    if (StartLevel(m_Options.theme, m_Options.level) != 0) {
        LogError(kSender, "Level %i of theme '%s' cannot be started\n", m_Options.level,
                 m_Options.theme.c_str());
        Exit(eExitCode::NoLevel);
    }
}

void cKolbax::SetLevelSlots(std::unique_ptr<cLevelSlot> impact, std::unique_ptr<cLevelSlot> scroller) {
    // Cleared first, since it may point into a slot being replaced.
    m_CurrentSlot = nullptr;
    m_Impact = std::move(impact);
    m_Scroller = std::move(scroller);
}

// Each callback captures this, so the slots, being members, never outlive the object they call.
sLevelCalls cKolbax::MakeLevelCalls() {
    sLevelCalls calls;
    calls.playSound = [this](const std::string& name) { PlaySound(name); };
    calls.endLevel = [this] { EndLevel(); };
    // Balance and player are fetched on every call, so a change of difficulty or player reaches
    // the running level.
    calls.balance = [this]() -> const cBalance& { return gb(); };
    calls.settings = [this]() -> const cSettings& { return m_Settings; };
    calls.player = [this] { return GetCurrentPlayer(); };
    // The pause screen offers to go on or to end the level; without it,
    // escape ends the level.
    calls.openWindow = [this](const std::string& name) {
        // Only the escape request is handled, and only while a level runs.
        if (name != "escape" || !m_CurrentSlot) return;
        vok::cGUI* gui = vok::GetGUI();
        if (gui && gui->FindWindow(name) != 0)
            ShowScreen(name, 2);
        else
            Later([this] {
                if (m_CurrentSlot) m_CurrentSlot->Finish(e_ResultAborted);
            });
    };
    // A level given on the command line runs unattended: no tip waits for
    // a key there.
    calls.showTip = [this](const std::string& tip) {
        if (!m_Options.levelGiven) MessageBox(tip, GameLocale().TipHeader, 0x400, "tip");
    };
    calls.brickMeshCount = [this](const std::string& set) { return CountBrickMeshes(m_BrickMeshes, set); };
    calls.fadeMusic = [](const std::string& name, bool in, float seconds) { FadeMusic(name, in, seconds); };
    calls.brickMeshes = &m_BrickMeshes;
    calls.brickMaterials = &m_BrickMaterials;
    return calls;
}

// ---------------------------------------------------------------------------
// Resources

void cKolbax::ParseResources() {
    // Both finders return 0 when their manager is missing, so indexing finds nothing instead of
    // failing.
    const tFindResource findMesh = [](const std::string& n) {
        return vok::theMeshManager ? vok::theMeshManager->Find(n) : 0;
    };
    const tFindResource findMaterial = [](const std::string& n) {
        return vok::theMaterialManager ? vok::theMaterialManager->Find(n) : 0;
    };
    IndexBrickSets(BrickMeshNames(), findMesh, &m_BrickMeshes);
    IndexBrickSets(BrickMaterialNames(), findMaterial, &m_BrickMaterials);
    m_Bats = FindBats(Names(vok::theMeshManager));
    m_Backgrounds = FindBackgrounds(Names(vok::GetTextures()));
    m_Sounds.BuildFromSoundManager();
}

std::vector<std::string> cKolbax::GetThemeNames() const {
    std::vector<std::string> names;
    for (int i = 0; i < m_Themes.GetThemeCount(); ++i) names.push_back(m_Themes.GetThemeByIndex(i).name);
    return names;
}

bool cKolbax::PlaySound(const std::string& name) const {
    // Game sound table first, then an engine sound buffer of that name played through a temporary
    // cSound; false when neither knows the name.
    if (FindGameSound(name) >= 0) return m_Sounds.Play(name);
    if (!vok::g_SoundManager || vok::g_SoundManager->FindSoundBuffer(name) == 0) return false;
    vok::cSound sound(name);
    return sound.Play();
}

float cKolbax::Random(float a, float b) { return ::Random(a, b); }

// The current player's difficulty picks the record, so the result follows difficulty changes.
cBalance& cKolbax::gb() { return m_Balance.GetBalance(m_Players.GetDifficulty()); }

// ---------------------------------------------------------------------------
// The level flow

int cKolbax::StartLevel(const std::string& theme, int index) {
    // Returns 1 when there is no player, the record is "unnamed", no slot exists or the slot
    // refuses the level; only a successful start sets the current slot, theme and level.
    cPlayer* player = GetCurrentPlayer();
    if (!player) {
        LogWarning(kSender, "StartLevel: no current player\n");
        return 1;
    }
    player->RestoreLevelState(theme, index);
    const bool firstVisit = player->GetLevelProgress(theme, index).firstVisit != 0;
    const cLevelRecord& record = m_Themes.GetLevelByIndex(index, theme);
    if (record.name == "unnamed") return 1;
    // A scroller record uses the scroller slot when it exists, otherwise the standard slot.
    cLevelSlot* slot = record.scroller && m_Scroller ? m_Scroller.get() : m_Impact.get();
    if (!slot) {
        LogWarning(kSender, "StartLevel: no level widget\n");
        return 1;
    }
    LogText(kSender, "Start level '%s'(%i) from theme '%s'\n", record.name.c_str(), index, theme.c_str());
    // time holds the start time until EndLevel turns it into a length.
    m_Statistics = sLevelStatistics();
    m_Statistics.level = index;
    m_Statistics.time = vok::g_Game ? vok::g_Game->m_TotalTime : 0;
    m_Statistics.startScore = player->m_Score;

    // The level widget stops being a menu preview.
    ShowMenuLevel("", 0);
    ShowMenuBat("");
    sLevelEntry entry;
    entry.index = index;
    const cThemeRecord& themeRecord = m_Themes.GetTheme(theme);
    entry.background = PickBackground(themeRecord.backgrounds, m_Backgrounds, index);
    entry.music = themeRecord.music;
    entry.showTip = firstVisit;
    slot->Start(record, entry);
    if (!slot->IsStarted()) {
        LogWarning(kSender, "StartLevel: level %i of theme '%s' cannot be won; not started\n", index,
                   theme.c_str());
        return 1;
    }
    // Cleared only after a successful start, so a refused level still shows its tip next time.
    if (firstVisit) player->GetLevelProgress(theme, index).firstVisit = 0;
    slot->SetAutoplay(m_Options.autoplay);
    m_CurrentSlot = slot;
    m_CurrentTheme = theme;
    m_CurrentLevel = index;
    // Restarts the --level-time clock for this level.
    m_LevelClock = 0;
    player->m_LastTheme = theme;
    player->m_LastLevel = index;
    // The panel first: the level shows its tip over it when it takes the
    // focus.
    ShowScreen(slot->GetWidgetName(), 2);
    FocusWidget(slot->GetWidgetName());
    return 0;
}

void cKolbax::EndLevel() {
    cLevelSlot* slot = m_CurrentSlot;
    if (!slot) return;
    // Example: started at total time 100.0 and ended at 145.5 gives a time of 45.5.
    m_Statistics.time = (vok::g_Game ? vok::g_Game->m_TotalTime : 0) - m_Statistics.time;
    const sLevelCounts counts = slot->GetCounts();
    m_Statistics.bricks = counts.bricksDestroyed;
    m_Statistics.robots = counts.robotsDestroyed;
    m_Statistics.bonuses = counts.bonusesCaught;
    const eLevelResult result = slot->GetResult();
    FocusWidget("menu");
    if (m_Options.levelGiven) {
        LogText(kSender, "EndLevel: level %i of theme '%s' ended with result %i\n", m_CurrentLevel,
                m_CurrentTheme.c_str(), static_cast<int>(result));
        // The process ends with the result's number: scripts read it.
        Exit(static_cast<int>(result));
    } else if (result == e_ResultAborted) {
        MessageBox(GameLocale().GameSaved, vok::EngineLocale().Information, 0x400, "abort");
    } else if (result == e_ResultWon) {
        ShowScreen("statistics", 2);
    } else if (result == e_ResultLost) {
        MessageBox(GameLocale().GameOverText, GameLocale().GameOverHeader, 0x800, "gameover");
    } else {
        LogWarning(kSender, "EndLevel: unknown game result\n");
    }
    // Runs on every branch, including after Exit, so IsLevelRunning turns false.
    slot->Stop();
    m_CurrentSlot = nullptr;
}

// ---------------------------------------------------------------------------
// Per tick

void cKolbax::Later(std::function<void()> action) { m_Later.push_back(std::move(action)); }

void cKolbax::Tick(float seconds) {
    std::vector<std::function<void()>> actions;
    // Swapped out first: actions queued while these run land in the new m_Later and wait for the
    // next tick.
    actions.swap(m_Later);
    for (auto& action : actions) action();
    if (m_Server.IsOpen()) m_Handover.Update(m_Server);
    // Runs only with --level-time and a running level; wasRunning makes the limit fire once. With
    // a limit of 30, 29.9 plus 0.2 reaches 30.1 and aborts the level; later ticks find the clock
    // already past it.
    if (m_CurrentSlot && m_Options.levelTime > 0) {
        const bool wasRunning = m_LevelClock < m_Options.levelTime;
        m_LevelClock += seconds;
        if (wasRunning && m_LevelClock >= m_Options.levelTime) {
            LogText(kSender, "The level's time is up\n");
            m_CurrentSlot->Finish(e_ResultAborted);
        }
    }
}

void cKolbax::Exit(int code) {
    // Recorded for HasExited and GetExitCode even when there is no game object to ask.
    m_Exited = true;
    m_ExitCode = code;
    if (vok::g_Game) vok::g_Game->Exit(code);
}

// ---------------------------------------------------------------------------
// The entry point's steps

namespace {
// Options and error kept from SetKolbaxCommandLine until CreateKolbax; g_Application owns the
// application until DestroyKolbax.
sKolbaxOptions g_Options;
std::string g_OptionsError;
std::unique_ptr<cKolbax> g_Application;
}  // namespace

void SetKolbaxCommandLine(int argc, char** argv) {
    // A failed parse always leaves a nonempty error, which is what CreateKolbax checks.
    if (!ParseKolbaxOptions(argc, argv, &g_Options, &g_OptionsError) && g_OptionsError.empty())
        g_OptionsError = "bad options";
}

void CreateKolbax() {
    // Made before the error check, so the application exists even with bad options; Init is then
    // skipped and the game exits with NoLevel.
    g_Application = std::make_unique<cKolbax>(g_Options);
    if (!g_OptionsError.empty()) {
        // A level asked for in a form we cannot read: nothing to play.
        LogError(kSender, "%s\n", g_OptionsError.c_str());
        if (vok::g_Game) vok::g_Game->Exit(static_cast<int>(eExitCode::NoLevel));
        return;
    }
    // A nonzero Init result becomes the InitFailed exit code.
    if (g_Application->Init() != 0 && vok::g_Game) vok::g_Game->Exit(static_cast<int>(eExitCode::InitFailed));
}

// Resetting runs the destructor, which saves state and restores the engine hooks.
void DestroyKolbax() { g_Application.reset(); }
