// Bodies, the body manager and reading bodies from .phs files.
#include "engine/physics/body.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <lib3ds/file.h>
#include <lib3ds/matrix.h>
#include <lib3ds/mesh.h>
#include <lib3ds/node.h>
#include <lib3ds/tracks.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "support/tempdir.h"

using namespace vok;
using ::testing::HasSubstr;

namespace {

// Fixture giving each test a fresh body manager: SetUp asserts creation succeeds, and TearDown
// destroys the manager so the next test can create its own.
class BodyTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CreateBodyManager()); }
    void TearDown() override { DestroyBodyManager(); }
};

TEST_F(BodyTest, ManagerLifecycleAndDefaults) {
    EXPECT_FALSE(CreateBodyManager());  // a second one is refused
    cBodyManager* m = GetBodies();
    // Index 0 holds the default body that exists right after creation. It is named "unnamed" and
    // has one sphere bound of radius 10, and that bound is the same object GetDefaultBound
    // returns.
    cBody* def = m->Get(0);
    EXPECT_EQ(def->GetName(), "unnamed");
    ASSERT_EQ(def->GetBoundCount(), 1);
    EXPECT_EQ(def->GetBound(0)->GetType(), e_BoundSphere);
    EXPECT_EQ(static_cast<cSphere*>(def->GetBound(0))->GetRadius(), 10.f);
    EXPECT_EQ(GetDefaultBound(), def->GetBound(0));
    // Failed lookups yield the defaults.
    EXPECT_EQ(m->Find("nothing"), 0);
    // Out-of-range body indices on either side (99 and -1) fall back to the default body, not
    // null. Bound index 5 on a one-bound body, or any index on a body with no bounds, falls back
    // to the default bound.
    EXPECT_EQ(m->Get(99), def);
    EXPECT_EQ(m->Get(-1), def);
    cBody empty;
    EXPECT_EQ(empty.GetBound(0), GetDefaultBound());
    EXPECT_EQ(def->GetBound(5), GetDefaultBound());
    // Destroying succeeds once and is refused the second time, leaving GetBodies null. The manager
    // is then recreated so TearDown has one to destroy.
    ASSERT_TRUE(DestroyBodyManager());
    EXPECT_FALSE(DestroyBodyManager());
    EXPECT_EQ(GetBodies(), nullptr);
    ASSERT_TRUE(CreateBodyManager());
}

TEST_F(BodyTest, BodiesBuiltInCodeRegisterAndCopy) {
    // Builds a body in code. Each bound constructed with the body as owner is added to it, so
    // "bat" ends with two boxes in creation order, "bat" then "base".
    cBody* bat = cBody::Create("bat");
    ASSERT_NE(bat, nullptr);
    new cBox("bat", bat, {10, 2, 2});
    cBox* base = new cBox("base", bat, {12, 1, 2});
    // Two placements for "base". The copy below asks for placement 7, which is out of range and
    // yields the first placement, translation (0, -1, 0).
    base->SetPlacements({mat4::Translate({0, -1, 0}), mat4::Translate({0, -2, 0})});
    // A second Create with the same name still returns a distinct body. Find resolves "bat" to the
    // first registration, whose index is above 0 because index 0 is the default body.
    cBody* twin = cBody::Create("bat");  // the first one registered wins
    const int index = GetBodies()->Find("bat");
    EXPECT_GT(index, 0);
    EXPECT_EQ(GetBodies()->Get(index), bat);
    EXPECT_NE(twin, bat);

    cBody copy;
    // Assign copies the registered body with new bound objects that carry name, size and
    // placements. Removing bounds from the copy therefore leaves bat's two bounds in place.
    copy.Assign(*GetBodies()->Get(index));
    EXPECT_EQ(copy.GetName(), "bat");
    ASSERT_EQ(copy.GetBoundCount(), 2);
    EXPECT_NE(copy.GetBound(1), base);  // a deep copy
    EXPECT_EQ(copy.GetBound(1)->GetName(), "base");
    EXPECT_EQ(copy.GetBound(1)->GetSize(), vec3(12, 1, 2));
    EXPECT_EQ(copy.GetBound(1)->GetPlacementCount(), 2);
    EXPECT_EQ(copy.GetBound(1)->GetPlacement(7).Translation(), vec3(0, -1, 0));  // out of range: first
    EXPECT_EQ(copy.FindBound("base"), 1);
    // Removing index 0 shifts "base" down to index 0. Removing the out-of-range index 5 changes
    // nothing, so one bound remains.
    copy.RemoveBound(0);
    copy.RemoveBound(5);
    ASSERT_EQ(copy.GetBoundCount(), 1);
    EXPECT_EQ(copy.GetBound(0)->GetName(), "base");
    EXPECT_EQ(bat->GetBoundCount(), 2);  // the prototype is untouched
}

