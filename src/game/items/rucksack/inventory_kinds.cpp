/*
 * Registers the tab components with their kind field and reads a tab's caption from its label.
 */
#include "game/items/rucksack/inventory_kinds.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/label.h"

COMPONENT(InventoryMainTab, TabItemBase, FIELDS(m_eKind))
COMPONENT(InventoryCategoryTab, TabItemBase, FIELDS(m_eKind))
COMPONENT(InventorySubCategoryTab, TabItemBase, FIELDS(m_eKind))

std::string TabCaption(const TabItemBase& tab) {
    // The tab needs a label below it, active or not.
    return tab.GetInChildren<Label>(Inactive::Include)->text;
}
