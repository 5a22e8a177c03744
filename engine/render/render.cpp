// Life of the render device: creation, the frame, the lost-device protocol,
// defaults and reports.
#include "engine/render/render.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/base/log.h"
#include "engine/render/gl_common.h"
#include "engine/render/sdl_window.h"

namespace vok {

cRender* theRender = nullptr;

namespace {
const char* const kSender = "cRender";
const char* const kSubSender = "  cRender";
}  // namespace

void CreateRender() {
    if (theRender)
        LogWarning("CreateRender", "Already exist\n");
    else
        theRender = new cRender;
    LogText("CreateRender", "Ok\n");
}

void DestroyRender() {
    delete theRender;
    theRender = nullptr;
    LogText("DestroyRender", "Ok\n");
}

cRender::cRender() : m_Format(new sBufferFormat) {
    LogText(kSender, "Creating...\n");
    LogText(kSubSender, "Using OpenGL\n");
    // The window loads libGL when it is made with a GL context in mind.
    LogText(kSubSender, "Loading libGL.so.1...\n");
}

cRender::~cRender() {
    if (m_Created) LogWarning(kSender, "Destructor. Device not freed!\n");
    for (cRenderBuffer* b : m_VertexBuffers) delete b;
    for (cRenderBuffer* b : m_IndexBuffers) delete b;
    LogText(kSender, "Destroyed.\n");
}

const sBufferFormat& cRender::GetFormat() const { return *m_Format; }

void cRender::SetResetHooks(std::function<void()> beforeReset, std::function<void()> afterReset) {
    m_BeforeReset = std::move(beforeReset);
    m_AfterReset = std::move(afterReset);
}

// The decisions made before the context exists: back-buffer depth from the
// desktop, the depth and stencil buffers it allows, multisampling.
int cRender::CheckFormat() {
    if (!InitVideo()) return e_RenderNoApi;
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) return e_RenderNoDisplayMode;
    m_BackBuffer16 = SDL_BYTESPERPIXEL(desktop.format) * 8 != 32;
    sBufferFormat& f = *m_Format;
    if (m_BackBuffer16) f.stencilBuffer = false;
    if (f.multisample != 0 && f.multisample != 4) f.multisample = 2;
    LogText(kSubSender, "Fill GL context attributes. Ok\n");
    return e_RenderOk;
}

int cRender::CreateContext() {
    for (int attempt = 0; attempt < 3; ++attempt) {
        LogText(kSubSender, "Attempt #%i to create OpenGL context\n", attempt);
        if (m_Window->CreateContext(attempt)) return e_RenderOk;
    }
    LogError(kSender, "Was not able to create OpenGL context\n");
    return e_RenderNoDevice;
}

int cRender::Init(cSdlWindow& window, const sBufferFormat& format) {
    LogText(kSender, "Initializing...\n");
    if (m_Created) Free();
    *m_Format = format;
    m_Window = &window;
    int result = CheckFormat();
    if (result != e_RenderOk) return result;
    result = CreateContext();
    if (result != e_RenderOk) return result;

    // What the context really got decides what the device copy promises.
    sBufferFormat& f = *m_Format;
    int depth = 0, stencil = 0, samples = 0;
    m_Window->GetContextFormat(&depth, &stencil, &samples, nullptr);
    m_ScreenDepthBits = depth;
    m_ScreenStencilBits = stencil;
    if (f.stencilBuffer && stencil < 8) {
        LogWarning(kSender, "Device does not support stencilbuffer, disabling stencil buffer.\n");
        f.stencilBuffer = false;
    }
    if (depth == 0) f.depthBuffer = f.stencilBuffer = false;
    if (f.multisample && samples == 0) {
        LogWarning(kSender, "Anti aliasing disabled because hardware/driver lacks necessary caps.\n");
        f.multisample = 0;
    }
    m_Multisample = f.multisample != 0;
    m_Window->SetSwapInterval(f.vsync);

    if (glGetString(GL_VERSION)) {
        LogText(kSubSender, "Get OpenGL caps. Ok\n");
    } else {
        LogWarning(kSender, "Can't get OpenGL caps\n");
    }
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &m_MaxTextureSize);
    m_MaxAnisotropy = 1;
    if (SDL_GL_ExtensionSupported("GL_EXT_texture_filter_anisotropic")) {
        float a = 1;
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &a);
        m_MaxAnisotropy = std::max(1, static_cast<int>(a));
    }
    glGetError();

    m_Created = true;
    int w = 0, h = 0;
    m_Window->GetClientSize(&w, &h);
    SetViewportSize(w, h);
    RecreateDepthStencil();
    LogText(kSubSender, "Change viewport. Ok\n");
    SetHardwareDefaults();
    RestoreBuffers();
    return e_RenderOk;
}

