// The room calls of battles on the room object: records whole and as deltas, turn reports, tactics, reservations,
// item uses, start skills, zones and the removal of escaped guests, with the lookups that find a battle.
#include "game/battle/engine/battle_room_calls.h"

#include "game/battle/engine/battle_turn_builder.h"
#include "game/battle/engine/game_battle_area_multi_play.h"
#include "game/battle/presentation/game_ui_ba_manager.h"
#include "game/battle/presentation/hud/battle_continue.h"
#include "game/battle/presentation/hud/battle_item_manager.h"
#include "game/battle/presentation/hud/battle_skill_gauge_manager.h"
#include "game/battle/presentation/hud/battle_turn_icon_manager.h"

#include "engine/base/log.h"
#include "engine/base/message_pack.h"
#include "engine/rooms/room_client.h"
#include "game/battle/engine/records/multi_play_battle_chara_data.h"
#include "game/battle/engine/records/multi_play_battle_data.h"
#include "game/battle/engine/records/multi_play_battle_member_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_member_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/multiplayer/room/vorn_util.h"

namespace {

// A payload that does not decode is dropped with a note, like a call about nothing.
template <class T>
std::optional<T> Unpack(const Bytes& payload, std::string_view call) {
    try {
        return MessagePack::Decode<T>(payload);
    } catch (const std::exception& error) {
        Log::Warning("{} dropped: {}", call, error.what());
        return std::nullopt;
    }
}

// A battle record from a peer: a new one while the table has room, and one that does not fit leaves the stored one
// as it was.
void TakeBattleData(const RpcBattleData& call, int sender, std::string_view name, bool isNew) {
    try {
        if (const Ref<MultiPlay_BattleData> battle = isNew ? nullptr : PhotonView_MultiPlay::GetBattleData(call.key)) {
            battle->UpdateFromDictionary(call.obj);
            return;
        }
        if (!SyncData_MultiPlay::m_battleList.Contains(call.key) &&
            SyncData_MultiPlay::m_battleList.Count() >= SyncData_MultiPlay::kMaxRecordsPerKind)
            return (void)Log::Warning("{} from {} dropped: the table is full", name, sender);
        SyncData_MultiPlay::m_battleList[call.key] = MakeRef<MultiPlay_BattleData>(call.obj);
    } catch (const VORN::ConvertError& error) {
        Log::Warning("{} from {} dropped: {}", name, sender, error.what());
    }
}

template <class T>
void Send(std::string_view method, RoomTarget target, const T& record, int actor = 0) {
    PhotonView_MultiPlay::RPC(method, target, MessagePack::Encode(record), actor);
}

// The turns of every battle are drawn from the battle's own seed, so the master's seed adds nothing.
BattleTurnBuilder& Builder() {
    static BattleTurnBuilder builder(0);
    return builder;
}

bool HoldsParticipant(const MultiPlay_BattleData& battle, int charaID) {
    return static_cast<bool>(battle.GetBattleCharaDataFromID(charaID));
}

}  // namespace

// Every client keeps its loaded flag; the master builds the next turn of each battle that may go on.
void PhotonView_MultiPlay::UpdateBattle() {
    for (const Ref<MultiPlay_BattleData>& battle : SyncData_MultiPlay::m_battleList.Values()) {
        if (!battle->IsActive()) continue;
        battle->UpdateLoad();
        if (!RoomClient::IsMasterClient()) continue;
        if (!battle->IsLoaded()) {
            Log::Info("バトルストップ(AssetBundleからロード中)");
        } else if (!battle->IsCinemaLoaded()) {
            Log::Info("バトルストップ(AssetBundleからロード中(演出))");
        } else if (battle->IsNextTurn()) {
            Builder().BuildNextTurn(battle);
        }
    }
}

// --- Lookups

Ref<MultiPlay_BattleData> PhotonView_MultiPlay::GetBattleDataFromCharaID(int charaID, bool checkResult) {
    for (const auto& [key, battle] : SyncData_MultiPlay::m_battleList) {
        if (!battle->IsActive() && !(checkResult && battle->IsResultNow())) continue;
        const Ref<MultiPlay_BattleCharaData> chara = battle->GetBattleCharaDataFromID(charaID);
        if (chara && chara->IsActive()) return battle;
    }
    return nullptr;
}

Ref<MultiPlay_BattleData> PhotonView_MultiPlay::GetBattleDataFromChara(const Ref<MultiPlay_CharaData>& chara) {
    return chara ? GetBattleDataFromCharaID(chara->ID(), false) : nullptr;
}

