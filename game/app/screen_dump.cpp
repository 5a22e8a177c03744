/*
 * Refreshes the labels of the dump window on each paint message, before the base painter draws, so
 * the figures drawn are current. Each source is read only when it exists, and a missing label is
 * skipped by SetControlText.
 */
#include "game/app/screen_dump.h"

#include <cstdio>

#include "engine/core/game.h"
#include "engine/gui/gui.h"
#include "engine/render/render.h"
#include "game/app/screen_base.h"

int cDumpWF::Call(vok::cWindow* window, int message, int p1, int p2) {
    if (message == vok::e_wndPaint && window) {
        // snprintf cuts a text longer than 64 bytes instead of overrunning the buffer.
        char text[64];
        if (vok::g_Game) {
            std::snprintf(text, sizeof text, "%i", vok::g_Game->m_FPS);
            SetControlText(window, "fps", text);
            std::snprintf(text, sizeof text, "%.4f:%.4f", vok::g_Game->m_FrameTime,
                          vok::g_Game->m_AverageFrameTime);
            SetControlText(window, "timer", text);
        }
        if (vok::theRender) {
            const vok::sFrameStats& frame = vok::theRender->GetFrameStats();
            std::snprintf(text, sizeof text, "%i:%i", frame.primitives, frame.drawCalls);
            SetControlText(window, "poly", text);
        }
    }
    return vok::cWindowFunction::Call(window, message, p1, p2);
}
