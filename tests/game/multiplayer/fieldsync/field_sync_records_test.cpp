// The synced records of players, party members, field enemies and gimmicks: their counts, deltas, thresholds and the
// rules of their values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "engine/base/json.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_object.h"
#include "game/assets/master/master_chara.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_enemy.h"
#include "game/assets/master/master_item.h"
#include "game/assets/master/master_skill.h"
#include "game/assets/master/master_state.h"
#include "game/battle/engine/records/multi_play_battle_chara_data.h"
#include "game/battle/engine/records/multi_play_battle_data.h"
#include "game/battle/engine/records/multi_play_battle_member_data.h"
#include "game/core/state/game_state_manager.h"
#include "game/field/game_field_manager.h"
#include "game/field/game_manager.h"
#include "game/field/maps/game_rader_map_manager.h"
#include "game/field/population/game_enemy_base.h"
#include "game/field/population/spawner_data.h"
#include "game/messages/battle/battle_start.h"
#include "game/messages/explore/spots.h"
#include "game/multiplayer/fieldsync/game_chara_ma_multi_play.h"
#include "game/multiplayer/fieldsync/game_enemy_ma_multi_play.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_member_data.h"
#include "game/multiplayer/fieldsync/multi_play_field_effect_data.h"
#include "game/multiplayer/fieldsync/multi_play_inventory_info.h"
#include "game/multiplayer/room/multi_play_id_table.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/multiplayer/room/room_call_records.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/multiplayer/room/vorn_util.h"
#include "game/net/schema/inventory.h"
#include "game/net/schema/make_chara_data.h"
#include "game/net/schema/party.h"
#include "game/net/schema/stats.h"
#include "game/party/party_chara_data.h"
#include "game/tutorial/tutorial_manager.h"
#include "support/game_fixture.h"
#include "support/records.h"

namespace {

namespace Store = SyncData_MultiPlay;

class FieldSyncRecordsTest : public GameTest {
protected:
    FieldSyncRecordsTest() {
        SetTable(MasterData::AbnormalState, "[{id: 2, turn: 5}, {id: 3, turn: 3}, {id: 10, turn: 3}]");
    }
    ~FieldSyncRecordsTest() override {
        Store::Clear();
        Store::ClearMemberState();
    }

