#include "engine/render/sdl_window.h"

#include <SDL.h>

#include <cstdint>

#include "engine/base/log.h"

namespace vok {

namespace {

const char* const kSender = "cGame";

// GL buffer attributes from a buffer format. A depth buffer without stencil
// is 16 bits, with stencil 24 + 8; a 16-bit colour format has no alpha and
// never a stencil buffer.
void SetGLAttributes(const sBufferFormat& f) {
    const bool bits16 = f.colorBits == 16;
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, bits16 ? 5 : 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, bits16 ? 6 : 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, bits16 ? 5 : 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, bits16 ? 0 : 8);
    const bool stencil = f.stencilBuffer && !bits16;
    const int depth = stencil ? 24 : (f.depthBuffer || f.stencilBuffer) ? 16 : 0;
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, stencil ? 8 : 0);
    const int samples = f.multisample == 0 ? 0 : f.multisample == 4 ? 4 : 2;
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
}

int AskButtons(const char* title, const char* text, const char* const* labels, int count, int current) {
    SDL_MessageBoxButtonData buttons[4] = {};
    for (int i = 0; i < count; ++i) {
        buttons[i].buttonid = i;
        buttons[i].text = labels[i];
        if (i == current) buttons[i].flags = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    }
    SDL_MessageBoxButtonData cancel = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, -1, "Cancel"};
    buttons[count] = cancel;
    const SDL_MessageBoxData box = {SDL_MESSAGEBOX_INFORMATION, nullptr, title, text, count + 1, buttons, nullptr};
    int answer = -1;
    if (SDL_ShowMessageBox(&box, &answer) != 0) return -1;
    return answer;
}

bool AskYesNo(const char* text, bool current, bool* answer) {
    static const char* const kLabels[] = {"Yes", "No"};
    const int a = AskButtons("Buffer Format", text, kLabels, 2, current ? 0 : 1);
    if (a < 0) return false;
    *answer = a == 0;
    return true;
}

}  // namespace

sBufferFormat& BufferFormat() {
    static sBufferFormat format;
    return format;
}

bool ApplyBufferFormatAnswers(const sBufferFormatAnswers& a, sBufferFormat& format) {
    if (!a.accepted) return false;
    format.colorBits = a.colorButton == 1 ? 32 : 16;
    static const int kSamples[] = {0, 2, 4};
    if (a.multisampleButton >= 0 && a.multisampleButton < 3) format.multisample = kSamples[a.multisampleButton];
    format.depthBuffer = a.depth;
    format.stencilBuffer = a.stencil;
    format.vsync = a.vsync;
    return true;
}

bool ShowBufferFormatDialog(sBufferFormat& format, int renderKind) {
    // The dialog opens with the defaults, whatever the record holds.
    sBufferFormatAnswers a;
    static const char* const kColor[] = {"16 bit", "32 bit"};
    static const char* const kSamples[] = {"  x0", "  x2", "  x4"};
    static const char* const kOk[] = {"OK"};
    a.colorButton = AskButtons("Buffer Format", "Color Depth", kColor, 2, a.colorButton);
    if (a.colorButton < 0) return false;
    a.multisampleButton = AskButtons("Buffer Format", "Multisample", kSamples, 3, a.multisampleButton);
    if (a.multisampleButton < 0) return false;
    if (!AskYesNo("Depth Buffer", a.depth, &a.depth)) return false;
    if (!AskYesNo("Stencil Buffer", a.stencil, &a.stencil)) return false;
    if (!AskYesNo("VSync", a.vsync, &a.vsync)) return false;
    const char* renderer = renderKind == 1 ? "DirectX 8" : renderKind == 2 ? "OpenGL" : "Software";
    const std::string summary = std::string("Renderer: ") + renderer;
    a.accepted = AskButtons("Buffer Format", summary.c_str(), kOk, 1, 0) == 0;
    return ApplyBufferFormatAnswers(a, format);
}

bool InitVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        LogError(kSender, "SDL video: %s\n", SDL_GetError());
        return false;
    }
    LogText(kSender, "Video driver: %s\n", SDL_GetCurrentVideoDriver());
    return true;
}

cSdlWindow::~cSdlWindow() { Close(); }

bool cSdlWindow::Create(const std::string& title, int width, int height, bool windowed,
                        const sBufferFormat& format) {
    Close();
    m_Title = title;
    m_Width = width;
    m_Height = height;
    m_Windowed = windowed;
    m_Format = format;
    if (!InitVideo() || !Open(format)) {
        LogError(kSender, "CreateWindowEx failed!\n");
        return false;
    }
    LogText(kSender, "CreateWindowEx... Ok\n");
    return true;
}

bool cSdlWindow::Open(const sBufferFormat& format) {
    SetGLAttributes(format);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    int x = SDL_WINDOWPOS_UNDEFINED, y = SDL_WINDOWPOS_UNDEFINED;
    if (!m_Windowed) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        x = y = 0;
    }
    m_Window = SDL_CreateWindow(m_Title.c_str(), x, y, m_Width, m_Height, flags);
    if (!m_Window) LogText(kSender, "SDL_CreateWindow: %s\n", SDL_GetError());
    return m_Window != nullptr;
}

void cSdlWindow::Close() {
    DeleteContext();
    if (m_Window) SDL_DestroyWindow(m_Window);
    m_Window = nullptr;
}

