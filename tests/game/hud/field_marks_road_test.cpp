// The marks of the lakeside's HUD: where a tapped walk ends, which fades in at the tap and out on arrival; the bomb's
// mark, which nothing asks for, and which finishes a fade-in before it fades out; the glint of a picked-up item; guide
// arrows; the village picture's button back to the field; and the hidden button for the quests of a room, whose
// badge starts from nothing each time it shows; and the buttons of a shared room, which keep clear of each other and of
// the radar.
#include <gmock/gmock.h>

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/device/screen.h"
#include "engine/render/camera.h"
#include "engine/render/screenshot.h"
#include "engine/scene/frame.h"
#include "engine/widgets/label.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/ui_rect.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/system/system_camera_resizer.h"
#include "game/field/game_manager.h"
#include "game/field/maps/game_town_map_manager.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/hud/chara_info_bar_manager.h"
#include "game/hud/game_get_item_effect.h"
#include "game/hud/game_ui_auto_move_icon.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/hud/game_ui_online_quest_button.h"
#include "game/hud/game_ui_pad.h"
#include "game/hud/target_arrow_manager.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "play/ui_driver.h"
#include "support/road_fixture.h"

namespace {

using eStep = Game_UI_AutoMoveIcon::eMainStep;

class FieldMarksRoad : public RoadTest {
protected:
    void EnterLakeside() {
        Do("preference MapMulti 0\npreference CONTROLER 3");
        GoHome();
        Do("tap フィールドへ\nscene Field");
        Game().WaitUntil(
            [] {
                const Handle<Game_Manager> field = Game_Manager::GetInst();
                return field && field->IsMoveOK() && Game_Chara_MA_Player::GetInst();
            },
            "control in the field");
        m_hud = Game_UI_MA_Manager::GetInst();
    }

    static float Alpha(const Handle<Game_UI_AutoMoveIcon>& mark) { return mark->Object()->Get<Panel>()->alpha; }

    Handle<Game_UI_MA_Manager> m_hud;
};

TEST_F(FieldMarksRoad, TheWalkMarkShowsAtTheTapUntilTheAvatarArrives) {
    EnterLakeside();
    const Handle<Game_UI_AutoMoveIcon> mark = m_hud->m_autoMoveIcon;
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->Step(), eStep::FadeI_Init);
    EXPECT_EQ(Alpha(mark), 0);

    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    Do("tap 0,150\nseconds 0.5");
    ASSERT_TRUE(player->IsAutoMove());
    EXPECT_EQ(mark->Step(), eStep::FadeO_Init) << "faded in";
    EXPECT_FLOAT_EQ(Alpha(mark), 1);
    // Above the avatar on screen, where the tap was.
    const Vec3 avatar = Game_UI_MA_Manager::WorldToUi(player->Object()->Position());
    EXPECT_GT(mark->Object()->Position().y, avatar.y);
    if (const char* folder = std::getenv("TEST_SHOTS")) Do(fmt::format("shot {}/walk_mark.png", folder));

    Game().WaitUntil([&] { return !player->IsAutoMove(); }, "the arrival", 15);
    Do("seconds 0.5");
    EXPECT_EQ(mark->Step(), eStep::FadeI_Init);
    EXPECT_EQ(Alpha(mark), 0) << "faded out";
    EXPECT_EQ(m_hud->m_bombMarkIcon->Step(), eStep::FadeI_Init) << "nothing asks for the bomb's mark";
}

