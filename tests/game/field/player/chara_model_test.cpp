// Character models assembled from the sandbox's bundles.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/animation/animator.h"
#include "engine/base/files.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/screenshot.h"
#include "game/assets/asset_bundle_manager.h"
#include "game/assets/master/master_chara.h"
#include "game/assets/master/master_data.h"
#include "game/core/util/chara_define.h"
#include "game/field/player/face_motion_data.h"
#include "game/field/player/game_chara_base.h"
#include "game/field/player/game_chara_facial_anime.h"
#include "game/field/player/game_chara_ma_npc.h"
#include "game/field/player/spring_bone.h"
#include "game/field/population/game_gimmick_npc_base.h"
#include "game/net/schema/response.h"
#include "support/content_ui_fixture.h"
#include "support/records.h"

namespace {

using Kind = Game_Chara_Base::eModelKind;

class CharaModel : public ContentUiTest {
protected:
    CharaModel() { m_chara = Spawn("{name: Chara, Game_Chara_Base: {}}")->Get<Game_Chara_Base>(); }

    // The young woman with a sword and a buckler.
    static Ref<MakeCharaData> Look() {
        const auto mk = MakeRef<MakeCharaData>();
        mk->raceKind = eRaceKind::Human_Female;
        mk->charaId = 2;
        mk->headId = 2;
        mk->bodyId = 0;
        mk->eyeId = 1;
        mk->eyeColor = 2;
        mk->skinColor = 1;
        mk->hairId = 2;
        mk->hairColor = 3;
        mk->weaponKind = EWeaponKind::eSWORD;
        mk->weaponId = 1;
        mk->shieldId = 1;
        return mk;
    }

    void Build(const Ref<MakeCharaData>& mk) {
        m_chara->MakeCharaObject(mk, true, false, eAnimator::EnumMax);
        ASSERT_TRUE(StepUntil([this] { return m_chara->IsLoaded() && !m_chara->IsLoadReserve(); }));
    }
    Handle<SceneObject> PartNode(Kind kind) const {
        const Handle<SceneObject> part = m_chara->GetPartsObject(kind);
        return part ? part->Parent() : nullptr;
    }
    Handle<SceneObject> BodyNode(std::string_view path) const {
        return m_chara->GetPartsObject(Kind::eBODY)->FindChild(path);
    }

