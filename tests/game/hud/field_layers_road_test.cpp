// What lies over what on the lakeside's screen, in a room of the player's own: the marks that float over the world,
// such as an enemy's plate, lie under every button and bar of the field's interface; what a gathering gave comes in
// over the avatar, below the ticker and drawn after it; and the field's menu, once open, shades the chat's button with
// the rest of the field and takes the chat's window away.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <span>
#include <string>

#include "engine/render/camera.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/ui_root.h"
#include "engine/widgets/ui_tree.h"
#include "game/core/system/system_camera_resizer.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/hud/game_ui_action_shortcut_button.h"
#include "game/hud/game_ui_action_shortcut_manager.h"
#include "game/hud/game_ui_chat_manager.h"
#include "game/hud/game_ui_chat_window_manager.h"
#include "game/hud/game_ui_got_item_balloon.h"
#include "game/hud/game_ui_kanban.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/hud/target_arrow_manager.h"
#include "game/net/schema/inventory.h"
#include "game/scripts/talk/npc_talk.h"
#include "game/ui/information_manager.h"
#include "support/boxes.h"
#include "support/road_fixture.h"

namespace {

class FieldLayersRoad : public RoadTest {
protected:
    void EnterOwnRoom() {
        Do("preference MapMulti 1");
        GoHome();
        Do("tap フィールドへ\nscene Field\nplayers 1 60\nseconds 2");
        m_hud = Game_UI_MA_Manager::GetInst();
        ASSERT_TRUE(m_hud);
    }
    Handle<SceneObject> Part(const char* path) const { return m_hud->Object()->FindChild(path); }

    // The first and the last place, from the back, at which a widget of what the test names is drawn.
    struct Span {
        int first = -1, last = -1;
        std::string firstName, lastName;
    };
    static Span Drawn(const std::function<bool(const SceneObject&)>& isOf) {
        Span span;
        const std::span<const UiTree::Item> items = UiTree::Items();
        for (int i = 0; i < static_cast<int>(items.size()); ++i) {
            if (!items[i].widget || !isOf(*items[i].object)) continue;
            if (span.first < 0) span = {i, i, items[i].object->Name(), items[i].object->Name()};
            span.last = i;
            span.lastName = items[i].object->Name();
        }
        return span;
    }
    static void ExpectUnder(const Span& under, const Span& over, const char* what) {
        ASSERT_GE(under.first, 0) << what;
        ASSERT_GE(over.first, 0) << what;
        EXPECT_LT(under.last, over.first) << what << ": " << under.lastName << " over " << over.firstName;
    }

