// A battle as a player meets it in the field: the encounter with the game server's start, the stage and its HUD, a
// reserved skill, a changed target and an item, the turns played to the result, and the way back to the field.
#include <gtest/gtest.h>

#include "engine/base/time.h"
#include "engine/rooms/room_client.h"
#include "engine/scene/scene_object.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_item.h"
#include "game/battle/engine/game_battle_area_multi_play.h"
#include "game/battle/engine/records/multi_play_battle_chara_data.h"
#include "game/battle/engine/records/multi_play_battle_data.h"
#include "game/battle/engine/records/multi_play_battle_member_data.h"
#include "game/battle/presentation/battle_result_manager.h"
#include "game/battle/presentation/game_ui_ba_manager.h"
#include "game/battle/presentation/hud/battle_item_manager.h"
#include "game/battle/presentation/hud/battle_skill_gauge_manager.h"
#include "game/battle/presentation/hud/battle_target_manager.h"
#include "game/core/state/game_state_manager.h"
#include "game/field/game_manager.h"
#include "game/items/item_kinds.h"
#include "game/messages/battle/battle_finish.h"
#include "game/messages/party/party_equipment.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_member_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/inventory.h"
#include "game/net/schema/make_chara_data.h"
#include "game/net/schema/party.h"
#include "game/party/party_chara_data.h"
#include "game/tutorial/tutorial_manager.h"
#include "play/player.h"

