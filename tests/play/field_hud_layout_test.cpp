// The field HUD on every shape of screen: the pad's circle, which shows where a finger walks, covers none of the
// buttons at the left edge; and what a gathering gave stands between the quests' guide and the avatar's head.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image_widget.h"
#include "engine/widgets/label.h"
#include "engine/widgets/ui_rect.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/hud/game_ui_chat_manager.h"
#include "game/hud/game_ui_chat_window_manager.h"
#include "game/hud/game_ui_got_item_balloon.h"
#include "game/hud/game_ui_ma_manager.h"
#include "play/player.h"

namespace {

Rect Box(const SceneObject& object) {
    const Handle<UiRect> rect = object.Get<UiRect>();
    if (!rect) throw std::runtime_error(std::string(object.Name()) + " has no rectangle");
    const auto corners = rect->WorldCorners();
    return Rect::FromCorners({corners[0].x, corners[0].y}, {corners[2].x, corners[2].y});
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.Min().x < b.Max().x && b.Min().x < a.Max().x && a.Min().y < b.Max().y && b.Min().y < a.Max().y;
}

TEST(FieldHudLayout, ThePadCoversNoButtonAtTheLeftEdge) {
    Player player;
    player.Do(R"(preference MapMulti 0
                 include steps/first_login.steps
                 tap "フィールドへ"
                 scene Field
                 wait QuestButton
                 wait AlterButton)");
    const Handle<SceneObject> hud = Game_UI_MA_Manager::GetInst()->Object();
    for (const auto& [width, height] : {std::pair{1136, 640}, {1024, 768}, {1280, 640}, {960, 640}}) {
        player.Do("screen " + std::to_string(width) + " " + std::to_string(height) + "\nseconds 1");
        const Rect pad = Box(*hud->FindChild("Pad"));
        for (const char* button : {"QuestButton", "Alchemy/AlterButton"}) {
            const Handle<SceneObject> found = hud->FindChild(button);
            ASSERT_TRUE(found) << button;
            EXPECT_FALSE(Overlap(pad, Box(*found))) << width << "x" << height << ": the pad covers " << button;
        }
    }
}

// The rectangles where a chat balloon may stand over the field lie clear of every button of the HUD with its caption
// (みんなで錬金 and ゲート among them, and the chat's own), of the gathering switch, the round map, the clock, the
// room's bars and the quests' guide, on every shape of screen: the balloons are drawn over the HUD, and a stamp beside
// a friend at the right edge covered みんなで錬金 and ゲート.
TEST(FieldHudLayout, ChatBalloonsHaveRoomOnlyWhereTheHudLeavesTheField) {
    // The UI's camera is two world units high over the 640 design units of a screen of the design's shape.
    constexpr float kDesignUnit = 2.0f / 640;
    Player player;
    player.Do(R"(preference MapMulti 0
                 include steps/first_login.steps
                 tap "フィールドへ"
                 scene Field
                 wait QuestButton
                 wait AlterButton)");
    const Handle<SceneObject> hud = Game_UI_MA_Manager::GetInst()->Object();
    const Handle<Game_UI_Chat_Manager> chat = Game_UI_Chat_Manager::GetInst();
    ASSERT_TRUE(chat && chat->Window());
    const Handle<SceneObject> areas = chat->Object()->FindChild("Screen/Layer/Areas");
    ASSERT_TRUE(areas && areas->FindChild("Field"));
    // What a piece draws: its pictures and texts.
    const auto drawn = [](const SceneObject& piece) {
        Rect box = Box(piece);
        for (const Handle<UiRect>& part : piece.GetAllInChildren<UiRect>())
            if ((part->Get<Label>() || part->Get<ImageWidget>()) && part->Size().x > 0 && part->Size().y > 0) {
                const Rect one = Box(*part->Object());
                box = Rect::FromCorners(glm::min(box.Min(), one.Min()), glm::max(box.Max(), one.Max()));
            }
        return box;
    };
    const Handle<SceneObject> menu = hud->FindChild("Launcher/Menu");
    for (const auto& [width, height] : {std::pair{1136, 640}, {1024, 768}, {1280, 640}, {960, 640}}) {
        player.Do("screen " + std::to_string(width) + " " + std::to_string(height) + "\nseconds 1");
        std::vector<std::pair<std::string, Rect>> pieces;
        const auto add = [&](const Handle<SceneObject>& piece) {
            if (piece && piece->IsActiveInHierarchy()) pieces.emplace_back(piece->Name(), drawn(*piece));
        };
        // みんなで錬金 shows only in a room, which this player has not joined; its place is kept free all the same.
        const Handle<SceneObject> together = hud->FindChild("FreeAlterButton");
        ASSERT_TRUE(together);
        together->SetActive(true);
        add(together);
        together->SetActive(false);
        for (const Handle<Button>& button : hud->GetAllInChildren<Button>()) {
            bool inMenu = false;
            for (Handle<SceneObject> at = button->Object(); at; at = at->Parent()) inMenu |= at == menu;
            if (!inMenu) add(button->Object());
        }
        for (const Handle<Button>& button : chat->Window()->Object()->GetAllInChildren<Button>()) add(button->Object());
        for (const char* piece : {"Launcher/AutoPick", "Radar", "Clock", "GuideTop", "Players"}) {
            ASSERT_TRUE(hud->FindChild(piece)) << piece;
            add(hud->FindChild(piece));
        }
        for (const Handle<SceneObject>& area : areas->FindChild("Field")->Children())
            for (const auto& [name, piece] : pieces)
                EXPECT_FALSE(Overlap(Box(*area), piece))
                    << width << "x" << height << ": balloons by the " << area->Name() << " stand over " << name
                    << " from " << piece.Min().x / kDesignUnit << "," << piece.Min().y / kDesignUnit << " to "
                    << piece.Max().x / kDesignUnit << "," << piece.Max().y / kDesignUnit;
    }
}

// The rows of what a gathering gave, under the nearer camera of the gathering and under the normal one as it comes
// back: each frame of their showing they lie below the quests' guide at the top and above the avatar's head, not over
// it.
TEST(FieldHudLayout, WhatAGatheringGaveStandsBetweenTheGuideAndTheAvatarsHead) {
    // Room kept from the hair and from the guide, in design units.
    constexpr float kFromTheHead = 8;
    constexpr float kFromTheGuide = 4;
    // The UI's camera is two world units high over the 640 design units of a screen of the design's shape.
    constexpr float kDesignUnit = 2.0f / 640;
    Player player;
    player.Do(R"(preference MapMulti 0
                 preference CONTROLER 3
                 include steps/first_login.steps
                 tap "フィールドへ"
                 scene Field
                 walkable
                 seconds 1
                 walk -2.5 -10
                 tap "採取")");
    const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst();
    const Handle<Game_UI_GotItemBalloon> popup = hud->m_gotItemBaloon;
    ASSERT_TRUE(popup);
    player.WaitUntil([&] { return popup->Step() == Game_UI_GotItemBalloon::EStep::eDISP_WAIT; }, "the rows", 10);
    const Rect guide = Box(*hud->Object()->FindChild("GuideTop"));
    int frames = 0;
    for (; popup->Step() == Game_UI_GotItemBalloon::EStep::eDISP_WAIT && frames < 300; ++frames) {
        Rect rows = Rect::FromCorners(Vec2(1e9f), Vec2(-1e9f));
        for (const Handle<UiRect>& part : popup->Object()->GetAllInChildren<UiRect>()) {
            if (part->Size().x <= 0 || part->Size().y <= 0) continue;
            const Rect box = Box(*part->Object());
            rows = Rect::FromCorners(glm::min(rows.Min(), box.Min()), glm::max(rows.Max(), box.Max()));
        }
        ASSERT_LT(rows.Min().y, rows.Max().y) << "no row shows";
        // The middle of the avatar's top, where its hair ends; seen from above, the back of the hair stands a few units
        // higher on the screen than that point.
        const Handle<Game_Chara_MA_Player> avatar = Game_Chara_MA_Player::GetInst();
        const int model = avatar->GetNode_Head()->Layer();
        Vec3 top = avatar->Object()->Position();
        for (const Handle<MeshRenderer>& part : avatar->Object()->GetAllInChildren<MeshRenderer>()) {
            const Bounds bounds = part->WorldBounds();
            if (part->IsEnabled() && part->Object()->IsActiveInHierarchy() && !bounds.isEmpty &&
                part->Object()->Layer() == model && bounds.max.y > top.y)
                top = {(bounds.min.x + bounds.max.x) / 2, bounds.max.y, (bounds.min.z + bounds.max.z) / 2};
        }
        const float head = Game_UI_MA_Manager::WorldToUi(top).y;
        EXPECT_GE(rows.Min().y - head, kFromTheHead * kDesignUnit)
            << "frame " << frames << ": the rows lie over the avatar's head";
        EXPECT_GE(guide.Min().y - rows.Max().y, kFromTheGuide * kDesignUnit)
            << "frame " << frames << ": the rows lie under the quests' guide";
        if (HasFailure()) break;
        player.Do("frames 1");
    }
    EXPECT_GT(frames, 30) << "the rows showed for no time";
}

}  // namespace
