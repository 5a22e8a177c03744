// modelcheck <data folder> [preview.png]: reads every generated model, body
// and scene back with lib3ds and checks what the game relies on: one
// material whose texture lies beside the model, keyframer tracks on every
// object, the part names the game looks up, bodies whose bounds read as the
// intended boxes and spheres, and scene cameras. With a second argument it
// also renders every model onto a preview sheet with a small software
// rasteriser.
#include <dirent.h>
#include <lib3ds/camera.h>
#include <lib3ds/file.h>
#include <lib3ds/light.h>
#include <lib3ds/material.h>
#include <lib3ds/mesh.h>
#include <lib3ds/node.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tools/common/image.h"
#include "tools/common/text.h"
#include "tools/modelgen/geom.h"

namespace {

using modelgen::V3;

// Counts every problem reported over the whole run; main returns 1 when it is non-zero.
int g_Errors = 0;

// Each problem is printed and counted, and the checks go on, so one run lists every fault in every
// file instead of stopping at the first.
void Error(const std::string& file, const std::string& what) {
    std::fprintf(stderr, "modelcheck: %s: %s\n", file.c_str(), what.c_str());
    ++g_Errors;
}

// Deleter for FilePtr, so a loaded file is freed on every path out of main's loop body, including
// the early continue.
struct FileFree {
    void operator()(Lib3dsFile* f) const {
        if (f) lib3ds_file_free(f);
    }
};
using FilePtr = std::unique_ptr<Lib3dsFile, FileFree>;

// Walks dir recursively and appends paths ending in .3ds (models, scenes) or .phs (bodies); a
// folder that cannot be opened or an entry that cannot be stat'ed is skipped silently. The order
// is whatever readdir gives, so main sorts the result.
void Collect(const std::string& dir, std::vector<std::string>& out) {
    DIR* d = opendir(dir.c_str());
    if (!d) return;
    while (dirent* e = readdir(d)) {
        const std::string n = e->d_name;
        if (n == "." || n == "..") continue;
        const std::string p = dir + "/" + n;
        struct stat st;
        if (stat(p.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode))
            Collect(p, out);
        else if (n.size() > 4 && (n.substr(n.size() - 4) == ".3ds" || n.substr(n.size() - 4) == ".phs"))
            out.push_back(p);
    }
    closedir(d);
}

bool Exists(const std::string& p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0;
}

// Drops the folder and the last extension: "data/model/ball/ball_.3ds" gives "ball_".
std::string Base(const std::string& p) {
    const size_t s = p.find_last_of('/'), d = p.find_last_of('.');
    return p.substr(s + 1, d - s - 1);
}
std::string Dir(const std::string& p) { return p.substr(0, p.find_last_of('/')); }

std::set<std::string> MeshNames(Lib3dsFile* f) {
    std::set<std::string> names;
    for (Lib3dsMesh* m = f->meshes; m; m = m->next) names.insert(m->name);
    return names;
}

// For each mesh: a keyframer object node of the same name with keys on all three tracks and no
// parent, 1 to 32767 vertices, one texel per vertex, and face indices below the vertex count.
void CheckNodes(const std::string& file, Lib3dsFile* f) {
    for (Lib3dsMesh* m = f->meshes; m; m = m->next) {
        Lib3dsNode* n = lib3ds_file_node_by_name(f, m->name, LIB3DS_OBJECT_NODE);
        if (!n) {
            Error(file, std::string("no keyframer node for ") + m->name);
            continue;
        }
        if (!n->data.object.pos_track.keyL || !n->data.object.rot_track.keyL ||
            !n->data.object.scl_track.keyL)
            Error(file, std::string("missing track keys on ") + m->name);
        if (n->parent_id != LIB3DS_NO_PARENT) Error(file, std::string("nested node ") + m->name);
        if (m->points >= 32768 || m->points == 0)
            Error(file, std::string("vertex count out of range in ") + m->name);
        // Triangles reads texelL by vertex index, so a mesh with texels must have exactly one per
        // vertex.
        if (m->texels != m->points) Error(file, std::string("texel count differs in ") + m->name);
        for (Lib3dsDword i = 0; i < m->faces; ++i)
            for (int k = 0; k < 3; ++k)
                if (m->faceL[i].points[k] >= m->points)
                    Error(file, std::string("face index out of range in ") + m->name);
    }
}

// The body reader's box rule: corner P first, nearest corner A, then the last
// position perpendicular to PA (B), then the last perpendicular to both (C).
bool BoxBasis(const std::vector<V3>& v, V3& size) {
    // v needs at least two points; CheckBody only calls this with 26.
    const V3 p = v[0];
    // Coincident copies of a vertex count as the same position, so a corner shared by several
    // faces is not taken as a separate candidate.
    auto same = [](V3 a, V3 b) { return modelgen::Length(a - b) < 1e-6f; };
    V3 a = v[1];
    // The search starts with v[1] as the guess and keeps any strictly nearer point to P.
    float best = modelgen::Dot(a - p, a - p);
    for (size_t i = 1; i < v.size(); ++i) {
        const float d = modelgen::Dot(v[i] - p, v[i] - p);
        if (d < best && !same(v[i], a) && !same(v[i], p)) {
            a = v[i];
            best = d;
        }
    }
    bool hasB = false, hasC = false;
    V3 b, c;
    // Each match overwrites b, so the last perpendicular position wins. The 0.001 limit is on the
    // raw dot product, not an angle, so it scales with the edge lengths.
    for (size_t i = 1; i < v.size(); ++i)
        if (std::fabs(modelgen::Dot(a - p, v[i] - p)) < 0.001f && !same(v[i], a) && !same(v[i], p) &&
            !(hasB && same(v[i], b))) {
            b = v[i];
            hasB = true;
        }
    if (!hasB) return false;
    for (size_t i = 1; i < v.size(); ++i)
        if (std::fabs(modelgen::Dot(a - p, v[i] - p)) < 0.001f &&
            std::fabs(modelgen::Dot(b - p, v[i] - p)) < 0.001f && !same(v[i], a) && !same(v[i], b) &&
            !same(v[i], p) && !(hasC && same(v[i], c))) {
            c = v[i];
            hasC = true;
        }
    if (!hasC) return false;
    // size is the lengths of PA, PB and PC in that order, not along x, y and z.
    size = {modelgen::Length(a - p), modelgen::Length(b - p), modelgen::Length(c - p)};
    // The three edges must be mutually perpendicular edges of the box.
    return std::fabs(modelgen::Dot(b - p, c - p)) < 0.001f && size.x > 0 && size.y > 0 && size.z > 0;
}

// A mesh of exactly 26 points is read as a box; any other mesh of 8 or more points is read as a
// sphere whose radius is the distance from its first point to the mean of all points.
void CheckBody(const std::string& file, Lib3dsFile* f) {
    CheckNodes(file, f);
    for (Lib3dsMesh* m = f->meshes; m; m = m->next) {
        std::vector<V3> v;
        for (Lib3dsDword i = 0; i < m->points; ++i)
            v.push_back({m->pointL[i].pos[0], m->pointL[i].pos[1], m->pointL[i].pos[2]});
        if (v.size() < 8) {
            Error(file, std::string("bound with fewer than 8 points: ") + m->name);
            continue;
        }
        if (v.size() == 26) {
            V3 size;
            if (!BoxBasis(v, size)) Error(file, std::string("box without a basis: ") + m->name);
        } else {
            V3 c;
            for (const V3& q : v) c = c + q;
            c = c * (1.0f / v.size());
            if (modelgen::Length(v[0] - c) <= 0) Error(file, std::string("sphere of radius 0: ") + m->name);
        }
    }
}

// A model's base file name and the mesh names the game looks up in it.
struct Expect {
    const char* model;
    std::vector<const char*> parts;
};

// Node checks come first. A file without a material stops here, so its parts, camera and lights
// are not checked.
void CheckModel(const std::string& file, Lib3dsFile* f) {
    CheckNodes(file, f);
    if (!f->materials) {
        Error(file, "no material");
        return;
    }
    // Only the first material in the file's list is examined.
    const std::string tex = f->materials->texture1_map.name;
    // Brick meshes are skinned by the brick materials; the reflector is loaded
    // for its body only; the menu hall borrows a brick skin and the preview
    // target the program draws. None needs a texture of its own.
    const bool brick = file.find("/model/bricks/") != std::string::npos ||
                       file.find("/model/gui/") != std::string::npos;
    const bool bodyOnly = Base(file) == "reflector";
    // A file needs meshes or cameras, so a scene made only of a camera and lights passes.
    if (!brick && !f->meshes && !f->cameras) Error(file, "no mesh objects");
    if (!brick && !bodyOnly && f->meshes) {
        // For example, model/ball/ball.3ds must map texture "ball", and ball.png or ball.jpg must
        // exist in model/ball.
        if (tex != Base(file)) Error(file, "texture map '" + tex + "' not named like the model");
        if (!Exists(Dir(file) + "/" + tex + ".png") && !Exists(Dir(file) + "/" + tex + ".jpg"))
            Error(file, "texture " + tex + " missing beside the model");
    }
    // Matching is on the exact base name, so "ball" and "ball_" each have their own part list.
    static const std::vector<Expect> expects = {
        {"ball", {"normal", "explos"}},
        {"ball_", {"defence", "crazy"}},
        {"bonus", {"base", "border"}},
        {"bat01",
         {"bat", "base", "gun01", "gun02", "gun03", "gun04", "gun05", "laser01", "laser02", "laser03",
          "laser04", "laser05", "cannon"}},
        {"bat01_", {"magnet", "attractor"}},
        {"rob01", {"base", "head", "l_hand", "r_hand", "l_leg", "r_leg"}},
        {"rob02", {"base", "head", "l_hand", "r_hand", "l_leg", "r_leg"}},
        {"rob03", {"base", "head", "l_hand", "r_hand", "l_leg", "r_leg"}},
        {"rob04", {"base", "head", "l_hand", "r_hand", "l_leg", "r_leg"}},
        {"laser", {"beam"}},
    };
    const std::set<std::string> names = MeshNames(f);
    for (const Expect& e : expects)
        if (Base(file) == e.model)
            for (const char* p : e.parts)
                if (!names.count(p)) Error(file, std::string("part missing: ") + p);
    if (file.find("/scene/") != std::string::npos || Base(file) == "bat01") {
        Lib3dsCamera* cam = lib3ds_file_camera_by_name(f, "camera");
        if (!cam) {
            Error(file, "no camera named 'camera'");
            return;
        }
        // Only the x and y offsets count: a target straight above or below the eye gives a hypot
        // under 0.001 and is reported.
        const float dx = cam->target[0] - cam->position[0], dy = cam->target[1] - cam->position[1];
        if (std::hypot(dx, dy) < 1e-3f) Error(file, "camera looks along the z axis");
        int lights = 0;
        for (Lib3dsLight* l = f->lights; l; l = l->next) ++lights;
        if (lights < 1 || lights > 4) Error(file, "a stage needs 1 to 4 lights");
    }
}

// ---- preview rendering -------------------------------------------------

struct Tri {
    V3 p[3];
    float u[3], v[3];
};

// Fits the model's bounding box into a size-by-size cell at (ox, oy). The half diagonal r maps to
// 0.45 of the cell, so with size 160 and r = 5, scale is 14.4 pixels per unit and the model spans
// about 90% of the cell.
void Render(tools::Image& img, int ox, int oy, int size, const std::vector<Tri>& tris,
            const tools::Image* tex) {
    if (tris.empty()) return;
    V3 lo = tris[0].p[0], hi = lo;
    for (const Tri& t : tris)
        for (const V3& p : t.p) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
    const V3 c = (lo + hi) * 0.5f;
    // The 1e-3 floor keeps the scale finite for a model whose points all coincide.
    const float r = std::max(1e-3f, modelgen::Length(hi - lo) * 0.5f);
    // View from the front and above, like the level camera: rotate about x.
    const float a = 0.6f, ca = std::cos(a), sa = std::sin(a), b = -0.35f, cb = std::cos(b), sb = std::sin(b);
    auto view = [&](V3 p) {
        p = p - c;
        const V3 q{p.x * cb - p.y * sb, p.x * sb + p.y * cb, p.z};
        return V3{q.x, q.y * ca + q.z * sa, -q.y * sa + q.z * ca};  // z towards the viewer
    };
    // One depth value per pixel of the cell; larger z is nearer the viewer, and the start value
    // loses to any triangle.
    std::vector<float> depth(size_t(size) * size, -1e9f);
    const V3 light = modelgen::Unit({-0.4f, 0.5f, 0.8f});
    const float scale = size * 0.45f / r;
    for (const Tri& t : tris) {
        V3 s[3], w[3];
        for (int k = 0; k < 3; ++k) {
            w[k] = view(t.p[k]);
            // Screen y is flipped so that +y of the model points up on the sheet.
            s[k] = {size / 2.0f + w[k].x * scale, size / 2.0f - w[k].y * scale, w[k].z};
        }
        const V3 n = modelgen::Unit(modelgen::Cross(w[1] - w[0], w[2] - w[0]));
        if (n.z <= 0) continue;  // back face (counter-clockwise faces the viewer)
        // Brightness runs from 0.3 for faces turned away from the light to 1 for faces facing it.
        const float shade = 0.3f + 0.7f * std::max(0.0f, modelgen::Dot(n, light));
        // Pixel bounds of the triangle, widened by one and clamped to the cell, so nothing is
        // drawn outside it.
        const int x0 = std::max(0, int(std::min({s[0].x, s[1].x, s[2].x}))),
                  x1 = std::min(size - 1, int(std::max({s[0].x, s[1].x, s[2].x})) + 1);
        const int y0 = std::max(0, int(std::min({s[0].y, s[1].y, s[2].y}))),
                  y1 = std::min(size - 1, int(std::max({s[0].y, s[1].y, s[2].y})) + 1);
        // Twice the signed screen area; dividing the edge terms by it gives barycentric weights of
        // the right sign for either winding.
        const float area = (s[1].x - s[0].x) * (s[2].y - s[0].y) - (s[2].x - s[0].x) * (s[1].y - s[0].y);
        if (std::fabs(area) < 1e-6f) continue;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const float px = x + 0.5f, py = y + 0.5f;
                // Weights are sampled at the pixel centre; a pixel is inside only when all three
                // are non-negative.
                const float l0 = ((s[1].x - px) * (s[2].y - py) - (s[2].x - px) * (s[1].y - py)) / area;
                const float l1 = ((s[2].x - px) * (s[0].y - py) - (s[0].x - px) * (s[2].y - py)) / area;
                const float l2 = 1 - l0 - l1;
                if (l0 < 0 || l1 < 0 || l2 < 0) continue;
                const float z = l0 * s[0].z + l1 * s[1].z + l2 * s[2].z;
                float& d = depth[size_t(y) * size + x];
                if (z <= d) continue;
                d = z;
                tools::Rgba col{0.8f, 0.8f, 0.85f, 1};
                if (tex && !tex->Empty()) {
                    const float u = l0 * t.u[0] + l1 * t.u[1] + l2 * t.u[2],
                                v = l0 * t.v[0] + l1 * t.v[1] + l2 * t.v[2];
                    // v is flipped because image rows run downwards; GetWrapped takes care of
                    // coordinates outside 0 to 1.
                    col = tex->GetWrapped(int(std::floor(u * tex->Width())),
                                          int(std::floor((1 - v) * tex->Height())));
                    col.a = 1;
                }
                img.Set(ox + x, oy + y, tools::Scale(col, shade));
            }
    }
}

