// The sounds of play reach the speakers: the real game plays a level with
// the bot at the controls while OpenAL writes its output into a wave file,
// and the file must hold audible sound (ball and brick hits).
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/tempdir.h"
#include "support/xvfb.h"

namespace {

namespace fs = std::filesystem;

bool HaveCommand(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Root mean square of every sample in the file, or -1 when it cannot be read.
double FileRms(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) return -1;
    std::vector<float> buffer(4096);
    double sum = 0;
    long count = 0;
    sf_count_t n;
    while ((n = sf_read_float(file, buffer.data(), static_cast<sf_count_t>(buffer.size()))) > 0) {
        for (sf_count_t i = 0; i < n; ++i) sum += buffer[i] * buffer[i];
        count += n;
    }
    sf_close(file);
    return count ? std::sqrt(sum / count) : 0;
}

TEST(GameSound, PlayingALevelProducesAudibleOutput) {
    // A window through Xvfb starts the game in seconds; the offscreen driver
    // works too but is much slower to load.
    if (!HaveCommand("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    const testsupport::cTempDir temp("voksound");
    const fs::path home = temp.Path();
    fs::create_directories(home / "run");
    fs::permissions(home / "run", fs::perms::owner_all);
    const std::string wave = (home / "out.wav").string();
    {
        std::ofstream conf(home / "alsoft.conf");
        conf << "[general]\ndrivers = wave\nfrequency = 22050\nchannels = stereo\nsample-type = int16\n"
             << "[wave]\nfile = " << wave << "\n";
    }
    const std::string h = home.string();
    const std::string command = "env HOME=" + h + " XDG_DATA_HOME=" + h + "/data XDG_CONFIG_HOME=" + h +
                                "/config XDG_RUNTIME_DIR=" + h + "/run ALSOFT_DRIVERS=wave ALSOFT_CONF=" + h +
                                "/alsoft.conf SDL_VIDEODRIVER=x11 timeout 240 " + testsupport::XvfbRun() +
                                " sh -c './kolbax2 --level aurora 0"
                                " --autoplay --level-time 8; echo $? >" +
                                h + "/code' >" + h + "/out.txt 2>&1";
    // The game's own exit code: xvfb-run may fail to tidy up after itself
    // on a busy machine, which says nothing about the game.
    std::system(command.c_str());
    std::ifstream code(home / "code");
    int exitCode = -1;
    code >> exitCode;
    EXPECT_EQ(exitCode, 1);  // the time limit aborts the level
    EXPECT_GT(FileRms(wave), 0.001);
    fs::remove_all(home);
}

}  // namespace
