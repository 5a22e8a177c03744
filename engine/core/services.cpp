/*
 * Registers the create and destroy calls of the texture, GUI, input, sound, text renderer and font
 * services with the application object. Each create builds its manager and then fills frame hooks
 * in g_Game->m_Hooks, or wires console and render callbacks to it. The destroy calls clear those
 * hooks before destroying the manager, so no hook is left calling into a destroyed one. The
 * installed lambdas look up g_Game, the GUI and the managers only when they run.
 */
#include "engine/core/services.h"

#include "engine/bind/bind.h"
#include "engine/core/clipboard.h"
#include "engine/core/console.h"
#include "engine/core/game.h"
#include "engine/core/sdlpump.h"
#include "engine/core/text_console.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input.h"
#include "engine/render/font.h"
#include "engine/render/render.h"
#include "engine/render/text.h"
#include "engine/render/texture.h"
#include "engine/sound/soundmanager.h"

namespace vok {

void RegisterTextureService() {
    SetServiceHooks(e_svcTextures, {[] {
                                        CreateTextureManager();
                                        // Render targets are dropped before a device reset and
                                        // re-made after it. This is skipped when no render device
                                        // exists.
                                        if (theRender)
                                            theRender->SetResetHooks(DeleteTargetContexts,
                                                                     CreateTargetContexts);
                                    },
                                    [] {
                                        // Unhooked before the manager goes, so a later reset
                                        // cannot reach it.
                                        if (theRender) theRender->SetResetHooks(nullptr, nullptr);
                                        DestroyTextureManager();
                                    }});
}

namespace {

void InstallGUIHooks(sFrameHooks& h) {
    // GetGUI() is called on every use, so these hooks are valid only between CreateGUI and
    // DestroyGUI, which the service's create and destroy bracket.
    h.guiRender = [] { GetGUI()->Render(); };
    h.guiTick = [](float seconds) { GetGUI()->Tick(seconds); };
    h.guiKeyDown = [](int code) { return GetGUI()->OnKeyDown(code); };
    h.guiKeyUp = [](int code) { return GetGUI()->OnKeyUp(code); };
    h.guiChar = [](int c) { return GetGUI()->OnChar(c); };
    h.guiMouseMove = [](int x, int y) { return GetGUI()->OnMouseMove(x, y); };
    h.guiMouseButton = [](bool released, int button, int x, int y) {
        return GetGUI()->OnMouseButton(released, button, x, y);
    };
    h.guiMouseWheel = [](int delta) { return GetGUI()->OnMouseWheel(delta); };
    h.guiScreenRect = [](int x, int y, int w, int hgt) { GetGUI()->SetScreenRect(x, y, w, hgt); };
}

void RemoveGUIHooks(sFrameHooks& h) {
    h.guiRender = nullptr;
    h.guiTick = nullptr;
    h.guiKeyDown = h.guiKeyUp = h.guiChar = nullptr;
    h.guiMouseMove = nullptr;
    h.guiMouseButton = nullptr;
    h.guiScreenRect = nullptr;
}

}  // namespace

void RegisterGUIService() {
    sServiceHooks hooks;
    hooks.create = [] {
        if (!g_Game) return;
        // The GUI's virtual screen takes the game's current width and height. Without an
        // application object nothing is made.
        CreateGUI(g_Game->m_Width, g_Game->m_Height);
        g_Game->m_GUI = GetGUI();
        sGUIHost host;
        // Read at call time, so the GUI sees whatever text renderer the game holds then, including
        // none.
        host.textRenderer = [] { return g_Game ? g_Game->m_TextRenderer : nullptr; };
        host.cursor = [](int& x, int& y) {
            // The cursor comes from the input service's hook, and this is false while input is not
            // created.
            return g_Game && g_Game->m_Hooks.cursor && g_Game->m_Hooks.cursor(x, y);
        };
        host.getClipboard = [] { return GetClipboardText(); };
        host.setClipboard = [](const std::string& text) { SetClipboardText(text); };
        GetGUI()->SetHost(std::move(host));
        InstallGUIHooks(g_Game->m_Hooks);
    };
    hooks.destroy = [] {
        if (g_Game) {
            RemoveGUIHooks(g_Game->m_Hooks);
            g_Game->m_GUI = nullptr;
        }
        DestroyGUI();
    };
    SetServiceHooks(e_svcGUI, std::move(hooks));
}

void RegisterInputService() {
    sServiceHooks hooks;
    hooks.create = [] {
        CreateInput();
        // From here on, every SDL event reaches the input devices before the pump translates it.
        SetSdlEventHook(OnSystemEvent);
        if (!g_Game) return;
        sFrameHooks& h = g_Game->m_Hooks;
        h.poll = [](cInputEvents* events) {
            if (g_Input) g_Input->Poll(events);
        };
        h.cursor = [](int& x, int& y) {
            GetCursorPosition(&x, &y);
            // Always reports success.
            return true;
        };
        h.windowChanged = SetInputWindow;
        // The console repeats held keys and reads the Control keys.
        if (cConsole* console = g_Game->GetConsole())
            console->SetKeyStateHook(
                [](int code) { return g_Input && g_Input->GetState(e_KeyIsDown, code) != 0.f; });
    };
    hooks.destroy = [] {
        if (g_Game) {
            sFrameHooks& h = g_Game->m_Hooks;
            h.poll = nullptr;
            h.cursor = nullptr;
            h.windowChanged = nullptr;
            if (cConsole* console = g_Game->GetConsole()) console->SetKeyStateHook(nullptr);
        }
        // The window and the event hook are cut before DestroyInput, so no SDL event arrives at a
        // destroyed input.
        SetInputWindow(nullptr);
        SetSdlEventHook(nullptr);
        DestroyInput();
    };
    SetServiceHooks(e_svcInput, std::move(hooks));
}

void RegisterSoundService() {
    sServiceHooks hooks;
    hooks.create = [] {
        CreateSoundManager();
        if (!g_Game) return;
        g_Game->m_Hooks.soundPause = [](bool pause) {
            // The focus pause does nothing once the sound manager is gone.
            if (!g_SoundManager) return;
            if (pause)
                g_SoundManager->PauseAll();
            else
                g_SoundManager->ResumeAll();
        };
    };
    hooks.destroy = [] {
        if (g_Game) g_Game->m_Hooks.soundPause = nullptr;
        DestroySoundManager();
    };
    SetServiceHooks(e_svcSound, std::move(hooks));
}

void RegisterFontService() {
    SetServiceHooks(e_svcTextRenderer, {[] {
                                            // Made only if none exists, so running create twice
                                            // neither leaks nor replaces it.
                                            if (g_Game && !g_Game->m_TextRenderer)
                                                g_Game->m_TextRenderer = new cTextRenderer;
                                        },
                                        [] {
                                            if (!g_Game) return;
                                            // Owned by the game. Deleting and nulling it lets a
                                            // later create make a fresh one.
                                            delete g_Game->m_TextRenderer;
                                            g_Game->m_TextRenderer = nullptr;
                                        }});
    SetServiceHooks(e_svcFonts, {[] {
                                     CreateFontManager();
                                     BindFontScriptNames();
                                     InstallConsoleDraw();
                                 },
                                 [] {
                                     // The console stops drawing before the font manager goes.
                                     if (cConsole* console = g_Game ? g_Game->GetConsole() : nullptr)
                                         console->SetDrawHook(nullptr);
                                     DestroyFontManager();
                                 }});
}

}  // namespace vok
