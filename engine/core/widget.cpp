#include "engine/core/widget.h"

#include "engine/base/log.h"
#include "engine/core/game.h"

namespace vok {

cWidget::cWidget(const std::string& name) : m_Name(name) {
    if (g_Game)
        g_Game->m_Widgets.emplace_back(this);
    else
        LogError("cWidget", "Widget '%s' made with no application object.\n", name.c_str());
}

cWidget::~cWidget() = default;

}  // namespace vok
