#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "game/assets/master/master_enemy.h"
#include "game/assets/master/master_skill.h"
#include "game/assets/master/master_state.h"
#include "game/battle/engine/records/multi_play_battle_chara_data.h"
#include "game/battle/presentation/battle_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_member_data.h"
#include "game/multiplayer/fieldsync/multi_play_inventory_info.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "support/records.h"

namespace {

constexpr uint64_t kSeed = 20240401;

// Four players with one member each against five enemies. The room's master is the second player, so that the owner's
// wait for staged models does not apply to the client that computes the turns.
class HeadlessBattle : public BattleTest {
protected:
    void SetUpBattle() {
        SyncData_MultiPlay::m_charaList.Clear();
        SyncData_MultiPlay::m_battleList.Clear();
        for (int id = 1; id <= 4; ++id) AddPlayer(id, 1, {.hp = 900, .atk = 260, .def = 50, .speed = 40 + 5 * id});
        StartBattle({1, 2, 1, 2, 1}, 8);
        SyncData_MultiPlay::m_playerID = 2;
    }

    std::string Play(int maxTurns) {
        BattleTurnBuilder builder(kSeed);
        return PlayToEnd(builder, maxTurns);
    }
};

TEST_F(HeadlessBattle, FourAgainstFivePlaysToAVictoryTheSameWayTwice) {
    SetUpBattle();
    const std::string first = Play(300);
    ASSERT_TRUE(m_battle->IsFinish()) << first.substr(first.size() > 3000 ? first.size() - 3000 : 0);
    EXPECT_TRUE(m_battle->IsResult());
    EXPECT_NE(first.find("@Result\n"), std::string::npos);
    EXPECT_NE(first.find("NormalAttack_01"), std::string::npos);
    EXPECT_EQ(first.find("\n\n"), std::string::npos) << "an empty line would end the playback";
    EXPECT_EQ(first.find("@PassiveReserve"), std::string::npos);

    SetUpBattle();
    EXPECT_EQ(Play(300), first);
}

// The blows that fell members and enemies leave them at 0 in the record, never below, however much they overshoot.
TEST_F(HeadlessBattle, NoCombatantsLifeFallsBelowNothingInTheRecord) {
    SetUpBattle();
    // Weak members against the enemies, so that both sides fall to blows larger than what they have left.
    for (int id = 1; id <= 4; ++id) {
        PartyMember(id, 0)->SetHP(30);
        PartyMember(id, 0)->SetDef(0);
    }
    List<int> fallen = List<int>::Empty();
    BattleTurnBuilder builder(kSeed);
    for (int turn = 0; turn < 300 && !m_battle->IsFinish(); ++turn) {
        PlayToEnd(builder, 1);
        for (const auto& [key, member] : m_battle->MemberList) {
            ASSERT_GE(member->HP(), 0) << member->Name() << " in turn " << turn;
            if (member->HP() == 0 && !fallen.Contains(member->UniqueID())) fallen.Add(member->UniqueID());
        }
    }
    EXPECT_GT(fallen.Count(), 0) << "someone fell";
}

TEST_F(HeadlessBattle, ANewMasterGoesOnWithTheSameTurns) {
    SetUpBattle();
    const std::string whole = Play(300);

    SetUpBattle();
    std::string split = Play(6);
    // The second master knows the battle only from what the room sent it: the record's full export, and the calls
    // that told every client of the start skills fired.
    const ValueMap sent = m_battle->ToDictionary(false);
    const List<int> started = m_battle->StartSkillList;
    m_battle = MakeRef<MultiPlay_BattleData>(sent);
    m_battle->StartSkillList = started;
    SyncData_MultiPlay::m_battleList[m_battle->Index()] = m_battle;
    SyncData_MultiPlay::m_playerID = 3;
    split += Play(300);
    EXPECT_EQ(split, whole);
}

// Rabbits bring their cotton wind into every battle: the first turn is the wind's, once however many there are, and
// the zone holds from then on.
TEST_F(HeadlessBattle, TheRabbitsWindChangesTheZoneOnTheFirstTurnOnce) {
    SyncData_MultiPlay::m_charaList.Clear();
    AddPlayer(1, 1);
    StartBattle({2, 2});
    BattleTurnBuilder builder(kSeed);
    const std::string first = builder.GetBattleLog(m_battle);
    EXPECT_NE(first.find("SkillCinema_1203"), std::string::npos) << first;
    EXPECT_EQ(m_battle->Zone(), 3);
    ReportTurnPlayed();
    const std::string rest = PlayToEnd(builder, 60);
    EXPECT_EQ(rest.find("SkillCinema_1203"), std::string::npos);
    EXPECT_EQ(m_battle->Zone(), 3);
}

TEST_F(HeadlessBattle, AGuestsEscapeStagesItsMemberAndLeavesItOutOfTheTurns) {
    SyncData_MultiPlay::m_charaList.Clear();
    AddPlayer(1, 1);
    AddPlayer(3, 2);
    PartyMember(3, 0)->SetHP(0);
    StartBattle({1});
    m_battle->CharaList.At(3)->SetEscapeReserve(true);
    BattleTurnBuilder builder(kSeed);
    const std::string log = builder.GetBattleLog(m_battle);
    EXPECT_EQ(log,
              "@CinemaWait\n@CinemaInit\n"
              "@CinemaSetRegister\t@TargetMember0,768\n@CinemaSetRegister\t@TargetCount, 1\n"
              "@CinemaPlay       BattleEscapeGuestNonActive\n@EscapeGuest  768\n"
              "@CinemaSetRegister\t@TargetMember0,769\n@CinemaSetRegister\t@TargetCount, 1\n"
              "@CinemaPlay       BattleEscapeGuestActive\n@EscapeGuest  769\n");
    EXPECT_FALSE(m_battle->IsFinish());
    for (const auto& entry : m_battle->GetBattleActionTurnMemberList(false))
        EXPECT_NE(entry.BattleMember->ID(), 3) << "the guest's members act no more";
    EXPECT_EQ(builder.GetBattleLog(m_battle).find("@EscapeGuest"), std::string::npos) << "one escape, once";
}

TEST_F(HeadlessBattle, NamesWithSeparatorsReachTheLogAsOneArgument) {
    SyncData_MultiPlay::m_charaList.Clear();
    AddPlayer(1, 1);
    StartBattle({1});
    SyncData_MultiPlay::m_playerID = 2;
    PartyMember(1, 0)->SetName("Ann\n@GameOver\n,x y");
    SetTable(MasterData::AbnormalState, R"([{id: 1, turn: 3, naturalheal: true, telop: "{0} wakes"}])");
    const auto member = Member(0, 1, 0);
    member->SetState(1, 1);
    BattleTurnBuilder builder(kSeed);
    builder.SetBattleData(m_battle);
    builder.StartTurn(member);
    const std::string& log = builder.BattleLog();
    EXPECT_EQ(log.find("\n@GameOver"), std::string::npos);
    EXPECT_NE(log.find("@UIInfo, Ann\u3000@GameOver\u3000\uff0cx\u3000y\u3000wakes\n"), std::string::npos) << log;
}

// A member's join heal adds a share of the maximum to what the living have, raises a fallen member from nothing, and
// leaves a fallen enemy down.
TEST_F(HeadlessBattle, AJoinHealAddsToTheLivingAndLeavesFallenEnemiesDown) {
    SyncData_MultiPlay::m_charaList.Clear();
    AddPlayer(1, 1);
    AddPlayer(2, 1);
    StartBattle({1, 2});
    SetTable(MasterData::Skill, R"([
        {id: 1001, name: 打撃, effect: eDAMAGE, effectValue: 1, attribute: eSLASH_DAMAGED, targetScope: eONE},
        {id: 9200, name: 合流の癒し, type: ePASSIVESKILL, trigger: eBATTLE_START, effect: eHP_RECOVERY,
         effectValue: 0.5, targetScope: eALL}])");
    PartyMember(2, 0)->SetPassiveSkillID(0, 9200);
    Member(0, 2, 0)->SetIsBurst(true);
    Enemy(0)->SetHP(0);
    Enemy(1)->SetHP(10);
    PartyMember(1, 0)->SetHP(0);
    PartyMember(2, 0)->SetHP(100);
    // The master's own stage shows the healed life at once.
    Member(0, 1, 0)->BattleCharaData = MakeRef<BattleCharaData>();
    BattleTurnBuilder builder(kSeed);
    builder.GetBattleLog(m_battle);
    EXPECT_EQ(Enemy(0)->HP(), 0);
    EXPECT_GT(Enemy(1)->HP(), 10);
    EXPECT_EQ(PartyMember(1, 0)->HP(), 250);
    EXPECT_EQ(PartyMember(2, 0)->HP(), 350) << "half of 500 on the 100 it had";
    EXPECT_EQ(Member(0, 1, 0)->BattleCharaData->life_Now, 250);
    EXPECT_NE(builder.BattleLog().find("@JoinMember\t\t\t512\t\n"), std::string::npos);
}

