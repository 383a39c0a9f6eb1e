// The field's menu in the field: when its buttons act.
#include <gtest/gtest.h>

#include "engine/scene/scene_object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/ui_rect.h"
#include "game/alchemy/alter_manager.h"
#include "game/field/game_manager.h"
#include "game/hud/game_ui_chat_manager.h"
#include "game/hud/game_ui_common.h"
#include "game/hud/game_ui_field_launcher.h"
#include "game/hud/game_ui_gate_map.h"
#include "game/multiplayer/fieldsync/game_chara_ma_multi_play.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/tutorial/tutorial_manager.h"
#include "play/ui_driver.h"
#include "support/boxes.h"
#include "support/road_fixture.h"
#include "support/writable_content.h"

namespace {

class FieldLauncherRoad : public RoadTest, protected WritableContent {
protected:
    static Handle<Game_UI_FieldLauncher> Launcher() { return SceneObject::FindFirst<Game_UI_FieldLauncher>(); }
    static TutorialManager& Tutorials() { return *TutorialManager::Instance(); }
};

// In a map area the menu opens only while a battle could start there, or while a tutorial runs.
TEST_F(FieldLauncherRoad, TheMenuOpensWhileABattleCouldStartOrATutorialRuns) {
    EnterLakeside();
    ASSERT_TRUE(Launcher());
    Game_Manager::GetInst()->SetMoveOKFlag(false);
    Launcher()->OnOpenClose();
    EXPECT_FALSE(Launcher()->IsOpen()) << "the player may not move";

    Write(eTutorial::First_Unlock_Cooking, "[{eKind: WaitTouch}]");
    ASSERT_TRUE(Tutorials().ExecTutorial(eTutorial::First_Unlock_Cooking, nullptr, true));
    Launcher()->OnOpenClose();
    EXPECT_TRUE(Launcher()->IsOpen()) << "a tutorial runs";
    Do("wait パーティ");
    // Closed by force, as another screen comes over it, the menu is gone at once and lays nothing over the field.
    Launcher()->ForceAllClose();
    Do("frames 1");
    EXPECT_FALSE(Launcher()->IsOpen());
    EXPECT_FALSE(UiDriver::IsShown("パーティ"));
    const Handle<SceneObject> block = Launcher()->Object()->FindChild("Block");
    ASSERT_TRUE(block);
    EXPECT_FALSE(block->IsActiveInHierarchy());
    Tutorials().ForceEnd();
    Do("seconds 0.2");
    Game_Manager::GetInst()->SetMoveOKFlag(true);
}

// From the HUD's arrival until the field hands over control, the menu's button shows but could open nothing: it is
// grey then, and takes its tap as soon as it looks ready.
TEST_F(FieldLauncherRoad, TheMenuButtonLooksReadyOnlyWhenItsTapOpensTheMenu) {
    Do("preference MapMulti 0");
    GoHome();
    Do("tap フィールドへ\nscene Field");
    int shownGrey = 0;
    for (int frame = 0; frame < 600 && !(Game_Manager::GetInst() && Game_Manager::GetInst()->IsMoveOK()); ++frame) {
        Game().Step();
        const Handle<Game_UI_FieldLauncher> launcher = Launcher();
        if (!launcher || !UiDriver::IsShown("メニュー")) continue;
        const Handle<Button> button = launcher->Object()->FindChild("OpenMenu")->Get<Button>();
        ASSERT_TRUE(button);
        EXPECT_EQ(button->AcceptsClicks(), launcher->IsActivateOK()) << "frame " << frame;
        shownGrey += !button->AcceptsClicks();
    }
    WaitForControl();
    EXPECT_GT(shownGrey, 0) << "the button never showed before the field let the menu open";
    Do("frames 1\ntap メニュー\nframes 1");
    EXPECT_TRUE(Launcher()->IsOpen()) << "the first tap on the ready button opened nothing";
}

// The gate map's button likewise: grey while a tap on it would open nothing, from the HUD's arrival until the field
// hands over control, and its first tap once it looks ready opens the map.
TEST_F(FieldLauncherRoad, TheGateButtonLooksReadyOnlyWhenItsTapOpensTheMap) {
    Do("preference MapMulti 0");
    GoHome();
    Do("tap フィールドへ\nscene Field");
    int shownGrey = 0;
    for (int frame = 0; frame < 600 && !(Game_Manager::GetInst() && Game_Manager::GetInst()->IsMoveOK()); ++frame) {
        Game().Step();
        const auto opener = SceneObject::FindFirst<Game_UI_GateMap_OpenButton>();
        if (!opener || !UiDriver::IsShown("ゲート")) continue;
        const Handle<Button> button = opener->Object()->Get<Button>();
        ASSERT_TRUE(button);
        EXPECT_EQ(button->AcceptsClicks(), opener->IsOpenOK()) << "frame " << frame;
        shownGrey += !button->AcceptsClicks();
    }
    WaitForControl();
    EXPECT_GT(shownGrey, 0) << "the button never showed before the field let the map open";
    Do("frames 1\ntap ゲート\nframes 1");
    const auto opener = SceneObject::FindFirst<Game_UI_GateMap_OpenButton>();
    ASSERT_TRUE(opener);
    EXPECT_TRUE(opener->isOpen) << "the first tap on the ready button opened nothing";
}

// The button shows as the HUD comes in, a moment before the field lets the menu open: a tap then opens it as soon as
// the field can, and one that the field keeps waiting opens nothing later.
TEST_F(FieldLauncherRoad, ATapWhileTheFieldArrivesOpensTheMenuOnceItMay) {
    EnterLakeside();
    ASSERT_TRUE(Launcher());
    Game_Manager::GetInst()->SetMoveOKFlag(false);
    Launcher()->OnOpenClose();
    Do("frames 5");
    EXPECT_FALSE(Launcher()->IsOpen());
    Game_Manager::GetInst()->SetMoveOKFlag(true);
    Do("frames 2");
    EXPECT_TRUE(Launcher()->IsOpen()) << "the tap was lost";
    Launcher()->Close();
    Do("seconds 0.5");
    ASSERT_FALSE(Launcher()->IsOpen());

    Game_Manager::GetInst()->SetMoveOKFlag(false);
    Launcher()->OnOpenClose();
    Do("seconds 3");
    Game_Manager::GetInst()->SetMoveOKFlag(true);
    Do("frames 2");
    EXPECT_FALSE(Launcher()->IsOpen()) << "a tap made long ago opened the menu";
}

// Until forging opens, 強化 is locked: its padlock and its word lie on the button itself, the word clear of the
// padlock and of 強化 under the button, not alone in the menu's space above it.
TEST_F(FieldLauncherRoad, TheLockedEnhancementSaysSoOnItsButton) {
    EnterLakeside();
    Tutorials().SetFlag(eTutorial::First_Unlock_CompositeForge, false);
    Launcher()->UpdateUIActive();
    Launcher()->OnOpenClose();
    Do("wait 強化\nseconds 0.5");
    const Handle<SceneObject> enhance = Launcher()->Object()->FindChild("Menu/Body/Frame/Buttons/Enhance");
    ASSERT_TRUE(enhance);
    const Handle<SceneObject> caption = enhance->FindChild("Lock/Caption");
    const Handle<SceneObject> padlock = enhance->FindChild("Lock/Mark");
    ASSERT_TRUE(caption && caption->IsActiveInHierarchy()) << "強化 opens later";
    ASSERT_TRUE(padlock && padlock->IsActiveInHierarchy());
    ASSERT_EQ(caption->Get<Label>()->text, "未開放");
    const Box words = BoxOf(*caption->Get<UiRect>());
    const Box button = BoxOf(*enhance->Get<UiRect>());
    EXPECT_TRUE(button.Contains(words)) << "off the button: " << words.min.y << ".." << words.max.y;
    EXPECT_TRUE(button.Contains(BoxOf(*padlock->Get<UiRect>())));
    EXPECT_FALSE(words.Overlaps(BoxOf(*padlock->Get<UiRect>()))) << "over the padlock";
    EXPECT_FALSE(words.Overlaps(BoxOf(*enhance->FindChild("Caption")->Get<UiRect>()))) << "over 強化";
    Launcher()->ForceAllClose();
}

// The quest board waits for the lesson of the manual item.
TEST_F(FieldLauncherRoad, TheQuestButtonWaitsForItsLesson) {
    EnterLakeside();
    const int before = Requests("quest2/Fill");
    Tutorials().SetFlag(eTutorial::Main13_ManualItem, false);
    Launcher()->OnQuest();
    Do("seconds 1");
    EXPECT_EQ(Requests("quest2/Fill"), before);
    Tutorials().SetFlag(eTutorial::Main13_ManualItem, true);
    Launcher()->OnQuest();
    Do("seconds 1");
    EXPECT_EQ(Requests("quest2/Fill"), before + 1);
}

// Closed in a map area, the quest board has the field ask for the quests again, so that what an accepted or finished
// quest places in the area comes or goes at once.
TEST_F(FieldLauncherRoad, TheQuestBoardClosedInTheFieldAsksForTheQuestsAgain) {
    EnterLakeside();
    Tutorials().SetFlag(eTutorial::Main13_ManualItem, true);
    const int filled = Requests("quest2/Fill");
    Launcher()->OnQuest();
    Game().WaitUntil([&] { return Requests("quest2/Fill") > filled; }, "the quest board", 10);
    Do("seconds 2");
    const int before = Requests("field/quest2/Summary");
    Do("back\nseconds 3");
    EXPECT_GT(Requests("field/quest2/Summary"), before);
}

// The co-op alchemy button opens the alchemy screen as 調合 does, tells the room of the alchemy pose, and the avatar
// stands at the cauldron in the others' view, the chat's lines stacked aside, for as long as that screen is open; once
// it has closed the field is given back.
// Solo play runs through an offline room.
TEST_F(FieldLauncherRoad, CoopAlchemyOpensTheAlchemyScreenAndPosesWhileItIsOpen) {
    using Mode = Game_UI_Chat_Manager::eMode;
    EnterLakeside();
    const Handle<Game_UI_Chat_Manager> chat = Game_UI_Chat_Manager::GetInst();
    ASSERT_TRUE(chat);
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    ASSERT_TRUE(own && own->CharaMA);
    const Handle<Game_Chara_MA_MultiPlay> avatar = own->CharaMA;
    const auto pressed = [&](bool posed, Game_UI_FieldLauncher::EMenuKind kind, Mode mode, bool move) {
        EXPECT_EQ(avatar->GetAnimationBool("IsAlchemy"), posed);
        EXPECT_EQ(Launcher()->MenuKind(), kind);
        EXPECT_EQ(chat->GetNowMode(), mode);
        EXPECT_EQ(Game_Manager::GetInst()->IsMoveOK(), move);
    };
    const auto alchemyShown = [] { return Game_UI_Common::Alter() && Game_UI_Common::Alter()->IsActive(); };

    const int asked = Requests("alchemy/Info");
    Launcher()->OnAlchemyCoop();
    pressed(true, Game_UI_FieldLauncher::EMenuKind::eMULTI_ALCHEMY, Mode::UI, false);
    Do("seconds 2");
    EXPECT_GT(Requests("alchemy/Info"), asked);
    EXPECT_TRUE(alchemyShown()) << "the button opened nothing";
    EXPECT_EQ(Launcher()->MenuKind(), Game_UI_FieldLauncher::EMenuKind::eMULTI_ALCHEMY);
    EXPECT_EQ(chat->GetNowMode(), Mode::UI);
    EXPECT_FALSE(Game_Manager::GetInst()->IsMoveOK());
    EXPECT_EQ(own->MotionID(), 1) << "the others see the avatar at the cauldron";
    Do("back\nseconds 2");
    ASSERT_FALSE(alchemyShown());
    pressed(false, Game_UI_FieldLauncher::EMenuKind::eNONE, Mode::Field, true);
    EXPECT_EQ(own->MotionID(), 0);

    // While the player may not move there is nothing to press.
    Game_Manager::GetInst()->SetMoveOKFlag(false);
    Launcher()->OnAlchemyCoop();
    pressed(false, Game_UI_FieldLauncher::EMenuKind::eNONE, Mode::Field, false);
    Game_Manager::GetInst()->SetMoveOKFlag(true);

    // Without a room the button does nothing at all.
    DestroyImmediate(PhotonView_MultiPlay::SharedInstance());
    ASSERT_FALSE(PhotonView_MultiPlay::IsMultiPlay());
    Launcher()->OnAlchemyCoop();
    pressed(false, Game_UI_FieldLauncher::EMenuKind::eNONE, Mode::Field, true);
    Do("seconds 1");
    EXPECT_FALSE(alchemyShown());
}

// Playing alone, the room is an offline one that nobody else sees: the co-op tile shows grey in the menu rather than
// live, as the friends' button does before online play opens.
TEST_F(FieldLauncherRoad, CoopAlchemyIsGreyWhilePlayingAlone) {
    EnterLakeside();
    ASSERT_FALSE(PhotonView_MultiPlay::IsMultiMode());
    Launcher()->OnOpenClose();
    Do("wait 協力錬金\nseconds 0.5");
    const Handle<SceneObject> tile = Launcher()->Object()->FindChild("Menu/Body/Frame/Buttons/AlchemyCoop");
    ASSERT_TRUE(tile);
    EXPECT_FALSE(tile->Get<Button>()->interactable) << "a live tile that does nothing";
    Launcher()->ForceAllClose();
}

}  // namespace