TEST_F(FieldMarksRoad, AMarkWithdrawnWhileFadingInFadesOutOnlyAfterwards) {
    EnterLakeside();
    const Handle<Game_UI_AutoMoveIcon> mark = m_hud->m_bombMarkIcon;
    ASSERT_TRUE(mark);
    const Vec3 spot = Game_Chara_MA_Player::GetInst()->Object()->Position();
    mark->SetNotify(true, spot);
    Do("frames 2");
    EXPECT_EQ(mark->Step(), eStep::FadeI_Wait);
    // It stands its offset above where the spot shows.
    const Handle<SceneObject> probe = SceneObject::Create("Probe", mark->Object()->Parent());
    probe->SetPosition(Game_UI_MA_Manager::WorldToUi(spot));
    EXPECT_NEAR(mark->Object()->LocalPosition().y - probe->LocalPosition().y, 22, 0.01f);
    EXPECT_NEAR(mark->Object()->LocalPosition().x - probe->LocalPosition().x, 0, 0.01f);
    mark->SetNotify(false, spot);
    Do("frames 1");
    EXPECT_EQ(mark->Step(), eStep::FadeI_Wait) << "the fade-in goes on";
    EXPECT_GT(Alpha(mark), 0);
    Do("seconds 0.3");
    EXPECT_EQ(mark->Step(), eStep::FadeO_Wait);
    Do("seconds 0.3");
    EXPECT_EQ(mark->Step(), eStep::FadeI_Init);
    EXPECT_EQ(Alpha(mark), 0);

    // A wish withdrawn and renewed within one fade is not seen: the mark stays.
    mark->SetNotify(true, spot);
    Do("seconds 0.3");
    mark->SetNotify(false, spot);
    mark->SetNotify(true, spot);
    Do("seconds 0.5");
    EXPECT_EQ(mark->Step(), eStep::FadeO_Init);
}

TEST_F(FieldMarksRoad, AGlintFliesFromThePickedUpItemToTheAvatarsSideAndGoes) {
    EnterLakeside();
    const Vec3 spot = Game_Chara_MA_Player::GetInst()->Object()->Position() + Vec3(3, 0, 3);
    const Handle<Game_GetItemEffect> glint = Game_GetItemEffect::Play(spot);
    ASSERT_TRUE(glint);
    EXPECT_EQ(glint->Object()->Parent(), m_hud->Object());
    const Vec3 start = glint->Start();
    EXPECT_LT(glm::distance(glint->Object()->Position(), Game_UI_MA_Manager::WorldToUi(spot)), 1e-3f);
    EXPECT_FLOAT_EQ(glm::length(glint->Swing()), 8);
    Do("seconds 0.5");
    ASSERT_TRUE(glint);
    EXPECT_GT(glm::distance(glint->Object()->LocalPosition(), start), 1) << "under way";
    Do("seconds 0.6");
    EXPECT_FALSE(glint) << "gone a second and a frame after it began";
}

TEST_F(FieldMarksRoad, GuideArrowsStandWhereTheirPlaceShowsOnScreen) {
    EnterLakeside();
    const Vec3 place = Game_Chara_MA_Player::GetInst()->Object()->Position() + Vec3(4, 0, 4);
    const Handle<TargetArrow> arrow = m_hud->m_targetArrow->Add(41, place);
    Do("frames 2");
    const Vec3 shown = Game_UI_MA_Manager::WorldToUi(place);
    EXPECT_LT(glm::distance(Vec2(arrow->Object()->Position()), Vec2(shown)), 1e-2f);
    EXPECT_GT(glm::length(Vec2(shown)), 0.05f) << "away from the middle of the screen";
    // What shows of it lies wholly behind that point, along the line it points down, so that it hides nothing of what
    // stands there: the arrow's own space runs along its pointing.
    Vec2 min(std::numeric_limits<float>::max()), max(std::numeric_limits<float>::lowest());
    for (const Handle<UiRect>& part : arrow->m_goRoot->GetAllInChildren<UiRect>())
        for (const Vec3& corner : part->WorldCorners()) {
            const Vec2 there(arrow->Object()->ToLocal(corner));
            min = glm::min(min, there);
            max = glm::max(max, there);
        }
    EXPECT_LE(max.x, 0) << "the picture reaches over its place";
    EXPECT_GT(max.x, -16) << "the tip stops far short of its place";
    EXPECT_NEAR(min.y + max.y, 0, 1) << "the picture points past its place";
    m_hud->m_targetArrow->Remove(41);
}