void cRender::Free() {
    if (m_Created) {
        if (m_TargetFbo) SetRenderTarget(nullptr);
        SaveBuffers();
        if (m_TargetDepth) glDeleteRenderbuffers(1, &m_TargetDepth);
        m_TargetDepth = 0;
        m_Window->DeleteContext();
    }
    m_Created = false;
    m_VertexBuffer = m_IndexBuffer = nullptr;
    m_BoundArray = m_BoundElement = 0;
    m_Viewport = sViewport();
    LogText(kSender, "Render is Free\n");
}

namespace {

// Where the picture goes in a client area of that size (all of it, or the
// full-screen picture fitted in).
sViewport FittedView(const cSdlWindow* window, int width, int height) {
    sViewport v{0, 0, width, height};
    if (window) window->FitView(width, height, &v.x, &v.y, &v.width, &v.height);
    return v;
}

}  // namespace

void cRender::SetViewportSize(int width, int height) {
    if (height <= 0) height = 1;
    m_Viewport = FittedView(m_Window, width, height);
    if (!m_Created || m_TargetFbo) return;
    glViewport(m_Viewport.x, m_Viewport.y, m_Viewport.width, m_Viewport.height);
    SendProjection();
}

// A depth (and stencil) surface of the buffer format's kind, or with the
// screen's own depth bits (which a copy of depth between the two needs);
// 0 when the format has neither or GL refuses it.
unsigned cRender::CreateDepthSurface(int width, int height, bool likeScreen) {
    const sBufferFormat& f = *m_Format;
    if (!f.depthBuffer && !f.stencilBuffer) return 0;
    GLenum format =
        f.stencilBuffer ? GL_DEPTH24_STENCIL8 : m_BackBuffer16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24;
    if (likeScreen) {
        if (m_ScreenDepthBits == 16) format = GL_DEPTH_COMPONENT16;
        else if (m_ScreenDepthBits == 24) format = m_ScreenStencilBits >= 8 ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT24;
        else if (m_ScreenDepthBits == 32) format = GL_DEPTH_COMPONENT32;
        else return 0;
    }
    glGetError();
    GLuint name = 0;
    glGenRenderbuffers(1, &name);
    glBindRenderbuffer(GL_RENDERBUFFER, name);
    glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    if (glGetError() == GL_NO_ERROR) return name;
    glDeleteRenderbuffers(1, &name);
    return 0;
}

// The depth surface used with render-target textures. GL always needs one of
// its own; the log says which surface the chosen format stands for.
void cRender::RecreateDepthStencil() {
    if (m_TargetDepth) glDeleteRenderbuffers(1, &m_TargetDepth);
    m_TargetDepth = 0;
    const sBufferFormat& f = *m_Format;
    if (!f.depthBuffer && !f.stencilBuffer) {
        LogText(kSubSender, "Depth&stencil surface not used\n");
        return;
    }
    m_TargetDepthWidth = std::max(1, m_Viewport.width);
    m_TargetDepthHeight = std::max(1, m_Viewport.height);
    m_TargetDepth = CreateDepthSurface(m_TargetDepthWidth, m_TargetDepthHeight, false);
    const bool ok = m_TargetDepth != 0;
    if (m_BackBuffer16) {
        if (ok) LogText(kSubSender, "Recreate depth&stencil. Create own 16bit surface. Ok\n");
        else LogWarning(kSender, "Recreate depth&stencil. Can't create 16bit depth&stencil surface\n");
    } else if (m_Multisample) {
        if (ok) LogText(kSubSender, "Recreate depth&stencil. Create own 32bit surface. Ok\n");
        else LogWarning(kSender, "Recreate depth&stencil. Can't create 32bit depth&stencil surface\n");
    } else {
        if (ok) LogText(kSubSender, "Recreate depth&stencil. Get backbuffer surface. Ok\n");
        else LogWarning(kSender, "Recreate depth&stencil. Can't get depth&stencil surface\n");
    }
}

