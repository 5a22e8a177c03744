// The game's models in field units: the play plane is z = 0 with x to the
// right and y up the screen; a brick module is 6 x 3 x 3, the ball's radius
// is 1, the bat is 10 wide. Parts are named as the game looks them up.
#include "tools/modelgen/models.h"

#include <cmath>
#include <string>

namespace modelgen {

namespace {

const float kPi = float(M_PI);

}  // namespace

Part Named(Part p, const std::string& name) {
    p.name = name;
    return p;
}

Part Cylinder(const std::string& name, float length, float radius, int sides) {
    return Lathe(name, {{-length / 2, 0}, {-length / 2, radius}, {length / 2, radius}, {length / 2, 0}},
                 sides);
}

// A rotation key sequence swinging a part about `axis`: absolute angles at
// the given frames, written as the relative steps the keyframer expects.
void Swing(Part& p, V3 pivot, V3 axis, const std::vector<std::pair<int, float>>& keys) {
    p.pivot = pivot;
    p.posKeys = {{0, pivot}};
    p.sclKeys = {{0, {1, 1, 1}}};
    float prev = 0;
    for (const auto& k : keys) {
        p.rotKeys.push_back({k.first, axis, k.second - prev});
        prev = k.second;
    }
}

std::string Clip(const std::string& name, int frames, const std::vector<std::pair<std::string, int>>& parts,
                 bool bounds) {
    std::string s = "set:AddNode(\"" + name + "\", " + std::to_string(frames) + ")";
    for (const auto& p : parts)
        s += std::string("\n  :") + (bounds ? "AddBound" : "AddSurface") + "(\"" + p.first + "\", " +
             std::to_string(p.second) + ")";
    return s + "\n";
}

void MakeBricks(Output& out) {
    // Damage steps dent the solid a little more each time; the skins add cracks.
    struct Set {
        const char* name;
        V3 half;
        float bevel;
        int levels;
        bool effect;
        bool body;
    };
    const Set sets[] = {
        {"brick", {3, 1.5f, 1.5f}, 0.45f, 2, false, true},
        {"block", {3, 1.5f, 1.5f}, 0.6f, 4, true, true},
        {"tile", {1.5f, 1.5f, 1.5f}, 0.35f, 2, false, true},
        {"steel", {3, 1.5f, 1.5f}, 0.25f, 1, false, true},
        {"frame", {3, 1.5f, 1.5f}, 0.2f, 1, false, false},
    };
    for (const Set& s : sets) {
        const std::string dir = std::string("model/bricks/") + s.name;
        for (int level = 0; level < s.levels; ++level) {
            Part p = BevelBox("brick", s.half, s.bevel);
            if (level > 0) Dent(p, 0.12f + 0.14f * level, uint32_t(level * 7 + 1));
            Model m;
            m.material = level ? std::string(s.name) + "_" + std::to_string(level) : s.name;
            m.parts = {p};
            out.Model3ds(level ? dir + "_" + std::to_string(level) : dir, m);
        }
        if (s.effect) {
            Model m;
            m.material = std::string(s.name) + "_e";
            m.parts = {BevelBox("glow", s.half * 1.0f + V3{0.25f, 0.25f, 0.25f}, s.bevel + 0.1f)};
            out.Model3ds(dir + "_e", m);
        }
        if (s.body) out.Body(dir, {BoundBox(s.name, {}, s.half * 2)});
    }
    // The gate: a hatch robots come out of, a low housing with two raised door
    // leaves on each face and a slit between them. Its "open" clip slides the
    // doors apart over 15 frames. The skin spans the whole hatch, as on a brick.
    const V3 half{3, 1.5f, 1.5f};
    const float faceZ = half.z - 0.3f;
    Part housing = BevelBox("brick", {half.x, half.y, faceZ}, 0.3f);
    housing.MapPlanar({0, 0, 1, 1});
    housing.Static();
    Model m;
    m.material = "gate";
    m.parts = {housing};
    for (float side : {-1.0f, 1.0f}) {
        Part door = Named(Part{}, side < 0 ? "door_l" : "door_r");
        for (float face : {-1.0f, 1.0f}) {
            Part leaf = BevelBox("leaf", {1.3f, 1.1f, 0.3f}, 0.14f);
            leaf.Move({side * 1.42f, 0, face * faceZ});
            door.Append(leaf);
        }
        // u and v as the housing has them at the door's place.
        const float x0 = side * 1.42f - 1.3f, x1 = side * 1.42f + 1.3f;
        door.MapPlanar({(x0 + half.x) / (2 * half.x), (half.y - 1.1f) / (2 * half.y),
                        (x1 + half.x) / (2 * half.x), (half.y + 1.1f) / (2 * half.y)});
        door.posKeys = {{0, door.pivot}, {14, door.pivot + V3{side * 1.25f, 0, 0}}};
        m.parts.push_back(door);
    }
    out.Model3ds("model/bricks/gate", m);
    out.Script("model/bricks/gate",
               "-- generated: the hatch opens\nlocal set = cAnimations(\"gate\", false)\n" +
                   Clip("open", 15, {{"door_l", 0}, {"door_r", 0}}));
    out.Body("model/bricks/gate", {BoundBox("gate", {}, half * 2)});
}

void MakeBall(Output& out) {
    Model ball;
    ball.material = ball.texture = "ball";
    Part normal = Sphere("normal", 1, 12, 16);
    normal.MapInto({0, 0, 0.5f, 1});
    Part explos = Sphere("explos", 1.05f, 12, 16);
    Dent(explos, -0.12f, 5);  // negative dents: a lumpy, hot surface
    explos.MapInto({0.5f, 0, 1, 1});
    ball.parts = {normal, explos};
    out.Model3ds("model/ball/ball", ball);

    Model glow;
    glow.material = glow.texture = "ball_";
    Part defence = Sphere("defence", 1.45f, 10, 16);
    defence.MapInto({0, 0, 0.5f, 1});
    Part crazy = Sphere("crazy", 1.45f, 10, 16);
    crazy.MapInto({0.5f, 0, 1, 1});
    glow.parts = {defence, crazy};
    out.Model3ds("model/ball/ball_", glow);

    out.Body("model/ball/ball", {BoundSphere("ball", {}, 1)});
}

void AddBatWeapons(Model& bat) {
    for (int level = 1; level <= 5; ++level) {
        Part gun = Named(Part{}, "gun0" + std::to_string(level));
        for (float side : {-1.0f, 1.0f}) {
            Part barrel = Cylinder("b", 1.0f + 0.25f * level, 0.22f + 0.03f * level, 8);
            barrel.Turn(2, kPi / 2);
            barrel.Move({side * (3.4f + 0.1f * level), 1.1f + 0.12f * level, 0});
            barrel.MapInto(Cell(4, 4));
            gun.Append(barrel);
        }
        Part laser = BevelBox("laser0" + std::to_string(level),
                              {0.35f + 0.1f * level, 0.3f + 0.05f * level, 0.35f}, 0.12f);
        laser.Move({0, 1.1f + 0.05f * level, 0});
        laser.MapInto(Cell(4, 5));
        bat.parts.push_back(gun);
        bat.parts.push_back(laser);
    }
    Part cannon = Cylinder("cannon", 1.6f, 0.45f, 12);
    cannon.Turn(2, kPi / 2);
    cannon.Move({-1.6f, 1.4f, 0});
    cannon.MapInto(Cell(4, 6));
    bat.parts.push_back(cannon);
}

// The preview stage: the bat at the origin seen from the front and above.
void SetBatStage(Model& bat) {
    bat.cameras = {{"camera", {-6, -18, 9}, {0, 0, 0}, 0}};
    bat.lights = {{"key", {-20, -30, 30}, {1, 0.95f, 0.9f}, 200},
                  {"rim", {25, 20, 15}, {0.4f, 0.6f, 1}, 200}};
}

// Effect parts, drawn with the animated glow sheet (u: left cyan, right pink).
// Every bat plays alike: the same bounds as the first one.
void WriteBatEffectsAndBody(Output& out, const std::string& name, const Part& flame) {
    Model fx;
    fx.material = fx.texture = name + "_";
    Part magnet = BevelBox("magnet", {5.2f, 0.5f, 1.1f}, 0.3f);
    magnet.Move({0, 1.3f, 0});
    magnet.MapInto({0, 0, 0.5f, 1});
    Part attractor = BevelBox("attractor", {5.6f, 1.6f, 0.3f}, 0.2f);
    attractor.Move({0, 2.4f, 0});
    attractor.MapInto({0.5f, 0, 1, 1});
    fx.parts = {flame, magnet, attractor};
    out.Model3ds("model/bat/" + name + "_", fx);
    out.Body("model/bat/" + name,
             {BoundBox("bat", {0, -0.6f, 0}, {10, 3.2f, 2}), BoundBox("base", {}, {10, 1.8f, 1.8f})});
}

void MakeBat(Output& out) {
    // Texture cells (4 x 4): 0 hull, 1 trim, 2 engine, 3 vents, 4 guns,
    // 5 laser, 6 cannon, 7 magnet, 8 attractor.
    Model bat;
    bat.material = bat.texture = "bat01";
    bat.reflection = "";
    Part hull = BevelBox("bat", {5, 0.9f, 0.9f}, 0.45f);
    hull.MapInto(Cell(4, 0));
    Part trim = BevelBox("trim", {5.25f, 0.35f, 0.6f}, 0.25f);
    trim.Move({0, 0.1f, 0});
    trim.MapInto(Cell(4, 1));
    hull.Append(trim);
    Part base = BevelBox("base", {3.6f, 0.6f, 0.8f}, 0.35f);
    base.Move({0, -1.2f, -0.2f});
    base.MapInto(Cell(4, 2));
    for (float x : {-2.4f, 0.0f, 2.4f}) {
        Part vent = Cylinder("vent", 0.7f, 0.45f, 10);
        vent.Turn(2, kPi / 2);
        vent.Move({x, -1.95f, -0.2f});
        vent.MapInto(Cell(4, 3));
        base.Append(vent);
    }
    bat.parts = {hull, base};
    AddBatWeapons(bat);
    SetBatStage(bat);
    out.Model3ds("model/bat/bat01", bat);

    Part flame = Named(Part{}, "base");
    for (float x : {-2.4f, 0.0f, 2.4f}) {
        Part jet = Lathe("j", {{0, 0.5f}, {1.2f, 0.3f}, {2.2f, 0}}, 10);
        jet.Turn(2, -kPi / 2);
        jet.Move({x, -2.2f, -0.2f});
        jet.MapInto({0, 0, 0.5f, 1});
        flame.Append(jet);
    }
    WriteBatEffectsAndBody(out, "bat01", flame);

    // The reflector bonus's barrier is loaded for its body only: the game takes
    // the box bound "reflector", stretches it in x between the barrier's two
    // ends and draws the beam itself. The model file carries one unit cube.
    Model reflector;
    reflector.material = "reflector";
    reflector.parts = {BevelBox("reflector", {0.5f, 0.5f, 0.5f}, 0.1f)};
    out.Model3ds("model/bat/reflector", reflector);
    out.Body("model/bat/reflector", {BoundBox("reflector", {}, {1, 1, 1})});
}

void MakeBonus(Output& out) {
    // A capsule lying along x: the face band carries the bonus picture twice
    // around (front and back), the chrome ends are the border.
    Model cap;
    cap.material = cap.texture = "bonus";
    Part face = Cylinder("base", 2.8f, 1.0f, 24);
    // u along the capsule, v around it twice: the picture upright on both sides.
    for (size_t i = 0; i < face.pos.size(); ++i)
        face.uv[i] = {(face.pos[i].x + 1.4f) / 2.8f, 1 - 2 * face.uv[i].u};
    Part border = Lathe("border", {{-2.1f, 0}, {-2.0f, 0.6f}, {-1.7f, 1.05f}, {-1.4f, 1.12f}}, 24);
    Part right = border;
    right.Stretch({-1, 1, 1});
    border.Append(right);
    cap.parts = {face, border};
    out.Model3ds("model/bonus/bonus", cap);

    Model glow;
    glow.material = glow.texture = "bonus_";
    Part shell = Lathe("glow", {{-2.6f, 0}, {-2.3f, 1.1f}, {2.3f, 1.1f}, {2.6f, 0}}, 16);
    glow.parts = {Named(shell, "glow")};
    out.Model3ds("model/bonus/bonus_", glow);
    out.Body("model/bonus/bonus", {BoundBox("bonus", {}, {4.2f, 2.2f, 2.2f})});
}

void MakeDebris(Output& out) {
    // break00: a brick split into 8 chunks; break01: machine parts.
    Model bricks;
    bricks.material = bricks.texture = "break00";
    for (int i = 0; i < 8; ++i) {
        const float x = -2.25f + (i % 4) * 1.5f, y = (i / 4) ? 0.75f : -0.75f;
        Part p = BevelBox("p" + std::to_string(i), {0.7f, 0.7f, 1.4f}, 0.2f);
        Dent(p, 0.35f, uint32_t(i + 11));
        p.Move({x, y, 0});
        bricks.parts.push_back(p);
    }
    out.Model3ds("model/break/break00", bricks);

    Model parts;
    parts.material = parts.texture = "break01";
    for (int i = 0; i < 8; ++i) {
        Part p = (i % 2) ? Cylinder("p", 1.2f, 0.35f, 8) : BevelBox("p", {0.6f, 0.45f, 0.5f}, 0.15f);
        p.name = "p" + std::to_string(i);
        p.Turn(2, i * 0.7f);
        p.Move({std::cos(i * kPi / 4) * 1.5f, std::sin(i * kPi / 4) * 1.5f, (i % 3) * 0.8f});
        parts.parts.push_back(p);
    }
    out.Model3ds("model/break/break01", parts);
}

void MakeShots(Output& out) {
    const std::string dir = "model/shots/";
    Model s300;
    s300.material = s300.texture = "s300";
    s300.parts = {Lathe("shell", {{-0.9f, 0}, {-0.9f, 0.3f}, {0.2f, 0.32f}, {0.6f, 0.22f}, {0.9f, 0}}, 10)};
    out.Model3ds(dir + "s300", s300);
    out.Body(dir + "s300", {BoundSphere("s300", {}, 0.45f)});

    Model bomb;
    bomb.material = bomb.texture = "bomb";
    Part body = Sphere("bomb", 0.9f, 10, 12);
    Part fin = BevelBox("fin", {0.08f, 0.6f, 0.6f}, 0.04f);
    fin.Move({0, 1.0f, 0});
    body.Append(fin);
    bomb.parts = {body};
    out.Model3ds(dir + "bomb", bomb);
    // The first bound's y size is the blast radius.
    out.Body(dir + "bomb", {BoundBox("bomb", {}, {1.8f, 8, 1.8f})});

    Model meteor;
    meteor.material = meteor.texture = "meteor";
    Part rock = Sphere("rock", 1.3f, 8, 10);
    Dent(rock, 0.45f, 99);
    meteor.parts = {rock};
    out.Model3ds(dir + "meteor", meteor);
    out.Body(dir + "meteor", {BoundBox("meteor", {}, {2.4f, 8, 2.4f})});

    Model core;
    core.material = core.texture = "core";
    core.parts = {Sphere("core", 0.6f, 8, 10)};
    out.Model3ds(dir + "core", core);
    out.Body(dir + "core", {BoundSphere("core", {}, 0.6f)});

    // The laser beam runs along +x from 0 to 10; its "fire" clip swells and
    // thins the beam over 15 frames.
    Model laser;
    laser.material = laser.texture = "laser";
    Part beam = BevelBox("beam", {5, 0.35f, 0.35f}, 0.1f);
    beam.Move({5, 0, 0});
    beam.posKeys = {{0, {}}};
    beam.rotKeys = {{0, {0, 0, 1}, 0}};
    beam.sclKeys = {{0, {1, 0.2f, 0.2f}}, {3, {1, 1.5f, 1.5f}}, {8, {1, 1, 1}}, {15, {1, 0.05f, 0.05f}}};
    laser.parts = {beam};
    out.Model3ds(dir + "laser", laser);
    out.Script(dir + "laser", "-- generated: the laser shot\nlocal set = cAnimations(\"laser\", false)\n" +
                                  Clip("fire", 15, {{"beam", 0}}));
}

void MakeRobots(Output& out) {
    // Robots stand on the play plane (feet at z = 0, head up +z) and face -y.
    // Texture cells (2 x 2): 0 body, 1 head, 2 limbs, 3 glow.
    struct Look {
        float width, height, head, arm;
    };
    const Look looks[] = {{1.6f, 1.6f, 1.0f, 1.4f},
                          {2.2f, 1.3f, 0.9f, 1.1f},
                          {1.3f, 1.5f, 1.2f, 1.5f},
                          {1.7f, 1.4f, 0.9f, 1.3f}};
    for (int r = 0; r < 4; ++r) {
        const Look& k = looks[r];
        const std::string name = "rob0" + std::to_string(r + 1);
        const float hip = 2.4f, top = hip + 2 * k.height;
        Part base = BevelBox("base", {k.width, 1.0f, k.height}, 0.3f);
        base.Move({0, 0, hip + k.height});
        base.MapInto(Cell(2, 0));
        base.pivot = {0, 0, hip};
        base.posKeys = {{0, base.pivot}, {15, base.pivot + V3{0, 0, 0.25f}}, {30, base.pivot}};
        Part head = BevelBox("head", {k.head, k.head * 0.9f, k.head * 0.8f}, 0.25f);
        head.Move({0, 0, top + k.head * 0.8f + 0.1f});
        head.MapPlanar(Cell(2, 1), 0, 2);
        if (r == 3) {
            Part antenna = Cylinder("a", 1.2f, 0.1f, 6);
            antenna.Turn(1, kPi / 2);
            antenna.Move({0, 0, top + 2 * k.head * 0.8f + 0.6f});
            antenna.MapInto(Cell(2, 3));
            head.Append(antenna);
        }
        Swing(head, {0, 0, top}, {0, 0, 1}, {{0, 0}, {15, 0.25f}, {30, 0}});
        std::vector<Part> parts = {base, head};
        for (int side = 0; side < 2; ++side) {
            const float sx = side ? 1.0f : -1.0f;
            const std::string pre = side ? "r_" : "l_";
            Part hand = BevelBox(pre + "hand", {0.35f, 0.35f, k.arm}, 0.12f);
            hand.Move({sx * (k.width + 0.5f), 0, top - k.arm});
            hand.MapInto(Cell(2, 2));
            Part leg = BevelBox(pre + "leg", {0.4f, 0.45f, hip / 2}, 0.12f);
            leg.Move({sx * k.width * 0.5f, 0, hip / 2});
            leg.MapInto(Cell(2, 2));
            const float phase = side ? -1.0f : 1.0f;
            std::vector<std::pair<int, float>> arm = {
                {0, 0}, {8, 0.5f * phase}, {22, -0.5f * phase}, {30, 0}};
            if (r == 2) arm.insert(arm.end(), {{40, -2.4f}, {60, -2.4f}});  // the kamikaze raises its arms
            Swing(hand, {sx * (k.width + 0.5f), 0, top - 0.2f}, {1, 0, 0}, arm);
            Swing(leg, {sx * k.width * 0.5f, 0, hip}, {1, 0, 0},
                  {{0, 0}, {8, -0.45f * phase}, {22, 0.45f * phase}, {30, 0}});
            parts.push_back(hand);
            parts.push_back(leg);
        }
        Model m;
        m.material = m.texture = name;
        m.parts = parts;
        out.Model3ds("model/robots/" + name, m);
        out.Body("model/robots/" + name,
                 {BoundBox(name, {0, 0, (top + 2 * k.head) / 2}, {2 * k.width + 2, 2.2f, top + 2 * k.head})});
        std::string lua =
            "-- generated: walk cycle" + std::string(r == 2 ? " and dive" : "") +
            "\nlocal set = cAnimations(\"" + name + "\", false)\n" +
            Clip("base", 30,
                 {{"base", 0}, {"head", 0}, {"l_hand", 0}, {"r_hand", 0}, {"l_leg", 0}, {"r_leg", 0}});
        if (r == 2) lua += Clip("attack", 30, {{"l_hand", 30}, {"r_hand", 30}});
        out.Script("model/robots/" + name, lua);

        // The glow layer: a visor that nods with the head and a hover ring
        // at the feet that breathes with the walk; the kamikaze's ring flares
        // as it dives.
        Model glow;
        glow.material = glow.texture = "_" + name;
        Part visor = BevelBox("visor", {k.head * 0.8f, 0.12f, k.head * 0.22f}, 0.05f);
        visor.Move({0, -k.head * 0.9f - 0.05f, top + k.head * 0.9f});
        visor.MapInto({0, 0, 0.5f, 1});
        Swing(visor, {0, 0, top}, {0, 0, 1}, {{0, 0}, {15, 0.25f}, {30, 0}});
        Part ring = Lathe("ring",
                          {{-0.1f, k.width + 0.2f},
                           {-0.1f, k.width + 0.9f},
                           {0.1f, k.width + 0.9f},
                           {0.1f, k.width + 0.2f},
                           {-0.1f, k.width + 0.2f}},
                          20);
        ring.Turn(1, -kPi / 2);
        ring.Move({0, 0, 0.15f});
        ring.MapInto({0.5f, 0, 1, 1});
        ring.pivot = {0, 0, 0.15f};
        ring.posKeys = {{0, ring.pivot}};
        ring.rotKeys = {{0, {0, 0, 1}, 0}};
        ring.sclKeys = {{0, {1, 1, 1}}, {15, {1.15f, 1.15f, 1}}, {30, {1, 1, 1}}};
        if (r == 2) ring.sclKeys.insert(ring.sclKeys.end(), {{45, {1.8f, 1.8f, 1}}, {60, {1.4f, 1.4f, 1}}});
        glow.parts = {visor, ring};
        out.Model3ds("model/robots/_" + name, glow);
        std::string glowLua = "-- generated: glow of the walk cycle" +
                              std::string(r == 2 ? " and dive" : "") + "\nlocal set = cAnimations(\"_" +
                              name + "\", false)\n" + Clip("base", 30, {{"visor", 0}, {"ring", 0}});
        if (r == 2) glowLua += Clip("attack", 30, {{"ring", 30}});
        out.Script("model/robots/_" + name, glowLua);
    }
}

void MakeScenes(Output& out) {
    // Level stages: the camera stands below the field and looks up and in at
    // the play plane (never straight along z); coloured lights around it.
    struct Stage {
        const char* name;
        V3 eye, target;
        V3 a, b, c;
    };
    const Stage stages[] = {
        {"field01", {0, -45, 150}, {0, 22, 0}, {0.95f, 0.9f, 1.0f}, {0.9f, 0.3f, 0.8f}, {0.2f, 0.7f, 1.0f}},
        {"field02", {-10, -55, 140}, {0, 20, 0}, {1.0f, 0.92f, 0.8f}, {0.2f, 0.9f, 0.6f}, {0.4f, 0.4f, 1.0f}},
        {"field03", {8, -35, 155}, {0, 24, 0}, {0.9f, 0.95f, 1.0f}, {1.0f, 0.5f, 0.2f}, {0.7f, 0.3f, 1.0f}},
        // The foundry: furnace light from the left, a cold blue skylight on the right.
        {"field04",
         {-6, -50, 146},
         {0, 21, 0},
         {1.0f, 0.78f, 0.52f},
         {1.0f, 0.35f, 0.08f},
         {0.25f, 0.45f, 0.8f}},
        // The reef: green-blue water light from above, teal on the left,
        // a warm coral glow from the right.
        {"field05",
         {4, -48, 148},
         {0, 22, 0},
         {0.75f, 0.95f, 1.0f},
         {0.1f, 0.8f, 0.75f},
         {1.0f, 0.45f, 0.4f}},
    };
    for (const Stage& s : stages) {
        Model m;
        m.material = "stage";
        m.cameras = {{"camera", s.eye, s.target, 0}};
        m.lights = {{"key", {-50, -60, 110}, s.a, 400},
                    {"left", {-90, 70, 40}, s.b, 260},
                    {"right", {90, 60, 40}, s.c, 260}};
        out.Model3ds(std::string("scene/") + s.name, m);
    }
}

}  // namespace modelgen
