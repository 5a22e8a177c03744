// The standard controls in the running engine on SDL's offscreen GL driver:
// real mouse, key and text events go through the engine's pump to a window
// of controls, whose notifications must reach the window function in the
// order the player caused them; and a window with one of every control in
// its states (pressed, checked, disabled, focused with a selection and the
// caret, a scrolled list with a selected and a hovered row) drawn at 800 x
// 600 and 1280 x 1024 and saved under $VOK_SHOT_DIR. Skipped without GL.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/bind/bind.h"
#include "engine/gui/controls.h"
#include "engine/render/font.h"
#include "engine/render/texture.h"
#include "engine/script/script.h"
#include "support/guiengine.h"

namespace {

using namespace vok;
using testsupport::cProbeWF;
using testsupport::GuiEngine;
using testsupport::sSeen;

// Client pixels of a virtual point in an 800 x 600 window.
int ClientY(int y) { return 600 - y; }

struct ControlsEngine : GuiEngine {
    void Build() {
        cGUI& gui = *game->m_GUI;
        w = gui.AddWindow(std::make_unique<cProbeWF>(&seen, std::vector<int>{e_wndPaint, e_wndTimer}));
        w->SetName("wndControls");
        w->SetActive(true);
        w->SetModal(true);
        button = w->Spawn<cButtonSysCtrl>("btOk");
        button->SetPos(100, 450);
        button->SetSize(120, 40);
        box = w->Spawn<cCheckBoxSysCtrl>("chSound");
        box->SetPos(100, 380);
        box->SetSize(200, 24);
        slider = w->Spawn<cSliderSysCtrl>("slVolume");
        slider->SetPos(100, 320);
        slider->SetSize(200, 16);
        slider->SetSize(16, 16, cCtrl::e_sldImage);
        edit = w->Spawn<cEditSysCtrl>("edName");
        edit->SetPos(100, 250);
        edit->SetSize(200, 32);
        edit->SetSize(6, 6, cCtrl::e_frmBorder);
        list = w->Spawn<cListSysCtrl>("lstPlayers");
        list->SetPos(400, 250);
        list->SetSize(200, 120);
        list->SetSize(0, 24, cCtrl::e_lstItems);
        for (const char* name : {"Anna", "Bob", "Cleo", "Dan", "Eve", "Finn", "Gus", "Hal"})
            list->InsertItem(list->GetItemCount(), name, 0);
        gui.ShowWindow("wndControls");
    }
    // A key press with modifiers, as the keyboard sends it.
    void KeyWith(SDL_Keycode key, Uint16 mod) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(Window());
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        e.key.keysym.mod = mod;
        Push(e);
    }
    // The notifications the window heard, with the name of the sender.
    std::vector<std::pair<std::string, sSeen>> Notes() const {
        std::vector<std::pair<std::string, sSeen>> out;
        for (const sSeen& s : seen)
            if (s.message >= 0x1000)
                out.push_back({w->GetControl(static_cast<unsigned>(s.p2))->GetName(), s});
        return out;
    }

    cWindow* w = nullptr;
    cButtonSysCtrl* button = nullptr;
    cCheckBoxSysCtrl* box = nullptr;
    cSliderSysCtrl* slider = nullptr;
    cEditSysCtrl* edit = nullptr;
    cListSysCtrl* list = nullptr;
};

