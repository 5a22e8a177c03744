// The special brick sets (one-way, transmitter, receiver, flak turret), the
// pipe brick and the bats beyond the first. Same units as models.cpp: the
// camera looks at the +z faces, a brick module is 6 x 3 x 3 centred on its
// origin; parts that are not brick shells map a strip of the shared brick
// skin layout (the lit top band, the dark bottom band or the whole face) so
// that any skin fits them.
#include <cmath>
#include <string>

#include "tools/modelgen/models.h"

namespace modelgen {

namespace {

const float kPi = float(M_PI);
const V3 kHalf{3, 1.5f, 1.5f};
// Strips of the brick skin: the bright top bevel, the dark bottom bevel, the face.
const UvRect kLit{0.2f, 0.87f, 0.8f, 0.97f};
const UvRect kDark{0.2f, 0.03f, 0.8f, 0.12f};
const UvRect kFace{0.12f, 0.2f, 0.88f, 0.8f};

// A part standing along +z: a lathe about x turned so that x becomes z.
Part Upright(Part p) {
    p.Turn(1, -kPi / 2);
    return p;
}

// Uniform scale keys about the pivot.
void Pulse(Part& p, V3 pivot, const std::vector<std::pair<int, float>>& keys) {
    p.pivot = pivot;
    p.posKeys = {{0, pivot}};
    p.rotKeys = {{0, {0, 0, 1}, 0}};
    p.sclKeys.clear();
    for (const auto& k : keys) p.sclKeys.push_back({k.first, {k.second, k.second, k.second}});
}

// A flat plate on the front face carrying the animated rim glow of the skin.
Part GlowPlate(const std::string& name, float hx, float hy, float z) {
    Part p = BevelBox(name, {hx, hy, 0.05f}, 0.02f);
    p.Move({0, 0, z});
    p.MapPlanar({0, 0, 1, 1});
    return p;
}

void OneWay(Output& out) {
    // A block with a raised chevron pointing to its exit side (+y) and a bar
    // over the exit that lifts when a ball is let through ("open").
    Model m;
    m.material = "oneway";
    Part shell = BevelBox("brick", kHalf, 0.4f);
    for (float row : {-0.75f, 0.45f})
        for (float side : {-1.0f, 1.0f}) {
            Part bar = BevelBox("bar", {0.95f, 0.22f, 0.22f}, 0.08f);
            bar.Turn(2, -side * 0.62f);
            bar.Move({side * 0.72f, row, kHalf.z + 0.1f});
            bar.MapPlanar(kLit);
            shell.Append(bar);
        }
    shell.Static();
    Part flap = BevelBox("flap", {2.4f, 0.28f, 0.3f}, 0.1f);
    flap.Move({0, kHalf.y - 0.1f, kHalf.z - 0.1f});
    flap.MapPlanar(kDark);
    flap.posKeys = {{0, {}}, {9, {0, 0.9f, 0.6f}}};
    m.parts = {shell, flap};
    out.Model3ds("model/bricks/oneway", m);
    out.Script("model/bricks/oneway",
               "-- generated: the exit bar lifts\nlocal set = cAnimations(\"oneway\", false)\n" +
                   Clip("open", 10, {{"flap", 0}}));
    out.Body("model/bricks/oneway", {BoundBox("oneway", {}, kHalf * 2)});
}

// The low plate transmitters, receivers and turrets stand on, with two
// coil posts at its ends.
Part Plinth(const std::string& name) {
    Part plate = BevelBox(name, {kHalf.x, kHalf.y, 0.8f}, 0.3f);
    plate.Move({0, 0, -0.7f});
    for (float side : {-1.0f, 1.0f}) {
        Part post = Upright(Cylinder("post", 1.4f, 0.45f, 10));
        post.Move({side * 2.3f, 0, 0.6f});
        post.MapPlanar(kDark, 0, 2);
        plate.Append(post);
    }
    return plate;
}

// The glow layer of a teleport brick: one plate, moved by the brick's
// "action" clip.
void ActionGlow(Output& out, const std::string& dir, const std::string& name, const Part& glow,
                const std::string& note) {
    Model fx;
    fx.material = name;
    fx.parts = {glow};
    out.Model3ds(dir + name, fx);
    out.Script(dir + name, "-- generated: " + note + "\nlocal set = cAnimations(\"" + name + "\", false)\n" +
                               Clip("action", 30, {{"glow", 0}}));
}

void Teleports(Output& out) {
    const std::string dir = "model/bricks/";
    const float spin = 2 * kPi / 3;
    // The transmitter: a funnel that swallows the ball, ringed by a toothed
    // collar; "action" spins the collar and swells the funnel.
    {
        Model m;
        m.material = "transmitter";
        Part base = Plinth("brick");
        base.Static();
        Part dish = Upright(
            Lathe("dish",
                  {{0, 0.25f}, {0.35f, 0.75f}, {0.9f, 1.3f}, {0.95f, 1.15f}, {0.4f, 0.55f}, {0.1f, 0}}, 20));
        dish.Move({0, 0, 0.1f});
        dish.MapPlanar(kFace);
        Pulse(dish, {0, 0, 0.1f}, {{0, 1}, {10, 1.2f}, {30, 1}});
        Part ring = Upright(Lathe(
            "ring", {{-0.15f, 1.3f}, {-0.15f, 1.48f}, {0.15f, 1.48f}, {0.15f, 1.3f}, {-0.15f, 1.3f}}, 24));
        for (int k = 0; k < 3; ++k) {
            Part tooth = BevelBox("tooth", {0.22f, 0.3f, 0.25f}, 0.06f);
            tooth.Move({0, 1.45f, 0});
            tooth.Turn(2, k * spin);
            ring.Append(tooth);
        }
        ring.Move({0, 0, 1.15f});
        ring.MapPlanar(kLit);
        Swing(ring, {0, 0, 1.15f}, {0, 0, 1}, {{0, 0}, {10, spin / 2}, {20, spin}, {30, spin * 1.5f}});
        m.parts = {base, dish, ring};
        out.Model3ds(dir + "transmitter", m);
        out.Script(
            dir + "transmitter",
            "-- generated: the collar spins as a ball is taken\nlocal set = cAnimations(\"transmitter\", "
            "false)\n" +
                Clip("action", 30, {{"dish", 0}, {"ring", 0}}));
        out.Body(dir + "transmitter", {BoundBox("transmitter", {}, kHalf * 2)});

        Part glow = GlowPlate("glow", 1.7f, 1.5f, 1.3f);
        Pulse(glow, {0, 0, 1.3f}, {{0, 1}, {15, 0.55f}, {30, 1}});
        ActionGlow(out, dir, "transmitter_e", glow, "the glow is drawn in");
    }
    // The receiver: a dome with three prongs that turn as the ball comes out.
    {
        Model m;
        m.material = "receiver";
        Part base = Plinth("brick");
        base.Static();
        Part dome = Sphere("dome", 1.15f, 8, 16);
        dome.Move({0, 0, 0.15f});
        dome.MapPlanar(kFace);
        Pulse(dome, {0, 0, 0.15f}, {{0, 1}, {8, 1.25f}, {30, 1}});
        Part prongs = Named(Part{}, "prongs");
        for (int k = 0; k < 3; ++k) {
            Part prong = Cylinder("p", 1.1f, 0.14f, 6);
            prong.Turn(1, -0.9f);  // leaning outwards and up
            prong.Move({1.05f, 0, 0.9f});
            prong.Turn(2, kPi / 2 + k * spin);
            Part tip = Sphere("t", 0.24f, 5, 8);
            tip.Move({1.45f, 0, 1.35f});
            tip.Turn(2, kPi / 2 + k * spin);
            prong.Append(tip);
            prongs.Append(prong);
        }
        prongs.MapPlanar(kLit);
        Swing(prongs, {0, 0, 0}, {0, 0, 1}, {{0, 0}, {15, -spin / 2}, {30, -spin}});
        m.parts = {base, dome, prongs};
        out.Model3ds(dir + "receiver", m);
        out.Script(dir + "receiver",
                   "-- generated: the prongs turn as a ball comes out\nlocal set = cAnimations(\"receiver\", "
                   "false)\n" +
                       Clip("action", 30, {{"dome", 0}, {"prongs", 0}}));
        out.Body(dir + "receiver", {BoundBox("receiver", {}, kHalf * 2)});

        Part glow = GlowPlate("glow", 1.5f, 1.5f, 1.4f);
        Pulse(glow, {0, 0, 1.4f}, {{0, 0.5f}, {10, 1.3f}, {30, 1}});
        ActionGlow(out, dir, "receiver_e", glow, "the glow bursts out");
    }
}

void Flak(Output& out) {
    // The turret: a plinth ("base_wall", fixed), a drum that turns in yaw
    // ("base") and twin barrels along +x with a counterweight behind
    // ("gun"), so that the gun's centre sits on the drum's axis and both
    // turn about the same point.
    Model m;
    m.material = "flak";
    Part wall = Plinth("base_wall");
    Part drum = Upright(Cylinder("base", 1.3f, 1.25f, 16));
    drum.Move({0, 0, 0.75f});
    Part cab = BevelBox("cab", {0.9f, 0.85f, 0.45f}, 0.2f);
    cab.Move({0, 0, 1.6f});
    drum.Append(cab);
    drum.MapPlanar(kFace);
    Part gun = Named(Part{}, "gun");
    for (float side : {-1.0f, 1.0f}) {
        Part barrel = Cylinder("b", 3.2f, 0.2f, 10);
        barrel.Move({1.4f, side * 0.42f, 1.75f});
        Part brake = Cylinder("m", 0.45f, 0.3f, 10);
        brake.Move({2.85f, side * 0.42f, 1.75f});
        barrel.Append(brake);
        gun.Append(barrel);
    }
    Part weight = BevelBox("w", {0.55f, 0.7f, 0.4f}, 0.15f);
    weight.Move({-2.45f, 0, 1.75f});
    gun.Append(weight);
    gun.MapPlanar(kDark);
    m.parts = {wall, drum, gun};
    out.Model3ds("model/bricks/flak", m);
    out.Body("model/bricks/flak", {BoundBox("flak", {}, kHalf * 2)});

    Model fx;
    fx.material = "flak_e";
    fx.parts = {GlowPlate("effect", 1.9f, 1.45f, 0.15f)};
    out.Model3ds("model/bricks/flak_e", fx);
}

void Pipe(Output& out) {
    // A length of pipe with a flange at each end; the dented step sags.
    for (int level = 0; level < 2; ++level) {
        Part p = Lathe("brick",
                       {{-3, 0},
                        {-3, 1.45f},
                        {-2.55f, 1.45f},
                        {-2.55f, 1.2f},
                        {2.55f, 1.2f},
                        {2.55f, 1.45f},
                        {3, 1.45f},
                        {3, 0}},
                       16);
        p.MapPlanar({0, 0, 1, 1});
        if (level > 0) Dent(p, 0.3f, 17);
        Model m;
        m.material = level ? "pipe_1" : "pipe";
        m.parts = {p};
        out.Model3ds(level ? "model/bricks/pipe_1" : "model/bricks/pipe", m);
    }
    out.Body("model/bricks/pipe", {BoundBox("pipe", {}, {6, 3, 3})});
}

// ---- bats ----

enum class eHull { Pods, Crescent, Wedge };

struct BatLook {
    const char* name;
    eHull hull;
    std::vector<float> engines;  // x of each engine under the hull
};

Part Hull(const BatLook& look) {
    Part hull = Named(Part{}, "bat");
    switch (look.hull) {
        case eHull::Pods: {
            Part deck = BevelBox("d", {3.6f, 0.55f, 0.6f}, 0.25f);
            deck.MapInto(Cell(4, 0));
            hull.Append(deck);
            for (float side : {-1.0f, 1.0f}) {
                Part pod = Lathe(
                    "p",
                    {{-1.45f, 0}, {-1.3f, 0.6f}, {-0.8f, 0.95f}, {0.8f, 0.95f}, {1.3f, 0.6f}, {1.45f, 0}},
                    14);
                pod.Move({side * 3.7f, 0, 0});
                pod.MapInto(Cell(4, 1));
                hull.Append(pod);
            }
            Part canopy = BevelBox("c", {1.1f, 0.35f, 0.35f}, 0.15f);
            canopy.Move({0, 0.1f, 0.7f});
            canopy.MapInto(Cell(4, 5));
            hull.Append(canopy);
            break;
        }
        case eHull::Crescent:
            for (int i = -2; i <= 2; ++i) {
                Part seg = BevelBox("s", {1.08f, 0.72f, 0.78f}, 0.32f);
                const float t = i / 2.0f;
                seg.Turn(2, 0.22f * t);
                seg.Move({2.05f * i, 0.45f * t * t, 0});
                seg.MapInto(Cell(4, i == 0 ? 1 : 0));
                hull.Append(seg);
            }
            break;
        case eHull::Wedge: {
            Part body = BevelBox("b", {4.4f, 0.8f, 0.7f}, 0.2f);
            body.MapInto(Cell(4, 0));
            Part ridge = BevelBox("r", {3.0f, 0.25f, 0.95f}, 0.15f);
            ridge.Move({0, 0.25f, 0});
            ridge.MapInto(Cell(4, 1));
            hull.Append(body);
            hull.Append(ridge);
            for (float side : {-1.0f, 1.0f}) {
                Part fin = BevelBox("f", {0.95f, 0.32f, 0.5f}, 0.12f);
                fin.Turn(2, side * 0.55f);
                fin.Move({side * 4.75f, 0.5f, 0});
                fin.MapInto(Cell(4, 1));
                hull.Append(fin);
            }
            break;
        }
    }
    return hull;
}

void OneBat(Output& out, const BatLook& look) {
    const std::string name = look.name;
    Model bat;
    bat.material = bat.texture = name;
    Part base = BevelBox("base", {3.2f, 0.55f, 0.7f}, 0.3f);
    base.Move({0, -1.15f, -0.2f});
    base.MapInto(Cell(4, 2));
    for (float x : look.engines) {
        Part engine = Cylinder("e", 0.9f, 0.5f, 12);
        engine.Turn(2, kPi / 2);
        engine.Move({x, -1.9f, -0.2f});
        engine.MapInto(Cell(4, 3));
        base.Append(engine);
    }
    bat.parts = {Hull(look), base};
    // Weapons as on the first bat, so that every bat fires from the same places.
    AddBatWeapons(bat);
    SetBatStage(bat);
    out.Model3ds("model/bat/" + name, bat);

    Part flame = Named(Part{}, "base");
    for (float x : look.engines) {
        Part jet = Lathe("j", {{0, 0.55f}, {1.3f, 0.32f}, {2.4f, 0}}, 10);
        jet.Turn(2, -kPi / 2);
        jet.Move({x, -2.3f, -0.2f});
        jet.MapInto({0, 0, 0.5f, 1});
        flame.Append(jet);
    }
    WriteBatEffectsAndBody(out, name, flame);
}

}  // namespace

void MakeSpecialBricks(Output& out) {
    OneWay(out);
    Teleports(out);
    Flak(out);
    Pipe(out);
}

void MakeMoreBats(Output& out) {
    const BatLook looks[] = {{"bat02", eHull::Pods, {-1.6f, 1.6f}},
                             {"bat03", eHull::Crescent, {0.0f}},
                             {"bat04", eHull::Wedge, {-2.4f, -0.8f, 0.8f, 2.4f}}};
    for (const BatLook& look : looks) OneBat(out, look);
}

}  // namespace modelgen
