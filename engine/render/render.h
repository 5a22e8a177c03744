// The render device: the engine's one drawing device, over OpenGL 2.1
// (compatibility profile, fixed-function pipeline).
//
// One global instance, made by CreateRender and deleted by DestroyRender;
// everything else in the program draws only through it. The device is
// initialised on a window (sdl_window.h) with a buffer format, keeps a cache of
// render states so that a repeated setting costs no GL call, keeps the current
// transforms, counts what each frame draws, and owns every vertex and index
// buffer so that their contents survive Free and the next Init (window
// re-creation). Callers speak in the device's own codes (below); the mapping
// onto GL lives in the .cpp files of this folder only, and no caller needs a GL
// or SDL header.
//
//   CreateRender();
//   theRender->Init(window, format);            // 0 = ready
//   if (theRender->Begin() == 0) {
//       theRender->Clear(e_ClearColor | e_ClearDepth);
//       theRender->BeginScenePass();            // 3D: depth test on
//       ... SetTransform / SetLight / SetTexture / DrawPrimitives ...
//       theRender->EndScenePass();              // 2D passes: depth test off
//       theRender->End();
//   }
//   theRender->SwapBuffers();
//
// Conventions: matrices are engine matrices (row vectors, depth -1..1);
// colours are 32-bit ARGB (0xAARRGGBB, bytes B, G, R, A in memory); texture
// rows are stored bottom-up (row 0 is the bottom of the picture, v = 0).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/vmath.h"

namespace vok {

class cSdlWindow;
struct sBufferFormat;

// Results of Init and Begin.
enum : int {
    e_RenderOk = 0,
    e_RenderNoDisplayMode = 1,
    e_RenderNoApi = 2,
    e_RenderNoDevice = 3,
    e_RenderLost = 5,
    e_RenderNotDrawn = 6,
};

// Primitive kinds.
enum : int {
    e_PointList = 0,
    e_LineList = 1,
    e_LineStrip = 2,
    e_TriangleList = 3,
    e_TriangleStrip = 4,
    e_TriangleFan = 5,
};

// Comparisons (alpha test, depth): 1 never ... 8 always.
enum : int {
    e_CmpNever = 1,
    e_CmpLess,
    e_CmpEqual,
    e_CmpLessEqual,
    e_CmpGreater,
    e_CmpNotEqual,
    e_CmpGreaterEqual,
    e_CmpAlways,
};

// Blend factors.
enum : int {
    e_BlendZero = 1,
    e_BlendOne,
    e_BlendSrcColor,
    e_BlendInvSrcColor,
    e_BlendSrcAlpha,
    e_BlendInvSrcAlpha,
    e_BlendDestAlpha,
    e_BlendInvDestAlpha,
    e_BlendDestColor,
    e_BlendInvDestColor,
    e_BlendSrcAlphaSat,
};

// Enable and Disable flags.
enum : int { e_Culling = 2, e_DepthTest = 4, e_DepthWrite = 8, e_Lighting = 16 };

// Clear flags.
enum : int { e_ClearColor = 1, e_ClearDepth = 2, e_ClearStencil = 4 };

// Transform kinds; the texture transform addresses the current stage.
enum : int { e_TransformProjection = 0, e_TransformView = 1, e_TransformWorld = 2, e_TransformTexture = 3 };

// Texture filter kinds (a property of each texture). Kinds 2 to 5 have a
// full mipmap chain, 0 and 1 a single level.
enum : int {
    e_FilterNearest = 0,
    e_FilterBilinear,
    e_FilterMipNearest,
    e_FilterTrilinear,
    e_FilterAnisoMipNearest,
    e_FilterAnisoTrilinear,
};

// Texture address modes.
enum : int { e_AddressRepeat = 1, e_AddressClamp = 3 };

// Pixel kinds of device textures. Uncompressed rows are tightly packed and
// bottom-up; 4 and 5 byte pixels are stored B, G, R, (A) as GetRenderKind 2
// promises; kind 3 (5-6-5) is made only for render targets.
enum : int {
    e_PixelNone = 0,
    e_PixelL8,
    e_PixelL8A8,
    e_PixelR5G6B5,
    e_PixelRGB,
    e_PixelXRGB,
    e_PixelARGB,
    e_PixelDXT1,
    e_PixelDXT3,
    e_PixelDXT5,
};

// Texture stage operations and arguments (the classic fixed-function
// numbering): a stage combines its texture with the result of the stage
// before it ("current"; at stage 0 the lit or vertex colour).
enum : int {
    e_TopDisable = 1,
    e_TopSelectArg1,
    e_TopSelectArg2,
    e_TopModulate,
    e_TopModulate2x,
    e_TopModulate4x,
    e_TopAdd,
    e_TopAddSigned,
    e_TopAddSigned2x,
    e_TopSubtract,
    e_TopAddSmooth,
    e_TopBlendDiffuseAlpha,
    e_TopBlendTextureAlpha,
    e_TopBlendCurrentAlpha = 16,
};
enum : int {
    e_TaDiffuse = 0,
    e_TaCurrent = 1,
    e_TaTexture = 2,
    e_TaFactor = 3,
    e_TaComplement = 0x10,
    e_TaAlphaReplicate = 0x20,
};
// Texture coordinate sources: the default (coordinate set 0), or the
// view-space normal (environment and sphere maps).
enum : int { e_TexCoordDefault = -1, e_TexCoordCameraNormal = 0x10000 };

struct sViewport {
    int x = 0, y = 0, width = 0, height = 0;
};

// Kinds of render target. A picture is drawn to be used as a texture; a
// layer stands in for the screen: it is drawn with the screen's own pixel
// placement, keeps a depth surface of its own with its pixels and is
// sampled without filtering, so what was drawn into it once can be laid
// over later frames pixel for pixel (cRender::LayTargetOver).
enum class eTargetKind { Picture, Layer };

// What a vertex holds, in this order: position (3 floats), normal
// (3 floats), colour (ARGB), one set of texSize texture coordinates.
struct sVertexFormat {
    bool position = false;
    bool normal = false;
    bool color = false;
    int texSize = 0;

