#include "game/level/levelstart.h"

#include "game/level/impact.h"
#include "game/level/scroller.h"

std::string GetLevelMusic(const cLevel& level, const cLevelRecord& record, int index) {
    if (record.scroller) return "music004";
    if (level.HasBoss()) return "music001";
    return index % 2 ? "music003" : "music002";
}

void FeedLevel(cLevel& level, const cLevelRecord& record, const sLevelStart& start) {
    level.Clear();
    level.SetBottom(record.bottom);
    level.SetScene(record.scene);
    level.SetBackground(start.background);
    if (start.showTip) level.SetTip(record.tip);
    level.AddWall(record.wall);
    level.AddBat(level.GetPlayer().m_Bat);
    for (const std::string& line : record.bricks) level.AddBrick(line);
    if (auto* impact = dynamic_cast<cImpact*>(&level)) impact->DropOutsideBricks();
    for (const std::string& group : record.groups) level.AddGroup(group, record.splines);
    for (const std::string& boss : record.bosses) level.AddBoss(boss);
    if (level.HasBoss()) level.PlaceBosses();
    level.SetMusic(GetLevelMusic(level, record, start.index));
    if (auto* scroller = dynamic_cast<cScroller*>(&level)) StartScrollerStage(*scroller, cScroller::kStageTime);
    level.SetState(e_LevelStart);
}
