/*
 * Implements the plain brick's life from its level line to its removal. OnCollide sorts hits by
 * the other object's type and passes damage to Damage. Damage clamps the damage through SetDamage
 * and switches to Destroyed once it reaches the strength. OnStateChange then leaves debris, the
 * prize, any remains, score and a death sound. Tick reports the destroyed brick to the level and
 * removes it once IsDoneDying agrees. Update runs the jump tween, and ToString and FromString
 * convert the brick to and from its comma-separated level line.
 */
#include "game/objects/brick.h"

#include <cmath>
#include <cstdio>

#include "engine/base/log.h"
#include "engine/base/tick.h"
#include "engine/render/render.h"
#include "game/objects/ball.h"
#include "game/objects/bullets.h"
#include "game/objects/laser.h"
#include "game/objects/meshbreak.h"
#include "game/objects/world.h"
#include "game/rules/textread.h"

namespace {

using vok::kTickTime;
// Level lines store rotation in degrees; this converts them to and from the radians used in
// memory.
constexpr float kDegree = vok::kPi / 180.f;

// The death sounds take turns across all bricks and levels.
int g_DeathTurn = 0;

}  // namespace

// The found index goes straight to Get, so a missing name assigns whatever body sits at index 0.
// Because index 0 also means "not found", a body registered at 0 always reports false.
bool AssignBody(vok::cBody& body, const std::string& name) {
    vok::cBodyManager* bodies = vok::GetBodies();
    if (!bodies) {
        body.Clear();
        return false;
    }
    const int index = bodies->Find(name);
    body.Assign(*bodies->Get(index));
    return index != 0;
}

// Being an obstacle is also what lets it be destroyed, since OnStateChange refuses Destroyed when
// the group is None.
cBrick::cBrick(cWorld* level) : cObject(level) { SetCollisionGroup(eCollisionGroup::Obstacle); }

unsigned cBrick::GetBoundCount() const {
    // A destroyed brick exposes no bounds while it waits in Tick to be removed.
    if (IsIn(eBrickState::Destroyed)) return 0;
    return static_cast<unsigned>(m_Body.GetBoundCount());
}

void cBrick::Tick() {
    cObject::Tick();
    // Each toggle takes at least 0.06 s of ticks. SetVisible starts 10 toggles, and the last
    // toggle lands on the target instead of flipping again.
    if (m_BlinkCount > 0) {
        m_BlinkClock += kTickTime;
        if (m_BlinkClock >= 0.06f) {
            m_BlinkClock = 0;
            --m_BlinkCount;
            m_VisibleNow = m_BlinkCount == 0 ? m_VisibleTarget : !m_VisibleNow;
        }
    }
    // Started therefore lasts exactly one tick.
    if (IsIn(eBrickState::Started)) SetState(eBrickState::Standing);
    // The brick is reported to the level before Remove. Kinds that override IsDoneDying can hold
    // it here for several ticks.
    if (IsIn(eBrickState::Destroyed) && m_Owner && IsDoneDying()) {
        m_Owner->OnObjectDestroyed(this);
        Remove();
    }
}

void cBrick::Update(float dt) {
    const vok::eTweenStep step = m_JumpTween.Advance(dt);
    // Arriving at a target above the start means the rise is done, so the tween is sent back down.
    // Arriving back at the start fails the test, so the tween stops there.
    if (step == vok::eTweenStep::Arrived && m_JumpTween.target > m_JumpTween.start)
        m_JumpTween.SetTarget(m_JumpTween.start);
    // Only z follows the tween; x and y keep whatever a group or move set.
    if (step != vok::eTweenStep::Idle) {
        const vec3 p = GetPosition();
        SetPosition(p.x, p.y, m_JumpTween.current);
    }
}

void cBrick::Jump(float height, float rate) {
    if (IsJumping()) return;
    // The jump starts from the current z, so a brick carried to another height rises from there.
    const float z = GetPosition().z;
    m_JumpTween.rate = rate;
    m_JumpTween.Reset(z);
    m_JumpTween.SetTarget(z + height);
    if (m_Owner) m_Owner->PlaySound("brick_jump");
}

float cBrick::ExplosionRadius() const {
    // The result is half the largest x or y size over all bounds, plus 2. For example, a single 4
    // by 2 bound gives 2 + 2 = 4.
    float r = 0;
    for (int i = 0; i < m_Body.GetBoundCount(); ++i) {
        const vec3 s = m_Body.GetBound(i)->GetSize();
        r = std::fmax(r, std::fmax(s.x, s.y) / 2);
    }
    return r + 2;
}

