// A game pad and the keyboard alone drive the menus, and the pad the bat:
// a virtual SDL game controller is plugged in before the game starts, and
// its button and stick events go through the engine's own pump. The d-pad
// moves the key focus over the main menu's buttons, A presses the focused
// one, Left on the options' music slider turns the music down at once, B
// goes back; Tab and Enter do the same from the keyboard; in a
// level the stick steers the bat, B pauses, the pad picks "resume", and A
// closes the message box after the level.
#include <SDL.h>

#include "engine/sound/soundmanager.h"
#include "game/level/level.h"
#include "game/objects/bat.h"
#include "screen_fixture.h"

namespace {

using namespace vok;
using MenuFlow = screentest::GameScreens;
using screentest::sStep;

// Adds a virtual game controller before the game starts and turns pad buttons and the left stick
// into SDL events for the fixture's Push; the members carry values from one step's action to a
// later step's condition.
class PadFlow : public MenuFlow {
protected:
    void BeforeGame() override {
        // ASSERT_* in a void method only returns from it, so on a failure here m_Index and m_Pad
        // stay at -1.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER), 0);
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        // Axis and button counts follow SDL's game-controller enums, so every button and axis the
        // steps use exists on the device.
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "test pad";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(index, 0) << SDL_GetError();
        m_Index = index;
        // Controller events name their device by instance ID, not by device index, so `which`
        // below must carry this value.
        m_Pad = SDL_JoystickGetDeviceInstanceID(index);
    }
    void TearDown() override {
        // The game shuts down before the pad is detached, and SDL_QuitSubSystem balances the
        // SDL_InitSubSystem call in BeforeGame.
        MenuFlow::TearDown();
        SDL_JoystickDetachVirtual(m_Index);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
    }

    void PadButton(SDL_GameControllerButton button) {
        // One pass pushes the press at once; the other queues the release in m_Pending, so the
        // down and the up are not handled in the same pump.
        for (const bool down : {true, false}) {
            SDL_Event e{};
            e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
            e.cbutton.which = m_Pad;
            e.cbutton.button = static_cast<Uint8>(button);
            e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
            // The release in a frame of its own, as a thumb gives it.
            if (down)
                Push(e);
            else
                m_Pending.push_back([this, e] { Push(e); });
        }
    }
    // Moves only the left stick's X axis; the value stays until the next call, so a step that
    // steers must later send 0 to centre the stick.
    void PadStick(Sint16 x) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.which = m_Pad;
        e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
        e.caxis.value = x;
        Push(e);
    }
    // Null until a level widget named "impact" exists, so a step checks for null before its action
    // dereferences the result.
    cBat* Bat() {
        for (const auto& w : m_Game->m_Widgets)
            if (auto* level = dynamic_cast<cLevel*>(w.get()); level && w->GetName() == "impact")
                return level->GetBat();
        return nullptr;
    }
    std::string KeyFocus(const char* window) {
        cWindow* w = Gui().GetWindow(window);
        // An empty string means either no such window or no control with the key focus.
        return w && w->GetKeyFocus() ? w->GetKeyFocus()->GetName() : std::string();
    }
    // The bat's x before the stick pushes it, compared after 500 ms.
    float m_StartX = 0;
    // The music volume before Left, which the next step expects to drop by more than 0.02.
    float m_Volume = 0;
    // Counts polls of the slider condition, not presses.
    int m_Presses = 0;
    // SDL ticks when a timed wait began.
    Uint64 m_Since = 0;
    // Device index, needed to detach the pad in TearDown.
    int m_Index = -1;
    SDL_JoystickID m_Pad = -1;
};