    int Stride() const { return 12 * position + 12 * normal + 4 * color + 4 * texSize; }
    bool IsEmpty() const { return !position && !normal && !color && texSize == 0; }
    bool operator==(const sVertexFormat& o) const {
        return position == o.position && normal == o.normal && color == o.color && texSize == o.texSize;
    }
    bool operator!=(const sVertexFormat& o) const { return !(*this == o); }

    static sVertexFormat Mesh() { return {true, true, false, 2}; }     // 32 bytes
    static sVertexFormat Overlay() { return {true, false, true, 2}; }  // 24 bytes
};

// A scene light: colour (0, 0, 0) switches it off; point != 0 makes a point
// light at `position`, 0 a directional light along `position`.
struct sLight {
    vec3 color;
    vec3 position;
    float point = 1;
    float attenuation = 1;  // distance at which a point light falls to full strength
};

struct sTextureOps {
    int colorOp = 0, colorArg1 = 0, colorArg2 = 0;
    int alphaOp = 0, alphaArg1 = 0, alphaArg2 = 0;
    bool operator==(const sTextureOps& o) const {
        return colorOp == o.colorOp && colorArg1 == o.colorArg1 && colorArg2 == o.colorArg2 &&
               alphaOp == o.alphaOp && alphaArg1 == o.alphaArg1 && alphaArg2 == o.alphaArg2;
    }
    bool operator!=(const sTextureOps& o) const { return !(*this == o); }
};

struct sFrameStats {
    int vertices = 0;
    int primitives = 0;
    int drawCalls = 0;
};

// What the device needs to make a texture.
struct sTextureDesc {
    int width = 0, height = 0, depth = 1;
    int kind = e_PixelNone;
    int filter = e_FilterBilinear;
    int address = e_AddressRepeat;
};

// Bytes per pixel (per 4x4 block for the compressed kinds) and the level
// sizes, shared with the texture manager.
int PixelBytes(int kind);
bool PixelCompressed(int kind);
bool PixelAlpha(int kind);
int FullChainLevels(int width, int height);
// Bytes of one level as the device stores it (blocks for compressed kinds).
int LevelDataSize(int kind, int width, int height);

// A texture on the device. Made by cRender::CreateTexture or
// CreateRenderTarget, given back with ReleaseTexture.
class cDeviceTexture {
public:
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    int Kind() const { return m_Kind; }
    int Filter() const { return m_Filter; }
    int Address() const { return m_Address; }
    int Levels() const { return m_Levels; }
    bool HasAlpha() const { return PixelAlpha(m_Kind); }
    bool IsRenderTarget() const { return m_Fbo != 0; }
    bool IsLayer() const { return m_Layer; }
    unsigned Id() const { return m_Name; }

private:
    friend class cRender;
    unsigned m_Name = 0;
    unsigned m_Fbo = 0;
    unsigned m_Depth = 0;  // a layer's own depth (and stencil) surface
    bool m_Layer = false;
    int m_Width = 0, m_Height = 0, m_Kind = 0, m_Filter = 0, m_Address = e_AddressRepeat, m_Levels = 1;
    std::vector<uint8_t> m_Lock;  // staging copy while a level is locked
    int m_LockedLevel = -1;
    bool m_LockReadOnly = true;
};

struct sLockedLevel {
    void* bits = nullptr;
    int pitch = 0;  // bytes per row (per block row for compressed kinds)
};

// A vertex or index buffer. The device object exists while the device does;
// between Free and the next Init the contents live in a memory copy.
class cRenderBuffer {
public:
    int Size() const { return m_Size; }
    bool IsIndex() const { return m_Index; }
    unsigned Id() const { return m_Name; }

private:
    friend class cRender;
    unsigned m_Name = 0;
    int m_Size = 0;
    bool m_Index = false;
    std::vector<uint8_t> m_Copy;
    bool m_HasCopy = false;
    void* m_Mapped = nullptr;
};
using cVertexBuffer = cRenderBuffer;
using cIndexBuffer = cRenderBuffer;

class cRender {
public:
    cRender();
    ~cRender();
    cRender(const cRender&) = delete;
    cRender& operator=(const cRender&) = delete;

