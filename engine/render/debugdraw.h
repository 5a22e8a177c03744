// The debug view of the 3D scene: collision bounds as wire frames and short
// texts as letters that face the camera. Level makers switch it on to see
// where hits really happen; nothing here is drawn in normal play.
//
// Both draw with the render device's current colour and world transform, and
// leave the world transform as they found it:
//
//   theRender->SetColor(1, 0, 0, 1);
//   DrawBody(body, object.GetWorld());          // every bound of the body
//   DrawLabel("Life", 1.5f, position);          // letters 1.5 units high
//
// The wire frames (a unit box and a unit sphere) are built once and kept for
// the whole run; the letters come from the system glyph sheet. Without a
// render device nothing is drawn.
#pragma once

#include <string>

#include "engine/base/vmath.h"

namespace vok {

class cBody;
class cBound;

// Every bound of the body, each at its first placement times M.
void DrawBody(const cBody& body, const mat4& M);
// One bound at its placement `placement` times M: a sphere scaled by its
// radius, a box by half its edges; other kinds draw nothing.
void DrawBound(const cBound& bound, int placement, const mat4& M);
// The text's letters from `position` along the camera's right axis, each
// `size` units wide and high, a quarter overlapping the next.
void DrawLabel(const std::string& text, float size, const vec3& position);

// The line strips of the two wire frames (tests check that every edge of the
// box is drawn).
struct sWireFrame {
    const vec3* vertices;
    int vertexCount;
    const uint16_t* indices;
    int indexCount;
};
sWireFrame GetUnitBoxWire();
sWireFrame GetUnitSphereWire();

}  // namespace vok
