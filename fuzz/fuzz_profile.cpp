// A player's profile file (player.dat) and a progress file of a theme, as
// the profile loader reads them. (Saving is left out: it syncs the disk,
// which would slow the fuzzer a hundredfold.)
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "game/rules/player.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string folder = fuzz::Scratch() + "/app/profile/plr001/";
    // The first byte splits the input between the two files.
    const size_t split = size ? std::min<size_t>(data[0] * 4, size - 1) : 0;
    fuzz::WriteFile(folder + "player.dat", data + (size ? 1 : 0), split);
    fuzz::WriteFile(folder + "forest.dat", data + (size ? 1 + split : 0), size ? size - 1 - split : 0);
    static cPlayerHostData host = [] {
        cPlayerHostData h;
        h.m_Bats = {"bat01", "bat02"};
        h.m_Themes = {"forest"};
        return h;
    }();
    cPlayer player("plr001", &host);
    player.Load();
    player.LoadProgress();
    player.RestoreLevelState("forest", 0);
    return 0;
}
