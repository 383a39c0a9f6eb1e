#include <gtest/gtest.h>

#include "game/assets/master/master_data.h"
#include "game/assets/master/master_quest.h"
#include "game/net/schema/quest.h"
#include "game/quests/quest_kinds.h"
#include "game/scripts/talk/npc_talk.h"
#include "game/tutorial/tutorial_manager.h"
#include "support/game_fixture.h"

namespace {

class NPCTalkTest : public GameTest {
protected:
    NPCTalkTest() {
        MasterData::LoadFromFolder();
        TutorialManager::Instance()->SetAllFlag(true);
    }

    static Ref<QuestDetail> Quest(int df, EQuestSTT state, int clears, int beaten = 0) {
        auto quest = MakeRef<QuestDetail>();
        quest->ENM = List<Ref<QuestConditions>>{MakeRef(QuestConditions{1, 3, beaten})};
        quest->DF = df;
        quest->STT = static_cast<int>(state);
        quest->CLR = clears;
        return quest;
    }
};

TEST_F(NPCTalkTest, AQuestGiverNamesItsFileByTheTutorialAndTheQuestsState) {
    struct Case {
        Ref<QuestDetail> quest;
        std::string file;
    };
    const Case cases[] = {
        {nullptr, "quest0002_01"},
        {Quest(2, EQuestSTT::Orderable, 0), "quest0002_01"},
        {Quest(2, EQuestSTT::Orderable, 3), "quest0002_06"},
        {Quest(100001002, EQuestSTT::Ordering, 0, 1), "quest100001002_02"},  // two enemies still to beat
        {Quest(100001002, EQuestSTT::Ordering, 0, 3), "quest100001002_03"},
        {Quest(12345, EQuestSTT::Orderable, 0), "quest12345_01"},
        // Done or given up, the giver has nothing to ask: no other quest's offer plays in its place.
        {Quest(200002005, EQuestSTT::Acheive, 1), ""},
        {Quest(200002005, EQuestSTT::Discard, 0), ""},
    };
    for (const Case& test : cases) EXPECT_EQ(NPCTalk::QuestOrderFile(test.quest, true), test.file);

    TutorialManager::Instance()->SetFlag(eTutorial::Main04_Battle011, false);
    EXPECT_EQ(NPCTalk::QuestOrderFile(Quest(2, EQuestSTT::Orderable, 0), true), "BattleADV_001");
    EXPECT_EQ(NPCTalk::QuestOrderFile(Quest(2, EQuestSTT::Orderable, 0), false), "quest0002_01");
    // In the practice wood the giver sends a student who has gathered once on up the path, to the next lessons.
    TutorialManager::Instance()->SetFlag(eTutorial::Main03_Pickup003, false);
    EXPECT_EQ(NPCTalk::QuestOrderFile(nullptr, true), "PickUpADV_002");
    TutorialManager::Instance()->SetFlag(eTutorial::Main03_Pickup002, false);
    EXPECT_EQ(NPCTalk::QuestOrderFile(nullptr, true), "PickUpADV_001");
}

// The practice wood's giver is a plain talker whose file is the lessons' first: it speaks of the lesson under way, and
// a plain talker of any other file keeps to its own.
TEST_F(NPCTalkTest, ThePracticeWoodsGiverFollowsItsLessons) {
    const Handle<Game_Gimmick_NPCTalk> giver = SceneObject::Create("Giver")->Add<Game_Gimmick_NPCTalk>();
    giver->SetTalkFile("PickUpADV_001");
    const Handle<Game_Gimmick_NPCTalk> other = SceneObject::Create("Other")->Add<Game_Gimmick_NPCTalk>();
    other->SetTalkFile("npc_lakeside");
    EXPECT_EQ(giver->GetTalkFile(), "PickUpADV_001") << "after the lessons, as before";
    for (const eTutorial lesson :
         {eTutorial::Main04_Battle011, eTutorial::Main03_Pickup003, eTutorial::Main03_Pickup002})
        TutorialManager::Instance()->SetFlag(lesson, false);
    EXPECT_EQ(giver->GetTalkFile(), "PickUpADV_001");
    TutorialManager::Instance()->SetFlag(eTutorial::Main03_Pickup002, true);
    EXPECT_EQ(giver->GetTalkFile(), "PickUpADV_002") << "gathered once: on up the path";
    TutorialManager::Instance()->SetFlag(eTutorial::Main03_Pickup003, true);
    EXPECT_EQ(giver->GetTalkFile(), "BattleADV_001");
    EXPECT_EQ(other->GetTalkFile(), "npc_lakeside");
}

TEST_F(NPCTalkTest, AQuestTargetAnswersOnlyForTheQuestsItsSpotServes) {
    const Handle<Game_Gimmick_NPCQuestTarget> target =
        SceneObject::Create("Target")->Add<Game_Gimmick_NPCQuestTarget>();
    EXPECT_FALSE(target->IsShown());
    target->SetDefault(5, "village_01");
    EXPECT_TRUE(target->IsShown());
    EXPECT_EQ(target->GetTalkFile(true, 0), "village_01");
    EXPECT_EQ(target->GetKind(), EGimmickKind::eTALK);
    auto quest = MakeRef<QuestNPC>();
    quest->iQuestDFList = List<int>{100001002};
    target->SetQuest(quest);
    EXPECT_EQ(target->GetKind(), EGimmickKind::eTALK_QUEST);
    EXPECT_EQ(target->GetQuestID(), 100001002);
    EXPECT_EQ(target->GetTalkFile(false, 777), "");
}

// The target speaks the scenario of the quest's target step, wherever the quest lists it among its NPCs' steps.
TEST_F(NPCTalkTest, AQuestTargetSpeaksTheScenarioOfTheTargetStep) {
    constexpr int kDelivery = 100002001;
    const Handle<Game_Gimmick_NPCQuestTarget> target =
        SceneObject::Create("Target")->Add<Game_Gimmick_NPCQuestTarget>();
    auto quest = MakeRef<QuestNPC>();
    quest->iQuestDFList = List<int>{kDelivery};
    target->SetQuest(quest);
    EXPECT_EQ(target->GetTalkFile(false, kDelivery), "story02_01_talk");

    // A giver who speaks a scenario of its own when it gives the quest comes first in the list.
    MasterData::Quest->Find(kDelivery)->NPC_FD.Insert(
        0, MakeRef(MasterQuestInfo::Npc_fd{.STEP = EQuestSTP::OnOrder, .ADV = "story02_01_order"}));
    EXPECT_EQ(target->GetTalkFile(false, kDelivery), "story02_01_talk");
}

}  // namespace
