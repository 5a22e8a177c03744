// The game application of this game: everything cMiddle does, plus the
// game's registries (brick mesh and material sets, bats, backgrounds, the
// game sound table, themes, the three balance records), the level flow
// (StartLevel, EndLevel and the screens that follow a level) and the level
// hand-over from outside tools.
//
// After loading the player is in the main menu; the start screens start a
// level, and its end leads through the screens that follow it (statistics,
// upgrades, message boxes) to the next level or back to the menu. Started
// with "--level THEME INDEX" the game plays that level only and ends with
// the level's result as exit code (2 won, 3 lost, 1 aborted; 4 when the
// level cannot be started or the option is malformed).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/app/gamesound.h"
#include "game/app/kolbax_level.h"
#include "game/app/middle.h"
#include "game/app/padkeys.h"
#include "game/level/handover.h"
#include "game/level/resources.h"
#include "game/level/theme.h"
#include "game/rules/balance.h"

// Options of the command line that the game reads.
struct sKolbaxOptions {
    bool levelGiven = false;  // --level THEME INDEX
    std::string theme;
    int level = 0;
    float levelTime = 0;    // --level-time SECONDS: the level ends aborted after that
    bool autoplay = false;  // --autoplay: the level plays itself
};
// False (with a message) when an option the game reads is malformed.
bool ParseKolbaxOptions(int argc, char** argv, sKolbaxOptions* options, std::string* error);

struct sLevelStatistics {
    int level = 0;
    int robots = 0;
    int bonuses = 0;
    float time = 0;  // start time while the level runs, then its length
    int bricks = 0;
    int startScore = 0;
};

class cMessageBoxWF;
class cMenuWidget;

// How the program ends, besides with a level's result (eLevelResult) when
// it played one level given on the command line.
enum class eExitCode : int { Done = 0, InitFailed = 1, NoLevel = 4 };

class cKolbax : public cMiddle {
public:
    explicit cKolbax(const sKolbaxOptions& options = sKolbaxOptions());
    ~cKolbax() override;

    int Init() override;
    int FinishLoading() override;
    void OnScreenClosed(const std::string& name) override;
    void ShowScreen(const std::string& name, int state) override;
    // "pointer" and "hand": the GUI cursor's pictures.
    void SetCursor(const std::string& name) override;
    // The GUI is still busy with the window: the flow goes on after it.
    void ScreenClosed(const std::string& name) override;
    std::string GetText(int id) override;
    // The locale's names of the difficulties.
    std::string GetDifficultyText(int difficulty) const override;

    // cPlayerHost
    const std::vector<std::string>& GetBats() const override { return m_Bats; }
    std::vector<std::string> GetThemeNames() const override;

    // Indexes what the loading queue loaded; first step of FinishLoading.
    void ParseResources();
    // 0 started, 1 refused (unknown level, no player or no level widget).
    int StartLevel(const std::string& theme, int index);
    // The running level has ended; it reports through here.
    void EndLevel();
    // Flags: 1 adds a cancel button; 0x100 error, 0x200 warning, 0x400
    // information, 0x800 the game's own icon. The id comes back when the box
    // has closed (OnScreenClosed("messagebox")).
    void MessageBox(const std::string& text, const std::string& header, int flags, const std::string& id);

    // What the menus ask: play on (the main menu's start), quit (asked
    // first from the main menu), and the pause screen's resume and end.
    void PlayFromMenu();
    void AskQuit();
    void Quit() { Exit(0); }
    void ResumeLevel();
    void AbortLevel();

    // The menu background's previews (the upgrade screen's bat, the level
    // choice's level); an empty name or theme turns the preview off.
    void ShowMenuBat(const std::string& bat);
    void ShowMenuLevel(const std::string& theme, int level);
    cMenuWidget* GetMenuWidget() const { return m_Menu; }

    bool PlaySound(int index) const { return m_Sounds.Play(index); }
    bool PlaySound(const std::string& name) const;
    float Random(float a, float b);