// Flattens the faces of all meshes into one list; u and v are 0 for a mesh without texels.
std::vector<Tri> Triangles(Lib3dsFile* f) {
    std::vector<Tri> out;
    for (Lib3dsMesh* m = f->meshes; m; m = m->next)
        for (Lib3dsDword i = 0; i < m->faces; ++i) {
            Tri t;
            for (int k = 0; k < 3; ++k) {
                const auto idx = m->faceL[i].points[k];
                t.p[k] = {m->pointL[idx].pos[0], m->pointL[idx].pos[1], m->pointL[idx].pos[2]};
                t.u[k] = m->texels ? m->texelL[idx][0] : 0;
                t.v[k] = m->texels ? m->texelL[idx][1] : 0;
            }
            out.push_back(t);
        }
    return out;
}

}  // namespace

// Usage errors return 2. Otherwise every file is loaded and checked, models optionally go onto the
// preview sheet, and the exit status is 1 if any problem was found.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: modelcheck <data folder> [preview.png]\n");
        return 2;
    }
    const std::string root = argv[1];
    std::vector<std::string> files;
    Collect(root, files);
    // Sorting fixes the check order, the sheet layout and which path a duplicate name is reported
    // against.
    std::sort(files.begin(), files.end());
    // Keyed by file name with extension, so ball.3ds in two folders clashes.
    std::map<std::string, std::string> seen;  // model file name -> path
    const int cell = 160, cols = 8;
    tools::Image sheet;
    if (argc > 2)
        sheet = tools::Image(cols * cell, int((files.size() + cols - 1) / cols) * (cell + 14),
                             tools::Rgba{0.12f, 0.12f, 0.15f, 1});
    int slot = 0;
    for (const std::string& file : files) {
        FilePtr f(lib3ds_file_load(file.c_str()));
        if (!f) {
            Error(file, "lib3ds cannot read it");
            continue;
        }
        const bool body = file.substr(file.size() - 4) == ".phs";
        if (body) {
            CheckBody(file, f.get());
        } else {
            CheckModel(file, f.get());
            const std::string name = file.substr(file.find_last_of('/') + 1);
            // Scene files are left out of the clash check. Each model overwrites the entry, so a
            // third copy is reported against the second.
            if (file.find("/scene/") == std::string::npos && seen.count(name))
                Error(file, "model file name also used by " + seen[name]);
            seen[name] = file;
        }
        if (argc > 2 && !body && f->meshes) {
            tools::Image tex;
            // The preview loads only a .png texture, even where the check accepted a .jpg.
            const std::string tname = f->materials ? f->materials->texture1_map.name : "";
            if (!tname.empty()) tools::ReadPng(Dir(file) + "/" + tname + ".png", tex);
            if (file.find("/model/bricks/") != std::string::npos) {
                // The suffix from the first underscore picks the brick skin: "block_2" reads
                // azure_2.png and "brick" reads azure.png, into the same image after the model's
                // own texture.
                const std::string lvl =
                    Base(file).find('_') != std::string::npos ? Base(file).substr(Base(file).find('_')) : "";
                tools::ReadPng(root + "/texture/bricks/azure" + (lvl == "_e" ? "_e" : lvl) + ".png", tex);
            }
            // Slots fill rows of 8: slot 9 sits in column 1, row 1, at (160, 174).
            const int ox = (slot % cols) * cell, oy = (slot / cols) * (cell + 14);
            Render(sheet, ox, oy, cell, Triangles(f.get()), &tex);
            tools::DrawText(sheet, Base(file), ox + 4, oy + cell + 10, 10, tools::Rgba{0.9f, 0.9f, 0.9f, 1},
                            false);
            ++slot;
        }
    }
    // A failed write of the sheet counts as one more problem.
    if (argc > 2 && !tools::WritePng(sheet, argv[2], tools::PngKind::Rgb)) Error(argv[2], "cannot write");
    std::printf("modelcheck: %zu files, %d problems\n", files.size(), g_Errors);
    return g_Errors ? 1 : 0;
}