Ref<MultiPlay_BattleData> PhotonView_MultiPlay::GetBattleDataFromCharaIDContinue(int charaID) {
    for (const auto& [key, battle] : SyncData_MultiPlay::m_battleList)
        if (HoldsParticipant(*battle, charaID)) return battle;
    return nullptr;
}

// A battle that is over and no longer shows its result is an old one that the table still keeps; the continue of a
// new battle must not find it first.
Ref<MultiPlay_BattleData> PhotonView_MultiPlay::GetBattleDataFromCharaIDContinueDecide(int charaID) {
    for (const auto& [key, battle] : SyncData_MultiPlay::m_battleList) {
        if (!HoldsParticipant(*battle, charaID) || (battle->IsFinish() && !battle->IsResultNow())) continue;
        for (const auto& [index, enemy] : battle->EnemyMemberList)
            if (enemy->HP() > 0) return battle;
    }
    return nullptr;
}

Ref<MultiPlay_BattleData> PhotonView_MultiPlay::GetBattleDataFromEnemyID(int64_t enemyID, bool isLocal,
                                                                         bool checkResult) {
    for (const auto& [key, battle] : SyncData_MultiPlay::m_battleList) {
        if (!battle->IsActive() && !(checkResult && battle->IsResultNow())) continue;
        if (isLocal ? !(battle->IsOwner() && battle->IsLocal()) : battle->IsLocal()) continue;
        if (battle->EnemyID() == enemyID) return battle;
    }
    return nullptr;
}

// --- Records

void PhotonView_MultiPlay::Send_BattleData(int key, const ValueMap& obj, bool bNew, int targetId) {
    if (targetId >= 0 && !RoomClient::Player(targetId)) return;
    Send(bNew ? "Receive_BattleData" : "Receive_BattleData_Update",
         targetId < 0 ? RoomTarget::Others : RoomTarget::Player, RpcBattleData{key, obj}, targetId);
}

void PhotonView_MultiPlay::Receive_BattleData(Bytes payload, int sender) {
    const auto call = Unpack<RpcBattleData>(payload, "Receive_BattleData");
    if (!call) return;
    TakeBattleData(*call, sender, "Receive_BattleData", true);
}

void PhotonView_MultiPlay::Receive_BattleData_Update(Bytes payload, int sender) {
    const auto call = Unpack<RpcBattleData>(payload, "Receive_BattleData_Update");
    if (!call) return;
    TakeBattleData(*call, sender, "Receive_BattleData_Update", false);
}

void PhotonView_MultiPlay::Receive_BattleJoin(Bytes payload, int sender) {
    if (!RoomClient::IsMasterClient()) return;
    const auto call = Unpack<RpcBattleJoin>(payload, "Receive_BattleJoin");
    if (!call || call->charaID != sender) return;
    const Ref<MultiPlay_BattleData> battle = GetBattleData(call->battleID);
    if (!battle || battle->IsFinish() || GetBattleDataFromCharaID(call->charaID, false)) return;
    if (!GetCharaDataFromID(call->charaID)) return;
    const auto chara = MakeRef<MultiPlay_BattleCharaData>(call->charaID);
    chara->SetIsBurst(true);
    battle->CharaList[call->charaID] = chara;
}

// --- Turns and tactics

void PhotonView_MultiPlay::Send_BattleTurn(const Ref<MultiPlay_BattleData>& battle,
                                           const Ref<MultiPlay_CharaData>& chara, int turn) {
    if (!battle || !chara) return;
    Send("Func_BattleTurn", RoomTarget::AllViaServer, RpcBattleTurn{battle->Index(), chara->ID(), turn});
}

void PhotonView_MultiPlay::Func_BattleTurn(Bytes payload, int sender) {
    const auto call = Unpack<RpcBattleTurn>(payload, "Func_BattleTurn");
    if (!call || call->charaID != sender) return;
    const Ref<MultiPlay_BattleData> battle = GetBattleData(call->battleID);
    if (!battle) return;
    if (const Ref<MultiPlay_BattleCharaData> chara = battle->CharaList.At(call->charaID))
        chara->SetBattleLogTurn(call->turn);
}

void PhotonView_MultiPlay::Send_BattleStrategy(int battleID, int charaID, int strategy, bool isReset) {
    Send("Func_BattleStrategy", RoomTarget::All, RpcBattleStrategy{battleID, charaID, strategy, isReset});
}