    Handle<Game_Chara_Base> m_chara;
};

TEST_F(CharaModel, PartsHangOnTheNodesOfTheBodyAndOnlyChangedPartsAreRebuilt) {
    EXPECT_FALSE(m_chara->IsLoaded());
    m_chara->MakeCharaObject(Look(), true, false, eAnimator::EnumMax);
    EXPECT_TRUE(m_chara->IsLoadReserve());
    EXPECT_FALSE(m_chara->GetModelRoot()->IsActive());
    ASSERT_TRUE(StepUntil([this] { return m_chara->IsLoaded(); }));
    EXPECT_TRUE(m_chara->GetModelRoot()->IsActive());

    EXPECT_EQ(PartNode(Kind::eHEAD), BodyNode(Game_Chara_Base::kFacePath));
    EXPECT_EQ(PartNode(Kind::eHAIR), BodyNode(Game_Chara_Base::kFacePath));
    EXPECT_EQ(PartNode(Kind::eWEAPON), BodyNode(Game_Chara_Base::kWeaponPath));
    EXPECT_EQ(PartNode(Kind::eSHIELD), BodyNode(Game_Chara_Base::kShieldPath));
    EXPECT_EQ(m_chara->GetPartsObject(Kind::eBODY)->Parent(), m_chara->GetModelRoot());
    EXPECT_TRUE(m_chara->GetFacialAnime());
    EXPECT_TRUE(m_chara->GetAnimator());
    EXPECT_TRUE(m_chara->GetShadowObject());
    // The face and the hair carry the player's choices.
    const Ref<Material> face =
        m_chara->GetPartsObject(Kind::eHEAD)->FindChild("Face")->Get<MeshRenderer>()->SharedMaterial();
    EXPECT_TRUE(face->GetTexture(Material::kEyeTexture));
    EXPECT_TRUE(face->GetTexture(Material::kMouthTexture));
    EXPECT_TRUE(m_chara->GetPartsObject(Kind::eHAIR)->GetInChildren<MeshRenderer>()->SharedMaterial()->texture);

    const Handle<SceneObject> head = m_chara->GetPartsObject(Kind::eHEAD);
    const Handle<SceneObject> body = m_chara->GetPartsObject(Kind::eBODY);
    const Handle<SceneObject> sword = m_chara->GetPartsObject(Kind::eWEAPON);
    const Ref<MakeCharaData> mace = Look();
    mace->weaponKind = EWeaponKind::eMACE;
    Build(mace);
    EXPECT_EQ(m_chara->GetPartsObject(Kind::eHEAD), head);
    EXPECT_EQ(m_chara->GetPartsObject(Kind::eBODY), body);
    EXPECT_FALSE(sword);
    EXPECT_TRUE(m_chara->GetPartsObject(Kind::eWEAPON));

    // Another skin colour re-textures the body that stands.
    const Ref<Texture> skin = body->FindChild(Game_Chara_Base::kSpinePath)
                                  ->FindChild("B_Neck")
                                  ->Get<MeshRenderer>()
                                  ->SharedMaterial()
                                  ->texture;
    const Ref<MakeCharaData> darker = mace->Clone();
    darker->skinColor = 3;
    Build(darker);
    EXPECT_EQ(m_chara->GetPartsObject(Kind::eBODY), body);
    EXPECT_NE(body->FindChild(Game_Chara_Base::kSpinePath)
                  ->FindChild("B_Neck")
                  ->Get<MeshRenderer>()
                  ->SharedMaterial()
                  ->texture,
              skin);

    // A description whose bundles are all at hand builds inside the call.
    const Ref<MakeCharaData> again = Look();
    m_chara->MakeCharaObject(again, true, false, eAnimator::EnumMax);
    EXPECT_TRUE(m_chara->IsLoaded());
    EXPECT_EQ(m_chara->GetMakeCharaData()->weaponKind, EWeaponKind::eSWORD);
}

TEST_F(CharaModel, ASecondRequestWhileARebuildLoadsStillChangesWhatDiffersFromTheShownModel) {
    Build(Look());
    const Ref<MakeCharaData> bow = Look();
    bow->weaponKind = EWeaponKind::eBOW;
    m_chara->MakeCharaObject(bow, true, false, eAnimator::EnumMax);
    ASSERT_FALSE(m_chara->IsLoaded());
    const Ref<MakeCharaData> bowAndHat = bow->Clone();
    bowAndHat->helmId = 1;
    m_chara->MakeCharaObject(bowAndHat, true, false, eAnimator::EnumMax);
    // Until the build, the description is that of the model on show.
    EXPECT_EQ(m_chara->GetMakeCharaData()->weaponKind, EWeaponKind::eSWORD);
    ASSERT_TRUE(StepUntil([this] { return m_chara->IsLoaded(); }));
    // The bow is held in the left hand, and the half helm takes the hair's short form.
    EXPECT_EQ(PartNode(Kind::eWEAPON), BodyNode(Game_Chara_Base::kShieldPath));
    EXPECT_TRUE(m_chara->GetPartsObject(Kind::eHELM));
    EXPECT_EQ(m_chara->GetMakeCharaData()->helmId, 1);

    // A new body keeps the bow in the left hand.
    const Ref<MakeCharaData> armour = bowAndHat->Clone();
    armour->bodyId = 2;
    Build(armour);
    EXPECT_EQ(PartNode(Kind::eWEAPON), BodyNode(Game_Chara_Base::kShieldPath));
    EXPECT_EQ(PartNode(Kind::eHELM), BodyNode(Game_Chara_Base::kFacePath));
}

TEST_F(CharaModel, TwoBladesGiveWayToOneWeaponAndItsShield) {
    const Ref<MakeCharaData> dual = Look();
    dual->weaponKind = EWeaponKind::eDUAL;
    dual->shieldId = 0;
    Build(dual);
    const Handle<SceneObject> second = m_chara->GetPartsObject(Kind::eSHIELD);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Parent(), BodyNode(Game_Chara_Base::kShieldPath));
    EXPECT_EQ(PartNode(Kind::eWEAPON), BodyNode(Game_Chara_Base::kWeaponPath));

