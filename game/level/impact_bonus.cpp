// The standard mode's bonuses: the kinds that act on balls, bricks and flak
// turrets, the mode's own timers, bonus bricks and friendly fire.
#include <cmath>

#include "engine/base/log.h"
#include "game/level/impact.h"
#include "game/objects/ball.h"
#include "game/objects/bat.h"
#include "game/objects/bonus.h"
#include "game/objects/bonus_reflector.h"
#include "game/objects/brick.h"
#include "game/objects/flak.h"
#include "game/objects/wall.h"
#include "game/rules/random.h"

namespace {

// The kinds whose timers the mode keeps, in the same order as m_ModeTimers.
constexpr int kModeKinds[7] = {8, 15, 25, 27, 29, 33, 35};

// Passes only objects whose exact type is e_TypeBall, cast to cBall.
template <class F>
void ForEachBall(cLevel& level, F f) {
    for (cObject* o : level)
        if (o->GetType() == e_TypeBall) f(static_cast<cBall*>(o));
}

template <class F>
void ForEachFlak(cLevel& level, F f) {
    for (cObject* o : level)
        if (o->GetType() == e_TypeFlak) f(static_cast<cFlak*>(o));
}

}  // namespace

// A linear search pairs kModeKinds[i] with m_ModeTimers[i]. Any other kind gets the m_NoModeTimer
// dummy, which is reset to 0 on every call, so writes to it never last.
float& cImpact::ModeTimer(int kind) {
    for (size_t i = 0; i < m_ModeTimers.size(); ++i)
        if (kModeKinds[i] == kind) return m_ModeTimers[i];
    m_NoModeTimer = 0;
    return m_NoModeTimer;
}

// The read-only counterpart: kinds not in the table read as 0.
float cImpact::GetModeTimer(int kind) const {
    for (size_t i = 0; i < m_ModeTimers.size(); ++i)
        if (kModeKinds[i] == kind) return m_ModeTimers[i];
    return 0;
}

// Mode kinds report their mode timer; every other kind is answered by the base, as weapon ammo or
// a level timer.
float cImpact::GetBonusValue(int kind) {
    for (int k : kModeKinds)
        if (k == kind) return GetModeTimer(kind);
    return cLevel::GetBonusValue(kind);
}

// Nothing here counts down outside play, so the start, lost-life and finish states freeze the
// mode's bonuses. Magnet and bat attraction are missing because they use level timers, which
// cLevel::UpdateBonusTimers counts down.
void cImpact::Update(float dt) {
    cLevel::Update(dt);
    if (GetState() != e_LevelPlaying) return;
    CountDownBonus(ModeTimer(e_BonusDefence), e_BonusDefence, dt);
    UpdateBonusBricks(dt);
    for (int kind : {e_BonusExplosiveBall, e_BonusCrazyBall, e_BonusBlinkBall, e_BonusDrunkBall})
        CountDownBonus(ModeTimer(kind), kind, dt);
    UpdateHelp(dt);
    CountDownBonus(ModeTimer(e_BonusFlaksOff), e_BonusFlaksOff, dt);
}

bool cImpact::OnBonus(int kind) {
    if (cLevel::OnBonus(kind)) return true;
    if (ApplyModeBonus(kind)) return true;
    LogWarning("cImpact", "OnBonus: unknown bonus %i\n", kind);
    return false;
}

