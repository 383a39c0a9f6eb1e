// The gate map as a player meets it: nothing on the map hides a name and every area's caption reads on its colour;
// the server's banner shows only when it leads somewhere the tables know, and a refused banner leaves the map usable;
// at home a container over its capacity is explained before anything else and the map closes without travel.
#include <gmock/gmock.h>

#include <algorithm>
#include <limits>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/base/message_pack.h"
#include "engine/device/input.h"
#include "engine/device/preferences.h"
#include "engine/device/screen.h"
#include "engine/render/camera.h"
#include "engine/scene/resources.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/ui_camera.h"
#include "engine/widgets/ui_root.h"
#include "game/core/boot/system_menu_manager.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/game_define.h"
#include "game/field/game_field_manager.h"
#include "game/field/game_ma_gate_manager.h"
#include "game/field/game_manager.h"
#include "game/field/map/game_map_area_base.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/population/game_gimmick_placed.h"
#include "game/hud/game_ui_gate_map.h"
#include "game/hud/game_ui_gate_map_gate_list.h"
#include "game/hud/game_ui_gate_map_layers.h"
#include "game/items/detail/item_detail_cards.h"
#include "game/messages/explore/gate_open_info.h"
#include "game/messages/social/friends.h"
#include "game/multiplayer/fieldsync/game_chara_ma_multi_play.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/net/api/replies.h"
#include "game/net/schema/banner.h"
#include "game/net/schema/inventory.h"
#include "game/tutorial/tutorial_manager.h"
#include "play/ui_driver.h"
#include "support/boxes.h"
#include "support/road_fixture.h"

