// An application object with the services the script names stand on (GUI,
// script host, sound without a device, the names themselves), and helpers
// to run script text through the real host and read what it logged. A
// window and the render device are made only by the tests that need them.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>

extern "C" {
#include <lua.h>
}

#include "engine/core/console.h"
#include "engine/core/game.h"
#include "engine/core/services.h"
#include "engine/script/script.h"
#include "support/tempdir.h"

namespace bindtest {

class EngineNames : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("XDG_DATA_HOME", (m_Temp.Path() + "/data").c_str(), 1);
        RegisterServices();
        m_Game = std::make_unique<vok::cGame>(vok::sGameDesc{});
        ASSERT_NE(vok::GetScript(), nullptr);
    }
    void TearDown() override {
        m_Game.reset();
        for (int s = 0; s < vok::e_svcCount; ++s) vok::SetServiceHooks(static_cast<vok::eService>(s), {});
    }
    virtual void RegisterServices() {
        vok::RegisterGUIService();
        vok::SetServiceHooks(vok::e_svcScript, {[] { vok::CreateScript(); }, [] { vok::DestroyScript(); }});
        vok::RegisterSoundService();
        vok::RegisterScriptNamesService();
    }

    // Runs script text as the console does; true when it ran without error.
    bool Run(const std::string& text) { return vok::GetScript()->RunString(text); }
    // Everything logged since the game was made (the console echoes the log).
    std::string Log() const {
        std::string text;
        for (const std::string& line : m_Game->GetConsole()->Lines()) text += line + "\n";
        return text;
    }
    double Number(const char* global) {
        lua_State* L = vok::GetScript()->GetState();
        lua_getglobal(L, global);
        const double value = lua_tonumber(L, -1);
        lua_pop(L, 1);
        return value;
    }
    std::string Text(const char* global) {
        lua_State* L = vok::GetScript()->GetState();
        lua_getglobal(L, global);
        const char* value = lua_tostring(L, -1);
        std::string text = value ? value : "nil";
        if (lua_isboolean(L, -1)) text = lua_toboolean(L, -1) ? "true" : "false";
        lua_pop(L, 1);
        return text;
    }

    testsupport::cTempDir m_Temp{"vokbind"};
    std::unique_ptr<vok::cGame> m_Game;
};

}  // namespace bindtest