void PhotonView_MultiPlay::Func_BattleStrategy(Bytes payload, int sender) {
    const auto call = Unpack<RpcBattleStrategy>(payload, "Func_BattleStrategy");
    // A player outside any battle has battle id 0, which names no battle: nothing is made for it.
    if (!call || call->charaID != sender || call->battleID <= 0) return;
    Ref<MultiPlay_BattleData> battle = GetBattleData(call->battleID);
    if (!battle) {
        battle = MakeRef<MultiPlay_BattleData>(call->battleID);
        SyncData_MultiPlay::m_battleList[call->battleID] = battle;
    }
    Ref<MultiPlay_BattleCharaData> chara = battle->CharaList.At(call->charaID);
    if (!chara) {
        chara = MakeRef<MultiPlay_BattleCharaData>(call->charaID);
        battle->CharaList[call->charaID] = chara;
    }
    chara->SetNowStrategy(call->strategy);
    if (call->isReset) chara->SetBeforeStrategy(call->strategy);
}

// --- Reservations

void PhotonView_MultiPlay::Send_BattleInterruptSkill(const Ref<MultiPlay_BattleMemberData>& member, int skillListID) {
    if (!member || !GetBattleDataFromCharaID(member->ID(), false)) return;
    Send("Func_BattleInterruptSkill", RoomTarget::AllViaServer,
         RpcBattleInterruptSkill{member->ID(), member->UniqueID(), skillListID});
}

void PhotonView_MultiPlay::Func_BattleInterruptSkill(Bytes payload, int sender) {
    const auto call = Unpack<RpcBattleInterruptSkill>(payload, "Func_BattleInterruptSkill");
    if (!call || call->charaID != sender) return;
    const Ref<MultiPlay_BattleData> battle = GetBattleDataFromCharaID(call->charaID, false);
    if (!battle) return;
    // Only a player's own member may be reserved, and only for a slot that holds a skill.
    const Ref<MultiPlay_BattleMemberData> member = battle->GetMemberDataFromUniqueID(call->memberID);
    if (!member || !member->IsChara() || member->ID() != call->charaID) return;
    if (call->skillListNo < 0 || call->skillListNo >= member->ActiveSkillList().Count()) return;
    const int key = battle->InterruptSkillList.Count();
    battle->InterruptSkillList[key] = {call->skillListNo, call->memberID, battle->BattleLogTurn(), false};
    if (member->IsOwner())
        if (const Handle<BattleSkillGaugeManager> gauges = BattleSkillGaugeManager::GetInst())
            gauges->ChangeStep(BattleSkillGaugeListItem::ESkillGaugeStep::Reserve, call->memberID, call->skillListNo);
}

void PhotonView_MultiPlay::Send_BattleInterruptSkillCancel(const Ref<MultiPlay_BattleMemberData>& member) {
    const Ref<MultiPlay_BattleData> battle = member ? GetBattleDataFromCharaID(member->ID(), false) : nullptr;
    if (!battle) return;
    for (int key = battle->SkillCount(); key < battle->InterruptSkillList.Count(); ++key)
        if (const auto* entry = battle->InterruptSkillList.Find(key);
            entry && entry->member == member->UniqueID() && !entry->cancel) {
            if (const Handle<BattleSkillGaugeManager> gauges = BattleSkillGaugeManager::GetInst())
                gauges->ChangeStep(BattleSkillGaugeListItem::ESkillGaugeStep::WaitMoment, member->UniqueID(),
                                   entry->skillNO);
            break;
        }
    Send("Func_BattleInterruptSkillCancel", RoomTarget::AllViaServer,
         RpcBattleInterruptSkillCancel{member->ID(), member->UniqueID()});
}

void PhotonView_MultiPlay::Func_BattleInterruptSkillCancel(Bytes payload, int sender) {
    const auto call = Unpack<RpcBattleInterruptSkillCancel>(payload, "Func_BattleInterruptSkillCancel");
    if (!call) return;
    const Ref<MultiPlay_BattleData> battle = GetBattleDataFromCharaID(call->charaID, false);
    if (!battle) return;
    // The player cancels its own members' reservations; the master's skill staging may cancel any.
    if (call->charaID != sender && sender != RoomClient::MasterActorNumber()) return;
    for (int key = battle->SkillCount(); key < battle->InterruptSkillList.Count(); ++key)
        if (auto* entry = battle->InterruptSkillList.Find(key);
            entry && entry->member == call->memberID && !entry->cancel) {
            entry->cancel = true;
            return;
        }
}

