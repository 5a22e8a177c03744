// The window of the application object: creation and re-creation (windowed
// or full screen) together with the render device, display modes, client
// size, gamma, activation, and the render device's part in the frame.
#include "engine/core/window.h"

#include <SDL.h>

#include <utility>
#include <vector>

#include "engine/base/cp1251.h"
#include "engine/base/log.h"
#include "engine/core/game.h"
#include "engine/core/screenshot.h"
#include "engine/render/buffers.h"
#include "engine/render/display.h"
#include "engine/render/render.h"
#include "engine/render/sdl_window.h"

namespace vok {

namespace {

const char* const kSender = "cGame";
// Largest window the player can make (the window system may offer more).
constexpr int kMaxWindowSize = 2048;
// The window the game starts in; also where a refused display falls back.
constexpr int kFallbackWidth = 800;
constexpr int kFallbackHeight = 600;
// The gammas a player can sensibly choose.
constexpr float kMinGamma = 0.2f;
constexpr float kMaxGamma = 5.f;

intptr_t PackSize(int w, int h) { return static_cast<intptr_t>((w & 0xFFFF) | ((h & 0xFFFF) << 16)); }

void ShowGuiScreen() {
    if (!g_Game || !g_Game->m_Hooks.guiScreenRect || !theRender) return;
    const sViewport& v = theRender->GetViewport();
    g_Game->m_Hooks.guiScreenRect(v.x, v.y, v.width, v.height);
}

// The overlay pass: the virtual screen spread over the viewport, origin at
// the bottom left, y up. GL samples pixel centres at half coordinates, so the
// half-pixel shift other devices need to line texels up with pixels would
// blur here: the view stays the identity.
// Nothing in 2D is culled or depth tested: quads are drawn in order, each over
// the last, even when a widget opens the pass from inside the 3D pass (the
// loading and splash screens do), where the depth test would hide every quad
// after the first at the same depth.
void BeginOverlay(float width, float height) {
    theRender->SetTransform(e_TransformProjection, mat4::Ortho(0, width, 0, height, -10, 10));
    theRender->Disable(e_Culling | e_DepthTest);
    theRender->SetTransform(e_TransformView, mat4());
    theRender->SetTransform(e_TransformWorld, mat4());
    theRender->Disable(e_Lighting);
    theRender->SetVertexFormat(sVertexFormat::Overlay());
}

void EndOverlay() {
    theRender->SetVertexFormat(sVertexFormat());
    theRender->Enable(e_Culling);
    theRender->Enable(e_Lighting);
    if (theRender->InScenePass()) theRender->Enable(e_DepthTest);
}

void ClearToBlack() {
    theRender->SetClearColor(0, 0, 0, 0);
    theRender->Clear(e_ClearColor);
}

void InstallRenderHooks(sFrameHooks& h) {
    h.begin = [] { return theRender->Begin(); };
    h.clear = ClearToBlack;
    h.beginScene = [] { theRender->BeginScenePass(); };
    h.endScene = [] { theRender->EndScenePass(); };
    h.beginOverlay = BeginOverlay;
    h.endOverlay = EndOverlay;
    h.end = [] { theRender->End(); };
    h.swap = [] { theRender->SwapBuffers(); };
    h.resize = [](int width, int height) {
        theRender->SetViewportSize(width, height);
        ShowGuiScreen();
    };
    h.displayChanged = [] { theRender->MarkLost(); };
    h.screenshot = [] { Shot(); };
}

void RemoveRenderHooks(sFrameHooks& h) {
    h.begin = nullptr;
    h.clear = nullptr;
    h.beginScene = h.endScene = nullptr;
    h.beginOverlay = nullptr;
    h.endOverlay = h.end = h.swap = h.displayChanged = h.screenshot = nullptr;
    h.resize = nullptr;
}

}  // namespace

void RegisterRenderServices() {
    SetServiceHooks(e_svcRender, {[] {
                                      CreateRender();
                                      if (g_Game) InstallRenderHooks(g_Game->m_Hooks);
                                  },
                                  [] {
                                      if (g_Game) RemoveRenderHooks(g_Game->m_Hooks);
                                      DestroyRender();
                                  }});
    SetServiceHooks(e_svcBuffers, {CreateBufferManager, DestroyBufferManager});
}

// ---------------------------------------------------------------------------
// Window

bool cGame::CreateWindow(int width, int height, int /*bits: the desktop's depth is used*/, bool windowed) {
    LogText(kSender, "CreateWindow Started...\n");
    m_Windowed = windowed;
    sBufferFormat format = m_Format;
    format.colorBits = DeviceColorBits();
    if (!m_Window->Create(Utf8FromCp1251(m_Title), width, height, windowed, format)) return false;
    SDL_SetWindowMaximumSize(m_Window->Handle(), kMaxWindowSize, kMaxWindowSize);
    // Full screen covers the desktop in the mode it is in: the monitor is
    // never switched behind the player's back, and the size asked for is the
    // size the game draws at, scaled to the screen.
    if (windowed) {
        RestoreDisplayMode();
        PlaceWindow(width, height);
    } else {
        LogText(kSender, "Full screen over the desktop, drawn at %ix%i\n", width, height);
    }
    m_Window->Show();
    // The window system reports no size when a window first shows; the
    // device and the GUI learn it here as from any later resize.
    int w = 0, h = 0;
    m_Window->GetClientSize(&w, &h);
    HandleMessage({e_msgSize, 0, PackSize(w, h)});
    LogText(kSender, "Resizing and Updating Window... Ok\n");
    if (!CreateDevice()) return false;
    OnWindowActivated(m_Active);
    if (m_Hooks.windowChanged) m_Hooks.windowChanged(m_Window->Handle());
    ShowGuiScreen();
    LogText(kSender, "Resizing GUI... Ok\n");
    return true;
}

// The back buffer follows the display, not the colour depth asked for: the
// desktop's, in a window and in full screen alike.
int cGame::DeviceColorBits() const {
    const sDisplayMode& mode = m_Display->StartMode();
    return mode.bits ? static_cast<int>(mode.bits) : m_Format.colorBits;
}

bool cGame::CreateDevice() {
    sBufferFormat format = m_Format;
    int bits = 0;
    GetDisplayMode(nullptr, nullptr, &bits);
    if (bits) format.colorBits = bits;
    if (!theRender) {
        LogError(kSender, "No render device to initialise\n");
        return false;
    }
    if (theRender->Init(*m_Window, format) != e_RenderOk) {
        if (m_Hooks.releaseDevice) m_Hooks.releaseDevice();
        theRender->Free();
        return false;
    }
    if (m_Hooks.restoreDevice) m_Hooks.restoreDevice();
    return true;
}

void cGame::DestroyWindow() {
    if (m_Hooks.releaseDevice) m_Hooks.releaseDevice();
    if (theRender) theRender->Free();
    if (m_Hooks.windowChanged) m_Hooks.windowChanged(nullptr);
    m_Window->Destroy();
    LogText(kSender, "DestroyWindow... Ok\n");
    // Whatever the old window left in the queue (a close, a quit) must not
    // end the program when the window is made again.
    m_Posted.clear();
    if (m_Pump) m_Pump->Flush();
    LogText(kSender, "Clear message's queue... Ok\n");
}

bool cGame::SetDisplay(bool windowed, int width, int height, int bits) {
    int w = 0, h = 0, modeBits = 0;
    GetClientSize(&w, &h);
    GetDisplayMode(nullptr, nullptr, &modeBits);
    const bool recreate =
        windowed != m_Windowed || width != w || height != h || (bits != 0 && bits != modeBits);
    if (!recreate) return true;
    const bool wasWindowed = m_Windowed;
    DestroyWindow();
    if (CreateWindow(width, height, bits, windowed)) return true;
    // A mode the system refuses must not leave the game without a window:
    // back to the one that worked, or to the start-up window.
    LogWarning(kSender, "SetDisplay: %ix%i refused, going back to %ix%i\n", width, height, w, h);
    DestroyWindow();
    if (w > 0 && h > 0 && CreateWindow(w, h, 0, wasWindowed)) return true;
    DestroyWindow();
    CreateWindow(kFallbackWidth, kFallbackHeight, 0, true);
    return true;
}

void cGame::GetClientSize(int* width, int* height) const {
    int w = 0, h = 0;
    m_Window->GetRenderSize(&w, &h);
    if ((w == 0 || h == 0) && theRender) {
        w = theRender->GetViewport().width;
        h = theRender->GetViewport().height;
    }
    if (width) *width = w;
    if (height) *height = h;
}

// Full screen gives the display back while the game is in the background;
// the system cursor is hidden over the game (it draws its own).
void cGame::OnWindowActivated(bool active) {
    SDL_ShowCursor(active ? SDL_DISABLE : SDL_ENABLE);
    SDL_Window* window = m_Window->Handle();
    if (m_Windowed || !window) return;
    // Leaving a full-screen window minimised returns the desktop mode, and
    // restoring it switches the display back to the game's mode.
    if (active)
        SDL_RestoreWindow(window);
    else
        SDL_MinimizeWindow(window);
}

// ---------------------------------------------------------------------------
// Display modes and gamma

float cGame::GetGamma() const { return m_Gamma > 0.f ? m_Gamma : vok::GetGamma(m_Window.get()); }

// A gamma of no use (0, negative, not a number, absurdly high: a console
// typo) would leave the screen black or white, and the settings would bring
// it back at every start: it is refused.
void cGame::SetGamma(float gamma) {
    if (!(gamma >= kMinGamma && gamma <= kMaxGamma)) {
        LogWarning(kSender, "SetGamma: gamma %g refused\n", static_cast<double>(gamma));
        return;
    }
    m_Gamma = gamma;
    vok::SetGamma(m_Window.get(), gamma);
}

void cGame::EnumDisplayModes() {
    m_Display->EnumDisplayModes();
    // Some drivers list a mode of no size (SDL's offscreen driver does); a
    // full-screen request must never be matched to it.
    std::vector<sDisplayMode> modes;
    for (const sDisplayMode& mode : m_Display->GetModes())
        if (mode.width > 0 && mode.height > 0) modes.push_back(mode);
    m_Display->SetModes(std::move(modes));
}

bool cGame::FindDisplayMode(int* width, int* height, int* bits, int* refresh) const {
    sDisplayMode mode;
    mode.width = static_cast<uint32_t>(*width);
    mode.height = static_cast<uint32_t>(*height);
    mode.bits = static_cast<uint32_t>(*bits);
    mode.refresh = static_cast<uint32_t>(*refresh);
    if (!m_Display->FindDisplayMode(mode)) return false;
    *width = static_cast<int>(mode.width);
    *height = static_cast<int>(mode.height);
    *bits = static_cast<int>(mode.bits);
    *refresh = static_cast<int>(mode.refresh);
    return true;
}

void cGame::ChangeDisplayMode(int width, int height, int bits) {
    m_Display->ChangeDisplayMode(m_Window.get(), width, height, bits);
}

void cGame::RestoreDisplayMode() { m_Display->RestoreDisplayMode(m_Window.get()); }

void cGame::GetDisplayMode(int* width, int* height, int* bits) const {
    m_Display->GetDisplayMode(width, height, bits);
}

void cGame::DumpDisplayModes() const { m_Display->DumpDisplayModes(); }

void cGame::PlaceWindow(int width, int height) { m_Display->PlaceWindow(*m_Window, width, height); }

}  // namespace vok
