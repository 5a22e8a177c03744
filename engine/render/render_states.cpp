// Render states, transforms, lights and texture stages of the render device.
// Cached items reach GL only when they change.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/base/log.h"
#include "engine/render/gl_common.h"
#include "engine/render/render.h"
#include "engine/render/sdl_window.h"

namespace vok {

namespace {

const char* const kSender = "cRender";

void Material(GLenum what, float r, float g, float b, float a) {
    const float c[4] = {r, g, b, a};
    glMaterialfv(GL_FRONT_AND_BACK, what, c);
}

// The colour or alpha source of a stage argument.
void Argument(int arg, bool alpha, GLenum* source, GLenum* operand) {
    switch (arg & 0x0F) {
        case e_TaDiffuse:
            *source = GL_PRIMARY_COLOR;
            break;
        case e_TaTexture:
            *source = GL_TEXTURE;
            break;
        case e_TaFactor:
            *source = GL_CONSTANT;
            break;
        case e_TaCurrent:
            *source = GL_PREVIOUS;
            break;
        default:
            *source = GL_PRIMARY_COLOR;
            break;  // specular: not kept apart
    }
    const bool useAlpha = alpha || (arg & e_TaAlphaReplicate);
    const bool complement = arg & e_TaComplement;
    if (useAlpha)
        *operand = complement ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
    else
        *operand = complement ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR;
}

struct sCombine {
    GLenum mode = GL_MODULATE;
    float scale = 1;
    int blendSource = -1;  // interpolation weight: -1 none, else an argument
    bool supported = true;
};

sCombine Combine(int op) {
    switch (op) {
        case e_TopSelectArg1:
            return {GL_REPLACE, 1, -1, true};
        case e_TopSelectArg2:
            return {GL_REPLACE, 1, -2, true};
        case e_TopModulate:
            return {GL_MODULATE, 1, -1, true};
        case e_TopModulate2x:
            return {GL_MODULATE, 2, -1, true};
        case e_TopModulate4x:
            return {GL_MODULATE, 4, -1, true};
        case e_TopAdd:
            return {GL_ADD, 1, -1, true};
        case e_TopAddSigned:
            return {GL_ADD_SIGNED, 1, -1, true};
        case e_TopAddSigned2x:
            return {GL_ADD_SIGNED, 2, -1, true};
        case e_TopSubtract:
            return {GL_SUBTRACT, 1, -1, true};
        case e_TopBlendDiffuseAlpha:
            return {GL_INTERPOLATE, 1, e_TaDiffuse, true};
        case e_TopBlendTextureAlpha:
            return {GL_INTERPOLATE, 1, e_TaTexture, true};
        case e_TopBlendCurrentAlpha:
            return {GL_INTERPOLATE, 1, e_TaCurrent, true};
        default:
            return {GL_MODULATE, 1, -1, false};
    }
}

// Sets the colour (alpha == false) or alpha half of GL_COMBINE for one
// operation; returns the number of GL calls made.
int SendCombine(bool alpha, int op, int arg1, int arg2) {
    const GLenum combine = alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB;
    static const GLenum kRgbSrc[3] = {GL_SRC0_RGB, GL_SRC1_RGB, GL_SRC2_RGB};
    static const GLenum kAlphaSrc[3] = {GL_SRC0_ALPHA, GL_SRC1_ALPHA, GL_SRC2_ALPHA};
    static const GLenum kRgbOpr[3] = {GL_OPERAND0_RGB, GL_OPERAND1_RGB, GL_OPERAND2_RGB};
    static const GLenum kAlphaOpr[3] = {GL_OPERAND0_ALPHA, GL_OPERAND1_ALPHA, GL_OPERAND2_ALPHA};
    const GLenum* src = alpha ? kAlphaSrc : kRgbSrc;
    const GLenum* opr = alpha ? kAlphaOpr : kRgbOpr;
    if (op == e_TopDisable || op == 0) {
        // Alpha switched off while colour runs: pass the alpha on unchanged.
        glTexEnvi(GL_TEXTURE_ENV, combine, GL_REPLACE);
        glTexEnvi(GL_TEXTURE_ENV, src[0], GL_PREVIOUS);
        glTexEnvi(GL_TEXTURE_ENV, opr[0], alpha ? GL_SRC_ALPHA : GL_SRC_COLOR);
        return 3;
    }
    sCombine c = Combine(op);
    if (!c.supported) LogWarning(kSender, "SetTextureOps. Unsupported texture operation %i\n", op);
    GLenum s = 0, o = 0;
    const int first = c.blendSource == -2 ? arg2 : arg1;
    Argument(first, alpha, &s, &o);
    glTexEnvi(GL_TEXTURE_ENV, combine, c.mode);
    glTexEnvi(GL_TEXTURE_ENV, src[0], s);
    glTexEnvi(GL_TEXTURE_ENV, opr[0], o);
    int calls = 3;
    if (c.mode != GL_REPLACE) {
        Argument(arg2, alpha, &s, &o);
        glTexEnvi(GL_TEXTURE_ENV, src[1], s);
        glTexEnvi(GL_TEXTURE_ENV, opr[1], o);
        calls += 2;
    }
    if (c.mode == GL_INTERPOLATE) {
        Argument(c.blendSource, true, &s, &o);
        glTexEnvi(GL_TEXTURE_ENV, src[2], s);
        glTexEnvi(GL_TEXTURE_ENV, opr[2], GL_SRC_ALPHA);
        calls += 2;
    }
    glTexEnvf(GL_TEXTURE_ENV, alpha ? GL_ALPHA_SCALE : GL_RGB_SCALE, c.scale);
    return calls + 1;
}

// The operation a stage runs when the caller has not set one: stage 0
// modulates texture and colour, the other stages are off.
int EffectiveColorOp(int stage, const sTextureOps& ops) {
    if (ops.colorOp != 0) return ops.colorOp;
    return stage == 0 ? e_TopModulate : e_TopDisable;
}

}  // namespace

void cRender::Enable(int flags) {
    if (!m_Created) return;
    if (flags & e_Culling) {
        m_Culling = true;
        SendCulling();
    }
    if ((flags & e_DepthTest) && m_Format->depthBuffer) {
        glEnable(GL_DEPTH_TEST);
        m_DepthTest = true;
    }
    if (flags & e_DepthWrite) {
        glDepthMask(GL_TRUE);
        m_DepthWrite = true;
    }
    if (flags & e_Lighting) {
        glEnable(GL_LIGHTING);
        m_Lighting = true;
        SendColorMaterial();
    }
}

void cRender::Disable(int flags) {
    if (!m_Created) return;
    if (flags & e_Culling) {
        m_Culling = false;
        SendCulling();
    }
    if (flags & e_DepthTest) {
        glDisable(GL_DEPTH_TEST);
        m_DepthTest = false;
    }
    if (flags & e_DepthWrite) {
        glDepthMask(GL_FALSE);
        m_DepthWrite = false;
    }
    if (flags & e_Lighting) {
        glDisable(GL_LIGHTING);
        m_Lighting = false;
        SendColorMaterial();
    }
}

// A GL framebuffer object keeps the picture's bottom in row 0, as the screen
// does: the same faces are culled on both targets.
void cRender::SendCulling() {
    glFrontFace(m_TargetLayer ? GL_CW : GL_CCW);  // a layer is drawn upside down
    if (m_Culling)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
}

// A vertex colour stands for the diffuse colour of lit drawing.
void cRender::SendColorMaterial() {
    if (m_Lighting && m_VertexFormat.color)
        glEnable(GL_COLOR_MATERIAL);
    else
        glDisable(GL_COLOR_MATERIAL);
}

void cRender::SetDepthFunc(int comparison) {
    if (m_Created) glDepthFunc(gl::Comparison(comparison));
}

void cRender::SetAlphaTest(int comparison, float reference) {
    const float ref = static_cast<int>(reference * 255) / 255.f;
    if (comparison == 0) {
        if (m_AlphaFunc == 0) return;
        m_AlphaFunc = 0;
        if (!m_Created) return;
        glDisable(GL_ALPHA_TEST);
        Count();
        return;
    }
    if (comparison == m_AlphaFunc && ref == m_AlphaRef) return;
    const bool wasOff = m_AlphaFunc == 0;
    m_AlphaFunc = comparison;
    m_AlphaRef = ref;
    if (!m_Created) return;
    if (wasOff) glEnable(GL_ALPHA_TEST);
    glAlphaFunc(gl::Comparison(comparison), ref);
    Count(wasOff ? 2 : 1);
}

void cRender::SetBlend(int source, int dest) {
    if (source == 0 || dest == 0) {
        if (!m_Blend) return;
        m_Blend = false;
        m_BlendSrc = m_BlendDst = 0;
        if (!m_Created) return;
        glDisable(GL_BLEND);
        Count();
        return;
    }
    if (m_Blend && source == m_BlendSrc && dest == m_BlendDst) return;
    const bool wasOff = !m_Blend;
    m_Blend = true;
    m_BlendSrc = source;
    m_BlendDst = dest;
    if (!m_Created) return;
    if (wasOff) glEnable(GL_BLEND);
    glBlendFunc(gl::BlendFactor(source), gl::BlendFactor(dest));
    Count(wasOff ? 2 : 1);
}

void cRender::SetColor(float r, float g, float b, float a) {
    const auto byte = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.f, 1.f) * 255 + 0.5f); };
    m_ColorArgb = byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
    if (!m_Created) return;
    if (m_LightMask) {
        Material(GL_DIFFUSE, r, g, b, a);
        Material(GL_EMISSION, 0, 0, 0, 0);
    } else {
        // Unlit drawing with lighting on shows the flat colour.
        Material(GL_EMISSION, r, g, b, a);
        Material(GL_DIFFUSE, 0, 0, 0, a);
    }
    Material(GL_AMBIENT, 0, 0, 0, 0);
    Material(GL_SPECULAR, 0, 0, 0, 0);
}

