/*
 * Tests filename, which lowers ASCII letters, turns "/" into "\", expands a leading path macro,
 * and splits a path into drive, archive, folder, file and extension. cMacros sets the four path
 * globals for one test and restores them when it is destroyed, so the table's expected values hold
 * only with the roots ParsesEveryFieldAsTheTableSays passes. Absolute host paths take "/" as their
 * drive, written "/:" in the path. A folder part holding ".zip" makes the path name an entry, and
 * file_path then gives the path inside the archive.
 */
#include "engine/files/filename.h"

#include <gtest/gtest.h>

#include "engine/base/paths.h"

namespace {

using vok::filename;

// Sets the path macros for one test and puts the old values back.
class cMacros {
public:
    // Saves all four globals before overwriting them; g_StaticPath is always set to "data".
    cMacros(const std::string& app, const std::string& user, const std::string& exe)
        : m_Saved{vok::g_ExePath, vok::g_StaticPath, vok::g_AppPath, vok::g_UserPath} {
        vok::g_AppPath = app;
        vok::g_UserPath = user;
        vok::g_ExePath = exe;
        vok::g_StaticPath = "data";
    }
    ~cMacros() {
        vok::g_ExePath = m_Saved[0];
        vok::g_StaticPath = m_Saved[1];
        vok::g_AppPath = m_Saved[2];
        vok::g_UserPath = m_Saved[3];
    }

private:
    // Saved in the order ExePath, StaticPath, AppPath, UserPath, which the destructor follows when
    // restoring.
    std::string m_Saved[4];
};

struct sParseCase {
    const char* input;
    const char* path;
    const char* drive;
    const char* zip;
    const char* dir;
    const char* file;
    const char* ext;
    const char* filePath;  // the name inside the archive (or the path)
};

// Worked cases: "x/y." loses its trailing dot, leaving ext empty. "a.b.c" splits at the last dot
// into file "a.b" and ext "c", and ".directory" has an empty file and the ext "directory". The
// "\\?\" prefix is dropped before the drive letter.
const sParseCase kParseCases[] = {
    {"{StaticPath}/Texture/System/GUI.PNG", "data\\texture\\system\\gui.png", "", "", "data\\texture\\system",
     "gui", "png", "data\\texture\\system\\gui.png"},
    {"C:/Games/A.ZIP/Sub/F.txt", "c:\\games\\a.zip\\sub\\f.txt", "c", "games\\a.zip", "sub", "f", "txt",
     "sub\\f.txt"},
    {"pack.zip/f.txt", "pack.zip\\f.txt", "", "pack.zip", "", "f", "txt", "f.txt"},
    {"name", "name", "", "", "", "name", "", "name"},
    {"x/y.", "x\\y", "", "", "x", "y", "", "x\\y"},
    {"\\\\?\\D:\\Long\\Path.Dat", "d:\\long\\path.dat", "d", "", "long", "path", "dat", "d:\\long\\path.dat"},
    {"\\lead\\a.b.c", "lead\\a.b.c", "", "", "lead", "a.b", "c", "lead\\a.b.c"},
    // The last ".zip" of the folder part is the archive.
    {"a.zip/b.zip/c/d.bin", "a.zip\\b.zip\\c\\d.bin", "", "a.zip\\b.zip", "c", "d", "bin", "c\\d.bin"},
    // An archive file itself is a disk file.
    {"data/pack.zip", "data\\pack.zip", "", "", "data", "pack", "zip", "data\\pack.zip"},
    {".directory", ".directory", "", "", "", "", "directory", ".directory"},
    {"", "", "", "", "", "", "", ""},
    // Unknown macros and only the first macro are left as they are.
    {"{Nope}/x", "{nope}\\x", "", "", "{nope}", "x", "", "{nope}\\x"},
    {"{StaticPath}/{StaticPath}", "data\\{staticpath}", "", "", "data", "{staticpath}", "",
     "data\\{staticpath}"},
    // Absolute host paths keep their root as the drive "/".
    {"/home/Alice/Docs/A.txt", "/:\\home\\alice\\docs\\a.txt", "/", "", "home\\alice\\docs", "a", "txt",
     "/:\\home\\alice\\docs\\a.txt"},
    {"{AppPath}/Profile/Bob/player.dat",
     "/:\\home\\ann\\.local\\share\\tavrel\\kolbax2\\profile\\bob\\player.dat", "/", "",
     "home\\ann\\.local\\share\\tavrel\\kolbax2\\profile\\bob", "player", "dat",
     "/:\\home\\ann\\.local\\share\\tavrel\\kolbax2\\profile\\bob\\player.dat"},
    {"{UserPath}/../x", "/:\\docs\\..\\x", "/", "", "docs\\..", "x", "", "/:\\docs\\..\\x"},
    {"{ExePath}/game.zip/Levels/One.LVS", "/:\\opt\\k2\\game.zip\\levels\\one.lvs", "/", "opt\\k2\\game.zip",
     "levels", "one", "lvs", "levels\\one.lvs"},
};

TEST(FilenameTest, ParsesEveryFieldAsTheTableSays) {
    // The roots contain capitals, so the table also shows that expanded macro values are lowered.
    cMacros macros("/home/Ann/.local/share/tavrel/Kolbax2", "/Docs", "/opt/K2");
    for (const sParseCase& c : kParseCases) {
        SCOPED_TRACE(c.input);
        const filename f(c.input);
        EXPECT_EQ(f.path(), c.path);
        EXPECT_EQ(f.drive(), c.drive);
        EXPECT_EQ(f.zip(), c.zip);
        EXPECT_EQ(f.dir(), c.dir);
        EXPECT_EQ(f.file(), c.file);
        EXPECT_EQ(f.ext(), c.ext);
        EXPECT_EQ(f.file_path(), c.filePath);
        // A parsed path parses back to itself.
        EXPECT_EQ(filename(f.path()).path(), f.path());
        EXPECT_EQ(filename(f.path()).drive(), f.drive());
    }
}

TEST(FilenameTest, DerivedValues) {
    const filename f("C:/Games/A.ZIP/Sub/F.txt");
    EXPECT_EQ(f.file_ext(), "f.txt");
    // full_dir is the whole path before the file and extension, ending in a separator.
    EXPECT_EQ(f.full_dir(), "c:\\games\\a.zip\\sub\\");
    EXPECT_STREQ(f.c_str(), "c:\\games\\a.zip\\sub\\f.txt");
    EXPECT_FALSE(f.empty());
    EXPECT_TRUE(filename().empty());
    // A null pointer gives an empty name.
    EXPECT_TRUE(filename(static_cast<const char*>(nullptr)).empty());
    EXPECT_EQ(filename("name").file_ext(), "name");
    EXPECT_EQ(filename("name").full_dir(), "");
    // For a host path, full_dir keeps the "/:" drive form.
    EXPECT_EQ(filename("/x/y").full_dir(), "/:\\x\\");
    // A trailing separator leaves an empty file part and keeps the separator.
    EXPECT_EQ(filename("a/cache/").path(), "a\\cache\\");
}

TEST(FilenameTest, CombineJoinsWithOneSeparatorOrAppendsDottedNames) {
    const struct {
        const char* folder;
        const char* name;
        const char* expected;
    } cases[] = {
        {"data/theme", "Levels.lvs", "data\\theme\\levels.lvs"},
        {"data/theme/", "x.lvs", "data\\theme\\x.lvs"},
        {"data/theme/file", ".bak", "data\\theme\\file.bak"},
        {"data/theme", "", "data\\theme\\"},
        {"", "x", "x"},
        {"/home/a", "b/c.txt", "/:\\home\\a\\b\\c.txt"},
    };
    // A folder and a name are joined by one separator. A name starting with a dot is added to the
    // last part instead, and an empty name leaves the trailing separator.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " + " + c.name);
        EXPECT_EQ(vok::combine(filename(c.folder), c.name).path(), c.expected);
    }
}

TEST(FilenameTest, HighBytesAreKeptWhileAsciiIsLowered) {
    // windows-1251 capital letters are not ASCII and stay as they are.
    const filename f("Data/\xC0\xE1.TXT");
    // ASCII "Data" and "TXT" are lowered while the two high bytes stay as given.
    EXPECT_EQ(f.path(), "data\\\xC0\xE1.txt");
}

}  // namespace