    // The same shield id, none, yet the left hand's blade must go with the pair.
    const Ref<MakeCharaData> sword = dual->Clone();
    sword->weaponKind = EWeaponKind::eSWORD;
    Build(sword);
    EXPECT_FALSE(second);
    EXPECT_FALSE(m_chara->GetPartsObject(Kind::eSHIELD));
    EXPECT_TRUE(m_chara->GetPartsObject(Kind::eWEAPON));
}

// The shield shows its face to whoever faces its bearer, as the battle's and the menus' cameras do, and a good part of
// it from the side: turned edge on to the front, it read as a thin stick by the hand.
TEST_F(CharaModel, AShieldShowsItsFaceToTheFront) {
    Build(Look());
    StepSeconds(0.5f);
    const Handle<SceneObject> shield = m_chara->GetPartsObject(Kind::eSHIELD);
    ASSERT_TRUE(shield);
    Vec3 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (const Handle<MeshRenderer>& part : shield->GetAllInChildren<MeshRenderer>()) {
        const Bounds bounds = part->WorldBounds();
        low = glm::min(low, bounds.min);
        high = glm::max(high, bounds.max);
    }
    // The model faces +z, its left hand on the -x side.
    const Vec3 size = high - low;
    ASSERT_GT(size.y, 0.2f);
    EXPECT_GT(size.x, size.y * 2 / 3) << "seen from the front";
    EXPECT_GT(size.z, size.y / 3) << "seen from the side";
}

TEST_F(CharaModel, AHelmThatCoversTheHeadHidesTheFaceAlsoWithoutHair) {
    const Ref<MakeCharaData> look = Look();
    look->charaId = 3;
    look->hairId = 0;
    Build(look);
    EXPECT_TRUE(m_chara->ExistFace());
    const Ref<MakeCharaData> covered = look->Clone();
    covered->helmId = 1;  // covers the whole head of character 3
    Build(covered);
    EXPECT_FALSE(m_chara->GetPartsObject(Kind::eHEAD));
    EXPECT_FALSE(m_chara->GetPartsObject(Kind::eHAIR));
    EXPECT_FALSE(m_chara->ExistFace());
    m_chara->SetFace(eFaceKind::Damage, 100);
    EXPECT_FALSE(m_chara->GetFacialAnime());
}

// A helm that sits on the head is moved to the height that its character gives the head it is worn on; one that takes
// another shape on the head, such as a half helm, stays where it hangs.
TEST_F(CharaModel, AHelmOnTheHeadSitsAtTheHeightItsCharacterGivesThatHead) {
    const Ref<MasterChara> row = MasterData::Chara->Load(2);
    ASSERT_TRUE(row && row->MDL);
    row->MDL->avHelmOffset.Add(MakeRef<CharaModelInfo::HelmOffset>(CharaModelInfo::HelmOffset{1, 0.3f}));
    row->MDL->avHelmOffset.Add(MakeRef<CharaModelInfo::HelmOffset>(CharaModelInfo::HelmOffset{2, 0.05f}));
    const Ref<HelmInfo> helm = MasterData::ModelInfo->Helm.Find([](const Ref<HelmInfo>& h) { return h->iID == 1; });
    ASSERT_TRUE(helm);
    const struct {
        EHelmKind kind;
        float z;
    } cases[] = {{EHelmKind::eNORMAL, 0.05f}, {EHelmKind::eHEAD, 0.05f}, {EHelmKind::eHALF, 0}};
    for (const auto& c : cases) {
        helm->eDefault = c.kind;
        const Ref<MakeCharaData> look = Look();
        look->helmId = 1;
        Build(look);
        ASSERT_TRUE(m_chara->GetPartsObject(Kind::eHELM)) << static_cast<int>(c.kind);
        EXPECT_EQ(m_chara->GetPartsObject(Kind::eHELM)->LocalPosition(), Vec3(0, 0, c.z)) << static_cast<int>(c.kind);
        Build(Look());
    }
}

