/*
 * Tests of cThemeRegistry against a temporary static folder. Each test writes .lvs theme files,
 * and sometimes pictures, into root/theme while vok::g_StaticPath points at root. It then loads
 * them with LoadThemes or LoadTheme and checks theme names and order, the levels read, the
 * "unnamed" fallbacks and the lines logged to stderr. TearDown puts the saved static path back, so
 * the global never outlives a test.
 */
#include "game/level/theme.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/paths.h"
#include "support/tempdir.h"

namespace {

using Strings = std::vector<std::string>;

// Builds count minimal level blocks named prefix plus index; for example, Levels(2, "m") yields
// levels m0 and m1, which the meadow checks below look up.
std::string Levels(int count, const std::string& prefix) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "level{\nname=" + prefix + std::to_string(i) + "\n}\n";
    return text;
}

// A static folder of its own with a theme folder inside; g_StaticPath points
// at it while the test runs.
struct ThemeFolder : ::testing::Test {
    // The old path is saved before it is overwritten so TearDown can restore it; the theme
    // subfolder is made owner-only (0700) inside the temporary root.
    void SetUp() override {
        saved = vok::g_StaticPath;
        vok::g_StaticPath = root;
        mkdir((root + "/theme").c_str(), 0700);
    }
    void TearDown() override { vok::g_StaticPath = saved; }
    // Binary mode keeps the bytes exactly as given, with no newline translation; the temporary
    // stream flushes and closes at the end of the statement, before any load reads the file.
    void Write(const std::string& file, const std::string& text) {
        std::ofstream(root + "/theme/" + file, std::ios::binary) << text;
    }

    // temp is declared before root, and members are initialised in declaration order, so
    // temp.Path() is valid when root is built.
    testsupport::cTempDir temp{"voktheme"};
    std::string root = temp.Path();
    std::string saved;
    cThemeRegistry themes;
};

// Only files ending in .lvs count, whatever their case, so notes.txt and the bare "lvs" file add
// no theme; names come out lowercased and sorted.
TEST_F(ThemeFolder, LoadThemesReadsEveryThemeFileSortedWithPictures) {
    Write("meadow.lvs", Levels(2, "m"));
    Write("cave.lvs", Levels(1, "c"));
    Write("Zoo.LVS", Levels(3, "z"));  // names on disk may carry capitals
    Write("notes.txt", Levels(1, "n"));
    Write("lvs", Levels(1, "n"));
    Write("cave.png", "png");
    Write("cave.jpg", "jpg");
    Write("Zoo.jpg", "jpg");
    Strings pictures;
    themes.SetPictureLoader([&](const std::string& path) { pictures.push_back(path); });

    themes.LoadThemes();

    ASSERT_EQ(themes.GetThemeCount(), 3);
    EXPECT_EQ(themes.GetThemeByIndex(0).name, "cave");
    EXPECT_EQ(themes.GetThemeByIndex(1).name, "meadow");
    EXPECT_EQ(themes.GetThemeByIndex(2).name, "zoo");
    EXPECT_EQ(themes.GetTheme("zoo").levels.size(), 3u);
    EXPECT_EQ(themes.GetLevelByIndex(1, "meadow").name, "m1");
    // One picture per theme is handed to the loader, with the path written with the {StaticPath}
    // placeholder and the lowercased name: cave gets its .png, not its .jpg, and meadow has none.
    EXPECT_EQ(pictures, (Strings{"{StaticPath}/theme/cave.png", "{StaticPath}/theme/zoo.jpg"}));
}

TEST_F(ThemeFolder, UnknownThemesAndLevelsFallBackToUnnamed) {
    Write("meadow.lvs", Levels(2, "m"));
    themes.LoadThemes();

    testing::internal::CaptureStderr();
    // The lookup is case-sensitive, so "Meadow" misses the loaded "meadow", logs the miss and
    // returns the empty "unnamed" record instead of failing.
    const cThemeRecord& missing = themes.GetTheme("Meadow");  // exact case only
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(missing.name, "unnamed");
    EXPECT_TRUE(missing.levels.empty());
    EXPECT_NE(log.find("GetTheme: Meadow not found"), std::string::npos) << log;

    // With one theme loaded, index 1 is already past the end, and -1 is before the start.
    EXPECT_EQ(themes.GetThemeByIndex(-1).name, "unnamed");
    EXPECT_EQ(themes.GetThemeByIndex(1).name, "unnamed");
    // Every out-of-range level index, including one far past the end, yields the same empty
    // "unnamed" level.
    for (int index : {-1, 2, 1 << 30}) {
        const cLevelRecord& level = themes.GetLevelByIndex(index, "meadow");
        EXPECT_EQ(level.name, "unnamed") << index;
        EXPECT_TRUE(level.bricks.empty());
    }
    EXPECT_EQ(themes.GetLevelByIndex(0, "nothing").name, "unnamed");
    EXPECT_EQ(themes.FindTheme("nothing"), nullptr);
}

