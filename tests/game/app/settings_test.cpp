/*
 * Tests the Lua side of the settings and balance records. A small game struct gives scripts the
 * balance table, the player list and the settings under the global theGame, bound with the class
 * name cKolbax. Each test gets its own script host from the fixture. In that host the engine's
 * display and sound functions only store their arguments in the Lua globals Display and Volume, so
 * Holds can check what the settings scripts asked for. Round-trip tests write the settings file,
 * destroy the host, start a new one and load again, the way a restart of the game would. Several
 * tests remove the file between cases.
 */
#include "game/rules/settings.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>

#include <lua.hpp>
#include <luabind/luabind.hpp>

#include "app_fixture.h"
#include "engine/script/script.h"
#include "game/app/playerlist.h"
#include "game/rules/balance.h"
#include "game/rules/balance_script.h"

namespace apptest {

// The part of the game application that the settings scripts talk to, bound
// the way the game binds it.
struct cSettingsGame {
    // Starts from the default balance records, so GetBalance and gb find records before any script
    // has run.
    cSettingsGame() { balance.SetDefaultBalance(); }

    // Picks the record for the player list's difficulty. With no current player the test below
    // expects the medium record (index 1) and a logged "no current player".
    cBalance& gb() { return balance.GetBalance(players.GetDifficulty()); }
    // Returns null for an index with no record, which scripts see as nil (for example 3 and -1).
    cBalance* GetBalance(int index) { return balance.FindBalance(index); }
    // Each name is recorded before the switch, so tests can count how often a loaded settings file
    // chose a player and check the exact text it chose.
    void ChangePlayer(const std::string& name) {
        changedTo.push_back(name);
        players.ChangePlayer(name);
    }
    std::string GetPlayerName() { return players.GetPlayerName(); }
    void SetPlayerCounter(int n) { players.SetPlayerCounter(n); }
    int GetPlayerCounter() { return players.GetPlayerCounter(); }

    cSettings m_Settings;
    cBalanceTable balance;
    cPlayerHostData host;
    // players keeps the address of host, so host must be declared above it; members are built in
    // declaration order.
    cPlayerList players{&host};
    std::vector<std::string> changedTo;
};

namespace {

// Each test runs with its own script host. It is created in SetUp after the app folder exists and
// destroyed in TearDown before the folder is removed.
class SettingsScripts : public AppFolder {
protected:
    void SetUp() override {
        AppFolder::SetUp();
        StartHost();
    }
    void TearDown() override {
        StopHost();
        AppFolder::TearDown();
    }

    // A new script host (a new run of the game) with a new game object.
    void StartHost() {
        cLogCapture quiet;
        ASSERT_TRUE(vok::CreateScript());
        m_Script = vok::GetScript();
        // An ASSERT inside this helper returns only from StartHost, not from the test, so a failed
        // registration shows up as a failure here followed by later failures.
        ASSERT_TRUE(RegisterSettingsScriptNames());
        ASSERT_TRUE(RegisterBalanceScriptNames());
        using namespace luabind;
        // clang-format off
        module(m_Script->GetState())
        [
            class_<cSettingsGame>("cKolbax")
                .def("gb", &cSettingsGame::gb)
                .def("GetBalance", &cSettingsGame::GetBalance)
                .def("ChangePlayer", &cSettingsGame::ChangePlayer)
                .def("GetPlayerName", &cSettingsGame::GetPlayerName)
                .def("SetPlayerCounter", &cSettingsGame::SetPlayerCounter)
                .def("GetPlayerCounter", &cSettingsGame::GetPlayerCounter)
                .def_readwrite("m_Settings", &cSettingsGame::m_Settings)
        ];
        // clang-format on
        m_Game = std::make_unique<cSettingsGame>();
        // The game object is replaced on every start. A restarted host therefore sees nothing of
        // the previous run except what the settings file carries.
        ASSERT_TRUE(m_Script->RegisterVar("theGame", m_Game.get()));
        // The engine's display and volume calls, recorded.
        ASSERT_TRUE(
            m_Script->RunString("function display(w, x, y, b) Display = { w, x, y } end "
                                "function sound(s, m) Volume = { s, m } end"));
    }
    void StopHost() {
        cLogCapture quiet;
        // The script is destroyed before the pointer is cleared, so nothing uses m_Script between
        // the two steps.
        vok::DestroyScript();
        m_Script = nullptr;
    }

