// The talk bubble over a character of the lakeside: it stands over the character where the field's camera shows it,
// inside the screen, and its icon is a picture of its atlas, the quest's for a character with a quest.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>

#include "engine/device/screen.h"
#include "engine/render/atlas.h"
#include "engine/render/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/ui_rect.h"
#include "engine/widgets/ui_tree.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_quest.h"
#include "game/core/system/system_camera_resizer.h"
#include "game/field/player/game_chara_ma_npc.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/population/game_gimmick_npc_base.h"
#include "game/hud/game_ui_action_shortcut_button.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/hud/game_ui_over_head_icon.h"
#include "game/scripts/talk/npc_talk.h"
#include "support/road_fixture.h"

namespace {

class TalkBubbleRoad : public RoadTest {};

TEST_F(TalkBubbleRoad, StandsOverItsCharacterOnScreenWithTheIconOfItsKind) {
    EnterLakeside();
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst();
    ASSERT_TRUE(player && hud);
    ASSERT_TRUE(MasterData::Quest && !MasterData::Quest->List().empty());
    const int quest = MasterData::Quest->List()[0]->DF;

    const Handle<SceneObject> chara = SceneObject::Create("Chara", player->Object()->Parent());
    chara->SetPosition(player->Object()->Position() + Vec3(2, 0, 1));
    struct Case {
        bool isQuest;
        int questID;
        const char* icon;
        bool mark;
    };
    for (const Case& c : {Case{true, quest, "btn_icon_menu01", true}, Case{false, quest, "btn_icon_talk1", false},
                          Case{true, 0, "btn_icon_talk1", false}}) {
        SCOPED_TRACE(c.icon);
        const Handle<Game_UI_Talk> bubble =
            Resources::Instantiate(Game_UI_Talk::kTemplate, hud->Object())->GetInChildren<Game_UI_Talk>();
        ASSERT_TRUE(bubble);
        bubble->Init(chara, c.isQuest, c.questID, nullptr);
        Game().StepSeconds(0.5f);
        ASSERT_EQ(bubble->Step(), Game_UI_Talk::eMainStep::Disp);

        const Vec3 over = Game_UI_MA_Manager::WorldToUi(chara->Position() + Vec3(0, 2, 0));
        EXPECT_LT(glm::distance(bubble->Object()->Position(), over), 1e-3f);
        const Handle<Camera> ui = System_CameraResizer_NGUI::GetCamera();
        ASSERT_TRUE(ui);
        for (const Vec3& corner : bubble->m_targetChild->FindDescendant("Back")->Get<UiRect>()->WorldCorners()) {
            const Vec3 shown = ui->WorldToScreen(corner);
            EXPECT_TRUE(shown.x > 0 && shown.x < Screen::Width() && shown.y > 0 && shown.y < Screen::Height())
                << shown.x << ", " << shown.y;
        }

        const Handle<Sprite> icon = bubble->m_sTalkKindIcon;
        EXPECT_EQ(icon->sprite, c.icon);
        EXPECT_TRUE(Atlas::Get(icon->atlas).Has(icon->sprite)) << icon->atlas;
        EXPECT_EQ(bubble->m_goMainQuestMark->IsActive(), c.mark);

        // Drawn before everything else of the field's interface, so that it never covers a button or a bar.
        const std::span<const UiTree::Item> items = UiTree::Items();
        const auto first = std::ranges::find_if(
            items, [&](const UiTree::Item& item) { return item.widget && item.object->IsWithin(bubble->Object()); });
        ASSERT_NE(first, items.end());
        int others = 0;
        for (auto item = items.begin(); item != first; ++item)
            if (item->widget && item->object->IsWithin(hud->Object())) ADD_FAILURE() << item->object->Name();
        for (auto item = first; item != items.end(); ++item)
            others +=
                item->widget && item->object->IsWithin(hud->Object()) && !item->object->IsWithin(bubble->Object());
        EXPECT_GT(others, 0);
        Destroy(bubble->Object());
    }
}

// A bubble that its character brings under one of the HUD's buttons, as beside 調合 or みんなで錬金, is not drawn
// half under it, where it read as part of the button; it shows again once the button no longer covers it.
TEST_F(TalkBubbleRoad, IsNotDrawnUnderAHudButton) {
    EnterLakeside();
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst();
    ASSERT_TRUE(player && hud);
    const Handle<SceneObject> chara = SceneObject::Create("Chara", player->Object()->Parent());
    chara->SetPosition(player->Object()->Position() + Vec3(2, 0, 1));
    const Handle<Game_UI_Talk> bubble =
        Resources::Instantiate(Game_UI_Talk::kTemplate, hud->Object())->GetInChildren<Game_UI_Talk>();
    ASSERT_TRUE(bubble);
    bubble->Init(chara, false, 0, nullptr);
    Game().StepSeconds(0.5f);
    ASSERT_EQ(bubble->Step(), Game_UI_Talk::eMainStep::Disp);
    const Handle<Panel> drawn = bubble->m_targetChild->Get<Panel>();
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->alpha, 1);

