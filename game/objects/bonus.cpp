/*
 * Holds the bonus kinds' table and the lookups built on it, the locale text overrides, the body
 * helper AssignBodyOr and the falling capsule cBonus. Each lookup searches the table by kind and
 * falls back to a fixed value for kinds not in it; a text set through SetBonusText takes priority
 * over the default. A capsule's body comes from AssignBodyOr, its bounds exist only while Live,
 * Update moves it under gravity each frame, and Tick handles state changes, the death line, the
 * periodic field check and removal. OnCollide either hands the kind to the level (bat) or bounces
 * it off a wall using WallContact.
 */
#include "game/objects/bonus.h"

#include <cmath>
#include <map>

#include "engine/base/log.h"
#include "engine/base/tick.h"
#include "game/objects/brick.h"
#include "game/objects/world.h"
#include "game/rules/random.h"

namespace {

using vok::kTickTime;
// Number of equal sub-steps into which one frame's motion is split when looking for the first
// contact with a wall.
constexpr int kContactSteps = 5;

// One table row: the kind number, the key the game locale uses, the texture name and the default
// display text.
struct sBonusEntry {
    int kind;
    const char* key;
    const char* name;
    const char* text;
};

// Kinds missing from this table make every lookup below take its fallback value.
const sBonusEntry kBonuses[] = {
    {1, "BonusSpeedDown", "bonus_speed_down", "SPEED DOWN"},
    {2, "BonusMagnet", "bonus_magnet", "MAGNET"},
    {3, "BonusTriple", "bonus_triple", "TRIPLE BALL"},
    {4, "BonusEnlargeBat", "bonus_enlarge_bat", "ENLARGE PADDLE"},
    {5, "BonusGun", "bonus_gun", "MACHINE GUN"},
    {6, "BonusDestroyRobots", "bonus_destroy_robots", "HOMING MISSILES"},
    {7, "BonusLaser", "bonus_laser", "LASER"},
    {8, "BonusDefence", "bonus_defence", "POWER BALL"},
    {9, "BonusBigBall", "bonus_big_ball", "ENLARGE BALL"},
    {10, "BonusScore", "bonus_score", "POINTS"},
    {11, "BonusLife", "bonus_life", "EXTRA LIFE"},
    {13, "BonusRobotScore", "bonus_robot_score", "ROBOT POINTS"},
    {14, "BonusBricks", "bonus_bricks", "BONUS BRICKS"},
    {15, "BonusExplosiveBall", "bonus_explosive_ball", "EXPLOSIVE BALL"},
    {16, "BonusReflector", "bonus_reflector", "REFLECTOR"},
    {17, "BonusFlamer", "bonus_flamer", "FLAMETHROWER"},
    {18, "BonusBatAttraction", "bonus_bat_attraction", "ATTRACTION"},
    {19, "BonusCannon", "bonus_cannon", "CANNON"},
    {20, "BonusSpeedUp", "bonus_speed_up", "SPEED UP"},
    {21, "BonusEvilGuard", "bonus_evil_guard", "DANGERBOTS"},
    {22, "BonusSmallBall", "bonus_small_ball", "SMALL BALL"},
    {23, "BonusRepairBricks", "bonus_repair_bricks", "REPAIR"},
    {24, "BonusBombing", "bonus_bombing", "BOMBARDMENT"},
    {25, "BonusCrazyBall", "bonus_crazy_ball", "CRAZY BALL"},
    {26, "BonusInvisibleBricks", "bonus_invisible_bricks", "INVISIBLE BRICKS"},
    {27, "BonusBlinkBall", "bonus_blink_ball", "BLINKING BALL"},
    {29, "BonusDrunkBall", "bonus_drunk_ball", "DRUNK BALL"},
    {30, "BonusFreezeRobots", "bonus_freeze_robots", "FREEZE ROBOTS"},
    {31, "BonusBrickLightning", "bonus_brick_lightning", "LIGHTNING"},
    {32, "BonusMeteor", "bonus_meteor", "METEOR SHOWER"},
    {33, "BonusHelp", "bonus_help", "FRIENDLY FIRE"},
    {35, "BonusFlaksOff", "bonus_flaks_off", "DISABLE CANNONS"},
    {36, "BonusJumpingBricks", "bonus_jumping_bricks", "JUMPING BRICKS"},
};

// Linear search over the table; the first matching row, or nullptr for a kind that is not in it.
const sBonusEntry* FindBonus(int kind) {
    for (const sBonusEntry& e : kBonuses)
        if (e.kind == kind) return &e;
    return nullptr;
}

// Texts the game locale has replaced.
std::map<int, std::string>& LocaleTexts() {
    // A function-local static, so the map is constructed on first use and every caller shares the
    // same one.
    static std::map<int, std::string> texts;
    return texts;
}

}  // namespace

