// The battle and expedition messages as the game server writes and reads them: each record's keys in the server's
// order, the forms of their headers, arrays that are shorter or longer than ours, and the tutorial's records read by
// field name. The sandbox shares these records, so only these tests would see a swapped or missing key.
#include <gtest/gtest.h>

#include "engine/base/json.h"
#include "game/messages/battle/battle_finish.h"
#include "game/messages/battle/battle_start.h"
#include "game/messages/battle/hunt.h"
#include "game/net/api/battle_api.h"
#include "game/net/api/hunt_api.h"
#include "game/net/schema/formatter.h"
#include "support/hex.h"
#include "support/records.h"

namespace {

using MessagePack::Decode;
using MessagePack::Encode;

// Keys gives a record's field names in the order they are written, separated by spaces. The
// messages travel as arrays without names, so position alone gives a value its meaning: the third
// entry of BattleEnemyInfo is LV. If DF and LV were swapped, the record would still decode, only
// with the two numbers exchanged. A new field needs its name here at the server's position.
TEST(BattleMessages, EveryRecordHasTheServersKeysInItsOrder) {
    const std::pair<std::string, std::string> records[] = {
        {Keys<APIBattleStart::Request>(), "BT"},
        {Keys<APIBattleJoin::Request>(), "USR"},
        {Keys<BattleStart>(), "ENM PT PT_ITEM PT_AI"},
        {Keys<BattleJoin>(), "ENM PT PT_HOST PT_ITEM PT_AI"},
        {Keys<BattleEnemyInfo>(), "NO DF LV DR SPEC"},
        {Keys<BattlePlayerInfo>(), "DF ICON EQU SUB ELM MK STT CD_EQU CD_V NO IA"},
        {Keys<ManualItemInfo>(), "NO DF"},
        {Keys<AIItemInfo>(), "DF"},
        {Keys<APIBattleFinish::Request>(), "BT KD US SKL_ACT_CNT SKL_L_CNT USSKL SCR"},
        {Keys<APIBattleFinish::Request::KillEnemy>(), "NO"},
        {Keys<APIBattleFinish::Request::UseSkill>(), "CHARADF SKILLDF ENMTGT"},
        {Keys<APIBattleFinish::Request::UseSkill::TargetSkill>(), "NO"},
        {Keys<APIBattleFinish::Request::Score>(), "FACTOR SCORE"},
        {Keys<BattleFinish>(), "EXP AET DR PT ENS_UP QST SKL HISCR"},
        {Keys<DropItemInfo>(), "NO ID"},
        {Keys<BattleResultCharaInfo>(), "NO BF AF"},
        {Keys<BattleResultExp>(), "LV LVCAP EXP THR_H THR_L"},
        {Keys<BattleFinish::EnemySpot>(), "NO RP KILL"},
        {Keys<BattleFinish::UpdateQuest>(), "ACH"},
        {Keys<BattleFinish::SkillEffect>(), "CHARADF SKILLDF EFF"},
        {Keys<BattleFinish::HighScore>(), "FACTOR HI NOW"},
        {Keys<APIBattleEscape::Request>(), "BT US"},
        {Keys<APIBattleAnnihilated::Request>(), "BT US"},
        {Keys<APIBattleRevive::Request>(), "DF"},
        {Keys<APIComHuntMemberChoose::Request>(), "HUNTID HFM"},
        {Keys<APIComHuntRecommend::Request>(), "HUNTID HFM"},
        {Keys<APIComHuntStart::Request>(), "HUNTID FID RTN WTHDF"},
        {Keys<APIComHuntResult::Request>(), "FID RTN WTHDF"},
        {Keys<HuntInfo>(), "AREADF HUNTID DTY NAME ICON TM DEPWTH INSWTH DESC MRK JCND RWD STS LEFTTM CMPDT HFM HRT"},
        {Keys<HuntForm>(), "FID FRM"},
        {Keys<HuntRate>(), "SCS RATE"},
        {Keys<HuntReward>(), "TRS ITM EXP WTH"},
        {Keys<HuntResult>(), "SCS RWD PT"},
        {Keys<JoinCondition>(), "CNDID ESS RATEBNS TYPE VALS ACVBNS"},
        {Keys<HuntStart>(), "HUNT RSLT"},
        {Keys<CharaStatus>(), "LV EXP GRD FDM LVCAP SEL"},
        {Keys<ElementInfo>(), "DF ATK DEF"},
        {Keys<EventInfo>(), "SALE EVE"},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run shows all the rows that differ.
    for (const auto& [ours, servers] : records) EXPECT_EQ(ours, servers);
}

// The sandbox finds its actions by the same class names, so only this table would see a renamed request class.
TEST(BattleMessages, EachRequestGoesToTheServersActionPath) {
    // Field and dungeon battles have a class each for the same action, and their paths differ in
    // the second segment alone. Both need a row, since one being right says nothing about the
    // other.
    const std::pair<std::string, std::string> paths[] = {
        {ActionPath<APIExploreFieldBattleStart>(), "explore/field/battle/Start"},
        {ActionPath<APIExploreDungeonBattleStart>(), "explore/dungeon/battle/Start"},
        {ActionPath<APIExploreFieldBattleJoin>(), "explore/field/battle/Join"},
        {ActionPath<APIExploreDungeonBattleJoin>(), "explore/dungeon/battle/Join"},
        {ActionPath<APIExploreFieldBattleFinish>(), "explore/field/battle/Finish"},
        {ActionPath<APIExploreDungeonBattleFinish>(), "explore/dungeon/battle/Finish"},
        {ActionPath<APIExploreFieldBattleEscape>(), "explore/field/battle/Escape"},
        {ActionPath<APIExploreDungeonBattleEscape>(), "explore/dungeon/battle/Escape"},
        {ActionPath<APIExploreFieldBattleAnnihilated>(), "explore/field/battle/Annihilated"},
        {ActionPath<APIExploreDungeonBattleAnnihilated>(), "explore/dungeon/battle/Annihilated"},
        {ActionPath<APIExploreFieldBattleRevive>(), "explore/field/battle/Revive"},
        {ActionPath<APIExploreDungeonBattleRevive>(), "explore/dungeon/battle/Revive"},
        {ActionPath<APIComHuntSummary>(), "com/hunt/Summary"},
        {ActionPath<APIComHuntStatus>(), "com/hunt/Status"},
        {ActionPath<APIComHuntMemberChoose>(), "com/hunt/member/Choose"},
        {ActionPath<APIComHuntRecommend>(), "com/hunt/Recommend"},
        {ActionPath<APIComHuntStart>(), "com/hunt/Start"},
        {ActionPath<APIComHuntResult>(), "com/hunt/Result"},
    };
    for (const auto& [ours, servers] : paths) EXPECT_EQ(ours, servers);
}

TEST(BattleMessages, RecordsTakeTheHeadersAndFormsTheServerWrites) {
    BattleStart empty{.ENM = List<Ref<BattleEnemyInfo>>::Empty(),
                      .PT = List<Ref<BattlePlayerInfo>>::Empty(),
                      .PT_ITEM = List<Ref<ManualItemInfo>>::Empty(),
                      .PT_AI = List<Ref<AIItemInfo>>::Empty()};
    // A list without entries has two forms on the wire: 90 when it is empty and c0 when it is
    // null. The records must keep them apart, so this line and the next differ only in that.
    EXPECT_EQ(Encode(empty), Hex("94 90 90 90 90"));
    EXPECT_EQ(Encode(BattleStart{}), Hex("94 c0 c0 c0 c0"));
    // A one-byte array header holds at most 15 entries. These two records have 17, so the header
    // becomes dc with a 16-bit count, 00 11.
    EXPECT_EQ(Encode(BattleStartResponse()).substr(0, 3), Hex("dc 00 11"));
    EXPECT_EQ(Encode(HuntInfo{}).substr(0, 3), Hex("dc 00 11"));
    // LV 12 is 0c, and the five fields that were not set are still written as 00. Leaving them out
    // would change the count of six in the header.
    EXPECT_EQ(Encode(CharaStatus{.LV = 12}), Hex("96 0c 00 00 00 00 00"));
    EXPECT_EQ(Encode(APIBattleRevive::Request{.DF = 11}), Hex("91 0b"));
    EXPECT_EQ(Encode(APIBattleEscape::Request{.BT = 3, .US = List<Ref<IdRecord>>::Empty()}), Hex("92 03 90"));
    EXPECT_EQ(Encode(APIBattleFinish::Request::KillEnemy{.NO = 5}), Hex("91 05"));
    // USSKL and SCR are the last two keys, so the tail has to be an empty list and then nil for
    // the score that was not given.
    const Bytes noScore = Encode(APIBattleFinish::Request{.USSKL = List<Ref<BattleUseSkill>>::Empty()});
    EXPECT_EQ(noScore.substr(noScore.size() - 2), Hex("90 c0"));
    // This id is 8589934599. Cut to 32 bits anywhere on the way, it would come back as 7.
    const int64_t user = (int64_t{1} << 33) + 7;
    EXPECT_EQ(Decode<APIBattleJoin::Request>(Encode(APIBattleJoin::Request{.USR = user})).USR, user);
}

// A shorter writer leaves what it did not write at 0 or null, whatever our constructors say, and a longer one's extra
// entries are passed over whole.
TEST(BattleMessages, ShortAndLongArraysReadAsTheServerMeansThem) {
    // 93 announces three entries, which fill NO, DF and LV with 1, 2 and 3. DR and SPEC are not in
    // the data at all.
    const BattleEnemyInfo enemy = Decode<BattleEnemyInfo>(Hex("93 01 02 03"));
    EXPECT_EQ(enemy.LV, 3);
    EXPECT_EQ(enemy.DR, 0);
    EXPECT_FALSE(enemy.SPEC);
    // 05 is DF and a1 78 is the one-letter string x for ICON. The data ends before EQU, so the
    // reader has to clear what the constructor put there.
    const BattlePlayerInfo shortMember = Decode<BattlePlayerInfo>(Hex("92 05 a1 78"));
    EXPECT_EQ(shortMember.DF, 5);
    EXPECT_FALSE(shortMember.EQU) << "not the constructor's";
    EXPECT_FALSE(shortMember.STT);
    EXPECT_TRUE(shortMember.SUB.IsNull());
    // Eleven of ours, then a map and an array that a newer server may add.
    const BattlePlayerInfo longMember =
        Decode<BattlePlayerInfo>(Hex("9d 05 c0 c0 c0 c0 c0 c0 c0 c0 02 01 81 a1 61 92 01 02 93 01 92 02 03 04"));
    // 9d announces 13 entries: DF, eight nils, NO and IA, then the map {a: [1, 2]} and the array
    // [1, [2, 3], 4]. The reader must step over the nested values as well, or it would stop in the
    // middle of an extra entry.
    EXPECT_EQ(longMember.NO, 2);
    EXPECT_EQ(longMember.IA, 1);
    // An empty array still gives a record, with its fields cleared, so the caller can read ERR
    // without a null check.
    const Ref<BattleStartResponse> emptyReply = Decode<Ref<BattleStartResponse>>(Hex("90"));
    EXPECT_EQ(emptyReply->ERR, 0);
    EXPECT_FALSE(emptyReply->API);
    // dc 00 10 promises 16 entries: the 00 and the 15 nils appended to it. The count and the
    // string length have to change together.
    const Ref<BattleJoinResponse> noApi = Decode<Ref<BattleJoinResponse>>(Hex("dc 00 10 00") + std::string(15, '\xc0'));
    EXPECT_FALSE(noApi->API);
    // Seven of the eight entries: EXP 1, AET 2 and five nils. The data ends just before HISCR.
    const BattleFinish seven = Decode<BattleFinish>(Hex("97 01 02 c0 c0 c0 c0 c0"));
    EXPECT_EQ(seven.AET, 2);
    EXPECT_FALSE(seven.HISCR);
    // Thirteen of the 17 entries, the last being STS with 1. 3c is 60 in the sixth place, TM, and
    // the four keys from LEFTTM on are absent.
    const HuntInfo hunt = Decode<HuntInfo>(Hex("9d 00 07 00 c0 c0 3c c0 c0 c0 c0 c0 c0 01"));
    EXPECT_EQ(hunt.HUNTID, 7);
    EXPECT_EQ(hunt.STS, 1);
    EXPECT_EQ(hunt.LEFTTM, 0);
    EXPECT_FALSE(hunt.HFM);
    EXPECT_TRUE(hunt.HRT.IsNull());
    // Four of the six entries, so FDM takes the last value and LVCAP and SEL are absent.
    const CharaStatus status = Decode<CharaStatus>(Hex("94 0c 01 02 03"));
    EXPECT_EQ(status.FDM, 3);
    EXPECT_EQ(status.LVCAP, 0);

    // A skill's yield is itself a result, to any depth; a nil one ends it.
    BattleFinish nested;
    nested.SKL = List<Ref<BattleFinish::SkillEffect>>::Empty();
    auto inner = MakeRef<BattleFinish>();
    inner->SKL = List<Ref<BattleFinish::SkillEffect>>::Empty();
    inner->SKL.Add(MakeRef(BattleFinish::SkillEffect{.CHARADF = 2, .SKILLDF = 9}));
    nested.SKL.Add(MakeRef(BattleFinish::SkillEffect{.CHARADF = 1, .SKILLDF = 8, .EFF = inner}));
    // The outer effect has skill 8 and the inner one 9, so finding 9 one result further down shows
    // that EFF was read as a record of its own.
    const BattleFinish read = Decode<BattleFinish>(Encode(nested));
    // ASSERT ends the test here if EFF is null, because the lines below go through it.
    ASSERT_TRUE(read.SKL[0]->EFF);
    EXPECT_EQ(read.SKL[0]->EFF->SKL[0]->SKILLDF, 9);
    EXPECT_FALSE(read.SKL[0]->EFF->SKL[0]->EFF);
}

// The tutorial's battles read their start and finish from text by field name, letter for letter.
TEST(BattleMessages, TheTutorialsRecordsReadByFieldName) {
    // The text leaves out fields such as ICON and EQU, so values are found by name and not by
    // position. SPEC and STT are objects inside the list entries and are read the same way.
    const Ref<BattleStart> start = Json::Read<BattleStart>(
        R"({"ENM": [{"NO": 1, "DF": 4, "LV": 3, "DR": 3, "SPEC": {"HP": 60}}],
            "PT": [{"DF": 1, "STT": {"LV": 10}, "NO": 0, "IA": 1}],
            "PT_ITEM": [{"NO": 2, "DF": 10010001}], "PT_AI": [{"DF": 10010002}]})");
    ASSERT_TRUE(start);
    ASSERT_EQ(start->ENM.Count(), 1);
    EXPECT_EQ(start->ENM[0]->DR, 3);
    ASSERT_TRUE(start->ENM[0]->SPEC);
    EXPECT_EQ(start->ENM[0]->SPEC->HP, 60);
    EXPECT_EQ(start->PT[0]->STT->LV, 10);
    EXPECT_EQ(start->PT[0]->IA, 1);
    EXPECT_EQ(start->PT_ITEM[0]->DF, 10010001);
    EXPECT_EQ(start->PT_AI[0]->DF, 10010002);
    const Ref<BattleFinish> finish = Json::Read<BattleFinish>(
        R"({"AET": 30, "DR": [{"NO": 1, "ID": 77}],
            "PT": [{"NO": 1, "BF": {"LV": 1, "THR_H": 10}, "AF": {"LV": 2, "THR_L": 10, "THR_H": 25}}],
            "ENS_UP": [{"NO": 4, "RP": "", "KILL": 1}]})");
    ASSERT_TRUE(finish);
    EXPECT_EQ(finish->AET, 30);
    EXPECT_EQ(finish->DR[0]->ID, 77);
    // The text gives THR_L before THR_H, the reverse of the array order. Reading by position would
    // put 10 here.
    EXPECT_EQ(finish->PT[0]->AF->THR_H, 25);
    EXPECT_EQ(finish->ENS_UP[0]->KILL, 1);
}

}  // namespace
