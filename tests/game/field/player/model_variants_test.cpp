// The model variants: the equipment screen's model, its clips and its greeting, the map figures, the quality aura,
// and the spring bones under a zero frame time.
#include <cmath>

#include "engine/animation/clip_player.h"
#include "game/field/player/game_chara_equip_base.h"
#include "game/field/player/game_chara_menu_ui_base.h"
#include "game/field/player/game_chara_variants.h"
#include "game/field/player/reference_grid.h"
#include "game/field/player/spring_bone.h"
#include "support/content_ui_fixture.h"

namespace {

// Builds each kind of model or helper in a small scene, steps frames and checks the clips, poses,
// parts or mesh that result. The fixture adds nothing to ContentUiTest and serves to group the
// tests, each of which makes its own objects. Character models load over several frames, so a test
// waits on IsLoaded before it reads clips or parts. Settings on the aura, the grid and the menu
// pose are likewise followed by a step before their effect is checked.
class ModelVariants : public ContentUiTest {};

TEST_F(ModelVariants, TheEquipmentModelNamesItsClipsAndADescriptionOfNoRaceTakesTheFirstSet) {
    // Both passes expect the same clips, which is how a description with race None is shown to
    // take the set of Human_Female.
    for (const eRaceKind race : {eRaceKind::Human_Female, eRaceKind::None}) {
        const Handle<Game_Chara_Equip_Base> chara = Game_Chara_Equip_Base::Create(m_systemUi, true, false, false);
        ASSERT_TRUE(chara);
        const auto look = MakeRef<MakeCharaData>();
        look->raceKind = race;
        chara->MakeCharaObject(look, false, false, eAnimator::EnumMax);
        ASSERT_TRUE(StepUntil([&] { return chara->IsLoaded(); }));
        const Handle<ClipPlayer> clips = chara->GetLegacyAnimation();
        ASSERT_TRUE(clips);
        EXPECT_TRUE(clips->HasClip("equip_001"));
        EXPECT_TRUE(clips->HasClip("equip_010"));
        EXPECT_TRUE(clips->HasClip("extra_000"));
        EXPECT_TRUE(clips->HasClip("macho"));
        // Before a clip is chosen, the model plays the last that its race's set gave it, the third extra motion.
        EXPECT_FALSE(clips->HasClip("extra_003"));
        EXPECT_EQ(chara->AnimClipName(), "extra_002");
        EXPECT_TRUE(clips->IsPlaying("extra_002"));
        // The argument is a pose index and not the number in a clip's name: 0 gives equip_010,
        // although equip_001 is there too.
        chara->SetAnime(0);
        EXPECT_EQ(chara->AnimClipName(), "equip_010");
        EXPECT_TRUE(clips->IsPlaying("equip_010"));
        // A one-shot extra motion falls back to the idle pose.
        chara->SetExAnime(Game_Chara_Equip_Base::EExMotionKind::eJOY, true);
        EXPECT_EQ(chara->AnimClipName(), "extra_001");
        // Long enough for the one-shot to run out; looped, extra_001 would still be playing and
        // the check below would fail.
        StepSeconds(1.5f);
        EXPECT_TRUE(clips->IsPlaying("equip_010"));
        // The first race's model goes before the second is made, so the passes don't share a scene
        // with each other's model.
        Destroy(chara->Object());
        Step();
    }
}

TEST_F(ModelVariants, AMenuModelReadsTheBookInPoseZeroPutsItAwayForAnotherAndKeepsItsPoseOnARebuild) {
    const auto look = MakeCharaData::MakeDefaultData(1, "");
    const Handle<Game_Chara_MenuUI_Base> chara = Game_Chara_Base::MakeMenuChara_Player(look, false);
    ASSERT_TRUE(chara);
    ASSERT_TRUE(StepUntil([&] { return chara->IsLoaded(); }));
    const Handle<ClipPlayer> clips = chara->GetLegacyAnimation();
    ASSERT_TRUE(clips);
    EXPECT_TRUE(clips->IsPlaying("idle"));
    const Handle<SceneObject> book = chara->HandProp();
    ASSERT_TRUE(book);
    EXPECT_EQ(book->Parent()->Name(), "D_L_hand");
    EXPECT_FALSE(chara->GetPartsObject(Game_Chara_Base::eModelKind::eWEAPON)) << "menus show no weapon";

    chara->SetAnime(2);
    Step();
    // This handle was taken before the pose changed, so its turning false shows that the object
    // itself is gone, where the next check shows that the model no longer offers one.
    EXPECT_FALSE(book) << "the book goes with pose 0";
    EXPECT_FALSE(chara->HandProp());
    EXPECT_TRUE(clips->IsPlaying("cheer"));
    // A rebuild with another body, and so another clip player, comes back in the pose it had.
    const Ref<MakeCharaData> other = look->Clone();
    // The new body goes into a clone, so the description the first build was given stays as it
    // was.
    other->bodyId = 2;
    chara->MakeCharaObject(other, false, true, eAnimator::EnumMax);
    // The first build had already made IsLoaded true, so waiting on it alone could end before the
    // rebuild has happened; the reserve must be clear as well.
    ASSERT_TRUE(StepUntil([&] { return chara->IsLoaded() && !chara->IsLoadReserve(); }));
    EXPECT_EQ(chara->AnimID(), 2);
    // The clip player is fetched again, since the one held in clips belonged to the body that was
    // replaced.
    EXPECT_TRUE(chara->GetLegacyAnimation()->IsPlaying("cheer"));
}

TEST_F(ModelVariants, AGreetingRefusesTheNextUntilItEndsAndARebuildEndsIt) {
    const Handle<Game_Chara_Equip_Base> chara = Game_Chara_Equip_Base::Create(m_systemUi, true, false, false);
    const auto look = MakeCharaData::MakeDefaultData(1, "");
    chara->MakeCharaObject(look, false, false, eAnimator::EnumMax);
    ASSERT_TRUE(StepUntil([&] { return chara->IsLoaded(); }));
    chara->SetAnime(0);
    EXPECT_TRUE(chara->PlaySilent(true));
    EXPECT_TRUE(chara->IsPlayDirection());
    // PlaySilent returns whether it started: true on the idle model, false while the first
    // performance still runs.
    EXPECT_FALSE(chara->PlaySilent(true));
    // The default performance is the victory: its arm goes up once, and the model comes back to its idle pose, which
    // loops, instead of waiting on it.
    EXPECT_TRUE(StepUntil([&] { return chara->GetLegacyAnimation()->IsPlaying("b_victory"); }, 60));
    ASSERT_TRUE(StepUntil([&] { return !chara->IsPlayDirection(); }, 90));
    EXPECT_TRUE(chara->GetLegacyAnimation()->IsPlaying("equip_010"));
    EXPECT_TRUE(chara->PlaySilent(false));
    ASSERT_TRUE(StepUntil([&] { return !chara->IsPlayDirection(); }, 90));

    // A new look while a performance runs frees the model for the next one.
    chara->PlayGreeting(ESystemVoiceID::eGREETING);
    // Without a performance under way here, the check after the rebuild would pass without showing
    // anything.
    ASSERT_TRUE(chara->IsPlayDirection());
    chara->MakeCharaObject(look, false, false, eAnimator::EnumMax);
    // No frame is stepped in between, so the call to MakeCharaObject must end the performance
    // itself and not leave it to the finished load.
    EXPECT_FALSE(chara->IsPlayDirection());
    ASSERT_TRUE(StepUntil([&] { return chara->IsLoaded(); }));
    EXPECT_TRUE(chara->PlaySilent(true));
}

TEST_F(ModelVariants, ASpringBoneHoldsStillInAFrameWithoutTimeAndSwingsUnderItsPull) {
    const Handle<SceneObject> root = Spawn(R"(
name: Hair
SpringManager: {}
children:
  - name: Bone
    SpringBone: {child: Bone/Tip, springForce: [0, 0, -0.02]}
    children: [{name: Tip, at: [0, 0.3, 0]}]
)");
    // The manager and the bone get a frame to start before the rest rotation is read.
    Step();
    const Handle<SpringBone> bone = root->FindChild("Bone")->Get<SpringBone>();
    const Quat rest = bone->Object()->Rotation();
    // A frame time of 0 turns any division by it into an infinity or NaN, which would then stay in
    // the bone's rotation.
    bone->UpdateSpring(0);
    const Quat still = bone->Object()->Rotation();
    EXPECT_FALSE(std::isnan(still.x) || std::isnan(still.w));
    // Two unit quaternions for the same rotation and of the same sign have a dot product of 1.
    EXPECT_NEAR(glm::dot(still, rest), 1, 1e-5f);
    StepSeconds(1);
    const Vec3 tip = root->FindDescendant("Tip")->Position();
    EXPECT_FALSE(std::isnan(tip.x));
    EXPECT_LT(tip.z, -0.01f);                                                 // pulled back
    EXPECT_NEAR(glm::length(tip - bone->Object()->Position()), 0.3f, 1e-3f);  // at its length
}

}  // namespace

