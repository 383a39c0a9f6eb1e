// What the use of an item writes into a turn and does to its targets: its line and registers, its effects, the
// lesson's gentle hits, a companion's second throw and the advent score.
#include <gtest/gtest.h>

#include <string>

#include "battle_fixture.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_item.h"
#include "game/assets/master/master_skill.h"
#include "game/assets/master/master_state.h"
#include "game/battle/engine/records/multi_play_battle_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_member_data.h"
#include "game/multiplayer/fieldsync/multi_play_inventory_info.h"
#include "game/tutorial/tutorial_manager.h"
#include "support/records.h"

namespace {

using K = EBattleScoreKind;

int Count(const std::string& log, const std::string& text) {
    int n = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
}

// One player's two members against one enemy, with a bomb, a potion, a tonic, a cure, a revive and a purge.
class BattleItemLog : public BattleTest {
protected:
    static constexpr int kBomb = 30001, kPotion = 30002, kTonic = 30003, kCure = 30004, kRevive = 30005, kPurge = 30006,
                         kBalm = 30007;

    BattleItemLog() {
        AddPlayer(1, 2);
        StartBattle({1});
        hero = Member(0, 1, 0);
        ally = Member(0, 1, 1);
        enemy = Member(1, 1, 0);
        SetTable(MasterData::Skill, R"([
            {id: 1001, effect: eDAMAGE, effectValue: 1, attribute: eSLASH_DAMAGED, targetScope: eONE},
            {id: 2101, effect: eDAMAGE, effectValue: 40, attribute: eBLOW_DAMAGED, targetScope: eONE},
            {id: 2102, effect: eHP_RECOVERY, effectValue: 50, targetScope: eALL},
            {id: 2103, effect: eSP_RECOVERY, effectValue: 0.25, targetScope: eALL},
            {id: 2104, effect: eSTATE_RECOVERY, state: [{id: 999, rate: 1}], targetScope: eALL},
            {id: 2105, effect: eDEAD_REVIVE, effectValue: 0.5, targetScope: eALL},
            {id: 2106, effect: eBUFF_DELETE, targetScope: eALL},
            {id: 2107, effect: eSTATUS_RATE, effectValue: 1},
            {id: 2108, effect: eDEAD_REVIVE, effectValue: 0.1, targetScope: eALL},
            {id: 9001, effect: eITEM_DOUBLE_100}])");
        SetTable(MasterData::Item, R"([
            {DF: 30001, NAME: 爆弾, CATEG: eBOMB, SPC: [{SKILL: [{DF: 2101}]}]},
            {DF: 30002, NAME: 傷薬, CATEG: eRECOVERY, SPC: [{SKILL: [{DF: 2102}]}]},
            {DF: 30003, NAME: 気付け, CATEG: eRECOVERY, SPC: [{SKILL: [{DF: 2103}]}]},
            {DF: 30004, NAME: 万能薬, CATEG: eRECOVERY, SPC: [{SKILL: [{DF: 2104}]}]},
            {DF: 30005, NAME: 蘇生薬, CATEG: eRECOVERY, SPC: [{SKILL: [{DF: 2105}]}]},
            {DF: 30006, NAME: 払い薬, CATEG: eSUPPORT, SPC: [{SKILL: [{DF: 2106}]}]},
            {DF: 30007, NAME: 癒しの粉, CATEG: eRECOVERY, SPC: [{SKILL: [{DF: 2102}, {DF: 2108}]}]}])");
        MasterData::SkillDir = Record<MasterSkillDirection>(
            "{List: [{id: 30001, effect: [FX_Bomb], se: [SE_Bomb]}, {id: 30002}, {id: 30003}, {id: 30004}, "
            "{id: 30005}, {id: 30006}, {id: 30007}]}");
        SetTable(MasterData::AbnormalEffect, "[{id: 1001, group: 1, value: 1}]");
        SetTable(MasterData::AbnormalState, R"([
            {id: 2, turn: 3}, {id: 5, turn: 3}, {id: 2021, turn: 3}, {id: 3023, turn: 3},
            {id: 3031, turn: 3, effectlist: [1001]}])");
        TutorialManager::Instance()->SetFlag(eTutorial::Main12_QuestClear, true);
        Enemy(0)->SetHPMax(100000);
        Enemy(0)->SetHP(100000);
    }

    static Ref<MultiPlay_InventoryInfo> Item(int df, int trait = 0) {
        const auto item = MakeRef<MultiPlay_InventoryInfo>();
        item->SetID(77);
        item->SetDF(df);
        item->SetQTY(50);
        item->SetTRT(trait);
        return item;
    }

    std::string Use(const MultiPlay_BattleData::Member& user, const Ref<MultiPlay_InventoryInfo>& item,
                    bool interrupt = false, bool wdraw = false, bool shinshiki = false) {
        BattleTurnBuilder log{3};
        log.SetBattleData(m_battle);
        log.ItemUseLog(user, item, interrupt, wdraw, shinshiki);
        return log.BattleLog();
    }

    std::string Uid(const MultiPlay_BattleData::Member& member) const { return std::to_string(member->UniqueID()); }

    MultiPlay_BattleData::Member hero, ally, enemy;
};

