// The gate: a brick that robots come out of. Its line in the level file
// carries one release period per robot kind ("{provider,repairer,guard,
// kamikaze}" in seconds, 0 = never). A closed gate asks the level for the
// first kind whose countdown has run out, opens while the new robot rises
// out of it and closes again; robots walking home open it to sink back in.
// A gate is never destroyed: hits that would destroy it break it (Broken),
// and a broken gate releases nothing until a repairer mends it.
//
// States (eGateState): Closed, Opening, Open, Closing, Broken.
#pragma once

#include <string>
#include <vector>

#include "engine/render/animations.h"
#include "game/objects/brick.h"

enum class eGateState : int {
    Created = -1,
    Started = 0,
    Closed = 1,
    Destroyed = 2,  // asked for by hits; the gate turns it into Broken
    Open = 3,
    Closing = 4,
    Opening = 5,
    Broken = 6,
};

class cGate : public cBrick {
public:
    static constexpr int kKinds = 4;
    // Length of the "open" motion of the gate's doors when its mesh has no
    // "open" clip (the clip then sets the time).
    static constexpr float kOpenTime = 0.5f;

    explicit cGate(cWorld* level) : cBrick(level) {}

    uint32_t GetType() const override { return e_TypeGate; }
    void SetState(int state) override;
    using cBrick::SetState;
    bool OnStateChange(int oldState, int newState) override;
    void Tick() override;
    void Update(float dt) override;
    void OnCollide(cObject* other) override;
    // The brick's line with the periods appended as ",{p,p,p,p}".
    std::string ToString() const override;
    bool FromString(const std::string& line) override;
    void SetDamage(float d) override;

    void RaisePending() { ++m_Pending; }
    void LowerPending() { m_Pending = m_Pending > 0 ? m_Pending - 1 : 0; }
    int GetPending() const { return m_Pending; }
    // For the kind of `type` (every kind for the robot family id): the
    // countdown becomes countdown + x (x != 0) or the period (x == 0), when
    // that is larger. Kinds the gate has no period for are left alone.
    void RaiseCountdowns(float x, uint32_t type);
    void ParsePeriods(const std::string& text);
    bool IsUsable() const { return !IsIn(eGateState::Broken); }
    bool IsDoorMoving() const;
    const std::vector<int>* GetSurfaceFrames() const override;
    const vok::cAnimations& GetAnimation() const { return m_Animation; }
    const std::vector<float>& GetPeriods() const { return m_Periods; }
    const std::vector<float>& GetCountdowns() const { return m_Countdowns; }

    static std::string KindName(uint32_t type);
    static int KindIndex(uint32_t type);
    static uint32_t KindType(int index);

private:
    void Release();
    bool HasRobotNear(float distance);
    void BreakRobotsInside();

    std::vector<float> m_Periods;
    std::vector<float> m_Countdowns;
    int m_Pending = 0;
    float m_SmokeClock = 0;
    float m_DoorClock = 0;
    vok::cAnimations m_Animation;  // the clips of the gate's mesh
};