    // The balance record of the current player's difficulty.
    cBalance& gb();
    cBalance& GetBalance(int index) { return m_Balance.GetBalance(index); }
    void SetDefaultBalance() { m_Balance.SetDefaultBalance(); }
    int GetDifficulty() const { return m_Players.GetDifficulty(); }

    cThemeRegistry& Themes() { return m_Themes; }
    const sBrickSets& GetBrickMeshes() const { return m_BrickMeshes; }
    const sBrickSets& GetBrickMaterials() const { return m_BrickMaterials; }
    const std::vector<std::string>& GetBackgrounds() const { return m_Backgrounds; }
    const cGameSoundTable& GetSounds() const { return m_Sounds; }
    const sLevelStatistics& GetStatistics() const { return m_Statistics; }
    const std::string& GetCurrentTheme() const { return m_CurrentTheme; }
    int GetCurrentLevel() const { return m_CurrentLevel; }
    bool IsLevelRunning() const { return m_CurrentSlot != nullptr; }
    // The running level, or null.
    const cLevelSlot* GetLevelSlot() const { return m_CurrentSlot; }
    // Whether the levels play themselves, from now on.
    void SetAutoplay(bool on) {
        m_Options.autoplay = on;
        if (m_CurrentSlot) m_CurrentSlot->SetAutoplay(on);
    }
    bool IsLoadingFinished() const { return m_LoadingFinished; }

    // The per-tick work outside the focused widget: hand-over requests,
    // screens that close by themselves, the level time limit.
    void Tick(float seconds);
    // Level widgets: made in FinishLoading, or given by tests.
    void SetLevelSlots(std::unique_ptr<cLevelSlot> impact, std::unique_ptr<cLevelSlot> scroller);
    // The hand-over socket (tests give their own).
    bool OpenHandover(const std::string& socketPath = "");
    // Whether the program has been asked to end, and its exit code.
    bool HasExited() const { return m_Exited; }
    int GetExitCode() const { return m_ExitCode; }

protected:
    void OnNoScreen(const std::string& name) override;

private:
    sLevelCalls MakeLevelCalls();
    void StartFirstLevel();
    void CreateScreens();
    void InstallCtrlHost();
    std::string GetMessageId() const;
    int GetMessageResult() const;
    void Later(std::function<void()> action);
    void Exit(int code);
    void Exit(eExitCode code) { Exit(static_cast<int>(code)); }
    void InstallTickHook();
    void RegisterScriptNames();
    // cheat() and renderinfo() for the console (kolbax_cheat.cpp).
    void RegisterCheatScriptNames();
    void RunLocaleScript();
    void CreateMenuWidget();
    // The game pad drives the menus and the bat as keys (padkeys.h).
    void InstallPadHook();

    sKolbaxOptions m_Options;
    sLevelStatistics m_Statistics;
    sBrickSets m_BrickMeshes, m_BrickMaterials;
    std::vector<std::string> m_Bats;
    std::vector<std::string> m_Backgrounds;
    cBalanceTable m_Balance;
    cThemeRegistry m_Themes;
    std::string m_CurrentTheme;
    int m_CurrentLevel = 0;
    cGameSoundTable m_Sounds;
    std::unique_ptr<cLevelSlot> m_Impact, m_Scroller;
    cLevelSlot* m_CurrentSlot = nullptr;
    std::string m_MessageId;
    cMessageBoxWF* m_MessageBox = nullptr;  // owned by its window
    cMenuWidget* m_Menu = nullptr;          // owned by the engine's widget list
    cHandoverServer m_Server;
    cLevelHandover m_Handover;
    bool m_LoadingFinished = false;
    std::vector<std::function<void()>> m_Later;
    float m_LevelClock = 0;
    bool m_Exited = false;
    int m_ExitCode = 0;
    std::function<void(float)> m_ChainedTick;
    bool m_TickHooked = false;
    cPadKeys m_PadKeys;
    std::function<void(vok::cInputEvents*)> m_ChainedPoll;
    bool m_PollHooked = false;
};

extern cKolbax* g_Kolbax;

// The entry point's two steps: make the application from the command line
// and Init it; destroy it after the loop.
void SetKolbaxCommandLine(int argc, char** argv);
void CreateKolbax();
void DestroyKolbax();
