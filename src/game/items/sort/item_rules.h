// What SortUtil and RespireFilter share: the orders and the filters, over the facts that both their records have.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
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
std::vector<int> Ascending(Key key, std::span<const Facts> items);

// Without a key the list is at most reversed.
template <class Record>
List<Ref<Record>> Sorted(List<Ref<Record>> list, std::optional<Key> key, EOrder order,
                         Facts (*factsOf)(const Ref<Record>&)) {
    if (key) {
        auto sorted = List<Ref<Record>>::Empty();
        for (const int index : Ascending(*key, list.Map(factsOf))) sorted.Add(std::move(list[index]));
        list = std::move(sorted);
    }
    if (order == EOrder::eDESC) std::ranges::reverse(list);
    return list;
}

}  // namespace ItemRules