namespace {

bool IsBelow(Handle<SceneObject> object, const Handle<SceneObject>& ancestor) {
    for (; object; object = object->Parent())
        if (object == ancestor) return true;
    return false;
}

float Luminance(const Color& c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

class GateMapRoad : public RoadTest {
protected:
    void EnterLakeside() {
        Do("preference CONTROLER 3");
        RoadTest::EnterLakeside();
    }
    void OpenMap() { Do("tap GateMapButton\nwait アカデミーへ戻る\nseconds 1"); }

    static Handle<Game_UI_GateMap_Banner> Banner() { return Game_UI_GateMap::Instance()->m_scrBanner; }
    static bool IsBannerShown() { return Banner()->Object()->IsActiveInHierarchy(); }
    static bool IsBannerTappable() {
        return Banner()->m_sButton->IsEnableTouch() && Banner()->m_sButton->Object()->IsActiveInHierarchy();
    }

    void AnswerBanners(List<Ref<ShopBanner>> banners) {
        BannerInfoResponse reply;
        reply.ERR = 0;
        reply.API = MakeRef(BannerInfo{std::move(banners)});
        Proxy().Spoil("banner/Info", FaultProxy::Answer(MessagePack::Encode(reply)));
    }
};

// In an area's details, a tap on one of its monsters shows that monster's card over the list.
TEST_F(GateMapRoad, AMonsterInAnAreasDetailsShowsItsCard) {
    EnterLakeside();
    Do("tap GateMapButton\nwait アカデミーへ戻る\ntap area001/Head/Detail\nwait 出現する魔物\nseconds 1");
    const auto cardShown = [] {
        return std::ranges::any_of(SceneObject::FindAll<ItemDetailEnemy>(), [](const Handle<ItemDetailEnemy>& card) {
            return card->Object()->IsActiveInHierarchy();
        });
    };
    ASSERT_FALSE(cardShown());
    Do("tap Enemies/View/Rows/000\nseconds 1");
    EXPECT_TRUE(cardShown());
    EXPECT_TRUE(Game_UI_GateMap_GateList::Instance()->IsItemDetail());
}

TEST_F(GateMapRoad, NoFaceOnTheMapCoversANameAndEveryAreaCaptionReads) {
    EnterLakeside();
    OpenMap();
    const Handle<SceneObject> content = Game_UI_GateMap::Instance()->m_goMapContent;
    int faces = 0;
    for (const Handle<Game_UI_GateMap_WarpPoint>& point : content->GetAllInChildren<Game_UI_GateMap_WarpPoint>()) {
        if (!point->IsHere()) continue;
        ++faces;
        const Box face = BoxOf(*point->m_goMyAreaObj->GetInChildren<Sprite>());
        for (const Handle<Label>& label : content->GetAllInChildren<Label>()) {
            if (label->text.empty() || IsBelow(label->Object(), point->Object())) continue;
            EXPECT_FALSE(face.Overlaps(BoxOf(*label))) << point->Object()->Name() << " covers " << label->text;
        }
    }
    for (const Handle<Game_UI_GateMap_AreaName>& name : content->GetAllInChildren<Game_UI_GateMap_AreaName>())
        if (name->m_scrCharaIcon->Object()->IsActiveInHierarchy()) ++faces;
    EXPECT_EQ(faces, 1) << "the player stands at one place";

    const auto bars =
        Game_UI_GateMap_GateList::Instance()->Object()->GetAllInChildren<Game_UI_GateMap_GateListAreaBar>();
    ASSERT_GE(bars.Count(), 3);
    for (const Handle<Game_UI_GateMap_GateListAreaBar>& bar : bars)
        EXPECT_GT(std::abs(Luminance(bar->m_scrAreaName->color) - Luminance(bar->m_scrAreaSprite->color)), 0.3f)
            << "area " << bar->Area() << " shows " << bar->m_scrAreaName->text;
}

// From the meadow's far side, the academy's pier leads to the pier, and from there the academy's front gate to the way
// into the academy grounds; the map then shows the player's face at the gate reached, and nowhere else.
TEST_F(GateMapRoad, ThePierAndTheFrontGateLeadToTwoPlacesAndTheFaceStandsAtTheOneReached) {
    EnterLakeside();
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    player->SetWarp_Pos({15, 0, 4});
    OpenMap();
    // Enemies leave a traveller alone for two seconds as it arrives.
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    ASSERT_TRUE(own);
    float spared = 0;
    Do("tap 学院の桟橋");
    for (int frame = 0; frame < 4 * 30; ++frame) {
        Game().Step();
        spared = std::max(spared, own->InvisibleTime);
    }
    Do("gone アカデミーへ戻る\nwait ゲート");
    EXPECT_GT(spared, 1.9f);
    const Handle<SceneObject> pier = SceneObject::Find("Spawn0");
    ASSERT_TRUE(pier);
    EXPECT_LT(glm::distance(Game_Chara_MA_Player::GetInst()->Object()->Position(), pier->Position()), 2.0f)
        << "not on the pier";

    OpenMap();
    List<std::string> here;
    for (const auto& point : Game_UI_GateMap::Instance()->m_goMapContent->GetAllInChildren<Game_UI_GateMap_WarpPoint>())
        if (point->IsHere()) here.Add(point->m_scrGateName->text);
    EXPECT_EQ(here, List<std::string>{"学院の桟橋"});

    // The academy's front gate is a place of its own, where the way to the academy grounds begins: the traveller
    // stands beside its posts, turned as its arrival point is, to the lakeside rather than to the edge of the world.
    Do("tap アカデミー正門前\ngone アカデミーへ戻る\nseconds 4\nwait ゲート");
    const Handle<SceneObject> front = SceneObject::Find("Spawn3");
    ASSERT_TRUE(front);
    const Handle<SceneObject> avatar = Game_Chara_MA_Player::GetInst()->Object();
    EXPECT_LT(glm::distance(avatar->Position(), front->Position()), 2.0f) << "not before the academy's front gate";
    const Handle<SceneObject> post = SceneObject::Find("FrontGatePost");
    ASSERT_TRUE(post) << "the lakeside has no front gate";
    EXPECT_LT(glm::distance(avatar->Position(), post->Position()), 5.0f) << "no gate beside the traveller";
    EXPECT_GT(glm::dot(avatar->Forward(), front->Forward()), 0.95f) << "not turned as the arrival point is";
    EXPECT_GT(glm::dot(avatar->Forward(), Vec3(1, 0, 0)), 0.95f) << "facing away from the lakeside";
    OpenMap();
    here.Clear();
    for (const auto& point : Game_UI_GateMap::Instance()->m_goMapContent->GetAllInChildren<Game_UI_GateMap_WarpPoint>())
        if (point->IsHere()) here.Add(point->m_scrGateName->text);
    EXPECT_EQ(here, List<std::string>{"アカデミー正門前"});
}

// One who travelled to the pier and then walked to another gate of the lakeside stands at that gate: the face goes
// with the avatar, and not to where the travel ended. In the academy's grounds it stands at the academy.
TEST_F(GateMapRoad, TheFaceStandsAtTheGateNearestTheAvatarAfterAWalk) {
    EnterLakeside();
    OpenMap();
    Do("tap 学院の桟橋\ngone アカデミーへ戻る\nseconds 4\nwait ゲート");
    const auto faces = [&] {
        Game().StepSeconds(1);
        OpenMap();
        List<std::string> here;
        for (const auto& point :
             Game_UI_GateMap::Instance()->m_goMapContent->GetAllInChildren<Game_UI_GateMap_WarpPoint>())
            if (point->IsHere()) here.Add(point->m_scrGateName->text);
        Do("tap Top/Back\ngone アカデミーへ戻る\nseconds 2\nwalkable");
        return here;
    };
    EXPECT_EQ(faces(), List<std::string>{"学院の桟橋"});
    const Handle<SceneObject> front = SceneObject::Find("Spawn3");
    ASSERT_TRUE(front);
    Game_Chara_MA_Player::GetInst()->SetWarp_Pos(front->Position() + Vec3(2, 0, -1));
    EXPECT_EQ(faces(), List<std::string>{"アカデミー正門前"});

    // The academy's grounds have no gate on the map: one who walks them is at the academy.
    Game_MA_GateManager::RequestJump(2, 1, 0);
    Game().WaitUntil(
        [] {
            const Handle<Game_Field_Manager> field = Game_Field_Manager::GetInst();
            const Handle<Game_MapArea_Base> area = field ? field->GetCurrentMapArea() : nullptr;
            return area && area->GetAreaID() == 2;
        },
        "the academy's grounds", 60);
    Do("walkable 60");
    EXPECT_EQ(faces(), List<std::string>{"クイルメア学院"});
}

// The map draws the lakeside's gates as the lakeside lays them out, north up: of two gates whose arrivals lie clearly
// apart along a direction in the lakeside, the one further north (or east) there stands further up (or right) on the
// map. The pier lies at the meadow's southern end, so the map has it south of the front gate.
TEST_F(GateMapRoad, TheLakesidesGatesStandOnTheMapAsInTheLakeside) {
    constexpr float kApart = 4;  // lakeside units below which two arrivals count as level
    EnterLakeside();
    OpenMap();
    Do("tap アカデミー正門前\ngone アカデミーへ戻る\nseconds 4\nwait ゲート");
    const Handle<Game_MapArea_Base> lakeside = Game_Field_Manager::GetInst()->GetCurrentMapArea();
    ASSERT_TRUE(lakeside);
    OpenMap();
    struct Place {
        std::string name;
        Vec3 inField, onMap;
    };
    std::vector<Place> places;
    const Handle<SceneObject> content = Game_UI_GateMap::Instance()->m_goMapContent;
    for (const Handle<Game_UI_GateMap_WarpPoint>& point : content->GetAllInChildren<Game_UI_GateMap_WarpPoint>()) {
        const auto [area, stage, spawn] = point->Destination();
        if (area != 1 || stage != 1) continue;
        places.push_back({point->DialogName(), lakeside->GetSpawnPos(spawn)->Position(),
                          content->ToLocal(point->Object()->Position())});
    }
    ASSERT_GE(places.size(), 2u);
    for (const Place& a : places)
        for (const Place& b : places) {
            if (a.inField.z > b.inField.z + kApart)
                EXPECT_GT(a.onMap.y, b.onMap.y) << a.name << " is north of " << b.name << " but drawn south of it";
            if (a.inField.x > b.inField.x + kApart)
                EXPECT_GT(a.onMap.x, b.onMap.x) << a.name << " is east of " << b.name << " but drawn west of it";
        }
}

// The lakeside's grotto is drawn on the map beside the gate from which it is reached on foot: of the gates the map
// shows, the one nearest the grotto on the map is the one whose arrival lies nearest the grotto's mouth in the
// lakeside. There it covers no other name or pin, nor the face of the player who has just arrived by that gate.
TEST_F(GateMapRoad, TheGrottoIsDrawnBesideTheGateNearestItsMouth) {
    EnterLakeside();
    Handle<SceneObject> mouth;
    for (const Handle<Game_Gimmick_DungeonEnter>& door : SceneObject::FindAll<Game_Gimmick_DungeonEnter>())
        if (door->DungeonID == 10001) mouth = door->Object();
    ASSERT_TRUE(mouth) << "the lakeside has no way into the grotto";
    const Vec3 mouthAt = mouth->Position();
    OpenMap();
    Do("tap アカデミー正門前\ngone アカデミーへ戻る\nseconds 4\nwait ゲート");
    const Handle<Game_MapArea_Base> lakeside = Game_Field_Manager::GetInst()->GetCurrentMapArea();
    ASSERT_TRUE(lakeside);
    OpenMap();
    const Handle<SceneObject> content = Game_UI_GateMap::Instance()->m_goMapContent;
    Handle<SceneObject> grotto;
    for (const Handle<Game_UI_GateMap_Facility>& place : content->GetAllInChildren<Game_UI_GateMap_Facility>())
        if (place->m_sLabel->text == "湖畔の岩屋") grotto = place->Object();
    ASSERT_TRUE(grotto) << "the map does not draw the grotto";
    std::string nearestInField, nearestOnMap;
    float inField = std::numeric_limits<float>::max(), onMap = inField;
    for (const Handle<Game_UI_GateMap_WarpPoint>& point : content->GetAllInChildren<Game_UI_GateMap_WarpPoint>()) {
        const auto [area, stage, spawn] = point->Destination();
        if (area != 1) continue;
        const float walk = glm::distance(lakeside->GetSpawnPos(spawn)->Position(), mouthAt);
        if (walk < inField) std::tie(inField, nearestInField) = std::tuple(walk, point->DialogName());
        const float drawn = glm::distance(point->Object()->Position(), grotto->Position());
        if (drawn < onMap) std::tie(onMap, nearestOnMap) = std::tuple(drawn, point->DialogName());
    }
    EXPECT_FALSE(nearestInField.empty());
    EXPECT_EQ(nearestOnMap, nearestInField);

    std::vector<Box> drawn;
    for (const Handle<UiRect>& part : grotto->GetAllInChildren<UiRect>())
        if (part->Get<Label>() || part->Get<Sprite>()) drawn.push_back(BoxOf(*part));
    ASSERT_FALSE(drawn.empty());
    const Handle<SceneObject> picture = content->FindChild("Picture");
    const Handle<SceneObject> routes = content->FindChild("Routes");
    for (const Handle<UiRect>& other : content->GetAllInChildren<UiRect>()) {
        if (IsBelow(other->Object(), grotto) || other->Object() == picture || IsBelow(other->Object(), routes))
            continue;
        const Handle<Label> label = other->Get<Label>();
        if (!(label && !label->text.empty()) && !other->Get<Sprite>()) continue;
        const Box box = BoxOf(*other);
        for (const Box& part : drawn)
            EXPECT_FALSE(part.Overlaps(box)) << "the grotto covers " << other->Object()->Path();
    }
}

TEST_F(GateMapRoad, TheBannerShowsTheFirstThatLeadsToAnAreaAndOnlyAKnownAreaCanBeTapped) {
    EnterLakeside();
    OpenMap();
    ASSERT_TRUE(IsBannerShown()) << "the sandbox's banner";
    EXPECT_TRUE(IsBannerTappable());
    Do("tap Top/Back\ngone アカデミーへ戻る\nseconds 1");

    // Until the chapters are open, there is none.
    ASSERT_FALSE(Preferences::HasKey(GameDefine::sKEY_IGNORE_TUTORIAL));
    TutorialManager::Instance()->SetFlag(eTutorial::First_UnlockChapter, false);
    OpenMap();
    EXPECT_FALSE(IsBannerShown()) << "a banner before the chapters are open";
    Do("tap Top/Back\ngone アカデミーへ戻る\nseconds 1");
    TutorialManager::Instance()->SetFlag(eTutorial::First_UnlockChapter, true);

    const auto attribute = [](BannerAttributeType type, int id) { return MakeRef(ShopBanner::Attribute{type, id}); };
    AnswerBanners({MakeRef(ShopBanner{"banner_lakeside", "", {attribute(BannerAttributeType::EVENT, 1)}}),
                   MakeRef(ShopBanner{"banner_lakeside", "", {attribute(BannerAttributeType::MAP, 77)}})});
    OpenMap();
    EXPECT_TRUE(IsBannerShown()) << "the second banner, the first that names an area";
    EXPECT_FALSE(IsBannerTappable()) << "area 77 has no row to travel to";
    Do("tap Top/Back\ngone アカデミーへ戻る\nseconds 1");

    Refuse("banner/Info", "ただいまバナーを表示できません");
    Do("tap GateMapButton\nwait ただいまバナーを表示できません\ntap OK\nwait アカデミーへ戻る\nseconds 1");
    EXPECT_FALSE(IsBannerShown());
    Do("tap アカデミーへ戻る\nwait アカデミーに戻りますか？\ntap いいえ\ngone アカデミーに戻りますか？");
    EXPECT_TRUE(Game_UI_GateMap::Instance()->IsOpen()) << "the map goes on after the refusal";
}

// The banner lies wholly inside the map's frame, on every shape of screen, and covers neither a button at the top nor
// a name on the map; the buttons at the top stand clear of the frame.
TEST_F(GateMapRoad, TheBannerLiesInsideTheMapsFrameOnEveryScreen) {
    EnterLakeside();
    OpenMap();
    ASSERT_TRUE(IsBannerShown()) << "the sandbox's banner";
    const Handle<SceneObject> root = Game_UI_GateMap::Instance()->Object();
    const Handle<SceneObject> map = root->FindChild("Place/Fit/Map/Content/Picture");
    const Handle<SceneObject> top = root->FindChild("Top");
    ASSERT_TRUE(map && top);
    for (const auto& [width, height] : {std::pair{1136, 640}, {1024, 768}, {1280, 640}}) {
        Do("screen " + std::to_string(width) + " " + std::to_string(height) + "\nseconds 1");
        const Box banner = BoxOf(*Banner()->m_sButton->Object()->Get<UiRect>());
        EXPECT_TRUE(BoxOf(*map->Get<UiRect>()).Contains(banner)) << width << "x" << height;
        for (const Handle<Widget>& button : top->GetAllInChildren<Widget>())
            if (button->Object()->Parent() == top && button->Object()->IsActiveInHierarchy()) {
                EXPECT_FALSE(banner.Overlaps(BoxOf(*button)))
                    << width << "x" << height << " covers " << button->Object()->Name();
                EXPECT_FALSE(BoxOf(*map->Get<UiRect>()).Overlaps(BoxOf(*button)))
                    << width << "x" << height << ": " << button->Object()->Name() << " stands over the map's frame";
            }
        for (const Handle<Label>& label : Game_UI_GateMap::Instance()->m_goMapContent->GetAllInChildren<Label>())
            if (!label->text.empty() && label->Object()->IsActiveInHierarchy())
                EXPECT_FALSE(banner.Overlaps(BoxOf(*label))) << width << "x" << height << " covers " << label->text;
        // Nor a place that is not open yet, such as the village's gate, whose pin it covered once it was, nor the face
        // beside a gate's pin.
        const Box picture = BoxOf(*map->Get<UiRect>());
        const float unit = (picture.max.x - picture.min.x) / 1000;  // of the map picture, 1000 units wide
        const Vec2 face(Resources::LoadTemplate("UI/GateMap/WarpPoint")->FindChild("Here")->LocalPosition());
        for (const char* layer : {"WarpPoints/Anchors", "AreaNames/Anchors", "Facilities/Anchors"})
            for (const Handle<SceneObject>& anchor : map->Parent()->FindChild(layer)->Children())
                for (const Vec2& at : {Vec2(anchor->Position()), Vec2(anchor->Position()) + face * unit}) {
                    EXPECT_FALSE(banner.Overlaps({at - Vec2(30 * unit), at + Vec2(30 * unit)}))
                        << width << "x" << height << " covers " << anchor->Name();
                    if (std::string_view(layer) != "WarpPoints/Anchors") break;
                }
    }
}

// The gate list, while it is up, covers nothing of the map, whose names all stay in sight above it; closed, it leaves
// the map its whole place again.
TEST_F(GateMapRoad, TheGateListCoversNoPartOfTheMap) {
    EnterLakeside();
    OpenMap();
    const Handle<SceneObject> root = Game_UI_GateMap::Instance()->Object();
    const Handle<SceneObject> map = root->FindChild("Place/Fit/Map/Content/Picture");
    const Handle<SceneObject> list = root->FindChild("GateList/Root/Frame");
    ASSERT_TRUE(map && list);
    ASSERT_TRUE(list->IsActiveInHierarchy()) << "the gate list opens with the map";
    const float shrunk = BoxOf(*map->Get<UiRect>()).max.y - BoxOf(*map->Get<UiRect>()).min.y;
    for (const auto& [width, height] : {std::pair{1136, 640}, {1024, 768}, {1280, 640}}) {
        Do("screen " + std::to_string(width) + " " + std::to_string(height) + "\nseconds 1");
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        const Box listBox = BoxOf(*list->Get<UiRect>());
        EXPECT_FALSE(BoxOf(*map->Get<UiRect>()).Overlaps(listBox)) << size;
        for (const Handle<Label>& label : Game_UI_GateMap::Instance()->m_goMapContent->GetAllInChildren<Label>())
            if (!label->text.empty() && label->Object()->IsActiveInHierarchy())
                EXPECT_FALSE(BoxOf(*label).Overlaps(listBox)) << size << ": " << label->text;
    }
    Do("screen 1136 640\ntap GateList/Root/CloseList\nseconds 1");
    ASSERT_FALSE(list->IsActiveInHierarchy());
    EXPECT_GT(BoxOf(*map->Get<UiRect>()).max.y - BoxOf(*map->Get<UiRect>()).min.y, shrunk * 1.2f)
        << "the map keeps its shrunk size";
}

// Every name on the map stands a little apart from every other, as a reader tells where one ends: with the gate list
// up, with it closed and the map larger, and with the whole map in view. The academy's front gate and the grotto beside
// it ran into each other.
TEST_F(GateMapRoad, TheNamesOnTheMapStandApart) {
    constexpr float kGap = 8;  // design units between two names, about a third of a letter
    EnterLakeside();
    OpenMap();
    const auto expectApart = [&](const std::string& view) {
        std::vector<std::pair<std::string, Box>> names;
        for (const Handle<Label>& label : Game_UI_GateMap::Instance()->m_goMapContent->GetAllInChildren<Label>()) {
            if (label->text.empty() || !label->Object()->IsActiveInHierarchy()) continue;
            const Box box = BoxOf(*label);
            names.push_back({label->text, {box.min / UiRoot::Scale(), box.max / UiRoot::Scale()}});
        }
        ASSERT_GE(names.size(), 3u) << view;
        for (size_t a = 0; a < names.size(); ++a)
            for (size_t b = a + 1; b < names.size(); ++b) {
                const Box& one = names[a].second;
                const Box wide{names[b].second.min - Vec2(kGap), names[b].second.max + Vec2(kGap)};
                EXPECT_FALSE(one.Overlaps(wide))
                    << view << ": " << names[a].first << " and " << names[b].first << " stand closer than " << kGap;
            }
    };
    expectApart("with the gate list");
    Do("tap GateList/Root/CloseList\nseconds 1");
    expectApart("without the gate list");
    Do("tap Top/Scale\nseconds 1");
    expectApart("the whole map");
}

// The map opens with the gate list as it was left: closed, it stays closed the next time; opened again, it opens.
TEST_F(GateMapRoad, TheGateListOpensWithTheMapAsItWasLeft) {
    EnterLakeside();
    Do("tap GateMapButton\nwait ゲート一覧\nseconds 1");
    const Handle<SceneObject> list = Game_UI_GateMap::Instance()->Object()->FindChild("GateList/Root/Frame");
    ASSERT_TRUE(list);
    ASSERT_TRUE(list->IsActiveInHierarchy()) << "open the first time";
    Do("tap GateList/Root/CloseList\nseconds 1\ntap Top/Back\ngone ゲート一覧\nseconds 1");
    Do("tap GateMapButton\nwait ゲート一覧\nseconds 1");
    EXPECT_FALSE(list->IsActiveInHierarchy()) << "left closed";
    EXPECT_EQ(Preferences::GetInt("GateListDisp", 1), 0);
    Do("tap ゲート一覧\nseconds 1");
    ASSERT_TRUE(list->IsActiveInHierarchy());
    Do("tap Top/Back\ngone ゲート一覧\nseconds 1");
    Do("tap GateMapButton\nwait ゲート一覧\nseconds 1");
    EXPECT_TRUE(list->IsActiveInHierarchy()) << "left open";
}

// A second tap on the close button of an area's details while they slide away does not start the slide again: they
// are gone in one slide's time from the first tap.
TEST_F(GateMapRoad, AnAreasDetailsTappedShutTwiceGoInOneSlide) {
    EnterLakeside();
    Do("tap GateMapButton\nwait アカデミーへ戻る\ntap area001/Head/Detail\nwait エリア情報\nseconds 1");
    const auto detail = SceneObject::FindFirst<Game_UI_GateMap_GateListAreaDetail>();
    ASSERT_TRUE(detail);
    const Handle<SceneObject> close = detail->Object()->FindChild("Frame/Close");
    ASSERT_TRUE(close);
    const Vec2 point(Camera::ForLayer(close->Layer())->WorldToScreen(close->Position()));
    // The driver waits for a button to stand still; a hand taps where it saw it, and again while it slides.
    UiDriver::TapPixels(point);
    Do("frames 2");
    ASSERT_TRUE(SceneObject::FindFirst<Game_UI_GateMap_GateListAreaDetail>()) << "still sliding away";
    ASSERT_EQ(UiCamera::HitTest(point).object, close);
    UiDriver::TapPixels(point);
    Do("frames 2");
    EXPECT_FALSE(UiDriver::IsShown("エリア情報"));
    EXPECT_FALSE(SceneObject::FindFirst<Game_UI_GateMap_GateListAreaDetail>());
}

// In the field the map's button opens nothing while the player may not move, as while a talk or an event runs.
TEST_F(GateMapRoad, TheMapsButtonOpensNothingWhileThePlayerMayNotMove) {
    EnterLakeside();
    Do("wait GateMapButton");
    Game_Manager::GetInst()->SetMoveOKFlag(false);
    Do("frames 1");
    const auto opener = SceneObject::FindFirst<Game_UI_GateMap_OpenButton>();
    ASSERT_TRUE(opener);
    EXPECT_FALSE(opener->Object()->Get<Button>()->AcceptsClicks()) << "the button looks ready";
    // As a tap in the frame before the button could turn grey.
    opener->DecideButton();
    Do("seconds 1");
    EXPECT_FALSE(Game_UI_GateMap::Instance()->IsOpen());
    EXPECT_FALSE(UiDriver::IsShown("アカデミーへ戻る"));
    Game_Manager::GetInst()->SetMoveOKFlag(true);
    Do("frames 1\ntap GateMapButton\nwait アカデミーへ戻る");
}

TEST_F(GateMapRoad, AtHomeAFullContainerIsExplainedAndTheMapClosesWithoutTravel) {
    Do("preference MapMulti 0");
    GoHome();
    GateInfoResponse reply;
    reply.ERR = 0;
    const auto over = [](int count) { return MakeRef(InventoryList::Have{count, 100}); };
    reply.INV = MakeRef<InventoryList>();
    reply.INV->INFO = MakeRef(InventoryList::Info{over(101), over(120)});
    Proxy().Spoil("home/gate/Info", FaultProxy::Answer(MessagePack::Encode(reply)));

    Do("tap GateMapButton\nwait おっと、*コンテナがいっぱいのようだね。");
    Do("seconds 1\ntap おっと、*\nseconds 1\nwait フィールドへ出る前に*\nseconds 1\ntap フィールドへ出る前に*\ngone "
       "フィールドへ出る前に*\nseconds 2");
    EXPECT_FALSE(Game_UI_GateMap::Instance()->IsOpen());
    EXPECT_FALSE(Game_MA_GateManager::IsExistRequest()) << "no travel";
    Do("seconds 2\nwait GateMapButton");
    EXPECT_EQ(System_MenuManager::GetInst()->GetNowMenu(), eSystemMenuKind::Academy);
}

// A button is taken only while the map waits for the player: one pressed while the question on a destination is
// open does nothing, and the travel that is then agreed goes ahead.
TEST_F(GateMapRoad, AButtonPressedWhileTheMapAsksIsIgnored) {
    EnterLakeside();
    OpenMap();
    const Handle<Game_UI_GateMap> map = Game_UI_GateMap::Instance();
    ASSERT_TRUE(map->IsControlOK());
    map->ClickedButton(Game_UI_GateMap::eButton::WarpPoint, Game_MA_GateManager::sc_iAcademyAreaId, 0, 0, "");
    Do("wait アカデミーに戻りますか？");
    EXPECT_FALSE(map->IsControlOK());
    map->ClickedButton(Game_UI_GateMap::eButton::Back, 0, 0, 0, "");
    EXPECT_TRUE(map->IsWarp());
    Do("tap はい\nscene Academy");
}

// The friends button's badge counts the requests that others sent the player, and is hidden without any.
TEST_F(GateMapRoad, TheFriendBadgeCountsTheRequestsReceived) {
    EnterLakeside();
    const auto row = [](int64_t uid, EFriendState state) { return MakeRef(FriendData{.UID = uid, .FRD = state}); };
    const struct {
        List<Ref<FriendData>> received;
        bool shown;
        std::string count;
    } cases[] = {
        // A row of the list that is not a request received, as a reply may carry, is not counted.
        {{row(11, EFriendState::eRECEIVED), row(12, EFriendState::eFRIEND), row(13, EFriendState::eRECEIVED)},
         true,
         "2"},
        {{row(12, EFriendState::eREQUESTED)}, false, ""},
        {{}, false, ""},
    };
    for (const auto& c : cases) {
        FriendInfoResponse reply;
        reply.ERR = 0;
        reply.API = MakeRef<FriendList>();
        reply.API->APLD = c.received;
        Proxy().Spoil("friend/Info", FaultProxy::Answer(MessagePack::Encode(reply)));
        OpenMap();
        const Handle<Label> badge = Game_UI_GateMap::Instance()->m_scrFriendBadgeNum;
        EXPECT_EQ(badge->Object()->IsActiveInHierarchy(), c.shown) << c.received.Count() << " rows";
        if (c.shown) EXPECT_EQ(std::string(badge->text), c.count);
        Do("tap Top/Back\ngone アカデミーへ戻る\nseconds 1");
    }
}

// With more in the rucksack than it holds, the field's gate map goes only back to the academy, with its question, or
// to where the player stands, without one; another area is refused with the reason and the map waits again.
TEST_F(GateMapRoad, AnOverfullRucksackLeavesOnlyTheAcademyAndTheAreaItself) {
    EnterLakeside();
    OpenMap();
    // As the map's own exchange left it.
    const Ref<InventoryList> inventory = GameStateManager::Instance()->Inventory();
    ASSERT_TRUE(inventory && inventory->INFO);
    inventory->INFO->RCK = MakeRef(InventoryList::Have{101, 100});
    const Handle<Game_UI_GateMap> map = Game_UI_GateMap::Instance();
    const int here = Game_MA_GateManager::s_iLatestAreaId;
    const int elsewhere = here == 3 ? 1 : 3;
    map->ClickedButton(Game_UI_GateMap::eButton::WarpPoint, elsewhere, 1, 1, "向こうのゲート");
    Do("wait \"リュックの中身が上限を超えています。*アカデミーにのみ移動できます。\"\ntap "
       "Dialog_Common00/Frame/Close\nseconds 1");
    EXPECT_TRUE(map->IsControlOK());
    EXPECT_FALSE(Game_MA_GateManager::IsExistRequest());

    map->ClickedButton(Game_UI_GateMap::eButton::WarpPoint, Game_MA_GateManager::sc_iAcademyAreaId, 0, 0, "");
    Do("wait アカデミーに戻りますか？\ntap いいえ\ngone アカデミーに戻りますか？\nseconds 1");
    EXPECT_TRUE(map->IsControlOK());

    map->ClickedButton(Game_UI_GateMap::eButton::WarpPoint, here, Game_MA_GateManager::s_iLatestStageId, 0, "ここ");
    Game().WaitUntil([] { return Game_MA_GateManager::IsExistRequest(); }, "the travel within the area", 10);
    EXPECT_EQ(Game_MA_GateManager::s_iLatestAreaId, here);
}

// While the gate map is open the player's avatar reads a map, which it holds in its hand; the map goes with the
// motion once the gate map has closed.
TEST_F(GateMapRoad, TheAvatarHoldsAMapWhileTheGateMapIsOpen) {
    EnterLakeside();
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    ASSERT_TRUE(own);
    Game().WaitUntil([&] { return own->HasAvatar() && own->CharaMA->IsLoaded(); }, "the avatar");
    EXPECT_EQ(own->MotionID(), 0);
    EXPECT_FALSE(own->CharaMA->IsMotionParts());
    OpenMap();
    EXPECT_EQ(own->MotionID(), 2);
    Game().WaitUntil([&] { return own->CharaMA->IsMotionParts(); }, "the map in the avatar's hand");
    // The map in the hand, with the gate map's screens out of the way for a moment.
    const Handle<Game_UI_GateMap> map = Game_UI_GateMap::Instance();
    List<Handle<SceneObject>> covers = map->m_goActiveRootList;
    covers.Add(map->Object());
    for (const Handle<SceneObject>& cover : covers) cover->SetActive(false);
    Do("seconds 1\nshot gate_map_avatar.png");
    for (const Handle<SceneObject>& cover : covers) cover->SetActive(true);
    EXPECT_TRUE(own->CharaMA->IsMotionParts());
    Do("tap Top/Back\ngone アカデミーへ戻る\nseconds 1");
    EXPECT_EQ(own->MotionID(), 0);
    EXPECT_FALSE(own->CharaMA->IsMotionParts());
}

}  // namespace

namespace {

float MapScale() {
    return Game_UI_GateMap::Instance()->m_goMapContent->LocalScale().x;
}

std::string ScaleMark() {
    return Game_UI_GateMap::Instance()->m_scrMagnify->sprite;
}

// The scale button zooms over a moment, and a map opened again starts close up whatever it was left at, so that the
// button goes on switching between the two scales.
TEST_F(GateMapRoad, TheMapZoomsOverAMomentAndOpensAgainCloseUp) {
    EnterLakeside();
    OpenMap();
    EXPECT_FLOAT_EQ(MapScale(), 0.8f);
    EXPECT_EQ(ScaleMark(), "scale_mark_S");
    Do("tap Top/Scale");
    Game().Step(2);
    EXPECT_LT(MapScale(), 0.8f);
    EXPECT_GT(MapScale(), 0.55f) << "the zoom jumped";
    Do("seconds 1");
    EXPECT_FLOAT_EQ(MapScale(), 0.55f);
    EXPECT_EQ(ScaleMark(), "scale_mark_B");

    Do("tap Top/Back\ngone アカデミーへ戻る\nseconds 1");
    OpenMap();
    EXPECT_FLOAT_EQ(MapScale(), 0.8f);
    EXPECT_EQ(ScaleMark(), "scale_mark_S");
    Do("tap Top/Scale\nseconds 1");
    EXPECT_FLOAT_EQ(MapScale(), 0.55f) << "the button did nothing on the map opened again";
}

// Fingers that spread on past the close scale start counting again from there, so that closing them a little from
// that width zooms out.
TEST_F(GateMapRoad, APinchPastItsScaleCountsAgainFromWhereTheFingersAre) {
    EnterLakeside();
    OpenMap();
    const Vec2 middle = Screen::Size() * 0.5f;
    const auto fingers = [&](float apart) {
        Input::FeedTouchMove(0, middle - Vec2(apart, 0));
        Input::FeedTouchMove(1, middle + Vec2(apart, 0));
        Game().Step(2);
    };
    Input::FeedTouchDown(0, middle - Vec2(100, 0));
    Input::FeedTouchDown(1, middle + Vec2(100, 0));
    Game().Step(2);
    fingers(150);  // half as far apart again: already close up
    fingers(120);  // 1.2 of where they began, 0.8 of where they were spread to
    Input::FeedTouchUp(0, middle - Vec2(120, 0));
    Input::FeedTouchUp(1, middle + Vec2(120, 0));
    Do("seconds 1");
    EXPECT_FLOAT_EQ(MapScale(), 0.55f);
}

// Two fingers zoom once they have come a tenth closer together or gone a tenth farther apart than where they began.
TEST_F(GateMapRoad, APinchZoomsOnceTheFingersHaveMovedATenth) {
    EnterLakeside();
    // Beside the map's frame, one above the other, so that a lifted finger taps no point of the map.
    const Vec2 middle = Screen::Size() * Vec2(0.08f, 0.5f);
    const auto at = [&](int finger, float apart) { return middle + Vec2(0, finger == 0 ? -apart : apart); };
    const struct {
        bool whole;   // the whole map before the pinch
        float apart;  // half the fingers' distance at the end, from 100 at the start
        float scale;  // after it
    } cases[] = {
        {false, 92, 0.8f},
        {false, 88, 0.55f},
        {true, 108, 0.55f},
        {true, 112, 0.8f},
    };
    for (const auto& c : cases) {
        OpenMap();
        if (c.whole) Do("tap Top/Scale\nseconds 1");
        for (int finger = 0; finger < 2; ++finger) Input::FeedTouchDown(finger, at(finger, 100));
        Game().Step(2);
        for (int finger = 0; finger < 2; ++finger) Input::FeedTouchMove(finger, at(finger, c.apart));
        Game().Step(2);
        for (int finger = 0; finger < 2; ++finger) Input::FeedTouchUp(finger, at(finger, c.apart));
        Do("seconds 1");
        EXPECT_FLOAT_EQ(MapScale(), c.scale) << (c.whole ? "from the whole map to " : "from close up to ") << c.apart;
        Do("tap Top/Back\ngone アカデミーへ戻る\nseconds 1");
    }
}

}  // namespace
