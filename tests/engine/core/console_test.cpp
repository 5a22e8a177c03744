/*
 * Checks the drop-down console through its public calls: printed lines, the slide driven by Render
 * time steps, the editing keys, history loaded from a file, completion, scrolling and key repeat.
 * Hooks stand in for the outside world. A run hook records each executed line and a key-state hook
 * reads a set the test fills, so no window or script host is needed. Most tests start from an open
 * console whose history file holds a known mix of line endings.
 */
#include "engine/core/console.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

using vok::cConsole;

// Makes a unique file from a mkstemp template, closes the descriptor and rewrites the file by name
// with the given bytes; the caller removes it.
std::string TempFile(const std::string& text) {
    char name[] = "/tmp/concomXXXXXX";
    const int fd = mkstemp(name);
    close(fd);
    std::ofstream(name, std::ios::binary) << text;
    return name;
}

// An open console with a known history.
struct OpenConsole : ::testing::Test {
    void SetUp() override {
        // Lines end in both CRLF and LF and one is empty, so the loaded history shows what gets
        // dropped; Render(1.f) after the toggle runs the half-second slide to its end, leaving the
        // console fully open.
        file = TempFile("print(1)\r\nSetA()\n\nSetB()\nother\n");
        console = std::make_unique<cConsole>(800.f, 600.f, 300.f, file);
        console->SetRunHook([this](const std::string& s) {
            runs.push_back(s);
            return true;
        });
        // Key state comes from the held set, so tests can fake a held Control or arrow key between
        // calls.
        console->SetKeyStateHook([this](int key) { return held.count(key) > 0; });
        console->OnKey(cConsole::e_KeyToggle);
        console->Render(1.f);
    }
    void TearDown() override { std::remove(file.c_str()); }
    void Type(const std::string& s) {
        for (const char c : s) console->OnChar(static_cast<unsigned char>(c));
    }

    std::string file;
    std::unique_ptr<cConsole> console;
    std::vector<std::string> runs;
    std::set<int> held;
};

TEST(Console, PrintKeepsTheOpenLineUntilALineEnd) {
    cConsole c(800, 600, 300, "/nonexistent/concom.txt");
    c.Print("abc");
    c.Print("def\n");
    // A carriage return ends a line just as a newline does, and the text after the last break
    // stays open: four lines, and the scroll position follows the count to 4.
    c.Print("x\ry\nopen");
    EXPECT_EQ(c.Lines(), (std::vector<std::string>{"abcdef", "x", "y", "open"}));
    EXPECT_EQ(c.LineCount(), 4);
    EXPECT_EQ(c.ScrollPos(), 4);
    c.Print("ed\n");
    EXPECT_EQ(c.Lines().back(), "opened");
    EXPECT_TRUE(c.Commands().empty());
}

TEST(Console, ToggleSlidesOpenAndClosedInHalfASecond) {
    cConsole c(800, 600, 300, "");
    EXPECT_FALSE(c.OnKey(cConsole::e_KeyHome));  // closed: other keys pass through
    EXPECT_FALSE(c.OnChar('a'));
    EXPECT_TRUE(c.OnKey(cConsole::e_KeyToggle));
    // Opening covers the 300 height in half a second, 600 per second, so 0.25 s gives 150, where
    // 12 lines fit; full height shows 25.
    EXPECT_FALSE(c.Render(0.25f));  // no drawing hook yet
    EXPECT_FLOAT_EQ(c.Height(), 150.f);
    EXPECT_EQ(c.VisibleLines(), 12);
    // The reversal starts from the current height: 150 minus 0.1 s at 600 per second leaves 90.
    c.OnKey(cConsole::e_KeyToggle);  // reverses while moving
    c.Render(0.1f);
    EXPECT_FLOAT_EQ(c.Height(), 90.f);
    c.OnKey(cConsole::e_KeyToggle);
    c.Render(1.f);
    EXPECT_FLOAT_EQ(c.Height(), 300.f);
    EXPECT_EQ(c.Speed(), 0.f);
    c.OnKey(cConsole::e_KeyToggle);
    c.Render(0.5f);
    EXPECT_EQ(c.Height(), 0.f);
    EXPECT_TRUE(c.IsClosed());

    int draws = 0;
    c.SetDrawHook([&](const cConsole&) { ++draws; });
    EXPECT_FALSE(c.Render(0.1f));  // closed: nothing drawn
    c.OnKey(cConsole::e_KeyToggle);
    EXPECT_TRUE(c.Render(0.1f));
    EXPECT_EQ(draws, 1);
}

TEST_F(OpenConsole, HistoryReadsLinesDroppingEmptyOnesAndCarriageReturns) {
    EXPECT_EQ(console->Commands(), (std::vector<std::string>{"print(1)", "SetA()", "SetB()", "other"}));
}

TEST_F(OpenConsole, EditingKeysStayInsideTheInput) {
    Type("abd");
    console->OnKey(cConsole::e_KeyLeft);
    Type("c");
    EXPECT_EQ(console->Input(), "abcd");
    console->OnKey(cConsole::e_KeyHome);
    console->OnKey(cConsole::e_KeyLeft);
    EXPECT_EQ(console->Cursor(), 0);
    console->OnKey(cConsole::e_KeyDelete);
    EXPECT_EQ(console->Input(), "bcd");
    console->OnChar(8);  // backspace at the start does nothing
    EXPECT_EQ(console->Input(), "bcd");
    console->OnKey(cConsole::e_KeyEnd);
    console->OnKey(cConsole::e_KeyRight);
    console->OnKey(cConsole::e_KeyDelete);  // nothing at the end
    EXPECT_EQ(console->Cursor(), 3);
    console->OnChar(8);
    Type("`~\x01");  // toggle characters and control codes are swallowed
    EXPECT_EQ(console->Input(), "bc");
    EXPECT_TRUE(console->OnChar(0xE0));  // code page letters are typed
    EXPECT_EQ(console->Input(), "bc\xE0");
}

