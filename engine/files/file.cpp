/*
 * Reads files from the host disk or from an entry inside a ZIP archive, through one handle chosen
 * at Open by whether the name has an archive part. Open returns 0 on success, 1 for an empty name
 * or a missing file or entry, 2 for a missing archive, 3 for a bad or null mode, 4 for a broken
 * archive and 5 when a file is already open. Close drops the handle, and its destructor closes
 * whichever stream it holds. Archive entries can only be read. A disk file opened without 'b' is
 * in text mode: reads turn CR LF into LF and stop at 0x1A, and writes turn LF into CR LF, while
 * the host stream underneath is always binary.
 */
#include "engine/files/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unzip.h>

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/base/log.h"
#include "engine/files/hostpath.h"

namespace vok {

// One open stream. Only the members that match `kind` are set, and the destructor closes the
// current entry before the archive itself.
struct cFile::sHandle {
    enum eKind { e_Disk = 1, e_Archive = 2 };
    eKind kind = e_Disk;
    FILE* disk = nullptr;
    // True when the caller's mode had no 'b'; the host stream is binary either way.
    bool text = false;
    // Set for any mode other than plain "r"; GetSize uses it to flush before asking for the size.
    bool writable = false;
    bool textEnd = false;  // a 0x1A byte was read in text mode
    unzFile archive = nullptr;
    uint64_t size = 0;  // uncompressed size of an archive entry

    ~sHandle() {
        if (disk) fclose(disk);
        if (archive) {
            unzCloseCurrentFile(archive);
            unzClose(archive);
        }
    }
};

namespace {

const char kSender[] = "File";

// Case is folded for ASCII letters only, and bytes from 0x80 up must match exactly. Both strings
// must also end together: "Data" against "data.txt" fails because b[4] is '.'.
bool EqualNoCase(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return i == a.size() && b[i] == 0;
}

// Result of looking an entry up: found, absent, or the directory unreadable.
enum eFind { e_Found, e_Absent, e_Broken };

// Walks the archive's directory once and stops on the entry whose stored
// name equals `inner` without regard to case.
eFind FindEntry(unzFile archive, const std::string& inner) {
    int rc = unzGoToFirstFile(archive);
    while (rc == UNZ_OK) {
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            return e_Broken;
        // One byte more than the stored name, so the library has room for a terminator.
        std::string name(info.size_filename + 1, '\0');
        if (unzGetCurrentFileInfo64(archive, nullptr, &name[0], name.size(), nullptr, 0, nullptr, 0) !=
            UNZ_OK)
            return e_Broken;
        if (EqualNoCase(inner, name.c_str())) return e_Found;
        rc = unzGoToNextFile(archive);
    }
    // A walk that ends for any reason other than the end of the list counts as broken, not absent.
    return rc == UNZ_END_OF_LIST_OF_FILE ? e_Absent : e_Broken;
}

// The C library mode for a host file: always binary, since line ends are
// translated here.
std::string HostMode(const char* mode) {
    // "rt" becomes "rb", "r+" becomes "r+b" and "wb" stays "wb".
    std::string out;
    for (const char* p = mode; *p; ++p)
        if (*p != 't' && *p != 'b') out += *p;
    return out + "b";
}

}  // namespace

// Opens only regular files: a folder, a FIFO or a device in place of a file
// is refused. The open itself never waits (a FIFO with no writer would block
// it until a signal comes).
FILE* OpenRegularFile(const std::string& host, const char* modeText) {
    const std::string mode = modeText;
    const bool plus = mode.find('+') != std::string::npos;
    // "r+", "w+" and "a+" give read-write, "r" gives read-only, and "w" or "a" give write-only.
    int flags = O_CLOEXEC | O_NONBLOCK | (plus ? O_RDWR : mode[0] == 'r' ? O_RDONLY : O_WRONLY);
    if (mode[0] == 'w') flags |= O_CREAT | O_TRUNC;
    if (mode[0] == 'a') flags |= O_CREAT | O_APPEND;
    const int fd = open(host.c_str(), flags, 0666);
    if (fd < 0) return nullptr;
    struct stat st;
    // Once the file is known to be regular, non-blocking mode is cleared, so later reads and
    // writes wait as usual.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(fd);
        return nullptr;
    }
    FILE* f = fdopen(fd, mode.c_str());
    // When fdopen fails, no FILE owns the descriptor, so it is closed here.
    if (!f) close(fd);
    return f;
}

cFile::cFile() = default;
cFile::~cFile() = default;

bool cFile::IsOpen() const { return m_Handle != nullptr; }

int cFile::Close() {
    m_Handle.reset();
    return 0;
}

int cFile::Open(const filename& name, const char* mode) {
    // This check comes first, so a second Open on an open cFile returns 5 whatever its name or
    // mode.
    if (m_Handle) return 5;
    if (name.empty()) return 1;
    if (!mode) return 3;
    if (!name.zip().empty()) return OpenArchive(name, mode);
    return OpenDisk(name, mode);
}

