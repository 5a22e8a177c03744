#include "engine/core/services.h"

#include "engine/bind/bind.h"
#include "engine/core/console.h"
#include "engine/core/game.h"
#include "engine/core/text_console.h"
#include "engine/render/font.h"
#include "engine/render/render.h"
#include "engine/render/text.h"
#include "engine/render/texture.h"
#include "engine/sound/soundmanager.h"

namespace vok {

void RegisterTextureService() {
    SetServiceHooks(e_svcTextures, {[] {
                                        CreateTextureManager();
                                        if (theRender)
                                            theRender->SetResetHooks(DeleteTargetContexts,
                                                                     CreateTargetContexts);
                                    },
                                    [] {
                                        if (theRender) theRender->SetResetHooks(nullptr, nullptr);
                                        DestroyTextureManager();
                                    }});
}

void RegisterSoundService() {
    sServiceHooks hooks;
    hooks.create = [] {
        CreateSoundManager();
        if (!g_Game) return;
        g_Game->m_Hooks.soundPause = [](bool pause) {
            if (!g_SoundManager) return;
            if (pause)
                g_SoundManager->PauseAll();
            else
                g_SoundManager->ResumeAll();
        };
    };
    hooks.destroy = [] {
        if (g_Game) g_Game->m_Hooks.soundPause = nullptr;
        DestroySoundManager();
    };
    SetServiceHooks(e_svcSound, std::move(hooks));
}

void RegisterFontService() {
    SetServiceHooks(e_svcTextRenderer, {[] {
                                            if (g_Game && !g_Game->m_TextRenderer)
                                                g_Game->m_TextRenderer = new cTextRenderer;
                                        },
                                        [] {
                                            if (!g_Game) return;
                                            delete g_Game->m_TextRenderer;
                                            g_Game->m_TextRenderer = nullptr;
                                        }});
    SetServiceHooks(e_svcFonts, {[] {
                                     CreateFontManager();
                                     BindFontScriptNames();
                                     InstallConsoleDraw();
                                 },
                                 [] {
                                     if (cConsole* console = g_Game ? g_Game->GetConsole() : nullptr)
                                         console->SetDrawHook(nullptr);
                                     DestroyFontManager();
                                 }});
}

}  // namespace vok
