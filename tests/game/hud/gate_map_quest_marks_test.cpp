// Quests under way on the gate map: a mark on the warp point of each quest's destination, the first quest in display
// order winning a point; in the gate list a mark on the gate bar that a quest leads to, and the list opened at the area
// of the first quest. Taps on an area's items and enemies show how the item is found and the enemy's card.
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/sprite.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_quest.h"
#include "game/assets/master/master_world.h"
#include "game/core/state/game_state_manager.h"
#include "game/field/game_ma_gate_manager.h"
#include "game/hud/game_ui_gate_map_gate_list.h"
#include "game/hud/game_ui_gate_map_layers.h"
#include "game/net/schema/quest.h"
#include "game/quests/board/quest_category_mark.h"
#include "game/quests/quest_kinds.h"
#include "support/game_ui_fixture.h"
#include "support/records.h"

namespace {

Ref<QuestDetail> Quest(int df, EQuestSTT state) {
    const auto quest = MakeRef<QuestDetail>();
    quest->DF = df;
    quest->STT = static_cast<int>(state);
    return quest;
}

Ref<UnlockGate> Unlocked(int df, const char* name) {
    const auto gate = MakeRef<UnlockGate>();
    gate->DF = df;
    gate->NA = name;
    return gate;
}

class GateMapQuestMarks : public GameUiTest {
protected:
    GateMapQuestMarks() {
        // Gates 11 and 12 in area 3, 21 in area 4 (locked), and the academy's front in area 1.
        MasterData::GateInfo = Record<MasterGateInfo>(
            "List: [{iUnlockGateId: -2, iArea: 1, iStage: 1, iSpawnNo: 5, iUIArea: 1, iUINo: 5, strName: 正門前},"
            " {iUnlockGateId: 11, iArea: 3, iStage: 1, iUIArea: 3, iUINo: 1, strName: 湖畔},"
            " {iUnlockGateId: 12, iArea: 3, iStage: 2, iUIArea: 3, iUINo: 2, strName: 東岸},"
            " {iUnlockGateId: 21, iArea: 4, iStage: 1, iUIArea: 4, iUINo: 1, strName: 森}]");
        MasterData::AreaInfo = Record<MasterAreaInfo>(
            "List: [{iAreaId: 1, iAreaNameId: 1}, {iAreaId: 3, iAreaNameId: 3}, {iAreaId: 4, iAreaNameId: 4}]");
        MasterData::FieldName = Record<MasterFieldName>(
            "{List: [{iAreaNameId: 1, strAreaName: 学院}, {iAreaNameId: 3, strAreaName: 湖}, {iAreaNameId: 4, "
            "strAreaName: 森}]}");
        // Side quests come after main ones, whatever their numbers.
        SetTable(MasterData::Quest, R"([
            {DF: 101, NAME: 東岸へ, CATEG: Side, GROUP: Side, TYPE: Place, DESTINATION: 12},
            {DF: 102, NAME: 湖畔の頼み, CATEG: Side, GROUP: Side, TYPE: Place, DESTINATION: 11},
            {DF: 103, NAME: 湖畔の本筋, CATEG: Main, GROUP: Main, TYPE: Place, DESTINATION: 11},
            {DF: 104, NAME: 森の奥, CATEG: Chara, GROUP: Chara, TYPE: Place, DESTINATION: 21},
            {DF: 105, NAME: 終わった話, CATEG: Main, GROUP: Main, TYPE: Place, DESTINATION: 12}])");
        const auto gates = MakeRef<UnlockGateList>();
        gates->LIST = {Unlocked(11, "湖畔"), Unlocked(12, "東岸")};
        Game_MA_GateManager::UpdateGateList(gates);
    }
    ~GateMapQuestMarks() override {
        Game_MA_GateManager::UpdateGateList(nullptr);
        MasterData::GateInfo = nullptr;
        MasterData::AreaInfo = nullptr;
        MasterData::FieldName = nullptr;
        MasterData::Quest = nullptr;
    }

