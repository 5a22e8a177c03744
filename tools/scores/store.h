// The highscore server's table, kept in an SQLite file: one row per theme,
// player name and difficulty with the best score posted for it. Posted rows
// are merged in one transaction, so a post is either wholly in the file or
// not at all; the file is in WAL mode with full syncs, so every post that
// was acknowledged survives a crash of the server.
//
// Names and themes are kept as the bytes the game sent (its text is
// windows-1251, not UTF-8). One store serves all the server's threads; its
// calls take turns.
#pragma once

#include <mutex>
#include <string>
#include <vector>

struct sqlite3;

namespace scores {

struct sScoreRow {
    std::string theme;
    std::string name;
    int score = 0;
    int difficulty = 0;
};

class cScoreStore {
public:
    // `maxRows` bounds the table: beyond it the lowest scores are dropped.
    explicit cScoreStore(size_t maxRows = 10000) : m_MaxRows(maxRows) {}
    ~cScoreStore();
    cScoreStore(const cScoreStore&) = delete;
    cScoreStore& operator=(const cScoreStore&) = delete;

    // Opens (or creates) the file; false with the reason in *error.
    bool Open(const std::string& path, std::string* error);
    // Merges the rows (a row beats the stored one of its key only with a
    // higher score), then gives the best `count` rows of the whole table,
    // best first. False, with nothing changed, on a store failure.
    bool MergeAndGetBest(const std::vector<sScoreRow>& rows, size_t count, std::vector<sScoreRow>* best,
                         std::string* error);
    // The whole table, best first (for tests and checks).
    bool GetAll(std::vector<sScoreRow>* rows, std::string* error);

private:
    bool Exec(const char* sql, std::string* error);
    bool ReadBest(size_t count, std::vector<sScoreRow>* rows, std::string* error);

    std::mutex m_Lock;
    sqlite3* m_Db = nullptr;
    size_t m_MaxRows;
};

}  // namespace scores
