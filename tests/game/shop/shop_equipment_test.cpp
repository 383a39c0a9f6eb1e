// The item shop's equipment tab and the stand on which the shop and the gacha show equipment and characters.
#include <gmock/gmock.h>

#include "engine/base/copy.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/scene/resources.h"
#include "engine/widgets/label.h"
#include "engine/widgets/ui_rect.h"
#include "game/assets/master/master_item.h"
#include "game/core/rules/lookup.h"
#include "game/core/state/game_state_manager.h"
#include "game/equipment/equip_skill_list.h"
#include "game/items/detail/item_detail_window.h"
#include "game/net/schema/party.h"
#include "game/shop/gacha/gacha_model.h"
#include "game/shop/shop_com_equip.h"
#include "game/shop/shop_home_manager.h"
#include "game/shop/shop_manager.h"
#include "game/shop/shop_menu_com.h"
#include "game/shop/shop_model.h"
#include "support/content_ui_fixture.h"
#include "support/sandbox_home_fixture.h"
#include "support/sounds_heard.h"

namespace {

using namespace UiDriver;
using testing::ElementsAre;
using testing::FloatNear;
using testing::HasSubstr;
using testing::Not;
using Kind = Game_Chara_Base::eModelKind;
using Coordinate = ShopGachaShow::Coordinate;

constexpr const char* kShow = "home/shop/com/Show";
constexpr const char* kInfo = "home/shop/com/Info";
constexpr int kSword = 20010001, kLance = 20030001, kShield = 20120001, kHat = 30010001, kCoat = 30020001;
constexpr int kGlasses = 40010001, kBasket = 40020001, kRing = 40030001;

// Whether every material of the part, less the parts that hang on it, carries that shader.
bool DrawnWith(Handle<GachaModel> model, Kind kind, std::string_view shader) {
    const Handle<SceneObject> part = model->GetPartsObject(kind);
    if (!part) return false;
    const auto elsewhere = [&](const Handle<Renderer>& renderer) {
        for (int k = 0; k < Game_Chara_Base::kPartCount; ++k) {
            const Handle<SceneObject> other = model->GetPartsObject(static_cast<Kind>(k));
            if (other && other != part && other->IsWithin(part) && renderer->Object()->IsWithin(other)) return true;
        }
        return false;
    };
    bool any = false;
    for (const Handle<Renderer>& renderer : part->GetAllInChildren<Renderer>(Inactive::Include)) {
        if (elsewhere(renderer)) continue;
        for (const Ref<Material>& material : renderer->OwnMaterials()) {
            if (material->shader != shader) return false;
            any = true;
        }
    }
    return any;
}

// --- The stand's rules

class ShopMannequin : public ContentUiTest {
protected:
    ShopMannequin() {
        auto party = MakeRef<PartyInfo>();
        party->MMB.Add(MakeRef(PartyMember{.DF = 1, .GEN = static_cast<int>(eRaceKind::Human_Female)}));
        GameStateManager::Instance()->sParty = party;
    }
    Handle<GachaModel> LoadedMannequin() {
        EXPECT_TRUE(StepUntil([this] { return m_stand->Mannequin() && m_stand->Mannequin()->IsLoaded(); }));
        Step(2);
        return m_stand->Mannequin();
    }
    static Ref<MasterItem> Item(int df) { return FindRow(MasterData::Item, df); }