    static void Quests(List<Ref<QuestDetail>> quests) { GameStateManager::Instance()->sQuestStatusList = quests; }
};

TEST_F(GateMapQuestMarks, MarkTheWarpPointOfEachDestinationWithTheFirstQuestInDisplayOrder) {
    const Handle<Game_UI_GateMap_WarpPointManager> points = Spawn(R"(
        Game_UI_GateMap_WarpPointManager: {m_trWarpPointRoot: Anchors, m_trOptionRoot: Options, m_goPointBase: Base,
                                           m_goQuestBase: QuestBase}
        children:
          - {name: Anchors, children: [{name: X_M1_5}, {name: X_M3_1}, {name: X_M3_2}, {name: X_M4_1}]}
          - {name: Options}
          - {use: UI/GateMap/WarpPoint, name: Base}
          - {use: UI/UI_Quest/QuestCategoryMark, name: QuestBase})")
                                                                ->Get<Game_UI_GateMap_WarpPointManager>();
    points->Init();
    Quests({Quest(102, EQuestSTT::Ordering), Quest(101, EQuestSTT::Ordering), Quest(103, EQuestSTT::Ordering),
            Quest(104, EQuestSTT::Ordering), Quest(105, EQuestSTT::Acheive)});
    const auto markAt = [&](std::string_view anchor) {
        const Handle<SceneObject> at = points->Object()->FindChild(fmt::format("Anchors/{}", anchor));
        return at->GetInChildren<QuestCategoryMark>();
    };
    // Opening twice gives one mark a place.
    for (int opening = 0; opening < 2; ++opening) {
        points->MakeObject();
        Step();
        ASSERT_TRUE(markAt("X_M3_1"));
        EXPECT_EQ(markAt("X_M3_1")->m_scrMark->sprite, "icon_quest_01") << "the main quest comes first";
        ASSERT_TRUE(markAt("X_M3_2"));
        EXPECT_EQ(markAt("X_M3_2")->m_scrMark->sprite, "icon_quest_03");
        EXPECT_TRUE(markAt("X_M4_1")) << "a locked destination is marked too";
        EXPECT_FALSE(markAt("X_M1_5")) << "no quest under way leads there";
        const auto pointAt = [&](std::string_view anchor) {
            return static_cast<bool>(points->Object()
                                         ->FindChild(fmt::format("Anchors/{}", anchor))
                                         ->GetInChildren<Game_UI_GateMap_WarpPoint>());
        };
        EXPECT_TRUE(pointAt("X_M3_1") && pointAt("X_M3_2"));
        EXPECT_TRUE(pointAt("X_M1_5")) << "the academy's front needs no unlocking";
        EXPECT_FALSE(pointAt("X_M4_1")) << "a locked gate offers no warp";
        EXPECT_EQ(points->Object()->FindChild("Anchors/X_M3_1")->GetAllInChildren<QuestCategoryMark>().Count(), 1);
        points->KillChild();
    }
    EXPECT_FALSE(points->Object()->FindChild("QuestBase")->IsActive()) << "the template stays hidden";
}

class GateListQuestMarks : public GateMapQuestMarks {
protected:
    Handle<Game_UI_GateMap_GateList> list = Spawn("use: UI/GateMap/GateList")->Get<Game_UI_GateMap_GateList>();

    Handle<Game_UI_GateMap_GateListGateBar> Bar(int area, std::string_view name) const {
        const Handle<SceneObject> bar = list->Object()->FindChild(fmt::format("Root/Areas/View/Rows/area{:03}", area));
        for (const auto& gate : bar->GetAllInChildren<Game_UI_GateMap_GateListGateBar>())
            if (gate->m_scrGateName->text == name) return gate;
        return nullptr;
    }
    static bool Marked(const Handle<Game_UI_GateMap_GateListGateBar>& bar) {
        return bar->m_scrQuestMark && bar->m_scrQuestMark->Object()->IsActiveInHierarchy();
    }
};

