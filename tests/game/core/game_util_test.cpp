/*
 * Checks the rules for items, characters, rooms and quests against small master tables, so that
 * the expected numbers can be worked out by hand. Rules that need no tables come first as plain
 * tests; the others use a fixture that fills the tables and holds a list of items. Two sets of
 * equipment run through them: EQU, which is worn and feeds stats and skills, and CD_EQU, which
 * changes the look. The last tests drive physics bodies and widgets.
 */
#include "game/core/rules/game_util.h"

#include <gmock/gmock.h>

#include "engine/physics/rigid_body.h"
#include "engine/render/texture.h"
#include "engine/scene/resources.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/toggle.h"
#include "game/assets/master/master_chara.h"
#include "game/assets/master/master_item.h"
#include "game/assets/master/master_quest.h"
#include "game/assets/master/master_skill.h"
#include "game/assets/master/master_wealth.h"
#include "game/core/util/game_define.h"
#include "game/items/item_kinds.h"
#include "game/messages/level_limit.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/fieldsync/multi_play_inventory_info.h"
#include "game/net/schema/response.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/button_kind.h"
#include "play/ui_driver.h"
#include "support/game_fixture.h"
#include "support/records.h"

namespace {

using namespace GameUtil;
using testing::ElementsAre;

// Each item's id is its master id, but for the three swords 90 to 92.
class GameUtilTest : public GameTest {
protected:
    // The values make for easy sums: character 3 has a flat attack of 95, item 1 adds 20 at LV 2,
    // skill 1 is a tenth, and skills 2 and 3 add 7 and 5.
    GameUtilTest() {
        SetTable(MasterData::Item, R"([
            {DF: 1, CATEG: eWEAPON, GEN: eSWORD, WPN_KIND: eSWORD, MDL: 101,
             EQU: {SATK: {G: 1, B: 0, M: 100, R: 10}, SADD: {G: 1, B: 50, M: 50, R: 1}}},
            {DF: 2, CATEG: eWEAPON, GEN: eBOW, WPN_KIND: eBOW, MDL: 102},
            {DF: 3, CATEG: eSHIELD, GEN: eSHIELD, MDL: 103, SPC: [{THR: 0}, {THR: 50, SKILL: [{DF: 1}]}]},
            {DF: 4, CATEG: eSHIELD, GEN: eSHIELD, MDL: 104},
            {DF: 5, CATEG: eHELM, MDL: 105, EQU_GND: [{GEN: Human_Male, ENB: 0}]},
            {DF: 6, CATEG: eACCESSORY, GEN: eFACE, MDL: 106},
            {DF: 7, CATEG: eACCESSORY, GEN: eBACK, MDL: 107},
            {DF: 8, CATEG: eGROW_CHARA, SPC: [{THR: 0, SKILL: [{VAL: 30}, {VAL: 10}]}]},
            {DF: 9, CATEG: eARMOR, MDL: 109,
             EQU: {SDEF: {G: 1, B: 5, M: 5, R: 1}, MATK: {G: 1, B: 7, M: 7, R: 1}, MDEF: {G: 1, B: 11, M: 11, R: 1},
                   SPD: {G: 1, B: 13, M: 13, R: 1}}}])");
        SetTable(MasterData::Skill, R"([
            {id: 1, trigger: eANYTIME, effect: eSTATUS_RATE, effectTarget: eSATK, effectValue: 0.1},
            {id: 2, trigger: eSWORD, effect: eSTATUS_FIX, effectTarget: eSATK, effectValue: 7},
            {id: 3, trigger: eANYTIME, effect: eSTATUS_FIX, effectTarget: eSATK, effectValue: 5}])");
        SetTable(MasterData::Chara, R"([
            {DF: 3, GEN: Human_Male, EXC: 7, SPEC: {SATK: {G: 1, B: 95, M: 95, R: 1}}, SKILL: [{DF: 2, LV: 5}],
             FDM: [{NO: 1, GRD: 0, SATK: 3, FD: [{DF: 20, QTY: 40}]}, {NO: 2, GRD: 1}]}])");
    }

    // Opens and closes the record itself, so fields is only the part in between. The character is
    // 3, the one with a row in the table.
    static Ref<CharaDetail> Chara(const std::string& fields) { return Record<CharaDetail>("{DF: 3, " + fields + "}"); }

    // Member initializers run before the constructor body, so these records are made before the
    // tables are set and can find their rows only when used. Item 55 has no row and item 5 names a
    // trait, 77, that does not exist, for the cases where a lookup finds nothing.
    const Items m_items = Record<InventoryList>(R"(RCK: [
        {ID: 1, DF: 1, CATEG: 20, QTY: 85, STT: {LV: 2}}, {ID: 2, DF: 2, CATEG: 20}, {ID: 3, DF: 3, QTY: 50},
        {ID: 4, DF: 4, TRT: 3}, {ID: 5, DF: 5, TRT: 77}, {ID: 6, DF: 6}, {ID: 7, DF: 7}, {ID: 55, DF: 55},
        {ID: 90, DF: 1, EC: 3}, {ID: 91, DF: 1, EC: 4}, {ID: 92, DF: 1}])")
                              ->RCK;
};

