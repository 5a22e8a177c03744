// The drop-down console: every log line printed so far, a prompt that runs
// typed lines as script chunks, a command history (seeded from
// "{StaticPath}/conf/concom.txt", never written back), tab completion and
// scrolling. It slides down from the top edge of the 800 x 600 overlay.
//
// The frame feeds it DirectInput scan codes (OnKey) and character codes
// (OnChar); both return true when the console consumed the input. Render
// advances the slide animation every frame and draws through the drawing hook
// once the text renderer provides one.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vok {

class cConsole {
public:
    // Scan codes the console reacts to.
    enum eKey {
        e_KeyToggle = 0x29,
        e_KeyLeftControl = 0x1D,
        e_KeyRightControl = 0x9D,
        e_KeyHome = 0xC7,
        e_KeyUp = 0xC8,
        e_KeyPageUp = 0xC9,
        e_KeyLeft = 0xCB,
        e_KeyRight = 0xCD,
        e_KeyEnd = 0xCF,
        e_KeyDown = 0xD0,
        e_KeyPageDown = 0xD1,
        e_KeyDelete = 0xD3,
    };
    static constexpr float kRowHeight = 12.f;

    // Runs a typed line; the script host installs it.
    using RunHook = std::function<bool(const std::string& chunk)>;
    // Tells whether a key (scan code) is held down; the input layer installs it.
    using KeyStateHook = std::function<bool(int scanCode)>;
    // Draws the console; the text renderer installs it.
    using DrawHook = std::function<void(const cConsole&)>;

    // Reads the history from historyFile when it exists.
    cConsole(float width, float screenHeight, float maxHeight, const std::string& historyFile);

    // Appends formatted text; the last line stays open until a line end.
    void Print(const std::string& text);

    bool OnKey(int scanCode);
    bool OnChar(int character);
    // Advances the slide, the key repeat and the background scroll; returns
    // true when the console was drawn.
    bool Render(float seconds);

    void SetRunHook(RunHook hook) { m_Run = std::move(hook); }
    void SetKeyStateHook(KeyStateHook hook) { m_KeyHeld = std::move(hook); }
    void SetDrawHook(DrawHook hook) { m_Draw = std::move(hook); }

    bool IsClosed() const { return m_Height <= 0.f; }
    // The line shown in row `row` above the prompt (1 = just above it), or -1
    // when that row shows nothing.
    int RowLine(int row) const;

    // State read by the drawing code and the tests.
    const std::vector<std::string>& Lines() const { return m_Lines; }
    const std::vector<std::string>& Commands() const { return m_Commands; }
    const std::string& Input() const { return m_Input; }
    int Cursor() const { return m_Cursor; }
    int LineCount() const { return m_LineCount; }
    int VisibleLines() const { return m_VisibleLines; }
    int ScrollPos() const { return m_ScrollPos; }
    float Height() const { return m_Height; }
    float Speed() const { return m_Speed; }
    float MaxHeight() const { return m_MaxHeight; }
    float Width() const { return m_Width; }
    float ScreenHeight() const { return m_ScreenHeight; }
    float ScrollU() const { return m_ScrollU; }
    float ScrollV() const { return m_ScrollV; }

private:
    void LoadHistory(const std::string& file);
    void Toggle();
    void HandleOpenKey(int scanCode);
    void HistoryUp();
    void HistoryDown();
    void PageUp();
    void PageDown();
    void Complete();
    void Enter();
    void Slide(float seconds);
    void RepeatKeys(float seconds);
    bool Held(int scanCode) const { return m_KeyHeld && m_KeyHeld(scanCode); }
    bool ControlHeld() const { return Held(e_KeyLeftControl) || Held(e_KeyRightControl); }

    std::vector<std::string> m_Lines;
    std::string m_Unfinished;  // the open last line between prints
    int m_LineCount = 0;
    int m_VisibleLines = 0;
    int m_ScrollPos = 0;
    std::vector<std::string> m_Commands;
    int m_HistoryIndex = 0;
    std::string m_Input;
    int m_Cursor = 0;
    float m_Height = 0.f;
    float m_Speed = 0.f;
    float m_RepeatTimer = 0.f;
    float m_Width;
    float m_ScreenHeight;
    float m_MaxHeight;
    float m_ScrollU = 0.f;
    float m_ScrollV = 0.f;
    RunHook m_Run;
    KeyStateHook m_KeyHeld;
    DrawHook m_Draw;
};

}  // namespace vok
