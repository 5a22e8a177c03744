// The system report: section selection, the texts of each section and the
// operating system's name.
#include "engine/core/sysinfo.h"

#include <sys/utsname.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>

#include "engine/base/log.h"
#include "engine/core/game.h"
#include "engine/render/render.h"

namespace vok {
namespace {

// The report's texts are short; os-release files are a few hundred bytes.
constexpr size_t kMaxText = 511;
// At most 64 KiB of an os-release file is read; the rest is ignored.
constexpr std::streamsize kMaxOsRelease = 64 * 1024;

// Set by SetSystemReportHooks. Each hook that is set replaces the section's own query or dump.
sSystemReportHooks g_Hooks;

std::string Clip(std::string s) {
    if (s.size() > kMaxText) s.resize(kMaxText);
    return s;
}

// Returns true whenever the file opens, even if it is empty. text holds the bytes actually read,
// from 0 up to kMaxOsRelease.
bool ReadSmallFile(const std::string& path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text->assign(static_cast<size_t>(kMaxOsRelease), '\0');
    in.read(&(*text)[0], kMaxOsRelease);
    text->resize(static_cast<size_t>(in.gcount()));
    return true;
}

// An explicit path is read alone, with no fallback. Otherwise /etc/os-release is tried before
// /usr/lib/os-release, and with neither the text stays empty.
std::string ReadOsRelease(const std::string& path) {
    std::string text;
    if (!path.empty()) {
        ReadSmallFile(path, &text);
        return text;
    }
    if (!ReadSmallFile("/etc/os-release", &text)) ReadSmallFile("/usr/lib/os-release", &text);
    return text;
}

// A shell-style value: quoted with " or ' (backslash escapes inside double
// quotes), or bare up to the end of the line.
std::string Unquote(const std::string& raw) {
    // Bare values drop trailing spaces, tabs and CR, so "Foo 1.0 \r" gives "Foo 1.0". An all-blank
    // value gives an empty string.
    if (raw.empty() || (raw[0] != '"' && raw[0] != '\'')) {
        const size_t end = raw.find_last_not_of(" \t\r");
        return end == std::string::npos ? std::string() : raw.substr(0, end + 1);
    }
    const char quote = raw[0];
    std::string value;
    // Stops at the matching quote, and with none takes the rest of the line. Inside double quotes
    // a backslash keeps the next character, so a\"b yields a"b.
    for (size_t i = 1; i < raw.size() && raw[i] != quote; ++i) {
        if (quote == '"' && raw[i] == '\\' && i + 1 < raw.size()) ++i;
        value += raw[i];
    }
    return value;
}

// The sections in their fixed order.
void ProcessorSection() {
    sProcessorInfo cpu;
    QueryProcessor(&cpu);
    PrintProcessor(cpu);
}

void SystemSection() {
    sSystemVersion version;
    // The hooks may name another os-release file; empty means the system's own.
    QuerySystemVersion(&version, g_Hooks.osRelease);
    PrintSystemVersion(version);
}

void VideoSection() {
    sDisplayDevice device;
    if (g_Hooks.displayDevice)
        g_Hooks.displayDevice(&device);
    else
        QueryDisplayDevice(&device);
    PrintDisplayDevice(device);
}

// Tries a hook first, then the game's own list of modes, then the plain list when there is no
// game.
void ModesSection() {
    if (g_Hooks.displayModes)
        g_Hooks.displayModes();
    else if (g_Game)
        g_Game->DumpDisplayModes();
    else
        PrintDisplayModes();
}

void SoundSection() {
    if (g_Hooks.soundConfig)
        g_Hooks.soundConfig();
    else  // the sound manager's own words when it was never made
        LogWarning("cSoundManager", "DumpConfig: info is unavailable - sound manager was not initialized\n");
}

void RenderSection() {
    if (g_Hooks.renderCaps)
        g_Hooks.renderCaps();
    else if (theRender)
        theRender->DumpCaps();
}

struct sSection {
    const char* keyword;
    void (*write)();
};
// This order, not the order of the request, is the order of the report.
constexpr sSection kSections[] = {
    {"cpu", ProcessorSection}, {"os", SystemSection},   {"video", VideoSection},
    {"res", ModesSection},     {"sound", SoundSection}, {"render", RenderSection},
};

}  // namespace

// Matches only lines that start with the exact key and "=". So "NAME" matches NAME=... but not
// PRETTY_NAME=..., and a line with spaces before the key is skipped.
std::string OsReleaseValue(const std::string& text, const char* key) {
    const std::string prefix = std::string(key) + "=";
    std::string value;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        if (line.compare(0, prefix.size(), prefix) == 0) value = Unquote(line.substr(prefix.size()));
        start = end + 1;
    }
    return value;  // the last assignment wins, as in a shell
}

