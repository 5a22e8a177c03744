// The debug window "dump": what the engine measures, refreshed every time
// the window is drawn. Its labels are all optional: "fps" (frames per
// second), "poly" (primitives:draw calls of the last frame) and "timer"
// (this frame's time:the average frame time, in seconds). It neither
// fades nor takes input; a console line shows it:
// theGUI:ShowWindow("dump").
#pragma once

#include "engine/gui/window.h"

class cDumpWF : public vok::cWindowFunction {
public:
    int Call(vok::cWindow* window, int message, int p1, int p2) override;
};