    Handle<ShopModel> m_stand = Resources::Instantiate<ShopModel>("UI/UI_Shop/ShopModel", m_systemUi);
};

TEST_F(ShopMannequin, ACoordinateDressesTheMannequinOfItsGenderAndFeaturesOnlyItsPieces) {
    const Ref<MakeCharaData> weaponOnly = m_stand->ConvertFromCoordinate(Coordinate{.GEN = 1, .WR = kLance});
    EXPECT_EQ(weaponOnly->weaponQuality, EQuality::eS);
    EXPECT_EQ(weaponOnly->weaponKind, EWeaponKind::eLANCE);
    EXPECT_EQ(weaponOnly->bodyId, 1);
    EXPECT_EQ(weaponOnly->hairId, 2);
    // A piece on the wrong slot is left off.
    const Ref<MakeCharaData> misplaced = m_stand->ConvertFromCoordinate(Coordinate{.GEN = 2, .HD = kCoat, .BD = kCoat});
    EXPECT_EQ(misplaced->helmId, 0);
    EXPECT_EQ(misplaced->bodyId, Item(kCoat)->MDL);
    EXPECT_EQ(misplaced->hairId, 1);

    m_stand->Init(Coordinate{.GEN = 1, .WR = kSword});
    const Handle<GachaModel> model = LoadedMannequin();
    EXPECT_FALSE(DrawnWith(model, Kind::eWEAPON, GachaModel::kSilhouetteShader));
    EXPECT_TRUE(DrawnWith(model, Kind::eBODY, GachaModel::kSilhouetteShader));
    EXPECT_TRUE(DrawnWith(model, Kind::eHEAD, GachaModel::kSilhouetteShader));
    // The head is a silhouette of its own shape: the quad its face is drawn on stays clear, and shows no face.
    for (const Handle<Renderer>& renderer : model->GetPartsObject(Kind::eHEAD)->GetAllInChildren<Renderer>())
        for (const Ref<Material>& material : renderer->OwnMaterials()) {
            EXPECT_FALSE(material->GetTexture(Material::kEyeTexture)) << material->name;
            EXPECT_FALSE(material->GetTexture(Material::kMouthTexture)) << material->name;
            if (std::string_view(material->name).starts_with("face"))
                EXPECT_EQ(material->color.a, 0) << "a dark square over the face";
        }
    // Parts hang where they belong again, at their node's origin.
    EXPECT_NE(model->GetPartsObject(Kind::eWEAPON)->Parent(), model->Object());
    EXPECT_EQ(model->GetPartsObject(Kind::eHAIR)->LocalPosition(), Vec3(0));
    EXPECT_EQ(model->Object()->Layer(), m_stand->Object()->FindDescendant("Model")->Layer());
    // It grows in to full size, and turns once the wait is over.
    StepSeconds(1);
    EXPECT_EQ(model->Object()->LocalScale(), Vec3(1));
    StepSeconds(ShopModel::kTurnWaitSeconds + 0.5f);
    EXPECT_GT(m_stand->Angle(), 0);
}

// A piece alone stands on the stand's floor, where a character's feet are, wherever the hand holds it: a sword held at
// its grip, a bow about its middle. One too tall for the space above the floor reaches below it, and every piece stays
// within the stand.
TEST_F(ShopMannequin, APieceAloneStandsOnTheFloorOfTheStand) {
    const std::array<Vec3, 4> corners = m_stand->Object()->Get<UiRect>()->WorldCorners();
    const float bottom = std::min({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
    const float top = std::max({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
    const float floor = m_stand->Object()->FindChild("Turn")->FindChild("Model")->Position().y;
    const float near = 0.01f * (top - bottom);
    for (const int df : {kSword, 20040001, 20090001, kLance}) {
        m_stand->Init(MasterData::Item->Load(df));
        ASSERT_TRUE(StepUntil([this] { return static_cast<bool>(m_stand->EquipModel()); })) << df;
        StepSeconds(1);
        Bounds drawn;
        for (const Handle<MeshRenderer>& part : m_stand->EquipModel()->GetAllInChildren<MeshRenderer>())
            drawn.Encapsulate(part->WorldBounds());
        if (df == kSword || drawn.Size().y <= top - floor)
            EXPECT_NEAR(drawn.min.y, floor, near) << df;
        else
            EXPECT_NEAR(drawn.max.y, top, near) << df;
        EXPECT_GE(drawn.min.y, bottom) << df;
        EXPECT_LE(drawn.max.y, top) << df;
    }
}

// A piece grows in, each frame half the way that is left to its full size, which is smaller for a long weapon.
TEST_F(ShopMannequin, APieceGrowsInHalfTheWayLeftEachFrame) {
    for (const auto& [df, full] : {std::pair{kSword, 1.0f}, std::pair{kLance, 0.82f}}) {
        m_stand->Init(MasterData::Item->Load(df));
        ASSERT_TRUE(StepUntil([this] { return static_cast<bool>(m_stand->EquipModel()); })) << df;
        std::vector<float> sizes;
        for (int frame = 0; frame < 3; ++frame, Step()) sizes.push_back(m_stand->EquipModel()->LocalScale().x / full);
        EXPECT_THAT(sizes, ElementsAre(FloatNear(0.5f, 1e-4f), FloatNear(0.75f, 1e-4f), FloatNear(0.875f, 1e-4f)))
            << df;
        StepSeconds(1);
        EXPECT_EQ(m_stand->EquipModel()->LocalScale(), Vec3(full)) << df;
    }
}

TEST_F(ShopMannequin, TheMannequinFacesTheWayOfItsStandAtEveryTurn) {
    const Handle<SceneObject> anchor = m_stand->Object()->FindDescendant("Model");
    const auto facesItsStand = [&](const Handle<GachaModel>& model) {
        const Vec3 body = model->GetModelRoot()->Forward(), stand = anchor->Forward();
        return glm::dot(body, stand) > 0.999f;
    };
    m_stand->Init(Coordinate{.GEN = 1, .WR = kSword});
    EXPECT_TRUE(facesItsStand(LoadedMannequin())) << "at a turn of 0";
    // A new showing made while the stand is turned away still faces the way the stand does.
    StepSeconds(ShopModel::kTurnWaitSeconds + 2);
    m_stand->InitRotation(70);
    m_stand->Init(Coordinate{.GEN = 2, .HD = kHat});
    const Handle<GachaModel> model = LoadedMannequin();
    EXPECT_TRUE(facesItsStand(model)) << "made while turned";
    m_stand->InitRotation(0);
    EXPECT_TRUE(facesItsStand(model)) << "turned back";
}

// A drag across the stand turns the mannequin with the finger, a degree for each unit, and holds it while the finger
// rests; the stand turns on by itself only once the finger has been off it for its longer wait.
TEST_F(ShopMannequin, ADragTurnsTheStandAndItWaitsBeforeTurningOnItsOwn) {
    m_stand->Init(Coordinate{.GEN = 1, .WR = kSword});
    LoadedMannequin();
    const Handle<SceneObject> turn = m_stand->Object()->FindChild("Turn");
    Drag(m_stand->Object()->Path(), {90, 0});
    EXPECT_NEAR(m_stand->Angle(), 90, 1);
    EXPECT_NEAR(turn->LocalEuler().y, 90, 1);
    Drag(m_stand->Object()->Path(), {-120, 0});
    EXPECT_NEAR(m_stand->Angle(), -30, 1);
    // Longer than the wait after a new model, shorter than the wait after a drag.
    StepSeconds(ShopModel::kTurnWaitSeconds + 0.5f);
    EXPECT_NEAR(m_stand->Angle(), -30, 1);
    StepSeconds(2);
    EXPECT_GT(m_stand->Angle(), -29);
}

TEST_F(ShopMannequin, OnePieceIsWornByAMannequinThatMayWearIt) {
    struct Case {
        int item;
        Kind featured;
    };
    for (const Case& c : {Case{kShield, Kind::eSHIELD}, Case{kHat, Kind::eHELM}, Case{kCoat, Kind::eBODY},
                          Case{kGlasses, Kind::eACC_FACE}}) {
        SCOPED_TRACE(c.item);
        m_stand->InitModel(Item(c.item), 50);
        const Handle<GachaModel> model = LoadedMannequin();
        EXPECT_EQ(model->GetMakeCharaData()->raceKind, eRaceKind::Human_Female);
        EXPECT_FALSE(DrawnWith(model, c.featured, GachaModel::kSilhouetteShader));
        EXPECT_TRUE(DrawnWith(model, Kind::eHEAD, GachaModel::kSilhouetteShader));
    }
    // A piece that the player's gender cannot wear is shown on the other.
    const Ref<MasterItem> menOnly = DeepCopy(Item(kCoat));
    menOnly->EQU_GND = {MakeRef(MasterItem::Equ_gnd{eRaceKind::Human_Female, 0}),
                        MakeRef(MasterItem::Equ_gnd{eRaceKind::Human_Male, 1})};
    m_stand->InitModel(menOnly, 50);
    EXPECT_EQ(LoadedMannequin()->GetMakeCharaData()->raceKind, eRaceKind::Human_Male);
    // A ring has no model: the mannequin is all silhouette.
    m_stand->InitModel(Item(kRing), 50);
    EXPECT_TRUE(DrawnWith(LoadedMannequin(), Kind::eBODY, GachaModel::kSilhouetteShader));
}

// Every part hangs again on its node of the body, at the node's origin, once the silhouette is drawn.
TEST_F(ShopMannequin, EveryPartHangsOnItsNodeAgain) {
    m_stand->InitModel(Item(kBasket), 50);
    const Handle<GachaModel> model = LoadedMannequin();
    const Handle<SceneObject> body = model->GetPartsObject(Kind::eBODY);
    ASSERT_TRUE(model->GetPartsObject(Kind::eACC_BACK));
    const std::pair<Kind, Handle<SceneObject>> nodes[] = {
        {Kind::eBODY, model->GetModelRoot()},
        {Kind::eHEAD, body->FindChild(Game_Chara_Base::kFacePath)},
        {Kind::eHAIR, body->FindChild(Game_Chara_Base::kFacePath)},
        {Kind::eHELM, body->FindChild(Game_Chara_Base::kFacePath)},
        {Kind::eACC_FACE, body->FindChild(Game_Chara_Base::kFacePath)},
        {Kind::eWEAPON, body->FindChild(Game_Chara_Base::kWeaponPath)},
        {Kind::eSHIELD, body->FindChild(Game_Chara_Base::kShieldPath)},
        {Kind::eRUCK, body->FindChild(Game_Chara_Base::kBackPath)},
        {Kind::eACC_BACK, body->FindChild(Game_Chara_Base::kBackPath)},
    };
    for (const auto& [kind, node] : nodes) {
        const Handle<SceneObject> part = model->GetPartsObject(kind);
        if (!part) continue;
        EXPECT_EQ(part->Parent(), node) << static_cast<int>(kind);
        EXPECT_EQ(part->LocalPosition(), Vec3(0)) << static_cast<int>(kind);
    }
}

TEST_F(ShopMannequin, AWeaponStandsAloneAndANewShowingReplacesOneStillLoading) {
    EXPECT_EQ(ShopModel::SingleModelPath(20, 2001, 12), "Game/Chara/Weapon/sword0012");
    EXPECT_EQ(ShopModel::SingleModelPath(21, 2012, 1), "Game/Chara/Shield/shield0001");
    EXPECT_EQ(ShopModel::SingleModelPath(31, 3001, 1), "Game/Chara/Helm/helm0001");
    EXPECT_EQ(ShopModel::SingleModelPath(32, 3002, 2), "Game/Chara/Body/body0002");
    EXPECT_EQ(ShopModel::SingleModelPath(40, 4002, 1), "Game/Chara/Accessory/acc_back0001");
    EXPECT_EQ(ShopModel::SingleModelPath(40, 4003, 1), "Game/Chara/Accessory/accessory0001");
    EXPECT_EQ(ShopModel::SingleModelPath(11, 1001, 1), "");

    m_stand->Init(Item(kLance));
    m_stand->Init(Item(kSword));
    EXPECT_TRUE(StepUntil([this] { return static_cast<bool>(m_stand->EquipModel()); }));
    StepSeconds(1);
    EXPECT_EQ(m_stand->EquipModel()->LocalScale(), Vec3(1));
    EXPECT_EQ(m_stand->Object()->FindDescendant("Equip")->ChildCount(), 1);
    EXPECT_FALSE(m_stand->Mannequin());

    m_stand->Init(Item(kLance));
    EXPECT_TRUE(StepUntil([this] { return static_cast<bool>(m_stand->EquipModel()); }));
    StepSeconds(1);
    EXPECT_EQ(m_stand->EquipModel()->LocalScale(), Vec3(ShopModel::kLongWeaponScale));

    m_stand->Dismiss();
    Step(2);
    EXPECT_FALSE(m_stand->Object()->IsActive());
    EXPECT_FALSE(m_stand->EquipModel());
    m_stand->Dismiss();
}

// --- The equipment tab

class ShopEquipment : public SandboxHomeTest {
protected:
    ShopEquipment() { ShopMenuCom::si_StartTab = static_cast<int>(EShopComKind::eEQUIP); }
    // The shop opens on its own tab again, as a new process finds it.
    ~ShopEquipment() override { ShopMenuCom::si_StartTab = ShopMenuCom::kDefaultTab; }
    void OpenShop(std::string_view firstRow = "さざなみの剣") {
        m_home->Init(ShopMenuBase::EKind::eSHOP, nullptr, false);
        Wait(firstRow);
        StepSeconds(1);
    }
    // The strip under the page marks, where the page area is not covered by the rows or the status.
    static constexpr const char* kPageStrip = "306,92";
    static void TurnPage() { Tap(kPageStrip); }
    static Handle<ShopComEquipDetail> Detail() { return SceneObject::FindAll<ShopComEquipDetail>().At(0); }
    static Handle<ShopModel> Stand() { return SceneObject::FindAll<ShopModel>().At(0); }
    // A product of the tab that gives these items.
    void Contents(List<int> items) {
        ShopComShowResponse reply;
        reply.ERR = 0;
        reply.API = MakeRef<ShopComDetail>();
        for (const int df : items) reply.API->ITM.Add(MakeRef(ShopComDetail::Item{.DF = df, .CNT = 1, .QTY = 60}));
        m_proxy.Spoil(kShow, FaultProxy::Answer(MessagePack::Encode(reply)));
    }

    Handle<ShopHomeManager> m_home = Resources::Instantiate<ShopHomeManager>("UI/UI_Shop/UI_ShopHome_Root");
};

TEST_F(ShopEquipment, EachPieceIsTriedOnTheStandPageByPage) {
    OpenShop();
    EXPECT_FALSE(IsShown("Products/List"));
    Tap("学院の制服");
    StepSeconds(1);
    // The lineup comes first, with the stand's model hidden.
    EXPECT_EQ(Detail()->Page(), 0);
    EXPECT_TRUE(IsShown("EquipDetail/Well/Lineup"));
    EXPECT_FALSE(Stand()->Object()->FindDescendant("Turn")->IsActive());

    TurnPage();
    Step(2);
    EXPECT_EQ(Detail()->Page(), 1);
    EXPECT_EQ(SceneObject::Find("EquipDetail")->FindDescendant("Name")->Get<Label>()->text, "学院の制服");
    EXPECT_TRUE(StepUntil([] { return Stand()->Mannequin() && Stand()->Mannequin()->IsLoaded(); }));
    Step(2);
    EXPECT_FALSE(DrawnWith(Stand()->Mannequin(), Kind::eBODY, GachaModel::kSilhouetteShader));
    EXPECT_TRUE(Stand()->Object()->FindDescendant("Turn")->IsActive());

    // Back to the lineup after 18 seconds, and a shown popup holds the pages.
    StepSeconds(18.5f);
    EXPECT_EQ(Detail()->Page(), 0);
    Tap("EquipDetail/Well/Lineup/View/Rows/000");
    Wait("UI_ItemDetails");
    StepSeconds(ShopComEquipDetail::kPageSeconds + 2);
    EXPECT_EQ(Detail()->Page(), 0);
    EXPECT_FALSE(ShopManager::s_bUpdateLineup);
    // Once the popup is closed, the pages go on.
    SceneObject::Find("UI_ItemDetails")->Get<ItemDetailWindow>()->Dismiss();
    Gone("UI_ItemDetails");
    Step(2);
    EXPECT_TRUE(ShopManager::s_bUpdateLineup);
    StepSeconds(ShopComEquipDetail::kPageSeconds + 1);
    EXPECT_EQ(Detail()->Page(), 1);
}

// A weapon stands alone on its page, drawn by the stand's camera: it and all its parts take the stand's layer.
TEST_F(ShopEquipment, AWeaponsPageShowsItOnTheStandsLayer) {
    OpenShop();
    Tap("さざなみの剣");
    StepSeconds(1);
    TurnPage();
    EXPECT_TRUE(StepUntil([] { return static_cast<bool>(Stand()->EquipModel()); }));
    Step(2);
    const int layer = Stand()->Object()->Layer();
    ASSERT_EQ(Stand()->Object()->FindDescendant("Equip")->Layer(), layer);
    std::vector<Handle<SceneObject>> parts{Stand()->EquipModel()};
    for (size_t i = 0; i < parts.size(); ++i) {
        EXPECT_EQ(parts[i]->Layer(), layer) << parts[i]->Path();
        for (int child = 0; child < parts[i]->ChildCount(); ++child) parts.push_back(parts[i]->Child(child));
    }
}

// A skill's magnifier on a piece's page describes the skill, and the pages wait while it shows.
TEST_F(ShopEquipment, ASkillsDescriptionHoldsThePagesUntilItCloses) {
    OpenShop();
    Tap("さざなみの剣");
    StepSeconds(1);
    TurnPage();
    Step(2);
    const int page = Detail()->Page();
    ASSERT_GT(page, 0);
    const List<Handle<EquipSkillItem>> skills = Detail()->GetAllInChildren<EquipSkillItem>();
    ASSERT_FALSE(skills.empty());
    // The skills lie below the status's view until the player scrolls down to them.
    Drag("EquipDetail/Info/Status", {0, 200});
    Tap(skills[0]->Object()->FindChild("Detail")->Path());
    Wait("Dialog_SkillDetails");
    StepSeconds(ShopComEquipDetail::kPageSeconds + 2);
    EXPECT_EQ(Detail()->Page(), page);
    Tap("Close");
    StepSeconds(1);
    EXPECT_TRUE(ShopManager::s_bUpdateLineup);
    StepSeconds(ShopComEquipDetail::kPageSeconds);
    EXPECT_NE(Detail()->Page(), page) << "the pages go on";
}

TEST_F(ShopEquipment, PagesTurnBothWaysAndKeepTheDirectionOfTheLastSwipe) {
    OpenShop();
    Contents({kSword, kShield});
    Tap("学院の盾");
    StepSeconds(1);
    ASSERT_EQ(Detail()->PageCount(), 3);
    std::vector<int> pages;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(HeardAfter([] { TurnPage(); }, 2).contains("system_001")) << "a touch turns the page with a sound";
        pages.push_back(Detail()->Page());
        // The stand's parts download behind the connecting indicator.
        StepSeconds(1);
    }
    EXPECT_THAT(pages, ElementsAre(1, 2, 0));
    EXPECT_TRUE(HeardAfter([] { Drag(kPageStrip, {120, 0}); }, 2).contains("system_001")) << "and a swipe";
    EXPECT_EQ(Detail()->Page(), 2);
    StepSeconds(17.5f);
    EXPECT_EQ(Detail()->Page(), 2) << "a page stays eighteen seconds";
    StepSeconds(1);
    EXPECT_EQ(Detail()->Page(), 1);
    Drag(kPageStrip, {-120, 0});
    Step(2);
    EXPECT_EQ(Detail()->Page(), 2);
}

// What a product gives: its currencies first, then its items, each in the order the server lists them.
TEST_F(ShopEquipment, TheLineupListsTheCurrenciesBeforeTheItems) {
    OpenShop();
    ShopComShowResponse reply;
    reply.ERR = 0;
    reply.API = MakeRef<ShopComDetail>();
    reply.API->ITM.Add(MakeRef(ShopComDetail::Item{.DF = kSword, .CNT = 1, .QTY = 60}));
    reply.API->WTH.Add(MakeRef(PresentWealthInfo{.DF = 2, .CNT = 500}));
    m_proxy.Spoil(kShow, FaultProxy::Answer(MessagePack::Encode(reply)));
    Tap("学院の盾");
    StepSeconds(1);
    const auto texts = [](std::string_view row) {
        std::string all;
        for (const Handle<Label>& label :
             SceneObject::Find("EquipDetail")->FindDescendant("Rows")->FindChild(row)->GetAllInChildren<Label>())
            all += std::string(label->text) + " ";
        return all;
    };
    EXPECT_THAT(texts("000"), HasSubstr("500")) << "the ether";
    EXPECT_THAT(texts("001"), Not(HasSubstr("500"))) << "the sword";
}

TEST_F(ShopEquipment, AProductWithoutEquipmentAndATabWithoutProductsShowWhatTheyHave) {
    OpenShop();
    Contents({});
    Tap("学院の盾");
    StepSeconds(ShopComEquipDetail::kPageSeconds + 1);
    EXPECT_EQ(Detail()->PageCount(), 1);
    EXPECT_FALSE(Stand()->Mannequin());
    EXPECT_FALSE(Stand()->EquipModel());
    Tap("Back");
    StepSeconds(1);

    ShopComInfoResponse reply;
    reply.ERR = 0;
    reply.API = MakeRef<ShopComInfoList>();
    reply.API->CTG.Add(MakeRef(ShopComInfo{.NO = static_cast<int>(EShopComKind::eEQUIP)}));
    m_proxy.Spoil(kInfo, FaultProxy::Answer(MessagePack::Encode(reply)));
    ShopMenuCom::si_StartTab = static_cast<int>(EShopComKind::eEQUIP);
    OpenShop("販売中の商品はありません。");
    EXPECT_TRUE(IsShown("EquipProducts/None"));
    EXPECT_EQ(Detail()->PageCount(), 0);
}

TEST(ShopEquipmentRows, SoldOutProductsFollowTheRestInTheOrderReceived) {
    const auto product = [](int df, bool buyable) {
        const auto limit = MakeRef(
            ShopComInfo::LimitTypeInfo{EShopLimitKind::eONCE, MakeRef(ShopComInfo::LimitInfo{1, buyable ? 0 : 1})});
        return MakeRef(ShopComInfo::Data{.DF = df, .SELL = {MakeRef(ShopComInfo::ShopSellInfo{.LMT = {limit}})}});
    };
    const auto ordered = ShopComListView::Ordered(
        {product(40, false), product(30, true), product(10, false), product(50, false), product(20, true)});
    EXPECT_THAT(ordered.Map([](const auto& p) { return p->DF; }), ElementsAre(20, 30, 40, 10, 50));
}

}  // namespace
