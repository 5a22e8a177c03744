// The balls of a frame drawn in bulk. A level with a multi-ball bonus or a
// ball factory can hold a couple of hundred balls, and a software rasteriser
// pays for every draw call, every material change and every small triangle,
// so the balls are drawn the way the bricks are:
//
// - Meshes. Each ball surface ("normal", "explos") is a one-surface mesh of
//   its own that joins the frame's lit batch (cBrickBatch): placed on the
//   CPU, one draw for all balls of a look. When many balls are live a coarse
//   form of the surface is used instead: every other ring and side of the
//   sphere's texture grid, a quarter of the triangles (the caller decides
//   when: see kCrowdedBalls). With a few balls the full surface is drawn,
//   so a normal level looks as it always did.
// - Glows. The soft glow around every ball is a camera-facing quad in one
//   vertex array, drawn in one call with the glow picture.
//
// Ownership. The batch owns copies of the ball surfaces (device buffers left
// out: batched surfaces are drawn from the CPU), their coarse forms and the
// glow vertices, which are kept between frames for their memory. It reads
// the mesh it is prepared from once and holds no pointer to it.
//
//   balls.Prepare(ballMesh);                         // once the data is loaded
//   per frame: const cMesh* m = balls.GetMesh("normal", crowded);
//              balls.BeginGlows(right, up);  balls.AddGlow(centre, radius) ...;
//              balls.DrawGlows(texture);    // inside the effect pass
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/vmath.h"
#include "engine/render/mesh.h"
#include "engine/render/text.h"

class cBallBatch {
public:
    // Copies every surface of the ball mesh and builds its coarse form; a
    // surface whose texture coordinates are not a full grid keeps its full
    // form for both. Null forgets the meshes.
    void Prepare(const vok::cMesh* mesh);
    // The one-surface mesh of a surface name, coarse when asked and there
    // is one; null for an unknown name.
    const vok::cMesh* GetMesh(const std::string& surface, bool coarse) const;

    // Glows facing the camera (its right and up axes).
    void BeginGlows(const vec3& right, const vec3& up);
    void AddGlow(const vec3& centre, float radius, uint32_t colour);
    // One draw of every glow added since BeginGlows with the texture (by
    // index); the caller sets blending and the overlay vertex format.
    void DrawGlows(int texture) const;
    int GetGlowCount() const { return static_cast<int>(m_Glows.size() / 6); }

private:
    struct sForms {
        vok::cMesh full, coarse;
        bool hasCoarse = false;
    };
    std::map<std::string, sForms> m_Surfaces;
    std::vector<vok::sTextVertex> m_Glows;
    vec3 m_Right, m_Up;
};

// The coarse form of a surface whose vertices lie on a grid of texture
// coordinates (a lathed sphere: sides along u, rings along v): every other
// line of the grid each way, the last line always kept. False, and `out`
// untouched, when the surface is no such grid or the grid is too small to
// thin.
bool MakeCoarseSurface(const vok::cSurface& surface, vok::cSurface& out);
