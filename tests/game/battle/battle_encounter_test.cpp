#include <fmt/format.h>
#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "engine/base/json.h"
#include "engine/base/message_pack.h"
#include "engine/scene/scene_object.h"
#include "game/assets/master/master_chara.h"
#include "game/battle/engine/records/multi_play_battle_chara_data.h"
#include "game/core/state/game_state_manager.h"
#include "game/debug/debug_battle_start.h"
#include "game/messages/battle/battle_start.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_member_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/net/schema/make_chara_data.h"
#include "game/party/party_chara_data.h"
#include "game/tutorial/tutorial_battle.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/dialog_common.h"
#include "support/proxied_sandbox.h"

namespace {

class BattleEncounter : public BattleTest, protected ProxiedSandbox {
protected:
    BattleEncounter() {
        AddPlayer(1, 2);
        SyncData_MultiPlay::m_playerID = 1;
        room = SceneObject::Create("Room")->Add<PhotonView_MultiPlay>();
    }

    Ref<MultiPlay_BattleData> Encounter(const BattleStartResponse& reply) {
        m_proxy.Spoil("", FaultProxy::Answer(MessagePack::Encode(reply)));
        PhotonView_MultiPlay::Send_BattleEncountLocal(PhotonView_MultiPlay::CurrentCharaData(), 4001, 7, true, true);
        const Ref<MultiPlay_BattleData> battle = PhotonView_MultiPlay::GetBattleData(1);
        room->StartRoutine(PhotonView_MultiPlay::Event_BattleEncount(battle));
        for (int frame = 0; frame < 600 && battle->EnemyMemberList.empty() && !battle->IsFinish(); ++frame) Step();
        return battle;
    }

    static Routine Joined(Ref<MultiPlay_BattleData> battle, Ref<bool> done) {
        co_await PhotonView_MultiPlay::Event_BattleEncount(battle);
        *done = true;
    }

