// The byte stream under the profile, progress and highscore files: any
// sequence of reads over any bytes ends at the data's end.
#include <cstdint>

#include "engine/files/stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    vok::cStream stream;
    stream.SetData(data + 1, size - 1);
    // The first byte chooses the order of reads.
    const uint8_t plan = data[0];
    for (int step = 0; !stream.IsEnd() && step < 4096; ++step) {
        switch ((plan >> (2 * (step % 4))) & 3) {
            case 0:
                stream.ReadInt();
                break;
            case 1:
                stream.ReadString();
                break;
            case 2:
                stream.ReadShort();
                break;
            default: {
                uint8_t buffer[7];
                stream.ReadData(sizeof buffer, buffer);
            }
        }
    }
    return 0;
}