namespace {

using Step = Game_BattleArea_Base::eMainStep;

// The room keeps no record of the local party yet, so the battle's records are made here from the party the game
// holds, with plain strengths; the game server's start reply then names these members.
struct Strength {
    int hp = 900;
    int atk = 45;
    int def = 80;
};

Ref<MultiPlay_CharaData> LocalRecord(Strength strength = {}) {
    if (SyncData_MultiPlay::m_playerID <= 0) SyncData_MultiPlay::m_playerID = RoomClient::LocalActorNumber();
    Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    if (!own) {
        own = MakeRef<MultiPlay_CharaData>();
        own->SetID(SyncData_MultiPlay::m_playerID);
        SyncData_MultiPlay::m_charaList[own->ID()] = own;
    }
    own->SetName("プレイヤー");
    const List<Ref<PartyCharaData>>& party = GameStateManager::GetPartyCharaDataList();
    for (int i = 0; i < party.Count(); ++i) {
        const Ref<MakeCharaData> look = party[i]->makeCharaData;
        const auto member = MakeRef<MultiPlay_CharaMemberData>();
        member->SetIndex(i);
        member->SetDF(party[i]->DF());
        member->SetName(party[i]->Name());
        member->SetLevel(5);
        if (look) {
            member->SetCharaID(look->charaId);
            member->SetRaceKind(static_cast<int>(look->raceKind));
            member->SetBodyID(look->bodyId);
            member->SetHairID(look->hairId);
            member->SetHeadID(look->headId);
            member->SetEyeID(look->eyeId);
            member->SetWeaponID(look->weaponId);
            member->SetWeaponKind(static_cast<int>(look->weaponKind));
        }
        member->SetHPMax(strength.hp);
        member->SetHP(strength.hp);
        member->SetAtk(strength.atk);
        member->SetAtkOrigin(strength.atk);
        member->SetDef(strength.def);
        member->SetMagicDef(strength.def);
        member->SetDex(120);
        member->SetSkillAddition(10);
        member->SetActionSpeed(60 + i);
        member->SetActiveSkillID(0, 1001);
        member->SetActiveSkillID(1, 1003);
        own->MemberList[i] = member;
        if (i == 0) own->SetLeaderDF(look ? look->charaId : party[i]->DF());
    }
    return own;
}

Ref<MultiPlay_BattleData> Encounter(Player& player, Strength strength = {}) {
    const Ref<MultiPlay_CharaData> own = LocalRecord(strength);
    const Handle<PhotonView_MultiPlay> room = SceneObject::FindFirst<PhotonView_MultiPlay>();
    EXPECT_TRUE(room) << "the field has its room";
    PhotonView_MultiPlay::Send_BattleEncountLocal(own, 4001, 1, false, true);
    const Ref<MultiPlay_BattleData> battle = PhotonView_MultiPlay::GetBattleDataFromChara(own);
    room->StartRoutine(PhotonView_MultiPlay::Event_BattleEncount(battle));
    // The start reply gives the members their stats from the master tables; the plain strengths come back before
    // the first turn, so that the battle plays as this test means it to.
    player.WaitUntil([&] { return battle->MemberList.Count() > 0; }, "the start reply");
    for (const auto& [index, member] : own->MemberList) {
        member->SetHPMax(strength.hp);
        member->SetHP(strength.hp);
        member->SetAtk(strength.atk);
        member->SetAtkOrigin(strength.atk);
        member->SetMagicAtk(0);
        member->SetMagicAtkOrigin(0);
        member->SetDef(strength.def);
        member->SetMagicDef(strength.def);
        member->SetDex(120);
        member->SetEva(0);
        member->SetCritical(0);
        member->SetSkillAddition(10);
        member->SetActionSpeed(60 + index);
        member->SetItemAuto(false);
        for (int element = 1; element <= 6; ++element) member->SetElement(element, 0);
    }
    player.WaitUntil(
        [&] {
            return static_cast<bool>(Game_BattleArea_MultiPlay::GetInst()) &&
                   Game_BattleArea_MultiPlay::GetInst()->m_mainStep >= Step::Battle_Init;
        },
        "the battle's opening");
    return battle;
}

void EnterField(Player& player) {
    player.Do(R"(preference MapMulti 0
                 include steps/first_login.steps
                 tap "フィールドへ"
                 scene Field
                 seconds 4)");
    TutorialManager::Instance()->SetAllFlag(true);
}

void BackInTheField(Player& player) {
    player.WaitUntil([] { return Game_Manager::GetInst() && !Game_Manager::GetInst()->IsBattleNowOrWill(); },
                     "the way back to the field", 60);
}

// The welcome presents hold recovery items; one kind of them goes into the party's first hand slot.
int ChooseHandItem(Player& player) {
    player.Do(R"(preference MapMulti 0
                 include steps/first_login.steps
                 tap "プレゼント"
                 tap "一括"
                 tap "まとめて受け取る"
                 tap OK
                 tap Back_Btn
                 gone "プレゼントボックス")");
    int df = 0;
    for (const Ref<InventoryInfo>& item : GameStateManager::Instance()->Inventory()->RCK)
        if (const Ref<MasterItem> row = MasterData::Item->Find(item->DF); row && row->CATEG == ECategory::eRECOVERY)
            df = item->DF;
    EXPECT_GT(df, 0) << "the presents brought a recovery item";
    const auto items = MakeRef<PartyItemInfo>();
    items->MANU = MakeRef(PartyItemManualInfo{.LIM = 3, .LIST = {MakeRef(PartyItemData{.NO = 1, .DF = df})}});
    bool chosen = false;
    NetworkManager::PartyItemChoose(
        items, Unowned([&chosen](Ref<PartyItemChooseResponse> reply) { chosen = reply && reply->ERR == 0; }));
    player.WaitUntil([&] { return chosen; }, "the hand item's choice", 10);
    player.Do(R"(tap "フィールドへ"
                 scene Field
                 seconds 4)");
    TutorialManager::Instance()->SetAllFlag(true);
    return df;
}

int Carried(int df) {
    int count = 0;
    for (const Ref<InventoryInfo>& item : GameStateManager::Instance()->Inventory()->RCK)
        if (item->DF == df) ++count;
    return count;
}

TEST(BattleRoad, ASoloBattleFromTheLakesideToItsResultAndBackToTheField) {
    Player player;
    // A player past the first lessons: skills fill, items and the escape are offered.
    const int itemDF = ChooseHandItem(player);
    const int carried = Carried(itemDF);
    const Ref<MultiPlay_BattleData> battle = Encounter(player);
    ASSERT_TRUE(battle);
    player.Do(R"(wait "全力で行こう！"
                 seconds 3
                 shot battle_stage.png)");
    const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst();
    ASSERT_TRUE(hud);
    // Tactics that leave the skills to the player, so that the tap is the player's.
    player.Do(R"(tap "全力で行こう！"
                 seconds 1
                 shot battle_tactics.png
                 tap "スキル使わないで！"
                 seconds 1)");
    EXPECT_EQ(GameStateManager::Instance()->Strategy(), eStrategyKind::eSkillBan);
    player.WaitUntil([&] { return battle->BattleLogTurn() >= 2; }, "the second turn");
    const Ref<MultiPlay_BattleMemberData> leader = battle->GetMemberData(0, SyncData_MultiPlay::m_playerID, 0);
    ASSERT_TRUE(leader);
    player.WaitUntil([&] { return leader->SP0() >= 100 || battle->IsFinish(); }, "a full skill gauge", 90);
    if (!battle->IsFinish()) {
        player.Do(R"(shot battle_skill_full.png
                     tap Skill_Btn011 60)");
        player.WaitUntil([&] { return !battle->InterruptSkillList.empty(); }, "the skill's reservation", 5);
        player.Do("shot battle_reserved.png");
    }
    // The second enemy's button locks the party onto it.
    Handle<BattleTargetItem> second;
    for (const auto& [index, item] : hud->m_targetManager->Items())
        if (item->Member()->IsActive() && index != hud->m_targetManager->Items().Keys()[0]) second = item;
    if (!second)
        for (const auto& [index, item] : hud->m_targetManager->Items())
            if (item->Member()->IsActive()) second = item;
    if (second) {
        player.Do("tap " + second->Object()->Path() + " 60");
        EXPECT_EQ(battle->GetBattleCharaDataFromID(SyncData_MultiPlay::m_playerID)->LockOnMember(),
                  second->Member()->UniqueID());
        player.Do("shot battle_target.png");
    }
    const auto& items = hud->m_itemManager->Items();
    ASSERT_FALSE(items.empty()) << "the hand slot's item is offered";
    const Handle<BattleItemListItem> first = items.Values()[0];
    EXPECT_EQ(first->Count(), carried);
    player.Do("tap " + first->Object()->Path() + "/Fairy_Item_Btn 60");
    player.WaitUntil([&] { return !battle->InterruptItemList.empty(); }, "the item's reservation", 5);
    player.Do("shot battle_item.png");
    player.WaitUntil([&] { return battle->ItemCount() > 0 || battle->IsFinish(); }, "the item's use", 120);
    player.Do("shot battle_turns.png");
    player.WaitUntil([&] { return battle->IsFinish(); }, "the battle's end", 600);
    player.Do(R"(wait "戦闘を終える" 60
                 shot battle_result.png
                 tap "戦闘を終える")");
    const Ref<BattleFinish> finish = Game_BattleArea_MultiPlay::GetInst()->m_resultInfo;
    BackInTheField(player);
    // What the game server paid is what the player now holds: the item used, the levels of the result.
    EXPECT_EQ(Carried(itemDF), carried - 1) << "the used item has left the rucksack";
    ASSERT_TRUE(finish);
    for (const Ref<BattleResultCharaInfo>& row : finish->PT)
        for (const Ref<PartyCharaData>& member : GameStateManager::GetPartyCharaDataList())
            if (row->AF && member->m_memberData &&
                row->NO == GameStateManager::GetPartyCharaDataList().IndexOf(member) + 1)
                EXPECT_EQ(member->m_memberData->LV, row->AF->LV);
    player.Do(R"(seconds 3
                 gone "戦闘を終える"
                 wait "メニュー"
                 shot battle_back.png)");
    EXPECT_FALSE(Game_UI_BA_Manager::GetInst()->m_resultManager->Info()->Object()->IsActiveInHierarchy())
        << "the result goes with the battle";
}

TEST(BattleRoad, ALostBattleIsContinuedOnceForATicketAndThenGivenUp) {
    Player player;
    EnterField(player);
    const int tickets = GameStateManager::Instance()->ReviveTicket();
    ASSERT_GE(tickets, 1) << "a new player has revive tickets";
    // Tactics without skills, so that a party of no strength falls.
    GameStateManager::Instance()->SetStrategy(eStrategyKind::eSkillBan);
    const Ref<MultiPlay_BattleData> battle = Encounter(player, {.hp = 1, .atk = 0, .def = 0});
    player.Do(R"(wait "「復活用アイテム」でコンティニューしますか？" 300
                 shot battle_continue.png
                 tap はい)");
    player.WaitUntil([&] { return GameStateManager::Instance()->ReviveTicket() == tickets - 1; },
                     "the ticket's payment", 10);
    player.WaitUntil([&] { return battle->ContinueLeft() == 2; }, "the revive", 10);
    EXPECT_GT(battle->GetMemberData(0, SyncData_MultiPlay::m_playerID, 0)->HP(), 0) << "the party stands again";
    player.Do(R"(wait "「復活用アイテム」でコンティニューしますか？" 300
                 tap いいえ
                 wait "「10ジェム」でコンティニューしますか？"
                 tap いいえ
                 wait Retire
                 shot battle_give_up.png
                 tap はい)");
    BackInTheField(player);
    EXPECT_EQ(GameStateManager::Instance()->ReviveTicket(), tickets - 1) << "the give-up spends no ticket";
    EXPECT_FALSE(Game_UI_BA_Manager::GetInst()->Object()->IsActiveInHierarchy()) << "the battle's HUD goes with it";
    player.Do(R"(seconds 4
                 tap 0,0
                 seconds 2
                 shot battle_lost_back.png)");
    EXPECT_FALSE(Game_UI_BA_Manager::GetInst()->Object()->IsActiveInHierarchy()) << "and stays gone";
}

TEST(BattleRoad, AnEscapeOnceItsGaugeHasEmptiedLeavesTheBattle) {
    Player player;
    EnterField(player);
    GameStateManager::Instance()->SetStrategy(eStrategyKind::eSkillBan);
    const Ref<MultiPlay_BattleData> battle = Encounter(player, {.hp = 5000, .atk = 0, .def = 300});
    player.WaitUntil([&] { return battle->BattleLogTurn() >= 2; }, "the second turn", 60);
    player.StepSeconds(6);
    player.Do(R"(tap Battle_Btn00_Escape 60
                 shot battle_escape.png)");
    EXPECT_TRUE(battle->GetBattleCharaDataFromID(SyncData_MultiPlay::m_playerID)->EscapeReserve());
    BackInTheField(player);
    player.Do(R"(seconds 3
                 shot battle_escaped.png)");
}

}  // namespace
