/*
 * Checks the reply records by themselves, mostly without a running game: items and equipment,
 * parties, the common block, stat arithmetic and the drawing data made for characters. Records are
 * built directly, read from JSON, or decoded from an empty MessagePack array, which leaves their
 * lists and records null as a sparse reply would. Much of what is checked is how they treat holes,
 * nulls, duplicates and values out of range, and whether a copy or an operator leaves its source
 * alone. The last test needs GameTest, because its result depends on a player setting and on the
 * current scene.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "engine/base/json.h"
#include "engine/base/message_pack.h"
#include "game/assets/master/master_chara.h"
#include "game/net/schema/make_chara_data.h"
#include "game/net/schema/response.h"
#include "support/game_fixture.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Fields not given here keep their defaults. The default DF of 1 is what the searches at the end
// of the file look for.
Ref<InventoryInfo> Item(int64_t id, int df = 1) {
    return MakeRef(InventoryInfo{.ID = id, .DF = df});
}

// Reads the ID through every entry, so the list must hold no nulls.
List<int64_t> Ids(const InventoryList::Items& items) {
    return items.Map([](const auto& item) { return item->ID; });
}

// As an empty array decodes: every list and record null.
template <class T>
T AllNull() {
    // 0x90 is an array of length zero, so no member gets a value from it.
    return MessagePack::Decode<T>("\x90");
}

ValueMap ParseMap(std::string_view json) {
    return Json::Parse(json)->AsMap();
}

// The reply lists item 2 in the container while it is held in the rucksack, so it must move there
// and take the new DF. Item 1 is not in the reply and must stay.
TEST(Inventory, AMergeMovesAndReplacesButNeverDeletesOrResizes) {
    InventoryList held{.CON = {Item(1)}, .RCK = {Item(2), Item(3)}};
    const auto reply = MakeRef(AllNull<InventoryList>());
    // INFO is null after decoding, and Init creates it so that the next line can set a size.
    reply->Init();
    // A size that differs from the held 100, to show that merging does not take it over.
    reply->INFO->CON->SZ = 5;
    reply->RCK = nullptr;
    // The null in the middle must be passed over and must not end up in the held list.
    reply->CON = {Item(2, 77), nullptr, Item(4)};
    held.Add(reply);
    EXPECT_THAT(Ids(held.CON), ElementsAre(1, 2, 4));
    EXPECT_THAT(Ids(held.RCK), ElementsAre(3));
    EXPECT_EQ(held.Find(2, true)->DF, 77);
    // The flag decides whether the container is searched; item 2 now lies there, so it is not
    // found without it.
    EXPECT_FALSE(held.Find(2, false));
    // The counts were taken again after the move, 3 and 1, while both sizes kept their 100.
    EXPECT_EQ(Json::Write(held.INFO), R"({"CON":{"CNT":3,"SZ":100},"RCK":{"CNT":1,"SZ":100}})");

    // Source and target are the same lists here, so emptying one before reading the other would
    // lose the items. The hole is dropped on the way.
    reply->Add(reply);
    EXPECT_THAT(Ids(reply->CON), ElementsAre(2, 4)) << "merging with itself loses nothing";
}

TEST(Inventory, RemovingAndMoving) {
    InventoryList held{.RCK = {Item(1), Item(1), Item(1), Item(2), Item(3)}};
    // Removing by a single id takes out one copy, so two of the three remain.
    held.Remove(int64_t{1});
    EXPECT_THAT(Ids(held.RCK), ElementsAre(1, 1, 2, 3));
    // The list form takes out all copies of an id and ignores 99, which is not held.
    held.Remove(List<int64_t>{1, 99});
    // Sub equipment has no list here, so item 2 just leaves the rucksack.
    held.Add(EStorageKind::eSUBEQUIP, {Item(2)});
    EXPECT_THAT(Ids(held.AllAndContainer()), ElementsAre(3));
    // The argument is the very list that the items are taken out of, and they must still arrive.
    held.Add(EStorageKind::eCONTAINER, held.RCK);
    EXPECT_THAT(Ids(held.CON), ElementsAre(3));
    EXPECT_EQ(held.INFO->RCK->CNT, 0);

    // One item in a container of size 1 is exactly full; the next item makes it go over.
    held.INFO->CON->SZ = 1;
    EXPECT_FALSE(held.INFO->IsCapacityOver());
    held.Add(EStorageKind::eCONTAINER, {Item(4)});
    EXPECT_TRUE(held.INFO->IsCapacityOver());
}

// Each storage kind puts the items into its own list, taking them out of the others; any other kind only takes them
// out.
TEST(Inventory, ItemsPutAwayGoToTheListOfTheirKind) {
    using enum EStorageKind;
    const std::pair<EStorageKind, const char*> cases[] = {{eCONTAINER, "CON"},    {eRUCK, "RCK"},  {eEQUIP, "EQU"},
                                                          {eVIS_EQUIP, "CD_EQU"}, {eSUBEQUIP, ""}, {eFIELD, ""}};
    for (const auto& [kind, list] : cases) {
        InventoryList held{.CON = {Item(1)}, .RCK = {Item(2)}, .EQU = {Item(3)}, .CD_EQU = {Item(4)}};
        held.Add(kind, {Item(2), Item(4)});
        // Joins the names of all lists that hold both items. If they were left behind in a second
        // list, the result would be two names and match no case.
        std::string where;
        for (const auto& [name, items] : {std::pair{"CON", &held.CON}, std::pair{"RCK", &held.RCK},
                                          std::pair{"EQU", &held.EQU}, std::pair{"CD_EQU", &held.CD_EQU}})
            if (Ids(*items).Contains(2) && Ids(*items).Contains(4)) where += name;
        EXPECT_EQ(where, list) << EnumName(kind);
        // For a kind with a list all four items remain; otherwise items 2 and 4 are gone and two
        // are left.
        EXPECT_EQ(held.AllAndContainer().Count(), *list ? 4 : 2) << EnumName(kind);
    }
}

TEST(Inventory, ABagAtItsCapacityIsFullButNotOver) {
    // Pointers to members let the same steps run for either bag while the other stays empty, so
    // the result depends on the bag under test.
    for (const auto bag : {&InventoryList::RCK, &InventoryList::CON}) {
        InventoryList held;
        held.Init();
        held.INFO->RCK->SZ = 2;
        held.INFO->CON->SZ = 2;
        held.*bag = {Item(1), Item(2)};
        // Writing to a list directly does not change the counts that IsCapacityOver goes by, so
        // they are taken again here and after the third item.
        held.UpdateCount();
        EXPECT_FALSE(held.INFO->IsCapacityOver()) << (bag == &InventoryList::RCK ? "rucksack" : "container");
        (held.*bag).Add(Item(3));
        held.UpdateCount();
        EXPECT_TRUE(held.INFO->IsCapacityOver()) << (bag == &InventoryList::RCK ? "rucksack" : "container");
    }
}

TEST(PeerMaps, RoundTripThroughJson) {
    const auto item =
        MakeRef(InventoryInfo{int64_t{1} << 60, 2, 3, 4, 5, MakeRef(InventoryStatus{6, 7, 8, 9}), 10, 1, 12, 5, 1, 15});
    EXPECT_EQ(Json::Write(InventoryInfo::FromDictionary(ParseMap(Json::Write(InventoryInfo::ToDictionary(item))))),
              Json::Write(item));

    // The digit after AC_NO is the position in the list, and its value is the slot: the first
    // entry puts item 30 in slot 3 and the second puts item 10 in slot 1.
    const std::string set =
        R"({"HD":1,"WR":2,"WL":3,"BD":4,"AC_NO0":3,"AC_ID0":30,"AC_NO1":1,"AC_ID1":10,"HD_V":0,"SD_V":1})";
    EXPECT_EQ(Json::Write(EquipData::ToDictionary(EquipData::FromDictionary(ParseMap(set)))), set);
    // The array runs WR, WL, HD, BD and then the three accessory slots, with 0 for the empty
    // second one.
    EXPECT_THAT(EquipData::FromDictionary(ParseMap(set))->GetArray(), ElementsAre(2, 3, 1, 4, 10, 0, 30));
}

// Slot numbers -1, 4 and 1e99 lie outside the three accessory slots. The last entry names a valid
// slot but is the fourth in a list of three, so it is not read either.
TEST(PeerMaps, BadValuesCountAsAbsent) {
    const auto set = EquipData::FromDictionary(ParseMap(
        R"({"WR":"x","HD_V":[],"AC_NO0":-1,"AC_ID0":5,"AC_NO1":4,"AC_ID1":6,"AC_NO2":1e99,"AC_ID2":7,"AC_NO3":1,"AC_ID3":8})"));
    EXPECT_THAT(set->GetArray(), testing::Each(0));
    // An empty list is no number, so HD_V takes its default of 1 and not 0.
    EXPECT_EQ(set->HD_V, 1);
    // 4294967296 is 2 to the 32nd, which would become 0 if it were cut to 32 bits. It counts as
    // absent instead and gives the default 1.
    EXPECT_EQ(InventoryInfo::FromDictionary(ParseMap(R"({"STT_LV":4294967296})"))->STT->LV, 1);
}

TEST(Equipment, SlotsGoByPartAndAccessoryNumber) {
    EquipData set;
    set.Set(EEquipPart::eACC2, 20);
    set.Set(EEquipPart::eSHILED, 5);
    // eNUM is not a part, so this changes nothing.
    set.Set(EEquipPart::eNUM, 99);
    EXPECT_THAT(set.GetArray(), ElementsAre(0, 5, 0, 0, 0, 20, 0));
    set.SetArray({1, 2, 3, 4, 0, 0, 9});
    EXPECT_EQ(set.HD, 3);
    EXPECT_EQ(set.Get(EEquipPart::eACC3), 9);
    // Clears the slot in a copy; the original must still wear item 9.
    set.DeepCopy()->Set(EEquipPart::eACC3, 0);
    EXPECT_TRUE(set.IsEquiped(9));
}

TEST(CharaDetail, EditingACloneLeavesTheSource) {
    CharaDetail source{.MK = MakeRef<AppearanceInfo>()};
    // Item 7 is worn in two slots, on purpose for RemoveEquip below.
    source.EQU->SetArray({1, 0, 7, 0, 7, 0, 0});
    source.SetSubEquip(1, Item(8));
    source.SetSubEquip(3, Item(9));

    const Ref<CharaDetail> copy = source.Clone();
    // Item 8 already sits in sub slot 1, so putting it in slot 2 moves it, and slot 1 then reads
    // 0.
    copy->SetSubEquip(2, Item(8));
    copy->SetSubEquip(3, nullptr);
    // Takes off the first 7 and leaves the second. The next call finds no 9, because the line
    // before has emptied sub slot 3.
    EXPECT_TRUE(copy->RemoveEquip(7));
    EXPECT_FALSE(copy->RemoveEquip(9));
    // The seven equipment slots come first, zeros included, followed by the sub slots that hold
    // something.
    EXPECT_THAT(copy->GetAllEquip4Status(), ElementsAre(1, 0, 0, 0, 7, 0, 0, 8));
    EXPECT_EQ(copy->GetSubEquip(1), 0);
    EXPECT_EQ(copy->GetSubEquip(2), 8);
    // The clone shares this record with its source instead of copying it, so changing MK through
    // one would show in the other.
    EXPECT_EQ(copy->MK, source.MK);
    EXPECT_THAT(source.GetAllEquip4Status(), ElementsAre(1, 0, 7, 0, 7, 0, 0, 8, 9));

    // A sub slot that holds no item, or a hole in the list, adds nothing.
    source.SUB = {MakeRef(SubEquip{.ID = 0, .NO = 1}), nullptr, MakeRef(SubEquip{.ID = 5, .NO = 2})};
    EXPECT_THAT(source.GetAllEquip4Status(), ElementsAre(1, 0, 7, 0, 7, 0, 0, 5));
}

TEST(Party, OrdersAndRoles) {
    // Each entry pairs a position with a character, and they are out of order on purpose.
    // Character 404 is not in the party and has to be passed over.
    PartyInfo party{
        .FRM = {MakeRef(FormationInfo{2, 5}), MakeRef(FormationInfo{1, 9}), MakeRef(FormationInfo{3, 404})}};
    for (const int df : {5, 7, 9, 3}) party.MMB.Add(MakeRef(PartyMember{.DF = df}));
    const auto df = [](const auto& member) { return member->DF; };
    EXPECT_EQ(party.GetLeaderID(), 9);
    // Before sorting, the battle members come in the order of MMB, not in that of their positions.
    EXPECT_THAT(party.GetBattleMember().Map(df), ElementsAre(5, 9));
    party.SortMember();
    // Those in the formation come first by position, 9 and then 5; the others follow by DF, 3 and
    // then 7.
    EXPECT_THAT(party.MMB.Map(df), ElementsAre(9, 5, 3, 7));

    const auto mayGo = [](int role, int formation) {
        return PartyMember{.ROLE = MakeRef(MemberRole{role, formation})}.IsEnableTreasure(4);
    };
    // Asked about formation 4, a member of role 0 may go whatever its formation, and one of role 2
    // may go if its formation is 4. Role 1 is refused even with formation 4.
    EXPECT_THAT((List<bool>{mayGo(0, 3), mayGo(1, 4), mayGo(2, 4), mayGo(2, 3)}),
                ElementsAre(true, false, true, false));
}

TEST(CommonBlock, WealthAndMissions) {
    const auto wealth =
        Json::Read<WealthList>(R"({"LIST":[null,{"DF":1,"CHG":{"PRC":2,"GVN":3}},{"DF":1,"CHG":{"GVN":9}},{"DF":2}]})");
    // The first entry with DF 1 counts, 2 + 3 = 5, and the later one with 9 is not added. An entry
    // without CHG counts as 0.
    EXPECT_EQ(wealth->GetCount(1), 5);
    EXPECT_EQ(wealth->GetCount(2), 0);

    const auto missions = Json::Read<DailyMissionInfo>(R"({"LST":[{"NO":3,"GVN":1},null,{"NO":1,"GVN":1},{"NO":2}]})");
    missions->Sort();
    // Mission 2 has not been given yet and comes first, then the given ones by number, and the
    // hole goes to the end.
    EXPECT_THAT(missions->LST.Map([](const auto& info) { return info ? info->NO : 0; }), ElementsAre(2, 1, 3, 0));
}

TEST(CommonBlock, PopupsAndNotices) {
    ResponseDataCommon block = AllNull<ResponseDataCommon>();
    EXPECT_EQ(block.ERR, 0);
    EXPECT_TRUE(block.GetPopup().IsNull());
    block.POP = List<Ref<PopupInfo>>::Empty();
    // An empty list reads as null, so a caller has one case to check for "no popup".
    EXPECT_TRUE(block.GetPopup().IsNull());
    block.RegistErrorPopup("原因不明のエラーが発生しました");
    // Registering an error popup also makes the reply a fatal one.
    EXPECT_EQ(block.ERR, -1);
    ASSERT_EQ(block.GetPopup().Count(), 1);
    EXPECT_EQ(Json::Write(block.POP[0]),
              R"({"TYPE":0,"CAP":"","MSG":"原因不明のエラーが発生しました","BTN":[{"ACT":"","NA":"OK"}]})");

    const auto notice = [](int prio) { return MakeRef(NoticeInfo{.PRIO = prio}); };
    // The smallest int is there because comparing by subtraction would overflow on it. Nulls sort
    // behind every notice, which Map shows as 99.
    List<Ref<NoticeInfo>> notices{nullptr, notice(2), notice(std::numeric_limits<int>::min()), nullptr, notice(-1)};
    notices.Sort([](const auto& a, const auto& b) { return NoticeInfo::CompPRIO(a, b) < 0; });
    EXPECT_THAT(notices.Map([](const auto& n) { return n ? n->PRIO : 99; }),
                ElementsAre(std::numeric_limits<int>::min(), -1, 2, 99, 99));
    EXPECT_EQ(NoticeInfo::CompPRIO(notice(3), notice(3)), 0);
}

// Every call here goes to a record whose lists and records are null. The results are plain
// defaults, such as leader 1 and fourteen equipment entries, so callers need not check first.
TEST(Records, WhatDecodedAsNullCountsAsEmpty) {
    EXPECT_EQ(AllNull<WealthList>().GetCount(1), 0);
    EXPECT_FALSE(AllNull<UnlockAreaList>().IsUnlock(1));
    EXPECT_FALSE(AllNull<InventoryList::Info>().IsCapacityOver());
    EXPECT_THAT(AllNull<InventoryList>().FindRck(1), IsEmpty());
    EXPECT_FALSE(AllNull<InventoryInfo>().DeepCopy()->STT);
    EXPECT_EQ(AllNull<CharaDetail>().Clone()->GetAllEquip().Count(), 14);
    EXPECT_FALSE(AllNull<CharaDetail>().RemoveEquip(1));
    EXPECT_EQ(AllNull<PartyInfo>().GetLeaderID(), 1);
    EXPECT_TRUE(AllNull<PartyMember>().IsEnableTreasure(1));
    EXPECT_EQ((AllNull<CharaSpec>() * AllNull<EquipRate>()).ELM->FIRE, 0);
}

TEST(Stats, EachOperatorCombinesItsOwnFields) {
    const CharaSpec chara = *Json::Read<CharaSpec>(R"({"HP":7,"EXP":100,"SATK":-7,"RST_STN":3,"ELM":{"DARK":7}})");
    const EquipParam gear = *Json::Read<EquipParam>(R"({"HP":1,"EB":50,"SATK":7,"RST_STN":9,"ELM":{"DARK":1}})");
    const EquipRate half = *Json::Read<EquipRate>(R"({"HP":0.5,"SATK":0.5,"RST_STN":0.5,"ELM":{"DARK":0.5}})");
    const auto ofChara = [](const CharaSpec& s) { return List<int>{s.HP, s.EXP, s.SATK, s.RST_STN, s.ELM->DARK}; };
    const auto ofGear = [](const EquipParam& s) { return List<int>{s.HP, s.EB, s.SATK, s.RST_STN, s.ELM->DARK}; };
    EXPECT_THAT(ofChara(chara + chara), ElementsAre(14, 200, -14, 6, 14));
    // EXP stays 100 because gear has no such field; the other fields subtract, for example -7 - 7
    // = -14.
    EXPECT_THAT(ofChara(chara - gear), ElementsAre(6, 100, -14, -6, 6));
    // Stats round down, 3.5 to 3 and -3.5 to -4, but the element's 3.5 becomes 4. EXP is not
    // carried over and ends as 0.
    EXPECT_THAT(ofChara(chara * half), ElementsAre(3, 0, -4, 1, 4));
    EXPECT_THAT(ofGear(gear + gear), ElementsAre(2, 100, 14, 18, 2));
    // Adding a character to gear leaves RST_STN at 9, not 12, and keeps the gear's own EB.
    EXPECT_THAT(ofGear(gear + chara), ElementsAre(8, 50, 0, 9, 8));
    // Here halves go up: 0.5 to 1, 3.5 to 4 and 4.5 to 5. EB is not scaled.
    EXPECT_THAT(ofGear(gear * half), ElementsAre(1, 50, 4, 5, 1));
    EXPECT_THAT(ofGear(gear * (half + half)), ElementsAre(1, 50, 7, 9, 1));
    // The 14 is the SATK difference, 7 - (-7).
    EXPECT_THAT((ItemParam(gear) - chara).GetDispParamArray(), ElementsAre(0, 14, 0, 0, 0, 0));
    // ELM is a separate record held by reference, so an operator that wrote into it would change
    // the operand as well.
    EXPECT_EQ(chara.ELM->DARK, 7);
}

TEST(Stats, Elements) {
    // On a tie the first of the equal elements wins, here and for the weakest below.
    EXPECT_EQ((ElementPower{0, 5, 5}).GetMostElement(), EElement::eWATER);
    // An element must be above zero to count as the strongest and below zero to count as the
    // weakest; otherwise the answer is eNONE.
    EXPECT_EQ((ElementPower{-1}).GetMostElement(), EElement::eNONE);
    EXPECT_EQ((ElementPower{0, -3, 0, -3}).GetWeakElement(), EElement::eWATER);
    EXPECT_EQ((ElementPower{1}).GetWeakElement(), EElement::eNONE);
    EXPECT_FALSE((ElementPower{1}).IsEnable(EElement::eNONE));
    // Division rounds away from zero: 1 / 20 gives 1, and -41 / 20 = -2.05 gives -3.
    EXPECT_THAT((ElementPower{-1, 1, 0, 40, -41, 19} / 20).GetArray(), ElementsAre(-1, 1, 0, 2, -3, 1));
    // Dividing by zero does not fault: 0 stays 0 and a positive value becomes the largest int.
    EXPECT_THAT((ElementPower{0, 1} / 0).GetArray(), ElementsAre(0, std::numeric_limits<int>::max(), 0, 0, 0, 0));
}

TEST(Stats, LevelCurves) {
    // The value is the last field plus the rest of the way to the second, scaled by (level /
    // third) to the power of the first: 10 + 990 * 0.1 * 0.1 = 19.9, rounded down to 19.
    EXPECT_EQ((Formula{2, 1000, 100, 10}).GetValue(10), 19);
    EXPECT_EQ((Formula{1.5, 500, 50, 20}).GetValue(50), 500);
    // -5 * 1 / 2 = -2.5 rounds down to -3, not towards zero.
    EXPECT_EQ((Formula{1, -5, 2, 0}).GetValue(1), -3);
    EXPECT_EQ((Formula{1, 5, 0, 0}).GetValue(0), 0) << "NaN";
    // One divided by zero is infinite, and the result is held at the largest int.
    EXPECT_EQ((Formula{1, 5, 0, 0}).GetValue(1), std::numeric_limits<int>::max());
    // A straight line from 100, 90 a level: each level adds 90, and level 0 its own value.
    const Formula line{1, 1000, 10, 100};
    EXPECT_EQ(line.GetIncrease(0), 100);
    EXPECT_EQ(line.GetIncrease(1), 90);
    EXPECT_EQ(line.GetIncrease(2), 90);
    EXPECT_EQ(line.GetIncrease(5), 90);
}

TEST(MakeCharaData, DefaultsComeFromTheMasterRowOrFromTheId) {
    MasterData::Chara = Json::Read<MasterCharaList>(
        R"({"m_vList":[{"DF":3,"NAME":"Oda","GEN":1,"CATEG":1,"MDL":{"hairId":30,"helmId":4}},)"
        R"({"DF":4,"NAME":"Keeper","GEN":2,"CATEG":2}]})");
    MasterData::Chara->MakeMap();
    // The name is passed empty, and the row's own name is used.
    const auto known = MakeCharaData::MakeDefaultData(3, "");
    EXPECT_EQ(std::tuple(known->name, known->hairId, known->helmId, known->animKind, known->rollKind),
              std::tuple("Oda", 30, 4, eAnimator::Male, ERollKind::ePLAYABLE));
    // A character of the townsfolk is drawn as one, without a player's skin.
    EXPECT_EQ(MakeCharaData::MakeDefaultData(4, "")->rollKind, ERollKind::eNPC);
    // No row has DF 7, so the id itself serves as the body, the given name is kept, and the rest
    // falls back to a townsperson with a rod.
    const auto unknown = MakeCharaData::MakeDefaultData(7, "Guest");
    EXPECT_EQ(std::tuple(unknown->name, unknown->bodyId, unknown->rollKind, unknown->weaponKind),
              std::tuple("Guest", 7, ERollKind::eNPC, EWeaponKind::eROD));

    const auto renamed = known->Clone();
    renamed->name = "Other";
    // Compare looks at how a character is drawn, so a different name does not matter, but an
    // accessory does.
    EXPECT_TRUE(renamed->Compare(*known));
    renamed->accId3 = 1;
    EXPECT_FALSE(renamed->Compare(*known));
}

using InventoryViews = GameTest;

TEST_F(InventoryViews, TheContainerCountsOnlyByChoiceAndOutsideTheField) {
    const InventoryList held{.CON = {Item(1)}, .RCK = {Item(2)}, .EQU = {Item(3, 9)}};
    // The container is left out until the player chooses to use it, so item 1 is missing here and
    // appears after the next line.
    EXPECT_THAT(Ids(held.FindAll(1, false)), ElementsAre(2));
    State().SetUseContainerItem(true);
    EXPECT_THAT(Ids(held.FindAll(1, false)), ElementsAre(1, 2));
    // The second argument leaves the container out even though the choice is on.
    EXPECT_THAT(Ids(held.FindAll(1, true)), ElementsAre(2));
    EXPECT_THAT(Ids(held.AllAndContainerConditional()), ElementsAre(1, 2, 3));
    AssumeScene(eSystemMenuKind::Field);
    // In the field the choice has no effect: item 1 is gone again, while the rucksack and the worn
    // items remain.
    EXPECT_THAT(Ids(held.AllAndContainerConditional()), ElementsAre(2, 3));
}

}  // namespace
