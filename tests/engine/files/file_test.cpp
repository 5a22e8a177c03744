/*
 * Tests cFile, the whole-file loaders LoadText and LoadStream, and SaveStream, on disk files and
 * on entries inside zip archives. Disk tests work in a cScratchDir, while ZipFileTest builds
 * Pack.zip in SetUp and opens its entries through paths whose folder part names the archive.
 * Open's results as checked here are 0 on success and 1 for a missing or unusable file or entry.
 * Failing codes are 2 for an archive that is missing or unreadable, 3 for a mode that is unknown
 * or not allowed, 4 for an entry that cannot open, and 5 when the object is already open. Text
 * mode turns CR LF into LF and stops at Ctrl+Z on disk, while archive entries are read as raw
 * bytes.
 */
#include "engine/files/file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <fstream>
#include <vector>

#include "engine/files/stream.h"
#include "scratch.h"

namespace {

using scratch::cScratchDir;
using vok::cFile;
using vok::filename;
using vok::LoadText;

// One archive entry: the name as stored, its bytes, and whether it is deflated at level 9 or
// stored.
struct sEntry {
    std::string name;
    std::string bytes;
    bool deflate;
};

// Builds an archive with minizip, storing the names exactly as given.
void MakeZip(const std::string& path, const std::vector<sEntry>& entries) {
    zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zf, nullptr);
    for (const sEntry& e : entries) {
        zip_fileinfo info{};
        // Method 0 with level 0 stores the bytes uncompressed, while Z_DEFLATED at level 9
        // compresses them.
        ASSERT_EQ(zipOpenNewFileInZip64(zf, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                        e.deflate ? Z_DEFLATED : 0, e.deflate ? 9 : 0, 0),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zf, e.bytes.data(), static_cast<unsigned>(e.bytes.size())), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(zf), ZIP_OK);
    }
    ASSERT_EQ(zipClose(zf, nullptr), ZIP_OK);
}

std::string ReadAllOf(cFile& f) {
    std::string out;
    char buf[7];  // small on purpose: line ends must survive buffer edges
    // With items of one byte, Read's result counts bytes; a result of 0 ends the loop at end of
    // data or on a read error.
    for (size_t n; (n = f.Read(sizeof buf, 1, buf)) > 0;) out.append(buf, n);
    return out;
}

std::string LongText() {
    std::string text;
    // 2000 numbered lines, about 50 KB, so the deflated entry takes thousands of 7-byte reads.
    for (int i = 0; i < 2000; ++i) text += "line " + std::to_string(i) + " of the long entry\n";
    return text;
}

TEST(FileTest, TextModeTranslatesLineEndsAndStopsAtCtrlZ) {
    cScratchDir tmp;
    // raw holds a CR LF, a lone CR, an LF followed by CR LF, a final CR LF and a Ctrl+Z (0x1A)
    // before "after". Text mode turns each CR LF into LF, keeps the lone CR and the LF, and ends
    // at the Ctrl+Z, while rb returns every byte.
    const std::string raw =
        "a\r\nb\rc\n\r\nd\r\n\x1A"
        "after";
    scratch::WriteFileBytes(tmp / "t.txt", raw);
    const struct {
        const char* mode;
        std::string expected;
    } cases[] = {
        {"rt", "a\nb\rc\n\nd\n"},
        {"r", "a\nb\rc\n\nd\n"},
        {"rb", raw},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        cFile f;
        ASSERT_EQ(f.Open(filename(tmp / "t.txt"), c.mode), 0);
        // GetSize gives the bytes on disk in every mode, not the length after translation.
        EXPECT_EQ(f.GetSize(), static_cast<long>(raw.size()));
        EXPECT_EQ(ReadAllOf(f), c.expected);
    }
}

