// The bonus operations every game mode shares: catching and ending the
// bonuses of all modes, the bonus icons, and the continuing effects
// (bombardment, meteor shower, brick lightning, flak commands).
#include <algorithm>
#include <cmath>

#include "game/effects/breakphysics.h"
#include "game/level/level.h"
#include "game/objects/bat.h"
#include "game/objects/bonus.h"
#include "game/objects/brick.h"
#include "game/objects/flak.h"
#include "game/objects/projectile.h"
#include "game/objects/wall.h"
#include "game/rules/random.h"

namespace {

// Delay in seconds added for each hop of a lightning chain.
constexpr float kLightningStep = 0.1f;
// Seconds a bolt is shown before its target takes damage.
constexpr float kBoltTime = 0.4f;
// The next brick must lie at least this far above the current one in y, so chains only climb.
constexpr float kLightningRise = 4;
// The largest gap in the x-y plane between two bricks' bounding spheres that a bolt can jump.
constexpr float kLightningReach = 10;

// Distance in the x-y plane; z is ignored.
float FlatDistance(const vec3& a, const vec3& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The radius of the sphere around a brick's first bound.
float BoundingRadius(cObject* o) {
    if (o->GetBoundCount() == 0) return 0;
    // Half the bound's size as a vector, so the length is half the diagonal: size (4, 2, 0) gives
    // a radius of √5, about 2.24.
    const vec3 s = o->GetBound(0)->GetSize() * 0.5f;
    return s.Length();
}

}  // namespace

float cLevel::GetDefenceFactor() const { return GetRpgFactor(GetPlayer(), e_UpgradeDefence, 1.3f); }

// Restarting a running timer only resets its time. The icon is added only when the timer was at or
// below 0, so repeated catches do not stack icons.
void cLevel::StartBonusTimer(float& timer, int kind, float duration) {
    const bool wasOff = timer <= 0;
    timer = duration;
    if (wasOff) ShowBonus(kind);
}

// Kinds without a name get no icon.
void cLevel::ShowBonus(int kind) {
    if (!GetBonusName(kind).empty()) m_BonusIcons.push_back(kind);
}

// Weapon bonuses report the bat's remaining ammo, or 0 without a bat; other kinds report their
// level timer.
float cLevel::GetBonusValue(int kind) {
    cBat* bat = GetBat();
    switch (kind) {
        case e_BonusGun:
            return bat ? bat->GetGunAmmo() : 0.f;
        case e_BonusLaser:
            return bat ? bat->GetLaserAmmo() : 0.f;
        case e_BonusCannon:
            return bat ? bat->GetCannonAmmo() : 0.f;
        default:
            return GetBonusTimer(kind);
    }
}

// Drops every icon whose value has run out, then returns a copy, so an icon vanishes once its
// timer or ammo reaches 0.
std::vector<int> cLevel::GetBonusIcons() {
    m_BonusIcons.erase(std::remove_if(m_BonusIcons.begin(), m_BonusIcons.end(),
                                      [this](int kind) { return GetBonusValue(kind) <= 0; }),
                       m_BonusIcons.end());
    return m_BonusIcons;
}

std::string cLevel::GetBonusName(int kind) const { return ::GetBonusName(kind); }

// The score bonus text starts with its amount: with nScoreBonus 500 it reads "500 " followed by
// the base text.
std::string cLevel::GetBonusText(int kind) const {
    const std::string text = GetBonusTextOf(kind);
    if (kind != e_BonusScore) return text;
    return std::to_string(GetBalance().nScoreBonus) + " " + text;
}

// Returns false for unknown kinds so a derived mode can try them. Durations scale with D: some are
// multiplied, others divided, and bombing is not scaled.
bool cLevel::OnBonus(int kind) {
    const cBalance& gb = GetBalance();
    const float D = GetDefenceFactor();
    cBat* bat = GetBat();
    switch (kind) {
        case e_BonusEnlargeBat:
            if (bat) bat->Enlarge(true);
            return true;
        case e_BonusGun:
        case e_BonusLaser:
        // Weapons need a bat; the icon is added only when the weapon had no ammo before.
        case e_BonusCannon: {
            if (!bat) return false;
            const bool wasEmpty = GetBonusValue(kind) <= 0;
            if (kind == e_BonusGun) bat->SetGun(true);
            if (kind == e_BonusLaser) bat->SetLaser(true);
            if (kind == e_BonusCannon) bat->SetCannon(true);
            if (wasEmpty) ShowBonus(kind);
            return true;
        }
        case e_BonusScore:
            AddScore(gb.nScoreBonus);
            PlaySound("score");
            return true;
        case e_BonusLife:
            AddLife(1);
            return true;
        case e_BonusRobotScore:
            StartBonusTimer(BonusTimer(kind), kind, gb.fTimeRobotScore * D);
            PlaySound("bonus_good");
            return true;
        case e_BonusEvilGuard:
            StartBonusTimer(BonusTimer(kind), kind, gb.fTimeEvilGuard / D);
            PlaySound("robot_evil");
            return true;
        case e_BonusBombing:
            StartBonusTimer(BonusTimer(kind), kind, gb.fTimeBombing);
            // Starting m_BombClock at the interval makes the first bomb fall on the next update.
            m_BombClock = gb.fTimeBombingDelta;
            return true;
        case e_BonusInvisibleBricks:
            StartBonusTimer(BonusTimer(kind), kind, gb.fTimeInvisibleBricks / D);
            // Counting bricks are hidden; ending the bonus shows them again.
            for (cObject* o : m_Objects)
                if (CountsForCompletion(o)) static_cast<cBrick*>(o)->SetVisible(false);
            PlaySound("brick_invisible");
            return true;
        case e_BonusFreezeRobots:
            StartBonusTimer(BonusTimer(kind), kind, gb.fTimeFreezeRobots / D);
            FreezeRobots(true);
            PlaySound("freeze");
            return true;
        case e_BonusBrickLightning:
            StartLightning();
            return true;
        case e_BonusMeteor:
            StartBonusTimer(BonusTimer(kind), kind, gb.fTimeMeteor * D);
            m_MeteorClock = gb.fTimeMeteorDelta;
            PlaySound("meteor");
            return true;
        case e_BonusJumpingBricks:
            StartBonusTimer(BonusTimer(kind), kind, gb.fTimeJumpingBricks / D);
            PlaySound("bonus_bad");
            return true;
        default:
            return false;
    }
}

// Kind 0 ends every listed bonus and then zeroes all level timers; a specific kind not listed
// returns false. Enlarge, gun, laser and cannon have no timer here and only undo the bat's state.
bool cLevel::OnBonusEnd(int kind) {
    static const int kEnds[] = {e_BonusEnlargeBat, e_BonusGun, e_BonusLaser, e_BonusRobotScore, e_BonusCannon,
                                e_BonusEvilGuard, e_BonusBombing, e_BonusInvisibleBricks, e_BonusFreezeRobots,
                                e_BonusMeteor, e_BonusJumpingBricks};
    bool known = kind == 0;
    for (int k : kEnds) {
        if (kind != 0 && k != kind) continue;
        known = true;
        cBat* bat = GetBat();
        switch (k) {
            case e_BonusEnlargeBat:
                if (bat) bat->Enlarge(false);
                break;
            case e_BonusGun:
                if (bat) bat->SetGun(false);
                break;
            case e_BonusLaser:
                if (bat) bat->SetLaser(false);
                break;
            case e_BonusCannon:
                if (bat) bat->SetCannon(false);
                break;
            case e_BonusInvisibleBricks:
                BonusTimer(k) = 0;
                for (cObject* o : m_Objects)
                    if (CountsForCompletion(o)) static_cast<cBrick*>(o)->SetVisible(true);
                break;
            case e_BonusFreezeRobots:
                BonusTimer(k) = 0;
                FreezeRobots(false);
                break;
            default:
                BonusTimer(k) = 0;
                break;
        }
    }
    if (kind == 0) m_BonusTimers.fill(0);
    return known;
}

// Counts down each level timer; bombing, lightning and meteors also spawn their effects while
// active.
void cLevel::UpdateBonusTimers(float dt) {
    for (int kind : {e_BonusMagnet, e_BonusRobotScore, e_BonusBatAttraction, e_BonusEvilGuard})
        CountDownBonus(BonusTimer(kind), kind, dt);
    UpdateBombing(dt);
    for (int kind : {e_BonusInvisibleBricks, e_BonusFreezeRobots}) CountDownBonus(BonusTimer(kind), kind, dt);
    UpdateLightning(dt);
    UpdateMeteors(dt);
    CountDownBonus(BonusTimer(e_BonusJumpingBricks), e_BonusJumpingBricks, dt);
}

// While bombing lasts, every fTimeBombingDelta seconds a bomb spawns at a random x between the
// bat's limits, where an upward ray from the bottom hits the wall. When the ray misses, no bomb
// spawns.
void cLevel::UpdateBombing(float dt) {
    CountDownBonus(BonusTimer(e_BonusBombing), e_BonusBombing, dt);
    if (GetBonusTimer(e_BonusBombing) <= 0) return;
    m_BombClock += dt;
    if (m_BombClock <= GetBalance().fTimeBombingDelta) return;
    m_BombClock = 0;
    const float x = Random(m_BatMinX, m_BatMaxX);
    float d = 0;
    if (!RayToWall(&d, {x, GetBottom(), 0}, {0, 1, 0})) return;
    auto* bomb = Spawn<cBomb>(0);
    bomb->SetPosition(x, GetBottom() + d, 0);
}

std::unique_ptr<vok::cBreak::cPhysics> cLevel::CreateBreakPhysics(int kind) { return MakeBreakPhysics(kind); }

// Fixed camera: the eye is at z = 100, looking down the −z axis, with y up.
bool cLevel::GetCameraView(vec3* eye, vec3* view, vec3* up, vec3* right) {
    *eye = {0, 0, 100};
    *view = {0, 0, -1};
    *up = {0, 1, 0};
    *right = {1, 0, 0};
    return true;
}

// Every fTimeMeteorDelta seconds a meteor is aimed at a target.
void cLevel::UpdateMeteors(float dt) {
    CountDownBonus(BonusTimer(e_BonusMeteor), e_BonusMeteor, dt);
    if (GetBonusTimer(e_BonusMeteor) <= 0) return;
    m_MeteorClock += dt;
    if (m_MeteorClock <= GetBalance().fTimeMeteorDelta) return;
    m_MeteorClock = 0;
    std::vector<cObject*> candidates;
    for (cObject* o : m_Objects) {
        const uint32_t type = o->GetType();
        if (o->IsType(e_FamilyBrick) && o->GetCollisionGroup() != e_GroupNone && o->GetState() != 2 &&
            type != e_TypeFlak && type != e_TypeGate)
            candidates.push_back(o);
    }
    vec3 target;
    // With 10 or more hittable bricks, the target is the midpoint of two random ones, which may be
    // the same brick; otherwise it is a random point in the field box.
    if (candidates.size() >= 10) {
        const int n = static_cast<int>(candidates.size());
        const int i = RandomIndex(n), j = RandomIndex(n);
        target = (candidates[i]->GetPosition() + candidates[j]->GetPosition()) * 0.5f;
    } else {
        vec3 lo, hi;
        if (!GetFieldBox(&lo, &hi)) return;
        const float x = Random(lo.x, hi.x);
        const float y = Random(lo.y, hi.y);
        target = {x, y, 0};
    }
    // The meteor starts where the line through the target along the view meets the plane through
    // the eye. With the default camera, normal = (1,0,0)×(0,1,0) = (0,0,1), facing = −1 and
    // Dot(eye − target, normal) = 100 for a target at z 0. So it starts at target + (0, 0, 100)
    // and flies along (0, 0, −1).
    vec3 eye, view, up, right;
    if (!GetCameraView(&eye, &view, &up, &right)) return;
    const vec3 normal = Cross(right, up);
    const float facing = Dot(normal, view);
    // A view parallel to that plane never meets it, so no meteor spawns.
    if (std::fabs(facing) <= 1.1920929e-7f) return;
    const vec3 start = target + view * (Dot(eye - target, normal) / facing);
    auto* meteor = Spawn<cMeteor>();
    meteor->SetDirection(view);
    meteor->SetPosition(start);
}

// True when the handle is either end of any link.
bool cLevel::IsLightningTarget(tHandle handle) const {
    for (const sLightningLink& link : m_Lightning)
        if (link.from == handle || link.to == handle) return true;
    return false;
}

// Only one chain runs at a time. The first link joins the bat to the counting brick nearest it in
// the x-y plane; on a tie, the first found is kept. The chain then branches upward from that
// brick.
void cLevel::StartLightning() {
    if (!m_Lightning.empty()) return;
    cBat* bat = GetBat();
    std::vector<tHandle> candidates;
    for (cObject* o : m_Objects)
        if (CountsForCompletion(o)) candidates.push_back(o->GetHandle());
    if (candidates.empty() || !bat) return;
    tHandle nearest = 0;
    float best = 0;
    for (tHandle h : candidates) {
        const float d = FlatDistance(GetObject(h)->GetPosition(), bat->GetPosition());
        if (nearest == 0 || d < best) {
            nearest = h;
            best = d;
        }
    }
    // A link starts with beam −1 (waiting), and its timer is the delay before the bolt appears.
    m_Lightning.push_back({bat->GetHandle(), nearest, kLightningStep, -1});
    ExtendLightning(nearest, candidates, kLightningStep);
}

// Zeroes the current brick in candidates so it is never picked again. Then it collects bricks at
// least kLightningRise above it, within kLightningReach and not yet linked. Three random draws,
// with duplicates dropped, give one to three branches. Each link is pushed before recursing, so
// later branches skip it. Delays: bat link 0.1, first branches 0.1, their branches 0.2, and so on.
void cLevel::ExtendLightning(tHandle brick, std::vector<tHandle>& candidates, float delay) {
    cObject* b = GetObject(brick);
    std::vector<tHandle> near;
    for (tHandle& c : candidates) {
        if (c == 0) continue;
        if (c == brick) {
            c = 0;
            continue;
        }
        cObject* o = GetObject(c);
        const vec3 pc = o->GetPosition(), pb = b->GetPosition();
        if (pc.y < pb.y + kLightningRise || IsLightningTarget(c)) continue;
        if (FlatDistance(pc, pb) - BoundingRadius(o) - BoundingRadius(b) <= kLightningReach)
            near.push_back(c);
    }
    if (near.empty()) return;
    std::vector<tHandle> picks;
    for (int k = 0; k < 3; ++k) {
        const tHandle n = near[RandomIndex(static_cast<int>(near.size()))];
        if (std::find(picks.begin(), picks.end(), n) == picks.end()) picks.push_back(n);
    }
    for (tHandle n : picks) {
        m_Lightning.push_back({brick, n, delay, -1});
        ExtendLightning(n, candidates, delay + kLightningStep);
    }
}

// Each link counts down. When its delay ends, the bolt shows (beam 0) with a sound for kBoltTime.
// When that ends, the target brick takes 1 damage and the link stays spent. A link whose end
// object is gone is spent silently. Once no link was counting at the start of an update, the chain
// is cleared and the bonus ends.
void cLevel::UpdateLightning(float dt) {
    if (m_Lightning.empty()) return;
    bool active = false;
    for (size_t i = 0; i < m_Lightning.size(); ++i) {
        sLightningLink& link = m_Lightning[i];
        if (link.timer <= 0) continue;
        active = true;
        link.timer -= dt;
        if (link.timer > 0) continue;
        if (!IsObject(link.to)) {
            link.timer = 0;
        } else if (link.beam < 0) {
            if (!IsObject(link.from)) {
                link.timer = 0;
            } else {
                link.beam = 0;
                PlaySound("lighting");
                link.timer = kBoltTime;
            }
        } else {
            link.beam = -1;
            cObject* to = GetObject(link.to);
            if (to->IsType(e_FamilyBrick)) static_cast<cBrick*>(to)->Damage(1);
        }
    }
    if (!active) {
        ClearLightning();
        OnBonusEnd(e_BonusBrickLightning);
    }
}

void cLevel::ClearLightning() { m_Lightning.clear(); }

// With rotate, flaks take turns by m_FlakTurn: with three flaks, successive calls pick 0, 1, 2, 0.
// If flaks have vanished so the turn is past the end, that call gets no flak (handle 0) and the
// turn wraps to 0. Without rotate, the flak handle is 0.
void cLevel::CommandFlak(tHandle target, bool rotate) {
    tHandle chosen = 0;
    if (rotate) {
        std::vector<tHandle> flaks;
        for (cObject* o : m_Objects)
            if (o->GetType() == e_TypeFlak) flaks.push_back(o->GetHandle());
        if (m_FlakTurn < static_cast<int>(flaks.size())) chosen = flaks[m_FlakTurn];
        ++m_FlakTurn;
        if (m_FlakTurn >= static_cast<int>(flaks.size())) m_FlakTurn = 0;
    }
    sFlakCommand command;
    command.mode = 2;
    command.target = target;
    command.flak = chosen;
    PushFlakCommand(command);
}

// A negative speed keeps the speed the bonus spawns with.
cLevel::tHandle cLevel::AddBonus(int kind, const vec3& p, const vec3& dir, float speed) {
    auto* bonus = Spawn<cBonus>(kind);
    bonus->SetPosition(p);
    bonus->SetDirection(dir);
    if (speed >= 0) bonus->SetSpeed(speed);
    return bonus->GetHandle();
}

// Clears pending flak commands, lightning and icons, and restarts the flak turn; bonus timers are
// left as they are.
void cLevel::ClearBonusEffects() {
    ClearFlakCommands();
    m_FlakTurn = 0;
    ClearLightning();
    m_BonusIcons.clear();
}