std::string GetBonusName(int kind) {
    const sBonusEntry* e = FindBonus(kind);
    return e ? e->name : "bonus_unknown";
}

std::string GetBonusDefaultText(int kind) {
    const sBonusEntry* e = FindBonus(kind);
    return e ? e->text : "bonus_unknown";
}

std::string GetBonusLocaleKey(int kind) {
    const sBonusEntry* e = FindBonus(kind);
    return e ? e->key : "";
}

// Unknown kinds are ignored, so the map only ever holds kinds from the table; an empty text erases
// the entry instead of storing it.
void SetBonusText(int kind, const std::string& text) {
    if (!FindBonus(kind)) return;
    if (text.empty())
        LocaleTexts().erase(kind);
    else
        LocaleTexts()[kind] = text;
}

// An override wins; otherwise the default text, which is "bonus_unknown" for a kind missing from
// the table.
std::string GetBonusTextOf(int kind) {
    const auto it = LocaleTexts().find(kind);
    return it != LocaleTexts().end() ? it->second : GetBonusDefaultText(kind);
}

bool AssignBodyOr(vok::cBody& body, const std::string& name, bool sphere, const vec3& size) {
    vok::cBodyManager* bodies = vok::GetBodies();
    // Find returning non-zero is taken as "registered"; only then is the prototype copied in.
    if (bodies && bodies->Find(name) != 0) {
        body.Assign(*bodies->Get(name));
        return true;
    }
    body.Clear();
    body.SetName(name);
    if (sphere)
        new vok::cSphere(name, &body, size.x);
    else
        new vok::cBox(name, &body, size);
    return false;
}

cBonus::cBonus(cWorld* level, int kind) : cObject(level), m_Kind(kind) {
    AssignBodyOr(m_Body, "bonus", false, {4, 2, 2});
    m_Gravity = 0.7f + 0.7f * Random(0, 1);
    if (level && level->GetGameType() == eGameType::Scroller) m_Gravity *= 1.5f;
    SetCollisionGroup(eCollisionGroup::Mover);
}

unsigned cBonus::GetBoundCount() const {
    // No bounds outside Live, so a capsule that has not started or has ended takes part in no
    // collision.
    return IsIn(eObjectState::Live) ? static_cast<unsigned>(m_Body.GetBoundCount()) : 0u;
}

void cBonus::Tick() {
    cObject::Tick();
    // Started lasts exactly one tick; the next state check already sees Live.
    if (IsIn(eObjectState::Started)) SetState(eObjectState::Live);
    if (IsIn(eObjectState::Live) && m_Owner) {
        // Falling below the death line sets Ended, and the Ended check further down removes the
        // capsule within this same tick.
        if (GetPosition().y < m_Owner->GetDeathLine()) SetState(eObjectState::Ended);
        // The field test runs once per kCheckTime seconds of ticks, not every tick; a capsule
        // found inside resets the clock and waits another full period.
        m_OutsideClock += kTickTime;
        if (m_OutsideClock >= kCheckTime) {
            if (!m_Owner->IsInsideField(GetPosition())) {
                SetState(eObjectState::Ended);
                // Returning here skips the spin and leaves removal to the next Tick.
                return;
            }
            m_OutsideClock = 0;
        }
        m_Spin += 0.07f;
    }
    // Ended set elsewhere, for instance by OnCollide, is reported and removed here at the next
    // Tick.
    if (IsIn(eObjectState::Ended) && m_Owner) {
        m_Owner->OnObjectDestroyed(this);
        Remove();
    }
}

