/*
 * Drives the fairy pick window and its result window through the real interface and checks what
 * the player would see. The fixture instantiates one window per test; a test sets the wealth held,
 * calls Open with a list of areas, then taps or calls the page and reads labels, buttons and rows
 * back from the scene. Tickets and the stored area have to be set before Open for the checks that
 * follow it. The last two tests leave Open out and hand picks straight to the result window that
 * sits inside the same object.
 */
#include <gmock/gmock.h>

#include "engine/device/preferences.h"
#include "engine/scene/resources.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "game/assets/master/master_data.h"
#include "game/battle/presentation/battle_result_manager.h"
#include "game/messages/explore/fairy.h"
#include "game/shop/fairy_pick_result.h"
#include "game/shop/fairy_pick_window.h"
#include "game/ui/dialog_common.h"
#include "game/ui/widgets/ui_repeat_button.h"
#include "support/boxes.h"
#include "support/game_ui_fixture.h"
#include "support/sounds_heard.h"
#include "support/wealth.h"

namespace {

using namespace UiDriver;
using testing::ElementsAre;

constexpr int kLakeside = 1;  // a field area
constexpr int kForest = 3;
constexpr int kOldWell = 1;  // a dungeon

Ref<FairyItemInfo> Field(int area) {
    return MakeRef(FairyItemInfo{.FLD = area, .ABL = 1});
}
// A dungeon entry carries a field area as well, so it can share its area with a Field entry and
// differ from it by DGN alone.
Ref<FairyItemInfo> Dungeon(int dungeon, int area) {
    return MakeRef(FairyItemInfo{.FLD = area, .DGN = dungeon, .ABL = 1});
}

class FairyPick : public GameUiTest {
protected:
    // The body runs after the member initializers, so the window is instantiated before the master
    // data is loaded; Init, which comes with Open, runs after both.
    FairyPick() { MasterData::LoadFromFolder(); }

    // May be called again on the same window within a test. The callback records true when the
    // window closes with a null list, and one entry for each time it is called.
    void Open(List<Ref<FairyItemInfo>> areas) {
        m_window->Init(std::move(areas), Unowned([this](Ref<InventoryList> got) { m_closedWith.push_back(!got); }));
        StepSeconds(1);
    }
    Handle<FairyPickManager> Page() const { return m_window->Object()->GetInChildren<FairyPickManager>(); }
    static std::string GoalName() { return SceneObject::Find("Goal")->FindDescendant("Name")->Get<Label>()->text; }
    static std::string UseNum() { return SceneObject::Find("Count")->FindDescendant("Value")->Get<Label>()->text; }
    static bool Enabled(std::string_view button) {
        return SceneObject::Find("Count")->FindDescendant(button)->Get<UIRepeatButton>()->IsEnabled();
    }
    // One flag per row found in the scene, in the order of the areas given; rows left over from an
    // earlier Open would show up as extra entries.
    static std::vector<bool> Selected() {
        std::vector<bool> selected;
        for (const auto& row : SceneObject::FindAll<FairyPickAreaItem>()) selected.push_back(row->IsSelect());
        return selected;
    }

