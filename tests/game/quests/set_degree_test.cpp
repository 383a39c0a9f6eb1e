/*
 * Checks how held titles are filtered, sorted and listed for choice, and how a newly obtained
 * title is announced. A held title carries only DF and STP; its kind, rarity, priority and name
 * come from MasterData::Degree, a shared table that must be filled before titles are arranged or
 * shown. Arrange is first tested alone, without any interface. The window's tests then instantiate
 * its prefab, call Init and let a second pass before they read what is on screen. The tests of
 * motion look at both sides of its end: still there early on, gone later.
 */
#include "engine/device/preferences.h"
#include "engine/scene/resources.h"
#include "engine/widgets/label.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/scroll_view.h"
#include "game/assets/master/master_quest.h"
#include "game/quests/missions/get_degree_perform.h"
#include "game/quests/missions/set_degree_window.h"
#include "play/ui_driver.h"
#include "support/boxes.h"
#include "support/game_ui_fixture.h"
#include "support/records.h"

namespace {

class TitleChoice : public GameTest {
protected:
    // The rows are chosen so that the sorts disagree. 1.1 and 1.2 share a priority of 10 but
    // differ in rarity, while 4.1 has a low priority number, 5, and a middle rarity, 2.
    TitleChoice() {
        MasterData::Degree = Record<MasterDegree>(R"({List: [
            {DF: 1, STP: 1, TYP: 1, RTY: 1, PRIO: 10},
            {DF: 1, STP: 2, TYP: 1, RTY: 3, PRIO: 10},
            {DF: 2, STP: 1, TYP: 2, RTY: 3, PRIO: 20},
            {DF: 4, STP: 1, TYP: 4, RTY: 2, PRIO: 5},
            {DF: 5, STP: 1, TYP: 5, RTY: 1, PRIO: 1}]})");
    }
    static List<Ref<DegreeInfo>> Held(std::initializer_list<std::pair<int, int>> titles) {
        List<Ref<DegreeInfo>> held = List<Ref<DegreeInfo>>::Empty();
        for (const auto& [df, step] : titles) held.Add(MakeRef(DegreeInfo{.DF = df, .STP = step}));
        return held;
    }
    // Writes the titles as "DF.STP " in their order, so one string comparison checks both which
    // titles are kept and where they stand. The space after the last title is why the expected
    // strings end in one.
    static std::string Shown(const List<Ref<DegreeInfo>>& titles) {
        std::string shown;
        for (const Ref<DegreeInfo>& title : titles) shown += fmt::format("{}.{} ", title->DF, title->STP);
        return shown;
    }
};

TEST_F(TitleChoice, FiltersByKindAndSortsByPriorityOrRarity) {
    // 9.1 has no row: it is held but never shown.
    const List<Ref<DegreeInfo>> held = Held({{2, 1}, {1, 2}, {9, 1}, {5, 1}, {1, 1}, {4, 1}});
    // By eNO the priorities run 1, 5, 10, 10, 20, which gives 5.1, 4.1, 1.1, 1.2, 2.1, with the
    // step parting the two tens. By eRARITY the rarities run 1, 1, 2, 3, 3, so 1.1 moves ahead of
    // 4.1, and priority parts 5.1 from 1.1 and 1.2 from 2.1.
    const struct {
        EFilterKind filter;
        ESortKind sort;
        EOrder order;
        std::string shown;
    } cases[] = {
        {EFilterKind::eALL, ESortKind::eNO, EOrder::eASC, "5.1 4.1 1.1 1.2 2.1 "},
        {EFilterKind::eALL, ESortKind::eNO, EOrder::eDESC, "2.1 1.2 1.1 4.1 5.1 "},
        // Equal rarity goes by priority, id and step; descending reverses the whole.
        {EFilterKind::eALL, ESortKind::eRARITY, EOrder::eASC, "5.1 1.1 4.1 1.2 2.1 "},
        {EFilterKind::eALL, ESortKind::eRARITY, EOrder::eDESC, "2.1 1.2 4.1 1.1 5.1 "},
        {EFilterKind::eDEG_BATTLE, ESortKind::eNO, EOrder::eASC, "1.1 1.2 "},
        {EFilterKind::eDEG_ALTER, ESortKind::eNO, EOrder::eASC, "2.1 "},
        {EFilterKind::eDEG_FIELD, ESortKind::eNO, EOrder::eASC, "4.1 "},
        {EFilterKind::eDEG_OTHER, ESortKind::eNO, EOrder::eASC, "5.1 "},
        // A stored filter that the window does not offer keeps everything; another sort keeps the held order.
        {EFilterKind::eMAN, ESortKind::eNAME, EOrder::eASC, "2.1 1.2 5.1 1.1 4.1 "},
    };
    // The cases share one loop, so the message prints filter, sort and order to tell which of them
    // failed.
    for (const auto& c : cases)
        EXPECT_EQ(Shown(SetDegreeWindow::Arrange(held, c.filter, c.sort, c.order)), c.shown)
            << static_cast<int>(c.filter) << " " << static_cast<int>(c.sort) << " " << static_cast<int>(c.order);
}

}  // namespace

