// One open file, on disk or inside a ZIP archive (read only), and the
// whole-file loads and saves built on it.
//
// Open modes are those of the C library ("r", "rb", "rt", "w", "wb", "a",
// ...). A mode without "b" is a text mode: reading turns CR LF into LF and
// stops at a 0x1A byte; writing turns LF into CR LF. Archive entries are
// always raw bytes.
//
// Open codes: 0 opened; 1 empty path, or no such file on disk or in the
// archive; 2 archive not found; 3 mode not allowed; 4 archive damaged;
// 5 already open. Failures also leave a warning in the log (sender "File").
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/files/filename.h"

namespace vok {

class cStream;

class cFile {
public:
    cFile();
    ~cFile();
    cFile(const cFile&) = delete;
    cFile& operator=(const cFile&) = delete;

    int Open(const filename& name, const char* mode);
    bool IsOpen() const;
    int Close();

    // Whole items read or written (partial items do not count).
    size_t Read(size_t count, size_t size, void* buffer);
    size_t Write(size_t size, const void* buffer, size_t count);  // disk only
    long GetSize() const;  // bytes on disk or uncompressed; position kept

private:
    struct sHandle;
    int OpenArchive(const filename& name, const char* mode);
    int OpenDisk(const filename& name, const char* mode);
    size_t ReadBytes(size_t total, unsigned char* out);
    size_t ReadArchive(size_t total, unsigned char* out);
    int GetTextByte();

    std::unique_ptr<sHandle> m_Handle;
};

// Whole-file operations; 0 on success.
// LoadText ("rt") and LoadStream ("rb"): 4 no output given, 2 open failed
// (or the file is larger than maxSize), 3 length 0 or less. The stream's
// read position starts at 0.
int LoadText(const filename& name, std::string* text, size_t maxSize = SIZE_MAX);
int LoadStream(const filename& name, cStream* stream, size_t maxSize = SIZE_MAX);

// Opens a host file only when it is a regular file (never a folder, FIFO or
// device), without waiting on the open; C library mode. Null otherwise.
FILE* OpenRegularFile(const std::string& hostPath, const char* mode);
// The whole of a regular host file of at most maxSize bytes (a host path,
// as given on a command line); false when it is anything else.
bool ReadHostFile(const std::string& hostPath, size_t maxSize, std::string* bytes);
// Writes a temporary file beside the target and renames it over the old one,
// so that a failed save never damages the file it replaces. 4 no stream,
// 2 cannot create the file, 3 a write (or the final flush) failed.
int SaveStream(const cStream* stream, const filename& name);

}  // namespace vok
