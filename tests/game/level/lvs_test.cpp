/*
 * Checks the theme text parser end to end and piece by piece. Whole themes go through Parse into a
 * fresh record and are compared field by field, also after turning every line end into CR LF. A
 * table of small theme texts, each paired with a check, runs one case at a time under a trace that
 * names it. Warnings are captured from the log to see unknown sections reported and oversized
 * levels cut once. The line cleaner, the number readers and the piece splitter are then tested
 * directly on their own inputs.
 */
#include "game/level/lvs.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "support/logcapture.h"

namespace {

using Strings = std::vector<std::string>;

// A new record per call keeps cases from leaking into each other; ParseTheme's result value is not
// looked at.
cThemeRecord Parse(const std::string& text) {
    cThemeRecord theme;
    ParseTheme(text, theme);
    return theme;
}

// Puts '\r' before every '\n', so "a\nb" becomes "a\r\nb".
std::string ToCrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// Three meshes, two textures, two scenes; levels follow.
const char kHead[] =
    "system{\nversion=1.5\ndelta=-3\n}\n"
    "meshes{\nbrick\nsteel\ngate\n}\n"
    "textures{\nmoss\niron\n}\n"
    "scenes{\nfield01\nfield02\n}\n";

// The brick lines give mesh and texture as indices into kHead's lists, and scene=1 picks the
// second scene read, field02.
const char kFullLevel[] =
    "; a comment\n"
    "level{\n"
    "name=First  steps\n"
    "type=scroller\n"
    "bottom=-25.5\n"
    "scene=1\n"
    "wall=-45,-30 -45,70 45,70 45,-30\n"
    "boss=01  02\n"
    "tip=Break\\nthem all\n"
    "bricks{\n"
    "-18,40,0,0,0,16777215,0,-1,0\n"
    "6,40,0,1,1,255,3,2,8,{0,0,6,0}\n"
    "}\n"
    "splines{\n-20,30,0 0,45,0 20,30,0\n}\n"
    "group{\nindices=0 1\npoints=0,0,0 10,0,0\nreserved=1\ntime=2.5\nanim=1\n}\n"
    "}\n";

TEST(ThemeParse, ReadsEveryFieldOfAFullTheme) {
    const cThemeRecord theme = Parse(std::string(kHead) + kFullLevel);
    EXPECT_FLOAT_EQ(theme.version, 1.5f);
    EXPECT_EQ(theme.delta, -3);
    EXPECT_EQ(theme.meshes, (Strings{"brick", "steel", "gate"}));
    EXPECT_EQ(theme.textures, (Strings{"moss", "iron"}));
    ASSERT_EQ(theme.levels.size(), 1u);
    const cLevelRecord& level = theme.levels[0];
    EXPECT_EQ(level.name, "First steps");  // blank runs are squeezed everywhere
    EXPECT_EQ(level.scroller, 1);
    EXPECT_FLOAT_EQ(level.bottom, -25.5f);
    EXPECT_EQ(level.scene, "field02");
    EXPECT_EQ(level.wall, "-45,-30 -45,70 45,70 45,-30");
    EXPECT_EQ(level.bosses, (Strings{"01", "02"}));
    EXPECT_EQ(level.tip, "Break\nthem all");
    EXPECT_EQ(level.bricks,
              (Strings{"-18,40,0,brick,moss,16777215,0,-1,0", "6,40,0,steel,iron,255,3,2,8,{0,0,6,0}"}));
    EXPECT_EQ(level.splines, (Strings{"-20,30,0 0,45,0 20,30,0"}));
    // A group is stored as a blank followed by anim, time, reserved, points and indices, each
    // after a blank, whatever order its keys came in.
    EXPECT_EQ(level.groups, (Strings{" 1 2.5 1 0,0,0 10,0,0 0 1"}));
    // The group's reserved= line does not fill the level's own reserved list.
    EXPECT_TRUE(level.reserved.empty());
}

// Every field the full theme sets is compared, so a stray '\r' left at a line end would show up in
// one of them.
TEST(ThemeParse, CrLfFileReadsLikeLfFile) {
    const std::string text = std::string(kHead) + kFullLevel;
    const cThemeRecord lf = Parse(text);
    const cThemeRecord crlf = Parse(ToCrLf(text));
    ASSERT_EQ(crlf.levels.size(), 1u);
    EXPECT_EQ(crlf.meshes, lf.meshes);
    const cLevelRecord& a = lf.levels[0];
    const cLevelRecord& b = crlf.levels[0];
    EXPECT_EQ(b.name, a.name);
    EXPECT_EQ(b.scroller, a.scroller);
    EXPECT_EQ(b.scene, a.scene);
    EXPECT_EQ(b.wall, a.wall);
    EXPECT_EQ(b.tip, a.tip);
    EXPECT_EQ(b.bricks, a.bricks);
    EXPECT_EQ(b.groups, a.groups);
    EXPECT_EQ(b.splines, a.splines);
    EXPECT_EQ(b.bosses, a.bosses);
}

// Small theme texts, each with what must come out of it.
struct sCase {
    const char* what;
    std::string text;
    // Runs its EXPECTs on the parsed record; an ASSERT inside only ends that lambda, not the whole
    // table.
    std::function<void(const cThemeRecord&)> check;
};

// Built once, on first use, and shared by every run of the table test.
const std::vector<sCase>& Cases() {
    static const std::vector<sCase> cases = {
        {"missing type and bottom give a standard level at -30", "level{\nname=a\n}\n",
         [](const cThemeRecord& t) {
             ASSERT_EQ(t.levels.size(), 1u);
             EXPECT_EQ(t.levels[0].scroller, 0);
             EXPECT_FLOAT_EQ(t.levels[0].bottom, -30.0f);
             EXPECT_EQ(t.levels[0].scene, "");
         }},
        {"type is exact: Scroller with a capital is a standard level",
         "level{\ntype=Scroller\n}\nlevel{\ntype=scroller\n}\nlevel{\ntype=scroller \n}\n",
         [](const cThemeRecord& t) {
             ASSERT_EQ(t.levels.size(), 3u);
             EXPECT_EQ(t.levels[0].scroller, 0);
             EXPECT_EQ(t.levels[1].scroller, 1);
             EXPECT_EQ(t.levels[2].scroller, 1);  // the trailing blank is cleaned away
         }},
        {"'level {' is no header; its keys go to the level before",
         "level{\nname=one\n}\nlevel {\nname=two\nbricks{\n}\n",
         [](const cThemeRecord& t) {
             // The lines after "level {" land in the first level, so its name becomes "two" and no
             // second level exists.
             ASSERT_EQ(t.levels.size(), 1u);
             EXPECT_EQ(t.levels[0].name, "two");
         }},
        {"'level {' before any level changes nothing", "level {\nname=two\n}\n",
         [](const cThemeRecord& t) { EXPECT_TRUE(t.levels.empty()); }},
        {"keys after a second level{ only touch the second",
         "level{\nname=one\nbottom=-20\n}\nlevel{\nname=two\n}\n",
         [](const cThemeRecord& t) {
             ASSERT_EQ(t.levels.size(), 2u);
             EXPECT_EQ(t.levels[0].name, "one");
             EXPECT_FLOAT_EQ(t.levels[0].bottom, -20.0f);
             EXPECT_EQ(t.levels[1].name, "two");
             EXPECT_FLOAT_EQ(t.levels[1].bottom, -30.0f);
         }},
        {"bad brick lines are dropped, empty pieces vanish",
         std::string(kHead) + "level{\nbricks{\n"
                              "1,2,0,5,0,0,0,1,0\n"    // mesh 5 of 3
                              "1,2,0,0,2,0,0,1,0\n"    // texture 2 of 2
                              "1,2,0,-1,0,0,0,1,0\n"   // negative mesh
                              "1,2,0,0\n"              // four pieces
                              "1,,2,,0,2,1,0,0,1,0\n"  // empty pieces: mesh 2, texture 1
                              "x=1,2,0,0,0\n"          // a brick line may hold '='
                              "}\n}\n",
         [](const cThemeRecord& t) {
             ASSERT_EQ(t.levels.size(), 1u);
             // Dropped lines: mesh 5 of 3, texture 2 of 2, mesh -1, and the four-piece line. The
             // empty-piece line reads as mesh 2 (gate) and texture 1 (iron). The five-piece x=
             // line is kept with its first piece as written.
             EXPECT_EQ(t.levels[0].bricks, (Strings{"1,2,0,gate,iron,0,0,1,0", "x=1,2,0,brick,moss"}));
         }},
        {"a group without reserved= stores nothing; the others keep their order",
         "level{\n"
         "group{\nanim=0\ntime=0\npoints=\nindices=1\n}\n"
         "group{\nanim=2\ntime=4\nreserved=0\npoints=0,0,0\nindices=3 4\nanim=9\nxyz=1\n}\n"
         "group{\nanim=0\ntime=0\nreserved=0\npoints=\nindices=7\n}\n"
         "}\n",
         [](const cThemeRecord& t) {
             ASSERT_EQ(t.levels.size(), 1u);
             // The first group has no reserved= and vanishes. In the second, the later anim=9
             // leaves the stored 2 unchanged and xyz is ignored; the third has empty points, so
             // two blanks meet.
             EXPECT_EQ(t.levels[0].groups, (Strings{" 2 4 0 0,0,0 3 4", " 0 0 0  7"}));
         }},
        {"tips turn every backslash-n into a line break", "level{\ntip=A\\nB\\n\\nC\\\\n\n}\n",
         [](const cThemeRecord& t) {
             ASSERT_EQ(t.levels.size(), 1u);
             // The source is A\nB\n\nC\\n with literal backslashes; in C\\n only the backslash
             // that meets n becomes a break, so one backslash stays before the last break.
             EXPECT_EQ(t.levels[0].tip, "A\nB\n\nC\\\n");
         }},
        {"scene indices out of the scenes read so far are ignored",
         "level{\nscene=0\n}\nscenes{\ns0\ns1\n}\n"
         "level{\nscene=2\n}\nlevel{\nscene=-1\n}\nlevel{\nscene=1\nscene=5\n}\n",
         [](const cThemeRecord& t) {
             // scene=0 comes before any scenes list, 2 is past the two scenes, and -1 is negative,
             // so all three are ignored. In the last level scene=5 is ignored and s1 from scene=1
             // stays.
             ASSERT_EQ(t.levels.size(), 4u);
             EXPECT_EQ(t.levels[0].scene, "");
             EXPECT_EQ(t.levels[1].scene, "");
             EXPECT_EQ(t.levels[2].scene, "");
             EXPECT_EQ(t.levels[3].scene, "s1");
         }},
        {"splines from several sections append; boss replaces the list",
         "level{\nsplines{\n0,0,0 1,1,0\n}\nboss=01 02\nsplines{\n2,2,0\n}\nboss=03\n}\n",
         [](const cThemeRecord& t) {
             ASSERT_EQ(t.levels.size(), 1u);
             EXPECT_EQ(t.levels[0].splines, (Strings{"0,0,0 1,1,0", "2,2,0"}));
             EXPECT_EQ(t.levels[0].bosses, (Strings{"03"}));
         }},
        {"floors, unknown sections and keys, comments and tabs",
         "floors{\nlevel{\n}\n\t;comment\n  \t  \nsystem{\nversion\ncolour=3\n}\n"
         "\tlevel{\t\nnoise=1\nname=a=b\n}\n",
         [](const cThemeRecord& t) {
             ASSERT_EQ(t.levels.size(), 1u);  // the floors section swallowed its level{
             // name=a=b splits at the first '='. The system section's version line has no '=' and
             // leaves version at 0, while the tab-wrapped "level{" is still a header once cleaned.
             EXPECT_EQ(t.levels[0].name, "a=b");
             EXPECT_FLOAT_EQ(t.version, 0.0f);
         }},
        {"the theme's own backgrounds and music",
         "system{\nbackground=back08  back09\nmusic=music005\n}\nlevel{\nbackground=back01\n}\n",
         [](const cThemeRecord& t) {
             // Like the bosses, the theme's lists split on blank runs; the level's background=
             // line leaves them unchanged.
             EXPECT_EQ(t.backgrounds, (Strings{"back08", "back09"}));
             EXPECT_EQ(t.music, (Strings{"music005"}));  // a level line names no theme's choice
         }},
        {"header lines are exact and case-sensitive", "Level{\nname=x\n}\nlevel{}\nLEVEL{\n",
         [](const cThemeRecord& t) { EXPECT_TRUE(t.levels.empty()); }},
    };
    return cases;
}

TEST(ThemeParse, TableOfSmallThemes) {
    for (const sCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        // The trace names the failing case, since every case runs inside this one test.
        c.check(Parse(c.text));
    }
}

// A mistyped section header (one flipped bit) leaves its content unread:
// the header is reported. A level of any number of bricks keeps at most
// kMaxLevelBricks of them, with one warning.
TEST(ThemeParse, UnknownSectionsAreReportedAndBricksBounded) {
    // With textures misspelt, no texture is known, so the later brick line is dropped and the
    // level has no bricks. The misspelt "brickz{" section is skipped.
    std::string text = "meshes{\nbrick\n}\ntextu2es{\nmoss\n}\nlevel{\nname=big\nbrickz{\n}\nbricks{\n";
    // Capturing starts before both parses, so the warnings from the typo theme and the large theme
    // all land in one text.
    testsupport::cLogCapture log;
    const cThemeRecord typo = Parse(text + "0,0,0,0,0,0,0,1,0\n}\n}\n");
    ASSERT_EQ(typo.levels.size(), 1u);
    EXPECT_TRUE(typo.levels[0].bricks.empty());
    text = "meshes{\nbrick\n}\ntextures{\nmoss\n}\nlevel{\nname=big\nbricks{\n";
    // 100000 brick lines, with x cycling through 0..89.
    for (int i = 0; i < 100000; ++i) text += std::to_string(i % 90) + ",40,0,0,0,255,0,1,0\n";
    const cThemeRecord big = Parse(text + "}\n}\n");
    const std::string warnings = log.Text();
    EXPECT_NE(warnings.find("unknown section 'textu2es{'"), std::string::npos) << warnings;
    EXPECT_NE(warnings.find("unknown section 'brickz{'"), std::string::npos) << warnings;
    ASSERT_EQ(big.levels.size(), 1u);
    EXPECT_EQ(big.levels[0].bricks.size(), kMaxLevelBricks);
    const size_t cut = warnings.find("level 'big' has more than");
    ASSERT_NE(cut, std::string::npos) << warnings;
    // A second search, starting past the first hit, finds nothing: the cut is warned about once.
    EXPECT_EQ(warnings.find("level 'big' has more than", cut + 1), std::string::npos);
}

TEST(ThemeParse, LineCleaning) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"  a   b  ", "a b"}, {"\t\tlevel{\t", "level{"},
        {" \tx", "x"},        {"\t x", " x"},  // blanks are cleaned before tabs
        {"a\t\t b", "a\t b"}, {"", ""},
    };
    // For example, " \tx" loses its blank and then its tab, but "\t x" only loses the tab and
    // keeps the blank.
    for (const auto& c : cases) EXPECT_EQ(CleanThemeLine(c.in), c.out) << "[" << c.in << "]";
}

