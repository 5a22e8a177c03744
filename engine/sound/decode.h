// Decoding of sound files to 16-bit PCM through libsndfile (WAV, AIFF, OGG
// Vorbis, FLAC, MP3). Files inside archives arrive as memory blocks, so the
// main entry point decodes from memory; the file reader serves the WAV
// converter, which works on plain host files.
#pragma once

#include <sndfile.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vok {

// Interleaved 16-bit samples, mono or stereo.
struct sPcm {
    std::vector<int16_t> samples;
    int rate = 0;
    int channels = 0;
    int fileBytesPerSample = 2;  // 1 for 8-bit files: what the size report counts

    size_t Frames() const { return channels > 0 ? samples.size() / channels : 0; }
    // The size of the sound as stored in its file format.
    size_t FileBytes() const { return Frames() * channels * fileBytesPerSample; }
};

// Whole-memory decode; files with more than two channels keep the first two.
// False for data that is not a sound, has no frames or has absurd parameters.
bool DecodeSound(const void* data, size_t size, sPcm* out);

// A sound file opened for reading in chunks (the WAV converter).
class cSoundFileReader {
public:
    cSoundFileReader() = default;
    ~cSoundFileReader();
    cSoundFileReader(const cSoundFileReader&) = delete;
    cSoundFileReader& operator=(const cSoundFileReader&) = delete;

    bool Open(const std::string& hostPath, bool mono);
    bool Close();
    bool IsOpen() const { return m_File != nullptr; }
    int Rate() const { return m_Info.samplerate; }
    int Channels() const { return m_Mono ? 1 : m_Info.channels; }
    // Bytes of 16-bit output the whole file gives, or -1 when unknown.
    long long LengthBytes() const;
    // Appends up to maxBytes of 16-bit output; returns the bytes added, 0 at
    // the end or on a read error.
    size_t Read(size_t maxBytes, std::vector<int16_t>* out);

private:
    SNDFILE* m_File = nullptr;
    SF_INFO m_Info{};
    bool m_Mono = false;
    std::vector<int16_t> m_Chunk;
};

}  // namespace vok