    const Handle<SceneObject> button = Resources::Instantiate("kit/MenuButton", hud->Object());
    ASSERT_TRUE(button);
    button->SetPosition(bubble->Object()->Position());
    Game().StepSeconds(0.2f);
    EXPECT_EQ(drawn->alpha, 0) << "drawn under the button";
    EXPECT_EQ(bubble->Step(), Game_UI_Talk::eMainStep::Disp) << "still the character's, to show again";

    Destroy(button);
    Game().StepSeconds(0.2f);
    EXPECT_EQ(drawn->alpha, 1) << "hidden with the button gone";

    // Nor over the icon of the action beside the avatar, which it hid.
    const Handle<Game_UI_ActionShortcutIcon> action =
        hud->Object()->GetInChildren<Game_UI_ActionShortcutIcon>(Inactive::Include);
    ASSERT_TRUE(action);
    action->SetNotify(true, true, nullptr);
    Game().StepSeconds(0.1f);
    const Vec3 home = action->m_vDrawOffset;
    action->m_vDrawOffset +=
        action->Object()->Parent()->ToLocal(bubble->Object()->Position()) - action->Object()->LocalPosition();
    Game().StepSeconds(0.5f);
    ASSERT_TRUE(action->Object()->IsActiveInHierarchy());
    EXPECT_EQ(drawn->alpha, 0) << "drawn over the action's icon";
    action->m_vDrawOffset = home;
    action->SetNotify(false, true, nullptr);
    Game().StepSeconds(0.2f);
    EXPECT_EQ(drawn->alpha, 1) << "hidden with the action's icon gone";
    Destroy(bubble->Object());
}

// The lakeside's townsmen, each seen from a few steps off: his bubble stands clear above the top of his head, where
// it covered his head; and while a rise of the ground hides him from the camera it is not drawn over the grass.
TEST_F(TalkBubbleRoad, StandsClearAboveItsTownsmansHeadAndGoesWhileTheGroundHidesHim) {
    EnterLakeside();
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst();
    const Handle<Camera> eye = Camera::Main();
    ASSERT_TRUE(player && hud && eye);
    int seen = 0;
    for (const Handle<Game_Gimmick_NPCBase>& townsman : SceneObject::FindAll<Game_Gimmick_NPCBase>()) {
        const Handle<Game_UI_Talk> bubble = townsman->GetTalkButton();
        if (!bubble || !townsman->GetNPC() || !townsman->IsEnable()) continue;
        const Handle<SceneObject> body = townsman->GetNPC()->Object();
        SCOPED_TRACE(body->Name());
        player->SetWarp_Pos(body->Position() + Vec3(2.5f, 0, 0));
        Game().StepSeconds(1);
        if (bubble->Step() != Game_UI_Talk::eMainStep::Disp) continue;
        ++seen;
        Bounds drawnBody;
        for (const Handle<Renderer>& part : body->GetAllInChildren<Renderer>())
            drawnBody.Encapsulate(part->WorldBounds());
        ASSERT_FALSE(drawnBody.isEmpty);
        const SceneObject& space = *bubble->Object()->Parent();
        const Vec3 crown = space.ToLocal(
            Game_UI_MA_Manager::WorldToUi(Vec3(drawnBody.Center().x, drawnBody.max.y, drawnBody.Center().z)));
        const std::optional<Rect> drawn = Game_UI_OverHeadIcon::DrawnBoxOf(space, *bubble->m_targetChild);
        ASSERT_TRUE(drawn);
        EXPECT_GE(drawn->y, crown.y) << "the bubble's foot lies below the top of his head";
        EXPECT_LT(drawn->y, crown.y + 40) << "the bubble floats off, far above him";
        const Handle<Panel> shown = bubble->m_targetChild->Get<Panel>();
        EXPECT_EQ(shown->alpha, 1);

        // A bank of the ground between the camera and him.
        const Handle<SceneObject> bank = SceneObject::Create("Bank");
        bank->SetLayer(20);
        bank->SetPosition(glm::mix(eye->Object()->Position(), drawnBody.Center(), 0.5f));
        bank->Add<BoxCollider>()->size = Vec3(6, 6, 0.5f);
        Game().StepSeconds(0.2f);
        EXPECT_EQ(shown->alpha, 0) << "drawn over the ground that hides him";
        EXPECT_EQ(bubble->Step(), Game_UI_Talk::eMainStep::Disp) << "still his, to show again";
        DestroyImmediate(bank);
        Game().StepSeconds(0.2f);
        EXPECT_EQ(shown->alpha, 1) << "hidden with nothing before him";
    }
    EXPECT_GT(seen, 0) << "no townsman of the lakeside showed his bubble";
}

}  // namespace