    // Life of the device.
    int Init(cSdlWindow& window, const sBufferFormat& format);
    void Free();
    void MarkLost() { m_Lost = true; }
    bool IsCreated() const { return m_Created; }
    int GetRenderKind() const { return 2; }
    void SetViewportSize(int width, int height);
    const sViewport& GetViewport() const { return m_Viewport; }
    // The device's copy of the buffer format (stencil and multisample are
    // cleared when the context could not give them).
    const sBufferFormat& GetFormat() const;
    // Called around the reset that follows a lost device: the texture manager
    // releases its render targets before and makes them again after.
    void SetResetHooks(std::function<void()> beforeReset, std::function<void()> afterReset);

    // Frame.
    int Begin();
    void End();
    void SwapBuffers();
    void SetClearColor(float r, float g, float b, float a);
    void Clear(int flags);
    // The 3D scene pass draws with the depth test on (when there is a depth
    // buffer); every 2D pass (overlay, GUI, console) with it off. Begin starts
    // each frame in 2D.
    void BeginScenePass();
    void EndScenePass();
    bool InScenePass() const { return m_ScenePass; }

    // States.
    void Enable(int flags);
    void Disable(int flags);
    void SetDepthFunc(int comparison);
    void SetAlphaTest(int comparison, float reference);
    void SetBlend(int source, int dest);
    void SetColor(float r, float g, float b, float a);
    // The last SetColor as an ARGB word (for geometry that carries its
    // colour per vertex, such as the debug view's lines).
    uint32_t GetColorArgb() const { return m_ColorArgb; }
    void SetLight(int index, const sLight& light);
    int GetLightMask() const { return m_LightMask; }
    // The light last set at `index` (0..3; switched off when not in the mask).
    const sLight& GetLight(int index) const { return m_Lights[index & 3]; }
    void SetTransform(int kind, const mat4& m);
    const mat4& GetTransform(int kind) const;
    void MultiplyWorld(const mat4& m);
    const mat4& GetModelView() const;
    void SetVertexFormat(const sVertexFormat& format);

