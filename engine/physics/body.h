// Collision bodies: named lists of bounds, and the body manager that keeps the
// prototype bodies.
//
// Prototype bodies are read from ".phs" files while meshes load (ReadBody) or
// built in code, and registered in the body manager by name. A game object
// keeps a private, unregistered body and fills it from a prototype with
// Assign; afterwards it may change its bounds freely.
//
//   cBody* proto = GetBodies()->Get(GetBodies()->Find("ball"));
//   m_Body.Assign(*proto);
//
// Lookups never fail visibly: a missing body is the default body ("unnamed",
// one sphere of radius 10) and a missing bound is its sphere, the default
// bound. Callers compare with GetDefaultBody()/GetDefaultBound() to notice.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/reslist.h"
#include "engine/physics/bound.h"

namespace vok {

class cBody {
public:
    // An empty, unregistered body (what game objects hold).
    cBody() = default;
    virtual ~cBody() = default;
    cBody(const cBody&) = delete;
    cBody& operator=(const cBody&) = delete;

    // A new body named `name`, registered in (and owned by) the body manager;
    // `reserved` asks for the manager's reserved front slot. Null when there
    // is no manager.
    static cBody* Create(const std::string& name, bool reserved = false);

    // Becomes a copy of `source` (name and bounds).
    void Assign(const cBody& source);
    // Name "" and no bounds.
    void Clear();

    const std::string& GetName() const { return m_Name; }
    void SetName(const std::string& name) { m_Name = name; }
    int GetBoundCount() const { return static_cast<int>(m_Bounds.size()); }
    // Bound i, or the default bound when i is out of range.
    cBound* GetBound(int i) const;
    // Index of the first bound with this name, or -1.
    int FindBound(const std::string& name) const;
    // Deletes bound i and closes the gap; nothing when i is out of range.
    void RemoveBound(int i);

    // Takes ownership of a bound; the bound constructor calls this for its owner.
    void AppendBound(cBound* bound) { m_Bounds.emplace_back(bound); }

private:
    std::string m_Name;
    std::vector<std::unique_ptr<cBound>> m_Bounds;
};

class cBodyManager {
public:
    cBodyManager();

    // Index of the first body named exactly `name`, or 0.
    int Find(const std::string& name) const { return m_Bodies.Find(name); }
    // Body at `index`, or the default body.
    cBody* Get(int index) const { return m_Bodies.Get(index); }
    cBody* Get(const std::string& name) const { return m_Bodies.Get(name); }
    // Registers (and takes ownership of) a body; returns its slot.
    int Add(std::unique_ptr<cBody> body, bool reserved = false);
    int GetCount() const { return m_Bodies.Size(); }
    // Prints the table of every bound of every registered body.
    bool Dump() const;

    cBody* GetDefaultBody() const { return m_Bodies.Get(0); }
    cBound* GetDefaultBound() const { return m_DefaultBound; }

private:
    cResourceList<cBody> m_Bodies;
    cBound* m_DefaultBound = nullptr;
};

bool CreateBodyManager();
bool DestroyBodyManager();
// The manager, or null before CreateBodyManager.
cBodyManager* GetBodies();
// The default body of the manager (null without a manager) and its bound
// (a stand-in sphere of the same shape without a manager).
cBody* GetDefaultBody();
cBound* GetDefaultBound();

// Result codes of ReadBody.
enum eReadBodyResult {
    e_ReadBodyOk = 0,
    e_ReadBodyNoFile = 2,  // missing, or not readable as a 3D Studio file
    e_ReadBodyNoData = 4,  // no body given, or the file holds no mesh object
};

// Appends to `body` one bound per mesh object of the 3D Studio file at the
// engine path `path`: an object of exactly 26 vertices becomes a box (its 8
// corners, duplicates allowed), any other of at least 8 vertices a sphere.
// Returns an eReadBodyResult; a damaged file is logged and leaves the body
// as it was.
int ReadBody(cBody* body, const std::string& path);

}  // namespace vok