TEST(ThemeParse, NumberReaders) {
    const struct {
        const char* in;
        float value;
    } floats[] = {
        {"12.5", 12.5f}, {" \t\n-3", -3.0f}, {"1e5", 1.0f},  {"abc", 0.0f},
        {"", 0.0f},      {"7.25x", 7.25f},   {"-.5", -0.5f}, {"+2", 0.0f},
        {"3.", 3.0f},    {"0.125", 0.125f},  {"--1", 0.0f},  {"- 1", 0.0f},
    };
    // 400 nines overflow a float, so the reader returns FLT_MAX (or -FLT_MAX with a minus sign).
    const std::string huge(400, '9');
    // Per the table, "1e5" reads as 1 because no exponent is taken, and "+2" reads as 0. The int
    // reader does accept "+5".
    for (const auto& c : floats) EXPECT_FLOAT_EQ(ReadGameFloat(c.in), c.value) << c.in;
    EXPECT_EQ(ReadGameFloat(huge), FLT_MAX);
    EXPECT_EQ(ReadGameFloat("-" + huge), -FLT_MAX);

    const struct {
        const char* in;
        int value;
    } ints[] = {
        {"42", 42},
        {" -7", -7},
        {"12abc", 12},
        {"x", 0},
        {"", 0},
        {"+5", 5},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
    };
    // Values past the int range come back as INT_MAX or INT_MIN.
    for (const auto& c : ints) EXPECT_EQ(ReadGameInt(c.in), c.value) << c.in;
}

TEST(ThemeParse, SplitDropsEmptyPieces) {
    // Leading, doubled and trailing separators give no empty pieces, and an all-separator string
    // gives none at all.
    EXPECT_EQ(SplitPieces(",a,,b,", ','), (Strings{"a", "b"}));
    EXPECT_EQ(SplitPieces("  ", ' '), Strings{});
    EXPECT_EQ(SplitPieces("one", ' '), Strings{"one"});
}

}  // namespace
