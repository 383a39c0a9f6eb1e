// The two places where items are kept, the rucksack and the container, and buying more room in them.
#pragma once

#include <string>

#include "engine/base/callback.h"
#include "game/items/sort/sort_define.h"
#include "game/net/schema/inventory.h"

// Part of preference keys: never renumber.
enum class EBoxKind { eRUCK, eCONTAINER };

namespace Storage {

// The orders that their lists offer.
inline const List<ESortKind> kSorts{ESortKind::eGET, ESortKind::eNO, ESortKind::eNAME, ESortKind::eQUALITY,
                                    ESortKind::eHAVE};

std::string Name(EBoxKind box);
// Of the player's inventory.
const InventoryList::Items& Items(EBoxKind box);
Ref<InventoryList::Have> Capacity(EBoxKind box);

// Fetches the terms, asks the player and buys. `onExpanded` gets the new capacity once the player's inventory has it.
void OfferExpansion(EBoxKind box, Callback<int> onExpanded);

}  // namespace Storage
