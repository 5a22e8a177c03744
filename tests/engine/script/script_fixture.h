// Shared fixture of the script host tests: a fresh host per test, a private
// temporary folder for script files, and the log captured where the log
// writes before (and without) its file: standard error.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <lua.hpp>
#include <sstream>
#include <string>

#include "engine/script/script.h"
#include "support/logcapture.h"
#include "support/tempdir.h"

namespace scripttest {

using testsupport::cLogCapture;

// True when one line of the log names the sender and carries the text.
inline bool HasLine(const std::string& log, const std::string& sender, const std::string& text) {
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (line.find(sender) != std::string::npos && line.find(text) != std::string::npos) return true;
    return false;
}

class ScriptHost : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_Dir.empty());
        cLogCapture quiet;
        ASSERT_TRUE(vok::CreateScript());
        m_Script = vok::GetScript();
    }
    void TearDown() override {
        cLogCapture quiet;
        vok::DestroyScript();
    }

    // Writes a file into the test folder and returns its host path.
    std::string WriteFile(const std::string& name, const std::string& bytes) const {
        return m_Temp.Write(name, bytes);
    }
    // The same file as an engine path: "/:\tmp\...\name".
    std::string EnginePath(const std::string& name) const {
        std::string path = "/:" + m_Dir + "/" + name;
        for (size_t i = 1; i < path.size(); ++i)
            if (path[i] == '/') path[i] = '\\';
        return path;
    }
    // The value of a global as text, "nil" when unset.
    std::string Global(const char* name) {
        m_Script->PushFunction("tostring");
        m_Script->PushFunction(name);
        return m_Script->CallString(1);
    }

    // Runs `code` as a function body and passes when it returns true.
    ::testing::AssertionResult Holds(const char* code) {
        lua_State* L = m_Script->GetState();
        const int top = lua_gettop(L);
        const bool loaded = luaL_loadstring(L, code) == LUA_OK;
        const bool ran = loaded && lua_pcall(L, 0, 1, 0) == LUA_OK;
        const bool result = ran && lua_toboolean(L, -1);
        const std::string error = ran ? "" : lua_tostring(L, -1);
        lua_settop(L, top);
        if (result) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << code << (ran ? " is false" : ": " + error);
    }

    testsupport::cTempDir m_Temp{"vokscript"};
    const std::string m_Dir = m_Temp.Path();
    vok::cScript* m_Script = nullptr;
};

}  // namespace scripttest
