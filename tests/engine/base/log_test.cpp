/*
 * Tests the XML log: the file's header and footer, escaping and ^-colour codes, levels and plain
 * prints, the 511-character cut, the echo callback, the stylesheet copy and the fallback to
 * stderr. The fixture points both path globals at a fresh temporary folder and restores them after
 * each test.
 */
#include "engine/base/log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "engine/base/logfile.h"
#include "engine/base/paths.h"
#include "support/tempdir.h"

namespace {

// Binary mode keeps the CR LF line ends that the shape test checks.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A log in a fresh application folder; the paths come back afterwards.
struct LogFixture : ::testing::Test {
    void SetUp() override {
        savedApp = vok::g_AppPath;
        savedStatic = vok::g_StaticPath;
        vok::g_AppPath = root + "/App Data/tavrel/kolbax2";
        vok::g_StaticPath = root + "/static";
    }
    void TearDown() override {
        // Closing the log here too means a test that stops early still releases it before the
        // paths are restored.
        vok::DestroyLog();
        vok::g_AppPath = savedApp;
        vok::g_StaticPath = savedStatic;
    }
    // The messages between the header and the footer, line ends as LF.
    std::string Body() {
        // Closing the log writes the stop footer that the search below relies on.
        vok::DestroyLog();
        std::string text = ReadAll(vok::g_AppPath + "/_log.xml");
        text = std::regex_replace(text, std::regex("\r\n"), "\n");
        // 18 is the length of the start marker being searched for, so begin lands on the first
        // message.
        const size_t begin = text.find("</start><endl />\n\t") + 18;
        const size_t end = text.rfind("\t<stop>");
        return text.substr(begin, end - begin);
    }