// The grades change at 0, 30, 60, 90 and 100, and A is tried at 80 and 89. A quality above 100
// still counts as MAX, and S and MAX share five stars.
TEST(GameRules, QualityGrades) {
    using enum EQuality;
    const std::tuple<int, EQuality, int> cases[] = {{-1, eNONE, 0}, {0, eD, 1},  {29, eD, 1},    {30, eC, 2},
                                                    {59, eC, 2},    {60, eB, 3}, {80, eA, 4},    {89, eA, 4},
                                                    {90, eS, 5},    {99, eS, 5}, {100, eMAX, 5}, {150, eMAX, 5}};
    for (const auto& [quality, grade, stars] : cases) {
        EXPECT_EQ(GetQualityRank(quality), grade) << quality;
        EXPECT_EQ(GetQualityStarNum(quality), stars) << quality;
    }
}

TEST(GameRules, RoomIdsAndLimitBreakMarks) {
    for (const char* id : {"", "1_2_M", "1_2_M_S"}) EXPECT_FALSE(IsMultiplayRoom(id)) << id;
    // The M has to open the fourth part between underscores: in 1_2_M it stands in the third,
    // while ___M has three empty parts before it.
    for (const char* id : {"1_2_3_M4", "___M"}) EXPECT_TRUE(IsMultiplayRoom(id)) << id;
    // A 7 as the first number earns mark 03, but a 9 as the second gets no further than 02.
    EXPECT_EQ(GetLimitBreakSpriteName(7, 0), "Limit_Break_Mark_03");
    EXPECT_EQ(GetLimitBreakSpriteName(6, 0), "Limit_Break_Mark_02");
    EXPECT_EQ(GetLimitBreakSpriteName(0, 9), "Limit_Break_Mark_02");
    // The room's property keys, and a player's own room index key.
    using enum EPhotonHashKey;
    const std::pair<EPhotonHashKey, const char*> keys[] = {
        {eRoomID, "RoomID"},       {eRoomIndex, "RIDX"},        {eAreaID, "AreaID"},
        {eRoomNameID, "RoomName"}, {eUserIDList, "UserIDList"}, {eFriendIDList, "FriendIDList"}};
    for (const auto& [key, name] : keys) EXPECT_EQ(GameDefine::GetPhotonHashKey(key), name);
    EXPECT_EQ(GameDefine::GetRoomIndexHashKey(3), "RIDX3");
}

