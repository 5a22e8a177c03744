// The five boss machines: each a mesh whose surfaces are the parts the
// game looks up by name ("base", "l_hand", "r_hand", "gun00".."gun02",
// "laser00".."laser02", "shell00".."shell03"), a body with one box bound
// per part under the same name, a "base" clip (the hull breathes) and a
// skin of four cells: 0 coloured hull plating, 1 near-black armour,
// 2 bright gunmetal, 3 glowing eyes and vents.
//
// Each machine has its own shape (a crab walker, a bomber, a tracked
// artillery tank, a spiked drum with crusher claws, a spider fortress);
// the body's boxes do not follow the decoration: they are cut around the
// same plain core shapes for every machine (HitShapes), so that hits and
// the bot's play stay what the levels were tuned with.
//
// Bosses stand on the play plane (z = 0 at the feet, up +z) and face +x:
// the game turns them towards the bat, and a weapon fires from the front
// (+x end) of its part.
#include <algorithm>
#include <cmath>

#include "tools/common/image.h"
#include "tools/common/util.h"
#include "tools/modelgen/models.h"

namespace modelgen {

namespace {

constexpr float kPi = 3.14159265f;
enum eSkinCell { e_Hull = 0, e_Armour = 1, e_Metal = 2, e_Glow = 3 };

tools::Image BossSkin(uint32_t hull, uint32_t glow) {
    const int n = 256, h = n / 2;
    tools::Image img(n, n, tools::Hex(0x101214));
    const tools::Rgba plate = tools::Hex(hull), hot = tools::Hex(glow);
    const tools::Rgba armour = tools::Hex(0x1c1e22), metal = tools::Hex(0x9aa2ac);
    // Cell 0: coloured plates with dark seams, a lit top edge per plate
    // and rivets.
    img.FillRect(0, 0, h, h, plate);
    for (int i = 0; i < 4; ++i) img.FillRect(0, i * 32, h, 4, tools::Scale(plate, 1.35f));
    for (int i = 0; i <= 4; ++i) {
        img.Line(0, i * 32.f, h, i * 32.f, 3, tools::Scale(plate, 0.3f));
        img.Line(i * 32.f + (i % 2) * 16, 0, i * 32.f + (i % 2) * 16, h, 3, tools::Scale(plate, 0.3f));
    }
    for (int y = 10; y < h; y += 32)
        for (int x = 10; x < h; x += 32) img.Disc(x + 0.5f, y + 0.5f, 2.2f, tools::Scale(plate, 0.5f));
    // Cell 1: near-black armour with bevelled slabs and a thin hot trim.
    img.FillRect(h, 0, h, h, armour);
    for (int i = 0; i < 4; ++i) {
        img.FillRect(h + 4, i * 32 + 4, h - 8, 24, tools::Hex(0x2a2d33));
        img.FillRect(h + 4, i * 32 + 4, h - 8, 3, tools::Hex(0x484c55));
    }
    img.FillRect(h, h - 5, h, 3, tools::Scale(hot, 0.8f));
    // Cell 2: bright gunmetal with grooves.
    img.FillRect(0, h, h, h, metal);
    for (int x = 0; x < h; x += 12) img.Line(x, h, x, n, 2, tools::Scale(metal, 0.55f));
    img.FillRect(0, h + 56, h, 16, tools::Scale(metal, 1.3f));
    // Cell 3: glowing core, white-hot in the middle.
    img.FillRect(h, h, h, h, tools::Scale(hot, 0.8f));
    img.Glow(h + h / 2.f, h + h / 2.f, h * 0.75f, tools::Mix(hot, tools::Hex(0xffffff), 0.6f), 1.2f);
    return img;
}

Part Box(const std::string& name, V3 centre, V3 half, float bevel, int cell) {
    Part p = BevelBox(name, half, bevel);
    p.Move(centre);
    p.MapInto(Cell(2, cell));
    return p;
}

Part Ball(V3 centre, V3 radii, int cell) {
    Part p = Sphere("ball", 1, 8, 12);
    p.Stretch(radii);
    p.Move(centre);
    p.MapInto(Cell(2, cell));
    return p;
}

// Turns a part built along +x so that +x points along `dir`.
void Align(Part& p, V3 dir) {
    const float len = std::max(1e-6f, Length(dir));
    p.Turn(1, -std::asin(std::clamp(dir.z / len, -1.f, 1.f)));
    p.Turn(2, std::atan2(dir.y, dir.x));
}

// A square beam from a to b.
Part Strut(V3 a, V3 b, float thick, int cell) {
    Part p = BevelBox("strut", {Length(b - a) * 0.5f, thick, thick}, thick * 0.3f);
    p.MapInto(Cell(2, cell));
    Align(p, b - a);
    p.Move((a + b) * 0.5f);
    return p;
}

// A cone from its base at `at` to its point at `tip`.
Part Spike(V3 at, V3 tip, float radius, int cell) {
    Part p = Lathe("spike", {{0, 0}, {0, radius}, {Length(tip - at), 0.02f}}, 8);
    p.MapInto(Cell(2, cell));
    Align(p, tip - at);
    p.Move(at);
    return p;
}

// A barrel along +x whose muzzle is at x = front.
Part Barrel(const std::string& name, V3 at, float length, float radius, int cell) {
    Part p = Lathe(name,
                   {{-length / 2, 0},
                    {-length / 2, radius * 1.6f},
                    {-length / 4, radius * 1.6f},
                    {-length / 4, radius},
                    {length / 2, radius},
                    {length / 2, 0}},
                   10);
    p.Move(at);
    p.MapInto(Cell(2, cell));
    return p;
}

// A leg of two beams from the hip over the knee to the foot, with a knee
// joint and a spiked foot; the thigh and the shin of the given skin cells.
void AddLeg(Part& to, V3 hip, V3 knee, V3 foot, float thick, int thigh = e_Armour, int shin = e_Metal) {
    to.Append(Strut(hip, knee, thick, thigh));
    to.Append(Strut(knee, foot, thick * 0.75f, shin));
    to.Append(Ball(knee, {thick * 1.4f, thick * 1.4f, thick * 1.4f}, e_Glow));
    to.Append(Spike(foot + V3{0, 0, 0.6f}, foot - V3{0, 0, 0.2f}, thick * 0.9f, e_Armour));
}

// A claw arm from the shoulder to the wrist and two jaws opening sideways
// (they read from above), with a glowing knuckle; the jaws and the wrist
// are of the skin cell `jaws`.
Part Pincer(const std::string& name, V3 shoulder, V3 wrist, float size, int jaws = e_Armour) {
    Part p = Strut(shoulder, wrist, size * 0.22f, e_Metal);
    p.name = name;
    p.Append(Ball(wrist, {size * 0.45f, size * 0.45f, size * 0.4f}, jaws));
    p.Append(Ball(shoulder, {size * 0.3f, size * 0.3f, size * 0.3f}, e_Glow));
    const V3 dir = Unit(wrist - shoulder), side = Unit(Cross(dir, {0, 0, 1}));
    for (int j = 0; j < 2; ++j) {
        const float s = j ? -1.f : 1.f;
        const V3 mid = wrist + dir * (size * 0.7f) + side * (s * size * 0.55f);
        const V3 tip = wrist + dir * (size * 1.5f) + side * (s * size * 0.1f);
        p.Append(Strut(wrist + side * (s * size * 0.2f), mid, size * 0.2f, jaws));
        p.Append(Spike(mid, tip, size * 0.22f, e_Metal));
    }
    return p;
}

struct Look {
    const char* name;
    uint32_t hull, glow;
    V3 body;       // half size of the hull
    float height;  // of the hull's centre above the plane
    float hand;    // size of the claws
    int guns, lasers, shells;
};

V3 HandAt(const Look& k, float sy) { return {k.body.x * 0.75f, sy * (k.body.y + k.hand * 0.5f), k.height}; }

// The plain core of every machine: the shapes the body's boxes are cut
// around (a hull with ridge, eye and skirt, claws at the front corners,
// guns under the front edge, lasers on the shoulders, mortars on the back).
std::vector<Part> HitShapes(const Look& k) {
    std::vector<Part> parts;
    const float z = k.height;
    Part base = Box("base", {0, 0, z}, k.body, 0.8f, 0);
    base.Append(Box("ridge", {-k.body.x * 0.2f, 0, z + k.body.z + 0.6f},
                    {k.body.x * 0.6f, k.body.y * 0.35f, 0.8f}, 0.3f, 1));
    base.Append(Box("eye", {k.body.x + 0.1f, 0, z + k.body.z * 0.35f}, {0.4f, k.body.y * 0.55f, 0.45f}, 0.15f, 3));
    base.Append(Box("skirt", {0, 0, z - k.body.z - 0.5f}, {k.body.x * 0.8f, k.body.y * 0.8f, 0.7f}, 0.3f, 1));
    parts.push_back(base);
    for (int side = 0; side < 2; ++side) {
        const float sy = side ? -1.0f : 1.0f;
        Part hand = Box(side ? "r_hand" : "l_hand", HandAt(k, sy), {k.hand, k.hand * 0.45f, k.hand * 0.5f}, 0.25f, 2);
        hand.Append(Box("claw", {k.body.x * 0.75f + k.hand, sy * (k.body.y + k.hand * 0.2f), z},
                        {k.hand * 0.35f, k.hand * 0.25f, k.hand * 0.35f}, 0.1f, 1));
        parts.push_back(hand);
    }
    for (int i = 0; i < k.guns; ++i) {
        const float y = (i - (k.guns - 1) / 2.f) * k.body.y * 0.6f;
        parts.push_back(Barrel("gun0" + std::to_string(i), {k.body.x + 1.0f, y, z - k.body.z * 0.5f}, 3.0f, 0.45f, 2));
    }
    for (int i = 0; i < k.lasers; ++i) {
        const float y = (i - (k.lasers - 1) / 2.f) * k.body.y * 0.8f;
        Part laser = Barrel("laser0" + std::to_string(i), {k.body.x * 0.4f, y, z + k.body.z + 1.2f}, 4.0f, 0.6f, 3);
        laser.Append(Box("mount", {k.body.x * 0.3f, y, z + k.body.z + 0.4f}, {0.8f, 0.6f, 0.5f}, 0.1f, 2));
        parts.push_back(laser);
    }
    for (int i = 0; i < k.shells; ++i) {
        const float y = (i - (k.shells - 1) / 2.f) * k.body.y * 0.5f;
        Part shell = Lathe("shell0" + std::to_string(i), {{-1.2f, 0}, {-1.2f, 0.9f}, {1.2f, 0.7f}, {1.2f, 0}}, 8);
        shell.Turn(1, -kPi / 3);  // tilted up and forwards
        shell.Move({-k.body.x * 0.55f, y, z + k.body.z + 1.5f});
        shell.MapInto(Cell(2, 2));
        parts.push_back(shell);
    }
    return parts;
}

// Glowing eyes in a row across the front of a hull.
void AddEyes(Part& to, V3 centre, float spread, int count, float r) {
    for (int i = 0; i < count; ++i) {
        const float y = count > 1 ? (i - (count - 1) / 2.f) * spread : 0;
        to.Append(Ball(centre + V3{0, y, 0}, {r * 0.7f, r, r}, e_Glow));
    }
}

// A spiked wide shell on six bent legs, with eyes on stalks.
Part CrabHull(const Look& k) {
    const float z = k.height;
    const V3 b = k.body;
    Part base = Ball({0, 0, z + 0.3f}, {b.x * 1.0f, b.y * 1.1f, b.z * 0.95f}, e_Hull);
    base.name = "base";
    base.Append(Box("belly", {0, 0, z - b.z * 0.45f}, {b.x * 0.8f, b.y * 0.75f, b.z * 0.55f}, 0.4f, e_Armour));
    base.Append(Box("brow", {b.x * 0.75f, 0, z + b.z * 0.55f}, {b.x * 0.25f, b.y * 0.55f, b.z * 0.35f}, 0.3f,
                    e_Armour));
    for (int i = 0; i < 5; ++i) {
        const float x = -b.x * 0.7f + i * b.x * 0.3f;
        base.Append(Spike({x, 0, z + b.z * 0.9f}, {x - 1.2f, 0, z + b.z * 1.15f + 2.2f}, 0.8f, e_Armour));
    }
    for (int side = 0; side < 2; ++side) {
        const float sy = side ? -1.f : 1.f;
        for (int i = 0; i < 3; ++i) {
            const float x = -b.x * 0.6f + i * b.x * 0.45f;
            AddLeg(base, {x, sy * b.y * 0.7f, z}, {x - 0.8f, sy * (b.y + 2.2f), z + 2.4f},
                   {x - 1.6f, sy * (b.y + 3.6f), 0}, 0.55f);
        }
        const V3 stalk = {b.x * 0.85f, sy * b.y * 0.3f, z + b.z * 0.7f};
        base.Append(Strut(stalk, stalk + V3{0.4f, sy * 0.5f, 1.6f}, 0.25f, e_Metal));
        base.Append(Ball(stalk + V3{0.5f, sy * 0.6f, 2.0f}, {0.75f, 0.75f, 0.75f}, e_Glow));
    }
    base.Append(Box("vent", {-b.x * 0.8f, 0, z + b.z * 0.2f}, {0.5f, b.y * 0.45f, b.z * 0.35f}, 0.2f, e_Glow));
    return base;
}

// A fuselage with a pointed nose, swept wings, four engines with hot
// exhausts and a twin tail.
Part BomberHull(const Look& k) {
    const float z = k.height;
    const V3 b = k.body;
    Part base = Lathe("base",
                      {{-b.x * 1.15f, 0},
                       {-b.x * 1.15f, b.z * 0.6f},
                       {-b.x * 0.5f, b.z * 1.0f},
                       {b.x * 0.5f, b.z * 1.05f},
                       {b.x * 1.0f, b.z * 0.6f},
                       {b.x * 1.35f, 0}},
                      12);
    base.Stretch({1, 1.25f, 1});
    base.Move({0, 0, z});
    base.MapInto(Cell(2, e_Hull));
    base.Append(Ball({b.x * 0.7f, 0, z + b.z * 0.55f}, {b.x * 0.35f, b.z * 0.5f, b.z * 0.45f}, e_Glow));  // canopy
    base.Append(Box("keel", {0, 0, z - b.z * 0.8f}, {b.x * 0.6f, 0.8f, 0.7f}, 0.2f, e_Armour));
    for (int side = 0; side < 2; ++side) {
        const float sy = side ? -1.f : 1.f;
        Part wing = BevelBox("wing", {2.6f, 6.0f, 0.35f}, 0.15f);
        wing.MapInto(Cell(2, e_Armour));
        wing.Turn(2, sy * 0.45f);
        wing.Move({-1.5f, sy * (b.y * 0.7f + 5.0f), z + 0.2f});
        base.Append(wing);
        base.Append(Box("stripe", {-1.0f, sy * (b.y * 0.7f + 5.0f), z + 0.6f}, {0.5f, 4.5f, 0.1f}, 0.05f, e_Hull));
        for (int e = 0; e < 2; ++e) {
            const float y = sy * (b.y * 0.7f + 1.5f + e * 4.0f), x = -1.0f - e * 1.8f;
            Part engine = Cylinder("engine", 5.0f, 1.0f, 10);
            engine.MapInto(Cell(2, e_Metal));
            engine.Move({x, y, z - 0.6f});
            base.Append(engine);
            base.Append(Ball({x - 2.6f, y, z - 0.6f}, {0.5f, 0.85f, 0.85f}, e_Glow));
            base.Append(Spike({x + 2.5f, y, z - 0.6f}, {x + 3.6f, y, z - 0.6f}, 0.9f, e_Armour));
        }
        base.Append(Box("fin", {-b.x * 1.0f, sy * 1.6f, z + b.z + 1.4f}, {1.4f, 0.25f, 1.8f}, 0.1f, e_Armour));
        base.Append(Box("tailplane", {-b.x * 1.05f, sy * 2.8f, z + 0.4f}, {1.0f, 2.2f, 0.25f}, 0.1f, e_Hull));
    }
    base.Append(Box("bay", {0, 0, z - b.z * 1.05f}, {b.x * 0.4f, 1.2f, 0.2f}, 0.05f, e_Glow));
    return base;
}

// A sloped hull on two tracks with road wheels, a domed turret carrying
// the laser barrels, and glowing vision slits.
Part TankHull(const Look& k) {
    const float z = k.height;
    const V3 b = k.body;
    Part base = Box("base", {0, 0, z}, {b.x, b.y * 0.75f, b.z}, 0.9f, e_Hull);
    Part glacis = BevelBox("glacis", {1.8f, b.y * 0.72f, b.z * 0.8f}, 0.3f);
    glacis.MapInto(Cell(2, e_Armour));
    glacis.Turn(1, 0.6f);
    glacis.Move({b.x - 0.2f, 0, z + 0.2f});
    base.Append(glacis);
    for (int side = 0; side < 2; ++side) {
        const float sy = side ? -1.f : 1.f;
        base.Append(Box("track", {0, sy * (b.y * 0.75f + 1.2f), z - b.z * 0.6f}, {b.x * 1.05f, 1.3f, z * 0.6f},
                        0.9f, e_Armour));
        for (int w = 0; w < 5; ++w) {
            Part wheel = Cylinder("wheel", 0.5f, 1.1f, 10);
            wheel.MapInto(Cell(2, e_Metal));
            wheel.Turn(2, kPi / 2);
            wheel.Move({-b.x * 0.8f + w * b.x * 0.4f, sy * (b.y * 0.75f + 2.5f), z - b.z * 0.9f});
            base.Append(wheel);
        }
        base.Append(Box("slit", {b.x + 0.5f, sy * b.y * 0.4f, z + b.z * 0.3f}, {0.35f, 1.2f, 0.3f}, 0.1f, e_Glow));
    }
    base.Append(Ball({b.x * 0.25f, 0, z + b.z + 0.3f}, {b.x * 0.45f, b.y * 0.55f, 1.6f}, e_Armour));  // turret
    base.Append(Box("hatch", {-b.x * 0.05f, 0, z + b.z + 1.7f}, {1.0f, 1.0f, 0.4f}, 0.2f, e_Glow));
    base.Append(Box("exhaust", {-b.x - 0.3f, 0, z + 0.4f}, {0.4f, b.y * 0.5f, 0.6f}, 0.1f, e_Glow));
    return base;
}

// A drum rolling on its axle, ringed with spikes, with an armoured cowl
// and a row of glowing eyes at the front.
Part DrumHull(const Look& k) {
    const float z = k.height;
    const V3 b = k.body;
    const float r = z - 0.4f, len = b.y * 1.5f;
    Part base = Cylinder("base", len, r, 16);
    base.Turn(2, kPi / 2);
    base.Move({0, 0, z});
    base.MapInto(Cell(2, e_Hull));
    for (int band = -1; band <= 1; ++band) {
        Part ring = Cylinder("band", 0.8f, r + 0.25f, 16);
        ring.Turn(2, kPi / 2);
        ring.Move({0, band * len * 0.4f, z});
        ring.MapInto(Cell(2, e_Armour));
        base.Append(ring);
    }
    for (int ring = 0; ring < 2; ++ring)
        for (int s = 0; s < 8; ++s) {
            const float a = (s + ring * 0.5f) * kPi / 4, y = (ring ? -1 : 1) * len * 0.22f;
            const V3 d = {std::cos(a), 0, std::sin(a)};
            const V3 at = V3{0, y, z} + d * (r - 0.2f);
            if (at.z < 1.0f) continue;  // no spikes into the floor
            base.Append(Spike(at, at + d * 3.4f, 0.9f, e_Metal));
        }
    for (int side = 0; side < 2; ++side) {
        const float sy = side ? -1.f : 1.f;
        Part hub = Cylinder("hub", 1.2f, 1.8f, 12);
        hub.Turn(2, kPi / 2);
        hub.Move({0, sy * (len / 2 + 0.5f), z});
        hub.MapInto(Cell(2, e_Glow));
        base.Append(hub);
    }
    base.Append(Box("cowl", {r * 0.7f, 0, z + r * 0.55f}, {1.6f, len * 0.35f, 1.4f}, 0.4f, e_Armour));
    AddEyes(base, {r * 0.7f + 1.5f, 0, z + r * 0.5f}, 1.6f, 3, 0.6f);
    base.Append(Box("jaw", {r * 0.85f, 0, z - r * 0.05f}, {1.2f, len * 0.3f, 0.5f}, 0.2f, e_Glow));
    return base;
}

// An armoured head and a swollen abdomen on eight long arched legs, with
// a cluster of eyes.
Part SpiderHull(const Look& k) {
    const float z = k.height;
    const V3 b = k.body;
    Part base = Ball({-b.x * 0.35f, 0, z + 0.6f}, {b.x * 0.75f, b.y * 0.8f, b.z * 1.15f}, e_Hull);  // abdomen
    base.name = "base";
    base.Append(Ball({b.x * 0.45f, 0, z}, {b.x * 0.55f, b.y * 0.6f, b.z * 0.8f}, e_Armour));  // head
    for (int i = 0; i < 3; ++i)
        base.Append(Box("stripe", {-b.x * 0.7f + i * b.x * 0.3f, 0, z + b.z * 0.95f + 0.3f},
                        {0.35f, b.y * 0.5f, 0.5f}, 0.1f, e_Glow));
    AddEyes(base, {b.x * 0.95f, 0, z + b.z * 0.35f}, 1.3f, 4, 0.55f);
    AddEyes(base, {b.x * 0.85f, 0, z + b.z * 0.75f}, 2.2f, 2, 0.7f);
    for (int side = 0; side < 2; ++side) {
        const float sy = side ? -1.f : 1.f;
        for (int i = 0; i < 4; ++i) {
            const float x = b.x * 0.55f - i * b.x * 0.35f, fx = x + (i - 1.5f) * 3.0f;
            AddLeg(base, {x, sy * b.y * 0.45f, z}, {x + (i - 1.5f) * 1.2f, sy * (b.y + 2.5f), z + 5.0f},
                   {fx, sy * (b.y + 5.5f), 0}, 0.6f, e_Hull, e_Armour);
        }
    }
    return base;
}

Part MakeHull(const Look& k, int which) {
    switch (which) {
    case 0: return CrabHull(k);
    case 1: return BomberHull(k);
    case 2: return TankHull(k);
    case 3: return DrumHull(k);
    default: return SpiderHull(k);
    }
}

// The claws: the crab's and the brute's reach from the shoulders, the
// bomber's hang under the wings, the tank's are dozer rams, the spider's
// are fangs; all end where the core shapes put the hands.
Part MakeHand(const Look& k, int which, float sy) {
    const std::string name = sy > 0 ? "l_hand" : "r_hand";
    const V3 at = HandAt(k, sy), b = k.body;
    switch (which) {
    case 1: return Pincer(name, at + V3{-k.hand, -sy * 0.5f, 1.4f}, at + V3{-0.2f, 0, -0.4f}, k.hand * 0.8f);
    case 4: return Pincer(name, {b.x * 0.7f, sy * b.y * 0.35f, k.height}, at + V3{0, -sy * k.hand * 0.5f, -0.5f},
                          k.hand * 0.85f);
    case 0: return Pincer(name, {b.x * 0.35f, sy * b.y * 0.75f, k.height + 0.5f}, at, k.hand * 1.2f, e_Hull);
    default: return Pincer(name, {b.x * 0.35f, sy * b.y * 0.75f, k.height + 0.5f}, at, k.hand * 0.9f);
    }
}

void MakeBoss(Output& out, const Look& k, int which) {
    std::vector<Part> parts;
    const float z = k.height;
    Part base = MakeHull(k, which);
    base.pivot = {0, 0, 0};
    base.posKeys = {{0, {0, 0, 0}}, {15, {0, 0, 0.4f}}, {30, {0, 0, 0}}};
    parts.push_back(base);
    for (float sy : {1.f, -1.f}) parts.push_back(MakeHand(k, which, sy));
    // The weapons sit where the core shapes put them; their muzzles glow.
    for (int i = 0; i < k.guns; ++i) {
        const float y = (i - (k.guns - 1) / 2.f) * k.body.y * 0.6f;
        const V3 at = {k.body.x + 1.0f, y, z - k.body.z * 0.5f};
        Part gun = Barrel("gun0" + std::to_string(i), at, 3.0f, 0.45f, e_Metal);
        gun.Append(Box("breech", at - V3{1.2f, 0, 0}, {0.8f, 0.9f, 0.8f}, 0.2f, e_Armour));
        gun.Append(Ball(at + V3{1.45f, 0, 0}, {0.1f, 0.35f, 0.35f}, e_Glow));
        parts.push_back(gun);
    }
    for (int i = 0; i < k.lasers; ++i) {
        const float y = (i - (k.lasers - 1) / 2.f) * k.body.y * 0.8f;
        const V3 at = {k.body.x * 0.4f, y, z + k.body.z + 1.2f};
        Part laser = Barrel("laser0" + std::to_string(i), at, 4.0f, 0.6f, e_Armour);
        laser.Append(Box("mount", {k.body.x * 0.3f, y, z + k.body.z + 0.4f}, {0.8f, 0.6f, 0.5f}, 0.1f, e_Metal));
        for (int c = 0; c < 3; ++c)
            laser.Append(Box("coil", at + V3{-0.4f + c * 0.8f, 0, 0}, {0.15f, 0.75f, 0.75f}, 0.05f, e_Glow));
        laser.Append(Ball(at + V3{2.0f, 0, 0}, {0.3f, 0.5f, 0.5f}, e_Glow));
        parts.push_back(laser);
    }
    for (int i = 0; i < k.shells; ++i) {
        const float y = (i - (k.shells - 1) / 2.f) * k.body.y * 0.5f;
        Part shell = Lathe("shell0" + std::to_string(i), {{-1.2f, 0}, {-1.2f, 0.9f}, {1.2f, 0.7f}, {1.2f, 0}}, 8);
        shell.MapInto(Cell(2, e_Metal));
        shell.Append(Ball({1.2f, 0, 0}, {0.1f, 0.55f, 0.55f}, e_Glow));
        shell.Turn(1, -kPi / 3);  // tilted up and forwards
        shell.Move({-k.body.x * 0.55f, y, z + k.body.z + 1.5f});
        parts.push_back(shell);
    }
    Model m;
    m.material = m.texture = k.name;
    m.parts = parts;
    const std::string rel = std::string("model/boss/") + k.name;
    std::vector<Part> bounds;
    for (const Part& p : HitShapes(k)) {
        const V3 lo = p.Min(), hi = p.Max();
        bounds.push_back(BoundBox(p.name, (lo + hi) * 0.5f, hi - lo));
    }
    out.Model3ds(rel, m);
    out.Body(rel, bounds);
    out.Script(rel, "-- generated: the hull breathes\nlocal set = cAnimations(\"" + std::string(k.name) +
                        "\", false)\n" + Clip("base", 30, {{"base", 0}}));
    out.Picture(rel + ".png", BossSkin(k.hull, k.glow));
}

}  // namespace

void MakeBosses(Output& out) {
    // Five machines of rising menace: a crab walker, a bomber, an artillery
    // tank, a spiked drum with crusher claws and the spider fortress that
    // has it all.
    const Look looks[] = {
        {"boss01", 0xb0402a, 0xff6020, {6, 7, 2.6f}, 4.5f, 2.6f, 3, 3, 0},
        {"boss02", 0x3a6aa8, 0x40d0ff, {7, 6, 3.2f}, 5.5f, 2.2f, 3, 3, 0},
        {"boss03", 0x6a7a34, 0xffc020, {8, 6.5f, 2.4f}, 4.0f, 2.4f, 3, 3, 4},
        {"boss04", 0x9a30b0, 0xff40d0, {6.5f, 6.5f, 3.6f}, 5.5f, 3.8f, 0, 0, 0},
        {"boss05", 0x6a1c22, 0xff2020, {9, 8, 3.6f}, 6.0f, 2.8f, 3, 3, 4},
    };
    for (int i = 0; i < 5; ++i) MakeBoss(out, looks[i], i);
}

}  // namespace modelgen
