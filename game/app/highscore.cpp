/*
 * Keeps the local high-score rows and exchanges them with an online table. Rows are read from and
 * written to a binary stream field by field, in the order name, score, difficulty, theme, level;
 * online they travel as four text lines each. AddHighscore keeps the vector sorted best first and
 * at most kMaxRows long. The online exchange follows one order: SendHighscores starts m_Transfer,
 * IsTransferFinished is polled, and GetOnlineHighscores takes the body and resets the transfer,
 * which AbortTransfer also does.
 */
#include "game/app/highscore.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "engine/base/log.h"
#include "engine/files/file.h"
#include "engine/files/filesystem.h"
#include "engine/files/hostpath.h"
#include "engine/files/stream.h"
#include "engine/net/coder.h"
#include "game/rules/player.h"
#include "game/rules/settings.h"

namespace {

// Sender tag for this file's log lines.
const char kSender[] = "cKX";
// The path is resolved through vok::filename; Save creates its folder when it is missing.
const char kHighscoreFile[] = "{AppPath}/conf/highscore.dat";

// Leading decimal digits (after blanks and a sign) as the C library reads
// them, kept within int.
int LeadingInt(const std::string& line) {
    // strtol skips leading blanks, reads an optional sign and stops at the first non-digit: "  42
    // pts" gives 42, and a line with no digits gives 0.
    const long value = std::strtol(line.c_str(), nullptr, 10);
    // The result is a long, which can be wider than int, so it is clamped: 9999999999 becomes
    // INT_MAX.
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// The form field the table travels in.
const char kDataField[] = "Data=";

// Pads `text` with blanks to `width` columns.
std::string Padded(std::string text, size_t width) {
    // A longer text is returned whole, so an overlong score pushes the next column right.
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

}  // namespace

// ---------------------------------------------------------------------------
// cHighscoreNode

bool cHighscoreNode::IsLess(const cHighscoreBase& other) const {
    // Anything that is not a cHighscoreNode compares as not less.
    const auto* row = dynamic_cast<const cHighscoreNode*>(&other);
    return row && m_Score < row->m_Score;
}

bool cHighscoreNode::IsEqual(const cHighscoreBase& other) const {
    const auto* row = dynamic_cast<const cHighscoreNode*>(&other);
    return row && m_Name == row->m_Name && m_Score == row->m_Score && m_Difficulty == row->m_Difficulty &&
           m_Theme == row->m_Theme && m_Level == row->m_Level;
}

bool cHighscoreNode::ParseText(std::string* text) {
    // Null or empty text yields no row, which ends the online parsing loop.
    if (!text || text->empty()) return false;
    for (int k = 0; k < 4; ++k) {
        const size_t end = text->find('\n');
        if (end == std::string::npos) return false;
        const std::string line = text->substr(0, end);
        // Each line is removed as soon as it is read, so a later failure leaves the text
        // shortened.
        text->erase(0, end + 1);
        switch (k) {
            case 0:
                m_Theme = line;
                break;
            case 1:
                m_Name = line;
                break;
            case 2:
                m_Score = LeadingInt(line);
                break;
            default:
                m_Difficulty = LeadingInt(line);
                break;
        }
        // A row cut off after one to three lines is dropped.
        if (k < 3 && text->empty()) return false;
    }
    return true;
}

bool cHighscoreNode::Read(vok::cStream& stream) {
    m_Name = stream.ReadString();
    m_Score = stream.ReadInt();
    // This is the only error check, so a row needs at least a whole name and score to count.
    if (stream.HasError()) return false;
    m_Difficulty = stream.ReadInt();
    m_Theme = stream.ReadString();
    m_Level = stream.ReadInt();
    return true;
}

// The text form carries only theme, name, score and difficulty; the level is left out.
bool cHighscoreNode::AppendText(std::string* text) const {
    if (!text) return false;
    *text +=
        m_Theme + "\n" + m_Name + "\n" + std::to_string(m_Score) + "\n" + std::to_string(m_Difficulty) + "\n";
    return true;
}

bool cHighscoreNode::Write(vok::cStream& stream) const {
    // The field order must match Read: name, score, difficulty, theme, level; changing one side
    // breaks reading files the other wrote.
    stream.WriteString(m_Name);
    stream.WriteInt(m_Score);
    stream.WriteInt(m_Difficulty);
    stream.WriteString(m_Theme);
    stream.WriteInt(m_Level);
    return true;
}

std::string cHighscoreNode::FormatLine(const cPlayerHost& host) const {
    // A 35-character name is cut to 30, then each part is padded: the name to 30, the score to 13
    // and the difficulty text to 12, giving a 55-column line when nothing overflows.
    return Padded(m_Name.substr(0, kNameColumn), kNameColumn) + Padded(std::to_string(m_Score), 13) +
           Padded(host.GetDifficultyText(m_Difficulty), 12);
}

// ---------------------------------------------------------------------------
// cHighscoreTable

cHighscoreTable::cHighscoreTable(const cPlayerHost* host, const cSettings* settings)
    : m_Host(host), m_Settings(settings) {}

std::unique_ptr<cHighscoreNode> cHighscoreTable::CreateHighscoreNode() {
    // Load and AddPlayerHighscore both make their new rows here.
    return std::make_unique<cHighscoreNode>();
}

int cHighscoreTable::AddHighscore(std::unique_ptr<cHighscoreNode> row) {
    // A null row is not added, and the last position becomes -1.
    if (!row) return m_LastPosition = -1;
    // The raw pointer finds the row again after sorting, because sorting moves the unique_ptrs,
    // not the rows they own.
    const cHighscoreNode* added = row.get();
    m_Rows.push_back(std::move(row));
    // The stable ascending sort keeps the new row, appended last, after older rows of equal score;
    // the reverse then puts it before them. Scores 50 and 30 plus a new 30 sort to 30, 30(new), 50
    // and reverse to 50, 30(new), 30.
    std::stable_sort(m_Rows.begin(), m_Rows.end(),
                     [](const auto& a, const auto& b) { return a->IsLess(*b); });
    std::reverse(m_Rows.begin(), m_Rows.end());
    // The lowest row beyond kMaxRows is dropped; if that is the new row, the search below finds
    // nothing and -1 is returned.
    if (m_Rows.size() > kMaxRows) m_Rows.resize(kMaxRows);
    m_LastPosition = -1;
    for (size_t i = 0; i < m_Rows.size(); ++i)
        if (m_Rows[i].get() == added) m_LastPosition = static_cast<int>(i);
    return m_LastPosition;
}

int cHighscoreTable::AddPlayerHighscore(const cPlayer* player, const std::string& theme, int level) {
    if (!player) {
        LogWarning(kSender, "AddPlayerHighscore: no current player\n");
        return -1;
    }
    // A score of 0 or less is never recorded.
    if (player->m_Score <= 0) return -1;
    std::unique_ptr<cHighscoreNode> row = CreateHighscoreNode();
    row->m_Name = player->GetName();
    row->m_Score = player->m_Score;
    row->m_Difficulty = player->m_Difficulty;
    row->m_Theme = theme;
    row->m_Level = level;
    return AddHighscore(std::move(row));
}

std::vector<std::string> cHighscoreTable::GetHighscoreLines(const cPlayerHost& host) const {
    std::vector<std::string> lines;
    for (const auto& row : m_Rows) lines.push_back(row->FormatLine(host));
    return lines;
}

void cHighscoreTable::Load() {
    const vok::filename name(kHighscoreFile);
    // A missing file is expected before the first save, so it is logged as text rather than as a
    // warning.
    if (!vok::cFileSystem().Exist(name)) {
        LogText(kSender, "  Highscores not found\n");
        return;
    }
    vok::cStream stream;
    // A nonzero result means the read failed; the table is left as it was.
    if (vok::LoadStream(name, &stream) != 0) {
        LogWarning(kSender, "Highscore file %s could not be read\n", vok::ShownPath(name.path()).c_str());
        return;
    }
    // The table has kMaxRows rows: a longer file is damaged or made up, and
    // its rest is neither kept nor written back. Names longer than their
    // column are cut the same way.
    while (!stream.IsEnd() && m_Rows.size() < kMaxRows) {
        // The loop stops at kMaxRows even when the file holds more, which the check below then
        // reports.
        std::unique_ptr<cHighscoreNode> row = CreateHighscoreNode();
        // A row that fails to read is not added, and the loop stops.
        if (!row->Read(stream)) break;
        // Cutting to kNameColumn here matches the name column of FormatLine.
        if (row->m_Name.size() > cHighscoreNode::kNameColumn) row->m_Name.resize(cHighscoreNode::kNameColumn);
        m_Rows.push_back(std::move(row));
    }
    // A stream that is neither at its end nor in error means the loop stopped at kMaxRows with
    // data left.
    if (!stream.IsEnd() && !stream.HasError())
        LogWarning(kSender, "Highscore file %s holds more than %i rows; the rest is dropped\n", vok::ShownPath(name.path()).c_str(),
                   static_cast<int>(kMaxRows));
    // An error means the last Read failed partway; the rows already pushed are kept.
    if (stream.HasError())
        LogWarning(kSender, "Highscore file %s is damaged at its end; the rows before are kept\n",
                   vok::ShownPath(name.path()).c_str());
    LogText(kSender, "  Highscores loaded. %i row(s) found\n", static_cast<int>(m_Rows.size()));
}

bool cHighscoreTable::Save() const {
    vok::cStream stream;
    // All rows go into one stream in memory before anything is written to the file.
    for (const auto& row : m_Rows) row->Write(stream);
    const vok::filename name(kHighscoreFile);
    vok::cFileSystem files;
    const vok::filename folder(name.full_dir());
    // Creates the folder when it is missing, as on a first exit with no file yet.
    if (!files.IsFolder(folder)) files.CreateFolder(folder);
    // SaveStream returns 0 on success, like LoadStream above.
    if (vok::SaveStream(&stream, name) == 0) return true;
    LogWarning(kSender, "Can't save highscores in %s file\n", kHighscoreFile);
    return false;
}

std::string cHighscoreTable::GetTableText() const {
    std::string text;
    for (const auto& row : m_Rows) row->AppendText(&text);
    return text;
}

std::vector<std::string> cHighscoreTable::ParseOnlineLines(std::string text, const cPlayerHost& host) {
    std::vector<std::string> lines;
    // One row object is reused: each ParseText overwrites the four text fields, and m_Level stays
    // 0.
    cHighscoreNode row;
    while (lines.size() < kMaxOnlineLines && row.ParseText(&text)) lines.push_back(row.FormatLine(host));
    return lines;
}

bool cHighscoreTable::SendHighscores() {
    // A running transfer is reset first, so a new send never overlaps the old one.
    if (m_Transfer.GetState() == vok::cTransferHTTP::e_Running) m_Transfer.Reset();
    if (!m_Settings) {
        LogWarning(kSender, "SendHighscores: no settings for the online table\n");
        return false;
    }
    std::string text = GetTableText();
    // An empty table sends nothing.
    if (text.empty()) return false;
    // The text is coded in place; a coder that fails stops the send with false.
    if (!vok::cCoder(m_Settings->strCoderSpec).Encode(&text)) return false;
    // The time-out in seconds becomes milliseconds: 2.5 gives 2500.
    m_Transfer.SetTimeout(static_cast<long>(m_Settings->fTransferTimeout * 1000.0f));
    // The body is the form field "Data=" followed by the coded text.
    m_Transfer.Send(kDataField + text, m_Settings->strLinkHiscores);
    return true;
}

std::vector<std::string> cHighscoreTable::GetOnlineHighscores() {
    // Only a finished transfer's body is taken; a running or failed one yields empty text.
    const bool complete = m_Transfer.GetState() == vok::cTransferHTTP::e_Finished;
    std::string text = complete ? m_Transfer.GetBody() : std::string();
    // The reset happens in every case, so the transfer is idle again after this call.
    m_Transfer.Reset();
    if (text.empty() || !m_Settings || !vok::cCoder(m_Settings->strCoderSpec).Decode(&text))
        return std::vector<std::string>();
    // Without a host, a default cPlayerHostData names the difficulties.
    if (m_Host) return ParseOnlineLines(std::move(text), *m_Host);
    return ParseOnlineLines(std::move(text), cPlayerHostData());
}

void cHighscoreTable::AbortTransfer() { m_Transfer.Reset(); }

// Every state other than idle, finished included, counts as in use until the lines are taken or
// the exchange is aborted.
bool cHighscoreTable::IsTransferInUse() const { return m_Transfer.GetState() != vok::cTransferHTTP::e_Idle; }

bool cHighscoreTable::IsTransferFinished() const {
    // Idle also counts as finished, so a caller checks IsTransferInUse before taking lines.
    return m_Transfer.GetState() != vok::cTransferHTTP::e_Running;
}
