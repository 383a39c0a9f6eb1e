#include "game/multiplayer/room/sync_data_multi_play.h"

#include "game/multiplayer/fieldsync/multi_play_alchemy_data.h"

#include <algorithm>
#include <optional>

#include "engine/base/log.h"
#include "engine/rooms/room_client.h"
#include "engine/scene/scene_object.h"
#include "game/core/state/game_state_manager.h"
#include "game/field/game_manager.h"
#include "game/hud/game_ui_chat_manager.h"
#include "game/messages/social/friends.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_dungeon_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_data.h"
#include "game/multiplayer/fieldsync/multi_play_field_effect_data.h"
#include "game/multiplayer/fieldsync/multi_play_gimmick_data.h"
#include "game/multiplayer/room/multi_play_id_table.h"
#include "game/multiplayer/room/photon_manager.h"

namespace SyncData_MultiPlay {

namespace {

std::array<std::optional<std::map<int, int>>, static_cast<int>(eMemberSaveState::EnumMax)> s_saveState;
std::map<int, std::map<int, int>> s_saveAbnormalState;

int64_t OwnUserId() {
    const Handle<GameStateManager> state = GameStateManager::Instance();
    return state ? state->iUserID : 0;
}

// The own player record stays, hidden for a moment; the others come again from the room.
void KeepForRejoin() {
    std::vector<int> gone;
    Ref<MultiPlay_CharaData> own;
    int ownKey = 0;
    for (const auto& [key, chara] : m_charaList) {
        if (!chara) {
            gone.push_back(key);
            continue;
        }
        chara->DestroyAvatar();
        if (chara->UserID() == OwnUserId()) {
            chara->SetInvisibleTime(2.0f);
            own = chara;
            ownKey = key;
        } else {
            gone.push_back(key);
        }
    }
    for (const int key : gone) m_charaList.Remove(key);
    // The room of one that follows a lost connection gives the player its own number, which need not be the one it
    // had: the record goes under that number, or the new room would wait for ever for the old number's index.
    if (const int actor = RoomClient::IsInRoom() ? RoomClient::LocalActorNumber() : 0; actor > 0) {
        if (own && ownKey != actor) {
            m_charaList.Remove(ownKey);
            own->SetID(actor);
            m_charaList[actor] = own;
        }
        m_playerID = actor;
    }
    m_battleList.Clear();
    m_battleClaimList.Clear();
    for (const auto& [key, enemy] : m_enemyList)
        if (enemy) enemy->DestroyAvatar();
    for (const auto& [key, enemy] : m_enemyLocalList)
        if (enemy) enemy->DestroyAvatar();
    for (const auto& [key, gimmick] : m_gimmickList) {
        if (!gimmick) continue;
        gimmick->SetIsEnable(true);
        gimmick->Spawner = nullptr;
        gimmick->Gimmick = nullptr;
        gimmick->IsCreated = false;
    }
    for (const auto& [key, effect] : m_effectList)
        if (effect && effect->Obj) Destroy(effect->Obj);
    m_gimmickReserveNow = false;
    // A finish call that was lost with the connection must not keep a queue busy for ever: the entries stay and are
    // served again, and the front walk drops those that were done.
    m_assignIdxNow = false;
    m_joinCharaNow = false;
    m_leaveCharaNow = false;
    m_suspendNow = false;
}

}  // namespace

void Init() {
    if (PhotonManager::IsTimeOut_Log()) {
        KeepForRejoin();
        return;
    }
    for (const auto& [key, chara] : m_charaList) {
        if (chara && chara->UserID() == OwnUserId()) {
            chara->SaveMemberState();
            break;
        }
    }
    Clear();
    m_playerID = RoomClient::LocalActorNumber();
}

void Clear() {
    for (const auto& [key, chara] : m_charaList)
        if (chara) chara->DestroyAvatar();
    for (const auto& [key, enemy] : m_enemyList)
        if (enemy) enemy->DestroyAvatar();
    for (const auto& [key, enemy] : m_enemyLocalList)
        if (enemy) enemy->DestroyAvatar();
    m_enemyList.Clear();
    m_enemyLocalList.Clear();
    m_effectList.Clear();
    m_alchemyList.Clear();
    m_alchemyWaiting.clear();
    m_gimmickList.Clear();
    m_gimmickReserveList.clear();
    m_gimmickReserveNow = false;
    m_battleList.Clear();
    m_battleClaimList.Clear();
    m_leftBattle = 0;
    m_charaList.Clear();
    m_dungeonList.Clear();
    m_coroutineList.clear();
    m_dungeonCoroutineNow = false;
    m_chatList.clear();
    m_assignIdxQue.clear();
    m_joinCharaQue.clear();
    m_leaveCharaQue.clear();
    m_owedLines.clear();
    m_suspendQueue.clear();
    m_assignIdxNow = false;
    m_joinCharaNow = false;
    m_leaveCharaNow = false;
    m_suspendNow = false;
    m_roomData = nullptr;
    m_roomIndex = -1;
}

void ClearMemberState() {
    for (auto& slot : s_saveState) slot.reset();
    s_saveAbnormalState.clear();
}

int GetMemberState(eMemberSaveState state, int index) {
    const int slot = static_cast<int>(state);
    if (slot < 0 || slot >= static_cast<int>(s_saveState.size()) || !s_saveState[slot]) return -1;
    const auto found = s_saveState[slot]->find(index);
    return found == s_saveState[slot]->end() ? -1 : found->second;
}

void SetMemberState(eMemberSaveState state, int index, int value) {
    const int slot = static_cast<int>(state);
    if (slot < 0 || slot >= static_cast<int>(s_saveState.size())) return;
    if (!s_saveState[slot]) s_saveState[slot].emplace();
    (*s_saveState[slot])[index] = std::max(value, 0);
}

int GetMemberState(int abnormalState, int index) {
    const auto state = s_saveAbnormalState.find(abnormalState);
    if (state == s_saveAbnormalState.end()) return 0;
    const auto found = state->second.find(index);
    return found == state->second.end() ? 0 : found->second;
}

void SetMemberState(int abnormalState, int index, int value) {
    s_saveAbnormalState[abnormalState][index] = std::max(value, 0);
}

// A system line counts as its sender's: a blocked player's client cannot fill the screen with them either.
bool ChatLine::IsIgnore() const {
    // The room's own news of joins, leaves and dungeons goes to everyone, whoever's client sent it.
    if (Type == static_cast<int>(eChatType::System)) return false;
    const Handle<Game_Manager> field = Game_Manager::GetInst();
    if (!field || !field->IsGetFriendInfo()) return true;
    const Handle<GameStateManager> state = GameStateManager::Instance();
    const Ref<FriendList> friends = state ? state->sFriend : nullptr;
    if (!friends || friends->IGNR.IsNull()) return false;
    return friends->IGNR.Find([this](const Ref<FriendData>& row) { return row && row->UID == UserID; }) != nullptr;
}

void AddChat(ChatLine line) {
    m_chatList.push_back(std::move(line));
    if (m_chatList.size() > kMaxChatLines) m_chatList.erase(m_chatList.begin());
}

}  // namespace SyncData_MultiPlay
