/*
 * Shows a script-built sequence of splash pictures. The constructor loads the splash folder's
 * textures and calls the script's FillSplash with the widget, which sets the back colour and adds
 * nodes, each with a duration and its images. Update counts down the current node, fades it out
 * over its last half second and fades the next one in, and calls the end callback once after the
 * last node. Render clears to the back colour and draws the current node's images with the fade as
 * their alpha.
 */
#include "game/app/splash.h"

#include <utility>

extern "C" {
#include <lua.h>
}

#include <luabind/luabind.hpp>

#include "engine/base/log.h"
#include "engine/core/game.h"
#include "engine/files/filesystem.h"
#include "engine/render/render.h"
#include "engine/render/text.h"
#include "engine/render/texture.h"
#include "engine/script/script.h"

namespace {

const char kSplashFolder[] = "{StaticPath}/texture/splash/";

int FindTexture(const std::string& name) {
    vok::cTextureManager* textures = vok::GetTextures();
    // 0 means no texture manager or no such texture; LoadPictures uses it as "not loaded yet".
    return textures ? textures->Find(name) : 0;
}

}  // namespace

void cSplashWidget::cNode::AddImage(const std::string& texture, float x, float y, float width, float height) {
    m_Textures.push_back(FindTexture(texture));
    m_Rects.push_back({x, y, width, height});
}

cSplashWidget::cSplashWidget(EndFunction end, BackColorFunction backColor, const std::string& script)
    : vok::cWidget("splash"), m_End(std::move(end)), m_BackColor(std::move(backColor)) {
    m_Fade.rate = 2;
    m_Fade.Reset(0);
    // An empty script adds no nodes, so the first Update calls the end callback.
    if (!script.empty()) {
        LoadPictures();
        RunScript(script);
    }
    // The first node fades in from 0.
    m_Fade.SetTarget(1);
}

void cSplashWidget::LoadPictures() {
    if (!vok::GetTextures()) return;
    vok::cFileSystem files;
    for (vok::filename f = files.GetFirst(kSplashFolder); !f.empty(); f = files.GetNext()) {
        const std::string name = f.file_ext();
        // Skips the "." and ".." entries and subfolders.
        if (name == "." || name == ".." || files.IsFolder(f)) continue;
        // Loads only textures that are not loaded already.
        if (FindTexture(f.file()) == 0) vok::LoadTexture(f.path());
    }
}

void cSplashWidget::RunScript(const std::string& script) {
    vok::cScript* host = vok::GetScript();
    // Without a script host, or when the file does not load, the splash has no nodes and ends on
    // the first Update.
    if (!host || !host->LoadFile(script)) return;
    host->PushFunction("FillSplash");
    // The widget is the single argument to FillSplash, which fills it through the bound
    // SetBackColor and AddNode.
    host->push_pointer(this);
    host->Call(1);
    host->Pop();
}

void cSplashWidget::SetBackColor(float r, float g, float b) {
    m_Back[0] = r, m_Back[1] = g, m_Back[2] = b;
    // Passes the colour on to the owner's callback as well.
    if (m_BackColor) m_BackColor(r, g, b);
}

cSplashWidget::cNode* cSplashWidget::AddNode(float seconds) {
    m_Nodes.emplace_back(seconds);
    return &m_Nodes.back();
}

void cSplashWidget::Update(float seconds) {
    // Past the last node, m_Ended makes sure the end callback runs only once.
    if (m_Current >= static_cast<int>(m_Nodes.size())) {
        if (!m_Ended && m_End) {
            m_Ended = true;
            m_End();
        }
        return;
    }
    m_Fade.Advance(seconds);
    cNode& node = m_Nodes[m_Current];
    node.m_TimeLeft -= seconds;
    // Half a second before the node ends, the fade turns towards 0, and m_Fading keeps it from
    // being set again.
    if (!m_Fading && node.m_TimeLeft <= 0.5f) {
        m_Fade.SetTarget(0);
        m_Fading = true;
    }
    // The next node starts at once and fades back in. Time left over beyond 0 is not carried into
    // the next node.
    if (node.m_TimeLeft <= 0) {
        ++m_Current;
        m_Fade.SetTarget(1);
        m_Fading = false;
    }
}

void cSplashWidget::Render() {
    vok::cRender* render = vok::theRender;
    if (!render || !render->IsCreated()) return;
    render->SetClearColor(m_Back[0], m_Back[1], m_Back[2], 1);
    render->Clear(vok::e_ClearColor | vok::e_ClearDepth);
    if (m_Current < static_cast<int>(m_Nodes.size())) DrawNode(m_Nodes[m_Current]);
}

void cSplashWidget::DrawNode(const cNode& node) {
    vok::cTextRenderer* text = vok::g_Game ? vok::g_Game->m_TextRenderer : nullptr;
    if (!text) return;
    const vok::sFrameHooks& hooks = vok::g_Game->m_Hooks;
    // The overlay is 800 by 600, the space in which the nodes' rectangles are given.
    if (hooks.beginOverlay) hooks.beginOverlay(800, 600);
    vok::theRender->SetBlend(vok::e_BlendSrcAlpha, vok::e_BlendInvSrcAlpha);
    // The fade becomes an alpha byte: a fade of 0.5 gives 127.
    const uint32_t alpha = static_cast<uint32_t>(m_Fade.current * 255.f) & 0xFF;
    text->Reset();
    for (size_t i = 0; i < node.m_Textures.size(); ++i) {
        const sRect& r = node.m_Rects[i];
        // White with the fade's alpha in the top byte, so 127 gives 0x7FFFFFFF.
        text->AddQuad(node.m_Textures[i], {0, 0, 1, 1}, alpha << 24 | 0xFFFFFF, {r.x, r.y, r.width, r.height});
    }
    text->Flush();
    if (hooks.endOverlay) hooks.endOverlay();
}

bool RegisterSplashScriptNames() {
    vok::cScript* script = vok::GetScript();
    if (!script) return false;
    using luabind::class_;
    // cWidget is registered as well so that cSplashWidget can name it as its base; returns false
    // when there is no script host.
    luabind::module(script->GetState())[class_<vok::cWidget>("cWidget"),
                                        class_<cSplashWidget, vok::cWidget>("cSplashWidget")
                                            .def("SetBackColor", &cSplashWidget::SetBackColor)
                                            .def("AddNode", &cSplashWidget::AddNode),
                                        class_<cSplashWidget::cNode>("cNode").def("AddImage",
                                                                                  &cSplashWidget::cNode::AddImage)];
    return true;
}