void cRender::SetHardwareDefaults() {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Triangles that appear clockwise on the screen are culled.
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
    m_Culling = true;
    glDisable(GL_DEPTH_TEST);
    m_DepthTest = false;
    m_ScenePass = false;
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    m_DepthWrite = true;
    glClearDepth(1.0);
    glDisable(GL_LIGHTING);
    m_Lighting = false;
    // No global ambient light (GL's default is 0.2).
    const float black[4] = {0, 0, 0, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    glShadeModel(GL_SMOOTH);
    glDisable(GL_NORMALIZE);
    glDisable(GL_FOG);
    glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
    glDisable(GL_COLOR_MATERIAL);
    glBlendEquation(GL_FUNC_ADD);
    if (m_Multisample) glEnable(GL_MULTISAMPLE);
    else glDisable(GL_MULTISAMPLE);
    for (int unit = 3; unit >= 0; --unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        gl::DisableTexturing();
        glBindTexture(GL_TEXTURE_2D, 0);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        m_UnitEnabled[unit] = false;
    }
    m_ActiveUnit = 0;
    glMatrixMode(GL_MODELVIEW);
    glColor4f(1, 1, 1, 1);
    glViewport(m_Viewport.x, m_Viewport.y, m_Viewport.width, m_Viewport.height);
    LogText(kSubSender, "Set hardware defaults - ok\n");
    SetSoftwareDefaults();
}

void cRender::SetSoftwareDefaults() {
    m_VertexFormat = sVertexFormat();
    for (int i = 0; i < 4; ++i) glDisable(GL_LIGHT0 + i);
    m_LightMask = 0;
    SetColor(1, 1, 1, 1);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    m_VertexBuffer = m_IndexBuffer = nullptr;
    m_BaseVertex = 0;
    m_ArraysDirty = true;
    BindArrayBuffer(0);
    BindElementBuffer(0);
    m_Projection = m_View = m_World = mat4();
    SendProjection();
    SendModelView();
    glDisable(GL_ALPHA_TEST);
    m_AlphaFunc = 0;
    m_AlphaRef = 0;
    glDisable(GL_BLEND);
    m_Blend = false;
    m_BlendSrc = m_BlendDst = 0;
    m_Stage = 0;
    for (sStage& s : m_Stages) s = sStage();
    m_ClearColor = 0;
    glClearColor(0, 0, 0, 0);
    m_StencilClear = 0;
    glClearStencil(0);
    LogText(kSubSender, "Set software defaults - ok\n");
}

int cRender::Begin() {
    m_Frame = sFrameStats();
    if (!m_Created) return e_RenderNoDevice;
    if (m_Viewport.width == 0 || m_Viewport.height == 0) {
        LogWarning(kSender, "Begin. Empty context rect\n");
        return e_RenderNotDrawn;
    }
    if (m_Lost) {
        SDL_Delay(100);
        // A GL context is not lost with a display change; the reset is still
        // carried out once so that everything tied to the display (render
        // targets, their depth surface, states) is made anew.
        if (!m_LostReported) {
            LogText(kSender, "Begin. Display changed, resetting the device\n");
            if (!ResetDevice()) return e_RenderNotDrawn;
            m_LostReported = true;
            return e_RenderNotDrawn;
        }
        m_Lost = false;
        m_LostReported = false;
    }
    if (m_DepthTest) glDisable(GL_DEPTH_TEST);
    m_DepthTest = false;
    m_ScenePass = false;
    return e_RenderOk;
}

bool cRender::ResetDevice() {
    if (m_TargetFbo) SetRenderTarget(nullptr);
    if (m_TargetDepth) glDeleteRenderbuffers(1, &m_TargetDepth);
    m_TargetDepth = 0;
    if (m_BeforeReset) m_BeforeReset();
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) m_BackBuffer16 = SDL_BYTESPERPIXEL(desktop.format) * 8 != 32;
    int w = 0, h = 0;
    m_Window->GetClientSize(&w, &h);
    if (w > 0 && h > 0) m_Viewport = FittedView(m_Window, w, h);
    SetHardwareDefaults();
    RecreateDepthStencil();
    if (m_AfterReset) m_AfterReset();
    return true;
}

