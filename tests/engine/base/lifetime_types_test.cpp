/*
 * Checks the types that decide who owns what and who may still be called: handles, refs,
 * callbacks, handler lists, containers and deep copies. Counter is the tracked owner whose death
 * handles and callbacks must notice, and its total shows which calls arrived. Bag is the record
 * that DeepCopy is tried on. One map test runs OrderedMap beside a plain model, because a key's
 * place depends on which slot was freed last.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "engine/base/copy.h"
#include "engine/base/handler_list.h"

namespace {

using ::testing::ElementsAre;

struct Counter : Tracked {
    void Add(int amount) { total += amount; }
    void AddOne() { ++total; }
    int total = 0;
};

struct Bag {
    Text name = "bag";
    List<Ref<Bag>> inside;
    int unlisted = 0;
    FIELDS(name, inside)
};

TEST(Handles, AReusedSlotDoesNotReviveAnOldHandle) {
    auto first = std::make_unique<Counter>();
    const Handle<Counter> handle = first.get();
    first = std::make_unique<Counter>();
    // The assignment above builds the second counter before it destroys the first, so this third
    // one is the first that can take the freed slot.
    const Counter third;
    EXPECT_FALSE(handle);
    EXPECT_TRUE(handle == nullptr);
    EXPECT_THROW(handle->AddOne(), std::logic_error);
}

TEST(Refs, AnObjectIsDestroyedOnceWithItsLastRefAndNotWhenItsConstructorThrows) {
    struct Guest {
        Guest(int* count, bool refuses) : departures(count) {
            if (refuses) throw std::runtime_error("refused");
        }
        ~Guest() { ++*departures; }
        int* departures;
    };
    int departures = 0;
    // An object whose constructor threw never lived, so its destructor must not run and the count
    // stays 0.
    EXPECT_THROW(MakeRef<Guest>(&departures, true), std::runtime_error);
    Ref<Guest> first = MakeRef<Guest>(&departures, false), second = first;
    first = nullptr;
    EXPECT_EQ(departures, 0);
    second = nullptr;
    EXPECT_EQ(departures, 1);
}

TEST(Callbacks, MethodsCompareByOwnerAndMemberAndLambdasByIdentity) {
    Counter a, b;
    const Callback<int> add{&a, &Counter::Add}, lambda{&a, [&a] { a.AddOne(); }};
    EXPECT_TRUE(add == Callback<int>(&a, &Counter::Add));
    EXPECT_FALSE(add == Callback<int>(&b, &Counter::Add));
    EXPECT_FALSE(add == Callback<int>(&a, &Counter::AddOne));
    EXPECT_TRUE(lambda == Callback<int>(lambda));
    // A lambda written again with the same text is another one; only the copy above equals it.
    EXPECT_FALSE(lambda == Callback<int>(&a, [&a] { a.AddOne(); }));
}

TEST(Callbacks, OneMayClearItselfWhileItRunsAndIsSkippedWithoutItsOwner) {
    std::string seen;
    Callback<> callback;
    // Forty characters are more than a string usually keeps inside itself, so they lie on the
    // heap. Reading them after the callback is cleared shows that the running lambda is kept alive
    // until it returns.
    callback = Unowned([&, captured = std::string(40, 'x')] {
        callback = nullptr;
        seen = captured;
    });
    callback();
    EXPECT_EQ(seen.size(), 40u);

    auto owner = std::make_unique<Counter>();
    callback = {owner.get(), [&] { seen = "ran"; }};
    owner = nullptr;
    callback();
    // Had the lambda run without its owner, "ran" would have left a length of 3.
    EXPECT_EQ(seen.size(), 40u);
}

TEST(HandlerLists, MayBeEditedWhileFiring) {
    Counter removed, added, once;
    HandlerList<int> list;
    list.Add(Unowned([&] {
        list.Remove({&removed, &Counter::Add});
        list.Add({&added, &Counter::Add});
    }));
    list.Add({&removed, &Counter::Add});
    list.AddOnce({&once, &Counter::Add});
    list.Fire(1);
    list.Fire(10);
    list.Fire(100);
    // removed is taken out before its turn in the first fire. added joins during that fire and
    // misses the 1, then gets 10 + 100 = 110; being added again by the later fires doesn't make it
    // run twice, which would give 210. once leaves after the first fire.
    EXPECT_EQ(std::tuple(removed.total, added.total, once.total), std::tuple(0, 110, 1));
}

TEST(Containers, NullIsEmptyButDistinct) {
    List<int> list;
    EXPECT_TRUE(list.IsNull());
    EXPECT_THROW(list[0], std::out_of_range);
    list.Add(1);
    EXPECT_THROW(list[-1], std::out_of_range);
    list.Remove(1);
    EXPECT_FALSE(list.IsNull());
    EXPECT_TRUE(Text().IsNull());
    EXPECT_FALSE(Text("").IsNull());
}

TEST(Containers, AnOrderedMapReusesFreedSlotsAndMayBeEditedWhileWalked) {
    OrderedMap<std::string, int> map{{"a", 1}, {"b", 2}, {"c", 3}};
    std::string seen;
    for (auto& [key, value] : map) {
        if (key == "a") {
            map.Remove("b");
            // The order matters: a is freed last, so d takes its slot, which the walk has passed.
            // Had b been freed last, d would stand in the second slot and be visited.
            map.Remove("a");
            map["d"] = 4;
        }
        // The key can still be read here, though its entry has just been removed.
        seen += key;
    }
    EXPECT_EQ(seen, "ac");
    EXPECT_THAT(map.Keys(), ElementsAre("d", "c"));
}

// Against a plain model of slots, the last freed taken first: many keys added, removed and added again keep their
// places, are all found, and the removed ones are not, also in a map that makes its entries many at a time.
TEST(Containers, AnOrderedMapKeepsEveryKeyWhereItWasPutThroughManyEdits) {
    constexpr int kKeys = 3000;
    for (OrderedMap<int, int> map : {OrderedMap<int, int>::Empty(), OrderedMap<int, int>::Packed()}) {
        // model holds the slots in order, freed is a stack of the empty ones, and slots finds a
        // key's index.
        std::vector<std::optional<std::pair<int, int>>> model;
        std::vector<std::size_t> freed;
        std::map<int, std::size_t> slots;
        uint64_t state = 7;
        const auto next = [&state](int below) {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            return static_cast<int>((state >> 33) % below);
        };
        for (int step = 0; step < 20'000; ++step) {
            const int key = next(kKeys) * 1024;  // alike in their low bits, which a poor hash would pile up
            const auto found = slots.find(key);
            if (next(3) == 0) {
                EXPECT_EQ(map.Remove(key), found != slots.end());
                if (found == slots.end()) continue;
                model[found->second].reset();
                freed.push_back(found->second);
                slots.erase(found);
            } else if (found != slots.end()) {
                map[key] = step;
                model[found->second]->second = step;
            } else {
                map[key] = step;
                if (freed.empty()) {
                    // With no slot free, a new one at the end is listed as free, and the lines
                    // below take it like any other.
                    freed.push_back(model.size());
                    model.emplace_back();
                }
                model[freed.back()] = std::pair(key, step);
                slots[key] = freed.back();
                freed.pop_back();
            }
        }
        std::vector<std::pair<int, int>> expected;
        for (const auto& slot : model)
            if (slot) expected.push_back(*slot);
        std::vector<std::pair<int, int>> walked;
        for (const auto& [key, value] : map) walked.emplace_back(key, value);
        EXPECT_EQ(walked, expected);
        EXPECT_EQ(map.Count(), static_cast<int>(expected.size()));
        for (int key = 0; key < kKeys * 1024; key += 1024) {
            const auto found = slots.find(key);
            // Steps start at 0, so -1 can't be mistaken for a stored value.
            ASSERT_EQ(map.At(key, -1), found == slots.end() ? -1 : model[found->second]->second);
        }
        OrderedMap<int, int> moved = std::move(map);
        EXPECT_EQ(map.Count(), 0);  // NOLINT: what is moved from is empty
        const OrderedMap<int, int> copy = moved;
        EXPECT_EQ(copy.Keys(), moved.Keys());
    }
}

// A map built from a reader's entries, some keys given again: each key where it first came with its last value, all
// found, and the map edited as any other afterwards.
TEST(Containers, AnOrderedMapBuiltAtOnceKeepsTheFirstPlaceAndTheLastValueOfAKey) {
    OrderedMap<std::string, int>::Builder builder;
    // Keys 0 to 1999 come twice: key 7 gets 7, then 3007. Keys 2000 to 2999 come once and keep
    // their own number.
    for (int i = 0; i < 5000; ++i) builder.Add(std::to_string(i % 3000)) = i;
    OrderedMap<std::string, int> map = std::move(builder).Build();
    EXPECT_FALSE(map.IsNull());
    ASSERT_EQ(map.Count(), 3000);
    for (int key = 0; key < 3000; ++key) ASSERT_EQ(map.At(std::to_string(key), -1), key < 2000 ? key + 3000 : key);
    EXPECT_EQ(map.Keys()[2999], "2999");
    EXPECT_TRUE(map.Remove("5"));
    map["new"] = 1;
    EXPECT_FALSE(map.Contains("5"));
    EXPECT_EQ(map.At("new"), 1);
    EXPECT_EQ(map.Count(), 3000);
    EXPECT_TRUE(std::move(OrderedMap<int, int>::Builder()).Build().empty());
}

TEST(FieldLists, ADeepCopySharesNoRecord) {
    const auto bag = MakeRef(Bag{.inside = {MakeRef(Bag{.name = nullptr}), nullptr}, .unlisted = 3});
    const Ref<Bag> copy = DeepCopy(bag);
    EXPECT_NE(copy->inside[0], bag->inside[0]);
    EXPECT_TRUE(copy->inside[0]->name.IsNull() && copy->inside[0]->inside.IsNull());
    EXPECT_FALSE(copy->inside[1]);
    // Copied although FIELDS doesn't name it.
    EXPECT_EQ(copy->unlisted, 3);
}

TEST(Numbers, FloatToIntegerIsDefinedEverywhere) {
    // A plain cast would be undefined for NaN and for values out of range; here they give 0 and
    // the nearest limit. ToInt cuts toward zero, while RoundToInt takes this half to the even
    // number.
    EXPECT_EQ(Math::ToInt(std::nan("")), 0);
    EXPECT_EQ(Math::ToInt(1e30), std::numeric_limits<int>::max());
    EXPECT_EQ(Math::ToLong(-INFINITY), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(Math::ToInt(-1.9), -1);
    EXPECT_EQ(Math::RoundToInt(2.5), 2);
}

}  // namespace