    // temp is declared before root, so root reads the path of a folder that already exists.
    testsupport::cTempDir temp{"vok"};
    std::string root = temp.Path();
    std::string savedApp, savedStatic;
};

TEST_F(LogFixture, FileHasHeaderFooterAndCrLfLineEnds) {
    vok::CreateLog();
    LogText("cGame", "hi\n");
    vok::DestroyLog();
    const std::string text = ReadAll(vok::g_AppPath + "/_log.xml");
    // The start and stop stamps are weekday, month, space-padded day, time and four-digit year;
    // every line ends in CR LF, and a tab indents the element that follows a line end.
    const std::regex shape(
        "<\\?xml version=\"1.0\" encoding=\"windows-1251\" standalone=\"yes\"\\?>\r\n"
        "<\\?xml-stylesheet type=\"text/xsl\" href=\"vok15.xsl\"\\?>\r\n"
        "<log>\r\n"
        "\t<start>[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]\\d \\d\\d:\\d\\d:\\d\\d \\d{4}</start><endl />\r\n\t"
        "<text><sender>cGame</sender>hi<endl />\r\n\t</text>"
        "\t<stop>[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]\\d \\d\\d:\\d\\d:\\d\\d \\d{4}</stop>\r\n"
        "</log>\r\n");
    EXPECT_TRUE(std::regex_match(text, shape)) << text;
}

TEST_F(LogFixture, MessagesAreEscapedAndColoured) {
    struct Case {
        const char* message;
        const char* written;
    } cases[] = {
        {"a<b & 'c'", "a&lt;b<space />&amp;<space />&apos;c&apos;"},
        {"\"x>y\"", "&quot;x&gt;y&quot;"},
        {"^4red^7white\n",
         "<color value=\"red\">red</color><color value=\"white\">white</color><endl />\n\t"},
        {"^0^1^2^3^5",
         "<color value=\"black\"></color><color value=\"blue\"></color><color value=\"green\"></color>"
         "<color value=\"lightblue\"></color><color value=\"purple\"></color>"},
        {"^4a^6b", "<color value=\"red\">a</color>b"},    // ^6 only closes
        {"^4a^xb", "<color value=\"red\">a</color>b"},    // unknown codes only close
        {"end^", "end"},                                  // a trailing caret is dropped
        {"^4open", "<color value=\"red\">open</color>"},  // never left open past the element
    };
    vok::CreateLog();
    // The message goes in as the argument of "%s", so its own characters are never read as format
    // directives.
    for (const Case& c : cases) LogWarning("x", "%s", c.message);
    std::string expected;
    for (const Case& c : cases)
        expected += std::string("<warning><sender>x</sender>") + c.written + "</warning>";
    EXPECT_EQ(Body(), expected);
}

TEST_F(LogFixture, LevelsAndPlainTextAreWrittenInOrder) {
    vok::CreateLog();
    LogText("a", "t\n");
    LogError("b", "e %d\n", 5);
    LogPrint("plain^4 red");
    // The red opened by the previous call is still open here: it runs on into this text until the
    // newline closes it.
    LogPrint(" still\n");
    EXPECT_EQ(Body(),
              "<text><sender>a</sender>t<endl />\n\t</text>"
              "<error><sender>b</sender>e<space />5<endl />\n\t</error>"
              "plain<color value=\"red\"><space />red<space />still</color><endl />\n\t");
}

TEST_F(LogFixture, LongMessagesAreCutTo511Characters) {
    vok::CreateLog();
    const std::string text(600, 'z');
    LogText("s", "%s", text.c_str());
    // The message has no newline, so no endl element follows the cut text.
    EXPECT_EQ(Body(), "<text><sender>s</sender>" + std::string(511, 'z') + "</text>");
}

TEST_F(LogFixture, EchoShowsSenderAndLevelColours) {
    vok::CreateLog();
    std::vector<std::string> lines;
    vok::g_Log->SetEcho([&](const std::string& line) { lines.push_back(line); });
    LogWarning("cRender", "careful\n");
    LogPrint("plain\n");
    LogText("s", "%s", std::string(600, 'z').c_str());
    ASSERT_EQ(lines.size(), 3u);
    // A warning echoes its text in ^5 and a text message in ^6; plain prints come back unchanged.
    EXPECT_EQ(lines[0], "^7cRender^6: ^5careful\n");
    EXPECT_EQ(lines[1], "plain\n");
    // Nine of the 511 characters go to the colour prefix, which leaves 502.
    EXPECT_EQ(lines[2], "^7s^6: ^6" + std::string(511 - 9, 'z'));  // cut with its colour codes
}

TEST_F(LogFixture, StylesheetComesFromTheStaticFolder) {
    std::system(("mkdir -p '" + vok::g_StaticPath + "/system'").c_str());
    std::ofstream(vok::g_StaticPath + "/system/vok15.xsl") << "<xsl/>";
    // CreateLog copies system/vok15.xsl from the static path into the application folder, beside
    // _log.xml.
    vok::CreateLog();
    EXPECT_EQ(ReadAll(vok::g_AppPath + "/vok15.xsl"), "<xsl/>");
}

TEST_F(LogFixture, WithoutAFileTheEchoStillWorksAndOutsideTheLogStderrTakesOver) {
    // A plain file where the folder should be makes the log file impossible to create.
    std::ofstream(root + "/blocker") << "a file where a folder should be";
    vok::g_AppPath = root + "/blocker/app";
    vok::CreateLog();
    EXPECT_FALSE(vok::g_Log->File().IsOpen());
    int echoed = 0;
    vok::g_Log->SetEcho([&](const std::string&) { ++echoed; });
    LogText("x", "kept\n");
    EXPECT_EQ(echoed, 1);
    vok::DestroyLog();

    // Once the log is destroyed, messages go to stderr as "[level] sender: text", and plain prints
    // go there bare.
    testing::internal::CaptureStderr();
    LogError("cFile", "no log yet %d\n", 7);
    LogPrint("bare\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[error] cFile: no log yet 7\nbare\n");
}

}  // namespace
