// RespireFilter: SortUtil's twin for the feed lists of the enhancement screens. It knows fewer kinds, and its element
// filters go by the item's element values rather than by its skill.
#pragma once

#include "engine/base/ref.h"
#include "game/items/sort/sort_define.h"

struct CompositeMaterial;

namespace RespireFilter {

using Feed = Ref<CompositeMaterial>;
using Feeds = List<Feed>;

// Feeds of the item `target` first, then the others, then the favourites; each group is sorted on its own.
[[nodiscard]] Feeds GetSortingItemList(int target, ESortKind sort, const Feeds& list, EOrder order);
[[nodiscard]] Feeds Sort(ESortKind sort, Feeds list, EOrder order);
[[nodiscard]] Feeds GetFilteringItemList(EFilterKind filter, const Feeds& list);

// Two feeds in ascending order: negative, 0 or positive.
int DefaultCompare(const Feed& a, const Feed& b);
int CompareATK(const Feed& a, const Feed& b);
int CompareMATK(const Feed& a, const Feed& b);
int CompareDEF(const Feed& a, const Feed& b);
int CompareSpeed(const Feed& a, const Feed& b);
int CompareRarity(const Feed& a, const Feed& b);
int CompareName(const Feed& a, const Feed& b);
int CompareEXP(const Feed& a, const Feed& b);

}  // namespace RespireFilter
