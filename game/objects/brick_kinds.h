// The special bricks. Each changes one rule of the plain brick; the kind
// code is piece 8 of a brick line:
//
//   1 lock (locked: strength reads 0)   2 key (unlocks every lock)
//   3 explosive (blasts 0.2 s later)    4 bomb (drops a falling bomb)
//   5 one-way (lets balls through from behind)
//   6 ball brick (a new ball when destroyed)
//   7 ball factory (a ball at every hit)
//   9 magnet (bends passing balls)      10 transmitter, 11 receiver
//   12 flak turret (flak.h)             anything else: the plain brick
//   (8, the robot gate of gate.h, is made by the standard mode)
//
// Kinds 1, 2, 10 and 11 carry a link id in piece 9, written "{%i}".
#pragma once

#include "engine/base/tween.h"
#include "game/objects/brick.h"

// The kind codes of piece 8, as the level files write them.
enum class eBrickKind : int {
    Plain = 0,
    Lock = 1,
    Key = 2,
    Explosive = 3,
    Bomb = 4,
    OneWay = 5,
    BallBrick = 6,
    BallFactory = 7,
    Gate = 8,
    Magnet = 9,
    Transmitter = 10,
    Receiver = 11,
    Flak = 12,
};

// The kind of a code read from a level line: Plain for a code that names
// no kind.
eBrickKind BrickKindFromCode(int code);
// The brick of a kind (the plain brick for Plain and Gate).
cBrick* MakeBrickOfKind(cWorld* level, eBrickKind kind);

// A brick with a link id read from "{%i}" in piece 9 of its line.
class cLinkedBrick : public cBrick {
public:
    using cBrick::cBrick;
    bool FromString(const std::string& line) override;
    std::string ToString() const override;
    int GetLinkId() const { return m_LinkId; }
    void SetLinkId(int id) { m_LinkId = id; }

private:
    int m_LinkId = 0;
};

class cLockBrick : public cLinkedBrick {
public:
    using cLinkedBrick::cLinkedBrick;
    uint32_t GetType() const override { return e_TypeLockBrick; }
    float GetStrength() const override { return m_Locked ? 0.f : cBrick::GetStrength(); }
    bool OnStateChange(int oldState, int newState) override;
    void Unlock() { m_Locked = false; }
    bool IsLocked() const { return m_Locked; }

private:
    bool m_Locked = true;
};

class cKeyBrick : public cLinkedBrick {
public:
    using cLinkedBrick::cLinkedBrick;
    uint32_t GetType() const override { return e_TypeKeyBrick; }

protected:
    void SpawnRemains() override;
};

class cExplBrick : public cBrick {
public:
    static constexpr float kDelay = 0.2f;
    using cBrick::cBrick;
    uint32_t GetType() const override { return e_TypeExplBrick; }

protected:
    bool IsDoneDying() override;

private:
    float m_Clock = 0;
};

class cBombBrick : public cBrick {
public:
    using cBrick::cBrick;
    uint32_t GetType() const override { return e_TypeBombBrick; }

protected:
    void SpawnRemains() override;
};

// States beyond the brick's: Opening to take a ball, Shooting it out,
// Closing.
enum class eOneWayState : int {
    Created = -1,
    Started = 0,
    Standing = 1,
    Destroyed = 2,
    Shooting = 3,
    Closing = 4,
    Opening = 5
};

class cOneWayBrick : public cBrick {
public:
    static constexpr float kShootTime = 0.1f;
    using cBrick::cBrick;
    uint32_t GetType() const override { return e_TypeOneWayBrick; }
    bool FromString(const std::string& line) override;
    void Tick() override;
    void OnCollide(cObject* other) override;
    bool OnStateChange(int oldState, int newState) override;
    tHandle GetHeldBall() const { return m_Ball; }
    const vec3& GetExitDirection() const { return m_Exit; }

private:
    void Shoot();
    void CarryBall();

    tHandle m_Ball = 0;
    vec3 m_Exit{0, 1, 0};
    float m_Clock = 0;
    mat4 m_Stored;
};

class cBallBrick : public cBrick {
public:
    using cBrick::cBrick;
    uint32_t GetType() const override { return e_TypeBallBrick; }

protected:
    void SpawnRemains() override;
};

class cBallFactory : public cBrick {
public:
    explicit cBallFactory(cWorld* level);
    uint32_t GetType() const override { return e_TypeBallFactory; }
    void Update(float dt) override;
    void OnCollide(cObject* other) override;
    bool IsCooling() const { return m_Cooldown.IsRunning(); }

private:
    vok::cTween m_Cooldown;
    float m_BallRadius = 1;
};

class cMagnetto : public cBrick {
public:
    using cBrick::cBrick;
    uint32_t GetType() const override { return e_TypeMagnetto; }
    bool FromString(const std::string& line) override;
    void Tick() override;
    bool OnStateChange(int oldState, int newState) override;

private:
    bool m_Bending = false;
};

// A transmitter or receiver that holds a ball is Holding; neither is ever
// destroyed.
enum class eLinkState : int { Created = -1, Started = 0, Standing = 1, Destroyed = 2, Holding = 3 };

// Holds a ball for a second, then hands it to the first receiver with the
// same link id.
class cTransmitter : public cLinkedBrick {
public:
    static constexpr float kHoldTime = 1;
    using cLinkedBrick::cLinkedBrick;
    uint32_t GetType() const override { return e_TypeTransmitter; }
    bool FromString(const std::string& line) override;
    void Tick() override;
    void OnCollide(cObject* other) override;
    bool OnStateChange(int oldState, int newState) override;
    tHandle GetHeldBall() const { return m_Ball; }

private:
    tHandle m_Ball = 0;
    float m_Clock = 0;
    vec3 m_Last;
};

class cReceiver : public cLinkedBrick {
public:
    static constexpr float kReleaseTime = 0.3f;
    using cLinkedBrick::cLinkedBrick;
    uint32_t GetType() const override { return e_TypeReceiver; }
    bool FromString(const std::string& line) override;
    void Tick() override;
    bool OnStateChange(int oldState, int newState) override;
    // Takes a held ball: places it here and lets it go after a moment.
    void Receive(tHandle ball);
    tHandle GetHeldBall() const { return m_Ball; }

private:
    tHandle m_Ball = 0;
    float m_Clock = 0;
};