    // A current player named exactly `name`.
    void ChoosePlayer(const std::string& name) {
        cLogCapture quiet;
        // LoadProfiles gives the list a current player. Its name is then overwritten with the
        // exact bytes, including empty text and embedded zero bytes.
        m_Game->players.LoadProfiles("x");
        m_Game->players.GetCurrentPlayer()->m_Name = name;
    }

    // Runs `code` as a function body and passes when it returns true.
    ::testing::AssertionResult Holds(const char* code) {
        lua_State* L = m_Script->GetState();
        // The stack top is saved and restored so that neither a returned value nor an error
        // message is left for the next check.
        const int top = lua_gettop(L);
        // The code runs as a chunk, so it must use return. A chunk that returns nothing leaves
        // nil, which counts as false.
        const bool ran = luaL_loadstring(L, code) == LUA_OK && lua_pcall(L, 0, 1, 0) == LUA_OK;
        // lua_toboolean treats only nil and false as false, so a returned 0 passes.
        const bool result = ran && lua_toboolean(L, -1);
        // The error message is copied into a std::string before lua_settop pops it from the stack.
        const std::string error = ran ? "" : lua_tostring(L, -1);
        lua_settop(L, top);
        if (result) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << code << (ran ? " is false" : ": " + error);
    }

    fs::path SettingsFile() const { return m_App / "conf" / "settings.lua"; }

