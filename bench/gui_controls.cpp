// The cost of a GUI screen of 60 standard controls per frame: the 30 Hz
// tick (timers, posted messages, a mouse move over the controls) plus
// drawing them into the text renderer's batch. Headless: the quads are
// batched but not drawn. Offscreen: the batch is drawn by the render device
// at 800 x 600 and the frame presented.
//
//   build/bench/gui_controls_bench
#include <benchmark/benchmark.h>

#include <string>

#include "bench_device.h"
#include "engine/gui/controls.h"
#include "engine/render/render.h"
#include "engine/render/sdl_window.h"
#include "engine/render/text.h"

namespace {

using namespace vok;

// 10 buttons, 10 check boxes, 10 labels, 8 sliders, 6 edit fields, 6
// progress bars, 6 frames and 4 lists of 12 rows: a busy options screen.
void BuildScreen(cGUI& gui) {
    cWindow* w = gui.AddWindow();
    w->SetName("wndBench");
    w->SetActive(true);
    for (int i = 0; i < 6; ++i) {
        auto* f = w->Spawn<cFrameCtrl>("frm" + std::to_string(i));
        f->SetPos(10 + 130 * i, 10);
        f->SetSize(120, 580);
        f->SetSize(12, 12, cCtrl::e_frmBorder);
    }
    for (int i = 0; i < 10; ++i) {
        const float x = 20 + 75 * i;
        auto* b = w->Spawn<cButtonSysCtrl>("bt" + std::to_string(i));
        b->SetPos(x, 540);
        b->SetSize(70, 40);
        b->SetSize(10, 10, cCtrl::e_frmBorder);
        b->SetSizePrt(12, 12, 0);
        b->SetText("Button");
        auto* c = w->Spawn<cCheckBoxSysCtrl>("ch" + std::to_string(i));
        c->SetPos(x, 500);
        c->SetSize(70, 20);
        c->SetSizePrt(10, 10, 0);
        c->SetText("Check");
        auto* l = w->Spawn<cLabelSysCtrl>("lb" + std::to_string(i));
        l->SetPos(x, 470);
        l->SetSize(70, 20);
        l->SetSizePrt(10, 10, 0);
        l->SetText("Label text");
    }
    for (int i = 0; i < 8; ++i) {
        auto* s = w->Spawn<cSliderSysCtrl>("sl" + std::to_string(i));
        s->SetPos(20 + 95 * i, 430);
        s->SetSize(90, 12);
        s->SetSize(6, 6, cCtrl::e_frmBorder);
        s->SetSize(16, 16, cCtrl::e_sldImage);
        s->SetValue(10.f * i);
    }
    for (int i = 0; i < 6; ++i) {
        auto* e = w->Spawn<cEditSysCtrl>("ed" + std::to_string(i));
        e->SetPos(20 + 125 * i, 380);
        e->SetSize(120, 30);
        e->SetSize(6, 6, cCtrl::e_frmBorder);
        e->SetSizePrt(12, 12, 0);
        e->SetText("Player " + std::to_string(i));
        auto* p = w->Spawn<cProgressBarSysCtrl>("pb" + std::to_string(i));
        p->SetPos(20 + 125 * i, 350);
        p->SetSize(120, 12);
        p->SetValue(0.15f * i);
    }
    for (int i = 0; i < 4; ++i) {
        auto* l = w->Spawn<cListSysCtrl>("lst" + std::to_string(i));
        l->SetPos(20 + 190 * i, 30);
        l->SetSize(180, 300);
        l->SetSize(0, 30, cCtrl::e_lstItems);
        l->SetSize(6, 6, cCtrl::e_lstSelection | cCtrl::e_frmBorder);
        l->SetSizePrt(14, 14, 0);
        for (int k = 0; k < 12; ++k) l->InsertItem(k, "Row " + std::to_string(k), k);
        l->SelectItem(i, true, false);
    }
    gui.ShowWindow("wndBench");
}

// One frame's GUI work: a mouse move (over a button, then a list row), the
// tick, and the drawing.
void Frame(cGUI& gui, int frame) {
    gui.OnMouseMove(frame % 2 ? 50 : 100, frame % 2 ? 50 : 400);
    gui.Tick(1.f / 30);
    gui.Render();
}

// The quads of the screen's window alone (the cursor is a batch of its own).
int CountQuads(const cTextRenderer& tr) {
    GetGUI()->SendMessage(GetGUI()->FindWindow("wndBench"), e_wndPaint, 0, 0);
    unsigned vertices = 0;
    for (unsigned i = 0; i < tr.EntryCount(); ++i) vertices += tr.Entry(i).count;
    return static_cast<int>(vertices / 6);
}

void BM_ScreenOf60ControlsHeadless(benchmark::State& state) {
    CreateGUI(800, 600);
    cTextRenderer renderer;
    sGUIHost host;
    host.textRenderer = [&] { return &renderer; };
    GetGUI()->SetHost(host);
    BuildScreen(*GetGUI());
    int frame = 0;
    for (auto _ : state) Frame(*GetGUI(), frame++);
    state.counters["quads"] = CountQuads(renderer);
    state.counters["controls"] = static_cast<double>(GetGUI()->GetWindow("wndBench")->GetControlCount() - 1);
    DestroyGUI();
}
BENCHMARK(BM_ScreenOf60ControlsHeadless)->Unit(benchmark::kMicrosecond);

void BM_ScreenOf60ControlsOffscreen(benchmark::State& state) {
    cSdlWindow window;
    if (!OpenBenchDevice(window, state, "gui_controls_bench")) return;
    CreateGUI(800, 600);
    cTextRenderer renderer;
    sGUIHost host;
    host.textRenderer = [&] { return &renderer; };
    GetGUI()->SetHost(host);
    BuildScreen(*GetGUI());
    int frame = 0;
    for (auto _ : state) {
        if (theRender->Begin() != e_RenderOk) continue;
        theRender->SetClearColor(0.1f, 0.1f, 0.15f, 1);
        theRender->Clear(e_ClearColor | e_ClearDepth);
        // The overlay pass as the application opens it.
        theRender->SetTransform(e_TransformProjection, mat4::Ortho(0, 800, 0, 600, -10, 10));
        theRender->Disable(e_Culling | e_DepthTest | e_Lighting);
        theRender->SetTransform(e_TransformView, mat4());
        theRender->SetTransform(e_TransformWorld, mat4());
        theRender->SetVertexFormat(sVertexFormat::Overlay());
        Frame(*GetGUI(), frame++);
        theRender->SetVertexFormat(sVertexFormat());
        theRender->End();
        theRender->SwapBuffers();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["quads"] = CountQuads(renderer);
    DestroyGUI();
    DestroyBufferManager();
    theRender->Free();
    DestroyRender();
    window.Destroy();
}
BENCHMARK(BM_ScreenOf60ControlsOffscreen)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
