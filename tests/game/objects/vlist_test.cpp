// The handle list: handles that go stale stay stale when their slot is
// reused, insertion order, and slots bounded by the objects alive at once.
#include "game/objects/vlist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace {

struct sItem {
    int id = 0;
};

template <unsigned Bits = 20>
struct tList : vok::vlist_ptr<sItem, Bits> {
    using Base = vok::vlist_ptr<sItem, Bits>;
    tList() { Base::Add(new sItem{-1}); }  // the front item, as a level makes it
    // Unlinks and deletes, as a removed object does.
    void Drop(typename Base::tHandle h) {
        sItem* item = Base::Get(h);
        Base::Remove(h);
        delete item;
    }
    std::vector<int> Ids() {
        std::vector<int> ids;
        for (sItem* item : *this) ids.push_back(item->id);
        return ids;
    }
};
using tHandle = tList<>::tHandle;

TEST(VlistTest, StaleHandlesNameTheFrontItem) {
    struct sCase {
        const char* name;
        // Makes the handle of item 2 (of items 1..3) stale; returns the
        // handles of the objects made afterwards.
        std::function<std::vector<tHandle>(tList<>&, tHandle)> makeStale;
        bool reusesSlot;
    };
    auto add = [](tList<>& l, int n) {
        std::vector<tHandle> made;
        for (int i = 0; i < n; ++i) made.push_back(l.Add(new sItem{10 + i}));
        return made;
    };
    const sCase cases[] = {
        {"removed",
         [](tList<>& l, tHandle h) {
             l.Drop(h);
             return std::vector<tHandle>{};
         },
         false},
        {"cleared",
         [](tList<>& l, tHandle) {
             l.Clear();
             return std::vector<tHandle>{};
         },
         false},
        {"slot reused after removal",
         [&](tList<>& l, tHandle h) {
             l.Drop(h);
             return add(l, 1);
         },
         true},
        {"slot reused after clear",
         [&](tList<>& l, tHandle) {
             l.Clear();
             return add(l, 3);
         },
         true},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        tList<> l;
        sItem* front = l.Front();
        std::vector<tHandle> h;
        for (int i = 1; i <= 3; ++i) h.push_back(l.Add(new sItem{i}));
        const tHandle stale = h[1];
        const std::vector<tHandle> made = c.makeStale(l, stale);
        const size_t count = l.Count();
        EXPECT_EQ(l.Get(stale), front);
        EXPECT_FALSE(l.IsLive(stale));
        EXPECT_TRUE(l.After(stale) == l.end());
        // Removing through the stale handle leaves whoever has the slot now.
        l.Remove(stale);
        EXPECT_EQ(l.Count(), count);
        const auto sameSlot = std::find_if(made.begin(), made.end(), [&](tHandle n) {
            return tList<>::SlotOf(n) == tList<>::SlotOf(stale);
        });
        EXPECT_EQ(sameSlot != made.end(), c.reusesSlot);
        for (tHandle n : made) {
            EXPECT_NE(n, stale);
            EXPECT_TRUE(l.IsLive(n));
        }
        EXPECT_EQ(l.Get(0), front);
    }
}

// Many levels of objects made and removed in a mixed order, against a plain
// model: every handle ever given out resolves to its object while it lives
// and to the front item after, order is insertion order, and the slots never
// outnumber the objects alive at once.
TEST(VlistTest, SlotsStayBoundedOverManyLevelsAndHandlesStayExact) {
    tList<> l;
    sItem* front = l.Front();
    std::map<tHandle, sItem*> issued;  // nullptr once gone
    std::vector<tHandle> alive;        // in insertion order
    size_t mostAlive = 0;
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    int id = 0;
    for (int level = 0; level < 300; ++level) {
        l.Clear();
        for (tHandle h : alive) issued[h] = nullptr;
        alive.clear();
        for (int step = 0; step < 200; ++step) {
            if (alive.empty() || next(3) != 0) {
                auto* item = new sItem{++id};
                const tHandle h = l.Add(item);
                ASSERT_NE(h, 0u);
                ASSERT_EQ(issued.count(h), 0u) << "handle given out twice: " << h;
                issued[h] = item;
                alive.push_back(h);
            } else {
                const size_t k = next(static_cast<uint32_t>(alive.size()));
                l.Drop(alive[k]);
                issued[alive[k]] = nullptr;
                alive.erase(alive.begin() + static_cast<std::ptrdiff_t>(k));
            }
            mostAlive = std::max(mostAlive, alive.size());
        }
        std::vector<int> ids;
        for (tHandle h : alive) ids.push_back(issued[h]->id);
        ASSERT_EQ(l.Ids(), ids) << "level " << level;
    }
    for (const auto& [h, item] : issued) {
        ASSERT_EQ(l.Get(h), item ? item : front) << h;
        ASSERT_EQ(l.IsLive(h), item != nullptr) << h;
    }
    EXPECT_GT(issued.size(), 30000u);
    EXPECT_LE(l.SlotCount(), mostAlive + 1);
    EXPECT_EQ(l.Get(0), front);
}

TEST(VlistTest, AFullListRefusesMoreObjects) {
    tList<3> l;  // seven slots: the front item and six objects
    std::vector<tList<3>::tHandle> h;
    for (int i = 0; i < 6; ++i) h.push_back(l.Add(new sItem{i}));
    sItem extra{99};
    EXPECT_EQ(l.Add(&extra), 0u);
    EXPECT_EQ(l.Count(), 7u);
    EXPECT_EQ(l.Ids(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    // A freed slot takes the next object.
    l.Drop(h[2]);
    const auto n = l.Add(new sItem{6});
    EXPECT_NE(n, 0u);
    EXPECT_NE(n, h[2]);
    EXPECT_EQ(l.Get(h[2]), l.Front());
    EXPECT_EQ(l.Ids(), (std::vector<int>{0, 1, 3, 4, 5, 6}));
}

}  // namespace
