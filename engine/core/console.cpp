/*
 * Keeps the console's printed lines, input line, history and slide state, and answers the frame's
 * key, character and render calls. Print builds the line list that RowLine maps onto screen rows;
 * OnKey and OnChar edit the input and move the history and scroll positions; Enter hands the line
 * to the run hook and records it. Render must run every frame, since only Slide moves the height
 * and recomputes the visible row count that scrolling and RowLine rely on.
 */
#include "engine/core/console.h"

#include "engine/files/file.h"

#include <algorithm>

namespace vok {

cConsole::cConsole(float width, float screenHeight, float maxHeight, const std::string& historyFile)
    : m_Width(width), m_ScreenHeight(screenHeight), m_MaxHeight(maxHeight) {
    LoadHistory(historyFile);
}

void cConsole::LoadHistory(const std::string& file) {
    std::string text;
    if (LoadText(file, &text) == 0) {
        // Text mode has already turned CR LF into LF.
        size_t start = 0;
        // Lines are split on LF and empty ones skipped, so "a\n\nb\n" gives the history {a, b};
        // the <= test lets a last line without a line end through.
        while (start <= text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            if (end > start) m_Commands.push_back(text.substr(start, end - start));
            start = end + 1;
        }
    }
    // An index one past the newest command shows no entry, so the first HistoryUp shows the
    // newest.
    m_HistoryIndex = static_cast<int>(m_Commands.size());
}

void cConsole::Print(const std::string& text) {
    // The open line was shown as the last line; it is rebuilt below.
    if (!m_Lines.empty() && !m_Unfinished.empty()) m_Lines.pop_back();
    for (const char c : text) {
        if (c == '\n' || c == '\r') {
            m_Lines.push_back(m_Unfinished);
            m_Unfinished.clear();
        } else {
            m_Unfinished += c;
        }
    }
    if (!m_Unfinished.empty()) m_Lines.push_back(m_Unfinished);
    m_LineCount = static_cast<int>(m_Lines.size());
    // Each print snaps the view back to the newest line.
    m_ScrollPos = m_LineCount;
}

void cConsole::Toggle() {
    // A slide in progress turns around; otherwise a closed console opens and a fully open one
    // closes, at twice the full height per second, so half a second end to end.
    if (m_Speed != 0.f)
        m_Speed = -m_Speed;
    else if (m_Height <= 0.f)
        m_Speed = 2.f * m_MaxHeight;
    else if (m_Height >= m_MaxHeight)
        m_Speed = -2.f * m_MaxHeight;
}

bool cConsole::OnKey(int scanCode) {
    if (scanCode == e_KeyToggle) {
        Toggle();
        return true;
    }
    if (IsClosed()) return false;
    // Any key sets the repeat timer to -0.5, so held keys start repeating about half a second
    // after the press.
    m_RepeatTimer = -0.5f;
    HandleOpenKey(scanCode);
    return true;
}

void cConsole::HandleOpenKey(int scanCode) {
    const int length = static_cast<int>(m_Input.size());
    switch (scanCode) {
        case e_KeyHome:
            m_Cursor = 0;
            break;
        case e_KeyEnd:
            m_Cursor = length;
            break;
        case e_KeyLeft:
            m_Cursor = std::max(0, m_Cursor - 1);
            break;
        case e_KeyRight:
            m_Cursor = std::min(length, m_Cursor + 1);
            break;
        case e_KeyDelete:
            // Delete removes the character under the cursor; typed characters arrive through
            // OnChar instead.
            if (m_Cursor < length) m_Input.erase(static_cast<size_t>(m_Cursor), 1);
            break;
        case e_KeyUp:
            HistoryUp();
            break;
        case e_KeyDown:
            HistoryDown();
            break;
        case e_KeyPageUp:
            PageUp();
            break;
        case e_KeyPageDown:
            PageDown();
            break;
        default:
            break;
    }
}

void cConsole::HistoryUp() {
    if (m_HistoryIndex > 0) --m_HistoryIndex;
    if (m_HistoryIndex < static_cast<int>(m_Commands.size()))
        m_Input = m_Commands[static_cast<size_t>(m_HistoryIndex)];
    m_Cursor = static_cast<int>(m_Input.size());
}

void cConsole::HistoryDown() {
    const int count = static_cast<int>(m_Commands.size());
    if (m_HistoryIndex < count) ++m_HistoryIndex;
    // Stepping past the newest command leaves an empty input.
    m_Input = m_HistoryIndex < count ? m_Commands[static_cast<size_t>(m_HistoryIndex)] : std::string();
    m_Cursor = static_cast<int>(m_Input.size());
}

void cConsole::PageUp() {
    if (ControlHeld()) {
        m_ScrollPos = std::min(m_VisibleLines - 1, m_LineCount);
        return;
    }
    --m_ScrollPos;
    if (m_ScrollPos < m_VisibleLines - 1) m_ScrollPos = m_VisibleLines - 1;
    if (m_ScrollPos > m_LineCount) m_ScrollPos = m_LineCount;
    if (m_ScrollPos < 0) m_ScrollPos = 0;
}

void cConsole::PageDown() {
    if (ControlHeld())
        m_ScrollPos = m_LineCount;
    else
        m_ScrollPos = std::min(m_ScrollPos + 1, m_LineCount);
}

bool cConsole::OnChar(int character) {
    if (IsClosed()) return false;
    switch (character) {
        case 8:
            if (m_Cursor > 0) m_Input.erase(static_cast<size_t>(--m_Cursor), 1);
            break;
        case 9:
            Complete();
            break;
        case 10:
        case 13:
            Enter();
            break;
        case '`':
        case '~':
            break;
        default:
            // Code page text: everything from the blank up is printable except DEL.
            if (character >= 32 && character <= 255 && character != 127) {
                m_Input.insert(m_Input.begin() + m_Cursor, static_cast<char>(character));
                ++m_Cursor;
            }
            break;
    }
    // Every character counts as consumed while the console is open, ignored ones included.
    return true;
}

void cConsole::Complete() {
    for (auto it = m_Commands.rbegin(); it != m_Commands.rend(); ++it) {
        // The newest command that starts with the input wins; an empty input takes the newest
        // command, and no match leaves the input as it was.
        if (it->compare(0, m_Input.size(), m_Input) == 0) {
            m_Input = *it;
            m_Cursor = static_cast<int>(m_Input.size());
            return;
        }
    }
}

void cConsole::Enter() {
    const std::string line = m_Input;
    // The hook sees empty lines too and its result is ignored; a line equal to the last stored
    // command is not stored twice.
    if (m_Run) m_Run(line);
    if (!line.empty() && (m_Commands.empty() || m_Commands.back() != line)) m_Commands.push_back(line);
    m_HistoryIndex = static_cast<int>(m_Commands.size());
    m_Input.clear();
    m_Cursor = 0;
}

void cConsole::Slide(float seconds) {
    if (m_Speed != 0.f) {
        m_Height += m_Speed * seconds;
        if (m_Height <= 0.f) {
            m_Height = 0.f;
            m_Speed = 0.f;
        } else if (m_Height >= m_MaxHeight) {
            m_Height = m_MaxHeight;
            m_Speed = 0.f;
        }
    }
    // Recomputed from the height every frame: e.g. 300 / 12 gives 25 rows, row 0 being the prompt.
    m_VisibleLines = static_cast<int>(m_Height / kRowHeight);
}

void cConsole::RepeatKeys(float seconds) {
    m_RepeatTimer += seconds;
    // Once the timer passes 0.02 s, each held navigation or Delete key acts once and the timer
    // restarts.
    if (m_RepeatTimer <= 0.02f) return;
    for (const int key : {e_KeyPageUp, e_KeyPageDown, e_KeyDelete, e_KeyLeft, e_KeyRight})
        if (Held(key)) HandleOpenKey(key);
    m_RepeatTimer = 0.f;
}

bool cConsole::Render(float seconds) {
    Slide(seconds);
    // Slide runs first so a closing console still animates down to zero.
    if (IsClosed()) return false;
    RepeatKeys(seconds);
    // The background offsets wrap to 0 after passing 1; U cycles in 100 s, V in 200 s.
    m_ScrollU += seconds / 100.f;
    if (m_ScrollU > 1.f) m_ScrollU = 0.f;
    m_ScrollV += seconds / 200.f;
    if (m_ScrollV > 1.f) m_ScrollV = 0.f;
    if (!m_Draw) return false;
    m_Draw(*this);
    return true;
}

int cConsole::RowLine(int row) const {
    // Rows above the prompt while the console fits; never above the first line.
    if (row < 1 || row >= m_VisibleLines) return -1;
    const int line = m_ScrollPos - row;
    return line >= 0 && line < m_LineCount ? line : -1;
}

}  // namespace vok
