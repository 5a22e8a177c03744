#include "game/level/levelhost.h"

#include "engine/physics/body.h"

namespace {

const char kStandAloneBat[] = "bat01";

// The game a stand-alone player belongs to: one bat and no themes, so that
// he has nothing to load or save.
const cPlayerHost& StandAloneGame() {
    static const cPlayerHostData game = [] {
        cPlayerHostData g;
        g.m_Bats = {kStandAloneBat};
        return g;
    }();
    return game;
}

}  // namespace

// Without a storage name the stand-alone player has no folder: saving him
// is refused, so a level run without a game never writes a profile.
cLevelHost::cLevelHost() : m_Player("", &StandAloneGame()) {
    m_Player.m_StorageName.clear();
    m_Player.m_Lives = 3;
}

const cBalance& cLevelHost::GetBalance() {
    static const cBalance medium = [] {
        cBalance b;
        SetBalancePreset(b, 1);
        return b;
    }();
    return medium;
}

const cSettings& cLevelHost::GetSettings() {
    static const cSettings settings;
    return settings;
}

int cLevelHost::GetBrickMeshCount(const std::string& set) {
    vok::cBodyManager* bodies = vok::GetBodies();
    return bodies && bodies->Find(set) != 0 ? 1 : 0;
}
