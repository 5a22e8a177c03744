// The loaders of sound and music files and the WAV converter.
#include <cstring>

#include "engine/base/log.h"
#include "engine/files/file.h"
#include "engine/files/hostpath.h"
#include "engine/files/stream.h"
#include "engine/sound/audio.h"
#include "engine/sound/decode.h"
#include "engine/sound/soundmanager.h"

namespace vok {
namespace {

constexpr const char* kSender = "cDataManager";
// WriteWAV asks each Read call for at most this many bytes of 16-bit output, that is 10000
// samples.
constexpr size_t kReadBlock = 20000;
constexpr size_t kWavHeader = 44;
// The RIFF size field holds the data size plus 36 and must fit in 32 bits, so the data is capped
// at 2^32 - 1 - 44 bytes.
constexpr unsigned long long kMaxWavData = 0xFFFFFFFFull - kWavHeader;

cAudio* Audio() { return g_SoundManager ? g_SoundManager->GetAudio() : nullptr; }

// Writes little-endian byte by byte, as RIFF requires, whatever the host's byte order.
void PutU32(uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}
void PutU16(uint8_t* at, uint16_t v) {
    at[0] = static_cast<uint8_t>(v);
    at[1] = static_cast<uint8_t>(v >> 8);
}

// The 44-byte RIFF header of 16-bit PCM.
void MakeWavHeader(int channels, int rate, uint32_t dataBytes, uint8_t* h) {
    std::memcpy(h, "RIFF", 4);
    // The RIFF size leaves out the 8 bytes of "RIFF" and the size field itself, so 1000 data bytes
    // give 1036.
    PutU32(h + 4, dataBytes + kWavHeader - 8);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    // A fmt chunk of 16 bytes with format tag 1 marks plain PCM.
    PutU32(h + 16, 16);
    PutU16(h + 20, 1);
    PutU16(h + 22, static_cast<uint16_t>(channels));
    PutU32(h + 24, static_cast<uint32_t>(rate));
    // Byte rate and block align for 16-bit samples: stereo at 44100 Hz gives 176400 bytes per
    // second and 4 bytes per frame.
    PutU32(h + 28, static_cast<uint32_t>(rate * channels * 2));
    PutU16(h + 32, static_cast<uint16_t>(channels * 2));
    PutU16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    PutU32(h + 40, dataBytes);
}

}  // namespace

int ReadSoundBuffer(uint32_t* handle, int maxPlaybacks, const filename& name) {
    if (!handle) return 4;
    // Clamps to 1..20: 0 or a negative value becomes 1, and 25 becomes 20.
    const int max = maxPlaybacks < 1 ? 1 : maxPlaybacks > 19 ? 20 : maxPlaybacks;
    cStream data;
    const int code = LoadStream(name, &data);
    if (code != 0) return code;
    cAudio* audio = Audio();
    sPcm pcm;
    *handle = 0;
    // With no output layer, nothing is decoded and the call ends in the warning and code 4.
    if (audio && DecodeSound(data.GetData(), data.GetSize(), &pcm))
        *handle = audio->SampleLoad(std::move(pcm), max, kSampleOverPos);
    if (*handle) return 0;
    LogWarning(kSender, "ReadSoundBuffer: sf_open_virtual %s\n", name.c_str());
    return 4;
}

int ReadMusicBuffer(uint32_t* handle, const filename& name) {
    if (!handle) return 4;
    cStream data;
    const int code = LoadStream(name, &data);
    if (code != 0) return code;
    cAudio* audio = Audio();
    *handle = audio ? audio->MusicLoad(data.GetData(), data.GetSize()) : 0;
    if (*handle) return 0;
    LogWarning(kSender, "ReadMusicBuffer: %s\n", name.c_str());
    return 4;
}

int WriteWAV(const std::string& source, const filename& destination, bool mono) {
    cSoundFileReader in;
    if (!in.Open(ToHostPath(source), mono)) {
        LogWarning(kSender, "WriteWAV: sf_open_virtual %s\n", source.c_str());
        return 4;
    }
    // A negative length means the reader could not tell the frame count, and the file is refused
    // before any decoding.
    if (in.LengthBytes() < 0) {
        LogWarning(kSender, "WriteWAV: sf_info %s\n", destination.c_str());
        return 4;
    }
    // The length of compressed files is only an estimate: the buffer grows
    // with what is really decoded.
    std::vector<int16_t> samples;
    // Read appends to samples, so the loop ends at end of file, on a read error, or once the data
    // passes the WAV size cap.
    while (in.Read(kReadBlock, &samples) > 0) {
        if (samples.size() * 2 > kMaxWavData) break;
    }
    // A close failure is only logged; the samples already decoded are still written.
    if (!in.Close()) LogWarning(kSender, "WriteWAV: sf_close %s\n", destination.c_str());
    const unsigned long long bytes = samples.size() * 2ull;
    // Leaving the loop over the cap lands here, so an over-long source produces no file at all.
    if (bytes > kMaxWavData) {
        LogWarning(kSender, "WriteWAV: file not written %s\n", destination.c_str());
        return 4;
    }
    uint8_t header[kWavHeader];
    // Channels reports 1 when mono was asked, matching the mixed-down samples Read produced.
    MakeWavHeader(in.Channels(), in.Rate(), static_cast<uint32_t>(bytes), header);
    cStream out;
    out.WriteData(header, kWavHeader);
    out.WriteData(samples.data(), static_cast<size_t>(bytes));
    const int saved = SaveStream(&out, destination);
    // SaveStream's 2 (destination not opened) and its other failures get different warnings, but
    // both return 4.
    if (saved == 2) LogWarning(kSender, "WriteWAV: file not opened %s\n", destination.c_str());
    if (saved != 0 && saved != 2) LogWarning(kSender, "WriteWAV: file not written %s\n", destination.c_str());
    return saved == 0 ? 0 : 4;
}

}  // namespace vok
