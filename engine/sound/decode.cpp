/*
 * Decodes sound data with libsndfile into interleaved 16-bit PCM of one or two channels.
 * DecodeSound reads a whole in-memory file through a virtual I/O block. cSoundFileReader opens a
 * host file and hands out chunks on demand. Both reject implausible rates and channel counts,
 * scale float data to the 16-bit range and fold extra channels the same way through AppendFrames.
 */
#include "engine/sound/decode.h"

#include <algorithm>
#include <cstring>

namespace vok {
namespace {

constexpr int kMaxRate = 384000;
constexpr int kMaxChannels = 64;
constexpr sf_count_t kChunkFrames = 4096;

// A read-only memory block behind libsndfile's virtual I/O.
struct sMemoryFile {
    const unsigned char* data;
    sf_count_t size;
    sf_count_t pos;
};

sf_count_t MemLength(void* user) { return static_cast<sMemoryFile*>(user)->size; }

// Offsets are relative to the start, the current position or the end. A target before 0 or past
// the end is refused with -1 and the position is left unchanged.
sf_count_t MemSeek(sf_count_t offset, int whence, void* user) {
    auto* f = static_cast<sMemoryFile*>(user);
    sf_count_t base = 0;
    if (whence == SEEK_CUR) base = f->pos;
    if (whence == SEEK_END) base = f->size;
    const sf_count_t to = base + offset;
    if (to < 0 || to > f->size) return -1;
    f->pos = to;
    return f->pos;
}

sf_count_t MemRead(void* ptr, sf_count_t count, void* user) {
    auto* f = static_cast<sMemoryFile*>(user);
    // Reads are clamped to what remains. For example, count 100 with size 50 and pos 40 copies 10
    // bytes, and at the end it copies 0.
    const sf_count_t n = std::max<sf_count_t>(0, std::min(count, f->size - f->pos));
    if (n > 0) std::memcpy(ptr, f->data + f->pos, static_cast<size_t>(n));
    f->pos += n;
    return n;
}

// The memory block is read-only, so writes report 0 bytes.
sf_count_t MemWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t MemTell(void* user) { return static_cast<sMemoryFile*>(user)->pos; }

bool SaneFormat(const SF_INFO& info) {
    return info.samplerate > 0 && info.samplerate <= kMaxRate && info.channels > 0 &&
           info.channels <= kMaxChannels;
}

// Only 8-bit PCM counts as 1 byte per sample; every other format is taken as 2.
int FileBytesPerSample(int format) {
    const int sub = format & SF_FORMAT_SUBMASK;
    return sub == SF_FORMAT_PCM_S8 || sub == SF_FORMAT_PCM_U8 ? 1 : 2;
}

// Float files are scaled to the full 16-bit range instead of clipping at 1.
void PrepareRead(SNDFILE* file) { sf_command(file, SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE); }

// Appends the frames of chunk (channels wide) as `keep` channels: keep 1
// averages all channels, keep 2 takes the first two.
void AppendFrames(const int16_t* chunk, sf_count_t frames, int channels, int keep,
                  std::vector<int16_t>* out) {
    for (sf_count_t i = 0; i < frames; ++i) {
        const int16_t* frame = chunk + i * channels;
        if (keep == 1) {
            long sum = 0;
            for (int c = 0; c < channels; ++c) sum += frame[c];
            // For example, a stereo frame of 100 and -50 averages to 50 / 2 = 25.
            out->push_back(static_cast<int16_t>(sum / channels));
        } else {
            // keep 2 takes the first two channels and drops any further channels.
            for (int c = 0; c < keep; ++c) out->push_back(frame[c]);
        }
    }
}

// Reads until the end; the frame count in the header is not trusted.
void ReadAll(SNDFILE* file, int channels, int keep, std::vector<int16_t>* out) {
    std::vector<int16_t> chunk(static_cast<size_t>(kChunkFrames * channels));
    sf_count_t got = 0;
    while ((got = sf_readf_short(file, chunk.data(), kChunkFrames)) > 0)
        AppendFrames(chunk.data(), got, channels, keep, out);
}

}  // namespace

// The samples vector is cleared before reading. A file with a bad format or no decodable frames
// returns false.
bool DecodeSound(const void* data, size_t size, sPcm* out) {
    if (!data || size == 0 || !out) return false;
    SF_VIRTUAL_IO io{MemLength, MemSeek, MemRead, MemWrite, MemTell};
    sMemoryFile mem{static_cast<const unsigned char*>(data), static_cast<sf_count_t>(size), 0};
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &mem);
    if (!file) return false;
    bool ok = SaneFormat(info);
    if (ok) {
        PrepareRead(file);
        // More than two channels are reduced to two; a single channel stays mono.
        const int keep = std::min(info.channels, 2);
        out->samples.clear();
        ReadAll(file, info.channels, keep, &out->samples);
        out->rate = info.samplerate;
        out->channels = keep;
        out->fileBytesPerSample = FileBytesPerSample(info.format);
        ok = out->Frames() > 0;
    }
    // The file is closed on every path after a successful open.
    sf_close(file);
    return ok;
}

cSoundFileReader::~cSoundFileReader() { Close(); }

// Any open file is closed first, so calling Open again replaces it.
bool cSoundFileReader::Open(const std::string& hostPath, bool mono) {
    Close();
    m_Info = SF_INFO{};
    m_File = sf_open(hostPath.c_str(), SFM_READ, &m_Info);
    if (!m_File) return false;
    if (!SaneFormat(m_Info)) {
        Close();
        return false;
    }
    PrepareRead(m_File);
    m_Mono = mono;
    return true;
}

bool cSoundFileReader::Close() {
    if (!m_File) return false;
    const bool ok = sf_close(m_File) == 0;
    m_File = nullptr;
    return ok;
}

long long cSoundFileReader::LengthBytes() const {
    if (!m_File || m_Info.frames < 0) return -1;
    return static_cast<long long>(m_Info.frames) * Channels() * 2;
}

size_t cSoundFileReader::Read(size_t maxBytes, std::vector<int16_t>* out) {
    if (!m_File || !out) return 0;
    // The byte budget becomes whole output frames. For example, 4096 bytes with Channels() of 2
    // gives 1024 frames, and a budget smaller than one frame reads nothing.
    const sf_count_t frames = static_cast<sf_count_t>(maxBytes / (2u * Channels()));
    if (frames <= 0) return 0;
    m_Chunk.resize(static_cast<size_t>(frames * m_Info.channels));
    const sf_count_t got = sf_readf_short(m_File, m_Chunk.data(), frames);
    if (got <= 0) return 0;
    const size_t before = out->size();
    AppendFrames(m_Chunk.data(), got, m_Info.channels, Channels(), out);
    // The return value counts output bytes after folding, not bytes read from the file.
    return (out->size() - before) * 2;
}

}  // namespace vok