// Dump writes a table to stderr with a row per bound of every registered body except the default,
// then a total. A fresh manager therefore reports zero bounds.
TEST_F(BodyTest, DumpListsEveryBoundOfEveryBodyButTheDefault) {
    ::testing::internal::CaptureStderr();
    GetBodies()->Dump();
    std::string out = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(out, HasSubstr("All bounds: 0"));
    cBody* b = cBody::Create("robot");
    new cSphere("head", b, 1.5f);
    new cBox("legs", b, {1, 2, 3});
    ::testing::internal::CaptureStderr();
    GetBodies()->Dump();
    out = ::testing::internal::GetCapturedStderr();
    // The rows are matched character for character, including column widths and two-decimal
    // values. The body name appears only on its first row, so any change to Dump's format must be
    // mirrored in these strings.
    EXPECT_THAT(out, HasSubstr("|  0 |                robot |                 head |  sphere |    1 |        "
                               "           1.50 |"));
    EXPECT_THAT(out, HasSubstr("|  1 |                      |                 legs |     box |    1 |     "
                               "(1.00, 2.00, 3.00) |"));
    EXPECT_THAT(out, HasSubstr("All bounds: 2"));
}

// --- .phs files -----------------------------------------------------------

struct sObject {
    // Mesh name; the node written for the object gets the same name.
    std::string name;
    std::vector<vec3> points;
    // When false, only the mesh is written, with no keyframer node and so no tracks.
    bool node = true;
    // Pairs of frame number and position. The default is one key at frame 0 at the origin.
    std::vector<std::pair<int, vec3>> positionKeys = {{0, {}}};
};

// Writes a .phs file through lib3ds with 100 frames. Each object becomes a mesh holding its points
// and a fan of faces, and unless node is false it also gets a top-level object node with position,
// rotation and scale tracks. Node ids count only the objects that get a node.
void WritePhs(const std::string& path, const std::vector<sObject>& objects) {
    Lib3dsFile* f = lib3ds_file_new();
    f->frames = 100;
    int id = 0;
    for (const sObject& o : objects) {
        Lib3dsMesh* me = lib3ds_mesh_new(o.name.c_str());
        lib3ds_mesh_new_point_list(me, static_cast<Lib3dsDword>(o.points.size()));
        for (size_t i = 0; i < o.points.size(); ++i)
            for (int c = 0; c < 3; ++c) me->pointL[i].pos[c] = o.points[i][c];
        // A fan of faces over the points, as a modelled body has them.
        const size_t faces = o.points.size() < 3 ? 0 : o.points.size() - 2;
        // Fan example: 26 points give 24 faces, (0,1,2), (0,2,3) … (0,24,25). Fewer than 3 points
        // give no faces.
        lib3ds_mesh_new_face_list(me, static_cast<Lib3dsDword>(faces));
        for (size_t i = 0; i < faces; ++i) {
            me->faceL[i].points[0] = 0;
            me->faceL[i].points[1] = static_cast<Lib3dsWord>(i + 1);
            me->faceL[i].points[2] = static_cast<Lib3dsWord>(i + 2);
        }
        lib3ds_matrix_identity(me->matrix);
        lib3ds_file_insert_mesh(f, me);
        if (!o.node) continue;
        Lib3dsNode* n = lib3ds_node_new_object();
        std::strcpy(n->name, o.name.c_str());
        n->node_id = static_cast<Lib3dsWord>(id++);
        // Every node is at top level, so its placements come only from its own tracks.
        n->parent_id = LIB3DS_NO_PARENT;
        for (const auto& [frame, value] : o.positionKeys) {
            Lib3dsLin3Key* k = lib3ds_lin3_key_new();
            k->tcb.frame = frame;
            for (int c = 0; c < 3; ++c) k->value[c] = value[c];
            lib3ds_lin3_track_insert(&n->data.object.pos_track, k);
        }
        Lib3dsQuatKey* q = lib3ds_quat_key_new();
        // A single rotation key about the z axis and a single scale key of 1 on each axis, so the
        // objects written here differ only in their position keys.
        q->axis[2] = 1;
        lib3ds_quat_track_insert(&n->data.object.rot_track, q);
        Lib3dsLin3Key* s = lib3ds_lin3_key_new();
        s->value[0] = s->value[1] = s->value[2] = 1;
        lib3ds_lin3_track_insert(&n->data.object.scl_track, s);
        lib3ds_file_insert_node(f, n);
    }
    // An ASSERT inside a void helper returns only from the helper, so a failed save does not by
    // itself stop the calling test.
    ASSERT_TRUE(lib3ds_file_save(f, path.c_str()));
    lib3ds_file_free(f);
}