    // Textures.
    void SetTextureStage(int stage);
    void SetTexture(cDeviceTexture* texture);
    void SetTextureOps(const sTextureOps& ops);
    void SetTexCoordIndex(int source);
    void SetTextureFactor(float r, float g, float b, float a);
    void SetRenderTarget(cDeviceTexture* target);
    // Copies the viewport-sized rectangle of a render target whose lower
    // left corner is (x, y) onto the current target's viewport, pixel for
    // pixel (no states, no depth). A plain copy costs far less than a
    // textured quad on a software rasteriser. False where the device cannot
    // copy (a multisampled back buffer, a rectangle outside the source).
    bool CopyTargetRect(const cDeviceTexture* source, int x, int y);
    // Lays the parts of a layer target inside `count` rectangles (layer
    // pixels, which are the viewport's pixels) over the same places of the
    // current target: its depth everywhere in them, its colour where its
    // drawing reached (a depth nearer than the far plane), the colour
    // already there elsewhere. No state of the device changes. False, and
    // nothing laid, where the device cannot (not a layer of the current
    // target's size, a multisampled back buffer, a depth surface the current
    // target cannot take, an empty rectangle or one that leaves the target).
    bool LayTargetOver(const cDeviceTexture* layer, const sViewport* rects, int count);
    bool IsRenderingToTexture() const { return m_TargetFbo != 0; }
    cDeviceTexture* CreateTexture(const sTextureDesc& desc);
    cDeviceTexture* CreateRenderTarget(int width, int height, eTargetKind kind = eTargetKind::Picture);
    void ReleaseTexture(cDeviceTexture* texture);
    sLockedLevel LockTexture(cDeviceTexture* texture, int level, bool readOnly);
    void UnlockTexture(cDeviceTexture* texture, int level);
    // Uploads a whole level (tightly packed rows, or blocks) in one call.
    bool SetTextureLevel(cDeviceTexture* texture, int level, const void* data);
    void SetClamp(cDeviceTexture* texture);

    // Buffers and drawing.
    cVertexBuffer* CreateVertexBuffer(int size);
    cIndexBuffer* CreateIndexBuffer(int size);
    void ReleaseVertexBuffer(cVertexBuffer* buffer);
    void ReleaseIndexBuffer(cIndexBuffer* buffer);
    void* LockBuffer(cRenderBuffer* buffer, bool readOnly);
    void UnlockBuffer(cRenderBuffer* buffer);
    void SetVertexBuffer(cVertexBuffer* buffer);
    void SetIndexBuffer(cIndexBuffer* buffer, int baseVertex);
    void DrawPrimitives(int kind, int first, int vertexCount, int primitiveCount);
    void DrawUserPrimitives(const void* vertices, int kind, int primitiveCount, int vertexCount,
                            const uint16_t* indices);

    // Reports.
    // The client area as RGB bytes, rows from the bottom of the rectangle to
    // its top (read from the back buffer: call it before SwapBuffers).
    // `rect` receives (x, y, width, height) in screen coordinates.
    std::unique_ptr<uint8_t[]> ReadFrontBuffer(sViewport* rect);
    void DumpCaps();
    const sFrameStats& GetFrameStats() const { return m_LastFrame; }
    const sFrameStats& GetCurrentStats() const { return m_Frame; }
    // Device state calls issued so far by the cached setters (a repeated
    // setting adds nothing); for tests and the debug display.
    long GetStateCallCount() const { return m_StateCalls; }
    int GetMaxTextureSize() const { return m_MaxTextureSize; }
    int GetMaxAnisotropy() const { return m_MaxAnisotropy; }

private:
    struct sStage {
        cDeviceTexture* texture = nullptr;
        int filter = 0;
        int address = e_AddressRepeat;
        int texCoord = e_TexCoordDefault;
        sTextureOps ops;
    };