TEST(GameRules, UiLayersAndItemKinds) {
    for (const int layer : {20, 28}) EXPECT_FALSE(IsLayer_NGUI(layer)) << layer;
    for (const int layer : {21, 24, 27}) EXPECT_TRUE(IsLayer_NGUI(layer)) << layer;

    using enum ECategory;
    // No kind is both equipment and material; food, unique items and the two growth kinds are
    // neither.
    const std::tuple<ECategory, bool, bool> kinds[] = {
        {eMATERIAL, false, true},    {eRECOVERY, false, true},   {eBOMB, false, true},    {eSUPPORT, false, true},
        {eTOOL, false, true},        {eFOOD, false, false},      {eUNIQUE, false, false}, {eWEAPON, true, false},
        {eSHIELD, true, false},      {eHELM, true, false},       {eARMOR, true, false},   {eACCESSORY, true, false},
        {eGROW_CHARA, false, false}, {eGROW_OTHER, false, false}};
    for (const auto& [kind, equip, material] : kinds) {
        EXPECT_EQ(IsEquip(kind), equip) << static_cast<int>(kind);
        EXPECT_EQ(IsMaterial(kind), material) << static_cast<int>(kind);
    }
}

TEST_F(GameUtilTest, TheNamePlaceholderBecomesThePlayersName) {
    State().SetUserName("ルビ");
    EXPECT_EQ(GetConvertString("[px]さん、[px]さん!"), "ルビさん、ルビさん!");
    EXPECT_EQ(GetConvertString("ようこそ [p]"), "ようこそ [p]");
    EXPECT_EQ(GetCharacterName(1), "ルビ");
}

TEST_F(GameUtilTest, TotalStats) {
    // Traced on the last case but one: 95 from the character, 20 from the sword and 7 from the
    // character's skill make 122, and the shield's skill raises that by a tenth to 134.2, cut to
    // 134. A rate on the 95 alone would give 131.
    const struct {
        const char* chara;
        int attack, skillAddition;
    } cases[] = {
        {"STT: {LV: 1}", 95, 0},
        {"STT: {FDM: 1}", 98, 0},
        {"EQU: {WL: 3}", 104, 0},                 // a tenth of 95, rounded down
        {"EQU: {WL: 4}", 100, 0},                 // the trait
        {"EQU: {WR: 1}", 115, 50},                // the sword at its level
        {"EQU: {WR: 1}, STT: {LV: 5}", 122, 50},  // the character's skill needs a sword
        {"EQU: {WR: 2}, STT: {LV: 5}", 95, 0},
        {"EQU: {WR: 1, WL: 3}, STT: {LV: 5}", 134, 50},  // the rate raises the whole sum
        {"EQU: {WR: 999, HD: 5, BD: 55}", 95, 0},        // no item, no such trait, no row
    };
    for (const auto& each : cases) {
        const Ref<CharaDetail> chara = Chara(each.chara);
        const CharaSpec total = GetTotalParam(chara, chara->EQU, chara->SUB, m_items);
        EXPECT_EQ(total.SATK, each.attack) << each.chara;
        EXPECT_EQ(total.SADD, each.skillAddition) << each.chara;
    }
    EXPECT_EQ(GetTotalParam(MakeRef<CharaDetail>(), nullptr, nullptr, m_items).SATK, 0);
}

TEST_F(GameUtilTest, OwnSkillsGoByTheStoredEquipmentAndSubEquipmentAddsNoSkillChance) {
    const Ref<CharaDetail> chara = Chara("EQU: {WR: 1}, STT: {LV: 5}, SUB: [{NO: 1, ID: 1}, {NO: 2, ID: 0}]");
    // The equipment passed in is empty, so the sword's 20 is missing, but the character's skill
    // still sees the sword in the stored EQU: 95 + 7 = 102.
    EXPECT_EQ(GetTotalParam(chara, MakeRef<EquipData>(), nullptr, m_items).SATK, 102);

    const CharaSpec withSub = GetTotalParam(chara, nullptr, chara->SUB, m_items);
    // A sub item counts by its sub value at LV 2, which is what item 1 has in the list. The slot
    // with ID 0 adds nothing.
    EXPECT_EQ(withSub.SATK, 102 + MasterData::Item->Load(1)->GetSubParam(2)->SATK);
    EXPECT_EQ(withSub.SADD, 0);
    // A slot that the reply leaves empty holds nothing, not the item of the first id.
    List<Ref<SubEquip>> withEmpty = chara->SUB;
    withEmpty.Add(nullptr);
    EXPECT_EQ(GetTotalParam(chara, nullptr, withEmpty, m_items).SATK, withSub.SATK);
}

