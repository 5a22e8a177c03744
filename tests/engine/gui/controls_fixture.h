// A GUI manager with one shown, active window whose function writes down
// what it hears, a text renderer that collects the quads the controls draw
// (no device needed), and a clipboard kept in a string.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/gui/controls.h"
#include "engine/render/text.h"
#include "support/guiprobe.h"

namespace testsupport {

struct ControlsFixture : ::testing::Test {
    void SetUp() override {
        vok::CreateGUI(800, 600);
        vok::sGUIHost host;
        host.textRenderer = [this] { return &renderer; };
        host.getClipboard = [this] { return clipboard; };
        host.setClipboard = [this](const std::string& text) { clipboard = text; };
        Gui().SetHost(std::move(host));
        window = Gui().AddWindow(
            std::make_unique<cProbeWF>(&seen, std::vector<int>{vok::e_wndPaint, vok::e_wndTimer}));
        window->SetName("wnd");
        window->SetActive(true);
        Gui().ShowWindow("wnd");
        seen.clear();
    }
    void TearDown() override { vok::DestroyGUI(); }
    vok::cGUI& Gui() { return *vok::GetGUI(); }

    // Delivers what was posted.
    void Deliver() { Gui().Tick(1.f / 30); }
    // Input through the manager, as the engine gives it, then delivered.
    void MouseTo(int x, int y) {
        Gui().OnMouseMove(x, 600 - y);  // client pixels, y down
        Deliver();
    }
    void Press(int x, int y) {
        MouseTo(x, y);
        Gui().OnMouseButton(false, 0, x, 600 - y);
        Deliver();
    }
    void Release(int x, int y) {
        Gui().OnMouseButton(true, 0, x, 600 - y);
        Deliver();
    }
    void Click(int x, int y) {
        Press(x, y);
        Release(x, y);
    }
    void Type(const std::string& text) {
        for (const char c : text) Gui().OnChar(static_cast<unsigned char>(c));
        Deliver();
    }
    // The notifications (messages from 0x1000 up) the window heard, in order.
    std::vector<sSeen> Notes() const {
        std::vector<sSeen> out;
        for (const sSeen& s : seen)
            if (s.message >= 0x1000) out.push_back(s);
        return out;
    }
    // Draws one control into a fresh batch; the quads it made.
    struct sQuad {
        vok::sRect rect, uv;
        uint32_t color;
        int texture;
    };
    std::vector<sQuad> Draw(vok::cCtrl& control) {
        renderer.Reset();
        control.Render();
        std::vector<sQuad> quads;
        for (unsigned e = 0; e < renderer.EntryCount(); ++e) {
            const auto& entry = renderer.Entry(e);
            for (unsigned v = entry.first; v + 6 <= entry.first + entry.count; v += 6) {
                const vok::sTextVertex* q = renderer.Vertices() + v;
                quads.push_back({{q[0].x, q[0].y, q[5].x - q[0].x, q[5].y - q[0].y},
                                 {q[0].u, q[0].v, q[5].u - q[0].u, q[5].v - q[0].v},
                                 q[0].color,
                                 entry.texture});
            }
        }
        return quads;
    }

    vok::cTextRenderer renderer;
    std::string clipboard;
    vok::cWindow* window = nullptr;
    std::vector<sSeen> seen;
};

}  // namespace testsupport