void cRender::SetLight(int index, const sLight& light) {
    if (index < 0 || index > 3) return;
    const int bit = 1 << index;
    if (light.color == vec3(0, 0, 0)) {
        if (!(m_LightMask & bit)) return;
        m_LightMask &= ~bit;
        if (m_Created) glDisable(GL_LIGHT0 + index);
        if (m_LightMask == 0) SetColor(1, 1, 1, 1);
        return;
    }
    m_Lights[index] = light;
    if (!(m_LightMask & bit)) {
        m_LightMask |= bit;
        if (m_Created) glEnable(GL_LIGHT0 + index);
        SetColor(1, 1, 1, 1);
    }
    SendLight(index, light);
}

void cRender::SendLight(int index, const sLight& light) {
    if (!m_Created) return;
    const GLenum id = GL_LIGHT0 + index;
    const float color[4] = {light.color.x, light.color.y, light.color.z, 1};
    const float black[4] = {0, 0, 0, 1};
    glLightfv(id, GL_DIFFUSE, color);
    glLightfv(id, GL_SPECULAR, color);
    glLightfv(id, GL_AMBIENT, black);
    glLightf(id, GL_SPOT_CUTOFF, 180);
    glLightf(id, GL_CONSTANT_ATTENUATION, 0);
    glLightf(id, GL_LINEAR_ATTENUATION, 1 / light.attenuation);
    glLightf(id, GL_QUADRATIC_ATTENUATION, 0);
    // Positions are world positions: GL fixes them in eye space through the
    // modelview in force, so the view alone must be loaded.
    glLoadMatrixf(m_View.m);
    const vec3& p = light.position;
    const float pos[4] = {light.point != 0 ? p.x : -p.x, light.point != 0 ? p.y : -p.y,
                          light.point != 0 ? p.z : -p.z, light.point != 0 ? 1.f : 0.f};
    glLightfv(id, GL_POSITION, pos);
    glLoadMatrixf(GetModelView().m);
}

