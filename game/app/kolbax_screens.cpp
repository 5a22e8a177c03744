// cKolbax's screens: the game texts from the locale script, the windows of
// the menus made from their scripts, the cursor, message boxes, and the
// level flow that the screens drive when they close.
#include <memory>
#include <string>
#include <utility>

#include "engine/base/locale.h"
#include "engine/base/log.h"
#include "engine/core/game.h"
#include "engine/files/filesystem.h"
#include "engine/gui/gui.h"
#include "engine/script/script.h"
#include "game/app/gamectrl_host.h"
#include "game/app/kolbax.h"
#include "game/app/locale_kx.h"
#include "game/app/screen_dump.h"
#include "game/app/screen_help.h"
#include "game/app/screen_highscores.h"
#include "game/app/screen_menus.h"
#include "game/app/screen_options.h"
#include "game/app/screen_profiles.h"
#include "game/app/screen_panels.h"
#include "game/app/screen_rpg.h"
#include "game/app/screen_start.h"
#include "game/app/screen_statistics.h"

namespace {

// Sender tag for this file's log lines.
const char kSender[] = "cKX";
const char kLocaleScript[] = "{StaticPath}/conf/locale.lua";

// The windows of the screens in the order they are made (later ones stack
// above earlier ones); a window function of null is the plain fading one.
struct sScreen {
    // Window name, which ShowScreen and GetWindow use.
    const char* name;
    const char* script;
    // Makes the window's function; each entry points at Make instantiated for one function class.
    std::unique_ptr<vok::cWindowFunction> (*make)();
};

// Gives every table entry a plain function pointer that makes its own window-function type.
template <class T>
std::unique_ptr<vok::cWindowFunction> Make() {
    return std::make_unique<T>();
}

// Both "start1" and "startN" use cStartWF; each entry makes its own instance.
const sScreen kScreens[] = {
    {"dump", "{StaticPath}/gui/sys_dump.lua", &Make<cDumpWF>},
    {"messagebox", "{StaticPath}/gui/game_messagebox.lua", &Make<cMessageBoxWF>},
    {"main", "{StaticPath}/gui/game_main.lua", &Make<cMainKXWF>},
    {"profile_select", "{StaticPath}/gui/game_profile_select.lua", &Make<cProfileSelectWF>},
    {"options", "{StaticPath}/gui/game_options.lua", &Make<cOptionsWF>},
    {"highscores", "{StaticPath}/gui/game_highscores.lua", &Make<cHighscoresWF>},
    {"help", "{StaticPath}/gui/game_help.lua", &Make<cHelpWF>},
    {"profile_add", "{StaticPath}/gui/game_profile_add.lua", &Make<cProfileAddWF>},
    {"statistics", "{StaticPath}/gui/game_statistics.lua", &Make<cStatisticsWF>},
    {"rpg", "{StaticPath}/gui/game_rpg.lua", &Make<cRpgWF>},
    {"start1", "{StaticPath}/gui/game_start1.lua", &Make<cStartWF>},
    {"startN", "{StaticPath}/gui/game_startn.lua", &Make<cStartWF>},
    {"impact", "{StaticPath}/gui/game_impact.lua", &Make<cImpactWF>},
    {"scroller", "{StaticPath}/gui/game_scroller.lua", &Make<cScrollerWF>},
    {"escape", "{StaticPath}/gui/game_escape.lua", &Make<cEscapeKXWF>},
};

}  // namespace

void cKolbax::RunLocaleScript() {
    vok::cScript* script = vok::GetScript();
    // Quietly does nothing without a script engine or the locale file.
    if (!script || !vok::cFileSystem().Exist(kLocaleScript)) return;
    // The locale object is registered before the file runs so that the script can fill its texts;
    // the bonus texts are then applied from the filled object.
    script->RegisterVar("locale", &GameLocale());
    script->LoadFile(kLocaleScript);
    ApplyLocaleBonusTexts();
}

void cKolbax::CreateScreens() {
    // Installed even when there is no GUI, so controls can still play sounds and set cursors.
    InstallCtrlHost();
    if (!vok::GetGUI()) return;
    // A screen without its script is left to the game's stand-in for it.
    for (const sScreen& screen : kScreens) {
        if (!vok::cFileSystem().Exist(screen.script)) continue;
        std::unique_ptr<vok::cWindowFunction> function = screen.make();
        // Cast before the move, since LoadScreen takes ownership; the raw pointer still names the
        // same object afterwards.
        auto* box = dynamic_cast<cMessageBoxWF*>(function.get());
        LoadScreen(screen.name, screen.script, std::move(function));
        if (box) m_MessageBox = box;
    }
}

void cKolbax::InstallCtrlHost() {
    sGameCtrlHost host;
    host.playSound = [this](const std::string& name) { PlaySound(name); };
    host.setCursor = [this](const std::string& name) { SetCursor(name); };
    SetGameCtrlHost(std::move(host));
}

void cKolbax::ShowScreen(const std::string& name, int state) {
    // The level, start and result screens replace everything shown; other screens open over what
    // is already visible.
    if (name == "statistics" || name == "rpg" || name == "start1" || name == "startN" || name == "impact" ||
        name == "scroller")
        HideAllWindows();
    cMiddle::ShowScreen(name, state);
}

void cKolbax::SetCursor(const std::string& name) {
    vok::cGUI* gui = vok::GetGUI();
    // Only "pointer" and "hand" are accepted; any other name leaves the cursor as it is.
    if (!gui || (name != "pointer" && name != "hand")) return;
    gui->GetCursor()->Set("cursor_" + name, {32, 32}, 18, 2, 4);
}

void cKolbax::ScreenClosed(const std::string& name) {
    // Deferred via Later with the name captured by value, so the flow that follows does not run
    // inside the closing window's own handling.
    Later([this, name] { OnScreenClosed(name); });
}

