// kolbax2-scores-load: a load test of the highscore server over loopback.
//
//   kolbax2-scores-load --server PATH [--work DIR] [--clients 50] [--posts 200]
//
// Starts the server program on a fresh database, lets every client post its
// own rows as fast as the server takes them, and checks that every answer
// decodes to complete rows and that every acknowledged row is in the file.
// Then the same again, but the server is killed (SIGKILL) half way: the
// file must open, pass SQLite's integrity check and hold every row that was
// acknowledged before the kill; a restarted server must serve it. Prints
// requests per second and latency percentiles.
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/coder.h"
#include "game/rules/settings.h"
#include "tools/scores/server.h"

namespace {

using tClock = std::chrono::steady_clock;

// These are the defaults when an option is absent. main raises clients and posts to at least 1.
struct sOptions {
    std::string server;
    std::string work = "/tmp/kolbax2-scores-load";
    int clients = 50;
    int posts = 200;
};

// Identifies a stored row; the ordering compares name first, then difficulty, so it can key a
// std::map.
struct sKey {
    std::string name;
    int difficulty;
    bool operator<(const sKey& other) const {
        return name != other.name ? name < other.name : difficulty < other.difficulty;
    }
};

// The best score acknowledged per key.
struct sAcknowledged {
    // Guards best, and RunClient also holds it while printing so that error lines from different
    // threads stay whole.
    std::mutex lock;
    std::map<sKey, int> best;
    // A new key starts at 0 before the max is taken. For example, posting c03 with scores 1, 2 and
    // 3 leaves 3.
    void Add(const std::vector<scores::sScoreRow>& rows) {
        std::lock_guard<std::mutex> guard(lock);
        for (const auto& row : rows) {
            int& score = best[sKey{row.name, row.difficulty}];
            score = std::max(score, row.score);
        }
    }
};

// Forks a child that sends its stderr to server.log in the work folder and execs the server with
// --rate 0 and a large row cap, exiting with 127 if exec fails. The parent polls GET / every 50 ms
// up to 200 times, about 10 seconds. On timeout it kills and reaps the child and returns -1.
pid_t StartServer(const sOptions& options, const std::string& db, int port) {
    const pid_t pid = fork();
    if (pid == 0) {
        const std::string portText = std::to_string(port);
        const std::string log = options.work + "/server.log";
        FILE* out = std::freopen(log.c_str(), "a", stderr);
        (void)out;
        execl(options.server.c_str(), options.server.c_str(), "--db", db.c_str(), "--port", portText.c_str(),
              "--rate", "0", "--max-rows", "1000000", static_cast<char*>(nullptr));
        _exit(127);
    }
    // Ready when it answers.
    httplib::Client client("127.0.0.1", port);
    for (int i = 0; i < 200; ++i) {
        // Any HTTP answer counts as ready, even an error status.
        if (client.Get("/")) return pid;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

// One client's posts; stops at the first failed request when `stopOnError`.
void RunClient(int id, const sOptions& options, int port, const vok::cCoder& coder, sAcknowledged* acked,
               std::vector<double>* latencies, std::atomic<int>* done, std::atomic<int>* failures,
               std::atomic<int>* corrupt, bool stopOnError) {
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(10, 0);
    client.set_read_timeout(30, 0);
    char name[32];
    for (int p = 0; p < options.posts; ++p) {
        std::vector<scores::sScoreRow> rows(2);
        // Row 0 gets a fresh name every post, so each post adds a new key. For example, client 7
        // post 12 is c07-p012 with score 1000+7000+12 = 8012 at difficulty 0.
        std::snprintf(name, sizeof name, "c%02d-p%03d", id, p);
        rows[0] = {"load", name, 1000 + id * 1000 + p, p % 3};
        std::snprintf(name, sizeof name, "c%02d", id);
        // Row 1 reuses key c07 at difficulty 0 with a rising score 1+p, so only the highest
        // acknowledged value must survive.
        rows[1] = {"load", name, 1 + p, 0};  // the same key every time: merged
        std::string data = scores::FormatRows(rows);
        coder.Encode(&data);
        // The timer covers only the POST, not formatting or encoding.
        const auto start = tClock::now();
        const auto result = client.Post("/scores", "Data=" + data, "application/x-www-form-urlencoded");
        const double ms = std::chrono::duration<double, std::milli>(tClock::now() - start).count();
        // The client stops at its first failure. In the kill run, failures after the kill are
        // expected and are not printed.
        if (!result || result->status != 200) {
            if (!stopOnError) {
                std::lock_guard<std::mutex> guard(acked->lock);
                std::fprintf(stderr, "client %d post %d: %s\n", id, p,
                             result ? ("status " + std::to_string(result->status)).c_str()
                                    : httplib::to_string(result.error()).c_str());
            }
            ++*failures;
            return;
        }
        // Rows count as acknowledged only after a 200 answer, and CheckFile later demands exactly
        // those rows from the file.
        acked->Add(rows);
        // Each client has its own latency vector, so appending needs no lock.
        latencies->push_back(ms);
        ++*done;
        std::string answer = result->body;
        std::vector<scores::sScoreRow> best;
        std::string error;
        scores::sServerConfig config;
        config.maxPostRows = 20;
        bool sorted = true;
        // If decoding or parsing fails, best stays empty and the answer counts as bad. Because
        // done is shared and each acknowledged post adds a new key, once more than 20 posts are
        // acknowledged across all clients, an answer must hold exactly 20 rows.
        if (coder.Decode(&answer) && scores::ParseRows(answer, config, &best, &error))
            for (size_t i = 1; i < best.size(); ++i) sorted = sorted && best[i - 1].score >= best[i].score;
        // The answer holds the best 20 rows, or all there are.
        if (best.empty() || best.size() > 20 || !sorted || (done->load() > 20 && best.size() != 20))
            ++*corrupt;
    }
}

// The index is floor(p/100 × n), capped at n−1. With 10 values, p50 gives index 5, p90 gives index
// 9, and p100 gives the maximum. The vector is taken by value, so sorting leaves the caller's copy
// untouched.
double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, static_cast<size_t>(p / 100.0 * values.size()));
    return values[index];
}

// Checks the file against what was acknowledged; prints and returns the
// number of problems.
int CheckFile(const std::string& db, sAcknowledged& acked) {
    sqlite3* handle = nullptr;
    int problems = 0;
    // A file that does not open counts as one problem, and nothing else is checked.
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::printf("  file does not open\n");
        return 1;
    }
    sqlite3_stmt* check = nullptr;
    sqlite3_prepare_v2(handle, "PRAGMA integrity_check", -1, &check, nullptr);
    // A healthy file yields a single row reading ok. A failed prepare leaves check null, which
    // counts as not intact.
    const bool intact = check && sqlite3_step(check) == SQLITE_ROW &&
                        std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    sqlite3_finalize(check);
    if (!intact) {
        std::printf("  integrity check failed\n");
        ++problems;
    }
    std::map<sKey, int> stored;
    sqlite3_stmt* all = nullptr;
    sqlite3_prepare_v2(handle, "SELECT name, difficulty, score FROM scores", -1, &all, nullptr);
    while (all && sqlite3_step(all) == SQLITE_ROW) {
        // The name is read with its byte count, so embedded zero bytes are kept.
        const std::string name(static_cast<const char*>(sqlite3_column_blob(all, 0)),
                               static_cast<size_t>(sqlite3_column_bytes(all, 0)));
        // If several rows share a key, the last one read wins.
        stored[sKey{name, sqlite3_column_int(all, 1)}] = sqlite3_column_int(all, 2);
    }
    sqlite3_finalize(all);
    sqlite3_close(handle);
    int missing = 0;
    // A stored score above the acknowledged best is fine; a lower or absent one counts as missing.
    for (const auto& [key, score] : acked.best) {
        const auto found = stored.find(key);
        if (found == stored.end() || found->second < score) ++missing;
    }
    if (missing) std::printf("  %i acknowledged rows missing or lower\n", missing);
    std::printf("  file: %zu rows, integrity %s, %zu acknowledged keys, %i missing\n", stored.size(),
                intact ? "ok" : "FAILED", acked.best.size(), missing);
    return problems + missing;
}

