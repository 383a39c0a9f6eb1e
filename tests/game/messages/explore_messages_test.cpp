// The exploration messages as the game server writes and reads them: each record's keys in the server's order, each
// request class's path, and the bytes of a few records. The sandbox shares these records, so only these tests would
// see a swapped or missing key.
#include <gtest/gtest.h>

#include "engine/base/json.h"
#include "game/messages/explore/dungeon.h"
#include "game/messages/explore/fairy.h"
#include "game/messages/explore/field_data.h"
#include "game/messages/explore/field_use.h"
#include "game/messages/explore/gate_open_info.h"
#include "game/messages/explore/quest_talk.h"
#include "game/messages/explore/room.h"
#include "game/messages/explore/village.h"
#include "game/net/api/dungeon_api.h"
#include "game/net/api/field_api.h"
#include "game/net/api/quest_api.h"
#include "game/net/schema/formatter.h"
#include "support/hex.h"
#include "support/records.h"

namespace {

using MessagePack::Decode;
using MessagePack::Encode;

// The 20 keys that the four kinds of spot begin with. The two literals are joined by the compiler,
// so the space after WEA_SNO is needed to keep it apart from WEA_AFR.
constexpr const char* kSpotBase =
    "NO POS OC_00 OC_02 OC_04 OC_06 OC_08 OC_10 OC_12 OC_14 OC_16 OC_18 OC_20 OC_22 WEA_FIN WEA_CLO WEA_RAI WEA_SNO "
    "WEA_AFR KILL";

// A spot writes the shared keys first and its own after them, so ICON is the 21st entry of a
// PickupSpot. A key added to the shared part moves the own keys of all four kinds at once.
TEST(ExploreMessages, EveryRecordHasTheServersKeysInItsOrder) {
    // Made a std::string because two plain literals cannot be added with +. The parts appended
    // below begin with a space for the same reason as above.
    const std::string base = kSpotBase;
    const std::pair<std::string, std::string> records[] = {
        {Keys<APIExploreFieldEnter::Request>(), "DF"},
        {Keys<APIExploreFieldEnter2::Request>(), "RID RNO"},
        {Keys<APIExploreFieldJoin::Request>(), "DF"},
        {Keys<APIExploreFieldReload::Request>(), "RID"},
        {Keys<APIExploreFieldDestroy::Request>(), "DF"},
        {Keys<FieldData>(), "SPT GIM ENS NPC EXPR"},
        {Keys<PickupSpot>(), base + " ICON TL PK"},
        {Keys<EnemySpot>(), base + " DF LV RP"},
        {Keys<GimmickSpot>(), base + " DF STA"},
        {Keys<NPCSpot>(), base + " DF"},
        {Keys<APIExploreDungeonInfo::Request>(), "DF"},
        {Keys<APIExploreDungeonCreate::Request>(), "DF"},
        {Keys<APIExploreDungeonLeave::Request>(), "DF"},
        {Keys<APIExploreDungeonFloorCreate::Request>(), "DF NO PI"},
        {Keys<APIExploreDungeonFloorCreate::Request::PosInfo>(), "SPT GIM ENS"},
        {Keys<APIExploreDungeonFloorCreate::Request::PosCount>(), "POS CNT"},
        {Keys<APIExploreDungeonFloorEnter::Request>(), "DF NO"},
        {Keys<APIExploreDungeonFloorInfo::Request>(), "DF NO"},
        {Keys<APIExploreDungeonFloorLeave::Request>(), "DF NO"},
        {Keys<DungeonInfoData>(), "DTY WPT REACH_FLR_MAX"},
        {Keys<DungeonDifficulty>(), "NO NAME ULK QST"},
        {Keys<DungeonDifficulty::Quest>(), "DF"},
        {Keys<DungeonWayPoint>(), "FLR DTY"},
        {Keys<DungeonFieldData>(), "DGN DTY ULK REACH_FLR_MAX"},
        {Keys<DungeonUnlock>(), "DTY"},
        {Keys<DungeonFloorInfoData>(), "OPN AET"},
        {Keys<APIExploreRoomCreate::Request>(), "PHO DF"},
        {Keys<ExploreRoomCreate>(), "RID PHO"},
        {Keys<APIExploreRoomInfo::Request>(), "DF"},
        {Keys<ExploreRoomInfo>(), "FD"},
        {Keys<ExploreRoomInfo::RoomInfo>(), "DF CNT"},
        {Keys<APIExploreFieldGateInfo::Request>(), "GT"},
        {Keys<APIExploreFieldGateStamp::Request>(), "GT"},
        {Keys<GateOpenInfo>(), "GT UNM"},
        {Keys<GimmickActivate::Request>(), "GI ITEM"},
        {Keys<Activate>(), "ACT"},
        {Keys<APISpotPick::Request>(), "PP US"},
        {Keys<APISpotPickData>(), "SPT_UP"},
        {Keys<APISpotPickData::ItemInfo>(), "ID DF NAME QTY RAR GEN TRT"},
        {Keys<APIItemHeal::Request>(), "USE"},
        {Keys<APIItemSprinkle::Request>(), "USE"},
        {Keys<Sprinkle>(), "EXPR"},
        {Keys<APIExploreVillageInfo::Request>(), "DF"},
        {Keys<VillageInfo>(), "DF CNT"},
        {Keys<APIExploreVillageHeal::Request>(), "DF"},
        {Keys<VillageHeal>(), "HEAL"},
        {Keys<APIComFairyItem::Request>(), "DF"},
        {Keys<APIComFairyPick::Request>(), "FLD DGN CNT"},
        {Keys<FairyItemInfo>(), "FLD DGN ABL"},
        {Keys<FairyPickResult>(), "NO ITM"},
        {Keys<FairyPickResult::GetItem>(), "DF QTY TRT"},
        {Keys<APIExploreFieldNpcQuestTalk::Request>(), "DF"},
        {Keys<QuestTalk>(), "QST PNT"},
    };
    // Failures do not stop the loop, so a change to the shared spot keys shows up for all four
    // spot records in one run.
    for (const auto& [ours, servers] : records) EXPECT_EQ(ours, servers);
}

// The words of the class name become the folders in small letters, and the last one keeps its
// capital: APIExploreFieldNpcQuestTalk gives explore/field/npc/quest/Talk. The digit in Enter2
// stays part of the action.
TEST(ExploreMessages, EachRequestGoesToTheServersActionPath) {
    const std::pair<std::string, std::string> paths[] = {
        {ActionPath<APIExploreFieldEnter2>(), "explore/field/Enter2"},
        {ActionPath<APIExploreFieldReload>(), "explore/field/Reload"},
        {ActionPath<APIExploreDungeonInfo>(), "explore/dungeon/Info"},
        {ActionPath<APIExploreDungeonFloorCreate>(), "explore/dungeon/floor/Create"},
        {ActionPath<APIExploreDungeonFloorEnter>(), "explore/dungeon/floor/Enter"},
        {ActionPath<APIExploreDungeonFloorReload>(), "explore/dungeon/floor/Reload"},
        {ActionPath<APIExploreDungeonFloorStamp>(), "explore/dungeon/floor/Stamp"},
        {ActionPath<APIExploreFieldGimmickActivate>(), "explore/field/gimmick/Activate"},
        {ActionPath<APIExploreDungeonGimmickActivate>(), "explore/dungeon/gimmick/Activate"},
        {ActionPath<APIExploreFieldSpotPick>(), "explore/field/spot/Pick"},
        {ActionPath<APIExploreDungeonSpotPick>(), "explore/dungeon/spot/Pick"},
        {ActionPath<APIExploreDungeonItemSprinkle>(), "explore/dungeon/item/Sprinkle"},
        {ActionPath<APIExploreRoomCreate>(), "explore/room/Create"},
        {ActionPath<APIExploreFieldGateInfo>(), "explore/field/gate/Info"},
        {ActionPath<APIExploreVillageInfo>(), "explore/village/Info"},
        {ActionPath<APIExploreVillageHeal>(), "explore/village/Heal"},
        {ActionPath<APIComFairyItem>(), "com/fairy/Item"},
        {ActionPath<APIComFairyArea>(), "com/fairy/Area"},
        {ActionPath<APIComFairyPick>(), "com/fairy/Pick"},
        {ActionPath<APIExploreFieldNpcQuestTalk>(), "explore/field/npc/quest/Talk"},
    };
    for (const auto& [ours, servers] : paths) EXPECT_EQ(ours, servers);
}

// The fairy can gather where a map area or a dungeon is named, and the player can get there only above zero.
TEST(ExploreMessages, AFairysPlaceNeedsAnAreaOrADungeonAndIsReachedAboveZero) {
    // The two answers are independent: the place {0, 2, 0} can be gathered from but not reached.
    // -1 does not count as naming an area or a dungeon, so a test for nonzero would be wrong in
    // IsPickOK and in IsAllive.
    const struct {
        int area, dungeon, able;
        bool gathers, reached;
    } places[] = {
        {0, 0, 0, false, false},    {3, 0, 1, true, true}, {0, 2, 0, true, false},
        {-1, -1, -1, false, false}, {0, 1, 2, true, true},
    };
    for (const auto& place : places) {
        const FairyItemInfo info{.FLD = place.area, .DGN = place.dungeon, .ABL = place.able};
        EXPECT_EQ(info.IsPickOK(), place.gathers) << place.area << " " << place.dungeon;
        EXPECT_EQ(info.IsAllive(), place.reached) << place.able;
    }
    // 500 does not fit in one byte, so it is written as cd and the 16-bit value 01 f4, while 3
    // stands for itself.
    EXPECT_EQ(Encode(VillageInfo{.DF = 3, .CNT = 500}), Hex("92 03 cd 01 f4"));
    EXPECT_EQ(Encode(QuestTalk{}), Hex("92 c0 c0"));
}

TEST(ExploreMessages, RecordsTakeTheFormsTheServerWrites) {
    // A record with nothing set still writes all five entries, as nils.
    EXPECT_EQ(Encode(FieldData{}), Hex("95 c0 c0 c0 c0 c0"));
    EXPECT_EQ(Encode(APIExploreFieldEnter2::Request{.RID = 5, .RNO = 2}), Hex("92 05 02"));
    // The same request as above with an id of 2^32. Numbers take the shortest form that holds
    // them, so 5 was one byte, and this one needs cf and eight bytes. It also shows that RID is
    // kept in 64 bits.
    EXPECT_EQ(Encode(APIExploreFieldEnter2::Request{.RID = int64_t{1} << 32, .RNO = 2}),
              Hex("92 cf 00 00 00 01 00 00 00 00 02"));
    // Small negative numbers fit in a single byte as well, and -1 is ff.
    EXPECT_EQ(Encode(APIExploreFieldReload::Request{.RID = -1}), Hex("91 ff"));
    EXPECT_EQ(Encode(FieldEnter2Response()).substr(0, 3), Hex("dc 00 11"));
    EXPECT_EQ(Encode(GimmickActivate::Request{.GI = 4, .ITEM = 300}), Hex("92 04 cd 01 2c"));
    // US was not set and is written as 00, so the array keeps its two entries.
    EXPECT_EQ(Encode(APISpotPick::Request{.PP = 2}), Hex("92 02 00"));
    // A bool has its own form, c3 for true, and must not go out as the number 01.
    EXPECT_EQ(Encode(Activate{.ACT = true}), Hex("91 c3"));
    // The three 91 bytes are the request, its list and the one IdRecord in that list, each an
    // array with a single entry. The id is therefore not written as a bare 07 in the list.
    EXPECT_EQ(Encode(APIItemHeal::Request{.USE = IdRecord::ListOf({7})}), Hex("91 91 91 07"));
    EXPECT_EQ(Encode(Sprinkle{}), Hex("91 c0"));
    // The lists are set to empty ones on purpose: they are written as 90, where null lists would
    // give c0.
    const FloorPosInfo none{.SPT = List<Ref<FloorPosInfo::PosCount>>::Empty(),
                            .GIM = List<Ref<FloorPosInfo::PosCount>>::Empty(),
                            .ENS = List<Ref<FloorPosInfo::PosCount>>::Empty()};
    EXPECT_EQ(Encode(none), Hex("93 90 90 90"));
}

// A shorter writer leaves the rest at 0 or null, and a longer one's extra entries are passed over whole.
TEST(ExploreMessages, ShortAndLongArraysReadAsTheServerMeansThem) {
    // The third entry is 90, so ENS is an empty list and not null, while NPC and EXPR are past the
    // end of the data and stay null.
    const FieldData three = Decode<FieldData>(Hex("93 c0 c0 90"));
    EXPECT_FALSE(three.ENS.IsNull());
    EXPECT_TRUE(three.NPC.IsNull());
    EXPECT_TRUE(three.EXPR.IsNull());
    // Four nils, then a1 78 as the string x in the fifth place, EXPR. The 01 and the array [2, 3]
    // are the two entries beyond ours.
    const FieldData seven = Decode<FieldData>(Hex("97 c0 c0 c0 c0 a1 78 01 92 02 03"));
    EXPECT_EQ(std::string(seven.EXPR), "x");
    // Two of the four entries: a nil DGN and DTY 3. ULK and REACH_FLR_MAX are absent, and become
    // null and 0.
    const DungeonFieldData two = Decode<DungeonFieldData>(Hex("92 c0 03"));
    EXPECT_EQ(two.DTY, 3);
    EXPECT_TRUE(two.ULK.IsNull());
    EXPECT_EQ(two.REACH_FLR_MAX, 0);
    // With no entries at all, both numbers are 0 and, below, a missing bool is false.
    const DungeonFloorInfoData empty = Decode<DungeonFloorInfoData>(Hex("90"));
    EXPECT_EQ(std::pair(empty.OPN, empty.AET), std::pair(0, 0));
    EXPECT_EQ(Decode<Activate>(Hex("90")).ACT, false);
}

// ULK is a number and not a flag: -1 must stay locked, which a test for nonzero would miss, and 2
// must be unlocked, which a comparison with 1 would miss.
TEST(ExploreMessages, ADifficultyIsUnlockedOnlyAboveZero) {
    const std::pair<int, bool> cases[] = {{-1, false}, {0, false}, {1, true}, {2, true}};
    for (const auto& [ulk, unlocked] : cases) EXPECT_EQ(DungeonDifficulty{.ULK = ulk}.IsUnlock(), unlocked) << ulk;
}

}  // namespace