// A guide arrow whose place shows behind the player's bar at the top of the screen lies under the bar: the player's
// name stays whole over it.
TEST_F(FieldMarksRoad, AGuideArrowLiesUnderThePlayersBar) {
    EnterLakeside();
    const auto nameOnTheBar = [this] {
        const Handle<SceneObject> chara = m_hud->Object()->FindDescendant("Players")->FindDescendant("Chara");
        return chara ? chara->FindChild("Name") : nullptr;
    };
    Game().WaitUntil(
        [&] {
            const Handle<SceneObject> name = nameOnTheBar();
            return name && name->IsActiveInHierarchy() && !name->Get<Label>()->text.empty();
        },
        "the player's bar");
    const Handle<SceneObject> name = nameOnTheBar();
    const Handle<Camera> field = System_CameraResizer_3D::GetCamera();
    ASSERT_TRUE(field);
    const Bitmap before = Screenshot::Take();
    // A shot is as large as the display, and the game renders at a lower resolution: cameras count in its pixels.
    const float shotPerPixel = static_cast<float>(before.width) / static_cast<float>(Screen::Width());
    ASSERT_NEAR(shotPerPixel, static_cast<float>(before.height) / static_cast<float>(Screen::Height()), 0.01f);
    // The name's letters: the bright pixels across the name's width in the bar's top row, which is dark under them.
    const std::array<Vec3, 4> corners = name->Get<UiRect>()->WorldCorners();
    const Handle<Camera> ui = Camera::ForLayer(name->Layer());
    const int left = Math::FloorToInt(ui->WorldToScreen(corners[0]).x * shotPerPixel),
              right = Math::CeilToInt(ui->WorldToScreen(corners[2]).x * shotPerPixel);
    const auto brightness = [](const Pixel& p) { return (p.r + p.g + p.b) / 3; };
    std::vector<std::pair<int, int>> letters;
    Vec2 sum(0);
    for (int y = 12; y < 40; ++y)
        for (int x = left; x < right; ++x)
            if (brightness(before.At(x, y)) >= 180) {
                letters.emplace_back(x, y);
                sum += Vec2(x, y);
            }
    ASSERT_GT(letters.size(), 20u) << "the name's letters";
    const Vec2 middle = sum / static_cast<float>(letters.size());

    // An arrow pointing right at a place far along the field camera's line, moved so that its picture, which stands
    // behind its place, lies over the middle of the name.
    const Vec2 pixel = Vec2(middle.x + 0.5f, static_cast<float>(before.height) - middle.y - 0.5f) / shotPerPixel;
    const Handle<SceneObject> place = SceneObject::Create("Place");
    place->SetPosition(field->ScreenToWorld({pixel.x, pixel.y, 12}));
    const Handle<TargetArrow> arrow = m_hud->m_targetArrow->Add(43, place, 0, 0);
    Do("frames 2");
    const Vec2 shift =
        pixel - Vec2(Camera::ForLayer(arrow->m_goRoot->Layer())->WorldToScreen(arrow->m_goRoot->Position()));
    place->SetPosition(field->ScreenToWorld({pixel.x + shift.x, pixel.y + shift.y, 12}));
    Do("frames 2");
    ASSERT_TRUE(arrow->m_goRoot->IsActiveInHierarchy());
    const Bitmap after = Screenshot::Take();
    int covered = 0, changed = 0;
    for (int y = 12; y < 40; ++y)
        for (int x = left; x < right; ++x)
            changed += std::abs(brightness(after.At(x, y)) - brightness(before.At(x, y))) > 8;
    for (const auto& [x, y] : letters) covered += brightness(after.At(x, y)) < brightness(before.At(x, y)) - 60;
    EXPECT_GT(changed, 20) << "the arrow shows through the bar";
    EXPECT_EQ(covered, 0) << "the arrow hides the name";
    m_hud->m_targetArrow->Remove(43);
}

