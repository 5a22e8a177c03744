// Script names of the sound manager: volumes, 3D factors, the report, the
// manager itself (GetSound), the global volumes in one call (sound) and the
// conversion of a sound file to WAV (luaSaveWAV). A volume kind from a
// script that names no kind changes and reads nothing.
#include <luabind/luabind.hpp>
#include <luabind/out_value_policy.hpp>
#include <string>

#include "engine/bind/bind.h"
#include "engine/bind/bind_parts.h"
#include "engine/files/filename.h"
#include "engine/sound/soundmanager.h"

namespace vok {

namespace {

bool IsKind(double kind) {
    return kind == cSoundManager::e_All || kind == cSoundManager::e_Sound || kind == cSoundManager::e_Music;
}

float GetVolume(const cSoundManager& manager, double kind) {
    if (!IsKind(kind)) return 0.f;
    return manager.GetVolume(static_cast<cSoundManager::eStream>(static_cast<int>(kind)));
}

void SetVolume(cSoundManager& manager, double kind, float value) {
    if (IsKind(kind)) manager.SetVolume(static_cast<cSoundManager::eStream>(static_cast<int>(kind)), value);
}

bool Dump(const cSoundManager& manager, double kind) {
    return IsKind(kind) && manager.Dump(static_cast<int>(kind));
}

// Four results: success, then the distance, roll-off and Doppler factors.
bool GetSettings3D(const cSoundManager& manager, float* distance, float* rolloff, float* doppler) {
    *distance = *rolloff = *doppler = 0.f;
    return manager.Get3DSettings(distance, rolloff, doppler);
}

cSoundManager* GetSound() { return g_SoundManager; }

bool SaveWav(const std::string& source, const std::string& destination, bool mono) {
    return WriteWAV(source, filename(destination), mono) == 0;
}

// Sound volume, then music volume; each out of 0..1 is refused by the
// manager with its warning.
bool SetVolumes(float sound, float music) {
    if (g_SoundManager) {
        g_SoundManager->SetVolume(cSoundManager::e_Sound, sound);
        g_SoundManager->SetVolume(cSoundManager::e_Music, music);
    }
    return true;
}

}  // namespace

void BindSoundScriptNames(lua_State* L) {
    using namespace luabind;
    // clang-format off
    module(L)
    [
        class_<cSoundManager>("cSoundManager")
            .enum_("eStream")
            [
                value("e_All", cSoundManager::e_All),
                value("e_Sound", cSoundManager::e_Sound),
                value("e_Music", cSoundManager::e_Music)
            ]
            .def("GetVolume", &GetVolume)
            .def("SetVolume", &SetVolume)
            .def("Dump", &Dump)
            .def("GetSettings3D", &GetSettings3D, pure_out_value(_2) + pure_out_value(_3) + pure_out_value(_4))
            .def("SetSettings3D", &cSoundManager::Set3DSettings),
        def("GetSound", &GetSound),
        def("luaSaveWAV", &SaveWav),
        def("sound", &SetVolumes)
    ];
    // clang-format on
}

}  // namespace vok
