/*
 * Tests the highscore server end to end over loopback HTTP. Each test starts a cRunningServer,
 * posts coded row lists as form bodies, and checks the status, the decoded answer and the rows in
 * the store. PostRaw is the shared client: it decodes a 200 answer with the server's own coder
 * spec and parses it with scores::ParseRows, so answer rows compare directly with store rows. The
 * tests cover merging, how the Data field's raw bytes are read, refusal of bad or oversized bodies
 * with a log line for each, and the limit on posts from one address.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/coder.h"
#include "engine/net/transfer_http.h"
#include "game/rules/settings.h"
#include "scores_fixture.h"

namespace scorestest {
namespace {

using scores::sScoreRow;
using scores::sServerConfig;

// Only the side effect matters: no_proxy is set during static initialization, before any test
// runs.
[[maybe_unused]] const int kNoProxy = setenv("no_proxy", "127.0.0.1,localhost", 1);
// Taken from a default cSettings, so the coded posts here match what the game itself sends.
const std::string kSpec = cSettings().strCoderSpec;

// Every test except BoundsThePostsOfOneAddress keeps rate 0; that test passes 3 and expects the
// fourth post to get 429.
sServerConfig Config(int rate = 0) {
    sServerConfig config;
    config.coderSpec = kSpec;
    config.ratePerMinute = rate;
    return config;
}

// A failed encode fails the test, and the text is returned in whatever state Encode left it.
std::string Coded(const std::string& text, const std::string& chain = kSpec) {
    std::string coded = text;
    EXPECT_TRUE(vok::cCoder(chain).Encode(&coded));
    return coded;
}

// Score and difficulty are strings so that tests can send values like "x", "-5" or "99999999999"
// that the server must refuse.
std::string Row(const std::string& theme, const std::string& name, const std::string& score,
                const std::string& difficulty) {
    return theme + "\n" + name + "\n" + score + "\n" + difficulty + "\n";
}

// Posts the body as a raw form; status and the decoded answer.
struct sAnswer {
    int status = 0;
    std::vector<sScoreRow> rows;
};
sAnswer PostRaw(int port, const std::string& body) {
    httplib::Client client("127.0.0.1", port);
    sAnswer answer;
    const auto result = client.Post("/scores", body, "application/x-www-form-urlencoded");
    // With no connection, status stays 0 and rows stay empty, so the caller's status check fails
    // visibly.
    if (!result) return answer;
    answer.status = result->status;
    std::string text = result->body;
    std::string error;
    sServerConfig config = Config();
    // Only a 200 answer carries a coded table; error bodies are left undecoded.
    if (answer.status == 200) {
        EXPECT_TRUE(vok::cCoder(kSpec).Decode(&text));
        EXPECT_TRUE(scores::ParseRows(text, config, &answer.rows, &error)) << error;
    }
    return answer;
}

TEST(ScoreServer, MergesOneRowPerThemeNameAndDifficultyKeepingTheBest) {
    cRunningServer server(Config());
    struct {
        std::string rows;
        std::vector<sScoreRow> best;
    } const steps[] = {
        {Row("forest", "Amy", "500", "1") + Row("forest", "Bob", "300", "0"),
         {{"forest", "Amy", 500, 1}, {"forest", "Bob", 300, 0}}},
        // A lower score changes nothing; a higher one replaces the row.
        {Row("forest", "Amy", "400", "1") + Row("forest", "Bob", "350", "0"),
         {{"forest", "Amy", 500, 1}, {"forest", "Bob", 350, 0}}},
        // Another difficulty or theme is a row of its own.
        {Row("forest", "Amy", "200", "2") + Row("ice", "Amy", "900", "1"),
         {{"ice", "Amy", 900, 1},
          {"forest", "Amy", 500, 1},
          {"forest", "Bob", 350, 0},
          {"forest", "Amy", 200, 2}}},
    };
    // The steps post to the same server in turn, so each expectation includes earlier rows. The
    // answer is ordered by score, highest first: ice 900, then forest 500, 350, 200.
    for (const auto& step : steps) {
        const sAnswer answer = PostRaw(server.Port(), "Data=" + Coded(step.rows));
        ASSERT_EQ(answer.status, 200);
        EXPECT_EQ(answer.rows, step.best);
        EXPECT_EQ(server.Rows(), step.best);
    }
    // The answer holds the best 20 rows of the whole table.
    std::string many;
    // Thirty rows scoring 1000 to 1029 join the four already kept, so the store holds 34. All
    // thirty outscore the earlier best of 900, so the top 20 run from 1029 down to 1010.
    for (int i = 0; i < 30; ++i)
        many += Row("forest", "P" + std::to_string(i), std::to_string(1000 + i), "0");
    const sAnswer answer = PostRaw(server.Port(), "Data=" + Coded(many));
    ASSERT_EQ(answer.rows.size(), 20u);
    EXPECT_EQ(answer.rows.front().score, 1029);
    EXPECT_EQ(answer.rows.back().score, 1010);
    EXPECT_EQ(server.Rows().size(), 34u);
    // Successful posts write nothing to the log.
    EXPECT_EQ(server.Log(), "");
}

TEST(ScoreServer, ReadsTheFieldsRawBytes) {
    cRunningServer server(Config());
    // Names whose coded form has "+" and "/" in it; windows-1251 letters
    // are kept as they are.
    std::mt19937 random(7);
    std::string rows;
    std::string coded;
    // New random names are drawn until the coded text holds both '+' and '/'. Form decoding would
    // turn '+' into a space. The assert bounds the search.
    for (int i = 0; coded.find('+') == std::string::npos || coded.find('/') == std::string::npos; ++i) {
        std::string name;
        // The name is 3 to 7 bytes from 0xC0 to 0xFF. The theme gets 0 to 2 extra 's' characters,
        // so the coded length varies.
        for (int n = 3 + i % 5; n > 0; --n) name += static_cast<char>(0xC0 + random() % 64);
        rows = Row("forest" + std::string(i % 3, 's'), name, "77", "1");
        coded = Coded(rows);
        ASSERT_LT(i, 10000);
    }
    // As the game sends it: unescaped, through the game's own transfer.
    vok::cTransferHTTP transfer;
    // The game's transfer sends the field unescaped. On a fresh server the answer is exactly the
    // one posted row.
    transfer.Send("Data=" + coded, server.Url());
    while (transfer.GetState() == vok::cTransferHTTP::e_Running)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(transfer.GetState(), vok::cTransferHTTP::e_Finished);
    std::string answer = transfer.GetBody();
    ASSERT_TRUE(vok::cCoder(kSpec).Decode(&answer));
    EXPECT_EQ(answer, rows);

    // A client that escapes the field is understood as well.
    std::string escaped;
    // Only the four characters a form decoder would misread are escaped; everything else passes
    // through as is.
    for (char c : Coded(Row("ice", "Esc", "5", "0"))) {
        if (c == '+')
            escaped += "%2B";
        else if (c == '/')
            escaped += "%2F";
        else if (c == '\r')
            escaped += "%0D";
        else if (c == '\n')
            escaped += "%0A";
        else
            escaped += c;
    }
    // The fields around Data are ignored. The escaped row is a second distinct row, hence a count
    // of 2.
    EXPECT_EQ(PostRaw(server.Port(), "Name=x&Data=" + escaped + "&More=y").status, 200);
    EXPECT_EQ(server.Rows().size(), 2u);
}

TEST(ScoreServer, RefusesHostileBodiesChangingNothing) {
    cRunningServer server(Config());
    ASSERT_EQ(PostRaw(server.Port(), "Data=" + Coded(Row("forest", "Amy", "500", "1"))).status, 200);
    const std::vector<sScoreRow> before = server.Rows();

    std::mt19937 random(99);
    std::string binary(3000, '\0');
    for (char& c : binary) c = static_cast<char>(random());
    std::string hundredThousand;
    for (int i = 0; i < 100000; ++i) hundredThousand += Row("f", "n" + std::to_string(i), "1", "0");
    std::string tooMany;
    for (int i = 0; i < 51; ++i) tooMany += Row("forest", "n" + std::to_string(i), "1", "0");
    const std::string good = Row("forest", "Zed", "999", "0");
    struct {
        const char* what;
        std::string body;
        int status;
        const char* logged;
    } const cases[] = {
        {"no field", "Name=x", 400, "no Data field"},
        {"empty body", "", 400, "no Data field"},
        {"empty field", "Data=", 400, "no rows"},
        {"not base64", "Data=@@@@!!!!", 400, "no rows"},
        {"binary", "Data=" + binary, 400, " 400 "},
        {"wrong key", "Data=" + Coded(good, "xor(94) base64"), 400, "not complete"},
        {"base64 cut short", "Data=" + Coded(good).substr(0, 13), 400, "Data does not decode"},
        {"broken escape", "Data=%zz", 400, "broken percent escape"},
        {"100 000 rows", "Data=" + Coded(hundredThousand), 413, "413"},
        {"51 rows", "Data=" + Coded(tooMany), 400, "too many rows"},
        {"huge name", "Data=" + Coded(Row("forest", std::string(20000, 'n'), "1", "0")), 413, "413"},
        {"long name", "Data=" + Coded(Row("forest", std::string(65, 'n'), "1", "0")), 400,
         "bad theme or name"},
        {"empty name", "Data=" + Coded(Row("forest", "", "1", "0")), 400, "bad theme or name"},
        {"control byte", "Data=" + Coded(Row("forest", "A\x01", "1", "0")), 400, "bad theme or name"},
        {"negative score", "Data=" + Coded(Row("forest", "A", "-5", "0")), 400, "bad score"},
        {"huge score", "Data=" + Coded(Row("forest", "A", "99999999999", "0")), 400, "bad score"},
        {"difficulty 3", "Data=" + Coded(Row("forest", "A", "5", "3")), 400, "bad difficulty"},
        // One bad row spoils the whole post: the good one is not kept.
        {"good then bad", "Data=" + Coded(good + Row("forest", "A", "x", "0")), 400, "row 2: bad score"},
        {"row cut after two lines", "Data=" + Coded(good + "forest\nA\n"), 400, "not complete"},
    };
    for (const auto& c : cases) {
        // For each case: check the status, check that the store still equals the single row from
        // the first post, then wait for the expected log text.
        EXPECT_EQ(PostRaw(server.Port(), c.body).status, c.status) << c.what;
        EXPECT_EQ(server.Rows(), before) << c.what;
        // The server logs on its own thread, sometimes after the client has its answer, so the log
        // is polled rather than read once.
        const std::string log = server.LogHolding(c.logged);
        EXPECT_NE(log.find(c.logged), std::string::npos) << c.what << ": " << log;
    }
    // Every refused post logs at least one line, so the log must reach one line per case.
    const std::string log = server.LogOfLines(static_cast<long>(std::size(cases)));
    EXPECT_GE(std::count(log.begin(), log.end(), '\n'), static_cast<long>(std::size(cases)));
}

TEST(ScoreServer, BoundsThePostsOfOneAddress) {
    cRunningServer server(Config(3));
    const std::string body = "Data=" + Coded(Row("forest", "Amy", "500", "1"));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(PostRaw(server.Port(), body).status, 200) << i;
    // The fourth post within the allowance of 3 is refused.
    EXPECT_EQ(PostRaw(server.Port(), body).status, 429);
    EXPECT_NE(server.LogHolding("127.0.0.1 429 too many posts").find("127.0.0.1 429 too many posts"),
              std::string::npos);
    // Another address has its own allowance.
    EXPECT_EQ(server.Server().Handle(body, "192.0.2.7").status, 200);
}

}  // namespace
}  // namespace scorestest