    static Ref<MultiPlay_CharaMemberData> Member(int index, int hp, int hpMax) {
        const auto member = MakeRef<MultiPlay_CharaMemberData>();
        member->SetIndex(index);
        member->SetDF(100 + index);
        member->SetHPMax(hpMax);
        member->SetHP(hp);
        return member;
    }
};

// A player who lost a claim waits for the winner's battle for five seconds at most: one that never comes stops no
// later encounter.
TEST_F(FieldSyncRecordsTest, AClaimLostToABattleThatNeverComesIsWaitedForFiveSeconds) {
    MultiPlay_CharaData own(1, 0);
    own.ClaimEnemyID = 40;
    own.OnBattleClaim(40, 2);
    EXPECT_TRUE(own.WaitForBattleClaim());
    StepSeconds(4);
    EXPECT_TRUE(own.WaitForBattleClaim());
    StepSeconds(2);
    EXPECT_FALSE(own.WaitForBattleClaim());
    EXPECT_EQ(own.ClaimLostTo, 0);
}

TEST_F(FieldSyncRecordsTest, APlayerRecordCountsItsKeysAndMembersUpToElevenAndSendsOnlyWhatChanged) {
    MultiPlay_CharaData chara(3, 20);
    for (int i = 0; i < 3; ++i) chara.MemberList[i] = Member(i, 50, 100);
    chara.ClearUpdateSyncData();
    chara.SetName("Ann");
    chara.SetFloorID(2);
    chara.SetDungeonID(1);
    chara.SetMotionID(1);
    chara.SetAreaKind(2);
    chara.SetLeaderDF(7);
    for (int i = 0; i < 3; ++i) chara.MemberList[i]->SetHP(40);
    EXPECT_EQ(chara.GetUpdateCount(), 9);
    for (const char* key : {"a", "b", "c", "d", "e"}) chara.SetData(key, 1);
    EXPECT_EQ(chara.GetUpdateCount(), 11) << "more than ten own changes count no members";

    chara.ClearUpdateSyncData();
    chara.MemberList[1]->SetHP(30);
    const ValueMap delta = chara.ToDictionary(true);
    ASSERT_EQ(delta.Count(), 1);
    const ValueMap& members = delta.At("Mem").AsMap();
    ASSERT_EQ(members.Count(), 1);
    EXPECT_EQ(Json::Parse(std::string(members.At("1").AsText()))->AsMap().At("HP").ToInt(), 30);

    // The other side builds the member it has not met, and keeps a large user id whole.
    chara.SetUserID(int64_t{3'000'000'000});
    MultiPlay_CharaData received(chara.ToDictionary(false));
    EXPECT_EQ(received.UserID(), int64_t{3'000'000'000});
    EXPECT_EQ(received.MemberList.Count(), 3);
    EXPECT_EQ(received.MemberList.At(1)->HP(), 30);
    EXPECT_EQ(received.RoomIndex(), 0) << "no room, no property";
    EXPECT_EQ(received.DispName(), "ブロックユーザー") << "before the friend list has come";
    const Handle<SceneObject> field = Spawn("{name: Field, Game_Manager: {}}");
    ASSERT_FALSE(field->Get<Game_Manager>()->IsGetFriendInfo());
    EXPECT_EQ(received.DispName(), "ブロックユーザー") << "in a field that has yet to ask for the friend list";
}

// What the bars and the enemies read of a player: its mark's colour by room index (the first outside the table), the
// leader's level, the party's average level cut to a whole number, and its HP rate, which counts only the first member
// until the battle lesson is done.
TEST_F(FieldSyncRecordsTest, APlayerShowsItsRoomIndexsMarkTheLeadersLevelAndItsPartysAverageAndHP) {
    Store::m_playerID = 3;
    MultiPlay_CharaData own(3, 20);
    const auto rgb = [](int r, int g, int b) { return Color{r / 255.0f, g / 255.0f, b / 255.0f, 1}; };
    for (const auto& [index, color] : std::vector<std::pair<int, Color>>{{0, rgb(255, 145, 74)},
                                                                         {1, rgb(255, 216, 0)},
                                                                         {2, rgb(155, 255, 74)},
                                                                         {3, rgb(74, 240, 255)},
                                                                         {4, rgb(255, 144, 238)},
                                                                         {5, rgb(255, 145, 74)},
                                                                         {7, rgb(255, 145, 74)},
                                                                         {-1, rgb(255, 145, 74)}}) {
        Store::m_roomIndex = index;
        EXPECT_EQ(own.MarkColor(), color) << "room index " << index;
    }

    EXPECT_EQ(own.Level(), 1) << "no leader yet";
    EXPECT_EQ(own.LevelAve(), 0);
    const int levels[] = {10, 11, 13};
    const int hps[][2] = {{30, 100}, {100, 100}, {0, 200}};
    for (int i = 0; i < 3; ++i) {
        own.MemberList[i] = Member(i, hps[i][0], hps[i][1]);
        own.MemberList[i]->SetCharaID(50 + i);
        own.MemberList[i]->SetLevel(levels[i]);
    }
    own.SetLeaderDF(51);
    EXPECT_EQ(own.Level(), 11);
    EXPECT_EQ(own.LevelAve(), 11) << "34 / 3";
    EXPECT_FLOAT_EQ(own.GetHPRate(), 0.3f) << "before the battle lesson, the first member alone";
    TutorialManager::Instance()->SetFlag(eTutorial::Main04_Battle011, true);
    EXPECT_FLOAT_EQ(own.GetHPRate(), 130.0f / 400.0f);

    // A new leader rebuilds its look once, on the sender as on the receiver; the others keep theirs.
    MultiPlay_CharaData received(own.ToDictionary(false));
    for (MultiPlay_CharaData* side : {&own, &received})
        for (const auto& [index, member] : side->MemberList) member->IsUpdateEquipment = false;
    own.SetLeaderDF(52);
    received.UpdateFromDictionary(own.ToDictionary(true));
    for (MultiPlay_CharaData* side : {&own, &received}) {
        EXPECT_TRUE(side->MemberList.At(2)->IsUpdateEquipment);
        EXPECT_FALSE(side->MemberList.At(1)->IsUpdateEquipment);
    }
}

// A record that left may go only once nothing works on it: no operation holds it and no battle, nor a battle's result,
// has it among its players.
TEST_F(FieldSyncRecordsTest, ALeftPlayersRecordGoesOnlyOnceNoOperationOrBattleHoldsIt) {
    const auto leaver = MakeRef<MultiPlay_CharaData>(5, 0);
    leaver->SetIsLeaving(true);
    Store::m_charaList[5] = leaver;
    EXPECT_TRUE(leaver->IsRemoveOK());
    leaver->IsAccess[static_cast<int>(MultiPlay_CharaData::eCharaAccess::Dungeon)] = true;
    EXPECT_FALSE(leaver->IsRemoveOK());
    leaver->IsAccess[static_cast<int>(MultiPlay_CharaData::eCharaAccess::Dungeon)] = false;

    const auto battle = MakeRef<MultiPlay_BattleData>(1);
    battle->CharaList[5] = MakeRef<MultiPlay_BattleCharaData>(5);
    battle->SetData("IRN", true);
    Store::m_battleList[1] = battle;
    EXPECT_FALSE(leaver->IsRemoveOK()) << "its battle still shows the result";
    battle->SetData("IRN", false);
    EXPECT_TRUE(leaver->IsRemoveOK());
}

TEST_F(FieldSyncRecordsTest, APartyOutsideItsIndicesOrAMemberThatIsNoRecordIsRefusedWhole) {
    MultiPlay_CharaData chara;
    ValueMap bad{{"NM", "Rogue"}, {"Mem", Value(ValueMap{{"9", R"({"HP":1})"}})}};
    EXPECT_THROW(chara.UpdateFromDictionary(bad), VORN::ConvertError);
    // So are the battle values that the master sends of this player's party: the member that fits stays as it was.
    chara.MemberList[0] = Member(0, 50, 100);
    for (const char* index : {"9", "-1"}) {
        ValueMap values{{"Mem", Value(ValueMap{{"0", R"({"HP":30})"}, {index, R"({"HP":1})"}})}};
        EXPECT_THROW(chara.UpdateBattleValuesFromDictionary(values), VORN::ConvertError) << index;
        EXPECT_EQ(chara.MemberList[0]->HP(), 50) << index;
    }
    ValueMap nan{{"PO", Value(ValueList{Value(std::nanf("")), Value(0.0f), Value(0.0f)})}};
    EXPECT_FALSE(VORN::VornUtil::IsSaneRecord(nan));
    ValueMap nested{{"Mem", Value(ValueMap{{"0", Value(ValueMap{})}})}};
    EXPECT_FALSE(VORN::VornUtil::IsSaneRecord(nested));
    EXPECT_TRUE(VORN::VornUtil::IsSaneRecord(MultiPlay_CharaData(2, 1).ToDictionary(false)));
}

// A member's index, by which the battle finds it, is a party index, and a record's date, a member's race and its weapon
// are of kinds that the game has: a record with one of them out of range is refused whole, before any of it is stored.
// An index other than the member's key is one: a battle start gives each member its place in the battle's list, which
// differs from its key once the party was reordered in the field.
TEST_F(FieldSyncRecordsTest, AMemberWithAnIndexOrAValueOutOfItsRangeIsRefusedWhole) {
    const struct {
        const char* what;
        const char* key;
        const char* member;
        const char* recordKey;
        int recordValue;
        bool taken;
    } cases[] = {
        {"a member under its own index", "1", R"({"IX":1,"LV":5,"RA":2,"WeK":12})", "DT", 31, true},
        {"a member that gives no index", "2", R"({"LV":5})", "DT", 0, true},
        {"an index beyond the party", "0", R"({"IX":99,"LV":5})", "DT", 1, false},
        {"its place in a reordered party", "1", R"({"IX":0,"LV":5})", "DT", 1, true},
        {"an index past the last", "0", R"({"IX":8,"LV":5})", "DT", 1, false},
        {"an index below the first", "0", R"({"IX":-1,"LV":5})", "DT", 1, false},
        {"an index beyond the party, as a text", "0", R"({"IX":"12","LV":5})", "DT", 1, false},
        {"a race that no look has", "0", R"({"IX":0,"RA":3})", "DT", 1, false},
        {"a weapon kind that no look has", "0", R"({"IX":0,"WeK":-1})", "DT", 1, false},
        {"a date before the month", "0", R"({"IX":0})", "DT", -50, false},
        {"a date past the month", "0", R"({"IX":0})", "DT", 9999, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MultiPlay_CharaData chara(2, 1);
        ValueMap record{{"FI", 7}, {c.recordKey, c.recordValue}, {"Mem", Value(ValueMap{{c.key, c.member}})}};
        if (c.taken) {
            ASSERT_NO_THROW(chara.UpdateFromDictionary(record));
            const Ref<MultiPlay_CharaMemberData> member = chara.MemberList.At(std::stoi(c.key));
            ASSERT_TRUE(member);
            EXPECT_EQ(member->Level(), 5);
            EXPECT_EQ(chara.Date(), c.recordValue);
        } else {
            EXPECT_THROW(chara.UpdateFromDictionary(record), VORN::ConvertError);
            EXPECT_EQ(chara.MemberList.Count(), 0) << "no member is stored";
            EXPECT_NE(chara.FloorID(), 7) << "nor the rest of the record";
            EXPECT_EQ(chara.Date(), 1);
        }
    }
}

// A new leader travels with the next delta and has its avatar's model rebuilt; the old leader's is left alone.
TEST_F(FieldSyncRecordsTest, ALeaderChangeMarksTheNewLeaderForARebuild) {
    const auto chara = MakeRef<MultiPlay_CharaData>(1, 0);
    for (int i = 0; i < 2; ++i) {
        chara->MemberList[i] = Member(i, 50, 100);
        chara->MemberList[i]->SetCharaID(100 + i);
        chara->MemberList[i]->IsUpdateEquipment = false;
    }
    chara->SetLeaderDF(100);
    chara->ClearUpdateSyncData();
    PhotonView_MultiPlay::CharaList()[1] = chara;
    PhotonView_MultiPlay::ChangeLeader(1, 101);
    EXPECT_EQ(chara->LeaderDF(), 101);
    EXPECT_TRUE(chara->MemberList[1]->IsUpdateEquipment);
    EXPECT_FALSE(chara->MemberList[0]->IsUpdateEquipment);
    EXPECT_TRUE(chara->ToDictionary(true).Contains("LD"));
    PhotonView_MultiPlay::ChangeLeader(2, 100);
    EXPECT_EQ(chara->LeaderDF(), 101) << "nobody under that number";
}

TEST_F(FieldSyncRecordsTest, PositionsMoveOnlyPastTheirThresholdAndAFirstRotationNearNoneIsNotMarked) {
    PhotonView_SyncData bag;
    bag.ClearUpdateSyncData();
    bag.SetData("P", Vec3(0));
    bag.ClearUpdateSyncData();
    bag.SetData("P", Vec3(0.03f, 0, 0));
    EXPECT_EQ(bag.GetVector3("P"), Vec3(0)) << "a squared step of 0.0009 is not stored";
    EXPECT_FALSE(bag.IsUpdateSyncData());
    bag.SetData("P", Vec3(0.05f, 0, 0));
    EXPECT_EQ(bag.GetVector3("P"), Vec3(0.05f, 0, 0));
    EXPECT_TRUE(bag.IsUpdateSyncData("P"));
    bag.SetData("R", Math::kNoRotation);
    EXPECT_FALSE(bag.IsUpdateSyncData("R"));
    EXPECT_EQ(bag.ToDictionary(false).At("R").AsList().Count(), 4);
}

TEST_F(FieldSyncRecordsTest, AMemberKeepsItsGaugesAndStatesAndHealsAsTheRulesSay) {
    MultiPlay_CharaMemberData member;
    member.SetSP0(150);
    EXPECT_EQ(member.SP0(), 100);
    member.SetSP0(-5);
    EXPECT_EQ(member.SP0(), 0);
    member.SetHPMax(100);
    for (const auto& [written, read] : {std::pair{150, 100}, {40, 40}}) {
        member.SetHP(written);
        member.SetHPBefore(written);
        EXPECT_EQ(std::pair(member.HP(), member.HPBefore()), std::pair(read, read)) << "never above the maximum";
    }
    // A battle's states come back to the field, but not petrification, which ends with the battle.
    constexpr int kStone = static_cast<int>(EAbnormalState::eSTONE);
    SetTable(MasterData::AbnormalState, fmt::format("[{{id: 2, turn: 5}}, {{id: {}, turn: 3}}]", kStone));
    MultiPlay_BattleMemberData fought;
    fought.SetState(2, 4);
    fought.SetState(kStone, 2);
    member.UpdateBattleCharaData(fought);
    EXPECT_EQ(member.GetState(2), 4);
    EXPECT_EQ(member.GetState(kStone), 0);
    SetTable(MasterData::AbnormalState, "[{id: 2, turn: 5}, {id: 3, turn: 3}, {id: 10, turn: 3}]");

    struct Heal {
        int hp, hpMax;
        float rate;
        int expected;
    };
    for (const Heal& c : {Heal{-3, 5, 0.5f, 2}, Heal{0, 7, 0.5f, 4}, Heal{7, 7, 0.5f, 7}, Heal{2, 10, 0, 2}}) {
        member.SetHPMax(c.hpMax);
        member.SetHP(c.hp);
        member.HealHP(c.rate);
        EXPECT_EQ(member.HP(), c.expected) << c.hp << "/" << c.hpMax << " by " << c.rate;
    }

    member.SetState(MultiPlay_CharaMemberData::kStateAll, 3);
    EXPECT_EQ(member.GetState(2), 3);
    EXPECT_EQ(member.GetState(10), 3);
    EXPECT_FALSE(member.HealState(List<int>::Empty()));
    EXPECT_TRUE(member.HealState(List<int>{2}));
    EXPECT_EQ(member.GetState(2), 0);
    member.SetState(MultiPlay_CharaMemberData::kStateAll, 0);
    EXPECT_FALSE(member.IsAnyState());

    // A peer's member keeps the same bounds, HP no higher than its maximum and the gauges within 0 to 100, and those of
    // what the game shows and fights with: no HP below none, and a level from 1 to the game's cap.
    GameStateManager::Instance()->iLEVEL_CAP = 80;
    for (const auto& [hp, hpMax, gauge, level, expectedHp, expectedMax, expectedGauge, expectedLevel] :
         {std::tuple{99'999, 10, 500.0, 5, 10, 10, 100.0f, 5},
          {-5000, 1, -3.0, 1'000'000'000, 0, 1, 0.0f, 80},
          {0, 0, 40.0, 0, 0, 0, 40.0f, 1},
          {-5, 10, 100.0, -7, 0, 10, 100.0f, 1},
          {7, -3, 0.0, 80, 0, 0, 0.0f, 80},
          {10, 10, 100.5, 5, 10, 10, 100.0f, 5}}) {
        MultiPlay_CharaMemberData peer;
        peer.UpdateFromDictionary(
            {{"HP", hp}, {"HPB", hp}, {"HPM", hpMax}, {"S0", gauge}, {"S1", gauge}, {"LV", level}});
        EXPECT_EQ(peer.HP(), expectedHp) << hp << "/" << hpMax;
        EXPECT_EQ(peer.HPBefore(), expectedHp) << hp << "/" << hpMax;
        EXPECT_EQ(peer.HPMax(), expectedMax) << hp << "/" << hpMax;
        EXPECT_EQ(peer.SP0(), expectedGauge) << gauge;
        EXPECT_EQ(peer.SP1(), expectedGauge) << gauge;
        EXPECT_EQ(peer.Level(), expectedLevel) << level;
    }

    EXPECT_TRUE(MultiPlay_CharaMemberData::GetIsUpdateEquipment({{"HI", 1}}));
    EXPECT_FALSE(MultiPlay_CharaMemberData::GetIsUpdateEquipment({{"HP", 1}}));
    member.UpdateAbnormalState = false;
    member.UpdateFromDictionary({{"SL3", 2}});
    EXPECT_TRUE(member.UpdateAbnormalState);
}

// The maximum is restored first, so that a saved HP above a fresh record's 10000 survives the change of stage.
// A member record takes the look of the party slot of its index, the first slot too, and none past the last.
TEST_F(FieldSyncRecordsTest, AMemberTakesTheLookOfItsPartySlot) {
    auto& party = GameStateManager::GetPartyCharaDataList();
    party = {MakeRef<PartyCharaData>(MakeRef<MakeCharaData>(), nullptr),
             MakeRef<PartyCharaData>(MakeRef<MakeCharaData>(), nullptr)};
    for (const int slot : {0, 1, 2}) {
        MultiPlay_CharaMemberData member;
        member.UpdateBattleChara(nullptr, nullptr, slot, nullptr);
        EXPECT_EQ(member.GetMakeCharaData(), slot < 2 ? party[slot]->makeCharaData : nullptr) << slot;
    }
    // A record made from a slot, as the room is sent the party, carries its character and the look that others draw.
    const auto look = MakeRef<MakeCharaData>();
    look->charaId = 3;
    look->hairId = 4;
    look->weaponId = 7;
    look->name = "ミラ";
    look->dispShield = true;
    auto knight = MakeRef<PartyMember>();
    knight->DF = 12;
    party[1] = MakeRef<PartyCharaData>(knight);
    party[1]->makeCharaData = look;
    const MultiPlay_CharaMemberData made(1, party[1]);
    EXPECT_EQ(made.Index(), 1);
    EXPECT_EQ(made.DF(), 12);
    EXPECT_EQ(made.CharaID(), 3);
    EXPECT_EQ(made.HairID(), 4);
    EXPECT_EQ(made.WeaponID(), 7);
    EXPECT_EQ(made.Name(), "ミラ");
    EXPECT_EQ(made.ShieldV(), 1) << "a shield shown, as a battle's film reads it";

    // A player's record finds a member by its own number, and none for a number that none has.
    MultiPlay_CharaData player(2, 0);
    player.MemberList[0] = MakeRef<MultiPlay_CharaMemberData>(0, party[0]);
    player.MemberList[1] = MakeRef<MultiPlay_CharaMemberData>(made);
    EXPECT_EQ(player.GetCharaMemberDataFromDF(12), player.MemberList[1]);
    EXPECT_FALSE(player.GetCharaMemberDataFromDF(99));
    party.Clear();
}

TEST_F(FieldSyncRecordsTest, AStageChangeRestoresHPMaxBeforeHPAndTheGaugesToTheHundredth) {
    MultiPlay_CharaMemberData before;
    before.SetDF(7);
    before.SetHPMax(15000);
    before.SetHP(12000);
    before.SetSP0(99.99f);
    before.SetSP1(0.009f);
    before.SetState(3, 2);
    before.SaveState();
    EXPECT_EQ(Store::GetMemberState(Store::eMemberSaveState::Skill0, 7), 9999);

    MultiPlay_CharaMemberData after;
    after.SetDF(7);
    after.SetHPMax(10000);
    after.SetHP(10000);
    after.SetState(2, 4);
    after.SetSP1(50);
    after.LoadState();
    EXPECT_EQ(after.HPMax(), 15000);
    EXPECT_EQ(after.HP(), 12000);
    EXPECT_FLOAT_EQ(after.SP0(), 99.99f);
    EXPECT_EQ(after.SP1(), 0) << "an empty gauge is restored as empty";
    EXPECT_EQ(after.GetState(3), 2);
    EXPECT_EQ(after.GetState(2), 4) << "a state saved as 0 does not clear one the record has";

    before.SetSP0(0);
    before.SaveState();
    after.SetSP0(50);
    after.LoadState();
    EXPECT_EQ(after.SP0(), 0);
}

// A battle start rebuilds the member from the server's entry: its skills replace every slot of the last build, however
// many that filled, and before the tutorial's quest is cleared the member takes the tutorial's fixed stats when the
// battle gives them and its own when it gives none.
TEST_F(FieldSyncRecordsTest, ABattleStartRebuildsTheMembersSkillsWholeAndTakesFixedStatsOnlyWhenGiven) {
    SetTable(MasterData::Skill,
             "[{id: 71, type: eACTIVESKILL}, {id: 72, type: ePASSIVESKILL}, {id: 73, type: eACTIVESKILL}]");
    SetTable(MasterData::Chara,
             "[{DF: 5, NAME: ノエル, SKILL: [{DF: 71}, {DF: 72}, {DF: 73}], "
             "SPEC: {HP: {G: 1, M: 400, R: 80, B: 200}, SATK: {G: 1, M: 100, R: 80, B: 20}}}]");
    TutorialManager::Instance()->SetFlag(eTutorial::Main12_QuestClear, false);
    const auto info = MakeRef<BattlePlayerInfo>();
    info->DF = 5;
    info->STT->LV = 10;
    const auto fixed = MakeRef<CharaSpec>();
    fixed->HP = 60;
    fixed->SATK = 20;

    MultiPlay_CharaMemberData member;
    for (int slot = 0; slot < 4; ++slot) member.SetActiveSkillID(slot, slot % 2 ? 71 : 73);
    member.UpdateBattleChara(info, nullptr, 0, nullptr);
    std::vector<int> active;
    for (const Ref<ActiveSkill>& skill : member.ActiveSkillList()) active.push_back(skill->id);
    EXPECT_EQ(active, (std::vector<int>{71, 73})) << "no skill of the last build reads on past the new ones";
    EXPECT_EQ(member.PassiveSkillList().Count(), 1);
    EXPECT_EQ(member.HPMax(), 225) << "its own stats at level 10";
    EXPECT_EQ(member.Atk(), 30);

    member.SetHP(100);
    member.UpdateBattleChara(info, nullptr, 0, fixed);
    EXPECT_EQ(std::tuple(member.HPMax(), member.HP(), member.HPBefore(), member.Atk()), std::tuple(60, 60, 60, 20))
        << "the tutorial's stats, at full life";
    TutorialManager::Instance()->SetFlag(eTutorial::Main12_QuestClear, true);
    member.UpdateBattleChara(info, nullptr, 0, fixed);
    EXPECT_EQ(std::tuple(member.HPMax(), member.HP(), member.Atk()), std::tuple(225, 60, 30))
        << "once the quest is cleared its own, with the life it had";
}

// The member's elements are those its weapon gives: fire, water, wind, earth, light and dark are elements 1 to 6.
TEST_F(FieldSyncRecordsTest, ABattleStartGivesTheMemberTheElementsOfWhatItWears) {
    SetTable(MasterData::Chara, "[{DF: 5, NAME: ノエル, SPEC: {HP: {G: 1, M: 400, R: 80, B: 200}}}]");
    SetTable(MasterData::Item,
             "[{DF: 20010001, CATEG: eWEAPON, EQU: {SATK: {G: 1, M: 50, R: 80, B: 10}}, "
             "ELM: {FIRE: 11, WATER: 12, WIND: 13, EARTH: 14, LIGHT: 15, DARK: -16}}]");
    TutorialManager::Instance()->SetFlag(eTutorial::Main12_QuestClear, true);
    const auto info = MakeRef<BattlePlayerInfo>();
    info->DF = 5;
    info->STT->LV = 10;
    info->EQU->WR = 77;
    const auto common = MakeRef<ResponseDataCommon>();
    common->INV = MakeRef<InventoryList>();
    common->INV->EQU.Add(MakeRef(InventoryInfo{.ID = 77, .DF = 20010001, .CATEG = 20, .QTY = 50}));

    MultiPlay_CharaMemberData member;
    member.UpdateBattleChara(info, common, 0, nullptr);
    std::vector<int> elements;
    for (int element = 1; element <= 6; ++element) elements.push_back(member.GetElement(element));
    EXPECT_EQ(elements, (std::vector<int>{11, 12, 13, 14, 15, -16}));
    EXPECT_EQ(member.GetElement(0), 0);
    EXPECT_EQ(member.GetElement(7), 0);
}

// Another player's item that reaches others heals this player's party only on the map, within two units of its user.
TEST_F(FieldSyncRecordsTest, AnotherPlayersItemReachesThePartyOnlyOnTheMapWithinTwoUnits) {
    namespace Store = SyncData_MultiPlay;
    const Handle<PhotonView_MultiPlay> room =
        Spawn("{name: Room, PhotonView_MultiPlay: {}}")->Get<PhotonView_MultiPlay>();
    const auto own = MakeRef<MultiPlay_CharaData>(1, 0);
    const auto user = MakeRef<MultiPlay_CharaData>(2, 0);
    Store::m_charaList[1] = own;
    Store::m_charaList[2] = user;
    Store::m_playerID = 1;
    constexpr int kMap = 0, kBattle = 1, kTown = 2;
    const struct {
        float distance;
        int area;
        bool others;
        int hp;
    } cases[] = {
        {2.0f, kMap, true, 60},    {2.5f, kMap, true, 50},  {1.0f, kMap, false, 50},
        {1.0f, kBattle, true, 50}, {1.0f, kTown, true, 50},
    };
    for (const auto& entry : cases) {
        own->MemberList[0] = Member(0, 50, 100);
        own->SetAreaKind(entry.area);
        own->SetPosition(Vec3(0));
        user->SetPosition(Vec3(entry.distance, 0, 0));
        room->Receive_CharaItemUse(VORN::VornUtil::GetMsgPack(RpcCharaItemUse{
                                       .charaID = 2, .healHpRate = {0.1f}, .range = 1, .others = entry.others}),
                                   2);
        EXPECT_EQ(own->MemberList[0]->HP(), entry.hp) << "case " << &entry - cases;
    }

    // The item of a player whose record has not come yet, or one that comes before this player's own record, is let
    // go: nobody's HP changes and the room goes on.
    const auto stranger = [&] {
        room->Receive_CharaItemUse(
            VORN::VornUtil::GetMsgPack(RpcCharaItemUse{.charaID = 3, .healHpRate = {0.5f}, .range = 1, .others = true}),
            3);
    };
    own->MemberList[0] = Member(0, 50, 100);
    own->SetAreaKind(kMap);
    EXPECT_NO_THROW(stranger());
    EXPECT_EQ(own->MemberList[0]->HP(), 50);
    Store::m_charaList.Remove(1);
    EXPECT_NO_THROW(room->Receive_CharaItemUse(
        VORN::VornUtil::GetMsgPack(RpcCharaItemUse{.charaID = 2, .healHpRate = {0.5f}, .range = 1, .others = true}),
        2));
    Store::Clear();
}

TEST_F(FieldSyncRecordsTest, TheWeakestMemberIsHealedFirstAndACureSpendsRatesOnlyOnTheCured) {
    MultiPlay_CharaData chara(1, 0);
    chara.MemberList[0] = Member(0, 80, 100);
    chara.MemberList[1] = Member(1, 20, 100);
    chara.MemberList[2] = Member(2, 60, 100);
    PhotonView_MultiPlay::MemberHeal(chara, List<float>{0.5f}, List<int>::Empty(), 0, 0);
    EXPECT_EQ(chara.MemberList[1]->HP(), 70);
    EXPECT_EQ(chara.MemberList[0]->HP(), 80);
    EXPECT_EQ(chara.MemberList[2]->HP(), 60);

    // Now 80, 70, 60: only the highest is poisoned; the second rate stays unspent.
    chara.MemberList[0]->SetState(2, 3);
    PhotonView_MultiPlay::MemberHeal(chara, List<float>{0.1f, 0.1f}, List<int>{2}, 1, 0);
    EXPECT_EQ(chara.MemberList[0]->HP(), 90);
    EXPECT_EQ(chara.MemberList[0]->GetState(2), 0);
    EXPECT_EQ(chara.MemberList[1]->HP(), 70);
    EXPECT_EQ(chara.MemberList[2]->HP(), 60);

    // Each cured member takes the next rate not yet spent, in order, the weakest first; once both rates are spent the
    // cure stops, and the strongest keeps its poison.
    chara.MemberList[0] = Member(0, 80, 100);
    chara.MemberList[1] = Member(1, 20, 100);
    chara.MemberList[2] = Member(2, 50, 100);
    for (const auto& [index, member] : chara.MemberList) member->SetState(2, 3);
    PhotonView_MultiPlay::MemberHeal(chara, List<float>{0.1f, 0.3f}, List<int>{2}, 1, 0);
    EXPECT_EQ(chara.MemberList[1]->HP(), 30) << "the weakest takes the first rate";
    EXPECT_EQ(chara.MemberList[2]->HP(), 80) << "the next takes the second";
    EXPECT_EQ(chara.MemberList[0]->HP(), 80);
    EXPECT_EQ(chara.MemberList[0]->GetState(2), 3);
    chara.MemberList[0] = Member(0, 80, 100);
    chara.MemberList[1] = Member(1, 70, 100);
    chara.MemberList[2] = Member(2, 60, 100);

    // A cure without rates reaches the weakest member alone and heals nobody.
    for (const auto& [index, member] : chara.MemberList) member->SetState(2, 3);
    PhotonView_MultiPlay::MemberHeal(chara, List<float>::Empty(), List<int>{2}, 1, 0);
    EXPECT_EQ(chara.MemberList[2]->GetState(2), 0) << "the weakest, at 60";
    EXPECT_EQ(chara.MemberList[0]->GetState(2), 3);
    EXPECT_EQ(chara.MemberList[1]->GetState(2), 3);
    EXPECT_EQ(chara.MemberList[2]->HP(), 60);

    // A heal of one takes the listed states from the member it heals alone.
    chara.MemberList[2]->SetState(2, 3);
    PhotonView_MultiPlay::MemberHeal(chara, List<float>{0.1f}, List<int>{2}, 0, 0);
    EXPECT_EQ(chara.MemberList[2]->HP(), 70);
    EXPECT_EQ(chara.MemberList[2]->GetState(2), 0);
    EXPECT_EQ(chara.MemberList[1]->GetState(2), 3);

    PhotonView_MultiPlay::MemberHeal(chara, List<float>{100}, List<int>{MultiPlay_CharaMemberData::kStateAll}, 0, 1);
    for (const auto& [index, member] : chara.MemberList) {
        EXPECT_EQ(member->HP(), 100);
        EXPECT_EQ(member->GetState(2), 0) << "the inn takes every state";
    }
}

// The weakest come first by their exact share of HP, also where shares lie within a hundredth of each other; equal
// shares keep the party's order.
TEST_F(FieldSyncRecordsTest, HealsReachTheWeakestEvenAmongNearlyEqualMembers) {
    struct Case {
        const char* what;
        List<int> hp;  // of 1000
        List<float> rates;
        List<int> healed;
    };
    const Case cases[] = {
        {"within a hundredth, weakest last", {505, 500, 495}, {0.1f}, {2}},
        {"within a hundredth, two rates", {500, 495, 505, 200}, {0.1f, 0.1f}, {3, 1}},
        {"equal shares", {400, 400, 900}, {0.1f}, {0}},
        {"equal and near", {300, 301, 300, 299, 302}, {0.1f, 0.1f, 0.1f}, {3, 0, 2}},
    };
    for (const Case& c : cases) {
        MultiPlay_CharaData chara(1, 0);
        for (int i = 0; i < c.hp.Count(); ++i) chara.MemberList[i] = Member(i, c.hp[i], 1000);
        PhotonView_MultiPlay::MemberHeal(chara, c.rates, List<int>::Empty(), 0, 0);
        List<int> healed;
        for (int i = 0; i < c.hp.Count(); ++i)
            if (chara.MemberList[i]->HP() != c.hp[i]) healed.Add(i);
        healed.Sort();
        List<int> expected = c.healed;
        expected.Sort();
        EXPECT_EQ(healed, expected) << c.what;
    }
}

TEST_F(FieldSyncRecordsTest, AnEnemyReadsItsSpawnRowAndItsSpotAndItsIdTakesNoDate) {
    EXPECT_EQ(MultiPlay_IDTable::CreateId(12, 0, 3, 5), 1203);
    EXPECT_EQ(MultiPlay_IDTable::CreateId(12, 7, 3, 9), 7 * 100000 + 12 * 100 + 3);
    SpawnerData row;
    row.pos = 4;
    row.makePos = {1, 0, 2};
    row.optionData = "0/0/4/0/0/1/0/0/0/1/2";
    EnemySpot spot;
    spot.NO = 12;
    spot.DF = 5;
    spot.LV = 3;
    spot.OC_00 = 1;
    spot.OC_22 = 1;
    MultiPlay_EnemyData enemy(spot, row, 0, 3, 20);
    EXPECT_EQ(enemy.AIType(), static_cast<int>(eFEnemyAIType::Wander));
    EXPECT_TRUE(enemy.IsLocal());
    EXPECT_TRUE(enemy.IsFake()) << "fake kind 0 is a grass wall";
    EXPECT_FALSE(enemy.IsRandom());
    EXPECT_TRUE(enemy.IsSpawnerBoss());
    EXPECT_EQ(enemy.AuraSize(), 2);
    EXPECT_EQ(enemy.MoveTime(), 2049);
    EXPECT_EQ(enemy.Position(), Vec3(1, 0, 2));
    for (const char* option : {"0/0/0/0/0/0/-1", "0/0/0/0/0/0/1", "x"}) {
        row.optionData = option;
        enemy.UpdateSpawnerData(row, false);
        EXPECT_FALSE(enemy.IsFake()) << option;
    }
    // A random point's chance is written in percent.
    row.optionData = "0/0/0/0/0/0/-1/1/25";
    enemy.UpdateSpawnerData(row, false);
    EXPECT_TRUE(enemy.IsRandom());
    EXPECT_FLOAT_EQ(enemy.RandomPer(), 0.25f);
}

TEST_F(FieldSyncRecordsTest, AFollowedEnemyGlidesByHalfItsSquaredGapAndNeverPastItsTarget) {
    struct Gap {
        float gap, moved;
    };
    for (const Gap& c :
         {Gap{1, 0.5f}, Gap{0.5f, 0.125f}, Gap{0.05f, 0.00125f}, Gap{0.005f, 0.005f}, Gap{2, 2}, Gap{3, 3}}) {
        const Vec3 to = Game_Enemy_MA_MultiPlay::GlideStep(Vec3(0), Vec3(c.gap, 0, 0));
        EXPECT_FLOAT_EQ(to.x, c.moved) << "a gap of " << c.gap;
    }
}

TEST_F(FieldSyncRecordsTest, AnotherPlayersAvatarJumpsOnAWarpOrASwitchAndSnapsWhenStill) {
    bool warp = true;
    auto glide = Game_Chara_MA_MultiPlay::GlideStep(Vec3(0), Vec3(0), Vec3(3, 0, 0), 0.1f, 0, warp, false);
    EXPECT_EQ(glide.position, Vec3(3, 0, 0));
    EXPECT_FALSE(warp) << "the warp is spent";
    glide = Game_Chara_MA_MultiPlay::GlideStep(Vec3(0), Vec3(0), Vec3(3, 0, 0), 0.1f, 0, warp, false);
    EXPECT_FLOAT_EQ(glide.position.x, 0.3f);
    EXPECT_FLOAT_EQ(glide.speed, 0.1f) << "a glide shows a walk";
    glide = Game_Chara_MA_MultiPlay::GlideStep(Vec3(0), Vec3(0), Vec3(3, 0, 0), 0.1f, 0, warp, true);
    EXPECT_EQ(glide.position, Vec3(3, 0, 0));
    // The record stands still and the avatar is close: it snaps with no walk.
    glide = Game_Chara_MA_MultiPlay::GlideStep(Vec3(0.002f, 0, 0), Vec3(0), Vec3(0), 0.1f, 2, warp, false);
    EXPECT_EQ(glide.position, Vec3(0));
    EXPECT_EQ(glide.speed, 0);
}

// Another player's mark on the radar stands at the player in the near image of its room index; beyond the radar's rim
// it stands on the rim in the far image, and with the whole map open at the player again.
TEST_F(FieldSyncRecordsTest, APlayerBeyondTheRadarsRimIsMarkedOnTheRimInTheFarImage) {
    Spawn("{name: Radar, Game_RaderMap_Manager: {}}");
    const Handle<Game_Chara_MA_MultiPlay> avatar =
        Spawn("{use: Game/Chara/Chara_MA_MultiPlay}")->Get<Game_Chara_MA_MultiPlay>();
    ASSERT_TRUE(avatar);
    avatar->InitChara(false);
    const Handle<SceneObject> marker = avatar->Object()->FindChild("RaderMarker");
    ASSERT_TRUE(marker);
    const auto image = [&] {
        return marker->Get<Game_RaderMap_Marker>()->m_mainRenderer->OwnMaterial()->GetTexture("_MainTex");
    };
    const auto path = [](int index, const char* far) {
        return Game_RaderMap_Marker::GetTexPath(Game_RaderMap_Marker::eMarkerKind::Player, index) + far;
    };
    MultiPlay_CharaData data(2, 0);
    const auto standAt = [&](Vec3 at) {
        data.WarpSwitch = true;
        data.SetPosition(at);
        avatar->UpdateInfo(data);
        avatar->UpdateNPC(data);
    };
    standAt({3, 0, 4});
    EXPECT_NEAR(marker->Position().x, 3, 0.01f);
    EXPECT_NEAR(marker->Position().y, 2, 0.01f) << "another player's mark stands two above";
    EXPECT_EQ(image(), Resources::Load<Texture>(path(0, "")));
    standAt({10, 0, 0});
    EXPECT_NEAR(marker->Position().x, Game_Chara_MA_MultiPlay::kRadarRim, 0.01f) << "on the rim";
    EXPECT_NEAR(marker->Position().z, 0, 0.01f);
    EXPECT_NEAR(Math::ToEuler(marker->Rotation()).y, 90, 0.1f) << "turned towards the player, east of the centre";
    ASSERT_TRUE(Resources::Load<Texture>(path(0, "_far")));
    EXPECT_EQ(image(), Resources::Load<Texture>(path(0, "_far")));
    Game_RaderMap_Manager::SetAllMap(true);
    standAt({10, 0, 0.5f});
    EXPECT_NEAR(marker->Position().x, 10, 0.01f) << "the whole map shows the player where it stands";
    EXPECT_EQ(image(), Resources::Load<Texture>(path(0, "")));
    avatar->InitChara(true);
    standAt({10, 0, 0.5f});
    EXPECT_NEAR(marker->Position().y, 4, 0.01f) << "the own mark stands four above";
    // Four players have four marks; an index past them changes nothing.
    avatar->SetRoomIndex(1);
    EXPECT_EQ(image(), Resources::Load<Texture>(path(1, "")));
    avatar->SetRoomIndex(4);
    EXPECT_EQ(image(), Resources::Load<Texture>(path(1, "")));
}

// No avatar shows in the town's map; another player's hides in a battle, on a boat and while it warps, the own one
// only in the town's map.
TEST_F(FieldSyncRecordsTest, AnAvatarHidesInTheTownsMapAndAnothersInABattleOnABoatOrWarping) {
    Store::m_playerID = 1;
    const auto battle = MakeRef<MultiPlay_BattleData>(7);
    battle->CharaList[7] = MakeRef<MultiPlay_BattleCharaData>(7);
    Store::m_battleList[7] = battle;
    Store::m_charaList[7] = MakeRef<MultiPlay_CharaData>(7, 0);
    constexpr int kMap = static_cast<int>(eAreaKind::MapArea);
    constexpr int kTown = static_cast<int>(eAreaKind::TownMap);
    struct Case {
        int id, area;
        bool boat, warp, sw, shown;
    };
    const Case cases[] = {
        {1, kMap, false, false, false, true},   {1, kTown, false, false, false, false},
        {1, kMap, true, true, true, true},      {2, kMap, false, false, false, true},
        {2, kTown, false, false, false, false}, {2, kMap, true, false, false, false},
        {2, kMap, false, true, false, false},   {2, kMap, false, false, true, false},
        {7, kMap, false, false, false, false},
    };
    for (const Case& c : cases) {
        MultiPlay_CharaData chara(c.id, 0);
        chara.SetAreaKind(c.area);
        chara.SetIsOnBoat(c.boat);
        chara.WarpFlag = c.warp;
        chara.WarpSwitch = c.sw;
        EXPECT_EQ(chara.IsDisp(), c.shown)
            << c.id << " area " << c.area << " boat " << c.boat << " warp " << c.warp << " switch " << c.sw;
    }
    // A player on another floor has no avatar here, and a warp it had is over.
    Store::m_charaList[1] = MakeRef<MultiPlay_CharaData>(1, 0);
    const auto away = MakeRef<MultiPlay_CharaData>(2, 0);
    away->SetDungeonID(5);
    away->SetFloorID(2);
    away->WarpFlag = true;
    away->UpdateChara();
    EXPECT_FALSE(away->WarpFlag);
}

// An avatar made for a player already turned some way, as one who comes back meets the others, stands as upright as
// one made facing north, and faces the way its record says: turned after its body was set up, it leant sideways by the
// body's slant towards the camera and faced twice as far round.
TEST_F(FieldSyncRecordsTest, AnAvatarMadeForATurnedPlayerStandsUprightFacingItsWay) {
    Store::m_playerID = 1;
    Store::m_charaList[1] = MakeRef<MultiPlay_CharaData>(1, 0);
    Spawn("{name: Field}")->Add<Game_Field_Manager>()->Initialize();
    const auto avatarOf = [](int id, float facing) {
        const auto record = MakeRef<MultiPlay_CharaData>(id, 0);
        Store::m_charaList[id] = record;
        record->SetUserID(100 + id);
        record->SetPosition(Vec3(id, 0, -2));
        record->SetRotationY(facing);
        const Ref<MultiPlay_CharaMemberData> leader = Member(0, 10, 10);
        record->MemberList[0] = leader;
        record->SetLeaderDF(leader->CharaID());
        record->UpdateChara();
        EXPECT_TRUE(record->CharaMA);
        return record->CharaMA;
    };
    const Handle<Game_Chara_MA_MultiPlay> north = avatarOf(2, 0);
    ASSERT_TRUE(north && north->Object()->FindChild("ModelRootX"));
    const Vec3 upright = north->Object()->FindChild("ModelRootX")->Rotation() * Math::kUp;
    int id = 3;
    for (const float facing : {90.0f, -90.0f, 180.0f, 35.0f}) {
        SCOPED_TRACE(facing);
        const Handle<Game_Chara_MA_MultiPlay> avatar = avatarOf(id++, facing);
        ASSERT_TRUE(avatar && avatar->Object()->FindChild("ModelRootX"));
        const Vec3 up = avatar->Object()->FindChild("ModelRootX")->Rotation() * Math::kUp;
        EXPECT_LT(glm::distance(up, upright), 1e-4f) << up.x << " " << up.y << " " << up.z;
        const Vec3 forward = avatar->GetModelRoot()->Rotation() * Math::kForward;
        const float radians = glm::radians(facing);
        EXPECT_NEAR(glm::dot(glm::normalize(Vec2(forward.x, forward.z)), Vec2(std::sin(radians), std::cos(radians))), 1,
                    1e-4f);
    }
}

// A warp word that comes while the record stands still waits for its next move: the avatar glides on to where the
// record stands, and jumps only once the record moves again.
TEST_F(FieldSyncRecordsTest, AWarpTakesEffectAtTheRecordsNextMoveNotWhileItStands) {
    const Handle<Game_Chara_MA_MultiPlay> avatar =
        Spawn("{use: Game/Chara/Chara_MA_MultiPlay}")->Get<Game_Chara_MA_MultiPlay>();
    ASSERT_TRUE(avatar);
    avatar->InitChara(false);
    Step();
    MultiPlay_CharaData data(2, 0);
    data.SetPosition({3, 0, 0});
    avatar->UpdateNPC(data);
    const float first = avatar->Object()->Position().x;
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 3) << "a glide";
    data.WarpFlag = true;
    avatar->UpdateNPC(data);
    EXPECT_LT(avatar->Object()->Position().x, 3) << "the record stood still: still a glide";
    EXPECT_TRUE(data.WarpFlag) << "kept for the next move";
    data.SetPosition({6, 0, 0});
    avatar->UpdateNPC(data);
    EXPECT_FLOAT_EQ(avatar->Object()->Position().x, 6);
    EXPECT_FALSE(data.WarpFlag);
}

TEST_F(FieldSyncRecordsTest, AnEffectFollowsOnePlayerByKindAndIsDroppedThirtySecondsAfterItsRemoval) {
    EXPECT_EQ(MultiPlay_FieldEffectData::GetIndex_LinkChara(2, 5), 1048576 + 2 * 1024 + 5);
    Store::m_playerID = 1;
    PhotonView_MultiPlay::CharaList()[3] = MakeRef<MultiPlay_CharaData>(3, 0);
    MultiPlay_FieldEffectData effect(MultiPlay_FieldEffectData::GetIndex_LinkChara(3, 5), 5);
    effect.CreateCharaEffect(3, Vec3(0));
    effect.RemoveEffect();
    const double removed = effect.DestroyTime;
    EXPECT_FALSE(effect.IsRemoveOK(removed + 29));
    EXPECT_TRUE(effect.IsRemoveOK(removed + 30.5));
    PhotonView_MultiPlay::CharaList()[3]->SetIsLeaving(true);
    EXPECT_TRUE(effect.IsRemoveOK(removed)) << "a leaver's effect goes at once";
}

// The carrier's client decides: an own effect whose object is gone is marked removed for every client. Another
// player's effect goes when that flag arrives, for good, and when its player leaves the area, after which it is tried
// again every frame until the player is back.
TEST_F(FieldSyncRecordsTest, AnEffectEndsByItsCarriersWordAndIsTriedAgainWhileItsPlayerIsAway) {
    Store::m_playerID = 1;
    PhotonView_MultiPlay::CharaList()[1] = MakeRef<MultiPlay_CharaData>(1, 0);
    const auto other = MakeRef<MultiPlay_CharaData>(3, 0);
    PhotonView_MultiPlay::CharaList()[3] = other;

    MultiPlay_FieldEffectData own(MultiPlay_FieldEffectData::GetIndex_LinkChara(1, 5), 5);
    own.CreateCharaEffect(1, Vec3(0));
    EXPECT_FALSE(own.RemoveFlag());
    own.UpdateEffect();
    EXPECT_TRUE(own.RemoveFlag()) << "its object is gone: removed everywhere";

    const auto shown = [&](MultiPlay_FieldEffectData& effect) {
        effect.CreateCharaEffect(3, Vec3(0));
        effect.Obj = SceneObject::Create("Fx");
    };
    MultiPlay_FieldEffectData flagged(MultiPlay_FieldEffectData::GetIndex_LinkChara(3, 5), 5);
    shown(flagged);
    flagged.UpdateEffect();
    EXPECT_TRUE(flagged.IsExist()) << "followed while its player stands here";
    flagged.SetRemoveFlag(true);
    flagged.UpdateEffect();
    EXPECT_FALSE(flagged.IsExist());
    EXPECT_TRUE(flagged.IsDestroyed);
    flagged.UpdateEffect();
    EXPECT_FALSE(flagged.IsCreated) << "a removed effect is not made again";

    MultiPlay_FieldEffectData away(MultiPlay_FieldEffectData::GetIndex_LinkChara(3, 6), 6);
    shown(away);
    other->SetDungeonID(4);
    other->SetFloorID(2);
    away.UpdateEffect();
    EXPECT_FALSE(away.IsExist()) << "its player went to another floor";
    EXPECT_FALSE(away.RemoveFlag()) << "only the carrier ends it for everyone";
    for (int frame = 0; frame < 3; ++frame) {
        away.UpdateEffect();
        EXPECT_TRUE(away.IsCreated) << "tried again at frame " << frame;
        EXPECT_FALSE(away.IsExist());
    }
}

// A shown enemy is touched within its hit radius, measured as a distance and not as its square.
TEST_F(FieldSyncRecordsTest, AnEnemyIsTouchedWithinItsHitRadius) {
    SetTable(MasterData::Enemy, "[{DF: 4, fHitRadius: 2}]");
    MultiPlay_EnemyData enemy(ValueMap{{"DF", 4}, {"IDR", true}, {"IL", true}});
    enemy.SetPosition(Vec3(10, 0, 10));
    MultiPlay_CharaData player(1, 0);
    for (const auto [gap, touched] : {std::pair(1.9f, true), std::pair(2.0f, true), std::pair(2.1f, false)}) {
        player.SetPosition(Vec3(10 + gap, 0, 10));
        enemy.InitBattleDataTemp();
        EXPECT_EQ(enemy.IsEncount(player), touched) << "at " << gap;
    }
    player.SetPosition(Vec3(11, 0, 10));
    enemy.SetIsDead(true);
    EXPECT_FALSE(enemy.IsEncount(player)) << "a beaten enemy";

    // A point of random battles rolls once as the player comes within half a unit, and not again until the player has
    // left and come back: one that never fails its roll starts no second battle while the player stands there.
    MultiPlay_EnemyData point(ValueMap{{"DF", 4}, {"IR", true}, {"RP", 1.0f}});
    point.SetPosition(Vec3(10, 0, 10));
    for (const auto [gap, met] : {std::pair(0.4f, true), std::pair(0.3f, false), std::pair(0.1f, false),
                                  std::pair(0.6f, false), std::pair(0.45f, true), std::pair(0.2f, false)}) {
        player.SetPosition(Vec3(10 + gap, 0, 10));
        point.InitBattleDataTemp();
        EXPECT_EQ(point.IsEncount(player), met) << "at " << gap;
    }
}

// Once the tutorial's quest is cleared, an enemy of a battle start takes the master row's stats at its level, its boss
// flags, skill bonus and skills, and ignores the entry's stats; a copy that joins the battle is built from the master
// row alone, without the boss flags, skill bonus or drop. Skills fill the slots of their kind, up to the row's first
// empty entry.
TEST_F(FieldSyncRecordsTest, AnEnemyOfTheStartIsTheBossAndAJoiningCopyIsNot) {
    SetTable(MasterData::Skill,
             "[{id: 71, type: eACTIVESKILL}, {id: 72, type: ePASSIVESKILL}, {id: 73, type: eACTIVESKILL}]");
    SetTable(
        MasterData::Enemy,
        "[{DF: 4, strName: ぷるりん大王, bBoss: 1, sParam: {NAME: ぷるりん大王, SKILL: [{DF: 72}, {DF: 99}, {DF: 71}, "
        "{DF: 0}, {DF: 73}], SPEC: {HP: {G: 1, M: 400, R: 80, B: 20}, SADD: {G: 1, M: 40, R: 80, B: 25}}}}]");
    TutorialManager::Instance()->SetFlag(eTutorial::Main12_QuestClear, true);
    const auto given = MakeRef<CharaSpec>();
    given->HP = 999;
    given->SATK = 300;
    const MultiPlay_EnemyMemberData start(BattleEnemyInfo{.NO = 1, .DF = 4, .LV = 5, .DR = 3, .SPEC = given});
    EXPECT_TRUE(start.IsBoss());
    EXPECT_EQ(start.HPMax(), MasterData::Enemy->Find(4)->GetParam(5)->HP) << "the entry's stats are ignored";
    EXPECT_EQ(start.Atk(), 0);
    EXPECT_EQ(start.SkillAddition(), MasterData::Enemy->Find(4)->GetParam(5)->SADD);
    EXPECT_GT(start.SkillAddition(), 0);
    EXPECT_EQ(start.DropItem(), 3.0f);
    MultiPlay_EnemyMemberData copy(4, 2, 5);
    EXPECT_FALSE(copy.IsBoss()) << "a copy of a boss";
    EXPECT_FALSE(copy.ToDictionary(false).Contains("SAD")) << "no skill bonus";
    EXPECT_EQ(copy.DropItem(), 0.0f);
    EXPECT_EQ(copy.HP(), start.HP());
    for (MultiPlay_EnemyMemberData* enemy : {const_cast<MultiPlay_EnemyMemberData*>(&start), &copy}) {
        EXPECT_EQ(enemy->GetPassiveSkillID(0), 72);
        EXPECT_EQ(enemy->GetActiveSkillID(0), 71) << "an unknown skill is passed over";
        EXPECT_EQ(enemy->GetActiveSkillID(1), 0) << "the row ends at its first empty entry";
        EXPECT_EQ(enemy->ActiveSkillList().Count(), 1);
    }
}

// An enemy's gauges stop at a hundred and have no floor, its HP and the HP before a change stop at its maximum, and a
// composite skill fills one passive slot for each of its parts.
TEST_F(FieldSyncRecordsTest, AnEnemysGaugesStopAtAHundredItsHPAtItsMaximumAndACompositeFillsSlotsByItsParts) {
    SetTable(MasterData::Skill,
             "[{id: 72, type: ePASSIVESKILL}, {id: 80, type: ePASSIVESKILL, effect: eCOMPOSITE, "
             "combSkillList: [{id: 81}, {id: 82}]}]");
    SetTable(MasterData::Enemy, "[{DF: 4, strName: ぷるりん, sParam: {NAME: ぷるりん, SKILL: [{DF: 80}, {DF: 72}]}}]");
    MultiPlay_EnemyMemberData enemy(4, 1, 5);
    EXPECT_EQ(std::tuple(enemy.GetPassiveSkillID(0), enemy.GetPassiveSkillID(1), enemy.GetPassiveSkillID(2)),
              std::tuple(81, 82, 72));
    for (const auto& [written, read] : {std::pair{150.0f, 100.0f}, {-20.0f, -20.0f}, {55.5f, 55.5f}}) {
        enemy.SetSP(3, written);
        EXPECT_FLOAT_EQ(enemy.GetSP(3), read) << written;
    }
    enemy.SetHPMax(300);
    for (const auto& [written, read] : {std::pair{500, 300}, {120, 120}}) {
        enemy.SetHP(written);
        enemy.SetHPBefore(written);
        EXPECT_EQ(std::pair(enemy.HP(), enemy.HPBefore()), std::pair(read, read)) << written;
    }
}

// Until the tutorial's quest is cleared, an enemy of a battle start fights with every stat of the entry, has no
// skills and is never a boss; its elements, kind and drop are still the master row's and the entry's.
TEST_F(FieldSyncRecordsTest, BeforeTheTutorialsEndAnEnemyTakesTheEntrysStatsWithoutSkillsOrBoss) {
    SetTable(MasterData::Skill, "[{id: 71, type: eACTIVESKILL}, {id: 72, type: ePASSIVESKILL}]");
    SetTable(MasterData::Enemy,
             "[{DF: 4, strName: ぷるりん大王, bBoss: 2, eKind: 31, iCategory: 2, sParam: {NAME: ぷるりん大王, "
             "MDL: Enemy/Jelly_King, ELM: {WATER: 30, FIRE: -30}, SKILL: [{DF: 72}, {DF: 71}], "
             "SPEC: {HP: {G: 1, M: 400, R: 80, B: 20}, SATK: {G: 1, M: 280, R: 80, B: 14}}}}]");
    TutorialManager::Instance()->SetFlag(eTutorial::Main12_QuestClear, false);
    const auto spec = MakeRef<CharaSpec>();
    spec->HP = 80;
    spec->SATK = 24;
    spec->SDEF = 10;
    spec->MATK = 11;
    spec->MDEF = 12;
    spec->SPD = 35;
    spec->SDA = 95;
    spec->DDG = 3;
    spec->QTH = 4;
    spec->SADD = 20;
    MultiPlay_EnemyMemberData enemy(BattleEnemyInfo{.NO = 2, .DF = 4, .LV = 2, .DR = 1, .SPEC = spec});
    const std::pair<const char*, int> expected[] = {{"HPM", 80},  {"HP", 80},  {"HPB", 80},  {"At", 24},  {"AtO", 24},
                                                    {"Df", 10},   {"MAt", 11}, {"MAtO", 11}, {"MDf", 12}, {"DEX", 95},
                                                    {"EVA", 3},   {"CRI", 4},  {"Asp", 35},  {"SAD", 20}, {"EL2", 30},
                                                    {"EL1", -30}, {"IDX", 2},  {"LV", 2},    {"ENK", 31}, {"ENS", 2}};
    const ValueMap values = enemy.ToDictionary(false);
    for (const auto& [key, value] : expected) EXPECT_EQ(values.At(key).ToInt().value_or(-1), value) << key;
    EXPECT_FALSE(enemy.IsBoss());
    EXPECT_FALSE(enemy.IsAdventBattle());
    EXPECT_FALSE(values.Contains("Bos")) << "the boss flags stay absent";
    EXPECT_EQ(enemy.GetActiveSkillID(0), 0);
    EXPECT_EQ(enemy.GetPassiveSkillID(0), 0);
    EXPECT_EQ(enemy.DropItem(), 1.0f);
    EXPECT_EQ(std::string(enemy.ModelPath()), "Enemy/Jelly_King");
}

// A participant's battle items: of each kind its automatic or manual settings name, the twenty of lowest quality that
// are not locked, and everything it wears, locked or not; a reply without an inventory leaves it none.
TEST_F(FieldSyncRecordsTest, AParticipantTakesTheTwentyWorstUnlockedOfEachSetKindAndAllItWears) {
    std::string rck = "{RCK: [{ID: 100, DF: 9, QTY: 0, HLD: 1}, {ID: 201, DF: 8, QTY: 5}, {ID: 300, DF: 7}";
    for (int qty = 25; qty >= 1; --qty)
        rck += ", {ID: " + std::to_string(qty) + ", DF: 9, QTY: " + std::to_string(qty) + "}";
    rck += "], EQU: [{ID: 500, DF: 1234, HLD: 1}]}";
    const Ref<InventoryList> inventory = Record<InventoryList>(rck);
    const auto battle = MakeRef<MultiPlay_BattleData>(1);
    battle->CharaList[1] = MakeRef<MultiPlay_BattleCharaData>(1);
    const auto chara = MakeRef<MultiPlay_CharaData>(1, 0);
    const List<Ref<AIItemInfo>> ai = {MakeRef(AIItemInfo{.DF = 9})};
    const List<Ref<ManualItemInfo>> manual = {MakeRef(ManualItemInfo{.NO = 0, .DF = 8}),
                                              MakeRef(ManualItemInfo{.NO = 1, .DF = 9})};
    const auto ids = [&] {
        std::vector<int64_t> got;
        for (const auto& [id, item] : battle->CharaList[1]->RckList) got.push_back(id);
        std::ranges::sort(got);
        return got;
    };
    PhotonView_MultiPlay::UpdateRckList(battle, chara, inventory, ai, manual);
    std::vector<int64_t> expected;
    for (int64_t id = 1; id <= 20; ++id) expected.push_back(id);
    expected.insert(expected.end(), {201, 500});
    EXPECT_EQ(ids(), expected);
    EXPECT_EQ(battle->CharaList[1]->RckList.At(500)->DF(), 1234);
    PhotonView_MultiPlay::UpdateRckList(battle, chara, nullptr, ai, manual);
    EXPECT_TRUE(ids().empty()) << "a reply without an inventory";
}

}  // namespace
