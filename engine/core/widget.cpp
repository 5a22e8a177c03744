#include "engine/core/widget.h"

#include "engine/core/game.h"

namespace vok {

cWidget::cWidget(const std::string& name) : m_Name(name) {
    // Without an application object (headless play, tools, tests) the
    // widget stays with whoever made it.
    if (g_Game) g_Game->m_Widgets.emplace_back(this);
}

cWidget::~cWidget() = default;

}  // namespace vok