TEST_F(FieldMarksRoad, TheVillagesButtonsHideInItsBoardAndTheArrowLeadsBackToTheGate) {
    EnterLakeside();
    Do("tap 0,250\nseconds 5\ntap 0,250\nseconds 5\ntap 0,80\nseconds 3\nwait 村を出る");
    const Handle<Game_Manager> field = Game_Manager::GetInst();
    ASSERT_EQ(field->GetNowAreaKind(), eAreaKind::TownMap);
    const Vec3 gate = Game_Chara_MA_Player::GetInst()->Object()->Position();
    // Hidden with the spots while one of them runs.
    EXPECT_TRUE(UiDriver::IsShown("AreaChange"));
    Do("tap 掲示板\nwait メイン\nseconds 1");
    EXPECT_FALSE(UiDriver::IsShown("AreaChange"));
    EXPECT_FALSE(UiDriver::IsShown("村を出る")) << "nor the picture's way out";
    Do("back\nwait 掲示板\nwait AreaChange");

    Do("tap AreaChange\ngone 村を出る 5");
    Game().WaitUntil([&] { return field->GetNowAreaKind() == eAreaKind::MapArea && field->IsMoveOK(); },
                     "the lakeside again", 20);
    EXPECT_FALSE(SceneObject::Find("TownMap_Map_01")) << "the village's picture is gone";
    EXPECT_EQ(Game_TownMap_Manager::GetTownId(), Game_TownMap_Manager::m_townMapId_None);
    EXPECT_LT(glm::distance(Game_Chara_MA_Player::GetInst()->Object()->Position(), gate), 1)
        << "where the player stood, not at the road's end";
    Do("seconds 3");
    EXPECT_EQ(field->GetNowAreaKind(), eAreaKind::MapArea) << "standing in the gate does not reopen the village";
    if (const char* folder = std::getenv("TEST_SHOTS")) Do(fmt::format("shot {}/village_back.png", folder));

    // Out of the gate and in again.
    Do("tap 0,-200\nseconds 3\ntap 0,80\nseconds 4\nwait 村を出る 10");
    EXPECT_EQ(field->GetNowAreaKind(), eAreaKind::TownMap);
}

TEST_F(FieldMarksRoad, ThePadsRingFromBeforeTheVillageDoesNotComeBackWithTheField) {
    EnterLakeside();
    const Handle<Game_UI_Pad> pad = m_hud->Object()->GetInChildren<Game_UI_Pad>(Inactive::Include);
    ASSERT_TRUE(pad);
    // Up the path, into the village's gate, and straight back out by its arrow.
    Do("tap 0,250\nseconds 5\ntap 0,250\nseconds 5\ntap 0,80\nseconds 3\nwait 村を出る");
    Do("tap AreaChange");
    const Handle<Game_Manager> field = Game_Manager::GetInst();
    Game().WaitUntil([&] { return field->GetNowAreaKind() == eAreaKind::MapArea && pad->IsActiveAndEnabled(); },
                     "the field's HUD again", 20);
    EXPECT_FALSE(pad->IsShown()) << "the ring of the walk before the village shows again";
    Do("seconds 3\ndrag 0,-170 0,100 1");
    EXPECT_TRUE(pad->IsShown()) << "a new drag shows it";
}

