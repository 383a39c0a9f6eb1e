// The switch for gathering by itself at the lakeside: on, the avatar walks to the gathering points and gathers, the
// label says it runs and the action button stays away; off, the gathering ends.
#include <gmock/gmock.h>

#include <set>

#include "game/core/rules/game_util.h"
#include "game/field/game_manager.h"
#include "game/field/player/debug_all_pick.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/player/game_input_manager.h"
#include "game/field/population/game_gimmick_base.h"
#include "game/field/population/game_item_pickup_base.h"
#include "game/hud/auto_pick_ui.h"
#include "game/hud/game_ui_action_shortcut_button.h"
#include "game/hud/game_ui_action_shortcut_manager.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/net/schema/chara.h"
#include "game/party/level_up_manager.h"
#include "support/gathering_points.h"
#include "support/road_fixture.h"

namespace {

class AutoPickRoad : public RoadTest {
protected:
    void EnterField() {
        EnterLakeside();
        GiveTheFieldInput();
    }
};

TEST_F(AutoPickRoad, GathersWhileOnAndStopsWhenSwitchedOff) {
    EnterField();
    Do("tap Switch");
    EXPECT_TRUE(Game_UI_MA_Manager::IsAutoPick());
    EXPECT_TRUE(Game_Manager::GetInst()->Object()->Get<DebugAllPick>());
    Do("wait Running");
    // The label runs through none to three dots, a step each half second, and starts again.
    const Handle<AutoPickUI> ui = SceneObject::FindFirst<AutoPickUI>();
    ASSERT_TRUE(ui);
    std::set<std::string> labels;
    for (int step = 0; step < 8; ++step) {
        labels.insert(ui->m_sLabel->text);
        Game().StepSeconds(0.5f);
    }
    EXPECT_EQ(labels, (std::set<std::string>{"自動採取中", "自動採取中.", "自動採取中..", "自動採取中..."}));
    Game().WaitUntil([&] { return Requests("spot/Pick") > 0; }, "a gathering by itself", 60);
    if (const char* folder = std::getenv("TEST_SHOTS")) Do(fmt::format("shot {}/auto_pick.png", folder));

    Do("tap Switch\nseconds 1");
    EXPECT_FALSE(Game_UI_MA_Manager::IsAutoPick());
    Do("gone Running");
    const int picks = Requests("spot/Pick");
    Do("seconds 10");
    EXPECT_EQ(Requests("spot/Pick"), picks) << "nothing more is gathered";
}

// Walking by itself to a point, the avatar stops at its side, in reach, as a player walking there does, and gathers
// from there, where it walked on to the point's middle and stood with its legs inside the stone.
TEST_F(AutoPickRoad, TheAvatarGathersFromBesideThePoint) {
    EnterField();
    Do("tap Switch\nwait Running");
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    Handle<Game_Gimmick_Base> target;
    Game().WaitUntil(
        [&] {
            const Handle<DebugAllPick> pick = Game_Manager::GetInst()->Object()->Get<DebugAllPick>();
            if (pick && pick->sNowDestination()) target = pick->sNowDestination();
            return Requests("spot/Pick") > 0;
        },
        "a gathering by itself", 60);
    ASSERT_TRUE(target);
    const Vec3 apart = player->Object()->Position() - target->Object()->Position();
    // The stone is 0.7 wide and the avatar's body 0.8: nearer than their half widths, they stand in each other.
    EXPECT_GT(glm::length(Vec2(apart.x, apart.z)), 0.75f) << target->Object()->Name();
    EXPECT_TRUE(player->IsExistExecutableGimmickReq(target)) << "it gathered from out of reach";
}

// Come straight from the academy to its front gate, the player stands far from every gathering point of the lakeside,
// farther than the field puts them up around a player: switched on there, it still finds them, walks to one and
// gathers it, rather than going off at once as if nothing were left.
TEST_F(AutoPickRoad, FindsThePointsFarFromWhereThePlayerArrived) {
    Do("preference MapMulti 0");
    GoHome();
    Do("tap ゲート\nwait \"データをダウンロードしますか？*\"\ntap ダウンロード\nwait ダウンロードが完了しました\n"
       "tap OK\ngone ダウンロードが完了しました\ntap アカデミー正門前\ntap はい\nscene Field");
    WaitForControl();
    GiveTheFieldInput();
    const Handle<SceneObject> front = SceneObject::Find("Spawn3");
    ASSERT_TRUE(front);
    ASSERT_LT(glm::distance(Game_Chara_MA_Player::GetInst()->Object()->Position(), front->Position()), 2.0f);
    Do("tap Switch\nwait Running\nseconds 3");
    EXPECT_TRUE(Game_UI_MA_Manager::IsAutoPick()) << "it went off by itself";
    Game().WaitUntil([&] { return Requests("spot/Pick") > 0; }, "a gathering by itself", 90);
}

// Beside a gathering point the action button offers it; switched on, the gathering by itself takes the offer away at
// once, though the point is still the nearest.
TEST_F(AutoPickRoad, TheActionButtonsOfferGoesAsItStarts) {
    EnterField();
    const Handle<Game_Item_PickUp_Base> stone = PickupAt(Game(), 2);
    ASSERT_TRUE(stone);
    Game_Chara_MA_Player::GetInst()->SetWarp_Pos(stone->Object()->Position() + Vec3(0, 0, -1));
    Do("wait 採掘\nseconds 0.5");
    const Handle<Game_UI_ActionShortcutManager> shortcut = Game_UI_MA_Manager::GetInst()->m_actionShortcutManager;
    ASSERT_TRUE(shortcut->m_scrButton->Object()->IsActive());
    Do("tap Switch\nframes 1");
    ASSERT_TRUE(Game_UI_MA_Manager::IsAutoPick());
    EXPECT_FALSE(shortcut->m_scrButton->Object()->IsActive()) << "the offer while it gathers by itself";
}

// Stairs underfoot start an action of their own, which is no gathering: the gathering by itself ends with it.
TEST_F(AutoPickRoad, AnActionThatIsNoGatheringEndsIt) {
    EnterField();
    Do("tap Switch\nwait Running");
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    const Handle<Game_Gimmick_Base> stairs =
        SceneObject::Create("Stairs", Game_Manager::GetInst()->Object())->Add<Game_Gimmick_Base>();
    stairs->m_eKind = EGimmickKind::eD_FLOORMOVE;
    stairs->m_bImmediate = true;
    stairs->m_bOnce = true;
    player->AddExecutableGimmickReq(stairs);
    Game().WaitUntil([&] { return player->GetNowAction() == Game_Chara_MA_Player::eActionKind::DungeonMove; },
                     "the stairs' action", 10);
    EXPECT_FALSE(Game_UI_MA_Manager::IsAutoPick());
    Do("gone Running");
}

// A level gained while gathering by itself is shown, and the screen closes by itself after its last page.
TEST_F(AutoPickRoad, ALevelUpShownWhileItRunsClosesByItself) {
    EnterField();
    Do("tap Switch\nwait Running");
    const Handle<LevelUpManager> screen = LevelUpManager::Create(SceneObject::Find("SystemUI"));
    screen->Init(MakeRef(CharaDetail{.DF = GameUtil::kPlayerDF, .STT = MakeRef(CharaStatus{.LV = 1})}), 8);
    Game().WaitUntil([&] { return !screen || !screen->Object()->IsActive(); }, "the level-up screen closing", 30);
}

// With the launcher open the switch does not go on: it goes back off at once.
TEST_F(AutoPickRoad, TheSwitchStaysOffWhileTheLauncherIsOpen) {
    EnterField();
    const List<Handle<AutoPickUI>> switches = SceneObject::FindAll<AutoPickUI>();
    ASSERT_EQ(switches.Count(), 1);
    Do("tap メニュー\nseconds 1");
    switches[0]->On();
    Do("seconds 1");
    EXPECT_FALSE(switches[0]->IsAutoPick());
    EXPECT_FALSE(Game_UI_MA_Manager::IsAutoPick());

    // Nor while the player may not move, as while a scene holds the field; once it may, the switch takes.
    Do("back\nseconds 1");
    Game_Manager::GetInst()->SetMoveOKFlag(false);
    switches[0]->On();
    Do("seconds 1");
    EXPECT_FALSE(switches[0]->IsAutoPick());
    Game_Manager::GetInst()->SetMoveOKFlag(true);
    switches[0]->On();
    Do("seconds 1");
    EXPECT_TRUE(switches[0]->IsAutoPick());
}

}  // namespace
