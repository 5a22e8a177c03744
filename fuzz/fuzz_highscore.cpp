// The local highscore file ({AppPath}/conf/highscore.dat) and the rows of
// the online table's answer text.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "game/app/highscore.h"
#include "game/rules/player.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteFile(fuzz::Scratch() + "/app/conf/highscore.dat", data, size);
    static cPlayerHostData host;
    cHighscoreTable table;
    table.Load();
    (void)table.GetHighscoreLines(host);
    (void)cHighscoreTable::ParseOnlineLines(std::string(reinterpret_cast<const char*>(data), size), host);
    return 0;
}
