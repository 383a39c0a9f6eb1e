/*
 * Finds the sprites to tint once, on waking, and recolours them when the storage kind or the edit
 * mode changes.
 */
#include "game/items/rucksack/inventory_icon.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/sprite.h"

COMPONENT(InventoryIcon, Component, FIELDS(m_vsIcon), METHODS(Change))

namespace {

// The edit mode goes first: eRESTORE and eDISPOSE look the same for any storage, while the other
// modes, eDROP included, show the storage's own colour.
Color TintOf(EStorageKind kind, EInventoryEditKind edit) {
    if (edit == EInventoryEditKind::eRESTORE) return Color::FromRgb(0x44b229);
    if (edit == EInventoryEditKind::eDISPOSE) return Color::FromRgb(0xce7300);
    return Color::FromRgb(kind == EStorageKind::eRUCK ? 0xf04e4e : 0x009f8f);
}

}  // namespace

void InventoryIcon::OnWake() {
    // Sprites already assigned to the field take precedence over the search.
    if (!m_vsIcon.empty()) return;
    m_vsIcon = GetAllInChildren<Sprite>(Inactive::Include).FindAll([](const Handle<Sprite>& sprite) {
        return sprite->Name() == "Icon_Menu_Color_Change";
    });
}

void InventoryIcon::Change(EStorageKind kind, EInventoryEditKind edit) {
    if (kind == m_eNowKind && edit == m_eEditKind) return;
    m_eNowKind = kind;
    m_eEditKind = edit;
    for (const Handle<Sprite> icon : m_vsIcon) icon->color = TintOf(kind, edit);
}
