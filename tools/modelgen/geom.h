// Geometry of the model generator: named parts (one .3ds mesh object each)
// built from simple solids, with rigid keyframe tracks, and the models,
// scenes and bodies made of them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace modelgen {

struct V3 {
    float x = 0, y = 0, z = 0;
};
V3 operator+(V3 a, V3 b);
V3 operator-(V3 a, V3 b);
V3 operator*(V3 a, float k);
float Dot(V3 a, V3 b);
V3 Cross(V3 a, V3 b);
float Length(V3 a);
V3 Unit(V3 a);

struct V2 {
    float u = 0, v = 0;
};

// Keys of the three tracks every mesh object carries. Rotation keys are
// relative to the key before them (axis and angle in radians).
struct PosKey {
    int frame;
    V3 pos;
};
struct RotKey {
    int frame;
    V3 axis;
    float angle;
};
struct SclKey {
    int frame;
    V3 scale;
};

// Texture coordinates of a part: a rectangle of the model's picture onto
// which the part's own (0..1, 0..1) coordinates are mapped.
struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};
// Cell c of an n x n atlas; cell 0 is the top-left cell (v runs upwards).
UvRect Cell(int n, int c);

struct Part {
    std::string name;
    std::vector<V3> pos;
    std::vector<V2> uv;
    std::vector<std::array<uint16_t, 3>> tri;
    V3 pivot;
    std::vector<PosKey> posKeys;
    std::vector<RotKey> rotKeys;
    std::vector<SclKey> sclKeys;

    // A convex polygon (corners in any order around the face) facing away
    // from `inside`; uv per corner.
    void Polygon(std::vector<V3> pts, std::vector<V2> uvs, V3 inside);
    void Append(const Part& other);
    void Move(V3 d);
    void Stretch(V3 k);                // per-axis scale about the origin
    void Turn(int axis, float angle);  // rotation about x (0), y (1) or z (2)
    // Every vertex mapped from its x/y (or chosen axes) box into the rect.
    void MapPlanar(const UvRect& r, int axisU = 0, int axisV = 1);
    void MapInto(const UvRect& r);  // squeeze existing 0..1 uvs into r
    // One key per track at frame 0 (a static part), or extra keys for clips.
    void Static();
    V3 Min() const;
    V3 Max() const;
};

// Solids; every one is centred at the origin.
Part BevelBox(const std::string& name, V3 half, float bevel);
// A lathe around the x axis: profile pairs (x, radius), `sides` around.
Part Lathe(const std::string& name, const std::vector<std::array<float, 2>>& profile, int sides);
Part Sphere(const std::string& name, float r, int rings, int sides);
// Deterministic dents: vertices move inwards by up to `depth`, the same for
// every copy of a corner so that the solid stays closed.
void Dent(Part& p, float depth, uint32_t seed);

struct Camera {
    std::string name = "camera";
    V3 pos, target;
    float roll = 0;
};
struct Light {
    std::string name;
    V3 pos;
    V3 colour;
    float range = 300;
};

struct Model {
    std::string material;    // one material for the whole model
    std::string texture;     // diffuse map name (base name, no extension)
    std::string reflection;  // optional sphere map name
    std::vector<Part> parts;
    std::vector<Camera> cameras;
    std::vector<Light> lights;
};

bool Write3ds(const Model& m, const std::string& path);

// Body files: the bound solids in the shapes the body reader recognises.
Part BoundBox(const std::string& name, V3 centre, V3 size);
Part BoundSphere(const std::string& name, V3 centre, float radius);

}  // namespace modelgen