    int CheckFormat();
    int CreateContext();
    void RecreateDepthStencil();
    unsigned CreateDepthSurface(int width, int height, bool likeScreen);
    void SetHardwareDefaults();
    void SetSoftwareDefaults();
    void RestoreBuffers();
    void SaveBuffers();
    bool ResetDevice();
    void SendProjection();
    void SendModelView();
    void SendLightPositions();
    void SendLight(int index, const sLight& light);
    void SendCulling();
    void SendColorMaterial();
    void SendStageOps(int stage, const sTextureOps& ops);
    void SendTexCoordSource(int stage, int source);
    void SendSampling(cDeviceTexture* texture);
    void ApplyArrays(const uint8_t* base);
    bool PrepareDraw(int vertexCount, int primitiveCount);
    void CountDraw(int vertexCount, int primitiveCount);
    void ActiveUnit(int stage);
    void UpdateUnitEnable(int stage);
    void BindArrayBuffer(unsigned name);
    void BindElementBuffer(unsigned name);
    void BindForEdit(const cDeviceTexture* texture);
    void EndEdit();
    void ReleaseBuffer(std::vector<cRenderBuffer*>& list, cRenderBuffer* buffer);
    cRenderBuffer* CreateBuffer(std::vector<cRenderBuffer*>& list, int size, bool index);
    void Count(int n = 1) { m_StateCalls += n; }

    cSdlWindow* m_Window = nullptr;
    std::function<void()> m_BeforeReset, m_AfterReset;
    uint32_t m_ColorArgb = 0xFFFFFFFF;
    std::unique_ptr<sBufferFormat> m_Format;
    bool m_Created = false;
    bool m_Lost = false;
    bool m_LostReported = false;
    bool m_ScenePass = false;
    bool m_BackBuffer16 = false;
    bool m_Multisample = false;
    int m_ScreenDepthBits = 0, m_ScreenStencilBits = 0;
    sViewport m_Viewport;
    int m_MaxTextureSize = 0;
    int m_MaxAnisotropy = 1;

    // The state cache.
    sVertexFormat m_VertexFormat;
    cVertexBuffer* m_VertexBuffer = nullptr;
    cIndexBuffer* m_IndexBuffer = nullptr;
    uint16_t m_BaseVertex = 0;
    bool m_ArraysDirty = true;
    size_t m_AppliedBase = 0;
    mat4 m_Projection, m_View, m_World;
    mutable mat4 m_ModelView;
    int m_LightMask = 0;
    sLight m_Lights[4];
    int m_AlphaFunc = 0;
    float m_AlphaRef = 0;
    bool m_Blend = false;
    int m_BlendSrc = 0, m_BlendDst = 0;
    int m_Stage = 0;
    sStage m_Stages[4];
    uint32_t m_ClearColor = 0;
    int m_StencilClear = 0;
    bool m_Culling = true;
    bool m_Lighting = false;
    bool m_DepthWrite = true;
    bool m_DepthTest = false;
    int m_ActiveUnit = -1;
    bool m_UnitEnabled[4] = {};
    unsigned m_BoundArray = 0, m_BoundElement = 0;

    // Render to texture.
    unsigned m_TargetFbo = 0;
    bool m_TargetLayer = false;
    int m_TargetWidth = 0, m_TargetHeight = 0;
    unsigned m_TargetDepth = 0;
    int m_TargetDepthWidth = 0, m_TargetDepthHeight = 0;

    sFrameStats m_Frame, m_LastFrame;
    long m_StateCalls = 0;
    std::vector<cRenderBuffer*> m_VertexBuffers;
    std::vector<cRenderBuffer*> m_IndexBuffers;
};

extern cRender* theRender;

void CreateRender();
void DestroyRender();

}  // namespace vok
