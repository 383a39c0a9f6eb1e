// The synced record of a quest shared by a room and its contributors: their keys, export and import, and that the room
// registers none of them.
#include <gtest/gtest.h>

#include "engine/base/json.h"
#include "game/multiplayer/fieldsync/multi_play_quest_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"

namespace {

// Builds quest records in memory and passes them on through the value maps of ToDictionary, the
// way a sender and a receiver would. Passing false gives an export a receiver can build a record
// from, passing true only what changed since ClearUpdateSyncData. Contributors are records of
// their own inside the quest's, each with its own change marks, so the quest has to look into them
// to tell whether it changed. Keys opens the JSON text in which a contributor travels.
ValueMap Keys(const std::string& json) {
    return Json::Parse(json)->AsMap();
}

TEST(QuestSyncRecordsTest, ANewQuestIsNotOrderedHasNoDetailAndExportsItsIdTheMarkerAndNoContributors) {
    MultiPlay_QuestData quest(12);
    EXPECT_EQ(quest.DF(), 12);
    EXPECT_FALSE(quest.IsOrder());
    EXPECT_FALSE(quest.IsEnabled()) << "no detail to be enabled by";
    EXPECT_FALSE(quest.QuestDetail);
    // With no detail attached, the getters that describe the quest fall back to empty text, zero
    // or a null value.
    EXPECT_EQ(quest.Name(), "");
    EXPECT_EQ(quest.Detail(), "");
    EXPECT_EQ(quest.AchievementCount(), 0);
    EXPECT_EQ(quest.TimeLimit(), 0);
    EXPECT_TRUE(quest.QuestDetailConditions().IsNull());

    const ValueMap exported = quest.ToDictionary(false);
    // DF, @N and CL make up the three; owner, progress and the other fields never set add no key.
    EXPECT_EQ(exported.Count(), 3);
    EXPECT_EQ(exported.At("DF").ToInt(), 12);
    EXPECT_TRUE(exported.Contains("@N"));
    ASSERT_TRUE(exported.Contains("CL"));
    EXPECT_EQ(exported.At("CL").AsMap().Count(), 0);
    EXPECT_TRUE(quest.ToDictionary(true).Contains("CL")) << "present in a delta too";
}

TEST(QuestSyncRecordsTest, DiscardForgetsTheOrderProgressAndContributorsButNotACancel) {
    MultiPlay_QuestData quest(12);
    quest.SetOwnerCharaID(5);
    EXPECT_TRUE(quest.IsOrder());
    quest.SetProgressCount(3);
    quest.SetElapsedTime(7.5f);
    quest.SetIsAchievement(true);
    quest.SetIsCancel(true);
    // The key in CharaList is not the character's id: key 2 holds character 5.
    quest.CharaList[2] = MakeRef<MultiPlay_QuestCharaData>(5);

    quest.Discard();
    EXPECT_FALSE(quest.IsOrder());
    EXPECT_EQ(quest.OwnerCharaID(), 0);
    EXPECT_EQ(quest.ProgressCount(), 0);
    EXPECT_EQ(quest.ElapsedTime(), 0);
    EXPECT_FALSE(quest.IsAchievement());
    EXPECT_TRUE(quest.IsCancel());
    EXPECT_EQ(quest.CharaList.Count(), 0);
    // Owner 0 means no order, so 1 is the smallest positive id that must count as one.
    quest.SetOwnerCharaID(1);
    EXPECT_TRUE(quest.IsOrder()) << "the first player's order";
}

TEST(QuestSyncRecordsTest, ContributorsTravelAsJsonTextsUnderTheirKeysAndAKeyMetTwiceIsOneRecord) {
    MultiPlay_QuestData sender(12);
    sender.SetOwnerCharaID(5);
    sender.SetProgressCount(4);
    const auto chara = MakeRef<MultiPlay_QuestCharaData>(5);
    chara->SetContributionDegrees(30);
    sender.CharaList[2] = chara;

    MultiPlay_QuestData receiver(sender.ToDictionary(false));
    EXPECT_EQ(receiver.DF(), 12);
    EXPECT_EQ(receiver.OwnerCharaID(), 5);
    EXPECT_EQ(receiver.ProgressCount(), 4);
    ASSERT_EQ(receiver.CharaList.Count(), 1);
    const Ref<MultiPlay_QuestCharaData> received = receiver.CharaList.At(2);
    ASSERT_TRUE(received);
    EXPECT_EQ(received->CharaID(), 5);
    EXPECT_EQ(received->ContributionDegrees(), 30);

    chara->SetContributionDegrees(45);
    // A full export again, so key 2 arrives a second time; the Ref taken before must then read 45
    // instead of 30.
    receiver.UpdateFromDictionary(sender.ToDictionary(false));
    ASSERT_EQ(receiver.CharaList.Count(), 1);
    EXPECT_EQ(receiver.CharaList.At(2), received) << "the record under key 2 is updated, not made again";
    EXPECT_EQ(received->ContributionDegrees(), 45);
}

TEST(QuestSyncRecordsTest, ADeltaCarriesOnlyTheContributorsThatChangedAndAnyOfThemCountsAsAChange) {
    MultiPlay_QuestData quest(12);
    quest.CharaList[1] = MakeRef<MultiPlay_QuestCharaData>(5);
    quest.CharaList[2] = MakeRef<MultiPlay_QuestCharaData>(6);
    quest.ToDictionary(true);
    for (const auto& [key, chara] : quest.CharaList) chara->ToDictionary(true);
    quest.ClearUpdateSyncData();
    quest.CharaList[1]->ClearUpdateSyncData();
    quest.CharaList[2]->ClearUpdateSyncData();
    // Without this baseline, the true expected below could be left over from creating the records.
    EXPECT_FALSE(quest.IsUpdateSyncData());

    quest.CharaList[2]->SetContributionDegrees(10);
    EXPECT_TRUE(quest.IsUpdateSyncData()) << "a contributor's change is the record's";
    const ValueMap delta = quest.ToDictionary(true);
    // Contributor 1 did not change and is left out; the map's keys are texts, hence "2".
    const ValueMap contributors = delta.At("CL").AsMap();
    ASSERT_EQ(contributors.Count(), 1);
    EXPECT_EQ(Keys(std::string(contributors.At("2").AsText())).At("CD").ToInt(), 10);
}

TEST(QuestSyncRecordsTest, TheRoomRegistersNoQuestSoNoneIsFoundAfterOneIsAdded) {
    const Ref<MultiPlay_QuestData> added = PhotonView_MultiPlay::AddQuest(12);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->DF(), 12);
    // 12 was just added and is still not found, so a caller has to keep the Ref that AddQuest
    // returned.
    for (const int df : {0, 12, -1, 1 << 30}) EXPECT_FALSE(PhotonView_MultiPlay::GetQuestDataFromDF(df)) << df;
}

}  // namespace