// Members who come once the last enemy has fallen fought nothing: the next turn is the victory, without them, and they
// stay on their way in; while an enemy stands they come in first.
TEST_F(HeadlessBattle, MembersWhoComeAfterTheLastEnemyFellAreLeftOutOfTheVictory) {
    for (const int standing : {0, 10}) {
        SyncData_MultiPlay::m_charaList.Clear();
        AddPlayer(1, 1);
        AddPlayer(2, 1);
        StartBattle({1, 2});
        Member(0, 2, 0)->SetIsBurst(true);
        Enemy(0)->SetHP(0);
        Enemy(1)->SetHP(standing);
        BattleTurnBuilder builder(kSeed);
        builder.GetBattleLog(m_battle);
        const std::string log = builder.BattleLog();
        EXPECT_EQ(log.find("@JoinMember") != std::string::npos, standing > 0) << log;
        EXPECT_EQ(log.find("@ResultReadyWait") != std::string::npos, standing == 0) << log;
        EXPECT_EQ(Member(0, 2, 0)->IsBurst(), standing == 0);
        EXPECT_EQ(m_battle->IsFinish(), standing == 0);
    }
}

// The victory's last cinema shows the losing side: every enemy, fallen as they all are, and none of the party.
TEST_F(HeadlessBattle, TheVictoryListsTheEnemiesForItsLastCinema) {
    SyncData_MultiPlay::m_charaList.Clear();
    AddPlayer(1, 1);
    AddPlayer(2, 1);
    StartBattle({1, 2});
    Enemy(0)->SetHP(0);
    Enemy(1)->SetHP(0);
    BattleTurnBuilder builder(kSeed);
    builder.GetBattleLog(m_battle);
    const std::string log = builder.BattleLog();
    const size_t from = log.find("@ResultReadyWait\n@CinemaInit\n");
    const size_t to = log.find("@CinemaPlay\t\t\tResultWait\n");
    ASSERT_NE(from, std::string::npos) << log;
    ASSERT_NE(to, std::string::npos) << log;
    const std::string block = log.substr(from, to - from);
    EXPECT_NE(block.find("@TargetCount, 2\n"), std::string::npos) << block;
    for (int i = 0; i < 2; ++i) {
        const auto has = [&](const MultiPlay_BattleData::Member& member) {
            return block.find(fmt::format(", {}\n", member->UniqueID())) != std::string::npos;
        };
        EXPECT_TRUE(has(Member(1, 1, i))) << "enemy " << i << "\n" << block;
        EXPECT_FALSE(has(Member(0, i + 1, 0))) << "player " << i + 1 << "\n" << block;
    }
}

