/*
 * Gives the request classes one way to the held inventory and to the tutorial flags, both of which
 * live in singletons.
 */
#include "game/net/api/api_support.h"

#include "game/core/state/game_state_manager.h"
#include "game/core/util/list_helper.h"
#include "game/tutorial/tutorial_manager.h"

List<Ref<CategoryRecord>> CategoryRecord::ListOf(const List<ECategory>& categories) {
    return categories.Map([](ECategory category) { return MakeRef(CategoryRecord{static_cast<int>(category)}); });
}

Ref<InventoryList> APISupport::Inventory() {
    return GameStateManager::Instance()->Inventory();
}

void APISupport::RemoveItems(const List<Ref<IdRecord>>& items) {
    for (const Ref<IdRecord>& item : items) Inventory()->Remove(item->ID);
}

void APISupport::ReplaceInventory(Ref<InventoryList> inventory) {
    if (inventory) {
        // The four lists are compacted in place before the handover, because the state manager
        // then receives this same object by move.
        for (InventoryList::Items* items : {&inventory->CON, &inventory->RCK, &inventory->EQU, &inventory->CD_EQU})
            *items = ListHelper::WithoutGaps(*items);
    }
    GameStateManager::Instance()->SetInventory(std::move(inventory));
}

Ref<ResponseBase> APISupport::PendingTutorial(eTutorial kind) {
    // The DF stored here is what CompleteTutorial reads back to set the flag. A tutorial already
    // done yields null, on which CompleteTutorial does nothing.
    return Tutorial::IsDone(kind) ? nullptr : MakeRef(ResponseBase{Tutorial::Define::GetDF(kind)});
}

void APISupport::CompleteTutorial(const Ref<ResponseBase>& tutorial) {
    if (tutorial) TutorialManager::Instance()->SetFlag_DF(tutorial->DF, true);
}
