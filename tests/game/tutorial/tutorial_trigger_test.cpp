/*
 * Checks when a tutorial trigger lets its lesson start. CanStart weighs the progress flags in
 * TutorialManager, the inventory and quest list in GameStateManager, and the conditions set on the
 * trigger itself, so the tests change one of these at a time and ask again. The last test uses no
 * trigger made by hand: it loads a map area from its bundle, feeds in a saved list of flags and
 * asks the triggers found there.
 */
#include <string>

#include "engine/base/files.h"
#include "engine/scene/content_source.h"
#include "game/core/state/game_state_manager.h"
#include "game/net/schema/inventory.h"
#include "game/net/schema/response.h"
#include "game/tutorial/game_ma_tutorial_coll.h"
#include "game/tutorial/tutorial_battle.h"
#include "game/tutorial/tutorial_manager.h"
#include "support/game_fixture.h"
#include "support/records.h"

namespace {

using enum eTutorial;
using Condition = eTutorialCondition;
using Multi = QuestCondition::eQuestMultiCondition;

class TutorialTriggerTest : public GameTest {
protected:
    // A bare trigger with no map around it; a test sets just the conditions it is about and leaves
    // the rest at their defaults.
    Handle<Game_MA_TutorialColl> m_trigger = SceneObject::Create("Trigger")->Add<Game_MA_TutorialColl>();

    // Replaces the quest conditions as a whole. The list is cleared first, so that one trigger can
    // go through a table of cases without keeping conditions from the case before.
    void Quests(List<std::pair<int, EQuestSTT>> wanted, Multi multi, Game_MA_TutorialColl::eConditionAction action) {
        m_trigger->m_clsConditionQuestList.Clear();
        for (const auto& [df, state] : wanted)
            m_trigger->m_clsConditionQuestList.Add(MakeRef(QuestCondition::ConditionQuest{df, state}));
        m_trigger->m_eMultiConditionCheck = multi;
        m_trigger->m_eQuestAction = action;
    }
};

TEST_F(TutorialTriggerTest, ProgressAndTheRucksackDecide) {
    TutorialManager& tutorials = *TutorialManager::Instance();
    m_trigger->m_eTutorialKind = Condition::Pickup002;
    m_trigger->m_eConditionPrev = Condition::Pickup001;
    m_trigger->m_eConditionNext = Condition::Pickup003;
    // Pickup001 is not done yet, so the lesson before this one is still missing.
    EXPECT_FALSE(m_trigger->CanStart());
    tutorials.SetFlag(Main03_Pickup001, true);
    EXPECT_TRUE(m_trigger->CanStart());
    // A lesson that comes later is already done, which closes this one even though its own flag is
    // still unset.
    tutorials.SetFlag(Main03_Pickup003, true);
    EXPECT_FALSE(m_trigger->CanStart());
    // Pickup003 is taken back before Pickup002 is set, so the refusal that follows can come only
    // from the lesson's own flag.
    tutorials.SetFlag(Main03_Pickup003, false);
    tutorials.SetFlag(Main03_Pickup002, true);
    EXPECT_FALSE(m_trigger->CanStart());

    // A trigger for no tutorial asks nothing of progress.
    m_trigger->m_eTutorialKind = Condition::None;
    m_trigger->m_eConditionItem = Game_MA_TutorialColl::eItemCondition::HealingSalve;
    EXPECT_FALSE(m_trigger->CanStart());
    GameStateManager::Instance()->SetInventory(Record<InventoryList>("RCK: [{ID: 5, DF: 10490001, CATEG: 12}]"));
    // Nothing but the inventory changed since the refusal above, so it is the item in the record
    // that opens the trigger.
    EXPECT_TRUE(m_trigger->CanStart());
}

// The first condition is one like the others, and the end of the list stands for none.
TEST_F(TutorialTriggerTest, TheFirstConditionCountsAndTheEndOfTheListIsNone) {
    TutorialManager& tutorials = *TutorialManager::Instance();
    m_trigger->m_eTutorialKind = Condition::Pickup002;
    m_trigger->m_eConditionPrev = Condition::Field001;
    m_trigger->m_eConditionNext = Condition::EnumMax;
    EXPECT_FALSE(m_trigger->CanStart()) << "before the field's first lesson";
    // The flag is found through the same mapping from condition to tutorial that the game code
    // offers, so the test does not repeat the pairing.
    tutorials.SetFlag(Tutorial::Define::GetConditionTutorial(Condition::Field001), true);
    EXPECT_TRUE(m_trigger->CanStart());
    // The kind is now the condition whose flag was just set, so a lesson that is done is refused
    // for this condition too.
    m_trigger->m_eTutorialKind = Condition::Field001;
    EXPECT_FALSE(m_trigger->CanStart()) << "its own lesson is done";
}

TEST_F(TutorialTriggerTest, QuestConditionsMeetAllOrOne) {
    // Quest 7 is the record the cases look for; the second record keeps its defaults.
    GameStateManager::Instance()->sQuestStatusList = {MakeRef(QuestDetail{}), MakeRef(QuestDetail{})};
    GameStateManager::Instance()->sQuestStatusList[0]->DF = 7;
    GameStateManager::Instance()->sQuestStatusList[0]->STT = static_cast<int>(EQuestSTT::Ordering);
    using enum Game_MA_TutorialColl::eConditionAction;
    // With no conditions, And holds and Or fails, as with all-of and any-of over an empty list.
    // Disable turns the outcome round: quest 7 is Ordering, so a wish for Acheive fails, which
    // gives false under Enable and true under Disable.
    const struct {
        List<std::pair<int, EQuestSTT>> wanted;
        Multi multi;
        Game_MA_TutorialColl::eConditionAction action;
        bool starts;
    } cases[] = {
        {{}, Multi::And, Enable, true},
        {{}, Multi::Or, Enable, false},
        {{{7, EQuestSTT::Ordering}}, Multi::And, Enable, true},
        {{{7, EQuestSTT::Acheive}}, Multi::And, Enable, false},
        {{{7, EQuestSTT::Acheive}}, Multi::And, Disable, true},
        // No record: the quest counts as impossible.
        {{{9, EQuestSTT::Impossible}}, Multi::And, Enable, true},
        {{{7, EQuestSTT::Ordering}, {9, EQuestSTT::Acheive}}, Multi::And, Enable, false},
        {{{7, EQuestSTT::Ordering}, {9, EQuestSTT::Acheive}}, Multi::Or, Enable, true},
    };
    for (const auto& test : cases) {
        Quests(test.wanted, test.multi, test.action);
        EXPECT_EQ(m_trigger->CanStart(), test.starts) << test.wanted.Count() << " " << static_cast<int>(test.multi);
    }
}

}  // namespace

