// Modules: loading, playing and the thread that streams them.
#include "engine/sound/audio.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "engine/sound/audio_parts.h"

namespace vok {

using namespace audio;

uint32_t cAudio::MusicLoad(const void* data, size_t size) {
    if (!data || size == 0) return 0;
    int error = 0;
    openmpt_module* mod =
        openmpt_module_create_from_memory2(data, size, openmpt_log_func_silent, nullptr,
                                           openmpt_error_func_ignore, nullptr, &error, nullptr, nullptr);
    // A module that libopenmpt cannot parse gets no handle.
    if (!mod) return 0;
    // Game music repeats by itself; linear interpolation keeps the sound of
    // the original samples.
    openmpt_module_set_repeat_count(mod, -1);
    openmpt_module_set_render_param(mod, OPENMPT_MODULE_RENDER_INTERPOLATIONFILTER_LENGTH, 2);
    auto module = std::make_unique<sModule>();
    module->mod = mod;
    std::lock_guard<std::mutex> lock(m_Lock);
    // Without a device the module has no source or buffers, and PlayModule later reports failure.
    if (m_Device) {
        alGetError();
        alGenSources(1, &module->source);
        module->buffers.resize(kStreamBuffers);
        alGenBuffers(kStreamBuffers, module->buffers.data());
        if (!NoError()) {
            DeleteSource(&module->source);
            alDeleteBuffers(kStreamBuffers, module->buffers.data());
            openmpt_module_destroy(mod);
            return 0;
        }
        // At first every stream buffer is idle and ready to be rendered into.
        module->idle = module->buffers;
        // The module plays as a listener-relative source with no roll-off, so 3D settings and the
        // listener leave it unchanged.
        alSourcei(module->source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(module->source, AL_ROLLOFF_FACTOR, 0.f);
        alSourcef(module->source, AL_GAIN, MusicGain(*module));
    }
    const uint32_t handle = NextHandle(kKindModule, &m_NextModule);
    m_Modules[handle] = std::move(module);
    return handle;
}

bool cAudio::MusicFree(uint32_t handle) {
    std::lock_guard<std::mutex> lock(m_Lock);
    const auto it = m_Modules.find(handle);
    if (it == m_Modules.end()) return false;
    sModule& m = *it->second;
    // Stopping first unqueues the buffers, because OpenAL will not delete buffers still queued on
    // a source.
    StopModule(&m);
    DeleteSource(&m.source);
    if (!m.buffers.empty()) alDeleteBuffers(static_cast<ALsizei>(m.buffers.size()), m.buffers.data());
    openmpt_module_destroy(m.mod);
    m_Modules.erase(it);
    return true;
}

int cAudio::MusicGetOrder(uint32_t handle) const {
    std::lock_guard<std::mutex> lock(m_Lock);
    const sModule* module = FindModule(handle);
    return module ? openmpt_module_get_current_order(module->mod) : -1;
}

bool cAudio::MusicSetOrder(uint32_t handle, int order) {
    std::lock_guard<std::mutex> lock(m_Lock);
    sModule* module = FindModule(handle);
    // The order must lie in 0..number of orders-1.
    if (!module || order < 0 || order >= openmpt_module_get_num_orders(module->mod)) return false;
    openmpt_module_set_position_order_row(module->mod, order, 0);
    if (module->playing) {
        // Drop what was rendered from the old position.
        const bool paused = module->paused;
        // StopModule clears the playing and paused flags and ends any slide, so the flags are
        // restored before refilling. While paused, Refill renders nothing until playback resumes.
        StopModule(module);
        module->playing = true;
        module->paused = paused;
        Refill(module);
    }
    return true;
}

long long cAudio::MusicLengthBytes(uint32_t handle) const {
    std::lock_guard<std::mutex> lock(m_Lock);
    const sModule* module = FindModule(handle);
    if (!module) return -1;
    // This is one pass of the module in 16-bit stereo bytes. For example, 10 s gives 441000 × 4 =
    // 1764000.
    return static_cast<long long>(openmpt_module_get_duration_seconds(module->mod) * kRate) * 4;
}

// Playing a module that is already running does nothing. A paused module is resumed through
// Refill.
bool cAudio::PlayModule(sModule* module) {
    if (!m_Device || !module->source) return false;
    if (module->playing && !module->paused) return true;
    // Refill also resumes a paused source.
    module->playing = true;
    module->paused = false;
    Refill(module);
    // Refill clears playing when nothing could be queued, so a module that renders nothing reports
    // failure.
    return module->playing;
}

void cAudio::StopModule(sModule* module) {
    module->playing = false;
    module->paused = false;
    module->sliding = false;
    if (!module->source) return;
    alSourceStop(module->source);
    ALint queued = SourceInt(module->source, AL_BUFFERS_QUEUED);
    // Once the source is stopped all of its buffers can be unqueued, and each one goes back to
    // idle for the next play.
    while (queued-- > 0) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(module->source, 1, &buffer);
        if (buffer) module->idle.push_back(buffer);
    }
}

// At most kStreamFrames stereo frames are rendered, and a buffer is filled only when frames came
// back. A return of 0 leaves the buffer untouched.
size_t cAudio::RenderChunk(sModule* module, unsigned buffer) {
    module->scratch.resize(kStreamFrames * 2);
    const size_t frames =
        openmpt_module_read_interleaved_stereo(module->mod, kRate, kStreamFrames, module->scratch.data());
    if (frames > 0)
        alBufferData(buffer, AL_FORMAT_STEREO16, module->scratch.data(), static_cast<ALsizei>(frames * 4),
                     kRate);
    return frames;
}

// Moves the slide on by the frames just rendered; true when the channel
// must stop now.
static bool AdvanceSlide(float* volume, bool* sliding, long long* done, long long total, float from, float to,
                         bool stopAfter, size_t frames) {
    *done = std::min(total, *done + static_cast<long long>(frames));
    *volume = from + (to - from) * static_cast<float>(*done) / static_cast<float>(total);
    // The volume is interpolated from the fraction done. For example, sliding 1→0 over 22050
    // frames leaves 1 - 2048/22050 ≈ 0.907 after one 2048-frame chunk.
    if (*done < total) return false;
    *sliding = false;
    return stopAfter;
}

// Finished buffers move back to idle, then every idle buffer is rendered and queued. The slide
// advances once per queued chunk, so its timing follows rendered audio and pauses with the output.
void cAudio::Refill(sModule* module) {
    if (!module->playing || module->paused || !module->source) return;
    ALint processed = SourceInt(module->source, AL_BUFFERS_PROCESSED);
    while (processed-- > 0) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(module->source, 1, &buffer);
        if (buffer) module->idle.push_back(buffer);
    }
    while (!module->idle.empty()) {
        const ALuint buffer = module->idle.back();
        const size_t frames = RenderChunk(module, buffer);
        // When nothing more renders, the buffer stays idle and filling stops.
        if (frames == 0) break;
        module->idle.pop_back();
        alSourceQueueBuffers(module->source, 1, &buffer);
        if (module->sliding) {
            const bool stop =
                AdvanceSlide(&module->volume, &module->sliding, &module->slideDone, module->slideFrames,
                             module->slideFrom, module->slideTo, module->stopAfterSlide, frames);
            // The new slide volume is applied per chunk, before those frames are heard.
            alSourcef(module->source, AL_GAIN, MusicGain(*module));
            if (stop) {
                StopModule(module);
                return;
            }
        }
    }
    const ALint queued = SourceInt(module->source, AL_BUFFERS_QUEUED);
    // With no buffer queued there is nothing left to play, so the module counts as ended.
    if (queued == 0) {
        module->playing = false;  // the module has ended
        return;
    }
    // Starts the queue, or picks it up again after running dry.
    if (SourceState(module->source) != AL_PLAYING) alSourcePlay(module->source);
    // Any error flag left by these calls is discarded, so a later NoError check elsewhere does not
    // see it.
    alGetError();
}

// The lock is held for each pass of refills and released only while waiting. With 4 buffers of
// about 46 ms each, a refill every 20 ms keeps the queue from running dry.
void cAudio::StreamLoop() {
    std::unique_lock<std::mutex> lock(m_Lock);
    while (!m_Quit) {
        for (auto& entry : m_Modules) Refill(entry.second.get());
        // The loop wakes every kStreamPeriod, or early when m_Quit is set and the condition is
        // notified.
        m_Wake.wait_for(lock, kStreamPeriod, [this] { return m_Quit; });
    }
}

}  // namespace vok