TEST_F(GameUtilTest, SkillListsAndPower) {
    const auto skills = GetSkillList(3, 5, Record<EquipData>("{WR: 4, WL: 3, HD: 5, BD: 4}"), m_items);
    // Item 4 gives 3 by its trait, and the shield gives 1 because its quality of 50 just reaches
    // the threshold. Item 5 gives nothing, and item 4 gives 3 again, since repeats are kept. The
    // character's own skill 2 comes last and is listed although no sword is worn.
    EXPECT_THAT(skills.Map([](const Ref<ActiveSkill>& skill) { return skill->id; }), ElementsAre(3, 1, 3, 2));

    State().Inventory()->RCK = m_items;
    // An id given twice counts twice, 20 + 20 = 40. The bow has no stats, and 0, -1 and 999 match
    // no item.
    EXPECT_EQ(GetTotalPower(List<int64_t>{1, 1, 2, 0, -1, 999}), 40);
    // Both attacks and both defences count, and nothing else.
    State().Inventory()->RCK.Add(Record<InventoryInfo>("{ID: 9, DF: 9, CATEG: 32}"));
    EXPECT_EQ(GetTotalPower(List<int64_t>{9}), 5 + 7 + 11);
}

TEST_F(GameUtilTest, ClearsWhatMayNotBeWorn) {
    State().Inventory()->CON = Record<InventoryList>("CON: [{ID: 92}]")->CON;
    // A null after means that nothing is taken off. Sword 90 with EC 3 may be worn; 91 with EC 4
    // may not, nor 92, which lies in the container. Helm 5 is barred to GEN 1, though not as a sub
    // item, and the bow allows no shield. A visual weapon goes when it is the worn item itself, is
    // of another kind or has no worn weapon beneath it, yet it stays when the worn 92 is being
    // removed, so it is judged by the weapon that was there before.
    const struct {
        const char *before, *after;
    } cases[] = {
        {"EQU: {WR: 90, WL: 3, HD: 5}, CD_EQU: {WR: 1, WL: 4}, MK: {GEN: 2}", nullptr},
        {"EQU: {WR: 999, HD: 5}, CD_EQU: {WR: 2}", nullptr},
        {"SUB: [{ID: 5}], MK: {GEN: 1}", nullptr},
        {"EQU: {WR: 91, WL: 3}", "EQU: {WL: 3}"},
        {"EQU: {WR: 92}, CD_EQU: {WR: 1}", "CD_EQU: {WR: 1}"},
        {"SUB: [{ID: 91}, {ID: 1}, {ID: 92}]", "SUB: [{ID: 1}]"},
        {"EQU: {HD: 5}, CD_EQU: {HD: 5}, MK: {GEN: 1}", "CD_EQU: {}"},
        {"EQU: {WR: 2, WL: 3}", "EQU: {WR: 2}"},
        {"EQU: {WR: 1}, CD_EQU: {WR: 1, WL: 4}", "EQU: {WR: 1}, CD_EQU: {WL: 4}"},
        {"EQU: {WR: 1}, CD_EQU: {WR: 2, WL: 4}", "EQU: {WR: 1}, CD_EQU: {WL: 4}"},
        {"EQU: {WR: 2}, CD_EQU: {WR: 1, WL: 4}", "EQU: {WR: 2}, CD_EQU: {}"},
        {"CD_EQU: {WR: 1}", "CD_EQU: {}"},
    };
    for (const auto& each : cases) {
        // Starts as the opposite of the expected answer, so the function has to set it both ways.
        bool cannot = !each.after;
        const Ref<CharaDetail> checked = RemoveCannotEquip(Chara(each.before), m_items, cannot);
        EXPECT_EQ(cannot, each.after != nullptr) << each.before;
        EXPECT_EQ(checked->GetAllEquip(), Chara(each.after ? each.after : each.before)->GetAllEquip()) << each.before;
    }
}

