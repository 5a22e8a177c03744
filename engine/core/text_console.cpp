// The console's canvas over the text renderer.
#include "engine/core/text_console.h"

#include "engine/core/console.h"
#include "engine/core/game.h"
#include "engine/render/render.h"
#include "engine/render/text.h"

namespace vok {

namespace {

sRect ToRect(const sConsoleRect& r) { return {r.x, r.y, r.width, r.height}; }

// The pen advance of console text comes from the spacing: glyph cells are
// wider than the step from one character to the next.
constexpr float kSpacing = cConsoleCanvas::kAdvance - cConsoleCanvas::kGlyphSize;

}  // namespace

cTextConsoleCanvas::cTextConsoleCanvas(cTextRenderer& renderer, float width, float height)
    : m_Renderer(renderer) {
    if (!theRender) return;
    m_Projection = theRender->GetTransform(e_TransformProjection);
    m_View = theRender->GetTransform(e_TransformView);
    m_World = theRender->GetTransform(e_TransformWorld);
    // The overlay's own setting: the half-pixel shift puts texel centres on
    // pixel centres, so glyphs drawn at their sheet's size stay crisp.
    theRender->SetTransform(e_TransformProjection, mat4::Ortho(0.f, width, 0.f, height, -10.f, 10.f));
    theRender->SetTransform(e_TransformView, mat4::Translate({-0.5f, -0.5f, 0.f}));
    theRender->SetTransform(e_TransformWorld, mat4::Identity());
    theRender->Disable(e_Lighting);
    theRender->SetVertexFormat(sVertexFormat::Overlay());
}

// Only the three transforms are put back; lighting and the vertex format stay as the constructor
// set them.
cTextConsoleCanvas::~cTextConsoleCanvas() {
    if (!theRender) return;
    theRender->SetTransform(e_TransformProjection, m_Projection);
    theRender->SetTransform(e_TransformView, m_View);
    theRender->SetTransform(e_TransformWorld, m_World);
}

void cTextConsoleCanvas::Begin(eBlend blend) {
    // The text renderer is reset even when there is no render device; only the blend state needs
    // the device.
    m_Renderer.Reset();
    if (!theRender) return;
    switch (blend) {
        // Keep leaves the device's current blend state as it is.
        case e_BlendKeep:
            break;
        case e_BlendAdd:
            theRender->SetBlend(e_BlendOne, e_BlendOne);
            break;
        case e_BlendOff:
            theRender->SetBlend(0, 0);
            break;
        case e_BlendAlpha:
            theRender->SetBlend(e_BlendSrcAlpha, e_BlendInvSrcAlpha);
            break;
    }
}

void cTextConsoleCanvas::Quad(int texture, const sConsoleRect& uv, uint32_t color, const sConsoleRect& rect) {
    m_Renderer.AddQuad(texture, ToRect(uv), color, ToRect(rect));
}

void cTextConsoleCanvas::Text(int texture, uint32_t color, const std::string& text, float x, float y) {
    // Each glyph is drawn in a kGlyphSize square, with kSpacing passed as the spacing between
    // characters.
    m_Renderer.DrawText(texture, color, text, x, y, kGlyphSize, kGlyphSize, kSpacing, 0);
}

void cTextConsoleCanvas::Caret(int texture, uint32_t color, float x, float y) {
    // The position comes first here, unlike the argument order of DrawText.
    m_Renderer.DrawCaret(x, y, texture, kGlyphSize, kGlyphSize, color);
}

void cTextConsoleCanvas::End() {
    // The overlay vertex format is set again just before the flush, so the batch is drawn with it
    // even if something changed the format after the canvas was made.
    if (theRender) theRender->SetVertexFormat(sVertexFormat::Overlay());
    m_Renderer.Flush();
}

void InstallConsoleDraw() {
    cConsole* console = g_Game ? g_Game->GetConsole() : nullptr;
    if (!console) return;
    // The hook checks the application, its text renderer and the device on every draw. The canvas
    // lives for a single DrawConsole call, so the previous transforms come back as soon as the
    // console has been drawn.
    console->SetDrawHook([](const cConsole& c) {
        if (!g_Game || !g_Game->m_TextRenderer || !theRender) return;
        cTextConsoleCanvas canvas(*g_Game->m_TextRenderer, c.Width(), c.ScreenHeight());
        DrawConsole(c, g_Game->m_ConsoleTextures, canvas);
    });
}

}  // namespace vok
