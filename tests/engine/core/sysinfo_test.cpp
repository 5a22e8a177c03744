/*
 * Tests the system report in three parts. The first decodes processor registers into vendor,
 * brand, family and extension texts. The second reads the OS name from a release file, and the
 * third picks report sections by keyword and writes them in a fixed order. The processor tests
 * feed register values from sFakeCpu, a map from leaf to four registers, and compare what
 * PrintProcessor logs through cLogCapture line by line. The section tests install hooks with
 * SetSystemReportHooks that print markers or fill fixed device names, and the fixture's TearDown
 * sets empty hooks again after each test.
 */
#include "engine/core/sysinfo.h"

#include <gtest/gtest.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/render/render.h"
#include "support/logcapture.h"

namespace {

using testsupport::cLogCapture;

// The report's first line; every report test expects it at offset 0.
const char* const kHeader =
    "-----------------------------  System Information  ----------------------------\n";
// Seventy-nine dashes and a newline; the tests expect it to close every report.
const std::string kRule = std::string(79, '-') + "\n";

// ---------------------------------------------------------------------------
// Processor

// A processor made of register values per leaf; unknown leaves read zero.
struct sFakeCpu {
    // Registers per leaf in the order EAX, EBX, ECX, EDX; each vector needs at least four values,
    // since operator() reads four.
    std::map<uint32_t, std::vector<uint32_t>> leaves;
    // Leaves missing from the map give four zero registers, so a case lists only the leaves it
    // needs.
    void operator()(uint32_t leaf, uint32_t regs[4]) const {
        const auto it = leaves.find(leaf);
        for (int i = 0; i < 4; ++i) regs[i] = it == leaves.end() ? 0 : it->second[i];
    }
};

// Four characters of text as a register, in memory order.
uint32_t Chars(const char* s) {
    // The first character goes in the lowest byte: Chars("Test") gives 0x74736554.
    return uint32_t(uint8_t(s[0])) | uint32_t(uint8_t(s[1])) << 8 | uint32_t(uint8_t(s[2])) << 16 |
           uint32_t(uint8_t(s[3])) << 24;
}

// Leaf 0 with the vendor "TestVendorAB" (EBX, EDX, ECX).
std::vector<uint32_t> VendorLeaf(uint32_t highest) {
    // In slot order EAX, EBX, ECX, EDX, "Vend" sits last, and read as EBX, EDX, ECX the parts give
    // Test, Vend, orAB.
    return {highest, Chars("Test"), Chars("orAB"), Chars("Vend")};
}

// A brand leaf holding 16 characters; shorter texts are padded with zeros.
std::vector<uint32_t> BrandLeaf(const char* text) {
    // Zero-filled so that a text shorter than 16 bytes ends in zeros; a longer text is cut at 16.
    char s[16] = {};
    std::memcpy(s, text, std::min(std::strlen(text), sizeof s));
    return {Chars(s), Chars(s + 4), Chars(s + 8), Chars(s + 12)};
}

// Decodes the fake registers into a sProcessorInfo whose count and frequency are set beforehand,
// then returns what PrintProcessor logged. With 2999999999 the tests expect ~2999, so the value
// shown in megahertz drops its fraction.
std::string ProcessorReport(const sFakeCpu& cpu) {
    vok::sProcessorInfo info;
    info.count = 4;
    info.frequency = 2999999999u;
    vok::DecodeProcessor(cpu, &info);
    cLogCapture capture;
    vok::PrintProcessor(info);
    return capture.Text();
}

// Returns the whole line that starts at the first match of start, with its newline. When there is
// no match it returns a <missing ...> marker, so a failed EXPECT_EQ shows which line was absent.
std::string Line(const std::string& text, const std::string& start) {
    const size_t at = text.find(start);
    if (at == std::string::npos) return "<missing " + start + ">";
    return text.substr(at, text.find('\n', at) - at + 1);
}

TEST(SystemReportProcessor, DecodesVendorFamilyExtensionsAndBrand) {
    // Feature bits in leaf 1's EDX.
    constexpr uint32_t kMmx = 1u << 23, kSse = 1u << 25, kSse2 = 1u << 26, kHtt = 1u << 28;
    // Feature bits in leaf 0x80000001's EDX.
    constexpr uint32_t kMmxExt = 1u << 22, k3DNowExt = 1u << 30, k3DNow = 1u << 31;
    struct sCase {
        const char* what;
        sFakeCpu cpu;
        const char* name;
        const char* family;
        const char* extensions;
    };
    // Worked cases. In the first, leaf 0 gives 0 as the highest leaf, so leaf 1 is never read and
    // the family 0xF and the MMX and SSE bits do not show. In the third, 0xFF5F00 >> 8 is 0xFF5F,
    // and its low four bits give family 15. In the second, 0x6A0 gives 6. In the last, leaf
    // 0x80000000 gives 0x80000002 as its highest leaf, so the brand stops after that leaf's 16
    // characters.
    const sCase cases[] = {
        {"only leaf 0: vendor and nothing else",
         {{{0, VendorLeaf(0)}, {1, {0xF00, 0, 0, kMmx | kSse}}}},
         "  Name: \n",
         "  Family: 0\n",
         "  Extensions: \n"},
        {"no extended leaves: no brand",
         {{{0, VendorLeaf(1)}, {1, {0x6A0, 0, 0, kMmx | kSse | kSse2}}, {0x80000000, {0x80000000, 0, 0, 0}}}},
         "  Name: \n",
         "  Family: 6\n",
         "  Extensions: MMX, SSE, SSE2\n"},
        {"SSE without MMX; family takes only bits 8 to 11",
         {{{0, VendorLeaf(1)}, {1, {0xFF5F00, 0, 0, kSse | kHtt}}}},
         "  Name: \n",
         "  Family: 15\n",
         "  Extensions: , SSE, Hyper-Threading\n"},
        {"every extension, full brand with its leading blanks",
         {{{0, VendorLeaf(0xD)},
           {1, {0x500, 0, 0, kMmx | kSse | kSse2 | kHtt}},
           {0x80000000, {0x80000004, 0, 0, 0}},
           {0x80000001, {0, 0, 0, kMmxExt | k3DNow | k3DNowExt}},
           {0x80000002, BrandLeaf("    Test Process")},
           {0x80000003, BrandLeaf("or Model 9000 @ ")},
           {0x80000004, BrandLeaf("3.00GHz")}}},
         "  Name:     Test Processor Model 9000 @ 3.00GHz\n",
         "  Family: 5\n",
         "  Extensions: MMX, MMX Ext, SSE, SSE2, 3DNow!, 3DNow! Ext, Hyper-Threading\n"},
        {"brand cut short by the highest extended leaf",
         {{{0, VendorLeaf(1)},
           {1, {0, 0, 0, 0}},
           {0x80000000, {0x80000002, 0, 0, 0}},
           {0x80000001, {0, 0, 0, 0}},
           {0x80000002, BrandLeaf("First sixteen ch")},
           {0x80000003, BrandLeaf("NEVER READ THIS.")}}},
         "  Name: First sixteen ch\n",
         "  Family: 0\n",
         "  Extensions: \n"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = ProcessorReport(c.cpu);
        // The report must begin at offset 0 with the CPU heading and the preset count of 4.
        EXPECT_EQ(0u, text.find("CPU:\n  Count: 4\n")) << text;
        EXPECT_EQ("  Vendor: TestVendorAB\n", Line(text, "  Vendor: "));
        EXPECT_EQ(c.name, Line(text, "  Name: "));
        EXPECT_EQ(c.family, Line(text, "  Family: "));
        EXPECT_EQ("  Frequency: ~2999MGz\n", Line(text, "  Frequency: "));
        EXPECT_EQ(c.extensions, Line(text, "  Extensions: "));
    }
}

// Printable text ended within its field: what the report can write as it is.
bool PrintableWithin(const char* text, size_t size) {
    // True only if a zero byte comes before any control byte within size bytes. A field with no
    // zero at all fails, and bytes 0x20 and above pass, high bytes included.
    for (size_t i = 0; i < size; ++i) {
        if (text[i] == '\0') return true;
        if (static_cast<unsigned char>(text[i]) < 0x20) return false;
    }
    return false;
}

// The live query on whatever machine runs the tests. Brand texts, feature
// flags and measured clocks differ between real and virtual processors and
// between what the kernel chooses to show, so only what holds everywhere is
// checked here; the decoding itself is checked against fixed registers above.
TEST(SystemReportProcessor, LiveQueryGivesTextsTheReportCanWriteAndTheOnlineCount) {
    vok::sProcessorInfo cpu;
    vok::QueryProcessor(&cpu);
    EXPECT_TRUE(PrintableWithin(cpu.vendor, sizeof cpu.vendor));
    EXPECT_TRUE(PrintableWithin(cpu.name, sizeof cpu.name));
    // The count must equal the online processor count, with 1 as the floor when sysconf gives
    // less, including its -1 on failure.
    EXPECT_EQ(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)), cpu.count);
    cLogCapture capture;
    vok::PrintProcessor(cpu);
    EXPECT_EQ(0u, capture.Text().find("CPU:\n  Count: ")) << capture.Text();
}

