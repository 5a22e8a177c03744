/*
 * Hands a start-level request from another process to the running game over a Unix stream socket
 * in a per-user folder. SendStartLevel connects, writes one message (a 4-byte tag, a little-endian
 * 4-byte level index, a little-endian 2-byte theme length, then the theme) and shuts its writing
 * side. cHandoverServer listens without blocking; Poll accepts peers of the same user, gathers
 * each peer's bytes until its message is complete, malformed, closed or past its deadline, and
 * returns the complete ones. cLevelHandover::Update passes each of them to OnStartLevel, which
 * checks the name, the theme and the index before starting the level.
 */
#include "game/level/handover.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/base/log.h"
#include "game/level/theme.h"

namespace {

const char kServerSender[] = "OnStartLevel";
const char kClientSender[] = "SendStartLevel";
const char kTag[4] = {'K', 'X', '2', 'L'};
const size_t kHeaderSize = 10;
// At most this many unfinished peers are kept at once, and each has this long after being accepted
// to deliver its message.
const size_t kMaxPeers = 4;
const std::chrono::seconds kPeerTimeout(2);
// Refused connections warn at most this often per minute; the rest are
// counted and reported in one line when the minute is over, so that a peer
// sending junk in a loop cannot grow the log without bound.
const int kRefusalWarnings = 8;
const std::chrono::seconds kRefusalWindow(60);

// ---- Socket helpers ----

class cFd {
public:
    // Owns one descriptor and closes it when it goes out of scope unless release hands it on; a
    // negative value owns nothing.
    explicit cFd(int fd) : m_Fd(fd) {}
    ~cFd() {
        if (m_Fd >= 0) close(m_Fd);
    }
    cFd(const cFd&) = delete;
    cFd& operator=(const cFd&) = delete;
    int get() const { return m_Fd; }
    int release() {
        const int fd = m_Fd;
        m_Fd = -1;
        return fd;
    }

private:
    int m_Fd;
};

bool MakeAddress(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // An empty path is refused, and so is one that leaves no room for the closing zero in
    // sun_path; the copy includes that zero.
    if (path.empty() || path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

bool Connect(int fd, const std::string& path) {
    sockaddr_un address;
    if (!MakeAddress(path, address)) return false;
    int rc;
    // Only an interruption by a signal is retried; any other failure is final.
    do {
        rc = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (rc < 0 && errno == EINTR);
    return rc == 0;
}

bool SendAll(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        // MSG_NOSIGNAL makes a peer that has gone away return an error instead of raising SIGPIPE.
        // Partial sends resume where they stopped, and a send of 0 bytes counts as failure.
        const ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

// A socket file left behind by a game that is gone may be replaced; a live
// one, or anything that is not a socket, may not.
bool ClearSocketPath(const std::string& path) {
    struct stat st;
    // A missing path is already clear, but any other lstat failure is not.
    if (lstat(path.c_str(), &st) != 0) return errno == ENOENT;
    if (!S_ISSOCK(st.st_mode)) return false;
    cFd probe(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    // A successful connect means a game still listens there, so its file stays.
    if (probe.get() >= 0 && Connect(probe.get(), path)) return false;
    return unlink(path.c_str()) == 0;
}

// Our own folder: a real directory owned by us that nobody else may enter.
bool IsPrivateFolder(const std::string& folder) {
    struct stat st;
    // The 077 bits are the group and other permissions; if any of them is set, the folder is not
    // private.
    return lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
           (st.st_mode & 077) == 0;
}

std::string RuntimeFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st;
    // An absolute runtime folder that exists is used as it is. Otherwise a per-user folder under
    // /tmp is created with mode 0700, and a folder that already exists is accepted only if it
    // passes IsPrivateFolder.
    if (runtime && runtime[0] == '/' && stat(runtime, &st) == 0 && S_ISDIR(st.st_mode)) return runtime;
    const std::string folder = "/tmp/kolbax2-" + std::to_string(geteuid());
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return "";
    return IsPrivateFolder(folder) ? folder : "";
}

// ---- Message ----

void PutLE(std::string& out, uint32_t value, int bytes) {
    // Low byte first: 0x0102 in 2 bytes is written as 0x02, then 0x01.
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

uint32_t GetLE(const std::string& in, size_t at, int bytes) {
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= static_cast<uint32_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return value;
}

enum eMessage { e_Incomplete, e_Complete, e_Malformed };

eMessage CheckMessage(const std::string& data) {
    // The tag is compared over as many bytes as have arrived, so a wrong first byte is refused at
    // once instead of after the whole header.
    const size_t tagBytes = std::min(data.size(), sizeof kTag);
    if (std::memcmp(data.data(), kTag, tagBytes) != 0) return e_Malformed;
    if (data.size() < kHeaderSize) return e_Incomplete;
    // The length sits at offset 8. A message with length 5 is complete at 15 bytes, and a 16th
    // byte makes it malformed, because one connection carries exactly one message.
    const size_t length = GetLE(data, 8, 2);
    if (length == 0 || length > kMaxHandoverTheme) return e_Malformed;
    if (data.size() > kHeaderSize + length) return e_Malformed;
    return data.size() == kHeaderSize + length ? e_Complete : e_Incomplete;
}

cStartRequest DecodeMessage(const std::string& data) {
    cStartRequest request;
    // The index is read as unsigned and cast back, so an index sent as -1 arrives as -1;
    // OnStartLevel refuses it later.
    request.index = static_cast<int32_t>(GetLE(data, 4, 4));
    request.theme = data.substr(kHeaderSize);
    return request;
}

// Outside text goes into the log with its control characters masked.
std::string Printable(const std::string& text) {
    // The text is also cut to the longest theme allowed, which keeps each log line bounded.
    std::string out = text.substr(0, kMaxHandoverTheme);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return out;
}

}  // namespace

std::string GetHandoverSocketPath() {
    const std::string folder = RuntimeFolder();
    if (folder.empty()) return "";
    const std::string path = folder + "/kolbax2-level.sock";
    sockaddr_un address;
    // The whole path must fit in sun_path; if it does not, the result is empty and Open warns and
    // fails.
    return MakeAddress(path, address) ? path : "";
}

bool IsHandoverPeerAllowed(uid_t peer, uid_t self) { return peer == self; }

bool IsPlainThemeName(const std::string& name) {
    if (name.empty() || name.size() > kMaxHandoverTheme || name[0] == '.') return false;
    if (name.find("..") != std::string::npos) return false;
    for (char c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || std::strchr("/\\:{*?", c)) return false;
    }
    return true;
}

std::string EncodeStartRequest(const std::string& theme, int index) {
    std::string out(kTag, sizeof kTag);
    PutLE(out, static_cast<uint32_t>(index), 4);
    // The length field holds only 2 bytes; SendStartLevel checks the theme size before it gets
    // here.
    PutLE(out, static_cast<uint32_t>(theme.size()), 2);
    return out + theme;
}

eHandoverResult SendStartLevel(const std::string& theme, int index) {
    return SendStartLevel(theme, index, GetHandoverSocketPath());
}

eHandoverResult SendStartLevel(const std::string& theme, int index, const std::string& socketPath) {
    // The size is checked before connecting, so a bad request never reaches the game.
    if (theme.empty() || theme.size() > kMaxHandoverTheme) {
        LogError(kClientSender, "A theme name has 1 to %u characters\n",
                 static_cast<unsigned>(kMaxHandoverTheme));
        return eHandoverResult::BadRequest;
    }
    cFd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (fd.get() < 0 || !Connect(fd.get(), socketPath)) {
        LogError(kClientSender, "No running game to hand the level to (%s)\n", socketPath.c_str());
        return eHandoverResult::NoGame;
    }
    if (!SendAll(fd.get(), EncodeStartRequest(theme, index))) {
        LogError(kClientSender, "The running game did not take the level: %s\n", std::strerror(errno));
        return eHandoverResult::NoGame;
    }
    // Shutting the writing side ends the stream for the server; cFd closes the socket on return.
    shutdown(fd.get(), SHUT_WR);
    return eHandoverResult::HandedOver;
}

// ---- Server ----

cHandoverServer::~cHandoverServer() { Close(); }

bool cHandoverServer::Open() { return Open(GetHandoverSocketPath()); }

bool cHandoverServer::Open(const std::string& socketPath) {
    // Any socket already held is closed first, so Open can be called again.
    Close();
    sockaddr_un address;
    if (!MakeAddress(socketPath, address)) {
        LogWarning(kServerSender, "No private folder for the level hand-over socket\n");
        return false;
    }
    cFd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (fd.get() < 0 || !ClearSocketPath(socketPath)) {
        LogWarning(kServerSender, "Can't listen for level hand-overs on %s\n", socketPath.c_str());
        return false;
    }
    // The socket file takes the socket's mode at bind time: never readable
    // or writable by others, not even for a moment.
    fchmod(fd.get(), 0600);
    if (bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        chmod(socketPath.c_str(), 0600) != 0 || listen(fd.get(), 8) != 0) {
        LogWarning(kServerSender, "Can't listen for level hand-overs on %s: %s\n", socketPath.c_str(),
                   std::strerror(errno));
        unlink(socketPath.c_str());
        return false;
    }
    // The socket moves to m_Listen only after every step has succeeded; on the earlier returns cFd
    // closes it.
    m_Listen = fd.release();
    m_Path = socketPath;
    return true;
}

void cHandoverServer::Close() {
    // Peers are closed even when nothing is listening.
    for (sPeer& peer : m_Peers) close(peer.fd);
    m_Peers.clear();
    if (m_Listen < 0) return;
    close(m_Listen);
    m_Listen = -1;
    unlink(m_Path.c_str());
    m_Path.clear();
}

std::vector<cStartRequest> cHandoverServer::Poll() {
    std::vector<cStartRequest> requests;
    if (!IsOpen()) return requests;
    AcceptPeers();
    // Finished peers are closed and erased in place, and i advances only past a peer that stays.
    for (size_t i = 0; i < m_Peers.size();) {
        if (ReadPeer(m_Peers[i], requests)) {
            close(m_Peers[i].fd);
            m_Peers.erase(m_Peers.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    return requests;
}

void cHandoverServer::AcceptPeers() {
    for (;;) {
        // The non-blocking accept drains the queue: EAGAIN or any other error ends the loop, while
        // interrupted or aborted accepts are retried.
        cFd fd(accept4(m_Listen, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (fd.get() < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return;
        }
        ucred cred;
        socklen_t size = sizeof cred;
        // SO_PEERCRED gives the connecting process's uid. A refused socket is closed by cFd when
        // the loop continues.
        if (getsockopt(fd.get(), SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0 ||
            !IsHandoverPeerAllowed(cred.uid, geteuid())) {
            Refuse("Level hand-over from another user refused");
            continue;
        }
        if (m_Peers.size() >= kMaxPeers) {
            Refuse("Too many level hand-overs at once");
            continue;
        }
        sPeer peer;
        peer.fd = fd.release();
        peer.deadline = std::chrono::steady_clock::now() + kPeerTimeout;
        m_Peers.push_back(std::move(peer));
    }
}

bool cHandoverServer::ReadPeer(sPeer& peer, std::vector<cStartRequest>& requests) {
    // The buffer is one byte larger than the largest complete message, so holding more than that
    // proves the message is malformed.
    char buffer[kHeaderSize + kMaxHandoverTheme + 1];
    bool closed = false;
    for (;;) {
        const ssize_t n = recv(peer.fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            peer.data.append(buffer, static_cast<size_t>(n));
            // Reading stops once the data is over that size, so it does not keep growing;
            // CheckMessage then refuses it.
            if (peer.data.size() > sizeof buffer) break;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // End of stream, or any error other than no-data-yet, marks the peer closed; EAGAIN just
        // waits for the next Poll.
        closed = (n == 0) || (errno != EAGAIN && errno != EWOULDBLOCK);
        break;
    }
    const eMessage state = CheckMessage(peer.data);
    // A complete message is taken even if the peer has already closed.
    if (state == e_Complete) {
        requests.push_back(DecodeMessage(peer.data));
        return true;
    }
    if (state == e_Malformed || closed) {
        Refuse("Malformed level hand-over refused");
        return true;
    }
    if (std::chrono::steady_clock::now() > peer.deadline) {
        Refuse("Level hand-over timed out");
        return true;
    }
    return false;
}

void cHandoverServer::Refuse(const char* what) {
    const auto now = std::chrono::steady_clock::now();
    // The first refusal after the window ends opens a new one, and first reports how many refusals
    // the old window silenced.
    if (now - m_RefusalWindow >= kRefusalWindow) {
        if (m_RefusalsSilenced > 0)
            LogWarning(kServerSender, "%i more level hand-overs refused in the last minute\n", m_RefusalsSilenced);
        m_RefusalWindow = now;
        m_RefusalsWarned = m_RefusalsSilenced = 0;
    }
    // Example: 12 refusals in one minute give 8 warnings, and the other 4 are reported by the
    // first refusal after the minute is over.
    if (m_RefusalsWarned < kRefusalWarnings) {
        ++m_RefusalsWarned;
        LogWarning(kServerSender, "%s\n", what);
    } else {
        ++m_RefusalsSilenced;
    }
}

// ---- Game side ----

int cLevelHandover::OnStartLevel(const std::string& theme, int index) {
    // Requests that arrive during loading are dropped, not queued; a non-zero return means
    // refused.
    if (!m_LoadingFinished) {
        LogWarning(kServerSender, "Level hand-over ignored until loading has finished\n");
        return 1;
    }
    // Only the masked copy is logged; the checks below use the raw name.
    const std::string shown = Printable(theme);
    if (!IsPlainThemeName(theme)) {
        LogWarning(kServerSender, "Theme name '%s' refused: not a plain file name\n", shown.c_str());
        return 1;
    }
    // FindTheme runs before LoadTheme, so an unknown name is refused without an attempt to load
    // it.
    if (!m_Themes.FindTheme(theme)) {
        LogWarning(kServerSender, "Theme '%s' not found\n", shown.c_str());
        return 1;
    }
    if (!m_Themes.LoadTheme(theme)) return 1;
    const int count = static_cast<int>(m_Themes.GetTheme(theme).levels.size());
    if (index < 0 || index >= count) {
        LogWarning(kServerSender, "Level %i is not in theme '%s' (%i levels)\n", index, shown.c_str(), count);
        return 1;
    }
    // With a start callback, that callback starts the level and returns the result; without one,
    // the level is only logged as ready.
    if (m_Start) return m_Start(theme, index);
    LogText(kServerSender, "Level '%s'(%i) from theme '%s' is ready to start\n",
            m_Themes.GetLevelByIndex(index, theme).name.c_str(), index, shown.c_str());
    return 0;
}

void cLevelHandover::Update(cHandoverServer& server) {
    // Requests are handled in the order Poll returns them, and their results are not used.
    for (const cStartRequest& request : server.Poll()) OnStartLevel(request.theme, request.index);
}
