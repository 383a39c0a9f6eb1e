// The encounter: a battle created by the player who meets an enemy, or joined by another player, filled from the game
// server's reply, after which the field shows the battle area.
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/time.h"
#include "engine/scene/routine.h"
#include "game/battle/engine/records/multi_play_battle_chara_data.h"
#include "game/battle/engine/records/multi_play_battle_data.h"
#include "game/battle/engine/records/multi_play_battle_member_data.h"
#include "game/core/rules/game_util.h"
#include "game/debug/debug_battle_start.h"
#include "game/field/game_field_manager.h"
#include "game/field/game_manager.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/messages/battle/battle_start.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_member_data.h"
#include "game/multiplayer/fieldsync/multi_play_inventory_info.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/inventory.h"
#include "game/tutorial/tutorial_battle.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/system_sound.h"

namespace {

constexpr int kBattleAccess = 2;
constexpr float kJoinFailedWait = 5.0f;
constexpr float kGuestActionTime = 10000.0f;
constexpr int kRckPerKind = 20;
// How long a join that the server took waits for the owner's enemies to reach this client's copy of the battle.
constexpr float kEnemiesPatience = 5.0f;

struct WaitRecord {
    bool bWait = true;
    bool bError = false;
    // The join was given up because the battle had ended, or was ending, by the time the server answered.
    bool bEnded = false;
    // A join that the server took while this client's copy of the battle had no enemies yet: the owner's record with
    // them comes after the server's start reply, and an offer can show before it.
    Ref<BattleJoinResponse> pending;
};

void ToBattleArea() {
    if (const Handle<Game_Manager> field = Game_Manager::GetInst()) field->SetAreaChangeReq(eAreaKind::BattleArea);
}

// The member of the local party that an entry of the reply names; an entry that names none is passed over.
Ref<MultiPlay_CharaMemberData> MemberOfEntry(const MultiPlay_CharaData& player, const BattlePlayerInfo& entry) {
    for (const auto& [slot, member] : player.MemberList)
        if (member->DF() == entry.DF) return member;
    Log::Problem(Format::Composite("The battle names a party member {0} that the party does not have", entry.DF));
    return nullptr;
}

void AddParticipantItems(MultiPlay_BattleData& battle, int charaID, const List<Ref<AIItemInfo>>& ai,
                         const List<Ref<ManualItemInfo>>& manual) {
    battle.SetItemDF(charaID, ai);
    battle.SetManualItemDF(charaID, manual);
}

void OnStartReply(Ref<MultiPlay_BattleData> battle, Ref<MultiPlay_CharaData> player, Ref<WaitRecord> wait,
                  const Ref<BattleStartResponse>& reply) {
    if (!reply || reply->ERR != 0 || !reply->API) {
        wait->bError = true;
        wait->bWait = false;
        return;
    }
    const BattleStart& start = *reply->API;
    for (int i = 0; i < start.PT.Count(); ++i) {
        const Ref<MultiPlay_CharaMemberData> member = MemberOfEntry(*player, *start.PT[i]);
        if (!member) continue;
        member->UpdateBattleChara(start.PT[i], reply, i, nullptr);
        const auto combatant = MakeRef<MultiPlay_BattleMemberData>(0, player->ID(), member->Index());
        if (battle->IsStrike()) combatant->SetActionTime(0);
        member->UpdateState(*combatant);
        battle->AddMember(combatant);
    }
    for (const Ref<BattleEnemyInfo>& info : start.ENM) {
        const auto enemy = MakeRef<MultiPlay_EnemyMemberData>(*info);
        battle->EnemyMemberList[enemy->Index()] = enemy;
        battle->AddMember(MakeRef<MultiPlay_BattleMemberData>(1, player->ID(), enemy->Index()));
    }
    AddParticipantItems(*battle, player->ID(), start.PT_AI, start.PT_ITEM);
    if (const Ref<MultiPlay_BattleCharaData> own = battle->GetBattleCharaDataFromID(player->ID())) {
        own->m_startResponse = reply->API;
        own->m_startCommon = reply;
    }
    PhotonView_MultiPlay::UpdateRckList(battle, player, reply->INV, start.PT_AI, start.PT_ITEM);
    wait->bWait = false;
}

void OnJoinReply(Ref<MultiPlay_BattleData> battle, Ref<MultiPlay_CharaData> player, Ref<WaitRecord> wait,
                 const Ref<BattleJoinResponse>& reply) {
    auto fail = [&] {
        wait->bError = true;
        wait->bWait = false;
    };
    if (!reply || reply->ERR != 0 || !reply->API) return fail();
    if (battle->EnemyMemberList.empty() && battle->IsActive() && !wait->pending) {
        wait->pending = reply;
        wait->bWait = false;
        return;
    }
    wait->pending = nullptr;
    bool enemyStands = false;
    for (const auto& [index, enemy] : battle->EnemyMemberList)
        if (enemy->HP() > 0) enemyStands = true;
    const Ref<MultiPlay_CharaData> owner = battle->OwnerCharaData();
    const Ref<MultiPlay_BattleCharaData> ownerChara = owner ? battle->GetBattleCharaDataFromID(owner->ID()) : nullptr;
    if (!enemyStands || battle->IsFinish() || (ownerChara && ownerChara->EscapeReserve())) {
        NetworkManager::BattleEscape(battle->EnemyNO(), List<int64_t>::Empty(), nullptr);
        wait->bEnded = true;
        return fail();
    }
    const BattleJoin& join = *reply->API;
    const auto chara = MakeRef<MultiPlay_BattleCharaData>(player->ID());
    chara->SetIsBurst(true);
    battle->CharaList[player->ID()] = chara;
    for (const Ref<BattlePlayerInfo>& entry : join.PT) {
        const Ref<MultiPlay_CharaMemberData> member = MemberOfEntry(*player, *entry);
        if (!member) continue;
        member->UpdateBattleChara(entry, reply, member->Index(), nullptr);
        const auto combatant = MakeRef<MultiPlay_BattleMemberData>(0, player->ID(), member->Index());
        combatant->SetIsBurst(true);
        combatant->SetActionTime(battle->MemberList.empty() ? 0.0f : kGuestActionTime);
        // The joining member waits no longer than the soonest of those already fighting.
        for (const auto& [key, other] : battle->MemberList)
            if (combatant->ActionWait() > other->ActionWait())
                combatant->SetActionTime(combatant->ActionSpeed() * other->ActionWait());
        member->UpdateState(*combatant);
        battle->AddMember(combatant);
    }
    AddParticipantItems(*battle, player->ID(), join.PT_AI, join.PT_ITEM);
    chara->m_joinResponse = reply->API;
    chara->m_startCommon = reply;
    PhotonView_MultiPlay::UpdateRckList(battle, player, reply->INV, join.PT_AI, join.PT_ITEM);
    wait->bWait = false;
}

// Fills the battle from the tutorial's canned data; false when that data cannot make one.
bool StartTutorialBattle(const Ref<MultiPlay_BattleData>& battle, const Ref<MultiPlay_CharaData>& player, int num) {
    TutorialBattle data;
    if (!data.Init(num)) return false;
    const BattleStart& start = *data.res;
    TutorialBattle::KeepParty(*player);
    for (int k = 0; k < start.PT.Count(); ++k) {
        const Ref<MultiPlay_CharaMemberData> member = player->MemberList.At(k);
        if (!member || !start.PT[k]) continue;
        member->UpdateBattleChara(start.PT[k], data.common, k, data.spec->PT.At(k));
        const auto combatant = MakeRef<MultiPlay_BattleMemberData>(0, player->ID(), member->Index());
        member->UpdateState(*combatant);
        battle->AddMember(combatant);
    }
    if (const Ref<MultiPlay_BattleCharaData> chara = battle->GetBattleCharaDataFromID(player->ID())) {
        chara->RckList.Clear();
        for (const Ref<InventoryInfo>& item : data.common->INV->RCK)
            if (item) chara->RckList[item->ID] = MakeRef<MultiPlay_InventoryInfo>(*item);
        // The canned start stands in for the server's reply: the item panels and the victory's rows read it.
        chara->m_startResponse = data.res;
        chara->m_startCommon = data.common;
    }
    for (const Ref<BattleEnemyInfo>& info : start.ENM) {
        const auto enemy = MakeRef<MultiPlay_EnemyMemberData>(*info);
        battle->EnemyMemberList[enemy->Index()] = enemy;
        battle->AddMember(MakeRef<MultiPlay_BattleMemberData>(1, player->ID(), enemy->Index()));
    }
    AddParticipantItems(*battle, player->ID(), start.PT_AI, start.PT_ITEM);
    TutorialBattle::SetRunning(num);
    return true;
}

}  // namespace

