// The gate map's currency header: made once with the map, it shows the player's soft and paid currencies and the
// purchase button, none of them before the opening tutorials are over, and it stands clear of the map's frame and of
// the buttons at the top on every shape of screen.
#include "engine/base/format.h"
#include "engine/widgets/label.h"
#include "game/core/state/game_state_manager.h"
#include "game/field/game_manager.h"
#include "game/hud/game_ui_gate_map.h"
#include "game/hud/game_ui_status.h"
#include "game/tutorial/tutorial_manager.h"
#include "play/ui_driver.h"
#include "support/boxes.h"
#include "support/road_fixture.h"

namespace {

// Drives the field by scripted taps, then reads the open map's header directly through the map's
// instance. Both tests begin with OpenMapInTheField, and Part and Shown look the header up afresh
// by path at each call, so they follow the map when it is closed and opened again. The first test
// compares the shown amounts with the game state and then measures boxes at three screen sizes;
// the second opens the map again after a tutorial flag is cleared.
class GateMapStatus : public RoadTest {
protected:
    void OpenMapInTheField() {
        Do("preference CONTROLER 3");
        EnterLakeside();
        Do("tap GateMapButton\nwait アカデミーへ戻る\nseconds 1");
    }
    // The map must already exist, since its instance is used directly; a map without a header
    // gives null.
    static Handle<SceneObject> Part(const char* path) {
        const Handle<Game_UI_Status> status = Game_UI_GateMap::Instance()->m_scrStatusUI;
        return status ? status->Object()->FindChild(path) : nullptr;
    }
    // A part that is not found counts as not shown, as does one under a parent that is switched
    // off. So the second test asserts the header first, or a missing one would pass for hidden.
    static bool Shown(const char* path) {
        const Handle<SceneObject> part = Part(path);
        return part && part->IsActiveInHierarchy();
    }
};

TEST_F(GateMapStatus, ShowsThePlayersCurrenciesAndThePurchaseButtonClearOfTheMapAndItsButtons) {
    OpenMapInTheField();
    const Handle<Game_UI_GateMap> map = Game_UI_GateMap::Instance();
    ASSERT_TRUE(map->m_scrStatusUI) << "the header is made with the map";
    EXPECT_EQ(map->m_scrStatusUI->Object()->Parent(), map->m_trStatusUIRoot);
    EXPECT_EQ(map->m_trStatusUIRoot->GetAllInChildren<Game_UI_Status>().Count(), 1);

    const Handle<GameStateManager> state = GameStateManager::Instance();
    EXPECT_TRUE(Shown("Counters/Mana"));
    EXPECT_TRUE(Shown("Counters/Call"));
    EXPECT_FALSE(Shown("Counters/Spoon"));
    EXPECT_TRUE(Shown("Purchase"));
    // Expected from the live state through the same formatter, so the test rests on no fixed
    // balance.
    EXPECT_EQ(Part("Counters/Mana/Amount")->Get<Label>()->text, Format::Number(state->Mana(), "N0"));
    EXPECT_EQ(Part("Counters/Call/Amount")->Get<Label>()->text, Format::Number(state->Call(), "N0"));

    const Handle<SceneObject> frame = map->Object()->FindChild("Place/Fit/Map/Content/Picture");
    const Handle<SceneObject> top = map->Object()->FindChild("Top");
    const Handle<SceneObject> backdrop = map->Object()->FindChild("Backdrop");
    const Handle<SceneObject> list = map->Object()->FindChild("GateList/Root/Frame");
    ASSERT_TRUE(frame && top && backdrop && list);
    ASSERT_TRUE(list->IsActiveInHierarchy()) << "the gate list opens with the map";
    // Two wide shapes and a narrow one: width over height is 1.775, 1.33 and 2.
    for (const auto& [width, height] : {std::pair{1136, 640}, {1024, 768}, {1280, 640}}) {
        Do("screen " + std::to_string(width) + " " + std::to_string(height) + "\nseconds 1");
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        Do("shot gate_map_status_" + size + ".png");
        const Box screen = BoxOf(*backdrop->Get<UiRect>());
        for (const char* path : {"Counters/Mana", "Counters/Call", "Purchase"}) {
            const Box part = BoxOf(*Part(path)->Get<Widget>());
            EXPECT_TRUE(screen.Contains(part)) << size << ": " << path << " leaves the screen";
            EXPECT_FALSE(part.Overlaps(BoxOf(*frame->Get<UiRect>()))) << size << ": " << path << " over the frame";
            EXPECT_FALSE(part.Overlaps(BoxOf(*list->Get<UiRect>()))) << size << ": " << path << " under the gate list";
            // Only active direct children of Top count; widgets nested inside a button are passed
            // over.
            for (const Handle<Widget>& button : top->GetAllInChildren<Widget>())
                if (button->Object()->Parent() == top && button->Object()->IsActiveInHierarchy())
                    EXPECT_FALSE(part.Overlaps(BoxOf(*button)))
                        << size << ": " << path << " covers " << button->Object()->Name();
        }
    }
}

TEST_F(GateMapStatus, HidesEveryCurrencyAndThePurchaseButtonBeforeTheOpeningTutorialsAreOver) {
    OpenMapInTheField();
    // The map is closed first, so that the flag changes while no map is open and the next opening
    // has to heed it.
    Do("tap Top/Back\ngone アカデミーへ戻る\nseconds 1");
    TutorialManager::Instance()->SetFlag(eTutorial::Main12_QuestClear, false);
    Do("tap GateMapButton\nwait アカデミーへ戻る\nseconds 1");
    ASSERT_TRUE(Game_UI_GateMap::Instance()->m_scrStatusUI);
    for (const char* path : {"Counters/Mana", "Counters/Call", "Counters/Spoon", "Purchase"})
        EXPECT_FALSE(Shown(path)) << path;
}

}  // namespace
