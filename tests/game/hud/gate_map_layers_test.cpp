// The gate map's layers over the world map: the name of each area that the player may travel to, named only once its
// area is open, with the leader's face where the player is; the routes of the unlocked gates' map areas; the places
// of open areas; and the banner's destination.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/base/files.h"
#include "engine/render/bitmap.h"
#include "engine/scene/resources.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_world.h"
#include "game/assets/ui_asset_bundle_texture.h"
#include "game/core/state/game_state_manager.h"
#include "game/field/game_ma_gate_manager.h"
#include "game/hud/game_ui_gate_map_layers.h"
#include "game/ui/ui_banner.h"
#include "support/boxes.h"
#include "support/game_ui_fixture.h"
#include "support/records.h"

namespace {

Ref<UnlockGate> Unlocked(int df) {
    const auto gate = MakeRef<UnlockGate>();
    gate->DF = df;
    return gate;
}

class GateMapLayers : public GameUiTest {
protected:
    GateMapLayers() {
        // The academy's front in area 1; gates 11 and 12 lead to area 3, drawn on the map at areas 3 and 5; gate 21
        // leads to area 4, which is not open yet. Area 6 has no name.
        MasterData::GateInfo = Record<MasterGateInfo>(
            "List: [{iUnlockGateId: -2, iArea: 1, iStage: 1, iSpawnNo: 5, iUIArea: 1, iUINo: 5, strName: 正門前},"
            " {iUnlockGateId: 11, iArea: 3, iStage: 1, iUIArea: 3, iUINo: 1, strName: 湖畔},"
            " {iUnlockGateId: 12, iArea: 3, iStage: 2, iUIArea: 5, iUINo: 2, strName: 東岸},"
            " {iUnlockGateId: 21, iArea: 4, iStage: 1, iUIArea: 4, iUINo: 1, strName: 森}]");
        MasterData::AreaInfo = Record<MasterAreaInfo>(
            "List: [{iAreaId: 1, iAreaNameId: 1}, {iAreaId: 3, iAreaNameId: 3}, {iAreaId: 4, iAreaNameId: 4},"
            " {iAreaId: 5, iAreaNameId: 5}, {iAreaId: 6, iAreaNameId: 66}]");
        MasterData::FieldName = Record<MasterFieldName>(
            "{List: [{iAreaNameId: 1, strAreaName: 学院}, {iAreaNameId: 3, strAreaName: 湖}, {iAreaNameId: 4, "
            "strAreaName: 森}, {iAreaNameId: 5, strAreaName: 東の岸}, {iAreaNameId: 9, strAreaName: 洞窟}]}");
        MasterData::MapFacility = Record<MasterMapFacility>(
            "List: [{iUiId: 1, iNameId: 9, iUnlockArea: 3}, {iUiId: 2, iNameId: 4, iUnlockArea: 4},"
            " {iUiId: 7, iNameId: 1, iUnlockArea: 1}]");
        OpenAreas({1, 3});
        const auto gates = MakeRef<UnlockGateList>();
        gates->LIST = {Unlocked(11), Unlocked(12), Unlocked(21)};
        Game_MA_GateManager::UpdateGateList(gates);
    }
    ~GateMapLayers() override {
        Game_MA_GateManager::UpdateGateList(nullptr);
        MasterData::GateInfo = nullptr;
        MasterData::AreaInfo = nullptr;
        MasterData::FieldName = nullptr;
        MasterData::MapFacility = nullptr;
    }

