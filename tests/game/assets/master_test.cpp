/*
 * Checks the lookups and sums that the game's master tables offer, from level growth and skill
 * effects to quest targets and titles. Many tests build a small record from inline YAML with Row,
 * so the expected numbers can be worked out beside it. Tests on the Master fixture have also
 * loaded the full tables into MasterData, where skill ids, for instance, are resolved. Three
 * sweeps go over the loaded tables themselves, for pictures, selling prices and delivery texts.
 */
#include <gmock/gmock.h>

#include "engine/base/yaml.h"
#include "engine/render/texture.h"
#include "engine/scene/resources.h"
#include "game/assets/asset_bundle_manager.h"
#include "game/assets/master/master_enemy.h"
#include "game/assets/master/master_item.h"
#include "game/assets/master/master_quest.h"
#include "game/assets/master/master_skill.h"
#include "game/assets/master/master_texts.h"
#include "game/assets/master/master_wealth.h"
#include "game/assets/master/master_world.h"
#include "game/core/util/ui_define.h"
#include "game/net/schema/inventory.h"
#include "game/net/schema/party.h"
#include "game/net/schema/reward.h"
#include "game/tutorial/tutorial_manager.h"
#include "support/game_fixture.h"
#include "support/records.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

template <class T>
Ref<T> Row(std::string_view yaml) {
    return Yaml::Parse(yaml, "row.yaml").As<Ref<T>>();
}

class Master : public GameTest {
protected:
    // A constructor cannot hold an ASSERT, so a failed load is reported and the test body still
    // runs.
    Master() { EXPECT_TRUE(MasterData::LoadFromFolder()); }
};

TEST_F(Master, EveryRowHasItsPictures) {
    FolderSource bundles(Files::ContentFolder() / "bundles");
    const auto expect = [](ContentSource& source, const std::string& path) {
        const Ref<Texture> picture = source.Load<Texture>(path);
        EXPECT_TRUE(picture && picture->Width() >= 128) << path;
    };
    for (const auto& item : MasterData::Item->List()) expect(bundles, UIDefine::GetItemPicturePath(item->DF));
    for (const auto& wealth : MasterData::Wealth->List()) expect(bundles, UIDefine::GetWealthIconPath(wealth->ICON));
    for (const auto& enemy : MasterData::Enemy->List()) expect(bundles, enemy->GetTexPath());
    for (const auto& chara : MasterData::Chara->List()) {
        expect(bundles, UIDefine::GetFaceIconPath(chara->DF, false));
        expect(bundles, UIDefine::GetCharaBustupImagePath(chara->DF));
        expect(bundles, UIDefine::GetCharaRawImagePath(chara->DF, EFeel::eDEFAULT));
    }
    for (const auto& skill : MasterData::Skill->List())
        if (!skill->iconPath.empty()) expect(Resources::BuiltIn(), UIDefine::GetActiveSkillIconPath(skill->iconPath));
    for (const auto& title : MasterData::Degree->List) expect(Resources::BuiltIn(), UIDefine::GetDegreeIconPath(title));
    for (const auto& area : MasterData::AreaInfo->List)
        expect(Resources::BuiltIn(), UIDefine::GetAreaIconPath(area->iAreaId));
}

TEST_F(GameTest, TheBuiltInTablesServeBeforeAnyDownload) {
    // This test is on GameTest, not Master, so the fixture's folder load does not run and the ids
    // below must come from the built-in set.
    MasterData::LoadLocalAssetBundle();
    for (const int df : {10060001, 10200001, 10220001, 10350001, 10490001, 10710001, 10730001, 20090001})
        EXPECT_TRUE(MasterData::Item->Load(df)) << df;
    EXPECT_FALSE(MasterData::Item->Load(1));
    EXPECT_THAT(MasterData::Chara->Load(2)->GetSkillList(1), IsEmpty());
    EXPECT_TRUE(MasterData::ModelInfo);
}