TEST_F(CharaModel, TurnsTakeTheShortWayAndAnInactiveModelTurnsAtOnce) {
    Build(Look());
    m_chara->Object()->SetActive(false);
    m_chara->StartRotate(350, 1);
    EXPECT_NEAR(m_chara->GetRotationY(), 350, 0.01f);
    EXPECT_TRUE(m_chara->IsEndRotate());

    m_chara->Object()->SetActive(true);
    m_chara->StartRotate(10, 0.5f);
    float lowest = 1000;
    float highest = -1000;
    for (int i = 0; i < 30 && !m_chara->IsEndRotate(); ++i) {
        Step();
        lowest = std::min(lowest, m_chara->GetRotationY());
        highest = std::max(highest, m_chara->GetRotationY());
    }
    EXPECT_TRUE(m_chara->IsEndRotate());
    // Through 360, not back past 180.
    EXPECT_GE(lowest, -10.1f);
    EXPECT_LE(highest, 10.1f);
    EXPECT_NEAR(m_chara->GetRotationY(), 10, 0.01f);

    // And back the other way through 360, to end facing 350.
    m_chara->StartRotate(350, 0.5f);
    for (int i = 0; i < 30 && !m_chara->IsEndRotate(); ++i) Step();
    EXPECT_TRUE(m_chara->IsEndRotate());
    EXPECT_NEAR(std::fmod(m_chara->GetRotationY() + 360, 360.0f), 350, 0.01f);
}

TEST_F(CharaModel, TheFaceBlinksAndShowsPresetsForTheirFrames) {
    Build(Look());
    const Handle<Game_Chara_FacialAnime> face = m_chara->GetFacialAnime();
    ASSERT_TRUE(face);
    const Ref<Material> material = face->m_targetMaterial_Face;
    ASSERT_TRUE(material);
    // Within the longest open wait the eyes close, for a tenth of a second.
    bool closed = false;
    for (int i = 0; i < 120 && !closed; ++i) {
        Step();
        closed = material->GetFloat(Material::kEyeOffsetY) == 0.75f;
    }
    EXPECT_TRUE(closed);

    m_chara->SetFace("smile1", 60);
    Step();
    EXPECT_EQ(material->GetFloat(Material::kEyeOffsetY), 1);        // open eyes
    EXPECT_EQ(material->GetFloat(Material::kMouthOffsetY), 0.75f);  // open mouth
    StepSeconds(1.1f);
    EXPECT_FALSE(face->IsPlayingSequence());
    EXPECT_EQ(material->GetFloat(Material::kMouthOffsetY), 0);

    // A second model's shorter smile leaves this one's as long as it was asked for.
    const Handle<Game_Chara_Base> other = Spawn("{name: Other, Game_Chara_Base: {}}")->Get<Game_Chara_Base>();
    other->MakeCharaObject(Look(), true, false, eAnimator::EnumMax);
    ASSERT_TRUE(StepUntil([&] { return other->IsLoaded(); }));
    m_chara->SetFace("smile1", 600);
    other->SetFace("smile1", 6);
    StepSeconds(1);
    EXPECT_TRUE(face->IsPlayingSequence()) << "ten seconds of smile";
    EXPECT_FALSE(other->GetFacialAnime()->IsPlayingSequence());
}

