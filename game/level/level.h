// The running level: the face the rest of the game calls. A widget that
// owns every game object of the level and implements the world objects see
// (game/objects/world.h); the jobs behind it each have their own home:
//
//   where a ball hits a brick   contactpass.h (cContactPass): the contact
//                               pass, run once per frame by DetectCollisions
//   what a level line means     lvs.h: the theme reader and the parsers of
//                               wall, brick and group lines (AddWall, ...)
//   what a caught bonus does    bonuseffects.h (cBonusEffects): one table
//                               row per bonus kind, the timers, the icons,
//                               bombing, meteors, lightning, flak commands
//   the state transitions       impact.h (cImpact, the standard game mode)
//   the game around the level   levelhost.h (balance, player, sounds, windows)
//   drawing                     levelrender.h (reads the level, never changes it)
//
// The level itself keeps the object list and its removal queue, the state
// machine and result, and the bat's travel and input.
//
// Ownership and lifecycle: objects are made with Spawn<T>(args) (world.h),
// which registers them in the level's list; the list owns them, and they
// are deleted only at safe points: Remove() queues an
// object, and the queue is flushed at the end of every Tick and Update, so
// an object removed during a pass still takes part in the rest of that pass.
// Clear() deletes every object.
//
// Iterating by type (world.h; walks may nest):
//   for (cBrick* b : level.Objects<cBrick>(e_TypeBrick)) ...
//
// States (eLevelState in world.h): None, Start (waiting for the bat),
// Playing, LostLife, Finish. Results (eLevelResult): None, Aborted, Won,
// Lost. The game modes derive from this class and run
// the transitions.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/inputevent.h"
#include "engine/core/widget.h"
#include "engine/physics/break.h"
#include "game/effects/spritebatch.h"
#include "game/level/bonuseffects.h"
#include "game/level/contactpass.h"
#include "game/level/levelhost.h"
#include "game/objects/object.h"
#include "game/objects/vlist.h"
#include "game/objects/world.h"

class cBat;
class cBrick;
enum class eBrickKind : int;
enum class eGroupKind : int;

// The state's name as the debug views show it ("Unknown" for a number that
// names no state).
const char* GetLevelStateName(eLevelState state);

// The free camera of the cheat mode: how far it has flown from the scene's
// camera (in world units) and how far it has turned (degrees). Keys set the
// speed, the speed feeds the glide, and both die away by themselves, so the
// camera drifts to a stop. Only drawing reads it; the simulation never does.
struct sDebugCamera {
    vec3 speed;  // this frame's push: x right, y forward, z up
    vec3 glide;  // the motion still running, same axes
    vec3 moved;  // where the camera stands relative to the scene's camera
    float yaw = 0, pitch = 0;
    bool IsMoved() const { return moved != vec3() || yaw != 0 || pitch != 0; }
};

// One line of a level's debug overlay, on the 800 x 600 screen, y up.
struct sDebugLine {
    std::string text;
    float y = 0;
    float size = 13;
};

class cLevel : public vok::cWidget, public cWorld {
public:
    using tHandle = cObject::tHandle;

    // Keyboard scan codes the level reacts to.
    static constexpr int kKeyEscape = 1;
    static constexpr int kKeySpace = 57;
    static constexpr int kKeyLeft = 203;
    static constexpr int kKeyRight = 205;
    // The free camera's keys (cheat mode, middle button held).
    static constexpr int kKeyW = 17, kKeyR = 19, kKeyA = 30, kKeyS = 31, kKeyD = 32, kKeyF = 33;
    // Cheat mode: switches this level's debug view.
    static constexpr int kKeyF2 = 60;

    explicit cLevel(const std::string& name = "level");
    ~cLevel() override;
    cLevel(const cLevel&) = delete;
    cLevel& operator=(const cLevel&) = delete;

    // The game around the level; null gives the level's own quiet host.
    void SetHost(cLevelHost* host) { m_Host = host ? host : &m_QuietHost; }
    cLevelHost& GetHost() const { return *m_Host; }
    const cBalance& GetBalance() const override { return m_Host->GetBalance(); }
    cPlayer& GetPlayer() const override { return m_Host->GetPlayer(); }
    sLevelCounts& GetCounts() override { return m_Host->GetCounts(); }
    int GetBrickMeshCount(const std::string& set) override { return m_Host->GetBrickMeshCount(set); }
    void PlaySound(const std::string& name) override { m_Host->PlaySound(name); }