TEST_F(GameUtilTest, PicksTheWorstUnlockedItems) {
    const Items items = Record<InventoryList>(
                            "RCK: [{ID: 1, DF: 9, QTY: 50}, {ID: 2, DF: 9, QTY: 1, HLD: 1}, {ID: 3, DF: 9, QTY: 20}, "
                            "{ID: 4, DF: 8, HLD: 1}, {ID: 5, DF: 9, QTY: 20}]")
                            ->RCK;
    const auto picked = [&](int num) {
        return GetLowQualityItemList(items, 9, num).Map([](const auto& item) { return item->ID(); });
    };
    // Lowest quality first: 3 and 5 with 20 each, in list order, then 1 with 50. Item 2 is the
    // worst but is locked by HLD 1. Asking for more than there are gives what there is.
    EXPECT_THAT(picked(2), ElementsAre(3, 5));
    EXPECT_THAT(picked(9), ElementsAre(3, 5, 1));
    // Asking for none gives an empty list, whereas null means that no free item was found, as with
    // the locked item 4.
    EXPECT_FALSE(GetLowQualityItemList(items, 9, 0).IsNull());
    EXPECT_TRUE(GetLowQualityItemList(items, 8, 1).IsNull());
}

TEST_F(GameUtilTest, TheVisualSetCoversTheMainSetAsTheSwitchesSay) {
    // Face and back go by the item's GEN, not by its NO: item 6 with NO 3 gives accId1, and item 7
    // with NO 1 gives accId2. In the second case the visual bow shows with both switches at 0, but
    // the visual shield does not and 103 stays. Lists of 0, 2 and 9 switches have to work.
    const struct {
        const char* looks;
        List<int> weaponShieldHelmFaceBack;
        bool shieldShown;
    } cases[] = {
        {"CD_V: []", {101, 103, 105, 106, 107}, true},
        {"CD_EQU: {WR: 2, WL: 4}, CD_V: [0, 0]", {102, 103, 105, 106, 107}, true},
        {"CD_EQU: {WL: 4}, CD_V: [0, 0, 0, 0, 1, 1, 0, 0, 0]", {101, 104, 105, 106, 107}, true},
        {"CD_EQU: {}, CD_V: [0, 0, 1, 0, 0, 1, 0, 1, 0]", {101, 103, 0, 0, 107}, false},
    };
    for (const auto& each : cases) {
        const auto model = ConvertFromCharaDetail(
            Chara(std::string("EQU: {WR: 1, WL: 3, HD: 5, AC: [{NO: 1, ID: 7}, {NO: 3, ID: 6}]}, ") + each.looks),
            m_items);
        EXPECT_EQ(List<int>({model->weaponId, model->shieldId, model->helmId, model->accId1, model->accId2}),
                  each.weaponShieldHelmFaceBack)
            << each.looks;
        EXPECT_EQ(model->dispShield, each.shieldShown) << each.looks;
        // equipList holds the worn weapon 1 even where the visual bow is drawn.
        EXPECT_EQ(model->equipList[0], 1);
    }

    // The visual sword's quality of 85 gives grade A although no weapon is worn. The conversion
    // also writes to its argument: CD_V[4] goes in as 0 and is 1 afterwards, so the caller's
    // record changes.
    const Ref<CharaDetail> chara = Chara("CD_EQU: {WR: 1}, CD_V: [0, 0, 0, 0, 0]");
    EXPECT_EQ(ConvertFromCharaDetail(chara, m_items)->weaponQuality, EQuality::eA);
    EXPECT_EQ(chara->CD_V[4], 1);
}