namespace {

class TitleObtained : public GameUiTest {};

TEST_F(TitleObtained, ShowsThePlateUntilItsAnimationEnds) {
    MasterData::Degree = Record<MasterDegree>(R"({List: [{DF: 3, STP: 1, TYP: 3, RTY: 1, NAME: おつかい上手}]})");
    const Handle<GetDegreePerform> perform = Spawn("use: UI/UI_Quest/GetDegreePerform")->Get<GetDegreePerform>();
    EXPECT_FALSE(perform->Object()->IsActive()) << "hidden until a title comes";
    // A null title is accepted and leaves the plate hidden.
    perform->SetDegree(nullptr);
    EXPECT_FALSE(perform->Object()->IsActive());

    perform->SetDegree(MasterData::Degree->Find(3, 1));
    Step();
    ASSERT_TRUE(perform->Object()->IsActive());
    EXPECT_EQ(perform->Object()->FindChild("Banner/Plate")->GetInChildren<Label>()->text, "おつかい上手");
    // The two waits bracket the end of the animation: the plate must still stand after about 1
    // second and be gone after about 2.5.
    StepSeconds(1);
    EXPECT_TRUE(perform->Object()->IsActive());
    StepSeconds(1.5f);
    EXPECT_FALSE(perform->Object()->IsActive());
    // It can be shown again.
    perform->SetDegree(MasterData::Degree->Find(3, 1));
    Step();
    EXPECT_TRUE(perform->Object()->IsActive());
}

}  // namespace

namespace {

// The titles' window lists them without a spring at its ends, as the sort chosen in its dialog says once that is
// decided, and keeps the choice.
class TitleWindow : public GameUiTest {};

TEST_F(TitleWindow, ADecidedSortReordersTheTitlesAndIsKept) {
    MasterData::Degree = Record<MasterDegree>(R"({List: [
        {DF: 1, STP: 1, TYP: 1, RTY: 1, PRIO: 10, NAME: 見習い},
        {DF: 2, STP: 1, TYP: 2, RTY: 3, PRIO: 20, NAME: 名人},
        {DF: 5, STP: 1, TYP: 5, RTY: 2, PRIO: 1, NAME: 旅人}]})");
    const Handle<SceneObject> root = Resources::Instantiate("UI/UI_Friend/UI_PlayerDetails_Root", m_systemUi);
    // Inactive::Include lets the search find the window even while it is switched off inside the
    // root.
    const Handle<SetDegreeWindow> window = root->GetInChildren<SetDegreeWindow>(Inactive::Include);
    ASSERT_TRUE(window);
    List<Ref<DegreeInfo>> held = List<Ref<DegreeInfo>>::Empty();
    for (const int df : {1, 2, 5}) held.Add(MakeRef(DegreeInfo{.DF = df, .STP = 1}));
    // Neither a worn title nor a callback is given; the window must list the held titles without
    // them.
    window->Init(nullptr, held, nullptr);
    StepSeconds(1);
    // Reads the order from where the items stand, highest first, and not from their order as
    // children. Items that are not active in the hierarchy are left out.
    const auto shown = [&] {
        List<Handle<SetDegreeItem>> items = window->Object()->GetAllInChildren<SetDegreeItem>().FindAll(
            [](const Handle<SetDegreeItem>& item) { return item->Object()->IsActiveInHierarchy(); });
        items.Sort([](const auto& a, const auto& b) { return a->Object()->Position().y > b->Object()->Position().y; });
        std::vector<int> dfs;
        for (const Handle<SetDegreeItem>& item : items) dfs.push_back(item->Degree()->DF);
        return dfs;
    };
    // The priorities are 1 for title 5, 10 for title 1 and 20 for title 2.
    EXPECT_EQ(shown(), (std::vector{5, 1, 2})) << "by priority";
    EXPECT_FALSE(window->Scroll()->elastic) << "the list stops at its ends, with no spring";
    // Opens the sort dialog. Picking the rarity entry only marks the choice; the second tap
    // decides it. The rarities 1, 2 and 3 then belong to titles 1, 5 and 2.
    window->OnSort();
    StepSeconds(1);
    UiDriver::Tap("レアリティ順");
    UiDriver::Tap("決定");
    StepSeconds(1);
    EXPECT_EQ(shown(), (std::vector{1, 5, 2})) << "by rarity";
    // The choice is stored as the enum's integer under SORT_PREFIX followed by SORT, so
    // renumbering ESortKind would change what a stored value means.
    EXPECT_EQ(Preferences::GetInt(std::string(SetDegreeWindow::SORT_PREFIX) + "SORT"),
              static_cast<int>(ESortKind::eRARITY));
}

