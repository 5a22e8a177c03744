// The field wall: the outline of the playing field as an open polyline
// (up the left side, across the top, down the right side). Balls bounce off
// it; the level asks it whether a point lies inside the field, where a ray
// meets it and how large the field is. Each segment is a box lying outside
// the field with its inner face on the segment, 15 units thick.
#pragma once

#include <vector>

#include "engine/physics/body.h"
#include "game/objects/object.h"

class cWall : public cObject {
public:
    cWall(cWorld* level, const std::vector<vec3>& points);

    uint32_t GetType() const override { return e_TypeWall; }
    vok::cBound* GetBound(unsigned i) const override { return m_Body.GetBound(static_cast<int>(i)); }
    unsigned GetBoundCount() const override { return static_cast<unsigned>(m_Body.GetBoundCount()); }
    // The segment boxes in red; the colour goes back to white.
    void RenderDebug() override;

    const std::vector<vec3>& GetPoints() const { return m_Points; }
    // The bounding box of the outline points; false without points.
    bool GetFieldBox(vec3* min, vec3* max) const;
    // Odd number of segments passing above the point; false with fewer than
    // 3 points.
    bool IsInside(const vec3& p) const;
    // The first segment (in outline order) that the ray meets at a distance
    // >= 0 gives the distance.
    bool RayHit(float* distance, const vec3& origin, const vec3& dir) const;
    // Rebuilds the segment boxes from the points.
    void UpdateBounds();

private:
    std::vector<vec3> m_Points;
    vok::cBody m_Body;
};
