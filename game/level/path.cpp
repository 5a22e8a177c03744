// Lightning paths: the flight paths of the shells that guards and flak
// turrets shoot, and the shells that follow them.
#include <cmath>

#include "game/level/level.h"
#include "game/objects/projectile.h"
#include "game/rules/random.h"

cLevel::tHandle cLevel::AddShell(const std::string& baseName, const std::vector<vec3>& path,
                                 tHandle shooter) {
    // A path needs two points; with fewer, no shell is spawned and 0 is returned.
    if (path.size() < 2) return 0;
    auto* shell = Spawn<cShell>(shooter);
    shell->SetBase(baseName);
    shell->SetPath(path, 0);
    shell->SetRadius(GetBalance().fRadiusCannon);
    return shell->GetHandle();
}

bool cLevel::MakeLightningPath(std::vector<vec3>* points, const vec3& from, const vec3& to,
                               ePathShape shape) {
    if (!points || shape < ePathShape::Random || shape > ePathShape::Zigzag) return false;
    // RandomBits() & 1 gives 0 or 1, cast to ePathShape; any result other than Arc is drawn as a
    // zigzag below.
    if (shape == ePathShape::Random) shape = static_cast<ePathShape>(RandomBits() & 1);
    if (shape == ePathShape::Arc)
        MakeArcPath(points, from, to);
    else
        MakeZigzagPath(points, from, to);
    return true;
}

void cLevel::MakeArcPath(std::vector<vec3>* points, const vec3& from, const vec3& to) {
    points->push_back(from);
    // The middle point rises above the midpoint along z by 0.3 of the distance: from (0,0,0) to
    // (100,0,0) it is (50,0,30).
    points->push_back((from + to) * 0.5f + vec3(0, 0, 0.3f * Distance(to, from)));
    points->push_back(to);
}

void cLevel::MakeZigzagPath(std::vector<vec3>* points, const vec3& from, const vec3& to) {
    // One segment plus one more per whole 50 units: a distance of 120 gives n = 3 segments of 40
    // units, five points each. Each segment's end is pushed again as the next segment's start.
    const int n = 1 + static_cast<int>(Distance(to, from) / 50);
    const vec3 step = (to - from) * (1.f / n);
    const vec3 side = Normalize(Cross(step, vec3(0, 0, 1))) * 1.5f;
    vec3 p = from;
    for (int i = 0; i < n; ++i) {
        points->push_back(p);
        points->push_back(p + step * 0.25f + side);
        points->push_back(p + step * 0.5f);
        points->push_back(p + step * 0.75f - side);
        points->push_back(p + step);
        p = p + step;
    }
}