// The ring comes with a press held past a fifth of a second or a drag, not with a tap; its knob travels fifty units
// at most, while the direction marker stays hidden; a long drag draws the trailing light out to the knob's travel and
// not past it, and the ring fades once the finger has lifted.
TEST_F(FieldMarksRoad, ThePadComesWithADragNotATapAndItsKnobTravelsFiftyAtMost) {
    EnterLakeside();
    const Handle<Game_UI_Pad> pad = m_hud->Object()->GetInChildren<Game_UI_Pad>(Inactive::Include);
    ASSERT_TRUE(pad && pad->m_delayPosObject);
    // Each walk sets off from the start, or the walks north would come to the gate home, whose question would take the
    // next drag.
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    ASSERT_TRUE(player);
    const Vec3 start = player->Object()->Position();
    const auto fromTheStart = [&] {
        player->SetWarp_Pos(start);
        Do("seconds 0.5");
    };
    Do("tap 0,-100");
    EXPECT_FALSE(pad->IsShown()) << "a tap";
    Do("seconds 5");
    fromTheStart();
    Do("drag 0,-170 0,200 1");
    EXPECT_TRUE(pad->IsShown());
    EXPECT_LE(glm::length(pad->KnobOffset()), 50.0f);
    EXPECT_GT(glm::length(pad->KnobOffset()), 40.0f);
    ASSERT_TRUE(pad->m_houkouObj);
    EXPECT_FALSE(pad->m_houkouObj->IsActiveInHierarchy()) << "the direction marker, hidden from the pad's start";
    // Below a tenth of its light, some twenty frames after the finger lifted.
    Do("seconds 1");
    EXPECT_FALSE(pad->IsShown());
    // The press that showed it is over: the next tap counts its own time.
    Do("seconds 5\ntap 0,-100");
    EXPECT_FALSE(pad->IsShown()) << "a tap after a drag";
    // As long on a machine that gives the game ten frames a second.
    Do("seconds 5");
    fromTheStart();
    Do("drag 0,-170 0,200 1");
    ASSERT_TRUE(pad->IsShown());
    for (int frame = 0; frame < 3; ++frame) Frame::Step(0.1f);
    EXPECT_TRUE(pad->IsShown()) << "fading";
    for (int frame = 0; frame < 7; ++frame) Frame::Step(0.1f);
    EXPECT_FALSE(pad->IsShown()) << "a second after the finger lifted";

    // A long drag draws the trailing light out after the knob to the knob's full travel, and never past it; the ring
    // brightens to full without a flicker on the way.
    Do("seconds 5");
    fromTheStart();
    float farthest = 0;
    ASSERT_TRUE(pad->m_localPosObject && pad->m_localPosObject->Get<Widget>());
    const Handle<Widget> knob = pad->m_localPosObject->Get<Widget>();
    std::vector<float> light;
    UiDriver::SetFrameWatch([&] {
        if (!pad->IsShown()) return;
        farthest = std::max(farthest, glm::length(pad->m_delayPosObject->LocalPosition()));
        light.push_back(knob->color.a);
    });
    Do("drag 0,-170 0,400 1");
    UiDriver::SetFrameWatch(nullptr);
    ASSERT_FALSE(light.empty());
    EXPECT_TRUE(std::is_sorted(light.begin(), light.end())) << "the ring flickers as it comes";
    EXPECT_NEAR(light.back(), 1, 0.01f);
    EXPECT_LE(*std::max_element(light.begin(), light.end()), 1.0f);
    EXPECT_GT(glm::length(pad->m_delayPosObject->LocalPosition()), 45.0f) << "the trailing light at the knob";
    EXPECT_LE(farthest, 50.01f) << "the trailing light beyond the knob's travel";
    Do("seconds 5");
    ASSERT_FALSE(pad->IsShown());

    GameStateManager::Instance()->SetControlType(EControler::OnlyTouch);
    fromTheStart();
    Do("drag 0,-170 0,200 1");
    EXPECT_FALSE(pad->IsShown()) << "a player who walks by touch alone has no pad";
}

TEST_F(FieldMarksRoad, TheRoomsQuestButtonIsHiddenAndItsBadgeStartsFromNothing) {
    EnterLakeside();
    const Handle<Game_UI_OnlineQuest_Button> button = m_hud->m_multiQuestButton;
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->Object()->IsActive());
    const Handle<Label> badge = button->m_scrLabel;
    badge->text = "3";
    badge->Object()->SetActive(true);
    button->SetActive(true);
    EXPECT_TRUE(Game_UI_OnlineQuest_Button::IsUpdateBadge());
    Do("frames 1");
    EXPECT_FALSE(Game_UI_OnlineQuest_Button::IsUpdateBadge());
    EXPECT_EQ(badge->text, "0");
    EXPECT_FALSE(badge->Object()->IsActive());
    Do("tap OnlineQuest");  // it only notes the press
    m_hud->UpdateUIActive();
    EXPECT_FALSE(button->Object()->IsActive());
}