TEST_F(Master, CharactersGrowAndReplaceSkills) {
    const auto chara = Row<MasterChara>(R"(
        SPEC: {HP: {G: 1, M: 200, R: 10, B: 100}}
        FDM: [{NO: 1, HP: 7, SADD: 2}]
        SKILL: [{DF: 3101, LV: 5}, {DF: 77, LV: 5}, {DF: 1101, LV: 6}, {DF: 3102, LV: 20}])");
    // The FDM row adds its 7 for the argument 1: 150 + 7 = 157. No row answers to 9, and the plain
    // 150 comes back.
    EXPECT_EQ(chara->GetParam(5)->HP, 150);
    EXPECT_EQ(chara->GetParam(5, 1)->HP, 157);
    EXPECT_EQ(chara->GetParam(5, 1)->SADD, 2);
    EXPECT_EQ(chara->GetParam(5, 9)->HP, 150);
    EXPECT_FALSE(MasterChara().GetParam(1, 1));
    EXPECT_THAT(chara->GetSkillList(4), IsEmpty());
    // Argument 20 brings in 3102, which takes the place of 3101, while 1101 stays. 77 does not
    // come out at any of the three.
    EXPECT_THAT(chara->GetSkillList(19), ElementsAre(3101, 1101));
    EXPECT_THAT(chara->GetSkillList(20), ElementsAre(1101, 3102));
}

TEST_F(Master, ItemsGiveStatsAndSkillsByLevelAndQuality) {
    const auto item = Row<MasterItem>(R"(
        EQU: {SATK: {G: 1, M: 21, R: 1, B: 0}, RST_CUS: {G: 1, M: 20, R: 1, B: 0}}
        ELM: {FIRE: -21}
        EQU_GND: [{GEN: Human_Male, ENB: 0}]
        SPC: [{THR: 0, SKILL: [{DF: 2001}, {DF: 77}]}, {THR: 80, SKILL: [{DF: 2003}]}, {THR: 50}])");
    EXPECT_EQ(item->GetParam(1)->RST_CUS, 20);
    // The sub item gets a tenth, cut towards zero: 21 gives 2 and -21 gives -2. RST_CUS goes by a
    // smaller share, for 20 gives 1, and SDEF, which the row leaves out, is 0.
    const Ref<EquipParam> sub = item->GetSubParam(1);
    EXPECT_THAT((List{sub->SATK, sub->RST_CUS, sub->SDEF, sub->ELM->FIRE}), ElementsAre(2, 1, 0, -2));
    // Read again after GetSubParam, to show that the cut values did not go back into the item.
    EXPECT_EQ(item->GetParam(1)->ELM->FIRE, -21);

    // The rows are not sorted by THR, and of those reached the later in the list wins: 100 reaches
    // both 80 and 50 and gets 50. -1 reaches none and still gets the row of 0.
    EXPECT_THAT((List{-1, 49, 50, 100}.Map([&](int quality) { return item->GetSkill(quality)->THR; })),
                ElementsAre(0, 0, 50, 50));
    EXPECT_THAT(item->GetSkillList(0), ElementsAre(MasterData::Skill->Find(2001)));
    EXPECT_FALSE(item->IsEnableOK(eRaceKind::Human_Male));
    EXPECT_TRUE(item->IsEnableOK(eRaceKind::Human_Female));
    EXPECT_TRUE(MasterData::Item->Load(20040001)->Is2HandWeapon());
    EXPECT_FALSE(MasterData::Item->Load(20010001)->Is2HandWeapon());
}

// The rucksack sells any item, so none of the sample's may go for nothing: a keepsake sold at 0 was simply lost.
TEST_F(Master, EveryItemSellsForSomething) {
    for (const auto& item : MasterData::Item->List())
        EXPECT_TRUE(item->RST && item->RST->MN > 0) << item->DF << " " << std::string(item->NAME);
}

TEST(MasterItems, OnlyTheirKindsOfWeaponTakeBothHands) {
    for (const auto& [kind, both] : {std::pair{"eNONE", false},
                                     {"eSWORD", false},
                                     {"eHAMMER", true},
                                     {"eLANCE", true},
                                     {"eBOW", true},
                                     {"eROD", false},
                                     {"eDUAL", true},
                                     {"eBLADE", true},
                                     {"eBOOK", false},
                                     {"eMACE", false},
                                     {"eKNUCKLE", true},
                                     {"eGUN", false},
                                     {"eSHIELD", false}})
        EXPECT_EQ(Row<MasterItem>(fmt::format("WPN_KIND: {}", kind))->Is2HandWeapon(), both) << kind;
}