TEST_F(ThemeFolder, ReloadReplacesLevelsInPlace) {
    Write("a.lvs", Levels(1, "a"));
    // The system block sets a version of 2 here, which the reload below must clear.
    Write("b.lvs", "system{\nversion=2\n}\n" + Levels(1, "old"));
    themes.LoadThemes();

    Write("b.lvs", Levels(3, "new"));
    testing::internal::CaptureStderr();
    EXPECT_TRUE(themes.LoadTheme("b"));
    const std::string log = testing::internal::GetCapturedStderr();

    ASSERT_EQ(themes.GetThemeCount(), 2);
    const cThemeRecord& b = themes.GetThemeByIndex(1);
    EXPECT_EQ(b.name, "b");
    EXPECT_FLOAT_EQ(b.version, 0.0f);  // emptied before the refill
    ASSERT_EQ(b.levels.size(), 3u);
    EXPECT_EQ(b.levels[0].name, "new0");
    EXPECT_NE(log.find("Theme 'b' successfuly changed. Levels count: 3"), std::string::npos) << log;
}

TEST_F(ThemeFolder, UnreadableThemeFilesAreReported) {
    Write("empty.lvs", "");
    Write("kept.lvs", Levels(2, "k"));
    themes.LoadThemes();
    EXPECT_EQ(themes.GetThemeCount(), 1);  // an empty file adds nothing

    testing::internal::CaptureStderr();
    EXPECT_FALSE(themes.LoadTheme("absent"));
    // The file goes away after a successful load, so the reload fails but keeps the theme's place.
    std::remove((root + "/theme/kept.lvs").c_str());
    EXPECT_FALSE(themes.LoadTheme("kept"));
    const std::string log = testing::internal::GetCapturedStderr();

    EXPECT_NE(log.find("Can't read theme 'absent'! Wrong file format."), std::string::npos) << log;
    ASSERT_EQ(themes.GetThemeCount(), 1);
    EXPECT_EQ(themes.GetThemeByIndex(0).name, "kept");  // stays, emptied
    EXPECT_TRUE(themes.GetThemeByIndex(0).levels.empty());
}

// A theme saved by a Windows editor reads as the author meant it.
TEST_F(ThemeFolder, CrLfThemeFileFromDisk) {
    // The CR LF sample comes from the folder named by VOK_TEST_DATA; the test stops here when that
    // variable is unset.
    const char* data = std::getenv("VOK_TEST_DATA");
    ASSERT_NE(data, nullptr);
    std::ifstream in(std::string(data) + "/themes/parse_crlf.lvs", std::ios::binary);
    ASSERT_TRUE(in);
    // Copying through rdbuf in binary mode keeps every carriage return, so the parser sees the
    // file as it was saved.
    std::ofstream(root + "/theme/windows.lvs", std::ios::binary) << in.rdbuf();

    ASSERT_TRUE(themes.LoadTheme("windows"));
    const cThemeRecord& theme = themes.GetTheme("windows");
    EXPECT_FLOAT_EQ(theme.version, 1.2f);
    ASSERT_EQ(theme.levels.size(), 1u);
    const cLevelRecord& level = theme.levels[0];
    EXPECT_EQ(level.name, "Windows level");
    EXPECT_FLOAT_EQ(level.bottom, -28.0f);
    EXPECT_EQ(level.scene, "field01");
    EXPECT_EQ(level.wall, "-40,-30 -40,60 40,60 40,-30");
    // The tip's lines are joined by a bare newline, so the carriage returns are dropped from the
    // values.
    EXPECT_EQ(level.tip, "Line one\nLine two");
    EXPECT_EQ(level.bricks,
              (Strings{"-10,40,0,brick,moss,16777215,0,1,0", "10,40,0,steel,moss,16777215,0,1,0"}));
    // A group line keeps its leading space: only the line ending is stripped.
    EXPECT_EQ(level.groups, (Strings{" 2 6 0 0,40,0 0 1"}));
}

}  // namespace