// The items a participant may use in the battle: of each kind its settings name, the 20 of lowest quality that are
// not locked, and everything it wears.
void PhotonView_MultiPlay::UpdateRckList(const Ref<MultiPlay_BattleData>& battleData,
                                         const Ref<MultiPlay_CharaData>& chara, const Ref<InventoryList>& inventory,
                                         const List<Ref<AIItemInfo>>& ai, const List<Ref<ManualItemInfo>>& manual) {
    if (!battleData || !chara) return;
    const Ref<MultiPlay_BattleCharaData> participant = battleData->GetBattleCharaDataFromID(chara->ID());
    if (!participant) return;
    participant->RckList = OrderedMap<int64_t, Ref<MultiPlay_InventoryInfo>>();
    if (!inventory) return;
    auto kinds = List<int>::Empty();
    for (const Ref<AIItemInfo>& entry : ai)
        if (entry && !kinds.Contains(entry->DF)) kinds.Add(entry->DF);
    for (const Ref<ManualItemInfo>& entry : manual)
        if (entry && !kinds.Contains(entry->DF)) kinds.Add(entry->DF);
    for (const int df : kinds)
        for (const Ref<MultiPlay_InventoryInfo>& item :
             GameUtil::GetLowQualityItemList(inventory->RCK, df, kRckPerKind))
            participant->RckList[item->ID()] = item;
    for (const Ref<InventoryInfo>& worn : inventory->EQU)
        if (worn) participant->RckList[worn->ID] = MakeRef<MultiPlay_InventoryInfo>(*worn);
}

