// The handle-addressed object list of a level. Objects keep their insertion
// order (the order in which they are stepped) and are addressed by handles:
// stable indices that are never reused while the list lives (not even after
// Clear), resolved in constant time. The front item (handle 0) is the
// level's null object: every lookup of a stale or unknown handle yields it.
//
// The list owns its objects. Remove only unlinks (objects unlink themselves
// when they are deleted); Clear deletes every object except the front item.
#pragma once

#include <cstdint>
#include <iterator>
#include <list>
#include <vector>

namespace vok {

template <class T>
class vlist_ptr {
    using tItems = std::list<T*>;

public:
    using tHandle = uint32_t;

    // Iterates the live objects after the front item, in insertion order.
    // Objects appended while iterating are reached too.
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using pointer = T**;
        using reference = T*;
        explicit iterator(typename tItems::iterator it) : m_It(it) {}
        T* operator*() const { return *m_It; }
        iterator& operator++() {
            ++m_It;
            return *this;
        }
        bool operator==(const iterator& o) const { return m_It == o.m_It; }
        bool operator!=(const iterator& o) const { return m_It != o.m_It; }

    private:
        typename tItems::iterator m_It;
    };

    vlist_ptr() = default;
    vlist_ptr(const vlist_ptr&) = delete;
    vlist_ptr& operator=(const vlist_ptr&) = delete;
    virtual ~vlist_ptr() {
        Clear();
        // The front item's own unlinking is ignored as well.
        m_Clearing = true;
        if (!m_Items.empty()) delete m_Items.front();
        m_Items.clear();
        m_Slots.clear();
    }

    // Appends the object; returns its handle.
    tHandle Add(T* object) {
        const auto pos = m_Items.insert(m_Items.end(), object);
        const tHandle h = m_Issued;
        if (m_Slots.size() > h)
            m_Slots[h] = pos;
        else
            m_Slots.push_back(pos);
        ++m_Issued;
        ++m_Changes;
        return h;
    }

    // Unlinks the object with handle h (it is not deleted).
    void Remove(tHandle h) {
        if (m_Clearing || m_Items.empty() || h >= m_Issued || m_Slots[h] == m_Items.end()) return;
        m_Items.erase(m_Slots[h]);
        m_Slots[h] = m_Items.end();
        ++m_Changes;
    }

    // The object with handle h, or the front item when h is stale or unknown
    // (null only when the list is empty).
    T* Get(tHandle h) const {
        if (h < m_Issued && m_Slots[h] != m_Items.end()) return *m_Slots[h];
        return Front();
    }
    bool IsLive(tHandle h) const { return h < m_Issued && m_Slots[h] != m_Items.end(); }

    T* Front() const { return m_Items.empty() ? nullptr : m_Items.front(); }
    size_t Count() const { return m_Items.size(); }
    tHandle GetIssued() const { return m_Issued; }
    // Goes up whenever an object is added or removed.
    uint64_t GetChanges() const { return m_Changes; }
    bool IsClearing() const { return m_Clearing; }

    iterator begin() { return iterator(m_Items.empty() ? m_Items.end() : std::next(m_Items.begin())); }
    iterator end() { return iterator(m_Items.end()); }
    // The position just after handle h's item, or end when h is not live.
    iterator After(tHandle h) {
        if (!IsLive(h)) return end();
        return iterator(std::next(m_Slots[h]));
    }

    // Deletes every object except the front item. Handles go on counting
    // from where they were: a handle kept from before names the front item,
    // never an object made after the clear.
    void Clear() {
        if (m_Items.empty()) return;
        m_Clearing = true;
        for (auto it = std::next(m_Items.begin()); it != m_Items.end(); ++it) delete *it;
        m_Items.erase(std::next(m_Items.begin()), m_Items.end());
        for (size_t h = 1; h < m_Slots.size(); ++h) m_Slots[h] = m_Items.end();
        ++m_Changes;
        m_Clearing = false;
    }

private:
    tItems m_Items;
    std::vector<typename tItems::iterator> m_Slots;
    tHandle m_Issued = 0;
    uint64_t m_Changes = 0;
    bool m_Clearing = false;
};

}  // namespace vok
