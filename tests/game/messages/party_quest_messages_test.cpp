// The party, equipment, inventory, quest, mission, reward and profile messages as the game server writes and reads
// them: each record's keys in the server's order. The sandbox shares these records, so only this table would see a
// swapped or missing key.
#include <set>

#include <gtest/gtest.h>

#include "engine/base/message_pack.h"
#include "engine/base/random.h"

#include "game/messages/party/party_equipment.h"
#include "game/messages/party/strage_expand_info.h"
#include "game/messages/social/degree_mission_info.h"
#include "game/messages/social/profile.h"
#include "game/messages/social/quest_replies.h"
#include "game/net/api/inventory_api.h"
#include "game/net/api/party_api.h"
#include "game/net/api/quest_api.h"
#include "game/net/api/social_api.h"
#include "game/net/schema/formatter.h"
#include "game/net/schema/quest.h"
#include "game/net/schema/reward.h"
#include "support/hex.h"
#include "support/records.h"

namespace {

TEST(PartyAndQuestMessages, EveryRecordHasTheServersKeysInItsOrder) {
    const std::pair<std::string, std::string> records[] = {
        // The party and its equipment.
        {Keys<APIPartyEquipInfo::Request>(), "DF CT"},
        {Keys<APIPartyEquipChoose::Request>(), "DF EQU TUTO CD_V"},
        {Keys<APIPartyEquipRecommend::Request>(), "DF EQUIP_FRAME STATUS_PRIORITY"},
        {Keys<EquipRecommend>(), "CH"},
        {Keys<APIEquipFavRegister::Request>(), "DF NO EQU NAME SUB KIND"},
        {Keys<APIPartyEquipFavErase::Request>(), "DF NO KIND"},
        {Keys<EquipFavoList>(), "MAX FAV CD SUB"},
        {Keys<EquipFavoInfo>(), "FAV_NAME CHARA_DF NO FAV_EQUIP"},
        {Keys<EquipFavoSubInfo>(), "FAV_NAME CHARA_DF NO FAV_SUB"},
        {Keys<APIPartyItemChoose::Request>(), "ITEM AI TUTO"},
        {Keys<PartyMemberShow>(), "CH"},
        {Keys<APIPartyMemberChoose::Request>(), "PT"},
        // The inventory and the storage.
        {Keys<APIInventorySummary::Request>(), "CATEG"},
        {Keys<APIInventorySummary::Request::Category>(), "CT"},
        {Keys<APIInventoryDrop::Request>(), "ITEM"},
        {Keys<StrageExpandInfo>(), "ENL"},
        {Keys<StrageExpandInfo::Info>(), "CNT MAX NOW NEXT PRC"},
        // Quests.
        {Keys<APIQuestStart::Request>(), "DF TUTO"},
        {Keys<APIQuestDeliver::Request>(), "DF DLV"},
        {Keys<QuestInfo>(), "DF NAME DESC ST LT"},
        {Keys<QuestShow>(), "QST"},
        {Keys<QuestStart>(), "QST"},
        {Keys<QuestDeliver>(), "QST PNT"},
        {Keys<QuestDeliver::Present>(), "CNT"},
        {Keys<QuestGiveup>(), "GV"},
        // Missions, titles and rewards.
        {Keys<DegreeMissionInfo>(), "DF NOW NXT BAS BDR CMP CNT TYP RTY NAME DESC RWD_ITM RWD_WTH STPS"},
        {Keys<DegreeMissionInfo::Step>(), "STP RTY BDR NAME DESC CLR GVN RWD_ITM RWD_WTH"},
        {Keys<DegreeInfo>(), "DF STP"},
        {Keys<RewardInfo>(), "TYPE DF CNT QTY TRT LV"},
        {Keys<RewardInfoExt>(), "TYPE DF CNT QTY TRT LV PRC DESC"},
        // Profiles.
        {Keys<UserDetailBase>(), "UID UCD NA TTL CMT LAR LAT LLT"},
        {Keys<PlayerInfo>(), "UID UCD NA TTL CMT LAR LAT LLT LV LVCAP DF MK GRD EXP FDM EQU SUB INV CD_EQU CD_V TTLS"},
        {Keys<PartyCharaInfo>(), "LV LVCAP DF MK GRD EXP FDM EQU SUB INV CD_EQU CD_V"},
        {Keys<SubEquip>(), "ID NO"},
        {Keys<APIComProfileComment::Request>(), "CMT"},
    };
    for (const auto& [keys, expected] : records) EXPECT_EQ(keys, expected);
}

// A reward line holds what the server wrote, a short one the rest at 0 or null; the placeholder for a currency is 1 to
// 19 of it, never none and never 20.
TEST(PartyAndQuestMessages, ARewardLineHoldsTheServersAmountAndAPlaceholderASmallOne) {
    const RewardInfoExt line = MessagePack::Decode<RewardInfoExt>(Hex("96 02 03 0a 00 00 00"));
    EXPECT_EQ(std::tuple(line.TYPE, line.DF, line.CNT, line.PRC), std::tuple(2, 3, 10, 0));
    EXPECT_TRUE(line.DESC.IsNull());
    EXPECT_EQ(MessagePack::Encode(RewardInfoExt{line}), Hex("98 02 03 0a 00 00 00 00 c0"));

    Random::Seed(3);
    std::set<int> amounts;
    for (int i = 0; i < 400; ++i) {
        const RewardInfo placeholder(5);
        const RewardInfoExt paid(6);
        EXPECT_EQ(std::tuple(placeholder.TYPE, placeholder.DF, placeholder.QTY, placeholder.TRT, placeholder.LV),
                  std::tuple(2, 5, 0, 0, 0));
        EXPECT_EQ(std::tuple(paid.TYPE, paid.DF, paid.PRC), std::tuple(2, 6, 0));
        amounts.insert(placeholder.CNT);
        amounts.insert(paid.CNT);
    }
    EXPECT_EQ(amounts.size(), 19u);
    EXPECT_EQ(*amounts.begin(), 1);
    EXPECT_EQ(*amounts.rbegin(), 19);
}

}  // namespace