TEST_F(GameUtilTest, OnlyTheAvatarHasALookOfItsOwn) {
    const std::string look =
        "NA: 仲間, EQU: {WR: 2, WL: 3, HD: 5}, MK: {NAME: ルビ, GEN: 2, HAI: 11, HAI_C: 12, SKI: 13, FAC: 14, EYE: "
        "15}}";
    // Character 3 keeps its own number for the hair although MK says 11, while character 1 takes
    // GEN 2 for its number and its head.
    const auto companion = ConvertFromCharaDetail(Record<PartyMember>("{DF: 3, " + look), m_items);
    EXPECT_EQ(std::tuple(companion->name, companion->charaId, companion->hairId, companion->animKind),
              std::tuple("仲間", 3, 3, eAnimator::Male));

    const auto avatar = ConvertFromCharaDetail(Record<PartyMember>("{DF: 1, " + look), m_items);
    EXPECT_EQ(std::tuple(avatar->charaId, avatar->headId, avatar->animKind), std::tuple(2, 2, eAnimator::Female));
    // A character's details go by the same rule; an avatar whose details hold no look is drawn by its own id.
    const std::string details = look.substr(look.find("EQU"));
    const auto companionDetails = ConvertFromCharaDetail(Record<CharaDetail>("{DF: 3, " + details), m_items);
    EXPECT_EQ(std::tuple(companionDetails->charaId, companionDetails->hairId), std::tuple(3, 3));
    EXPECT_EQ(ConvertFromCharaDetail(Record<CharaDetail>("{DF: 1, " + details), m_items)->headId, 2);
    EXPECT_EQ(ConvertFromCharaDetail(Record<CharaDetail>("{DF: 1}"), m_items)->charaId, 1);

    // The look goes into the network record and back, and the seven values in the last check must
    // survive both ways.
    const auto remote =
        ConvertFromMuliplayChara(ConvertFromMakeCharaData(MakeRef<MultiPlay_CharaMemberData>(), avatar));
    EXPECT_EQ(remote->GetEquipModelIDArray(), avatar->GetEquipModelIDArray());
    const auto back = ConvertFromMakeCaraData(remote);
    EXPECT_EQ(std::tuple(back->NAME, back->GEN, back->HAI, back->HAI_C, back->SKI, back->FAC, back->EYE),
              std::tuple("ルビ", 2, 11, 12, 13, 14, 15));
}

TEST_F(GameUtilTest, LevellingUpNeedsEnoughExperienceInStock) {
    // Item 8 is worth 30 + 10 = 40 experience. Level 1 ends at 100, so 59 + 40 falls short and 60
    // + 40 is enough; level 2 ends at 200 and takes 160. With the container in use its item counts
    // too, 20 + 40 + 40 = 100, but not in the field scene.
    State().SetInventory(Record<InventoryList>("{RCK: [{ID: 1, DF: 8, CATEG: 50}], CON: [{ID: 2, DF: 8, CATEG: 50}]}"));
    EXPECT_FALSE(IsEnableLevelup(3, 1, 20, 0));
    State().sCharaEXPTable[3] =
        Record<PartyMember>("EXP_LV: [{LV: 1, MIN: 0, MAX: 100}, {LV: 2, MIN: 100, MAX: 200}]")->EXP_LV;

    EXPECT_FALSE(IsEnableLevelup(3, 1, 20, 59));
    EXPECT_TRUE(IsEnableLevelup(3, 1, 20, 60));
    EXPECT_TRUE(IsEnableLevelup(3, 2, 20, 160));
    EXPECT_FALSE(IsEnableLevelup(3, 2, 20, 60)) << "what can be reached is where level 2 itself begins";
    EXPECT_FALSE(IsEnableLevelup(3, 2, 2, 160));
    State().SetUseContainerItem(true);
    EXPECT_TRUE(IsEnableLevelup(3, 1, 20, 20));
    AssumeScene(eSystemMenuKind::Field);
    EXPECT_FALSE(IsEnableLevelup(3, 1, 20, 20));
}