// ---------------------------------------------------------------------------
// Operating system

class TempFile {
public:
    // mkstemp replaces the XXXXXX in pattern itself with a unique suffix, which is why the path is
    // copied only after the call.
    explicit TempFile(const std::string& text) {
        char pattern[] = "/tmp/vok_osrelease_XXXXXX";
        const int fd = mkstemp(pattern);
        m_Path = pattern;
        if (fd >= 0) {
            const ssize_t written = write(fd, text.data(), text.size());
            (void)written;
            close(fd);
        }
    }
    // The file is removed when the object leaves scope, so each loop iteration makes and deletes
    // its own file.
    ~TempFile() { std::remove(m_Path.c_str()); }
    const std::string& Path() const { return m_Path; }

private:
    std::string m_Path;
};

// The kernel's own identity; the OS tests compare the report against its sysname, machine, release
// and version.
utsname Uname() {
    utsname uts{};
    uname(&uts);
    return uts;
}

TEST(SystemReportOs, NameComesFromTheReleaseFile) {
    const utsname uts = Uname();
    struct sCase {
        const char* what;
        const char* file;
        std::string name;
    };
    const sCase cases[] = {
        {"quoted pretty name", "NAME=\"Plain\"\nPRETTY_NAME=\"Test OS 1.0 (quiet)\"\nID=test\n",
         "Test OS 1.0 (quiet)"},
        {"single quotes and escapes", "PRETTY_NAME='Ours 2'\n", "Ours 2"},
        {"backslash escapes", "PRETTY_NAME=\"Say \\\"hi\\\" \\\\ \\$x\"\n", "Say \"hi\" \\ $x"},
        {"bare value with trailing blanks", "PRETTY_NAME=Bare 3  \r\n", "Bare 3"},
        {"name when there is no pretty name", "# comment\nNAME=OnlyName\nVERSION=4\n", "OnlyName"},
        {"keys must match whole", "XPRETTY_NAME=\"wrong\"\nNAME=Right\n", "Right"},
        {"the last assignment wins", "PRETTY_NAME=First\nPRETTY_NAME=Second\n", "Second"},
        {"no usable key: the kernel's name", "ID=x\n", uts.sysname},
        {"empty file: the kernel's name", "", uts.sysname},
    };
    // Each case passes its own file's path to QuerySystemVersion, so no file of the running system
    // is read for the name.
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        const TempFile file(c.file);
        vok::sSystemVersion version;
        vok::QuerySystemVersion(&version, file.Path());
        EXPECT_EQ(c.name, version.name);
        // Edition and service pack come from uname whatever the file holds: the machine, then the
        // release with the version in parentheses.
        EXPECT_EQ(uts.machine, version.edition);
        EXPECT_EQ(std::string(uts.release) + " (" + uts.version + ")", version.servicePack);
    }
}

