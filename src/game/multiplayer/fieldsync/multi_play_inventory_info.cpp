/*
 * Copies six fields of an inventory item into the synced record through its setters.
 */
#include "game/multiplayer/fieldsync/multi_play_inventory_info.h"

#include "game/net/schema/inventory.h"

MultiPlay_InventoryInfo::MultiPlay_InventoryInfo(const InventoryInfo& item) {
    SetID(item.ID);
    SetDF(item.DF);
    SetEC(item.EC);
    SetQTY(item.QTY);
    SetTRT(item.TRT);
    SetHLD(item.HLD);
}
