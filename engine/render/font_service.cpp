// The font manager and the text renderer as services of the application.
#include "engine/core/console.h"
#include "engine/core/game.h"
#include "engine/core/logfile.h"
#include "engine/render/font.h"
#include "engine/render/text.h"
#include "engine/render/text_console.h"

namespace vok {

void RegisterFontService() {
    // Each service gets a start hook and a stop hook. This start hook makes a text renderer only
    // when none exists, so a repeated start keeps the current one.
    SetServiceHooks(e_svcTextRenderer, {[] {
                                            if (g_Game && !g_Game->m_TextRenderer)
                                                g_Game->m_TextRenderer = new cTextRenderer;
                                        },
                                        [] {
                                            if (!g_Game) return;
                                            delete g_Game->m_TextRenderer;
                                            // Resetting to null lets a later start hook build a
                                            // new renderer instead of keeping a deleted pointer.
                                            g_Game->m_TextRenderer = nullptr;
                                        }});
    SetServiceHooks(e_svcFonts, {[] {
                                     CreateFontManager();
                                     BindFontScriptNames();
                                     InstallConsoleDraw();
                                 },
                                 [] {
                                     // The stop hook clears the console's draw hook before
                                     // destroying the fonts, which reverses the start order: there
                                     // the fonts exist before the console draw is installed.
                                     if (cConsole* console = g_Log ? g_Log->Console() : nullptr)
                                         console->SetDrawHook(nullptr);
                                     DestroyFontManager();
                                 }});
}

}  // namespace vok