// The item line names the copy, the item and its user, marked W for a second throw and A for one with a blow after
// it; a trait is the last of the effects; the item's own direction names the cinema.
TEST_F(BattleItemLog, TheItemLineMarksItsUseAndATraitIsTheLastEffect) {
    const struct {
        bool wdraw, shinshiki;
        std::string mark;
    } cases[] = {{false, false, ""}, {true, false, " W"}, {false, true, " A"}, {true, true, " W"}};
    for (const auto& c : cases) {
        const std::string log = Use(hero, Item(kBomb), false, c.wdraw, c.shinshiki);
        EXPECT_EQ(Count(log, "@ItemUse  77 30001 " + Uid(hero) + c.mark + "\n@CinemaSetRegister\t@UIInfo, 爆弾\n"), 1)
            << log;
    }
    const std::string plain = Use(hero, Item(kBomb));
    EXPECT_EQ(Count(plain, "@CinemaSetRegister\t@ItemEffect0,1\n@CinemaSetRegister\t@ItemEffectCount,1\n"), 1);
    EXPECT_EQ(Count(plain,
                    "@CinemaSetRegister\t@CinemaEffect0,   FX_Bomb\n@CinemaSetRegister\t@CinemaSE0,   SE_Bomb\n"
                    "@CinemaPlay\t\t\tItemCinema_00030001\n"),
              1)
        << plain;
    const std::string traited = Use(hero, Item(kBomb, 2107));
    EXPECT_EQ(Count(traited,
                    "@ItemEffect0,1\n@CinemaSetRegister\t@ItemEffect1,102\n"
                    "@CinemaSetRegister\t@ItemEffectCount,2\n"),
              1)
        << traited;
}

// A bomb of the member's own gains it skill; a reserved one does not. In the battle lesson a hit takes 70, or leaves
// one HP.
TEST_F(BattleItemLog, ABombOfItsOwnGainsSkillAndTheLessonsHitsAreGentle) {
    hero->SetSPFloat(0, 0);
    Use(hero, Item(kBomb), true);
    EXPECT_EQ(hero->GetSP(0), 0) << "a reserved throw";
    Use(hero, Item(kBomb), false);
    EXPECT_GT(hero->GetSP(0), 0) << "its own";

    TutorialManager::Instance()->SetFlag(eTutorial::Main12_QuestClear, false);
    for (const auto [hp, left] : {std::pair{300, 230}, {70, 1}, {50, 1}}) {
        Enemy(0)->SetHP(hp);
        const std::string log = Use(hero, Item(kBomb));
        EXPECT_EQ(Enemy(0)->HP(), left) << "from " << hp << log;
    }
}

