// Replay files of the headless simulator.
#include <cstdint>
#include <string>

#include "game/level/simulate.h"

// A record that reads without failure is written out again, so the writer also runs on parsed
// input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sInputRecord record;
    if (ReadInputRecord(std::string(reinterpret_cast<const char*>(data), size), &record))
        (void)WriteInputRecord(record);
    return 0;
}
