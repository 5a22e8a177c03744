/*
 * Builds the two level slots the application drives: cWidgetSlot wraps a cImpact or cScroller
 * widget made as a cGameLevel, which adds an optional autoplay bot and a cLevelRender drawer. Each
 * slot has a cGameLevelHost that passes the level's requests (sounds, end, windows, tips, music,
 * balance, settings, player) to the application's sLevelCalls, falling back to cLevelHost when a
 * call is empty. The application calls Start; the level then runs through Tick, Update and Render
 * until Finish or the level itself ends it through the host's EndLevel, and Stop sets it to
 * e_LevelNone.
 */
#include "game/app/kolbax_level.h"

#include <vector>

#include "engine/base/inputevent.h"
#include "engine/core/game.h"
#include "engine/gui/gui.h"
#include "engine/gui/window.h"
#include "engine/input/input.h"
#include "engine/sound/soundmanager.h"
#include "game/app/gamectrl_bonuslist.h"
#include "game/app/gamectrl_life.h"
#include "game/level/impact.h"
#include "game/level/levelrender.h"
#include "game/level/levelstart.h"
#include "game/level/scroller.h"
#include "game/level/simulatebot.h"

const cBalance& cGameLevelHost::GetBalance() {
    // The application's call is used when set, otherwise the base host's answer.
    return m_Calls.balance ? m_Calls.balance() : cLevelHost::GetBalance();
}

const cSettings& cGameLevelHost::GetSettings() {
    return m_Calls.settings ? m_Calls.settings() : cLevelHost::GetSettings();
}

