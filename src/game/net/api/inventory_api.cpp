/*
 * Queues the requests on the player's items and repeats accepted changes on the local inventory.
 * The item ids go out as IdRecord lists, and PostProcess reads them back from m_sRequest to
 * remove, move or lock the same items. A summary replaces the inventory as a whole instead. Since
 * PostProcess runs only for ERR 0, a refusal leaves the local items as they were.
 */
#include "game/net/api/inventory_api.h"

#include "game/net/api/network_manager.h"

namespace {

// Gathers the items first and hands them to the target storage in one call. Ids that are not found
// are skipped and repeated items count once: for ids 5, 5 and 9, with 9 unknown, one item moves.
void MoveItems(const List<Ref<IdRecord>>& ids, EStorageKind storage) {
    auto items = InventoryList::Items::Empty();
    for (const Ref<IdRecord>& id : ids) {
        const Ref<InventoryInfo> item = APISupport::Inventory()->Find(id->ID, true);
        if (item && !items.Contains(item)) items.Add(item);
    }
    APISupport::Inventory()->Add(storage, items);
}

void SetLock(int64_t id, bool locked) {
    // An id that is no longer in the inventory is ignored.
    if (const Ref<InventoryInfo> item = APISupport::Inventory()->Find(id, true)) item->HLD = locked ? 1 : 0;
}

}  // namespace

void NetworkManager::InventorySummary(Response callback) {
    List<ECategory> all;
    for (const EnumNames::Entry& entry : NamesOf(ECategory{}).Entries()) all.Add(static_cast<ECategory>(entry.value));
    // The enum's names include eNONE, which is no category to ask for.
    all.Remove(ECategory::eNONE);
    InventorySummary(all, callback);
}

void NetworkManager::InventorySummary(const List<ECategory>& categoryList, Response callback) {
    Regist(FieldOrHome<APIExploreFieldInventorySummary, APIHomeInventorySummary>(
        callback, {CategoryRecord::ListOf(categoryList)}));
}

void APIInventorySummary::PostProcess() {
    // A summary without its inventory tells nothing new; it must not empty the player's.
    if (m_sResponse->INV) APISupport::ReplaceInventory(m_sResponse->INV);
}

void NetworkManager::InventoryDrop(const List<int64_t>& inventoryID, Response callback) {
    Regist(FieldOrHome<APIExploreFieldInventoryDrop, APIHomeInventoryDrop>(callback, {IdRecord::ListOf(inventoryID)}),
           true, false);
}

void APIInventoryDrop::PostProcess() {
    APISupport::RemoveItems(m_sRequest.ITEM);
}

void NetworkManager::InventoryDispose(const List<int64_t>& inventoryID, Response callback) {
    // Selling chooses between village and home, whereas dropping chooses between field and home.
    Regist(VillageOrHome<APIExploreVillageInventoryDispose, APIHomeInventoryDispose>(callback,
                                                                                     {IdRecord::ListOf(inventoryID)}));
}

void APIInventoryDispose::PostProcess() {
    APISupport::RemoveItems(m_sRequest.ITEM);
}

void NetworkManager::InventoryRestore(const List<int64_t>& list, MsgPackResponse<RestoreResponse> callback) {
    Regist(MakeAPI<APIHomeInventoryRestore>(callback, {IdRecord::ListOf(list)}));
}

void APIHomeInventoryRestore::PostProcess() {
    APISupport::RemoveItems(m_sRequest.LIST);
}

void NetworkManager::InventoryReposit(const List<int64_t>& inventoryID, Response callback) {
    // Returns before anything is queued, so a caller that waits for the callback must check the
    // place itself.
    if (APIPlace::IsField()) return;
    Regist(MakeAPI<APIHomeInventoryReposit>(callback, {IdRecord::ListOf(inventoryID)}));
}

void APIHomeInventoryReposit::PostProcess() {
    // Storing and fetching share MoveItems and differ only in the target storage.
    MoveItems(m_sRequest.LIST, EStorageKind::eCONTAINER);
}

void NetworkManager::InventoryBring(const List<int64_t>& inventoryID, Response callback) {
    if (APIPlace::IsField()) return;
    Regist(MakeAPI<APIHomeInventoryBring>(callback, {IdRecord::ListOf(inventoryID)}));
}

void APIHomeInventoryBring::PostProcess() {
    MoveItems(m_sRequest.LIST, EStorageKind::eRUCK);
}

void NetworkManager::InventoryHold(int64_t id, Response callback) {
    // Both notices are off for locking and unlocking; the other changes to items here leave at
    // least the popups on.
    Regist(MakeAPI<APIComInventoryHold>(callback, {id}), false, false);
}

void APIComInventoryHold::PostProcess() {
    SetLock(m_sRequest.ID, true);
}

void NetworkManager::InventoryUnhold(int64_t id, Response callback) {
    Regist(MakeAPI<APIComInventoryUnhold>(callback, {id}), false, false);
}

void APIComInventoryUnhold::PostProcess() {
    SetLock(m_sRequest.ID, false);
}

void NetworkManager::ExpandStrageStatus(bool ruck, MsgPackResponse<StrageShowResponse> callback) {
    Regist(MakeVariant<APIComRuckShow, APIComContainerShow>(ruck, callback));
}

void NetworkManager::ExpandStrage(bool ruck, MsgPackResponse<InventoryEnlargeResponse> callback) {
    // No PostProcess here touches the capacity, so the inventory keeps the old value until the
    // caller writes the one from the reply.
    Regist(MakeVariant<APIComRuckEnlarge, APIComContainerEnlarge>(ruck, callback), true, false);
}
