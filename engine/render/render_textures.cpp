// Device textures and drawing into them.
#include <algorithm>
#include <cstring>

#include "engine/base/log.h"
#include "engine/render/gl_common.h"
#include "engine/render/render.h"
#include "engine/render/sdl_window.h"

namespace vok {

namespace {
const char* const kSender = "cRender";

int LevelSize(int size, int level) { return std::max(1, size >> level); }
}  // namespace

int PixelBytes(int kind) {
    static const int kBytes[] = {0, 1, 2, 2, 3, 4, 4, 8, 16, 16};
    return kind >= 0 && kind <= 9 ? kBytes[kind] : 0;
}

bool PixelCompressed(int kind) { return kind >= e_PixelDXT1 && kind <= e_PixelDXT5; }

bool PixelAlpha(int kind) { return kind == e_PixelL8A8 || kind == e_PixelARGB || kind == e_PixelDXT3 || kind == e_PixelDXT5; }

int FullChainLevels(int width, int height) {
    int levels = 1;
    for (int s = std::max(width, height); s > 1; s >>= 1) ++levels;
    return levels;
}

int LevelDataSize(int kind, int width, int height) {
    if (PixelCompressed(kind)) return ((width + 3) / 4) * ((height + 3) / 4) * PixelBytes(kind);
    return width * height * PixelBytes(kind);
}

namespace {
int LevelPitch(int kind, int width) {
    return PixelCompressed(kind) ? ((width + 3) / 4) * PixelBytes(kind) : width * PixelBytes(kind);
}
}  // namespace

// Texture edits bind on the active unit; the stage cache's binding is put
// back afterwards so that the cache stays true.
void cRender::BindForEdit(const cDeviceTexture* texture) {
    if (m_ActiveUnit < 0) ActiveUnit(0);
    glBindTexture(GL_TEXTURE_2D, texture->m_Name);
}

void cRender::EndEdit() {
    const cDeviceTexture* bound = m_Stages[m_ActiveUnit].texture;
    glBindTexture(GL_TEXTURE_2D, bound ? bound->m_Name : 0);
}

void cRender::SendSampling(cDeviceTexture* t) {
    static const GLint kMin[] = {GL_NEAREST, GL_LINEAR, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_LINEAR,
                                 GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_LINEAR};
    const int filter = std::min(5, std::max(0, t->m_Filter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, kMin[filter]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter == 0 ? GL_NEAREST : GL_LINEAR);
    if (filter >= 4 && m_MaxAnisotropy > 1)
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, static_cast<float>(m_MaxAnisotropy));
    const GLint wrap = t->m_Address == e_AddressClamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_R, wrap);
}

cDeviceTexture* cRender::CreateTexture(const sTextureDesc& desc) {
    const gl::sPixelFormat pf = gl::PixelFormat(desc.kind);
    if (!m_Created || pf.internal == 0 || desc.width <= 0 || desc.height <= 0) return nullptr;
    auto* t = new cDeviceTexture;
    t->m_Width = desc.width;
    t->m_Height = desc.height;
    t->m_Kind = desc.kind;
    t->m_Filter = desc.filter;
    t->m_Address = desc.address;
    t->m_Levels = desc.filter >= e_FilterMipNearest ? FullChainLevels(desc.width, desc.height) : 1;
    glGetError();
    glGenTextures(1, &t->m_Name);
    BindForEdit(t);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, t->m_Levels - 1);
    SendSampling(t);
    // Every level gets defined storage (compressed ones zero blocks), so the
    // texture is complete and reads back deterministically before an upload.
    std::vector<uint8_t> zero;
    for (int level = 0; level < t->m_Levels; ++level) {
        const int w = LevelSize(desc.width, level), h = LevelSize(desc.height, level);
        if (pf.compressed) {
            zero.assign(static_cast<size_t>(LevelDataSize(desc.kind, w, h)), 0);
            glCompressedTexImage2D(GL_TEXTURE_2D, level, pf.internal, w, h, 0, static_cast<GLsizei>(zero.size()),
                                   zero.data());
        } else {
            glTexImage2D(GL_TEXTURE_2D, level, pf.internal, w, h, 0, pf.format, pf.type, nullptr);
        }
    }
    EndEdit();
    if (glGetError() != GL_NO_ERROR) {
        ReleaseTexture(t);
        return nullptr;
    }
    return t;
}

