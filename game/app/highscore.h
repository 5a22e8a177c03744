// The table of the 20 best results on this computer, best first, and the
// row type it is made of. The game application owns one cHighscoreTable:
// it loads "{AppPath}/conf/highscore.dat" at start-up, adds a row when a
// game ends (AddPlayerHighscore) and saves the table at exit.
//
// File: the rows in table order, each string name, int score, int
// difficulty, string theme, int level; no header and no count.
//
// The online table travels as text, four lines per row: theme, name, score
// and difficulty in decimal, each ended by "\n". SendHighscores posts the
// local table, coded with the settings' coder, as the form field "Data" to
// the settings' address; the server answers with its best rows, coded the
// same way. The table owns the transfer, which runs on its own thread: the
// screen polls IsTransferFinished each frame and takes the lines with
// GetOnlineHighscores, so no frame ever waits for the network.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/net/transfer_http.h"

namespace vok {
class cStream;
}
class cPlayer;
class cPlayerHost;
struct cSettings;

class cHighscoreBase {
public:
    virtual ~cHighscoreBase() = default;
    virtual bool IsLess(const cHighscoreBase& other) const = 0;
    virtual bool IsEqual(const cHighscoreBase& other) const = 0;
    virtual bool ParseText(std::string* text) = 0;
    virtual bool Read(vok::cStream& stream) = 0;
    virtual bool AppendText(std::string* text) const = 0;
    virtual bool Write(vok::cStream& stream) const = 0;
    virtual std::string FormatLine(const cPlayerHost& host) const = 0;
};

class cHighscoreNode : public cHighscoreBase {
public:
    static constexpr size_t kNameColumn = 30;

    // Score below the other's.
    bool IsLess(const cHighscoreBase& other) const override;
    // All five fields equal.
    bool IsEqual(const cHighscoreBase& other) const override;
    // Takes one row (four lines) from the front of `text`. False when the
    // text is empty or a line lacks its "\n"; the lines read so far are
    // then gone from the text and the row holds what they said.
    bool ParseText(std::string* text) override;
    // Reads the five fields. False when the stream ended before the name
    // and score were whole; fields after them that are missing read as 0
    // or "".
    bool Read(vok::cStream& stream) override;
    bool AppendText(std::string* text) const override;
    bool Write(vok::cStream& stream) const override;
    // Name in 30 columns, score in 13, the difficulty's text in 12. A
    // longer name is cut to 30 characters so the columns stay in place.
    std::string FormatLine(const cPlayerHost& host) const override;

    std::string m_Name;
    int m_Score = 0;
    int m_Difficulty = 0;
    std::string m_Theme;
    int m_Level = 0;
};

class cHighscoreTable {
public:
    static constexpr size_t kMaxRows = 20;
    static constexpr size_t kMaxOnlineLines = 20;

    // The host names the difficulties of the online lines, the settings
    // give the online address, coder and time-out; both outlive the table.
    // Without settings there is no online exchange.
    explicit cHighscoreTable(const cPlayerHost* host = nullptr, const cSettings* settings = nullptr);
    cHighscoreTable(const cHighscoreTable&) = delete;
    cHighscoreTable& operator=(const cHighscoreTable&) = delete;

    static std::unique_ptr<cHighscoreNode> CreateHighscoreNode();

    // Inserts the row by score (a new row comes first among equal scores),
    // cuts the table to 20 and returns the row's position, or -1 when it
    // fell off the end. The position is kept as the last position.
    int AddHighscore(std::unique_ptr<cHighscoreNode> row);
    // A row of the player's name, score and difficulty with the theme and
    // level; -1 (and nothing added) without a player or with a score of 0
    // or less.
    int AddPlayerHighscore(const cPlayer* player, const std::string& theme, int level);
    int GetLastHighscorePosition() const { return m_LastPosition; }
    std::vector<std::string> GetHighscoreLines(const cPlayerHost& host) const;

    size_t GetCount() const { return m_Rows.size(); }
    const cHighscoreNode& GetRow(size_t index) const { return *m_Rows[index]; }

    // Start-up: the rows of "{AppPath}/conf/highscore.dat" as they are in
    // the file (neither sorted nor cut). A damaged end is dropped with a
    // warning; the rows before it stay.
    void Load();
    // Exit: replaces the file atomically. False (with a warning, and the
    // old file kept) when it could not be written.
    bool Save() const;

    // The local table as the online exchange sends it.
    std::string GetTableText() const;
    // The lines to show for an online answer (already decoded): at most 20
    // rows read from the front of the text.
    static std::vector<std::string> ParseOnlineLines(std::string text, const cPlayerHost& host);

    // The online exchange. SendHighscores starts posting the local table
    // (a running exchange is stopped first); false when nothing was sent:
    // an empty table, no settings or a coder that cannot encode.
    bool SendHighscores();
    // Once the transfer has finished: the lines of the answer (at most 20)
    // and the transfer is idle again. Empty when the transfer failed or the
    // answer does not decode: a failed transfer's body is never shown.
    std::vector<std::string> GetOnlineHighscores();
    // Stops a running exchange; the transfer is idle again.
    void AbortTransfer();
    // The transfer has been started (and not yet taken or aborted).
    bool IsTransferInUse() const;
    // The transfer is not running (finished, failed, or idle).
    bool IsTransferFinished() const;

private:
    std::vector<std::unique_ptr<cHighscoreNode>> m_Rows;
    int m_LastPosition = -1;
    const cPlayerHost* m_Host;
    const cSettings* m_Settings;
    vok::cTransferHTTP m_Transfer;
};
