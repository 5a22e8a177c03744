// The game's side of a running level: one slot per level widget. The game
// application starts and stops levels only through this interface, so that
// it does not depend on how the level simulation is built (and a test can
// stand in for a level). The level reaches the current player through the
// calls the game gives it: his score, lives and robot counter change as
// the level is played.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/level/levelhost.h"
#include "game/level/lvs.h"
#include "game/level/resources.h"

// How a level is entered: its number in the theme, the background picture,
// whether the level shows its tip (first visit), and the theme's own level
// music (empty: the game's pair).
struct sLevelEntry {
    int index = 0;
    std::string background;
    bool showTip = false;
    std::vector<std::string> music{};
};

// What the level asks of the game.
struct sLevelCalls {
    std::function<void(const std::string&)> playSound;
    std::function<void()> endLevel;
    std::function<const cBalance&()> balance;
    std::function<const cSettings&()> settings;
    // The current player; null (or no call) gives the host's stand-alone
    // player.
    std::function<cPlayer*()> player;
    std::function<void(const std::string&)> openWindow;
    // The level's tip, when it is entered the first time.
    std::function<void(const std::string&)> showTip;
    // Fades a music in (true) or out over the seconds.
    std::function<void(const std::string&, bool, float)> fadeMusic;
    // Number of damage meshes of a brick mesh set (0: unknown set).
    std::function<int(const std::string&)> brickMeshCount;
    // The brick sets of the resource index, for drawing (they outlive the
    // level widgets); null draws no bricks.
    const sBrickSets* brickMeshes = nullptr;
    const sBrickSets* brickMaterials = nullptr;
};

// The level host of the game: every question goes to the calls; those not
// given are answered as the quiet host answers them.
class cGameLevelHost : public cLevelHost {
public:
    explicit cGameLevelHost(const sLevelCalls& calls) : m_Calls(calls) {}

    const cBalance& GetBalance() override;
    const cSettings& GetSettings() override;
    cPlayer& GetPlayer() override;
    void PlaySound(const std::string& name) override;
    void EndLevel(cLevel& level) override;
    void OpenWindow(const std::string& name) override;
    void ShowTip(const std::string& text) override;
    // The level's music; stopping fades out the music the level started,
    // whichever it was.
    void PlayMusic(const std::string& name, float fadeSeconds) override;
    void StopMusic(const std::string& name, float fadeSeconds) override;
    int GetBrickMeshCount(const std::string& set) override;
    void Apply3D() override;
    // The level's panel (the GUI window named like the level widget): its
    // bonus column "lstBonuses" and its extra-life effect "effKolbax2Life",
    // each when the panel's script made it.
    void SetPanel(const std::string& window) { m_Panel = window; }
    void ShowBonus(const std::string& texture, const float* value) override;
    void ClearBonuses() override;
    void StartLifeEffect() override;

private:
    template <class T>
    T* PanelControl(const char* name) const;

    sLevelCalls m_Calls;
    std::string m_Panel;
    std::string m_Music;  // playing since the level took the focus
};

class cLevelSlot {
public:
    virtual ~cLevelSlot() = default;

    // The level widget's name (to focus it).
    virtual std::string GetWidgetName() const = 0;
    // Clears the level, feeds it the record in the game's order (with the
    // current player's bat) and puts it in its start state.
    virtual void Start(const cLevelRecord& record, const sLevelEntry& entry) = 0;
    // False when Start refused the record (a level that cannot be won).
    virtual bool IsStarted() const { return true; }
    virtual std::string GetMusic() const = 0;
    virtual eLevelResult GetResult() const = 0;
    // What the level has counted since it started.
    virtual sLevelCounts GetCounts() const = 0;
    // Back to no state (e_LevelNone).
    virtual void Stop() = 0;
    virtual void Clear() = 0;
    // Ends a running level at once with a result.
    virtual void Finish(eLevelResult result) = 0;
    // The level widget itself (the menu background draws it and keeps its
    // previewed bat in it).
    virtual cLevel* GetLevel() = 0;
    // Builds the record for the menu background's preview: the scene,
    // background, wall, bricks, groups and bosses, without bat, tip,
    // bottom, music or the player's data, and lets it play on its own
    // (no score line). Start undoes it.
    virtual void Preview(const cLevelRecord& record, const std::string& background) = 0;
    // The level plays itself (the headless simulator's bot).
    virtual void SetAutoplay(bool on) = 0;

    // What the level panels show. Seconds left in a timed stage (0 for a
    // level without a clock).
    virtual float GetTimeLeft() const { return 0; }
    // Whether the level has bosses, and their health left: 1 unhurt, 0
    // beaten.
    virtual bool HasBoss() const { return false; }
    virtual float GetBossHealth() const { return 1; }
};

// The standard-mode level widget ("impact") in a slot.
std::unique_ptr<cLevelSlot> CreateImpactSlot(const sLevelCalls& calls);
// The scroller-mode level widget ("scroller") in a slot.
std::unique_ptr<cLevelSlot> CreateScrollerSlot(const sLevelCalls& calls);
