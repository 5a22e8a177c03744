#include "game/app/gamectrl_host.h"

#include "engine/sound/soundmanager.h"

namespace {

sGameCtrlHost g_Host;

}  // namespace

void SetGameCtrlHost(sGameCtrlHost host) { g_Host = std::move(host); }

void PlayCtrlSound(const std::string& name) {
    if (g_Host.playSound) return g_Host.playSound(name);
    // A one-shot sound plays to its end after its instance is gone.
    if (vok::g_SoundManager) vok::cSound(name).Play();
}

void SetCtrlCursor(const std::string& name) {
    if (g_Host.setCursor) g_Host.setCursor(name);
}
