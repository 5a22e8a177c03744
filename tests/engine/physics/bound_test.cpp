// Swept contact tests between bounds and their normals.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/body.h"

using namespace vok;

namespace {

mat4 At(float x, float y, float z = 0) { return mat4::Translate({x, y, z}); }

struct sCase {
    const char* what;
    vec3 from, to;  // path of the tested sphere's centre
    bool contact;
};
void PrintTo(const sCase& c, std::ostream* os) { *os << c.what; }

// A unit sphere against the box 10 x 2 x 2 centred at (0, 10).
class SphereVsBox : public ::testing::TestWithParam<sCase> {};

TEST_P(SphereVsBox, SweptContact) {
    const sCase& c = GetParam();
    cSphere ball("ball", nullptr, 1);
    cBox brick("brick", nullptr, {10, 2, 2});
    const bool hit = ball.Intersect(nullptr, At(c.to.x, c.to.y, c.to.z), c.to - c.from, brick, At(0, 10));
    EXPECT_EQ(hit, c.contact) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, SphereVsBox,
    ::testing::Values(
        sCase{"stops short of the face", {0, 0, 0}, {0, 7.9f, 0}, false},
        sCase{"stops exactly at the face", {0, 0, 0}, {0, 8, 0}, false},
        sCase{"just crosses the face", {0, 0, 0}, {0, 8.01f, 0}, true},
        sCase{"passes straight through", {0, 0, 0}, {0, 20, 0}, true},
        sCase{"very fast, far beyond", {0, -1000, 0}, {0, 1000, 0}, true},
        sCase{"grazes the side face", {6, 0, 0}, {6, 20, 0}, true},
        sCase{"misses the side face", {6.01f, 0, 0}, {6.01f, 20, 0}, false},
        sCase{"cuts the square corner", {4.9f, 7.1f, 0}, {6.9f, 9.1f, 0}, true},
        sCase{"corner region counts as solid", {5.9f, 8.1f, 0}, {5.9f, 8.2f, 0}, true},
        sCase{"starts inside, moving out", {0, 10, 0}, {0, 11, 0}, true},
        sCase{"box lies behind the start", {0, 13, 0}, {0, 20, 0}, false},
        sCase{"moving away from below", {0, 5, 0}, {0, 0, 0}, false},
        sCase{"zero motion, touching", {0, 8, 0}, {0, 8, 0}, true},
        sCase{"zero motion, apart", {0, 7.5f, 0}, {0, 7.5f, 0}, false},
        sCase{"passes above in z", {0, 0, 2.5f}, {0, 20, 2.5f}, false}));

TEST(Bound, EntryDistanceAndOverlapInterval) {
    cSphere ball("ball", nullptr, 1);
    cBox brick("brick", nullptr, {10, 2, 2});
    float t[2] = {-1, -1};
    // Coming from y = 0 to y = 9: the ball already overlaps the box at y = 9
    // (negative entry) and the ray back leaves the grown box 1 unit back.
    ASSERT_TRUE(ball.Intersect(t, At(0, 9), {0, 9, 0}, brick, At(0, 10)));
    EXPECT_LT(t[0], 0);
    EXPECT_FLOAT_EQ(t[1], 1);
    // Passed the box long ago: entry 4 units back along a path of 3.
    EXPECT_FALSE(ball.Intersect(t, At(0, 16), {0, 3, 0}, brick, At(0, 10)));
    EXPECT_EQ(t[0], 0);
    EXPECT_EQ(t[1], 0);
}

TEST(Bound, StaticRules) {
    cSphere a("a", nullptr, 1), b("b", nullptr, 2);
    // Spheres exactly touching.
    EXPECT_TRUE(a.Intersect(nullptr, At(0, 0), {}, b, At(3, 0)));
    EXPECT_FALSE(a.Intersect(nullptr, At(0, 0), {}, b, At(3.001f, 0)));
    // A box tests a sphere with its inscribed ball: near the corner is no contact.
    cBox box("box", nullptr, {2, 2, 2});
    cSphere s("s", nullptr, 0.5f);
    EXPECT_FALSE(box.Intersect(nullptr, At(0, 0), {}, s, At(1.2f, 1.2f)));
    EXPECT_TRUE(box.Intersect(nullptr, At(0, 0), {}, s, At(1.4f, 0)));
    // Boxes: the centre of either inside the other grown by half its own smallest edge.
    cBox big("big", nullptr, {10, 10, 10}), small("small", nullptr, {1, 1, 1});
    EXPECT_TRUE(small.Intersect(nullptr, At(5.5f, 0), {}, big, At(0, 0)));
    EXPECT_FALSE(small.Intersect(nullptr, At(5.6f, 0), {}, big, At(0, 0)));
    EXPECT_TRUE(big.Intersect(nullptr, At(0, 0), {}, small, At(5.5f, 0)));
}

TEST(Bound, MovingBoxIsABallOfItsSmallestEdge) {
    cBox mover("mover", nullptr, {8, 2, 2});  // ball of radius 1
    cBox wall("wall", nullptr, {2, 100, 2});
    // The long edge would reach the wall at x = 5; the ball only at x = 2.
    EXPECT_FALSE(mover.Intersect(nullptr, At(-3, 0), {1, 0, 0}, wall, At(0, 0)));
    EXPECT_TRUE(mover.Intersect(nullptr, At(-1.9f, 0), {1, 0, 0}, wall, At(0, 0)));
}

TEST(Bound, TinyDisplacementIsTreatedAsRest) {
    cSphere a("a", nullptr, 1), b("b", nullptr, 1);
    float t[2];
    EXPECT_TRUE(a.Intersect(t, At(0, 0), {1e-8f, 0, 0}, b, At(1.5f, 0)));
    EXPECT_FALSE(a.Intersect(t, At(0, 0), {1e-8f, 0, 0}, b, At(2.5f, 0)));
    EXPECT_FALSE(std::isnan(t[0]));
}

TEST(Bound, RotatedBoxUsesItsOwnAxes) {
    cSphere ball("ball", nullptr, 0.5f);
    cBox plank("plank", nullptr, {10, 1, 1});
    const mat4 M = mat4::RotationZ(kPi / 2) * At(0, 0);  // long axis along y
    EXPECT_TRUE(ball.Intersect(nullptr, At(0, 4.5f), {}, plank, M));
    EXPECT_FALSE(ball.Intersect(nullptr, At(4.5f, 0), {}, plank, M));
}

struct sNormalCase {
    const char* what;
    vec3 spherePos;
    vec3 normal;
};
void PrintTo(const sNormalCase& c, std::ostream* os) { *os << c.what; }

class BoxNormals : public ::testing::TestWithParam<sNormalCase> {};

TEST_P(BoxNormals, PointFromBoxToSphere) {
    const sNormalCase& c = GetParam();
    cSphere ball("ball", nullptr, 1);
    cBox box("box", nullptr, {4, 4, 4});
    vec3 n(9, 9, 9);
    ASSERT_TRUE(Contact(ball, At(c.spherePos.x, c.spherePos.y, c.spherePos.z), {}, box, At(0, 0), &n)) << c.what;
    EXPECT_NEAR(n.x, c.normal.x, 1e-6f) << c.what;
    EXPECT_NEAR(n.y, c.normal.y, 1e-6f) << c.what;
    EXPECT_NEAR(n.z, c.normal.z, 1e-6f) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Faces, BoxNormals,
    ::testing::Values(sNormalCase{"above", {0, 2.5f, 0}, {0, 1, 0}},
                      sNormalCase{"below", {0.5f, -2.5f, 0}, {0, -1, 0}},
                      sNormalCase{"left", {-2.8f, 1, 0}, {-1, 0, 0}},
                      sNormalCase{"right, inside", {1.5f, 0.2f, 0}, {1, 0, 0}},
                      sNormalCase{"equally near +x and +y: +x wins", {2.5f, 2.5f, 0}, {1, 0, 0}},
                      sNormalCase{"in front in z flattens to nothing", {0, 0, 2.5f}, {0, 0, 0}}));

TEST(Contact, NormalsPointFromTargetToTester) {
    cSphere a("a", nullptr, 1), b("b", nullptr, 1);
    vec3 n;
    ASSERT_TRUE(Contact(a, At(1, 1), {}, b, At(0, 0), &n));
    EXPECT_NEAR(n.x, std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(n.y, std::sqrt(0.5f), 1e-6f);
    // Spheres differing only in z: the flattened normal is zero, still a contact.
    ASSERT_TRUE(Contact(a, At(0, 0, 1), {}, b, At(0, 0), &n));
    EXPECT_EQ(n, vec3(0, 0, 0));
    // A box testing a sphere: the normal still points from the sphere to the box.
    cBox box("box", nullptr, {2, 2, 2});
    ASSERT_TRUE(Contact(box, At(0, 0), {}, a, At(0, 1.5f), &n));
    EXPECT_NEAR(n.y, -1, 1e-6f);
    // A rotated box turns its face normal with it.
    cBox tilted("tilted", nullptr, {4, 4, 4});
    ASSERT_TRUE(Contact(a, At(0, 2.5f), {}, tilted, mat4::RotationZ(0.3f), &n));
    EXPECT_NEAR(n.x, -std::sin(0.3f), 1e-5f);
    EXPECT_NEAR(n.y, std::cos(0.3f), 1e-5f);
    EXPECT_FALSE(Contact(a, At(0, 5), {}, tilted, mat4::RotationZ(0.3f), &n));
}

// The broad phase relies on this: whenever two bounds meet, the tester's
// path comes within the reach the bounds declare.
TEST(Bound, ReachCoversEveryContact) {
    cSphere s1("s1", nullptr, 0.7f), s2("s2", nullptr, 2.5f);
    cBox b1("b1", nullptr, {6, 3, 3}), b2("b2", nullptr, {0.2f, 9, 1});
    const cBound* bounds[] = {&s1, &s2, &b1, &b2};
    uint32_t seed = 12345;
    auto rnd = [&seed](float lo, float hi) {
        seed = seed * 69069 + 1;
        return lo + (hi - lo) * float(seed >> 8) / float(1 << 24);
    };
    int contacts = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        const cBound& A = *bounds[trial % 4];
        const cBound& B = *bounds[(trial / 4) % 4];
        const mat4 MA = mat4::RotationZ(rnd(-3, 3)) * mat4::Scale({rnd(0.5f, 2), rnd(0.5f, 2), 1}) *
                        At(rnd(-8, 8), rnd(-8, 8), rnd(-1, 1));
        const mat4 MB = mat4::RotationAxis(Normalize({rnd(-1, 1), rnd(-1, 1), 1}), rnd(-3, 3)) *
                        mat4::Scale({rnd(0.5f, 3), rnd(0.5f, 3), rnd(0.5f, 3)}) * At(rnd(-4, 4), rnd(-4, 4), 0);
        const vec3 d = (trial % 3 == 0) ? vec3() : vec3(rnd(-20, 20), rnd(-20, 20), rnd(-1, 1));
        if (!A.Intersect(nullptr, MA, d, B, MB)) continue;
        ++contacts;
        const sBoundReach ra = GetBoundReach(A, MA), rb = GetBoundReach(B, MB);
        const float limit = std::max(rb.extent + ra.growth * rb.spread, ra.extent + rb.growth * ra.spread);
        // Distance from pB to the segment pA - d .. pA.
        const vec3 pA = MA.Translation(), pB = MB.Translation();
        const float len2 = d.LengthSq();
        float k = len2 > 0 ? Dot(pB - (pA - d), d) / len2 : 0;
        k = std::min(1.f, std::max(0.f, k));
        const float dist = ((pA - d) + d * k - pB).Length();
        ASSERT_LE(dist, limit * 1.0001f + 1e-4f) << "trial " << trial;
    }
    EXPECT_GT(contacts, 1000);
}

// Paths and resting balls near the faces, edges and corners of turned,
// stretched boxes: what the tests report is what the box's own frame says
// (the quick world-box answers must never lose a contact).
TEST(Bound, TurnedBoxesAgreeWithTheirOwnFrame) {
    cSphere ball("ball", nullptr, 0.6f);
    cBox brick("brick", nullptr, {4, 1.5f, 2});
    uint32_t seed = 777;
    auto rnd = [&seed](float lo, float hi) {
        seed = seed * 69069 + 1;
        return lo + (hi - lo) * float(seed >> 8) / float(1 << 24);
    };
    int hits = 0, misses = 0, restingHits = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        const mat4 MB = mat4::RotationAxis(Normalize({rnd(-1, 1), rnd(-1, 1), 2}), rnd(-3, 3)) *
                        mat4::Scale({rnd(0.5f, 3), rnd(0.5f, 3), rnd(0.5f, 3)}) * At(rnd(-5, 5), rnd(-5, 5), 0);
        const mat4 toLocal = [&] {
            mat4 m = MB;
            m.SetTranslation({});
            return m.Inverse();
        }();
        const vec3 half = brick.GetSize() / 2 + vec3(0.6f, 0.6f, 0.6f);  // grown by the ball
        // An end point just inside or outside a face, edge or corner.
        vec3 local(rnd(-1, 1) * half.x, rnd(-1, 1) * half.y, rnd(-1, 1) * half.z);
        for (int a = 0; a < 3; ++a)
            if (rnd(0, 1) < 0.5f) local[a] = (rnd(0, 1) < 0.5f ? -1 : 1) * half[a] * rnd(0.97f, 1.03f);
        const vec3 end = TransformPoint(local, MB);
        const bool resting = trial % 4 == 0;
        const vec3 d = resting ? vec3() : vec3(rnd(-6, 6), rnd(-6, 6), rnd(-0.5f, 0.5f));
        // The segment from end - d to end, clipped to the grown box in its frame.
        const vec3 p = TransformVector(end - MB.Translation(), toLocal);
        const vec3 q = TransformVector(end - d - MB.Translation(), toLocal);
        float t0 = 0, t1 = 1, margin = 1e9f;
        bool inside = true;
        for (int a = 0; a < 3 && inside; ++a) {
            const float v = p[a] - q[a];
            if (std::fabs(v) < 1e-6f) {
                inside = std::fabs(q[a]) <= half[a];
                margin = std::min(margin, std::fabs(std::fabs(q[a]) - half[a]));
                continue;
            }
            float e0 = (-half[a] - q[a]) / v, e1 = (half[a] - q[a]) / v;
            if (e0 > e1) std::swap(e0, e1);
            t0 = std::max(t0, e0);
            t1 = std::min(t1, e1);
            inside = t0 <= t1;
            margin = std::min({margin, std::fabs(std::fabs(p[a]) - half[a]), std::fabs(std::fabs(q[a]) - half[a])});
        }
        if (inside && !resting) margin = std::min(margin, (t1 - t0) * (p - q).Length());
        if (margin < 1e-3f) continue;  // too close to the border to call
        EXPECT_EQ(ball.Intersect(nullptr, At(end.x, end.y, end.z), d, brick, MB), inside) << "trial " << trial;
        (inside ? hits : misses)++;
        restingHits += inside && resting;
    }
    EXPECT_GT(restingHits, 500);
    EXPECT_GT(hits, 2000);
    EXPECT_GT(misses, 2000);
}

}  // namespace