    // 30 Hz step: in every state but e_LevelNone every object's Tick in list
    // order; then the removal queue is flushed. A finished level aborted by
    // the player ends itself here.
    void Tick() override;
    // Per-frame step: every object's Update (in the finish state every
    // object but the balls), then the contact pass and the bonus timers;
    // keyboard steering of the bat; then the flush.
    void Update(float dt) override;
    // Every object's Render, then every object's RenderAlpha, then (with the
    // debug view on) every object's RenderDebug.
    void Render() override;
    void OnFocus() override;
    void OnFocusLost() override;
    // Input events (kinds of engine/base/inputevent.h, keyboard scan codes).
    void OnInput(int kind, int code) override;

    eGameType GetGameType() const override { return eGameType::Level; }
    // Applies a caught bonus of the level's own kinds (bonuseffects.h);
    // false when the kind is not handled here. Its text floats up from the
    // bat first, whatever the kind.
    bool OnBonus(int kind) override;
    // The floating letters of caught capsules (stepped by Tick, emptied by
    // Clear); the renderer draws them.
    const cLetterBatch& GetLetters() const { return m_Letters; }
    // Ends a bonus of the level's kinds; e_BonusAll ends all of them.
    bool OnBonusEnd(int kind) override { return m_Bonus.End(kind, e_BonusOwnerLevel); }

    eLevelResult GetResult() const { return m_Result; }
    void SetResult(eLevelResult result) { m_Result = result; }
    int GetScore() const;
    void AddScore(int n) override;
    int GetLives() const;
    void AddLife(int n) override;
    void LoseLife(int n);
    void SetMusic(const std::string& name) { m_Music = name; }
    const std::string& GetMusic() const { return m_Music; }
    int GetRobotKills() const override;
    void IncRobotKills() override;
    void EarnLife() override;
    void DecRobotKills();
    float GetBottom() const override { return m_Bottom; }
    void SetBottom(float y) { m_Bottom = y; }
    // Balls, capsules and bombs are lost below this line.
    float GetDeathLine() const override { return m_Bottom - 10; }
    bool HasBoss() const { return m_BossStrength > 0; }
    // The hit points of every boss added, and the damage they have taken
    // since; what is left of their total strength: 1 unhurt, 0 beaten (1
    // without bosses).
    float GetBossStrength() const { return m_BossStrength; }
    float GetBossDamage() const { return m_BossDamage; }
    void AddBossDamage(float change) override { m_BossDamage += change; }
    float GetBossHealth() const;
    int GetBossCount() const { return m_BossCount; }

    // The remaining time of a bonus kind timed by the level (a dummy for
    // other kinds).
    float& BonusTimer(int kind) { return m_Bonus.Timer(kind, e_BonusTimerLevel); }
    float GetBonusTimer(int kind) const { return m_Bonus.GetTimer(kind, e_BonusTimerLevel); }
    bool IsBonusRunning(int kind) const override { return GetBonusTimer(kind) > 0; }

    // Tells the bat to hold the ball unless the fire button is held.
    void CatchBall(tHandle bat, tHandle ball) override;
    // A random brick that is not destroyed and has damage; 0 when none.
    tHandle PickRandomBrick() override;
    tHandle AddBat(const std::string& baseName);
    // Outline "x,y x,y ..."; 0 (with a warning) when it is not usable.
    virtual tHandle AddWall(const std::string& outline);
    // Mode "attach" puts the ball on the bat.
    tHandle AddBall(const std::string& mode) override;
    // A brick line of a level record.
    virtual tHandle AddBrick(const std::string& line);
    // A group of moving bricks: validated and parsed here; the moving
    // groups themselves come with CreateGroup.
    virtual tHandle AddGroup(const std::string& parameters, const std::vector<std::string>& splines);
    virtual int SetScene(const std::string& name);
    virtual int SetBackground(const std::string& name);
    tHandle AddRobot(const std::string& /*parameter*/) override { return 0; }
    // A falling bonus capsule of `kind` at p heading along dir; speed < 0
    // keeps the capsule's own start speed.
    tHandle AddBonus(int kind, const vec3& p, const vec3& dir, float speed) override;
    // A shell with the mesh `baseName` flying along `path` (at least two
    // points) and blowing up at its end; `shooter` is never hit by it. 0
    // without a usable path.
    tHandle AddShell(const std::string& baseName, const std::vector<vec3>& path,
                     tHandle shooter = 0) override;
    // Appends the points of a flight path from `from` to `to`: an arc, a
    // zigzag, or one of the two at random. False without a list or for a
    // number that names no shape.
    bool MakeLightningPath(std::vector<vec3>* points, const vec3& from, const vec3& to,
                           ePathShape shape) override;
    void MakeArcPath(std::vector<vec3>* points, const vec3& from, const vec3& to);
    void MakeZigzagPath(std::vector<vec3>* points, const vec3& from, const vec3& to);
    tHandle AddBoss(const std::string& token);
    void SetTip(const std::string& text) { m_Tip = text; }
    const std::string& GetTip() const { return m_Tip; }
    // Deletes every object and resets the level's own data; state and
    // result are kept.
    virtual void Clear();
    void PlaceBosses();
    // Objects report their death here; false for the null object.
    bool OnObjectDestroyed(cObject* object) override;

