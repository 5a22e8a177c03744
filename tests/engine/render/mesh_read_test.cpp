// Reading models: the generated game models, the model cache and what
// damaged model files and cache files do.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <functional>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/modelcache.h"
#include "engine/render/read3ds.h"
#include "engine/render/read3ds_keys.h"
#include "engine/render/scene.h"
#include "mesh_files.h"

namespace vok {
namespace {

using test::tBytes;

// Each test gets fresh mesh and material managers, torn down in reverse order; m_App is built
// before SetUp and outlives TearDown, so every cache file a test writes lands in its own scratch
// folder.
class MeshRead : public ::testing::Test {
protected:
    void SetUp() override {
        CreateMeshManager();
        CreateMaterialManager();
    }
    void TearDown() override {
        DestroyMaterialManager();
        DestroyMeshManager();
    }

    // Reads a model and returns the log's warnings.
    std::string Read(const std::string& path, cMesh* mesh, cMaterial* material, int* result) {
        ::testing::internal::CaptureStderr();
        *result = ReadModel(path, mesh, material);
        // The reader logs to stderr, so warnings are returned as text and tests match them by
        // substring.
        return ::testing::internal::GetCapturedStderr();
    }

    test::cScratchApp m_App;
};

// Every face names existing vertices, normals are unit (or zero for unused
// vertices), the box holds every vertex and the sphere reaches them all.
void ExpectSound(const cSurface& s) {
    // ASSERT failures here leave only this helper, so a broken surface skips its remaining checks
    // while the calling test goes on.
    SCOPED_TRACE(s.m_Name);
    ASSERT_FALSE(s.m_Vertices.empty());
    ASSERT_EQ(s.m_Indices.size() % 3, 0u);
    for (uint16_t i : s.m_Indices) ASSERT_LT(i, s.m_Vertices.size());
    for (const sMeshVertex& v : s.m_Vertices) {
        const float len = v.normal.Length();
        // A zero length is accepted for vertices no face uses; any other normal must be unit
        // within 1e-3.
        EXPECT_TRUE(std::fabs(len - 1) < 1e-3f || len == 0);
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(v.position[k], s.m_Min[k]);
            EXPECT_LE(v.position[k], s.m_Max[k]);
        }
        // The 1e-4 slack absorbs float rounding in the stored radius.
        EXPECT_LE(Distance(v.position, s.m_Centre), s.m_Radius + 1e-4f);
    }
    EXPECT_GE(s.m_Frames.size(), 1u);
}

// A clean read must give result 0, no "Warning" in the log, the listed surfaces in order, each
// sound, and the named material and diffuse texture.
TEST_F(MeshRead, GeneratedModelsReadWithTheirPartsAndMaterials) {
    struct sCase {
        const char* path;
        std::vector<std::string> surfaces;
        const char* material;
        const char* texture;
    } cases[] = {
        // surfaces in file order (the generator writes them sorted by name)
        {"{StaticPath}/model/ball/ball.3ds", {"explos", "normal"}, "ball", "ball"},
        {"{StaticPath}/model/bricks/brick.3ds", {"brick"}, "brick", ""},
        {"{StaticPath}/model/bat/bat01.3ds",
         {"base", "bat", "cannon", "gun01", "gun02", "gun03", "gun04", "gun05", "laser01", "laser02",
          "laser03", "laser04", "laser05"},
         "bat01",
         "bat01"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.path);
        cMesh mesh("m");
        cMaterial material("m");
        int result = -1;
        const std::string log = Read(c.path, &mesh, &material, &result);
        ASSERT_EQ(result, 0) << log;
        EXPECT_EQ(log.find("Warning"), std::string::npos) << log;
        ASSERT_EQ(mesh.m_Surfaces.size(), c.surfaces.size());
        for (size_t i = 0; i < c.surfaces.size(); ++i) {
            EXPECT_EQ(mesh.m_Surfaces[i].m_Name, c.surfaces[i]);
            ExpectSound(mesh.m_Surfaces[i]);
            // Static parts stand where their vertices are.
            const mat4& f = mesh.m_Surfaces[i].m_Frames[0];
            // A static part's first frame matrix must equal mat4() element by element, within
            // 1e-4.
            for (int k = 0; k < 16; ++k) EXPECT_NEAR(f[k], mat4()[k], 1e-4f);
        }
        EXPECT_EQ(material.m_Name, c.material);
        EXPECT_EQ(material.m_DiffuseName, c.texture);
        EXPECT_GT(mesh.m_Radius, 0);
    }
}

// The hand's frame count comes from its last key (frame 60), matching the frame-count rule in the
// keyframe tests.
TEST_F(MeshRead, AnimatedPartsGetOneMatrixPerFrame) {
    cMesh robot("rob03");
    int result = -1;
    Read("{StaticPath}/model/robots/rob03.3ds", &robot, nullptr, &result);
    ASSERT_EQ(result, 0);
    const int hand = robot.FindSurface("l_hand");
    ASSERT_GE(hand, 0);
    const cSurface& s = robot.m_Surfaces[hand];
    EXPECT_EQ(s.m_Frames.size(), 60u);  // keys up to frame 60
    // The raised arm at frame 50 has moved the hand away from its place.
    const vec3 tip = s.m_Vertices[0].position;
    EXPECT_GT(Distance(TransformPoint(tip, s.m_Frames[50]), tip), 1.0f);
}

// The first read writes cache/ball.3ds under the scratch folder with exactly ModelCacheSize bytes;
// the second read must log nothing and give bit-equal radii, centres and normals.
TEST_F(MeshRead, TheCacheIsWrittenOnceAndReadBackTheSame) {
    cMesh first("ball"), second("ball");
    int result = -1;
    Read("{StaticPath}/model/ball/ball.3ds", &first, nullptr, &result);
    const std::string cache = m_App / "cache/ball.3ds";
    struct stat before {};
    ASSERT_EQ(stat(cache.c_str(), &before), 0);
    EXPECT_EQ(static_cast<size_t>(before.st_size), ModelCacheSize(first));

    const std::string log = Read("{StaticPath}/model/ball/ball.3ds", &second, nullptr, &result);
    EXPECT_TRUE(log.empty()) << log;
    struct stat after {};
    ASSERT_EQ(stat(cache.c_str(), &after), 0);
    // Comparing inodes catches a cache replaced by a newly created file on the second read.
    EXPECT_EQ(after.st_ino, before.st_ino) << "a fitting cache must not be rewritten";
    for (size_t i = 0; i < first.m_Surfaces.size(); ++i) {
        const cSurface &a = first.m_Surfaces[i], &b = second.m_Surfaces[i];
        EXPECT_EQ(a.m_Radius, b.m_Radius);
        EXPECT_EQ(a.m_Centre, b.m_Centre);
        for (size_t v = 0; v < a.m_Vertices.size(); ++v)
            EXPECT_EQ(a.m_Vertices[v].normal, b.m_Vertices[v].normal);
    }
}

// Every kind of damage must be noticed, reported with its tag, and repaired: the read still
// succeeds, the rebuilt cache is byte-identical to the good one and the mesh matches the fresh
// read.
TEST_F(MeshRead, ADamagedOrStaleCacheIsRebuiltNeverTrusted) {
    cMesh fresh("ball");
    int result = -1;
    Read("{StaticPath}/model/ball/ball.3ds", &fresh, nullptr, &result);
    const std::string cache = m_App / "cache/ball.3ds";
    const tBytes good = test::ReadFileVector(cache);
    struct sCase {
        const char* what;
        std::function<void(tBytes&)> damage;
        const char* warning;
    } cases[] = {
        {"one byte short", [](tBytes& b) { b.pop_back(); }, "Unexpected size of cache"},
        {"garbage normals",
         [](tBytes& b) {
             for (size_t i = 40; i < 400; ++i) b[i] = 0xFF;
         },
         "(values)"},
        {"huge radius", [](tBytes& b) { test::PutDword(b, 36, 0x7F000000); }, "(values)"},
        {"made from another file", [](tBytes& b) { b[b.size() - 1] ^= 0x55; }, "(stamp)"},
        {"another layout version", [](tBytes& b) { b[b.size() - 12] = 9; }, "(stamp)"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a copy of the good cache, so damage from one case never carries
        // into the next.
        tBytes bad = good;
        c.damage(bad);
        test::WriteFileBytes(cache, bad);
        cMesh mesh("ball");
        const std::string log = Read("{StaticPath}/model/ball/ball.3ds", &mesh, nullptr, &result);
        EXPECT_EQ(result, 0);
        EXPECT_NE(log.find(c.warning), std::string::npos) << log;
        EXPECT_EQ(test::ReadFileVector(cache), good) << "the cache is written anew";
        ASSERT_EQ(mesh.m_Surfaces.size(), fresh.m_Surfaces.size());
        EXPECT_EQ(mesh.m_Surfaces[0].m_Radius, fresh.m_Surfaces[0].m_Radius);
        EXPECT_EQ(mesh.m_Surfaces[0].m_Vertices[5].normal, fresh.m_Surfaces[0].m_Vertices[5].normal);
    }
}

// Damaged model files: nothing crashes, the log says what happened, and a
// refused file leaves the mesh empty (its loader keeps the default entry).
TEST_F(MeshRead, DamagedModelFilesAreRefusedOrMendedWithAWarning) {
    const std::string model = m_App / "quad.3ds";
    test::WriteQuadModel(model);
    const tBytes good = test::ReadFileVector(model);
    // Chunk offsets are found by walking the file lib3ds wrote, so the damage below hits the right
    // bytes whatever their layout.
    const size_t faces = test::FindChunk(good, 0x4120);
    const size_t points = test::FindChunk(good, 0x4110);
    const size_t track = test::FindChunk(good, 0xB020);
    ASSERT_NE(faces, std::string::npos);
    ASSERT_NE(points, std::string::npos);
    ASSERT_NE(track, std::string::npos);
    struct sCase {
        const char* what;
        std::function<void(tBytes&)> damage;
        int result;
        size_t surfaces;
        const char* warning;
    } cases[] = {
        {"a face names a vertex past the end", [&](tBytes& b) { test::PutWord(b, faces + 8 + 8 + 2, 4000); },
         2, 0, "names a vertex that does not exist"},
        {"cut in half", [](tBytes& b) { b.resize(b.size() / 2); }, 2, 0, "CreateDatabase3ds failed"},
        {"point count beyond the chunk", [&](tBytes& b) { test::PutWord(b, points + 6, 60000); }, 2, 0,
         "array longer"},
        {"a chunk of length zero", [&](tBytes& b) { test::PutDword(b, points + 2, 0); }, 2, 0,
         "chunk length"},
        {"a billion keys", [&](tBytes& b) { test::PutDword(b, track + 6 + 10, 1000000000); }, 2, 0,
         "too many keys"},
        {"a key at frame two billion", [&](tBytes& b) { test::PutDword(b, track + 6 + 14, 2000000000); }, 0,
         1, "frames in object"},
        {"not a model at all", [](tBytes& b) { b.assign(64, 'x'); }, 2, 0, "CreateDatabase3ds failed"},
        {"an empty file", [](tBytes& b) { b.clear(); }, 2, 0, "File not found"},
    };
    // Result 2 with no surfaces means the file was refused; the far-off key frame is mended
    // instead (result 0, one surface) and its frame list is held to kMaxKeyFrames.
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        tBytes bad = good;
        c.damage(bad);
        test::WriteFileBytes(model, bad);
        cMesh mesh("quad");
        int result = -1;
        const std::string log = Read(model, &mesh, nullptr, &result);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(mesh.m_Surfaces.size(), c.surfaces);
        EXPECT_NE(log.find(c.warning), std::string::npos) << log;
        for (const cSurface& s : mesh.m_Surfaces) {
            for (uint16_t i : s.m_Indices) EXPECT_LT(i, s.m_Vertices.size());
            EXPECT_LE(s.m_Frames.size(), static_cast<size_t>(kMaxKeyFrames));
        }
    }
    // No case adds "quad" to the manager, so asking for it yields the manager's default entry.
    EXPECT_EQ(theMeshManager->Get("quad"), theMeshManager->Default());
}

// Calling a section reader twice on one file gives 0 and then 1; the camera reader gives 4 when
// the file holds no camera, and a null file gives 2.
TEST_F(MeshRead, SectionsAndEndsOfTheReaders) {
    const std::string model = m_App / "quad.3ds";
    test::WriteQuadModel(model, 100);
    tFile3DS file = OpenFile3DS(model);
    ASSERT_TRUE(file);
    cMesh mesh("quad");
    EXPECT_EQ(ReadMesh3DS(&mesh, file.get()), 0);
    EXPECT_EQ(ReadMesh3DS(&mesh, file.get()), 1);
    ASSERT_EQ(mesh.m_Surfaces.size(), 1u);
    EXPECT_EQ(mesh.m_Surfaces[0].m_Frames.size(), 100u);
    cMaterial material;
    EXPECT_EQ(ReadMaterial3DS(file.get(), &material), 0);
    EXPECT_EQ(material.m_Name, "paint");
    EXPECT_EQ(ReadMaterial3DS(file.get(), &material), 1);
    ::testing::internal::CaptureStderr();
    cCamera camera;
    EXPECT_EQ(ReadCamera3DS(&camera, file.get()), 4);
    EXPECT_EQ(ReadMesh3DS(&mesh, nullptr), 2);
    CloseFile3DS(file);
    // The first close empties the handle, so the second logs the "uncreated" message instead of
    // closing again.
    CloseFile3DS(file);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("[ReadCamera3DS] Cameras not found in file"), std::string::npos) << log;
    EXPECT_NE(log.find("[ReadMesh3DS] File not found"), std::string::npos) << log;
    EXPECT_NE(log.find("[CloseFile3DS] Try to close uncreated 3ds-file"), std::string::npos) << log;
    EXPECT_FALSE(OpenFile3DS(m_App / "missing.3ds"));
}