// A tap on a player's bar in a shared room stops the avatar where it walks to a tapped place: it stands while the
// profile opens, rather than walking on under it.
TEST_F(FieldMarksRoad, APlayersBarStopsTheAvatarsWalkAsTheProfileOpens) {
    Do("preference MapMulti 1");
    GoHome();
    Do("tap フィールドへ\nscene Field\nwalkable");
    ASSERT_TRUE(CharaInfoBarManager::Instance());
    const Handle<Game_Chara_MA_Player> avatar = Game_Chara_MA_Player::GetInst();
    const Vec3 start = avatar->Object()->Position();
    const Vec3 aims[] = {{6, 0, 6}, {-6, 0, 6}, {6, 0, -6}, {-6, 0, -6}};
    ASSERT_TRUE(std::ranges::any_of(aims, [&](Vec3 aim) { return avatar->SetAutoMove(start + aim); }))
        << "a place to walk to";
    Do("seconds 0.5");
    const Vec3 walking = avatar->Object()->Position();
    ASSERT_GT(glm::length(walking - start), 0.2f) << "the avatar walks to the place";

    CharaInfoBarManager::Instance()->DispDetail(PhotonView_MultiPlay::PlayerID(), 0);
    Do("seconds 0.2");
    const Vec3 stopped = avatar->Object()->Position();
    Do("seconds 1");
    EXPECT_LT(glm::length(avatar->Object()->Position() - stopped), 0.05f) << "the avatar stands";
}

TEST_F(FieldMarksRoad, TheButtonsOfASharedRoomKeepClearOfEachOtherAndOfTheRadarInEveryWindow) {
    Do("preference MapMulti 1\npreference CONTROLER 3");
    GoHome();
    Do("tap フィールドへ\nscene Field");
    Game().WaitUntil(
        [] {
            const Handle<Game_Manager> field = Game_Manager::GetInst();
            const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst();
            const Handle<SceneObject> button = hud ? hud->Object()->FindDescendant("FreeAlterButton") : nullptr;
            return field && field->IsMoveOK() && button && button->IsActiveInHierarchy();
        },
        "the shared room's buttons in the field");
    const Handle<SceneObject> hud = Game_UI_MA_Manager::GetInst()->Object();
    const auto boxOf = [&](std::string_view name) {
        Handle<SceneObject> part = hud->FindDescendant(name);
        if (!part) part = SceneObject::Find(name);
        EXPECT_TRUE(part && part->IsActiveInHierarchy()) << name;
        const std::array<Vec3, 4> corners = part->Get<UiRect>()->WorldCorners();
        return Rect::FromCorners(Vec2(corners[0]), Vec2(corners[2]));
    };
    const std::vector<std::string_view> parts{"Radar",         "AutoPick",    "Clock",      "FreeAlterButton",
                                              "GateMapButton", "AlterButton", "ChatButton", "GuideTop"};
    for (const auto& [width, height] : {std::pair{1136, 640}, {1024, 768}, {1280, 640}}) {
        SCOPED_TRACE(fmt::format("{}x{}", width, height));
        Do(fmt::format("screen {} {}\nframes 2", width, height));
        for (size_t i = 0; i < parts.size(); ++i)
            for (size_t j = i + 1; j < parts.size(); ++j) {
                const Rect a = boxOf(parts[i]), b = boxOf(parts[j]);
                const bool apart = a.Max().x <= b.x || b.Max().x <= a.x || a.Max().y <= b.y || b.Max().y <= a.y;
                EXPECT_TRUE(apart) << parts[i] << " overlaps " << parts[j];
            }
    }
}

}  // namespace
