// SortUtil: sorts and filters lists of owned items. Filter first, then sort. The results hold the caller's own records.
// What an item lacks, such as a master row or stats, counts as 0.
#pragma once

#include <string>

#include "game/items/sort/sort_define.h"
#include "game/net/schema/inventory.h"

namespace SortUtil {

using Item = Ref<InventoryInfo>;
using Items = List<Item>;

// Ties fall back to DefaultSort, and eDESC reverses the whole. A kind that means nothing for items only reverses.
[[nodiscard]] Items GetSortingItemList(ESortKind sort, Items list, EOrder order);
// For items about to be used up: favourites come last in either order.
[[nodiscard]] Items GetSortingConsumableItemList(ESortKind sort, const Items& list, EOrder order);
// A kind that spans several categories gives them one after the other. One that means nothing for items gives none.
[[nodiscard]] Items GetFilteringItemList(EFilterKind filter, const Items& list);

// A list's choice, under `key` + "SORT", "FILTER" and "ORDER". What is missing or outside the tables gives
// `sortDefault`, eALL and eDESC.
void Load(const std::string& key, ESortKind& sort, EFilterKind& filter, EOrder& order, ESortKind sortDefault);
void Save(const std::string& key, ESortKind sort, EFilterKind filter, EOrder order);

// Two items in ascending order: negative, 0 or positive.
int DefaultSort(const Item& a, const Item& b);
int CompareName(const Item& a, const Item& b);
int CompareQuality(const Item& a, const Item& b);
int CompareLevel(const Item& a, const Item& b);
int CompareATK(const Item& a, const Item& b);
int CompareMATK(const Item& a, const Item& b);
int CompareDEF(const Item& a, const Item& b);
int CompareSpeed(const Item& a, const Item& b);
int CompareRarity(const Item& a, const Item& b);
int CompareCategory(const Item& a, const Item& b);
int CompareSpecialSkill(const Item& a, const Item& b);
int CompareSpecialSkillLevel(const Item& a, const Item& b);
int ComparePotion(const Item& a, const Item& b);
int CompareFire(const Item& a, const Item& b);
int CompareWater(const Item& a, const Item& b);
int CompareEarth(const Item& a, const Item& b);
int CompareWind(const Item& a, const Item& b);
int CompareDrak(const Item& a, const Item& b);
int CompareLight(const Item& a, const Item& b);

}  // namespace SortUtil