void cRender::SendLightPositions() {
    for (int i = 0; i < 4; ++i)
        if (m_LightMask & (1 << i)) SendLight(i, m_Lights[i]);
}

void cRender::SetTransform(int kind, const mat4& m) {
    switch (kind) {
        case e_TransformProjection:
            m_Projection = m;
            SendProjection();
            break;
        case e_TransformView:
            m_View = m;
            SendModelView();
            SendLightPositions();
            break;
        case e_TransformWorld:
            m_World = m;
            SendModelView();
            break;
        case e_TransformTexture:
            if (!m_Created) return;
            // GL expands two coordinates to (s, t, 0, 1): the matrix applies
            // as given, translation row included.
            ActiveUnit(m_Stage);
            glMatrixMode(GL_TEXTURE);
            glLoadMatrixf(m.m);
            glMatrixMode(GL_MODELVIEW);
            break;
        default:
            break;
    }
}

// Row vectors times a row-major matrix are GL's column vectors times the
// same sixteen floats read column-major: matrices go to GL unchanged. The
// engine's depth range -1..1 is GL's own. The half-pixel shift puts GL's pixel
// centres where the callers' pixel-exact 2D drawing expects them (integer
// coordinates), so that texels map one to one.
void cRender::SendProjection() {
    if (!m_Created) return;
    const int w = m_TargetFbo ? m_TargetWidth : m_Viewport.width;
    const int h = m_TargetFbo ? m_TargetHeight : m_Viewport.height;
    mat4 shift;
    if (w > 0 && h > 0) {
        shift.m[12] = 1.f / w;
        shift.m[13] = m_TargetFbo ? 1.f / h : -1.f / h;
    }
    // A layer is drawn upside down: the screen's rows run top down inside
    // the rasteriser, a texture's bottom up, and the same row order makes
    // the same pixels, to the last bit.
    if (m_TargetLayer) shift.m[5] = -1;
    const mat4 p = m_Projection * shift;
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(p.m);
    glMatrixMode(GL_MODELVIEW);
}

void cRender::SendModelView() {
    if (m_Created) glLoadMatrixf(GetModelView().m);
}

