// A widget is one full-screen state of the program: the splash screen, the
// loading screen, the menu background, a level. Constructing one while the
// application object exists hands it to the application object, which owns
// it until shutdown; only the focused widget is drawn and stepped each
// frame. Without an application object (headless play, tools) the widget
// belongs to whoever made it and is driven by its owner.
#pragma once

#include <string>

namespace vok {

class cWidget {
public:
    // Appends the widget to the application's list when there is one.
    explicit cWidget(const std::string& name);
    virtual ~cWidget();
    cWidget(const cWidget&) = delete;
    cWidget& operator=(const cWidget&) = delete;

    // Draws the widget's scene; called every frame, also while paused.
    virtual void Render() {}
    // The fixed 30 Hz step, at most once per frame.
    virtual void Tick() {}
    // The per-frame step with the last frame's duration.
    virtual void Update(float /*seconds*/) {}
    virtual const std::string& GetName() const { return m_Name; }
    virtual void OnFocus() {}
    virtual void OnFocusLost() {}
    // An input event that neither the console nor the GUI took.
    virtual void OnInput(int /*kind*/, int /*code*/) {}

private:
    std::string m_Name;
};

}  // namespace vok
