/*
 * Edit fields that turn window messages into changes to one line of text. In cEditCtrl, characters
 * from e_wndChar go through Type, which routes control codes to select-all, backspace, clipboard
 * and Enter, and appends every other typable code. Mouse press, move and release set the selection
 * start through CharacterAt. The text is reached only through the virtual GetText and SetText, so
 * cEditSysCtrl keeps it in its label and the base keeps none; each edit that changes it posts
 * e_ntfTextChanged through Changed. cEditSysCtrl fits the label inside its frame's border, maps
 * mouse x to character boundaries with PenAt, and draws frame, selection, text and caret in that
 * order.
 */
#include "engine/gui/ctrl_edit.h"

#include <algorithm>
#include <cmath>

#include "engine/gui/ctrl_image.h"
#include "engine/gui/gui.h"

namespace vok {

namespace {

// The console key types these two; the other two have no glyphs in the
// game's sheets.
constexpr int kBlocked[] = {96, 126, 168, 184};

}  // namespace

// ---------------------------------------------------------------------------
// cEditCtrl

bool cEditCtrl::IsTypable(int code) {
    // The range check comes first, so control codes never reach the block list.
    if (code < 32 || code > 255) return false;
    return std::find(std::begin(kBlocked), std::end(kBlocked), code) == std::end(kBlocked);
}

void cEditCtrl::SetText(const std::string&) {}

const std::string& cEditCtrl::GetText() const {
    static const std::string kEmpty;
    return kEmpty;
}

void cEditCtrl::SetMaxLength(int length) { m_MaxLength = std::max(length, 0); }

int cEditCtrl::GetSelectionStart() const {
    const int length = static_cast<int>(GetText().size());
    // A start of -1, or one past the end after the text has shrunk, reads as the length, meaning
    // nothing is selected: with "abc" and a stored start of 5 this gives 3.
    return m_SelectionStart >= 0 && m_SelectionStart < length ? m_SelectionStart : length;
}

// A start beyond the end is stored as given; GetSelectionStart later reads it as no selection.
void cEditCtrl::SetSelectionStart(int from) { m_SelectionStart = std::max(from, 0); }

int cEditCtrl::Message(int message, int p1, int p2) {
    switch (message) {
        case e_wndChar:
            Type(p1);
            break;
        case e_ctrlKillFocus:
            // Losing the focus drops both the selection and any drag before telling the window.
            m_SelectionStart = m_DragFrom = -1;
            PostToWindow(e_ntfEditEnd, 0);
            break;
        case e_wndLButtonDown:
            m_DragFrom = CharacterAt(PositionX(p2));
            // A press only records where it began; the selection appears once a move crosses a
            // boundary.
            m_SelectionStart = -1;
            break;
        case e_wndMouseMove:
            // The mouse has to cross a character boundary: a click that
            // trembles selects nothing.
            if (m_DragFrom >= 0) {
                const int at = CharacterAt(PositionX(p2));
                // The selection always runs to the end, so it starts at the earlier of the two
                // boundaries: pressed at 4 and dragged to 2 gives a start of 2.
                if (at != m_DragFrom) SetSelectionStart(std::min(m_DragFrom, at));
            }
            break;
        case e_wndLButtonUp:
            m_DragFrom = -1;
            break;
        default:
            break;
    }
    return 0;
}

void cEditCtrl::Type(int code) {
    // The edit keys are all below 32, so they have to be handled before IsTypable would drop them.
    switch (code) {
        case e_edkBackspace:
            return Backspace();
        case e_edkEnter:
            return PostToWindow(e_ctrlKillFocus, 0);
        case e_edkSelectAll:
            return SetSelectionStart(0);
        case e_edkCopy:
            return Copy();
        case e_edkCut:
            return Cut();
        case e_edkPaste:
            return Paste();
        default:
            break;
    }
    if (!IsTypable(code)) return;
    const bool removed = DeleteSelection();
    // A selection that held nothing (all of an empty text) ends here too,
    // or it would take in the letter typed now.
    m_SelectionStart = -1;
    // The length is checked after the selection is gone: with a maximum of 3, "abc" selected from
    // 1 becomes "a" and then "ax".
    if (static_cast<int>(GetText().size()) < m_MaxLength) {
        SetText(GetText() + static_cast<char>(code));
    } else if (!removed) {
        // A full field with no selection changes nothing, so nothing is posted.
        return;
    }
    Changed();
}

void cEditCtrl::Changed() const { PostToWindow(e_ntfTextChanged, 0); }

void cEditCtrl::Backspace() {
    // Removing a selection counts as the whole backspace.
    if (DeleteSelection()) return Changed();
    const std::string& text = GetText();
    if (text.empty()) return;
    SetText(text.substr(0, text.size() - 1));
    Changed();
}

bool cEditCtrl::DeleteSelection() {
    if (!HasSelection()) return false;
    SetText(GetText().substr(0, static_cast<size_t>(GetSelectionStart())));
    m_SelectionStart = -1;
    return true;
}

void cEditCtrl::Copy() const {
    // Without a manager there is no clipboard, and nothing is copied.
    if (HasSelection() && GetManager()) GetManager()->SetClipboardText(GetSelectedText());
}

void cEditCtrl::Cut() {
    if (!HasSelection()) return;
    // The copy must come first, because GetSelectedText reads the part DeleteSelection removes.
    Copy();
    DeleteSelection();
    Changed();
}

// Line breaks, tabs and characters the field would not take are left out;
// what does not fit is cut off.
void cEditCtrl::Paste() {
    const std::string clip = GetManager() ? GetManager()->GetClipboardText() : std::string();
    std::string text = GetText().substr(0, static_cast<size_t>(GetSelectionStart()));
    // The kept prefix is the whole text when there is no selection; otherwise it is shorter, which
    // marks the selection as removed.
    const bool removed = text.size() != GetText().size();
    size_t added = 0;
    for (const char c : clip) {
        if (static_cast<int>(text.size()) >= m_MaxLength) break;
        // Going through unsigned char keeps bytes 128..255 as those codes rather than negative
        // ones.
        if (!IsTypable(static_cast<unsigned char>(c))) continue;
        text += c;
        ++added;
    }
    if (!removed && added == 0) return;
    m_SelectionStart = -1;
    SetText(text);
    Changed();
}

// ---------------------------------------------------------------------------
// cEditSysCtrl

cEditSysCtrl::cEditSysCtrl(const std::string& name)
    : cEditCtrl(name),
      m_Text(std::make_unique<cLabelSysCtrl>("")),
      m_Frame(std::make_unique<cFrameCtrl>("")) {
    m_Text->SetAlign(e_AlignLeft | e_AlignMiddle);
}

cEditSysCtrl::~cEditSysCtrl() = default;

void cEditSysCtrl::Layout() {
    const sRect& r = m_Frame->GetRect();
    const vec2 border = m_Frame->GetBorderSize();
    m_Text->SetPos(r.x + border.x, r.y + border.y);
    // The label is inset by the border on every side: a 200 x 32 frame with an 8 x 8 border gives
    // a 184 x 16 text area at x + 8, y + 8.
    m_Text->SetSize(r.width - 2 * border.x, r.height - 2 * border.y);
}

void cEditSysCtrl::SetPos(float x, float y, int element) {
    // The element goes on to the frame, so e_frmBorder in SetSize sets the frame's border before
    // the label is placed again.
    m_Frame->SetPos(x, y, element);
    Layout();
}

void cEditSysCtrl::SetSize(float width, float height, int element) {
    m_Frame->SetSize(width, height, element);
    Layout();
}

void cEditSysCtrl::SetTexture(const std::string& name, int element) {
    if (element & e_edtFont)
        m_Text->SetFontTextureId(FindTexture(name));
    else
        m_Frame->SetTexture(name);
}

float cEditSysCtrl::PenAt(size_t n) const {
    if (n == 0) return m_Text->GetTextRect().x;
    // Boundary n lies past the label's width of the first n characters plus one spacing; boundary
    // 0 is the text's left edge.
    return m_Text->GetTextRect().x + m_Text->TextWidth(n) + m_Text->GetSpacing();
}

int cEditSysCtrl::CharacterAt(float x) const {
    const size_t length = GetText().size();
    size_t best = 0;
    for (size_t n = 1; n <= length; ++n)
        if (std::fabs(PenAt(n) - x) < std::fabs(PenAt(best) - x)) best = n;
    return static_cast<int>(best);
}

void cEditSysCtrl::Render() {
    m_Frame->Render();
    cTextRenderer* renderer = GetManager() ? GetManager()->GetTextRenderer() : nullptr;
    const sRect& text = m_Text->GetTextRect();
    if (renderer && HasSelection()) {
        const float from = PenAt(static_cast<size_t>(GetSelectionStart())), to = CaretX();
        // The quad uses texture 0 over the full texture, from the selection's pen to the caret; it
        // is drawn before the text so that it lies behind it.
        renderer->AddQuad(0, {0, 0, 1, 1}, kSelectionColor, {from, text.y, to - from, text.height});
    }
    m_Text->Render();
    const bool focused = GetWindow() && GetWindow()->GetActiveControl() == this;
    // The caret shows only while this field is its window's active control and the manager's caret
    // flag is on.
    if (renderer && focused && GetManager()->GetCaret())
        renderer->DrawCaret(CaretX(), text.y, m_Text->GetFontTexture(), m_Text->GetCharWidth(),
                            m_Text->GetCharHeight(), m_Text->GetColor());
}

}  // namespace vok
