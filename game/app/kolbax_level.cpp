#include "game/app/kolbax_level.h"

#include <vector>

#include "engine/base/inputevent.h"
#include "engine/core/game.h"
#include "game/level/impact.h"
#include "game/level/levelrender.h"
#include "game/level/levelstart.h"
#include "game/level/simulatebot.h"

const cBalance& cGameLevelHost::GetBalance() {
    return m_Calls.balance ? m_Calls.balance() : cLevelHost::GetBalance();
}

const cSettings& cGameLevelHost::GetSettings() {
    return m_Calls.settings ? m_Calls.settings() : cLevelHost::GetSettings();
}

cPlayer& cGameLevelHost::GetPlayer() {
    cPlayer* player = m_Calls.player ? m_Calls.player() : nullptr;
    return player ? *player : cLevelHost::GetPlayer();
}

void cGameLevelHost::PlaySound(const std::string& name) {
    if (m_Calls.playSound) m_Calls.playSound(name);
}

void cGameLevelHost::EndLevel(cLevel& /*level*/) {
    if (m_Calls.endLevel) m_Calls.endLevel();
}

void cGameLevelHost::OpenWindow(const std::string& name) {
    if (m_Calls.openWindow) m_Calls.openWindow(name);
}

void cGameLevelHost::PlayMusic(const std::string& name, float fadeSeconds) {
    m_Music = name;
    if (m_Calls.fadeMusic) m_Calls.fadeMusic(name, true, fadeSeconds);
}

void cGameLevelHost::StopMusic(const std::string& name, float fadeSeconds) {
    const std::string music = m_Music.empty() ? name : m_Music;
    m_Music.clear();
    if (m_Calls.fadeMusic) m_Calls.fadeMusic(music, false, fadeSeconds);
}

int cGameLevelHost::GetBrickMeshCount(const std::string& set) {
    return m_Calls.brickMeshCount ? m_Calls.brickMeshCount(set) : cLevelHost::GetBrickMeshCount(set);
}

namespace {

// The standard level with an optional bot at the controls, drawn by the
// level renderer (which only reads it).
class cGameImpact : public cImpact {
public:
    void Tick() override {
        if (m_Bot && GetState() != e_LevelNone) {
            std::vector<vok::sInputEvent> events;
            m_Bot->Think(*this, events);
            for (const vok::sInputEvent& e : events) OnInput(e.kind, e.code);
        }
        m_Draw.Tick(*this);
        cImpact::Tick();
    }
    void Update(float dt) override {
        m_Draw.Update(*this, dt);
        cImpact::Update(dt);
    }
    void Render() override { m_Draw.Render(*this); }
    int SetScene(const std::string& name) override {
        m_Draw.SetScene(name);
        return cImpact::SetScene(name);
    }
    int SetBackground(const std::string& name) override {
        m_Draw.SetBackground(name);
        return cImpact::SetBackground(name);
    }
    // Meteors fall and robots are hit as the scene's camera sees them.
    bool GetCameraView(vec3* eye, vec3* view, vec3* up, vec3* right) override {
        return m_Draw.GetCamera(eye, view, up, right) || cImpact::GetCameraView(eye, view, up, right);
    }
    bool GetCameraEye(vec3* eye) override {
        vec3 view, up, right;
        return m_Draw.GetCamera(eye, &view, &up, &right);
    }
    std::unique_ptr<cAutoPlayer> m_Bot;
    cLevelRender m_Draw;
};

class cImpactSlot : public cLevelSlot {
public:
    explicit cImpactSlot(const sLevelCalls& calls) : m_Host(calls) {
        m_Level = new cGameImpact;
        // The application object owns its widgets; without one, the slot does.
        if (!vok::g_Game) m_Owned.reset(m_Level);
        m_Level->SetHost(&m_Host);
        m_Level->m_Draw.SetBrickSets(calls.brickMeshes, calls.brickMaterials);
    }
    // The widget outlives the slot when the application object owns it.
    ~cImpactSlot() override { m_Level->SetHost(nullptr); }

    std::string GetWidgetName() const override { return m_Level->GetName(); }

    void Start(const cLevelRecord& record, const sLevelEntry& entry) override {
        m_Host.GetCounts() = sLevelCounts();
        sLevelStart start;
        start.index = entry.index;
        start.background = entry.background;
        start.showTip = entry.showTip;
        m_Level->m_Draw.SetHud(true);
        FeedLevel(*m_Level, record, start);
    }

    cLevel* GetLevel() override { return m_Level; }

    void Preview(const cLevelRecord& record, const std::string& background) override {
        m_Level->Clear();
        m_Level->SetScene(record.scene);
        m_Level->SetBackground(background);
        m_Level->AddWall(record.wall);
        for (const std::string& line : record.bricks) m_Level->AddBrick(line);
        for (const std::string& group : record.groups) m_Level->AddGroup(group, record.splines);
        for (const std::string& boss : record.bosses) m_Level->AddBoss(boss);
        if (m_Level->HasBoss()) m_Level->PlaceBosses();
        m_Level->m_Draw.SetHud(false);
        m_Level->SetState(e_LevelPlaying);
    }

    std::string GetMusic() const override { return m_Level->GetMusic(); }
    eLevelResult GetResult() const override { return m_Level->GetResult(); }
    sLevelCounts GetCounts() const override { return m_Host.GetCounts(); }

    void Stop() override { m_Level->SetState(e_LevelNone); }
    void Clear() override { m_Level->Clear(); }
    void Finish(eLevelResult result) override {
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
    cGameLevelHost m_Host;
    cGameImpact* m_Level;
    std::unique_ptr<cGameImpact> m_Owned;
};

}  // namespace

std::unique_ptr<cLevelSlot> CreateImpactSlot(const sLevelCalls& calls) { return std::make_unique<cImpactSlot>(calls); }
