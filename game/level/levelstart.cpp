/*
 * Turns a level record into a live level. FeedLevel clears the level, then adds the wall, bat,
 * bricks, groups and bosses in a fixed order and sets the music through GetLevelMusic. A standard
 * level with no brick to destroy is rejected; a scroller has its timed stage started before it
 * enters e_LevelStart.
 */
#include "game/level/levelstart.h"

#include "engine/base/log.h"
#include "game/level/impact.h"
#include "game/level/scroller.h"

std::string GetLevelMusic(const cLevel& level, const cLevelRecord& record, int index,
                          const std::vector<std::string>& themeMusic) {
    // The scroller test comes first, so a scroller record gets music004 even when it has bosses.
    if (record.scroller) return "music004";
    if (level.HasBoss()) return "music001";
    if (!themeMusic.empty()) {
        const int n = static_cast<int>(themeMusic.size());
        // Negative numbers wrap too: index -1 with three entries gives (-1 % 3 + 3) % 3 = 2.
        return themeMusic[((index % n) + n) % n];
    }
    return index % 2 ? "music003" : "music002";
}

bool FeedLevel(cLevel& level, const cLevelRecord& record, const sLevelStart& start) {
    level.Clear();
    level.SetBottom(record.bottom);
    level.SetScene(record.scene);
    level.SetBackground(start.background);
    if (start.showTip) level.SetTip(record.tip);
    level.AddWall(record.wall);
    level.AddBat(level.GetPlayer().m_Bat);
    for (const std::string& line : record.bricks) level.AddBrick(line);
    // Runs after the wall and every brick are in, so the brick count checked below leaves out
    // bricks dropped outside the field.
    if (auto* dropper = dynamic_cast<cImpact*>(&level)) dropper->DropOutsideBricks();
    for (const std::string& group : record.groups) level.AddGroup(group, record.splines);
    for (const std::string& boss : record.bosses) level.AddBoss(boss);
    if (level.HasBoss()) level.PlaceBosses();
    // Must follow AddBoss, since GetLevelMusic asks HasBoss.
    level.SetMusic(GetLevelMusic(level, record, start.index, start.music));
    // A standard level without a brick to destroy would count as won at
    // once: it comes from a damaged theme file and is not started.
    auto* impact = dynamic_cast<cImpact*>(&level);
    if (impact && !level.HasBoss() && impact->GetBrickCount() < 1) {
        LogWarning("cLevel", "Level '%s' has no brick to destroy; it cannot be won and is not started\n",
                   record.name.c_str());
        level.Clear();
        return false;
    }
    if (auto* scroller = dynamic_cast<cScroller*>(&level)) StartScrollerStage(*scroller, cScroller::kStageTime);
    level.SetState(e_LevelStart);
    return true;
}
