// The application's side of the menu background: making the widget with
// the calls it needs, and the previews the screens ask for.
#include <utility>

#include "engine/core/game.h"
#include "engine/core/widget.h"
#include "engine/gui/gui.h"
#include "game/app/gamemusic.h"
#include "game/app/kolbax.h"
#include "game/app/menuscene.h"

void cKolbax::CreateMenuWidget() {
    if (!vok::g_Game || m_Menu) return;
    for (const auto& w : vok::g_Game->m_Widgets)
        if (w && w->GetName() == "menu") return;
    sMenuCalls calls;
    calls.slot = [this](bool scroller) -> cLevelSlot* {
        return scroller ? m_Scroller.get() : m_Impact.get();
    };
    calls.findLevel = [this](const std::string& theme, int index) -> const cLevelRecord* {
        const cLevelRecord& record = m_Themes.GetLevelByIndex(index, theme);
        return record.name == "unnamed" ? nullptr : &record;
    };
    calls.background = [this](const std::string& theme, int index) {
        return PickBackground(m_Themes.GetTheme(theme).backgrounds, m_Backgrounds, index);
    };
    calls.fadeMusic = [](const std::string& name, bool in, float seconds) { FadeMusic(name, in, seconds); };
    m_Menu = new cMenuWidget(std::move(calls));
    // The screens that use the arrow keys themselves (theme and level
    // choice, help pages, the player list, the difficulty, the two tables)
    // keep them: there only Tab and the pad's Enter and
    // Escape move about.
    if (vok::cGUI* gui = vok::GetGUI())
        for (const char* name : {"start1", "startN", "help", "profile_select", "profile_add", "highscores"})
            if (vok::cWindow* window = gui->GetWindow(name)) window->SetArrowFocus(false);
}

void cKolbax::InstallPadHook() {
    if (!vok::g_Game || m_PollHooked || !vok::g_Game->m_Hooks.poll) return;
    m_ChainedPoll = vok::g_Game->m_Hooks.poll;
    vok::g_Game->m_Hooks.poll = [this](vok::cInputEvents* events) {
        m_ChainedPoll(events);
        const bool playing = m_CurrentSlot && vok::g_Game->m_PauseCount == 0 && vok::g_Game->m_Focus &&
                             vok::g_Game->m_Focus->GetName() == m_CurrentSlot->GetWidgetName();
        m_PadKeys.Translate(events, playing);
    };
    m_PollHooked = true;
}

void cKolbax::ShowMenuBat(const std::string& bat) {
    if (m_Menu) m_Menu->ShowBat(bat);
}

void cKolbax::ShowMenuLevel(const std::string& theme, int level) {
    if (m_Menu) m_Menu->ShowLevel(theme, level);
}