TEST_F(ControlsEngine, NotificationsArriveInTheOrderThePlayerCausedThem) {
    Build();
    MoveTo(400, 50, false);
    seen.clear();
    Play({
        [&] { MoveTo(150, ClientY(470)); },  // the button
        [&] { Button(true); },
        [&] { Button(false); },
        [&] { MoveTo(110, ClientY(390)); },  // the check box
        [&] { Button(true); },
        [&] { Button(false); },
        [&] { MoveTo(200, ClientY(328)); },  // the slider's thumb
        [&] { Button(true); },               // not yet active: moves nothing
        [&] { MoveTo(250, ClientY(328)); },
        [&] { MoveTo(150, ClientY(328)); },
        [&] { Button(false); },
        [&] { MoveTo(150, ClientY(266)); },  // the edit field
        [&] {
            Button(true);
            Button(false);
        },
        [&] { Text("Bo"); },
        [&] { Key(true, SDL_SCANCODE_BACKSPACE); },
        [&] {
            Key(false, SDL_SCANCODE_BACKSPACE);
            Text("b\xD0\x96");  // a letter of the code page's upper half
        },
        [&] { KeyWith(SDLK_a, KMOD_LCTRL); },  // select all, then type over it
        [&] { Text("Ann"); },
        [&] { Key(true, SDL_SCANCODE_RETURN); },
        [&] {
            Key(false, SDL_SCANCODE_RETURN);
            MoveTo(450, ClientY(310));  // the list's third row
        },
        [&] { Button(true); },
        [&] { Button(false); },
        [] {},
    });
    using Note = std::pair<std::string, sSeen>;
    auto note = [&](const char* who, int message, int p1) {
        return Note{who, {"wndControls", message, p1, static_cast<int>(w->FindControl(who))}};
    };
    std::vector<Note> want = {
        note("btOk", e_ntfClicked, 0),
        note("chSound", e_ntfChecked, 1),
    };
    // The slider posts on every mouse report of a drag: one per axis that
    // moved.
    for (const sSeen& s : seen)
        if (s.message == e_ntfValueChanged) want.push_back(note("slVolume", e_ntfValueChanged, s.p1));
    for (int i = 0; i < 8; ++i) want.push_back(note("edName", e_ntfTextChanged, 0));
    want.push_back(note("edName", e_ctrlKillFocus, 0));
    want.push_back(note("lstPlayers", e_ntfSelChanged, 2));  // sent at once...
    want.push_back(note("edName", e_ntfEditEnd, 0));         // ...the focus change is posted
    EXPECT_EQ(Notes(), want);

    std::vector<int> values;
    for (const sSeen& s : seen)
        if (s.message == e_ntfValueChanged) values.push_back(s.p1);
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.front(), 75);
    EXPECT_EQ(values.back(), 25);
    EXPECT_EQ(slider->GetValue(), 25);
    EXPECT_TRUE(box->IsChecked());
    EXPECT_EQ(edit->GetText(), "Ann");
    EXPECT_EQ(list->GetSelectedItem(0), 2);
    EXPECT_EQ(w->GetActiveControl(), list);
}

// The keys alone: Tab walks the controls from the top (the button, the
// check box, the list, the slider, the edit field); on the list Up and Down
// move the selection with notification, and past its first row the focus
// moves on; the edit field with the focus takes the typed text. A screen
// that reads the arrows itself gets Up and Down even on a focused list.
TEST_F(ControlsEngine, TheKeysReachTheListAndTheEditField) {
    Build();
    const auto press = [&](SDL_Scancode code) {
        return [this, code] {
            Key(true, code);
            Key(false, code);
        };
    };
    std::vector<std::string> focus;
    const auto note = [&] { focus.push_back(w->GetKeyFocus() ? w->GetKeyFocus()->GetName() : ""); };
    Play({
        press(SDL_SCANCODE_TAB), press(SDL_SCANCODE_TAB), press(SDL_SCANCODE_TAB), note,
        press(SDL_SCANCODE_DOWN), press(SDL_SCANCODE_DOWN), press(SDL_SCANCODE_UP),
        [&] { EXPECT_EQ(list->GetSelectedItem(0), 0); }, press(SDL_SCANCODE_UP), note,
        press(SDL_SCANCODE_TAB), press(SDL_SCANCODE_TAB), press(SDL_SCANCODE_TAB), note,
        [&] { Text("Zed"); },
        [&] {
            // Back on the list in a window that keeps the arrows.
            w->SetArrowFocus(false);
            w->SetKeyFocus(list);
            seen.clear();
        },
        press(SDL_SCANCODE_DOWN), [] {},
    });
    EXPECT_EQ(focus, (std::vector<std::string>{"lstPlayers", "chSound", "edName"}));
    EXPECT_EQ(edit->GetText(), "Zed");
    EXPECT_EQ(list->GetSelectedItem(0), 0) << "the window read Down itself";
    bool windowHeard = false;
    for (const sSeen& s : seen) windowHeard = windowHeard || (s.message == e_wndKeyDown && s.p1 == 0xD0);
    EXPECT_TRUE(windowHeard);
}

