// The plain brick: an obstacle made from a brick line of a level. It has
// hit points (strength) and damage; balls and bullets damage it one point
// per hit (a power ball destroys it at once), a laser by its power,
// explosions and shells destroy it; a brick of strength 0 cannot be damaged.
// A destroyed brick drops its prize capsule, scores, plays one of the death
// sounds, reports itself to the level and is removed at its next Tick.
//
// States (eBrickState): Created, Started, Standing, Destroyed. The brick
// kinds (brick_kinds.h) derive from this class and change one rule each;
// those with states of their own name them beside their class.
#pragma once

#include <string>

#include "engine/base/tween.h"
#include "engine/physics/body.h"
#include "game/objects/object.h"

enum class eBrickState : int { Created = -1, Started = 0, Standing = 1, Destroyed = 2 };

class cBrick : public cObject {
public:
    explicit cBrick(cWorld* level);

    uint32_t GetType() const override { return e_TypeBrick; }
    vok::cBound* GetBound(unsigned i) const override { return m_Body.GetBound(static_cast<int>(i)); }
    unsigned GetBoundCount() const override;
    // The bounds in red.
    void RenderDebug() override;
    void Tick() override;
    void Update(float dt) override;
    bool CanCollide(cObject* other) override;
    void OnCollide(cObject* other) override;
    bool OnStateChange(int oldState, int newState) override;
    // "x,y,rotation,mesh set,material set,colour,prize,strength,kind".
    std::string ToString() const override;
    bool FromString(const std::string& line) override;

    // Strengths above kMaxStrength are refused with a warning.
    static constexpr float kMaxStrength = 10000;
    void SetStrength(float s);
    // What balls and the completion count see (a locked brick reads 0).
    virtual float GetStrength() const { return m_Strength; }
    virtual void SetDamage(float d);
    float GetDamage() const { return m_Damage; }
    void Damage(float amount);
    void Repair(float amount) { SetDamage(m_Damage - amount); }
    void SetPrize(int kind) { m_Prize = kind; }
    int GetPrize() const { return m_Prize; }
    void SetRotation(float radians);
    float GetRotation() const;
    void SetBase(const std::string& meshSet, const std::string& bodyName);
    void SetSkin(const std::string& materialSet);
    // The brick's looks as drawing reads them: the mesh and material sets
    // by name and the tint.
    const std::string& GetMeshSetName() const { return m_MeshSet; }
    const std::string& GetSkin() const { return m_Skin; }
    vec3 GetColour() const { return {m_Colour[0], m_Colour[1], m_Colour[2]}; }
    void SetColour(float r, float g, float b);
    void AttachToGroup(tHandle group);
    // A moving group carries the brick by setting its whole world matrix.
    void SetWorld(const mat4& world) {
        m_World = world;
        CommitMotion();
    }
    tHandle GetGroup() const { return m_Group; }
    void SetVisible(bool on);
    bool IsVisible() const { return m_VisibleNow; }
    const vec3& GetHitDirection() const { return m_HitDirection; }
    // Rises by `height` out of the field plane at `rate` units per second
    // and sinks back; ignored while a jump runs.
    void Jump(float height, float rate);
    bool IsJumping() const { return m_JumpTween.IsRunning(); }
    // The largest half x or y extent of the bounds + 2.
    float ExplosionRadius() const;
    // Half the largest extent of bound 0 (1 without bounds).
    float GetHalfExtent() const;
    const vok::cBody& GetBody() const { return m_Body; }
    // A brick being carried back to its place (a provider's cargo) keeps
    // that place: its line (ToString) names it, so that a brick destroyed
    // on the way comes back there later, not inside the gate it came out of.
    void SetPlace(const vec3& place) {
        m_Place = place;
        m_HasPlace = true;
    }
    void ClearPlace() { m_HasPlace = false; }
    const std::string& GetMeshSet() const { return m_MeshSet; }
    // The frame of each surface of the brick's mesh, when it plays clips
    // (null: every surface at its first frame).
    virtual const std::vector<int>* GetSurfaceFrames() const { return nullptr; }

protected:
    // What a destroyed brick leaves behind besides its prize capsule.
    virtual void SpawnRemains() {}
    // Whether a destroyed brick may report itself and go at this Tick.
    virtual bool IsDoneDying() { return true; }
    void SetHitDirection(const vec3& d) { m_HitDirection = d; }
    void DropPrize();

private:
    float m_Strength = 0;
    float m_Damage = 0;
    int m_Prize = 0;
    tHandle m_Group = 0;
    bool m_VisibleTarget = true, m_VisibleNow = true;
    float m_BlinkClock = 0;
    int m_BlinkCount = 0;
    float m_Colour[3] = {1, 1, 1};
    std::string m_MeshSet, m_Skin;
    int m_MeshCount = 0;
    vec3 m_HitDirection{0, 1, 0};
    vec3 m_Place;
    bool m_HasPlace = false;
    vok::cBody m_Body;
    vok::cTween m_JumpTween;
};

// Fills `body` with a copy of the registered body `name`; false when there
// is no such body (the body is then the default body, or empty without a
// body manager).
bool AssignBody(vok::cBody& body, const std::string& name);