void PhotonView_MultiPlay::Send_BattleInterruptItem(int charaID, int itemListID, int df) {
    Send("Func_BattleInterruptItem", RoomTarget::AllViaServer, RpcBattleInterruptItem{charaID, itemListID, df});
}

void PhotonView_MultiPlay::Func_BattleInterruptItem(Bytes payload, int sender) {
    const auto call = Unpack<RpcBattleInterruptItem>(payload, "Func_BattleInterruptItem");
    if (!call || call->charaID != sender) return;
    const Ref<MultiPlay_BattleData> battle = GetBattleDataFromCharaID(call->charaID, false);
    if (!battle) return;
    const int key = battle->InterruptItemList.Count();
    battle->InterruptItemList[key] = {call->charaID, call->itemListID, call->df, battle->BattleLogTurn(), false};
    if (call->charaID == PlayerID())
        if (const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst(); hud && hud->m_itemManager)
            hud->m_itemManager->ChangeStep(BattleItemListItem::EItemGaugeStep::Reserve, call->df);
}

void PhotonView_MultiPlay::Send_BattleInterruptItemCancel(int charaID) {
    Send("Func_BattleInterruptItemCancel", RoomTarget::AllViaServer, RpcBattleInterruptItemCancel{charaID});
}

// Each cancel takes back the player's oldest reservation that still stands; one already cancelled is not hit again.
void PhotonView_MultiPlay::Func_BattleInterruptItemCancel(Bytes payload, int sender) {
    const auto call = Unpack<RpcBattleInterruptItemCancel>(payload, "Func_BattleInterruptItemCancel");
    if (!call || call->charaID != sender) return;
    const Ref<MultiPlay_BattleData> battle = GetBattleDataFromCharaID(call->charaID, false);
    if (!battle) return;
    for (int key = battle->ItemCount(); key < battle->InterruptItemList.Count(); ++key)
        if (auto* entry = battle->InterruptItemList.Find(key);
            entry && entry->chara == call->charaID && !entry->cancel) {
            entry->cancel = true;
            return;
        }
}

// --- Items, start skills, zones, escapes

void PhotonView_MultiPlay::Send_BattleUseItem(int charaID, int64_t itemID) {
    Send("Func_BattleUseItem", RoomTarget::Others, RpcBattleUseItem{charaID, itemID});
}

void PhotonView_MultiPlay::Func_BattleUseItem(Bytes payload, int sender) {
    const auto call = Unpack<RpcBattleUseItem>(payload, "Func_BattleUseItem");
    if (!call || call->charaID != sender) return;
    const Ref<MultiPlay_BattleData> battle = GetBattleDataFromCharaID(call->charaID, false);
    const Ref<MultiPlay_BattleCharaData> chara = battle ? battle->GetBattleCharaDataFromID(call->charaID) : nullptr;
    if (chara && !chara->useItemList.Contains(call->itemID)) chara->useItemList.Add(call->itemID);
}

void PhotonView_MultiPlay::Send_BattleStartSkill(int index, int skillID) {
    Send("Func_BattleStartSkill", RoomTarget::AllViaServer, RpcBattleStartSkill{index, skillID});
}

void PhotonView_MultiPlay::Func_BattleStartSkill(Bytes payload, int sender) {
    const auto call = Unpack<RpcBattleStartSkill>(payload, "Func_BattleStartSkill");
    if (!call || sender != RoomClient::MasterActorNumber()) return;
    const Ref<MultiPlay_BattleData> battle = GetBattleData(call->index);
    if (battle && !battle->StartSkillList.Contains(call->skillID)) battle->StartSkillList.Add(call->skillID);
}

void PhotonView_MultiPlay::Send_ZoneChange(int index, int zoneID) {
    Send("Func_ZoneChange", RoomTarget::AllViaServer, RpcZoneChange{index, zoneID});
}

void PhotonView_MultiPlay::Func_ZoneChange(Bytes payload, int sender) {
    const auto call = Unpack<RpcZoneChange>(payload, "Func_ZoneChange");
    if (!call || sender != RoomClient::MasterActorNumber()) return;
    const Ref<MultiPlay_BattleData> battle = GetBattleData(call->index);
    if (!battle || !battle->GetBattleCharaDataFromID(PlayerID())) return;
    battle->SetZone(call->zoneID);
}

