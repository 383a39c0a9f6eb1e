/*
 * Queues the server requests of character training and repeats the results of food and potions on
 * the local player state. Each action puts the character's id, and for food and potions the item
 * ids, into a request class and hands it to Regist. When a reply arrives with ERR 0, PostProcess
 * reads the same request back to know which items to take out of the inventory.
 */
#include "game/net/api/growth_api.h"

#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/net/api/api_support.h"
#include "game/net/api/network_manager.h"

namespace {

// Changes the first member whose DF matches and stops there; without a match nothing happens. Each
// member is dereferenced before the comparison, so the list must hold no null entries.
void SetRoomLevel(MultiPlay_CharaData& player, int charaDF, int level) {
    for (const auto& [index, member] : player.MemberList) {
        if (member->DF() != charaDF) continue;
        member->SetLevel(level);
        return;
    }
}

}  // namespace

void NetworkManager::GrowInfo(Response callback) {
    Regist(MakeAPI<APIHomeGrowInfo>(callback));
}

void NetworkManager::GrowCharaShow(int chara, MsgPackResponse<GrowCharaShowResponse> callback) {
    Regist(MakeAPI<APIHomeGrowCharaShow>(callback, {chara}));
}

void NetworkManager::ExceedInfo(int chara, MsgPackResponse<ExceedInfoResponse> callback) {
    Regist(MakeAPI<APIHomeGrowExceedInfo>(callback, {chara}));
}

void NetworkManager::ExceedApply(int chara, MsgPackResponse<ExceedResultResponse> callback) {
    Regist(MakeAPI<APIHomeGrowExceedApply>(callback, {chara}), true, false);
}

void NetworkManager::FoodInfo(int chara, MsgPackResponse<FoodInfoResponse> callback) {
    Regist(MakeAPI<APIHomeGrowFoodInfo>(callback, {chara}));
}

void NetworkManager::FoodApply(int chara, const List<int64_t>& foods, MsgPackResponse<FoodResultResponse> callback) {
    Regist(MakeAPI<APIHomeGrowFoodApply>(callback, {chara, IdRecord::ListOf(foods)}), true, false);
}

void APIHomeGrowFoodApply::PostProcess() {
    const Ref<FoodResult> result = m_sResponse->API;
    // ERR 0 is not enough here: with SUC 0, or without INFO, the food stays in the inventory.
    const bool eaten = result && result->INFO && result->INFO->SUC != 0;
    if (eaten) APISupport::RemoveItems(m_sRequest.FOOD);
}

void NetworkManager::PotionInfo(int chara, MsgPackResponse<GrowPotionResponse> callback) {
    Regist(MakeAPI<APIHomeGrowPotionInfo>(callback, {chara}));
}

void NetworkManager::PotionApply(int chara, const List<int64_t>& potion,
                                 MsgPackResponse<PotionResultResponse> callback) {
    Regist(MakeAPI<APIHomeGrowPotionApply>(callback, {chara, IdRecord::ListOf(potion)}), true, false);
}

void APIHomeGrowPotionApply::PostProcess() {
    // Comes before the early return, so the potions leave the inventory also when there is no
    // multiplayer character data to update.
    APISupport::RemoveItems(m_sRequest.USE);
    const Ref<MultiPlay_CharaData> player = PhotonView_MultiPlay::CurrentCharaData();
    if (!player) return;
    const Ref<PotionResult> result = m_sResponse->API;
    // A reply without a status keeps the old level in the room, but the enemy info is still
    // updated.
    if (result && result->CH && result->CH->STT) SetRoomLevel(*player, m_sRequest.DF, result->CH->STT->LV);
    PhotonView_MultiPlay::EnemyInfoUpdate();
}
