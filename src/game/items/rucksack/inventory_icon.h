// InventoryIcon: tints a storage's emblem by what is being done to its items.
#pragma once

#include "game/items/rucksack/inventory_kinds.h"
#include "game/net/schema/inventory.h"

class Sprite;

class InventoryIcon : public Component {
public:
    void Change(EStorageKind kind, EInventoryEditKind edit);

protected:
    void OnWake() override;

private:
    // When empty, the descendants named "Icon_Menu_Color_Change".
    List<Handle<Sprite>> m_vsIcon;
    EStorageKind m_eNowKind = EStorageKind::eNONE;
    EInventoryEditKind m_eEditKind = EInventoryEditKind::eLIST;
};