// The 8 corners of the box of `size` around `centre`, listed so that the
// reader finds its edges (the first corner, then its nearest neighbour,
// last of all an edge neighbour), padded to 26 with duplicates.
std::vector<vec3> BoxPoints(const vec3& centre, const vec3& half) {
    auto c = [&](float sx, float sy, float sz) {
        return centre + vec3(sx * half.x, sy * half.y, sz * half.z);
    };
    // Corners at centre ± half on each axis. For example, half (3, 1.5, 1) spans 6 × 3 × 2. The
    // padding repeats corner (1,1,1) until there are 26 points, which gives 24 fan faces.
    std::vector<vec3> p = {c(-1, -1, -1), c(1, 1, 1),  c(1, -1, 1),  c(-1, 1, 1),
                           c(-1, -1, 1),  c(1, 1, -1), c(1, -1, -1), c(-1, 1, -1)};
    while (p.size() < 26) p.push_back(c(1, 1, 1));
    return p;
}

// Takes n/2 evenly spaced angles, and each adds one point on the xy circle and one on the xz
// circle of radius r. An odd n also adds the centre. Examples: n = 6 gives angles 0°, 120° and
// 240° and six ring points; n = 27 gives 13 angles, 26 ring points plus the centre.
std::vector<vec3> SpherePoints(const vec3& centre, float r, int n) {
    std::vector<vec3> p;
    for (int i = 0; i < n / 2; ++i) {
        const float a = 2 * kPi * i / (n / 2);
        p.push_back(centre + vec3(std::cos(a), std::sin(a), 0) * r);
        p.push_back(centre + vec3(std::cos(a), 0, std::sin(a)) * r);
    }
    if (n % 2) p.push_back(centre);
    return p;
}

// Adds a temporary directory with the prefix "vok_phs_"; Path joins a file name onto it.
class PhsTest : public BodyTest {
protected:
    std::string Path(const char* name) const { return m_Dir / name; }
    testsupport::cTempDir m_Dir{"vok_phs_"};
};

// Five objects go in but only three bounds come out: the brick box, the head sphere and the odd
// sphere. "tiny" (6 points) and "flat" (26 collinear points) yield no bound. A warning naming
// surface(1) of brick must appear in the log.
TEST_F(PhsTest, BoxesAndSpheresReadBack) {
    const vec3 boxCentre(10, 20, 0);
    std::vector<vec3> line;
    for (int i = 0; i < 26; ++i) line.push_back({float(i), 0, 0});
    WritePhs(Path("brick.phs"), {
                                    {"brick", BoxPoints(boxCentre, {3, 1.5f, 1})},
                                    {"tiny", SpherePoints({}, 1, 6) /* 6 points: ignored */},
                                    {"flat", line, false},
                                    {"head", SpherePoints({-5, 0, 0}, 2, 32), false},
                                    {"odd", SpherePoints({0, 5, 0}, 1.5f, 27)},
                                });
    cBody* body = cBody::Create("brick");
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(ReadBody(body, Path("brick.phs")), e_ReadBodyOk);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(log, HasSubstr("ReadBody: no box basis found for surface(1): brick"));

    ASSERT_EQ(body->GetBoundCount(), 3);
    const cBound* box = body->GetBound(0);
    EXPECT_EQ(box->GetName(), "brick");
    ASSERT_EQ(box->GetType(), e_BoundBox);
    // Edges as found: z (2), x (6), y (3), a right-handed frame.
    EXPECT_EQ(box->GetSize(), vec3(2, 6, 3));
    const mat4& M = box->GetPlacement(0);
    EXPECT_EQ(M.Translation(), boxCentre);
    EXPECT_EQ(TransformVector({1, 0, 0}, M), vec3(0, 0, 1));
    // It covers the original box in the world.
    cSphere probe("probe", nullptr, 1);
    // The probe of radius 1 meets the box's world x half-extent of 3 at 10 + 3 + 1 = 14, so 13.9
    // hits and 14.1 misses. The world y half-extent of 1.5 gives 20 + 1.5 + 1 = 22.5, so 22.4 hits
    // and 22.6 misses.
    EXPECT_TRUE(probe.Intersect(nullptr, mat4::Translate({13.9f, 20, 0}), {}, *box, M));
    EXPECT_FALSE(probe.Intersect(nullptr, mat4::Translate({14.1f, 20, 0}), {}, *box, M));
    EXPECT_TRUE(probe.Intersect(nullptr, mat4::Translate({10, 22.4f, 0}), {}, *box, M));
    EXPECT_FALSE(probe.Intersect(nullptr, mat4::Translate({10, 22.6f, 0}), {}, *box, M));

    const cBound* head = body->GetBound(1);
    EXPECT_EQ(head->GetName(), "head");
    ASSERT_EQ(head->GetType(), e_BoundSphere);
    // "head" has no node yet still gets exactly one placement, centred at (-5, 0, 0). All its ring
    // points lie at distance 2, so the radius is 2.
    EXPECT_NEAR(static_cast<const cSphere*>(head)->GetRadius(), 2, 1e-5f);
    EXPECT_NEAR(head->GetPlacement(0).Translation().x, -5, 1e-5f);
    EXPECT_EQ(head->GetPlacementCount(), 1);

    const cBound* odd = body->GetBound(2);
    EXPECT_EQ(odd->GetName(), "odd");
    EXPECT_EQ(odd->GetType(), e_BoundSphere);
    const vec3 c = odd->GetPlacement(0).Translation();
    // The centre point of "odd" is among its points, so the fitted centre c is not pinned to (0,
    // 5, 0). The test only requires the radius to equal the distance from c to the ring point
    // (1.5, 5, 0).
    EXPECT_NEAR(static_cast<const cSphere*>(odd)->GetRadius(), (vec3(1.5f, 5, 0) - c).Length(), 1e-5f);
}

