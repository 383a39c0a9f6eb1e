// What SortUtil and RespireFilter share: the orders and the filters, over the facts that both their records have.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/base/ref.h"
#include "game/items/sort/sort_define.h"

namespace ItemRules {

struct Facts {
    int64_t id = 0;
    int df = 0;
    int quality = 0;
    int trait = 0;
    int place = 0;
    int level = 0;
    int limitBreaks = 0;
    // Only owned items have these three, and only feeds the last.
    int category = 0;
    int wearer = 0;
    int sub = 0;
    int exp = 0;
};

// Facts are read where they are needed: for thousands of items, fresh memory costs more than the sorting.
using FactsAt = std::function<Facts(int index)>;

// clang-format off
enum class Key {
    Base, Name, Quality, Level, Attack, MagicAttack, Defence, MagicDefence, Speed, Rarity, Category,
    Trait, TraitLevel, Potion, Copies, Id, Exp, Fire, Water, Earth, Wind, Dark, Light
};
// clang-format on

// The key of a kind that both engines know.
std::optional<Key> CommonKey(ESortKind sort);
// False for a kind that they do not know alike.
bool MatchesCommonFilter(EFilterKind filter, const Facts& item);

inline bool SelectsAll(EFilterKind filter) {
    return filter == EFilterKind::eALL || filter == EFilterKind::eGENDER_ALL;
}

// By the key and then by the base order: negative, 0 or positive.
int Compare(Key key, const Facts& a, const Facts& b);
// The items' indexes in that order.
std::vector<int> Ascending(Key key, int count, const FactsAt& factsAt);

// Without a key the list is at most reversed.
template <class Record>
List<Ref<Record>> Sorted(List<Ref<Record>> list, std::optional<Key> key, EOrder order,
                         Facts (*factsOf)(const Ref<Record>&)) {
    if (key) {
        auto sorted = List<Ref<Record>>::Empty();
        const std::vector<int> places = Ascending(*key, list.Count(), [&](int index) { return factsOf(list[index]); });
        sorted.reserve(list.size());
        for (const int index : places) sorted.Add(std::move(list[index]));
        list = std::move(sorted);
    }
    if (order == EOrder::eDESC) std::ranges::reverse(list);
    return list;
}

}  // namespace ItemRules
