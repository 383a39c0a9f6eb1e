// The pier signboard's paper map against the sandbox: it covers the whole screen, so the HUD makes way for it, it goes
// when a battle comes and is not there after, the back key folds it away, and a player the field holds or a battle
// waits for opens none.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/files.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"
#include "engine/widgets/ui_rect.h"
#include "engine/widgets/ui_root.h"
#include "game/battle/engine/records/multi_play_battle_data.h"
#include "game/battle/presentation/battle_result_manager.h"
#include "game/battle/presentation/hud/battle_join_dialog.h"
#include "game/core/system/system_camera_resizer.h"
#include "game/field/game_manager.h"
#include "game/field/maps/game_paper_map_manager.h"
#include "game/field/maps/game_town_map_manager.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/multiplayer/fieldsync/game_enemy_ma_multi_play.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "support/boxes.h"
#include "support/road_fixture.h"

namespace {

using Step = Game_PaperMap_Manager::eMainStep;

class PaperMapRoad : public RoadTest {
protected:
    static bool MapShown() { return static_cast<bool>(SceneObject::Find("PaperMap_Map")); }
    static bool MarksShown() {
        const Handle<SceneObject> mark = SceneObject::Find("UI_MA_PaperMap_Mark");
        return mark && mark->IsActiveInHierarchy();
    }
    static Step MapStep() {
        const Handle<Game_PaperMap_Manager> manager = SceneObject::FindFirst<Game_PaperMap_Manager>();
        return manager ? manager->GetStep() : Step::Wait;
    }
    static bool CanWalk() {
        const Handle<Game_Manager> field = Game_Manager::GetInst();
        return field && field->GetNowAreaKind() == eAreaKind::MapArea && field->IsMoveOK();
    }

    // Into the lakeside by the pier, and up to the signboard, whose map is then up with its places.
    void OpenTheMapAtTheSignboard() {
        Do("preference CONTROLER 3");
        EnterLakeside();
        Do("walk 3 -10.4\nwait UI_MA_PaperMap_Mark 5\nseconds 0.5");
        ASSERT_TRUE(MarksShown());
    }