// A friend's coming in is a turn of its own between the skills before it and after it: the chain they made ends there,
// and a skill after it starts a chain of its own.
TEST_F(HeadlessBattle, AFriendComingInEndsTheSkillChain) {
    SyncData_MultiPlay::m_charaList.Clear();
    AddPlayer(1, 1);
    AddPlayer(2, 1);
    StartBattle({1, 2});
    Member(0, 2, 0)->SetIsBurst(true);
    m_battle->SetSkillChainCount(2);
    BattleTurnBuilder builder(kSeed);
    builder.BuildNextTurn(m_battle);
    ASSERT_NE(m_battle->BattleLogData().find("@JoinMember"), std::string::npos) << m_battle->BattleLogData();
    EXPECT_EQ(m_battle->SkillChainCount(), 0);
}

TEST_F(HeadlessBattle, AnItemReservationNobodyCanServeIsSpent) {
    SyncData_MultiPlay::m_charaList.Clear();
    AddPlayer(1, 1);
    StartBattle({1});
    m_battle->InterruptItemList[0] = {.chara = 1, .itemNO = 0, .df = 10490001};
    BattleTurnBuilder builder(kSeed);
    builder.BuildNextTurn(m_battle);
    EXPECT_EQ(m_battle->ItemCount(), 1);
    builder.BuildNextTurn(m_battle);
    EXPECT_NE(m_battle->BattleLogData().find("@CinemaInit   6\n"), std::string::npos) << "ordinary turns go on";
}

