// The edit field: what typing, backspace and Enter do to the text and tell
// the window, the focus messages, the selection by keyboard and mouse, the
// clipboard in the game's code page, and where the caret is drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/controls_fixture.h"

namespace {

using namespace vok;
using testsupport::ControlsFixture;
using testsupport::sSeen;

struct EditTest : ControlsFixture {
    void SetUp() override {
        ControlsFixture::SetUp();
        edit = window->Spawn<cEditSysCtrl>("ed");
        edit->SetPos(100, 100);
        edit->SetSize(200, 30);
        edit->SetSize(5, 5, cCtrl::e_frmBorder);
        edit->SetSizePrt(10, 10, 0);
        id = static_cast<int>(edit->GetID());
        Click(150, 115);  // the field becomes active
        seen.clear();
    }
    int Changes() const {
        int n = 0;
        for (const sSeen& s : seen) n += s.message == e_ntfTextChanged;
        return n;
    }
    cEditSysCtrl* edit = nullptr;
    int id = 0;
};

TEST_F(EditTest, TypingAppendsWhatFitsAndPostsEachChange) {
    struct Case {
        const char* name;
        std::string before;
        int maxLength;
        std::string typed;
        std::string after;
        int changes;
    };
    const std::vector<Case> cases = {
        {"plain", "", 256, "Anna", "Anna", 4},
        {"full field drops silently", "abc", 3, "d", "abc", 0},
        {"up to the maximum", "ab", 3, "cde", "abc", 1},
        {"backspace", "abc", 256, "\b\bx", "ax", 3},
        {"backspace on empty", "", 256, "\b", "", 0},
        {"console key and unsupported letters", "", 256, "`~\xA8\xB8", "", 0},
        {"control characters", "", 256, "\t\x1b\x02", "", 0},
        {"code page letters", "", 256, "\xC0\xFF", "\xC0\xFF", 2},
    };
    for (const Case& c : cases) {
        edit->SetText(c.before);
        edit->SetMaxLength(c.maxLength);
        seen.clear();
        Type(c.typed);
        EXPECT_EQ(edit->GetText(), c.after) << c.name;
        EXPECT_EQ(Changes(), c.changes) << c.name;
        for (const sSeen& s : Notes()) EXPECT_EQ(s.p2, id) << c.name;
    }
}

TEST_F(EditTest, EnterAsksTheWindowToEndAndLosingTheFocusEndsTheEdit) {
    edit->SetText("Bob");
    Type("\r");
    EXPECT_EQ(Notes(), (std::vector<sSeen>{{"wnd", e_ctrlKillFocus, 0, id}}));
    EXPECT_EQ(window->GetActiveControl(), edit) << "the field stays active";
    EXPECT_EQ(edit->GetText(), "Bob");
    seen.clear();
    Click(600, 500);  // on nothing: no control takes the focus
    EXPECT_EQ(window->GetActiveControl(), edit);
    window->SetActiveControl(nullptr);
    Deliver();
    EXPECT_EQ(Notes(), (std::vector<sSeen>{{"wnd", e_ntfEditEnd, 0, id}}));
}

TEST_F(EditTest, SelectionIsReplacedByTypingAndRemovedByBackspace) {
    struct Case {
        const char* name;
        std::string typed;
        std::string after;
        std::string start = "hello";
    };
    const std::vector<Case> cases = {
        {"select all, type", "\x01Z", "Z"},
        {"select all, backspace", "\x01\b", ""},
        {"select all, at the maximum", "\x01xyz", "xyz"},
        // Everything of nothing selected: each letter typed stays.
        {"select all of an empty field, type", "\x01Nina", "Nina", ""},
    };
    for (const Case& c : cases) {
        edit->SetMaxLength(5);
        edit->SetText(c.start);
        seen.clear();
        Type(c.typed);
        EXPECT_EQ(edit->GetText(), c.after) << c.name;
        EXPECT_FALSE(edit->HasSelection()) << c.name;
        EXPECT_GT(Changes(), 0) << c.name;
    }
}

TEST_F(EditTest, ClipboardCopiesCutsAndPastesTypableText) {
    edit->SetText("name");
    Type("\x03");  // nothing selected: nothing copied
    EXPECT_EQ(clipboard, "");
    Type("\x01\x03");
    EXPECT_EQ(clipboard, "name");
    EXPECT_EQ(edit->GetText(), "name");
    Type("\x18");  // cut
    EXPECT_EQ(edit->GetText(), "");
    EXPECT_EQ(clipboard, "name");

    struct Case {
        const char* name;
        std::string before, clip;
        int maxLength;
        std::string after;
    };
    const std::vector<Case> cases = {
        {"appended", "ab", "cd", 10, "abcd"},
        {"line breaks and tabs left out", "", "a\r\nb\tc", 10, "abc"},
        {"cut at the maximum", "ab", "cdefgh", 4, "abcd"},
        {"full field", "abcd", "e", 4, "abcd"},
        // Upper-half letters of the code page are letters, not negative codes.
        {"code page letters", "", "\xC0\xA8\xFFz", 10, "\xC0\xFFz"},
    };
    for (const Case& c : cases) {
        edit->SetText(c.before);
        edit->SetMaxLength(c.maxLength);
        clipboard = c.clip;
        seen.clear();
        Type("\x16");
        EXPECT_EQ(edit->GetText(), c.after) << c.name;
        EXPECT_EQ(Changes(), c.after != c.before ? 1 : 0) << c.name;
    }
    // A paste replaces the selection.
    edit->SetMaxLength(256);
    edit->SetText("old");
    clipboard = "new";
    Type("\x01\x16");
    EXPECT_EQ(edit->GetText(), "new");
}

TEST_F(EditTest, DraggingOverTheTextSelectsFromTheCharacterUnderTheMouse) {
    edit->SetText("abcdef");  // text from x 105, 10 per character, middle at y 110
    Press(136, 115);          // nearest boundary: after "abc"
    MouseTo(137, 115);        // a tremble selects nothing
    EXPECT_FALSE(edit->HasSelection());
    MouseTo(124, 115);  // after "ab"
    EXPECT_EQ(edit->GetSelectionStart(), 2);
    EXPECT_EQ(edit->GetSelectedText(), "cdef");
    Release(124, 115);
    MouseTo(105, 115);  // released: no more selecting
    EXPECT_EQ(edit->GetSelectionStart(), 2);
    Type("\x03");
    EXPECT_EQ(clipboard, "cdef");
    window->SetActiveControl(nullptr);  // losing the focus drops the selection
    EXPECT_FALSE(edit->HasSelection());
}

TEST_F(EditTest, CaretBlinksAfterTheTextOnlyInTheActiveField) {
    edit->SetText("ab");
    auto carets = [&] {
        int n = 0;
        for (const auto& q : Draw(*edit))
            if (q.uv.x == cTextRenderer::Glyph('_').x && q.uv.y == cTextRenderer::Glyph('_').y) {
                ++n;
                EXPECT_EQ(q.rect.x, 125);  // after two 10-wide characters
            }
        return n;
    };
    // The caret flag turns every half second.
    bool caret = Gui().GetCaret();
    for (int i = 0; i < 40 && Gui().GetCaret() == caret; ++i) Deliver();
    const int first = carets();
    caret = Gui().GetCaret();
    for (int i = 0; i < 40 && Gui().GetCaret() == caret; ++i) Deliver();
    EXPECT_EQ(first + carets(), 1) << "drawn in one phase of the blink only";
    window->SetActiveControl(nullptr);
    for (int i = 0; i < 40; ++i) {
        Deliver();
        ASSERT_EQ(carets(), 0);
    }
}

TEST_F(EditTest, SelectionIsHighlightedBehindTheText) {
    edit->SetText("abcd");
    edit->SetSelectionStart(1);
    const auto quads = Draw(*edit);
    // 9 frame quads, the highlight, then 4 glyphs.
    ASSERT_GE(quads.size(), 14u);
    const auto& h = quads[9];
    EXPECT_EQ(h.texture, 0);
    EXPECT_EQ(h.color, cEditSysCtrl::kSelectionColor);
    EXPECT_EQ(h.rect.x, 115);
    EXPECT_EQ(h.rect.width, 30);
}

TEST(EditPlain, KeepsNoTextButStillTellsOfTyping) {
    CreateGUI(800, 600);
    cEditCtrl edit("");
    edit.SetText("x");
    EXPECT_EQ(edit.GetText(), "");
    edit.SetMaxLength(-5);
    EXPECT_EQ(edit.GetMaxLength(), 0);
    EXPECT_EQ(edit.Message(e_wndChar, 'a', 0), 0);  // no window to tell: nothing breaks
    DestroyGUI();
}

}  // namespace