TEST(SystemReportOs, MissingFileFallsBackToTheKernelName) {
    vok::sSystemVersion version;
    vok::QuerySystemVersion(&version, "/nonexistent/os-release");
    EXPECT_EQ(Uname().sysname, version.name);
}

TEST(SystemReportOs, LongNamesAreCutTo511Characters) {
    const TempFile file("PRETTY_NAME=\"" + std::string(2000, 'x') + "\"\n");
    vok::sSystemVersion version;
    vok::QuerySystemVersion(&version, file.Path());
    // 2000 characters go in and exactly the first 511 come out.
    EXPECT_EQ(std::string(511, 'x'), version.name);
}

TEST(SystemReportOs, EmptyPartsAreLeftOut) {
    const struct {
        vok::sSystemVersion version;
        const char* text;
    } cases[] = {
        {{"Name", "Edition", "SP"}, "Operating System:\n  Name Edition SP\n"},
        {{"Name", "", "SP"}, "Operating System:\n  Name SP\n"},
        {{"Name", "", ""}, "Operating System:\n  Name\n"},
        {{"", "", ""}, "Operating System:\n  \n"},
    };
    // Parts are joined by single spaces and an empty part drops out together with its space. With
    // all three empty, the line is only the two-space indent.
    for (const auto& c : cases) {
        cLogCapture capture;
        vok::PrintSystemVersion(c.version);
        EXPECT_EQ(c.text, capture.Text());
    }
}