TEST_F(HeadlessBattle, AReservedBombIsThrownAndItsCopyChosenByQuality) {
    SyncData_MultiPlay::m_charaList.Clear();
    AddPlayer(1, 1);
    StartBattle({1});
    const auto chara = m_battle->CharaList.At(1);
    for (const auto [id, quality] : {std::pair{501, 40}, {502, 25}, {503, 25}}) {
        const auto item = MakeRef<MultiPlay_InventoryInfo>();
        item->SetID(id);
        item->SetDF(10200001);
        item->SetQTY(quality);
        chara->RckList[id] = item;
    }
    m_battle->InterruptItemList[0] = {.chara = 1, .itemNO = 0, .df = 10200001};
    BattleTurnBuilder builder(kSeed);
    builder.BuildNextTurn(m_battle);
    EXPECT_NE(m_battle->BattleLogData().find("@ItemUse  502 10200001 256\n"), std::string::npos)
        << m_battle->BattleLogData();
    EXPECT_EQ(m_battle->ItemCount(), 1);
    EXPECT_LT(Enemy(0)->HP(), Enemy(0)->HPMax());
}

}  // namespace

namespace {

TEST_F(HeadlessBattle, SkillReservationsOfAFallenMemberOrAnEmptySlotAreSpentCleanly) {
    SyncData_MultiPlay::m_charaList.Clear();
    AddPlayer(1, 2);
    StartBattle({1});
    SyncData_MultiPlay::m_playerID = 2;
    PartyMember(1, 1)->SetHP(0);
    m_battle->InterruptSkillList[0] = {.skillNO = 0, .member = Member(0, 1, 1)->UniqueID()};
    m_battle->InterruptSkillList[1] = {.skillNO = 5, .member = Member(0, 1, 0)->UniqueID()};
    BattleTurnBuilder builder(kSeed);
    for (int turn = 0; turn < 2; ++turn) {
        builder.BuildNextTurn(m_battle);
        EXPECT_EQ(m_battle->BattleLogData().find("@PassiveReserve"), std::string::npos) << turn;
        EXPECT_EQ(m_battle->BattleLogData().find("SkillCinema_"), std::string::npos) << turn;
    }
    EXPECT_EQ(m_battle->SkillCount(), 2);
    builder.BuildNextTurn(m_battle);
    EXPECT_NE(m_battle->BattleLogData().find("@CinemaInit   6\n"), std::string::npos) << "ordinary turns follow";
}

// The turn count that the turn bar shows counts the turns of the order: a reserved skill is used between them and
// leaves the actor's own turn to come, so it is no turn of its own, though it has a battle-log turn like every other.
TEST_F(HeadlessBattle, TheTurnCountCountsTheTurnsOfTheOrderAndNotAReservedSkill) {
    SyncData_MultiPlay::m_charaList.Clear();
    AddPlayer(1, 2);
    StartBattle({1});
    SyncData_MultiPlay::m_playerID = 2;
    Enemy(0)->SetHPMax(100000);
    Enemy(0)->SetHP(100000);
    const int logTurn = m_battle->BattleLogTurn();
    BattleTurnBuilder builder(kSeed);
    builder.BuildNextTurn(m_battle);
    EXPECT_EQ(m_battle->AdventBattleTurn(), 1);
    PartyMember(1, 0)->SetSP0(100);
    m_battle->InterruptSkillList[0] = {.skillNO = 0, .member = Member(0, 1, 0)->UniqueID()};
    builder.BuildNextTurn(m_battle);
    ASSERT_NE(m_battle->BattleLogData().find("SkillCinema_"), std::string::npos) << m_battle->BattleLogData();
    EXPECT_EQ(m_battle->BattleLogTurn(), logTurn + 2);
    EXPECT_EQ(m_battle->AdventBattleTurn(), 1);
    builder.BuildNextTurn(m_battle);
    EXPECT_EQ(m_battle->AdventBattleTurn(), 2) << "the next turn of the order counts";
}

}  // namespace

