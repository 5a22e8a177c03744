// Process entry: keep a single instance, build the application object, make
// the window, run the loop, and take everything down again in reverse.
//
// "--simulate" runs one level headless (game/level/simulate.h). Other
// unknown options (--level, --start-level and the like) are left for the
// parts of the game that read them.
#include <SDL.h>

#include <functional>
#include <memory>

#include "engine/core/game.h"
#include "engine/core/instance.h"
#include "engine/core/log.h"
#include "engine/core/sdlpump.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input.h"
#include "engine/render/font.h"
#include "engine/render/texture.h"
#include "engine/script/script.h"
#include "engine/sound/soundmanager.h"
#include "game/app/kolbax.h"
#include "game/level/simulate.h"

namespace {

// The steps of start-up and shutdown that other parts of the game provide.
// An empty step is skipped.
struct sStartupSteps {
    std::function<void(vok::sBufferFormat&)> formatDialog;  // "-format": edit the buffer format
    std::function<void(const char*)> systemReport;          // system information for some sections
    std::function<bool()> createWindow;                     // window and device; false ends with code 1
    std::function<void()> destroyWindow;
    std::function<vok::cGame::MessageHandler()> editorLink;  // handler of the level-editor message
    std::function<float()> getGamma;
    std::function<void(float)> setGamma;
    std::function<void()> createApplication;  // construct the game application and Init it
    std::function<void()> destroyApplication;
};

// Interim window until the render device brings its own window and context:
// a plain black window so that the program shows something and the loop has
// a window to take events from.
SDL_Window* g_InterimWindow = nullptr;

void PresentInterim() {
    if (SDL_Surface* surface = SDL_GetWindowSurface(g_InterimWindow)) {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        SDL_UpdateWindowSurface(g_InterimWindow);
    }
    // Stands in for the vertical sync the device will wait on.
    SDL_Delay(16);
}

bool CreateInterimWindow() {
    g_InterimWindow = SDL_CreateWindow(vok::g_Game->m_Title.c_str(), SDL_WINDOWPOS_CENTERED,
                                       SDL_WINDOWPOS_CENTERED, static_cast<int>(vok::g_Game->m_Width),
                                       static_cast<int>(vok::g_Game->m_Height), SDL_WINDOW_SHOWN);
    if (!g_InterimWindow) {
        LogError("cGame", "CreateWindow... Failed: %s\n", SDL_GetError());
        return false;
    }
    SDL_SetWindowMaximumSize(g_InterimWindow, 2048, 2048);
    vok::SetInputWindow(g_InterimWindow);
    vok::g_Game->m_Hooks.swap = PresentInterim;
    vok::g_Game->m_Hooks.setTitle = [](const std::string& title) {
        SDL_SetWindowTitle(g_InterimWindow, title.c_str());
    };
    return true;
}

void DestroyInterimWindow() {
    if (!g_InterimWindow) return;
    vok::g_Game->m_Hooks.swap = nullptr;
    vok::g_Game->m_Hooks.setTitle = nullptr;
    SDL_DestroyWindow(g_InterimWindow);
    g_InterimWindow = nullptr;
}

// The engine services in their order of creation.
void RegisterServices() {
    vok::RegisterTextureService();
    vok::RegisterSoundService();
    vok::RegisterFontService();
    vok::SetServiceHooks(vok::e_svcScript, {[] { vok::CreateScript(); }, [] { vok::DestroyScript(); }});
    vok::SetServiceHooks(vok::e_svcInput, {[] {
                                               vok::CreateInput();
                                               vok::SetSdlEventHook(vok::OnSystemEvent);
                                               vok::g_Game->m_Hooks.poll = [](vok::cInputEvents* events) {
                                                   if (vok::g_Input) vok::g_Input->Poll(events);
                                               };
                                               vok::g_Game->m_Hooks.cursor = [](int& x, int& y) {
                                                   vok::GetCursorPosition(&x, &y);
                                                   return true;
                                               };
                                           },
                                           [] {
                                               vok::g_Game->m_Hooks.poll = nullptr;
                                               vok::g_Game->m_Hooks.cursor = nullptr;
                                               vok::SetSdlEventHook(nullptr);
                                               vok::DestroyInput();
                                           }});
}

sStartupSteps MakeSteps() {
    sStartupSteps steps;
    steps.createWindow = CreateInterimWindow;
    steps.destroyWindow = DestroyInterimWindow;
    steps.createApplication = CreateKolbax;
    steps.destroyApplication = DestroyKolbax;
    return steps;
}

template <typename F, typename... A>
void Call(const F& step, A&&... args) {
    if (step) step(std::forward<A>(args)...);
}

}  // namespace

int main(int argc, char** argv) {
    // The headless simulator takes no instance lock, opens no window and
    // touches none of the user's folders.
    if (vok::CommandLineContains(argc, argv, "--simulate")) return SimulateMain(argc, argv);

    vok::cInstanceLock instance;
    if (!instance.Acquire()) return 0;

    RegisterServices();
    SetKolbaxCommandLine(argc, argv);  // --level THEME INDEX, --level-time SECONDS, --autoplay
    const sStartupSteps steps = MakeSteps();
    vok::sGameDesc desc;
    if (vok::CommandLineContains(argc, argv, "-format")) Call(steps.formatDialog, desc.format);

    auto game = std::make_unique<vok::cGame>(desc);
    Call(steps.systemReport, "cpu os video");
    if (!steps.createWindow || !steps.createWindow()) return 1;  // the game goes down with `game`

    if (steps.editorLink)
        game->AddMessageHandler(vok::RegisterWindowMessage("vok15_qd30_to_kx2"), steps.editorLink());
    Call(steps.systemReport, "render sound");
    const float gamma = steps.getGamma ? steps.getGamma() : 1.f;
    Call(steps.createApplication);

    const int code = game->Run();

    Call(steps.destroyApplication);
    Call(steps.setGamma, gamma);
    Call(steps.destroyWindow);
    game.reset();
    return code;
}
