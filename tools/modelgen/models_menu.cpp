// The stage behind the menus: the scene "gui00" (camera and lights), the
// main mesh "gui00" (a panelled hall wall and floor with two slowly turning
// rings, clip "base"), the projection plane "gui01" on which the game's
// previews appear, and the projector "gui02" below it.
//
// Units and view. The camera stands at y = -80 and looks along +y at the
// hall; figures cross between x = -100 and +100 at y 20..30 and z -20..20,
// so the projection plane stands just behind them, right of the centre
// where the menu windows leave room. The wall panels borrow the "iron"
// brick skin (loaded before the menu models); the plane and the projector
// carry the preview target "rt_menu", which the program makes.
#include <cmath>
#include <string>

#include "tools/modelgen/models.h"

namespace modelgen {

namespace {

const float kPi = float(M_PI);
// One turn of the outer ring, in frames (30 a second): calm motion.
constexpr int kRingFrames = 1200;

// Flat panels on a grid, their front faces towards -y.
Part PanelGrid(const std::string& name, float x0, float x1, float z0, float z1, float step, float y) {
    Part grid;
    grid.name = name;
    for (float x = x0; x <= x1 + 0.01f; x += step)
        for (float z = z0; z <= z1 + 0.01f; z += step * 0.5f) {
            Part tile = BevelBox(name, {step * 0.47f, 1.5f, step * 0.235f}, 0.9f);
            tile.MapPlanar({0, 0, 1, 1}, 0, 2);
            tile.Move({x, y + 0.8f * std::sin(x * 0.37f + z * 0.21f), z});
            grid.Append(tile);
        }
    return grid;
}

// A ring in the x-z plane (facing the camera) of mean radius r.
Part Ring(const std::string& name, float r, float width, float depth, V3 centre, float turn) {
    Part ring = Lathe(name, {{-depth, r - width}, {-depth, r + width}, {depth, r + width}, {depth, r - width},
                             {-depth, r - width}},
                      48);
    ring.Turn(2, kPi / 2);  // the lathe's axis (x) becomes y, the view axis
    ring.MapInto({0.2f, 0.87f, 0.8f, 0.97f});
    ring.Move(centre);
    // A full turn about y, in four quarter steps (the keyframer's rotation
    // keys are relative to the key before).
    ring.pivot = centre;
    ring.posKeys = {{0, centre}};
    ring.sclKeys = {{0, {1, 1, 1}}};
    ring.rotKeys = {{0, {0, 1, 0}, 0}};
    for (int q = 1; q <= 4; ++q) ring.rotKeys.push_back({kRingFrames * q / 4, {0, 1, 0}, turn * kPi / 2});
    return ring;
}

}  // namespace

void MakeMenu(Output& out) {
    const std::string dir = "model/gui/";

    Model hall;
    hall.material = "gui00";
    hall.texture = "iron";
    // Panels of 25 units keep each grid under the meshes' vertex limit.
    Part wall = PanelGrid("wall", -200, 200, -96, 96, 25, 160);
    Part floor = PanelGrid("floor", -200, 200, -40, 150, 25, 0);
    // The floor grid lies flat: turn the upright grid about x.
    floor.Turn(0, -kPi / 2);
    floor.Move({0, 0, -46});
    Part outer = Ring("outer", 70, 2.6f, 1.4f, {0, 140, 6}, 1);
    Part inner = Ring("inner", 52, 1.4f, 1.0f, {0, 134, 6}, -1);
    hall.parts = {wall, floor, outer, inner};
    out.Model3ds(dir + "gui00", hall);
    out.Script(dir + "gui00", "-- generated: the turning rings of the menu hall\nlocal set = cAnimations(\"gui00\", false)\n" +
                                  Clip("base", kRingFrames, {{"outer", 0}, {"inner", 0}}));

    // The projection plane: the whole preview picture on one upright quad
    // (4:3 like the screen); the program draws it alpha-tested, so only
    // what a preview drew shows.
    Model plane;
    plane.material = "gui01";
    plane.texture = "rt_menu";
    Part quad;
    quad.name = "screen";
    const float w = 17, h = 12.75f;
    quad.Polygon({{-w, 0, -h}, {w, 0, -h}, {w, 0, h}, {-w, 0, h}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {0, 1, 0});
    quad.Move({27, 10, 2});
    plane.parts = {quad};
    out.Model3ds(dir + "gui01", plane);

    // The projector under the plane: a low lathe dish whose top shows the
    // bottom strip of the preview, so it glows in the preview's colours.
    Model projector;
    projector.material = "gui02";
    projector.texture = "rt_menu";
    Part dish = Lathe("projector", {{-0.6f, 0.01f}, {-0.6f, 5.5f}, {0.2f, 6.2f}, {0.6f, 4.2f}, {0.6f, 0.01f}}, 32);
    dish.Turn(1, -kPi / 2);  // the lathe's axis (x) becomes z: the dish lies flat
    dish.MapInto({0.1f, 0.02f, 0.9f, 0.08f});
    dish.Move({27, 10, -16});
    projector.parts = {dish};
    out.Model3ds(dir + "gui02", projector);

    // The menu scene: the camera and the lights of the hall (cool key light,
    // a violet rim from the right, a warm glow from below).
    Model scene;
    scene.material = "stage";
    scene.cameras = {{"camera", {0, -80, 4}, {0, 40, 0}, 0}};
    scene.lights = {{"key", {-60, -70, 80}, {0.55f, 0.62f, 0.8f}, 400},
                    {"rim", {110, 40, 30}, {0.5f, 0.3f, 0.75f}, 300},
                    {"low", {0, 10, -40}, {0.35f, 0.25f, 0.2f}, 200}};
    out.Model3ds("scene/gui00", scene);
}

}  // namespace modelgen