TEST_F(OpenConsole, EnterRunsTheLineAndKeepsHistoryFreeOfRepeats) {
    console->OnChar(13);  // the empty chunk runs, history unchanged
    Type("go()");
    console->OnChar(13);
    Type("go()");
    // A line feed also runs the line; running the same text again adds no second history entry, so
    // history grows only from 4 to 5.
    console->OnChar(10);
    EXPECT_EQ(runs, (std::vector<std::string>{"", "go()", "go()"}));
    EXPECT_EQ(console->Commands().size(), 5u);
    EXPECT_EQ(console->Commands().back(), "go()");
    EXPECT_EQ(console->Input(), "");
    EXPECT_EQ(console->Cursor(), 0);
}

TEST_F(OpenConsole, UpAndDownBrowseTheHistory) {
    console->OnKey(cConsole::e_KeyUp);
    EXPECT_EQ(console->Input(), "other");
    // There are four entries, so three more presses reach the oldest and the rest stop there.
    for (int i = 0; i < 5; ++i) console->OnKey(cConsole::e_KeyUp);
    EXPECT_EQ(console->Input(), "print(1)");
    console->OnKey(cConsole::e_KeyDown);
    EXPECT_EQ(console->Input(), "SetA()");
    EXPECT_EQ(console->Cursor(), 6);
    for (int i = 0; i < 5; ++i) console->OnKey(cConsole::e_KeyDown);
    EXPECT_EQ(console->Input(), "");
}

TEST_F(OpenConsole, TabCompletesFromTheNewestMatch) {
    Type("Set");
    // Of the two entries that start with Set, the newer one is chosen, and the cursor goes to its
    // end.
    console->OnChar(9);
    EXPECT_EQ(console->Input(), "SetB()");
    EXPECT_EQ(console->Cursor(), 6);
    console->OnKey(cConsole::e_KeyHome);
    for (int i = 0; i < 6; ++i) console->OnKey(cConsole::e_KeyDelete);
    console->OnChar(9);  // empty input matches the newest command
    EXPECT_EQ(console->Input(), "other");
    Type("zz");
    console->OnChar(9);  // no match: unchanged
    EXPECT_EQ(console->Input(), "otherzz");
}

TEST_F(OpenConsole, PageKeysScrollWithinTheLines) {
    for (int i = 0; i < 40; ++i) console->Print("line\n");
    ASSERT_EQ(console->VisibleLines(), 25);
    console->OnKey(cConsole::e_KeyPageUp);
    EXPECT_EQ(console->ScrollPos(), 39);
    held = {cConsole::e_KeyLeftControl};
    // Plain page keys move one line, 40 to 39 and 24 to 25; with either Control held they jump to
    // the end, 24 at the top and 40, the line count, at the bottom, and plain presses there stay
    // put.
    console->OnKey(cConsole::e_KeyPageUp);
    EXPECT_EQ(console->ScrollPos(), 24);  // top: one screen of lines
    held.clear();
    console->OnKey(cConsole::e_KeyPageUp);
    EXPECT_EQ(console->ScrollPos(), 24);
    console->OnKey(cConsole::e_KeyPageDown);
    EXPECT_EQ(console->ScrollPos(), 25);
    held = {cConsole::e_KeyRightControl};
    console->OnKey(cConsole::e_KeyPageDown);
    EXPECT_EQ(console->ScrollPos(), 40);
    held.clear();
    console->OnKey(cConsole::e_KeyPageDown);
    EXPECT_EQ(console->ScrollPos(), 40);
    console->Print("x\n");  // printing returns to the bottom
    EXPECT_EQ(console->ScrollPos(), 41);
}

TEST_F(OpenConsole, RowsAboveThePromptNeverReachBeforeTheFirstLine) {
    console->Print("a\nb\nc\n");
    // Row 1 shows the newest of the three lines, index 2, and each row upward goes one line older;
    // row 0 and rows past the oldest line map to -1.
    EXPECT_EQ(console->RowLine(1), 2);
    EXPECT_EQ(console->RowLine(3), 0);
    EXPECT_EQ(console->RowLine(4), -1);
    EXPECT_EQ(console->RowLine(0), -1);
    EXPECT_EQ(console->RowLine(25), -1);  // beyond the open height
}

TEST_F(OpenConsole, HeldKeysRepeatAfterHalfASecond) {
    Type("abcdef");
    console->OnKey(cConsole::e_KeyLeft);
    held = {cConsole::e_KeyLeft};
    // After the first press, the held key repeats only once the half-second delay has passed: 0.4
    // s does nothing, and 0.55 s in total gives one step.
    console->Render(0.4f);
    EXPECT_EQ(console->Cursor(), 5);
    console->Render(0.15f);  // the delay is over
    EXPECT_EQ(console->Cursor(), 4);
    // A further 0.01 s is too short for the next repeat; 0.025 s in total is enough.
    console->Render(0.01f);
    EXPECT_EQ(console->Cursor(), 4);
    console->Render(0.015f);
    EXPECT_EQ(console->Cursor(), 3);
}

}  // namespace