// The name falls back from PRETTY_NAME to NAME to the kernel's sysname. The machine becomes the
// edition, and release plus version becomes the service pack. Each is clipped to 511 characters.
void QuerySystemVersion(sSystemVersion* version, const std::string& osReleasePath) {
    *version = sSystemVersion();
    const std::string release = ReadOsRelease(osReleasePath);
    version->name = OsReleaseValue(release, "PRETTY_NAME");
    if (version->name.empty()) version->name = OsReleaseValue(release, "NAME");
    utsname uts{};
    if (uname(&uts) == 0) {
        if (version->name.empty()) version->name = uts.sysname;
        version->edition = uts.machine;
        version->servicePack = std::string(uts.release) + " (" + uts.version + ")";
    }
    version->name = Clip(version->name);
    version->edition = Clip(version->edition);
    version->servicePack = Clip(version->servicePack);
}

void PrintProcessor(const sProcessorInfo& info) {
    // frequency is divided by one million for the MHz figure, so 2400000000 prints ~2400.
    LogPrint("CPU:\n  Count: %i\n  Name: %s\n  Vendor: %s\n  Family: %i\n  Frequency: ~%iMGz\n  Extensions: ",
             info.count, info.name, info.vendor, info.family, static_cast<int>(info.frequency / 1000000));
    const std::pair<bool, const char*> extensions[] = {
        {info.mmx, "MMX"},
        {info.mmxExt, ", MMX Ext"},
        {info.sse, ", SSE"},
        {info.sse2, ", SSE2"},
        {info.amd3DNow, ", 3DNow!"},
        {info.amd3DNowExt, ", 3DNow! Ext"},
        {info.hyperThreading, ", Hyper-Threading"},
    };
    // Each present extension is printed in table order on the one line.
    for (const auto& [present, text] : extensions)
        if (present) LogPrint("%s", text);
    LogPrint("\n");
}

void PrintSystemVersion(const sSystemVersion& version) {
    LogPrint("Operating System:\n");
    LogPrint("  %s", version.name.c_str());
    if (!version.edition.empty()) LogPrint(" %s", version.edition.c_str());
    if (!version.servicePack.empty()) LogPrint(" %s", version.servicePack.c_str());
    LogPrint("\n");
}

void PrintDisplayDevice(const sDisplayDevice& device) {
    LogPrint("Video:\n  Adapter: %s\n  Monitor: %s\n", device.adapter.c_str(), device.monitor.c_str());
}

void SetSystemReportHooks(sSystemReportHooks hooks) { g_Hooks = std::move(hooks); }

bool info(const char* sections) {
    // A null request prints nothing; an empty one selects every section.
    if (!sections) return true;
    LogPrint("-----------------------------  System Information  ----------------------------\n");
    const bool all = sections[0] == '\0';
    for (const sSection& s : kSections)
        if (all || std::strstr(sections, s.keyword)) s.write();
    LogPrint("%s\n", std::string(79, '-').c_str());
    return true;
}

}  // namespace vok