namespace {

TEST_F(ModelVariants, AMapFigureOfNoPartyCharacterTakesTheMastersLookAndReportsItsBuild) {
    const Handle<Game_Chara_TM_Base> figure =
        Spawn("{name: Figure, Game_Chara_TM_Base: {}}")->Get<Game_Chara_TM_Base>();
    int built = 0;
    // The callback counts into a local of this test, so the load has to finish before the test
    // returns; the count of 1 below also rules out a second report.
    figure->Init(4, {figure, [&built] { ++built; }});
    ASSERT_TRUE(StepUntil([&] { return figure->IsLoaded(); }));
    EXPECT_EQ(built, 1);
    EXPECT_EQ(figure->GetMakeCharaData()->charaId, 4);
    EXPECT_EQ(figure->GetMakeCharaData()->headId, 4);
    EXPECT_TRUE(figure->GetPartsObject(Game_Chara_Base::eModelKind::eHEAD));
    EXPECT_EQ(figure->GetShaderGroupKind(), Game_Chara_Base::eCharaShaderGroupKind::Mob);
}

TEST_F(ModelVariants, TheQualityAuraShowsOnlyInsideItsRangeAndGoesEitherWay) {
    const Handle<SceneObject> blade = Spawn("{name: Blade, Game_Chara_QualityEffect: {}}");
    blade->Get<Game_Chara_QualityEffect>()->SetEffect(EQuality::eA);
    Step();
    // The component removes itself whether or not it made an aura; the child count tells the two
    // outcomes apart.
    EXPECT_FALSE(blade->Get<Game_Chara_QualityEffect>());
    EXPECT_EQ(blade->ChildCount(), 0);
    const Handle<SceneObject> best = Spawn("{name: Best, Game_Chara_QualityEffect: {localPosition: [0, 0.5, 0]}}");
    best->Get<Game_Chara_QualityEffect>()->SetEffect(EQuality::eS);
    Step();
    EXPECT_FALSE(best->Get<Game_Chara_QualityEffect>());
    ASSERT_EQ(best->ChildCount(), 1);
    EXPECT_EQ(best->Child(0)->LocalPosition(), Vec3(0, 0.5f, 0));
}

}  // namespace

