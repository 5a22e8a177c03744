// Real output through the library's wave-file writer: what a player would
// hear ends up in a file we can measure.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>

#include "engine/sound/soundmanager.h"
#include "soundfixture.h"

namespace {

using namespace soundtest;

double Rms(const std::string& path) {
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) return -1.0;
    std::vector<float> pcm(static_cast<size_t>(info.frames * info.channels));
    sf_readf_float(f, pcm.data(), info.frames);
    sf_close(f);
    double sum = 0.0;
    for (const float s : pcm) sum += static_cast<double>(s) * s;
    return pcm.empty() ? 0.0 : std::sqrt(sum / pcm.size());
}

TEST(WaveOut, PlayedSoundReachesTheOutput) {
    const cTempDir temp("voksound");
    const std::string dir = temp.Path();
    ASSERT_TRUE(WriteSineWav(dir + "/tone.wav", 0.3, 1, 22050));
    const std::string conf = dir + "/alsoft.conf";
    const std::string out = dir + "/out.wav";
    std::ofstream(conf) << "[general]\ndrivers = wave\nfrequency = 44100\nchannels = stereo\n"
                           "sample-type = int16\nhrtf = false\n[wave]\nfile = "
                        << out << "\n";
    RunIsolated({{"ALSOFT_DRIVERS", "wave"}, {"ALSOFT_CONF", conf.c_str()}}, [&] {
        ASSERT_TRUE(vok::CreateSoundManager());
        uint32_t handle = 0;
        ASSERT_EQ(vok::ReadSoundBuffer(&handle, 1, dir + "/tone.wav"), 0);
        vok::cSound tone(vok::g_SoundManager->AddSoundBuffer("tone", handle));
        ASSERT_TRUE(tone.Play());
        std::this_thread::sleep_for(std::chrono::milliseconds(350));
        vok::DestroySoundManager();  // closing the device completes the file
    });
    // A half-scale sine at the listener: about 0.35 RMS while it sounds.
    EXPECT_GT(Rms(out), 0.05);
}

}  // namespace
