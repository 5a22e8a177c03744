/*
 * Exercises cFileSystem against a real scratch folder on the host. Each test makes files with host
 * calls or the scratch helpers, then calls Exist, IsFolder, CreateFolder, Remove, DeleteFolder or
 * the GetFirst/GetNext enumeration through vok::filename. It checks the result against the host
 * with the lstat-based HostExists or by reading the files back. The expectations pin down
 * case-insensitive matching of names and wildcard patterns, folder creation and deletion across
 * several levels, the handling of symlinks and the order in which a folder's entries come back.
 */
#include "engine/files/filesystem.h"

#include <gtest/gtest.h>

#include <vector>

#include "scratch.h"

namespace {

using scratch::cScratchDir;
using vok::cFileSystem;
using vok::filename;

TEST(FileSystemTest, ExistMatchesNamesAndPatternsWithoutRegardToCase) {
    cScratchDir tmp;
    scratch::WriteFileBytes(tmp / "Shot00.PNG", "");
    scratch::WriteFileBytes(tmp / "[x].txt", "");
    scratch::WriteFileBytes(tmp / ".hidden", "");
    ASSERT_EQ(mkdir((tmp / "cache").c_str(), 0755), 0);
    const cFileSystem fs;
    // Each case is one path and whether Exist should see it. "?" stands for exactly one character,
    // so "shot?.png" misses "shot00.png". "[x].txt" is found while "x.txt" is not, so brackets
    // match literally. A trailing slash or backslash after "cache" gives false, and so do an empty
    // path and a path through "pack.zip".
    const struct {
        std::string path;
        bool exists;
    } cases[] = {
        {tmp / "shot00.png", true},      {tmp / "SHOT00.png", true}, {tmp / "shot01.png", false},
        {tmp / "shot*.png", true},       {tmp / "shot0?.png", true}, {tmp / "shot?.png", false},
        {tmp / "*.jpg", false},          {tmp / "[x].txt", true},    {tmp / "x.txt", false},
        {tmp / "*hidden", true},         {tmp / "cache", true},      {tmp / "cache/", false},
        {tmp / "cache\\", false},        {tmp / "none/*", false},    {"", false},
        {tmp / "pack.zip/a.txt", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // SCOPED_TRACE tags any failure with the path of the case being checked.
        EXPECT_EQ(fs.Exist(filename(c.path)), c.exists);
    }
    // IsFolder also ignores case ("CACHE" finds "cache"), and it is false both for a plain file
    // and for a missing name.
    EXPECT_TRUE(fs.IsFolder(filename(tmp / "CACHE")));
    EXPECT_FALSE(fs.IsFolder(filename(tmp / "shot00.png")));
    EXPECT_FALSE(fs.IsFolder(filename(tmp / "missing")));
}

// CreateFolder makes every missing level, and the levels it makes are lower case on disk, as the
// check of "a/b/c" shows. It returns false when the last level already exists (the scratch root
// included) and for a drive-letter path. A trailing slash is accepted.
TEST(FileSystemTest, CreateFolderMakesEveryLevelAndReportsOnlyTheLast) {
    cScratchDir tmp;
    const cFileSystem fs;
    EXPECT_TRUE(fs.CreateFolder(filename(tmp / "A/B/C")));
    EXPECT_TRUE(scratch::HostExists(tmp / "a/b/c"));
    EXPECT_FALSE(fs.CreateFolder(filename(tmp / "a/b/c")));
    EXPECT_FALSE(fs.CreateFolder(filename(tmp.path())));
    EXPECT_TRUE(fs.CreateFolder(filename(tmp / "a/b/d/")));
    EXPECT_FALSE(fs.CreateFolder(filename("c:/x")));
}

// Remove finds "F.txt" through the lower-case "f.txt". A second removal of the same file returns
// false, and Remove refuses a folder.
TEST(FileSystemTest, RemoveDeletesOneFile) {
    cScratchDir tmp;
    scratch::WriteFileBytes(tmp / "F.txt", "");
    ASSERT_EQ(mkdir((tmp / "d").c_str(), 0755), 0);
    const cFileSystem fs;
    EXPECT_TRUE(fs.Remove(filename(tmp / "f.txt")));
    EXPECT_FALSE(scratch::HostExists(tmp / "F.txt"));
    EXPECT_FALSE(fs.Remove(filename(tmp / "f.txt")));
    EXPECT_FALSE(fs.Remove(filename(tmp / "d")));
}

// The tree holds a dot-file, an empty nested folder and two files whose names differ only by case.
// DeleteFolder is reached through the upper-case "P" and must remove all of it.
TEST(FileSystemTest, DeleteFolderRemovesATree) {
    cScratchDir tmp;
    const cFileSystem fs;
    ASSERT_TRUE(fs.CreateFolder(filename(tmp / "p/Sub/deeper")));
    scratch::WriteFileBytes(tmp / "p/a.dat", "a");
    scratch::WriteFileBytes(tmp / "p/Sub/B.dat", "b");
    scratch::WriteFileBytes(tmp / "p/Sub/b.DAT", "b");  // names that differ by case only
    scratch::WriteFileBytes(tmp / "p/sub/deeper/.hidden", "c");
    EXPECT_TRUE(fs.DeleteFolder(filename(tmp / "P")));
    EXPECT_FALSE(scratch::HostExists(tmp / "p"));
    ASSERT_EQ(mkdir((tmp / "empty").c_str(), 0755), 0);
    EXPECT_TRUE(fs.DeleteFolder(filename(tmp / "empty")));
    // Once "empty" is gone, a second DeleteFolder on it returns false.
    EXPECT_FALSE(fs.DeleteFolder(filename(tmp / "empty")));
}

// A link inside the folder is removed as a link; what it points to survives.
TEST(FileSystemTest, DeleteFolderNeverFollowsSymlinks) {
    cScratchDir tmp;
    const cFileSystem fs;
    ASSERT_EQ(mkdir((tmp / "precious").c_str(), 0755), 0);
    scratch::WriteFileBytes(tmp / "precious/keep.txt", "keep");
    scratch::WriteFileBytes(tmp / "single.txt", "keep");
    ASSERT_EQ(mkdir((tmp / "profile").c_str(), 0755), 0);
    ASSERT_EQ(symlink((tmp / "precious").c_str(), (tmp / "profile/link").c_str()), 0);
    ASSERT_EQ(symlink((tmp / "single.txt").c_str(), (tmp / "profile/file").c_str()), 0);
    ASSERT_EQ(symlink((tmp / "precious").c_str(), (tmp / "dirlink").c_str()), 0);

    // "dirlink" is itself a link to a folder, so DeleteFolder refuses it. "profile" only contains
    // links, and removing it must leave both link targets intact.
    EXPECT_FALSE(fs.DeleteFolder(filename(tmp / "dirlink")));
    EXPECT_TRUE(fs.DeleteFolder(filename(tmp / "profile")));
    EXPECT_FALSE(scratch::HostExists(tmp / "profile"));
    EXPECT_EQ(scratch::ReadFileBytes(tmp / "precious/keep.txt"), "keep");
    EXPECT_EQ(scratch::ReadFileBytes(tmp / "single.txt"), "keep");
}

// An entry that cannot be removed ends the deletion with false at once
// instead of being tried again for ever.
TEST(FileSystemTest, DeleteFolderStopsOnAnUndeletableEntry) {
    cScratchDir tmp;
    ASSERT_EQ(mkdir((tmp / "p").c_str(), 0777), 0);
    ASSERT_EQ(mkdir((tmp / "p/locked").c_str(), 0777), 0);
    scratch::WriteFileBytes(tmp / "p/locked/stuck.dat", "x");
    // Mode 0555 on "p/locked" blocks the unlinking of stuck.dat for any process that permission
    // bits apply to. RunUnprivileged forks, and the child drops root when it has it, so the
    // DeleteFolder call must sit inside the lambda, and the child's exit status carries its
    // result.
    chmod((tmp / "p/locked").c_str(), 0555);
    EXPECT_TRUE(scratch::RunUnprivileged([&] {
        const cFileSystem fs;
        return !fs.DeleteFolder(filename(tmp / "p"));
    }));
    EXPECT_TRUE(scratch::HostExists(tmp / "p/locked/stuck.dat"));
}

TEST(FileSystemTest, EnumerationIsSortedWithoutRegardToCase) {
    cScratchDir tmp;
    for (const char* name : {"b.txt", "C.txt", "a.TXT", "_x", ".dot", "Z"})
        scratch::WriteFileBytes(tmp / name, "");
    ASSERT_EQ(mkdir((tmp / "Folder").c_str(), 0755), 0);
    cFileSystem fs;
    // GetNext before any GetFirst has nothing to continue and yields an empty name.
    EXPECT_TRUE(fs.GetNext().empty());  // no enumeration running
    std::vector<std::string> seen;
    // GetFirst starts the enumeration and GetNext continues it; an empty filename marks the end.
    for (filename f = fs.GetFirst(filename(tmp.path())); !f.empty(); f = fs.GetNext())
        seen.push_back(f.file_ext());
    // Names come back lower case and mixed with folders, ordered as if compared upper case. The
    // upper-case form explains why "_x" ('_' is 0x5F, above 'Z' at 0x5A) sorts after "z", and why
    // ".dot" (0x2E) comes first.
    const std::vector<std::string> expected = {".dot", "a.txt", "b.txt", "c.txt", "folder", "z", "_x"};
    EXPECT_EQ(seen, expected);
    // Past the last entry, GetNext keeps returning empty.
    EXPECT_TRUE(fs.GetNext().empty());

    // Entries are full names inside the folder, dot-files included.
    const filename first = fs.GetFirst(filename(tmp.path() + "/"));
    // Each entry carries its folder in the engine's form, ending in a backslash, even when
    // GetFirst was given a trailing slash.
    EXPECT_EQ(first.full_dir(), filename(tmp.path()).path() + "\\");
    // For the dot-file ".dot", the part after the dot counts as the extension.
    EXPECT_EQ(first.ext(), "dot");
    // For a missing folder the first entry is empty, and GetNext after it is empty too.
    EXPECT_TRUE(fs.GetFirst(filename(tmp / "missing")).empty());
    EXPECT_TRUE(fs.GetNext().empty());
}

}  // namespace