// Durations scale with the defence factor D. Magnet, ball defence, explosive ball, bat attraction
// and help are multiplied by D; crazy, blink and drunk ball and flaks off are divided by it. For
// example, with D = 1.3 and a base time of 13 seconds, magnet lasts 16.9 seconds and crazy ball
// 10. Kinds not in this table return false.
bool cImpact::ApplyModeBonus(int kind) {
    const cBalance& gb = GetBalance();
    const float D = GetDefenceFactor();
    switch (kind) {
        case e_BonusSpeedDown:
            ForEachBall(*this, [](cBall* b) { b->SpeedDown(); });
            PlaySound("ball_speed_down");
            break;
        // Magnet uses the level's timer, not a mode timer.
        case e_BonusMagnet:
            StartBonusTimer(BonusTimer(kind), kind, gb.fTimeBatMagnet * D);
            PlaySound("bonus_good");
            break;
        case e_BonusTriple:
            TripleBall();
            break;
        case e_BonusDestroyRobots:
            DestroyRobots();
            PlaySound("bonus_good");
            break;
        case e_BonusDefence:
            StartBonusTimer(ModeTimer(kind), kind, gb.fTimeBallDefence * D);
            ForEachBall(*this, [](cBall* b) { b->SetDefence(true); });
            PlaySound("ball_defence");
            break;
        case e_BonusBigBall:
            ForEachBall(*this, [](cBall* b) { b->SetSize(2); });
            PlaySound("big");
            break;
        case e_BonusBricks:
            // Setting the clock to the full interval makes UpdateBonusBricks mark the first prize
            // brick on the next playing update.
            m_BonusBrickClock = gb.fTimeBonusBricks;
            m_BonusBrickCount = gb.nBonusBricks;
            PlaySound("bonus_good");
            break;
        case e_BonusExplosiveBall:
            StartBonusTimer(ModeTimer(kind), kind, gb.fTimeBallExplosive * D);
            ForEachBall(*this, [](cBall* b) { b->SetExplosive(true); });
            PlaySound("ball_explosive");
            break;
        // PlaceReflector plays its own sound.
        case e_BonusReflector:
            PlaceReflector();
            break;
        case e_BonusBatAttraction:
            StartBonusTimer(BonusTimer(kind), kind, gb.fTimeBatAttraction * D);
            PlaySound("bonus_good");
            break;
        case e_BonusSpeedUp:
            ForEachBall(*this, [](cBall* b) { b->SpeedUp(); });
            PlaySound("ball_speed_up");
            break;
        case e_BonusSmallBall:
            ForEachBall(*this, [](cBall* b) { b->SetSize(1); });
            PlaySound("small");
            break;
        case e_BonusRepairBricks:
            RepairBricks();
            PlaySound("bonus_bad");
            break;
        case e_BonusCrazyBall:
            StartBonusTimer(ModeTimer(kind), kind, gb.fTimeCrazyBall / D);
            ForEachBall(*this, [](cBall* b) { b->SetCrazy(true); });
            PlaySound("crazy");
            break;
        case e_BonusBlinkBall:
            StartBonusTimer(ModeTimer(kind), kind, gb.fTimeBlinkBall / D);
            ForEachBall(*this, [](cBall* b) { b->SetBlinking(true); });
            PlaySound("ball_blinking");
            break;
        case e_BonusDrunkBall:
            StartBonusTimer(ModeTimer(kind), kind, gb.fTimeDrunkBall / D);
            ForEachBall(*this, [](cBall* b) { b->SetDrunk(true); });
            PlaySound("drunk");
            break;
        case e_BonusHelp:
            StartBonusTimer(ModeTimer(kind), kind, gb.fTimeHelp * D);
            // m_HelpClock starts at the interval, so the first help shot comes on the next update,
            // once the clock has passed it.
            m_HelpClock = gb.fTimeHelpDelta;
            PlaySound("bonus_good");
            break;
        case e_BonusFlaksOff:
            StartBonusTimer(ModeTimer(kind), kind, gb.fTimeFlaksOff / D);
            ForEachFlak(*this, [](cFlak* f) { f->SetActive(false); });
            break;
        default:
            return false;
    }
    return true;
}

// The base's kinds are handled first. Kind 0 ends every base bonus and every mode bonus; a
// specific kind unknown to both returns false.
bool cImpact::OnBonusEnd(int kind) {
    const bool base = cLevel::OnBonusEnd(kind);
    if (base && kind != 0) return true;
    static const int kEnds[] = {e_BonusMagnet, e_BonusDefence, e_BonusBricks, e_BonusExplosiveBall,
                                e_BonusBatAttraction, e_BonusCrazyBall, e_BonusBlinkBall, e_BonusDrunkBall,
                                e_BonusHelp, e_BonusFlaksOff};
    // known starts true for kind 0, so ending everything reports success.
    bool known = kind == 0;
    for (int k : kEnds) {
        if (kind != 0 && k != kind) continue;
        known = true;
        EndModeBonus(k);
    }
    return known;
}

// Undoes the bonus's effect on the existing balls, flaks or bat, then zeroes its mode timer; for a
// kind without one, only the dummy is reset.
void cImpact::EndModeBonus(int kind) {
    switch (kind) {
        case e_BonusMagnet:
            // Ending the magnet lets go of any balls held on the bat.
            if (cBat* bat = GetBat()) bat->ReleaseBalls();
            BonusTimer(kind) = 0;
            break;
        case e_BonusDefence:
            ForEachBall(*this, [](cBall* b) { b->SetDefence(false); });
            break;
        case e_BonusBricks:
            m_BonusBrickCount = 0;
            break;
        case e_BonusExplosiveBall:
            ForEachBall(*this, [](cBall* b) { b->SetExplosive(false); });
            break;
        case e_BonusBatAttraction:
            BonusTimer(kind) = 0;
            break;
        case e_BonusCrazyBall:
            ForEachBall(*this, [](cBall* b) { b->SetCrazy(false); });
            break;
        case e_BonusBlinkBall:
            ForEachBall(*this, [](cBall* b) { b->SetBlinking(false); });
            break;
        case e_BonusDrunkBall:
            ForEachBall(*this, [](cBall* b) { b->SetDrunk(false); });
            break;
        case e_BonusFlaksOff:
            ForEachFlak(*this, [](cFlak* f) { f->SetActive(true); });
            break;
        default:
            break;
    }
    ModeTimer(kind) = 0;
}