    static void OpenAreas(std::initializer_list<int> areas) {
        List<Ref<UnlockAreaInfo>> open = List<Ref<UnlockAreaInfo>>::Empty();
        for (const int area : areas) open.Add(MakeRef(UnlockAreaInfo{.DF = area}));
        GameStateManager::Instance()->sUnlockAreaList = open;
    }
    template <class T>
    static Handle<T> MarkerAt(const Handle<Component>& manager, std::string_view anchor) {
        const Handle<SceneObject> at = manager->Object()->FindChild(fmt::format("Anchors/{}", anchor));
        if (!at) throw std::runtime_error("no anchor " + std::string(anchor));
        return at->GetInChildren<T>(Inactive::Include);
    }
};

TEST_F(GateMapLayers, NameEachReachableAreaOnceAtItsFirstAnchorAndShowTheFaceWhereThePlayerIs) {
    const auto names = Spawn(R"(
        Game_UI_GateMap_AreaNameManager: {m_trAreaNameRoot: Anchors, m_goNameBase: Base}
        children:
          - name: Anchors
            children:
              - {name: Name_M1, at: [-200, 100]}
              - {name: Name_M3, at: [150, -40]}
              - {name: Again_M3, at: [160, -60]}
              - {name: Name_M4, at: [20, 30]}
              - {name: Name_M5, at: [90, 90]}
              - {name: Name_MX, at: [0, 0]}
          - {use: UI/GateMap/AreaName, name: Base})")
                           ->Get<Game_UI_GateMap_AreaNameManager>();
    names->Init();
    names->MakeObjectList(3);
    Step();
    const struct {
        const char* anchor;
        const char* name;  // null: no marker
        bool face;
    } expected[] = {
        {"Name_M1", "学院", false}, {"Name_M3", "湖", true},     {"Again_M3", nullptr, false},
        {"Name_M4", "???", false},  {"Name_M5", nullptr, false}, {"Name_MX", nullptr, false},
    };
    for (const auto& each : expected) {
        const auto marker = MarkerAt<Game_UI_GateMap_AreaName>(names, each.anchor);
        if (!each.name) {
            EXPECT_FALSE(marker) << each.anchor;
            continue;
        }
        ASSERT_TRUE(marker) << each.anchor;
        EXPECT_EQ(marker->m_scrAreaName->text, each.name) << each.anchor;
        EXPECT_EQ(marker->m_scrCharaIcon->Object()->IsActive(), each.face) << each.anchor;
    }
    EXPECT_EQ(names->Object()->FindChild("Anchors/Name_M3")->GetAllInChildren<Game_UI_GateMap_AreaName>().Count(), 1)
        << "two gates of one area make one name";
    EXPECT_FALSE(names->Object()->FindChild("Base")->IsActive()) << "the template stays hidden";

    // Where a name stands: an id below 0, or one without an anchor, stands for area 1.
    EXPECT_EQ(names->GetNamePos(4), Vec3(20, 30, 0));
    EXPECT_EQ(names->GetNamePos(-1), Vec3(-200, 100, 0));
    EXPECT_EQ(names->GetNamePos(8), Vec3(-200, 100, 0));

    // In a shared room the pins' holders show, and with nobody counted in the rooms no pin does.
    names->SetActivePin(true);
    const auto lake = MarkerAt<Game_UI_GateMap_AreaName>(names, "Name_M3");
    EXPECT_TRUE(lake->m_goPinRoot->IsActive());
    for (const auto& pins : {lake->m_goPinL, lake->m_goPinS})
        for (const Handle<SceneObject>& pin : pins) EXPECT_FALSE(pin->IsActive()) << pin->Name();

    // Closing takes the names away; without the unlocked gates only the academy's front is named.
    names->KillChild();
    Step();
    EXPECT_FALSE(MarkerAt<Game_UI_GateMap_AreaName>(names, "Name_M1"));
    Game_MA_GateManager::UpdateGateList(nullptr);
    names->MakeObjectList(3);
    Step();
    EXPECT_TRUE(MarkerAt<Game_UI_GateMap_AreaName>(names, "Name_M1"));
    EXPECT_FALSE(MarkerAt<Game_UI_GateMap_AreaName>(names, "Name_M3"));
}

TEST_F(GateMapLayers, ShowTheRouteOfEachUnlockedGatesMapAreaAndNoneWithoutTheGates) {
    const auto routes = Spawn(R"(
        Game_UI_GateMap_RouteManager: {m_trRouteRoot: .}
        children: [{name: Route_M3}, {name: Route_M5}, {name: Route_M4}, {name: Route_M9}, {name: Again_M3}])")
                            ->Get<Game_UI_GateMap_RouteManager>();
    routes->Init();
    routes->UpdateObject();
    const std::pair<const char*, bool> shown[] = {
        {"Route_M3", true}, {"Route_M5", true}, {"Route_M4", true}, {"Route_M9", false}, {"Again_M3", false}};
    EXPECT_TRUE(routes->Object()->IsActive());
    for (const auto& [route, on] : shown) EXPECT_EQ(routes->Object()->FindChild(route)->IsActive(), on) << route;

    Game_MA_GateManager::UpdateGateList(nullptr);
    routes->UpdateObject();
    EXPECT_FALSE(routes->Object()->IsActive()) << "no route without the unlocked gates";
}

TEST_F(GateMapLayers, MarkEveryPlaceAndShowOnlyThoseOfOpenAreas) {
    const auto places = Spawn(R"(
        Game_UI_GateMap_FacilityManager: {m_trFacilityRoot: Anchors, m_goFacilityBase: Base}
        children:
          - {name: Anchors, children: [{name: Facility_1}, {name: Facility_X_2}, {name: Other_1}]}
          - {use: UI/GateMap/Facility, name: Base})")
                            ->Get<Game_UI_GateMap_FacilityManager>();
    places->Init();
    places->MakeObjectList();
    Step();
    const auto cave = MarkerAt<Game_UI_GateMap_Facility>(places, "Facility_1");
    const auto wood = MarkerAt<Game_UI_GateMap_Facility>(places, "Facility_X_2");
    ASSERT_TRUE(cave && wood);
    EXPECT_EQ(cave->m_sLabel->text, "洞窟");
    EXPECT_TRUE(cave->Object()->IsActive());
    EXPECT_EQ(wood->m_sLabel->text, "森") << "named while its area is closed";
    EXPECT_FALSE(wood->Object()->IsActive());
    EXPECT_FALSE(MarkerAt<Game_UI_GateMap_Facility>(places, "Other_1")) << "one place, one marker";

    // The next opening refreshes the marker it has.
    OpenAreas({1, 3, 4});
    places->MakeObjectList();
    Step();
    EXPECT_EQ(MarkerAt<Game_UI_GateMap_Facility>(places, "Facility_X_2"), wood);
    EXPECT_TRUE(wood->Object()->IsActive());
    places->KillChild();
    Step();
    EXPECT_FALSE(MarkerAt<Game_UI_GateMap_Facility>(places, "Facility_1"));
}

// The banner leads to the first stage's first spawn point of its area, and its picture is one of the home's banners or
// one from the web, kept for the next time.
TEST_F(GateMapLayers, TheBannerLeadsToItsAreaUnderTheAreasName) {
    const auto banner = Spawn(R"(
        Game_UI_GateMap_Banner: {m_sButton: Tap, m_sBanner: Tap/Picture}
        children:
          - name: Tap
            Widget: {size: [100, 40]}
            BoxCollider: {}
            Game_UI_GateMap_GateButton_Base: {}
            children: [{name: Picture, Picture: {size: [100, 40]}}])")
                            ->Get<Game_UI_GateMap_Banner>();
    const std::pair<int, const char*> cases[] = {{3, "湖"}, {6, "領区6"}};
    for (const auto& [area, name] : cases) {
        EXPECT_TRUE(banner->SetArea(area)) << area;
        EXPECT_EQ(banner->m_sButton->DialogName(), name) << area;
        EXPECT_EQ(banner->m_sButton->Destination(), std::tuple(area, 1, 0)) << area;
    }
    EXPECT_FALSE(banner->SetArea(99)) << "an area without a row leads nowhere";
    EXPECT_EQ(banner->m_sButton->DialogName(), "領区6");

    const Handle<SceneObject> picture = banner->Object()->FindChild("Tap/Picture");
    banner->SetTexture("banner_lakeside_test");
    ASSERT_TRUE(picture->Get<UIAssetBundleTexture>());
    EXPECT_EQ(picture->Get<UIAssetBundleTexture>()->Path(), "Banner/01_Home/banner_lakeside_test");
    UIAssetBundleTexture::Cancel(picture->Get<Picture>());
    banner->SetTexture("https://127.0.0.1:9/banner.png");
    ASSERT_TRUE(picture->Get<UIBanner>());
    EXPECT_EQ(picture->Get<UIBanner>()->Path(), "https://127.0.0.1:9/banner.png");
}

// A gate's name stands below its pin, clear of the pin and of the ring at its foot even where the map is shown at half
// its size, where the player saw the ring lie on the name's top.
TEST_F(GateMapLayers, AGatesNameStandsClearOfItsPin) {
    const Handle<SceneObject> point =
        Spawn("use: kit/Screen\nchildren: [{use: UI/GateMap/WarpPoint, name: Point}]")->FindChild("Point");
    ASSERT_TRUE(point);
    const Handle<Label> name = point->FindChild("Name/Label")->Get<Label>();
    name->text = "学院の桟橋";
    Step();
    const Box text = BoxOf(*name);
    const float unit = (text.max.y - text.min.y) / name->Height();
    for (const char* part : {"Ring", "Mark"}) {
        const Box drawn = BoxOf(*point->FindChild(part)->Get<UiRect>());
        EXPECT_GE((drawn.min.y - text.max.y) / unit, 10) << part << " lies on the name";
    }
}

// The map picture under the gates of the sample world: each gate's pin stands on land, the academy's on its island,
// and no gate's name lies across the lake's shore, where the practice wood's pin stood in the lake and the front gate's
// name ran over its edge.
class GateMapPicture : public GameUiTest {
protected:
    GateMapPicture() { MasterData::LoadFromFolder(); }
};

TEST_F(GateMapPicture, EveryGateStandsOnLandAndNoNameLiesAcrossTheShore) {
    const Bitmap picture =
        Bitmap::Decode(Files::Read(Files::ContentFolder() / "builtin/UI/GateMap/sprites/world_map.svg").value_or(""));
    ASSERT_FALSE(picture.IsEmpty());
    // The lake and its shore line, at a point of the picture's own plane: its origin in the middle, y up.
    const auto water = [&](Vec2 at) {
        const Pixel& pixel =
            picture.At(static_cast<int>(at.x + picture.width / 2.0f), static_cast<int>(picture.height / 2.0f - at.y));
        return pixel.b > pixel.r + 50;
    };
    const Handle<SceneObject> map = Resources::Instantiate("UI/GateMap/GateMap");
    const Handle<SceneObject> anchors = map->FindDescendant("WarpPoints")->FindChild("Anchors");
    const Handle<SceneObject> point =
        Spawn("use: kit/Screen\nchildren: [{use: UI/GateMap/WarpPoint, name: Point}]")->FindChild("Point");
    const Handle<Label> name = point->FindChild("Name/Label")->Get<Label>();
    const Vec2 foot(point->FindChild("Ring")->LocalPosition());
    int gates = 0;
    for (const Handle<SceneObject>& anchor : anchors->Children()) {
        const std::vector<std::string> parts = GateMapNames::Split(anchor->Name());
        if (parts.size() < 3) continue;
        const Ref<GateInfo> gate =
            MasterData::GateInfo->Find(GateMapNames::Number(parts[1], true), GateMapNames::Number(parts[2], false));
        if (!gate) continue;
        ++gates;
        SCOPED_TRACE(std::string(gate->strName));
        const Vec2 at(anchor->LocalPosition());
        EXPECT_FALSE(water(at + foot)) << "the pin stands in the lake";
        name->text = gate->strName;
        Step();
        const std::array<Vec3, 4> corners = name->WorldCorners();
        const Vec2 low(point->ToLocal(corners[0])), high(point->ToLocal(corners[2]));
        int wet = 0, points = 0;
        for (const float u : {0.f, 0.25f, 0.5f, 0.75f, 1.f})
            for (const float v : {0.f, 0.5f, 1.f}) {
                ++points;
                wet += water(at + low + (high - low) * Vec2(u, v));
            }
        EXPECT_TRUE(wet == 0 || wet == points) << "the name lies across the shore at " << wet << " of " << points;
    }
    EXPECT_GE(gates, 5);
}

// Wherever the player stands, the face beside that gate's pin covers no other gate's pin or name, as it lay on the
// village gate's name while the player stood at the way into the forest; and each area's name stands nearer one of its
// own gates than any other area's, where the forest's was drawn down by the pier.
TEST_F(GateMapPicture, NoFaceCoversAnotherGateAndEachAreaIsNamedByItsGates) {
    const Handle<SceneObject> map = Resources::Instantiate("UI/GateMap/GateMap");
    const Handle<SceneObject> point =
        Spawn("use: kit/Screen\nchildren: [{use: UI/GateMap/WarpPoint, name: Point}]")->FindChild("Point");
    const Handle<Label> name = point->FindChild("Name/Label")->Get<Label>();
    point->FindChild("Here")->SetActive(true);
    // Where a part of the point lies, in the units of the anchors that points are placed at.
    const auto local = [&](const UiRect& part, Vec2 at) {
        const std::array<Vec3, 4> corners = part.WorldCorners();
        const Vec2 a(point->ToLocal(corners[0])), b(point->ToLocal(corners[2]));
        return Box{glm::min(a, b) + at, glm::max(a, b) + at};
    };
    struct Gate {
        std::string name;
        int area;
        Vec2 at;
        Box face, mark, label;
    };
    std::vector<Gate> gates;
    for (const Handle<SceneObject>& anchor : map->FindDescendant("WarpPoints")->FindChild("Anchors")->Children()) {
        const std::vector<std::string> parts = GateMapNames::Split(anchor->Name());
        if (parts.size() < 3) continue;
        const int area = GateMapNames::Number(parts[1], true);
        const Ref<GateInfo> row = MasterData::GateInfo->Find(area, GateMapNames::Number(parts[2], false));
        if (!row) continue;
        name->text = row->strName;
        Step();
        const Vec2 at(anchor->LocalPosition());
        gates.push_back({std::string(row->strName), area, at, local(*point->FindChild("Here/Frame")->Get<UiRect>(), at),
                         local(*point->FindChild("Mark")->Get<UiRect>(), at), local(*name, at)});
    }
    ASSERT_GE(gates.size(), 6u);
    for (const Gate& here : gates)
        for (const Gate& other : gates)
            if (&here != &other) {
                EXPECT_FALSE(here.face.Overlaps(other.label))
                    << "at " << here.name << " the face covers the name " << other.name;
                EXPECT_FALSE(here.face.Overlaps(other.mark))
                    << "at " << here.name << " the face covers the pin of " << other.name;
            }
    int named = 0;
    for (const Handle<SceneObject>& anchor : map->FindDescendant("AreaNames")->FindChild("Anchors")->Children()) {
        const std::vector<std::string> parts = GateMapNames::Split(anchor->Name());
        if (parts.size() < 2) continue;
        ++named;
        const Vec2 at(anchor->LocalPosition());
        const auto nearest =
            std::ranges::min_element(gates, {}, [&](const Gate& gate) { return glm::distance(gate.at, at); });
        EXPECT_EQ(nearest->area, GateMapNames::Number(parts[1], true))
            << anchor->Name() << " stands nearest " << nearest->name;
    }
    EXPECT_GE(named, 2);
}

}  // namespace
