/*
 * Exercises the engine's Lua host: one global cScript made and removed through free functions, the
 * libraries scripts may reach, an instruction budget for user files, interruption from a signal
 * handler, how errors reach the log or a script's _ALERT, and the Push/Call helpers. ScriptHost
 * tests work on m_Script, and a cLogCapture made just before the call under test gathers the lines
 * that HasLine later matches by origin and text. Global reads a global back as text, so an unset
 * one compares as "nil".
 */
#include <pthread.h>

#include <chrono>
#include <climits>
#include <csignal>
#include <thread>

#include "script_fixture.h"

namespace scripttest {
namespace {

// A second CreateScript is refused and leaves the first instance and its globals in place; after
// the one real DestroyScript a second one returns false, and each outcome leaves its own log line.
TEST(ScriptLifecycle, SecondCreateAndSecondDestroyAreRefused) {
    cLogCapture log;
    ASSERT_TRUE(vok::CreateScript());
    vok::cScript* first = vok::GetScript();
    ASSERT_TRUE(first->RunString("kept = 'yes'"));
    EXPECT_FALSE(vok::CreateScript());
    EXPECT_EQ(vok::GetScript(), first);
    EXPECT_TRUE(first->RunString("assert(kept == 'yes')"));
    EXPECT_TRUE(vok::DestroyScript());
    EXPECT_EQ(vok::GetScript(), nullptr);
    EXPECT_FALSE(vok::DestroyScript());
    const std::string text = log.Text();
    EXPECT_TRUE(HasLine(text, "cScript", "CreateScript: Ok"));
    EXPECT_TRUE(HasLine(text, "CreateScript", "Script system already exists"));
    EXPECT_TRUE(HasLine(text, "DestroyScript", "Ok"));
    EXPECT_TRUE(HasLine(text, "DestroyScript", "Script system does not exist"));
}

TEST_F(ScriptHost, ScriptsSeeTheFiveLibrariesAndNoLoaderDebugOrOs) {
    const char* checks[] = {
        "return type(coroutine.wrap) == 'function'",
        "return math.floor(2.5) == 2",
        "return type(io.write) == 'function'",
        "return string.upper('a') == 'A'",
        "return table.concat({1, 2}, ',') == '1,2'",
        "return require == nil and package == nil and module == nil",
        "return debug == nil and os == nil",
        "return not pcall(io.popen, 'echo x')",
        "return type(class) == 'function'",  // luabind is open
    };
    // Each check is a chunk that returns a boolean, and Holds must see it true.
    for (const char* check : checks) EXPECT_TRUE(Holds(check));
    // An empty stack after every check shows that the checks leave no values behind.
    EXPECT_EQ(lua_gettop(m_Script->GetState()), 0);
}

// A user file that never ends is stopped by its budget, also when it
// catches errors itself; the host runs normally afterwards, and the game's
// own files have no budget.
TEST_F(ScriptHost, UserFilesRunWithinAnInstructionBudget) {
    // Four ways never to end: a bare loop, a loop that catches the stop with pcall and goes on, a
    // tail call that never grows the stack, and a loop inside a comparator called from C code.
    // Only a counted stop ends all of them.
    const char* endless[] = {
        "while true do end",
        "while true do pcall(function() while true do end end) end",
        "local function f() return f() end f()",
        "table.sort({3, 2, 1}, function(a, b) while true do end end)",
    };
    for (const char* text : endless) {
        SCOPED_TRACE(text);
        // The "early = 1" line shows that statements run before the stop keep their effect.
        const std::string path = WriteFile("settings.lua", std::string("early = 1\n") + text);
        cLogCapture log;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(m_Script->LoadUserFile(path));
        // A wide time bound, so the test fails instead of hanging if the budget never fires.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
        EXPECT_TRUE(HasLine(log.Text(), "cScript", "LoadFile: error in file")) << log.Text();
        EXPECT_EQ(Global("early"), "1");
        EXPECT_TRUE(m_Script->RunString("after = 1"));
        EXPECT_EQ(Global("after"), "1");
    }
    const std::string plain = WriteFile("plain.lua", "Settings = { width = 640 }");
    EXPECT_TRUE(m_Script->LoadUserFile(plain));
    // Fifteen million iterations must finish through LoadFile, which shows that the game's own
    // files run with no budget.
    const std::string busy = WriteFile("busy.lua", "n = 0 for i = 1, 15000000 do n = n + 1 end");
    EXPECT_TRUE(m_Script->LoadFile(busy));
    EXPECT_EQ(Global("n"), "15000000");
}

// The handler only calls InterruptScripts; it does no other work in signal context.
void InterruptOnSignal(int) { vok::InterruptScripts(); }

// A signal that arrives while a script loops for ever stops the script
// (its handler calls InterruptScripts); one that arrives between scripts
// leaves the next script alone.
TEST_F(ScriptHost, SignalInterruptsARunningScript) {
    // The old action is saved so that it can be put back at the end.
    struct sigaction action {}, old {};
    action.sa_handler = InterruptOnSignal;
    sigemptyset(&action.sa_mask);
    ASSERT_EQ(sigaction(SIGUSR1, &action, &old), 0);
    // pthread_kill aims the signal at this thread, where the script runs, and not at whichever
    // thread the process would pick.
    const pthread_t self = pthread_self();
    std::thread sender([self] {
        // The delay lets RunString enter its loop before the signal arrives.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        pthread_kill(self, SIGUSR1);
    });
    cLogCapture log;
    // The inner pcall must not swallow the interruption.
    EXPECT_FALSE(m_Script->RunString("while true do pcall(function() while true do end end) end"));
    sender.join();
    EXPECT_TRUE(HasLine(log.Text(), "cScript", "the script was interrupted")) << log.Text();

    // Raised while no script runs; the RunString that follows must still succeed, so no interrupt
    // carries over.
    raise(SIGUSR1);  // no script runs now
    EXPECT_TRUE(m_Script->RunString("done = 1"));
    EXPECT_EQ(Global("done"), "1");
    sigaction(SIGUSR1, &old, nullptr);
}

TEST_F(ScriptHost, FileWithSyntaxErrorRunsNothingAndIsReported) {
    const std::string path = WriteFile("bad.lua", "early = 1\nlate = = 2\n");
    cLogCapture log;
    EXPECT_FALSE(m_Script->LoadFile(path));
    const std::string text = log.Text();
    EXPECT_EQ(Global("early"), "nil");
    // The interpreter's own message (file and line) first, then the host's.
    const size_t message = text.find("bad.lua:2:");
    // Both positions are found first so that their order can be compared.
    const size_t host = text.find("LoadFile: error in file " + path);
    ASSERT_NE(message, std::string::npos) << text;
    ASSERT_NE(host, std::string::npos) << text;
    EXPECT_LT(message, host);
    EXPECT_TRUE(HasLine(text, "cScript", "bad.lua:2:"));
    EXPECT_TRUE(HasLine(text, "cScript", "LoadFile: error in file"));
}

TEST_F(ScriptHost, RuntimeErrorKeepsWhatRanBeforeIt) {
    const std::string path = WriteFile("boom.lua", "early = 1\nerror('boom')\nlate = 2\n");
    cLogCapture log;
    EXPECT_FALSE(m_Script->LoadFile(path));
    const std::string text = log.Text();
    EXPECT_TRUE(HasLine(text, "cScript", "boom.lua:2: boom")) << text;
    EXPECT_TRUE(HasLine(text, "cScript", "LoadFile: error in file " + path));
    EXPECT_EQ(Global("early"), "1");
    EXPECT_EQ(Global("late"), "nil");
}

// An empty file is a failure just as a missing one is.
TEST_F(ScriptHost, EmptyOrMissingFileIsFalseWithoutScriptMessage) {
    const std::string empty = WriteFile("empty.lua", "");
    cLogCapture log;
    EXPECT_FALSE(m_Script->LoadFile(empty));
    EXPECT_FALSE(m_Script->LoadFile(m_Dir + "/missing.lua"));
    // The file layer may report the missing file; the script host says nothing.
    EXPECT_EQ(log.Text().find("cScript"), std::string::npos);
}

TEST_F(ScriptHost, FileIsReadAsTextByEnginePath) {
    // The literal is split after \x1a so that the hex escape does not also take the "c" that
    // follows, which is a hex digit.
    WriteFile("crlf.lua", "a = 'x'\r\nb = [[l1\r\nl2]]\r\n\x1a" "c = 3\n");
    EXPECT_TRUE(m_Script->LoadFile(EnginePath("crlf.lua")));
    EXPECT_EQ(Global("a"), "x");
    // The CRLF inside the long string becomes LF only because the file is read as text.
    EXPECT_EQ(Global("b"), "l1\nl2");
    EXPECT_EQ(Global("c"), "nil");  // Ctrl-Z ends a text file
}

TEST_F(ScriptHost, ErrorsGoThroughTheScriptVisibleAlert) {
    struct Case {
        const char* alert;  // set-up of _ALERT before the failing line
        const char* logged;  // text expected in the log
        const char* caught;  // value of the global `caught` afterwards
    };
    // Default: the message goes to the log. A script _ALERT receives it instead and nothing is
    // logged. With _ALERT set to nil, or an _ALERT that throws, the message falls back to the log
    // and caught stays nil.
    const Case cases[] = {
        {"", "[string \"error('one')\"]:1: one", "nil"},
        {"_ALERT = function(m) caught = m end", nullptr, "[string \"error('one')\"]:1: one"},
        {"_ALERT = nil", "[string \"error('one')\"]:1: one", "nil"},
        {"_ALERT = function(m) error('broken') end", "[string \"error('one')\"]:1: one", "nil"},
    };
    for (const Case& c : cases) {
        // Resets caught and installs the case's _ALERT in one chunk before the failing line runs.
        ASSERT_TRUE(m_Script->RunString(std::string("caught = nil ") + c.alert)) << c.alert;
        cLogCapture log;
        EXPECT_FALSE(m_Script->RunString("error('one')"));
        const std::string text = log.Text();
        if (c.logged)
            EXPECT_TRUE(HasLine(text, "cScript", c.logged)) << c.alert << "\n" << text;
        else
            EXPECT_EQ(text, "") << c.alert;
        EXPECT_EQ(Global("caught"), c.caught) << c.alert;
    }
}

TEST_F(ScriptHost, ConsoleLineReportsCompileErrors) {
    cLogCapture log;
    // The compile error is logged under the chunk name that the host gives to the console line.
    EXPECT_FALSE(m_Script->RunString("x = = 1"));
    EXPECT_TRUE(m_Script->RunString("x = 1"));
    EXPECT_TRUE(HasLine(log.Text(), "cScript", "[string \"x = = 1\"]:1:"));
    EXPECT_EQ(lua_gettop(m_Script->GetState()), 0);
}

TEST_F(ScriptHost, LogFunctionsPrintTextAsItIs) {
    struct Case {
        const char* line;
        const char* printed;
    };
    // Text holding format conversions must come out unchanged, so it is never used as a printf
    // format.
    const Case cases[] = {
        {"_VOK_PRINT('abc')", "abc"},
        {"_VOK_PRINT('%s%s%n')", "%s%s%n"},
        {"_VOK_PRINT('100%')", "100%"},
    };
    for (const Case& c : cases) {
        cLogCapture log;
        EXPECT_TRUE(m_Script->RunString(c.line));
        // Exact equality: _VOK_PRINT adds no prefix and no newline.
        EXPECT_EQ(log.Text(), c.printed);
    }
    cLogCapture log;
    // _ALERT and _ERROR called straight from a script also log their text as it is.
    EXPECT_TRUE(m_Script->RunString("_ALERT('%n%s one') _ERROR('two %d')"));
    const std::string text = log.Text();
    EXPECT_TRUE(HasLine(text, "cScript", "%n%s one")) << text;
    EXPECT_TRUE(HasLine(text, "cScript", "two %d")) << text;
}

TEST_F(ScriptHost, CallsLeaveOrReadOneResult) {
    ASSERT_TRUE(m_Script->RunString(
        "function Shout(s) return s .. '!' end "
        "function Half(s) return tonumber(s) / 2 end "
        "function Table() return {} end "
        "function Fail() error('inside') end "
        "function Huge() return 1e300 end "
        "function Text() return ' -7.9 ' end"));
    lua_State* L = m_Script->GetState();
    cLogCapture log;

    m_Script->PushFunction("Shout");
    m_Script->PushString("abc");
    // CallString and CallNumber take the function and its arguments off the stack and leave
    // nothing, as the check on the stack size below confirms.
    EXPECT_EQ(m_Script->CallString(1), "abc!");
    m_Script->PushFunction("Half");
    m_Script->PushString("85");
    // "85" / 2 gives 42.5, which becomes 42.
    EXPECT_EQ(m_Script->CallNumber(1), 42);  // 42.5 truncates
    m_Script->PushFunction("Table");
    EXPECT_EQ(m_Script->CallString(0), "");
    m_Script->PushFunction("Text");
    // " -7.9 " converts to -7.9, which truncates to -7.
    EXPECT_EQ(m_Script->CallNumber(0), -7);  // numeric text converts
    m_Script->PushFunction("Table");
    EXPECT_EQ(m_Script->CallNumber(0), 0);
    m_Script->PushFunction("Huge");
    // 1e300 is beyond int and reads as INT_MAX.
    EXPECT_EQ(m_Script->CallNumber(0), INT_MAX);
    m_Script->PushFunction("Fail");
    // A failing function or a missing global reads as 0 or "", with no log line.
    EXPECT_EQ(m_Script->CallNumber(0), 0);
    m_Script->PushFunction("Fail");
    EXPECT_EQ(m_Script->CallString(0), "");
    m_Script->PushFunction("Missing");
    EXPECT_EQ(m_Script->CallString(0), "");
    EXPECT_EQ(lua_gettop(L), 0);

    // Call leaves the result, or the error message, for the caller to read.
    m_Script->PushFunction("Fail");
    // Unlike CallString, Call leaves its one result or the message on the stack, and the caller
    // must Pop it.
    EXPECT_FALSE(m_Script->Call(0));
    ASSERT_EQ(lua_gettop(L), 1);
    EXPECT_NE(std::string(lua_tostring(L, -1)).find("inside"), std::string::npos);
    m_Script->Pop();
    m_Script->PushFunction("Shout");
    m_Script->PushString("x");
    EXPECT_TRUE(m_Script->Call(1));
    EXPECT_STREQ(lua_tostring(L, -1), "x!");
    m_Script->Pop();

    EXPECT_EQ(log.Text(), "");  // errors of calls are not logged
}

TEST_F(ScriptHost, PathFunctionsTakeEnginePaths) {
    const std::string file = EnginePath("x.txt");
    const std::string lib = EnginePath("lib.lua");
    WriteFile("lib.lua", "return 7\n");
    // The two engine paths are bound to the globals file and lib for the chunks below.
    m_Script->PushString(file.c_str());
    lua_setglobal(m_Script->GetState(), "file");
    m_Script->PushString(lib.c_str());
    lua_setglobal(m_Script->GetState(), "lib");
    EXPECT_TRUE(m_Script->RunString(
        "local f = assert(io.open(file, 'w')) f:write('one\\ntwo\\n') f:close()"));
    {
        // Read in binary mode, so the bytes on disk are exactly what the script wrote.
        std::ifstream in(m_Dir + "/x.txt", std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        EXPECT_EQ(bytes.str(), "one\ntwo\n");
    }
    // Each library entry point that takes a path is given the engine path: io.lines, dofile,
    // loadfile, io.input and io.output.
    const char* checks[] = {
        "local t = {} for l in io.lines(file) do t[#t + 1] = l end return table.concat(t, ',') == 'one,two'",
        "return dofile(lib) == 7",
        "return assert(loadfile(lib))() == 7",
        "io.input(file) local l = io.read('*l') io.input():close() io.input(io.stdin) return l == 'one'",
        "io.output(file) io.write('three') io.output():close() io.output(io.stdout) "
        "return io.open(file):read('*a') == 'three'",
        "return io.open(42) == nil",  // a number is not converted, and does not crash
    };
    for (const char* check : checks) EXPECT_TRUE(Holds(check));
}

}  // namespace
}  // namespace scripttest
