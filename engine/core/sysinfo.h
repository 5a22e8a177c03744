// The system report: a description of the machine written into the log, so
// that every log says on what machine it was made.
//
// info(sections) writes the sections whose keywords occur in the text, always
// in the order cpu, os, video, res, sound, render; an empty text writes all of
// them. The processor, operating system and display device are queried here;
// the display modes, the sound device and the graphics device limits belong
// to other services: the application object's display list and the render
// device are asked directly, the sound manager through a hook that the
// program installs at start-up (the sound service builds on this one):
//
//   vok::sSystemReportHooks hooks;
//   hooks.soundConfig = [] { vok::cSoundManager::DumpConfig(); };
//   vok::SetSystemReportHooks(std::move(hooks));
//   vok::info("cpu os video");
//
// Every section prints something sensible without its service (headless).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace vok {

struct sProcessorInfo {
    char vendor[13] = {};
    char name[49] = {};  // the brand text as the processor gives it; empty when it has none
    int family = 0;
    uint64_t frequency = 0;  // measured clock, cycles per second
    int count = 0;           // processors the system has online
    bool mmx = false, mmxExt = false, sse = false, sse2 = false;
    bool amd3DNow = false, amd3DNowExt = false, hyperThreading = false;
};

struct sSystemVersion {
    std::string name;         // the distribution's name, else the kernel's
    std::string edition;      // the machine architecture
    std::string servicePack;  // kernel release and build
};

struct sDisplayDevice {
    std::string adapter;
    std::string monitor;
};

// The processor identification instruction: `cpuid(leaf, regs)` fills EAX,
// EBX, ECX and EDX of a leaf. Decoding is apart from the instruction so that
// any processor can be described.
using CpuidFunction = std::function<void(uint32_t leaf, uint32_t regs[4])>;
// Vendor, name, family and extensions; frequency and count stay as they are.
void DecodeProcessor(const CpuidFunction& cpuid, sProcessorInfo* info);
// Everything about this machine's processor; measures the clock (a few ms).
void QueryProcessor(sProcessorInfo* info);

// Name from an os-release file (PRETTY_NAME, else NAME, else the kernel's
// name), edition and build from uname. An empty path reads /etc/os-release,
// then /usr/lib/os-release.
void QuerySystemVersion(sSystemVersion* version, const std::string& osReleasePath = std::string());
// The value of `key` in os-release text, unquoted; empty when absent.
std::string OsReleaseValue(const std::string& text, const char* key);

// The first display and the graphics adapter behind it; both empty when no
// display is open.
void QueryDisplayDevice(sDisplayDevice* device);
// "Resolutions:" and the modes the first display lists, smallest first.
void PrintDisplayModes();

// The report's sections as text, for the log.
void PrintProcessor(const sProcessorInfo& info);
void PrintSystemVersion(const sSystemVersion& version);
void PrintDisplayDevice(const sDisplayDevice& device);

struct sSystemReportHooks {
    std::function<void()> displayModes;                  // "res"; absent: the modes the display lists
    std::function<void()> soundConfig;                   // "sound"; absent: the sound manager's own notice
    std::function<void()> renderCaps;                    // "render"; absent: nothing (no device)
    std::function<void(sDisplayDevice*)> displayDevice;  // "video"; absent: QueryDisplayDevice
    std::string osRelease;                               // "os"; empty: the system's file
};
void SetSystemReportHooks(sSystemReportHooks hooks);

// Writes the report of the sections named in `sections` (case-sensitive
// substrings, any order, unknown words ignored); empty: every section; null:
// nothing. Always true.
bool info(const char* sections);

}  // namespace vok