void cRender::End() { m_LastFrame = m_Frame; }

void cRender::SwapBuffers() {
    if (!m_Created) return;
    // Only a swap that presents also hands the frame to the driver. Without
    // a window system (SDL's offscreen driver) the surface is an EGL pbuffer,
    // whose swap does nothing at all: a software rasteriser would then keep
    // binning frame after frame and draw them all at the next read-back or at
    // shutdown, long after the loop has moved on.
    glFlush();
    m_Window->SwapWindow();
}

void cRender::SetClearColor(float r, float g, float b, float a) {
    auto channel = [](float v) { return static_cast<uint32_t>(static_cast<uint8_t>(static_cast<int>(v * 255))); };
    const uint32_t c = channel(a) << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
    if (c == m_ClearColor) return;
    m_ClearColor = c;
    if (!m_Created) return;
    glClearColor((c >> 16 & 255) / 255.f, (c >> 8 & 255) / 255.f, (c & 255) / 255.f, (c >> 24) / 255.f);
    Count();
}

void cRender::Clear(int flags) {
    if (!m_Created) return;
    GLbitfield mask = 0;
    if (flags & e_ClearColor) mask |= GL_COLOR_BUFFER_BIT;
    if ((flags & e_ClearDepth) && m_Format->depthBuffer) mask |= GL_DEPTH_BUFFER_BIT;
    if ((flags & e_ClearStencil) && m_Format->stencilBuffer) mask |= GL_STENCIL_BUFFER_BIT;
    if (!mask) return;
    // A clear reaches the whole buffer whatever the depth-write state is.
    if (!m_DepthWrite) glDepthMask(GL_TRUE);
    glClear(mask);
    if (!m_DepthWrite) glDepthMask(GL_FALSE);
}

void cRender::BeginScenePass() {
    m_ScenePass = true;
    if (!m_Created || !m_Format->depthBuffer) return;
    glEnable(GL_DEPTH_TEST);
    m_DepthTest = true;
}

void cRender::EndScenePass() {
    m_ScenePass = false;
    if (!m_Created) return;
    glDisable(GL_DEPTH_TEST);
    m_DepthTest = false;
}

std::unique_ptr<uint8_t[]> cRender::ReadFrontBuffer(sViewport* rect) {
    if (!m_Created) return nullptr;
    SDL_Rect screen;
    if (SDL_GetDisplayBounds(0, &screen) != 0) return nullptr;
    int wx = 0, wy = 0, ww = 0, wh = 0;
    m_Window->GetPosition(&wx, &wy);
    m_Window->GetClientSize(&ww, &wh);
    const int x = std::max(wx, screen.x), y = std::max(wy, screen.y);
    const int w = std::max(0, std::min(wx + ww, screen.x + screen.w) - x);
    const int h = std::max(0, std::min(wy + wh, screen.y + screen.h) - y);
    std::unique_ptr<uint8_t[]> pixels(new uint8_t[static_cast<size_t>(w) * h * 3 + 1]);
    if (w > 0 && h > 0) {
        // The back buffer still holds the frame: under some X servers the
        // front buffer reads back black.
        if (m_TargetFbo) glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        glGetError();
        // GL rows run bottom-up: the first row read is the bottom one.
        glReadPixels(x - wx, wh - (y - wy) - h, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.get());
        if (m_TargetFbo) glBindFramebuffer(GL_FRAMEBUFFER, m_TargetFbo);
        if (glGetError() != GL_NO_ERROR) return nullptr;
    }
    if (rect) *rect = {x, y, w, h};
    return pixels;
}

void cRender::DumpCaps() {
    LogPrint("OpenGL:\n");
    LogPrint("  Specifics:\n");
    LogPrint("    MaxTextureWidth = %i, MaxTextureHeight = %i\n", m_MaxTextureSize, m_MaxTextureSize);
    LogPrint("    MaxAnisotropy = %i\n", m_MaxAnisotropy);
}

}  // namespace vok