// A face asked of a character whose model has not come yet is let be, and the model, once there, blinks as any.
TEST_F(CharaModel, AFaceAskedBeforeTheModelHasComeIsLetBe) {
    m_chara->SetFace(CharaMotion::eExpKind_Eye{}, CharaMotion::eExpKind_Mouth{}, 30, false);
    Build(Look());
    ASSERT_TRUE(m_chara->GetFacialAnime());
    EXPECT_FALSE(m_chara->GetFacialAnime()->IsPlayingSequence());
}

// The avatar's hair and clothes swing as it moves; an NPC that wears a party member's look stands without the swing.
TEST_F(CharaModel, AnNPCInAPartyMembersLookHasNoSwingingHairOrClothes) {
    Build(Look());
    EXPECT_TRUE(m_chara->Object()->GetInChildren<SpringManager>(Inactive::Include)) << "the check sees a swing";
    State().ModifyResponseData(Record<ResponseDataCommon>("{PTY: {MMB: [{DF: 2}]}}"));
    const Handle<SceneObject> object = Spawn("{name: Npc, Game_Chara_MA_NPC: {}}");
    const Handle<Game_Gimmick_NPCBase> npc = object->Add<Game_Gimmick_NPCBase>();
    npc->Init(eFieldNPC::Talk, nullptr, nullptr);
    npc->SetNPC(2, false, false);
    ASSERT_TRUE(StepUntil([&] { return npc->GetNPC()->IsLoaded() && !npc->GetNPC()->IsLoadReserve(); }));
    ASSERT_TRUE(npc->GetNPC()->GetPartsObject(Kind::eBODY));
    EXPECT_FALSE(object->GetInChildren<SpringManager>(Inactive::Include));
}

TEST_F(CharaModel, MotionsShowTheirPropsWhileTheirStatesRun) {
    const Ref<MakeCharaData> look = Look();
    look->weaponId = 0;
    look->shieldId = 0;
    Build(look);
    const Handle<Animator> animator = m_chara->GetAnimator();
    ASSERT_TRUE(animator);
    const Handle<SceneObject> hand = BodyNode(Game_Chara_Base::kWeaponPath);
    animator->SetInteger("PickUpKind", static_cast<int>(ePickUpToolKind::Pickaxe));
    animator->SetInteger("PickUpLook", 1);
    animator->SetTrigger("SP_PickUp");
    StepSeconds(0.5f);
    ASSERT_TRUE(animator->GetCurrentStateInfo().IsName("SP_PickUp"));
    EXPECT_TRUE(hand->FindChild("pick_up_tool02_001"));
    StepSeconds(0.6f);  // past the end of its window
    EXPECT_FALSE(hand->FindChild("pick_up_tool02_001"));

    animator->SetBool("IsAlchemy", true);
    StepSeconds(0.5f);
    EXPECT_TRUE(m_chara->IsMotionParts());
    EXPECT_TRUE(m_chara->GetModelRoot()->FindDescendant("caldron_rod"));
    animator->SetBool("IsAlchemy", false);
    StepSeconds(0.5f);
    EXPECT_FALSE(m_chara->IsMotionParts());
}

TEST_F(CharaModel, TheAvatarFromTheFront) {
    Spawn("{at: [0, 1.0, 2.8], rotate: [0, 180, 0], Camera: {fieldOfView: 40, background: '#c8d8e0'}}");
    const Ref<MakeCharaData> look = Look();
    look->helmId = 1;
    look->accId1 = 1;
    Build(look);
    m_chara->GetFacialAnime()->SetEnabled(false);
    Step();
    const Bitmap shot = Screenshot::Take();
    if (const char* folder = std::getenv("TEST_SHOTS"))
        EXPECT_FALSE(Files::Write(Files::Path(folder) / "avatar_front.png", shot.EncodePng()));
    // The model covers a good part of the middle of the picture.
    const Pixel background = shot.At(2, 2);
    int covered = 0;
    for (int y = shot.height / 4; y < shot.height * 3 / 4; ++y)
        for (int x = shot.width / 3; x < shot.width * 2 / 3; ++x) covered += shot.At(x, y) != background;
    EXPECT_GT(covered, shot.width * shot.height / 20);
}

