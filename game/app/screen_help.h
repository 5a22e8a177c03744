// The help screen ("help"): a frame with the buttons "btBack", "btPrev"
// and "btNext", over which one help page shows at a time. The pages are
// windows of their own, made from the scripts "gui/game_help00.lua" to
// "gui/game_help09.lua" (those that exist, named like their files:
// "game_help00" ...) when the help window is made; each fades in and out
// like any screen. Left and Right (or the buttons) turn the pages, staying
// at the first and the last; Escape and Enter return to the main menu.
// The optional label "lbPage" shows "page / pages"; "btPrev" and "btNext"
// hide where there is no page to turn to.
#pragma once

#include <string>
#include <vector>

#include "game/app/screen_base.h"

class cHelpWF : public cBaseWF {
public:
    static constexpr int kMaxPages = 10;

    int Call(vok::cWindow* window, int message, int p1, int p2) override;

    const std::vector<std::string>& GetPages() const { return m_Pages; }
    int GetCurrentPage() const { return m_Current; }

    // The script of page i: "{StaticPath}/gui/game_help" + two digits.
    static std::string PageScript(int index);

private:
    void LoadPages();
    void Turn(vok::cWindow* window, int step);
    void ShowPage(vok::cWindow* window, bool show);

    std::vector<std::string> m_Pages;  // window names
    int m_Current = 0;
};
