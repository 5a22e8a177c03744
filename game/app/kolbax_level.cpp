#include "game/app/kolbax_level.h"

#include <vector>

#include "engine/core/game.h"
#include "engine/core/inputevent.h"
#include "game/level/impact.h"
#include "game/level/levelhost.h"
#include "game/level/levelstart.h"
#include "game/level/simulatebot.h"

namespace {

class cGameHost : public cLevelHost {
public:
    explicit cGameHost(const sLevelCalls& calls) : m_Calls(calls) {}

    const cBalance& GetBalance() override { return m_Calls.balance ? m_Calls.balance() : cLevelHost::GetBalance(); }
    const cSettings& GetSettings() override {
        return m_Calls.settings ? m_Calls.settings() : cLevelHost::GetSettings();
    }
    void PlaySound(const std::string& name) override {
        if (m_Calls.playSound) m_Calls.playSound(name);
    }
    void EndLevel(cLevel& /*level*/) override {
        if (m_Calls.endLevel) m_Calls.endLevel();
    }
    void OpenWindow(const std::string& name) override {
        if (m_Calls.openWindow) m_Calls.openWindow(name);
    }
    int GetBrickMeshCount(const std::string& set) override {
        return m_Calls.brickMeshCount ? m_Calls.brickMeshCount(set) : cLevelHost::GetBrickMeshCount(set);
    }

private:
    sLevelCalls m_Calls;
};

// The standard level with an optional bot at the controls.
class cGameImpact : public cImpact {
public:
    void Tick() override {
        if (m_Bot && GetState() >= 0) {
            std::vector<vok::sInputEvent> events;
            m_Bot->Think(*this, events);
            for (const vok::sInputEvent& e : events) OnInput(e.kind, e.code);
        }
        cImpact::Tick();
    }
    std::unique_ptr<cAutoPlayer> m_Bot;
};

class cImpactSlot : public cLevelSlot {
public:
    explicit cImpactSlot(const sLevelCalls& calls) : m_Host(calls) {
        m_Level = new cGameImpact;
        // The application object owns its widgets; without one, the slot does.
        if (!vok::g_Game) m_Owned.reset(m_Level);
        m_Level->SetHost(&m_Host);
    }
    // The widget outlives the slot when the application object owns it.
    ~cImpactSlot() override { m_Level->SetHost(nullptr); }

    std::string GetWidgetName() const override { return m_Level->GetName(); }

    void Start(const cLevelRecord& record, const sLevelEntry& entry, const sLevelPlayerState& player) override {
        sLevelPlayer& p = m_Host.GetPlayer();
        p.score = player.score;
        p.lives = player.lives;
        p.robotKills = player.robots;
        p.bat = player.bat;
        for (int i = 0; i < 4; ++i) p.upgrades[i] = player.upgrades[i];
        p.bricksDestroyed = p.robotsDestroyed = 0;
        sLevelStart start;
        start.index = entry.index;
        start.bat = entry.bat;
        start.background = entry.background;
        start.showTip = entry.showTip;
        FeedLevel(*m_Level, record, start);
    }

    std::string GetMusic() const override { return m_Level->GetMusic(); }
    int GetResult() const override { return m_Level->GetResult(); }

    sLevelPlayerState GetPlayer() const override {
        const sLevelPlayer& p = m_Level->GetPlayer();
        sLevelPlayerState s;
        s.score = p.score;
        s.lives = p.lives;
        s.robots = p.robotKills;
        s.bat = p.bat;
        for (int i = 0; i < 4; ++i) s.upgrades[i] = p.upgrades[i];
        s.bricksDestroyed = p.bricksDestroyed;
        s.robotsDestroyed = p.robotsDestroyed;
        return s;
    }

    void Stop() override { m_Level->SetState(e_LevelNone); }
    void Clear() override { m_Level->Clear(); }
    void Finish(int result) override {
        m_Level->SetResult(result);
        m_Level->SetState(e_LevelFinish);
        // An aborted level ends itself on its next tick; the others wait
        // for their bat, which may be gone.
        if (result != e_ResultAborted) {
            m_Level->Clear();
            m_Host.EndLevel(*m_Level);
            m_Level->SetState(e_LevelNone);
        }
    }
    void SetAutoplay(bool on) override { m_Level->m_Bot.reset(on ? new cAutoPlayer : nullptr); }

private:
    cGameHost m_Host;
    cGameImpact* m_Level;
    std::unique_ptr<cGameImpact> m_Owned;
};

}  // namespace

std::unique_ptr<cLevelSlot> CreateImpactSlot(const sLevelCalls& calls) { return std::make_unique<cImpactSlot>(calls); }