// A new man and a new woman as enrolment makes them, in the same starting coat: seen from the front and from behind,
// their heads and shoulders differ by a good share, so that two players of either gender tell each other apart.
TEST_F(CharaModel, AManAndAWomanInTheStartingCoatLookApart) {
    Spawn("{at: [0, 1.0, 2.8], rotate: [0, 180, 0], Camera: {fieldOfView: 40, background: '#c8d8e0'}}");
    const auto enrolled = [](eRaceKind race, int hair) {
        const auto mk = MakeRef<MakeCharaData>();
        mk->raceKind = race;
        mk->charaId = mk->headId = static_cast<int>(race);
        mk->bodyId = 1;
        mk->eyeId = mk->skinColor = 1;
        mk->eyeColor = mk->hairColor = 2;
        mk->hairId = hair;
        return mk;
    };
    for (const bool behind : {false, true}) {
        SCOPED_TRACE(behind ? "from behind" : "from the front");
        m_chara->Object()->SetRotation(Math::FromEuler({0, behind ? 180.0f : 0.0f, 0}));
        std::vector<Bitmap> shots;
        for (const auto& [name, look] : {std::pair{"man", enrolled(eRaceKind::Human_Male, 2)},
                                         std::pair{"woman", enrolled(eRaceKind::Human_Female, 1)}}) {
            Build(look);
            m_chara->GetFacialAnime()->SetEnabled(false);
            Step();
            shots.push_back(Screenshot::Take());
            if (const char* folder = std::getenv("TEST_SHOTS"))
                EXPECT_FALSE(
                    Files::Write(Files::Path(folder) / fmt::format("{}_{}.png", name, behind ? "back" : "front"),
                                 shots.back().EncodePng()));
        }
        // The head and shoulders, the upper quarter of the figure, where the two differ and what a player sees first.
        const Pixel background = shots[0].At(2, 2);
        int top = shots[0].height, bottom = 0;
        for (int y = 0; y < shots[0].height; ++y)
            for (int x = 0; x < shots[0].width; ++x)
                if (shots[0].At(x, y) != background || shots[1].At(x, y) != background) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        int figure = 0, differing = 0;
        for (int y = top; y < top + (bottom - top) / 4; ++y)
            for (int x = 0; x < shots[0].width; ++x) {
                const Pixel a = shots[0].At(x, y), b = shots[1].At(x, y);
                if (a == background && b == background) continue;
                ++figure;
                differing += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60;
            }
        EXPECT_GT(differing, figure / 3) << differing << " of " << figure << " pixels of the head and shoulders differ";
    }
}

}  // namespace