TEST_F(Master, SkillsGrantWhatTheirTriggerAllows) {
    const auto skill = Row<ActiveSkill>(R"(
        {trigger: eANYTIME, effect: eSTATUS_FIX, effectTarget: eALL, effectValue: 5.9, combSkillList: [
          {trigger: eBOW, effect: eSTATUS_FIX, effectTarget: eEL_EARTH, effectValue: 3},
          {trigger: eATTACK, effect: eSTATUS_FIX, effectTarget: eHP, effectValue: 9},
          {trigger: eANYTIME, effect: eSTATUS_RATE, effectTarget: eHP, effectValue: 1.5},
          {trigger: eANYTIME, effect: eSTATUS_RATE, effectTarget: eMATK_SPD, effectValue: 0.5}]})");
    const auto holding = [](int df) {
        const auto item = MakeRef<InventoryInfo>();
        item->DF = df;
        item->CATEG = static_cast<int>(ECategory::eWEAPON);
        return Rows<InventoryInfo>{item};
    };
    // 5.9 is cut to 5, and the eATTACK row's 9 shows in none of the numbers, since that trigger
    // does not hold here.
    EXPECT_THAT(skill->GetParam({})->GetDispParamArray(), ElementsAre(0, 5, 5, 5, 5, 5));
    // eALL does not reach the elements, so EARTH stays 0 until the eBOW row adds its 3, which
    // takes 20040001 among the items passed in.
    EXPECT_EQ(skill->GetParam(holding(20010001))->ELM->EARTH, 0);
    EXPECT_EQ(skill->GetParam(holding(20040001))->ELM->EARTH, 3);
    const Ref<EquipRate> rate = skill->GetRate({});
    // The 1.5 meant for HP comes out as 1 while 0.5 is kept as it is, and eMATK_SPD fills both
    // MATK and SPD.
    EXPECT_THAT((List{rate->HP, rate->MATK, rate->SPD, rate->SATK}), ElementsAre(1, 0.5f, 0.5f, 0));

    // The skill itself comes first, then its combSkillList rows of that kind in order. Triggers
    // play no part: the eBOW and eATTACK rows are both in, though neither would grant anything
    // with empty hands.
    EXPECT_THAT(skill->GetEffectKind(EBattleEffectKind::eSTATUS_FIX),
                ElementsAre(Ref<ActiveSkillBase>(skill), skill->combSkillList[0], skill->combSkillList[1]));
    EXPECT_TRUE(skill->IsIncludeEffectKind(EBattleEffectKind::eSTATUS_RATE));
    EXPECT_FALSE(skill->IsIncludeEffectKind(EBattleEffectKind::eDAMAGE));
    EXPECT_TRUE(Row<ActiveSkill>("{effect: eDAMAGE}")->IsIncludeEffectKind(EBattleEffectKind::eDAMAGE));
}

TEST(MasterSkills, AreOfOneKindWhateverTheirStrength) {
    const auto same = [](const char* a, const char* b) { return Row<ActiveSkill>(a)->IsSameKind(Row<ActiveSkill>(b)); };
    EXPECT_TRUE(same("{name: a, effectValue: 1, state: [{id: 1, rate: 1}]}", "{name: b, state: [{id: 1}]}"));
    EXPECT_FALSE(same("enemyList: [1, 2]", "enemyList: [2, 1]"));
    EXPECT_FALSE(same("stateOwn: [{id: 1}]", "stateOwn: [{id: 2}]"));
    EXPECT_FALSE(same("combSkillList: [{coolTime: 1}]", "combSkillList: [{coolTime: 2}]"));
    EXPECT_FALSE(same("combSkillList: [{coolTime: 1}]", "{}"));
}

