// The engine's one window and its GL context, over SDL2.
//
// The application object creates the window (windowed or full screen) with
// the buffer format chosen at start-up; the render device (render.h) then
// makes the GL context on it with cRender::Init and releases it with Free.
// The "Buffer Format" dialog edits the process-wide format record before
// start-up. Display modes and gamma are in display.h.
//
//   cSdlWindow window;
//   if (!window.Create("Title", 800, 600, true, BufferFormat())) ...   // logs as cGame
//   window.Show();
//   theRender->Init(window, BufferFormat());
//   ...
//   theRender->Free();
//   window.Destroy();                                               // flushes events
//
// SDL's video subsystem is started by Create when nobody started it before.
#pragma once

#include <string>

struct SDL_Window;

namespace vok {

// The buffer format: what the back buffer, depth and stencil buffers,
// multisampling and presentation should be. Not saved anywhere.
struct sBufferFormat {
    int colorBits = 32;
    bool depthBuffer = true;
    bool stencilBuffer = false;
    int multisample = 0;  // 0, 2 or 4
    bool vsync = false;
};

// The process-wide record, edited only by the dialog.
sBufferFormat& BufferFormat();

// The choices of the "Buffer Format" dialog, in the order it asks.
struct sBufferFormatAnswers {
    int colorButton = 1;        // 0 "16 bit", 1 "32 bit"
    int multisampleButton = 0;  // 0 "  x0", 1 "  x2", 2 "  x4"; -1 none
    bool depth = true, stencil = false, vsync = false;
    bool accepted = false;      // OK (false: Cancel, Esc or closed)
};
// Stores the answers into `format` when accepted; returns whether it did.
bool ApplyBufferFormatAnswers(const sBufferFormatAnswers& answers, sBufferFormat& format);
// Shows the dialog (a short chain of message boxes) opening with the
// defaults; OK stores into `format`, Cancel stores nothing. `renderKind`
// names the renderer in the summary (2: "OpenGL").
bool ShowBufferFormatDialog(sBufferFormat& format, int renderKind);

// Makes sure SDL's video subsystem runs; logs the video driver once.
bool InitVideo();

class cSdlWindow {
public:
    cSdlWindow() = default;
    ~cSdlWindow();
    cSdlWindow(const cSdlWindow&) = delete;
    cSdlWindow& operator=(const cSdlWindow&) = delete;

    // Creates the window, hidden, with the GL buffer attributes derived from
    // `format` (colour 8-8-8-8 or 5-6-5 by colorBits; depth 24 + stencil 8,
    // depth 16, or none; multisample). Windowed: not resizable, placed by the
    // system; full screen: the whole desktop, borderless, without changing
    // the monitor's mode; width x height is then the render size, drawn
    // scaled into the middle of the screen with its aspect kept. Logs "CreateWindowEx failed!"
    // or "CreateWindowEx... Ok" (sender "cGame").
    bool Create(const std::string& title, int width, int height, bool windowed, const sBufferFormat& format);
    // Deletes the context, destroys the window, then empties the event queue
    // so that nothing the old window left behind reaches the new one.
    void Destroy();
    bool IsCreated() const { return m_Window != nullptr; }
    bool IsWindowed() const { return m_Windowed; }
    void Show();
    void SetTitle(const std::string& title);

    // Client size in pixels (the whole screen in full screen); 0 x 0
    // without a window.
    void GetClientSize(int* width, int* height) const;
    // The size the game draws at: the client size in a window, the size
    // asked for in full screen.
    void GetRenderSize(int* width, int* height) const;
    // Where the picture goes in a client area of that size: all of it in a
    // window; in full screen the render size scaled to fit, aspect kept,
    // centred (x, y from the bottom left, as the device counts).
    void FitView(int clientWidth, int clientHeight, int* x, int* y, int* width, int* height) const;
    void GetPosition(int* x, int* y) const;
    // Frame thickness around the client area (0 until a window manager maps it).
    void GetBorders(int* left, int* top, int* right, int* bottom) const;
    // Moves and sizes the window (client size) and raises it.
    void Place(int x, int y, int width, int height);
    void SetFullscreen(bool fullscreen);

    // The GL context, made by the render device. Attempt 0 uses the window as
    // created; attempt 1 re-creates it without multisampling; attempt 2 with
    // the least format (16-bit depth, no stencil, no multisampling).
    bool CreateContext(int attempt);
    void DeleteContext();
    bool HasContext() const { return m_Context != nullptr; }
    void SetSwapInterval(bool vsync);
    void SwapWindow();
    // What the context really got (bits of depth, stencil and samples).
    void GetContextFormat(int* depth, int* stencil, int* samples, int* colorBits) const;

    SDL_Window* Handle() const { return m_Window; }

private:
    bool Open(const sBufferFormat& format);
    void Close();

    SDL_Window* m_Window = nullptr;
    void* m_Context = nullptr;
    std::string m_Title;
    int m_Width = 0, m_Height = 0;
    bool m_Windowed = true;
    sBufferFormat m_Format;
};

}  // namespace vok
