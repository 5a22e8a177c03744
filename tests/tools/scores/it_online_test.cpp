// The game's online table against our own server: each player's game posts
// its local table (loaded from that player's own user folder) and shows the
// merged table that comes back, so two players see each other's results.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/paths.h"
#include "engine/net/coder.h"
#include "game/app/highscore.h"
#include "game/rules/player.h"
#include "game/rules/settings.h"
#include "scores_fixture.h"
#include "support/logcapture.h"

namespace scorestest {
namespace {

[[maybe_unused]] const int kNoProxy = setenv("no_proxy", "127.0.0.1,localhost", 1);

std::unique_ptr<cHighscoreNode> Node(const std::string& name, int score, int difficulty,
                                     const std::string& theme) {
    auto row = cHighscoreTable::CreateHighscoreNode();
    row->m_Name = name;
    row->m_Score = score;
    row->m_Difficulty = difficulty;
    row->m_Theme = theme;
    return row;
}

// The highscores screen's online view, headless: start the exchange, keep
// "drawing frames" while it runs, then take the lines.
struct sOnlineView {
    bool sent = false;
    int frames = 0;
    std::vector<std::string> lines;
};
sOnlineView ShowOnline(cHighscoreTable& table) {
    sOnlineView view;
    view.sent = table.SendHighscores();
    if (!view.sent) return view;
    EXPECT_TRUE(table.IsTransferInUse());
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!table.IsTransferFinished() && std::chrono::steady_clock::now() < until) {
        ++view.frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(table.IsTransferFinished());
    view.lines = table.GetOnlineHighscores();
    EXPECT_FALSE(table.IsTransferInUse());
    return view;
}

class OnlineTable : public ::testing::Test {
protected:
    void SetUp() override {
        m_SavedApp = vok::g_AppPath;
        m_Settings.strLinkHiscores = m_Server.Url();
        m_Settings.fTransferTimeout = 20.0f;
    }
    void TearDown() override { vok::g_AppPath = m_SavedApp; }

    // A player's machine: its own user folder with a saved table, which a
    // freshly started game loads.
    std::unique_ptr<cHighscoreTable> Machine(const testsupport::cTempDir& folder,
                                             std::vector<std::unique_ptr<cHighscoreNode>> rows) {
        vok::g_AppPath = folder.Path();
        {
            cHighscoreTable saved(&m_Host, &m_Settings);
            for (auto& row : rows) saved.AddHighscore(std::move(row));
            EXPECT_TRUE(saved.Save());
        }
        auto table = std::make_unique<cHighscoreTable>(&m_Host, &m_Settings);
        table->Load();
        return table;
    }

    std::string Line(const std::string& name, int score, int difficulty) {
        cHighscoreNode row;
        row.m_Name = name;
        row.m_Score = score;
        row.m_Difficulty = difficulty;
        return row.FormatLine(m_Host);
    }

    scores::sServerConfig Config() {
        scores::sServerConfig config;
        config.coderSpec = cSettings().strCoderSpec;
        return config;
    }

    cRunningServer m_Server{Config()};
    cPlayerHostData m_Host;
    cSettings m_Settings;
    testsupport::cTempDir m_FolderA{"vokplayera"}, m_FolderB{"vokplayerb"};
    std::string m_SavedApp;
};

TEST_F(OnlineTable, TwoPlayersSeeEachOthersScores) {
    std::vector<std::unique_ptr<cHighscoreNode>> rowsA, rowsB;
    rowsA.push_back(Node("Amy", 1200, 2, "forest"));
    rowsA.push_back(Node("Amy", 300, 0, "forest"));
    rowsB.push_back(Node("Bob", 800, 1, "forest"));
    rowsB.push_back(Node("Amy", 1500, 2, "forest"));  // another Amy, on B's machine, does better
    auto a = Machine(m_FolderA, std::move(rowsA));
    auto b = Machine(m_FolderB, std::move(rowsB));
    ASSERT_EQ(a->GetCount(), 2u);

    const sOnlineView first = ShowOnline(*a);
    ASSERT_TRUE(first.sent);
    EXPECT_GT(first.frames, 0);
    EXPECT_EQ(first.lines, (std::vector<std::string>{Line("Amy", 1200, 2), Line("Amy", 300, 0)}));

    const sOnlineView second = ShowOnline(*b);
    EXPECT_EQ(second.lines,
              (std::vector<std::string>{Line("Amy", 1500, 2), Line("Bob", 800, 1), Line("Amy", 300, 0)}));

    // A looks again and sees B's rows; A's own table is unchanged.
    const sOnlineView again = ShowOnline(*a);
    EXPECT_EQ(again.lines, second.lines);
    EXPECT_EQ(a->GetCount(), 2u);
    EXPECT_EQ(m_Server.Rows().size(), 3u);
}

TEST_F(OnlineTable, AFailedExchangeShowsNoTable) {
    auto a = Machine(m_FolderA, {});
    a->AddHighscore(Node("Amy", 1200, 2, "forest"));

    // A server that answers 500 with a well-coded table: the body of a
    // failed transfer must never be shown.
    httplib::Server failing;
    std::string table = "forest\nMallory\n999999\n0\n";
    ASSERT_TRUE(vok::cCoder(cSettings().strCoderSpec).Encode(&table));
    failing.Post(".*", [&](const httplib::Request&, httplib::Response& response) {
        response.status = 500;
        response.set_content(table, "text/plain");
    });
    const int port = failing.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { failing.listen_after_bind(); });
    const int closedPort = ClosedPort();

    struct {
        std::string link;
        const char* warning;
    } const cases[] = {
        {"http://127.0.0.1:" + std::to_string(port) + "/scores", "Fail: url invalid"},
        {"http://127.0.0.1:" + std::to_string(closedPort) + "/scores", "Fail: connection failed"},
    };
    for (const auto& c : cases) {
        m_Settings.strLinkHiscores = c.link;
        testsupport::cLogCapture log;
        const sOnlineView view = ShowOnline(*a);
        EXPECT_TRUE(view.sent) << c.link;
        EXPECT_TRUE(view.lines.empty()) << c.link;
        EXPECT_NE(log.Text().find(c.warning), std::string::npos) << c.link;
    }
    failing.stop();
    thread.join();

    // A game whose coder differs from the server's: the post is refused.
    m_Settings.strLinkHiscores = m_Server.Url();
    m_Settings.strCoderSpec = "xor(94) base64";
    EXPECT_TRUE(ShowOnline(*a).lines.empty());

    // Nothing to send: nothing is sent.
    cHighscoreTable empty(&m_Host, &m_Settings);
    EXPECT_FALSE(empty.SendHighscores());
    EXPECT_FALSE(empty.IsTransferInUse());
    EXPECT_TRUE(empty.IsTransferFinished());
}

}  // namespace
}  // namespace scorestest