float cBrick::GetHalfExtent() const {
    if (m_Body.GetBoundCount() == 0) return 1;
    // Unlike ExplosionRadius, this looks at bound 0 only and includes z.
    const vec3 s = m_Body.GetBound(0)->GetSize();
    return std::fmax(s.x, std::fmax(s.y, s.z)) / 2;
}

bool cBrick::CanCollide(cObject* other) {
    // Robots pass through bricks, and destroyed bricks collide with nothing.
    return !IsIn(eBrickState::Destroyed) && !other->IsType(e_FamilyRobot);
}

void cBrick::OnCollide(cObject* other) {
    if (IsIn(eBrickState::Destroyed)) return;
    const uint32_t type = other->GetType();
    bool damaging = false;
    const float strength = GetStrength();
    if (type == e_TypeBall) {
        auto* ball = static_cast<cBall*>(other);
        // The direction is recorded even when the hit does no damage, because DropPrize and the
        // ball brick aim along it.
        m_HitDirection = ball->GetDirection();
        // A brick reading strength 0, including a locked one, ignores ordinary balls.
        if (strength == 0 && !ball->IsDefence()) return;
        // A power ball takes what is left; a locked brick has nothing left.
        Damage(ball->IsDefence() ? strength - m_Damage : 1.f);
        damaging = true;
    } else if (type == e_TypeExplosion || other->IsType(e_FamilyShell)) {
        // Explosions and shells destroy the brick whatever its strength, even strength 0.
        SetState(eBrickState::Destroyed);
    } else if (type == e_TypeBullets) {
        if (strength == 0) return;
        m_HitDirection = static_cast<cBullets*>(other)->GetDirection();
        Damage(1);
        damaging = true;
    } else if (type == e_TypeLaser) {
        if (strength == 0) return;
        Damage(static_cast<cLaser*>(other)->GetPower());
        damaging = true;
    }
    // The hit sound plays only for a brick that survived the hit; the destroyed path plays a death
    // sound instead.
    if (damaging && !IsIn(eBrickState::Destroyed) && m_Strength > m_Damage && m_Owner)
        m_Owner->PlaySound("ball_brick");
}

// Returning false refuses the change. The steps run in a fixed order: debris, prize, remains,
// score, then sound.
bool cBrick::OnStateChange(int, int newState) {
    const auto to = static_cast<eBrickState>(newState);
    if (to != eBrickState::Destroyed) return true;
    if (GetCollisionGroup() == eCollisionGroup::None) return false;
    // The brick shatters into debris in its skin and colour.
    if (m_Owner) {
        auto* debris = new cMeshBreak(GetColour(), m_Owner, "break00", m_Skin);
        const vec3 p = GetPosition();
        debris->SetPosition(p.x, p.y, p.z - 0.5f);
    }
    DropPrize();
    SpawnRemains();
    if (m_Owner) {
        m_Owner->AddScore(m_Owner->GetBalance().nScoreBrick);
        static const char* sounds[5] = {"ball_brick_death0", "ball_brick_death1", "ball_brick_death2",
                                        "ball_brick_death3", "ball_brick_death4"};
        m_Owner->PlaySound(sounds[g_DeathTurn]);
    }
    // The turn advances even without an owner, so it cycles 0 to 4 across every brick.
    g_DeathTurn = (g_DeathTurn + 1) % 5;
    return true;
}

std::string cBrick::ToString() const {
    const auto channel = [this](int i) {
        // Each channel becomes 0 to 255 and is masked to one byte. Red goes in the low byte and
        // blue in the third, so (1, 0.5, 0) packs to 255 + 127×256 = 32767.
        return static_cast<unsigned>(static_cast<int>(m_Colour[i] * 255)) & 0xFFu;
    };
    const unsigned colour = channel(0) | channel(1) << 8 | channel(2) << 16;
    const vec3 p = m_HasPlace ? m_Place : GetPosition();
    char line[512];
    // The trailing 0 fills the kind field. Linked kinds append a tenth field after it.
    std::snprintf(line, sizeof line, "%.3f,%.3f,%.3f,%s,%s,%u,%i,%.3f,0", p.x, p.y, GetRotation() / kDegree,
                  m_MeshSet.c_str(), m_Skin.c_str(), colour, m_Prize, m_Strength);
    return line;
}