TEST_F(GateListQuestMarks, MarkTheGateAQuestLeadsToAndOpenAtTheFirstQuestsArea) {
    Quests({Quest(101, EQuestSTT::Ordering), Quest(104, EQuestSTT::Orderable)});
    list->Open(nullptr);
    Step(2);
    ASSERT_TRUE(Bar(3, "東岸") && Bar(3, "湖畔") && Bar(1, "アカデミー正門前"));
    EXPECT_TRUE(Marked(Bar(3, "東岸")));
    EXPECT_FALSE(Marked(Bar(3, "湖畔")));
    EXPECT_FALSE(Marked(Bar(1, "アカデミー正門前")));
    EXPECT_EQ(list->m_scrAreaList->LookingBarIndex(), 1) << "area 3 is the second of the list";

    // A quest that is only on offer leads nowhere, and an area not yet reached keeps its name to itself.
    Quests({Quest(104, EQuestSTT::Orderable)});
    Game_MA_GateManager::s_iLatestAreaId = 3;
    GameStateManager::Instance()->sUnlockAreaList = {MakeRef(UnlockAreaInfo{.DF = 1}),
                                                     MakeRef(UnlockAreaInfo{.DF = 3})};
    list->Close(true);
    list->Open(nullptr);
    Step(2);
    EXPECT_NE(list->m_scrAreaList->LookingBarIndex(), 2) << "no scroll to the forest";
    const auto areaName = [&](int area) {
        return std::string(list->Object()
                               ->FindChild(fmt::format("Root/Areas/View/Rows/area{:03}", area))
                               ->Get<Game_UI_GateMap_GateListAreaBar>()
                               ->m_scrAreaName->text);
    };
    EXPECT_EQ(areaName(3), "湖");
    EXPECT_EQ(areaName(4), "???");
    const auto hereShown = [&](int area) {
        return list->Object()
            ->FindChild(fmt::format("Root/Areas/View/Rows/area{:03}", area))
            ->Get<Game_UI_GateMap_GateListAreaBar>()
            ->m_scrMyFace->Object()
            ->IsActive();
    };
    EXPECT_TRUE(hereShown(3)) << "the player's face where it travelled last";
    EXPECT_FALSE(hereShown(1) || hereShown(4));
    Game_MA_GateManager::s_iLatestAreaId = 0;

    // The later of two quests for one gate shows; a quest whose gate is locked scrolls to its area and marks nothing.
    list->Close(true);
    Quests({Quest(104, EQuestSTT::Ordering), Quest(102, EQuestSTT::Ordering), Quest(103, EQuestSTT::Ordering)});
    list->Open(nullptr);
    Step(2);
    EXPECT_EQ(list->m_scrAreaList->LookingBarIndex(), 1) << "the main quest to the lakeside comes first";
    ASSERT_TRUE(Marked(Bar(3, "湖畔")));
    EXPECT_EQ(Bar(3, "湖畔")->m_scrQuestMark->m_scrMark->sprite, "icon_quest_03");
    Quests({Quest(104, EQuestSTT::Ordering)});
    list->Close(true);
    list->Open(nullptr);
    Step(2);
    EXPECT_EQ(list->m_scrAreaList->LookingBarIndex(), 2) << "the forest, whose gate is still locked";
    EXPECT_FALSE(Marked(Bar(3, "湖畔")) || Marked(Bar(3, "東岸")));
    // The scroll to it stops where the list ends: the three areas fit, so the first, where the player may stand,
    // still shows beside the forest, rather than an empty list beyond the forest's bar.
    const Handle<ScrollView> view = list->Object()->FindChild("Root/Areas/View")->Get<ScrollView>();
    Step(2);
    EXPECT_LT(glm::length(view->ConstrainOffset()), 1.f);
    EXPECT_FALSE(view->Overflows(0));
}

}  // namespace