TEST_F(PhsTest, AnimatedObjectsGetOnePlacementPerFrame) {
    sObject o{"arm", SpherePoints({0, 0, 0}, 1, 16)};
    o.positionKeys = {{0, {0, 0, 0}}, {10, {5, 0, 0}}};
    WritePhs(Path("arm.phs"), {o});
    cBody* body = cBody::Create("arm");
    ASSERT_EQ(ReadBody(body, Path("arm.phs")), e_ReadBodyOk);
    ASSERT_EQ(body->GetBoundCount(), 1);
    const cBound* b = body->GetBound(0);
    // Position keys at frames 0 (x = 0) and 10 (x = 5) give one placement for each frame from 0 to
    // 9. Frame 9 must lie between x = 3 and x = 5.5, which leaves room for the reader's
    // interpolation.
    ASSERT_EQ(b->GetPlacementCount(), 10);
    EXPECT_NEAR(b->GetPlacement(0).Translation().x, 0, 1e-5f);
    EXPECT_GT(b->GetPlacement(9).Translation().x, 3.f);
    EXPECT_LT(b->GetPlacement(9).Translation().x, 5.5f);
}

// Each damaged file is derived from one good file. Every case must return e_ReadBodyNoFile, log
// its matching warning, and leave the body without bounds so that GetBound(0) falls back to the
// default.
TEST_F(PhsTest, DamagedOrMissingFilesLeaveTheDefaults) {
    WritePhs(Path("good.phs"), {{"ball", SpherePoints({}, 1, 16)}});
    std::ifstream in(Path("good.phs"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    auto write = [&](const char* name, const std::string& data) {
        std::ofstream(Path(name), std::ios::binary) << data;
    };
    write("truncated.phs", bytes.substr(0, bytes.size() / 2));
    write("garbage.phs", std::string(300, '\x7f'));
    write("empty.phs", "");
    std::string lying = bytes;  // the main chunk claims far more than the file holds
    lying[2] = lying[3] = lying[4] = '\x7f';
    write("lying.phs", lying);
    std::string endless = bytes;  // a chunk of no length: lib3ds would read it for ever
    endless[8] = endless[9] = endless[10] = endless[11] = 0;
    write("endless.phs", endless);
    std::string selfish = bytes;  // a keyframer node that is its own parent
    const size_t name = selfish.rfind(std::string("ball\0", 5));
    ASSERT_NE(name, std::string::npos);
    selfish[name + 9] = selfish[name + 10] = 0;
    write("selfish.phs", selfish);
    const size_t points = bytes.find("\x10\x41");  // the point list of "ball"
    ASSERT_NE(points, std::string::npos);
    std::string pointless = bytes;  // no points, but faces naming them
    pointless[points + 6] = pointless[points + 7] = 0;
    write("pointless.phs", pointless);
    std::string overlong = bytes;  // an inner chunk of length 0xffffffff
    for (int i = 2; i < 6; ++i) overlong[points + i] = '\xff';
    write("overlong.phs", overlong);

    struct sCase {
        const char* file;
        int result;
        const char* warning;
    };
    const sCase cases[] = {
        {"missing.phs", e_ReadBodyNoFile, "[OpenFile3DS] File not found"},
        {"truncated.phs", e_ReadBodyNoFile, "[OpenFile3DS]"},
        {"garbage.phs", e_ReadBodyNoFile, "[OpenFile3DS]"},
        {"empty.phs", e_ReadBodyNoFile, "[OpenFile3DS]"},
        {"lying.phs", e_ReadBodyNoFile, "[OpenFile3DS]"},
        {"endless.phs", e_ReadBodyNoFile, "[OpenFile3DS]"},
        {"selfish.phs", e_ReadBodyNoFile, "[OpenFile3DS]"},
        {"pointless.phs", e_ReadBodyNoFile, "a face names a vertex that does not exist"},
        {"overlong.phs", e_ReadBodyNoFile, "chunk length out of its parent"},
    };
    for (const sCase& c : cases) {
        cBody* body = cBody::Create(c.file);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(ReadBody(body, Path(c.file)), c.result) << c.file;
        EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr(c.warning)) << c.file;
        EXPECT_EQ(body->GetBoundCount(), 0) << c.file;
        EXPECT_EQ(body->GetBound(0), GetDefaultBound()) << c.file;
    }
    // A null body with a readable file yields e_ReadBodyNoData.
    EXPECT_EQ(ReadBody(nullptr, Path("good.phs")), e_ReadBodyNoData);
}

// Every single damaged byte of a body file (set to 0, to 0xff, or one bit
// flipped) is refused with a warning or read as some body: never a crash, an
// endless loop or a read outside the file.
TEST_F(PhsTest, EveryDamagedByteIsRefusedOrRead) {
    // Writes an animated sphere plus a box, then tries three damages at every byte: set to 0, set
    // to 0xff, or flip bit at % 8. A damage that leaves the byte as it was is skipped, so up to
    // three reads per byte.
    sObject arm{"arm", SpherePoints({}, 1, 12)};
    arm.positionKeys = {{0, {0, 0, 0}}, {4, {1, 0, 0}}};
    WritePhs(Path("good.phs"), {arm, {"box", BoxPoints({}, {1, 1, 1})}});
    std::ifstream in(Path("good.phs"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(bytes.size(), 100u);
    int refused = 0;
    for (size_t at = 0; at < bytes.size(); ++at)
        for (int damage = 0; damage < 3; ++damage) {
            std::string bad = bytes;
            bad[at] = damage == 0 ? '\0' : damage == 1 ? '\xff' : static_cast<char>(bad[at] ^ (1 << (at % 8)));
            if (bad == bytes) continue;
            std::ofstream(Path("bad.phs"), std::ios::binary | std::ios::trunc) << bad;
            cBody body;
            ::testing::internal::CaptureStderr();
            const int result = ReadBody(&body, Path("bad.phs"));
            ::testing::internal::GetCapturedStderr();
            // Only the three result codes are accepted, and the message names the offset. The
            // ASSERT stops the test at the first offset that breaks this rule. At least one
            // variant must be refused.
            ASSERT_TRUE(result == e_ReadBodyOk || result == e_ReadBodyNoFile || result == e_ReadBodyNoData) << at;
            refused += result != e_ReadBodyOk;
        }
    EXPECT_GT(refused, 0);
}

TEST_F(PhsTest, FileWithoutMeshesIsReported) {
    Lib3dsFile* f = lib3ds_file_new();
    ASSERT_TRUE(lib3ds_file_save(f, Path("none.phs").c_str()));
    lib3ds_file_free(f);
    cBody* body = cBody::Create("none");
    ::testing::internal::CaptureStderr();
    // A saved file holding no meshes is reported as e_ReadBodyNoData, and the log contains the
    // loading line for body "none".
    EXPECT_EQ(ReadBody(body, Path("none.phs")), e_ReadBodyNoData);
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("ReadMesh3DS: loading bound mesh none"));
}

}  // namespace