void PhotonView_MultiPlay::Send_BattleEscapeRemove(int charaID, int uniqueID) {
    Send("Func_BattleEscapeRemove", RoomTarget::MasterClient, RpcBattleEscapeRemove{charaID, uniqueID});
}

void PhotonView_MultiPlay::Func_BattleEscapeRemove(Bytes payload, int sender) {
    const auto call = Unpack<RpcBattleEscapeRemove>(payload, "Func_BattleEscapeRemove");
    if (!call) return;
    const Ref<MultiPlay_BattleData> battle = GetBattleDataFromCharaID(call->charaID, false);
    // Only a player of the same battle reports a guest gone, and only a guest's own member is removed with it.
    if (!battle || !HoldsParticipant(*battle, sender) || HoldsParticipant(*battle, PlayerID())) return;
    const Ref<MultiPlay_BattleMemberData> member = battle->GetMemberDataFromUniqueID(call->uniqueID);
    if (!member || member->ID() != call->charaID) return;
    battle->MemberList.Remove(call->uniqueID);
    battle->CharaList.Remove(call->charaID);
}

// --- The turn counter, continues and the older remote encounter

void PhotonView_MultiPlay::Send_BattleTurnCountUpdate(int charaID, int count) {
    Send("Func_BattleTurnCountUpdate", RoomTarget::AllViaServer, RpcBattleTurnCountUpdate{charaID, count});
}

void PhotonView_MultiPlay::Func_BattleTurnCountUpdate(Bytes payload, int) {
    const auto call = Unpack<RpcBattleTurnCountUpdate>(payload, "Func_BattleTurnCountUpdate");
    if (!call) return;
    const Ref<MultiPlay_BattleData> battle = GetBattleDataFromCharaIDContinueDecide(call->charaID);
    if (!battle || !battle->GetBattleCharaDataFromID(PlayerID())) return;
    if (const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst(); hud && hud->m_turnManager)
        hud->m_turnManager->UpdateCount(call->count);
}

void PhotonView_MultiPlay::Send_BattleContinue(int charaID, bool cont, int df) {
    Send("Func_BattleContinue", RoomTarget::AllViaServer, RpcBattleContinue{charaID, cont, df});
}

// The decision is the battle owner's alone, and a revive names what it was paid with: a revive ticket or paid
// currency. Anything else would let a peer revive a party for nothing.
void PhotonView_MultiPlay::Func_BattleContinue(Bytes payload, int sender) {
    const auto call = Unpack<RpcBattleContinue>(payload, "Func_BattleContinue");
    if (!call || call->charaID != sender) return;
    if (call->flag && call->df != BattleContinue::kPaidCurrency && call->df != BattleContinue::kReviveTicket) return;
    const Ref<MultiPlay_BattleData> battle = GetBattleDataFromCharaIDContinueDecide(call->charaID);
    if (!battle || !battle->GetBattleCharaDataFromID(PlayerID())) return;
    const Ref<MultiPlay_BattleCharaData> chara = battle->GetBattleCharaDataFromID(call->charaID);
    if (!chara || !chara->IsOwner()) return;
    if (const Handle<Game_BattleArea_MultiPlay> stage = Game_BattleArea_MultiPlay::GetInst())
        stage->Continue(call->flag, call->df);
}

void PhotonView_MultiPlay::Send_BattleContinueJoin(int charaID) {
    Send("Func_BattleContinueJoin", RoomTarget::AllViaServer, RpcBattleContinueJoin{charaID});
}

void PhotonView_MultiPlay::Func_BattleContinueJoin(Bytes payload, int sender) {
    const auto call = Unpack<RpcBattleContinueJoin>(payload, "Func_BattleContinueJoin");
    if (!call || call->charaID != sender) return;
    const Ref<MultiPlay_BattleData> battle = GetBattleDataFromCharaIDContinueDecide(call->charaID);
    if (!battle || !battle->GetBattleCharaDataFromID(PlayerID())) return;
    if (const Handle<Game_BattleArea_MultiPlay> stage = Game_BattleArea_MultiPlay::GetInst())
        stage->WithdrawalJoin(call->charaID);
}

// No flow sends this older form of the owner's start; an arrival that names nobody, or someone else, is dropped.
void PhotonView_MultiPlay::Receive_BattleEncount(Bytes payload, int sender) {
    const auto call = Unpack<RpcBattleEncount>(payload, "Receive_BattleEncount");
    if (!call || call->charaID != sender || !GetCharaDataFromID(call->charaID)) return;
    NOT_BUILT();  // the start from the room's field enemy table
}