TEST_F(GameUtilTest, ALimitBreakCostsOneStepOfTheCurve) {
    State().ModifyResponseData(
        Record<ResponseDataCommon>("{WTH: {LIST: [{DF: 7, CHG: {GVN: 3}}]}, PTY: {MMB: [{DF: 3, GRD: 2}]}}"));
    State().sLimitbreakLimit->MAX_LV = 5;
    TutorialManager::Instance()->SetFlag(eTutorial::First_Unlock_Training, true);
    // Until the cost curve is set the answer is no, even with currency in stock. With it, the
    // stock of 3 pays for grade 2 but not for grade 3.
    EXPECT_FALSE(IsGrowBadge());

    State().sLimitbreakEXPCoef = MakeRef(Formula{.G = 2, .M = 1, .R = 1});
    EXPECT_TRUE(IsGrowBadge());
    EXPECT_FALSE(IsEnableLimitbreak(3, 3));
    State().sLimitbreakLimit->MAX_LV = 2;
    EXPECT_FALSE(IsEnableLimitbreak(3, 2));
    EXPECT_TRUE(IsEnableLimitbreak(3, 1));
    TutorialManager::Instance()->SetFlag(eTutorial::First_Unlock_Training, false);
    EXPECT_FALSE(IsEnableLimitbreak(3, 1));
}

TEST_F(GameUtilTest, FoodNeedsTheRecipeTheDishAndTheGrade) {
    // The inventory holds this same object, so lowering QTY further down changes the stock: 40 is
    // just what the meal asks for, and 39 is too little.
    const Ref<InventoryInfo> dish = MakeRef(InventoryInfo{.ID = 1, .DF = 20, .QTY = 40});
    State().Inventory()->RCK.Add(dish);
    TutorialManager::Instance()->SetFlag(eTutorial::First_Unlock_Cooking, true);
    EXPECT_FALSE(IsEnableFood(3, 0, 0));
    State().sAlchemyInfo = Record<AlchemyUserInfo>("ULRCP: [20]");
    EXPECT_TRUE(IsEnableFood(3, 0, 0));
    dish->QTY = 39;
    EXPECT_FALSE(IsEnableFood(3, 0, 0));

    // The second meal names no food, so the stock does not matter. It needs grade 1, and a higher
    // one such as 7 will do.
    EXPECT_FALSE(IsEnableFood(3, 0, 1));
    EXPECT_TRUE(IsEnableFood(3, 1, 1));
    EXPECT_TRUE(IsEnableFood(3, 7, 1));
    TutorialManager::Instance()->SetFlag(eTutorial::First_Unlock_Cooking, false);
    EXPECT_FALSE(IsEnableFood(3, 1, 1));
}

TEST_F(GameUtilTest, LaunchVelocity) {
    const Handle<SceneObject> bomb = SceneObject::Create("Bomb");
    const Vec3 gravity{0, -9.81f, 0};
    // The target is level with the bomb and 10 away, as 6 and 8 make 10. At 45 degrees the speed
    // is the root of 9.81 * 10, about 9.905, and the direction rises as much as it goes forward,
    // hence the 10 in (6, 10, 8).
    const Vec3 velocity = CalculateVelocity(bomb, {6, 0, 8}, 45, gravity);
    EXPECT_NEAR(glm::length(velocity), 9.905f, 0.001f);
    EXPECT_NEAR(glm::distance(glm::normalize(velocity), glm::normalize(Vec3(6, 10, 8))), 0, 1e-5f);

    // These have no solution and give zero instead of a broken number. At 45 degrees a body 10
    // away is below a height of 10, so 11 is out of reach.
    EXPECT_EQ(CalculateVelocity(bomb, {10, 11, 0}, 45, gravity), Vec3(0));
    EXPECT_EQ(CalculateVelocity(bomb, {0, 0, 0}, 45, gravity), Vec3(0));
    EXPECT_EQ(CalculateVelocity(bomb, {10, 0, 0}, 0, gravity), Vec3(0));
}