void PhotonView_MultiPlay::Send_BattleEncountLocal(Ref<MultiPlay_CharaData> chara, int64_t enemyId, int enemyNo,
                                                   bool isStrike, bool localFlag) {
    if (!chara || GetBattleDataFromChara(chara)) return;
    const auto battle = MakeRef<MultiPlay_BattleData>(chara->ID());
    SyncData_MultiPlay::m_battleList[chara->ID()] = battle;
    if (SyncData_MultiPlay::m_leftBattle == chara->ID()) SyncData_MultiPlay::m_leftBattle = 0;
    battle->SetIsLocal(localFlag);
    battle->SetEnemyID(enemyId);
    battle->SetEnemyNO(enemyNo);
    battle->SetContinueLeft(3);
    // Every master draws the battle's turns from this seed; the game's source is seeded in play-throughs.
    battle->SetRandomSeed(static_cast<int64_t>(Random::Source().Bits() >> 1));
    if (isStrike && Tutorial::IsDone(eTutorial::Main12_QuestClear)) battle->SetIsStrike(true);
    const auto owner = MakeRef<MultiPlay_BattleCharaData>(chara->ID());
    owner->SetIsOwner(true);
    battle->CharaList[chara->ID()] = owner;
    Send_BattleData(chara->ID(), battle->ToDictionary(true), true, -1);
}

void PhotonView_MultiPlay::BattleEncountLocal(const Ref<MultiPlay_CharaData>& chara,
                                              const Ref<MultiPlay_EnemyData>& enemy, bool localFlag) {
    if (!chara || !enemy || GetBattleDataFromChara(chara)) return;
    if (enemy->IsAnyBoss()) SystemSound::Play(eSoundID::field_001);
    Send_BattleEncountLocal(chara, enemy->ID(), enemy->NO(), enemy->IsStrike(), localFlag);
}