// Healing raises the targets' HP, a tonic tells the playback a quarter of a gauge, a cure clears every ailment but no
// buff or debuff, a revive raises only the fallen to half their HP, and a purge takes the buffs away.
TEST_F(BattleItemLog, EachEffectDoesItsOwnToItsTargets) {
    PartyMember(1, 0)->SetHP(100);
    Use(hero, Item(kPotion));
    EXPECT_GT(PartyMember(1, 0)->HP(), 100) << "healed";

    const std::string tonic = Use(hero, Item(kTonic));
    EXPECT_GE(Count(tonic, "@CinemaSetRegister\t@SPRecover, 25\n"), 1) << tonic;

    for (const int state : {2, 5, 2021, 3023}) hero->SetState(state, 3);
    hero->GetStateList();
    Use(hero, Item(kCure));
    EXPECT_FALSE(hero->IsState(2));
    EXPECT_FALSE(hero->IsState(5));
    EXPECT_TRUE(hero->IsState(2021)) << "a buff stays";
    EXPECT_TRUE(hero->IsState(3023)) << "a debuff stays";

    PartyMember(1, 1)->SetHPMax(301);
    PartyMember(1, 1)->SetHP(0);
    PartyMember(1, 0)->SetHP(200);
    Use(hero, Item(kRevive));
    EXPECT_EQ(PartyMember(1, 1)->HP(), 150);
    EXPECT_EQ(PartyMember(1, 0)->HP(), 200) << "the living are untouched";
    // An item that heals the living and raises the fallen: its revival passes over those it heals.
    PartyMember(1, 0)->SetHP(400);
    Use(hero, Item(kBalm));
    EXPECT_GE(PartyMember(1, 0)->HP(), 400) << "healed, not set to a tenth";

    enemy->SetState(2021, 3);
    enemy->SetState(3023, 3);
    enemy->GetStateList();
    Use(hero, Item(kPurge));
    EXPECT_FALSE(enemy->IsState(2021));
    EXPECT_TRUE(enemy->IsState(3023)) << "only buffs";
}

// A companion whose passive throws again follows a reserved bomb with the same bomb, marked W; not an automatic
// bomb or another item, nor while it cannot act or once no enemy stands.
TEST_F(BattleItemLog, ACompanionThrowsAReservedBombAgain) {
    PartyMember(1, 1)->SetPassiveSkillID(0, 9001);
    const std::string again = "@ItemUse  77 30001 " + Uid(ally) + " W\n";
    EXPECT_EQ(Count(Use(hero, Item(kBomb), true), again), 1);
    EXPECT_EQ(Count(Use(hero, Item(kBomb), false), "@ItemUse"), 1) << "its own bomb";
    EXPECT_EQ(Count(Use(hero, Item(kPotion), true), "@ItemUse"), 1) << "a potion";
    EXPECT_EQ(Count(Use(ally, Item(kBomb), true), "@ItemUse"), 1) << "not after its own";
    ally->SetState(3031, 3);
    ally->GetStateList();
    EXPECT_EQ(Count(Use(hero, Item(kBomb), true), "@ItemUse"), 1) << "while it cannot act";
    ally->SetState(3031, 0);
    ally->GetStateList();
    Enemy(0)->SetHP(1);
    EXPECT_EQ(Count(Use(hero, Item(kBomb), true), "@ItemUse"), 1) << "the first throw leaves no enemy";
}

