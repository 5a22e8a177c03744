/*
 * Runs the help frame. When the frame is created, it builds a separate window for each existing
 * page script and keeps their names in order. Afterwards it shows one page at a time, hides the
 * current page when the frame hides, and swaps pages on Prev and Next. Keys are turned into clicks
 * on the frame's buttons, so keys and buttons share one click path.
 */
#include "game/app/screen_help.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/files/filesystem.h"
#include "engine/gui/gui.h"
#include "game/app/kolbax.h"

std::string cHelpWF::PageScript(int index) {
    char name[48];
    // Example: index 3 gives "{StaticPath}/gui/game_help03.lua".
    std::snprintf(name, sizeof name, "{StaticPath}/gui/game_help%02d.lua", index);
    return name;
}

int cHelpWF::Call(vok::cWindow* window, int message, int p1, int p2) {
    // Pages are loaded outside the IsActive check, on every after-create message.
    if (message == vok::e_wndAfterCreate) LoadPages();
    if (IsActive() && g_Kolbax) {
        switch (message) {
            case vok::e_wndShow:
                ShowPage(window, true);
                break;
            case vok::e_wndHide:
                ShowPage(window, false);
                break;
            case vok::e_wndKeyDown:
                if (IsKey(p1, eScreenKey::Escape) || IsEnterKey(p1))
                    Click(window, "btBack");
                else if (IsKey(p1, eScreenKey::Left))
                    Click(window, "btPrev");
                else if (IsKey(p1, eScreenKey::Right))
                    Click(window, "btNext");
                break;
            case vok::e_ntfClicked:
                if (IsControl(window, p2, "btBack"))
                    g_Kolbax->ShowScreen("main", 1);
                else if (IsControl(window, p2, "btPrev"))
                    Turn(window, -1);
                else if (IsControl(window, p2, "btNext"))
                    Turn(window, 1);
                break;
            default:
                break;
        }
    }
    return cBaseWF::Call(window, message, p1, p2);
}

void cHelpWF::LoadPages() {
    m_Pages.clear();
    m_Current = 0;
    if (!g_Middle) return;
    for (int i = 0; i < kMaxPages; ++i) {
        const std::string script = PageScript(i);
        // Missing numbers are skipped, so a page's position need not match its file number. With
        // only game_help00 and game_help02, the second page is game_help02.
        if (!vok::cFileSystem().Exist(script)) continue;
        const std::string name = vok::filename(script).file();
        // Each page gets a plain cBaseWF and fades like any screen. A page whose screen fails to
        // load is left out.
        if (g_Middle->LoadScreen(name, script, std::make_unique<cBaseWF>())) m_Pages.push_back(name);
    }
}

// The old page fades out and the new one in (the same page does both).
void cHelpWF::Turn(vok::cWindow* window, int step) {
    if (m_Pages.empty()) return;
    ShowPage(window, false);
    // Clamping keeps the index in range: Next on the last page hides and then reshows the same
    // page.
    m_Current = std::clamp(m_Current + step, 0, static_cast<int>(m_Pages.size()) - 1);
    ShowPage(window, true);
}

void cHelpWF::ShowPage(vok::cWindow* window, bool show) {
    const int pages = static_cast<int>(m_Pages.size());
    if (show) {
        SetControlText(window, "lbPage", std::to_string(m_Current + 1) + " / " + std::to_string(pages));
        ShowControl(window, "btPrev", m_Current > 0);
        ShowControl(window, "btNext", m_Current + 1 < pages);
    }
    // With no pages, m_Current 0 is not below 0, so no window is touched; the label then reads "1
    // / 0".
    if (m_Current >= pages) return;
    vok::cGUI* gui = window->GetManager();
    if (show)
        gui->ShowWindow(m_Pages[m_Current]);
    else
        gui->HideWindow(m_Pages[m_Current]);
}