TEST(FileTest, TextWritesGetCrLfBinaryWritesAsTheyAre) {
    cScratchDir tmp;
    {
        cFile f;
        ASSERT_EQ(f.Open(filename(tmp / "t.txt"), "wt"), 0);
        // Write returns the item count 4, while the file grows to 6 bytes, one CR added before
        // each LF.
        EXPECT_EQ(f.Write(1, "a\nb\n", 4), 4u);
        EXPECT_EQ(f.GetSize(), 6);
        cFile b;
        ASSERT_EQ(b.Open(filename(tmp / "b.bin"), "wb"), 0);
        // Two items of two bytes each: only the first four bytes are written, and the trailing
        // zero is not.
        EXPECT_EQ(b.Write(2, "a\nb\n\0", 2), 2u);
    }
    // Both files were closed when their cFile objects left the scope above, so their bytes are
    // complete here.
    EXPECT_EQ(scratch::ReadFileBytes(tmp / "t.txt"), "a\r\nb\r\n");
    EXPECT_EQ(scratch::ReadFileBytes(tmp / "b.bin"), "a\nb\n");
    cFile a;
    // "ab" writes after the existing bytes.
    ASSERT_EQ(a.Open(filename(tmp / "b.bin"), "ab"), 0);
    EXPECT_EQ(a.Write(1, "z", 1), 1u);
    a.Close();
    EXPECT_EQ(scratch::ReadFileBytes(tmp / "b.bin"), "a\nb\nz");
}

TEST(FileTest, ReadCountsWholeItemsOnly) {
    cScratchDir tmp;
    scratch::WriteFileBytes(tmp / "n.bin", "0123456789");
    cFile f;
    ASSERT_EQ(f.Open(filename(tmp / "n.bin"), "rb"), 0);
    char buf[16] = {};
    EXPECT_EQ(f.Read(3, 4, buf), 2u);  // 10 bytes hold two 4-byte items
    // The part of a third item still used up the last two bytes, so nothing is left to read.
    EXPECT_EQ(f.Read(1, 1, buf), 0u);
    EXPECT_EQ(f.GetSize(), 10);
}

TEST(FileTest, DiskOpenCodes) {
    cScratchDir tmp;
    scratch::WriteFileBytes(tmp / "x.txt", "x");
    cFile f;
    // An empty name fails with 1, the same as a missing file.
    EXPECT_EQ(f.Open(filename(), "r"), 1);
    EXPECT_EQ(f.Open(filename(tmp / "missing.txt"), "r"), 1);
    EXPECT_EQ(f.Open(filename(tmp.path()), "r"), 1);  // a folder is not a file
    // Nor is a FIFO (whose open would wait for a writer) or a device: every
    // mode refuses them at once, and the whole-file loads fail.
    ASSERT_EQ(mkfifo((tmp / "pipe").c_str(), 0600), 0);
    for (const std::string& odd : {tmp / "pipe", std::string("/dev/zero")})
        for (const char* mode : {"r", "rb", "r+", "w", "a"}) EXPECT_EQ(f.Open(filename(odd), mode), 1) << odd << mode;
    std::string text;
    EXPECT_NE(LoadText(filename(tmp / "pipe"), &text), 0);
    EXPECT_NE(LoadText(filename("/dev/zero"), &text), 0);
    // A mode letter that is unknown, or a mode that starts with "+", gives 3 and leaves the object
    // closed.
    EXPECT_EQ(f.Open(filename(tmp / "x.txt"), "x"), 3);
    EXPECT_EQ(f.Open(filename(tmp / "x.txt"), "+r"), 3);
    EXPECT_FALSE(f.IsOpen());
    // A name with other letter case still finds the disk file x.txt.
    EXPECT_EQ(f.Open(filename(tmp / "X.TXT"), "r"), 0);
    EXPECT_TRUE(f.IsOpen());
    // Opening an object that is already open gives 5.
    EXPECT_EQ(f.Open(filename(tmp / "x.txt"), "r"), 5);
    EXPECT_EQ(f.Close(), 0);
    // Close on a closed object also returns 0.
    EXPECT_EQ(f.Close(), 0);
    EXPECT_FALSE(f.IsOpen());
    // A closed object reads nothing and reports size 0.
    EXPECT_EQ(f.Read(1, 1, &f), 0u);
    EXPECT_EQ(f.GetSize(), 0);
}

class ZipFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Names are stored with backslashes and mixed case; slash/fwd.txt keeps a literal "/"
        // inside one stored name.
        MakeZip(m_Tmp / "Pack.zip", {{"readme.txt", "stored bytes", false},
                                     {"Levels\\One.LVS", "deflated level", true},
                                     {"a\\b\\c\\deep.txt", LongText(), true},
                                     {"slash/fwd.txt", "forward", false},
                                     {"crlf.txt", "x\r\ny", false}});
    }
    // The lowercase pack.zip still finds Pack.zip, so the archive part of a path also ignores
    // case.
    std::string InZip(const std::string& inner) const { return m_Tmp.path() + "/pack.zip/" + inner; }

    cScratchDir m_Tmp;
};

TEST_F(ZipFileTest, ReadsStoredAndDeflatedEntriesWithoutRegardToCase) {
    const struct {
        const char* inner;
        std::string expected;
    } cases[] = {
        {"readme.txt", "stored bytes"}, {"README.TXT", "stored bytes"}, {"levels/one.lvs", "deflated level"},
        {"A/B/C/Deep.txt", LongText()}, {"crlf.txt", "x\r\ny"},  // entries are raw bytes even in text mode
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inner);
        cFile f;
        ASSERT_EQ(f.Open(filename(InZip(c.inner)), "rt"), 0);
        EXPECT_EQ(f.GetSize(), static_cast<long>(c.expected.size()));
        EXPECT_EQ(ReadAllOf(f), c.expected);
        // Archive entries cannot be written: Write returns 0 items.
        EXPECT_EQ(f.Write(1, "x", 1), 0u);
    }
}

TEST_F(ZipFileTest, OpenCodes) {
    cFile f;
    EXPECT_EQ(f.Open(filename(InZip("readme.txt")), "w"), 3);
    EXPECT_EQ(f.Open(filename(InZip("readme.txt")), "a"), 3);
    EXPECT_EQ(f.Open(filename(InZip("missing.txt")), "r"), 1);
    // A path below a file entry is not an entry.
    EXPECT_EQ(f.Open(filename(InZip("readme.txt/x")), "r"), 1);
    // Stored names use backslashes; a stored "/" is not a separator.
    EXPECT_EQ(f.Open(filename(InZip("slash/fwd.txt")), "r"), 1);
    EXPECT_EQ(f.Open(filename(m_Tmp / "none.zip/readme.txt"), "r"), 2);
    // A drive-letter path gives 2, the same as an archive that does not exist.
    EXPECT_EQ(f.Open(filename("c:/pack.zip/readme.txt"), "r"), 2);
    scratch::WriteFileBytes(m_Tmp / "junk.zip", "this is not an archive");
    // A file that is not an archive also gives 2.
    EXPECT_EQ(f.Open(filename(m_Tmp / "junk.zip/readme.txt"), "r"), 2);
    EXPECT_FALSE(f.IsOpen());
    ASSERT_EQ(f.Open(filename(InZip("readme.txt")), "rb"), 0);
    // The second Open of the same entry fails with 5 while the first stays open.
    EXPECT_EQ(f.Open(filename(InZip("readme.txt")), "rb"), 5);
}