void cBonus::Update(float dt) {
    if (IsIn(eObjectState::Live)) {
        // Gravity adds (0, -10, 0) * gravity * dt to the velocity. Example: direction (0, -1, 0),
        // speed 15, gravity 1 and dt 0.1 give (0, -16, 0), so speed becomes 16 and direction stays
        // straight down.
        const vec3 velocity = m_Direction * m_Speed + vec3(0, -10, 0) * (m_Gravity * dt);
        m_Speed = velocity.Length();
        m_Direction = Normalize(velocity);
        Move(m_Direction * (m_Speed * dt));
    }
    // Rebuilt every frame whatever the state: spin about Y, then the render offset, then the world
    // matrix.
    m_Render = mat4::RotationY(m_Spin) * m_RenderOffset * GetWorld();
}

bool cBonus::CanCollide(cObject* other) {
    const uint32_t type = other->GetType();
    return type == e_TypeBat || type == e_TypeWall;
}

void cBonus::OnCollide(cObject* other) {
    // Once the capsule has ended, further contacts in the same frame are ignored, so a bat catch
    // is counted once.
    if (!IsIn(eObjectState::Live)) return;
    if (other->GetType() == e_TypeBat) {
        if (m_Owner) m_Owner->OnBonus(m_Kind);
        SetState(eObjectState::Ended);
        return;
    }
    vec3 n;
    float d = 0;
    if (!WallContact(other, &n, &d)) return;
    vec3 r = m_Direction;
    // Reflection only when a normal was found and the motion points into it. Example: direction
    // (0.6, -0.8, 0) against normal (-1, 0, 0) has dot -0.6, giving (-0.6, -0.8, 0).
    if (!(n.x == 0 && n.y == 0 && n.z == 0) && Dot(m_Direction, n) <= 0)
        r = m_Direction - n * (2 * Dot(m_Direction, n));
    // The downward bias keeps a bouncing capsule heading down: (-0.6, -0.8, 0) becomes (-0.6,
    // -1.4, 0) before normalising.
    r.y -= 0.6f;
    r = Normalize(r);
    // The leftover distance d is spent along the change of direction, which moves the capsule back
    // off the wall by the part of the frame's motion that lay past the contact.
    TryMove((r - m_Direction) * d);
    SetDirection(r);
}

// The contact with the wall along this frame's motion, in a few steps: the
// first step that meets gives the normal and what is left of the way.
bool cBonus::WallContact(cObject* wall, vec3* normal, float* remaining) {
    // Only the capsule's first bound is tested; without bounds there is no contact.
    if (m_Body.GetBoundCount() == 0) return false;
    const vok::cBound* a = m_Body.GetBound(0);
    // The distance travelled this frame, measured from the previous world position to the current
    // one.
    const float len = (GetWorld().Translation() - GetPrevious().Translation()).Length();
    const int steps = kContactSteps;
    // The earliest step over all the wall's bounds (the first bound on a tie).
    int first = 0;
    for (unsigned j = 0; j < wall->GetBoundCount(); ++j) {
        const vok::cBound* b = wall->GetBound(j);
        const mat4 B = b->GetPlacement(wall->GetBoundTransform(j)) * wall->GetWorld();
        vec3 n;
        const int k = FirstContactStep(*a, a->GetPlacement(0), *b, B, steps, &n);
        if (k == 0 || (first != 0 && k >= first)) continue;
        first = k;
        *normal = n;
    }
    if (first == 0) return false;
    *remaining = len - len / steps * first;
    return true;
}

void cBonus::SetDirection(float x, float y, float z) {
    // Example: (0.1, -1, 0) becomes (0.3, -1, 0) before normalising; x = 0 becomes +0.3.
    if (std::fabs(x) < 0.3f) x = x < 0 ? -0.3f : 0.3f;
    m_Direction = Normalize(vec3(x, y, z));
}
