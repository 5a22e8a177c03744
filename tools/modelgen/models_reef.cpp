// The reef's own brick set: the pebble, a stone worn round by the sea. Its
// outline nearly fills the brick module (6 x 3) so that it bounces the ball
// where it is seen; its body is the module's box like every other brick.
// Made of a sphere pushed out towards the box (a superellipsoid), mapped like
// every brick so that any skin fits. Set: `pebble`, one damage step
// `pebble_1` and the rim glow shell `pebble_e`.
#include <cmath>

#include "tools/modelgen/models.h"

namespace modelgen {

namespace {

// Exponents below 1 square the sphere off; the face (z) stays rounder.
Part Pebble(const std::string& name, V3 half) {
    Part p = Sphere(name, 1, 12, 24);
    const auto squash = [](float v, float e) { return std::copysign(std::pow(std::fabs(v), e), v); };
    for (V3& q : p.pos) q = {squash(q.x, 0.3f) * half.x, squash(q.y, 0.4f) * half.y, squash(q.z, 0.7f) * half.z};
    p.MapPlanar({0, 0, 1, 1});
    return p;
}

}  // namespace

void MakeReefBricks(Output& out) {
    const V3 half{3, 1.5f, 1.5f};
    const std::string dir = "model/bricks/pebble";
    for (int level = 0; level < 2; ++level) {
        Part p = Pebble("brick", half);
        if (level > 0) Dent(p, 0.3f, 11);
        Model m;
        m.material = level ? "pebble_1" : "pebble";
        m.parts = {p};
        out.Model3ds(level ? dir + "_1" : dir, m);
    }
    Model glow;
    glow.material = "pebble_e";
    glow.parts = {Pebble("glow", half + V3{0.25f, 0.25f, 0.25f})};
    out.Model3ds(dir + "_e", glow);
    out.Body(dir, {BoundBox("pebble", {}, half * 2)});
}

}  // namespace modelgen
