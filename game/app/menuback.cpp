/*
 * Draws the menu backdrop. Update advances a wrapping scroll offset. Render clears the screen,
 * then draws the named picture as one tinted quad across an 800 x 600 overlay, sampled from the
 * scrolled position.
 */
#include "game/app/menuback.h"

#include <cmath>

#include "engine/core/game.h"
#include "engine/render/render.h"
#include "engine/render/text.h"
#include "engine/render/texture.h"

namespace {

constexpr float kScrollSpeed = 0.01f;   // picture heights per second
constexpr uint32_t kVeil = 0xFF8C9CC8;  // the picture's tint (ARGB)

}  // namespace

cMenuBackWidget::cMenuBackWidget(const std::string& picture) : vok::cWidget("menu"), m_Picture(picture) {}

// fmod keeps the offset in [0, 1); at 0.01 per second it returns to 0 after 100 seconds.
void cMenuBackWidget::Update(float seconds) { m_Scroll = std::fmod(m_Scroll + seconds * kScrollSpeed, 1.f); }

void cMenuBackWidget::Render() {
    vok::cRender* render = vok::theRender;
    if (!render || !render->IsCreated()) return;
    render->SetClearColor(0.05f, 0.08f, 0.16f, 1);
    render->Clear(vok::e_ClearColor | vok::e_ClearDepth);
    vok::cTextRenderer* text = vok::g_Game ? vok::g_Game->m_TextRenderer : nullptr;
    vok::cTextureManager* textures = vok::GetTextures();
    const int texture = textures ? textures->Find(m_Picture) : 0;
    // The clear above still happens when there is no text renderer or the picture is not found
    // (Find gives 0); only the picture is skipped.
    if (!text || texture == 0) return;
    const vok::sFrameHooks& hooks = vok::g_Game->m_Hooks;
    // Both hooks are optional. The quad below fills the same 800 x 600 area.
    if (hooks.beginOverlay) hooks.beginOverlay(800, 600);
    render->SetBlend(vok::e_BlendSrcAlpha, vok::e_BlendInvSrcAlpha);
    text->Reset();
    text->AddQuad(texture, {0, m_Scroll, 1, 0.75f}, kVeil, {0, 0, 800, 600});
    text->Flush();
    if (hooks.endOverlay) hooks.endOverlay();
}