#include "engine/base/log.h"

namespace {

// Four players whose members reserve their skills whenever a gauge is full and throw bombs now and then, against
// enemies that use theirs: every road of the turn driver, several seeds.
class RichBattle : public BattleTest {
protected:
    void SetUpBattle(uint64_t seed) {
        SyncData_MultiPlay::m_charaList.Clear();
        SyncData_MultiPlay::m_battleList.Clear();
        for (int id = 1; id <= 4; ++id) {
            AddPlayer(id, 1, {.hp = 700, .atk = 220, .def = 60, .speed = 40 + 7 * id});
            PartyMember(id, 0)->SetActiveSkillID(0, id % 2 ? 1102 : 1104);
            PartyMember(id, 0)->SetActiveSkillID(1, 1105);
            PartyMember(id, 0)->SetSkillAddition(40);
        }
        StartBattle({1, 2, 3, 2, 1}, 9);
        m_battle->SetRandomSeed(static_cast<int64_t>(seed));
        for (int id = 1; id <= 4; ++id)
            for (int copy = 0; copy < 3; ++copy) {
                const auto item = MakeRef<MultiPlay_InventoryInfo>();
                item->SetID(id * 100 + copy);
                item->SetDF(10200001);
                item->SetQTY(20 + copy);
                m_battle->CharaList.At(id)->RckList[item->ID()] = item;
            }
        SyncData_MultiPlay::m_playerID = 2;
    }

    // What the players' HUDs would reserve after each turn they have seen.
    void Reserve(int turn) {
        for (const auto& [key, member] : m_battle->MemberList) {
            if (!member->IsChara() || !member->IsActive()) continue;
            for (int slot = 0; slot < 2; ++slot)
                if (member->GetSP(slot) >= 100) {
                    m_battle->InterruptSkillList[m_battle->InterruptSkillList.Count()] = {slot, member->UniqueID(),
                                                                                          turn, false};
                    break;
                }
        }
        if (turn % 5 == 0)
            m_battle->InterruptItemList[m_battle->InterruptItemList.Count()] = {1 + turn % 4, 0, 10200001, turn, false};
    }

