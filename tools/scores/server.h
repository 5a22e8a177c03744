// The online highscore server: takes the game's POST of its local table
// (form field "Data", coded with the game's coder specification), merges
// the rows into the store and answers with the best rows of all players in
// the same four-line form, coded the same way:
//
//   theme "\n" name "\n" score "\n" difficulty "\n"    per row
//
// The field is read as raw bytes: the game sends its base64 text unescaped,
// so a "+" in it is a "+" and not a blank. Percent escapes are undone when
// a client sent them (base64 has no "%").
//
// Every bound is checked before anything is stored; a refused request gets
// a 4xx answer, changes nothing and is logged with its reason. A client
// address may post `rate` times a minute (bursts of up to `rate`); behind a
// reverse proxy on this machine the address is taken from X-Real-IP.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/net/coder.h"
#include "tools/scores/store.h"

namespace httplib {
class Server;
}

namespace scores {

struct sServerConfig {
    std::string coderSpec;
    size_t maxBody = 16 * 1024;  // bytes of a request body
    size_t maxPostRows = 50;     // rows in one post
    size_t maxField = 64;        // bytes of a name or a theme
    size_t answerRows = 20;      // rows in the answer
    int ratePerMinute = 30;      // posts per client address; 0: no limit
    bool behindProxy = false;    // trust X-Real-IP from a proxy on loopback
};

// What a request came to: the HTTP status and the body to send.
struct sReply {
    int status = 200;
    std::string body;
};

// Reads the posted table text: complete four-line rows within the bounds.
// False with the reason in *error.
bool ParseRows(const std::string& text, const sServerConfig& config, std::vector<sScoreRow>* rows,
               std::string* error);
// The rows as the game reads them.
std::string FormatRows(const std::vector<sScoreRow>& rows);
// The raw value of the form field `name` in a form body; false without it.
bool FindFormField(const std::string& body, const std::string& name, std::string* value);

class cScoreServer {
public:
    using tLogger = std::function<void(const std::string& line)>;

    cScoreServer(cScoreStore& store, sServerConfig config, tLogger logger);
    ~cScoreServer();
    cScoreServer(const cScoreServer&) = delete;
    cScoreServer& operator=(const cScoreServer&) = delete;

    // One posted body from `client` (the address the rate is counted by).
    sReply Handle(const std::string& body, const std::string& client);

    // Binds to the address and port (0: any free port); the port, or -1.
    int Bind(const std::string& address, int port);
    // Serves until Stop (call it from another thread or a signal watcher).
    bool Listen();
    void Stop();

private:
    bool TakeToken(const std::string& client);
    void Log(const std::string& client, int status, const std::string& what);

    cScoreStore& m_Store;
    sServerConfig m_Config;
    vok::cCoder m_Coder;
    tLogger m_Logger;
    std::unique_ptr<httplib::Server> m_Http;
    int m_ListenSocket = -1;

    struct sBucket {
        double tokens = 0;
        std::chrono::steady_clock::time_point last;
    };
    std::mutex m_RateLock;
    std::map<std::string, sBucket> m_Buckets;
};

// A loopback port free at this moment (bound once, then closed again), for
// tests and the load generator.
int FreeLoopbackPort();

}  // namespace scores