TEST_F(PadFlow, PadAndKeyboardReachTheMenusAndThePadSteersTheBat) {
    const std::vector<sStep> steps = {
        {"the main menu", [&] { return Settled("main"); }, [&] { PadButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN); }},
        {"the first button has the key focus", [&] { return KeyFocus("main") == "btStart"; },
         [&] { PadButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN); }},
        {"the second one", [&] { return KeyFocus("main") == "btProfile"; },
         [&] { PadButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN); }},
        {"the third one", [&] { return KeyFocus("main") == "btOptions"; },
         [&] { PadButton(SDL_CONTROLLER_BUTTON_A); }},
        {"A opened the options", [&] { return Settled("options") && Gone("main"); },
         [&] { m_Volume = g_SoundManager->GetVolume(cSoundManager::e_Music); }},
        {"the d-pad reached the music slider",
         [&] {
             if (KeyFocus("options") == "slMusic") return true;
             // Every tenth poll presses Down again, at polls 10, 20, …, 190, which is 19 presses
             // at most, so the focus can walk past any number of controls above the slider without
             // a press every frame.
             if (++m_Presses % 10 == 0 && m_Presses < 200) PadButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
             return false;
         },
         [&] { PadButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT); }},
        {"the music is quieter at once",
         [&] { return g_SoundManager->GetVolume(cSoundManager::e_Music) < m_Volume - 0.02f; },
         [&] { PadButton(SDL_CONTROLLER_BUTTON_B); }},
        {"B went back", [&] { return Settled("main") && Gone("options"); },
         [&] {
             // After B the main menu is shown anew, and this expects no control to have the focus
             // yet.
             EXPECT_EQ(KeyFocus("main"), "") << "the focus starts afresh";
             Key(SDL_SCANCODE_TAB);
         }},
        {"Tab reached the first button", [&] { return KeyFocus("main") == "btStart"; },
         [&] { Key(SDL_SCANCODE_RETURN); }},
        {"Enter pressed it: the level choice", [&] { return Settled("startN") && Gone("main"); },
         [&] { PadButton(SDL_CONTROLLER_BUTTON_A); }},
        {"A started the level: its tip", [&] { return Settled("messagebox"); },
         [&] { PadButton(SDL_CONTROLLER_BUTTON_A); }},
        {"A closed the tip: the level runs", [&] {
             cBat* bat = Bat();
             // The action below reads Bat() without a check, so this condition requires a live
             // bat.
             return m_App->IsLevelRunning() && Focused("impact") && Gone("main") && bat &&
                    bat->IsIn(eBatState::Life);
         },
         [&] {
             m_StartX = Bat()->GetPosition().x;
             // 32767 is the axis maximum: full right.
             PadStick(32767);
             m_Since = SDL_GetTicks64();
         }},
        {"the stick moved the bat", [&] { return SDL_GetTicks64() - m_Since > 500; },
         [&] {
             // After more than 500 ms the bat must be over 5 units right of its start.
             EXPECT_GT(Bat()->GetPosition().x, m_StartX + 5) << "the bat went right";
             // The stick is centred before B so the bat stops while the game is paused.
             PadStick(0);
             PadButton(SDL_CONTROLLER_BUTTON_B);
         }},
        {"B paused the level", [&] { return Settled("escape"); },
         [&] { PadButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN); }},
        {"the pause screen's first button has the focus", [&] { return !KeyFocus("escape").empty(); },
         [&] { PadButton(SDL_CONTROLLER_BUTTON_A); }},
        {"A resumed", [&] { return Gone("escape") && m_Game->m_PauseCount == 0; },
         [&] {
             EXPECT_TRUE(m_App->IsLevelRunning());
             // Starts a 300 ms wait so that the pause screen finishes fading before Escape pauses
             // the game again.
             m_Since = SDL_GetTicks64();
         }},
        {"the pause screen gone", [&] { return SDL_GetTicks64() - m_Since > 300; },
         [&] { Key(SDL_SCANCODE_ESCAPE); }},
        {"paused again", [&] { return Settled("escape"); }, [&] { ClickOn("escape", "btEnd"); }},
        {"the game saved box", [&] { return Settled("messagebox"); },
         [&] { PadButton(SDL_CONTROLLER_BUTTON_A); }},
        {"A closed it", [&] { return Settled("main") && Gone("messagebox"); },
         [&] { Key(SDL_SCANCODE_ESCAPE); }},
        {"the quit question", [&] { return Settled("messagebox"); },
         [&] { PadButton(SDL_CONTROLLER_BUTTON_A); }},
    };
    // The message reports how many steps were done, which shows where the flow stopped.
    EXPECT_TRUE(Play(steps)) << "done: " << m_Done.size() << " of " << steps.size();
}

}  // namespace
