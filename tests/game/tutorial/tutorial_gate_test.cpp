/*
 * Checks how finished tutorials change scene objects and switches, by setting flags on the shared
 * TutorialManager and stepping the game. Objects are spawned from text descriptions that name
 * their conditions, then looked at before and after the flags they wait for change. The later
 * tests ask for milestones directly and try the preference that ignores tutorials. Since the flags
 * belong to one manager, the order of flag changes, spawns and steps within a test decides what
 * each expectation sees.
 */
#include "engine/device/preferences.h"
#include "engine/widgets/button.h"
#include "game/core/util/game_define.h"
#include "game/tutorial/tutorial_button.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/tutorial/ui_tutorial_switch.h"
#include "support/game_fixture.h"

namespace {

class TutorialGateTest : public GameTest {
protected:
    // The step after the flag gives spawned components a frame to react, so callers can check the
    // result at once.
    static void Finish(eTutorial kind) {
        TutorialManager::Instance()->SetFlag(kind, true);
        Step();
    }
};

TEST_F(TutorialGateTest, AnObjectAppearsOnceAndGoesWithItsTutorials) {
    const Handle<SceneObject> object = Spawn(R"(
        TutorialObject: {m_eAppearCondition: Pickup001, m_eDestroyCondition: Battle001}
        children: [{name: Child}])");
    // The second object names no condition. It is the control that must outlive both tutorials.
    const Handle<SceneObject> child = object->Child(0), lasting = Spawn("TutorialObject: {}");
    EXPECT_FALSE(child->IsActive());
    Finish(eTutorial::Main03_Pickup001);
    EXPECT_TRUE(child->IsActive());
    // Hiding the child by hand shows that the appear condition acts once: the flag is still set
    // during the next step, yet the child stays hidden.
    child->SetActive(false);
    Step();
    EXPECT_FALSE(child->IsActive());
    Finish(eTutorial::Main04_Battle001);
    EXPECT_FALSE(object);
    EXPECT_TRUE(lasting);
}

TEST_F(TutorialGateTest, AButtonDropsItsTutorialPartOnceThatIsDone) {
    const char* button = "{use: kit/Button, TutorialButton: {m_eDestroyCondition: Pickup001}}";
    const Handle<SceneObject> before = Spawn(button);
    Finish(eTutorial::Main03_Pickup001);
    // Both buttons go through a step with the flag set, but only the one spawned after it loses
    // its part. A part that is already on a button outlives its condition.
    const Handle<SceneObject> after = Spawn(button);
    Step();
    EXPECT_TRUE(before->Get<TutorialButton>());
    EXPECT_FALSE(after->Get<TutorialButton>());
}

TEST_F(TutorialGateTest, AButtonIsHiddenThenLockedThenFreeUnlessItIsForced) {
    const Handle<SceneObject> object = Spawn(R"(
        use: kit/Button
        UITutorialSwitchButton:
          m_sLockMark: Lock
          m_vCondition: [{stat: eOFF, kind: eEND_QUEST}, {stat: eDISABLE, kind: eGATE}]
        children: [{use: kit/Lock, name: Lock}])");
    const Handle<UITutorialSwitchButton> gate = object->Get<UITutorialSwitchButton>();
    const auto state = [&] {
        // Updating here lets a flag changed without a step show in the next reading.
        gate->UpdateStatus();
        // The lock mark must be the opposite of interactable at every reading, also while the
        // button is hidden.
        EXPECT_NE(object->Get<Button>()->interactable, object->FindChild("Lock/Mark")->IsActive());
        return fmt::format("{} {}", object->IsActive() ? "shown" : "hidden",
                           object->Get<Button>()->interactable ? "free" : "locked");
    };
    Step();
    EXPECT_EQ(state(), "hidden locked");
    Finish(eTutorial::First_Gate_001);
    EXPECT_EQ(state(), "hidden free") << "only a condition that locks it locks a hidden button";
    Finish(eTutorial::Main11_Quest);
    EXPECT_EQ(state(), "shown free");
    TutorialManager::Instance()->SetFlag(eTutorial::First_Gate_001, false);
    EXPECT_EQ(state(), "shown locked");
    Finish(eTutorial::First_Gate_001);
    // Both conditions are met here, so without this call the reading would be "shown free". The
    // forced status must survive the UpdateStatus inside state().
    gate->SetStatus(false, true);
    EXPECT_EQ(state(), "shown locked");
}

// Each milestone of the switches is reached with its own lesson and no other.
TEST_F(TutorialGateTest, EachMilestoneIsItsLesson) {
    using enum ETutorialSwitchFlag;
    using enum eTutorial;
    const std::pair<ETutorialSwitchFlag, eTutorial> milestones[] = {
        {eEND_FIELD, Main04_Battle011},
        {eEND_QUEST, Main11_Quest},
        {eEND_ALL, Main12_QuestClear},
        {eEND_ALTER, Main06_Alter001},
        {eEND_EQUIP, Main10_Equip},
        {eGATE, First_Gate_001},
        {eMULTIPLAY, First_Unlock_MultiPlay},
        {eEND_GACHA, Main07_Gacha001},
        {eEND_ACADEMY, Main11_Quest},
        {eEND_UNLOCKFORGE, First_Unlock_CompositeForge},
        {eEND_UNLOCKCONTAINER, First_Unlock_Container},
    };
    TutorialManager& tutorials = *TutorialManager::Instance();
    // Each pair is tried both ways: its lesson alone must reach the milestone, and all the others
    // without it must not. Resetting all flags first keeps one pair from affecting the next.
    for (const auto& [milestone, lesson] : milestones) {
        tutorials.SetAllFlag(false);
        tutorials.SetFlag(lesson, true);
        EXPECT_TRUE(UITutorialSwitchBase::IsGetFlag(milestone)) << EnumName(milestone);
        tutorials.SetAllFlag(true);
        tutorials.SetFlag(lesson, false);
        EXPECT_FALSE(UITutorialSwitchBase::IsGetFlag(milestone)) << EnumName(milestone);
    }
}

TEST_F(TutorialGateTest, IgnoringTheTutorialOpensOnlyTheForgeAndTheContainer) {
    Preferences::SetInt(GameDefine::sKEY_IGNORE_TUTORIAL, 1);
    // No lesson is finished here, so what is shown comes from the preference. The first pair
    // spells out its type because the bare braces after it cannot be deduced alone.
    for (const auto& [flag, shown] :
         {std::pair{"eEND_UNLOCKFORGE", true}, {"eEND_UNLOCKCONTAINER", true}, {"eMULTIPLAY", false}}) {
        const Handle<SceneObject> object = Spawn(fmt::format("UITutorialSwitch: {{m_eCond: {}}}", flag));
        Step();
        EXPECT_EQ(object->IsActive(), shown) << flag;
    }
}

}  // namespace