TEST_F(ZipFileTest, DamagedArchivesFailWithoutReadingGarbage) {
    // A broken local header: the directory is fine, the entry cannot open.
    std::string bytes = scratch::ReadFileBytes(m_Tmp / "Pack.zip");
    // Breaking the first local header's signature leaves the central directory readable, so the
    // entry is found by name but fails to open with 4.
    bytes[0] = 'X';
    scratch::WriteFileBytes(m_Tmp / "header.zip", bytes);
    cFile f;
    EXPECT_EQ(f.Open(filename(m_Tmp / "header.zip/readme.txt"), "r"), 4);
    EXPECT_FALSE(f.IsOpen());

    // Corrupt deflate data: reading fails, and the whole-file load says so.
    MakeZip(m_Tmp / "data.zip", {{"e.bin", LongText(), true}});
    bytes = scratch::ReadFileBytes(m_Tmp / "data.zip");
    // 30 is the fixed size of a zip local header and 5 the length of "e.bin"; with no extra field,
    // this offset holds the first byte of the deflated data.
    bytes[30 + 5] = '\xFF';  // first byte after the local header and "e.bin"
    scratch::WriteFileBytes(m_Tmp / "data.zip", bytes);
    ASSERT_EQ(f.Open(filename(m_Tmp / "data.zip/e.bin"), "rb"), 0);
    std::vector<char> buf(100);
    // Corrupt data ends the read with 0 items rather than returning damaged bytes.
    EXPECT_EQ(f.Read(buf.size(), 1, buf.data()), 0u);
    f.Close();
    vok::cStream stream;
    // LoadStream reports 2 and leaves the stream empty.
    EXPECT_EQ(vok::LoadStream(filename(m_Tmp / "data.zip/e.bin"), &stream), 2);
    EXPECT_EQ(stream.GetSize(), 0u);
}

TEST_F(ZipFileTest, WholeFileLoadsReadArchivesAndDisk) {
    std::string text;
    EXPECT_EQ(vok::LoadText(filename(InZip("levels/one.lvs")), &text), 0);
    EXPECT_EQ(text, "deflated level");
    vok::cStream stream;
    EXPECT_EQ(vok::LoadStream(filename(InZip("a/b/c/deep.txt")), &stream), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize()), LongText());

    scratch::WriteFileBytes(m_Tmp / "t.txt", "one\r\ntwo\r\n");
    scratch::WriteFileBytes(m_Tmp / "empty.txt", "");
    EXPECT_EQ(vok::LoadText(filename(m_Tmp / "t.txt"), &text), 0);
    EXPECT_EQ(text, "one\ntwo\n");
    // A null output gives 4.
    EXPECT_EQ(vok::LoadText(filename(m_Tmp / "t.txt"), nullptr), 4);
    EXPECT_EQ(vok::LoadText(filename(m_Tmp / "missing.txt"), &text), 2);
    // An empty file is a failure with code 3.
    EXPECT_EQ(vok::LoadText(filename(m_Tmp / "empty.txt"), &text), 3);
    EXPECT_EQ(text, "one\ntwo\n");  // untouched by the failures
    EXPECT_EQ(vok::LoadStream(filename(m_Tmp / "t.txt"), nullptr), 4);
    EXPECT_EQ(vok::LoadStream(filename(m_Tmp / "t.txt"), &stream), 0);
    // LoadStream keeps the raw bytes, CRs included: 10 bytes, where LoadText gave 8.
    EXPECT_EQ(stream.GetSize(), 10u);
    EXPECT_EQ(stream.ReadByte(), 'o');
}

TEST(SaveStreamTest, WritesAndReplacesTheFile) {
    cScratchDir tmp;
    vok::cStream stream;
    stream.WriteInt(16909060);
    stream.WriteString("saved");
    EXPECT_EQ(vok::SaveStream(nullptr, filename(tmp / "s.dat")), 4);
    scratch::WriteFileBytes(tmp / "s.dat", "older and longer content");
    ASSERT_EQ(vok::SaveStream(&stream, filename(tmp / "s.dat")), 0);
    // The int is written low byte first, so 16909060, which is 0x01020304, is stored as 04 03 02
    // 01. The string follows as a two-byte length of 5 and its five bytes, 11 bytes in all, and
    // the shorter new content fully replaces the longer old file.
    EXPECT_EQ(scratch::ReadFileBytes(tmp / "s.dat"), std::string("\x04\x03\x02\x01\x05\x00saved", 11));
    vok::cStream back;
    ASSERT_EQ(vok::LoadStream(filename(tmp / "s.dat"), &back), 0);
    EXPECT_EQ(back.ReadInt(), 16909060);
    EXPECT_EQ(back.ReadString(), "saved");
    // Nothing but the file itself is left in the folder.
    EXPECT_EQ(std::system(("test $(ls -A '" + tmp.path() + "' | wc -l) -eq 1").c_str()), 0);
    // A path inside an archive and a path into a missing folder both fail with 2.
    EXPECT_EQ(vok::SaveStream(&stream, filename(tmp / "pack.zip/s.dat")), 2);
    EXPECT_EQ(vok::SaveStream(&stream, filename(tmp / "no/such/folder/s.dat")), 2);
}

