// Capsules, projectiles, their trails and the floating letters of a caught
// capsule, drawn offscreen in a level of the first theme and found again in
// the pixels read back.
//
// With VOK_SHOT_DIR set, the frames are also written there for a person to
// look at: capsules.png (every kind), shots.png (every projectile),
// trails.png (shots in flight with their smoke), capsule_fall.png and
// capsule_caught.png (a capsule falling onto the bat and its name floating
// up), meteors.png (a meteor shower).
#include <functional>

#include "game/effects/particlepool.h"
#include "game/level/leveleffects.h"
#include "game/objects/bat.h"
#include "game/objects/bonus.h"
#include "game/objects/brick.h"
#include "game/objects/bullets.h"
#include "game/objects/projectile.h"
#include "levelrender_fixture.h"

namespace {

using namespace levelrender_test;

// Where single objects are placed: open sky between the bat and the bricks.
const vec3 kSpot(-10, 30, 0);

void Shot(const char* name, const sShot& shot) {
    if (const char* dir = std::getenv("VOK_SHOT_DIR")) WritePng(std::string(dir) + "/" + name, shot);
}

class LevelEffectsTest : public LevelRenderTest {
protected:
    // Pixels of the box of half size `half` around p that differ clearly.
    static int Changed(const sShot& a, const sShot& b, sPoint p, int half = 40) {
        int n = 0;
        for (int y = std::max(0, p.y - half); y < std::min(kHeight, p.y + half); ++y)
            for (int x = std::max(0, p.x - half); x < std::min(kWidth, p.x + half); ++x)
                n += Distance(a.At(x, y), b.At(x, y)) > 40;
        return n;
    }

    // Plays the level as the game does: ticks, frames and the renderer's
    // per-frame step (the particles).
    void Run(int ticks) {
        // Particles face the camera of the frame before: the game always has one.
        if (!m_Framed) DrawFrame();
        m_Framed = true;
        for (int i = 0; i < ticks; ++i) {
            m_Level->Tick();
            m_Level->Update(vok::kTickTime);
            m_Draw.Update(*m_Level, vok::kTickTime);
        }
    }

    bool m_Framed = false;

    cBonus* Capsule(int kind, const vec3& p) {
        auto* c = m_Level->Spawn<cBonus>(kind);
        c->SetPosition(p);
        c->SetState(1);
        c->Update(0);  // places the drawing matrix
        return c;
    }
};

struct sProjectile {
    const char* name;
    std::function<cObject*(cImpact&, const vec3&)> make;
};

const sProjectile kProjectiles[] = {
    {"shell",
     [](cImpact& l, const vec3& p) {
         auto* s = l.Spawn<cShell>(0u);
         s->SetBase("s300");
         s->SetPosition(p);
         s->SetFlightDirection({1, 0, 0});
         s->SetState(1);
         s->Update(0);
         return s;
     }},
    {"bomb",
     [](cImpact& l, const vec3& p) {
         auto* b = l.Spawn<cBomb>(0u);
         b->SetPosition(p);
         b->SetState(1);
         return b;
     }},
    {"meteor",
     [](cImpact& l, const vec3& p) {
         auto* m = l.Spawn<cMeteor>();
         m->SetPosition(p);
         m->SetState(1);
         return m;
     }},
    {"cannon ball",
     [](cImpact& l, const vec3& p) {
         auto* c = l.Spawn<cCannonBall>();
         c->SetPosition(p);
         c->SetState(1);
         return c;
     }},
    {"bullets",
     [](cImpact& l, const vec3& p) {
         auto* b = l.Spawn<cBullets>(0u);
         b->SetState(1);
         b->Shoot(p);
         b->Shoot(p + vec3(3, 0, 0));
         b->Update(0.02f);
         return b;
     }},
    {"laser",
     [](cImpact& l, const vec3& p) {
         auto* laser = l.Spawn<cLaser>(0u);
         laser->SetHarmless(true);
         laser->Fire(p - vec3(0, 8, 0), {0, 1, 0}, 16);
         return laser;
     }},
};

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

}  // namespace