    Handle<PhotonView_MultiPlay> room;
};

// An encounter makes the player's battle with three continues, a first strike only once the quest lesson is done, and
// no second battle while the first runs.
TEST_F(BattleEncounter, AnEncounterMakesOneBattleWithThreeContinuesAndAStrikeOnlyAfterTheLessons) {
    TutorialManager::Instance()->SetFlag(eTutorial::Main12_QuestClear, false);
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    PhotonView_MultiPlay::Send_BattleEncountLocal(own, 4001, 7, true, true);
    const Ref<MultiPlay_BattleData> battle = PhotonView_MultiPlay::GetBattleData(1);
    ASSERT_TRUE(battle);
    EXPECT_EQ(battle->ContinueLeft(), 3);
    EXPECT_FALSE(battle->IsStrike()) << "before the quest lesson";
    EXPECT_TRUE(battle->IsLocal());
    EXPECT_EQ(battle->EnemyNO(), 7);
    PhotonView_MultiPlay::Send_BattleEncountLocal(own, 4002, 8, true, true);
    EXPECT_EQ(PhotonView_MultiPlay::GetBattleData(1), battle);
    EXPECT_EQ(battle->EnemyNO(), 7) << "the battle under way stays";

    SyncData_MultiPlay::m_battleList.Clear();
    TutorialManager::Instance()->SetFlag(eTutorial::Main12_QuestClear, true);
    PhotonView_MultiPlay::Send_BattleEncountLocal(own, 4001, 7, true, true);
    ASSERT_TRUE(PhotonView_MultiPlay::GetBattleData(1));
    EXPECT_TRUE(PhotonView_MultiPlay::GetBattleData(1)->IsStrike());
}

TEST_F(BattleEncounter, TheStartReplyFillsTheBattleAndAnUnknownMemberIsPassedOver) {
    BattleStart start;
    start.PT = {MakeRef<BattlePlayerInfo>(), MakeRef<BattlePlayerInfo>()};
    start.PT[0]->DF = 2;
    start.PT[1]->DF = 99;
    start.ENM = {MakeRef(BattleEnemyInfo{.NO = 0, .DF = 1, .LV = 5}),
                 MakeRef(BattleEnemyInfo{.NO = 1, .DF = 2, .LV = 6})};
    start.PT_AI = {MakeRef(AIItemInfo{.DF = 10490001})};
    const auto battle = Encounter({{.ERR = 0}, MakeRef(start)});
    ASSERT_FALSE(battle->IsFinish());
    EXPECT_EQ(battle->EnemyMemberList.Count(), 2);
    EXPECT_EQ(battle->MemberList.Count(), 3) << "two enemies and the one member the party has";
    const auto member = battle->GetMemberData(0, 1, 0);
    ASSERT_TRUE(member) << "the member of DF 2 takes index 0";
    EXPECT_EQ(member->ActionTime(), 0.0f) << "a first strike";
    EXPECT_EQ(battle->GetItemDF(1), (List<int>{10490001}));
    EXPECT_TRUE(battle->CharaList.At(1)->IsOwner());
    EXPECT_EQ(battle->EnemyNO(), 7);
}

TEST_F(BattleEncounter, ARefusedStartFinishesTheBattleAndLeavesThePlayerInTheField) {
    const auto battle = Encounter({{.ERR = 1}, nullptr});
    EXPECT_TRUE(battle->IsFinish());
    EXPECT_TRUE(battle->MemberList.empty());
    EXPECT_FALSE(PhotonView_MultiPlay::GetBattleDataFromCharaID(1, false)) << "a new encounter may follow";
}

TEST_F(BattleEncounter, TheFieldTutorialsFirstBattleTakesItsCannedDataWithoutAskingTheServer) {
    TutorialManager::Instance()->SetAllFlag(false);
    TutorialManager::Instance()->SetFlag(eTutorial::Main03_Pickup003, true);
    ASSERT_EQ(TutorialBattle::Number(), 1);
    const auto battle = Encounter({{.ERR = 1}, nullptr});
    ASSERT_FALSE(battle->IsFinish());
    EXPECT_EQ(battle->EnemyMemberList.Count(), 1);
    EXPECT_EQ(battle->MemberList.Count(), 3) << "one enemy and the two members that the party has";
    EXPECT_TRUE(battle->CharaList.At(1)->RckList.Contains(8)) << "the canned rucksack";
    EXPECT_EQ(TutorialBattle::Running(), 1);
    EXPECT_TRUE(m_proxy.Exchanges().empty());
    TutorialBattle::SetRunning(0);
}

// The player's second member is character 2, the canned party's second is character 3: for the battle the record is
// character 3 through and through.
TEST_F(BattleEncounter, ACannedMemberTakesTheIdOfTheCharacterItStandsInForUntilTheBattleIsLeft) {
    TutorialManager::Instance()->SetAllFlag(false);
    TutorialManager::Instance()->SetFlag(eTutorial::Main03_Pickup003, true);
    const Ref<MultiPlay_CharaMemberData> second = PartyMember(1, 1);
    ASSERT_EQ(second->DF(), 2);
    const auto battle = Encounter({{.ERR = 1}, nullptr});
    ASSERT_EQ(TutorialBattle::Running(), 1);
    TutorialBattle canned;
    ASSERT_TRUE(canned.Init(1));
    const int stoodInFor = canned.res->PT[1]->DF;
    ASSERT_NE(stoodInFor, 2);
    EXPECT_EQ(second->DF(), stoodInFor);
    EXPECT_EQ(second->Name(), MasterData::Chara->Load(stoodInFor)->NAME) << "the look is that character's too";
    TutorialBattle::RestoreParty();
    TutorialBattle::SetRunning(0);
    EXPECT_EQ(second->DF(), 2);
}

// The canned party stands in the player's member records for the battle only: leaving the stage gives back every
// value, the party slots' looks and what the battle added, and sends the change to the room.
TEST_F(BattleEncounter, TheCannedBattleLeavesThePlayersOwnMembersAsTheyWereOnceItIsLeft) {
    auto& party = GameStateManager::GetPartyCharaDataList();
    const auto ownLook = MakeRef<MakeCharaData>();
    ownLook->charaId = 2;
    ownLook->lv = 10;
    party = {MakeRef<PartyCharaData>(ownLook, nullptr), MakeRef<PartyCharaData>(MakeRef<MakeCharaData>(), nullptr)};
    const Ref<MultiPlay_CharaData> player = PhotonView_MultiPlay::CurrentCharaData();
    const Ref<MultiPlay_CharaMemberData> leader = player->MemberList.At(0);
    leader->UpdateIndex(0);
    leader->SetLevel(10);
    const ValueMap before = leader->Values();
    player->ClearUpdateSyncData();

    TutorialManager::Instance()->SetAllFlag(false);
    TutorialManager::Instance()->SetFlag(eTutorial::Main03_Pickup003, true);
    const auto battle = Encounter({{.ERR = 1}, nullptr});
    ASSERT_EQ(TutorialBattle::Running(), 1);
    EXPECT_EQ(leader->Level(), 1) << "the canned leader fights";
    EXPECT_NE(party[0]->makeCharaData, ownLook);
    EXPECT_NE(leader->GetActiveSkillID(0), 0);
    player->ClearUpdateSyncData();

    TutorialBattle::RestoreParty();
    TutorialBattle::SetRunning(0);
    EXPECT_EQ(leader->Level(), 10);
    EXPECT_EQ(party[0]->makeCharaData, ownLook);
    EXPECT_TRUE(leader->IsUpdateEquipment) << "the avatar takes its own look again";
    EXPECT_TRUE(leader->IsUpdateSyncData("LV")) << "the others see it too";
    for (const auto& [key, value] : before) EXPECT_EQ(leader->Values().At(key), value) << key;
    for (const auto& [key, value] : leader->Values())
        if (!before.Contains(key)) EXPECT_EQ(value.ToDouble().value_or(0), 0) << key << " came with the battle";
    // Once given back, nothing is given back again.
    leader->SetLevel(11);
    TutorialBattle::RestoreParty();
    EXPECT_EQ(leader->Level(), 11);
}

// A player who joins another's battle once its last enemy has fallen tells the server it escaped, with no items, and
// stays in the field; while an enemy stands the join goes through.
TEST_F(BattleEncounter, AJoinToABattleWhoseEnemiesHaveAllFallenIsGivenUp) {
    AddPlayer(2, 1);
    BattleJoin join{.ENM = List<Ref<BattleEnemyInfo>>::Empty(),
                    .PT = List<Ref<BattlePlayerInfo>>::Empty(),
                    .PT_HOST = List<Ref<BattlePlayerInfo>>::Empty(),
                    .PT_ITEM = List<Ref<ManualItemInfo>>::Empty(),
                    .PT_AI = List<Ref<AIItemInfo>>::Empty()};
    for (const auto& [hp, givenUp] : {std::pair{0, true}, std::pair{30, false}}) {
        const auto battle = MakeRef<MultiPlay_BattleData>(2);
        battle->SetEnemyNO(7);
        battle->EnemyMemberList[0] = MakeRef<MultiPlay_EnemyMemberData>(1, 0, 10);
        battle->EnemyMemberList[0]->SetHP(hp);
        const auto owner = MakeRef<MultiPlay_BattleCharaData>(2);
        owner->SetIsOwner(true);
        battle->CharaList[2] = owner;
        SyncData_MultiPlay::m_battleList[2] = battle;
        const std::size_t escapesBefore = m_proxy.Exchanges("battle/Escape").size();
        m_proxy.Spoil("", FaultProxy::Answer(MessagePack::Encode(BattleJoinResponse{{.ERR = 0}, MakeRef(join)})), 2);
        const Ref<bool> done = MakeRef(false);
        room->StartRoutine(Joined(battle, done));
        for (int frame = 0; frame < 600 && !*done; ++frame) Step();
        ASSERT_TRUE(*done);
        Step(30);
        const std::vector<FaultProxy::Exchange> escapes = m_proxy.Exchanges("battle/Escape");
        EXPECT_EQ(escapes.size() - escapesBefore, givenUp ? 1u : 0u) << "enemy hp " << hp;
        EXPECT_EQ(battle->CharaList.Contains(1), !givenUp) << "enemy hp " << hp;
        SyncData_MultiPlay::m_battleList.Remove(2);
    }
}

// A join to a battle whose owner asked to escape, or that still has no enemy a while after the server took it, is given
// up, tells the player that the battle has ended and keeps it from meeting enemies for five seconds; one that the
// server refuses keeps it as long, with the server's word alone; one that goes in brings the member that the reply
// names, bursting in, due no later than the soonest combatant on its own speed. Either way the owner's record is let go
// again.
TEST_F(BattleEncounter, AJoinWhileTheOwnerEscapesIsGivenUpAndAJoinerIsDueNoLaterThanTheSoonest) {
    AddPlayer(2, 1);
    BattleJoin join{.ENM = List<Ref<BattleEnemyInfo>>::Empty(),
                    .PT = {MakeRef<BattlePlayerInfo>()},
                    .PT_HOST = List<Ref<BattlePlayerInfo>>::Empty(),
                    .PT_ITEM = List<Ref<ManualItemInfo>>::Empty(),
                    .PT_AI = List<Ref<AIItemInfo>>::Empty()};
    join.PT[0]->DF = 2;
    struct Case {
        const char* what;
        bool escaping, enemy, givenUp;
        bool refused = false;
    };
    const Case cases[] = {{"the owner escapes", true, true, true},
                          {"no enemy at all", false, false, true},
                          {"the server refuses", false, true, true, true},
                          {"the owner fights on", false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool escaping = c.escaping;
        const auto battle = MakeRef<MultiPlay_BattleData>(2);
        battle->SetEnemyNO(7);
        SyncData_MultiPlay::m_battleList[2] = battle;
        if (c.enemy) {
            battle->EnemyMemberList[0] = MakeRef<MultiPlay_EnemyMemberData>(1, 0, 10);
            battle->AddMember(MakeRef<MultiPlay_BattleMemberData>(1, 2, 0));
        }
        const MultiPlay_BattleData::Member enemy = battle->GetMemberData(1, 2, 0);
        if (enemy) enemy->SetActionTime(120);
        const auto owner = MakeRef<MultiPlay_BattleCharaData>(2);
        owner->SetIsOwner(true);
        owner->SetEscapeReserve(escaping);
        battle->CharaList[2] = owner;
        const Ref<MultiPlay_CharaData> player = PhotonView_MultiPlay::CurrentCharaData();
        player->SetInvisibleTime(0);
        const std::size_t escapesBefore = m_proxy.Exchanges("battle/Escape").size();
        if (c.refused)
            m_proxy.Spoil("", FaultProxy::Answer(MessagePack::Encode(BattleJoinResponse{{.ERR = 1}, nullptr})));
        else
            m_proxy.Spoil("", FaultProxy::Answer(MessagePack::Encode(BattleJoinResponse{{.ERR = 0}, MakeRef(join)})),
                          2);
        const Ref<bool> done = MakeRef(false);
        room->StartRoutine(Joined(battle, done));
        EXPECT_TRUE(SyncData_MultiPlay::m_charaList.At(2)->IsAccess[2]) << "held while the join is asked";
        for (int frame = 0; frame < 600 && !*done; ++frame) Step();
        ASSERT_TRUE(*done);
        Step(30);
        EXPECT_FALSE(SyncData_MultiPlay::m_charaList.At(2)->IsAccess[2]);
        EXPECT_EQ(m_proxy.Exchanges("battle/Escape").size() - escapesBefore, c.givenUp && !c.refused ? 1u : 0u);
        EXPECT_FLOAT_EQ(player->InvisibleTime, c.givenUp ? 5.0f : 0.0f);
        const Handle<DialogCommon> notice = player->BattleOverNotice;
        EXPECT_EQ(static_cast<bool>(notice), c.givenUp && !c.refused) << "the notice that the battle has ended";
        if (notice) {
            Destroy(notice->Object());
            player->BattleOverNotice = nullptr;
        }
        const MultiPlay_BattleData::Member joined = battle->GetMemberData(0, 1, 1);  // DF 2 keeps its index
        EXPECT_EQ(static_cast<bool>(joined), !c.givenUp);
        if (joined && enemy) {
            EXPECT_TRUE(joined->IsBurst());
            EXPECT_NEAR(joined->ActionTime(), joined->ActionSpeed() * 120 / enemy->ActionSpeed(), 1e-2f);
            EXPECT_TRUE(battle->CharaList.At(1)->IsBurst());
        }
        SyncData_MultiPlay::m_battleList.Remove(2);
    }
}

// A friend who says yes at once can hear from the server before the owner's record with its enemies reaches it: the
// owner sends the record with them only after its own start reply, and the offer shows with the record before. The join
// waits for them and goes in as they come; a battle that ends first, or whose enemies never come, is given up as over.
TEST_F(BattleEncounter, AJoinThatTheServerTakesBeforeTheOwnersEnemiesHaveComeWaitsForThem) {
    AddPlayer(2, 1);
    BattleJoin join{.ENM = List<Ref<BattleEnemyInfo>>::Empty(),
                    .PT = {MakeRef<BattlePlayerInfo>()},
                    .PT_HOST = List<Ref<BattlePlayerInfo>>::Empty(),
                    .PT_ITEM = List<Ref<ManualItemInfo>>::Empty(),
                    .PT_AI = List<Ref<AIItemInfo>>::Empty()};
    join.PT[0]->DF = 2;
    enum class Then { EnemiesCome, BattleEnds, NothingComes };
    for (const auto& [then, joins] : {std::pair{Then::EnemiesCome, true}, std::pair{Then::BattleEnds, false},
                                      std::pair{Then::NothingComes, false}}) {
        SCOPED_TRACE(static_cast<int>(then));
        const auto battle = MakeRef<MultiPlay_BattleData>(2);
        battle->SetEnemyNO(7);
        SyncData_MultiPlay::m_battleList[2] = battle;
        const auto owner = MakeRef<MultiPlay_BattleCharaData>(2);
        owner->SetIsOwner(true);
        battle->CharaList[2] = owner;
        const Ref<MultiPlay_CharaData> player = PhotonView_MultiPlay::CurrentCharaData();
        player->SetInvisibleTime(0);
        const std::size_t escapesBefore = m_proxy.Exchanges("battle/Escape").size();
        const std::size_t asked = m_proxy.Exchanges().size();
        m_proxy.Spoil("", FaultProxy::Answer(MessagePack::Encode(BattleJoinResponse{{.ERR = 0}, MakeRef(join)})), 2);
        const Ref<bool> done = MakeRef(false);
        room->StartRoutine(Joined(battle, done));
        StepSeconds(1.5f);
        ASSERT_GT(m_proxy.Exchanges().size(), asked) << "the server has answered the join";
        EXPECT_FALSE(*done) << "the join waits for the owner's enemies";
        EXPECT_FALSE(static_cast<bool>(player->BattleOverNotice)) << "nobody said the battle was over";
        if (then == Then::EnemiesCome) {
            battle->EnemyMemberList[0] = MakeRef<MultiPlay_EnemyMemberData>(1, 0, 10);
            battle->AddMember(MakeRef<MultiPlay_BattleMemberData>(1, 2, 0));
        } else if (then == Then::BattleEnds) {
            battle->SetIsFinish(true);
        }
        ASSERT_TRUE(StepUntil([done] { return *done; }));
        Step(30);
        EXPECT_EQ(static_cast<bool>(battle->GetMemberData(0, 1, 1)), joins) << "the joiner's member";
        EXPECT_EQ(m_proxy.Exchanges("battle/Escape").size() - escapesBefore, joins ? 0u : 1u);
        EXPECT_EQ(static_cast<bool>(player->BattleOverNotice), !joins) << "the notice that the battle has ended";
        EXPECT_FALSE(SyncData_MultiPlay::m_charaList.At(2)->IsAccess[2]);
        if (const Handle<DialogCommon> notice = player->BattleOverNotice) {
            Destroy(notice->Object());
            player->BattleOverNotice = nullptr;
        }
        SyncData_MultiPlay::m_battleList.Remove(2);
    }
}

TEST_F(BattleEncounter, TheDeveloperSwitchCansOnlyTheNextEncounterAfterTheMainTutorial) {
    Debug_BattleStart::Instance()->m_dummyBattleFlag_2 = true;
    TutorialManager::Instance()->SetAllFlag(false);
    EXPECT_FALSE(Debug_BattleStart::TakeDummyBattle()) << "before the main tutorial's quest is cleared";
    EXPECT_TRUE(Debug_BattleStart::Instance()->m_dummyBattleFlag_2);

    TutorialManager::Instance()->SetFlag(eTutorial::Main12_QuestClear, true);
    ASSERT_EQ(TutorialBattle::Number(), 0);
    const auto battle = Encounter({{.ERR = 1}, nullptr});
    ASSERT_FALSE(battle->IsFinish()) << "the server, which refuses, was not asked";
    EXPECT_EQ(TutorialBattle::Running(), TutorialBattle::kDummyBattle);
    EXPECT_EQ(battle->EnemyMemberList.Count(), 1);
    EXPECT_TRUE(m_proxy.Exchanges().empty());
    EXPECT_FALSE(Debug_BattleStart::Instance()->m_dummyBattleFlag_2);
    EXPECT_FALSE(Debug_BattleStart::TakeDummyBattle()) << "the encounter after it asks the server again";
    TutorialBattle::SetRunning(0);
}

}  // namespace

#include "game/assets/master/master_skill.h"
#include "game/battle/engine/game_battle_area_multi_play.h"
#include "game/messages/battle/battle_finish.h"
#include "game/net/schema/inventory.h"

namespace {

// The stage's exchanges at the end of a battle, against replies scripted at the proxy.
class BattleClose : public BattleEncounter {
protected:
    BattleClose() {
        StartBattle({1});
        stage = SceneObject::Create("BattleArea")->Add<Game_BattleArea_MultiPlay>();
        stage->SetBattleData(m_battle);
    }