// Balls are collected first, so the new ones are not split again in the same pass. A ball moving
// down (y < 0) is split around straight up instead. Example: base (0, 1, 0) gives about (0.71,
// 0.71, 0) at −45° and (−0.71, 0.71, 0) at 45°. Each old ball stays, so the count triples.
void cImpact::TripleBall() {
    std::vector<cBall*> balls;
    ForEachBall(*this, [&balls](cBall* b) { balls.push_back(b); });
    for (cBall* old : balls) {
        const vec3 base = old->GetDirection().y < 0 ? vec3(0, 1, 0) : old->GetDirection();
        for (float degrees : {-45.f, 45.f}) {
            const float a = degrees * vok::kPi / 180;
            const vec3 d(base.x * std::cos(a) - base.y * std::sin(a),
                         base.x * std::sin(a) + base.y * std::cos(a), base.z);
            // The new ball goes through cImpact::AddBall and so raises m_BallCount; it copies the
            // old ball's speed and position.
            auto* ball = static_cast<cBall*>(GetObject(AddBall("")));
            ball->SetDirection(Normalize(d));
            ball->SetSpeed(old->GetSpeed());
            ball->SetPosition(old->GetPosition());
        }
    }
    PlaySound("ball_triple");
}

// Each robot gets a flak command with no flak chosen (rotate false); then the gate countdowns are
// raised for the robot family.
void cImpact::DestroyRobots() {
    std::vector<tHandle> robots;
    for (cObject* o : *this)
        if (o->IsType(e_FamilyRobot)) robots.push_back(o->GetHandle());
    for (tHandle h : robots) CommandFlak(h, false);
    RaiseGateCountdowns(GetBalance().fTimeDestroyRobots, e_FamilyRobot);
}

// The sound plays even when no reflector can be placed. Each new reflector sits 0.5 lower than the
// last: with two already present, y = GetBottom() − 6. It spans from the left wall hit to the
// right wall hit of rays cast from x = 0.
void cImpact::PlaceReflector() {
    PlaySound("bonus_good");
    if (!IsObject(GetFieldWall()) || GetObject(GetFieldWall())->GetType() != e_TypeWall) return;
    const std::vector<vec3>& outline = static_cast<cWall*>(GetObject(GetFieldWall()))->GetPoints();
    if (outline.empty()) return;
    const float y = GetBottom() - 5 - 0.5f * static_cast<float>(CountObjects(e_TypeReflector));
    float left = 0, right = 0;
    const auto cast = [&](float at) {
        return RayToWall(&left, {0, at, 0}, {-1, 0, 0}) && RayToWall(&right, {0, at, 0}, {1, 0, 0});
    };
    // When the rays miss at y, they are cast again just above the higher end of the wall outline;
    // if both tries miss, nothing is placed.
    if (!cast(y) && !cast(std::max(outline.front().y, outline.back().y) + 0.5f)) return;
    Spawn<cReflector>(vec3(-left, y, 0), vec3(right, y, 0));
}

// Resets the damage of every brick-family object to 0.
void cImpact::RepairBricks() {
    for (cObject* o : *this) {
        if (!o->IsType(e_FamilyBrick)) continue;
        auto* brick = static_cast<cBrick*>(o);
        if (brick->GetDamage() != 0) brick->SetDamage(0);
    }
}

// Every fTimeBonusBricks seconds, one counting plain brick without a prize gets a score prize. The
// bonus ends when the count runs out or when no brick qualifies.
void cImpact::UpdateBonusBricks(float dt) {
    if (m_BonusBrickCount <= 0) return;
    const cBalance& gb = GetBalance();
    m_BonusBrickClock += dt;
    if (m_BonusBrickClock < gb.fTimeBonusBricks) return;
    m_BonusBrickClock = 0;
    std::vector<cBrick*> candidates;
    for (cObject* o : *this)
        if (o->GetType() == e_TypeBrick && CountsForCompletion(o) && static_cast<cBrick*>(o)->GetPrize() == 0)
            candidates.push_back(static_cast<cBrick*>(o));
    if (candidates.empty()) {
        OnBonusEnd(e_BonusBricks);
        return;
    }
    candidates[RandomIndex(static_cast<int>(candidates.size()))]->SetPrize(e_BonusScore);
    PlaySound("brick_prize");
    if (--m_BonusBrickCount < 1) OnBonusEnd(e_BonusBricks);
}

// While help time remains, each time m_HelpClock passes fTimeHelpDelta a rotating flak fires at a
// random counting object without a prize. When there is none, the help ends early.
void cImpact::UpdateHelp(float dt) {
    float& timer = ModeTimer(e_BonusHelp);
    CountDownBonus(timer, e_BonusHelp, dt);
    if (timer <= 0) return;
    m_HelpClock += dt;
    if (m_HelpClock <= GetBalance().fTimeHelpDelta) return;
    m_HelpClock = 0;
    std::vector<tHandle> candidates;
    for (cObject* o : *this)
        if (CountsForCompletion(o) && static_cast<cBrick*>(o)->GetPrize() == 0)
            candidates.push_back(o->GetHandle());
    if (candidates.empty()) {
        timer = 0;
        OnBonusEnd(e_BonusHelp);
        return;
    }
    CommandFlak(candidates[RandomIndex(static_cast<int>(candidates.size()))], true);
}
