// What the actions' facades and post-processing share.
#pragma once

#include <cstdint>

#include "game/messages/id_record.h"
#include "game/net/schema/inventory.h"
#include "game/tutorial/tutorial_define.h"

// One entry of a request that asks for items by category.
struct CategoryRecord {
    int CT = 0;  // an ECategory
    FIELDS(CT)

    static List<Ref<CategoryRecord>> ListOf(const List<ECategory>& categories);
};

namespace APISupport {

Ref<InventoryList> Inventory();
// A merge never deletes, so the actions that use items up take them out here. Ids that are not held are skipped.
void RemoveItems(const List<Ref<IdRecord>>& items);
// With a null one, the next read starts an empty inventory.
void ReplaceInventory(Ref<InventoryList> inventory);

// The TUTO field of a request that completes this tutorial; null once it is done.
Ref<ResponseBase> PendingTutorial(eTutorial kind);
// Marks what PendingTutorial named as done.
void CompleteTutorial(const Ref<ResponseBase>& tutorial);

// A successful reply made on the device, with nothing in it yet.
template <class Reply>
Ref<Reply> LocalReply() {
    const Ref<Reply> reply = MakeRef<Reply>();
    reply->ERR = 0;
    return reply;
}

}  // namespace APISupport
