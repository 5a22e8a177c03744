// The widget behind the menus ("menu"): focused whenever no level runs, it
// draws the menu backdrop, a level background picture drifting slowly
// under a dark blue veil, so that the menu windows stand out. It takes no
// input (the GUI's windows do).
#pragma once

#include <string>

#include "engine/core/widget.h"

class cMenuBackWidget : public vok::cWidget {
public:
    // The picture by texture name; the application owns the widget list.
    explicit cMenuBackWidget(const std::string& picture);

    void Render() override;
    void Update(float seconds) override;

private:
    std::string m_Picture;
    float m_Scroll = 0;
};
