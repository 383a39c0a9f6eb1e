/*
 * Checks how the HUD's roots hide and come back: the shared window root through a scene change and
 * a return to the title, the field and town HUDs through their fades, and a sub menu that offers
 * only some of its buttons. Objects are spawned from text, and time is stepped before the tests
 * look at what is active. The field and town tests share SpawnHud, whose one-second fades their
 * timings rest on.
 */
#include "engine/widgets/sprite.h"
#include "game/alchemy/alter_manager.h"
#include "game/hud/game_ui_common.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/hud/game_ui_town_manager.h"
#include "game/hud/launcher_sub_menu.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/animation_controller.h"
#include "support/game_ui_fixture.h"

namespace {

using UiDriver::IsShown;

class HudRoots : public GameUiTest {
protected:
    // The manager's text goes in as a format argument, so its braces stay single while those
    // around it are doubled. Each fade has its keys at 0 and 1 s.
    Handle<SceneObject> SpawnHud(std::string_view manager) {
        return Spawn(fmt::format(R"(
            use: kit/Screen
            {}
            AnimationController:
              inAnimationClip: {{tracks: [{{property: Panel.alpha, keys: [[0, 0], [1, 1]]}}]}}
              outAnimationClip: {{tracks: [{{property: Panel.alpha, keys: [[0, 1], [1, 0]]}}]}}
            children: [{{name: Radar}}, {{name: Clock}}, {{name: Quest}}, {{name: FreeAlter}}])",
                                 manager));
    }
};

TEST_F(HudRoots, ASceneChangeHidesWindowsAndTheTitleRebuildsThem) {
    const Handle<Game_UI_Common> common = Game_UI_Common::Instance();
    const Handle<AlterManager> alter = Game_UI_Common::Alter();
    // Counted before the test adds anything; the same count after the rebuilds shows that no set
    // was left over or built twice.
    const int shared = common->m_trCancelEnableRoot->ChildCount();
    EXPECT_FALSE(alter->Object()->IsActive());

    // The second argument decides what DispDisable does: true keeps the window active, false lets
    // it be switched off.
    const Handle<SceneObject> lasting = common->AddUI("kit/Window", true);
    const Handle<SceneObject> passing = SceneObject::Create("Passing");
    common->RegistUI(passing, false);
    EXPECT_EQ(passing->Layer(), common->Object()->Layer());
    common->DispDisable();
    EXPECT_TRUE(lasting->IsActive());
    EXPECT_FALSE(passing->IsActive());

    // Two returns to the title at once still give one set.
    common->CreateInstance();
    common->CreateInstance();
    Step(3);
    // Handles turn false once their objects are destroyed; the old alter is among them, so the
    // next line asks for the new one.
    EXPECT_FALSE(lasting || passing || alter);
    EXPECT_FALSE(Game_UI_Common::Alter()->Object()->IsActive());
    EXPECT_EQ(common->m_trCancelEnableRoot->ChildCount(), shared);
}

TEST_F(HudRoots, TheFieldHudFollowsTheTutorialsAndResumesItsMotion) {
    EXPECT_FALSE(Game_UI_MA_Manager::IsAutoPick());
    const Handle<SceneObject> object = SpawnHud(
        "Game_UI_MA_Manager: {m_inoutAnim: ., m_raderCamera: Radar, m_clock: Clock, m_questButton: Quest, "
        "m_freeAlterButton: FreeAlter}");
    const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst();
    EXPECT_FALSE(IsShown("Clock"));
    TutorialManager::Instance()->SetFlag(eTutorial::Main04_Battle011, true);
    hud->UpdateUIActive();
    EXPECT_TRUE(IsShown("Clock"));
    EXPECT_FALSE(IsShown("Quest") || IsShown("FreeAlter"));

    const Handle<AnimationController> motion = object->Get<AnimationController>();
    // Lets the motion run, then switches the HUD off for a frame and on for another, to show
    // whether the motion survives it.
    const auto interruptAfter = [&](float seconds) {
        StepSeconds(seconds);
        object->SetActive(false);
        Step();
        object->SetActive(true);
        Step();
    };
    hud->Bringin();
    interruptAfter(0.5f);
    EXPECT_TRUE(motion->IsInAnimationPlay());
    hud->Dismiss(false);
    interruptAfter(0.5f);
    EXPECT_TRUE(motion->IsOutAnimationPlay());
    // Two more seconds run past the one-second fade, so the motion has ended and switching the HUD
    // on must not start it again.
    interruptAfter(2);
    EXPECT_FALSE(motion->IsInAnimationPlay() || motion->IsOutAnimationPlay());
    EXPECT_TRUE(hud->IsActive());
    EXPECT_FALSE(IsShown("Radar"));
    hud->Dismiss(true);
    EXPECT_FALSE(hud->IsActive());
}

TEST_F(HudRoots, TheTownHudHidesAtTheEndOfItsWayOut) {
    const Handle<SceneObject> object = SpawnHud("Game_UI_Town_Manager: {m_scrInoutAnim: .}");
    object->Get<Game_UI_Town_Manager>()->Dismiss();
    // Half a second is midway through the fade; the second stepped below brings the total to 1.5
    // s, past its end.
    StepSeconds(0.5f);
    EXPECT_TRUE(object->IsActive());
    StepSeconds(1);
    EXPECT_FALSE(object->IsActive());
}

TEST_F(HudRoots, ASubMenuWiredInCodeDropsTheButtonsItDoesNotOffer) {
    const auto menu = Spawn(R"(
        use: kit/Screen
        children:
          - use: UI/Academy/SubMenu
            Game_UI_Launcher_Equip: {m_sList: List, m_sForge: Forge, m_sEquip: Equip, m_sDispose: Dispose,
                                     m_sRestore: Restore, m_sDrop: Drop}
            children:
              - {use: kit/MenuButton, name: List}
              - {use: kit/MenuButton, name: Forge}
              - {use: kit/MenuButton, name: Equip}
              - {use: kit/MenuButton, name: Dispose}
              - {use: kit/MenuButton, name: Restore}
              - {use: kit/MenuButton, name: Drop, active: false})")
                          ->GetInChildren<Game_UI_Launcher_Equip>(Inactive::Include);
    std::string tapped;
    const auto note = [&](char button) { return Callback<>(Unowned([&tapped, button] { tapped += button; })); };
    menu->InitField(note('l'), note('f'), note('e'), note('r'), note('d'));
    menu->Bringin();
    // Drop starts inactive and is tapped all the same, so the menu must have switched it on; the
    // taps add d, e, f and l in turn.
    for (const char* button : {"Drop", "Equip", "Forge", "List"}) UiDriver::Tap(button);
    EXPECT_EQ(tapped, "defl");
    EXPECT_FALSE(IsShown("Dispose") || IsShown("Restore"));
    EXPECT_EQ(Named<Sprite>("Plate")->size.x, 524);
    menu->Resize(6);
    EXPECT_EQ(Named<Sprite>("Plate")->size.x, 524);
}

}  // namespace