// ---------------------------------------------------------------------------
// Section selection

class SystemReport : public ::testing::Test {
protected:
    // Empty hooks after each test, so tests that install none, such as
    // SectionsWithoutTheirServices, do not see another test's markers or device names.
    void TearDown() override { vok::SetSystemReportHooks({}); }

    // Hooks that mark where each outside section was written.
    static vok::sSystemReportHooks MarkingHooks(const std::string& osRelease) {
        // Each print hook writes a one-line marker that SectionsIn can find. displayDevice fills
        // in fixed adapter and monitor names, and osRelease points the OS section at a test file.
        vok::sSystemReportHooks hooks;
        hooks.displayModes = [] { LogPrint("<res>\n"); };
        hooks.soundConfig = [] { LogPrint("<sound>\n"); };
        hooks.renderCaps = [] { LogPrint("<render>\n"); };
        hooks.displayDevice = [](vok::sDisplayDevice* d) { *d = {"Test Adapter", "Test Monitor"}; };
        hooks.osRelease = osRelease;
        return hooks;
    }

    static std::string Report(const char* sections) {
        cLogCapture capture;
        // info must return true for every text given here, including texts that select nothing and
        // a null text.
        EXPECT_TRUE(vok::info(sections));
        return capture.Text();
    }
};

// Which sections a report holds, by their first lines, in the order written.
std::string SectionsIn(const std::string& report) {
    // Sections are found by their first lines; res, sound and render are found by the hooks'
    // markers.
    const std::pair<const char*, const char*> marks[] = {
        {"CPU:\n", "cpu"},  {"Operating System:\n", "os"}, {"Video:\n", "video"},
        {"<res>\n", "res"}, {"<sound>\n", "sound"},        {"<render>\n", "render"},
    };
    // Keyed by offset, so the std::map lists names in the order they appear; a mark written twice
    // still counts once, at its first place.
    std::map<size_t, std::string> found;
    for (const auto& [mark, name] : marks)
        if (const size_t at = report.find(mark); at != std::string::npos) found[at] = name;
    std::string names;
    for (const auto& [at, name] : found) names += (names.empty() ? "" : " ") + name;
    return names;
}

