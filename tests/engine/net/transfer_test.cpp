/*
 * Runs cTransferHTTP against scripted cRawServer answers on loopback and checks each way an
 * exchange can end. A transfer starts with Send and is then watched only through GetState, which
 * the tests call every 5 ms, as a game would each frame, until it leaves e_Running; GetBody then
 * holds the answer's body. Besides the final state, the tests check the bytes the request put on
 * the wire, that neither Send nor a poll waits on the network, that each failure is logged once,
 * and that Reset, a new Send or destruction stops a transfer that is still running.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "engine/net/transfer_http.h"
#include "rawserver.h"
#include "support/logcapture.h"

namespace {

using nettest::cRawServer;
using testsupport::cLogCapture;
using vok::cTransferHTTP;
using tClock = std::chrono::steady_clock;

// Proxies from the environment must not take the loopback traffic.
[[maybe_unused]] const int kNoProxy = setenv("no_proxy", "127.0.0.1,localhost", 1);

// Counts overlapping matches too, since each search restarts one past the last hit: "aaa" holds
// "aa" twice.
size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + 1)) ++n;
    return n;
}

// Polls the transfer as the game does once a frame, until it has left the
// running state. Records the longest a poll took: no poll may wait for the
// network.
struct sPolled {
    // The last state seen; it stays e_Running when the time limit runs out first.
    int state = cTransferHTTP::e_Running;
    int polls = 0;
    // The longest single GetState call, in milliseconds.
    double longestPollMs = 0;
};
// Stops at the first state other than e_Running or at the time limit, whichever comes first; polls
// counts every call, the last included.
sPolled PollUntilDone(cTransferHTTP& transfer, int limitSeconds = 60) {
    sPolled result;
    const auto end = tClock::now() + std::chrono::seconds(limitSeconds);
    while (tClock::now() < end) {
        const auto start = tClock::now();
        result.state = transfer.GetState();
        result.longestPollMs = std::max(
            result.longestPollMs, std::chrono::duration<double, std::milli>(tClock::now() - start).count());
        ++result.polls;
        if (result.state != cTransferHTTP::e_Running) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return result;
}

// Builds the status line, the headers and the blank line ending them; each header passed in must
// end in \r\n itself.
std::string Head(const std::string& status, const std::string& headers = "") {
    return "HTTP/1.1 " + status + "\r\n" + headers + "\r\n";
}

// The scheme is optional and its case does not matter, a leading // is accepted, the port defaults
// to 80 (443 for https) and the path defaults to "/". A port of 0, a port above 65535, a port with
// trailing letters or an empty port makes the target invalid, while the host already read stays
// filled in and the port stays 80.
TEST(TransferHTTP, UrlsSplitIntoHostPortAndPath) {
    struct {
        const char* url;
        bool valid, tls;
        const char* host;
        int port;
        const char* path;
    } const cases[] = {
        {"10.1.2.3:8080/x/y.php", true, false, "10.1.2.3", 8080, "/x/y.php"},
        {"http://10.1.2.3:8080/x/y.php", true, false, "10.1.2.3", 8080, "/x/y.php"},
        {"//10.1.2.3:8080/x/y.php", true, false, "10.1.2.3", 8080, "/x/y.php"},
        {"10.1.2.3", true, false, "10.1.2.3", 80, "/"},
        {"http://scores.example.org/a//b", true, false, "scores.example.org", 80, "/a//b"},
        {"https://scores.example.org/top", true, true, "scores.example.org", 443, "/top"},
        {"HTTPS://h:8443", true, true, "h", 8443, "/"},
        {"", false, false, "", 80, "/"},
        {"http:///x", false, false, "", 80, "/x"},
        {"h:0/", false, false, "h", 80, "/"},
        {"h:65536/", false, false, "h", 80, "/"},
        {"h:80x/", false, false, "h", 80, "/"},
        {"h:/", false, false, "h", 80, "/"},
    };
    for (const auto& c : cases) {
        const cTransferHTTP::sTarget target = cTransferHTTP::ParseUrl(c.url);
        EXPECT_EQ(target.valid, c.valid) << c.url;
        EXPECT_EQ(target.tls, c.tls) << c.url;
        EXPECT_EQ(target.host, c.host) << c.url;
        EXPECT_EQ(target.port, c.port) << c.url;
        EXPECT_EQ(target.path, c.path) << c.url;
    }
}

TEST(TransferHTTP, SendsThePostAsGiven) {
    cRawServer server(
        [](cRawServer&, int fd) { cRawServer::Send(fd, Head("200 OK", "Content-Length: 2\r\n") + "ok"); });
    cTransferHTTP transfer;
    // A "+" stays a "+": the body goes out unescaped.
    transfer.Send("Data=a+b/c", server.Url("/x/y.php"));
    ASSERT_EQ(PollUntilDone(transfer).state, cTransferHTTP::e_Finished);
    EXPECT_EQ(transfer.GetBody(), "ok");

    // Holds the whole request, headers and body, as the server read it up to its Content-Length.
    const std::string request = server.Request();
    const size_t end = request.find("\r\n\r\n");
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(request.substr(end + 4), "Data=a+b/c");
    // Keeps the final \r\n so every header line is read; getline splits on \n only, which leaves
    // the \r expected below.
    std::istringstream lines(request.substr(0, end + 2));
    std::string first;
    std::getline(lines, first);
    EXPECT_EQ(first, "POST /x/y.php HTTP/1.0\r");
    // A set, because header order is not checked; Content-Length 10 is the length of Data=a+b/c,
    // and Host carries no port.
    std::set<std::string> headers;
    for (std::string line; std::getline(lines, line);) headers.insert(line);
    EXPECT_EQ(headers,
              (std::set<std::string>{"Content-Type: application/x-www-form-urlencoded\r",
                                     "User-Agent: Mozilla/4.0 (compatible; quorpa)\r", "Host: 127.0.0.1\r",
                                     "Content-Length: 10\r", "Connection: close\r"}));
}

TEST(TransferHTTP, AnswersEndInTheirStates) {
    // 10 << 20 is 10,485,760 bytes; both 10 MiB cases expect e_BadAnswer, whether the size is
    // announced or only reached.
    const std::string tenMiB(10 << 20, 'z');
    struct sCase {
        const char* what;
        cRawServer::tScript script;
        int state;
        std::string body;
        // Passed to SetTimeout; only the timing cases set a value, and the rest pass 0.
        long timeoutMs;
    };
    const sCase cases[] = {
        {"length cuts a longer body",
         [](cRawServer&, int fd) {
             // Five bytes are announced and eleven sent; only the first five count.
             cRawServer::Send(fd, Head("200 OK", "Content-Length: 5\r\n") + "hello world");
         },
         cTransferHTTP::e_Finished, "hello", 0},
        {"chunked",
         [](cRawServer&, int fd) {
             cRawServer::Send(fd,
                              Head("200 OK", "Transfer-Encoding: chunked\r\n") + "5\r\nhello\r\n0\r\n\r\n");
         },
         cTransferHTTP::e_Finished, "hello", 0},
        {"no length: the body runs to the close",
         [](cRawServer&, int fd) { cRawServer::Send(fd, "HTTP/1.0 200 OK\r\n\r\nuntil close"); },
         cTransferHTTP::e_Finished, "until close", 0},
        {"very slow but within the time-out",
         [](cRawServer& s, int fd) {
             // Ten bytes sent 60 ms apart take about 600 ms in all, well inside the 20 s limit.
             cRawServer::Send(fd, Head("200 OK", "Content-Length: 10\r\n"));
             for (char c : std::string("0123456789")) {
                 s.Wait(60);
                 cRawServer::Send(fd, std::string(1, c));
             }
         },
         cTransferHTTP::e_Finished, "0123456789", 20000},
        {"404",
         [](cRawServer&, int fd) {
             cRawServer::Send(fd, Head("404 Not Found", "Content-Length: 4\r\n") + "gone");
         },
         cTransferHTTP::e_NotFound, "", 0},
        {"500 with a body",
         [](cRawServer&, int fd) {
             cRawServer::Send(fd, Head("500 Oops", "Content-Length: 4\r\n") + "YWJj");
         },
         cTransferHTTP::e_BadAnswer, "", 0},
        {"redirects are not followed",
         [](cRawServer&, int fd) { cRawServer::Send(fd, Head("302 Found", "Location: /elsewhere\r\n")); },
         cTransferHTTP::e_BadAnswer, "", 0},
        {"not HTTP at all", [](cRawServer&, int fd) { cRawServer::Send(fd, "hello there\r\n\r\n"); },
         cTransferHTTP::e_BadAnswer, "", 0},
        {"a bare status line", [](cRawServer&, int fd) { cRawServer::Send(fd, "HTTP/1.0\r\n\r\nabc"); },
         cTransferHTTP::e_BadAnswer, "", 0},
        {"10 MiB announced",
         [&](cRawServer&, int fd) {
             cRawServer::Send(
                 fd, Head("200 OK", "Content-Length: " + std::to_string(tenMiB.size()) + "\r\n") + tenMiB);
         },
         cTransferHTTP::e_BadAnswer, "", 0},
        {"10 MiB until the close",
         [&](cRawServer&, int fd) { cRawServer::Send(fd, "HTTP/1.0 200 OK\r\n\r\n" + tenMiB); },
         cTransferHTTP::e_BadAnswer, "", 0},
        {"closes in the middle of the body",
         [](cRawServer&, int fd) {
             // Ten of the hundred announced bytes are sent, then the script returns and the server
             // closes.
             cRawServer::Send(fd, Head("200 OK", "Content-Length: 100\r\n") + "only ten..");
         },
         cTransferHTTP::e_Disconnected, "", 0},
        {"chunked without the last chunk",
         [](cRawServer&, int fd) {
             // The closing 0 chunk never comes before the connection ends.
             cRawServer::Send(fd, Head("200 OK", "Transfer-Encoding: chunked\r\n") + "5\r\nhello\r\n");
         },
         cTransferHTTP::e_Disconnected, "", 0},
        {"reset in the middle of the body",
         [](cRawServer& s, int fd) {
             cRawServer::Send(fd, Head("200 OK", "Content-Length: 100\r\n") + "only ten..");
             s.Wait(50);
             // With a zero linger, the close that follows in Serve sends a reset instead of a
             // normal end.
             cRawServer::Reset(fd);
         },
         cTransferHTTP::e_Disconnected, "", 0},
        {"reset before any answer", [](cRawServer&, int fd) { cRawServer::Reset(fd); },
         cTransferHTTP::e_Disconnected, "", 0},
        {"closes without an answer", [](cRawServer&, int) {}, cTransferHTTP::e_Disconnected, "", 0},
        {"never answers", [](cRawServer& s, int fd) { s.Hang(fd); }, cTransferHTTP::e_TimedOut, "", 400},
        {"too slow for the time-out",
         [](cRawServer& s, int fd) {
             // One byte every 100 ms keeps data flowing, yet the 400 ms limit still ends it, so
             // the time-out bounds the whole transfer rather than the gap between bytes.
             cRawServer::Send(fd, Head("200 OK", "Content-Length: 100\r\n"));
             while (!s.Stopping() && cRawServer::Send(fd, "x")) s.Wait(100);
         },
         cTransferHTTP::e_TimedOut, "", 400},
    };
    for (const sCase& c : cases) {
        // A fresh server for each case; its destructor sets the stop flag, which ends Hang and the
        // slow loop.
        cRawServer server(c.script);
        cLogCapture log;
        cTransferHTTP transfer;
        transfer.SetTimeout(c.timeoutMs);
        const auto start = tClock::now();
        transfer.Send("Data=x", server.Url("/t"));
        // Measures Send alone, before any poll.
        const double sendMs = std::chrono::duration<double, std::milli>(tClock::now() - start).count();
        const sPolled polled = PollUntilDone(transfer);
        EXPECT_EQ(polled.state, c.state) << c.what;
        if (c.state == cTransferHTTP::e_Finished) {
            EXPECT_EQ(transfer.GetBody(), c.body) << c.what;
        }
        // The game keeps drawing: starting and polling never wait for the
        // network (generous bounds; the transfers themselves take longer).
        EXPECT_LT(sendMs, 250.0) << c.what;
        EXPECT_LT(polled.longestPollMs, 250.0) << c.what;
        // One more poll after the end, so a repeated warning would show in the count.
        transfer.GetState();
        const std::string logged = log.Text();
        if (c.state == cTransferHTTP::e_Finished) {
            // A finished transfer logs nothing at all.
            EXPECT_EQ(logged, "") << c.what;
        } else {
            // Logged once, from the main thread's poll.
            EXPECT_EQ(Count(logged, cTransferHTTP::GetWarning(c.state)), 1u) << c.what << ": " << logged;
            // The class name also appears once, so no second message of any kind is logged under
            // it.
            EXPECT_EQ(Count(logged, "cTransferHTTP"), 1u) << c.what;
        }
    }
}

TEST(TransferHTTP, UnusableAddressesFail) {
    // A port nothing listens on: bound, then closed again.
    int closedPort = 0;
    {
        // The port is bound while this server lives and closed with it, so a connection there is
        // refused.
        cRawServer gone([](cRawServer&, int) {});
        closedPort = gone.Port();
    }
    struct {
        std::string url;
        int state;
    } const cases[] = {
        {"http://127.0.0.1:" + std::to_string(closedPort) + "/", cTransferHTTP::e_ConnectFailed},
        {"127.0.0.1:99999/x", cTransferHTTP::e_BadAddress},
        {"", cTransferHTTP::e_BadAddress},
        {"http://bad host/x", cTransferHTTP::e_BadAddress},
    };
    // 99999 is above 65535, the empty URL has no host, and a space spoils the host; all three give
    // e_BadAddress, while the refused connection gives e_ConnectFailed.
    for (const auto& c : cases) {
        cLogCapture log;
        cTransferHTTP transfer;
        transfer.Send("Data=x", c.url);
        EXPECT_EQ(PollUntilDone(transfer).state, c.state) << c.url;
        // No failure leaves a body behind.
        EXPECT_EQ(transfer.GetBody(), "") << c.url;
        EXPECT_EQ(Count(log.Text(), cTransferHTTP::GetWarning(c.state)), 1u) << c.url;
    }
}

TEST(TransferHTTP, ResetStopsARunningTransferAtOnce) {
    cRawServer server([](cRawServer& s, int fd) { s.Hang(fd); });
    cLogCapture log;
    cTransferHTTP transfer;
    // A new transfer is idle before any Send.
    EXPECT_EQ(transfer.GetState(), cTransferHTTP::e_Idle);
    transfer.Send("Data=x", server.Url());
    const auto until = tClock::now() + std::chrono::seconds(30);
    // Waits until the server has read the whole request, so the transfer is surely mid-exchange
    // when Reset comes; the server then never answers.
    while (server.Requests() == 0 && tClock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(transfer.GetState(), cTransferHTTP::e_Running);

    const auto start = tClock::now();
    transfer.Reset();
    // Reset returns within 2 s although the server never answers.
    EXPECT_LT(std::chrono::duration<double>(tClock::now() - start).count(), 2.0);
    EXPECT_EQ(transfer.GetState(), cTransferHTTP::e_Idle);
    EXPECT_EQ(transfer.GetBody(), "");
    // Stopping the transfer this way logs that message exactly once.
    EXPECT_EQ(Count(log.Text(), "Fail: unknown reason"), 1u);

    // A second transfer on the same object starts clean and succeeds; a new
    // Send over a running one resets it first.
    cRawServer good(
        [](cRawServer&, int fd) { cRawServer::Send(fd, Head("200 OK", "Content-Length: 3\r\n") + "abc"); });
    // The first Send starts on the hanging server; the second resets it and goes to good, which
    // must receive Data=y.
    transfer.Send("Data=x", server.Url());
    transfer.Send("Data=y", good.Url());
    EXPECT_EQ(PollUntilDone(transfer).state, cTransferHTTP::e_Finished);
    EXPECT_EQ(transfer.GetBody(), "abc");
    EXPECT_NE(good.Request().find("Data=y"), std::string::npos);

    // Destroying a transfer that is still running stops it too.
    auto running = std::make_unique<cTransferHTTP>();
    running->Send("Data=x", server.Url());
    // The destructor has to end the running exchange itself, since the hanging server never closes
    // it.
    running.reset();
}

}  // namespace