// Only id 0 has a text; every other id gives an empty string.
std::string cKolbax::GetText(int id) { return id == 0 ? GameLocale().ErrorOnePlayer : std::string(); }

std::string cKolbax::GetDifficultyText(int difficulty) const {
    switch (difficulty) {
        case 0:
            return GameLocale().Easy;
        case 1:
            return GameLocale().Medium;
        case 2:
            return GameLocale().Hard;
        default:
            return cMiddle::GetDifficultyText(difficulty);
    }
}

void cKolbax::MessageBox(const std::string& text, const std::string& header, int flags,
                         const std::string& id) {
    // The first set bit in the order 0x100, 0x200, 0x400, 0x800 picks the icon; none gives no
    // icon. Example: 0x200|1 gives a warning with a Cancel button.
    const char* icon = (flags & 0x100)   ? "icon_error"
                       : (flags & 0x200) ? "icon_warning"
                       : (flags & 0x400) ? "icon_info"
                       : (flags & 0x800) ? "icon_kx2"
                                         : "";
    // Kept even without a box, so GetMessageId still answers.
    m_MessageId = id;
    if (m_MessageBox) {
        m_MessageBox->SetText(text, header);
        // Bit 1 adds Cancel; an empty second label leaves only Ok.
        m_MessageBox->SetButtons(vok::EngineLocale().Ok, (flags & 1) ? vok::EngineLocale().Cancel : "");
        m_MessageBox->SetIcons(icon, "icon_head");
        m_MessageBox->SetId(id);
    } else {
        // Without the box (no GUI) the text goes to the log.
        LogText(kSender, "%s: %s\n", header.c_str(), text.c_str());
    }
    // Shown even when no box exists; the text has then gone to the log.
    ShowScreen("messagebox", 1);
}

std::string cKolbax::GetMessageId() const { return m_MessageBox ? m_MessageBox->GetId() : m_MessageId; }

// Without a box every result is 0, which OnScreenClosed treats as yes to the quit question.
int cKolbax::GetMessageResult() const { return m_MessageBox ? m_MessageBox->GetResult() : 0; }

void cKolbax::OnNoScreen(const std::string& name) {
    // Every screen has its window; without the GUI (tests, a damaged data
    // folder) the flow stays where it is.
    LogText(kSender, "No window for the screen \"%s\"\n", name.c_str());
}

void cKolbax::OnScreenClosed(const std::string& name) {
    // Checked before the player lookup, since quitting needs no current player.
    if (name == "messagebox" && GetMessageId() == "quit") {
        if (GetMessageResult() == 0) Quit();
        return;
    }
    cPlayer* player = GetCurrentPlayer();
    if (!player) return;
    // After statistics, the RPG screen comes first while the player has earned more points (by the
    // balance table arrNextRPG) than he has spent.
    if (name == "statistics" && player->GetSpentPoints() < player->GetEarnedPoints(gb().arrNextRPG)) {
        ShowScreen("rpg", 2);
        return;
    }
    if (name == "statistics" || name == "rpg") {
        const int next = m_CurrentLevel + 1;
        // Progress is stored as the next level even when the theme has run out. Example: in a
        // theme of 5 levels, after level 4 next is 5, which is not below 5, so the congratulation
        // box shows.
        player->StoreLevelState(m_CurrentTheme, next);
        if (next < static_cast<int>(m_Themes.GetTheme(m_CurrentTheme).levels.size()))
            StartLevel(m_CurrentTheme, next);
        else
            MessageBox(GameLocale().CongratulationsText, GameLocale().CongratulationsHeader, 0x800,
                       "congratulation");
    } else if (name == "messagebox") {
        const std::string id = GetMessageId();
        if (id == "congratulation" || id == "gameover") {
            const int pos = m_Highscores.AddPlayerHighscore(player, m_CurrentTheme, m_CurrentLevel);
            // A score that makes the table (position 0 or more) shows the highscores; otherwise
            // the main menu.
            ShowScreen(pos >= 0 ? "highscores" : "main", 1);
        } else if (id == "abort") {
            // An aborted game still adds the score, but always returns to the main menu.
            m_Highscores.AddPlayerHighscore(player, m_CurrentTheme, m_CurrentLevel);
            ShowScreen("main", 1);
        }
    }
}

// ---------------------------------------------------------------------------
// What the menus ask

void cKolbax::PlayFromMenu() {
    const int themes = m_Themes.GetThemeCount();
    cPlayer* player = GetCurrentPlayer();
    if (themes == 0 || !player) return;
    if (themes == 1) {
        const std::string& theme = m_Themes.GetThemeByIndex(0).name;
        // With one theme and fewer than two levels of progress, the theme chooser is skipped and
        // level 0 starts directly.
        if (player->FindThemeProgress(theme).levels.size() < 2) {
            StartLevel(theme, 0);
            return;
        }
    }
    ShowScreen(themes == 1 ? "start1" : "startN", 1);
}

void cKolbax::AskQuit() {
    MessageBox(GameLocale().QuitText, GameLocale().QuitHeader, 0x200 | 1, "quit");
    // The buttons are relabelled only after MessageBox has set Ok and Cancel, so this order
    // matters.
    if (m_MessageBox) m_MessageBox->SetButtons(vok::EngineLocale().Yes, vok::EngineLocale().No);
}

void cKolbax::ResumeLevel() {
    if (m_CurrentSlot) ShowScreen(m_CurrentSlot->GetWidgetName(), 2);
}

void cKolbax::AbortLevel() {
    // Finish ends the level with the aborted result.
    if (m_CurrentSlot) m_CurrentSlot->Finish(e_ResultAborted);
}
