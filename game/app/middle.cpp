/*
 * Runs the application's start-up in three steps and keeps its players, highscores and screens.
 * Construction publishes the object as g_Middle. Init seeds the random numbers, makes the folders,
 * registers mesh services and loads the system textures and font script. EndSplash loads the
 * loading screen and makes a loading widget whose completion call is FinishLoading, which reads
 * the highscores and profiles. SaveState writes them back once, and only after FinishLoading has
 * run; screens are built by LoadScreen from a script's FillWindow and switched by name in
 * ShowScreen.
 */
#include "game/app/middle.h"

extern "C" {
#include <lua.h>
}

#include "engine/base/log.h"
#include "engine/core/game.h"
#include "engine/files/filesystem.h"
#include "engine/gui/gui.h"
#include "engine/render/mesh_services.h"
#include "engine/render/texture.h"
#include "engine/script/script.h"
#include "game/app/loading.h"
#include "game/rules/random.h"

cMiddle* g_Middle = nullptr;

namespace {

const char kSender[] = "cMiddle";
// Seconds of loading work per frame (the loading picture stays responsive).
constexpr float kLoadingFrameBudget = 0.05f;

int FindTexture(const std::string& name) {
    vok::cTextureManager* textures = vok::GetTextures();
    return textures ? textures->Find(name) : 0;
}

void LoadTextureFile(const char* path) {
    // Without a texture manager the file is skipped silently; a non-zero result from LoadTexture
    // is logged as a failure.
    if (vok::GetTextures() && vok::LoadTexture(path) != 0)
        LogWarning(kSender, "Can't load texture %s\n", path);
}

}  // namespace

// m_Players gets this object as its host. m_Settings is declared before m_Highscores, so it is
// constructed before the table receives its address.
cMiddle::cMiddle() : m_Players(this), m_Highscores(this, &m_Settings) { g_Middle = this; }

cMiddle::~cMiddle() {
    vok::UnregisterMeshServices();
    // Clears the global only when it still points here, so a newer application stays reachable.
    if (g_Middle == this) g_Middle = nullptr;
}

int cMiddle::Init() {
    LogText(kSender, "Start game initialization...\n");
    // The time of day is scaled by 1000 before truncation, so its fractional part also reaches the
    // seed.
    SetRandomSeed(static_cast<uint32_t>(vok::cGame::GetTimeOfDay() * 1000.f));
    CreateFolders();
    vok::RegisterMeshServices();
    LoadSystemTextures();
    if (vok::GetScript()) vok::GetScript()->LoadFile("{StaticPath}/conf/sys_font.lua");
    GiveConsoleTextures();
    return 0;
}

void cMiddle::CreateFolders() {
    const vok::cFileSystem files;
    for (const char* folder : {"{AppPath}/cache/", "{AppPath}/conf/", "{AppPath}/shot/"})
        if (!files.IsFolder(folder)) files.CreateFolder(folder);
}

void cMiddle::LoadSystemTextures() {
    LoadTextureFile("{StaticPath}/texture/system/gui_console0.jpg");
    LoadTextureFile("{StaticPath}/texture/system/gui_console1.jpg");
    LoadTextureFile("{StaticPath}/texture/system/font_system.png");
    LoadTextureFile("{StaticPath}/texture/system/gui_system.png");
}

void cMiddle::GiveConsoleTextures() {
    if (!vok::g_Game) return;
    vok::sConsoleTextures& textures = vok::g_Game->m_ConsoleTextures;
    textures.font = FindTexture("font_system");
    textures.back = FindTexture("gui_console0");
    textures.overlay = FindTexture("gui_console1");
}

