// Capsules, projectiles, their trails and the floating letters of a caught
// capsule, drawn offscreen in a level of the first theme and found again in
// the pixels read back.
//
// With VOK_SHOT_DIR set, the frames are also written there for a person to
// look at: capsules.png (every kind), shots.png (every projectile),
// trails.png (shots in flight with their smoke), capsule_fall.png and
// capsule_caught.png (a capsule falling onto the bat and its name floating
// up), meteors.png (a meteor shower), lightning.png (bolts between
// bricks), aim.png (the aiming line of a held ball), pull.png (the pull
// beam), reflector.png (the reflector's ray and the shine of a prize),
// bat_flight.png and bat_crash.png (the bat leaving the field), ball_tail.png,
// gun.png, cannon.png and laser_fired.png (the ball and the bat's weapons),
// bombing.png, cluster.png (an explosive cluster going off),
// robot_breakup.png, debris_smoke.png, gate_sparks.png and pool_<name>.png.
#include "game/effects/particlepool.h"
#include "game/level/leveleffects.h"
#include "game/objects/bat.h"
#include "game/objects/bonus_reflector.h"
#include "game/objects/brick.h"
#include "leveleffects_fixture.h"

namespace {

using namespace levelrender_test;

TEST_F(LevelEffectsTest, EveryCapsuleKindIsDrawnWithItsOwnFace) {
    StartLevel(0, "");
    const sShot empty = DrawFrame();
    std::vector<sRGB> faces;
    for (int kind = 1; kind <= 36; ++kind) {
        if (GetBonusName(kind) == "bonus_unknown") continue;
        cBonus* c = Capsule(kind, kSpot);
        const sShot shot = DrawFrame();
        const sPoint at = Project(c->GetRenderMatrix().Translation());
        EXPECT_GT(Changed(shot, empty, at), 150) << GetBonusName(kind);
        faces.push_back(Around(shot, at));
        c->Remove();
        m_Level->Update(0);
    }
    ASSERT_EQ(faces.size(), 33u);
    // The faces show the kinds' pictures: most capsules look unlike the first.
    int unlike = 0;
    for (const sRGB& f : faces) unlike += Distance(f, faces[0]) > 30;
    EXPECT_GT(unlike, 16);

    // All at once, in rows, for a person to look at.
    for (int i = 0; i < 33; ++i)
        Capsule(i < 11 ? i + 1 : i < 22 ? i + 2 : i + 3, {-27.f + 5.5f * (i % 11), 40.f - 9.f * (i / 11), 0});
    Shot("capsules.png", DrawFrame());
}

TEST_F(LevelEffectsTest, EveryProjectileIsDrawnAndTheFlyingOnesTrailSmoke) {
    StartLevel(0, "");
    const sShot empty = DrawFrame();
    for (const sProjectile& p : kProjectiles) {
        cObject* o = p.make(*m_Level, kSpot);
        const sShot shot = DrawFrame();
        // The shots are small (a shell is a few pixels long at this distance).
        EXPECT_GT(Changed(shot, empty, Project(kSpot)), 8) << p.name;
        o->Remove();
        m_Level->Update(0);
    }
    const sShot after = DrawFrame();
    EXPECT_LT(Changed(after, empty, Project(kSpot)), 5);

    // All of them side by side.
    for (size_t i = 0; i < std::size(kProjectiles); ++i)
        kProjectiles[i].make(*m_Level, {-25.f + 10.f * static_cast<float>(i), 30, 0});
    Shot("shots.png", DrawFrame());

    // In flight: a bomb falls and a shell crosses with smoke behind them; the
    // smoke stays where it was left and thins out.
    StartLevel(0, "back01");
    cObject* bomb = kProjectiles[1].make(*m_Level, {10, 45, 0});
    auto* shell = static_cast<cShell*>(kProjectiles[0].make(*m_Level, {-30, 20, 0}));
    shell->SetPath({{-30, 20, 0}, {-10, 25, 0}, {10, 15, 0}, {30, 20, 0}}, 25);
    Run(25);
    const sShot flying = DrawFrame();
    Shot("trails.png", flying);
    ASSERT_TRUE(m_Level->IsObject(bomb->GetHandle()));
    EXPECT_GT(m_Draw.GetEffects().GetParticles().CountLive(), 20);
    // Behind the bomb, where it was a few frames ago, smoke hangs.
    const vec3 behind = bomb->GetPosition() + vec3(0, 2, 0);
    m_Draw.GetEffects().GetParticles().Clear();
    const sShot clean = DrawFrame();
    EXPECT_GT(Changed(flying, clean, Project(behind), 15), 30);
}

TEST_F(LevelEffectsTest, ACaughtCapsuleFloatsItsNameAboveTheBat) {
    StartLevel(0, "back01");
    cBat* bat = m_Level->GetBat();
    ASSERT_NE(bat, nullptr);
    const vec3 home = bat->GetPosition();
    const sShot before = DrawFrame();
    cBonus* c = Capsule(e_BonusLife, home + vec3(0, 20, 0));
    c->SetDirection(0, -1, 0);
    const cObject::tHandle handle = c->GetHandle();
    Run(12);
    ASSERT_TRUE(m_Level->IsObject(handle));
    Shot("capsule_fall.png", DrawFrame());
    const int lives = m_Level->GetLives();
    int ticks = 0;
    while (m_Level->IsObject(handle) && ticks++ < 120) Run(1);
    ASSERT_FALSE(m_Level->IsObject(handle)) << "the capsule never reached the bat";
    EXPECT_EQ(m_Level->GetLives(), lives + 1);
    EXPECT_EQ(m_Level->GetLetters().GetUsedCount(), 10);  // "EXTRA LIFE"
    Run(30);
    const sShot caught = DrawFrame();
    Shot("capsule_caught.png", caught);
    // The letters stand over the bat, left and right of its centre.
    int left = 0, right = 0;
    for (int i = 0; i < 10; ++i) {
        const sSpriteVertex* q = m_Level->GetLetters().GetQuad(i);
        const vec3 centre = (vec3(q[0].x, q[0].y, q[0].z) + vec3(q[5].x, q[5].y, q[5].z)) * 0.5f;
        const int n = Changed(caught, before, Project(centre), 6);
        (centre.x < home.x ? left : right) += n;
    }
    EXPECT_GT(left, 20);
    EXPECT_GT(right, 20);
    // They rise clear of the bat that caught them, and keep rising.
    const auto height = [&] {
        const sSpriteVertex* q = m_Level->GetLetters().GetQuad(0);
        return (q[0].y + q[5].y) / 2;
    };
    const float first = height();
    EXPECT_GT(first, home.y + 5);  // 6 units in the first second
    Run(15);
    EXPECT_GT(height(), first + 2);
    // Three seconds after the catch the letters are gone.
    Run(62);
    for (int i = 0; i < m_Level->GetLetters().GetUsedCount(); ++i)
        EXPECT_FALSE(m_Level->GetLetters().IsUsed(i));
}

// An emitter at the spot whose particles are 4 units across.
void Place(cParticleSystem& fx, const sEmitterHandle& h) {
    fx.SetSizeRange(h, 2, 2);
    fx.SetVelocitySpread(h, 3);
    fx.MoveEmitter(h, kSpot);
}

// Each pool shows its picture: a burst or an emitter of each at one spot
// changes the frame there.
TEST_F(LevelEffectsTest, EveryParticlePoolIsDrawn) {
    StartLevel(0, "");
    cParticleSystem& fx = m_Draw.GetEffects().GetParticles();
    const sShot empty = DrawFrame();  // stores the camera's axes
    struct {
        const char* name;
        std::function<void()> make;
    } const pools[] = {
        {"smoke", [&] { Place(fx, fx.MakeTrail(60)); }},
        {"shine",
         [&] {
             const sEmitterHandle h = fx.MakeShine(40);
             fx.SetRayLength(h, 8);
             fx.MoveEmitter(h, kSpot);
         }},
        {"firetail", [&] { Place(fx, fx.MakeSmoke(60)); }},
        {"spark", [&] { fx.MakeSparks(kSpot, 30, 1, 0.5f, 0.5f); }},
        {"explosion", [&] { fx.MakeExplosion(1, 0, 4, 4, kSpot); }},
        {"tail", [&] { Place(fx, fx.MakeTail(60)); }},
    };
    for (const auto& pool : pools) {
        fx.Clear();
        pool.make();
        for (int i = 0; i < 8; ++i) fx.Update(vok::kTickTime);
        const sShot shot = DrawFrame();
        Shot((std::string("pool_") + pool.name + ".png").c_str(), shot);
        EXPECT_GT(Changed(shot, empty, Project(kSpot)), 30) << pool.name;
    }
}

TEST_F(LevelEffectsTest, HitBricksSparkAndBrokenOnesSmokeAsTheirPiecesFly) {
    StartLevel(0, "back01");
    std::vector<cBrick*> bricks;
    for (cObject* o : m_Level->Objects(e_TypeBrick))
        if (static_cast<cBrick*>(o)->GetStrength() >= 1) bricks.push_back(static_cast<cBrick*>(o));
    ASSERT_GE(bricks.size(), 2u);
    Run(1);
    const cParticleSystem& fx = m_Draw.GetEffects().GetParticles();
    bricks[0]->Damage(0.5f);  // hit, not broken
    Run(2);
    EXPECT_GE(fx.GetPool(ePool::Spark)->CountLive(), 10);
    EXPECT_LE(fx.GetPool(ePool::Spark)->CountLive(), 20);
    EXPECT_EQ(fx.GetPool(ePool::Firetail)->CountLive(), 0);
    bricks[1]->SetState(2);
    Run(10);
    ASSERT_EQ(m_Level->CountObjects(e_TypeMeshBreak), 1);
    EXPECT_GT(fx.GetPool(ePool::Firetail)->CountLive(), 20);
    Shot("debris_smoke.png", DrawFrame());
    // Once the pieces are gone their emitters go too, and the smoke dies out.
    Run(90);
    EXPECT_EQ(m_Level->CountObjects(e_TypeMeshBreak), 0);
    EXPECT_EQ(fx.GetPool(ePool::Firetail)->CountLive(), 0);
    EXPECT_EQ(fx.GetPool(ePool::Firetail)->GetEmitterCount(), 0);
}

// The bat's weapons and the ball in play, as a player sees them.
TEST_F(LevelEffectsTest, TheBatFiresItsWeaponsAndTheBallTrailsItsTail) {
    StartLevel(0, "back01");
    m_Level->SetState(e_LevelPlaying);
    cBat* bat = m_Level->GetBat();
    ASSERT_NE(bat, nullptr);
    bat->ReleaseBalls();
    Run(20);
    const cParticleSystem& fx = m_Draw.GetEffects().GetParticles();
    EXPECT_GT(fx.GetPool(ePool::Tail)->CountLive(), 10);
    Shot("ball_tail.png", DrawFrame());

    m_Level->OnBonus(e_BonusGun);
    bat->FireGun(true);
    Run(12);
    EXPECT_GT(m_Level->CountObjects(e_TypeBullets), 0);
    EXPECT_GT(fx.GetPool(ePool::Smoke)->CountLive(), 0);  // muzzle puffs
    Shot("gun.png", DrawFrame());
    bat->FireGun(false);

    m_Level->OnBonus(e_BonusCannon);
    bat->FireCannon();
    Run(25);
    EXPECT_EQ(m_Level->CountObjects(e_TypeCannonBall), 1);
    Shot("cannon.png", DrawFrame());

    m_Level->OnBonus(e_BonusLaser);
    bat->FireLaser();
    Run(3);
    Shot("laser_fired.png", DrawFrame());
}

TEST_F(LevelEffectsTest, AMeteorShowerFallsWithFireAndSmoke) {
    StartLevel(0, "back01");
    ASSERT_TRUE(m_Level->OnBonus(e_BonusMeteor));
    int meteors = 0;
    for (int i = 0; i < 90 && meteors == 0; ++i) {
        Run(1);
        meteors = m_Level->CountObjects(e_TypeMeteor);
    }
    ASSERT_GT(meteors, 0);
    Run(8);
    const cParticleSystem& fx = m_Draw.GetEffects().GetParticles();
    EXPECT_GT(fx.GetPool(ePool::Firetail)->CountLive(), 0);
    // They come from the viewer's side (here a plain level's eye, 100 units
    // out) and take 2.5 s to reach the field.
    Run(70);
    Shot("meteors.png", DrawFrame());
}

// The middle of a beam's start edge (vertices 0 and 1) and of its end edge
// (vertices 2 and 5).
vec3 BeamEnd(const cBeamBatch& b, int slot, bool end) {
    const sSpriteVertex* q = b.GetQuad(slot);
    const int i = end ? 2 : 0, j = end ? 5 : 1;
    return {(q[i].x + q[j].x) / 2, (q[i].y + q[j].y) / 2, q[i].z};
}

void ExpectFlatNear(const vec3& a, const vec3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
}

TEST_F(LevelEffectsTest, LightningBoltsRunBetweenTheLinkedObjectsWhileTheyCarryABolt) {
    StartLevel(0, "back01");
    m_Level->SetState(e_LevelPlaying);
    const sShot before = DrawFrame();
    ASSERT_TRUE(m_Level->OnBonus(e_BonusBrickLightning));
    const cBeamBatch& bolts = m_Draw.GetEffects().GetBeams(eBeams::Lightning);
    int carried = 0, ticks = 0;
    while (ticks++ < 60) {
        Run(1);
        carried = 0;
        for (const auto& link : m_Level->GetLightningLinks()) carried += link.beam >= 0;
        if (carried >= 2) break;
    }
    ASSERT_GE(carried, 2) << "no bolts in two seconds";
    // One quad a bolt, from the link's first object to its second.
    int slot = 0;
    for (const auto& link : m_Level->GetLightningLinks()) {
        if (link.beam < 0) continue;
        ASSERT_TRUE(bolts.IsUsed(slot));
        ExpectFlatNear(BeamEnd(bolts, slot, false), m_Level->GetObject(link.from)->GetPosition(), "from");
        ExpectFlatNear(BeamEnd(bolts, slot, true), m_Level->GetObject(link.to)->GetPosition(), "to");
        ++slot;
    }
    EXPECT_EQ(bolts.GetUsedCount(), carried);
    const sShot shot = DrawFrame();
    Shot("lightning.png", shot);
    const auto& link = m_Level->GetLightningLinks()[0];
    const vec3 middle =
        (m_Level->GetObject(link.from)->GetPosition() + m_Level->GetObject(link.to)->GetPosition()) * 0.5f;
    EXPECT_GT(Changed(shot, before, Project(middle), 10), 20);
    // Once the bonus is over no bolt is left.
    for (ticks = 0; ticks < 300 && !m_Level->GetLightningLinks().empty(); ++ticks) Run(1);
    Run(1);
    EXPECT_EQ(bolts.GetUsedCount(), 0);
}

TEST_F(LevelEffectsTest, AHeldBallAimsAtTheWallAndAFallingOneIsPulledToTheBat) {
    StartLevel(0, "back01");
    cBat* bat = m_Level->GetBat();
    ASSERT_NE(bat, nullptr);
    ASSERT_EQ(bat->GetHeldBalls().size(), 1u);
    Run(1);
    const cBeamBatch& aims = m_Draw.GetEffects().GetBeams(eBeams::Pointer);
    ASSERT_EQ(aims.GetUsedCount(), 1);
    auto* ball = static_cast<cBall*>(m_Level->GetObject(bat->GetHeldBalls()[0]));
    float distance = 0;
    ASSERT_TRUE(m_Level->RayToWall(&distance, ball->GetPosition(), ball->GetDirection()));
    ExpectFlatNear(BeamEnd(aims, 0, false), ball->GetPosition(), "aim start");
    ExpectFlatNear(BeamEnd(aims, 0, true), ball->GetPosition() + ball->GetDirection() * distance, "aim end");
    Shot("aim.png", DrawFrame());

    // Released, the line goes; falling near the bottom under the attraction,
    // the ball is tied to the bat by the pull beam.
    m_Level->SetState(e_LevelPlaying);
    bat->ReleaseBalls();
    Run(1);
    EXPECT_EQ(aims.GetUsedCount(), 0);
    const cBeamBatch& pulls = m_Draw.GetEffects().GetBeams(eBeams::Pull);
    EXPECT_EQ(pulls.GetUsedCount(), 0);
    ASSERT_TRUE(m_Level->OnBonus(e_BonusBatAttraction));
    ball->SetPosition(bat->GetPosition() + vec3(12, 10, 0));
    ball->SetDirection(vec3(0, -1, 0));
    Run(1);
    ASSERT_EQ(pulls.GetUsedCount(), 1);
    ExpectFlatNear(BeamEnd(pulls, 0, false), ball->GetPosition(), "pull start");
    ExpectFlatNear(BeamEnd(pulls, 0, true), bat->GetPosition(), "pull end");
    Shot("pull.png", DrawFrame());
}

TEST_F(LevelEffectsTest, TheReflectorShowsItsRayAndAMarkedPrizeShines) {
    StartLevel(0, "back01");
    m_Level->SetState(e_LevelPlaying);
    Run(1);
    const cParticleSystem& fx = m_Draw.GetEffects().GetParticles();
    const int shines = fx.GetPool(ePool::Shine)->GetEmitterCount();
    ASSERT_TRUE(m_Level->OnBonus(e_BonusReflector));
    ASSERT_EQ(m_Level->CountObjects(e_TypeReflector), 1);
    // A prize given while the level runs is marked; one from the file is not.
    cBrick* marked = nullptr;
    for (cObject* o : m_Level->Objects(e_TypeBrick))
        if (m_Level->CountsForCompletion(o) && static_cast<cBrick*>(o)->GetPrize() == 0)
            marked = static_cast<cBrick*>(o);
    ASSERT_NE(marked, nullptr);
    marked->SetPrize(e_BonusScore);
    Run(15);
    const cBeamBatch& rays = m_Draw.GetEffects().GetBeams(eBeams::Reflector);
    ASSERT_EQ(rays.GetUsedCount(), 1);
    auto* reflector = static_cast<cReflector*>(*m_Level->Objects(e_TypeReflector).begin());
    ExpectFlatNear(BeamEnd(rays, 0, false), reflector->GetA(), "ray start");
    ExpectFlatNear(BeamEnd(rays, 0, true), reflector->GetB(), "ray end");
    EXPECT_EQ(fx.GetPool(ePool::Shine)->GetEmitterCount(), shines + 3);  // two ends, one prize
    EXPECT_GT(fx.GetPool(ePool::Shine)->CountLive(), 10);
    Shot("reflector.png", DrawFrame());
    // Gone, the reflector takes its ray and its shines along.
    reflector->Remove();
    marked->SetPrize(0);
    Run(60);
    EXPECT_EQ(rays.GetUsedCount(), 0);
    EXPECT_EQ(fx.GetPool(ePool::Shine)->GetEmitterCount(), shines);
}

// A bat that leaves the field trails its own emitters, and gives them back
// once it is gone.
TEST_F(LevelEffectsTest, TheBatTrailsExhaustWhenItFliesAwayAndBurnsWhenItCrashes) {
    struct {
        eBatState state;
        const char* shot;
        int smoke, fire;  // emitters in the smoke and firetail pools
    } const cases[] = {
        {eBatState::FlyingAway, "bat_flight.png", 1, 0},
        {eBatState::Crashing, "bat_crash.png", 1, 1},
    };
    for (const auto& c : cases) {
        StartLevel(0, "back01");
        m_Draw.GetEffects().Clear();
        cBat* bat = m_Level->GetBat();
        ASSERT_NE(bat, nullptr);
        const cParticleSystem& fx = m_Draw.GetEffects().GetParticles();
        Run(1);
        EXPECT_EQ(fx.GetPool(ePool::Smoke)->GetEmitterCount(), 0) << c.shot;
        bat->SetState(static_cast<int>(c.state));
        Run(12);
        Shot(c.shot, DrawFrame());  // the bat still in sight
        Run(28);
        EXPECT_EQ(fx.GetPool(ePool::Smoke)->GetEmitterCount(), c.smoke) << c.shot;
        EXPECT_EQ(fx.GetPool(ePool::Firetail)->GetEmitterCount(), c.fire) << c.shot;
        EXPECT_GT(fx.GetPool(ePool::Smoke)->CountLive(), 15) << c.shot;
        if (c.state == eBatState::Crashing) {
            EXPECT_GT(fx.GetPool(ePool::Explosion)->CountLive(), 0);
        }
        // Removed (a crash below the field, or a level cleared), the bat's
        // emitters are released at once.
        bat->Remove();
        Run(2);
        EXPECT_EQ(fx.GetPool(ePool::Smoke)->GetEmitterCount(), 0) << c.shot;
        EXPECT_EQ(fx.GetPool(ePool::Firetail)->GetEmitterCount(), 0) << c.shot;
    }
}

// The effects and the drawing only read the level: busy levels step to the
// same objects, score and shared generator state with a screen as without
// one. The table: balls in play with lightning, a meteor shower, the
// attraction and a reflector; an explosive cluster under a bombardment;
// robots out of their gates with a guard hunting the bat; a boss under
// meteors.
TEST_F(LevelEffectsTest, DrawingTheEffectsLeavesTheSimulationAsItIs) {
    struct {
        const char* level;
        std::vector<int> bonuses;
        int ticks;
    } const cases[] = {
        {"First light", {e_BonusBrickLightning, e_BonusMeteor, e_BonusBatAttraction, e_BonusReflector}, 150},
        {"Powder keg", {e_BonusBombing, e_BonusExplosiveBall, e_BonusTriple}, 150},
        {"Workshop", {e_BonusEvilGuard, e_BonusGun, e_BonusTriple}, 300},
        {nullptr, {e_BonusMeteor, e_BonusCannon}, 300},  // the first boss level
    };
    const int bossLevel = 8;
    for (const auto& c : cases) {
        const int index = c.level ? LevelNamed(c.level) : bossLevel;
        SCOPED_TRACE(c.level ? c.level : "boss");
        ASSERT_GE(index, 0);
        int most = 0;  // live particles in the drawn run
        const auto play = [&](bool draw) {
            m_Level = std::make_unique<cImpact>();
            m_Host = std::make_unique<cDrawHost>(m_Data);  // the score starts at 0 again
            m_Level->SetHost(m_Host.get());
            m_Draw.GetEffects().Clear();
            SetRandomSeed(7);
            StartLevel(index, "back01");
            m_Level->SetState(e_LevelPlaying);
            m_Level->GetBat()->ReleaseBalls();
            for (int kind : c.bonuses) m_Level->OnBonus(kind);
            for (int i = 0; i < c.ticks; ++i) {
                m_Level->Tick();
                m_Level->Update(vok::kTickTime);
                if (!draw) continue;
                m_Draw.Update(*m_Level, vok::kTickTime);
                most = std::max(most, m_Draw.GetEffects().GetParticles().CountLive());
                if (i % 10 == 0) DrawFrame();
            }
            std::string trace;
            char line[96];
            for (cObject* o : *m_Level) {
                const vec3 p = o->GetPosition();
                std::snprintf(line, sizeof line, "%08x %d %.4f %.4f %.4f\n", o->GetType(), o->GetState(), p.x,
                              p.y, p.z);
                trace += line;
            }
            return trace + std::to_string(m_Level->GetScore()) + " " + std::to_string(RandomBits());
        };
        const std::string headless = play(false);
        const std::string drawn = play(true);
        EXPECT_GT(most, 50) << "the drawn run made no effects";
        EXPECT_EQ(headless, drawn);
    }
}

// A broken gate sparks once a second until it is mended.
TEST_F(LevelEffectsTest, ABrokenGateSparksOnceASecond) {
    const int index = LevelNamed("Workshop");
    ASSERT_GE(index, 0);
    StartLevel(index, "back02");
    m_Level->SetState(e_LevelPlaying);
    cGate* gate = nullptr;
    for (cObject* o : *m_Level)
        if (o->GetType() == e_TypeGate) gate = static_cast<cGate*>(o);
    ASSERT_NE(gate, nullptr);
    const cParticlePool& sparks = *m_Draw.GetEffects().GetParticles().GetPool(ePool::Spark);
    Run(1);
    gate->SetState(static_cast<int>(eGateState::Broken));
    ASSERT_EQ(gate->GetState(), static_cast<int>(eGateState::Broken));
    Run(25);
    EXPECT_EQ(sparks.CountLive(), 0);  // not before a second has passed
    Run(8);
    EXPECT_EQ(sparks.CountLive(), cLevelEffects::kGateSparks);
    Run(6);  // the sparks fly apart
    Shot("gate_sparks.png", DrawFrame());
}

// The scenes a player sees when the level turns violent: each plays for a
// while, shows its effects in the pools, and is written for a person to
// look at (bombing.png, cluster.png, robot_breakup.png).
TEST_F(LevelEffectsTest, ABombardmentRainsBombsThatTrailSmoke) {
    StartLevel(0, "back01");
    m_Level->SetState(e_LevelPlaying);
    ASSERT_TRUE(m_Level->OnBonus(e_BonusBombing));
    int most = 0;
    for (int i = 0; i < 150 && most < 3; ++i) {
        Run(1);
        most = std::max(most, m_Level->CountObjects(e_TypeBomb));
    }
    EXPECT_GE(most, 3) << "fewer than three bombs in the air at once within 5 s";
    const cParticleSystem& fx = m_Draw.GetEffects().GetParticles();
    EXPECT_GE(fx.GetPool(ePool::Smoke)->GetEmitterCount(), 1);
    EXPECT_GT(fx.GetPool(ePool::Smoke)->CountLive(), 20);
    Shot("bombing.png", DrawFrame());
}

// Breaking one explosive brick of a packed cluster sets its neighbours off:
// a flash where each breaks, blasts that take the next ones.
TEST_F(LevelEffectsTest, AnExplosiveClusterGoesOffInAChainOfFlashes) {
    const int index = LevelNamed("Powder keg");
    ASSERT_GE(index, 0);
    StartLevel(index, "back03");
    m_Level->SetState(e_LevelPlaying);
    const int charges = m_Level->CountObjects(e_TypeExplBrick);
    ASSERT_GE(charges, 3);
    // The charge with the most charges close around it.
    cBrick* first = nullptr;
    int packed = -1;
    for (cObject* a : m_Level->Objects(e_TypeExplBrick)) {
        int n = 0;
        for (cObject* b : m_Level->Objects(e_TypeExplBrick))
            n += a != b && vok::Distance(a->GetPosition(), b->GetPosition()) < 8;
        if (n > packed) first = static_cast<cBrick*>(a), packed = n;
    }
    Run(1);
    const cParticlePool& flashes = *m_Draw.GetEffects().GetParticles().GetPool(ePool::Explosion);
    first->Damage(first->GetStrength());
    Run(1);
    EXPECT_EQ(flashes.CountLive(), 1);  // the brick's own flash, before its blast
    int most = 0;
    for (int i = 0; i < 60 && m_Level->CountObjects(e_TypeExplBrick) > charges - 3; ++i) {
        Run(1);
        most = std::max(most, flashes.CountLive());
        if (i == 8) Shot("cluster.png", DrawFrame());
    }
    EXPECT_LE(m_Level->CountObjects(e_TypeExplBrick), charges - 3) << "no chain";
    EXPECT_GE(most, 4);
}

// A robot that dies throws sparks, and every part that flies off smokes
// until it is gone.
TEST_F(LevelEffectsTest, ARobotBreaksApartWithSparksAndSmokingParts) {
    StartLevel(0, "back01");
    m_Level->SetState(e_LevelPlaying);
    StandingRobot<cGuard>(*m_Level);
    auto* guard = static_cast<cRobot*>(m_Level->First(e_TypeGuard));
    ASSERT_NE(guard, nullptr);
    Run(2);
    const cParticleSystem& fx = m_Draw.GetEffects().GetParticles();
    guard->SetState(static_cast<int>(eRobotState::Dying));
    Run(6);
    EXPECT_GE(fx.GetPool(ePool::Spark)->CountLive(), 30);
    EXPECT_GE(fx.GetPool(ePool::Firetail)->GetEmitterCount(), 4);  // one a flying part
    EXPECT_GT(fx.GetPool(ePool::Firetail)->CountLive(), 20);
    Shot("robot_breakup.png", DrawFrame());
    Run(60);
    EXPECT_EQ(fx.GetPool(ePool::Firetail)->GetEmitterCount(), 0);
}

}  // namespace

