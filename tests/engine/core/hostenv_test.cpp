/*
 * Tests the host helpers for folders, single-instance locks, command-line switches and code-page
 * conversion against real files under a temporary root. Environment variables are changed through
 * a guard that restores them when the fixture ends, so each test can move HOME and the XDG folders
 * freely.
 */
#include "engine/base/hostenv.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/cp1251.h"
#include "engine/core/instance.h"
#include "support/tempdir.h"

namespace {

// Sets environment variables for one test and puts the old values back.
class cEnvGuard {
public:
    // Saves the current value, and whether the variable was set at all, before changing it; a null
    // value unsets the variable.
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        m_Saved.push_back({name, old ? old : "", old != nullptr});
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Restores in reverse order, so a variable set twice ends with the value it had before the
    // first Set.
    ~cEnvGuard() {
        for (auto it = m_Saved.rbegin(); it != m_Saved.rend(); ++it) {
            if (it->had)
                setenv(it->name.c_str(), it->value.c_str(), 1);
            else
                unsetenv(it->name.c_str());
        }
    }

private:
    struct sSaved {
        std::string name, value;
        bool had;
    };
    std::vector<sSaved> m_Saved;
};

struct HostEnv : ::testing::Test {
    testsupport::cTempDir temp{"vokenv"};
    std::string root = temp.Path();
    cEnvGuard env;
};

TEST_F(HostEnv, FoldersFollowXdgWithTheHomeFolderAsFallback) {
    const std::string home = root + "/Alice";
    env.Set("HOME", home.c_str());
    // With both XDG variables unset, the data and documents folders fall back to folders under
    // HOME.
    env.Set("XDG_DATA_HOME", nullptr);
    env.Set("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(vok::HostDataFolder(), home + "/.local/share");
    EXPECT_EQ(vok::HostDocumentsFolder(), home + "/Documents");

    // A relative XDG_DATA_HOME is ignored; an absolute one is used as it stands.
    env.Set("XDG_DATA_HOME", "relative/ignored");
    EXPECT_EQ(vok::HostDataFolder(), home + "/.local/share");
    env.Set("XDG_DATA_HOME", (root + "/Data").c_str());
    EXPECT_EQ(vok::HostDataFolder(), root + "/Data");

    ASSERT_TRUE(vok::HostMakeFolders(home + "/.config"));
    // The documents entry of user-dirs.dirs wins, with $HOME expanded and the trailing slash
    // dropped; each temporary stream is flushed and closed before the next line reads the file.
    std::ofstream(home + "/.config/user-dirs.dirs") << "# written by "
                                                       "xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/"
                                                       "Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente/\"\n";
    EXPECT_EQ(vok::HostDocumentsFolder(), home + "/Dokumente");
    std::ofstream(home + "/.config/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"/srv/Docs\"\n";
    EXPECT_EQ(vok::HostDocumentsFolder(), "/srv/Docs");
    std::ofstream(home + "/.config/user-dirs.dirs")
        << "XDG_DOCUMENTS_DIR=\"Docs\"\n";  // not absolute: ignored
    EXPECT_EQ(vok::HostDocumentsFolder(), home + "/Documents");
}

TEST_F(HostEnv, MakeFoldersCreatesParentsPrivately) {
    const std::string deep = root + "/a/B c/d";
    EXPECT_TRUE(vok::HostMakeFolders(deep));
    EXPECT_TRUE(vok::HostMakeFolders(deep));  // existing is fine
    struct stat st {};
    ASSERT_EQ(stat(deep.c_str(), &st), 0);
    // Created folders get mode 0700, private to the owner.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    std::ofstream(root + "/file") << "x";
    // Fails when a part of the path or the target itself is a plain file.
    EXPECT_FALSE(vok::HostMakeFolders(root + "/file/sub"));
    EXPECT_FALSE(vok::HostMakeFolders(root + "/file"));
}

// The data folder from the program's folder: the build folder keeps it
// beside the program, an installed tree under ../share/<game>.
TEST(HostFindFolder, FirstExistingFolderWinsWithDotDotTakenOut) {
    testsupport::cTempDir temp("vokfind");
    const std::string root = temp.Path();
    ASSERT_TRUE(vok::HostMakeFolders(root + "/Prefix/bin"));
    ASSERT_TRUE(vok::HostMakeFolders(root + "/Prefix/share/game"));
    std::ofstream(root + "/Prefix/bin/data") << "a file, not a folder";
    const std::vector<std::string> order = {"data", "../share/game"};
    // Candidates are tried in order relative to the program folder; here data is a file, so the
    // next candidate is returned with its .. resolved.
    EXPECT_EQ(vok::HostFindFolder(root + "/Prefix/bin", order), root + "/Prefix/share/game");
    ASSERT_TRUE(vok::HostMakeFolders(root + "/build/game/data"));
    EXPECT_EQ(vok::HostFindFolder(root + "/build/game", order), root + "/build/game/data");
    ASSERT_TRUE(vok::HostMakeFolders(root + "/elsewhere/bin"));
    EXPECT_EQ(vok::HostFindFolder(root + "/elsewhere/bin", order), "");
    EXPECT_EQ(vok::HostFindFolder("", order), "");  // the program's folder unknown
}

TEST_F(HostEnv, OnlyOneInstanceLockAtATime) {
    env.Set("XDG_RUNTIME_DIR", root.c_str());
    // The lock file lives in XDG_RUNTIME_DIR and is named after the lock.
    EXPECT_EQ(vok::cInstanceLock::LockPath("TestMutex"), root + "/TestMutex.lock");
    {
        vok::cInstanceLock first("TestMutex"), second("TestMutex"), other("OtherMutex");
        EXPECT_TRUE(first.Acquire());
        // A second holder of the same name is refused while the first one is alive.
        EXPECT_FALSE(second.Acquire());
        EXPECT_TRUE(other.Acquire());  // another game's lock
    }
    vok::cInstanceLock again("TestMutex");  // released with its holder
    EXPECT_TRUE(again.Acquire());

    // Two runtime folders, one user folder: still one instance.
    ASSERT_TRUE(vok::HostMakeFolders(root + "/run1") && vok::HostMakeFolders(root + "/run2"));
    env.Set("XDG_RUNTIME_DIR", (root + "/run1").c_str());
    // Given a user folder, two locks with the same name conflict even under different runtime
    // folders, while a different user folder gets its own lock.
    vok::cInstanceLock one("TestMutex", root + "/user/game");
    EXPECT_TRUE(one.Acquire());
    env.Set("XDG_RUNTIME_DIR", (root + "/run2").c_str());
    vok::cInstanceLock two("TestMutex", root + "/user/game"), elsewhere("TestMutex", root + "/user/other");
    EXPECT_FALSE(two.Acquire());
    EXPECT_TRUE(elsewhere.Acquire());

    env.Set("XDG_RUNTIME_DIR", nullptr);
    // Without a runtime folder, the lock goes to /tmp with the user id in its name.
    EXPECT_EQ(vok::cInstanceLock::LockPath("TestMutex"),
              "/tmp/TestMutex-" + std::to_string(getuid()) + ".lock");
}

TEST(CommandLine, SwitchMatchesAnywhere) {
    struct Case {
        std::vector<const char*> args;
        bool found;
    } cases[] = {
        {{"kolbax2"}, false},
        {{"kolbax2", "-format"}, true},
        {{"kolbax2", "--level", "3", "x-formatted"}, true},
        {{"-format"}, false},  // the program name does not count
        {{"kolbax2", "-for", "mat"}, false},
    };
    // The switch matches as a substring of any argument after the program name, so x-formatted
    // counts but a split -for mat does not.
    for (const Case& c : cases)
        EXPECT_EQ(vok::CommandLineContains(static_cast<int>(c.args.size()), c.args.data(), "-format"),
                  c.found)
            << c.args.back();
}

TEST(CodePage, ConvertsCyrillicAndDropsWhatItCannotHold) {
    const std::string utf8 = "Ёж \xE2\x84\x96 5 \xE2\x82\xAC";  // "Ёж № 5 €"
    // Maps the text into the single-byte code page and back without loss for the characters that
    // page holds.
    const std::string cp = vok::Cp1251FromUtf8(utf8);
    EXPECT_EQ(cp, "\xA8\xE6 \xB9 5 \x88");
    EXPECT_EQ(vok::Utf8FromCp1251(cp), utf8);
    EXPECT_EQ(vok::Cp1251FromUtf8("a\xE4\xB8\xADz\xF0\x9F\x98\x80!\xC3"), "az!");  // CJK, emoji, cut sequence
}

}  // namespace
