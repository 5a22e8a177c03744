#include "engine/gui/ctrl.h"

#include "engine/gui/gui.h"

namespace vok {

cCtrl::cCtrl(const std::string& name) : m_Manager(GetGUI()), m_Name(name) {}

}  // namespace vok