int cFile::OpenArchive(const filename& name, const char* mode) {
    // Any mode whose first letter is not 'r' is refused with 3.
    if (mode[0] != 'r') return 3;
    // An absolute archive keeps its root; a drive letter cannot be opened.
    const std::string zipPath = name.drive().empty() ? name.zip() : name.drive() + ":\\" + name.zip();
    auto handle = std::make_unique<sHandle>();
    handle->kind = sHandle::e_Archive;
    const std::string host = ToHostPath(zipPath);
    // An empty host path skips the open and is reported as a missing archive (2).
    handle->archive = host.empty() ? nullptr : unzOpen64(host.c_str());
    if (!handle->archive) {
        LogWarning(kSender, "ZIP file %s not found\n", ShownPath(zipPath).c_str());
        return 2;
    }
    const std::string inner = name.file_path();
    // On every early return below, the local handle's destructor closes the archive.
    const eFind found = FindEntry(handle->archive, inner);
    if (found == e_Absent) {
        LogWarning(kSender, "File %s not found in ZIP file\n", inner.c_str());
        return 1;
    }
    unz_file_info64 info;
    // The entry's information is read again because FindEntry's copy stayed local to it; the
    // uncompressed size comes from here.
    if (found == e_Broken ||
        unzGetCurrentFileInfo64(handle->archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
        LogWarning(kSender, "Internal error in ZIP file - couldn't get file info\n");
        return 4;
    }
    if (unzOpenCurrentFile(handle->archive) != UNZ_OK) {
        LogWarning(kSender, "Internal error in ZIP file - couldn't open file\n");
        return 4;
    }
    handle->size = info.uncompressed_size;
    m_Handle = std::move(handle);
    return 0;
}

int cFile::OpenDisk(const filename& name, const char* mode) {
    // Only modes that start with a, r or w are accepted; "x" returns 3 before any path is touched.
    if (mode[0] != 'a' && mode[0] != 'r' && mode[0] != 'w') return 3;
    const std::string host = ToHostPath(name.path());
    FILE* f = host.empty() ? nullptr : OpenRegularFile(host, HostMode(mode).c_str());
    if (!f) {
        LogWarning(kSender, "File %s not found on disk\n", ShownPath(name.path()).c_str());
        return 1;
    }
    auto handle = std::make_unique<sHandle>();
    handle->disk = f;
    const std::string modeText = mode;
    handle->text = modeText.find('b') == std::string::npos;
    handle->writable = modeText[0] != 'r' || modeText.find('+') != std::string::npos;
    m_Handle = std::move(handle);
    return 0;
}

// One byte of a text-mode file: CR LF reads as LF, and 0x1A ends the file.
int cFile::GetTextByte() {
    // Only reached for a disk handle in text mode.
    sHandle& h = *m_Handle;
    if (h.textEnd) return EOF;
    const int c = getc(h.disk);
    if (c == 0x1A) {
        h.textEnd = true;
        return EOF;
    }
    if (c != '\r') return c;
    const int next = getc(h.disk);
    if (next == '\n') return '\n';
    if (next != EOF) ungetc(next, h.disk);
    // A lone CR, or a CR at the very end, is returned as it is: "a\r\nb" reads 'a','\n','b' and
    // "a\rb" reads 'a','\r','b'. After a 0x1A byte, every later call returns EOF even if bytes
    // remain.
    return '\r';
}

size_t cFile::ReadBytes(size_t total, unsigned char* out) {
    sHandle& h = *m_Handle;
    if (h.kind == sHandle::e_Archive) return ReadArchive(total, out);
    if (!h.text) return fread(out, 1, total, h.disk);
    size_t got = 0;
    for (int c; got < total && (c = GetTextByte()) != EOF;) out[got++] = static_cast<unsigned char>(c);
    return got;
}

size_t cFile::ReadArchive(size_t total, unsigned char* out) {
    size_t got = 0;
    while (got < total) {
        // The library takes an unsigned count and returns an int, so each chunk is capped at
        // INT_MAX to keep the result from overflowing.
        const size_t chunk = std::min<size_t>(total - got, INT_MAX);
        const int n = unzReadCurrentFile(m_Handle->archive, out + got, static_cast<unsigned>(chunk));
        // A read error returns 0 even when earlier chunks were already copied into `out`.
        if (n < 0) {
            LogWarning(kSender, "Internal error in ZIP file - couldn't read file\n");
            return 0;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    return got;
}

size_t cFile::Read(size_t count, size_t size, void* buffer) {
    if (!m_Handle || !buffer || size == 0 || count == 0) return 0;
    // The count is clamped so count * size cannot overflow. Only whole items are reported: 10
    // bytes read with a size of 4 return 2.
    if (count > SIZE_MAX / size) count = SIZE_MAX / size;
    return ReadBytes(count * size, static_cast<unsigned char*>(buffer)) / size;
}

size_t cFile::Write(size_t size, const void* buffer, size_t count) {
    // Archive handles refuse writes and return 0; a count of zero also returns 0.
    if (!m_Handle || m_Handle->kind != sHandle::e_Disk || !buffer || size == 0) return 0;
    if (count > SIZE_MAX / size) count = SIZE_MAX / size;
    const unsigned char* from = static_cast<const unsigned char*>(buffer);
    const size_t total = count * size;
    if (!m_Handle->text) return fwrite(from, 1, total, m_Handle->disk) / size;
    size_t done = 0;
    for (; done < total; ++done) {
        // Each LF goes out as CR LF, but `done` counts source bytes, so the result is in caller
        // items. An item cut short by a failed putc is left out of the count.
        if (from[done] == '\n' && putc('\r', m_Handle->disk) == EOF) break;
        if (putc(from[done], m_Handle->disk) == EOF) break;
    }
    return done / size;
}

long cFile::GetSize() const {
    if (!m_Handle) return 0;
    // For an archive this is the entry's uncompressed size.
    if (m_Handle->kind == sHandle::e_Archive) return static_cast<long>(m_Handle->size);
    // Bytes still in the write buffer count as part of the file.
    if (m_Handle->writable) fflush(m_Handle->disk);
    struct stat st;
    if (fstat(fileno(m_Handle->disk), &st) != 0) return 0;
    // For a text file this is the size on disk, so each LF written as CR LF counts as two bytes.
    return static_cast<long>(st.st_size);
}

}  // namespace vok
