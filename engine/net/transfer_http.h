// One HTTP POST at a time, on a worker thread of its own, so that the game
// keeps drawing while it waits: Send starts it, the main thread polls
// GetState every frame and takes the answer's body with GetBody once the
// transfer has finished. The game application owns one transfer for its
// whole life.
//
// The request: "POST {path} HTTP/1.0" with the header lines Content-Type
// (application/x-www-form-urlencoded), User-Agent, Host (the host name
// alone, never the port), Content-Length and "Connection: close", and the
// body exactly as given (the caller encodes it). libcurl does the network
// work: plain HTTP and HTTPS (certificates checked), proxies from the
// environment, no redirects followed.
//
// States (GetState):
//
//   1 idle          2 running          0 finished, the body is complete
//   3 the server answered 404          4 any other status than 200, or an
//                                        answer that is not HTTP or too big
//   5 stopped from outside (Reset)     6 the network layer failed
//   7 the URL or host name is unusable 8 the connection failed
//   9 sending or receiving broke off (also an answer cut short)
//  10 no complete answer within the time-out
//
// Only state 0 means success. The body is kept to 1 MiB; a longer answer is
// a failure, as is an answer shorter than its Content-Length or a chunked
// answer without its last chunk.
//
// Threads: the worker touches nothing but its own curl handles, the atomic
// flags and (once, at its end, under the lock) the body. It never logs: the
// first GetState on the main thread that sees a failure writes its warning
// (sender "cTransferHTTP"). Reset and the destructor stop a running worker
// and wait for it; they return as soon as it has noticed.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace vok {

class cTransferHTTP {
public:
    enum eState {
        e_Finished = 0,
        e_Idle = 1,
        e_Running = 2,
        e_NotFound = 3,
        e_BadAnswer = 4,
        e_Aborted = 5,
        e_NetworkFailure = 6,
        e_BadAddress = 7,
        e_ConnectFailed = 8,
        e_Disconnected = 9,
        e_TimedOut = 10,
    };

    static constexpr size_t kMaxBody = 1 << 20;
    static constexpr int kDefaultPort = 80;
    static constexpr int kDefaultTlsPort = 443;

    // Where a URL leads: everything up to and including the first "//" is
    // skipped (an "https" scheme there selects TLS and port 443); the host
    // runs to the next "/", the path is the rest ("/" when there is none);
    // "host:port" gives the port. `valid` is false for an empty host or a
    // port outside 1..65535.
    struct sTarget {
        bool tls = false;
        std::string host;
        int port = kDefaultPort;
        std::string path = "/";
        bool valid = false;
    };
    static sTarget ParseUrl(const std::string& url);

    // The warning a failure state writes ("Fail: ...\n").
    static const char* GetWarning(int state);

    cTransferHTTP();
    virtual ~cTransferHTTP();
    cTransferHTTP(const cTransferHTTP&) = delete;
    cTransferHTTP& operator=(const cTransferHTTP&) = delete;

    // Starts posting `body` to `url`; a running transfer is reset first.
    void Send(const std::string& body, const std::string& url);
    // Stops a running transfer (its failure 5 is logged) and returns to
    // idle with an empty body.
    void Reset();
    // Main thread only. The first call that sees a failure logs it.
    int GetState() const;
    // The answer's body; complete only in state 0, empty while running.
    std::string GetBody() const;
    // The longest a whole transfer may take, in milliseconds; 0 for no
    // limit. Applies to the next Send.
    void SetTimeout(long milliseconds) { m_TimeoutMs = milliseconds < 0 ? 0 : milliseconds; }

private:
    struct sJob {
        std::string url;  // the address libcurl is given
        std::string host;
        std::string body;
        long timeoutMs = 0;
    };

    void Run(sJob job);
    // Stops and joins a worker; true when one was running.
    bool StopWorker();
    void Finish(int state, std::string body);

    std::thread m_Worker;
    // The worker's curl multi handle while it has one, to wake it from its
    // wait when it must stop.
    std::mutex m_WakeLock;
    void* m_Multi = nullptr;
    std::atomic<int> m_State{e_Idle};
    std::atomic<bool> m_Stop{false};
    std::atomic<bool> m_Aborted{false};
    // The current failure's warning has been logged (main thread).
    mutable std::atomic<bool> m_WarningDone{false};
    mutable std::mutex m_BodyLock;
    std::string m_Body;
    long m_TimeoutMs = 0;
};

}  // namespace vok
