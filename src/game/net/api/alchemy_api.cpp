/*
 * Builds the requests for synthesis and for overwriting a trait, and hands each to Regist.
 * FieldOrHome chooses between the two variants of an action when the call is made, while the co-op
 * actions have a field class alone. Where a request uses up items, its PostProcess takes them out
 * of the local inventory, reading them from the request's own body once the reply reports success.
 */
#include "game/net/api/alchemy_api.h"

#include "game/core/state/game_state_manager.h"
#include "game/net/api/api_support.h"
#include "game/net/api/network_manager.h"

void NetworkManager::AlchemyRecipeList(MsgPackResponse<AlchemyInfoResponse> callback) {
    Regist(FieldOrHome<APIExploreFieldAlchemyInfo, APIHomeAlchemyInfo>(callback));
}

void NetworkManager::AlchemyRecipeInfo(int recipeID, Response callback) {
    Regist(FieldOrHome<APIExploreFieldAlchemyRecipe, APIHomeAlchemyRecipe>(callback, {recipeID}));
}

void NetworkManager::AlchemyConfirm(int recipeID, const List<int64_t>& ingredients, int64_t free,
                                    MsgPackResponse<AlchemyConfirmResponse> callback) {
    const APIAlchemyConfirm::Request request{recipeID, IdRecord::ListOf(ingredients), free};
    Regist(FieldOrHome<APIExploreFieldAlchemyConfirm, APIHomeAlchemyConfirm>(callback, request), false, false);
}

void NetworkManager::AlchemyAlter(int recipeID, const List<int64_t>& ingredients, int64_t free,
                                  MsgPackResponse<AlchemyAlterResponse> callback) {
    // The inner braces fill the inherited fields DF, MAT and FREE. The tutorial fills TUTO, which
    // PostProcess later passes on to CompleteTutorial.
    const APIAlchemyAlter::Request request{{recipeID, IdRecord::ListOf(ingredients), free},
                                           APISupport::PendingTutorial(eTutorial::Main06_Alter001)};
    Regist(FieldOrHome<APIExploreFieldAlchemyAlter, APIHomeAlchemyAlter>(callback, request), false, false);
}

// The extra item that lent its trait is used up as well.
void APIAlchemyAlter::PostProcess() {
    APISupport::RemoveItems(m_sRequest.MAT);
    if (m_sRequest.FREE != 0) APISupport::RemoveItems({MakeRef(IdRecord{m_sRequest.FREE})});
    APISupport::CompleteTutorial(m_sRequest.TUTO);
}

void NetworkManager::AlchemyPickTrait(Response callback) {
    Regist(FieldOrHome<APIExploreFieldAlchemyPicktrait, APIHomeAlchemyPicktrait>(callback));
}

void NetworkManager::OverwriteSummary(Response callback) {
    Regist(FieldOrHome<APIExploreFieldAlchemyOverwriteSummary, APIHomeAlchemyOverwriteSummary>(callback));
}

void NetworkManager::OverwritePickTrait(int64_t target, MsgPackResponse<PickTraitResponse> callback) {
    Regist(FieldOrHome<APIExploreFieldAlchemyOverwritePicktrait, APIHomeAlchemyOverwritePicktrait>(callback, {target}));
}

void APIOverwriteExecute::PostProcess() {
    const Ref<InventoryList> inventory = APISupport::Inventory();
    if (!inventory) return;
    // The feed goes first and without regard to the result: it is removed even when the reply
    // brings no OVERWRITTEN record for the target.
    inventory->Remove(m_sRequest.MAT);
    const Ref<AlchemyOverwriteExecuteResult> result = m_sResponse->API;
    const Ref<InventoryInfo> target = inventory->Find(m_sRequest.BASE, true);
    // Only TRT is taken over; the target's other fields stay as they were.
    if (target && result && result->OVERWRITTEN) target->TRT = result->OVERWRITTEN->TRT;
}

void NetworkManager::OverwriteExecute(int64_t targetID, int64_t feedID,
                                      MsgPackResponse<OverwriteExecuteResponse> callback) {
    Regist(FieldOrHome<APIExploreFieldAlchemyOverwriteExecute, APIHomeAlchemyOverwriteExecute>(callback,
                                                                                               {targetID, feedID}));
}

void NetworkManager::FreeAlterPut(int64_t host, int slot, int64_t itemID, Response callback) {
    Regist(MakeAPI<APIExploreFieldAlchemyFreePut>(callback, {host, slot, itemID}), true, false);
}

void NetworkManager::FreeAlterExecute(int k1, int k2, int k3, int item, int quality,
                                      const List<Ref<FreeAlterSlot>>& slots, Response callback) {
    // The body is filled by position: item goes into DF and quality into QTY, so the order here
    // must follow the fields of Request.
    Regist(MakeAPI<APIExploreFieldAlchemyFreeExecute>(callback, {k1, k2, k3, item, quality, slots}), true, false);
}

void APIExploreFieldAlchemyFreeExecute::PostProcess() {
    const Ref<InventoryList> inventory = APISupport::Inventory();
    const Handle<GameStateManager> state = GameStateManager::Instance();
    if (!inventory || !state) return;
    // Other members' items are not the host's to remove, and an ID of 0 is a slot still being
    // chosen. For user 7 with the slots (USR 7, ID 40), (USR 9, ID 41) and (USR 7, ID 0), only
    // item 40 is removed.
    for (const Ref<FreeAlterSlot>& slot : m_sRequest.MAT)
        if (slot && slot->USR == state->iUserID && slot->ID > 0) inventory->Remove(slot->ID);
}