    Handle<FairyPickWindow> m_window = Resources::Instantiate<FairyPickWindow>("UI/UI_FairyPick/UI_FairyPick_Root");
    std::vector<bool> m_closedWith;
};

TEST_F(FairyPick, CountsTicketsFromOneToTenAtMost) {
    HoldWealth(EWealthKind::eTICKET, 25);
    Open({Field(kLakeside)});
    EXPECT_EQ(SceneObject::Find("Held")->FindDescendant("Value")->Get<Label>()->text, "25");
    EXPECT_EQ(UseNum(), "1");
    EXPECT_FALSE(Enabled("Down"));
    // Twelve steps up from 1 would give 13, and 25 tickets are held, so it is the limit of ten
    // that stops the count.
    for (int i = 0; i < 12; ++i) Page()->OnAddTicket();
    EXPECT_EQ(UseNum(), "10");
    EXPECT_FALSE(Enabled("Up"));
    EXPECT_TRUE(Enabled("Down"));
    Page()->OnDecTicket();
    // Read from the page as a number here, where the fixture's UseNum reads the label's text.
    EXPECT_EQ(Page()->UseNum(), 9);
    for (int i = 0; i < 12; ++i) Page()->OnDecTicket();
    EXPECT_EQ(UseNum(), "1") << "never fewer than one";
}

TEST_F(FairyPick, WithoutTicketsNothingCanBeCountedOrDecided) {
    HoldWealth(EWealthKind::eTICKET, 0);
    Open({Field(kLakeside)});
    // The label's raw text is compared, markup included; with no tickets the count is 0, below the
    // usual least of one.
    EXPECT_EQ(UseNum(), "[c][ff4040ff]0");
    EXPECT_FALSE(SceneObject::Find("Decide")->Get<Button>()->interactable);
    EXPECT_FALSE(Enabled("Up"));
    EXPECT_FALSE(Enabled("Down"));
}

TEST_F(FairyPick, PreselectsTheStoredAreaOrElseTheFirst) {
    HoldWealth(EWealthKind::eTICKET, 3);
    // Both entries lie in the forest area, so only the dungeon number tells them apart: the goal
    // shows the well's name for the first and the forest's for the second.
    Open({Dungeon(kOldWell, kForest), Field(kForest)});
    EXPECT_THAT(Selected(), ElementsAre(true, false));
    EXPECT_EQ(GoalName(), "星落ちの古井戸");

    Tap("ささやきの森");
    EXPECT_EQ(GoalName(), "ささやきの森");

    // No entry has area 42. The first row bears the same name as the label already shows, so it is
    // the selection check that rules out a fall back to the first row.
    Preferences::SetInt(FairyPickManager::csKEY, 42);
    Open({Field(kForest), Field(kLakeside)});
    EXPECT_THAT(Selected(), ElementsAre(false, false));
    EXPECT_EQ(GoalName(), "ささやきの森") << "the label keeps what it had";

    Preferences::SetInt(FairyPickManager::csKEY, kLakeside);
    Open({Field(kForest), Field(kLakeside)});
    EXPECT_THAT(Selected(), ElementsAre(false, true));
}

TEST_F(FairyPick, DecidingOnlyTellsAndClosingHandsBackNothing) {
    HoldWealth(EWealthKind::eTICKET, 3);
    Open({Field(kLakeside)});
    Tap("採取する");
    Wait("CBTでは機能をご利用いただけません");
    Tap("OK");
    Gone("CBTでは機能をご利用いただけません");
    // The path through Select reaches the window's own close button; the notice has to be gone by
    // then.
    Tap("Select/Frame/Close");
    StepSeconds(1);
    // Exactly one entry, and true: the callback ran once, with no list.
    EXPECT_THAT(m_closedWith, ElementsAre(true));
    EXPECT_FALSE(m_window->Object()->IsActive());
}

// The notice stands exactly over the window, so that only one close button shows: the window's lies behind the
// notice's own, where two stood a little apart.
TEST_F(FairyPick, TheNoticeHidesTheWindowsCloseButtonBehindItsOwn) {
    HoldWealth(EWealthKind::eTICKET, 3);
    Open({Field(kLakeside)});
    Tap("採取する");
    Wait("CBTでは機能をご利用いただけません");
    StepSeconds(1);
    const Handle<DialogCommon> notice = SceneObject::FindAll<DialogCommon>().front();
    const Box front = BoxOf(*notice->Object()->FindChild("Frame/Close")->Get<UiRect>());
    const Box back = BoxOf(*m_window->Object()->FindChild("Select/Frame/Close")->Get<UiRect>());
    const float width = front.max.x - front.min.x;
    // Min plus max is twice a box's centre, so half the difference of the sums is the distance
    // between the two centres. For a button 60 wide they must lie less than 6 apart.
    EXPECT_LT(glm::length((front.min + front.max - back.min - back.max) / 2.0f), 0.1f * width)
        << "the window's close button shows beside the notice's";
}

// The items that the fairy brings come out one by one, or all at once on a skip, each once with no count beside it.
TEST_F(FairyPick, APicksItemsComeOutWithoutACount) {
    // Inactive objects are searched too, so the result window is found even while it is not shown.
    const Handle<FairyPickResultWindow> result =
        m_window->Object()->GetInChildren<FairyPickResultWindow>(Inactive::Include);
    ASSERT_TRUE(result);
    const auto pick = MakeRef<FairyPickResult>();
    pick->NO = 1;
    // The same item twice, with different quantities: two icons are expected below, so equal items
    // are not merged into one.
    pick->ITM = {MakeRef(FairyPickResult::GetItem{.DF = 10010001, .QTY = 40}),
                 MakeRef(FairyPickResult::GetItem{.DF = 10010001, .QTY = 55})};
    // The skip button stands while they come out, the OK button once they are all out; the window's second use
    // starts again with the skip.
    for (const bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skipped" : "played");
        const auto shown = [&](const char* button) { return result->Object()->FindDescendant(button)->IsActive(); };
        result->Init({pick});
        StepSeconds(1);
        EXPECT_TRUE(shown("Skip"));
        EXPECT_FALSE(shown("OK"));
        if (skip) result->OnSkip();
        StepSeconds(skip ? 2 : 9);
        EXPECT_FALSE(shown("Skip"));
        EXPECT_TRUE(shown("OK"));
        const List<Handle<BattleResultItemIcon>> icons = result->GetAllInChildren<BattleResultItemIcon>();
        ASSERT_EQ(icons.Count(), 2);
        for (const Handle<BattleResultItemIcon>& icon : icons) {
            EXPECT_TRUE(icon->IsOpened());
            const Handle<SceneObject> count = icon->Object()->FindDescendant("Count");
            // Passes when the icon has no count at all as well as when its count is hidden.
            EXPECT_FALSE(count && count->IsActiveInHierarchy());
        }
    }
}

// Each box opens with the drop's sound, the rare one when any of its items is of rarity above 2.
TEST_F(FairyPick, ABoxWithARareItemOpensWithTheRareSound) {
    const Handle<FairyPickResultWindow> result =
        m_window->Object()->GetInChildren<FairyPickResultWindow>(Inactive::Include);
    ASSERT_TRUE(result);
    constexpr int kPebble = 10010001, kStardust = 10020001;  // of rarity 1 and 3
    // The middle case decides the rule: rarities 1 and 3 in one box give the rare sound, so a
    // single rare item is enough and it need not come first.
    for (const auto& [items, rare] :
         {std::pair{List<int>{kPebble, kPebble}, false}, std::pair{List<int>{kPebble, kStardust}, true},
          std::pair{List<int>{kStardust}, true}}) {
        SCOPED_TRACE(testing::PrintToString(items.Count()) + (rare ? " rare" : " common"));
        const auto pick = MakeRef<FairyPickResult>();
        pick->NO = 1;
        for (const int df : items) pick->ITM.Add(MakeRef(FairyPickResult::GetItem{.DF = df, .QTY = 40}));
        const std::set<std::string> heard = HeardAfter([&] { result->Init({pick}); }, 90);
        // The two sounds exclude each other: a rare box must play menu_006 without menu_004, a
        // common one the reverse.
        EXPECT_EQ(heard.contains("menu_006"), rare);
        EXPECT_EQ(heard.contains("menu_004"), !rare);
        // Lets the items finish coming out before the next case calls Init on the same window.
        StepSeconds(9);
    }
}

}  // namespace