    Handle<Game_UI_MA_Manager> m_hud;
};

TEST_F(FieldLayersRoad, FloatingMarksLieUnderTheInterfaceAndAGatheringsItemsBelowTheTicker) {
    EnterOwnRoom();
    Game().WaitUntil([&] { return m_hud->m_overHeadRoot->ChildCount() > 0; }, "an enemy's plate", 20);
    Game().Step();
    const auto floats = [&](const SceneObject& object) {
        for (const char* part : {"OverHead", "MoveMark", "BombMark", "TargetArrows"})
            if (object.IsWithin(Part(part))) return true;
        for (Handle<SceneObject> above = object.Parent(); above; above = above->Parent())
            if (above->Get<Game_UI_Talk>()) return true;
        return false;
    };
    ExpectUnder(Drawn([&](const SceneObject& o) { return o.IsWithin(m_hud->Object()) && floats(o); }),
                Drawn([&](const SceneObject& o) { return o.IsWithin(m_hud->Object()) && !floats(o); }),
                "the marks over the world");

    // What a gathering gave stands over the avatar, drawn over the ticker, and four of them lie below it.
    const Handle<SceneObject> got = Part("GotItem");
    ASSERT_TRUE(got);
    m_hud->m_gotItemBaloon->SetItemList({MakeRef(InventoryInfo{.ID = 1, .DF = 10390001, .CATEG = 50, .QTY = 50})});
    Game().StepSeconds(0.5f);
    ExpectUnder(Drawn([&](const SceneObject& o) { return o.IsWithin(Part("GuideTop")); }),
                Drawn([&](const SceneObject& o) { return o.IsWithin(got); }), "the ticker and a gathering's items");
    List<Ref<InventoryInfo>> four;
    for (int i = 0; i < 4; ++i) four.Add(MakeRef(InventoryInfo{.ID = 1 + i, .DF = 10390001, .CATEG = 50, .QTY = 50}));
    m_hud->m_gotItemBaloon->SetItemList(four);
    Game().StepSeconds(0.5f);
    const Box ticker = BoxOf(*Part("GuideTop/Panel/Back")->Get<UiRect>());
    int rows = 0;
    for (const Handle<UiRect>& plate : got->GetAllInChildren<UiRect>()) {
        if (plate->Object()->Name() != "Plate" && !plate->Object()->Get<Game_UI_GotItemBalloonItem>()) continue;
        ++rows;
        EXPECT_FALSE(BoxOf(*plate).Overlaps(ticker)) << plate->Object()->Name() << " on the ticker";
    }
    EXPECT_GE(rows, 4);
}

// A signboard's balloon floats over its board as a talk bubble does over its character: the bars and buttons of the
// interface are drawn over it, where it was drawn over the quest button beside it.
TEST_F(FieldLayersRoad, ASignboardsBalloonLiesUnderTheInterface) {
    EnterOwnRoom();
    const Handle<Game_UI_Kanban> board = Resources::Instantiate<Game_UI_Kanban>("UI/Field/Kanban");
    ASSERT_TRUE(board);
    board->SetKanbanText(Game_Chara_MA_Player::GetInst()->Object()->Position(), "妖精の輪", 10, Vec3(0, 1.3f, 0));
    Game().StepSeconds(1);
    ASSERT_TRUE(board->m_targetChild && board->m_targetChild->IsActiveInHierarchy()) << "the balloon shows";
    const auto isBalloon = [&](const SceneObject& o) { return o.IsWithin(board->Object()); };
    for (const char* part : {"GateMapButton", "Launcher", "Clock"})
        ExpectUnder(Drawn(isBalloon), Drawn([&](const SceneObject& o) { return o.IsWithin(Part(part)); }), part);
}

// The button of the action in reach floats beside the avatar, in the world as the names do: a friend's name beside it
// is drawn over it, where the bomb's count on it stood over the name's first letter (「2ルカ」), and the bars and
// buttons of the interface over both.
TEST_F(FieldLayersRoad, TheActionsButtonBesideTheAvatarLiesUnderTheNamesAndTheInterface) {
    EnterOwnRoom();
    Game().WaitUntil([&] { return m_hud->m_overHeadRoot->ChildCount() > 0; }, "an enemy's plate", 20);
    const Handle<SceneObject> icon = m_hud->m_actionShortcutManager->m_scrIcon->Object();
    icon->SetActive(true);
    for (const char* part : {"Body", "Body/Count"}) icon->FindChild(part)->SetActive(true);
    Game().Step();
    const auto isIcon = [&](const SceneObject& o) { return o.IsWithin(icon); };
    const auto isName = [&](const SceneObject& o) { return o.IsWithin(m_hud->m_overHeadRoot); };
    ExpectUnder(Drawn(isIcon), Drawn(isName), "the action's button and the names");
    ExpectUnder(Drawn(isIcon), Drawn([&](const SceneObject& o) { return o.IsWithin(Part("GateMapButton")); }),
                "the action's button and the interface's");
}

// A notice of the room, as of a friend who left, comes in over the quests' guide, clear of the bars of those who stay
// at the top edge, where it lay over the next friend's bar, and whole on every shape of screen.
TEST_F(FieldLayersRoad, ARoomsNoticeLeavesThePlayersBarsInSight) {
    EnterOwnRoom();
    const Handle<InformationManager> ticker = InformationManager::Instance();
    const Handle<SceneObject> band = ticker->Object()->FindChild("Strip/Band");
    const Handle<SceneObject> bars = Part("Players");
    const Handle<Label> label = ticker->GetInChildren<Label>(Inactive::Include);
    ASSERT_TRUE(band && bars && label);
    for (const char* size : {"1280 720", "900 560", "1136 640"}) {
        SCOPED_TRACE(size);
        Do(std::string("screen ") + size + "\nseconds 0.5");
        ticker->Init("リドットが退室しました。");
        Game().WaitUntil([&] { return label->IsVisible(); }, "the notice", 5);
        // Past its slide in.
        Game().StepSeconds(0.5f);
        const Box notice = BoxOf(*band->Get<UiRect>());
        // Where the bars of a full room stand: four cells of the bars' table in a row, from the table's corner.
        const Handle<Grid> table = bars->FindChild("Table")->Get<Grid>();
        ASSERT_TRUE(table);
        const Vec3 corner = table->Object()->ToWorld(Vec3(0)),
                   far = table->Object()->ToWorld(Vec3(4 * table->cellSize.x, -table->cellSize.y, 0));
        const Box room{glm::min(Vec2(corner), Vec2(far)), glm::max(Vec2(corner), Vec2(far))};
        EXPECT_FALSE(notice.Overlaps(room)) << "over the bars, from " << notice.min.y << " up to " << notice.max.y;
        const Box guide = BoxOf(*Part("GuideTop")->Get<UiRect>());
        EXPECT_TRUE(notice.Overlaps(guide)) << "away from the quests' guide";
        const Vec2 half = UiRoot::ScreenSize() * UiRoot::Scale() / 2.0f;
        EXPECT_TRUE((Box{-half, half}).Contains(notice)) << "cut at the screen's edge";
        Game().WaitUntil([&] { return !ticker->IsMove(); }, "the notice gone", 10);
    }
}

// A guide arrow that stands where a gathering's items come in over the avatar, as one up the path does behind the
// student's head, stays in sight: the items come in beside it, on the side away from the arrow.
TEST_F(FieldLayersRoad, AGatheringsItemsComeInBesideAGuideArrowOverTheAvatar) {
    EnterOwnRoom();
    const Handle<SceneObject> got = Part("GotItem");
    ASSERT_TRUE(got && m_hud->m_targetArrow);
    const auto around = [](const SceneObject& piece, bool items) {
        Box box{Vec2(std::numeric_limits<float>::max()), Vec2(std::numeric_limits<float>::lowest())};
        for (const Handle<UiRect>& part : piece.GetAllInChildren<UiRect>()) {
            if (items && part->Object()->Name() != "Plate" && !part->Object()->Get<Game_UI_GotItemBalloonItem>())
                continue;
            const Box one = BoxOf(*part);
            box = {glm::min(box.min, one.min), glm::max(box.max, one.max)};
        }
        return box;
    };
    const List<Ref<InventoryInfo>> two{MakeRef(InventoryInfo{.ID = 1, .DF = 10390001, .CATEG = 50, .QTY = 50}),
                                       MakeRef(InventoryInfo{.ID = 2, .DF = 10390001, .CATEG = 50, .QTY = 50})};
    m_hud->m_gotItemBaloon->SetItemList(two);
    Game().StepSeconds(0.5f);
    const Box alone = around(*got, true);
    m_hud->m_gotItemBaloon->CloseRequest();
    Game().StepSeconds(3);

    // Over the avatar's head, and a little to the right of it, where the items go round the arrow's other side.
    const Handle<Camera> field = System_CameraResizer_3D::GetCamera();
    ASSERT_TRUE(field);
    const Vec3 head = field->WorldToScreen(Game_Chara_MA_Player::GetInst()->Object()->Position() + Vec3(0, 3, 0));
    for (const float right : {0.0f, 40.0f}) {
        SCOPED_TRACE(fmt::format("the arrow {} pixels right of the avatar's head", right));
        const Handle<TargetArrow> arrow = m_hud->m_targetArrow->Add(7, field->ScreenToWorld(head + Vec3(right, 0, 0)));
        Game().Step();
        ASSERT_TRUE(arrow && arrow->m_goRoot->IsActiveInHierarchy());
        ASSERT_TRUE(around(*arrow->m_goRoot, false).Overlaps(alone)) << "the arrow stands where the items came";
        m_hud->m_gotItemBaloon->SetItemList(two);
        Game().StepSeconds(0.5f);
        const Box items = around(*got, true);
        EXPECT_FALSE(items.Overlaps(around(*arrow->m_goRoot, false))) << "the items over the arrow";
        EXPECT_LT(glm::distance(items.min, alone.min), 250) << "by the avatar";
        m_hud->m_targetArrow->Remove(7);
        m_hud->m_gotItemBaloon->CloseRequest();
        Game().StepSeconds(3);
    }
}

TEST_F(FieldLayersRoad, TheOpenMenuShadesTheChatsButtonAndKeepsItsTaps) {
    EnterOwnRoom();
    const Handle<SceneObject> chat = SceneObject::Find("ChatButton");
    ASSERT_TRUE(chat && chat->IsActiveInHierarchy()) << "the chat's button in a room";
    Do("tap メニュー\nwait 協力錬金\nseconds 1");
    const Handle<SceneObject> shade = Part("Launcher/Menu/Body")->Child(0);
    ExpectUnder(Drawn([&](const SceneObject& o) { return o.IsWithin(chat); }),
                Drawn([&](const SceneObject& o) { return &o == shade.Get(); }),
                "the chat's button and the menu's shade");

    // Nor does it take a tap while the menu is open: the shade beside the menu does, and closes it.
    EXPECT_THROW(Do("tap ChatButton"), std::exception) << "the chat's button is not covered";
    EXPECT_FALSE(Game_UI_Chat_Manager::GetInst()->Window()->IsOpen());
}

TEST_F(FieldLayersRoad, TheMenuOpenedOverTheChatsWindowClosesItAndTheButtonOpensItAgain) {
    EnterOwnRoom();
    const Handle<Game_UI_Chat_Window_Manager> window = Game_UI_Chat_Manager::GetInst()->Window();
    for (const char* opening : {"tap ChatButton\nseconds 1", "tap ChatButton\nframes 3"}) {
        SCOPED_TRACE(opening);
        Do(opening);
        Do("tap メニュー\nwait 協力錬金\nseconds 1");
        EXPECT_FALSE(window->IsOpen());
        Do("back\nseconds 1\ngone 協力錬金\ngone よろしくお願いします！\ntap ChatButton\nseconds 1\nwait "
           "よろしくお願いします！");
        EXPECT_TRUE(window->IsOpen());
        Do("tap ChatButton\nseconds 1");
    }
}

}  // namespace
