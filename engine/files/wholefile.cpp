// Whole-file loads and the safe save.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/base/log.h"
#include "engine/files/file.h"
#include "engine/files/hostpath.h"
#include "engine/files/stream.h"

namespace vok {
namespace {

// The log sender named for open failures in file.h.
const char kSender[] = "File";

// Reads in pieces rather than trusting the recorded size, so that a damaged
// archive claiming gigabytes allocates only what it really delivers.
int ReadAll(const filename& name, const char* mode, std::string& out, size_t maxSize) {
    cFile file;
    if (file.Open(name, mode) != 0) return 2;
    const long size = file.GetSize();
    // A size of 0, or a negative one from GetSize, returns 3 before anything is read, so an empty
    // file counts as a failure.
    if (size <= 0) return 3;
    if (static_cast<unsigned long>(size) > maxSize) {
        LogWarning(kSender, "File %s is larger than %zu bytes; not read\n", ShownPath(name.path()).c_str(), maxSize);
        return 2;
    }
    char chunk[65536];
    // With an item size of 1, Read's count of whole items is the byte count; the loop ends when a
    // read delivers nothing.
    for (size_t n; (n = file.Read(sizeof chunk, 1, chunk)) > 0;) out.append(chunk, n);
    // Raw reads must deliver every byte; text mode shrinks by its CRs.
    const bool raw = std::string(mode) == "rb" || !name.zip().empty();
    if (raw && out.size() != static_cast<size_t>(size)) {
        LogWarning(kSender, "File %s could not be read completely\n", ShownPath(name.path()).c_str());
        return 2;
    }
    return 0;
}

bool WriteAllBytes(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        // A write cut by a signal is retried; a write of 0 bytes counts as failure so the loop
        // cannot spin.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// A new, exclusively created file beside `target`; -1 on failure.
int CreateTemporary(const std::string& target, std::string& tempName) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 16; ++attempt) {
        // Names like "save.dat.tmp4321_0": the process id and the shared atomic counter keep saves
        // in different processes and threads apart.
        tempName = target + ".tmp" + std::to_string(getpid()) + "_" + std::to_string(counter++);
        const int fd = open(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // O_EXCL never reuses an existing file; only a name clash tries again, any other error
        // returns -1 at once.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Temporary files of `target` left by a save that was killed before its
// rename: those of processes that no longer run are removed.
void RemoveStaleTemporaries(const std::string& target) {
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash);
    const std::string prefix = target.substr(slash == std::string::npos ? 0 : slash + 1) + ".tmp";
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        char* end = nullptr;
        const long pid = std::strtol(name.c_str() + prefix.size(), &end, 10);
        // The text after the prefix must be a positive id followed by "_"; this process's own
        // files are skipped, since they may belong to a save still running.
        if (pid <= 0 || *end != '_' || pid == getpid()) continue;
        // Signal 0 only checks the process: ESRCH means it is gone, while any other failure, such
        // as no permission, keeps the file.
        if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) unlink((folder + "/" + name).c_str());
    }
    closedir(dir);
}

bool WriteAndClose(int fd, const cStream& stream) {
    bool ok = WriteAllBytes(fd, stream.GetData(), stream.GetSize());
    // fsync puts the data on disk before the rename lets the new name point at it.
    ok = ok && fsync(fd) == 0;
    // close runs even after a failed write, so the descriptor is released, and its failure also
    // fails the save.
    ok = (close(fd) == 0) && ok;
    return ok;
}

}  // namespace

int LoadText(const filename& name, std::string* text, size_t maxSize) {
    if (!text) return 4;
    std::string content;
    const int rc = ReadAll(name, "rt", content, maxSize);
    if (rc == 0) *text = std::move(content);
    return rc;
}

int LoadStream(const filename& name, cStream* stream, size_t maxSize) {
    if (!stream) return 4;
    std::string content;
    const int rc = ReadAll(name, "rb", content, maxSize);
    if (rc == 0) stream->SetData(content.data(), content.size());
    return rc;
}

bool ReadHostFile(const std::string& hostPath, size_t maxSize, std::string* bytes) {
    FILE* f = OpenRegularFile(hostPath, "rb");
    if (!f) return false;
    std::string out;
    char chunk[65536];
    // Reading stops once the text passes maxSize, so at most one chunk beyond the limit is held:
    // with maxSize 10, the first chunk is read, the size exceeds 10 and the result is false.
    for (size_t n; out.size() <= maxSize && (n = fread(chunk, 1, sizeof chunk, f)) > 0;) out.append(chunk, n);
    const bool ok = !ferror(f) && out.size() <= maxSize;
    fclose(f);
    if (ok) *bytes = std::move(out);
    return ok;
}

int SaveStream(const cStream* stream, const filename& name) {
    if (!stream) return 4;
    // An archive entry, or a path with no host form, gives no target, so the save fails with 2
    // before anything is created.
    const std::string target = name.zip().empty() ? ToHostPath(name.path()) : "";
    std::string temp;
    const int fd = target.empty() ? -1 : CreateTemporary(target, temp);
    if (fd < 0) {
        LogWarning(kSender, "File %s not found on disk\n", ShownPath(name.path()).c_str());
        return 2;
    }
    if (!WriteAndClose(fd, *stream) || rename(temp.c_str(), target.c_str()) != 0) {
        // errno is kept before unlink and the log call can change it.
        const int error = errno;
        unlink(temp.c_str());
        LogWarning(kSender, "File %s could not be written (%s); the old file is kept\n", ShownPath(name.path()).c_str(),
                   strerror(error));
        return 3;
    }
    // Leftovers of killed saves are cleared only after a save succeeded.
    RemoveStaleTemporaries(target);
    return 0;
}

}  // namespace vok
