// The engine's names as scripts use them, through the real script host: the
// free functions, the engine, sound and file classes, the string list, the
// engine's texts and the alignment constants.
#include <string>
#include <vector>

#include "engine/base/locale.h"
#include "engine/sound/soundmanager.h"
#include "names_fixture.h"

namespace {

using bindtest::EngineNames;

// The whole check is one script chunk, and `done` is set only on its last line, so a failing
// assert anywhere before it leaves `done` unset.
TEST_F(EngineNames, ScriptsReachTheEngineThroughItsNames) {
    // Besides the asserts, the chunk changes the console switch, locale, window title and the
    // Cancel text, which the C++ lines after it read back from the game and from EngineLocale().
    ASSERT_TRUE(Run(R"(
        -- Alignment: Left is 2, nothing is 1.
        assert(cAlign.None == 0 and cAlign.Left == 2 and cAlign.Center == 4 and cAlign.Right == 8)
        assert(cAlign.Top == 16 and cAlign.Middle == 32 and cAlign.Bottom == 64)
        for _, name in ipairs({"None", "Left", "Center", "Right", "Top", "Middle", "Bottom"}) do
          assert(cAlign[name] ~= 1, name)
        end
        -- theEngine: two results for the client size, gamma kept, console allowed.
        local w, h = theEngine:GetClientSize()
        assert(type(w) == "number" and type(h) == "number")
        theEngine:SetGamma(1.4)
        assert(math.abs(theEngine:GetGamma() - 1.4) < 1e-6, theEngine:GetGamma())
        assert(theEngine:IsWindowed() == true)
        theEngine:EnableConsole(true)
        theEngine:SetLocale("de")
        theEngine:SetWindowTitle("Kolbax 2 - test")
        -- Sound: volumes in both forms, the 3D settings as four results.
        assert(sound(0.25, 0.5) == true)
        local s = GetSound()
        assert(math.abs(s:GetVolume(cSoundManager.e_Sound) - 0.25) < 1e-6)
        assert(math.abs(s:GetVolume(cSoundManager.e_Music) - 0.5) < 1e-6)
        s:SetVolume(cSoundManager.e_Music, 0.3)
        assert(math.abs(s:GetVolume(2) - 0.3) < 1e-6)
        local ok, d, r, dp = s:GetSettings3D()
        assert(type(ok) == "boolean" and type(d) == "number" and type(r) == "number" and type(dp) == "number")
        -- The engine's texts, read and replaced.
        assert(vok_locale.Ok == "Ok" and vok_locale.TransferWait == "Please wait...")
        vok_locale.Cancel = "Abbrechen"
        -- Paths and files.
        local f = filename("{StaticPath}/conf/Concom.TXT")
        assert(f.file == "concom" and f.ext == "txt" and f.file_ext == "concom.txt", f:c_str())
        assert(not f:empty() and filename():empty())
        assert(cFileSystem():Exist("{StaticPath}/conf/concom.txt") == cFileSystem():Exist(f))
        local file = cFile()
        assert(file:IsOpen() == false)
        -- The script host runs files.
        assert(GetScript():LoadFile("{StaticPath}/no/such/file.lua") == false)
        assert(info("") == true and shot() == true)
        done = true
    )")) << Log();
    EXPECT_EQ(Text("done"), "true");
    EXPECT_TRUE(m_Game->m_ConsoleEnabled);
    EXPECT_EQ(m_Game->m_Locale, "de");
    EXPECT_EQ(m_Game->m_Title, "Kolbax 2 - test");
    EXPECT_EQ(vok::EngineLocale().Cancel, "Abbrechen");
    // Puts back the text the script replaced, because the assignment went through the reference
    // EngineLocale() hands out and would otherwise stay there.
    vok::EngineLocale().Cancel = "Cancel";
}

TEST_F(EngineNames, StringListsCountAndRefuseIndicesOutside) {
    std::vector<std::string> list = {"alpha", "beta"};
    vok::cScript& script = *vok::GetScript();
    // The script receives the vector's address, not a copy, so `list` must outlive every script
    // use of it; it does, since each Run happens inside this test.
    script.push_pointer(&list);
    lua_setglobal(script.GetState(), "list");
    ASSERT_TRUE(Run(R"(
        assert(list:size() == 2 and not list:empty())
        assert(list:at(0) == "alpha" and list:at(1) == "beta")
    )")) << Log();
    // Two is one past the end, -1 is negative, 0/0 is NaN and 1e300 is far beyond any size. Each
    // must raise a Lua error that pcall catches, rather than read out of bounds.
    for (const char* index : {"2", "-1", "0/0", "1e300"}) {
        ASSERT_TRUE(Run(std::string("ok, message = pcall(function() return list:at(") + index + ") end)"));
        EXPECT_EQ(Text("ok"), "false") << index;
        EXPECT_NE(Text("message").find("invalid vector<T> subscript"), std::string::npos) << index;
    }
}

TEST_F(EngineNames, TheEngineReportPrintsWhatItsKeywordsAskFor) {
    // Only the log written after this point belongs to this call; substr(before) cuts off what
    // earlier steps printed.
    const size_t before = Log().size();
    ASSERT_TRUE(Run("dump_vok15('music')"));
    const std::string music = Log().substr(before);
    EXPECT_NE(music.find("Engine Information"), std::string::npos);
    EXPECT_NE(music.find("Music Buffers."), std::string::npos);
    EXPECT_NE(music.find("Musics count:"), std::string::npos);
    // The 'music' keyword keeps the header and the music section and leaves out the sound and GUI
    // sections.
    EXPECT_EQ(music.find("Sound Buffers."), std::string::npos);
    EXPECT_EQ(music.find("GUI."), std::string::npos);

    const size_t middle = Log().size();
    // An empty keyword asks for every section, and the separator line is expected as well.
    ASSERT_TRUE(Run("dump_vok15('')"));
    const std::string all = Log().substr(middle);
    for (const char* part : {"Textures.", "GUI.", "Sound Buffers.", "Music Buffers.", "-------"})
        EXPECT_NE(all.find(part), std::string::npos) << part;
}

}  // namespace
