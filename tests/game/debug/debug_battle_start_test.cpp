/*
 * Checks the records from which a debug battle is set up: party members, enemies, items and the
 * scene component that holds them. A record built from an id looks up its name and other details
 * in the master tables, so the fixture fills small tables first, and ids outside them stand for
 * missing rows. The records are then passed through MessagePack and JSON, and the component is
 * read from a scene template. The last test follows the dummy battle switches through a fixed
 * order of calls.
 */
#include <gtest/gtest.h>

#include "engine/base/json.h"
#include "engine/base/message_pack.h"
#include "game/assets/master/master_chara.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_enemy.h"
#include "game/assets/master/master_item.h"
#include "game/debug/debug_battle_start.h"
#include "game/tutorial/tutorial_manager.h"
#include "support/game_fixture.h"
#include "support/records.h"

namespace {

class DebugBattleRecords : public GameTest {
protected:
    // The tables must be set before any record is built, because the constructors already read
    // from them. The ids 77, 9 and 123 used below have no row here.
    DebugBattleRecords() {
        SetTable(MasterData::Chara, "[{DF: 2, NAME: ルシア, ICON: chara_0002}]");
        SetTable(MasterData::Enemy,
                 "[{DF: 4001, strName: ぷにぷに, strAnotherName: 森の, sParam: {SKILL: [{DF: 71}, {DF: 72}]}}]");
        SetTable(MasterData::Item, "[{DF: 10490001, NAME: 回復薬}, {DF: 10490002, NAME: 爆弾}]");
    }
};

}  // namespace

TEST_F(DebugBattleRecords, AMemberStartsFromItsCharacterRow) {
    const Debug_CharaMember member(2);
    EXPECT_EQ(member.name, "ルシア");
    EXPECT_EQ(member.id(), 2);
    EXPECT_EQ(member.level(), 1);
    EXPECT_EQ(member.Info->ICON, "chara_0002");
    EXPECT_EQ(member.Info->IA, 1);
    // The order is head, body, weapon, shield and three accessories. Head and body take the
    // character's own id, 2 here, and the other five start at 1.
    const int gear[] = {member.head(), member.body(), member.weapon(), member.shield(),
                        member.acc1(), member.acc2(), member.acc3()};
    EXPECT_EQ(std::vector<int>(std::begin(gear), std::end(gear)), (std::vector<int>{2, 2, 1, 1, 1, 1, 1}));
    for (const Ref<InventoryInfo>& slot : member.EQU->GetAll()) EXPECT_EQ(slot->QTY, 30);
    EXPECT_EQ(member.CD->GetAll().Count(), 7);

    Debug_CharaMember renamed(2);
    // Changing to an id without a row clears the old name. Items behave differently and keep
    // theirs.
    renamed.SetId(77);
    EXPECT_EQ(renamed.name, "") << "an id without a row leaves the name empty";
    const Debug_CharaMember unknown(77);
    EXPECT_EQ(unknown.name, "");
    // The gear follows the id even when the master has no such character.
    EXPECT_EQ(unknown.head(), 77);
}

TEST_F(DebugBattleRecords, AnEnemyTakesItsNamesAndSkillsOrNone) {
    const Debug_EnemyMember known(4001);
    EXPECT_EQ(known.name, "ぷにぷに");
    EXPECT_EQ(known.anothername, "森の");
    // The list holds just the DF of each skill in the enemy's row, in the row's order.
    EXPECT_EQ(known.skillList, (List<int>{71, 72}));
    EXPECT_EQ(known.level(), 1);
    EXPECT_EQ(known.Info->DR, 0);

    const Debug_EnemyMember unknown(9);
    // Without a row the record is still usable: it keeps its id and starts at level 1, with no
    // name and no skills.
    EXPECT_EQ(unknown.id(), 9);
    EXPECT_EQ(unknown.level(), 1);
    EXPECT_EQ(unknown.name, "");
    EXPECT_TRUE(unknown.skillList.empty());
}

TEST_F(DebugBattleRecords, AnItemIsNamedOnlyByANewIdOfTheMaster) {
    Debug_ManualItem item(10490001);
    EXPECT_EQ(item.id(), 10490001);
    EXPECT_EQ(item.name, "回復薬");
    EXPECT_EQ(item.text, "10490001");
    EXPECT_EQ(item.num, 10);
    EXPECT_EQ(item.qty, 30);

    // A name that differs from the table's shows whether SetId looks it up again.
    item.name = "edited";
    item.SetId(10490001);
    EXPECT_EQ(item.name, "edited") << "the same id again changes nothing";
    item.SetId(123);
    EXPECT_EQ(item.name, "edited") << "an id the master lacks names nothing";
    // The id is taken over even though the name was not, so the two no longer belong together
    // after an unknown id.
    EXPECT_EQ(item.id(), 123);

    Debug_AutoItem automatic(10490002);
    EXPECT_EQ(automatic.Info->DF, 10490002);
    EXPECT_EQ(automatic.name, "爆弾");
    // Going through a reference to the base checks that the id ends up in the derived item's own
    // record, where the battle data is held.
    Debug_Item& base = automatic;
    base.SetId(10490001);
    EXPECT_EQ(automatic.Info->DF, 10490001) << "the base's setter reaches the record";
}

