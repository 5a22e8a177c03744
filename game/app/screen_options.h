// The options screen ("options"): sound and music volumes ("slSound",
// "slMusic", sliders from 0 to 1, required), the display ("lstResolution",
// a list of sizes; "cbWindowed", a check box), and optionally the gamma
// ("slGamma") and the mouse speed ("slMouseSpeed"). Every change applies at
// once. "btBack" (and Escape) returns to where the screen was opened
// from: the main menu, or the pause screen of a running level.
#pragma once

#include "game/app/screen_base.h"

class cOptionsWF : public cBaseWF {
public:
    int Call(vok::cWindow* window, int message, int p1, int p2) override;

private:
    void Fill(vok::cWindow* window);
    void OnSlider(vok::cWindow* window, int id);
    void OnResolution(vok::cWindow* window, int index);
};

// The display sizes the options offer, as width x height, in list order.
struct sDisplaySize {
    int width, height;
};
inline constexpr sDisplaySize kDisplaySizes[] = {
    {800, 600}, {1024, 768}, {1152, 720}, {1280, 720}, {1280, 1024},
};