    tHandle GetBatHandle() const override { return m_Bat; }
    // The live bat, or null.
    cBat* GetBat() override;
    float GetBatMinX() const { return m_BatMinX; }
    float GetBatMaxX() const { return m_BatMaxX; }
    // Moves the bat to x (clamped to its travel limits) unless it is
    // flying away or crashing.
    void SteerBat(float x);

    void RenderObjects();
    void RenderObjectsAlpha();
    void RenderObjectsDebug();

    virtual bool OnStateChange(eLevelState oldState, eLevelState newState);
    void SetState(eLevelState state) override;
    eLevelState GetState() const override { return m_State; }

    // The ray from origin along dir against the field wall's segments.
    bool RayToWall(float* distance, const vec3& origin, const vec3& dir) override;
    bool GetFieldBox(vec3* min, vec3* max) override;
    // Has a collision group, strength not 0, and is neither a gate nor a flak.
    bool CountsForCompletion(cObject* object) override;

    // ---- Bonuses: thin faces of the bonus component (bonuseffects.h) ----
    cBonusEffects& GetBonusEffects() { return m_Bonus; }
    float GetDefenceFactor() const { return m_Bonus.GetDefenceFactor(); }
    // The running timer or the bat's ammunition behind a bonus icon; 0 once
    // the bonus is over or its bat is gone.
    virtual float GetBonusValue(int kind) { return m_Bonus.GetValue(kind); }
    // The kinds of the icons whose bonus still runs, oldest first.
    std::vector<int> GetBonusIcons() { return m_Bonus.GetIcons(); }
    void ClearBonusIcons() { m_Bonus.ClearIcons(); }
    std::string GetBonusName(int kind) const;
    // The kind's text as a catch shows it (kind 10 with its points).
    std::string GetBonusText(int kind) const;
    using sLightningLink = cBonusEffects::sLightningLink;
    const std::vector<sLightningLink>& GetLightningLinks() const { return m_Bonus.GetLightningLinks(); }
    bool IsLightningTarget(tHandle handle) const { return m_Bonus.IsLightningTarget(handle); }
    // Queues a shell of a flak turret at `target`; with `rotate` the turret
    // whose turn it is, else any free one.
    virtual void CommandFlak(tHandle target, bool rotate) { m_Bonus.CommandFlak(target, rotate); }
    // The view the meteors come from: eye, unit view direction, up and
    // right. Without a scene camera, straight down onto the field from 100
    // units in front of it.
    virtual bool GetCameraView(vec3* eye, vec3* view, vec3* up, vec3* right);
    // Where the level's scene camera stands, when the level is drawn; false
    // headless (robots are then hit where they stand in the field).
    bool GetCameraEye(vec3* /*eye*/) override { return false; }
    // How broken pieces fly: 0 radial, 1 fountain, 2 collapse, -1 one of the
    // three at random, anything else fountain.
    std::unique_ptr<vok::cBreak::cPhysics> CreateBreakPhysics(eBreakMotion kind) override;
    // Clears the flak queue and turn, the lightning and the icons.
    void ClearBonusEffects() { m_Bonus.Clear(); }
    // Freezes or thaws every robot present (robots made later are not
    // affected).
    void FreezeRobots(bool on) { m_Bonus.FreezeRobots(on); }
    // Every gate holds back its robots of `type` (every kind for
    // e_FamilyRobot): `seconds` longer, or for 0 at least a full period.
    void RaiseGateCountdowns(float seconds, uint32_t type) override;

    // Whether a key (scan code) or mouse button is held, as far as the
    // level's input events tell.
    bool IsKeyHeld(int code) const { return code >= 0 && code < 256 && m_Keys[code]; }
    bool IsButtonHeld(vok::eMouseButton button) const { return m_Buttons[vok::ButtonCode(button)]; }
    const std::vector<std::string>& GetDestroyedBricks() const { return m_DestroyedBricks; }
    std::vector<std::string>& DestroyedBricks() { return m_DestroyedBricks; }