Routine PhotonView_MultiPlay::Event_BattleEncount(Ref<MultiPlay_BattleData> battleData) {
    const Ref<MultiPlay_CharaData> player = CurrentCharaData();
    if (!battleData || !player) co_return;
    // Without a stage the battle area would stand empty for good: the enemy is left alone, as after a refused start.
    if (const Handle<Game_Field_Manager> field = Game_Field_Manager::GetInst(); field && !field->CanShowBattle()) {
        Log::Problem("The field has no battle stage, so no battle starts here");
        battleData->SetIsFinish(true);
        if (const Ref<MultiPlay_EnemyData> enemy = battleData->EnemyData()) enemy->SetIsDead(true);
        co_return;
    }
    // The scripted battles of the early tutorial take canned data instead of the server's, and so does the one
    // encounter after a developer's set-up asked for the dummy battle.
    int tutorial = TutorialBattle::Number();
    if (!tutorial && Debug_BattleStart::TakeDummyBattle()) tutorial = TutorialBattle::kDummyBattle;
    if (tutorial) {
        if (!StartTutorialBattle(battleData, player, tutorial)) {
            battleData->SetIsFinish(true);
            co_return;
        }
        ToBattleArea();
        co_return;
    }
    SetIsCharaUpdate(false);
    const auto wait = MakeRef<WaitRecord>();
    if (battleData->IsOwner()) {
        NetworkManager::BattleStart(battleData->EnemyNO(),
                                    Unowned([battleData, player, wait](Ref<BattleStartResponse> reply) {
                                        OnStartReply(battleData, player, wait, reply);
                                    }));
        co_await WaitUntil{[wait] { return !wait->bWait; }};
        SetIsCharaUpdate(true);
        if (wait->bError) {
            // The enemy is not met again at once, or the refused start would repeat every frame.
            battleData->SetIsFinish(true);
            if (const Ref<MultiPlay_EnemyData> enemy = battleData->EnemyData()) enemy->SetIsDead(true);
            co_return;
        }
    } else {
        const Ref<MultiPlay_CharaData> owner = battleData->OwnerCharaData();
        if (owner) owner->IsAccess[kBattleAccess] = true;
        NetworkManager::BattleJoin(owner ? owner->UserID() : 0,
                                   Unowned([battleData, player, wait](Ref<BattleJoinResponse> reply) {
                                       OnJoinReply(battleData, player, wait, reply);
                                   }));
        co_await WaitUntil{[wait] { return !wait->bWait; }};
        if (const Ref<BattleJoinResponse> reply = wait->pending) {
            const float since = Time::Unscaled();
            co_await WaitUntil{[battleData, since] {
                return !battleData->EnemyMemberList.empty() || !battleData->IsActive() ||
                       Time::Unscaled() - since > kEnemiesPatience;
            }};
            OnJoinReply(battleData, player, wait, reply);
        }
        if (owner) owner->IsAccess[kBattleAccess] = false;
        SetIsCharaUpdate(true);
        if (wait->bError) {
            player->JoiningBattle.reset();
            // A battle that ended while the join was on its way says so, as an offer answered too late does: the
            // player, who said yes, would otherwise stand in the field untold, and meet its own enemy where the
            // friend's battle stood once the wait is over, taking that battle for the friend's. A refusal comes
            // with the server's own word.
            if (wait->bEnded)
                player->TellBattleOver();
            else
                player->SetInvisibleTime(kJoinFailedWait);
            co_return;
        }
    }
    ToBattleArea();
}

Routine PhotonView_MultiPlay::BattleEncountLocal(int enemyId, int enemyNo, bool isStrike, bool isBoss, bool localFlag) {
    if (TutorialManager::IsExist() && TutorialManager::Instance()->IsExec()) co_await NextFrame{};
    const Ref<MultiPlay_CharaData> player = CurrentCharaData();
    if (!player || GetBattleDataFromChara(player)) co_return;
    if (isBoss) SystemSound::Play(eSoundID::field_001);
    Send_BattleEncountLocal(player, enemyId, enemyNo, isStrike, localFlag);
    // The avatar stands at once, as for an enemy met on the field.
    if (const Handle<Game_Chara_MA_Player> avatar = Game_Chara_MA_Player::GetInst()) {
        avatar->ForceAddPos(0);
        avatar->StopAutoMove();
        avatar->CancelTap();
    }
    co_await Event_BattleEncount(GetBattleDataFromChara(player));
}
