// The gacha's detail pages: the banner, the featured outfits, items and characters on the stand, and the windows
// that they open.
#include <gmock/gmock.h>

#include <algorithm>

#include "engine/render/mesh_renderer.h"
#include "engine/render/screenshot.h"
#include "engine/scene/resources.h"
#include "engine/widgets/label.h"
#include "engine/widgets/ui_rect.h"
#include "game/assets/master/master_item.h"
#include "game/core/state/game_state_manager.h"
#include "game/equipment/equip_skill_list.h"
#include "game/shop/gacha/gacha_model.h"
#include "game/shop/gacha/shop_gacha_equip_info.h"
#include "game/shop/gacha/shop_gacha_list.h"
#include "game/shop/shop_home_manager.h"
#include "game/shop/shop_manager.h"
#include "game/shop/shop_model.h"
#include "support/boxes.h"
#include "support/sandbox_home_fixture.h"

namespace {

using namespace UiDriver;
using testing::ElementsAre;
using Kind = ShopGachaDetail::EKind;

constexpr const char* kShow = "home/shop/gacha/Show";

class GachaDetail : public SandboxHomeTest {
protected:
    void OpenGacha() {
        m_home->Init(ShopMenuBase::EKind::eGACHA, nullptr, false);
        Wait("錬金術師の装備ガチャ");
        StepSeconds(1);
    }
    static Handle<ShopGachaDetail> Detail() { return SceneObject::FindAll<ShopGachaDetail>().At(0); }
    static Handle<ShopModel> Stand() { return SceneObject::FindAll<ShopModel>().At(0); }
    // A label by its path below the first object of its first name.
    static std::string Text(std::string_view path) {
        const size_t slash = path.find('/');
        const Handle<SceneObject> top = SceneObject::Find(path.substr(0, slash));
        const Handle<SceneObject> label =
            slash == std::string_view::npos ? top : top->FindChild(path.substr(slash + 1));
        return label->Get<Label>()->text;
    }
    // Below the page marks, where nothing of a page covers the page area.
    static void TurnPage() {
        Tap("216,120");
        StepSeconds(1);
    }
    static std::vector<Kind> Kinds() {
        std::vector<Kind> kinds;
        for (const auto& page : Detail()->Pages()) kinds.push_back(page.kind);
        return kinds;
    }

