// Small game objects for the object-model tests, and a level to put them in.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/physics/body.h"
#include "game/level/level.h"

// A configurable object: its own body, a type id, and a record of contacts.
class cProbe : public cObject {
public:
    cProbe(cWorld* level, uint32_t type = e_TypeObject, int* deaths = nullptr)
        : cObject(level), m_Type(type), m_Deaths(deaths) {}
    ~cProbe() override {
        if (m_Deaths) ++*m_Deaths;
    }
    uint32_t GetType() const override { return m_Type; }
    vok::cBound* GetBound(unsigned i) const override { return m_Body.GetBound(static_cast<int>(i)); }
    unsigned GetBoundCount() const override { return m_Solid ? static_cast<unsigned>(m_Body.GetBoundCount()) : 0; }
    void OnCollide(cObject* other) override { m_Hits.push_back(other->GetHandle()); }
    bool UsesBoundContacts() const override { return m_Broad; }

    cProbe* Sphere(float r) {
        new vok::cSphere("s", &m_Body, r);
        return this;
    }
    cProbe* Box(const vec3& size, const mat4& placement = mat4()) {
        auto* b = new vok::cBox("b", &m_Body, size);
        b->SetPlacements({placement});
        return this;
    }
    cProbe* At(const vec3& p) {
        SetPosition(p);
        return this;
    }
    cProbe* Group(eCollisionGroup g) {
        SetCollisionGroup(g);
        return this;
    }

    uint32_t m_Type;
    int* m_Deaths;
    vok::cBody m_Body;
    bool m_Solid = true;
    bool m_Broad = true;
    std::vector<tHandle> m_Hits;
};

// A mover flying in a straight line that bounces off what it meets the way
// the game's ball does: the contact normal is found by stepping its motion in
// fifths, and it turns at the contact point.
class cFlyer : public cProbe {
public:
    cFlyer(cWorld* level, const vec3& dir, float speed, float radius = 1)
        : cProbe(level, e_TypeBall), m_Dir(dir), m_Speed(speed) {
        Sphere(radius);
        SetCollisionGroup(eCollisionGroup::Mover);
    }
    void Update(float dt) override { Move(m_Dir * (m_Speed * dt)); }
    void OnCollide(cObject* other) override {
        cProbe::OnCollide(other);
        int mine = 0, theirs = 0;
        if (!TestCollision(nullptr, &mine, &theirs, other)) return;
        const vok::cBound* a = GetBound(mine);
        const vok::cBound* b = other->GetBound(theirs);
        const mat4 B = b->GetPlacement(other->GetBoundTransform(theirs)) * other->GetWorld();
        const vec3 motion = GetWorld().Translation() - GetPrevious().Translation();
        const float len = motion.Length();
        const int steps = len > 0 ? 5 : 1;
        for (int k = 1; k <= steps; ++k) {
            const vec3 part = motion * (float(k) / steps);
            const mat4 A = a->GetPlacement(0) * mat4::Translate(GetPrevious().Translation() + part);
            vec3 n;
            if (!vok::Contact(*a, A, len > 0 ? part : vec3(), *b, B, &n)) continue;
            Reflect(len - len / 5 * k, n);
            return;
        }
    }
    void Reflect(float d, const vec3& n) {
        vec3 next = m_Dir;
        if (n != vec3() && Dot(m_Dir, n) <= 0) next = Normalize(m_Dir - n * (2 * Dot(m_Dir, n)));
        TryMove((next - m_Dir) * d);
        m_Dir = next;
    }
    vec3 m_Dir;
    float m_Speed;
};

// A playing level of probes on the default bodies.
class ProbeLevel : public ::testing::Test {
protected:
    void SetUp() override {
        vok::CreateBodyManager();
        m_Level = std::make_unique<cLevel>();
        m_Level->SetState(e_LevelPlaying);
    }
    void TearDown() override {
        m_Level.reset();
        vok::DestroyBodyManager();
    }
    cLevel& L() { return *m_Level; }
    std::unique_ptr<cLevel> m_Level;
};
