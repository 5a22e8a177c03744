#include "engine/base/cp1251.h"
#include "engine/files/hostpath.h"

#include <gtest/gtest.h>

#include "engine/base/paths.h"
#include "engine/files/file.h"
#include "engine/files/filename.h"
#include "engine/files/filesystem.h"
#include "scratch.h"

namespace {

using scratch::cScratchDir;

// A home folder with capitals, as on most desktops: the engine's lower-case
// names must still reach it, and what the engine creates is lower case.
TEST(HostPathTest, LowerCaseEnginePathReachesMixedCaseFolders) {
    cScratchDir tmp;
    ASSERT_EQ(mkdir((tmp / "Alice").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((tmp / "Alice/Docs").c_str(), 0755), 0);
    scratch::WriteFileBytes(tmp / "Alice/Docs/Notes.TXT", "hello");

    const vok::filename engineName(tmp.path() + "/alice/docs/notes.txt");
    EXPECT_EQ(vok::ToHostPath(engineName.path()), tmp / "Alice/Docs/Notes.TXT");

    // A new name below an existing folder keeps the folder's real spelling
    // and gets the lower-case file name.
    const vok::filename created(tmp.path() + "/ALICE/DOCS/New.Dat");
    EXPECT_EQ(vok::ToHostPath(created.path()), tmp / "Alice/Docs/new.dat");
    // Below a missing folder everything stays as given.
    EXPECT_EQ(vok::ToHostPath(vok::filename(tmp.path() + "/alice/none/x").path()), tmp / "Alice/none/x");
}

// The same save under a lower-case and a mixed-case home folder.
TEST(HostPathTest, AppPathMacroWorksWithAnyCaseOfHome) {
    for (const std::string home : {"alice", "Alice"}) {
        SCOPED_TRACE(home);
        cScratchDir tmp;
        ASSERT_EQ(mkdir((tmp / home).c_str(), 0755), 0);
        const std::string saved = vok::g_AppPath;
        vok::g_AppPath = tmp / home + "/.local/share/tavrel/Kolbax2";

        vok::cFileSystem fs;
        EXPECT_TRUE(fs.CreateFolder(vok::filename("{AppPath}/profile/Bob")));
        // Existing capitals are kept; the folders made here are lower case.
        const std::string made = tmp / home + "/.local/share/tavrel/kolbax2/profile/bob";
        EXPECT_TRUE(scratch::HostExists(made));
        EXPECT_TRUE(fs.IsFolder(vok::filename("{AppPath}/Profile/BOB")));

        vok::cFile file;
        ASSERT_EQ(file.Open(vok::filename("{AppPath}/profile/bob/player.dat"), "wb"), 0);
        EXPECT_EQ(file.Write(1, "abc", 3), 3u);
        file.Close();
        EXPECT_EQ(scratch::ReadFileBytes(made + "/player.dat"), "abc");
        EXPECT_TRUE(fs.Exist(vok::filename("{AppPath}/profile/bob/player.dat")));
        vok::g_AppPath = saved;
    }
}

TEST(HostPathTest, ExactSpellingWinsOverOtherCases) {
    cScratchDir tmp;
    scratch::WriteFileBytes(tmp / "Readme", "upper");
    scratch::WriteFileBytes(tmp / "readme", "lower");
    EXPECT_EQ(vok::ToHostPath(vok::filename(tmp / "README").path()), tmp / "readme");
}

TEST(HostPathTest, RootsRelativePathsAndDrives) {
    EXPECT_EQ(vok::ToHostPath("/:\\"), "/");
    EXPECT_EQ(vok::ToHostPath("data\\nonexistent_folder\\x.png"), "data/nonexistent_folder/x.png");
    // A Windows drive letter has no meaning here.
    EXPECT_EQ(vok::ToHostPath("c:\\games\\a.txt"), "");
}

// Messages name files as the user knows them: the host path where there is
// one, never the engine's "/:\tmp\..." form.
TEST(HostPathTest, ShownPathsAreHostPaths) {
    cScratchDir tmp;
    scratch::WriteFileBytes(tmp / "Profile.DAT", "x");
    EXPECT_EQ(vok::ShownPath(vok::filename(tmp / "profile.dat").path()), tmp / "Profile.DAT");
    EXPECT_EQ(vok::ShownPath(vok::filename(tmp / "missing/a.txt").path()), tmp / "missing/a.txt");
    EXPECT_EQ(vok::ShownPath("c:\\x"), "c:\\x");  // no host path: as it is
}

TEST(HostPathTest, Windows1251RoundTripsThroughUtf8) {
    // "Привет Ё" and the odd characters of the upper half.
    const std::string cp = "\xCF\xF0\xE8\xE2\xE5\xF2 \xA8\xB8\x88\xB9";
    const std::string utf8 = vok::Utf8FromCp1251(cp);
    EXPECT_EQ(utf8,
              "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD0\x81\xD1\x91\xE2\x82\xAC\xE2\x84\x96");
    EXPECT_EQ(vok::Cp1251FromUtf8(utf8), cp);
    // Characters with no windows-1251 form, and broken UTF-8, are dropped.
    EXPECT_EQ(vok::Cp1251FromUtf8("a\xE4\xB8\xAD"
                                  "b\xFF"
                                  "c"),
              "abc");
}

TEST(HostPathTest, Cp1251FileNamesAreUtf8OnDisk) {
    cScratchDir tmp;
    scratch::WriteFileBytes(tmp / "\xD0\xB8\xD0\xB3\xD1\x80\xD0\xB0.txt", "x");  // "игра.txt"
    vok::cFileSystem fs;
    EXPECT_TRUE(fs.Exist(vok::filename(tmp.path() + "/\xE8\xE3\xF0\xE0.txt")));
    const vok::filename first = fs.GetFirst(vok::filename(tmp.path()));
    EXPECT_EQ(first.file_ext(), "\xE8\xE3\xF0\xE0.txt");
}

}  // namespace