// Unknown names and ids fall back to an entry named "unnamed"; creating the mesh manager a second
// time only logs "Already exist" and keeps it, so the dump then counts the one added ball.
TEST_F(MeshRead, ManagersKeepAnUnnamedDefaultAndDumpWithTotals) {
    EXPECT_EQ(theMeshManager->Get("nothing")->m_Name, "unnamed");
    EXPECT_EQ(theMaterialManager->Get(77)->m_Name, "unnamed");
    ::testing::internal::CaptureStderr();
    CreateMeshManager();
    auto ball = std::make_unique<cMesh>("ball");
    int result = -1;
    ReadModel("{StaticPath}/model/ball/ball.3ds", ball.get(), nullptr);
    theMeshManager->Add(std::move(ball), "ball");
    DumpMeshes();
    DumpMaterials();
    const std::string log = ::testing::internal::GetCapturedStderr();
    (void)result;
    EXPECT_NE(log.find("Already exist"), std::string::npos);
    EXPECT_NE(log.find("count:   1"), std::string::npos) << log;
    EXPECT_NE(log.find("normal"), std::string::npos) << log;
    EXPECT_NE(log.find("Total Size:"), std::string::npos) << log;
    EXPECT_NE(log.find("Total count: 1. Global count: 1"), std::string::npos) << log;
}

}  // namespace
}  // namespace vok
