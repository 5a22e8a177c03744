// The console drawn through the text renderer: a canvas for the console's
// layout (consoledraw.h) that batches its quads and glyphs in the
// application's cTextRenderer and draws them with the render device.
#pragma once

#include "engine/base/vmath.h"
#include "engine/core/consoledraw.h"

namespace vok {

class cTextRenderer;

class cTextConsoleCanvas : public cConsoleCanvas {
public:
    // Sets the overlay's transforms over width x height (y up, half-pixel
    // aligned) for the console and puts the previous ones back when it goes.
    cTextConsoleCanvas(cTextRenderer& renderer, float width, float height);
    ~cTextConsoleCanvas() override;

    void Begin(eBlend blend) override;
    void Quad(int texture, const sConsoleRect& uv, uint32_t color, const sConsoleRect& rect) override;
    void Text(int texture, uint32_t color, const std::string& text, float x, float y) override;
    void Caret(int texture, uint32_t color, float x, float y) override;
    void End() override;

private:
    cTextRenderer& m_Renderer;
    mat4 m_Projection, m_View, m_World;
};

// Makes the application's console draw itself through the application's
// text renderer with the console textures the game gave it.
void InstallConsoleDraw();

}  // namespace vok
