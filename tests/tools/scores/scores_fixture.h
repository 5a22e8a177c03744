// The highscore server running in the test's own process: a fresh store in
// a temporary folder, the HTTP server on a free loopback port, and every
// line it logs kept for the test to look at.
#pragma once

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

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

private:
    testsupport::cTempDir m_Temp{"vokscores"};
    scores::cScoreStore m_Store;
    std::unique_ptr<scores::cScoreServer> m_Server;
    int m_Port = -1;
    std::thread m_Thread;
    std::mutex m_LogLock;
    std::string m_Log;
};

}  // namespace scorestest