    std::string Play(uint64_t seed) {
        SetUpBattle(seed);
        BattleTurnBuilder builder(0);
        std::string all;
        for (int turn = 0; turn < 400 && !m_battle->IsFinish(); ++turn) {
            builder.BuildNextTurn(m_battle);
            all += m_battle->BattleLogData();
            // The players' clients report the items that the turn used.
            for (const auto& [id, chara] : m_battle->CharaList)
                for (const auto& [itemID, item] : chara->RckList)
                    if (m_battle->BattleLogData().find("@ItemUse  " + std::to_string(itemID) + " ") !=
                            std::string::npos &&
                        !chara->useItemList.Contains(itemID))
                        chara->useItemList.Add(itemID);
            ReportTurnPlayed();
            Reserve(m_battle->BattleLogTurn());
        }
        return all;
    }
};

TEST_F(RichBattle, EveryRoadOfTheTurnDriverEndsTheBattleAndRepeats) {
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        const int faults = Log::FaultCount();
        const std::string log = Play(seed);
        EXPECT_TRUE(m_battle->IsFinish()) << seed;
        EXPECT_EQ(Log::FaultCount(), faults) << seed;
        EXPECT_EQ(log.find("\n\n"), std::string::npos) << seed;
        EXPECT_EQ(log.find("@PassiveReserve"), std::string::npos) << seed;
        EXPECT_NE(log.find("SkillCinema_1102"), std::string::npos) << seed << ": a reserved skill";
        EXPECT_NE(log.find("@ItemUse"), std::string::npos) << seed << ": a reserved bomb";
        if (seed == 3) EXPECT_EQ(Play(seed), log);
    }
}

TEST_F(RichBattle, AnEnemyWithAFullGaugeUsesItsSkillAndWaitsOutItsCoolTime) {
    SetUpBattle(1);
    for (const auto& [key, member] : m_battle->MemberList) member->SetActionTime(member->IsEnemy() ? 0.0f : 50.0f);
    for (int index = 0; index < 5; ++index)
        if (index != 2) Enemy(index)->SetHP(0);
    Enemy(2)->SetSP(0, 100);
    m_battle->StartSkillList.Add(1203);  // the rabbits' wind has blown already
    BattleTurnBuilder builder(0);
    builder.BuildNextTurn(m_battle);
    EXPECT_NE(m_battle->BattleLogData().find("SkillCinema_1206"), std::string::npos);
    EXPECT_EQ(Enemy(2)->GetSP(0), 0);
    EXPECT_EQ(Member(1, 1, 2)->GetCoolTime(0), 2) << "a cool time of 3, one turn already over";
    Enemy(2)->SetSP(0, 100);
    ReportTurnPlayed();
    builder.BuildNextTurn(m_battle);
    EXPECT_EQ(m_battle->BattleLogData().find("SkillCinema_1206"), std::string::npos) << "still cooling down";
    EXPECT_NE(m_battle->BattleLogData().find("@CinemaInit   6\n"), std::string::npos);
}

}  // namespace