// One run: all clients at once; with `killAt` > 0 the server is killed once
// that many posts have been acknowledged.
int Run(const sOptions& options, const std::string& label, int killAt) {
    const std::string db = options.work + "/" + label + ".db";
    // The database and its -wal and -shm files are removed so each run starts empty.
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(db + suffix);
    const int port = scores::FreeLoopbackPort();
    const pid_t pid = StartServer(options, db, port);
    if (pid < 0) {
        std::printf("%s: the server did not start\n", label.c_str());
        return 1;
    }
    const vok::cCoder coder(cSettings().strCoderSpec);
    sAcknowledged acked;
    // There is one vector per client, so threads never share one.
    std::vector<std::vector<double>> latencies(options.clients);
    std::atomic<int> done{0}, failures{0}, corrupt{0};
    std::vector<std::thread> threads;
    const auto start = tClock::now();
    for (int id = 0; id < options.clients; ++id)
        threads.emplace_back(RunClient, id, std::cref(options), port, std::cref(coder), &acked,
                             &latencies[id], &done, &failures, &corrupt, killAt > 0);
    bool killed = false;
    if (killAt > 0) {
        // Polls every millisecond until killAt posts are acknowledged or every post has finished,
        // which avoids waiting forever if failures end all clients early.
        while (done < killAt && done + failures < options.clients * options.posts)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        kill(pid, SIGKILL);
        killed = true;
    }
    for (auto& thread : threads) thread.join();
    const double seconds = std::chrono::duration<double>(tClock::now() - start).count();
    // A killed server is already gone; otherwise SIGTERM asks it to stop. waitpid reaps it either
    // way.
    if (!killed) kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);

    std::vector<double> all;
    for (const auto& list : latencies) all.insert(all.end(), list.begin(), list.end());
    std::printf("%s: %d clients x %d posts, %i acknowledged, %i failed, %i bad answers, %.2f s\n",
                label.c_str(), options.clients, options.posts, done.load(), failures.load(), corrupt.load(),
                seconds);
    // Throughput counts acknowledged posts only.
    std::printf("  %.0f requests/s; latency ms p50 %.2f p90 %.2f p99 %.2f max %.2f\n", done / seconds,
                Percentile(all, 50), Percentile(all, 90), Percentile(all, 99), Percentile(all, 100));
    // Bad answers always count, but failures count only in the full run, because posts after the
    // kill are expected to fail.
    int problems = CheckFile(db, acked) + corrupt;
    if (!killed && failures) problems += failures;
    if (killed) {
        // The file must serve again.
        const pid_t again = StartServer(options, db, port);
        httplib::Client client("127.0.0.1", port);
        std::string data = scores::FormatRows({{"load", "after", 1, 0}});
        coder.Encode(&data);
        bool serves = false;
        if (again > 0) {
            const auto result = client.Post("/scores", "Data=" + data, "application/x-www-form-urlencoded");
            serves = result && result->status == 200;
        }
        std::printf("  restarted server %s\n", serves ? "serves the file" : "FAILED");
        if (!serves) ++problems;
        if (again > 0) {
            kill(again, SIGTERM);
            waitpid(again, nullptr, 0);
        }
    }
    return problems;
}

}  // namespace

int main(int argc, char** argv) {
    sOptions options;
    // Options are read in pairs, so an unknown option is skipped together with its value and a
    // lone trailing argument is ignored. atoi turns non-numbers into 0, which is then raised to 1.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--server")
            options.server = argv[i + 1];
        else if (option == "--work")
            options.work = argv[i + 1];
        else if (option == "--clients")
            options.clients = std::max(1, std::atoi(argv[i + 1]));
        else if (option == "--posts")
            options.posts = std::max(1, std::atoi(argv[i + 1]));
    }
    if (options.server.empty()) {
        std::fprintf(stderr,
                     "usage: kolbax2-scores-load --server PATH [--work DIR] [--clients N] [--posts N]\n");
        return 2;
    }
    std::filesystem::create_directories(options.work);
    // Ignoring SIGPIPE keeps the tool alive when it writes to a connection that the killed server
    // has dropped.
    signal(SIGPIPE, SIG_IGN);
    int problems = Run(options, "full", 0);
    // The server is killed after half of all posts, 5000 with the defaults of 50 clients × 200
    // posts.
    problems += Run(options, "killed", options.clients * options.posts / 2);
    std::printf(problems ? "FAILED: %i problems\n" : "passed\n", problems);
    return problems ? 1 : 0;
}
