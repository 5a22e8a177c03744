// The highscores screen ("highscores"): the table of the best results on
// this computer or, when the game knows the address of an online table,
// that one, chosen with two check boxes that act as one radio pair
// ("chPersonal", "chOnline"; hidden without an address). The rows go into
// a text list that takes no input ("lstName"; each line is the row's
// fixed-width text); "lbMessage" tells how the online exchange goes.
// "lstName", "lbMessage" and both boxes are required; "btBack" (Escape,
// Enter) returns to the main menu. Left and Right choose the local and the
// online table.
//
// The local view marks the row that the last game entered. The online view
// sends the local table, then looks once a second whether the answer has
// come; leaving the screen abandons the exchange.
//
// Optional decoration the screen keeps in step with the rows: "lbRank0" …
// "lbRank19" (shown for the rows there are) and "lbEmpty" (shown while the
// local table is empty).
#pragma once

#include <string>
#include <vector>

#include "game/app/screen_base.h"

namespace vok {
class cCheckBoxSysCtrl;
class cListSysCtrl;
}  // namespace vok

class cHighscoresWF : public cBaseWF {
public:
    int Call(vok::cWindow* window, int message, int p1, int p2) override;

    static constexpr int kRankLabels = 20;

private:
    void OnShow(vok::cWindow* window);
    // A box was toggled: it becomes the checked one of the pair, and a
    // newly checked box fills the list.
    void OnChecked(vok::cWindow* window, int id, bool checked);
    void ShowPersonal(vok::cWindow* window);
    void ShowOnline(vok::cWindow* window);
    // The answer, once the exchange has ended.
    void Poll(vok::cWindow* window, float seconds);
    void SetMessage(vok::cWindow* window, const std::string& text, bool show);
    void SetLines(vok::cWindow* window, const std::vector<std::string>& lines);
    // As if the player had checked that box.
    void Choose(vok::cWindow* window, const char* box);

    vok::cListSysCtrl* m_List = nullptr;  // owned by the window
    vok::cCheckBoxSysCtrl* m_Personal = nullptr;
    vok::cCheckBoxSysCtrl* m_Online = nullptr;
    float m_Timer = 0;
};
