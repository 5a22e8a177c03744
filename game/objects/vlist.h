// The handle-addressed object list of a level. Objects keep their insertion
// order (the order in which they are stepped) and are addressed by handles
// resolved in constant time. The front item is the level's null object, with
// handle 0: every lookup of a stale or unknown handle yields it.
//
// A handle is a slot index in its low 20 bits and the slot's generation in
// its high 12 bits. A slot whose object goes (Remove, or Clear for every
// object but the front item) gets the next generation and joins the free
// list; Add takes the slot that has been free longest, so the slots, and
// every array kept per slot elsewhere (index it with SlotOf), never outgrow
// the most objects alive at once. A handle kept from before names the front
// item, never the object that now has its slot; only a handle kept through
// 4096 reuses of its slot could name a later object. Slot 0 belongs to the
// front item and is never freed, so the null handle stays 0 and no other
// object's handle is 0. Handles carry no order: compare them for equality
// only.
//
// The list owns its objects. Remove only unlinks (objects unlink themselves
// when they are deleted); Clear deletes every object except the front item.
// A list that has every slot taken (about a million objects alive) refuses
// more: Add returns the null handle and does not link the object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <list>
#include <vector>

namespace vok {

template <class T, unsigned IndexBits = 20>
class vlist_ptr {
    using tItems = std::list<T*>;

public:
    using tHandle = uint32_t;

    static_assert(IndexBits > 1 && IndexBits < 32, "a handle needs index and generation bits");
    static constexpr tHandle kIndexMask = (tHandle(1) << IndexBits) - 1;
    static constexpr tHandle kGenerationStep = tHandle(1) << IndexBits;
    // The highest index is never given out, so kNoHandle is never a live
    // handle: per-slot arrays can use it for "nobody".
    static constexpr size_t kMaxSlots = kIndexMask;
    static constexpr tHandle kNoHandle = ~tHandle(0);

    // The slot of handle h: the index into any array kept per object.
    static constexpr size_t SlotOf(tHandle h) { return h & kIndexMask; }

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

    // Appends the object; returns its handle (the null handle, with the
    // object left unlinked, when every slot is taken).
    tHandle Add(T* object) {
        size_t slot = TakeFreeSlot();
        if (slot == 0) {
            if (m_Slots.size() >= kMaxSlots) return 0;
            slot = m_Slots.size();
            m_Slots.push_back({m_Items.end(), static_cast<tHandle>(slot), 0});
        }
        sSlot& s = m_Slots[slot];
        s.pos = m_Items.insert(m_Items.end(), object);
        ++m_Changes;
        return s.handle;
    }

    // Unlinks the object with handle h (it is not deleted). The front item
    // stays until the list goes.
    void Remove(tHandle h) {
        if (m_Clearing || !IsLive(h) || h == 0) return;
        m_Items.erase(m_Slots[SlotOf(h)].pos);
        FreeSlot(SlotOf(h));
        ++m_Changes;
    }

    // The object with handle h, or the front item when h is stale or unknown
    // (null only when the list is empty).
    T* Get(tHandle h) const { return IsLive(h) ? *m_Slots[SlotOf(h)].pos : Front(); }
    bool IsLive(tHandle h) const {
        const size_t slot = SlotOf(h);
        return slot < m_Slots.size() && m_Slots[slot].handle == h && m_Slots[slot].pos != m_Items.end();
    }

    T* Front() const { return m_Items.empty() ? nullptr : m_Items.front(); }
    size_t Count() const { return m_Items.size(); }
    // Slots made so far, free or taken: the size an array per slot needs.
    size_t SlotCount() const { return m_Slots.size(); }
    // Goes up whenever an object is added or removed.
    uint64_t GetChanges() const { return m_Changes; }
    bool IsClearing() const { return m_Clearing; }

    iterator begin() { return iterator(m_Items.empty() ? m_Items.end() : std::next(m_Items.begin())); }
    iterator end() { return iterator(m_Items.end()); }
    // The position just after handle h's item, or end when h is not live.
    iterator After(tHandle h) {
        if (!IsLive(h)) return end();
        return iterator(std::next(m_Slots[SlotOf(h)].pos));
    }

    // Deletes every object except the front item; their slots go to the
    // free list with a new generation, so no handle kept from before names
    // an object made after the clear.
    void Clear() {
        if (m_Items.empty()) return;
        m_Clearing = true;
        for (auto it = std::next(m_Items.begin()); it != m_Items.end(); ++it) delete *it;
        m_Items.erase(std::next(m_Items.begin()), m_Items.end());
        for (size_t slot = 1; slot < m_Slots.size(); ++slot)
            if (m_Slots[slot].pos != m_Items.end()) FreeSlot(slot);
        ++m_Changes;
        m_Clearing = false;
    }

private:
    struct sSlot {
        typename tItems::iterator pos;  // m_Items.end() while free
        tHandle handle;                 // index and current generation
        size_t nextFree;                // 0: last in the free list
    };

    // Takes the head of the free list; 0 when it is empty (slot 0, the
    // front item's, is never free).
    size_t TakeFreeSlot() {
        const size_t slot = m_FreeHead;
        if (slot == 0) return 0;
        m_FreeHead = m_Slots[slot].nextFree;
        if (m_FreeHead == 0) m_FreeTail = 0;
        return slot;
    }

    // The slot's object is gone: next generation, end of the free list (the
    // longest way round before it is used again).
    void FreeSlot(size_t slot) {
        sSlot& s = m_Slots[slot];
        s.pos = m_Items.end();
        s.handle = static_cast<tHandle>(slot) | ((s.handle & ~kIndexMask) + kGenerationStep);
        s.nextFree = 0;
        if (m_FreeTail != 0)
            m_Slots[m_FreeTail].nextFree = slot;
        else
            m_FreeHead = slot;
        m_FreeTail = slot;
    }

    tItems m_Items;
    std::vector<sSlot> m_Slots;
    size_t m_FreeHead = 0, m_FreeTail = 0;
    uint64_t m_Changes = 0;
    bool m_Clearing = false;
};

}  // namespace vok