    Handle<ShopHomeManager> m_home = Resources::Instantiate<ShopHomeManager>("UI/UI_Shop/UI_ShopHome_Root");
};

TEST_F(GachaDetail, PagesRunFromTheBannerThroughOutfitsItemsAndCharactersBothWays) {
    OpenGacha();
    Tap("仲間とめぐるステップアップガチャ");
    StepSeconds(1);
    EXPECT_THAT(Kinds(), ElementsAre(Kind::eBANNER, Kind::eCOODINATE, Kind::eITEM, Kind::eITEM, Kind::eITEM,
                                     Kind::eITEM, Kind::eCHARA, Kind::eCHARA));
    EXPECT_EQ(Detail()->Page(), 0);
    EXPECT_TRUE(IsShown("Info/Banner/Picture"));

    TurnPage();
    EXPECT_EQ(Detail()->Page(), 1);
    EXPECT_TRUE(IsShown("Pieces"));
    EXPECT_FALSE(IsShown("EquipInfo"));
    // The outfit's pieces, weapon first, each as the pickups hold it.
    EXPECT_THAT(Detail()->Pages()[1].coordinate->WR, 20040001);
    EXPECT_EQ(SceneObject::Find("Pieces")->FindDescendant("000")->Get<ShopGachaCoordinateItem>()->Info()->DF, 20040001);
    EXPECT_EQ(SceneObject::Find("Pieces")->FindDescendant("001")->Get<ShopGachaCoordinateItem>()->Info()->QTY, 95);
    // Side by side, each card whole.
    const auto card = [](const char* row) {
        return BoxOf(*SceneObject::Find("Pieces")->FindDescendant(row)->FindDescendant("Touch")->Get<UiRect>());
    };
    EXPECT_FALSE(card("000").Overlaps(card("001")));
    // A piece tapped is shown in the item window.
    Tap(SceneObject::Find("Pieces")->FindDescendant("000")->FindDescendant("Touch")->Path());
    WaitReads("EquipmentCard", "若枝の弓");
    Tap("EquipmentCard/Close");
    Gone("EquipmentCard");

    // A swipe to the right from the banner goes round to the last character, and the pages go on backwards.
    for (int i = 0; i < 7; ++i) TurnPage();
    EXPECT_EQ(Detail()->Page(), 0);
    Drag("216,120", {140, 0});
    StepSeconds(1);
    EXPECT_EQ(Detail()->Page(), 7);
    EXPECT_EQ(Text("EquipInfo/Chara/Name"), "ミルカ");
    EXPECT_EQ(Text("EquipInfo/Caution"),
              "Lv" + std::to_string(GameStateManager::Instance()->iLEVEL_CAP) + "(MAX)の性能です");
    EXPECT_TRUE(IsShown("EquipInfo/Chara/Note"));
    EXPECT_TRUE(StepUntil([] { return Stand()->Mannequin() && Stand()->Mannequin()->IsLoaded(); }));
    EXPECT_EQ(Stand()->Mannequin()->GetMakeCharaData()->charaId, 5);
    StepSeconds(17);
    EXPECT_EQ(Detail()->Page(), 0) << "a page stays eighteen seconds";
}

// A weapon alone on the stand stands about as tall as the stand, not as a thin stick at its middle, and keeps clear of
// the page marks above it and of the prices below the page: the bow of the step-up's page and the mace of the first
// pull, the shortest that a page shows.
TEST_F(GachaDetail, AWeaponOnTheStandStandsAboutAsTallAsTheStand) {
    constexpr int kBow = 20040001;
    constexpr int kMace = 20090001;
    OpenGacha();
    Tap("仲間とめぐるステップアップガチャ");
    StepSeconds(1);
    for (int i = 0; i < 4; ++i) TurnPage();
    ASSERT_EQ(Detail()->Pages()[4].item->DF, kBow);
    const std::array<Vec3, 4> corners = Stand()->Object()->Get<UiRect>()->WorldCorners();
    const float standBottom = std::min({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
    const float standTop = std::max({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
    const float marks = SceneObject::Find("PageMarks")->Position().y;
    for (const int df : {kBow, kMace}) {
        if (df == kMace) Stand()->Init(MasterData::Item->Load(df));
        ASSERT_TRUE(StepUntil([] { return static_cast<bool>(Stand()->EquipModel()); })) << df;
        StepSeconds(1);
        Bounds drawn;
        for (const Handle<MeshRenderer>& part : Stand()->EquipModel()->GetAllInChildren<MeshRenderer>())
            drawn.Encapsulate(part->WorldBounds());
        EXPECT_GE(drawn.Size().y, 0.8f * (standTop - standBottom)) << df;
        EXPECT_LT(drawn.max.y, marks) << df;
        EXPECT_GT(drawn.min.y, standBottom - 0.3f * (standTop - standBottom)) << df;
    }
}

TEST_F(GachaDetail, AnItemPageShowsTheBestQualityAndItsLineupHoldsThePages) {
    OpenGacha();
    Tap("仲間とめぐるステップアップガチャ");
    StepSeconds(1);
    for (int i = 0; i < 4; ++i) TurnPage();
    // The bow, whatever quality the pickup gives it, at quality 100.
    ASSERT_EQ(Detail()->Pages()[4].item->DF, 20040001);
    EXPECT_EQ(Text("EquipInfo/Item/Name"), "若枝の弓");
    EXPECT_EQ(Text("EquipInfo/Caution"), ShopGachaEquipInfo::kItemCaution);
    EXPECT_TRUE(StepUntil([] { return static_cast<bool>(Stand()->EquipModel()); }));

    Tap("EquipInfo/Item/Lineup");
    Wait("対象装備の内容物");
    EXPECT_FALSE(ShopManager::s_bUpdateLineup);
    // Its recipe's materials, and the one trait it can come with.
    EXPECT_EQ(SceneObject::Find("LineupWindow")->FindDescendant("Materials")->Get<ShopLineupMaterial>()->UseCount(), 2);
    EXPECT_EQ(SceneObject::Find("LineupWindow")->FindDescendant("Traits")->Get<ShopLineupSkill>()->UseCount(), 1);
    StepSeconds(ShopGachaDetail::kPageSeconds + 2);
    EXPECT_EQ(Detail()->Page(), 4);
    Tap("LineupWindow/Frame/Close");
    EXPECT_FALSE(ShopManager::s_bUpdateLineup);
    Gone("対象装備の内容物");
    EXPECT_TRUE(ShopManager::s_bUpdateLineup);

    // A skill's magnifier describes the skill and holds the pages too, until the description is closed. The skills
    // lie below the status's view until the player scrolls down to them.
    const List<Handle<EquipSkillItem>> skills = SceneObject::Find("EquipInfo")->GetAllInChildren<EquipSkillItem>();
    ASSERT_FALSE(skills.empty());
    Drag("EquipInfo/Status", {0, 200});
    Tap(skills[0]->Object()->FindChild("Detail")->Path());
    Wait("Dialog_SkillDetails");
    StepSeconds(ShopGachaDetail::kPageSeconds + 2);
    EXPECT_EQ(Detail()->Page(), 4);
    Tap("Close");
    StepSeconds(1);
    EXPECT_TRUE(ShopManager::s_bUpdateLineup);
    StepSeconds(ShopGachaDetail::kPageSeconds);
    EXPECT_NE(Detail()->Page(), 4) << "the pages go on";
}

// A gacha's end is written with its year, as an event's is, where it read 12/31 23:59まで for an end years away.
TEST_F(GachaDetail, AGachasEndNamesItsYear) {
    OpenGacha();
    EXPECT_EQ(Text("Info/Period"), "2030年12月31日 23:59まで");
    EXPECT_EQ(ShopGachaDetail::EndText("2020-01-02 03:04:05"), "") << "over";
}

// An item page's status shows its heading and its first two rows whole before the player scrolls, above the first
// price button and its tag, where the view ended across the second row.
TEST_F(GachaDetail, AnItemPagesStatusShowsTwoWholeRowsAboveThePrices) {
    OpenGacha();
    Tap("仲間とめぐるステップアップガチャ");
    StepSeconds(1);
    for (int i = 0; i < 4; ++i) TurnPage();
    ASSERT_EQ(Detail()->Pages()[4].item->DF, 20040001);
    const Handle<SceneObject> status = SceneObject::Find("EquipInfo")->FindChild("Status");
    // A row that ends where the view ends is whole; its corners are read back a little off.
    constexpr float kSlack = 0.001f;
    const Box view = BoxOf(*status->FindChild("View")->Get<UiRect>());
    const Box roomy{view.min - Vec2(kSlack), view.max + Vec2(kSlack)};
    std::vector<Handle<SceneObject>> rows{status->FindDescendant("Heading")};
    for (const char* list : {"Stats", "Elements"}) {
        const Handle<SceneObject> first = status->FindDescendant(list)->FindChild("Rows")->Children().At(0);
        ASSERT_TRUE(first && first->IsActive()) << list;
        rows.push_back(first);
    }
    for (const Handle<SceneObject>& row : rows)
        EXPECT_TRUE(roomy.Contains(BoxOf(*row->Get<UiRect>()))) << row->Path() << " is cut by the status's view";
    const Handle<SceneObject> price = SceneObject::Find("Prices")->FindChild("000");
    ASSERT_TRUE(price->FindChild("Limit")->IsActive()) << "a step's tag";
    for (const Handle<SceneObject>& part : {price, price->FindChild("Limit")})
        EXPECT_FALSE(view.Overlaps(BoxOf(*part->Get<UiRect>()))) << part->Path() << " lies under the status's view";
}

TEST_F(GachaDetail, ACharacterNoteNamesTheLevelCapAndAMissingPieceShowsAtNinety) {
    ShopGachaShowResponse reply;
    reply.ERR = 0;
    reply.API = MakeRef<ShopGachaShow>();
    reply.API->PKU = MakeRef<ShopGachaShow::PickupInfo>();
    reply.API->PKU->CRD = {
        MakeRef(ShopGachaShow::Coordinate{.GEN = 1, .HD = 30010001, .BD = 30020001, .WL = 20120001})};
    reply.API->PKU->ITM = {MakeRef(ShopGachaShow::Item{.DF = 30010001, .QTY = 70, .TRT = {0, 2001}, .LV = 10})};
    reply.API->PKU->CHR = {MakeRef(ShopGachaShow::Chara{3})};
    m_proxy.Spoil(kShow, FaultProxy::Answer(MessagePack::Encode(reply)));
    OpenGacha();
    TurnPage();
    // Shield, helm, body: the body is not among the pickups.
    const Handle<SceneObject> pieces = SceneObject::Find("Pieces");
    std::vector<std::pair<int, int>> shown;
    for (const char* row : {"000", "001", "002"}) {
        const Ref<ShopGachaShow::Item> item = pieces->FindDescendant(row)->Get<ShopGachaCoordinateItem>()->Info();
        shown.emplace_back(item->DF, item->QTY);
    }
    EXPECT_THAT(shown,
                ElementsAre(std::pair{20120001, ShopGachaCoordinateItem::kUnknownQuality}, std::pair{30010001, 70},
                            std::pair{30020001, ShopGachaCoordinateItem::kUnknownQuality}));

    TurnPage();
    Tap("EquipInfo/Item/Lineup");
    Wait("対象装備の内容物");
    // A trait id below 1 is no trait.
    EXPECT_EQ(SceneObject::Find("LineupWindow")->FindDescendant("Traits")->Get<ShopLineupSkill>()->UseCount(), 1);
    Tap("LineupWindow/Frame/Close");
    Gone("対象装備の内容物");

    TurnPage();
    Tap("EquipInfo/Chara/Note");
    Wait("CharaNote/Frame");
    const std::string cap = std::to_string(GameStateManager::Instance()->iLEVEL_CAP);
    EXPECT_THAT(Text("CharaNote/Frame/Text"), testing::HasSubstr("レベル" + cap + "まで"));
    EXPECT_THAT(Text("CharaNote/Frame/Text"), testing::Not(testing::HasSubstr(ShopGachaCharaInfoWindow::kMaxLevel)));
}

}  // namespace

// What the stand shows in full is seen in its own colours, not in the shade that its light leaves on the side away
// from it: the first outfit's staff and hat on the mannequin, and the first pull's mace alone. A piece's pixels are
// those that change when it is hidden; their mean brightness is held against that of the colours it is made of.
TEST_F(GachaDetail, TheStandShowsItsPiecesInTheirOwnColours) {
    using PartKind = Game_Chara_Base::eModelKind;
    const auto brightness = [](const Pixel& p) { return (p.r + p.g + p.b) / 3.0f; };
    const auto shownOverOwn = [&](const Handle<SceneObject>& piece) {
        float own = 0;
        int colours = 0;
        for (const Handle<MeshRenderer>& part : piece->GetAllInChildren<MeshRenderer>(Inactive::Include))
            for (const MeshPart& shape : part->mesh->parts) {
                own += brightness(Pixel::Premultiplied(shape.color));
                ++colours;
            }
        const Bitmap shown = Screenshot::Take();
        piece->SetActive(false);
        const Bitmap hidden = Screenshot::Take();
        piece->SetActive(true);
        float sum = 0;
        int pixels = 0;
        for (size_t i = 0; i < shown.pixels.size(); ++i) {
            if (std::abs(brightness(shown.pixels[i]) - brightness(hidden.pixels[i])) < 8) continue;
            sum += brightness(shown.pixels[i]);
            ++pixels;
        }
        EXPECT_GT(pixels, 30) << piece->Name() << " is not in view";
        return pixels && colours ? (sum / pixels) / (own / colours) : 0;
    };

    OpenGacha();
    TurnPage();
    ASSERT_EQ(Detail()->Page(), 1);
    ASSERT_TRUE(StepUntil([] { return Stand()->Mannequin() && Stand()->Mannequin()->IsLoaded(); }));
    StepSeconds(1);
    for (const PartKind kind : {PartKind::eWEAPON, PartKind::eHELM}) {
        const Handle<SceneObject> piece = Stand()->Mannequin()->GetPartsObject(kind);
        ASSERT_TRUE(piece) << static_cast<int>(kind);
        EXPECT_GT(shownOverOwn(piece), 0.8f) << piece->Name() << " is shown in its shade";
    }

    Stand()->Init(MasterData::Item->Load(20090001));
    ASSERT_TRUE(StepUntil([] { return static_cast<bool>(Stand()->EquipModel()); }));
    StepSeconds(1);
    EXPECT_GT(shownOverOwn(Stand()->EquipModel()), 0.8f) << "the mace is shown in its shade";
}
