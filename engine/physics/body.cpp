/*
 * Implements body bound lists and the single global body manager that owns the prototype bodies.
 * cBody::Create, GetBodies and the default lookups all read one file-scope manager that exists
 * only between CreateBodyManager and DestroyBodyManager, and they return null or a fallback when
 * it is absent. The manager seeds its list with a default body holding one sphere of radius 10.
 * Out-of-range bound lookups return that sphere. Dump walks every registered body except that
 * default one and prints one table row per bound.
 */
#include "engine/physics/body.h"

#include <cstdio>
#include <memory>

#include "engine/base/log.h"

namespace vok {

namespace {

std::unique_ptr<cBodyManager> g_Bodies;

const char* const kRule =
    "  +----+----------------------+----------------------+---------+------+------------------------+\n";

// Spheres show their radius and boxes their three edges; any other kind gets an empty size column.
std::string SizeText(const cBound& b) {
    char text[96] = "";
    if (b.GetType() == e_BoundSphere) {
        snprintf(text, sizeof text, "%.2f", static_cast<const cSphere&>(b).GetRadius());
    } else if (b.GetType() == e_BoundBox) {
        const vec3 s = b.GetSize();
        snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", s.x, s.y, s.z);
    }
    return text;
}

}  // namespace

cBody* cBody::Create(const std::string& name, bool reserved) {
    if (!g_Bodies) {
        LogWarning("cBody", "Create: no body manager for '%s'\n", name.c_str());
        return nullptr;
    }
    auto body = std::make_unique<cBody>();
    body->m_Name = name;
    // The raw pointer is taken before ownership moves into the manager.
    cBody* raw = body.get();
    g_Bodies->Add(std::move(body), reserved);
    return raw;
}

void cBody::Assign(const cBody& source) {
    // Without this check, Clear would empty the source's bounds before they are copied.
    if (&source == this) return;
    Clear();
    m_Name = source.m_Name;
    // Each clone appends itself to this body through the bound constructor, so the returned
    // pointer needs no handling.
    for (const auto& b : source.m_Bounds) b->Clone(this);
}

void cBody::Clear() {
    m_Name.clear();
    m_Bounds.clear();
}

cBound* cBody::GetBound(int i) const {
    if (i < 0 || i >= GetBoundCount()) return GetDefaultBound();
    return m_Bounds[i].get();
}

int cBody::FindBound(const std::string& name) const {
    for (int i = 0; i < GetBoundCount(); ++i)
        if (m_Bounds[i]->GetName() == name) return i;
    return -1;
}

void cBody::RemoveBound(int i) {
    if (i >= 0 && i < GetBoundCount()) m_Bounds.erase(m_Bounds.begin() + i);
}

cBodyManager::cBodyManager() : m_Bodies(50, 1) {
    auto def = std::make_unique<cBody>();
    def->SetName("unnamed");
    // The sphere is created with `def` as its owner, so the default body's bound list owns it;
    // m_DefaultBound only points at it.
    m_DefaultBound = new cSphere("unnamed", def.get(), 10.f);
    m_Bodies.Add(std::move(def), "unnamed", true);
}

int cBodyManager::Add(std::unique_ptr<cBody> body, bool reserved) {
    // A null body is registered under an empty name rather than being dereferenced.
    const std::string name = body ? body->GetName() : std::string();
    return m_Bodies.Add(std::move(body), name, reserved);
}

bool cBodyManager::Dump() const {
    LogPrint("Bounds.\n");
    LogPrint("%s", kRule);
    LogPrint("  |  N |      body name       |      bound name      |   type  | mats |          size          |\n");
    LogPrint("%s", kRule);
    int row = 0;
    // Slot 0 holds the default body that GetDefaultBody reads, so the table starts at 1. A body
    // without bounds prints no row.
    for (int i = 1; i < m_Bodies.Size(); ++i) {
        if (!m_Bodies.Valid(i)) continue;
        const cBody* body = m_Bodies.Get(i);
        for (int j = 0; j < body->GetBoundCount(); ++j) {
            const cBound* b = body->GetBound(j);
            LogPrint("  | %2i | %20s | %20s | %7s |  %3i | %22s |\n", row++,
                     j == 0 ? body->GetName().c_str() : "", b->GetName().c_str(),
                     GetBoundKindName(b->GetType()), b->GetPlacementCount(), SizeText(*b).c_str());
        }
    }
    LogPrint("%s", kRule);
    LogPrint("All bounds: %i\n", row);
    return true;
}

bool CreateBodyManager() {
    // Only one manager may exist; a second call changes nothing.
    if (g_Bodies) {
        LogText("CreateBodyManager", "Manager already exists\n");
        return false;
    }
    g_Bodies = std::make_unique<cBodyManager>();
    LogText("CreateBodyManager", "Ok\n");
    return true;
}

bool DestroyBodyManager() {
    if (!g_Bodies) {
        LogWarning("DestroyBodyManager", "Manager does not exist\n");
        return false;
    }
    // Afterwards GetBodies returns null and the default lookups fall back.
    g_Bodies.reset();
    LogText("DestroyBodyManager", "Ok\n");
    return true;
}

cBodyManager* GetBodies() { return g_Bodies.get(); }
cBody* GetDefaultBody() { return g_Bodies ? g_Bodies->GetDefaultBody() : nullptr; }
cBound* GetDefaultBound() {
    // Without a manager a lookup still yields a harmless sphere of the same shape.
    static cSphere fallback("unnamed", nullptr, 10.f);
    // The manager's default bound is owned by the default body, so it lives as long as the
    // manager.
    return g_Bodies ? g_Bodies->GetDefaultBound() : &fallback;
}

}  // namespace vok