// The registers a cinema reads: who acts, who is hit and who covers, each with its HP and both gauges, the gauge's
// slot before the index; and what a hit did, its absorbed HP under one name for all.
TEST_F(BattleItemLog, TheRegistersNameTheMemberWithItsHealthAndGauges) {
    PartyMember(1, 0)->SetHP(120);
    hero->SetSPFloat(0, 37);
    hero->SetSPFloat(1, 12.5f);
    BattleTurnBuilder log{3};
    log.SetBattleData(m_battle);
    log.AddActionMember(0, *hero);
    log.AddTargetMember(1, *hero);
    log.AddCoverMember(2, *hero);
    log.AddResultDamage(3, 45, 1, 6);
    const std::string id = Uid(hero);
    EXPECT_EQ(
        log.BattleLog(),
        "@CinemaSetRegister\t@ActionMember0," + id + "\n@CinemaSetRegister\t@ActionHpNow0,   120\n" +
            "@CinemaSetRegister\t@ActionSP00,   37\n@CinemaSetRegister\t@ActionSP10,   12.5\n" +
            "@CinemaSetRegister\t@TargetMember1," + id + "\n@CinemaSetRegister\t@TargetHpNow1, 120\n" +
            "@CinemaSetRegister\t@TargetSP01,   37\n@CinemaSetRegister\t@TargetSP11,   12.5\n" +
            "@CinemaSetRegister\t@CoverMember2," + id + "\n@CinemaSetRegister\t@CoverHpNow2, 120\n" +
            "@CinemaSetRegister\t@CoverSP02,   37\n@CinemaSetRegister\t@CoverSP12,   12.5\n" +
            "@CinemaSetRegister\t@Damage3, 45\n@CinemaSetRegister\t@Result3, 1\n@CinemaSetRegister\t@HpAbsorb, 6\n");
}

// A reserved item is the free stack of the lowest quality its player has not used up; without one, or for an enemy,
// nothing happens and the reservation waits.
TEST_F(BattleItemLog, AReservedItemSpendsTheLowestFreeStack) {
    const Ref<MultiPlay_BattleCharaData> chara = m_battle->CharaList.At(1);
    const auto stack = [&](int64_t id, int quality, bool held = false) {
        const auto item = MakeRef<MultiPlay_InventoryInfo>();
        item->SetID(id);
        item->SetDF(kPotion);
        item->SetQTY(quality);
        item->SetHLD(held ? 1 : 0);
        chara->RckList[id] = item;
    };
    stack(1, 3);
    stack(2, 1, true);
    stack(3, 1);
    stack(4, 1);
    stack(5, 0);
    chara->useItemList.Add(5);
    m_battle->InterruptItemList[0] = {1, 0, kPotion, 0, false};
    m_battle->SetItemCount(0);
    const auto use = [&](const MultiPlay_BattleData::Member& user) {
        BattleTurnBuilder log{3};
        log.SetBattleData(m_battle);
        const bool used = log.InterruptItemUse(user);
        return std::pair{used, log.BattleLog()};
    };
    EXPECT_FALSE(use(enemy).first) << "an enemy uses no reserved item";
    const auto [used, log] = use(hero);
    ASSERT_TRUE(used);
    EXPECT_EQ(Count(log, "@ItemUse  3 30002 " + Uid(hero) + "\n"), 1) << log;
    EXPECT_EQ(m_battle->ItemCount(), 1);

    chara->RckList.Clear();
    stack(6, 1, true);
    m_battle->SetItemCount(0);
    EXPECT_EQ(use(hero), std::pair(false, std::string())) << "only a held stack";
    EXPECT_EQ(m_battle->ItemCount(), 0);
}

// Every use counts for the advent score, and one that leaves no enemy standing finishes the battle by an item.
TEST_F(BattleItemLog, AnItemUseCountsForTheAdventScore) {
    m_battle->IsAdventBattle = true;
    m_battle->AdventBattleInit();
    Use(hero, Item(kPotion));
    EXPECT_EQ(m_battle->AdventBattleCounter(K::eUSE_ITEM), 1);
    EXPECT_EQ(m_battle->AdventBattleCounter(K::eITEM_FINISH), 0);
    Enemy(0)->SetHP(1);
    Use(hero, Item(kBomb));
    EXPECT_EQ(m_battle->AdventBattleCounter(K::eUSE_ITEM), 2);
    EXPECT_EQ(m_battle->AdventBattleCounter(K::eITEM_FINISH), 1);
}

}  // namespace
