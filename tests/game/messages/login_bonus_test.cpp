/*
 * A login bonus reply is read from JSON, turned into its stored text and read back, to show what
 * storing fills in and what it leaves out.
 */
#include <gtest/gtest.h>

#include "engine/base/json.h"
#include "game/messages/home/home_enter.h"

namespace {

TEST(LoginBonus, TheStoredFormHasNoEmptyRecordsAndNoBannerAttributes) {
    const auto received = Json::Read<HomeEnter::LoginBonusResponse>(R"({"loginBonusList": [
        {"sheetInfos": [{"dailyInfos": [{"rewards": [{"DF": 2, "CNT": 500}, null]}]}]},
        {"banner": {"IMG": "spring", "ATTRS": [{"TYPE": 1, "ID": 3}]}}]})");
    const auto stored = Json::Read<HomeEnter::LoginBonusResponse>(received->ToStoredText())->loginBonusList;

    EXPECT_EQ(stored[0]->banner->IMG, "");
    const auto rewards = stored[0]->sheetInfos[0]->dailyInfos[0]->rewards;
    EXPECT_EQ(rewards[0]->CNT, 500);
    // The null reward keeps its place in the list and comes back as a record with a count of 0.
    EXPECT_EQ(rewards[1]->CNT, 0);
    EXPECT_EQ(stored[1]->banner->IMG, "spring");
    EXPECT_TRUE(stored[1]->banner->ATTRS.empty());
    EXPECT_EQ(received->loginBonusList[1]->banner->ATTRS.Count(), 1) << "the reply itself is left alone";
}

}  // namespace