// ---------------------------------------------------------------------------
// The picture

// The look a screen script would give them, on the generated GUI skin.
struct cShowcase {
    static void LoadSkin() {
        for (const char* t : {"gui_panel", "gui_button", "gui_checkbox", "gui_slider", "gui_slider_thumb",
                              "gui_edit", "gui_selection", "gui_progress", "gui_font0", "cursor_pointer"})
            ASSERT_EQ(LoadTexture(std::string("{StaticPath}/texture/gui/") + t), 0) << t;
        // The font script needs a script host only while it runs.
        ASSERT_TRUE(CreateScript());
        ASSERT_TRUE(BindFontScriptNames());
        ASSERT_TRUE(GetScript()->LoadFile("data/conf/sys_font.lua"));
        DestroyScript();
        ASSERT_GT(GetFonts()->Find("gui"), 0);
    }
    template <class T>
    static void Text(T& c, float cell) {
        c.SetFontPrt("gui");
        c.SetSizePrt(cell, cell, 0);
    }
    static void Button(cButtonSysCtrl& b, float x, float y, const char* text) {
        b.SetTexture("gui_button", cCtrl::e_btnNormal | cCtrl::e_btnPush);
        b.SetTexture("gui_font0", cCtrl::e_btnFont);
        b.SetUVSize(0.5f, 1, cCtrl::e_btnNormal | cCtrl::e_btnPush);
        b.SetUVPos(0.5f, 0, cCtrl::e_btnPush);
        b.SetUVSize(14 / 256.f, 14 / 64.f, cCtrl::e_btnNormal | cCtrl::e_btnPush | cCtrl::e_frmBorder);
        b.SetPos(x, y);
        b.SetSize(150, 44);
        b.SetSize(14, 14, cCtrl::e_frmBorder);
        Text(b, 20);
        b.SetText(text);
    }
    static void CheckBox(cCheckBoxSysCtrl& c, float x, float y, const char* text) {
        c.SetTexture("gui_checkbox", cCtrl::e_cbNormal | cCtrl::e_cbPush);
        c.SetTexture("gui_font0", cCtrl::e_cbFont);
        c.SetUVSize(56 / 128.f, 56 / 64.f, cCtrl::e_cbNormal | cCtrl::e_cbPush);
        c.SetUVPos(4 / 128.f, 4 / 64.f, cCtrl::e_cbNormal);
        c.SetUVPos(68 / 128.f, 4 / 64.f, cCtrl::e_cbPush);
        c.SetPos(x, y);
        c.SetSize(160, 28);
        Text(c, 20);
        c.SetText(text);
    }
    static void Edit(cEditSysCtrl& e, float y, const char* text) {
        e.SetTexture("gui_edit", 0);
        e.SetTexture("gui_font0", cCtrl::e_edtFont);
        e.SetUVSize(8 / 128.f, 8 / 32.f, cCtrl::e_frmBorder);
        e.SetPos(60, y);
        e.SetSize(320, 40);
        e.SetSize(10, 8, cCtrl::e_frmBorder);
        Text(e, 20);
        e.SetText(text);
    }