TEST_F(SystemReport, WritesTheNamedSectionsInTheirFixedOrder) {
    const TempFile release("PRETTY_NAME=\"Test OS\"\n");
    vok::SetSystemReportHooks(MarkingHooks(release.Path()));
    // An empty text selects every section. Otherwise a section appears when its keyword occurs
    // anywhere in the text, and sections always come out as cpu, os, video, res, sound, render,
    // whatever order the keywords take.
    const struct {
        const char* text;
        const char* sections;
    } cases[] = {
        {"", "cpu os video res sound render"},
        {"cpu", "cpu"},
        {"render sound", "sound render"},
        {"video os cpu", "cpu os video"},
        {"resolution", "res"},           // keywords match inside words
        {"cpuosvideo", "cpu os video"},  // and need no separators
        {"CPU Sound", ""},               // case counts
        {"memory disk network", ""},     // unknown names are ignored
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string report = Report(c.text);
        EXPECT_EQ(c.sections, SectionsIn(report));
        // The header and the closing rule frame every report, including one with no section at
        // all.
        EXPECT_EQ(0u, report.find(kHeader));
        EXPECT_EQ(report.size() - kRule.size(), report.rfind(kRule));
    }
}

TEST_F(SystemReport, SectionTexts) {
    const TempFile release("PRETTY_NAME=\"Test OS 7\"\n");
    vok::SetSystemReportHooks(MarkingHooks(release.Path()));
    const utsname uts = Uname();
    // The OS line joins the pretty name from the test file, uname's machine, and the release with
    // its version in parentheses.
    EXPECT_EQ(std::string(kHeader) + "Operating System:\n  Test OS 7 " + uts.machine + " " + uts.release +
                  " (" + uts.version + ")\n" + kRule,
              Report("os"));
    EXPECT_EQ(std::string(kHeader) + "Video:\n  Adapter: Test Adapter\n  Monitor: Test Monitor\n" + kRule,
              Report("video"));
    // A text that names no section still gives the header and the rule, with nothing between them.
    EXPECT_EQ(std::string(kHeader) + kRule, Report("nothing"));
}

// Unlike an unmatched text, a null text writes not even the header and rule, yet info still
// returns true.
TEST_F(SystemReport, NullTextWritesNothing) { EXPECT_EQ("", Report(nullptr)); }

// No display, no sound manager, no render device: every section still says
// something, and nothing fails.
TEST_F(SystemReport, SectionsWithoutTheirServices) {
    // With empty hooks, video prints blank adapter and monitor names, and the resolutions heading
    // follows at once. The 13 added to the found offset is the length of "Resolutions:\n".
    const std::string report = Report("video res sound render");
    EXPECT_EQ(std::string(kHeader) +
                  "Video:\n  Adapter: \n  Monitor: \n"
                  "Resolutions:\n",
              report.substr(0, report.find("Resolutions:\n") + 13));
    EXPECT_NE(
        std::string::npos,
        report.find("cSoundManager: DumpConfig: info is unavailable - sound manager was not initialized\n"))
        << report;
    // Searching from the end of the header, the first rule found must be the closing one, so no
    // section wrote a rule of its own.
    EXPECT_EQ(report.size() - kRule.size(), report.find(kRule, std::string(kHeader).size()));
}

TEST_F(SystemReport, RenderSectionAsksTheDeviceWhenItExists) {
    // The render section appears only while a render device exists: it is present between
    // CreateRender and DestroyRender and gone after.
    vok::CreateRender();
    const std::string report = Report("render");
    vok::DestroyRender();
    EXPECT_NE(std::string::npos, report.find("OpenGL:\n  Specifics:\n")) << report;
    EXPECT_EQ(std::string::npos, Report("render").find("OpenGL:")) << "no device, no section";
}

}  // namespace
