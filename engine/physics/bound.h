// Bounds: the simple solids (spheres and oriented boxes) that collision bodies
// are made of, and the swept contact tests between them.
//
// A bound has a name and one or more placements (one per animation frame of
// the mesh object it was read from); a game object picks a placement and
// multiplies it with its own world matrix to get the bound's world matrix.
// Contact tests take the tested bound's world matrix and its displacement
// since its previous pose; the other bound stands still. A moving box is
// tested as a ball whose diameter is its smallest edge. The game is played in
// a plane, so contact normals are flattened to the x-y plane.
#pragma once

#include <string>
#include <vector>

#include "engine/base/vmath.h"

namespace vok {

class cBody;

// Bound kinds as GetType answers them.
enum eBoundKind { e_BoundSphere = 0, e_BoundBox = 1, e_BoundSegment = 2 };

// The kind's name for tables and logs ("sphere", "box", "segment"; "" for
// anything else).
const char* GetBoundKindName(int kind);

class cBound {
public:
    // Appends the new bound to `owner` when one is given.
    cBound(const std::string& name, cBody* owner);
    virtual ~cBound() = default;
    cBound(const cBound&) = delete;
    cBound& operator=(const cBound&) = delete;

    virtual int GetType() const = 0;
    virtual vec3 GetSize() const { return {}; }
    // Does this bound, at world matrix MA and displaced by d since its
    // previous pose, meet `other` standing at MB? `interval`, when given,
    // receives the entry and exit distances along the path (0, 0 when the
    // bounds do not meet or when d is zero).
    virtual bool Intersect(float* interval, const mat4& MA, const vec3& d, const cBound& other,
                           const mat4& MB) const = 0;
    // A copy with the same name, shape and placements, appended to `body`.
    virtual cBound* Clone(cBody* body) const = 0;

    const std::string& GetName() const { return m_Name; }
    void SetName(const std::string& name) { m_Name = name; }

    // Placement i, or the first one when i is out of range.
    const mat4& GetPlacement(int i) const;
    int GetPlacementCount() const { return static_cast<int>(m_Placements.size()); }
    void SetPlacements(std::vector<mat4> placements);
    void AddPlacement(const mat4& m) { m_Placements.push_back(m); }

protected:
    void CopyBase(const cBound& from) { m_Placements = from.m_Placements; }

private:
    std::string m_Name;
    std::vector<mat4> m_Placements;  // never empty
};

class cSphere : public cBound {
public:
    cSphere(const std::string& name, cBody* owner, float radius = 1.f)
        : cBound(name, owner), m_Radius(radius) {}

    int GetType() const override { return e_BoundSphere; }
    vec3 GetSize() const override { return {2 * m_Radius, 2 * m_Radius, 2 * m_Radius}; }
    bool Intersect(float* interval, const mat4& MA, const vec3& d, const cBound& other,
                   const mat4& MB) const override;
    cBound* Clone(cBody* body) const override;

    float GetRadius() const { return m_Radius; }
    void SetRadius(float r) { m_Radius = r; }

private:
    float m_Radius;
};

class cBox : public cBound {
public:
    // `size` holds the full edge lengths along the local axes; the box is
    // centred on its local origin.
    cBox(const std::string& name, cBody* owner, const vec3& size = {1, 1, 1})
        : cBound(name, owner), m_Size(size) {}

    int GetType() const override { return e_BoundBox; }
    vec3 GetSize() const override { return m_Size; }
    bool Intersect(float* interval, const mat4& MA, const vec3& d, const cBound& other,
                   const mat4& MB) const override;
    cBound* Clone(cBody* body) const override;

    void SetSize(const vec3& size) { m_Size = size; }
    // The smallest edge: a moving box is tested as a ball of this diameter.
    float GetMinEdge() const;

private:
    vec3 m_Size;
};

// The swept contact test with its normal. On contact, `normal` (when given)
// receives the unit normal pointing from `B` towards `A`, flattened to the
// x-y plane; it is (0, 0, 0) when the bounds differ only in z.
bool Contact(const cBound& A, const mat4& MA, const vec3& d, const cBound& B, const mat4& MB,
             vec3* normal);

// The face normal of a box (world matrix M, size s) nearest to the point p
// seen from inside, or the face p lies farthest beyond from outside. False
// when no face qualifies.
bool BoxNormal(const mat4& M, const vec3& s, const vec3& p, vec3& normal);

// Is the sphere (c, r) inside the box (M, s) grown by r on every axis?
bool SphereInBox(const vec3& c, float r, const mat4& M, const vec3& s);

// Broad-phase help for the contact pass: the bound at world matrix M, as a
// ball around its centre. Whenever the tests above report contact between a
// bound A displaced by d and a bound B, the segment from pA - d to pA comes
// within `extent(B) + growth(A) * spread(B)` of pB (and, for the static test,
// also within `extent(A) + growth(B) * spread(A)`).
struct sBoundReach {
    float extent = 0;  // how far the solid reaches from its centre
    float spread = 1;  // how much a tester's growth widens it (its scale)
    float growth = 0;  // how much this bound grows its target when it tests
};
sBoundReach GetBoundReach(const cBound& b, const mat4& M);

}  // namespace vok