// The field's lessons that only this client remembers are forgotten by a new start, which takes the server's flags: a
// student back in the practice wood after the lessons, with the field's end reported, meets none of them again.
TEST_F(TutorialTriggerTest, ThePracticeWoodsLessonsStayDoneAfterANewStart) {
    const std::string scene = "MapArea_99_001";
    FolderSource source((Files::ContentFolder() / "bundles" / ("Scene/MapArea/" + scene + ".bundle")).string());
    const Handle<SceneObject> wood = source.LoadTemplate("Scenes/" + scene);
    ASSERT_TRUE(wood);
    // Inactive objects are included, since a trigger may lie under a part of the map that is
    // switched off in the template.
    const List<Handle<Game_MA_TutorialColl>> triggers = wood->GetAllInChildren<Game_MA_TutorialColl>(Inactive::Include);
    // Without this the loop at the end would pass on an empty list and prove nothing.
    ASSERT_GT(triggers.Count(), 4);
    // What the server keeps of the way through the wood: the lessons that are reported, up to the field's end.
    TutorialManager::Instance()->LoadFlags(
        Record<ResponseDataCommon>("TUTO: {LIST: [{DF: 1, FIN: 1}, {DF: 5, FIN: 1}, {DF: 16, FIN: 1}]}"));
    EXPECT_EQ(TutorialBattle::Number(), 0) << "a jelly of the wood gives a lesson's battle again";
    for (const Handle<Game_MA_TutorialColl>& trigger : triggers)
        EXPECT_FALSE(trigger->CanStart()) << trigger->Object()->Name() << " starts its lesson again";
}
