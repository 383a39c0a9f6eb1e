// The modes and the tabs of the rucksack screen.
#pragma once

#include "game/items/item_kinds.h"
#include "game/ui/widgets/tab_item.h"

// Browsing, selling, throwing away and breaking down into materials. eBRING has no behaviour of its own.
NAMED_ENUM(EInventoryEditKind, eLIST, eDISPOSE, eDROP, eRESTORE, eBRING)
// The names are part of preference keys.
NAMED_ENUM(EInventoryMainTabKind, eNONE, eALL, eWEAPON, eARMOR, eITEM, eGROW, eTOOL)

class InventoryMainTab : public TabItem<EInventoryMainTabKind> {};

// The text of the tab's first label.
std::string TabCaption(const TabItemBase& tab);

class InventoryCategoryTab : public TabItem<ECategory> {
public:
    std::string GetName() const { return TabCaption(*this); }
};

class InventorySubCategoryTab : public TabItem<ESubCategory> {
public:
    std::string GetName() const { return TabCaption(*this); }
};