TEST_F(Master, EnemiesFallBackToTheirKindAndWaitForTheTutorial) {
    const auto table = Row<MasterEnemy>(R"(
        KindList: [{iKind: 1, strName: a}, {iKind: 2, strName: b}]
        ModelList: [{sName: a, iCategory: 1, fHitHigh: 1}, {sName: a, iCategory: 2, fHitHigh: 2, fHitRadius: 3}])");
    // The kind number leads to a name and the name to its ModelList rows. Category 2 picks the
    // second row, giving (0, 2, 3) from fHitHigh and fHitRadius; 9 matches none and falls back to
    // the first row of that name; kind 2 has no model, so a fixed default is used.
    EXPECT_EQ(table->GetHitPosition(1, 2), Vec3(0, 2, 3));
    EXPECT_EQ(table->GetHitPosition(1, 9), Vec3(0, 1, 0));
    EXPECT_EQ(table->GetHitPosition(2, 1), Vec3(0, 0.5f, 0.5f));
    EXPECT_EQ(table->GetEffectSize(3, 1), 1);
    EXPECT_EQ(table->GetKindName(3), "不明");

    const auto enemy = Row<EnemyInfo>("{fViewRadius: 5, sParam: {ELM: {WIND: -1}, SPEC: {EXP: {G: 1, M: 8, R: 1}}}}");
    EXPECT_EQ(enemy->GetParam(1)->EXP, 8);
    EXPECT_EQ(enemy->GetWeakElement(), EElement::eWIND);
    // The radius of 5 is held back as 0 until the flag set next, so this check has to come first.
    EXPECT_EQ(enemy->GetViewRadius(), 0);
    TutorialManager::Instance()->SetFlag(eTutorial::Main12_QuestClear, true);
    EXPECT_EQ(enemy->GetViewRadius(), 5);

    // Two entries share the ID and the first has no EnemyList, so the search must go on to the
    // second. eNONE asks for rows of whatever kind, and an enemy that is not listed gives null,
    // not an empty list.
    const auto advent = Row<MasterAdventBattle>(
        "RankingList: [{ID: 1}, {ID: 1, EnemyList: [{DF: 4, ScoreList: [{eKind: 1}, {eKind: 2}]}]}]");
    EXPECT_EQ(advent->FindAdventBattleScore(1, 4, EBattleScoreKind::eNONE).Count(), 2);
    const auto wins = advent->FindAdventBattleScore(1, 4, EBattleScoreKind::eBOSS_WIN);
    ASSERT_EQ(wins.Count(), 1);
    EXPECT_EQ(wins[0]->eKind, EBattleScoreKind::eBOSS_WIN) << "the row of that kind";
    EXPECT_TRUE(advent->FindAdventBattleScore(1, 5, EBattleScoreKind::eNONE).IsNull());
}

TEST_F(Master, WorldLookups) {
    const auto gates = Row<MasterGateInfo>(R"(List: [
        {iUnlockGateId: 1, iArea: 1, bDebug: true}, {iUnlockGateId: 1, iArea: 1, bDummy: true}, {iUnlockGateId: 1, iArea: 1}])");
    // All three gates have id 1: the debug and the dummy one are passed over. When nothing
    // matches, as for 0, the dummy gate is the answer.
    EXPECT_EQ(gates->Find(1), gates->List[2]);
    EXPECT_EQ(gates->Find(0, 0), gates->List[1]);
    EXPECT_EQ(gates->FindArea(1, false).Count(), 2);
    EXPECT_EQ(gates->FindArea(1, true).Count(), 1);

    const auto area = Row<AreaInfo>(
        "{iAreaId: 259, eMusic_Day: Academy, eMusic_Night: Academy, eOtherMusicList: [Academy, None, Academy_Night]}");
    EXPECT_THAT(area->GetMusicAssetNameList(), ElementsAre("Sound/Music/Academy", "Sound/Music/Academy_Night"));
    EXPECT_FALSE(area->IsVisit());
    // 259 is 256 + 3, and it is flag 3 that marks the area as visited.
    State().SetFlag(EFlag::eVISIT_AREA, 3);
    EXPECT_TRUE(area->IsVisit());
    EXPECT_TRUE(MasterData::FieldName->Find(2)->IsVisit());
    EXPECT_EQ(MasterData::FieldName->Find(1)->GetUIKind(), AreaNameText::eUIKind::Large);
    EXPECT_EQ(MasterData::TownInfo->Find(1)->GetAreaName()->GetUIKind(), AreaNameText::eUIKind::Small);

    const auto dungeon = Row<DungeonInfo>("{iDungeonId: 1, iFlowIdList: [7, 8]}");
    // Floors count from 1: 1 and 2 give 7 and 8, while 0 and 3 lie outside the list and give 0.
    EXPECT_THAT((List{0, 1, 2, 3}.Map([&](int floor) { return dungeon->GetFlow(floor); })), ElementsAre(0, 7, 8, 0));
    EXPECT_TRUE(dungeon->IsParts());
    EXPECT_FALSE(DungeonInfo{.iDungeonId = 9}.IsFieldDungeon());
}