    vok::cScript* m_Script = nullptr;
    std::unique_ptr<cSettingsGame> m_Game;
};

TEST_F(SettingsScripts, BalanceRecordsAreScriptProperties) {
    EXPECT_TRUE(Holds("return theGame:GetBalance(2).fSpeedBall == 48"));
    EXPECT_TRUE(Holds("return theGame:GetBalance(0).nDeadRobots == 25"));
    EXPECT_TRUE(Holds("return theGame:GetBalance(3) == nil and theGame:GetBalance(-1) == nil"));
    // Without a player the current balance is the medium one.
    cLogCapture log;
    EXPECT_TRUE(Holds("theGame:gb().nScoreBrick = 99 return theGame:gb().fSpeedBall == 41.5"));
    EXPECT_TRUE(Contains(log.Text(), "no current player"));
    // The write made through gb() reaches record 1 in C++, so gb() hands scripts the record
    // itself.
    EXPECT_EQ(m_Game->balance.GetBalance(1).nScoreBrick, 99);

    // The vector is the record's own, not a copy.
    EXPECT_TRUE(
        Holds("local v = theGame:GetBalance(0).arrNextRPG "
              "v:set(0, 7) v:set(16, 1) v:set(-1, 1) "
              "return v:size() == 16 and v:at(16) == 0 and v:at(-1) == 0 and v:at(1) == 16500"));
    // The out-of-range set calls at 16 and -1 changed nothing: the size stays 16, and at() out of
    // range reads 0.
    EXPECT_EQ(m_Game->balance.GetBalance(0).arrNextRPG[0], 7);
    EXPECT_EQ(m_Game->balance.GetBalance(0).arrNextRPG.size(), 16u);
    EXPECT_TRUE(
        Holds("local v = theGame:GetBalance(1).arrNextRPG v:resize(18) "
              "return v:size() == 18 and v:at(17) == 0"));
    // A resize made from the script changes the C++ vector, and the new elements read 0.
    EXPECT_EQ(m_Game->balance.GetBalance(1).arrNextRPG.size(), 18u);
    // Scripts cannot build a balance record: either the name is absent or calling it raises an
    // error.
    EXPECT_TRUE(Holds("return cBalance == nil or not pcall(cBalance)"));
}

TEST_F(SettingsScripts, SettingsAreScriptPropertiesButTheCoderIsNot) {
    // strCoderSpec is set in C++ but reads nil from Lua because it is not a registered member. The
    // writes to fMouseSpeed and iCheatMode do reach the C++ object.
    m_Game->m_Settings.strCoderSpec = "secret";
    EXPECT_TRUE(
        Holds("theGame.m_Settings.fMouseSpeed = 0.5 theGame.m_Settings.iCheatMode = 1 "
              "return theGame.m_Settings.strLinkHiscores == '' and theGame.m_Settings.strCoderSpec == nil"));
    EXPECT_FLOAT_EQ(m_Game->m_Settings.fMouseSpeed, 0.5f);
    EXPECT_EQ(m_Game->m_Settings.iCheatMode, 1);
}

TEST_F(SettingsScripts, RegisteredMembersInByteOrder) {
    // The names are appended after whatever the list already holds, and they come in byte order.
    std::vector<std::string> list = {"kept"};
    EXPECT_TRUE(GetRegisteredMembers("cSettings", &list));
    EXPECT_EQ(list, (std::vector<std::string>{"kept", "fMouseSpeed", "iCheatMode", "iRenderInfo",
                                              "strLinkHiscores"}));

    std::vector<std::string> balance;
    EXPECT_TRUE(GetRegisteredMembers("cBalance", &balance));
    EXPECT_EQ(balance.size(), 65u);
    EXPECT_TRUE(std::is_sorted(balance.begin(), balance.end()));
    EXPECT_EQ(balance.front(), "arrNextRPG");

    std::vector<std::string> vector;
    EXPECT_TRUE(GetRegisteredMembers("std::vector<int>", &vector));
    // Only data members are listed, so a class bound with methods alone yields nothing.
    EXPECT_TRUE(vector.empty());  // methods only

    cLogCapture log;
    std::vector<std::string> unknown = {"kept"};
    // An unknown class returns false, leaves the list as it was and logs the failed lookup.
    EXPECT_FALSE(GetRegisteredMembers("cNothing", &unknown));
    EXPECT_EQ(unknown, (std::vector<std::string>{"kept"}));
    EXPECT_TRUE(Contains(log.Text(), "registry->find_class(...) cNothing"));
}

// A first start opens a window (never the whole screen) with the default
// volumes; the game settings keep their built values.
TEST_F(SettingsScripts, FirstStartHasNoSettingsFileAndOpensAWindow) {
    // With no settings file RunSettingsScripts returns false. Loading still calls display and
    // sound with the defaults: windowed at 800 by 600, volumes 0.4 and 0.6.
    EXPECT_FALSE(RunSettingsScripts());
    CallLoadSettings();
    EXPECT_TRUE(Holds("return Display[1] == true and Display[2] == 800 and Display[3] == 600"));
    EXPECT_TRUE(Holds("return Volume[1] == 0.4 and Volume[2] == 0.6"));
    EXPECT_TRUE(m_Game->changedTo.empty());
    EXPECT_EQ(GetSetting("anything"), "");
}

// Any player name and address comes back as the same text, and nothing in
// them ever runs.
TEST_F(SettingsScripts, HostileTextReadsBackExactly) {
    // Each case tries a different way out of a Lua string literal: both quote kinds, long brackets
    // of any level, line breaks, backslashes, format escapes, an embedded zero byte, raw high
    // bytes, a long name and the empty string.
    const std::string cases[] = {
        "Bob",
        "quote\"inside",
        "single'quote",
        "a]]b[[c]=]",
        "x\") Injected = true --",
        "]] Injected = true --[[",
        "line\nbreak\r\n",
        "back\\slash\\",
        "%s%d%q%%",
        std::string("zero\0byte", 9),
        "\xC0\xFF\xA8 cp1251",
        std::string(300, 'n'),
        "",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        ChoosePlayer(text);
        m_Game->m_Settings.strLinkHiscores = text;
        m_Game->m_Settings.fMouseSpeed = 0.55f;
        m_Game->SetPlayerCounter(42);
        // The result is ignored on this first pass because no file exists yet; after the write,
        // the new host must find one.
        RunSettingsScripts();
        ASSERT_TRUE(CallWriteSettings());

        // The old Lua state and game object are gone after this restart, so every value read back
        // comes from the file.
        StopHost();
        StartHost();
        ASSERT_TRUE(RunSettingsScripts());
        CallLoadSettings();
        // Exactly one ChangePlayer call shows that the file named the player once.
        ASSERT_EQ(m_Game->changedTo.size(), 1u);
        EXPECT_EQ(m_Game->changedTo[0], text);
        EXPECT_EQ(m_Game->m_Settings.strLinkHiscores, text);
        EXPECT_FLOAT_EQ(m_Game->m_Settings.fMouseSpeed, 0.55f);
        EXPECT_EQ(m_Game->GetPlayerCounter(), 42);
        // Two of the cases would set the global Injected if their text escaped its quoting.
        EXPECT_TRUE(Holds("return Injected == nil"));
        // Removing the file makes each case start like a first run.
        fs::remove(SettingsFile());
    }
}

// A number with no written form in Lua (an infinity, NaN) is left out of
// the file, so the file still loads and every other setting comes back.
TEST_F(SettingsScripts, NumbersWithoutAWrittenFormDoNotSpoilTheFile) {
    // None of these three values has a Lua literal. fMouseSpeed is expected back at the cSettings
    // default, while the name, the hiscore text and the counter survive.
    for (const float speed : {HUGE_VALF, -HUGE_VALF, NAN}) {
        SCOPED_TRACE(speed);
        ChoosePlayer("Ann");
        m_Game->m_Settings.strLinkHiscores = "http://x";
        m_Game->m_Settings.fMouseSpeed = speed;
        m_Game->SetPlayerCounter(7);
        RunSettingsScripts();
        ASSERT_TRUE(CallWriteSettings());

        StopHost();
        StartHost();
        ASSERT_TRUE(RunSettingsScripts());
        CallLoadSettings();
        ASSERT_EQ(m_Game->changedTo.size(), 1u);
        EXPECT_EQ(m_Game->changedTo[0], "Ann");
        EXPECT_EQ(m_Game->m_Settings.strLinkHiscores, "http://x");
        EXPECT_FLOAT_EQ(m_Game->m_Settings.fMouseSpeed, cSettings().fMouseSpeed);
        EXPECT_EQ(m_Game->GetPlayerCounter(), 7);
        fs::remove(SettingsFile());
    }
}

// A FIFO in place of the settings file would block the start until a
// writer came: it is not read, the defaults apply, and the exit writes a
// real file in its place.
TEST_F(SettingsScripts, AFifoInPlaceOfTheFileIsNotWaitedFor) {
    fs::create_directories(SettingsFile().parent_path());
    // The conf folder is created first. Opening a FIFO for reading would block until some writer
    // opened it.
    ASSERT_EQ(mkfifo(SettingsFile().c_str(), 0600), 0);
    {
        cLogCapture log;
        RunSettingsScripts();
        CallLoadSettings();
        // The log is read but not checked. Only the defaults below and the absence of a hang
        // matter here.
        log.Text();
    }
    EXPECT_TRUE(Holds("return Display[2] == 800 and Volume[2] == 0.6"));
    ChoosePlayer("Ann");
    ASSERT_TRUE(CallWriteSettings());
    // Writing replaces the FIFO with a regular file.
    EXPECT_TRUE(fs::is_regular_file(SettingsFile()));
}

TEST_F(SettingsScripts, DisplayAndVolumesComeFromTheFileOrTheDefaults) {
    // Each case starts a fresh host and writes the file as raw text. A field that is missing, of
    // the wrong type or not finite falls back to its own default; for example, "missing values"
    // keeps width 640 with the default height 600. A file that fails or never ends falls back
    // entirely. The three endless cases expect the run to be cut off, even when the loop catches
    // errors with pcall or runs inside table.sort's comparator.
    struct {
        const char* what;
        std::string file;
        const char* check;
    } const cases[] = {
        {"values", "Settings = { windowed = 1, width = 800, height = 600, sound = 0.1, music = 0.2 }",
         "return Display[1] == true and Display[2] == 800 and Display[3] == 600 and Volume[1] == 0.1"},
        {"full screen", "Settings = { windowed = 0, width = 1280, height = 720 }",
         "return Display[1] == false and Display[2] == 1280 and Display[3] == 720"},
        {"missing values", "Settings = { width = 640 }",
         "return Display[1] == true and Display[2] == 640 and Display[3] == 600 and Volume[2] == 0.6"},
        {"wrong types", "Settings = { width = 'wide', sound = {}, player = 5, game = 'x' }",
         "return Display[1] == true and Display[2] == 800 and Volume[1] == 0.4"},
        {"not a table", "Settings = 5", "return Display[2] == 800 and Volume[1] == 0.4"},
        {"syntax error", "Settings = { width = ", "return Display[2] == 800 and Volume[2] == 0.6"},
        {"runtime error", "error('broken')", "return Display[1] == true and Display[2] == 800"},
        {"infinities", "Settings = { width = 1/0, height = -1/0, sound = 0/0, music = 0.3 }",
         "return Display[2] == 800 and Display[3] == 600 and Volume[1] == 0.4 and Volume[2] == 0.3"},
        {"endless", "while true do end", "return Display[2] == 800 and Volume[2] == 0.6"},
        {"endless and catching", "while true do pcall(function() while true do end end) end",
         "return Display[2] == 800 and Volume[2] == 0.6"},
        {"endless in a callback", "table.sort({3, 2, 1}, function(a, b) while true do end end)",
         "return Display[2] == 800 and Volume[2] == 0.6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StopHost();
        StartHost();
        WriteBytes(SettingsFile(), c.file);
        cLogCapture log;
        // The result is true whenever a file exists, even when its script does not run cleanly.
        EXPECT_TRUE(RunSettingsScripts());
        CallLoadSettings();
        log.Text();
        EXPECT_TRUE(Holds(c.check));
        // No case names a player as text, so no player is chosen; player = 5 has the wrong type
        // and is ignored.
        EXPECT_TRUE(m_Game->changedTo.empty());
    }
}

TEST_F(SettingsScripts, ScriptFunctionsThatFailOrAreMissingAreReported) {
    const fs::path data = m_App / "static";
    // This system.lua replaces the game's script functions. LoadSettings raises an error,
    // GetSettingsConst returns a number instead of text, and WriteSettings is not defined.
    WriteBytes(data / "conf" / "system.lua",
               "function LoadSettings() error('boom') end function GetSettingsConst(n) return 5 end");
    vok::g_StaticPath = data.string();
    WriteBytes(SettingsFile(), "Settings = {}");
    cLogCapture log;
    EXPECT_TRUE(RunSettingsScripts());
    CallLoadSettings();
    EXPECT_EQ(GetSetting("x"), "");
    ChoosePlayer("p");
    // With no WriteSettings the write fails, it is reported in the log, and the file keeps its old
    // bytes.
    EXPECT_FALSE(CallWriteSettings());
    const std::string text = log.Text();
    EXPECT_TRUE(Contains(text, "LoadHardwareSettings"));
    EXPECT_TRUE(Contains(text, "boom"));
    EXPECT_TRUE(Contains(text, "WriteSettings"));
    EXPECT_EQ(ReadBytes(SettingsFile()), "Settings = {}");
}

TEST_F(SettingsScripts, ConstantsComeFromTheScripts) {
    RunSettingsScripts();
    // Only string constants come back. A number gives empty text, the same as an absent key.
    ASSERT_TRUE(m_Script->RunString("SettingsConst.link = 'http://example.invalid/t' SettingsConst.n = 3"));
    EXPECT_EQ(GetSetting("link"), "http://example.invalid/t");
    EXPECT_EQ(GetSetting("n"), "");
    EXPECT_EQ(GetSetting("none"), "");
}

TEST_F(SettingsScripts, SavingTextReplacesTheFileWhole) {
    const std::string path = (m_App / "conf" / "new" / "file.lua").string();
    // The first save creates the nested folders, and the second replaces the whole content.
    EXPECT_EQ(SaveTextFile(path, "one"), 0);
    EXPECT_EQ(SaveTextFile(path, "two"), 0);
    EXPECT_EQ(ReadBytes(path), "two");
    for (const auto& entry : fs::directory_iterator(m_App / "conf" / "new"))
        EXPECT_EQ(entry.path().filename(), "file.lua");  // no temporary left behind
    // A regular file where a folder is needed makes the save return non-zero and leaves that file
    // unchanged.
    WriteBytes(m_App / "blocked", "file");
    cLogCapture log;
    EXPECT_NE(SaveTextFile((m_App / "blocked" / "x.lua").string(), "x"), 0);
    EXPECT_EQ(ReadBytes(m_App / "blocked"), "file");
}

}  // namespace
}  // namespace apptest
