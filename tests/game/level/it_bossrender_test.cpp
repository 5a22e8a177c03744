// Bosses and scroller stages drawn offscreen as the game draws them: each
// boss machine on the field while it attacks, its death (blasts, tumble,
// break-up), and a scroller stage with formations in the field. With
// VOK_SHOT_DIR set the frames are written there as PNG files.
#include "game/effects/particlepool.h"
#include "game/effects/scrollersprites.h"
#include "game/level/scroller.h"
#include "game/level/simulatebot.h"
#include "game/objects/boss.h"
#include "game/objects/projectile.h"
#include "tests/game/level/levelrender_fixture.h"

namespace levelrender_test {
namespace {

constexpr int kBossLevel = 8;       // the first theme's first boss level
constexpr int kScrollerLevel = 10;  // and its first scroller stage

void Save(const sShot& shot, const std::string& name) {
    if (const char* dir = std::getenv("VOK_SHOT_DIR")) WritePng(std::string(dir) + "/" + name + ".png", shot);
}

bool Attacking(const cBoss& boss) {
    const int s = boss.GetState();
    return s >= cBoss::kFirstAttack && s < cBoss::kFirstAttack + cBoss::kAttackCount;
}

class BossRenderTest : public LevelRenderTest {
protected:
    void Step(cLevel& level, int ticks) {
        for (int i = 0; i < ticks; ++i) {
            level.Tick();
            level.Update(vok::kTickTime);
            m_Draw.Update(level, vok::kTickTime);
        }
    }
    // The boss level with the one boss of the token, at hard difficulty.
    cBoss* StartBoss(const char* token) {
        m_Host->GetPlayer().m_Difficulty = 2;
        SetRandomSeed(3);
        cLevelRecord record = m_Themes.GetLevelByIndex(kBossLevel, "aurora");
        record.bosses = {token};
        sLevelStart start;
        start.index = kBossLevel;
        start.background = "back03";
        FeedLevel(*m_Level, record, start);
        m_Draw.SetScene(record.scene);
        m_Draw.SetBackground(start.background);
        cBoss* boss = nullptr;
        for (cObject* o : m_Level->Objects(e_TypeBoss)) boss = static_cast<cBoss*>(o);
        return boss;
    }
    // Pixels that differ clearly within 60 pixels of p.
    int ChangedAround(const sShot& a, const sShot& b, sPoint p) const {
        int changed = 0;
        for (int y = std::max(0, p.y - 60); y < std::min(kHeight, p.y + 60); ++y)
            for (int x = std::max(0, p.x - 60); x < std::min(kWidth, p.x + 60); ++x)
                changed += Distance(a.At(x, y), b.At(x, y)) > 40;
        return changed;
    }
};

// Every boss machine, at hard difficulty (all its weapons), attacks where
// the camera sees it, loses parts to damage, dies in blasts, tumbles away,
// breaks up and leaves the field clean.
TEST_F(BossRenderTest, EachBossAttacksAndBreaksApartOnScreen) {
    for (const char* token : {"01", "021", "03", "04", "05"}) {
        SCOPED_TRACE(token);
        cBoss* boss = StartBoss(token);
        ASSERT_NE(boss, nullptr);
        const auto handle = boss->GetHandle();
        // Until it has been attacking for a moment.
        int into = 0;
        for (int t = 0; t < 30 * 40 && into < 8; ++t) {
            Step(*m_Level, 1);
            into = Attacking(*boss) ? into + 1 : 0;
        }
        ASSERT_EQ(into, 8) << "no attack within 40 s";
        const sShot attack = DrawFrame();
        const sPoint at = Project(boss->GetPosition());
        Save(attack, std::string("boss") + token + "_attack");
        // Half its hit points knock off parts; then it dies.
        boss->AddDamage(boss->GetMaxDamage() / 2);
        Step(*m_Level, 10);
        Save(DrawFrame(), std::string("boss") + token + "_worn");
        auto* blast = MakeExplosion(m_Level.get(), boss->GetPosition() + vec3(0, 0, 50), 1);
        while (!boss->IsIn(eBossState::Dying)) boss->OnCollide(blast);
        Step(*m_Level, 20);
        Save(DrawFrame(), std::string("boss") + token + "_blasts");
        int t = 0;
        for (; t < 30 * 30 && !boss->IsTumbling(); ++t) Step(*m_Level, 1);
        Step(*m_Level, 15);
        Save(DrawFrame(), std::string("boss") + token + "_tumble");
        for (; t < 30 * 30 && m_Level->IsObject(handle); ++t) Step(*m_Level, 1);
        ASSERT_FALSE(m_Level->IsObject(handle)) << "the boss never went";
        Save(DrawFrame(), std::string("boss") + token + "_breakup");
        Step(*m_Level, 120);
        const sShot gone = DrawFrame();
        // The machine was there to see while it attacked.
        ASSERT_GE(at.x, 0);
        EXPECT_GT(ChangedAround(attack, gone, at), 400) << "boss at " << at.x << "," << at.y;
        m_Level->Clear();
    }
}

// A boss hit without losing a part throws 20 to 30 sparks; the hit that
// knocks a part off shows the part flying instead.
TEST_F(BossRenderTest, AHitBossSparksUnlessTheHitKnocksAPartOff) {
    cBoss* boss = StartBoss("01");
    ASSERT_NE(boss, nullptr);
    for (int t = 0; t < 30 * 20 && !boss->IsIn(eBossState::Active); ++t) Step(*m_Level, 1);
    ASSERT_TRUE(boss->IsIn(eBossState::Active));
    const auto standing = [&] {
        int n = 0;
        for (int part = 0; part < cBoss::e_BossPartCount; ++part) n += boss->HasBossPart(part);
        return n;
    };
    const cParticlePool& sparks = *m_Draw.GetEffects().GetParticles().GetPool(ePool::Spark);
    cObject* blast = MakeExplosion(m_Level.get(), boss->GetPosition() + vec3(0, 0, 50), 1);
    // The effects' step after each hit is long enough for every older spark
    // to die, so the live ones are the hit's own.
    m_Draw.Update(*m_Level, 2);
    const int parts = standing();
    for (int i = 0; i < 3; ++i) {
        boss->OnCollide(blast);
        m_Draw.Update(*m_Level, 2);
        EXPECT_GE(sparks.CountLive(), 20) << "hit " << i;
        EXPECT_LE(sparks.CountLive(), 30) << "hit " << i;
    }
    m_Draw.Update(*m_Level, 0.1f);
    Save(DrawFrame(), "boss_hit_sparks");
    ASSERT_EQ(standing(), parts);
    // A hit that knocks a weapon off.
    int weapon = cBoss::e_BossGun;
    while (weapon < cBoss::e_BossPartCount && !boss->HasBossPart(weapon)) ++weapon;
    ASSERT_LT(weapon, cBoss::e_BossPartCount);
    boss->AddDamage(0.5f);
    boss->BreakPart(weapon);
    m_Draw.Update(*m_Level, 2);
    EXPECT_EQ(standing(), parts - 1);
    EXPECT_EQ(sparks.CountLive(), 0);
}

// Live particles of a pool within a radius of a point.
int LiveNear(const cParticlePool& pool, const vec3& p, float radius) {
    int n = 0;
    for (const sParticle& q : pool.GetSlots()) n += q.lifeLeft > 0 && (q.position - p).Length() < radius;
    return n;
}

// A boss's laser parts trail smoke while it takes aim, and only then; a
// dying boss tumbles away under fire and smoke.
TEST_F(BossRenderTest, LasersTrailWhileAimingAndATumblingBossSmokes) {
    cBoss* boss = nullptr;
    for (const char* token : {"01", "021", "03", "04", "05"}) {
        boss = StartBoss(token);
        if (boss && boss->CountWeaponParts() > 0 && boss->HasBossPart(cBoss::e_BossLaser)) break;
        m_Level->Clear();
        boss = nullptr;
    }
    ASSERT_NE(boss, nullptr) << "no boss with a laser";
    for (int t = 0; t < 30 * 20 && !boss->IsIn(eBossState::Active); ++t) Step(*m_Level, 1);
    ASSERT_TRUE(boss->IsIn(eBossState::Active));
    const cParticleSystem& fx = m_Draw.GetEffects().GetParticles();
    const cParticlePool& smoke = *fx.GetPool(ePool::Smoke);
    const cParticlePool& fire = *fx.GetPool(ePool::Firetail);
    vec3 muzzle;
    ASSERT_TRUE(boss->GetPartPosition(&muzzle, cBoss::e_BossLaser));
    m_Draw.Update(*m_Level, 5);  // older smoke dies
    EXPECT_EQ(LiveNear(smoke, muzzle, 3), 0);
    boss->SetState(eBossState::Lasers);
    ASSERT_TRUE(boss->IsIn(eBossState::Lasers));
    for (int i = 0; i < 6; ++i) m_Draw.Update(*m_Level, 0.05f);
    ASSERT_TRUE(boss->GetPartPosition(&muzzle, cBoss::e_BossLaser));
    EXPECT_GE(LiveNear(smoke, muzzle, 3), 3) << "no trail at the laser";
    Save(DrawFrame(), "boss_laser_trails");
    boss->SetState(eBossState::Active);
    m_Draw.Update(*m_Level, 5);
    m_Draw.Update(*m_Level, 0.3f);
    EXPECT_EQ(LiveNear(smoke, muzzle, 3), 0) << "the trail outlived the aim";
    // The tumble.
    auto* blast = MakeExplosion(m_Level.get(), boss->GetPosition() + vec3(0, 0, 50), 1);
    while (!boss->IsIn(eBossState::Dying)) boss->OnCollide(blast);
    for (int t = 0; t < 30 * 30 && !boss->IsTumbling(); ++t) Step(*m_Level, 1);
    ASSERT_TRUE(boss->IsTumbling());
    Step(*m_Level, 10);
    EXPECT_GE(LiveNear(fire, boss->GetPosition(), 8), 3) << "no fire on the tumble";
    EXPECT_GE(LiveNear(smoke, boss->GetPosition(), 12), 3) << "no smoke on the tumble";
    Save(DrawFrame(), "boss_tumble_smoke");
}

// A scroller stage after twenty seconds of play: formations in the field,
// the bat firing into them.
TEST_F(BossRenderTest, AScrollerStageInFullSwingDraws) {
    const cLevelRecord& record = m_Themes.GetLevelByIndex(kScrollerLevel, "aurora");
    ASSERT_TRUE(record.scroller);
    cScroller stage;
    stage.SetHost(m_Host.get());
    sLevelStart start;
    start.index = kScrollerLevel;
    start.background = "back05";
    FeedLevel(stage, record, start);
    m_Draw.SetScene(record.scene);
    m_Draw.SetBackground(start.background);
    // Played by the autoplay bot, which lasts the stage.
    cAutoPlayer bot;
    std::vector<vok::sInputEvent> events;
    int most = 0;
    for (int t = 0; t < 30 * 20; ++t) {
        events.clear();
        bot.Think(stage, events);
        for (const vok::sInputEvent& e : events) stage.OnInput(e.kind, e.code);
        Step(stage, 1);
        most = std::max(most, stage.CountFormationBricks());
    }
    EXPECT_EQ(stage.GetState(), e_LevelPlaying);
    const sShot shot = DrawFrame(stage);
    Save(shot, "scroller");
    EXPECT_GT(most, 5);
    EXPECT_GT(stage.CountFormationBricks(), 0);
    EXPECT_GT(m_Draw.GetDrawnCount(), 5);  // the bat and formation bricks at least

    // Machines cross the sky far behind the field, one every 5 to 7 s (none
    // has arrived after 20 s), and one in the middle of the view shows.
    cScrollerSprites& sky = m_Draw.GetEffects().GetSky();
    int crossing = 0;
    for (int slot = 0; slot < sky.GetCapacity(); ++slot) crossing += sky.IsUsed(slot);
    EXPECT_GE(crossing, 3);
    EXPECT_LE(crossing, 5);
    sky.Clear();
    vec3 lo, hi;
    ASSERT_TRUE(stage.GetFieldBox(&lo, &hi));
    const vec3 mid = (lo + hi) * 0.5f + vec3(0, 0, cScrollerSprites::kDepth - (lo.z + hi.z) * 0.5f);
    const sShot bare = DrawFrame(stage);
    sky.AddSprite(0, 9, mid - vec3(1, 0, 0), mid + vec3(1, 0, 0), 0);
    const sShot machine = DrawFrame(stage);
    Save(machine, "scroller_sky");
    EXPECT_GT(ChangedAround(bare, machine, Project(mid)), 300);

    // Won: the formation bricks go off one by one, each in a blast with sparks.
    const cParticleSystem& fx = m_Draw.GetEffects().GetParticles();
    m_Draw.Update(stage, 2);  // every older particle dies
    ASSERT_EQ(fx.GetPool(ePool::Explosion)->CountLive(), 0);
    stage.SetResult(e_ResultWon);
    stage.SetState(e_LevelFinish);
    const int bricks = stage.CountFormationBricks();
    for (int t = 0; t < 10 && stage.CountFormationBricks() == bricks; ++t) Step(stage, 1);
    EXPECT_EQ(stage.CountFormationBricks(), bricks - 1);
    EXPECT_EQ(fx.GetPool(ePool::Explosion)->CountLive(), 1);
    EXPECT_GE(fx.GetPool(ePool::Spark)->CountLive(), 30);
    Step(stage, 10);
    Save(DrawFrame(stage), "scroller_won");
    stage.Clear();
}

}  // namespace
}  // namespace levelrender_test
