// kolbax2-scores: the online highscore table of the game.
//
//   kolbax2-scores --db FILE --port N [--bind ADDRESS] [--coder SPEC]
//                  [--rate N] [--max-rows N] [--behind-proxy]
//
// Serves until SIGINT or SIGTERM. Refused requests are logged to standard
// error. See README.md.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "game/rules/settings.h"
#include "tools/scores/server.h"
#include "tools/scores/store.h"

namespace {

void Usage() {
    std::fprintf(stderr,
                 "usage: kolbax2-scores --db FILE --port N [--bind ADDRESS] [--coder SPEC]\n"
                 "                      [--rate POSTS_PER_MINUTE] [--max-rows N] [--behind-proxy]\n");
}

bool ReadNumber(const char* text, long low, long high, long* value) {
    char* end = nullptr;
    *value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && *value >= low && *value <= high;
}

}  // namespace

int main(int argc, char** argv) {
    std::string db;
    std::string bind = "127.0.0.1";
    long port = -1;
    long maxRows = 10000;
    scores::sServerConfig config;
    // The game's own default, so that a server started without --coder
    // understands a game with default settings.
    config.coderSpec = cSettings().strCoderSpec;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        long number = 0;
        if (option == "--behind-proxy") {
            config.behindProxy = true;
            continue;
        }
        if (!value) {
            Usage();
            return 2;
        }
        ++i;
        if (option == "--db") {
            db = value;
        } else if (option == "--bind") {
            bind = value;
        } else if (option == "--coder") {
            config.coderSpec = value;
        } else if (option == "--port" && ReadNumber(value, 1, 65535, &number)) {
            port = number;
        } else if (option == "--rate" && ReadNumber(value, 0, 1000000, &number)) {
            config.ratePerMinute = static_cast<int>(number);
        } else if (option == "--max-rows" && ReadNumber(value, 20, 100000000, &number)) {
            maxRows = number;
        } else {
            Usage();
            return 2;
        }
    }
    if (db.empty() || port < 0) {
        Usage();
        return 2;
    }
    if (vok::cCoder(config.coderSpec).GetStages().empty()) {
        std::fprintf(stderr, "kolbax2-scores: the coder specification is not valid\n");
        return 2;
    }

    // SIGINT and SIGTERM are taken by a watcher thread, which stops the
    // server; every other thread keeps them blocked.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    scores::cScoreStore store(static_cast<size_t>(maxRows));
    std::string error;
    if (!store.Open(db, &error)) {
        std::fprintf(stderr, "kolbax2-scores: cannot open %s: %s\n", db.c_str(), error.c_str());
        return 1;
    }
    scores::cScoreServer server(store, config,
                                [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
    if (server.Bind(bind, static_cast<int>(port)) < 0) {
        std::fprintf(stderr, "kolbax2-scores: cannot listen on %s:%ld\n", bind.c_str(), port);
        return 1;
    }
    std::thread watcher([&server, stopSignals] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.Stop();
    });
    watcher.detach();
    std::fprintf(stderr, "kolbax2-scores: serving %s on %s:%ld\n", db.c_str(), bind.c_str(), port);
    const bool served = server.Listen();
    std::fprintf(stderr, "kolbax2-scores: stopped\n");
    return served ? 0 : 1;
}
