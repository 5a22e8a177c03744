// Projectiles and the bat's weapons, stepped headless.
#include "bricks_fixture.h"
#include "game/level/simulate.h"

namespace {

class ProjectileTest : public BricksFixture {};

// The explosion is made at (0, 22, 0), two units from the near brick at (0, 20) and twenty units
// in x from the far one, so only the near brick is expected to fall.
TEST_F(ProjectileTest, ExplosionHurtsOnItsSecondTickAndSoundsOnItsThird) {
    Play();
    cBrick* near = Kind(0, 20, 0, 5);
    cBrick* far = Kind(20, 20, 0, 5);
    // One step first, so both bricks have had their first tick before the explosion exists.
    Step();
    MakeExplosion(&L(), {0, 22, 0}, 2);
    // On the explosion's first tick nothing is hurt yet, so the near brick still stands.
    L().Tick();
    EXPECT_EQ(near->GetStateAs<eBrickState>(), eBrickState::Standing);
    L().Tick();
    EXPECT_EQ(near->GetStateAs<eBrickState>(), eBrickState::Destroyed);
    EXPECT_EQ(far->GetStateAs<eBrickState>(), eBrickState::Standing);
    // The sound count is taken here, so that a sound made on the third tick shows up as new.
    const size_t sounds = m_Host.m_Sounds.size();
    L().Tick();
    // By the third tick the explosion has also removed itself.
    EXPECT_EQ(Count(e_TypeExplosion), 0);
    EXPECT_GT(m_Host.m_Sounds.size(), sounds);
}

TEST_F(ProjectileTest, CannonBallLandsAfterTwoSecondsFromAnArcFifteenHigh) {
    Play();
    auto* ball = new cCannonBall(&L());
    ball->SetPosition(0, -30, 0);
    ball->SetTarget(0, -20);
    const cObject::tHandle h = ball->GetHandle();
    float top = 0;
    int frames = 0;
    // The 100-frame cap ends the loop even if the ball never goes away.
    while (Alive(h) && frames < 100) {
        // Height is sampled only while the ball is Live, so the spot it starts from is left out of
        // the arc's top.
        if (L().GetObject(h)->IsIn(eObjectState::Live)) top = std::max(top, ball->GetPosition().z);
        Step();
        ++frames;
    }
    EXPECT_NEAR(top, 15, 0.1);
    EXPECT_NEAR(frames, 61, 2);
    EXPECT_EQ(Played("cannon"), 1);
}

TEST_F(ProjectileTest, BombExplodesOnEveryBrickItCrossesAndEndsOnTheBat) {
    Play();
    std::vector<cObject::tHandle> column;
    // Three strength-0 bricks in a column between the bomb's start at y 40 and the bat.
    for (float y : {30.f, 20.f, 10.f}) column.push_back(Kind(0, y, 0, 0)->GetHandle());
    Step();
    const int lives = L().GetLives();
    auto* bomb = new cBomb(&L(), 0);
    bomb->SetPosition(0, 40, 0);
    const cObject::tHandle h = bomb->GetHandle();
    // Passes only if the bomb is gone within 300 steps.
    EXPECT_TRUE(StepUntil([&] { return !Alive(h); }, 300));
    // Strength-0 bricks: only the bomb's own contact and blasts could take
    // them; every one went, then the bat.
    for (cObject::tHandle b : column) EXPECT_FALSE(Alive(b));
    // Ending on the bat costs exactly one life.
    EXPECT_EQ(L().GetLives(), lives - 1);
}

TEST_F(ProjectileTest, MeteorOverEmptyFieldFallsThroughWithoutExplosion) {
    Play();
    auto* meteor = new cMeteor(&L());
    meteor->SetPosition(20, 40, 10);
    const cObject::tHandle h = meteor->GetHandle();
    int explosions = 0;
    StepUntil(
        [&] {
            // The count is added up every step, so an explosion is caught even if it lives for
            // only one frame.
            explosions += Count(e_TypeExplosion);
            return !Alive(h);
        },
        200);
    EXPECT_FALSE(Alive(h));
    EXPECT_EQ(explosions, 0);
}

TEST_F(ProjectileTest, LaserHitsEachBrickAlongTheBeamOncePerShot) {
    Play();
    std::vector<cBrick*> column;
    for (float y : {0.f, 10.f, 20.f}) column.push_back(Kind(0, y, 0, 5));
    cBrick* aside = Kind(20, 10, 0, 5);
    Step();
    L().OnBonus(e_BonusLaser);
    Input(vok::e_InputKeyDown, cLevel::kKeySpace);
    // Space is held for 20 steps, but each brick should still take damage from only one shot.
    Step(20);
    Input(vok::e_InputKeyUp, cLevel::kKeySpace);
    // Each brick in the beam takes a damage of 1, not one hit per frame.
    for (cBrick* b : column) EXPECT_FLOAT_EQ(b->GetDamage(), 1);
    EXPECT_FLOAT_EQ(aside->GetDamage(), 0);
    // The one shot uses up a single unit of the starting laser ammo given by the balance.
    EXPECT_FLOAT_EQ(Bat()->GetLaserAmmo(), L().GetBalance().nLaser - 1);
    EXPECT_EQ(Played("laser"), 1);
}

TEST_F(ProjectileTest, GunBulletsDamageBricksAbove) {
    Play();
    // The bat's two guns sit 0.4 of its width out from its centre.
    cBrick* brick = Kind(Bat()->GetWidth() * 0.4f, 0, 0, 9);
    Step();
    L().OnBonus(e_BonusGun);
    Input(vok::e_InputKeyDown, cLevel::kKeySpace);
    // Thirty steps firing and thirty more after release, so bullets still in flight can reach the
    // brick.
    Step(30);
    Input(vok::e_InputKeyUp, cLevel::kKeySpace);
    Step(30);
    EXPECT_GE(brick->GetDamage(), 2);
    EXPECT_GE(Played("gun"), 4);
    // The bullets hit the brick straight from below.
    EXPECT_EQ(brick->GetHitDirection(), vec3(0, 1, 0));
}

TEST_F(ProjectileTest, ShellExplodesAtThePathEndOrOnItsTarget) {
    Play();
    auto* shell = new cShell(&L(), 0);
    shell->SetRadius(2);
    shell->SetPath({{-20, 40, 0}, {-10, 40, 0}, {0, 40, 0}}, 60);
    // Setting the path puts the shell at its first point.
    EXPECT_EQ(shell->GetPosition(), vec3(-20, 40, 0));
    const cObject::tHandle h = shell->GetHandle();
    EXPECT_TRUE(StepUntil([&] { return !Alive(h); }, 60));
    // Reaching the path's end within 60 steps must play the s300 sound.
    EXPECT_GE(Played("s300"), 1);
    // Homing on a brick without a path.
    cBrick* target = Kind(20, 40, 0, 5);
    const cObject::tHandle t = target->GetHandle();
    auto* homing = new cShell(&L(), 0);
    homing->SetPosition(-20, 20, 0);
    homing->SetFlightDirection({1, 0, 0});
    homing->SetTarget(t, 40);
    // The homing shell, fired along +x, must destroy its target within 200 steps.
    EXPECT_TRUE(StepUntil([&] { return !Alive(t); }, 200));
}

TEST_F(ProjectileTest, FlakQueueDropsCommandsBeyondItsSize) {
    // Filling the queue to kMaxFlakCommands succeeds; the next push is refused.
    for (size_t i = 0; i < kMaxFlakCommands; ++i) EXPECT_TRUE(PushFlakCommand(sFlakCommand()));
    EXPECT_FALSE(PushFlakCommand(sFlakCommand()));
    // A command given to a full queue leaves its size unchanged.
    L().CommandFlak(0, true);
    EXPECT_EQ(CountFlakCommands(), kMaxFlakCommands);
    L().Clear();
    EXPECT_EQ(CountFlakCommands(), 0u);
}

TEST_F(ProjectileTest, LightningPathsArcOrZigzag) {
    std::vector<vec3> arc, zig;
    EXPECT_TRUE(L().MakeLightningPath(&arc, {0, 0, 0}, {10, 0, 0}, ePathShape::Arc));
    ASSERT_EQ(arc.size(), 3u);
    // The arc's middle point sits 3 above the midpoint of the 10-long chord.
    EXPECT_EQ(arc[1], vec3(5, 0, 3));
    EXPECT_TRUE(L().MakeLightningPath(&zig, {0, 0, 0}, {120, 0, 0}, ePathShape::Zigzag));
    EXPECT_EQ(zig.size(), 15u);  // three segments of five points
    EXPECT_EQ(zig.back(), vec3(120, 0, 0));
    // An unknown shape value, or a null output vector, makes the call fail.
    EXPECT_FALSE(L().MakeLightningPath(&zig, {}, {}, static_cast<ePathShape>(2)));
    EXPECT_FALSE(L().MakeLightningPath(nullptr, {}, {}, ePathShape::Arc));
}

// Every brick kind and every prize in fixture levels, played by the
// simulator's autoplayer from several seeds: the runs must end cleanly.
TEST(BrickSimulation, AutoplayOnLevelsWithEveryKindAndPrize) {
    const std::string theme = std::string(std::getenv("VOK_TEST_DATA")) + "/themes/bricks_all.lvs";
    for (int level = 0; level < 3; ++level) {
        for (uint32_t seed : {1u, 7u, 12345u}) {
            sSimulation sim;
            sim.theme = theme;
            sim.level = level;
            sim.seed = sim.seedGiven = seed;
            sim.autoplay = true;
            // Each run is capped at 30 * 90 = 2700 ticks.
            sim.ticks = 30 * 90;
            sSimulationResult result;
            std::string error;
            // On failure the simulator's error text is printed with the assertion.
            ASSERT_TRUE(RunSimulation(sim, &result, &error)) << error;
            EXPECT_GT(result.ticks, 0);
        }
    }
}

}  // namespace
