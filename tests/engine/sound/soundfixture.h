// Test material made on the spot: sine sounds in WAV and OGG, a tiny
// four-channel tracker module, and child processes in which the audio
// library starts fresh with the environment a test chooses (the library reads
// its configuration once per process).
#pragma once

#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/sound/soundmanager.h"
#include "support/tempdir.h"

namespace soundtest {

using testsupport::cTempDir;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

// A 440 Hz sine at half scale in the given container and sample format.
inline bool WriteSine(const std::string& path, int format, int rate, int channels, double seconds) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) return false;
    const int frames = static_cast<int>(rate * seconds);
    std::vector<short> pcm(static_cast<size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            pcm[static_cast<size_t>(i) * channels + c] =
                static_cast<short>(16000 * std::sin(2 * M_PI * 440 * i / rate));
    sf_writef_short(f, pcm.data(), frames);
    sf_close(f);
    return true;
}

inline bool WriteSineWav(const std::string& path, double seconds = 1.0, int channels = 1, int rate = 22050) {
    return WriteSine(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, rate, channels, seconds);
}

inline bool WriteSineOgg(const std::string& path, double seconds = 1.0, int channels = 2) {
    return WriteSine(path, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, channels, seconds);
}

// A ProTracker "M.K." module: one looped sine sample, two patterns with a
// note every four rows on the first channel, and the order list 0 1 0.
inline std::string MakeModule() {
    std::string mod(1084, '\0');
    auto put16 = [&mod](size_t at, int v) {
        mod[at] = static_cast<char>(v >> 8);
        mod[at + 1] = static_cast<char>(v & 0xFF);
    };
    mod.replace(0, 4, "test");
    const size_t header = 20;  // sample 1
    mod.replace(header, 4, "sine");
    put16(header + 22, 16);                                   // length in words
    mod[header + 25] = 64;                                    // volume
    put16(header + 26, 0);                                    // loop start
    put16(header + 28, 16);                                   // loop length
    for (int s = 1; s < 31; ++s) put16(20 + s * 30 + 28, 1);  // unused samples: no loop
    mod[950] = 3;
    mod[951] = 0x7F;
    mod[952] = 0;
    mod[953] = 1;
    mod[954] = 0;
    mod.replace(1080, 4, "M.K.");
    const int periods[2] = {428, 320};
    for (int p = 0; p < 2; ++p) {
        std::string pattern(64 * 4 * 4, '\0');
        for (int row = 0; row < 64; row += 4) {
            const size_t cell = static_cast<size_t>(row) * 16;
            pattern[cell] = static_cast<char>(periods[p] >> 8);
            pattern[cell + 1] = static_cast<char>(periods[p] & 0xFF);
            pattern[cell + 2] = 0x10;  // sample 1, no effect
        }
        mod += pattern;
    }
    for (int i = 0; i < 32; ++i)
        mod += static_cast<char>(static_cast<signed char>(100 * std::sin(2 * M_PI * i / 32)));
    return mod;
}

// Runs body in a forked child in which the audio library has not started
// yet: env is applied first (value nullptr unsets). The child's expectations
// print as usual; the parent fails when any of them did.
inline void RunIsolated(const std::vector<std::pair<const char*, const char*>>& env,
                        const std::function<void()>& body) {
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        for (const auto& kv : env) {
            if (kv.second)
                setenv(kv.first, kv.second, 1);
            else
                unsetenv(kv.first);
        }
        body();
        if (vok::g_SoundManager) vok::DestroySoundManager();
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the isolated part failed (see above)";
}

// The null backend: everything plays, nothing is heard.
inline void RunWithNullDevice(const std::function<void()>& body) {
    RunIsolated({{"ALSOFT_DRIVERS", "null"}, {"ALSOFT_CONF", nullptr}}, body);
}

// A backend that does not exist: no output device at all.
inline void RunWithoutDevice(const std::function<void()>& body) {
    RunIsolated({{"ALSOFT_DRIVERS", "no-such-backend"}, {"ALSOFT_CONF", nullptr}}, body);
}

}  // namespace soundtest