const mat4& cRender::GetTransform(int kind) const {
    if (kind == e_TransformWorld) return m_World;
    if (kind == e_TransformView) return m_View;
    return m_Projection;
}

void cRender::MultiplyWorld(const mat4& m) { SetTransform(e_TransformWorld, m * m_World); }

const mat4& cRender::GetModelView() const {
    m_ModelView = m_World * m_View;
    return m_ModelView;
}

void cRender::SetVertexFormat(const sVertexFormat& format) {
    if (format.IsEmpty()) {
        // The empty format only forgets: the next real one is always sent.
        m_VertexFormat = sVertexFormat();
        m_ArraysDirty = true;
        return;
    }
    if (format == m_VertexFormat) return;
    m_VertexFormat = format;
    m_ArraysDirty = true;
    if (!m_Created) return;
    if (!format.color) glColor4f(1, 1, 1, 1);  // no vertex colour: opaque white
    SendColorMaterial();
    Count(2);
}

void cRender::ActiveUnit(int stage) {
    if (m_ActiveUnit == stage) return;
    glActiveTexture(GL_TEXTURE0 + stage);
    m_ActiveUnit = stage;
    Count();
}

void cRender::SetTextureStage(int stage) {
    if (stage >= 0 && stage < 4) m_Stage = stage;
}

void cRender::UpdateUnitEnable(int stage) {
    const sStage& s = m_Stages[stage];
    const bool on = s.texture && EffectiveColorOp(stage, s.ops) != e_TopDisable;
    if (on == m_UnitEnabled[stage]) return;
    m_UnitEnabled[stage] = on;
    ActiveUnit(stage);
    if (on)
        glEnable(GL_TEXTURE_2D);
    else
        glDisable(GL_TEXTURE_2D);
    Count();
}

void cRender::SetTexture(cDeviceTexture* texture) {
    sStage& s = m_Stages[m_Stage];
    if (texture == s.texture) return;
    s.texture = texture;
    if (texture) {
        s.filter = texture->m_Filter;
        s.address = texture->m_Address;
    }
    if (!m_Created) return;
    if (texture) {
        ActiveUnit(m_Stage);
        glBindTexture(GL_TEXTURE_2D, texture->m_Name);
        Count();
    }
    UpdateUnitEnable(m_Stage);
}

void cRender::SetTextureOps(const sTextureOps& ops) {
    sStage& s = m_Stages[m_Stage];
    if (ops == s.ops) return;
    s.ops = ops;
    if (!m_Created) return;
    SendStageOps(m_Stage, ops);
    UpdateUnitEnable(m_Stage);
}

void cRender::SendStageOps(int stage, const sTextureOps& ops) {
    if (ops.colorOp == e_TopDisable) return;  // the unit is switched off
    ActiveUnit(stage);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    Count(1 + SendCombine(false, ops.colorOp, ops.colorArg1, ops.colorArg2) +
          SendCombine(true, ops.alphaOp, ops.alphaArg1, ops.alphaArg2));
}

void cRender::SetTexCoordIndex(int source) {
    sStage& s = m_Stages[m_Stage];
    if (source == s.texCoord) return;
    s.texCoord = source;
    m_ArraysDirty = true;
    if (m_Created) SendTexCoordSource(m_Stage, source);
}

void cRender::SendTexCoordSource(int stage, int source) {
    ActiveUnit(stage);
    const int generated = source == e_TexCoordDefault ? 0 : source & ~0xFFFF;
    if (generated == 0) {
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
        glDisable(GL_TEXTURE_GEN_R);
        Count(3);
        return;
    }
    // View-space normals (or reflection vectors) as coordinates; the fourth
    // coordinate stays 1 so that a texture matrix's translation applies.
    const GLint mode = generated == e_TexCoordCameraNormal ? GL_NORMAL_MAP : GL_REFLECTION_MAP;
    if (generated != e_TexCoordCameraNormal && generated != 0x30000)
        LogWarning(kSender, "SetTexCoordIndex. Unsupported coordinate source 0x%X\n",
                   static_cast<unsigned>(source));
    for (GLenum c : {GL_S, GL_T, GL_R}) glTexGeni(c, GL_TEXTURE_GEN_MODE, mode);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glEnable(GL_TEXTURE_GEN_R);
    glMultiTexCoord4f(GL_TEXTURE0 + stage, 0, 0, 0, 1);
    Count(7);
}

void cRender::SetTextureFactor(float r, float g, float b, float a) {
    if (!m_Created) return;
    auto q = [](float v) { return static_cast<int>(v * 255) / 255.f; };
    const float c[4] = {q(r), q(g), q(b), q(a)};
    for (int unit = 0; unit < 4; ++unit) {
        ActiveUnit(unit);
        glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, c);
    }
}

}  // namespace vok
