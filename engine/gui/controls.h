// The standard controls in one include: pictures, labels, frames, sliders,
// edit fields, lists and the ready-made widgets built from them (buttons,
// check boxes, progress bars, text lists). Screens and the script names
// include this; a control's own header is enough for anything narrower.
#pragma once

#include "engine/gui/ctrl.h"
#include "engine/gui/ctrl_edit.h"
#include "engine/gui/ctrl_frame.h"
#include "engine/gui/ctrl_image.h"
#include "engine/gui/ctrl_label.h"
#include "engine/gui/ctrl_list.h"
#include "engine/gui/ctrl_slider.h"
#include "engine/gui/gui.h"
#include "engine/gui/sysctrl_button.h"
#include "engine/gui/sysctrl_checkbox.h"
#include "engine/gui/sysctrl_list.h"
#include "engine/gui/sysctrl_progress.h"