void cSdlWindow::Destroy() {
    Close();
    if (SDL_WasInit(SDL_INIT_EVENTS)) {
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
}

void cSdlWindow::Show() {
    if (!m_Window) return;
    SDL_ShowWindow(m_Window);
    SDL_RaiseWindow(m_Window);
}

void cSdlWindow::SetTitle(const std::string& title) {
    m_Title = title;
    if (m_Window) SDL_SetWindowTitle(m_Window, title.c_str());
}

void cSdlWindow::GetClientSize(int* width, int* height) const {
    int w = 0, h = 0;
    if (m_Window) SDL_GL_GetDrawableSize(m_Window, &w, &h);
    if (width) *width = w;
    if (height) *height = h;
}

void cSdlWindow::GetRenderSize(int* width, int* height) const {
    if (m_Windowed) {
        GetClientSize(width, height);
        return;
    }
    if (width) *width = m_Window ? m_Width : 0;
    if (height) *height = m_Window ? m_Height : 0;
}

void cSdlWindow::FitView(int clientWidth, int clientHeight, int* x, int* y, int* width, int* height) const {
    int w = clientWidth, h = clientHeight;
    if (!m_Windowed && m_Width > 0 && m_Height > 0 && clientWidth > 0 && clientHeight > 0) {
        // The wider of the two limits the other: scale by the smaller ratio.
        const int64_t byWidth = static_cast<int64_t>(clientWidth) * m_Height;
        const int64_t byHeight = static_cast<int64_t>(clientHeight) * m_Width;
        if (byWidth > byHeight)
            w = static_cast<int>(byHeight / m_Height);
        else
            h = static_cast<int>(byWidth / m_Width);
    }
    *x = (clientWidth - w) / 2;
    *y = (clientHeight - h) / 2;
    *width = w;
    *height = h;
}

void cSdlWindow::GetPosition(int* x, int* y) const {
    int px = 0, py = 0;
    if (m_Window) SDL_GetWindowPosition(m_Window, &px, &py);
    if (x) *x = px;
    if (y) *y = py;
}

void cSdlWindow::GetBorders(int* left, int* top, int* right, int* bottom) const {
    int t = 0, l = 0, b = 0, r = 0;
    if (m_Window && m_Windowed && SDL_GetWindowBordersSize(m_Window, &t, &l, &b, &r) != 0) t = l = b = r = 0;
    if (left) *left = l;
    if (top) *top = t;
    if (right) *right = r;
    if (bottom) *bottom = b;
}

void cSdlWindow::Place(int x, int y, int width, int height) {
    if (!m_Window) return;
    SDL_SetWindowSize(m_Window, width, height);
    SDL_SetWindowPosition(m_Window, x, y);
    SDL_RaiseWindow(m_Window);
    m_Width = width;
    m_Height = height;
}

void cSdlWindow::SetFullscreen(bool fullscreen) {
    m_Windowed = !fullscreen;
    if (m_Window) SDL_SetWindowFullscreen(m_Window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool cSdlWindow::CreateContext(int attempt) {
    DeleteContext();
    if (attempt > 0) {
        // The pixel format is fixed when the window is made: a lesser format
        // needs a new window.
        sBufferFormat lesser = m_Format;
        lesser.multisample = 0;
        if (attempt > 1) {
            lesser.stencilBuffer = false;
            lesser.depthBuffer = m_Format.depthBuffer || m_Format.stencilBuffer;
        }
        const bool shown = m_Window && (SDL_GetWindowFlags(m_Window) & SDL_WINDOW_SHOWN);
        Close();
        if (!Open(lesser)) return false;
        m_Format = lesser;
        if (shown) Show();
    }
    if (!m_Window) return false;
    m_Context = SDL_GL_CreateContext(m_Window);
    if (!m_Context) {
        LogText(kSender, "SDL_GL_CreateContext: %s\n", SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(m_Window, m_Context);
    return true;
}

void cSdlWindow::DeleteContext() {
    if (!m_Context) return;
    SDL_GL_MakeCurrent(m_Window, nullptr);
    SDL_GL_DeleteContext(m_Context);
    m_Context = nullptr;
}

void cSdlWindow::SetSwapInterval(bool vsync) {
    if (m_Context) SDL_GL_SetSwapInterval(vsync ? 1 : 0);  // refused under some drivers: no matter
}

void cSdlWindow::SwapWindow() {
    if (m_Window && m_Context) SDL_GL_SwapWindow(m_Window);
}

void cSdlWindow::GetContextFormat(int* depth, int* stencil, int* samples, int* colorBits) const {
    int d = 0, s = 0, ms = 0, r = 0, g = 0, b = 0, a = 0;
    if (m_Context) {
        SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &d);
        SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &s);
        SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &ms);
        SDL_GL_GetAttribute(SDL_GL_RED_SIZE, &r);
        SDL_GL_GetAttribute(SDL_GL_GREEN_SIZE, &g);
        SDL_GL_GetAttribute(SDL_GL_BLUE_SIZE, &b);
        SDL_GL_GetAttribute(SDL_GL_ALPHA_SIZE, &a);
    }
    if (depth) *depth = d;
    if (stencil) *stencil = s;
    if (samples) *samples = ms;
    if (colorBits) *colorBits = r + g + b + a;
}

}  // namespace vok
