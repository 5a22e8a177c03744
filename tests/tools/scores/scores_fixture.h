// The highscore server running in the test's own process: a fresh store in
// a temporary folder, the HTTP server on a free loopback port, and every
// line it logs kept for the test to look at.
#pragma once

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/tempdir.h"
#include "tools/scores/server.h"
#include "tools/scores/store.h"

namespace scores {

inline bool operator==(const sScoreRow& a, const sScoreRow& b) {
    return a.theme == b.theme && a.name == b.name && a.score == b.score && a.difficulty == b.difficulty;
}

}  // namespace scores

namespace scorestest {

// A loopback port that nothing listens on.
inline int ClosedPort() { return scores::FreeLoopbackPort(); }

class cRunningServer {
public:
    explicit cRunningServer(scores::sServerConfig config) {
        std::string error;
        EXPECT_TRUE(m_Store.Open(m_Temp / "scores.db", &error)) << error;
        m_Server = std::make_unique<scores::cScoreServer>(m_Store, std::move(config),
                                                          [this](const std::string& line) {
                                                              std::lock_guard<std::mutex> lock(m_LogLock);
                                                              m_Log += line + "\n";
                                                              m_Logged.notify_all();
                                                          });
        m_Port = m_Server->Bind("127.0.0.1", 0);
        EXPECT_GT(m_Port, 0);
        m_Thread = std::thread([this] { m_Server->Listen(); });
    }
    ~cRunningServer() {
        m_Server->Stop();
        m_Thread.join();
    }

    int Port() const { return m_Port; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_Port) + "/scores"; }
    scores::cScoreServer& Server() { return *m_Server; }
    std::vector<scores::sScoreRow> Rows() {
        std::vector<scores::sScoreRow> rows;
        std::string error;
        EXPECT_TRUE(m_Store.GetAll(&rows, &error)) << error;
        return rows;
    }
    std::string Log() {
        std::lock_guard<std::mutex> lock(m_LogLock);
        return m_Log;
    }
    // The log once it holds `text`, or after five seconds. The server logs
    // a request on its own thread, sometimes after the client has read the
    // answer.
    std::string LogHolding(const std::string& text) {
        return LogOnce([&](const std::string& log) { return log.find(text) != std::string::npos; });
    }
    // The log once it has `lines` lines, or after five seconds.
    std::string LogOfLines(long lines) {
        return LogOnce([&](const std::string& log) { return std::count(log.begin(), log.end(), '\n') >= lines; });
    }

private:
    template <class tReady>
    std::string LogOnce(tReady ready) {
        std::unique_lock<std::mutex> lock(m_LogLock);
        m_Logged.wait_for(lock, std::chrono::seconds(5), [&] { return ready(m_Log); });
        return m_Log;
    }

    testsupport::cTempDir m_Temp{"vokscores"};
    scores::cScoreStore m_Store;
    std::unique_ptr<scores::cScoreServer> m_Server;
    int m_Port = -1;
    std::thread m_Thread;
    std::mutex m_LogLock;
    std::condition_variable m_Logged;
    std::string m_Log;
};

}  // namespace scorestest
