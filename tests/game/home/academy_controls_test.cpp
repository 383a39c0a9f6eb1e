// The hub's small pieces and rules, without a server.
#include <gmock/gmock.h>

#include "engine/widgets/sprite.h"
#include "game/assets/master/master_quest.h"
#include "game/field/game_sunlight.h"
#include "game/field/player/game_chara_menu_ui_base.h"
#include "game/home/academy_define.h"
#include "game/home/academy_loading.h"
#include "game/home/academy_manager.h"
#include "game/home/academy_talk_button.h"
#include "game/net/schema/response.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/loading_manager.h"
#include "support/game_ui_fixture.h"

namespace {

using namespace UiDriver;
using testing::ElementsAre;
using enum eTutorial;

using AcademyControls = GameUiTest;

// The state is kept as a plain number in the quest entry, hence the cast.
Ref<QuestDetail> Quest(int df, EQuestSTT status) {
    const auto quest = MakeRef<QuestDetail>();
    quest->DF = df;
    quest->STT = static_cast<int>(status);
    return quest;
}

TEST_F(AcademyControls, TutorialsFallDueInOrderAsThePlayerProgresses) {
    MasterData::LoadFromFolder();
    const List<eTutorial> kBackFromTheField{Main01_Academy001, Main04_Battle011};
    const List<eTutorial> kPastTheAcademy{Main01_Academy001, Main04_Battle011, Main05_Academy002, Main06_Alter001,
                                          Main06_Academy003, Main07_Gacha000,  Main07_Gacha001,   Main11_Quest,
                                          Main12_QuestClear, Main13_ManualItem};
    struct Progress {
        const char* who;
        List<eTutorial> done;
        List<Ref<QuestDetail>> quests;
        // Training is due only in the rows with avatar level 2, while cooking, the forge, the
        // special skills and item composition follow the alchemy level.
        int avatarLevel, alchemyLevel;
        // Compared as a whole list, so the order counts as much as the members.
        List<eTutorial> due;
    };
    const auto firstQuest = [](EQuestSTT status) { return List<Ref<QuestDetail>>{Quest(100001001, status)}; };
    // Rows next to each other mostly differ in one thing, which pins down a condition. The two
    // rows after the welcome share flags and quest, so only the levels bring up the unlock
    // lessons. Alchemy level 6 against 7 marks the forge, and First_Unlock_CompositeItem is due at
    // 10 but not at 9. First_Unlock_Container appears only where quest 100005005 is achieved. When
    // a condition changes, check each row, as a single level can add an entry to several lists.
    const Progress kProgress[]{
        {"a newcomer", {}, firstQuest(EQuestSTT::Orderable), 1, 1, {Main01_Academy001}},
        // Nothing to unlock yet after the welcome: the way leads to the practice wood.
        {"a newcomer after the welcome", {Main01_Academy001}, firstQuest(EQuestSTT::Orderable), 1, 1, {}},
        {"a seasoned player after the welcome",
         {Main01_Academy001},
         firstQuest(EQuestSTT::Orderable),
         2,
         5,
         {First_Unlock_Training, First_Unlock_Cooking}},
        {"back from the practice wood",
         kBackFromTheField,
         firstQuest(EQuestSTT::Orderable),
         1,
         1,
         {Main05_Academy002, Main06_Alter001, Main06_Academy003, Main07_Gacha000, Main07_Gacha001, Main11_Quest}},
        // The second half of the gacha lesson stands for both.
        {"past the free pull",
         {Main01_Academy001, Main04_Battle011, Main05_Academy002, Main06_Alter001, Main06_Academy003, Main07_Gacha001},
         firstQuest(EQuestSTT::Orderable),
         1,
         1,
         {Main11_Quest}},
        {"past the academy's lessons", kPastTheAcademy, firstQuest(EQuestSTT::Ordering), 1, 1, {}},
        // The forge and the special skills open together at the seventh alchemy level.
        {"a level short of the forge", kPastTheAcademy, firstQuest(EQuestSTT::Ordering), 1, 6, {First_Unlock_Cooking}},
        {"at the forge's level",
         kPastTheAcademy,
         firstQuest(EQuestSTT::Ordering),
         1,
         7,
         {First_Unlock_Cooking, First_Unlock_CompositeForge, First_Unlock_ChangeSPSkill}},
        {"past the first chapter",
         kPastTheAcademy,
         {Quest(100001003, EQuestSTT::Acheive), Quest(100005005, EQuestSTT::Acheive)},
         2,
         9,
         {Main14_Present, First_UnlockChapter, First_Unlock_Container, First_Unlock_Training, First_Unlock_Cooking,
          First_Unlock_CompositeForge, First_Unlock_ChangeSPSkill}},
        // A player who already holds the second chapter's titles, or has cleared it, still gets the new chapter's
        // lesson, which opens online play and friends.
        {"in the second chapter",
         kPastTheAcademy,
         {Quest(100001003, EQuestSTT::Acheive), Quest(100002001, EQuestSTT::Ordering)},
         1,
         10,
         {Main14_Present, First_UnlockChapter, First_Unlock_Cooking, First_Unlock_CompositeForge,
          First_Unlock_ChangeSPSkill, First_Unlock_CompositeItem}},
        {"past the second chapter",
         kPastTheAcademy,
         {Quest(100001003, EQuestSTT::Acheive), Quest(100002001, EQuestSTT::Acheive)},
         1,
         1,
         {Main14_Present, First_UnlockChapter}},
    };
    TutorialManager& tutorials = *TutorialManager::Instance();
    for (const Progress& progress : kProgress) {
        // The manager is shared by all rows, so the flags of the row before must be cleared first;
        // otherwise its finished lessons would be missing from this row's due list.
        tutorials.SetAllFlag(false);
        for (const eTutorial kind : progress.done) tutorials.SetFlag(kind, true);
        State().sQuestStatusList = progress.quests;
        // The party is just the player's own character, the member with DF 1, so no other member's
        // level can play a part.
        State().sParty = MakeRef(PartyInfo{.MMB = {MakeRef(PartyMember{.DF = 1, .LV = progress.avatarLevel})}});
        State().sAlchemyInfo = MakeRef(AlchemyUserInfo{.LV = progress.alchemyLevel});
        EXPECT_EQ(Academy::DueTutorials(), progress.due) << progress.who;
    }
}

TEST_F(AcademyControls, NightMusicPlaysFromSixToSix) {
    std::string day;
    for (int slot = 0; slot < 12; ++slot) {
        // The clock's slot is set directly, so no time has to pass. The loop collects one letter
        // for each slot, and a wrong boundary shows in the string at its exact place.
        Game_Sunlight_TimeManager::m_timeKindNow = static_cast<eTimeKind>(slot);
        day += Academy_Manager::GetAcademyBGM() == eMusicID::Academy_Night ? 'n' : 'd';
    }
    // With two hours to a slot, slot 3 begins at six in the morning and slot 9 at six in the
    // evening, so slots 0 to 2 and 9 to 11 are night.
    EXPECT_EQ(day, "nnnddddddnnn");
}

TEST_F(AcademyControls, ATalkIconCollectsItsCharactersQuestsAndFloatsOverIt) {
    MasterData::LoadFromFolder();
    constexpr int kHere = 100001001, kInTheField = 100001002, kOfACompanion = 300003001;
    // The companion's quest gets the same giver entries as kHere, so that one character has two
    // quests to offer.
    MasterData::Quest->Find(kOfACompanion)->NPC_FD = MasterData::Quest->Find(kHere)->NPC_FD;
    // The list is deliberately not in order of id, and it holds two ordered quests that the icon
    // must pass over: 404 and kInTheField.
    State().sQuestStatusList = {Quest(kOfACompanion, EQuestSTT::Ordering), Quest(404, EQuestSTT::Ordering),
                                Quest(kInTheField, EQuestSTT::Ordering), Quest(kHere, EQuestSTT::Ordering)};
    Spawn("{at: [0, 2, -5], Camera: {layers: [0]}, System_CameraResizer_3D: {}}");
    const auto model = Spawn("{Game_Chara_MenuUI_Base: {}, children: [{name: B_Neck, at: [1, 1.3, 0]}]}")
                           ->Get<Game_Chara_MenuUI_Base>();
    const auto icon =
        Spawn("{use: kit/Screen, children: [{use: UI/Academy/TalkIcon}]}")->GetInChildren<Academy_TalkButton>();
    // The model is built before the icon is set up with it. Later calls use the same model and
    // icon again, so setting up must also replace what the previous character left behind.
    const auto standFor = [&](int chara) {
        const auto look = MakeRef<MakeCharaData>();
        look->charaId = chara;
        model->MakeCharaObject(look, false, true, eAnimator::EnumMax);
        icon->Init(chara, model);
    };

    standFor(6);
    // The quests come in the order of the player's list, which puts 300003001 before 100001001;
    // sorting by id would fail here.
    EXPECT_THAT(icon->QuestID(), ElementsAre(kOfACompanion, kHere));
    EXPECT_EQ(Named<Sprite>("QuestMark")->sprite, "icon_quest_02");
    // The neck is one unit to the right of the camera, which puts the icon about 111 to the right
    // of the middle. A height near 0 matches the camera's own height of 2, above the neck at 1.3.
    EXPECT_NEAR(icon->Object()->LocalPosition().x, 111, 1);
    EXPECT_NEAR(icon->Object()->LocalPosition().y, 0, 1);
    icon->SetDisp(false);
    EXPECT_FALSE(IsShown("QuestMark"));

    standFor(4);
    // The icon offered two quests a moment ago; for a character without any, neither they nor the
    // balloon may remain.
    EXPECT_FALSE(icon->IsQuest() || IsShown("Balloon"));
    EXPECT_EQ(icon->TalkID(), 4);
    // Only the first entry, kOfACompanion, becomes achieved, while kHere is still being carried
    // out. One finished quest is enough to change the mark from icon_quest_02 to icon_quest_01.
    State().sQuestStatusList[0]->STT = static_cast<int>(EQuestSTT::Acheive);
    standFor(6);
    EXPECT_EQ(Named<Sprite>("QuestMark")->sprite, "icon_quest_01");
}

TEST_F(AcademyControls, TheGreetingStaysThreeSecondsAndRemovesItself) {
    Academy_Loading::SetLoadStart(Academy_Loading::eDirection::GotoAcademy);
    StepSeconds(3);
    // After three seconds the loading itself has already ended, yet the greeting is still there:
    // its end does not depend on the loading alone.
    EXPECT_TRUE(LoadingManager::IsEnd() && IsShown("Welcome back to the academy."));
    EXPECT_TRUE(StepUntil(Academy_Loading::IsFinished, 60));
    // The screen is still black when the greeting reports its end, although its own object has
    // gone, so code that waits for IsFinished must not expect a visible scene at that point.
    EXPECT_TRUE(LoadingManager::IsBlackOut());
    EXPECT_FALSE(IsShown("Academy_Loading"));
}

}  // namespace
