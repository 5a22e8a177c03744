// Bonuses: the kinds a brick's prize names (1..36; 12, 28 and 34 are none),
// their names (the capsule's and the icon's texture), their texts (shown
// when caught) and the falling capsule cBonus.
//
// A capsule falls under its own gravity from where it was made, bounces
// down off the field wall, is caught by the bat (the level's OnBonus
// applies the kind) and is lost below the level's death line or when it
// is found outside the field at its five-second check.
//
// States: the shared ones (eObjectState): Created, Started (the first
// tick), Live while falling (the only state with bounds), Ended once gone
// (reported to the level and removed at the next Tick).
#pragma once

#include <string>

#include "engine/physics/body.h"
#include "game/objects/object.h"

enum eBonusKind {
    e_BonusNone = 0,  // a brick without a prize
    e_BonusAll = 0,   // OnBonusEnd: every running kind
    e_BonusSpeedDown = 1,
    e_BonusMagnet = 2,
    e_BonusTriple = 3,
    e_BonusEnlargeBat = 4,
    e_BonusGun = 5,
    e_BonusDestroyRobots = 6,
    e_BonusLaser = 7,
    e_BonusDefence = 8,
    e_BonusBigBall = 9,
    e_BonusScore = 10,
    e_BonusLife = 11,
    e_BonusRobotScore = 13,
    e_BonusBricks = 14,
    e_BonusExplosiveBall = 15,
    e_BonusReflector = 16,
    e_BonusFlamer = 17,
    e_BonusBatAttraction = 18,
    e_BonusCannon = 19,
    e_BonusSpeedUp = 20,
    e_BonusEvilGuard = 21,
    e_BonusSmallBall = 22,
    e_BonusRepairBricks = 23,
    e_BonusBombing = 24,
    e_BonusCrazyBall = 25,
    e_BonusInvisibleBricks = 26,
    e_BonusBlinkBall = 27,
    e_BonusDrunkBall = 29,
    e_BonusFreezeRobots = 30,
    e_BonusBrickLightning = 31,
    e_BonusMeteor = 32,
    e_BonusHelp = 33,
    e_BonusFlaksOff = 35,
    e_BonusJumpingBricks = 36,
};

// "bonus_magnet", ...; "bonus_unknown" for a kind that is no bonus.
std::string GetBonusName(int kind);
// The default English text ("MAGNET", ...); "bonus_unknown" for a kind that
// is no bonus. Kind 10 is the bare word; the level formats it with points.
std::string GetBonusDefaultText(int kind);
// The key under which the game locale may replace the text ("BonusMagnet");
// "" for a kind that is no bonus.
std::string GetBonusLocaleKey(int kind);
// Replaces the text of a kind (the game locale's hook); an empty text
// restores the default. Ignored for kinds that are no bonus.
void SetBonusText(int kind, const std::string& text);
// The current text of a kind.
std::string GetBonusTextOf(int kind);

class cBonus : public cObject {
public:
    static constexpr float kStartSpeed = 15;
    static constexpr float kCheckTime = 5;

    cBonus(cWorld* level, int kind);

    uint32_t GetType() const override { return e_TypeBonus; }
    vok::cBound* GetBound(unsigned i) const override { return m_Body.GetBound(static_cast<int>(i)); }
    unsigned GetBoundCount() const override;
    void Tick() override;
    void Update(float dt) override;
    bool CanCollide(cObject* other) override;
    void OnCollide(cObject* other) override;

    // |x| below 0.3 becomes 0.3 with the sign of x (+ for 0); normalised.
    void SetDirection(float x, float y, float z);
    void SetDirection(const vec3& d) { SetDirection(d.x, d.y, d.z); }
    void SetSpeed(float s) { m_Speed = s; }
    void SetRenderOffset(float z) { m_RenderOffset = mat4::Translate({0, 0, z}); }

    int GetKind() const { return m_Kind; }
    const vec3& GetDirection() const { return m_Direction; }
    float GetSpeed() const { return m_Speed; }
    float GetGravityFactor() const { return m_Gravity; }
    const mat4& GetRenderMatrix() const { return m_Render; }

private:
    bool WallContact(cObject* wall, vec3* normal, float* remaining);

    vok::cBody m_Body;
    int m_Kind;
    vec3 m_Direction;
    float m_Speed = kStartSpeed;
    float m_Spin = 0;
    mat4 m_Render;
    mat4 m_RenderOffset = mat4::Translate({0, 0, 5});
    float m_OutsideClock = 0;
    float m_Gravity = 1;
};

// Fills `body` from the registered body `name`; when there is none, with
// one stand-in bound of the given shape (a sphere of radius size.x when
// sphere is set, else a box of that size), so that objects keep their
// proportions in a game folder without models. False for the stand-in.
bool AssignBodyOr(vok::cBody& body, const std::string& name, bool sphere, const vec3& size);