// Temporary files left by a save that was killed before its rename go with
// the next save of the same file; those of a running save stay.
TEST(SaveStreamTest, KilledSavesLeaveNoTemporariesBehind) {
    cScratchDir tmp;
    // A child that exits at once and is reaped, leaving a process ID whose process has ended.
    const pid_t gone = fork();
    if (gone == 0) _exit(0);
    ASSERT_GT(gone, 0);
    waitpid(gone, nullptr, 0);
    // Temporary names are the target's name, ".tmp", a process ID, "_" and a number. stale uses
    // the ended ID, running uses the parent's ID of a process still alive, and other belongs to
    // another target.
    const std::string stale = tmp / ("s.dat.tmp" + std::to_string(gone) + "_3");
    const std::string running = tmp / ("s.dat.tmp" + std::to_string(getppid()) + "_0");
    const std::string other = tmp / ("t.dat.tmp" + std::to_string(gone) + "_0");
    for (const std::string& f : {stale, running, other}) scratch::WriteFileBytes(f, "half");
    vok::cStream stream;
    stream.WriteInt(1);
    ASSERT_EQ(vok::SaveStream(&stream, filename(tmp / "s.dat")), 0);
    // Only the ended process's temporary for s.dat is removed; the live one and the one for t.dat
    // stay.
    EXPECT_FALSE(std::ifstream(stale).good());
    EXPECT_TRUE(std::ifstream(running).good());
    EXPECT_TRUE(std::ifstream(other).good());
}

// A save that cannot finish must leave the previous file as it was.
TEST(SaveStreamTest, FailedSaveKeepsTheOldFile) {
    cScratchDir tmp;
    const std::string old = "the player's whole history";
    vok::cStream big;
    // 4096 ints, 16384 bytes of data.
    for (int i = 0; i < 4096; ++i) big.WriteInt(i);

    // The disk fills up in the middle of the write.
    scratch::WriteFileBytes(tmp / "full.dat", old);
    chmod((tmp / "full.dat").c_str(), 0666);
    EXPECT_TRUE(scratch::RunUnprivileged(
        [&] { return vok::SaveStream(&big, filename(tmp / "full.dat")) == 3; }, 1000));
    // The save reported 3 and the old bytes are still in place.
    EXPECT_EQ(scratch::ReadFileBytes(tmp / "full.dat"), old);

    // The folder is read-only: nothing can be created beside the file.
    ASSERT_EQ(mkdir((tmp / "ro").c_str(), 0755), 0);
    scratch::WriteFileBytes(tmp / "ro/p.dat", old);
    chmod((tmp / "ro/p.dat").c_str(), 0666);
    // With the folder at 0555, nothing can be created beside p.dat, so the save fails with 2 and
    // the old file stays as it was.
    chmod((tmp / "ro").c_str(), 0555);
    EXPECT_TRUE(
        scratch::RunUnprivileged([&] { return vok::SaveStream(&big, filename(tmp / "ro/p.dat")) == 2; }));
    EXPECT_EQ(scratch::ReadFileBytes(tmp / "ro/p.dat"), old);
    // Only full.dat and ro remain directly in tmp, so neither failed save left a temporary there.
    EXPECT_EQ(std::system(("test $(ls -A '" + tmp.path() + "' | wc -l) -eq 2").c_str()), 0);
}

}  // namespace