    // Returns the controls a test looks at.
    struct sParts {
        cButtonSysCtrl *normal, *pressed;
        cCheckBoxSysCtrl* checked;
        cEditSysCtrl* focused;
        cListSysCtrl* list;
    };
    static sParts Build(cGUI& gui) {
        cWindow* w = gui.AddWindow();
        w->SetName("wndShowcase");
        w->SetActive(true);
        auto* panel = w->Spawn<cFrameCtrl>("frmPanel");
        panel->SetTexture("gui_panel");
        panel->SetUVSize(16 / 128.f, 16 / 128.f, cCtrl::e_frmBorder);
        panel->SetPos(20, 20);
        panel->SetSize(760, 560);
        panel->SetSize(16, 16, cCtrl::e_frmBorder);

        auto* title = w->Spawn<cLabelSysCtrl>("lbTitle");
        title->SetTexture("gui_font0");
        Text(*title, 32);
        title->SetPos(20, 520);
        title->SetSize(760, 48);
        title->SetAlign(e_AlignCenter | e_AlignMiddle);
        title->SetText("Standard controls");

        sParts parts{};
        parts.normal = w->Spawn<cButtonSysCtrl>("btNormal");
        Button(*parts.normal, 60, 450, "Normal");
        parts.pressed = w->Spawn<cButtonSysCtrl>("btPressed");
        Button(*parts.pressed, 230, 450, "Pressed");
        parts.pressed->Message(e_wndLButtonDown, 0, 0);
        auto* disabled = w->Spawn<cButtonSysCtrl>("btDisabled");
        Button(*disabled, 60, 395, "Disabled");
        disabled->SetState(cCtrl::e_Disabled);
        disabled->SetColor(0.5f, 0.5f, 0.55f);

        auto* unchecked = w->Spawn<cCheckBoxSysCtrl>("chOff");
        CheckBox(*unchecked, 60, 345, "Sound");
        parts.checked = w->Spawn<cCheckBoxSysCtrl>("chOn");
        CheckBox(*parts.checked, 230, 345, "Music");
        parts.checked->SetCheck(true);

        auto* slider = w->Spawn<cSliderSysCtrl>("slVolume");
        slider->SetTexture("gui_slider", 0);
        slider->SetTexture("gui_slider_thumb", cCtrl::e_sldImage);
        slider->SetUVPos(0, 8 / 32.f);
        slider->SetUVSize(1, 16 / 32.f);
        slider->SetUVSize(8 / 128.f, 8 / 32.f, cCtrl::e_frmBorder);
        slider->SetPos(60, 300);
        slider->SetSize(320, 16);
        slider->SetSize(8, 8, cCtrl::e_frmBorder);
        slider->SetSize(24, 24, cCtrl::e_sldImage);
        slider->SetValue(30);

        auto* progress = w->Spawn<cProgressBarSysCtrl>("pbLoad");
        progress->SetTexture("gui_progress");
        progress->SetPos(60, 260);
        progress->SetSize(320, 16);
        progress->SetValue(0.6f);

        parts.focused = w->Spawn<cEditSysCtrl>("edFocused");
        Edit(*parts.focused, 190, "Player One");
        parts.focused->SetSelectionStart(7);
        w->SetActiveControl(parts.focused);
        auto* plain = w->Spawn<cEditSysCtrl>("edPlain");
        Edit(*plain, 130, "Hello");

        auto* caption = w->Spawn<cLabelSysCtrl>("lbNote");
        caption->SetTexture("gui_font0");
        Text(*caption, 16);
        caption->SetColor(1, 0.8f, 0.3f);
        caption->SetPos(60, 60);
        caption->SetSize(320, 40);
        caption->SetText("A label, 16 units, coloured");

        parts.list = w->Spawn<cListSysCtrl>("lstPlayers");
        parts.list->SetTexture("gui_font0", cCtrl::e_lstItems);
        parts.list->SetTexture("gui_selection", cCtrl::e_lstSelection);
        parts.list->SetUVSize(8 / 128.f, 8 / 32.f, cCtrl::e_frmBorder);
        parts.list->SetColor(0.85f, 0.9f, 1, cCtrl::e_lstNormal);
        parts.list->SetColor(1, 0.85f, 0.2f, cCtrl::e_lstHighlight);
        parts.list->SetSizePrt(20, 20, 0);
        parts.list->SetFontPrt("gui");
        parts.list->SetPos(420, 110);
        parts.list->SetSize(320, 240);
        parts.list->SetSize(0, 30, cCtrl::e_lstItems);
        parts.list->SetSize(8, 8, cCtrl::e_lstSelection | cCtrl::e_frmBorder);
        parts.list->SetAlign(e_AlignLeft | e_AlignMiddle);
        for (int i = 1; i <= 12; ++i)
            parts.list->InsertItem(parts.list->GetItemCount(), "Player " + std::to_string(i), i);
        parts.list->SetFirstVisible(3);
        parts.list->SelectItem(5, true, false);
        gui.GetCursor()->Set("cursor_pointer", {32, 32}, e_AlignLeft | e_AlignTop, 2, 4);
        gui.ShowWindow("wndShowcase");
        return parts;
    }
};