    // The live object, or the null object for 0, stale or unknown handles.
    cObject* GetObject(tHandle handle) override;
    cObject* GetNullObject() override;
    bool IsObject(tHandle handle) override;
    // Type 0 counts every object; any other type counts the matching
    // objects not queued for removal.
    int CountObjects(uint32_t type);
    void ScheduleRemove(tHandle handle) override;
    bool IsQueued(tHandle handle) const override;
    void FlushRemovals();
    // The contact pass (contactpass.h): where a ball meets a brick, a bat, a
    // wall or a robot, and OnCollide is called on both.
    void DetectCollisions();
    // Whether p lies inside the field wall (true without one; false when the
    // wall is gone).
    bool IsInsideField(const vec3& p) override;

    // Deletes every object but the null object and forgets the field wall.
    void ClearObjects();
    void SetFieldWall(tHandle wall) { m_FieldWall = wall; }
    tHandle GetFieldWall() const override { return m_FieldWall; }
    void SetRenderDebug(bool on) { m_RenderDebug = on; }
    // Whether the debug view is drawn: the render-information setting, or
    // switched on for this level.
    bool IsRenderDebug() const { return m_RenderDebug || GetHost().GetSettings().iRenderInfo; }
    bool IsCheatMode() const { return GetHost().GetSettings().iCheatMode != 0; }
    const sDebugCamera& GetDebugCamera() const { return m_DebugCamera; }
    // The lines of the debug overlay; the modes add what they count.
    virtual std::vector<sDebugLine> GetDebugLines() { return {}; }

    // For cObject: the list objects register in, and the collision groups.
    vok::vlist_ptr<cObject>& GetObjectList() override { return m_Objects; }
    void JoinCollisionGroup(eCollisionGroup group, tHandle handle) override;
    void LeaveCollisionGroup(eCollisionGroup group, tHandle handle) override;

protected:
    // Whether p lies inside the outline of the field wall; the walls of the
    // field answer this.
    virtual bool IsInsideOutline(cObject* wall, const vec3& p);
    // Makes the moving group of AddGroup (see group.h).
    tHandle CreateGroup(eGroupKind anim, const std::vector<vec3>& points, float time, int reserved);
    // The fire action: release held balls and fire the weapons.
    void FireBat(bool on);
    // The class of a brick line's kind code (brick_kinds.h); the plain
    // brick for unknown codes.
    virtual cBrick* MakeBrick(eBrickKind kind);
    // The boss of a boss token (at the player's difficulty), or null.
    cObject* MakeBoss(const std::string& token);
    void SteerWithKeys(float dt);
    void TrackInput(int kind, int code);
    // Cheat mode: the free camera's keys and glide, once a frame.
    void FlyDebugCamera();
    // Cheat mode: the scene's camera flight jumps to its end (the drawing
    // side does it; the level only asks).
    virtual void SkipSceneAnimation() {}

private:
    vok::vlist_ptr<cObject> m_Objects;
    // Answers of CountObjects since the list last changed (gates ask for the
    // same counts every tick while the caps are reached). Dropped at every
    // tick and frame as well, so that nothing can hold one longer.
    struct sCountAnswer {
        uint32_t type;
        int count;
    };
    std::vector<sCountAnswer> m_CountAnswers;
    uint64_t m_CountedAt = ~0ull;
    eLevelState m_State = e_LevelNone;
    eLevelResult m_Result = e_ResultNone;
    bool m_RenderDebug = false;
    sDebugCamera m_DebugCamera;
    tHandle m_FieldWall = 0;
    tHandle m_Bat = 0;
    float m_BatMinX = 0, m_BatMaxX = 0;
    int m_BossCount = 0;
    float m_BossStrength = 0;
    float m_BossDamage = 0;
    std::string m_Music = "music000";
    std::string m_Tip;
    std::vector<std::string> m_DestroyedBricks;
    float m_Bottom = -30;
    std::array<bool, 256> m_Keys{};
    std::array<bool, vok::kMouseButtons> m_Buttons{};

    cLevelHost m_QuietHost;
    cLevelHost* m_Host = &m_QuietHost;

    cBonusEffects m_Bonus{*this};
    cLetterBatch m_Letters;

    std::vector<tHandle> m_RemovalQueue;
    std::vector<tHandle> m_Queued;  // per slot: the handle queued for removal, or kNoHandle

    cContactPass m_Contacts{m_Objects};
};