cPlayer& cGameLevelHost::GetPlayer() {
    cPlayer* player = m_Calls.player ? m_Calls.player() : nullptr;
    // A set call that returns no player also falls back to the base host.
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

void cGameLevelHost::ShowTip(const std::string& text) {
    if (m_Calls.showTip) m_Calls.showTip(text);
}

void cGameLevelHost::Apply3D() {
    if (vok::g_SoundManager) vok::g_SoundManager->Apply3D();
}

void cGameLevelHost::PlayMusic(const std::string& name, float fadeSeconds) {
    // Remembered so StopMusic fades out the music that was actually started.
    m_Music = name;
    if (m_Calls.fadeMusic) m_Calls.fadeMusic(name, true, fadeSeconds);
}

void cGameLevelHost::StopMusic(const std::string& name, float fadeSeconds) {
    // The remembered name wins over the one passed in; with none remembered the passed name is
    // faded. The memory is cleared either way.
    const std::string music = m_Music.empty() ? name : m_Music;
    m_Music.clear();
    if (m_Calls.fadeMusic) m_Calls.fadeMusic(music, false, fadeSeconds);
}

template <class T>
T* cGameLevelHost::PanelControl(const char* name) const {
    vok::cGUI* gui = vok::GetGUI();
    vok::cWindow* window = gui && !m_Panel.empty() ? gui->GetWindow(m_Panel) : nullptr;
    return window ? dynamic_cast<T*>(window->GetControl(window->FindControl(name))) : nullptr;
}

void cGameLevelHost::ShowBonus(const std::string& texture, const float* value) {
    if (auto* list = PanelControl<cBonusListCtrl>("lstBonuses")) list->AddBonus(texture, value);
}

void cGameLevelHost::ClearBonuses() {
    if (auto* list = PanelControl<cBonusListCtrl>("lstBonuses")) list->DeleteAllItems();
}

void cGameLevelHost::StartLifeEffect() {
    if (auto* life = PanelControl<cKolbax2LifeCtrl>("effKolbax2Life")) life->Start();
}

int cGameLevelHost::GetBrickMeshCount(const std::string& set) {
    return m_Calls.brickMeshCount ? m_Calls.brickMeshCount(set) : cLevelHost::GetBrickMeshCount(set);
}

namespace {

// While a level is played the system cursor stays in the middle of the
// window, so that the mouse never leaves it and a fast mouse still moves
// the bat to the field's edges (the level reads the movement, not the
// position).
void HoldCursor() {
    if (!vok::g_Input || !vok::g_Game) return;
    int width = 0, height = 0;
    vok::g_Game->GetClientSize(&width, &height);
    // Skipped while the client area has no size.
    if (width > 0 && height > 0) vok::g_Input->SetCursorPosition(width / 2, height / 2);
}

bool HasWindow(const std::string& name) {
    const vok::cGUI* gui = vok::GetGUI();
    return gui && gui->FindWindow(name) != 0;
}

// A level widget (standard or scroller) with an optional bot at the
// controls, drawn by the level renderer (which only reads it).
template <class tLevel>
class cGameLevel : public tLevel {
public:
    using tLevel::GetState;
    // Per tick: pin the cursor, let the bot feed input events as if from the player (only while
    // the level has a state), then the drawer's tick, then the level's own.
    void Tick() override {
        HoldCursor();
        if (m_Bot && GetState() != e_LevelNone) {
            std::vector<vok::sInputEvent> events;
            m_Bot->Think(*this, events);
            for (const vok::sInputEvent& e : events) this->OnInput(e.kind, e.code);
        }
        m_Draw.Tick(*this);
        tLevel::Tick();
    }
    void Update(float dt) override {
        m_Draw.Update(*this, dt);
        tLevel::Update(dt);
    }
    // Drawing is left wholly to the renderer; the base level's Render is not called.
    void Render() override { m_Draw.Render(*this); }
    void SkipSceneAnimation() override { m_Draw.SkipCameraFlight(); }
    int SetScene(const std::string& name) override {
        m_Draw.SetScene(name);
        return tLevel::SetScene(name);
    }
    int SetBackground(const std::string& name) override {
        m_Draw.SetBackground(name);
        return tLevel::SetBackground(name);
    }
    // Meteors fall and robots are hit as the scene's camera sees them.
    bool GetCameraView(vec3* eye, vec3* view, vec3* up, vec3* right) override {
        // Falls back to the level's own camera when the scene gives none.
        return m_Draw.GetCamera(eye, view, up, right) || tLevel::GetCameraView(eye, view, up, right);
    }
    bool GetCameraEye(vec3* eye) override {
        vec3 view, up, right;
        // Only the scene camera counts here; there is no fallback to the level.
        return m_Draw.GetCamera(eye, &view, &up, &right);
    }
    std::unique_ptr<cAutoPlayer> m_Bot;
    cLevelRender m_Draw;
};

template <class tLevel>
class cWidgetSlot : public cLevelSlot {
public:
    explicit cWidgetSlot(const sLevelCalls& calls) : m_Host(calls) {
        m_Level = new cGameLevel<tLevel>;
        // The application object owns its widgets; without one, the slot does.
        if (!vok::g_Game) m_Owned.reset(m_Level);
        // The panel name is the widget's own name, which PanelControl and HasWindow look up.
        m_Level->SetHost(&m_Host);
        m_Host.SetPanel(m_Level->GetName());
        m_Level->m_Draw.SetBrickSets(calls.brickMeshes, calls.brickMaterials);
    }
    // The widget outlives the slot when the application object owns it.
    ~cWidgetSlot() override { m_Level->SetHost(nullptr); }

    std::string GetWidgetName() const override { return m_Level->GetName(); }

    void Start(const cLevelRecord& record, const sLevelEntry& entry) override {
        // Counts restart at zero, so GetCounts reports only this run.
        m_Host.GetCounts() = sLevelCounts();
        sLevelStart start;
        start.index = entry.index;
        start.background = entry.background;
        start.showTip = entry.showTip;
        start.music = entry.music;
        // A scroller still in menu-preview mode is switched back before the level is fed.
        EndPreview(*m_Level);
        // FeedLevel's answer is what IsStarted reports to StartLevel.
        m_Started = FeedLevel(*m_Level, record, start);
        // The level's panel shows score and lives when the game has one.
        m_Level->m_Draw.SetHud(!HasWindow(GetWidgetName()));
    }
    bool IsStarted() const override { return m_Started; }

    cLevel* GetLevel() override { return m_Level; }

    void Preview(const cLevelRecord& record, const std::string& background) override {
        // Builds the level straight from the record for the menu background, without FeedLevel or
        // HUD, and leaves it in the playing state.
        m_Level->Clear();
        m_Level->SetScene(record.scene);
        m_Level->SetBackground(background);
        m_Level->AddWall(record.wall);
        for (const std::string& line : record.bricks) m_Level->AddBrick(line);
        for (const std::string& group : record.groups) m_Level->AddGroup(group, record.splines);
        for (const std::string& boss : record.bosses) m_Level->AddBoss(boss);
        // Bosses are placed only when the record added any.
        if (m_Level->HasBoss()) m_Level->PlaceBosses();
        PreviewStage(*m_Level);
        m_Level->m_Draw.SetHud(false);
        m_Level->SetState(e_LevelPlaying);
    }

    std::string GetMusic() const override { return m_Level->GetMusic(); }
    eLevelResult GetResult() const override { return m_Level->GetResult(); }
    sLevelCounts GetCounts() const override { return m_Host.GetCounts(); }

    void Stop() override { m_Level->SetState(e_LevelNone); }
    void Clear() override { m_Level->Clear(); }
    // Example: the --level-time limit passes e_ResultAborted, so the level only enters
    // e_LevelFinish here. A won or lost result clears the level, reports through the host's
    // EndLevel at once and ends in e_LevelNone.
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
    // Off deletes the bot; on replaces any bot with a new one.
    void SetAutoplay(bool on) override { m_Level->m_Bot.reset(on ? new cAutoPlayer : nullptr); }
    bool HasBoss() const override { return m_Level->HasBoss(); }
    float GetBossHealth() const override { return m_Level->GetBossHealth(); }
    float GetTimeLeft() const override { return LevelTimeOf(*m_Level); }

private:
    // A scroller stage behind the menus: its formations fly in, the clock
    // stands still and bricks that reach the bottom simply vanish.
    static void PreviewStage(cLevel&) {}
    // Overload resolution on the level type picks the cScroller forms for a scroller and the
    // cLevel forms for the standard level.
    static void PreviewStage(cScroller& level) {
        level.SetMenuBackground(true);
        StartScrollerStage(level, kPreviewStageTime);
    }
    // Seconds handed to StartScrollerStage for the preview.
    static constexpr float kPreviewStageTime = 10;
    static void EndPreview(cLevel&) {}
    static void EndPreview(cScroller& level) { level.SetMenuBackground(false); }
    // A standard level always reports no time left.
    static float LevelTimeOf(const cLevel&) { return 0; }
    static float LevelTimeOf(const cScroller& level) { return level.GetLevelTime(); }

    cGameLevelHost m_Host;
    // Owned by the application object when one exists, otherwise through m_Owned.
    cGameLevel<tLevel>* m_Level;
    bool m_Started = false;
    std::unique_ptr<cGameLevel<tLevel>> m_Owned;
};

}  // namespace

std::unique_ptr<cLevelSlot> CreateImpactSlot(const sLevelCalls& calls) {
    return std::make_unique<cWidgetSlot<cImpact>>(calls);
}

std::unique_ptr<cLevelSlot> CreateScrollerSlot(const sLevelCalls& calls) {
    return std::make_unique<cWidgetSlot<cScroller>>(calls);
}
