// The action button's words that depend on the target: the grade of a bomb target, that of the bomb the throw would
// use or of the weakest that would do; whether a dungeon's way point is opened or looked at; and which way a vine is
// climbed from the end within reach.
#include <gtest/gtest.h>

#include "game/field/population/game_gimmick_placed.h"
#include "game/field/population/game_gimmick_use_bomb.h"
#include "game/field/population/grow_manager.h"
#include "game/hud/game_ui_action_shortcut_button.h"
#include "game/net/schema/inventory.h"
#include "support/game_fixture.h"

namespace {

class ActionButtonWords : public GameTest {};

TEST_F(ActionButtonWords, NamesTheBombAtHandOrElseTheWeakestThatWould) {
    const Handle<Game_Gimmick_FreezeObject> spring = SceneObject::Create("Spring")->Add<Game_Gimmick_FreezeObject>();
    spring->m_eNeedBombKind = eBombKind::Freeze;
    struct Case {
        eBombLevel need;
        std::vector<int> held;
        const char* grade;
    };
    const Case cases[] = {
        {eBombLevel::Lv1, {}, ""},
        {eBombLevel::Lv2, {}, "メガ"},
        {eBombLevel::Lv3, {}, "ギガ"},
        {eBombLevel::Lv1, {10430003}, "ギガ"},
        {eBombLevel::Lv2, {10430003, 10430002}, "メガ"},
        {eBombLevel::Lv1, {10790003}, ""},  // a bomb of another kind does not count
    };
    for (const Case& c : cases) {
        auto rck = List<Ref<InventoryInfo>>::Empty();
        for (size_t i = 0; i < c.held.size(); ++i)
            rck.Add(MakeRef(InventoryInfo{.ID = static_cast<int64_t>(i + 1), .DF = c.held[i]}));
        State().SetInventory(MakeRef(InventoryList{.RCK = rck}));
        spring->m_eNeedBombLevel = c.need;
        EXPECT_EQ(Game_UI_ActionButtonBase::GetBombRarity(spring), c.grade)
            << static_cast<int>(c.need) << " " << c.held.size();
    }
    EXPECT_EQ(Game_UI_ActionButtonBase::GetBombRarity(nullptr), "");
}

TEST_F(ActionButtonWords, AWayPointIsOpenedUntilItIsUnlockedAndThenLookedAt) {
    const Handle<Game_Gimmick_DungeonWayPoint> point =
        SceneObject::Create("WayPoint")->Add<Game_Gimmick_DungeonWayPoint>();
    EXPECT_EQ(Game_UI_ActionButtonBase::GetActionName(point), "開放");
    point->m_bUnlock = true;
    EXPECT_EQ(Game_UI_ActionButtonBase::GetActionName(point), "調べる");
}

TEST_F(ActionButtonWords, AVineIsClimbedUpFromItsFootAndDownFromItsTop) {
    const Handle<GrowManager> vine = SceneObject::Create("Vine")->Add<GrowManager>();
    const auto end = [&](const char* name, float height) {
        const Handle<SceneObject> object = SceneObject::Create(name, vine->Object());
        object->SetLocalPosition({0, height, 0});
        const Handle<Game_Gimmick_GrowClimb> climb = object->Add<Game_Gimmick_GrowClimb>();
        climb->SetInfo(vine);
        return climb;
    };
    EXPECT_EQ(Game_UI_ActionButtonBase::GetActionName(end("Foot", 0)), "登る");
    EXPECT_EQ(Game_UI_ActionButtonBase::GetActionName(end("Top", 3)), "降りる");
}

}  // namespace
