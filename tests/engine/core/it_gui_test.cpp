// The GUI in the running engine, on SDL's offscreen GL driver: events pushed
// into SDL's queue go through the engine's own pump, input devices, console
// and frame to a window's function, one 30 Hz tick at a time; and a window
// with a few controls and the cursor drawn in the overlay pass, saved as a
// picture (under $VOK_SHOT_DIR when set). Skipped without GL.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game.h"
#include "engine/core/services.h"
#include "engine/core/widget.h"
#include "engine/core/window.h"
#include "engine/gui/gui.h"
#include "engine/render/render.h"
#include "engine/render/text.h"
#include "engine/render/texture.h"
#include "support/guiengine.h"

namespace {

using namespace vok;
using testsupport::cProbeCtrl;
using testsupport::cProbeWF;
using testsupport::GuiEngine;
using testsupport::sSeen;

TEST_F(GuiEngine, SystemEventsReachTheWindowFunctionOneTickAtATime) {
    cGUI& gui = *game->m_GUI;
    ASSERT_EQ(&gui, GetGUI());
    cWindow* w = gui.AddWindow(std::make_unique<cProbeWF>(&seen));
    w->SetName("wndTest");
    w->SetActive(true);
    w->SetModal(true);  // keeps the input from the widget
    w->Spawn<cProbeCtrl>("btn", &seen, 100, 100, 50, 20);
    MoveTo(400, 100, false);
    gui.ShowWindow("wndTest");
    seen.clear();
    const unsigned id = w->GetID();
    const int over = PackPosition(120, 110), away = PackPosition(400, 500);
    Play({
        [&] { MoveTo(120, 490); },  // client pixels, y down: virtual (120, 110)
        [&] { Button(true); },
        [&] { Button(false); },
        [&] {
            Key(true, SDL_SCANCODE_A);
            Text("a");
            Key(false, SDL_SCANCODE_A);
        },
        [&] {
            gui.PostMessage(id, 0x2000, 7, 8);
            MoveTo(400, 100);
        },
        [] {},
    });
    // The frame marker n comes after frame n's tick; the first frame has no
    // time behind it and no tick.
    const std::vector<sSeen> want = {
        {"frame", 0, 0, 0},
        {"wndTest", e_wndMouseMove, 0, over},  // the x movement
        {"btn", e_ctrlMouseEnter, 0, 0},
        {"btn", e_wndMouseMove, 0, over},
        {"wndTest", e_wndMouseMove, 0, over},  // the y movement
        {"btn", e_wndMouseMove, 0, over},
        {"frame", 1, 0, 0},
        // The timer posted at a tick arrives at the next one, before input.
        {"wndTest", e_wndTimer, 33, 0},
        {"wndTest", e_wndLButtonDown, 0, over},
        {"btn", e_wndLButtonDown, 0, over},
        {"btn", e_ctrlSetFocus, 0, 0},
        {"frame", 2, 0, 0},
        {"wndTest", e_wndTimer, 33, 0},
        {"wndTest", e_wndLButtonUp, 0, over},
        {"btn", e_wndLButtonUp, 0, over},
        {"frame", 3, 0, 0},
        {"wndTest", e_wndTimer, 33, 0},
        // Typed text is a window message, handled before the frame polls
        // the keys.
        {"wndTest", e_wndChar, 'a', 0},
        {"btn", e_wndChar, 'a', 0},
        {"wndTest", e_wndKeyDown, 0x1E, 0},
        {"wndTest", e_wndKeyUp, 0x1E, 0},
        {"frame", 4, 0, 0},
        {"wndTest", e_wndTimer, 33, 0},
        {"wndTest", 0x2000, 7, 8},
        {"wndTest", e_wndMouseMove, 0, away},
        {"btn", e_ctrlMouseLeave, 0, 0},
        {"btn", e_wndMouseMove, 0, away},  // the active control follows the mouse
        {"wndTest", e_wndMouseMove, 0, away},
        {"btn", e_wndMouseMove, 0, away},
        {"frame", 5, 0, 0},
        {"wndTest", e_wndTimer, 33, 0},
        {"frame", 6, 0, 0},
    };
    EXPECT_EQ(seen, want);
    EXPECT_TRUE(stage->inputs.empty());  // the modal window took it all

    // Without the modal flag the game hears the same keys too.
    w->SetModal(false);
    seen.clear();
    Play({[&] {
              Key(true, SDL_SCANCODE_A);
              Key(false, SDL_SCANCODE_A);
          },
          [] {}});
    EXPECT_EQ(stage->inputs, (std::vector<sInputEvent>{{e_InputKeyDown, 0x1E}, {e_InputKeyUp, 0x1E}}));
}

// ---------------------------------------------------------------------------
// The picture

// A textured quad; brighter while the mouse is over it.
class cQuadCtrl : public cCtrl {
public:
    cQuadCtrl(const std::string& name, const char* texture, sRect rect, sRect uv)
        : cCtrl(name), m_Texture(GetTextures()->Find(texture)), m_Rect(rect), m_UV(uv) {}
    void Render() override { GetManager()->GetTextRenderer()->AddQuad(m_Texture, m_UV, m_Color, m_Rect); }
    int Message(int message, int, int) override {
        if (message == e_ctrlMouseEnter) m_Color = 0xFFFFFFFFu;
        if (message == e_ctrlMouseLeave) m_Color = kNormal;
        return 0;
    }
    bool HitTest(float x, float y) const override {
        return InsideRect(x, y, m_Rect.x, m_Rect.y, m_Rect.width, m_Rect.height);
    }
    static constexpr uint32_t kNormal = 0xFFB0B0B0u;

private:
    int m_Texture;
    sRect m_Rect, m_UV;
    uint32_t m_Color = kNormal;
};

// A line of text in the game's GUI glyph sheet.
class cTextCtrl : public cCtrl {
public:
    cTextCtrl(const std::string& name, std::string text, float x, float y, float size, uint32_t color)
        : cCtrl(name), m_Text(std::move(text)), m_X(x), m_Y(y), m_Size(size), m_Color(color) {}
    void Render() override {
        GetManager()->GetTextRenderer()->DrawText(GetTextures()->Find("gui_font0"), m_Color, m_Text, m_X, m_Y,
                                                  m_Size, m_Size, -m_Size * 0.45f, 0);
    }

private:
    std::string m_Text;
    float m_X, m_Y, m_Size;
    uint32_t m_Color;
};

TEST_F(GuiEngine, WindowWithControlsAndTheCursorOnScreen) {
    for (const char* t : {"gui/gui_panel", "gui/gui_button", "gui/gui_font0", "gui/cursor_pointer"})
        ASSERT_EQ(LoadTexture(std::string("{StaticPath}/texture/") + t), 0) << t;
    cGUI& gui = *game->m_GUI;
    cWindow* w = gui.AddWindow();
    w->SetName("wndShot");
    w->SetActive(true);
    w->Spawn<cQuadCtrl>("frmPanel", "gui_panel", sRect{200, 150, 400, 300}, sRect{0, 0, 1, 1});
    w->Spawn<cTextCtrl>("lbTitle", "Options", 250, 390, 32, 0xFFFFFFFFu);
    const sRect normalHalf{0, 0, 0.5f, 1};
    w->Spawn<cQuadCtrl>("btOk", "gui_button", sRect{250, 190, 130, 50}, normalHalf);
    w->Spawn<cQuadCtrl>("btCancel", "gui_button", sRect{420, 190, 130, 50}, normalHalf);
    w->Spawn<cTextCtrl>("lbOk", "OK", 297, 203, 24, 0xFFFFFFFFu);
    w->Spawn<cTextCtrl>("lbCancel", "Cancel", 440, 203, 24, 0xFFFFFFFFu);
    gui.GetCursor()->Set("cursor_pointer", {32, 32}, e_AlignLeft | e_AlignTop, 2, 4);
    gui.ShowWindow("wndShot");

    KeepShots();
    Play({[&] { MoveTo(470, 385); }, [] {}});  // over "Cancel": virtual (470, 215)
    ASSERT_EQ(shot.width, 800);
    ASSERT_EQ(shot.height, 600);
    if (const char* dir = std::getenv("VOK_SHOT_DIR"))
        testsupport::WritePng(std::string(dir) + "/gui_window.png", shot);

    const testsupport::sRGB back = shot.At(100, 100), panel = shot.At(560, 250);
    const testsupport::sRGB ok = shot.At(260, 400), cancel = shot.At(540, 400);
    // The panel is see-through but darker than the background; the hovered
    // button is brighter than the other; the cursor hangs below its point.
    EXPECT_LT(panel.r + panel.g + panel.b, back.r + back.g + back.b);
    EXPECT_GT(panel.b, panel.r);
    EXPECT_GT(cancel.r + cancel.g + cancel.b, ok.r + ok.g + ok.b + 30);
    const testsupport::sRGB tip = shot.At(474, 392), above = shot.At(474, 380);
    EXPECT_GT(tip.g + tip.b, 300) << "the cursor's light arrow";
    EXPECT_LT(above.r + above.g + above.b, tip.r + tip.g + tip.b);
    EXPECT_EQ(gui.GetCursor()->GetX(), 470.f);
    EXPECT_EQ(gui.GetCursor()->GetY(), 215.f);
}

}  // namespace
