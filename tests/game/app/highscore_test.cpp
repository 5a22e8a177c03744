/*
 * Tests the highscore table: where each new score lands, how the table is capped at twenty rows,
 * how a row is formatted into a fixed-width line, and how the table is saved, reloaded, sent and
 * read back from online text. Row builds nodes in memory. RowBytes builds the same fields as file
 * bytes, using the fixture's Str and Int helpers, so damaged files can be written by hand. Scores
 * reduces a table to its score column so ordering checks compare one vector. The file tests run
 * inside an AppFolder fixture whose conf folder receives highscore.dat.
 */
#include "game/app/highscore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>

#include "app_fixture.h"
#include "game/rules/player.h"

namespace apptest {
namespace {

// Rows come from the table's own factory; the defaults (difficulty 1, theme "forest", level 0) are
// what the online and line tests compare against.
std::unique_ptr<cHighscoreNode> Row(const std::string& name, int score, int difficulty = 1,
                                    const std::string& theme = "forest", int level = 0) {
    auto row = cHighscoreTable::CreateHighscoreNode();
    row->m_Name = name;
    row->m_Score = score;
    row->m_Difficulty = difficulty;
    row->m_Theme = theme;
    row->m_Level = level;
    return row;
}

// Fields are written in the order name, score, difficulty, theme, level, which is the order the
// damaged-file cases cut into.
std::string RowBytes(const std::string& name, int score, int difficulty, const std::string& theme,
                     int level) {
    return Str(name) + Int(score) + Int(difficulty) + Str(theme) + Int(level);
}

std::vector<int> Scores(const cHighscoreTable& table) {
    std::vector<int> scores;
    for (size_t i = 0; i < table.GetCount(); ++i) scores.push_back(table.GetRow(i).m_Score);
    return scores;
}

// Trace: 300 goes to 0; 500 goes to 0 and pushes 300 down; 400 lands at 1, between them; the
// second 400 also lands at 1, ahead of the first, so equal scores put the newest first; 100 goes
// last at 4. An empty table reports -1 as its last position.
TEST(Highscores, BestFirstNewestFirstAmongEqualsAtMostTwenty) {
    cHighscoreTable table;
    EXPECT_EQ(table.GetLastHighscorePosition(), -1);
    struct {
        int score, position;
    } const adds[] = {{300, 0}, {500, 0}, {400, 1}, {400, 1}, {100, 4}};
    for (const auto& a : adds) EXPECT_EQ(table.AddHighscore(Row("p", a.score)), a.position) << a.score;
    EXPECT_EQ(Scores(table), (std::vector<int>{500, 400, 400, 300, 100}));

    // Another 400 again takes row 1, ahead of both earlier 400s.
    table.AddHighscore(Row("second", 400));
    EXPECT_EQ(table.GetRow(1).m_Name, "second");

    cHighscoreTable full;
    // The full table holds 600 up to 790, so its worst row is 600.
    for (int i = 0; i < 20; ++i) full.AddHighscore(Row("p", 600 + i * 10));
    EXPECT_EQ(full.GetCount(), 20u);
    // In a full table a score below the worst is refused with -1, and the last position reports -1
    // too.
    EXPECT_EQ(full.AddHighscore(Row("late", 500)), -1);
    EXPECT_EQ(full.GetLastHighscorePosition(), -1);
    EXPECT_EQ(full.GetCount(), 20u);
    // 10000 enters at 0, 600 drops off, and 610 becomes row 19.
    EXPECT_EQ(full.AddHighscore(Row("top", 10000)), 0);
    EXPECT_EQ(full.GetCount(), 20u);
    EXPECT_EQ(full.GetRow(19).m_Score, 610);            // the old worst row fell off
    // A tie with the worst row goes in ahead of it at 19, pushing the older 610 out.
    EXPECT_EQ(full.AddHighscore(Row("tie", 610)), 19);  // first among equals
}

// A null player and a player with a zero score are both refused with -1. The theme and level come
// from the arguments, while name, score and difficulty come from the player.
TEST(Highscores, PlayerResultsNeedAPlayerAndAScore) {
    cPlayerHostData host;
    cHighscoreTable table;
    cLogCapture log;
    EXPECT_EQ(table.AddPlayerHighscore(nullptr, "forest", 1), -1);
    cPlayer player("Dana", &host);
    EXPECT_EQ(table.AddPlayerHighscore(&player, "forest", 1), -1);
    player.m_Score = 1200;
    player.m_Difficulty = 2;
    EXPECT_EQ(table.AddPlayerHighscore(&player, "ice", 3), 0);
    log.Text();
    ASSERT_EQ(table.GetCount(), 1u);
    EXPECT_TRUE(table.GetRow(0).IsEqual(*Row("Dana", 1200, 2, "ice", 3)));
    // The table text has four lines per row: theme, name, score and difficulty. The level is not
    // included. This is the layout ParseOnlineLines reads.
    EXPECT_EQ(table.GetTableText(), "ice\nDana\n1200\n2\n");
}

// Each line is 55 characters: the name padded or cut to 30, the score padded to 13, and the
// difficulty padded to 12. Difficulties 0, 1 and 2 print Easy, Medium and Hard; 5 prints as its
// number. A name holding format characters comes out literally. Example: "Ann" plus 27 spaces,
// "1200" plus 9 spaces, "Hard" plus 8 spaces makes 30 + 13 + 12.
TEST(Highscores, LinesKeepTheirColumnsForNamesOfAnyLength) {
    cPlayerHostData host;
    struct {
        std::string name;
        int score, difficulty;
        std::string line;
    } const cases[] = {
        {"Ann", 1200, 2,
         "Ann" + std::string(27, ' ') + "1200" + std::string(9, ' ') + "Hard" + std::string(8, ' ')},
        {std::string(5000, 'x'), 7, 0,
         std::string(30, 'x') + "7" + std::string(12, ' ') + "Easy" + std::string(8, ' ')},
        {"%s%n%s", 1, 5,
         "%s%n%s" + std::string(24, ' ') + "1" + std::string(12, ' ') + "5" + std::string(11, ' ')},
        {"", -40, 1, std::string(30, ' ') + "-40" + std::string(10, ' ') + "Medium" + std::string(6, ' ')},
    };
    for (const auto& c : cases) {
        const std::string line = Row(c.name, c.score, c.difficulty)->FormatLine(host);
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(line.size(), 55u);
    }
}

class HighscoreFile : public AppFolder {
protected:
    fs::path File() const { return m_App / "conf" / "highscore.dat"; }
};

// A name with a quote, brackets and a newline, and an empty theme, must survive the round trip,
// and row order is kept.
TEST_F(HighscoreFile, TableSurvivesSaveAndLoadInItsOrder) {
    cHighscoreTable table;
    table.AddHighscore(Row("Amy", 100, 0, "forest", 2));
    table.AddHighscore(Row("Ben \"]]\n", 900, 2, "ice", 11));
    table.AddHighscore(Row("Cy", 500, 1, "", 0));
    ASSERT_TRUE(table.Save());

    cHighscoreTable back;
    cLogCapture log;
    back.Load();
    EXPECT_TRUE(Contains(log.Text(), "Highscores loaded. 3 row(s) found"));
    ASSERT_EQ(back.GetCount(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(back.GetRow(i).IsEqual(table.GetRow(i))) << i;
}

TEST_F(HighscoreFile, MissingFileGivesAnEmptyTable) {
    cHighscoreTable table;
    cLogCapture log;
    table.Load();
    EXPECT_TRUE(Contains(log.Text(), "Highscores not found"));
    EXPECT_EQ(table.GetCount(), 0u);
}

// Damaged files: loading ends, the rows before the damage stay, and a row
// whose name and score are whole is kept with its missing fields empty.
TEST_F(HighscoreFile, DamagedFilesKeepTheValidRows) {
    // In "cut after the score" the name and score of Ben are whole, so Ben is kept with 500 even
    // though his theme and level are missing.
    const std::string a = RowBytes("Amy", 900, 2, "ice", 4);
    const std::string b = RowBytes("Ben", 500, 1, "forest", 2);
    struct {
        const char* what;
        std::string bytes;
        std::vector<int> scores;
        const char* warning;
    } const cases[] = {
        {"intact", a + b, {900, 500}, ""},
        {"zero length", "", {}, "could not be read"},
        {"one stray byte", a + "x", {900}, "damaged"},
        {"name length past the end", a + RawLength(40000) + "Ben", {900}, "damaged"},
        {"cut inside the score", a + Str("Ben") + "\x01\x02", {900}, "damaged"},
        {"cut after the score", a + Str("Ben") + Int(500) + Int(1), {900, 500}, "damaged"},
        {"only a length", RawLength(3), {}, "damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(File(), c.bytes);
        cHighscoreTable table;
        cLogCapture log;
        table.Load();
        EXPECT_EQ(Scores(table), c.scores);
        EXPECT_TRUE(Contains(log.Text(), c.warning));
    }
}

// A file of far more rows than the table has is cut to the table on load
// (and so written back at its size), a name longer than its column is cut,
// and a FIFO in place of the file is refused at once.
TEST_F(HighscoreFile, OversizedOrOddFilesAreCutOrRefused) {
    std::string many;
    // The first row has a 32000-character name and a score of 200000. After it come 100000 rows
    // scoring 100000 down to 1. The loaded table keeps the first row with its name cut to 30
    // characters, then the first 19 rows of the rest, so row 19 scores 100000 - 18.
    for (int i = 0; i < 100000; ++i) many += RowBytes("Amy", 100000 - i, 0, "ice", 1);
    WriteBytes(File(), RowBytes(std::string(32000, 'n'), 200000, 1, "ice", 0) + many);
    cHighscoreTable table;
    {
        cLogCapture log;
        table.Load();
        EXPECT_TRUE(Contains(log.Text(), "holds more than 20 rows; the rest is dropped")) << log.Text();
    }
    ASSERT_EQ(table.GetCount(), 20u);
    EXPECT_EQ(table.GetRow(0).m_Name, std::string(30, 'n'));
    EXPECT_EQ(table.GetRow(19).m_Score, 100000 - 18);
    ASSERT_TRUE(table.Save());
    // Only the 20 kept rows are written back, so the file shrinks below 1000 bytes.
    EXPECT_LT(fs::file_size(File()), 1000u);

    fs::remove(File());
    // Opening a FIFO for reading waits for a writer, and none ever comes. The test finishing
    // therefore shows that Load refuses the FIFO instead of reading it.
    ASSERT_EQ(mkfifo(File().c_str(), 0600), 0);
    cHighscoreTable none;
    cLogCapture log;
    none.Load();
    EXPECT_TRUE(Contains(log.Text(), "could not be read")) << log.Text();
    EXPECT_EQ(none.GetCount(), 0u);
}

TEST_F(HighscoreFile, AFailedSaveIsReported) {
    cHighscoreTable table;
    table.AddHighscore(Row("New", 2));
    // A file where the folder should be: nothing can be created in it.
    WriteBytes(m_App / "conf", "not a folder");
    cLogCapture log;
    EXPECT_FALSE(table.Save());
    EXPECT_TRUE(Contains(log.Text(), "Can't save highscores in {AppPath}/conf/highscore.dat file"));
    // The failed save leaves the plain file in the folder's place untouched.
    EXPECT_EQ(ReadBytes(m_App / "conf"), "not a folder");
}

// The online text is read in groups of four lines: theme, name, score, difficulty. Each group
// becomes one FormatLine string. Reading stops at 20 lines, and a trailing group that is
// incomplete or lacks its final newline is dropped.
TEST(OnlineHighscores, AnswerRowsBecomeAtMostTwentyLines) {
    cPlayerHostData host;
    const std::string two = "ice\nAmy\n900\n2\nforest\nBen\n500\n0\n";
    EXPECT_EQ(cHighscoreTable::ParseOnlineLines(two, host).size(), 2u);
    EXPECT_EQ(cHighscoreTable::ParseOnlineLines(two, host)[1], Row("Ben", 500, 0)->FormatLine(host));

    std::string thirty;
    for (int i = 0; i < 30; ++i) thirty += "t\nn\n" + std::to_string(i) + "\n1\n";
    EXPECT_EQ(cHighscoreTable::ParseOnlineLines(thirty, host).size(), 20u);

    struct {
        const char* what;
        std::string text;
        size_t lines;
    } const cases[] = {
        {"empty", "", 0},
        {"cut after two lines", two + "t\nn\n", 2},
        {"last line without end", two + "t\nn\n5\n1", 2},
        {"digits then junk", "t\nn\n12abc\nx\n", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cHighscoreTable::ParseOnlineLines(c.text, host).size(), c.lines) << c.what;

    // ParseText consumes what it reads. The score takes the leading digits, 12, from "12abc"; an
    // empty difficulty line gives 0; and the text is left empty.
    cHighscoreNode row;
    std::string text = "t\nn\n12abc\n\n";
    ASSERT_TRUE(row.ParseText(&text));
    EXPECT_EQ(row.m_Score, 12);
    EXPECT_EQ(row.m_Difficulty, 0);
    EXPECT_TRUE(text.empty());
}

// Without online settings, sending fails, no transfer starts, the online list stays empty and the
// log says why.
TEST(OnlineHighscores, NothingIsSentWithoutSettings) {
    cHighscoreTable table;
    table.AddHighscore(Row("Amy", 900));
    cLogCapture log;
    EXPECT_FALSE(table.SendHighscores());
    EXPECT_FALSE(table.IsTransferInUse());
    EXPECT_TRUE(table.GetOnlineHighscores().empty());
    EXPECT_TRUE(Contains(log.Text(), "no settings"));
}

}  // namespace
}  // namespace apptest