TEST(MasterQuests, FindTheirTargetsAndAreaByType) {
    const auto quest = Row<MasterQuestInfo>(R"(
        {DLV: [{DF: 1, AREA: 3}], ENM: [{DF: 2}], NPC_FD: [{STEP: TryTarget, PLC: eFIELD, PLC_ID: 4}], COST: {WTH: {DF: 0}}})");
    struct Case {
        EQuestType type;
        int target;
        int area;
    };
    // One quest is read under four types. Delivery takes target 1 and area 3 from DLV;
    // TalkDelivery keeps that target but takes its area, 4, from NPC_FD; Subjugation reads ENM,
    // which sets no area, hence 0. The zero type behaves as Delivery does.
    for (const auto& [type, target, area] : {Case{EQuestType::Delivery, 1, 3},
                                             {EQuestType::TalkDelivery, 1, 4},
                                             {EQuestType::Subjugation, 2, 0},
                                             {EQuestType{}, 1, 3}}) {
        quest->TYPE = type;
        EXPECT_EQ(quest->GetTargetList()[0]->DF, target);
        for (const int id : {0, 3, 4}) EXPECT_EQ(quest->IsArea(id), id == area);
    }
    quest->TYPE = EQuestType::Touch;
    EXPECT_TRUE(quest->GetTargetList().IsNull());
    EXPECT_FALSE(quest->IsArea(3));
    EXPECT_FALSE(quest->IsNeedCost());
}

// A quest's condition is what its card and its detail say it asks for: a delivery names every item that it takes
// as the item's own name, with the count.
TEST_F(Master, ADeliveryNamesTheItemsItTakesAsTheyAreCalled) {
    for (const Ref<MasterQuestInfo>& quest : MasterData::Quest->List())
        for (const auto& item : quest->DLV) {
            const Ref<MasterItem> row = MasterData::Item->Find(item->DF);
            ASSERT_TRUE(row) << quest->DF << " takes item " << item->DF;
            const std::string named = fmt::format("{}×{}", std::string(row->NAME), item->BDR);
            const std::string condition(quest->CONDITION);
            EXPECT_NE(condition.find(named), std::string::npos)
                << quest->DF << " " << std::string(quest->NAME) << ": " << condition << ", not " << named;
        }
}

TEST_F(Master, TextTables) {
    const auto treasure =
        Row<MasterTreasure>("m_vList: [{iCharaID: 0, vContent: [a, b]}, {iCharaID: 3, vContent: [c]}]");
    // Character 3 has its own row and 4 falls back to the row of 0. The fallback is by row, not by
    // line: 3 has no second line and gets an empty text, not b.
    EXPECT_EQ(treasure->GetContent(3, 0), "c");
    EXPECT_EQ(treasure->GetContent(4, 1), "b");
    EXPECT_EQ(treasure->GetContent(3, 1), "");
    // The avatar reads the message of its gender.
    State().sParty = Record<PartyInfo>("MMB: [{DF: 1, GEN: 3}]");
    EXPECT_EQ(treasure->GetContent(1, 0), "c");
    EXPECT_FALSE(MasterTipsList().GetLoading());
    EXPECT_TRUE(MasterData::Tips->BATTLE_LIST.Contains(MasterData::Tips->GetBattle()));

    const auto chat = Row<MasterChat>("List: [{iId: 1, eTab: Field}, {iId: 2, eTab: Battle}, {iId: 3, eTab: Field}]");
    EXPECT_THAT(chat->FindList(eChatTab::Field), ElementsAre(chat->Find(1), chat->Find(3)));
    const auto titles = Row<MasterDegree>("List: [{DF: 1, STP: 3}, {DF: 1, STP: 2}, {DF: 2, STP: 9}]");
    // The highest STP wins, not the last row: 3 comes before 2. A title without rows gives 0.
    EXPECT_EQ(titles->GetMaxStep(1), 3);
    EXPECT_EQ(titles->GetMaxStep(5), 0);
    // Find needs both numbers to agree: (1, 2) skips the first row of title 1, and (2, 3) finds
    // nothing, as title 2 has just 9.
    EXPECT_EQ(titles->Find(1, 2), titles->List[1]) << "the title's own step";
    EXPECT_FALSE(titles->Find(2, 3));
}

}  // namespace