TEST_F(GameUtilTest, AThrownBodyComesDownOnItsTargetWhateverItWeighs) {
    // The body sits in a child and weighs 7, so the launch has to find it there and make up for
    // its mass.
    const Handle<SceneObject> bomb = Spawn("{at: [1, 2, 0], children: [{RigidBody: {mass: 7}}]}");
    const Handle<RigidBody> body = bomb->GetInChildren<RigidBody>();
    const Vec3 target{4, 0, 4};
    Shoot(bomb, target, 60);
    ASSERT_TRUE(StepUntil([&] { return body->Object()->Position().y <= target.y; }));
    EXPECT_LT(glm::distance(body->Object()->Position(), target), 0.4f) << "at most two fixed steps past it";
}

TEST_F(GameUtilTest, TheRulesBearNilSlotsAndTablesThatAreNotLoaded) {
    const Ref<CharaDetail> detail = Chara("SUB: [{ID: 91, NO: 1}]");
    // The null stands before the barred sword 91, so the sword is cleared only if the walk goes on
    // past an empty slot.
    detail->SUB.insert(detail->SUB.begin(), nullptr);
    bool cannot = false;
    EXPECT_EQ(RemoveCannotEquip(detail, m_items, cannot)->GetSubEquip(1), 0);

    MasterData::Chara = nullptr;
    EXPECT_EQ(MakeCharaData::MakeDefaultData(7, "")->bodyId, 7);
}

TEST_F(GameUtilTest, TogglesByIndexAndByBits) {
    const auto toggles = Spawn("children: [{Toggle: {}}, {Toggle: {}}, {Toggle: {}}]")->GetAllInChildren<Toggle>();
    const auto values = [&] { return toggles.Map([](Handle<Toggle> toggle) { return toggle->Value(); }); };
    // 5 is 101 in binary, so toggles 0 and 2 go on. InitToggle then also turns off what was on
    // before.
    InitBitFieldToggle(toggles, 5);
    EXPECT_THAT(values(), ElementsAre(true, false, true));
    InitToggle(toggles, 1);
    EXPECT_THAT(values(), ElementsAre(false, true, false));
}

TEST_F(GameUtilTest, TheBlockerCoversWindowsButNotTheQuestion) {
    SetTable(MasterData::Wealth, "[{DF: 3, NAME: チケット}]");
    SetTable(MasterData::Quest, "[{DF: 1, NAME: 討伐, GROUP: Ticket, CATEG: Sub_Extra, COST: {WTH: {DF: 3}}}]");
    Spawn("{use: kit/Screen, depth: 700, children: [{use: kit/Button, text: 決定}]}");
    // Shows that the button can be tapped without the blocker; otherwise the later check would
    // prove nothing.
    UiDriver::Tap("決定");
    CreateTouchBlockCollision();
    Step();
    EXPECT_FALSE(UiDriver::CanTap("決定"));

    EButtonKind answer = EButtonKind::eNORMAL;
    // The question opens while the blocker is still there, so its button has to lie above it. The
    // texts take their names from the two tables.
    CreateQuestOrderLimitConfirm(1, Unowned([&](EButtonKind button) { answer = button; }));
    UiDriver::Wait("特殊クエストを受注しています");
    UiDriver::Wait("「討伐」*※受注時に消費したチケットは戻りません※一定時間後に再挑戦可能です");
    UiDriver::Tap("はい");
    EXPECT_TRUE(StepUntil([&] { return answer == EButtonKind::eDECIDE; }));
}

// A currency's icon takes the place of the picture before it at once, with the spinner until its own is there.
TEST_F(GameUtilTest, AWealthIconSpinsUntilItsPictureIsThere) {
    SetTable(MasterData::Wealth, "[{DF: 2, NAME: エーテル, ICON: 2}]");
    const Handle<Picture> icon = Spawn("{Picture: {size: [40, 40]}}")->Get<Picture>();
    icon->texture = Resources::Load<Texture>("UI/Loading_Tex");
    ASSERT_TRUE(icon->texture);
    // No step runs between this call and the checks, so the old picture must be gone by the time
    // it returns.
    SetWealthIcon(2, icon, nullptr);
    EXPECT_FALSE(icon->texture) << "the last currency's picture";
    EXPECT_TRUE(icon->Object()->FindChild("LoadIcon"));
}

}  // namespace