    // Off the signboard and back into its trigger once its wait between two hits is over.
    void WalkPastTheSignboardAgain() { Do("walk 3 -7\nseconds 2.5\nwalk 3 -10.4\nseconds 1.5"); }
};

// The map was up as the battle came: it goes with the change, nothing of it shows in the battle, and the field after
// the victory shows no map either.
TEST_F(PaperMapRoad, AMapUpWhenABattleComesGoesAndIsNotThereAfterTheVictory) {
    OpenTheMapAtTheSignboard();
    MeetUntil(
        SharedEnemy(), [] { return Game_Manager::GetInst()->GetNowAreaKind() == eAreaKind::BattleArea; }, "the battle",
        20);
    EXPECT_FALSE(MapShown()) << "the map over the battle";
    EXPECT_FALSE(MarksShown());
    bool shownInBattle = false;
    Game().WaitUntil(
        [&] {
            shownInBattle = shownInBattle || MapShown() || MarksShown();
            const Handle<BattleResultInfo> panel = SceneObject::FindFirst<BattleResultInfo>();
            return panel && panel->Object()->IsActive();
        },
        "the victory", 240);
    Do("wait 戦闘を終える 30\ntap 戦闘を終える");
    EXPECT_FALSE(shownInBattle);
    Game().WaitUntil([] { return CanWalk(); }, "the field again", 30);
    Game().StepSeconds(1);
    EXPECT_FALSE(MapShown()) << "the map after the victory";
    EXPECT_EQ(MapStep(), Step::Wait);
}

// The coloured boxes that the lakeside's picture draws for its places, in design units over the whole screen: the
// picture's rectangles but its sheet and its frame.
std::vector<Box> PlaceBoxes() {
    std::ifstream file(Files::ContentFolder() / "builtin/Game/PaperMap/Lakeside.svg");
    std::stringstream text;
    text << file.rdbuf();
    const std::string svg = text.str();
    std::vector<Box> boxes;
    const std::regex rect(R"re(<rect x="(\d+)" y="(\d+)" width="(\d+)" height="(\d+)" fill="#)re");
    for (std::sregex_iterator it(svg.begin(), svg.end(), rect), end; it != end; ++it) {
        const float x = std::stof((*it)[1]), y = std::stof((*it)[2]), w = std::stof((*it)[3]), h = std::stof((*it)[4]);
        if (w >= 1136 || h >= 640) continue;
        boxes.push_back({Vec2(x - 568, 320 - y - h), Vec2(x + w - 568, 320 - y)});
    }
    return boxes;
}

// Each place of the map is named by its star, and the pier's, where the signboard stands, says that the player is
// there; the names lie apart, wholly on the screen and clear of the coloured boxes of the picture. The map showed stars
// alone, and later the village's and the academy gate's names over the foot of their boxes.
TEST_F(PaperMapRoad, EachPlaceIsNamedAndThePierSaysThePlayerStandsThere) {
    OpenTheMapAtTheSignboard();
    const Handle<Game_PaperMap_Manager> manager = SceneObject::FindFirst<Game_PaperMap_Manager>();
    ASSERT_TRUE(manager);
    const Vec2 half = UiRoot::ScreenSize() * UiRoot::Scale() / 2.0f;
    const Box screen{-half, half};
    const std::vector<Box> drawn = PlaceBoxes();
    ASSERT_EQ(drawn.size(), 4u) << "the picture's boxes";
    std::map<std::string, bool> places;
    std::vector<Box> names;
    for (const Handle<SceneObject>& mark : manager->Marks()) {
        const Handle<Game_UI_PaperMap_Mark> place = mark->Get<Game_UI_PaperMap_Mark>();
        ASSERT_TRUE(place && place->m_nameLabel && place->m_hereMark);
        const std::string name = place->m_nameLabel->text;
        places[name] = place->m_hereMark->IsActiveInHierarchy();
        const Box box = BoxOf(*place->m_nameLabel->Object()->Get<UiRect>());
        EXPECT_TRUE(screen.Contains(box)) << name << " off the screen";
        for (const Box& other : names) EXPECT_FALSE(box.Overlaps(other)) << name << " over another name";
        const Box design{box.min / UiRoot::Scale(), box.max / UiRoot::Scale()};
        for (const Box& coloured : drawn)
            EXPECT_FALSE(design.Overlaps(coloured))
                << name << " from " << design.min.y << " to " << design.max.y << " over the box from " << coloured.min.y
                << " to " << coloured.max.y;
        names.push_back(box);
    }
    const std::map<std::string, bool> expected{
        {"渡し場の村", false}, {"学院の桟橋", true}, {"東の岸辺", false}, {"アカデミー正門前", false}};
    EXPECT_EQ(places, expected);
}

// A player who walks from the pier up to the signboard, as the path leads, stops against the board on its side of
// the camera, and the map comes then, with the first walk: its trigger lay behind the board alone, and only a second
// tap, past the board, opened it.
TEST_F(PaperMapRoad, WalkedUpToFromThePierTheSignboardOpensItsMapAtOnce) {
    Do("preference CONTROLER 3");
    EnterLakeside();
    const Handle<SceneObject> board = SceneObject::Find("Signboard");
    ASSERT_TRUE(board);
    const Vec3 from = Game_Chara_MA_Player::GetInst()->Object()->Position();
    ASSERT_LT(from.z, board->Position().z) << "the pier lies on the camera's side of the board";
    Do("walkto Signboard 10\nseconds 1");
    const Vec3 stood = Game_Chara_MA_Player::GetInst()->Object()->Position();
    EXPECT_LT(stood.z, board->Position().z) << "the avatar stopped on the camera's side";
    EXPECT_TRUE(MarksShown()) << "the map, with the avatar at " << stood.x << "," << stood.z;
}

// Whatever the window's shape, also when it is resized with the map up, the whole picture is seen, each star stands
// where its place is drawn and each star and name inside the picture's frame: the names of the places by the left and
// the right edge ran across it, in a narrower window the picture's sides were cut off and the stars stayed behind, and
// the eastern shore's and the pier's stars stood over the frame's right side and foot.
TEST_F(PaperMapRoad, TheStarsStayOnTheirPlacesAndTheNamesInsideTheFrameAtAnySize) {
    OpenTheMapAtTheSignboard();
    const Handle<Game_PaperMap_Manager> manager = SceneObject::FindFirst<Game_PaperMap_Manager>();
    const Handle<SceneObject> picture = SceneObject::Find("PaperMap_Map");
    const Handle<SceneObject> paperCamera = SceneObject::Find("PaperCamera");
    const Handle<Camera> ui = System_CameraResizer_NGUI::GetCamera();
    ASSERT_TRUE(manager && picture && paperCamera && ui);
    const Handle<Camera> camera = paperCamera->Get<Camera>();
    std::map<int, Handle<SceneObject>> places;
    for (const Handle<Game_PaperMap_SpotData>& spot : picture->GetAllInChildren<Game_PaperMap_SpotData>())
        places[spot->m_linkSpotId] = spot->Object();
    // In design units the picture is 1136 wide wherever it lies, and its frame's inner edge 28 from its sides.
    constexpr float kInside = 1136.0f / 2 - 28;
    const Box frame{Vec2(-kInside, -(640.0f / 2 - 28)), Vec2(kInside, 640.0f / 2 - 28)};
    for (const auto [width, height] : {std::pair{1136, 640}, std::pair{900, 560}, std::pair{1600, 640}}) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        Do(fmt::format("screen {} {}\nseconds 0.5", width, height));
        const Bounds bounds = picture->Get<MeshRenderer>()->WorldBounds();
        const Vec2 low = camera->WorldToViewport(bounds.min), high = camera->WorldToViewport(bounds.max);
        EXPECT_GE(std::min(low.x, high.x), -0.001f) << "the picture's left side is cut off";
        EXPECT_LE(std::max(low.x, high.x), 1.001f) << "the picture's right side is cut off";
        EXPECT_GE(std::min(low.y, high.y), -0.001f) << "the picture's foot is cut off";
        EXPECT_LE(std::max(low.y, high.y), 1.001f) << "the picture's top is cut off";
        for (const Handle<SceneObject>& mark : manager->Marks()) {
            const Handle<Game_UI_PaperMap_Mark> place = mark->Get<Game_UI_PaperMap_Mark>();
            const std::string name = place->m_nameLabel->text;
            ASSERT_TRUE(places.contains(place->m_linkSpotId)) << name;
            const Vec2 drawn = camera->WorldToViewport(places[place->m_linkSpotId]->Position());
            EXPECT_NEAR(glm::distance(Vec2(ui->WorldToViewport(mark->Position())), drawn), 0, 0.002f)
                << name << " stands off its place";
            const Box box = BoxOf(*place->m_nameLabel->Object()->Get<UiRect>());
            EXPECT_GE(box.min.x / UiRoot::Scale(), -kInside) << name << " runs across the frame";
            EXPECT_LE(box.max.x / UiRoot::Scale(), kInside) << name << " runs across the frame";
            const Box star = BoxOf(*mark->Get<UiRect>());
            EXPECT_TRUE(frame.Contains({star.min / UiRoot::Scale(), star.max / UiRoot::Scale()}))
                << name << "'s star over the frame, from " << star.min.x / UiRoot::Scale() << ","
                << star.min.y / UiRoot::Scale() << " to " << star.max.x / UiRoot::Scale() << ","
                << star.max.y / UiRoot::Scale();
        }
    }
}

TEST_F(PaperMapRoad, TheBackKeyFoldsTheMapAwayAsATapDoesAndRecordsNoPlace) {
    OpenTheMapAtTheSignboard();
    Do("back\nseconds 1");
    EXPECT_FALSE(MapShown());
    EXPECT_FALSE(MarksShown());
    EXPECT_EQ(MapStep(), Step::Wait);
    EXPECT_EQ(Game_PaperMap_Manager::ClickedSpotId(), Game_PaperMap_Manager::m_clickedSpotId_None);
    // It opens again on the next walk up to the signboard.
    WalkPastTheSignboardAgain();
    EXPECT_TRUE(MapShown());
}

// A player offered a friend's battle, or whose own battle is coming, walks into the signboard's trigger on the way
// and opens no map; free again, it does.
TEST_F(PaperMapRoad, APlayerOnItsWayIntoABattleOpensNoMap) {
    OpenTheMapAtTheSignboard();
    Do("tap UI_MA_PaperMap_Mark\nseconds 1");
    ASSERT_FALSE(MapShown());
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    ASSERT_TRUE(own);
    own->TryJoinBattle = MakeRef<MultiPlay_BattleData>(9);
    WalkPastTheSignboardAgain();
    EXPECT_FALSE(MapShown()) << "offered a friend's battle";
    own->TryJoinBattle = nullptr;
    own->ClaimEnemyID = 77;
    own->ClaimTime = 1e9f;
    WalkPastTheSignboardAgain();
    EXPECT_FALSE(MapShown()) << "its claim of an enemy on its way";
    own->ClaimEnemyID = 0;
    WalkPastTheSignboardAgain();
    EXPECT_TRUE(MapShown());
}

// The HUD goes while the map is up and comes back for a friend's offer to join a battle, over the map. Declined, the
// offer leaves the map up with the HUD, whose gate map takes the player home: the map goes with its field, and the next
// walk into the lakeside shows no map.
TEST_F(PaperMapRoad, TheHudMakesWayForTheMapAndComesBackForAFriendsOffer) {
    OpenTheMapAtTheSignboard();
    Do("gone ゲート 0\ngone メニュー 0");
    const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst();
    ASSERT_TRUE(hud && hud->battleJoinDialog);
    hud->battleJoinDialog->Init(PhotonView_MultiPlay::CurrentCharaData(), Unowned([](EButtonKind) {}));
    Do("wait バトルに参加 5\nwait ゲート 5\ntap いいえ\nseconds 1");
    EXPECT_TRUE(MarksShown()) << "the offer took the map away";
    Do("tap GateMapButton\nwait アカデミーへ戻る\ntap アカデミーへ戻る\ntap はい\nscene Academy 60\ntap "
       "フィールドへ\nscene Field "
       "60");
    WaitForControl();
    Game().StepSeconds(1);
    EXPECT_FALSE(MapShown());
    EXPECT_EQ(MapStep(), Step::Wait);
    // And when the map closes, the HUD that went for it comes back.
    Do("walk 3 -10.4\nwait UI_MA_PaperMap_Mark 5\nseconds 0.5\ngone ゲート 0\nback\nseconds 1\nwait ゲート 0");
}

}  // namespace