// A crowd of balls (a ball factory or a multi-ball gone wild): every ball is
// still drawn, and the tails and glows shrink with the crowd.
TEST_F(LevelEffectsTest, ACrowdOfBallsIsDrawnWhole) {
    StartLevel(0, "back01");
    m_Level->SetState(e_LevelPlaying);
    m_Level->GetBat()->ReleaseBalls();
    constexpr int kCrowd = 80;
    for (int i = m_Level->CountObjects(e_TypeBall); i < kCrowd; ++i) {
        auto* ball = static_cast<cBall*>(m_Level->GetObject(m_Level->AddBall("")));
        ASSERT_NE(ball, nullptr);
        ball->SetPosition(-30 + static_cast<float>(i % 20) * 3, 20 + static_cast<float>(i / 20) * 4, 0);
        ball->SetDirection(cBall::LimitAngle({i % 2 ? 1.f : -1.f, 1, 0}));
        ball->SetState(eBallState::Flying);
    }
    Run(10);
    const int balls = m_Level->CountObjects(e_TypeBall);
    ASSERT_GT(balls, kCrowdedBalls);
    EXPECT_EQ(m_Draw.GetEffects().GetBallCount(), balls);
    const sShot shot = DrawFrame();
    Shot("ball_crowd.png", shot);
    EXPECT_GE(m_Draw.GetDrawnCount(), balls);
    // Every tail dot is smaller than a lone ball's (1.5).
    const cParticlePool& tails = *m_Draw.GetEffects().GetParticles().GetPool(ePool::Tail);
    EXPECT_GT(tails.CountLive(), balls);
    for (const sParticle& p : tails.GetSlots()) {
        if (p.lifeLeft > 0) {
            EXPECT_NEAR(p.size, 1.5f * CrowdScale(balls), 1e-4f);
        }
    }
    EXPECT_LT(CrowdScale(balls), 1);
}