namespace {

TEST_F(ModelVariants, AGridLaysItsLinesInItsPlaneAndIsBuiltAgainWhenASettingChanges) {
    const Handle<ReferenceGrid> grid = Spawn("{name: ReferenceGrid, ReferenceGrid: {}}")->Get<ReferenceGrid>();
    Step();
    const Ref<Mesh> mesh = grid->GetMesh();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->Topology(), MeshTopology::Lines);
    // Nine lines each way from -4 to 4, one apart, in the xy plane.
    ASSERT_EQ(mesh->Vertices().size(), 36u);
    // Each of the 18 lines has two ends of its own, 18 * 2 = 36, and no vertex is shared between
    // lines.
    EXPECT_EQ(mesh->Indices().size(), 36u);
    EXPECT_EQ(mesh->Min(), Vec3(-4, -4, 0));
    EXPECT_EQ(mesh->Max(), Vec3(4, 4, 0));
    // Each step along the grid adds one line each way, four vertices in all, so vertex 4 opens the
    // second step, at x = -4 + 1 = -3.
    EXPECT_EQ(mesh->Vertices()[4].position, Vec3(-3, -4, 0));

    const std::uint64_t built = mesh->Version();
    Step();
    // The version rises only on a rebuild, so an idle frame must leave it alone.
    EXPECT_EQ(mesh->Version(), built);
    grid->color = Color{0, 1, 0, 1};
    Step();
    EXPECT_GT(mesh->Version(), built);
    EXPECT_EQ(mesh->Vertices()[0].color.g, 255);
    EXPECT_EQ(mesh->Vertices()[0].color.r, 0);

    struct Case {
        ReferenceGrid::Face face;
        int axis;  // the one every vertex has at 0
    };
    for (const Case test : {Case{ReferenceGrid::Face::zx, 1}, Case{ReferenceGrid::Face::yz, 0}}) {
        grid->face = test.face;
        Step();
        for (const Mesh::Vertex& vertex : mesh->Vertices()) EXPECT_NEAR(vertex.position[test.axis], 0, 1e-5f);
        // The z axis lies in both of these planes, so the grid must still reach 4 along it; a mesh
        // collapsed to the origin would pass the loop above.
        EXPECT_NEAR(mesh->Max()[2], 4, 1e-5f);
    }

    // No cells: two lines of no length at the origin; fewer than none: one cell.
    grid->face = ReferenceGrid::Face::xy;
    grid->size = 0;
    Step();
    ASSERT_EQ(mesh->Vertices().size(), 4u);
    EXPECT_EQ(mesh->Min(), Vec3(0));
    EXPECT_EQ(mesh->Max(), Vec3(0));
    // Step writes the corrected values back into the fields. A size of -3 becomes 1, which gives
    // two steps of four vertices, 8 in all; a negative gridSize becomes some positive spacing.
    grid->size = -3;
    grid->gridSize = -2;
    Step();
    EXPECT_EQ(grid->size, 1);
    EXPECT_EQ(mesh->Vertices().size(), 8u);
    EXPECT_GT(grid->gridSize, 0);
}

}  // namespace
