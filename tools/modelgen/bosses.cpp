// The five boss machines: each a mesh whose surfaces are the parts the
// game looks up by name ("base", "l_hand", "r_hand", "gun00".."gun02",
// "laser00".."laser02", "shell00".."shell03"), a body with one box bound
// per part under the same name, a "base" clip (the hull breathes) and a
// skin of four cells: 0 hull plating, 1 dark armour with hazard stripes,
// 2 gunmetal, 3 glowing vents.
//
// Bosses stand on the play plane (z = 0 at the feet, up +z) and face +x:
// the game turns them towards the bat, and a weapon fires from the front
// (+x end) of its part.
#include <cmath>

#include "tools/common/image.h"
#include "tools/common/util.h"
#include "tools/modelgen/models.h"

namespace modelgen {

namespace {

constexpr float kPi = 3.14159265f;

tools::Image BossSkin(uint32_t hull, uint32_t glow) {
    const int n = 256, h = n / 2;
    tools::Image img(n, n, tools::Hex(0x202428));
    const tools::Rgba plate = tools::Hex(hull), dark = tools::Scale(plate, 0.35f);
    const tools::Rgba metal = tools::Hex(0x5a6068), hot = tools::Hex(glow);
    // Cell 0: plates with seams and rivets.
    img.FillRect(0, 0, h, h, plate);
    for (int i = 0; i <= 4; ++i) {
        img.Line(0, i * 32.f, h, i * 32.f, 2, tools::Scale(plate, 0.55f));
        img.Line(i * 32.f + (i % 2) * 16, 0, i * 32.f + (i % 2) * 16, h, 2, tools::Scale(plate, 0.55f));
    }
    for (int y = 8; y < h; y += 32)
        for (int x = 8; x < h; x += 32) img.Disc(x + 0.5f, y + 0.5f, 2.2f, tools::Scale(plate, 1.35f));
    // Cell 1: dark armour with hazard stripes along the lower edge.
    img.FillRect(h, 0, h, h, dark);
    for (int i = -4; i < 12; ++i)
        img.Polygon({h + i * 16.f, h - 22.f, h + i * 16.f + 8, h - 22.f, h + i * 16.f + 20, h * 1.f,
                     h + i * 16.f + 12, h * 1.f},
                    tools::Hex(0xe0b020));
    img.FillRect(h, 0, h, 6, tools::Scale(dark, 1.6f));
    // Cell 2: gunmetal with a bright band.
    img.FillRect(0, h, h, h, metal);
    img.FillRect(0, h + 52, h, 24, tools::Scale(metal, 1.5f));
    for (int x = 0; x < h; x += 12) img.Line(x, h, x, n, 1, tools::Scale(metal, 0.7f));
    // Cell 3: glowing vents.
    img.FillRect(h, h, h, h, tools::Scale(hot, 0.45f));
    img.Glow(h + h / 2.f, h + h / 2.f, h * 0.7f, hot, 1.5f);
    for (int y = h + 16; y < n; y += 20) img.Line(h + 12, y, n - 12, y, 4, tools::Mix(hot, tools::Hex(0xffffff), 0.5f));
    return img;
}

Part Box(const std::string& name, V3 centre, V3 half, float bevel, int cell) {
    Part p = BevelBox(name, half, bevel);
    p.Move(centre);
    p.MapInto(Cell(2, cell));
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

struct Look {
    const char* name;
    uint32_t hull, glow;
    V3 body;       // half size of the hull
    float height;  // of the hull's centre above the plane
    float hand;    // size of the claws
    int guns, lasers, shells;
};

void MakeBoss(Output& out, const Look& k) {
    std::vector<Part> parts;
    const float z = k.height;
    // The hull, with a glowing eye slit at the front and a ridge on top.
    Part base = Box("base", {0, 0, z}, k.body, 0.8f, 0);
    base.Append(Box("ridge", {-k.body.x * 0.2f, 0, z + k.body.z + 0.6f},
                    {k.body.x * 0.6f, k.body.y * 0.35f, 0.8f}, 0.3f, 1));
    base.Append(Box("eye", {k.body.x + 0.1f, 0, z + k.body.z * 0.35f}, {0.4f, k.body.y * 0.55f, 0.45f}, 0.15f, 3));
    base.Append(Box("skirt", {0, 0, z - k.body.z - 0.5f}, {k.body.x * 0.8f, k.body.y * 0.8f, 0.7f}, 0.3f, 1));
    base.pivot = {0, 0, 0};
    base.posKeys = {{0, {0, 0, 0}}, {15, {0, 0, 0.4f}}, {30, {0, 0, 0}}};
    parts.push_back(base);
    // Claws at the front corners, reaching forwards.
    for (int side = 0; side < 2; ++side) {
        const float sy = side ? -1.0f : 1.0f;
        Part hand = Box(side ? "r_hand" : "l_hand", {k.body.x * 0.75f, sy * (k.body.y + k.hand * 0.5f), z},
                        {k.hand, k.hand * 0.45f, k.hand * 0.5f}, 0.25f, 2);
        hand.Append(Box("claw", {k.body.x * 0.75f + k.hand, sy * (k.body.y + k.hand * 0.2f), z},
                        {k.hand * 0.35f, k.hand * 0.25f, k.hand * 0.35f}, 0.1f, 1));
        parts.push_back(hand);
    }
    // Guns under the front edge, lasers on the shoulders, mortars on the back.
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
    Model m;
    m.material = m.texture = k.name;
    m.parts = parts;
    const std::string rel = std::string("model/boss/") + k.name;
    std::vector<Part> bounds;
    for (const Part& p : parts) {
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
    // crawler, a brute with huge claws and the fortress that has it all.
    const Look looks[] = {
        {"boss01", 0x8a3a30, 0xff5020, {6, 7, 2.6f}, 4.5f, 2.6f, 3, 3, 0},
        {"boss02", 0x3a5a8a, 0x40c0ff, {7, 6, 3.2f}, 5.5f, 2.2f, 3, 3, 0},
        {"boss03", 0x5a6a30, 0xffd030, {8, 6.5f, 2.4f}, 4.0f, 2.4f, 3, 3, 4},
        {"boss04", 0x6a3a7a, 0xff40c0, {6.5f, 6.5f, 3.6f}, 5.5f, 3.8f, 0, 0, 0},
        {"boss05", 0x404048, 0xff2020, {9, 8, 3.6f}, 6.0f, 2.8f, 3, 3, 4},
    };
    for (const Look& k : looks) MakeBoss(out, k);
}

}  // namespace modelgen
