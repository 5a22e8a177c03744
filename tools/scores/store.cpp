/*
 * Keeps the score table in one SQLite connection guarded by m_Lock: Open creates the schema,
 * MergeAndGetBest upserts a post's rows, trims the table to m_MaxRows and reads the best rows
 * back, and GetAll reads the whole table. The connection is opened without SQLite's own mutex, so
 * m_Lock is what keeps threads from using it at once. ReadBest takes no lock and is called only
 * from methods that hold it.
 */
#include "tools/scores/store.h"

#include <sqlite3.h>

#include <memory>

namespace scores {

namespace {

// Finalizes a statement when its owning pointer goes out of scope, on every return path.
struct sStatementFree {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using tStatement = std::unique_ptr<sqlite3_stmt, sStatementFree>;

tStatement Prepare(sqlite3* db, const char* sql, std::string* error) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        *error = sqlite3_errmsg(db);
        return nullptr;
    }
    return tStatement(statement);
}

std::string ColumnBytes(sqlite3_stmt* statement, int column) {
    // SQLite gives a null pointer for a zero-length blob, which becomes an empty string here.
    const void* data = sqlite3_column_blob(statement, column);
    const int size = sqlite3_column_bytes(statement, column);
    return data ? std::string(static_cast<const char*>(data), static_cast<size_t>(size)) : std::string();
}

}  // namespace

cScoreStore::~cScoreStore() {
    if (m_Db) sqlite3_close(m_Db);
}

bool cScoreStore::Exec(const char* sql, std::string* error) {
    char* message = nullptr;
    if (sqlite3_exec(m_Db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    *error = message ? message : sqlite3_errmsg(m_Db);
    sqlite3_free(message);
    return false;
}

bool cScoreStore::Open(const std::string& path, std::string* error) {
    std::lock_guard<std::mutex> lock(m_Lock);
    if (sqlite3_open_v2(path.c_str(), &m_Db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        *error = m_Db ? sqlite3_errmsg(m_Db) : "out of memory";
        return false;
    }
    // A writer waits up to 5000 ms for a lock held by another connection to the same file before
    // failing.
    sqlite3_busy_timeout(m_Db, 5000);
    // Names and themes are blobs: their bytes are compared and kept exactly.
    return Exec(
        "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
        "CREATE TABLE IF NOT EXISTS scores ("
        "  theme BLOB NOT NULL, name BLOB NOT NULL, difficulty INTEGER NOT NULL,"
        "  score INTEGER NOT NULL, PRIMARY KEY (theme, name, difficulty));"
        "CREATE INDEX IF NOT EXISTS scores_best ON scores (score DESC);",
        error);
}

bool cScoreStore::ReadBest(size_t count, std::vector<sScoreRow>* rows, std::string* error) {
    tStatement select = Prepare(m_Db,
                                "SELECT theme, name, score, difficulty FROM scores "
                                "ORDER BY score DESC, theme, name, difficulty LIMIT ?",
                                error);
    if (!select) return false;
    // The count is bound as a parameter of LIMIT, so one prepared query serves any size.
    sqlite3_bind_int64(select.get(), 1, static_cast<sqlite3_int64>(count));
    rows->clear();
    int step;
    while ((step = sqlite3_step(select.get())) == SQLITE_ROW) {
        sScoreRow row;
        row.theme = ColumnBytes(select.get(), 0);
        row.name = ColumnBytes(select.get(), 1);
        row.score = sqlite3_column_int(select.get(), 2);
        row.difficulty = sqlite3_column_int(select.get(), 3);
        rows->push_back(std::move(row));
    }
    if (step == SQLITE_DONE) return true;
    *error = sqlite3_errmsg(m_Db);
    return false;
}

bool cScoreStore::MergeAndGetBest(const std::vector<sScoreRow>& rows, size_t count,
                                  std::vector<sScoreRow>* best, std::string* error) {
    std::lock_guard<std::mutex> lock(m_Lock);
    if (!m_Db) {
        *error = "store not open";
        return false;
    }
    // IMMEDIATE takes the write lock at once, so the upsert and the trim run against one unchanged
    // table.
    if (!Exec("BEGIN IMMEDIATE", error)) return false;
    bool ok = true;
    {
        tStatement upsert =
            Prepare(m_Db,
                    "INSERT INTO scores (theme, name, difficulty, score) VALUES (?, ?, ?, ?) "
                    "ON CONFLICT (theme, name, difficulty) DO UPDATE SET score = excluded.score "
                    "WHERE excluded.score > scores.score",
                    error);
        ok = upsert != nullptr;
        for (size_t i = 0; ok && i < rows.size(); ++i) {
            const sScoreRow& row = rows[i];
            // Reset before every row, so one prepared statement is reused for all rows.
            sqlite3_reset(upsert.get());
            sqlite3_bind_blob(upsert.get(), 1, row.theme.data(), static_cast<int>(row.theme.size()),
                              SQLITE_TRANSIENT);
            sqlite3_bind_blob(upsert.get(), 2, row.name.data(), static_cast<int>(row.name.size()),
                              SQLITE_TRANSIENT);
            sqlite3_bind_int(upsert.get(), 3, row.difficulty);
            sqlite3_bind_int(upsert.get(), 4, row.score);
            if (sqlite3_step(upsert.get()) != SQLITE_DONE) {
                *error = sqlite3_errmsg(m_Db);
                ok = false;
            }
        }
    }
    if (ok) {
        tStatement prune = Prepare(m_Db,
                                   "DELETE FROM scores WHERE rowid IN (SELECT rowid FROM scores "
                                   "ORDER BY score DESC LIMIT -1 OFFSET ?)",
                                   error);
        ok = prune != nullptr;
        if (ok) {
            sqlite3_bind_int64(prune.get(), 1, static_cast<sqlite3_int64>(m_MaxRows));
            if (sqlite3_step(prune.get()) != SQLITE_DONE) {
                *error = sqlite3_errmsg(m_Db);
                ok = false;
            }
        }
    }
    if (!ok) {
        std::string ignored;
        // Undoes every upsert of this post; the first error stays in *error.
        Exec("ROLLBACK", &ignored);
        return false;
    }
    if (!Exec("COMMIT", error)) {
        std::string ignored;
        Exec("ROLLBACK", &ignored);
        return false;
    }
    return ReadBest(count, best, error);
}

bool cScoreStore::GetAll(std::vector<sScoreRow>* rows, std::string* error) {
    std::lock_guard<std::mutex> lock(m_Lock);
    if (!m_Db) {
        *error = "store not open";
        return false;
    }
    // A count far beyond any table size that still stays positive once cast to sqlite3_int64.
    return ReadBest(static_cast<size_t>(-1) >> 1, rows, error);
}

}  // namespace scores