// Both columns of titles stand inside the list's clip, so that no row is cut flat at the list's left or right edge.
TEST_F(TitleWindow, EveryRowStandsWithinTheListsSides) {
    MasterData::Degree = Record<MasterDegree>(R"({List: [
        {DF: 1, STP: 1, TYP: 1, RTY: 1, PRIO: 10, NAME: 見習い},
        {DF: 2, STP: 1, TYP: 2, RTY: 3, PRIO: 20, NAME: 名人},
        {DF: 5, STP: 1, TYP: 5, RTY: 2, PRIO: 1, NAME: 旅人}]})");
    const Handle<SceneObject> root = Resources::Instantiate("UI/UI_Friend/UI_PlayerDetails_Root", m_systemUi);
    const Handle<SetDegreeWindow> window = root->GetInChildren<SetDegreeWindow>(Inactive::Include);
    ASSERT_TRUE(window);
    List<Ref<DegreeInfo>> held = List<Ref<DegreeInfo>>::Empty();
    for (const int df : {1, 2, 5}) held.Add(MakeRef(DegreeInfo{.DF = df, .STP = 1}));
    window->Init(nullptr, held, nullptr);
    StepSeconds(1);
    // The clip is the panel on the scroll view's own object. Only left and right sides are
    // compared with it; a row's top and bottom are not checked.
    const Box clip = BoxOf(*window->Scroll()->Object()->Get<Panel>());
    int rows = 0;
    for (const Handle<SetDegreeItem>& item : window->Object()->GetAllInChildren<SetDegreeItem>()) {
        const Box row = BoxOf(*item->Object()->Get<UiRect>());
        EXPECT_GE(row.min.x, clip.min.x) << item->Degree()->DF;
        EXPECT_LE(row.max.x, clip.max.x) << item->Degree()->DF;
        ++rows;
    }
    // Without this count the test would also pass if the window made no rows and the loop never
    // ran.
    EXPECT_EQ(rows, 3);
}

}  // namespace

namespace {

// Closing the titles' window plays its motion out before the window goes and the profile hears the worn title.
class TitleWindowClosing : public GameUiTest {};

TEST_F(TitleWindowClosing, TheWindowGoesOnlyOnceItsMotionHasPlayedOut) {
    MasterData::Degree = Record<MasterDegree>(R"({List: [{DF: 1, STP: 1, TYP: 1, RTY: 1, PRIO: 10, NAME: 見習い}]})");
    const Handle<SceneObject> root = Resources::Instantiate("UI/UI_Friend/UI_PlayerDetails_Root", m_systemUi);
    const Handle<SetDegreeWindow> window = root->GetInChildren<SetDegreeWindow>(Inactive::Include);
    ASSERT_TRUE(window);
    // The same record is worn and is the only one held. Nothing else is chosen before closing, so
    // the callback must hand back this very title.
    const auto worn = MakeRef(DegreeInfo{.DF = 1, .STP = 1});
    int told = 0;
    // The callback captures told and worn by reference, so both must outlive the window's last
    // call to it.
    window->Init(worn, {worn}, Unowned([&](Ref<DegreeInfo> title) {
                     ++told;
                     EXPECT_EQ(title, worn);
                 }));
    StepSeconds(1);
    window->OnClose();
    // Two frames after OnClose the motion is still running: the window must be active and the
    // callback not yet called.
    Step(2);
    EXPECT_TRUE(window->Object()->IsActive()) << "gone before its motion played";
    EXPECT_EQ(told, 0);
    StepSeconds(2);
    EXPECT_FALSE(window->Object()->IsActive());
    // Exactly one call is expected, so a close that reports again on later frames fails here as
    // well.
    EXPECT_EQ(told, 1);
}

}  // namespace