    // Runs the routine to its end, which a refused exchange must reach too.
    bool RunToEnd(Routine routine) {
        done = false;
        stage->StartRoutine(Finish(std::move(routine)));
        for (int frame = 0; frame < 600 && !done; ++frame) Step();
        return done;
    }

    Routine Finish(Routine routine) {
        co_await std::move(routine);
        done = true;
    }

    Handle<Game_BattleArea_MultiPlay> stage;
    bool done = false;
};

TEST_F(BattleClose, AFinishKeepsTheServersResultAndARefusalGivesAnEmptyOne) {
    BattleFinish finish;
    finish.EXP = 120;
    BattleFinishResponse reply{{.ERR = 0}, MakeRef(finish)};
    reply.INV_ADD = MakeRef<InventoryList>();
    m_proxy.Spoil("", FaultProxy::Answer(MessagePack::Encode(reply)));
    ASSERT_TRUE(RunToEnd(stage->ReqBattleFinish()));
    ASSERT_TRUE(stage->m_resultInfo);
    EXPECT_EQ(stage->m_resultInfo->EXP, 120);

    m_proxy.Spoil("", FaultProxy::Answer(MessagePack::Encode(BattleFinishResponse{{.ERR = 3}, nullptr})));
    ASSERT_TRUE(RunToEnd(stage->ReqBattleFinish()));
    ASSERT_TRUE(stage->m_resultInfo);
    EXPECT_EQ(stage->m_resultInfo->EXP, 0);
    EXPECT_TRUE(stage->m_getInventoryInfo);
}

TEST_F(BattleClose, TheDeveloperSwitchMakesEveryFinishTheCannedResultReportedToNoOne) {
    Debug_BattleStart::Instance()->m_dummyBattleFlag_3 = true;
    TutorialManager::Instance()->SetAllFlag(false);
    m_proxy.Spoil("", FaultProxy::Answer(MessagePack::Encode(BattleFinishResponse{{.ERR = 3}, nullptr})));
    ASSERT_TRUE(RunToEnd(stage->ReqBattleFinish()));
    EXPECT_EQ(m_proxy.Exchanges().size(), 1u) << "before the main tutorial's quest the server is asked";

    TutorialManager::Instance()->SetFlag(eTutorial::Main12_QuestClear, true);
    TutorialBattleResult canned;
    ASSERT_TRUE(canned.Init(TutorialBattle::kDummyBattle));
    for (int finish = 0; finish < 2; ++finish) {
        ASSERT_TRUE(RunToEnd(stage->ReqBattleFinish()));
        ASSERT_TRUE(stage->m_resultInfo);
        EXPECT_EQ(stage->m_resultInfo->EXP, canned.res->EXP);
        EXPECT_TRUE(stage->m_getInventoryInfo->RCK.empty());
    }
    EXPECT_EQ(m_proxy.Exchanges().size(), 1u) << "the canned finishes report nothing";
    EXPECT_TRUE(Debug_BattleStart::Instance()->m_dummyBattleFlag_3);
}

TEST_F(BattleClose, ARefusedEscapeStillLetsThePlayerLeave) {
    m_proxy.Spoil("", FaultProxy::Answer(MessagePack::Encode(ResponseDataCommon{.ERR = 4})));
    EXPECT_TRUE(RunToEnd(stage->ReqBattleEscape()));
}

// What the server is told of a battle's end: the finish names the enemies that fell, in their order, and the items
// used; an advent battle that the party lost or gave up names no enemy, and an escape names the items used too.
TEST_F(BattleClose, TheFinishAndTheEscapeNameTheItemsUsedAndALostAdventBattleNoEnemy) {
    const Ref<MultiPlay_BattleCharaData> own = m_battle->GetBattleCharaDataFromID(1);
    ASSERT_TRUE(own);
    own->killEnemyList = {3, 1};
    own->useItemList = {501, 4294967302};
    const auto sent = [&](const char* path) {
        const std::vector<FaultProxy::Exchange> exchanges = m_proxy.Exchanges(path);
        return exchanges.empty() ? Value() : MessagePack::Decode<Value>(exchanges.back().Request());
    };
    const std::string used = "[[501],[4294967302]]";
    // Only an advent battle leaves its enemies out, and only once it is lost.
    const struct {
        bool advent, givenUp, wiped;
        const char* killed;
    } cases[] = {
        {false, false, false, "[[3],[1]]"}, {false, true, true, "[[3],[1]]"}, {true, false, false, "[[3],[1]]"},
        {true, true, false, "[]"},          {true, false, true, "[]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.advent << c.givenUp << c.wiped);
        m_battle->IsAdventBattle = c.advent;
        m_battle->IsAdventBattleGiveup = c.givenUp;
        for (int member = 0; member < 2; ++member) PartyMember(1, member)->SetHP(c.wiped ? 0 : 100);
        m_battle->AdventBattleInit();
        m_proxy.Spoil("", FaultProxy::Answer(MessagePack::Encode(BattleFinishResponse{{.ERR = 3}, nullptr})));
        ASSERT_TRUE(RunToEnd(stage->ReqBattleFinish()));
        const Value body = sent("battle/Finish");
        ASSERT_EQ(body.AsList().Count(), 7);
        EXPECT_EQ(body.AsList()[0].ToInt(), m_battle->EnemyNO());
        EXPECT_EQ(Json::Write(body.AsList()[1]), c.killed);
        EXPECT_EQ(Json::Write(body.AsList()[2]), used);
    }

    m_proxy.Spoil("", FaultProxy::Answer(MessagePack::Encode(ResponseDataCommon{.ERR = 4})));
    ASSERT_TRUE(RunToEnd(stage->ReqBattleEscape()));
    EXPECT_EQ(Json::Write(sent("battle/Escape")), fmt::format("[{},{}]", m_battle->EnemyNO(), used));
}

// A player who came in late can be shown an enemy with more life than the master's turns left it, and the blow that
// fells it then leaves it standing on that screen. The finish names it all the same, after the falls that were played,
// as it names every enemy that stood when the stage came in and has fallen since; not one that had fallen before, nor
// one called in during the battle.
TEST_F(BattleClose, AFinishNamesEveryEnemyThatFellSinceTheStageCameInThoughItsFallWasNotPlayed) {
    StartBattle({1, 2, 1, 2});
    stage->SetBattleData(m_battle);
    Enemy(0)->SetHP(0);
    stage->Battle_Initialize();
    stage->SetCharacterObj();
    for (const int fallen : {3, 1, 2}) Enemy(fallen)->SetHP(0);
    Enemy(2)->SetIsAddEnemy(true);
    const Ref<MultiPlay_BattleCharaData> own = m_battle->GetBattleCharaDataFromID(1);
    ASSERT_TRUE(own);
    own->killEnemyList = {3};
    m_proxy.Spoil("", FaultProxy::Answer(MessagePack::Encode(BattleFinishResponse{{.ERR = 3}, nullptr})));
    ASSERT_TRUE(RunToEnd(stage->ReqBattleFinish()));
    const std::vector<FaultProxy::Exchange> exchanges = m_proxy.Exchanges("battle/Finish");
    ASSERT_EQ(exchanges.size(), 1u);
    const Value body = MessagePack::Decode<Value>(exchanges.back().Request());
    EXPECT_EQ(Json::Write(body.AsList()[1]), "[[3],[1]]");
}

// A finish names at most one treasure skill, the first whose draw wins, and a boss battle names none.
TEST_F(BattleClose, AFinishNamesOneTreasureSkillAndABossBattleNone) {
    SetTable(MasterData::Skill, R"([
        {id: 9501, effect: eTREASURE_ADD, effectValue: 1}, {id: 9502, effect: eTREASURE_ADD, effectValue: 1}])");
    PartyMember(1, 0)->SetPassiveSkillID(0, 9501);
    PartyMember(1, 1)->SetPassiveSkillID(0, 9502);
    const auto treasures = [&] {
        std::vector<int> skills;
        for (const Ref<BattleUseSkill>& used : stage->m_useSkillList)
            if (used->SKILLDF == 9501 || used->SKILLDF == 9502) skills.push_back(used->SKILLDF);
        return skills;
    };
    for (const bool boss : {false, true}) {
        m_battle->SetIsBoss(boss);
        m_proxy.Spoil("", FaultProxy::Answer(MessagePack::Encode(BattleFinishResponse{{.ERR = 3}, nullptr})));
        ASSERT_TRUE(RunToEnd(stage->ReqBattleFinish()));
        EXPECT_EQ(treasures(), boss ? std::vector<int>{} : std::vector<int>{9501}) << boss;
    }
}

}  // namespace
