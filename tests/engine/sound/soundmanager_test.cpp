/*
 * Exercises the sound manager, cSound, cMusic and the free loading functions. Nearly every test
 * runs its body through RunWithNullDevice, a forked child with a null audio backend, and reads
 * messages from stderr captured through gtest. The data path: CreateSoundManager sets
 * g_SoundManager; ReadSoundBuffer or ReadMusicBuffer decodes a file into a handle; AddSoundBuffer
 * or AddMusicBuffer registers that handle under a name and returns an id; cSound and cMusic find
 * entries by name or id and play them through the cAudio layer. Entry 0 is the "unnamed" default,
 * so the first file registered gets id 1.
 */
#include "engine/sound/soundmanager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "engine/core/game.h"
#include "engine/core/services.h"
#include "engine/sound/audio.h"
#include "soundfixture.h"

namespace {

using namespace soundtest;
using vok::cSound;
using vok::cSoundManager;
using vok::g_SoundManager;

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Valid only while g_SoundManager exists.
vok::cAudio* Audio() { return g_SoundManager->GetAudio(); }

// Reads a sound file and registers it under name; the id, or 0.
int LoadSound(const std::string& path, const std::string& name, int max = 4) {
    uint32_t handle = 0;
    // On failure this returns 0, which is also the id of the default entry.
    if (vok::ReadSoundBuffer(&handle, max, path) != 0) return 0;
    return g_SoundManager->AddSoundBuffer(name, handle);
}

int LoadModule(const std::string& path, const std::string& name) {
    uint32_t handle = 0;
    // A module that fails to read likewise gives 0, the default id.
    if (vok::ReadMusicBuffer(&handle, path) != 0) return 0;
    return g_SoundManager->AddMusicBuffer(name, handle);
}

// Each test gets its own temporary directory. dir is declared after m_Temp, so it is initialised
// after m_Temp exists.
struct SoundTest : ::testing::Test {
    std::string Path(const std::string& name) const { return m_Temp / name; }
    cTempDir m_Temp{"voksound"};
    const std::string dir = m_Temp.Path();
};

TEST_F(SoundTest, ManagerLifeCycleAndDefaultEntries) {
    RunWithNullDevice([] {
        testing::internal::CaptureStderr();
        // Before creation DumpConfig has nothing to report and says so.
        EXPECT_FALSE(cSoundManager::DumpConfig());
        EXPECT_TRUE(vok::CreateSoundManager());
        EXPECT_FALSE(vok::CreateSoundManager());
        ASSERT_NE(g_SoundManager, nullptr);
        EXPECT_TRUE(g_SoundManager->HasDevice());
        EXPECT_TRUE(cSoundManager::DumpConfig());
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(Contains(log, "DumpConfig: info is unavailable - sound manager was not initialized"));
        EXPECT_TRUE(Contains(log, "CreateSoundManager: Ok"));
        EXPECT_TRUE(Contains(log, "CreateSoundManager: Manager already exists"));
        EXPECT_TRUE(Contains(log, "Sound System:\n  OpenAL Soft\n  Driver: 1.1 ALSOFT")) << log;
        EXPECT_TRUE(Contains(log, "  EAX: disabled\n"));
        // Index 0 holds "unnamed" for sounds, musics and music buffers, and the sound list starts
        // with that one entry.
        EXPECT_EQ(g_SoundManager->FindSoundBuffer("unnamed"), 0);
        EXPECT_EQ(g_SoundManager->GetMusic(0)->m_Name, "unnamed");
        EXPECT_EQ(g_SoundManager->GetMusicBuffer(0)->m_Name, "unnamed");
        EXPECT_EQ(g_SoundManager->GetSoundBufferCount(), 1);

        testing::internal::CaptureStderr();
        EXPECT_TRUE(vok::DestroySoundManager());
        EXPECT_FALSE(vok::DestroySoundManager());
        const std::string end = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(Contains(end, "DestroySoundManager: Ok"));
        EXPECT_TRUE(Contains(end, "DestroySoundManager: Manager does not exist"));
    });
}

// Formats, sizes as the file stores them, and the clamp of simultaneous
// playbacks.
TEST_F(SoundTest, SoundFilesLoadFromDiskWithTheirFormat) {
    ASSERT_TRUE(WriteSineWav(Path("mono.wav"), 0.5, 1, 22050));
    ASSERT_TRUE(WriteSine(Path("byte.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 11025, 2, 0.25));
    ASSERT_TRUE(WriteSineOgg(Path("tone.ogg"), 0.5, 2));
    ASSERT_TRUE(WriteSine(Path("quad.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 4, 0.25));
    struct Case {
        const char* file;
        int max, wantMax, rate, channels;
        size_t bytes;
    };
    // max is clamped to 1..20: 0 and -3 give 1, 25 gives 20. Bytes are frames × channels × sample
    // size; for example 0.25 s at 11025 Hz is 2756 frames, × 2 channels × 1 byte for the 8-bit
    // file. The four-channel file reports 2 channels and 2000 frames × 2 × 2 bytes.
    const Case cases[] = {
        {"mono.wav", 0, 1, 22050, 1, 11025 * 2},   {"byte.wav", 25, 20, 11025, 2, 2756 * 2},
        {"tone.ogg", 19, 19, 44100, 2, 22050 * 4}, {"quad.wav", 20, 20, 8000, 2, 2000 * 4},
        {"mono.wav", -3, 1, 22050, 1, 11025 * 2},
    };
    RunWithNullDevice([&] {
        vok::CreateSoundManager();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.file);
            uint32_t handle = 0;
            ASSERT_EQ(vok::ReadSoundBuffer(&handle, c.max, Path(c.file)), 0);
            vok::sSampleInfo info;
            ASSERT_TRUE(Audio()->SampleGetInfo(handle, &info));
            EXPECT_EQ(info.max, c.wantMax);
            EXPECT_EQ(info.rate, c.rate);
            EXPECT_EQ(info.channels, c.channels);
            EXPECT_EQ(info.lengthBytes, c.bytes);
            EXPECT_EQ(info.flags, vok::kSampleOverPos);
            g_SoundManager->AddSoundBuffer(c.file, handle);
        }
        // tone.ogg was registered third, after the default, so its id is 3.
        EXPECT_EQ(g_SoundManager->FindSoundBuffer("tone.ogg"), 3);
    });
}

// Bad input never stops loading: the reader warns and the name resolves to
// the default entry.
TEST_F(SoundTest, DamagedFilesGiveAWarningAndTheDefault) {
    // Damaged inputs: a file cut at 20 bytes, 3000 filler bytes, a 44-byte header with no frames,
    // an empty file, and a module cut at 600 bytes, well inside its 1084-byte header.
    ASSERT_TRUE(WriteSineWav(Path("good.wav")));
    const std::string wav = ReadFileBytes(Path("good.wav"));
    WriteFileBytes(Path("header.wav"), wav.substr(0, 20));
    WriteFileBytes(Path("garbage.wav"), std::string(3000, '\x5A'));
    WriteFileBytes(Path("noframes.wav"), wav.substr(0, 44));
    WriteFileBytes(Path("empty.wav"), "");
    const std::string mod = MakeModule();
    WriteFileBytes(Path("cut.mod"), mod.substr(0, 600));
    RunWithNullDevice([&] {
        vok::CreateSoundManager();
        struct Case {
            const char* file;
            int code;
            const char* warning;
        };
        // Code 4 is a decoder rejection with a warning, 3 an empty file and 2 a missing one.
        const Case cases[] = {
            {"header.wav", 4, "ReadSoundBuffer: sf_open_virtual"},
            {"garbage.wav", 4, "ReadSoundBuffer: sf_open_virtual"},
            {"noframes.wav", 4, "ReadSoundBuffer: sf_open_virtual"},
            {"empty.wav", 3, nullptr},
            {"missing.wav", 2, nullptr},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.file);
            testing::internal::CaptureStderr();
            // Starting from 77 makes the reset of the handle to 0 visible.
            uint32_t handle = 77;
            EXPECT_EQ(vok::ReadSoundBuffer(&handle, 1, Path(c.file)), c.code);
            const std::string log = testing::internal::GetCapturedStderr();
            if (c.warning) {
                EXPECT_TRUE(Contains(log, c.warning)) << log;
                EXPECT_EQ(handle, 0u);
            }
        }
        // A null output pointer gives 4 even for a good file.
        EXPECT_EQ(vok::ReadSoundBuffer(nullptr, 1, Path("good.wav")), 4);
        testing::internal::CaptureStderr();
        uint32_t music = 0;
        EXPECT_EQ(vok::ReadMusicBuffer(&music, Path("cut.mod")), 4);
        EXPECT_EQ(vok::ReadMusicBuffer(&music, Path("garbage.wav")), 4);
        // header.wav was never registered, so the constructor warns and falls back to id 0, which
        // cannot play.
        cSound fallback("header.wav");
        EXPECT_FALSE(fallback.Play());
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(Contains(log, "ReadMusicBuffer: ")) << log;
        EXPECT_TRUE(Contains(log, "constructor: sound buffer not found 'header.wav'"));
        EXPECT_TRUE(Contains(log, "Play: invalid sound (id = 0)"));
        EXPECT_EQ(fallback.GetBufferID(), 0);
    });
}

TEST_F(SoundTest, InstancesPlayStopAndLoop) {
    ASSERT_TRUE(WriteSineWav(Path("beep.wav"), 1.0));
    RunWithNullDevice([&] {
        vok::CreateSoundManager();
        const int id = LoadSound(Path("beep.wav"), "beep");
        ASSERT_EQ(id, 1);

        cSound sound("beep");
        EXPECT_EQ(sound.GetBufferID(), id);
        EXPECT_FALSE(sound.IsActive());
        EXPECT_TRUE(sound.Play());
        EXPECT_TRUE(sound.IsActive());
        EXPECT_FALSE(sound.IsLooping());
        // The mixer thread runs when the machine lets it: wait until it has
        // played a while (the sound lasts a second).
        long long played = 0;
        // Polls for up to 150 × 20 ms = 3 s for the first position above zero.
        for (int i = 0; i < 150 && played == 0; ++i) {
            Sleep(20);
            played = Audio()->ChannelGetPosition(sound.GetChannel());
        }
        Sleep(200);
        played = Audio()->ChannelGetPosition(sound.GetChannel());
        EXPECT_GT(played, 0);
        // Play(false) on a playing sound continues from where it is, and Play(true) restarts it.
        EXPECT_TRUE(sound.Play(false));  // already playing: keeps its place
        EXPECT_GE(Audio()->ChannelGetPosition(sound.GetChannel()), played);
        EXPECT_TRUE(sound.Play(true));  // restart
        EXPECT_LT(Audio()->ChannelGetPosition(sound.GetChannel()), played);
        EXPECT_TRUE(sound.Pause());
        EXPECT_FALSE(sound.IsActive());
        // Pause leaves the channel paused, not stopped.
        EXPECT_EQ(Audio()->ChannelIsActive(sound.GetChannel()), vok::e_chPaused);
        EXPECT_TRUE(sound.SetVolume(0.5f));
        EXPECT_TRUE(sound.SetPan(-1.f));
        EXPECT_TRUE(sound.SetPosition({3.f, 0.f, -1.f}));

        // Stop forgets the playback; the next Play reports it once.
        EXPECT_TRUE(sound.Stop());
        // Stop drops the channel, so the next Play has nothing to play.
        EXPECT_EQ(sound.GetChannel(), 0u);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(sound.Play());
        EXPECT_FALSE(sound.Play());
        const std::string log = testing::internal::GetCapturedStderr();
        // The first and last positions match, so the message appears at most once; Contains below
        // shows it appears at all.
        EXPECT_EQ(log.find("Play: invalid sound (id = 1)"), log.rfind("Play: invalid sound (id = 1)"));
        EXPECT_TRUE(Contains(log, "Play: invalid sound (id = 1)"));

        // A dropped one-shot plays on; a dropped looping sound stops.
        uint32_t oneShot = 0, looping = 0;
        {
            // Both use the same buffer, which LoadSound registered with room for four playbacks.
            cSound a(id), b(id);
            a.Play();
            ASSERT_TRUE(b.SetLoop(true));
            EXPECT_TRUE(b.IsLooping());
            b.Play();
            oneShot = a.GetChannel();
            looping = b.GetChannel();
        }
        // After both destructors the one-shot still plays and the looping sound has stopped.
        EXPECT_EQ(Audio()->ChannelIsActive(oneShot), vok::e_chPlaying);
        EXPECT_EQ(Audio()->ChannelIsActive(looping), vok::e_chStopped);

        // Moving keeps the loop alive until the last owner goes.
        cSound moved;
        {
            cSound loop("beep");
            loop.SetLoop(true);
            loop.Play();
            // The moved-from loop's destructor must not stop the playback that moved now owns.
            moved = std::move(loop);
        }
        EXPECT_TRUE(moved.IsActive());
    });
}

// The "unnamed" default plays nothing, warns on the first Play only, and
// makes no constructor warning.
TEST_F(SoundTest, DefaultSoundIsSilentAndReportedOnce) {
    RunWithNullDevice([] {
        vok::CreateSoundManager();
        testing::internal::CaptureStderr();
        cSound none("unnamed");
        EXPECT_FALSE(none.Play());
        EXPECT_FALSE(none.Play());
        // An id out of range also makes no constructor warning and gets no channel.
        cSound outOfRange(42);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(Contains(log, "constructor"));
        EXPECT_EQ(log.find("Play: invalid sound (id = 0)"), log.rfind("Play: invalid sound (id = 0)"));
        EXPECT_TRUE(Contains(log, "Play: invalid sound (id = 0)"));
        EXPECT_EQ(outOfRange.GetChannel(), 0u);
    });
}

// With every playback busy, a new one takes over the one that has played
// longest; the old handle then stops working.
TEST_F(SoundTest, BusyBufferTakesOverTheLongestPlaying) {
    ASSERT_TRUE(WriteSineWav(Path("shot.wav"), 2.0));
    RunWithNullDevice([&] {
        vok::CreateSoundManager();
        // Room for only two playbacks of a two-second sound.
        const int id = LoadSound(Path("shot.wav"), "shot", 2);
        cSound first(id);
        first.Play();
        // The sleeps make first the oldest playback when third starts.
        Sleep(80);
        cSound second(id);
        second.Play();
        Sleep(30);
        cSound third(id);
        // third takes first's slot, so first can neither stay active nor play again.
        EXPECT_TRUE(third.Play());
        EXPECT_FALSE(first.IsActive());
        EXPECT_FALSE(first.Play());
        EXPECT_TRUE(second.IsActive());
        EXPECT_TRUE(third.IsActive());
    });
}

TEST_F(SoundTest, VolumesAndThreeDSettings) {
    RunWithNullDevice([] {
        vok::CreateSoundManager();
        testing::internal::CaptureStderr();
        // Both values fall outside 0..1, are rejected with a message, and leave music at 1.
        g_SoundManager->SetVolume(cSoundManager::e_Music, 1.5f);
        g_SoundManager->SetVolume(cSoundManager::e_Sound, -0.1f);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(Contains(log, "SetVolume: volume invalid"));
        EXPECT_FLOAT_EQ(g_SoundManager->GetVolume(cSoundManager::e_Music), 1.f);
        g_SoundManager->SetVolume(cSoundManager::e_Sound, 0.555f);
        // 0.555 is stored as 0.55.
        EXPECT_FLOAT_EQ(g_SoundManager->GetVolume(cSoundManager::e_Sound), 0.55f);
        g_SoundManager->SetVolume(cSoundManager::e_Music, 0.29f);
        EXPECT_FLOAT_EQ(g_SoundManager->GetVolume(cSoundManager::e_Music), 0.29f);
        // Sound still reads 0.55 after this call with e_All.
        g_SoundManager->SetVolume(cSoundManager::e_All, 0.f);
        EXPECT_FLOAT_EQ(g_SoundManager->GetVolume(cSoundManager::e_Sound), 0.55f);

        float d = 0, r = 0, p = 0;
        testing::internal::CaptureStderr();
        // A distance factor of 0 fails, with the alDistanceModel message.
        EXPECT_FALSE(g_SoundManager->Set3DSettings(0.f, 1.f, 1.f, true));
        EXPECT_TRUE(Contains(testing::internal::GetCapturedStderr(), "Set3DSettings: alDistanceModel"));
        // A negative third value keeps the current one, which is 1.
        EXPECT_TRUE(g_SoundManager->Set3DSettings(0.5f, 2.f, -1.f, false));
        ASSERT_TRUE(g_SoundManager->Get3DSettings(&d, &r, &p));
        EXPECT_FLOAT_EQ(d, 0.5f);
        EXPECT_FLOAT_EQ(r, 2.f);
        EXPECT_FLOAT_EQ(p, 1.f);  // negative keeps the current value
        g_SoundManager->Apply3D();
        EXPECT_TRUE(g_SoundManager->SetListener({0, 0, 0}, {0, 0, -1}, {0, 1, 0}));
    });
}

// Module music: loads from memory, starts at its order, streams, fades out
// to a stop, and shows in the report with its total line.
TEST_F(SoundTest, ModuleMusicStreamsFromItsStartOrderAndFades) {
    WriteFileBytes(Path("tune.mod"), MakeModule());
    RunWithNullDevice([&] {
        vok::CreateSoundManager();
        ASSERT_EQ(LoadModule(Path("tune.mod"), "tune.mod"), 1);
        // Start order 1, which MusicGetOrder confirms; the 7 shows up again in the report row.
        const int id = g_SoundManager->AddMusic("music000", "tune.mod", 1, 7);
        vok::cMusic* music = g_SoundManager->GetMusic("music000");
        ASSERT_EQ(g_SoundManager->GetMusic(id), music);
        const uint32_t handle = music->GetHandle();
        ASSERT_NE(handle, 0u);
        EXPECT_TRUE(music->Play());
        EXPECT_EQ(Audio()->MusicGetOrder(handle), 1);
        Sleep(200);
        EXPECT_TRUE(music->IsActive());
        const long long rendered = Audio()->ChannelGetPosition(handle);
        EXPECT_GT(rendered, 0);
        // Play on music already running from its order keeps its position.
        EXPECT_TRUE(music->Play());  // already at its order: keeps going
        EXPECT_GE(Audio()->ChannelGetPosition(handle), rendered);

        g_SoundManager->SetVolume(cSoundManager::e_Music, 0.8f);
        float volume = 0.f;
        // The new music volume reaches the channel that is playing.
        ASSERT_TRUE(Audio()->ChannelGetVolume(handle, &volume));
        EXPECT_FLOAT_EQ(volume, 0.8f);

        EXPECT_TRUE(music->Fade(false, 0.3f));
        // A 0.3 s fade-out, polled for up to 2 s until the music stops.
        for (int i = 0; i < 100 && music->IsActive(); ++i) Sleep(20);
        EXPECT_FALSE(music->IsActive());

        // After a fade-in request, Play starts again from order 1.
        EXPECT_TRUE(music->Fade(true, 0.2f));
        EXPECT_TRUE(music->Play());
        EXPECT_EQ(Audio()->MusicGetOrder(handle), 1);
        EXPECT_TRUE(music->IsActive());

        testing::internal::CaptureStderr();
        // A cMusic made with buffer 0 refuses Play and Fade.
        vok::cMusic orphan("lost", 0);
        EXPECT_FALSE(orphan.Play());
        EXPECT_FALSE(orphan.Fade(true, 1.f));
        g_SoundManager->Dump(0);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(Contains(log, "Play: invalid music 'lost'"));
        EXPECT_TRUE(
            Contains(log, "|  1 |                                                        tune.mod |"));
        EXPECT_TRUE(Contains(log, "Music buffers count: 1."));
        EXPECT_TRUE(Contains(log, "  |  1 |               music000 |           1  |           7  |\n"));
        EXPECT_TRUE(Contains(log, "Musics count: 1\n"));
        EXPECT_TRUE(Contains(log, "Sound manager occuped "));
        EXPECT_TRUE(Contains(log, "Volumes: sound 1.000, music 0.800\n"));
    });
}

// The music volume changed while one music fades out and another fades in
// (the options opened just after leaving a level): the fade-out still ends
// in silence and stops, the fade-in ends at the new volume.
TEST_F(SoundTest, AVolumeChangeLetsRunningFadesFinish) {
    WriteFileBytes(Path("tune.mod"), MakeModule());
    RunWithNullDevice([&] {
        vok::CreateSoundManager();
        ASSERT_EQ(LoadModule(Path("tune.mod"), "level.mod"), 1);
        ASSERT_EQ(LoadModule(Path("tune.mod"), "menu.mod"), 2);
        g_SoundManager->AddMusic("music001", "level.mod");
        g_SoundManager->AddMusic("music000", "menu.mod");
        vok::cMusic* level = g_SoundManager->GetMusic("music001");
        vok::cMusic* menu = g_SoundManager->GetMusic("music000");
        ASSERT_TRUE(level->Play());
        Sleep(100);
        // level fades out over 1 s while menu fades in over 2 s, and the volume then changes
        // mid-fade.
        EXPECT_TRUE(level->Fade(false, 1.f));
        ASSERT_TRUE(menu->Play());
        EXPECT_TRUE(menu->Fade(true, 2.f));
        Sleep(100);

        g_SoundManager->SetVolume(cSoundManager::e_Music, 0.5f);
        float volume = 1.f;
        ASSERT_TRUE(Audio()->ChannelGetVolume(menu->GetHandle(), &volume));
        EXPECT_LT(volume, 0.5f) << "the fade-in goes on";
        EXPECT_TRUE(level->IsActive());

        // Polls for up to 3 s for each fade to finish.
        for (int i = 0; i < 150 && level->IsActive(); ++i) Sleep(20);
        EXPECT_FALSE(level->IsActive()) << "the fade-out still ends the level's music";
        for (int i = 0; i < 150 && volume < 0.5f; ++i) {
            Sleep(20);
            Audio()->ChannelGetVolume(menu->GetHandle(), &volume);
        }
        EXPECT_FLOAT_EQ(volume, 0.5f) << "the fade-in ends at the new volume";
        EXPECT_TRUE(menu->IsActive());

        // With no fade running the change applies at once.
        g_SoundManager->SetVolume(cSoundManager::e_Music, 0.3f);
        ASSERT_TRUE(Audio()->ChannelGetVolume(menu->GetHandle(), &volume));
        EXPECT_FLOAT_EQ(volume, 0.3f);
    });
}

TEST_F(SoundTest, SoundReportListsBuffersWithTotal) {
    ASSERT_TRUE(WriteSineWav(Path("a.wav"), 1.0, 1, 22050));
    ASSERT_TRUE(WriteSineWav(Path("b.wav"), 0.5, 2, 22050));
    RunWithNullDevice([&] {
        vok::CreateSoundManager();
        LoadSound(Path("a.wav"), "ball_bat");
        LoadSound(Path("b.wav"), "ball_wall");
        testing::internal::CaptureStderr();
        g_SoundManager->Dump(1);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(Contains(log, "Sound Buffers. ^1Blue Buffers^6 - mono for using 3D.\n"));
        // 1 s mono at 22050 Hz is 44100 bytes, or 43.1 Kb; b.wav, 0.5 s of stereo, is the same
        // size, so together they make 86.1.
        EXPECT_TRUE(Contains(log, "  |  1 |               ball_bat |      43.1  |\n"));
        EXPECT_TRUE(Contains(log, "  |  2 |              ball_wall |      43.1  |\n"));
        EXPECT_TRUE(Contains(log, "Sound buffers count: 2. All buffers size (Kb): 86.1\n"));
        // No music buffers are loaded, so that section is left out of the report.
        EXPECT_FALSE(Contains(log, "Music Buffers."));
    });
}

// No output device: creation fails as reported, but names, ids, volumes and
// reports all work and every playing call is a quiet no-op.
TEST_F(SoundTest, WithoutADeviceEveryCallIsHarmless) {
    ASSERT_TRUE(WriteSineWav(Path("beep.wav")));
    WriteFileBytes(Path("tune.mod"), MakeModule());
    RunWithoutDevice([&] {
        testing::internal::CaptureStderr();
        // Creation fails, yet g_SoundManager still exists and works without a device.
        EXPECT_FALSE(vok::CreateSoundManager());
        const std::string created = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(Contains(created, "Init: alcOpenDevice"));
        EXPECT_TRUE(Contains(created, "CreateSoundManager: Init"));
        ASSERT_NE(g_SoundManager, nullptr);
        EXPECT_FALSE(g_SoundManager->HasDevice());

        testing::internal::CaptureStderr();
        EXPECT_EQ(LoadSound(Path("beep.wav"), "beep"), 1);
        EXPECT_EQ(LoadModule(Path("tune.mod"), "tune"), 1);
        g_SoundManager->AddMusic("music000", "tune", 1);
        cSound sound("beep");
        // The sound still gets a nonzero channel, although it cannot play.
        EXPECT_NE(sound.GetChannel(), 0u);
        EXPECT_FALSE(sound.Play());
        EXPECT_FALSE(sound.IsActive());
        sound.SetLoop(true);
        sound.SetPosition({1, 2, 3});
        sound.Pause();
        vok::cMusic* music = g_SoundManager->GetMusic("music000");
        EXPECT_FALSE(music->Play());
        EXPECT_TRUE(music->Fade(true, 1.f));
        EXPECT_FALSE(music->IsActive());
        g_SoundManager->SetVolume(cSoundManager::e_Sound, 0.4f);
        EXPECT_FLOAT_EQ(g_SoundManager->GetVolume(cSoundManager::e_Sound), 0.4f);
        EXPECT_TRUE(g_SoundManager->Set3DSettings(1.f, 1.f, 1.f, true));
        g_SoundManager->Apply3D();
        g_SoundManager->PauseAll();
        g_SoundManager->ResumeAll();
        // Thirty more plays, and stderr must still be empty.
        for (int i = 0; i < 30; ++i) cSound("beep").Play();
        const std::string quiet = testing::internal::GetCapturedStderr();
        EXPECT_EQ(quiet, "");

        testing::internal::CaptureStderr();
        // The driver query fails with its message, while Dump still lists names and counts.
        EXPECT_FALSE(cSoundManager::DumpConfig());
        EXPECT_TRUE(g_SoundManager->Dump(0));
        const std::string report = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(Contains(report, "DumpConfig: alcGetString"));
        EXPECT_TRUE(Contains(report, "beep"));
        EXPECT_TRUE(Contains(report, "Musics count: 1"));
        EXPECT_TRUE(vok::DestroySoundManager());
    });
}

// Converts in the test process itself: decoding needs no audio device.
TEST_F(SoundTest, WriteWavMakesAPcmFileOfTheDecodedSound) {
    ASSERT_TRUE(WriteSineOgg(Path("in.ogg"), 0.75, 2));
    for (const bool mono : {true, false}) {
        SCOPED_TRACE(mono);
        const std::string out = Path(mono ? "Mono.wav" : "stereo.wav");
        // Runs in the test process itself, with no fork.
        ASSERT_EQ(vok::WriteWAV(Path("in.ogg"), out, mono), 0);
        const std::string bytes = ReadFileBytes(Path(mono ? "mono.wav" : "stereo.wav"));
        ASSERT_GT(bytes.size(), 44u);
        auto u32 = [&bytes](size_t at) {
            uint32_t v = 0;
            std::memcpy(&v, bytes.data() + at, 4);
            return v;
        };
        const int channels = mono ? 1 : 2;
        // A 44-byte header: the RIFF size is the file size − 8, the sample rate is at 24, the byte
        // rate at 28 is rate × channels × 2 (176400 for stereo), and the data size at 40 is the
        // file size − 44.
        EXPECT_EQ(bytes.substr(0, 4), "RIFF");
        EXPECT_EQ(u32(4), bytes.size() - 8);
        EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(u32(24), 44100u);
        EXPECT_EQ(u32(28), 44100u * channels * 2);
        EXPECT_EQ(bytes.substr(36, 4), "data");
        EXPECT_EQ(u32(40), bytes.size() - 44);

        SF_INFO info{};
        SNDFILE* f = sf_open(Path(mono ? "mono.wav" : "stereo.wav").c_str(), SFM_READ, &info);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(info.channels, channels);
        EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
        // 0.75 s at 44100 Hz is 33075 frames, with a tolerance of 64.
        EXPECT_NEAR(static_cast<double>(info.frames), 0.75 * 44100, 64);
        std::vector<short> pcm(static_cast<size_t>(info.frames * channels));
        sf_readf_short(f, pcm.data(), info.frames);
        sf_close(f);
        short peak = 0;
        for (const short s : pcm) peak = std::max<short>(peak, static_cast<short>(std::abs(s)));
        // The source amplitude is 16000, so a peak above 12000 shows the signal survived decoding.
        EXPECT_GT(peak, 12000);  // the sine at half scale survives
    }

    testing::internal::CaptureStderr();
    // A missing input file and a folder that does not exist both give 4.
    EXPECT_EQ(vok::WriteWAV(Path("none.ogg"), Path("x.wav"), false), 4);
    EXPECT_EQ(vok::WriteWAV(Path("in.ogg"), Path("no/such/folder/x.wav"), false), 4);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Contains(log, "WriteWAV: sf_open_virtual " + Path("none.ogg")));
    EXPECT_TRUE(Contains(log, "WriteWAV: file not opened"));
}

// The application object creates and destroys the service and pauses the
// output while its window has no focus.
TEST_F(SoundTest, ServiceFollowsTheApplicationAndItsFocus) {
    ASSERT_TRUE(WriteSineWav(Path("hum.wav"), 2.0));
    const std::string home = dir;
    RunWithNullDevice([&] {
        // A dummy video driver and a redirected data directory let cGame start with no display and
        // no user files.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
        // Registered before the game is built, so that its constructor creates the manager.
        vok::RegisterSoundService();
        {
            vok::cGame game(vok::sGameDesc{});
            ASSERT_NE(g_SoundManager, nullptr);
            ASSERT_TRUE(static_cast<bool>(game.m_Hooks.soundPause));
            const int id = LoadSound(Path("hum.wav"), "hum");
            cSound hum(id);
            hum.Play();
            // Deactivation pauses output; the 30 ms wait lets the pause take effect before the
            // position is sampled.
            game.HandleMessage({vok::e_msgActivate, 0, 0});
            Sleep(30);
            const long long paused = Audio()->ChannelGetPosition(hum.GetChannel());
            Sleep(120);
            EXPECT_EQ(Audio()->ChannelGetPosition(hum.GetChannel()), paused);
            // Reactivation resumes output, so the position moves on again.
            game.HandleMessage({vok::e_msgActivate, 1, 0});
            Sleep(120);
            EXPECT_GT(Audio()->ChannelGetPosition(hum.GetChannel()), paused);
        }
        // The game's destructor has destroyed the manager.
        EXPECT_EQ(g_SoundManager, nullptr);
    });
}

}  // namespace
