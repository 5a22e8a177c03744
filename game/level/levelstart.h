// Building a level from a level record: the order in which the game's
// StartLevel feeds a record to a level widget (clear, bottom, scene,
// background, tip, wall, bat, bricks, dropping bricks outside the field,
// groups, bosses, music, start state). The level widget must be of the
// record's mode.
#pragma once

#include <string>
#include <vector>

#include "game/level/lvs.h"

class cLevel;

// The bat is the level's current player's.
struct sLevelStart {
    int index = 0;  // level number within its theme
    std::string background = "back";
    bool showTip = false;              // first visit: the level shows its tip
    std::vector<std::string> music{};  // the theme's own level music; empty: the game's pair
};

// Feeds `record` to `level` and puts the level in its start state. A
// standard level with no counting brick is left cleared and idle
// (e_LevelNone) with a warning: false.
bool FeedLevel(cLevel& level, const cLevelRecord& record, const sLevelStart& start);

// The music of a level: boss levels "music001", scroller levels
// "music004"; a standard level the entry (index mod count) of the theme's
// own music when it names any, else "music003" for odd and "music002" for
// even level numbers.
std::string GetLevelMusic(const cLevel& level, const cLevelRecord& record, int index,
                          const std::vector<std::string>& themeMusic = {});
