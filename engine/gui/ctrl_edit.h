// An edit field: one line of text typed by the player (a player name, a
// highscore name). The caret sits at the end of the text: typed characters
// are appended, backspace takes the last one away. cEditCtrl holds the
// typing rules and keeps no text of its own; cEditSysCtrl keeps the text in
// a label inside a frame and draws the blinking caret (the GUI manager's
// caret flag) while it is its window's active control.
//
// Typing. Characters come as e_wndChar in the game's code page. Codes below
// 32 type nothing, nor do 96 and 126 (the console key) and 168 and 184; at
// the maximum length a character is dropped silently. Each change posts
// e_ntfTextChanged. Enter posts e_ctrlKillFocus to the window (the field
// stays active, the window decides); losing the focus posts e_ntfEditEnd.
//
// Selection and clipboard. A selection runs from a character to the end of
// the text, where the caret is: Ctrl+A selects everything, and dragging the
// mouse over the text selects from the character under it. A typed
// character or a paste replaces the selection, backspace removes it. Ctrl+C
// copies the selection to the system clipboard, Ctrl+X cuts it, Ctrl+V
// appends the clipboard's text (only typable characters, up to the maximum
// length). The control characters are those the keyboard types with Ctrl.
//
//   cEditSysCtrl* name = window->Spawn<cEditSysCtrl>("edName");
//   name->SetTexture("gui_edit", 0);                 // the frame
//   name->SetTexture("gui_font0", cCtrl::e_edtFont); // the glyphs
//   name->SetPos(300, 300); name->SetSize(200, 32);
//   name->SetSize(8, 8, cCtrl::e_frmBorder);
//   name->SetSizePrt(16, 16, -6); name->SetMaxLength(15);
#pragma once

#include <memory>
#include <string>

#include "engine/gui/ctrl.h"
#include "engine/gui/ctrl_frame.h"
#include "engine/gui/ctrl_label.h"

namespace vok {

// Control characters of the edit field (what Ctrl+letter types).
enum eEditKey : int {
    e_edkSelectAll = 1,  // Ctrl+A
    e_edkCopy = 3,       // Ctrl+C
    e_edkBackspace = 8,
    e_edkEnter = 13,
    e_edkPaste = 22,  // Ctrl+V
    e_edkCut = 24,    // Ctrl+X
};

class cEditCtrl : public cCtrl {
public:
    static constexpr int kDefaultMaxLength = 256;

    explicit cEditCtrl(const std::string& name) : cCtrl(name) {}

    int Message(int message, int p1, int p2) override;
    const char* GetTypeName() const override { return "cEditCtrl"; }
    // The keys reach the field (Tab, the arrows, the pad): with the key
    // focus it is the window's active control and takes the characters.
    bool TakesKeyFocus() const override { return true; }

    // The plain field keeps no text: SetText does nothing, GetText is empty.
    virtual void SetText(const std::string& text);
    virtual const std::string& GetText() const;
    // Below 0 counts as 0.
    virtual void SetMaxLength(int length);
    virtual int GetMaxLength() const { return m_MaxLength; }

    // The selection starts at this character and ends with the text; the
    // text's length when nothing is selected.
    int GetSelectionStart() const;
    bool HasSelection() const { return GetSelectionStart() < static_cast<int>(GetText().size()); }
    // From the character to the end (clamped); the length selects nothing.
    void SetSelectionStart(int from);
    std::string GetSelectedText() const { return GetText().substr(static_cast<size_t>(GetSelectionStart())); }

    // Whether the field takes a character code when typed or pasted.
    static bool IsTypable(int code);

protected:
    // The character boundary nearest to x (for selecting with the mouse);
    // the end of the text when the field has no geometry.
    virtual int CharacterAt(float /*x*/) const { return static_cast<int>(GetText().size()); }

private:
    void Type(int code);
    void Backspace();
    void Copy() const;
    void Cut();
    void Paste();
    // Removes the selection; true when there was one.
    bool DeleteSelection();
    void Changed() const;

    int m_MaxLength = kDefaultMaxLength;
    int m_SelectionStart = -1;  // -1: none
    int m_DragFrom = -1;        // the boundary the mouse was pressed at; -1: no drag
};

class cEditSysCtrl : public cEditCtrl {
public:
    explicit cEditSysCtrl(const std::string& name);
    ~cEditSysCtrl() override;

    void Render() override;
    // The text sits inside the frame's border.
    void Layout() override;
    void SetPos(float x, float y, int element = 0) override;
    void SetSize(float width, float height, int element = 0) override;
    void SetUVPos(float u, float v, int element = 0) override { m_Frame->SetUVPos(u, v, element); }
    void SetUVSize(float width, float height, int element = 0) override {
        m_Frame->SetUVSize(width, height, element);
    }
    bool HitTest(float x, float y) const override { return m_Frame->HitTest(x, y); }
    const char* GetTypeName() const override { return "cEditSysCtrl"; }
    sRect GetBounds() const override { return m_Frame->GetRect(); }

    void SetText(const std::string& text) override { m_Text->SetText(text); }
    const std::string& GetText() const override { return m_Text->GetText(); }

    virtual void SetAlign(int alignment) { m_Text->SetAlign(alignment); }
    virtual void SetSizePrt(float charWidth, float charHeight, float spacing) {
        m_Text->SetSizePrt(charWidth, charHeight, spacing);
    }
    virtual void SetFontPrt(const std::string& name) { m_Text->SetFontPrt(name); }
    virtual void SetColor(float r, float g, float b) { m_Text->SetColor(r, g, b); }
    // e_edtFont: the glyphs; anything else: the frame.
    virtual void SetTexture(const std::string& name, int element);

    cLabelSysCtrl& GetLabel() { return *m_Text; }
    cFrameCtrl& GetFrame() { return *m_Frame; }
    // Where the caret is drawn: after the last character.
    float CaretX() const { return PenAt(GetText().size()); }

    // The selection's highlight behind the text.
    static constexpr uint32_t kSelectionColor = 0xA02878C8u;

protected:
    int CharacterAt(float x) const override;

private:
    // The pen's x before character n.
    float PenAt(size_t n) const;

    std::unique_ptr<cLabelSysCtrl> m_Text;
    std::unique_ptr<cFrameCtrl> m_Frame;
};

}  // namespace vok