// Draws the showcase with the mouse over the list's row 4 (index 7) and
// returns a frame in which the caret was on.
void ShootShowcase(GuiEngine& t, const char* file) {
    cShowcase::LoadSkin();
    const cShowcase::sParts parts = cShowcase::Build(*t.game->m_GUI);
    const float sx = t.width / 800.f, sy = t.height / 600.f;
    const int rowX = 600, rowY = 350 - 30 * 4 - 15;  // virtual centre of visible row 4
    t.MoveTo(5, 5, false);
    // The hooks below see this function's locals: they go when it returns.
    struct sRestore {
        sFrameHooks& hooks;
        sFrameHooks saved;
        ~sRestore() { hooks = saved; }
    } restore{t.game->m_Hooks, t.game->m_Hooks};
    // The caret blinks: keep the last frame drawn while it was on.
    bool caretAtRender = false;
    testsupport::sShot caretShot;
    t.game->m_Hooks.guiRender = [&, render = t.game->m_Hooks.guiRender] {
        caretAtRender = GetGUI()->GetCaret();
        render();
    };
    t.game->m_Hooks.swap = [&, swap = t.game->m_Hooks.swap] {
        if (caretAtRender) caretShot = testsupport::ReadBackBuffer(t.width, t.height);
        swap();
    };
    std::vector<std::function<void()>> steps(24, [] {});
    steps[0] = [&] { t.MoveTo(static_cast<int>(rowX * sx), static_cast<int>((600 - rowY) * sy)); };
    t.Play(steps);
    ASSERT_EQ(caretShot.width, t.width);
    ASSERT_EQ(caretShot.height, t.height);
    t.shot = std::move(caretShot);
    if (const char* dir = std::getenv("VOK_SHOT_DIR"))
        testsupport::WritePng(std::string(dir) + "/" + file, t.shot);
    EXPECT_EQ(parts.list->GetHoveredItem(), 7);
    EXPECT_EQ(static_cast<cListItemSysCtrl*>(parts.list->GetItem(7))->GetColor(), PackColor(1, 0.85f, 0.2f));
    EXPECT_TRUE(parts.pressed->IsPressed());
}

int Brightness(const testsupport::sRGB& c) { return c.r + c.g + c.b; }

TEST_F(ControlsEngine, EveryControlInItsStatesOnScreen) {
    ShootShowcase(*this, "controls_800x600.png");
    // Sampled from the top-left corner of the client area (y down).
    const auto at = [&](int x, int y) { return shot.At(x, 600 - y); };
    // Pressed and normal buttons use the two halves of the skin.
    EXPECT_NE(Brightness(at(100, 455)), Brightness(at(270, 455)));
    // The checked box shows its green mark, the unchecked one none.
    const testsupport::sRGB mark = at(230 + 14, 345 + 12), none = at(60 + 14, 345 + 12);
    EXPECT_GT(mark.g, mark.r + 60);
    EXPECT_LT(none.g, none.r + 60);
    // The filled part of the progress bar is bright, beyond it is the panel.
    EXPECT_GT(Brightness(at(100, 268)), Brightness(at(370, 268)) + 150);
}

struct ControlsEngineLarge : ControlsEngine {
    ControlsEngineLarge() {
        width = 1280;
        height = 1024;
    }
};

TEST_F(ControlsEngineLarge, EveryControlInItsStatesScaledToTheWindow) {
    ShootShowcase(*this, "controls_1280x1024.png");
    const auto at = [&](int x, int y) { return shot.At(x * 1280 / 800, (600 - y) * 1024 / 600); };
    EXPECT_GT(Brightness(at(100, 268)), Brightness(at(370, 268)) + 150);
    const testsupport::sRGB mark = at(230 + 14, 345 + 12);
    EXPECT_GT(mark.g, mark.r + 60);
}

}  // namespace