bool cBrick::FromString(const std::string& line) {
    const std::vector<std::string> pieces = SplitPieces(line, ',');
    // The ninth piece, the kind, is only counted here; the caller has already picked the class.
    if (pieces.size() < 9) return false;
    SetPosition(ReadGameFloat(pieces[0]), ReadGameFloat(pieces[1]), 0);
    SetRotation(ReadGameFloat(pieces[2]) * kDegree);
    // SetBase resets strength to meshes − 1 and damage to 0, so the strength from the line must be
    // applied after it.
    SetSkin(pieces[4]);
    SetBase(pieces[3], pieces[3]);
    const unsigned colour = static_cast<unsigned>(ReadGameInt(pieces[5]));
    SetColour((colour & 0xFF) / 255.f, (colour >> 8 & 0xFF) / 255.f, (colour >> 16 & 0xFF) / 255.f);
    SetPrize(ReadGameInt(pieces[6]));
    SetStrength(ReadGameFloat(pieces[7]));
    return true;
}

void cBrick::DropPrize() {
    if (m_Prize == 0 || !m_Owner) return;
    vec3 d = m_HitDirection;
    // In a scroller, the capsule keeps the hit's x but always heads down. A hit direction of (1,
    // 0, 0) becomes (1, −0.4, 0) normalized, about (0.93, −0.37, 0).
    if (m_Owner->GetGameType() == eGameType::Scroller) {
        d.y = -0.4f;
        d = Normalize(d);
    }
    m_Owner->AddBonus(m_Prize, GetPosition(), d, -1);
}

void cBrick::SetStrength(float s) {
    // Negative values are ignored silently. The negated test also refuses NaN.
    if (s < 0 || s == m_Strength) return;
    if (!(s <= kMaxStrength)) {
        LogWarning("cBrick", "SetStrength: strength %.0f out of range\n", s);
        return;
    }
    m_Strength = s;
    // One mesh per whole point plus one, so strength 2.5 uses 3 meshes.
    m_MeshCount = static_cast<int>(std::floor(s)) + 1;
}

// Damage is clamped to [0, strength], so an oversized Repair stops at 0 and overkill stops at the
// strength.
void cBrick::SetDamage(float d) { m_Damage = std::fmax(0.f, std::fmin(d, m_Strength)); }

void cBrick::Damage(float amount) {
    SetDamage(m_Damage + amount);
    // This compares against m_Strength, not the virtual GetStrength, so a locked brick's real
    // strength still decides when it breaks.
    if (m_Strength <= m_Damage) SetState(eBrickState::Destroyed);
}

void cBrick::SetRotation(float radians) {
    // The rotation is multiplied onto the current matrix, so calls add up: two calls of 0.1 leave
    // the brick turned 0.2.
    m_World = mat4::RotationZ(radians) * m_World;
    CommitMotion();
}

float cBrick::GetRotation() const {
    // Element 0 is read as the cosine, clamped to [−1, 1] for acos, and element 1's sign picks the
    // half-turn.
    const float c = std::fmax(-1.f, std::fmin(1.f, m_World[0]));
    const float a = std::acos(c);
    return m_World[1] < 0 ? -a : a;
}

void cBrick::SetBase(const std::string& meshSet, const std::string& bodyName) {
    const int meshes = m_Owner ? m_Owner->GetBrickMeshCount(meshSet) : 0;
    // An unknown mesh set leaves the brick exactly as it was.
    if (meshes <= 0) {
        LogWarning("cBrick", "SetBase: meshes by name %s not found\n", meshSet.c_str());
        return;
    }
    m_MeshSet = meshSet;
    m_MeshCount = meshes;
    // For example, a set of 4 meshes gives strength 3. Without a body, strength drops to 0.
    m_Strength = static_cast<float>(meshes - 1);
    SetDamage(0);
    if (!AssignBody(m_Body, bodyName)) {
        m_Body.Clear();
        m_Strength = 0;
    }
}

void cBrick::SetSkin(const std::string& materialSet) { m_Skin = materialSet; }

void cBrick::SetColour(float r, float g, float b) {
    m_Colour[0] = r;
    m_Colour[1] = g;
    m_Colour[2] = b;
}

void cBrick::AttachToGroup(tHandle group) {
    if (!m_Owner) return;
    // Only the first valid group sticks; later attaches are refused while that group still exists.
    if (m_Owner->IsObject(m_Group)) {
        LogWarning("cBrick", "AttachToGroup: brick is already in group\n");
    } else if (m_Owner->IsObject(group)) {
        m_Group = group;
    } else {
        LogWarning("cBrick", "AttachToGroup: group not found\n");
    }
}

void cBrick::SetVisible(bool on) {
    // Setting the same value again does nothing. A change shows the new state at once and then
    // starts 10 toggles that end on it.
    if (on == m_VisibleTarget) return;
    m_VisibleTarget = on;
    m_VisibleNow = on;
    m_BlinkClock = 0;
    m_BlinkCount = 10;
}

void cBrick::RenderDebug() {
    if (!vok::theRender) return;
    vok::theRender->SetColor(1, 0.2f, 0.2f, 1);
    DrawBounds();
}
