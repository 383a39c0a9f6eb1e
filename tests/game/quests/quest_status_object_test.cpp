// Map objects that follow quest states, and their update behind the curtain.
#include "game/quests/field/quest_status_object.h"
#include "game/net/schema/quest.h"
#include "game/ui/loading_manager.h"
#include "support/game_fixture.h"

namespace {

constexpr int kQuest = 100001001;
constexpr int kOther = 100001002;

// Objects read quest states from the shared State() list. The constructor makes the manager before
// a test places anything, so an object that wakes finds one to register with.
class StatusObjects : public GameTest {
protected:
    StatusObjects() { SceneObject::Create("Manager")->Add<QuestStatusObjectManager>(); }

    // Replaces the quest's record instead of adding a second one. Conditions look at the first
    // record with a matching DF, so a stale entry left in front would hide the new state.
    static void SetState(int df, EQuestSTT state) {
        List<Ref<QuestDetail>>& list = State().sQuestStatusList;
        list.RemoveAll([df](const Ref<QuestDetail>& quest) { return quest->DF == df; });
        const auto quest = MakeRef<QuestDetail>();
        quest->DF = df;
        quest->STT = static_cast<int>(state);
        list.Add(quest);
    }

    // A placed object, which wakes as the scene's objects do.
    static Handle<QuestStatusObject> Place(QuestStatusObject::eConditionAction action, eQuestMultiCondition mode,
                                           List<QuestCondition::ConditionQuest> conditions, bool active = true) {
        const Handle<SceneObject> object = SceneObject::Create("Barrier");
        // The object is switched off before the component is added, so the component can't wake
        // with its default fields. The action, mode and conditions are set first, and
        // SetActive(active) then wakes it with all three in place. With active false it stays
        // asleep.
        object->SetActive(false);
        const Handle<QuestStatusObject> status = object->Add<QuestStatusObject>();
        status->m_eQuestAction = action;
        status->m_eMultiConditionCheck = mode;
        status->m_clsConditionQuestList = std::move(conditions);
        object->SetActive(active);
        return status;
    }
};

using Action = QuestStatusObject::eConditionAction;

TEST_F(StatusObjects, EmptyConditionsMeetAndButNotOr) {
    EXPECT_TRUE(Place(Action::Activate, eQuestMultiCondition::And, {})->Object()->IsActive());
    EXPECT_FALSE(Place(Action::Activate, eQuestMultiCondition::Or, {})->Object()->IsActive());
    // The empty And is met here too, but the action turns the result round: met means hidden.
    EXPECT_FALSE(Place(Action::Deactivate, eQuestMultiCondition::And, {})->Object()->IsActive());
}

TEST_F(StatusObjects, ConditionsTestTheFirstRecordOfEachQuest) {
    // A quest that the list lacks counts as impossible.
    EXPECT_TRUE(
        Place(Action::Activate, eQuestMultiCondition::And, {{kQuest, EQuestSTT::Impossible}})->Object()->IsActive());
    SetState(kQuest, EQuestSTT::Ordering);
    const List<QuestCondition::ConditionQuest> both = {{kQuest, EQuestSTT::Ordering}, {kOther, EQuestSTT::Acheive}};
    // kOther has no record yet, so it counts as impossible and not as Acheive. One condition of
    // two holds, which fails And but is enough for Or.
    EXPECT_FALSE(Place(Action::Activate, eQuestMultiCondition::And, both)->Object()->IsActive());
    EXPECT_TRUE(Place(Action::Activate, eQuestMultiCondition::Or, both)->Object()->IsActive());
    SetState(kOther, EQuestSTT::Acheive);
    // Place makes a new object that tests its conditions on waking, so the changed state shows
    // here without a call to UpdateAll.
    EXPECT_TRUE(Place(Action::Activate, eQuestMultiCondition::And, both)->Object()->IsActive());
}

TEST_F(StatusObjects, DeactivateHidesWhileMetAndShowsAgainAfter) {
    SetState(kQuest, EQuestSTT::Ordering);
    const Handle<QuestStatusObject> object =
        Place(Action::Deactivate, eQuestMultiCondition::And, {{kQuest, EQuestSTT::Ordering}});
    EXPECT_FALSE(object->Object()->IsActive());
    // The object hid itself on waking and already agrees with the quest's state, so no update is
    // pending.
    EXPECT_FALSE(QuestStatusObjectManager::IsExistUpdate());
    SetState(kQuest, EQuestSTT::Acheive);
    // Changing the list does not touch the object. It is still hidden although its condition no
    // longer holds, and this mismatch is what IsExistUpdate reports.
    EXPECT_TRUE(QuestStatusObjectManager::IsExistUpdate());
    LoadingManager::Enable(0);
    // The wait must succeed before going on, because UpdateAll finishes within the call only when
    // the screen is already black.
    ASSERT_TRUE(StepUntil([] { return LoadingManager::IsBlackOut(); }));
    QuestStatusObjectManager::UpdateAll(false);
    // Under a black curtain the update is done within the call, and the curtain is left for the caller.
    EXPECT_TRUE(QuestStatusObjectManager::IsEndUpdate());
    EXPECT_TRUE(object->Object()->IsActive());
    EXPECT_TRUE(LoadingManager::IsBlackOut());
    EXPECT_FALSE(QuestStatusObjectManager::IsExistUpdate());
}

TEST_F(StatusObjects, RegisteredOnceUntilDestroyed) {
    const Handle<QuestStatusObject> object = Place(Action::Activate, eQuestMultiCondition::And, {});
    // Place has already registered the object through its waking, so this second Add must leave
    // the count at 1.
    QuestStatusObjectManager::Add(object);
    EXPECT_EQ(QuestStatusObjectManager::Count(), 1);
    // Hiding keeps it registered; a hidden object that never woke is not.
    object->Object()->SetActive(false);
    Place(Action::Activate, eQuestMultiCondition::And, {}, false);
    EXPECT_EQ(QuestStatusObjectManager::Count(), 1);
    Destroy(object->Object());
    // The count is read after a frame has passed since Destroy.
    Step();
    EXPECT_EQ(QuestStatusObjectManager::Count(), 0);
}

TEST_F(StatusObjects, UpdateWithFadeInHidesTheChangeBehindTheCurtain) {
    const Handle<QuestStatusObject> object =
        Place(Action::Activate, eQuestMultiCondition::And, {{kQuest, EQuestSTT::Ordering}});
    ASSERT_FALSE(object->Object()->IsActive());
    SetState(kQuest, EQuestSTT::Ordering);
    // The curtain is idle at the start, so the black screen awaited below can only come from
    // UpdateAll(true) itself.
    ASSERT_TRUE(LoadingManager::IsEnd());
    QuestStatusObjectManager::UpdateAll(true);
    EXPECT_FALSE(QuestStatusObjectManager::IsEndUpdate());
    EXPECT_FALSE(object->Object()->IsActive());
    // Nothing changes until the screen is black.
    ASSERT_TRUE(StepUntil([] { return LoadingManager::IsBlackOut(); }));
    EXPECT_FALSE(QuestStatusObjectManager::IsEndUpdate());
    // Black alone does not mean updated: the change is applied by the frame after the screen turns
    // black.
    Step();
    EXPECT_TRUE(object->Object()->IsActive());
    // The end of the update covers the curtain as well: once IsEndUpdate holds, LoadingManager has
    // finished too.
    ASSERT_TRUE(StepUntil(QuestStatusObjectManager::IsEndUpdate));
    EXPECT_TRUE(LoadingManager::IsEnd());
}

TEST(StatusObjectsWithoutManager, EveryCallIsSilent) {
    // This test does without the fixture, so no manager exists. UpdateAll must not leave an update
    // open then, or a caller waiting for IsEndUpdate would wait forever.
    EXPECT_FALSE(QuestStatusObjectManager::IsExistUpdate(List<Ref<QuestDetail>>::Empty()));
    EXPECT_TRUE(QuestStatusObjectManager::IsEndUpdate());
    QuestStatusObjectManager::UpdateAll(List<Ref<QuestDetail>>::Empty(), true);
    EXPECT_TRUE(QuestStatusObjectManager::IsEndUpdate());
}

}  // namespace
