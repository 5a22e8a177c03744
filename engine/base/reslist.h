// The container behind every resource manager (textures, materials, meshes,
// scenes, bodies, animations, fonts, sounds): an ordered list of owned,
// named entries. Entry 0 is a permanent default made with the manager, and
// every failed lookup yields it, so callers never see a null resource; they
// detect a miss by comparing with entry 0 (or index 0).
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace vok {

template <class T>
class cResourceList {
public:
    // `reserved` front slots are kept for system entries (each manager keeps
    // one, used by its default).
    explicit cResourceList(int capacity = 0, int reserved = 1) : m_Reserved(reserved) {
        m_Items.reserve(capacity > reserved ? capacity : reserved);
        m_Items.resize(reserved);
        m_Names.resize(reserved);
    }

    // Puts the entry into the next free reserved slot when asked and one is
    // free, otherwise appends it. Returns its index.
    int Add(std::unique_ptr<T> item, const std::string& name, bool reserved = false) {
        if (reserved)
            for (int i = 0; i < m_Reserved; ++i)
                if (!m_Items[i]) {
                    m_Items[i] = std::move(item);
                    m_Names[i] = name;
                    return i;
                }
        m_Items.push_back(std::move(item));
        m_Names.push_back(name);
        return static_cast<int>(m_Items.size()) - 1;
    }

    // Index of the first entry with exactly this name (case-sensitive), or 0.
    int Find(const std::string& name) const {
        for (size_t i = 0; i < m_Items.size(); ++i)
            if (m_Items[i] && m_Names[i] == name) return static_cast<int>(i);
        return 0;
    }

    // The entry, or entry 0 when the index is out of range or the slot empty.
    T* Get(int index) const {
        if (index >= 0 && index < Size() && m_Items[index]) return m_Items[index].get();
        return m_Items.empty() ? nullptr : m_Items[0].get();
    }
    T* Get(const std::string& name) const { return Get(Find(name)); }
    T* Default() const { return Get(0); }

    const std::string& Name(int index) const {
        static const std::string empty;
        return index >= 0 && index < Size() ? m_Names[index] : empty;
    }
    void Rename(int index, const std::string& name) {
        if (index >= 0 && index < Size()) m_Names[index] = name;
    }
    bool Valid(int index) const { return index >= 0 && index < Size() && m_Items[index] != nullptr; }
    int Size() const { return static_cast<int>(m_Items.size()); }

private:
    std::vector<std::unique_ptr<T>> m_Items;
    std::vector<std::string> m_Names;
    int m_Reserved;
};

}  // namespace vok