cDeviceTexture* cRender::CreateRenderTarget(int width, int height, eTargetKind kind) {
    const bool layer = kind == eTargetKind::Layer;
    sTextureDesc desc;
    desc.width = width;
    desc.height = height;
    desc.kind = m_BackBuffer16 ? e_PixelR5G6B5 : e_PixelARGB;
    desc.filter = layer ? e_FilterNearest : e_FilterBilinear;
    desc.address = layer ? e_AddressClamp : e_AddressRepeat;
    cDeviceTexture* t = CreateTexture(desc);
    if (!t) return nullptr;
    t->m_Layer = layer;
    if (layer && !(t->m_Depth = CreateDepthSurface(width, height, true))) {
        LogWarning(kSender, "CreateRenderTarget. No depth surface for a layer\n");
        ReleaseTexture(t);
        return nullptr;
    }
    glGenFramebuffers(1, &t->m_Fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t->m_Fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->m_Name, 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, m_TargetFbo);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        LogWarning(kSender, "CreateRenderTarget. Framebuffer incomplete: 0x%04X\n", status);
        ReleaseTexture(t);
        return nullptr;
    }
    return t;
}

void cRender::ReleaseTexture(cDeviceTexture* texture) {
    if (!texture) return;
    for (sStage& s : m_Stages)
        if (s.texture == texture) s.texture = nullptr;
    if (m_Created) {
        if (texture->m_Fbo && texture->m_Fbo == m_TargetFbo) SetRenderTarget(nullptr);
        for (int unit = 0; unit < 4; ++unit) UpdateUnitEnable(unit);
        if (texture->m_Fbo) glDeleteFramebuffers(1, &texture->m_Fbo);
        if (texture->m_Depth) glDeleteRenderbuffers(1, &texture->m_Depth);
        if (texture->m_Name) glDeleteTextures(1, &texture->m_Name);
    }
    delete texture;
}

sLockedLevel cRender::LockTexture(cDeviceTexture* t, int level, bool readOnly) {
    if (!m_Created || !t || level < 0 || level >= t->m_Levels || t->m_LockedLevel >= 0) return {};
    const int w = LevelSize(t->m_Width, level), h = LevelSize(t->m_Height, level);
    t->m_Lock.assign(static_cast<size_t>(LevelDataSize(t->m_Kind, w, h)), 0);
    const gl::sPixelFormat pf = gl::PixelFormat(t->m_Kind);
    BindForEdit(t);
    if (pf.compressed) glGetCompressedTexImage(GL_TEXTURE_2D, level, t->m_Lock.data());
    else glGetTexImage(GL_TEXTURE_2D, level, pf.format, pf.type, t->m_Lock.data());
    EndEdit();
    t->m_LockedLevel = level;
    t->m_LockReadOnly = readOnly;
    return {t->m_Lock.data(), LevelPitch(t->m_Kind, w)};
}

void cRender::UnlockTexture(cDeviceTexture* t, int level) {
    if (!t || t->m_LockedLevel != level) return;
    if (!t->m_LockReadOnly && m_Created) SetTextureLevel(t, level, t->m_Lock.data());
    t->m_LockedLevel = -1;
    t->m_Lock.clear();
    t->m_Lock.shrink_to_fit();
}

bool cRender::SetTextureLevel(cDeviceTexture* t, int level, const void* data) {
    if (!m_Created || !t || !data || level < 0 || level >= t->m_Levels) return false;
    const int w = LevelSize(t->m_Width, level), h = LevelSize(t->m_Height, level);
    const gl::sPixelFormat pf = gl::PixelFormat(t->m_Kind);
    glGetError();
    BindForEdit(t);
    if (pf.compressed)
        glCompressedTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, w, h, pf.internal, LevelDataSize(t->m_Kind, w, h), data);
    else
        glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, w, h, pf.format, pf.type, data);
    EndEdit();
    return glGetError() == GL_NO_ERROR;
}

void cRender::SetClamp(cDeviceTexture* t) {
    if (!t) return;
    t->m_Address = e_AddressClamp;
    if (!m_Created) return;
    BindForEdit(t);
    SendSampling(t);
    EndEdit();
}

bool cRender::CopyTargetRect(const cDeviceTexture* source, int x, int y) {
    if (!m_Created || !source || !source->m_Fbo || source->m_Fbo == m_TargetFbo) return false;
    if (!m_TargetFbo && m_Multisample) return false;  // a single-sampled source cannot fill it
    const int w = m_TargetFbo ? m_TargetWidth : m_Viewport.width;
    const int h = m_TargetFbo ? m_TargetHeight : m_Viewport.height;
    const int left = m_TargetFbo ? 0 : m_Viewport.x, bottom = m_TargetFbo ? 0 : m_Viewport.y;
    if (w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > source->m_Width || y + h > source->m_Height)
        return false;
    glGetError();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source->m_Fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_TargetFbo);
    glBlitFramebuffer(x, y, x + w, y + h, left, bottom, left + w, bottom + h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, m_TargetFbo);
    Count(3);
    ++m_Frame.drawCalls;
    return glGetError() == GL_NO_ERROR;
}