TEST_F(DebugBattleRecords, RecordsRoundTripThroughTheCodecs) {
    auto member = MakeRef<Debug_CharaMember>(2);
    // A fresh member has neither this entry nor this flag set by the test, so they can only be
    // present afterwards if the codec carried them.
    member->SUB.Add(MakeRef(InventoryInfo{.ID = 5, .DF = 3}));
    member->EQU_FOLD->BODY = true;
    const auto again = MessagePack::Decode<Ref<Debug_CharaMember>>(MessagePack::Encode(member));
    ASSERT_TRUE(again);
    // Equal bytes cover the encoded fields at once, but would not reveal a field left out both
    // times. The checks that follow read single values for that reason.
    EXPECT_EQ(MessagePack::Encode(again), MessagePack::Encode(member));
    EXPECT_EQ(again->name, "ルシア");
    EXPECT_EQ(again->head(), 2);
    EXPECT_TRUE(again->EQU_FOLD->BODY);
    ASSERT_EQ(again->SUB.Count(), 1);
    EXPECT_EQ(again->SUB[0]->ID, 5);

    const auto enemy = MakeRef<Debug_EnemyMember>(4001);
    const auto enemyAgain = Json::Read<Debug_EnemyMember>(Json::Write(enemy));
    EXPECT_EQ(Json::Write(enemyAgain), Json::Write(enemy));
    EXPECT_EQ(enemyAgain->skillList, (List<int>{71, 72}));

    const auto item = MakeRef<Debug_ManualItem>(10490001);
    // Set after construction, so the decoded value has to come from the bytes and not from the
    // constructor.
    item->Info->NO = 3;
    const auto itemAgain = MessagePack::Decode<Ref<Debug_ManualItem>>(MessagePack::Encode(item));
    EXPECT_EQ(itemAgain->id(), 10490001);
    EXPECT_EQ(itemAgain->Info->NO, 3);
    EXPECT_EQ(itemAgain->name, "回復薬");
    EXPECT_EQ(itemAgain->qty, 30);
}

TEST_F(DebugBattleRecords, ASceneSetUpIsReadFromItsTemplate) {
    // The enemy kind is written by its name, and nested records such as Info are filled from
    // nested maps. Whatever the template does not mention keeps its default.
    const Handle<SceneObject> object = Spawn(R"(
Debug_BattleStart:
  m_dummyBattleFlag_3: true
  m_eEnemyKind: Jelly
  enemyList: [{Info: {DF: 4001, LV: 12}, name: ぷにぷに}]
  autoList: [{Info: {DF: 10490002}, num: 3}]
  itemDFMap: {bomb: 10490002}
)");
    const Handle<Debug_BattleStart> setUp = Debug_BattleStart::Instance();
    // Instance has to return the component that was just spawned, or the checks below would read
    // some other set-up.
    ASSERT_EQ(setUp->Object(), object);
    EXPECT_TRUE(setUp->m_dummyBattleFlag_3);
    EXPECT_FALSE(setUp->m_dummyBattleFlag_2);
    EXPECT_EQ(setUp->m_eEnemyKind, eEnemyKind::Jelly);
    // The template does not name this list, so its 43 entries come from the component itself.
    EXPECT_EQ(setUp->m_bFlagAry.Count(), 43);
    ASSERT_EQ(setUp->enemyList.Count(), 1);
    EXPECT_EQ(setUp->enemyList[0]->level(), 12);
    EXPECT_EQ(setUp->autoList[0]->id(), 10490002);
    EXPECT_EQ(setUp->itemDFMap.At("bomb"), 10490002);
}

// The switches make the next encounter, and every finish, the dummy battle's only once the quest-clear lesson is done;
// the encounter's switch is used up by the encounter it makes.
TEST_F(DebugBattleRecords, TheDummyBattleWaitsForTheQuestClearLesson) {
    Spawn("Debug_BattleStart: {m_dummyBattleFlag_2: true, m_dummyBattleFlag_3: true}");
    TutorialManager::Instance()->SetFlag(eTutorial::Main12_QuestClear, false);
    // A call refused because of the lesson must leave the switch set, or the successful call
    // further down would fail.
    EXPECT_FALSE(Debug_BattleStart::TakeDummyBattle());
    EXPECT_FALSE(Debug_BattleStart::IsDummyResult());
    TutorialManager::Instance()->SetFlag(eTutorial::Main12_QuestClear, true);
    // Asked both before and after the encounter is taken: reading the result switch does not use
    // it up.
    EXPECT_TRUE(Debug_BattleStart::IsDummyResult());
    EXPECT_TRUE(Debug_BattleStart::TakeDummyBattle());
    // The first successful call cleared the encounter's switch, so a second encounter is an
    // ordinary one.
    EXPECT_FALSE(Debug_BattleStart::TakeDummyBattle());
    EXPECT_TRUE(Debug_BattleStart::IsDummyResult());
}