void cMiddle::EndSplash() {
    LogText(kSender, "End splash screen\n");
    LoadTextureFile("{StaticPath}/texture/system/gui_loading.jpg");
    LoadTextureFile("{StaticPath}/texture/system/gui_loading_progress.jpg");
    LoadScreen("loading", "{StaticPath}/gui/game_loading.lua");
    auto* loading = new cLoadingWidget([this] { FinishLoading(); });
    // Loading runs as fast as it can while the picture stays alive.
    loading->SetFrameBudget(kLoadingFrameBudget);
    loading->SetBackColor(m_BackColor[0], m_BackColor[1], m_BackColor[2]);
    // Without a game object the widget cannot be focused by name, so its OnFocus is called
    // directly.
    if (vok::g_Game)
        vok::g_Game->SetFocusWidget("loading");
    else
        loading->OnFocus();
    LogText(kSender, "Start loading...\n");
}

int cMiddle::FinishLoading() {
    LogText(kSender, "Loading complete. Finish game initialization...\n");
    m_Highscores.Load();
    m_StateLoaded = true;
    // With no profile yet the first player takes the login name; when that
    // cannot be read he has none, and the main menu asks for a profile.
    m_Players.LoadProfiles(vok::g_Game ? vok::g_Game->m_UserName : std::string());
    return 0;
}

void cMiddle::SaveState() {
    if (m_Saved || !m_StateLoaded) return;
    // The flag is set before writing, so a failed save is logged once and never retried.
    m_Saved = true;
    if (!m_Players.SaveAll()) LogWarning("cKX", "Can't save every player profile\n");
    if (!m_Highscores.Save())
        LogWarning("cKX", "Can't save highscores in %s file\n", "{AppPath}/conf/highscore.dat");
}

std::unique_ptr<cPlayer> cMiddle::CreatePlayer(const std::string& name) {
    return m_Players.CreatePlayer(name);
}

void cMiddle::ShowScreen(const std::string& name, int state) {
    vok::cGUI* gui = vok::GetGUI();
    // The menu screens (main, options, highscores, help, escape) hide every window first.
    // profile_select only hides profile_add, and only when it is visible.
    if (name == "main" || name == "options" || name == "highscores" || name == "help" || name == "escape")
        HideAllWindows();
    else if (name == "profile_select" && gui && gui->IsWindowVisible("profile_add"))
        gui->HideWindow("profile_add");
    // The state is recorded even when the window is missing and OnNoScreen handles the name.
    m_GameState = state;
    if (gui && gui->FindWindow(name) != 0)
        gui->ShowWindow(name);
    else
        OnNoScreen(name);
}

void cMiddle::HideAllWindows() {
    vok::cGUI* gui = vok::GetGUI();
    if (!gui) return;
    // Hiding may take a window off the list at once.
    const std::vector<unsigned> visible = gui->GetVisible();
    // Each id is looked up again, so an id whose window is already gone is skipped.
    for (const unsigned id : visible)
        if (vok::cWindow* window = gui->GetWindow(id)) gui->HideWindow(window->GetName());
}

vok::cWindow* cMiddle::LoadScreen(const std::string& name, const std::string& script,
                                  std::unique_ptr<vok::cWindowFunction> function) {
    vok::cGUI* gui = vok::GetGUI();
    if (!gui) {
        LogText(kSender, "LoadScreen: no GUI for the screen '%s'\n", name.c_str());
        return nullptr;
    }
    vok::cWindow* window = gui->AddWindow(std::move(function));
    // The window is made and named even without a script host or script file; it then gets only
    // e_wndAfterCreate.
    window->SetName(name);
    vok::cScript* host = vok::GetScript();
    if (host && vok::cFileSystem().Exist(script) && host->LoadFile(script)) {
        host->PushFunction("FillWindow");
        host->push_pointer(window);
        if (!host->Call(1)) {
            // On failure the error text is read from the top of the Lua stack before Pop removes
            // one value.
            const char* error = lua_tostring(host->GetState(), -1);
            LogWarning(kSender, "FillWindow of '%s': %s\n", name.c_str(), error ? error : "failed");
        }
        host->Pop();
    }
    gui->SendMessage(window->GetID(), vok::e_wndAfterCreate, 0, 0);
    return window;
}

void cMiddle::SetBackColor(float r, float g, float b) {
    m_BackColor[0] = r, m_BackColor[1] = g, m_BackColor[2] = b, m_BackColor[3] = 1;
}