bool cRender::LayTargetOver(const cDeviceTexture* layer, const sViewport* rects, int count) {
    if (!m_Created || !layer || !layer->m_Layer || !layer->m_Fbo || layer->m_Fbo == m_TargetFbo) return false;
    if (!m_TargetFbo && m_Multisample) return false;
    const int w = m_TargetFbo ? m_TargetWidth : m_Viewport.width;
    const int h = m_TargetFbo ? m_TargetHeight : m_Viewport.height;
    const int left = m_TargetFbo ? 0 : m_Viewport.x, bottom = m_TargetFbo ? 0 : m_Viewport.y;
    if (layer->m_Width != w || layer->m_Height != h || !rects || count <= 0) return false;
    for (int i = 0; i < count; ++i) {
        const sViewport& r = rects[i];
        if (r.width <= 0 || r.height <= 0 || r.x < 0 || r.y < 0 || r.x + r.width > w || r.y + r.height > h)
            return false;
    }
    // The layer holds the picture upside down (SendProjection): its row
    // h - 1 - y is the screen's row y.
    glGetError();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, layer->m_Fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_TargetFbo);
    for (int i = 0; i < count; ++i) {
        const sViewport& r = rects[i];
        glBlitFramebuffer(r.x, h - r.y, r.x + r.width, h - r.y - r.height, left + r.x, bottom + r.y,
                          left + r.x + r.width, bottom + r.y + r.height, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m_TargetFbo);
    if (glGetError() != GL_NO_ERROR) return false;
    // The colour: quads on the far plane over the rectangles pass a
    // "greater" depth test exactly where the layer's depth is nearer. GL's
    // own attribute stack puts back every state it touches, so the state
    // cache stays true.
    glPushAttrib(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT |
                 GL_TRANSFORM_BIT);
    for (int unit = 3; unit >= 0; --unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        gl::DisableTexturing();
    }
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, layer->m_Name);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glDisable(GL_LIGHTING);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_FOG);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_GREATER);
    glDepthMask(GL_FALSE);
    for (const GLenum stack : {GL_TEXTURE, GL_PROJECTION, GL_MODELVIEW}) {
        glMatrixMode(stack);
        glPushMatrix();
        glLoadIdentity();
    }
    const auto ratio = [](int a, int b) { return static_cast<float>(a) / static_cast<float>(b); };
    glColor4f(1, 1, 1, 1);
    glBegin(GL_QUADS);
    for (int i = 0; i < count; ++i) {
        const sViewport& r = rects[i];
        const float s0 = ratio(r.x, w), s1 = ratio(r.x + r.width, w);
        const float t0 = ratio(h - r.y, h), t1 = ratio(h - r.y - r.height, h);
        const float x0 = 2 * ratio(r.x, w) - 1, x1 = 2 * ratio(r.x + r.width, w) - 1;
        const float y0 = 2 * ratio(r.y, h) - 1, y1 = 2 * ratio(r.y + r.height, h) - 1;
        glTexCoord2f(s0, t0);
        glVertex3f(x0, y0, 1);
        glTexCoord2f(s1, t0);
        glVertex3f(x1, y0, 1);
        glTexCoord2f(s1, t1);
        glVertex3f(x1, y1, 1);
        glTexCoord2f(s0, t1);
        glVertex3f(x0, y1, 1);
    }
    glEnd();
    for (const GLenum stack : {GL_TEXTURE, GL_PROJECTION, GL_MODELVIEW}) {
        glMatrixMode(stack);
        glPopMatrix();
    }
    glPopAttrib();
    Count(4);
    m_Frame.drawCalls += count + 1;
    return glGetError() == GL_NO_ERROR;
}

void cRender::SetRenderTarget(cDeviceTexture* target) {
    if (!m_Created) return;
    if (target && !target->m_Fbo) {
        LogWarning(kSender, "SetRenderTarget. Texture is not a render target\n");
        return;
    }
    if (target) {
        glBindFramebuffer(GL_FRAMEBUFFER, target->m_Fbo);
        // The shared depth surface has the viewport's size; a larger target
        // goes without it, since GL would clip the drawing to the smaller one.
        const bool fits = target->m_Width <= m_TargetDepthWidth && target->m_Height <= m_TargetDepthHeight;
        const unsigned depth = target->m_Depth ? target->m_Depth : fits ? m_TargetDepth : 0;
        const bool stencil = target->m_Depth ? m_ScreenStencilBits >= 8 : m_Format->stencilBuffer;
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil ? depth : 0);
        m_TargetFbo = target->m_Fbo;
        m_TargetLayer = target->m_Layer;
        m_TargetWidth = target->m_Width;
        m_TargetHeight = target->m_Height;
        glViewport(0, 0, m_TargetWidth, m_TargetHeight);
    } else {
        if (!m_TargetFbo) return;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        m_TargetFbo = 0;
        m_TargetLayer = false;
        glViewport(m_Viewport.x, m_Viewport.y, m_Viewport.width, m_Viewport.height);
    }
    SendProjection();
    SendCulling();
}

}  // namespace vok
