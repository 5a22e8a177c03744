// Level hand-over: an outside tool (a level editor, or "kolbax2 --start-level
// THEME INDEX") asks the running game to reload a theme and start one of its
// levels.
//
// Transport: a UNIX-domain stream socket in the user's runtime folder
// ($XDG_RUNTIME_DIR, else a private 0700 folder /tmp/kolbax2-<uid>), socket
// file mode 0600. Only peers of our own user id are listened to. One
// connection carries one message:
//   4 bytes  "KX2L"
//   4 bytes  level index, signed, little endian
//   2 bytes  length n of the theme name, little endian, 1..510
//   n bytes  theme name (the game's 8-bit text)
// Anything else (wrong tag, bad length, extra bytes, a peer that stalls) is
// dropped with a warning.
//
// The game owns a cHandoverServer, polls it once per frame and passes every
// request to cLevelHandover::OnStartLevel, which checks it against the theme
// registry before anything is started.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

class cThemeRegistry;

struct cStartRequest {
    std::string theme;
    int index = 0;
};

const size_t kMaxHandoverTheme = 510;

// The socket the game listens on; "" when no private folder can be had.
std::string GetHandoverSocketPath();

// Only a peer running as our own user may hand levels over.
bool IsHandoverPeerAllowed(uid_t peer, uid_t self);

// A theme name from outside must name a file in the theme folder and nothing
// else: not empty, no "/", "\", ":" or "{", no leading ".", no "..".
bool IsPlainThemeName(const std::string& name);

// The message bytes for a request (no checks).
std::string EncodeStartRequest(const std::string& theme, int index);

// Client side. The numbers are "--start-level"'s exit codes.
enum class eHandoverResult : int {
    HandedOver = 0,
    NoGame = 1,      // no game listening, or sending failed
    BadRequest = 2,  // the theme name is empty or too long
};
eHandoverResult SendStartLevel(const std::string& theme, int index);
eHandoverResult SendStartLevel(const std::string& theme, int index, const std::string& socketPath);

class cHandoverServer {
public:
    cHandoverServer() = default;
    ~cHandoverServer();
    cHandoverServer(const cHandoverServer&) = delete;
    cHandoverServer& operator=(const cHandoverServer&) = delete;

    bool Open();  // at GetHandoverSocketPath()
    bool Open(const std::string& socketPath);
    void Close();
    bool IsOpen() const { return m_Listen >= 0; }
    const std::string& GetPath() const { return m_Path; }

    // Never blocks: accepts waiting peers, reads what has arrived and
    // returns the requests completed since the last call.
    std::vector<cStartRequest> Poll();

private:
    struct sPeer {
        int fd = -1;
        std::string data;
        std::chrono::steady_clock::time_point deadline;
    };

    void AcceptPeers();
    // Warns of a refused peer, at most a few times a minute.
    void Refuse(const char* what);
    // True when the peer is finished with (request taken or refused).
    bool ReadPeer(sPeer& peer, std::vector<cStartRequest>& requests);

    int m_Listen = -1;
    std::string m_Path;
    std::vector<sPeer> m_Peers;
    std::chrono::steady_clock::time_point m_RefusalWindow;
    int m_RefusalsWarned = 0, m_RefusalsSilenced = 0;
};

// The game side of a request.
class cLevelHandover {
public:
    // Runs the real start: switches the cheat setting on and starts the level
    // (0 started, 1 refused).
    using StartFunction = std::function<int(const std::string& theme, int index)>;

    explicit cLevelHandover(cThemeRegistry& themes) : m_Themes(themes) {}

    // Requests are ignored until the game has finished loading.
    void SetLoadingFinished(bool finished) { m_LoadingFinished = finished; }
    void SetStartFunction(StartFunction start) { m_Start = std::move(start); }

    // 0 when the level was handed to the start function (or, without one,
    // reported), 1 when the request was refused.
    int OnStartLevel(const std::string& theme, int index);
    // Polls the server and handles every request that arrived.
    void Update(cHandoverServer& server);

private:
    cThemeRegistry& m_Themes;
    bool m_LoadingFinished = false;
    StartFunction m_Start;
};
