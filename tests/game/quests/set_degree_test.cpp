#include "engine/widgets/label.h"
#include "game/assets/master/master_quest.h"
#include "game/quests/missions/get_degree_perform.h"
#include "game/quests/missions/set_degree_window.h"
#include "support/game_ui_fixture.h"
#include "support/records.h"

namespace {

class TitleChoice : public GameTest {
protected:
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
    static std::string Shown(const List<Ref<DegreeInfo>>& titles) {
        std::string shown;
        for (const Ref<DegreeInfo>& title : titles) shown += fmt::format("{}.{} ", title->DF, title->STP);
        return shown;
    }
};

TEST_F(TitleChoice, FiltersByKindAndSortsByPriorityOrRarity) {
    // 9.1 has no row: it is held but never shown.
    const List<Ref<DegreeInfo>> held = Held({{2, 1}, {1, 2}, {9, 1}, {5, 1}, {1, 1}, {4, 1}});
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
    perform->SetDegree(nullptr);
    EXPECT_FALSE(perform->Object()->IsActive());

    perform->SetDegree(MasterData::Degree->Find(3, 1));
    Step();
    ASSERT_TRUE(perform->Object()->IsActive());
    EXPECT_EQ(perform->Object()->FindChild("Banner/Plate")->GetInChildren<Label>()->text, "おつかい上手");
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