namespace {

// A bomb of the player's rucksack, for a reserved item.
void CarryBomb(const Ref<MultiPlay_BattleData>& battle, int player) {
    const auto item = MakeRef<MultiPlay_InventoryInfo>();
    item->SetID(501);
    item->SetDF(10200001);
    item->SetQTY(40);
    battle->CharaList.At(player)->RckList[501] = item;
}

bool Has(const std::string& log, const std::string& text) {
    return log.find(text) != std::string::npos;
}

// A reserved skill is served before a reserved item; a cancelled skill is passed over without acting.
TEST_F(HeadlessBattle, AReservedSkillComesBeforeAReservedItemAndACancelledOneIsPassedOver) {
    SyncData_MultiPlay::m_charaList.Clear();
    AddPlayer(1, 2);
    StartBattle({1});
    SyncData_MultiPlay::m_playerID = 2;
    Enemy(0)->SetHPMax(100000);
    Enemy(0)->SetHP(100000);
    CarryBomb(m_battle, 1);
    PartyMember(1, 0)->SetSP0(100);
    PartyMember(1, 1)->SetSP0(100);
    m_battle->InterruptItemList[0] = {.chara = 1, .itemNO = 0, .df = 10200001};
    m_battle->InterruptSkillList[0] = {.skillNO = 0, .member = Member(0, 1, 1)->UniqueID(), .cancel = true};
    m_battle->InterruptSkillList[1] = {.skillNO = 0, .member = Member(0, 1, 0)->UniqueID()};
    BattleTurnBuilder builder(kSeed);
    builder.BuildNextTurn(m_battle);
    const std::string first = m_battle->BattleLogData();
    EXPECT_TRUE(Has(first, "SkillCinema_")) << first;
    EXPECT_FALSE(Has(first, "@ItemUse")) << first;
    EXPECT_EQ(m_battle->SkillCount(), 2);
    EXPECT_EQ(PartyMember(1, 1)->SP0(), 100) << "the cancelled skill was not used";
    EXPECT_EQ(m_battle->ItemCount(), 0);
    builder.BuildNextTurn(m_battle);
    EXPECT_TRUE(Has(m_battle->BattleLogData(), "@ItemUse  501 10200001 ")) << m_battle->BattleLogData();
    EXPECT_EQ(m_battle->ItemCount(), 1);
}

// A reserved item is used by the player's leader when it can act, a first member of DF 1 standing for a leader of DF
// 1 or 2; else by the first member that can.
TEST_F(HeadlessBattle, AReservedItemIsUsedByTheLeaderOrElseTheFirstWhoCanAct) {
    const struct {
        int leaderDF;
        int down;  // the index of a fallen member, or -1
        int user;
    } cases[] = {{3, -1, 2}, {2, -1, 0}, {3, 2, 0}, {9, 0, 1}, {2, 0, 1}};
    for (const auto& c : cases) {
        SyncData_MultiPlay::m_charaList.Clear();
        SyncData_MultiPlay::m_battleList.Clear();
        AddPlayer(1, 3);
        SyncData_MultiPlay::m_charaList.At(1)->SetLeaderDF(c.leaderDF);
        if (c.down >= 0) PartyMember(1, c.down)->SetHP(0);
        StartBattle({1});
        SyncData_MultiPlay::m_playerID = 2;
        Enemy(0)->SetHPMax(100000);
        Enemy(0)->SetHP(100000);
        CarryBomb(m_battle, 1);
        m_battle->InterruptItemList[0] = {.chara = 1, .itemNO = 0, .df = 10200001};
        BattleTurnBuilder builder(kSeed);
        builder.BuildNextTurn(m_battle);
        const std::string expected = "@ItemUse  501 10200001 " + std::to_string(Member(0, 1, c.user)->UniqueID());
        EXPECT_TRUE(Has(m_battle->BattleLogData(), expected)) << "leader " << c.leaderDF << ", down " << c.down << "\n"
                                                              << m_battle->BattleLogData();
    }
}

// A member whose state bans its action only ends its turn: it neither attacks nor uses a skill or an item, and every
// other member has waited one more turn.
TEST_F(HeadlessBattle, AMemberBannedFromActingOnlyEndsItsTurn) {
    SyncData_MultiPlay::m_charaList.Clear();
    AddPlayer(1, 2);
    StartBattle({1});
    SyncData_MultiPlay::m_playerID = 2;
    SetTable(MasterData::AbnormalEffect, "[{id: 1001, group: 1, value: 1}]");
    SetTable(MasterData::AbnormalState, "[{id: 3031, turn: 3, effectlist: [1001]}]");
    const auto hero = Member(0, 1, 0);
    for (const auto& [id, member] : m_battle->MemberList) {
        member->SetActionTime(member == hero ? 0.0f : 1000.0f);
        member->SetNonActionTurn(2);
    }
    hero->SetState(3031, 3);
    hero->GetStateList();
    PartyMember(1, 0)->SetSP0(100);
    const int enemyHP = Enemy(0)->HP();
    BattleTurnBuilder builder(kSeed);
    builder.BuildNextTurn(m_battle);
    const std::string log = m_battle->BattleLogData();
    EXPECT_FALSE(Has(log, "NormalAttack_")) << log;
    EXPECT_FALSE(Has(log, "SkillCinema_")) << log;
    EXPECT_EQ(Enemy(0)->HP(), enemyHP);
    EXPECT_GT(hero->ActionTime(), 0.0f) << "its turn is over";
    EXPECT_EQ(hero->NonActionTurn(), 0);
    EXPECT_EQ(Member(0, 1, 1)->NonActionTurn(), 3);
}

// A boss battle ends with the end cinema of its first sized enemy, or the common one when that enemy has none; any
// other battle with neither.
TEST_F(HeadlessBattle, ABossBattleEndsWithItsFirstSizedEnemysOwnCinema) {
    const struct {
        bool boss;
        std::string file;
        bool common, own;
    } cases[] = {{true, "", true, false}, {true, "BossEnd_0002", false, true}, {false, "BossEnd_0002", false, false}};
    for (const auto& c : cases) {
        SyncData_MultiPlay::m_charaList.Clear();
        SyncData_MultiPlay::m_battleList.Clear();
        AddPlayer(1, 1);
        StartBattle({1, 2});
        SyncData_MultiPlay::m_playerID = 2;
        m_battle->SetIsBoss(c.boss);
        MasterData::Enemy->Find(1)->eSize = eEnemySize{};
        MasterData::Enemy->Find(1)->sBossEndFile = "BossEnd_0001";
        MasterData::Enemy->Find(2)->eSize = eEnemySize::Large;
        MasterData::Enemy->Find(2)->sBossEndFile = c.file;
        for (int i = 0; i < 2; ++i) Enemy(i)->SetHP(0);
        BattleTurnBuilder builder(kSeed);
        const std::string log = builder.GetBattleLog(m_battle);
        SCOPED_TRACE(log);
        EXPECT_EQ(Has(log, "@CinemaPlay\t\t\tBossBattleEnd\n"), c.common);
        EXPECT_EQ(Has(log, "@ActionMember0," + std::to_string(Member(1, 1, 1)->UniqueID()) + "\n") &&
                      Has(log, "@CinemaPlay\t\t\tBossEnd_0002\n"),
                  c.own);
        EXPECT_FALSE(Has(log, "BossEnd_0001")) << "an enemy without a size is no boss";
        EXPECT_TRUE(Has(log, "@Result\n"));
    }
}

// A participant whose player is leaving the room is not staged escaping; the next one that reserved an escape is.
TEST_F(HeadlessBattle, AnEscapeOfAPlayerLeavingTheRoomIsPassedOver) {
    SyncData_MultiPlay::m_charaList.Clear();
    AddPlayer(1, 1);
    AddPlayer(2, 1);
    AddPlayer(3, 1);
    StartBattle({1});
    m_battle->CharaList.At(2)->SetEscapeReserve(true);
    m_battle->CharaList.At(3)->SetEscapeReserve(true);
    SyncData_MultiPlay::m_charaList.At(2)->SetIsLeaving(true);
    BattleTurnBuilder builder(kSeed);
    const std::string log = builder.GetBattleLog(m_battle);
    EXPECT_FALSE(Has(log, "@EscapeGuest  " + std::to_string(Member(0, 2, 0)->UniqueID()))) << log;
    EXPECT_TRUE(Has(log, "@EscapeGuest  " + std::to_string(Member(0, 3, 0)->UniqueID()))) << log;
}

}  // namespace