namespace {

using namespace CharaMotion;

// A key's cell in the two-column atlas, the presets and special motions' faces, and how a sequence spends its frames.
TEST(FaceKeys, KeysPickTheirCellsAndASequenceSpendsItsFrames) {
    const struct {
        int kind;
        Vec2 cell;
    } cells[] = {{0, {0, 1}},    {1, {0, 0.75f}},    {2, {0, 0.5f}},    {3, {0, 0.25f}},
                 {4, {0.5f, 1}}, {5, {0.5f, 0.75f}}, {6, {0.5f, 0.5f}}, {7, {0.5f, 0.25f}}};
    for (const auto& c : cells) {
        const FaceMotionData key(0, static_cast<eExpKind_Eye>(c.kind), static_cast<eExpKind_Mouth>(7 - c.kind));
        EXPECT_EQ(key.GetExpKind(ePartsKind::Eye), c.cell) << static_cast<int>(c.kind);
        EXPECT_EQ(
            FaceMotionData(0, eExpKind_Eye::Open, static_cast<eExpKind_Mouth>(c.kind)).GetExpKind(ePartsKind::Mouth),
            c.cell)
            << static_cast<int>(c.kind);
    }
    // Presets by name: one key each, eyes then mouth.
    const struct {
        const char* name;
        eExpKind_Eye eye;
        eExpKind_Mouth mouth;
    } presets[] = {{"normal", eExpKind_Eye::Open, eExpKind_Mouth::Close},
                   {"angry1", eExpKind_Eye::Angry, eExpKind_Mouth::Angry},
                   {"smile1", eExpKind_Eye::Open, eExpKind_Mouth::Open},
                   {"close1", eExpKind_Eye::Close, eExpKind_Mouth::Close},
                   {"wink", eExpKind_Eye::Wink, eExpKind_Mouth::Wink},
                   {"damage", eExpKind_Eye::Damage, eExpKind_Mouth::Damage}};
    for (size_t i = 0; i < std::size(presets); ++i) {
        EXPECT_EQ(CharaDefine::saFADCIAL_NAME[i], presets[i].name);
        ASSERT_EQ(CharaDefine::saFACIAL_DATA[static_cast<int>(i)].Count(), 1) << presets[i].name;
        const Ref<FaceMotionData> key = CharaDefine::saFACIAL_DATA[static_cast<int>(i)][0];
        EXPECT_EQ(key->expKind[0], static_cast<int>(presets[i].eye)) << presets[i].name;
        EXPECT_EQ(key->expKind[1], static_cast<int>(presets[i].mouth)) << presets[i].name;
    }
    // The bored face closes the eyes and opens the mouth for three seconds, the pick opens both for two.
    const auto& boring = FaceMotionInfo::m_motionDataArray_Chara00_Face[static_cast<int>(eMotionKind::Boring)];
    ASSERT_EQ(boring.Count(), 1);
    EXPECT_FLOAT_EQ(boring[0]->GetWaitSec(), 3);
    EXPECT_EQ(boring[0]->expKind, (std::array<int, 2>{1, 1}));
    const auto& pick = FaceMotionInfo::m_motionDataArray_Chara00_Face[static_cast<int>(eMotionKind::PickUp)];
    ASSERT_EQ(pick.Count(), 1);
    EXPECT_FLOAT_EQ(pick[0]->GetWaitSec(), 2);
    EXPECT_EQ(pick[0]->expKind, (std::array<int, 2>{0, 1}));
    for (const eMotionKind kind : {eMotionKind::Bomb, eMotionKind::Surprise, eMotionKind::Carriage})
        EXPECT_EQ(FaceMotionInfo::m_motionDataArray_Chara00_Face[static_cast<int>(kind)].Count(), 0);

    // Keys of no wait all pass in one frame; a key of 30 frames holds for half a second; a looping sequence starts
    // over; a sequence of no keys ends at once.
    const auto key = [](int frames, eExpKind_Eye eye) {
        return MakeRef<FaceMotionData>(frames, eye, eExpKind_Mouth::Close);
    };
    FaceMotionDataManager quick({key(0, eExpKind_Eye::Angry), key(0, eExpKind_Eye::Wink)}, false);
    EXPECT_TRUE(quick.UpdateMotion(1 / 30.0f));
    FaceMotionDataManager held({key(30, eExpKind_Eye::Angry), key(30, eExpKind_Eye::Wink)}, true);
    std::vector<int> seen;
    for (int frame = 0; frame < 8; ++frame) {
        EXPECT_FALSE(held.UpdateMotion(0.25f)) << frame;
        seen.push_back(held.GetCurrentData()->expKind[0]);
    }
    // The frame that ends a key counts for the next one too; past the last key the sequence starts over at no time.
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 2, 2, 3, 2, 2, 3}));
    FaceMotionDataManager once({key(30, eExpKind_Eye::Angry)}, false);
    EXPECT_FALSE(once.UpdateMotion(0.4f));
    EXPECT_TRUE(once.UpdateMotion(0.2f));
    EXPECT_TRUE(FaceMotionDataManager(nullptr, false).UpdateMotion(0.1f));
}

}  // namespace
