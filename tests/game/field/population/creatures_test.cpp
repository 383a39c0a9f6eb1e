// The field's creatures and faders: the registry's keys, the fade of materials and shadow, the time and weather gate,
// the birds' turns and take-offs, and the field enemy's sight, chase and flight.
#include <gmock/gmock.h>

#include "engine/physics/collider.h"

#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/resources.h"
#include "game/assets/master/master_enemy.h"
#include "game/field/game_manager.h"
#include "game/field/game_sunlight.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/population/game_animal_bird.h"
#include "game/field/population/game_animal_fader.h"
#include "game/field/population/game_animal_ground.h"
#include "game/field/population/game_animal_mover.h"
#include "game/field/population/game_enemy_field_base.h"
#include "game/field/population/game_enemy_ma_ai.h"
#include "game/field/population/game_gimmick_check_enemy.h"
#include "game/field/population/game_item_pickup_base.h"
#include "game/field/population/game_spawner_manager.h"
#include "game/messages/explore/spots.h"
#include "game/multiplayer/fieldsync/game_chara_ma_multi_play.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/tutorial/tutorial_manager.h"
#include "support/game_fixture.h"

namespace {

// Opens the protected steps of the creatures for the test.
class TestFader : public Game_Animal_BaseFader {
public:
    using Game_Animal_BaseFader::AnimalUpdate_Fade;
    using Game_Animal_BaseFader::AnimalUpdate_FadeInit;
    using Game_Animal_BaseFader::AnimalUpdate_FadeLast;
    using Game_Animal_BaseFader::IsAnimalDrawCheckSub;
    using Game_Animal_BaseFader::m_shadowRenderer;
};

class TestEnemyFader : public Game_Animal_EnemyFader {
public:
    using Game_Animal_EnemyFader::IsMoveNGtoOK;
    using Game_Animal_EnemyFader::IsMoveOKtoNG;
};

class TestBird : public Game_Animal_Bird {
public:
    using Game_Animal_Bird::AnimalUpdate_Fade;
    using Game_Animal_Bird::IsMoveNGtoOK;
    using Game_Animal_Bird::m_fadeOffsetDir;
    using Game_Animal_Bird::MoveNG_Init;
    using Game_Animal_Bird::MoveOK_Init;
    using Game_Animal_Bird::StartRotate;
};

class TestEscape : public Game_Animal_Escape {
public:
    using Game_Animal_Escape::m_waitSec_Now;
    using Game_Animal_Escape::MoveOK_Wait;
};

class Creatures : public GameTest {
protected:
    Creatures() { SceneObject::Create("Light")->Add<Game_Sunlight_FilterManager>(); }
};

TEST_F(Creatures, TheRegistryReusesFreedKeys) {
    const auto make = [] {
        const Handle<Game_Animal_Base> animal = SceneObject::Create("Animal")->Add<Game_Animal_Base>();
        animal->m_makeShadow = false;
        animal->InitializeAnimal();
        return animal;
    };
    const Handle<Game_Animal_Base> first = make();
    const Handle<Game_Animal_Base> second = make();
    EXPECT_EQ(second->AnimalIndex(), first->AnimalIndex() + 1);
    EXPECT_EQ(Game_Animal_Manager::AddAnimal(second), second->AnimalIndex());
    const int freed = first->AnimalIndex();
    DestroyImmediate(first->Object());
    EXPECT_EQ(make()->AnimalIndex(), freed);
}

TEST_F(Creatures, TheWindowsGateTheCreatureAndItsFirstFrameShowsItAtOnce) {
    const Handle<Game_Animal_Base> animal = SceneObject::Create("Animal")->Add<Game_Animal_Base>();
    animal->m_makeShadow = false;
    const int slot = static_cast<int>(Game_Sunlight_TimeManager::GetTimeKind());
    animal->m_moveTimeArray = List<bool>::Filled(12, true);
    animal->m_moveTimeArray[slot] = false;
    animal->m_moveWeatherArray = nullptr;
    EXPECT_FALSE(animal->IsMoveTimeOK());
    animal->m_moveTimeArray = nullptr;
    EXPECT_TRUE(animal->IsMoveTimeOK());  // null windows allow every hour and weather
    animal->m_moveWeatherArray = List<bool>::Filled(5, false);
    EXPECT_FALSE(animal->IsMoveTimeOK());
    animal->m_moveWeatherArray = nullptr;
    animal->InitializeAnimal();
    animal->ForceUpdate();
    EXPECT_EQ(animal->MainStep(), Game_Animal_Base::eMainStep::MoveOK_Wait);
    EXPECT_TRUE(animal->IsDrawing());
}

TEST_F(Creatures, AFadeScalesAlphaOutlineAndShadowAndHidesBelowOnePercent) {
    const Handle<SceneObject> object = SceneObject::Create("Creature");
    const auto material = MakeRef<Material>();
    material->color = Color(1, 0.5f, 0.25f, 1);
    material->floats["_OutlineSize"] = 2;
    SceneObject::Create("Model", object)->Add<MeshRenderer>()->SetMaterial(material);
    const Handle<TestFader> fader = object->Add<TestFader>();
    fader->m_makeShadow = true;
    fader->InitializeAnimal();
    ASSERT_EQ(fader->MaterialCount(), 1);
    const Handle<MeshRenderer> model = object->FindChild("Model")->Get<MeshRenderer>();
    fader->AnimalUpdate_Fade(true, 0.009f);
    EXPECT_FALSE(fader->IsDrawFlag(Game_Animal_Base::eDrawFlagKind::Fade));
    fader->AnimalUpdate_Fade(true, 0.5f);
    EXPECT_TRUE(fader->IsDrawFlag(Game_Animal_Base::eDrawFlagKind::Fade));
    EXPECT_TRUE(model->IsEnabled());
    const Ref<Material>& look = model->OwnMaterial();
    EXPECT_FLOAT_EQ(look->GetColor("_Color").a, 0.5f);
    EXPECT_FLOAT_EQ(look->GetColor("_Color").r, 1.0f);
    EXPECT_FLOAT_EQ(look->GetFloat("_OutlineSize"), 1.0f);
    ASSERT_TRUE(fader->m_shadowRenderer);
    EXPECT_FLOAT_EQ(fader->m_shadowRenderer->OwnMaterial()->GetColor("_Color").a, 0.3125f);
    fader->AnimalUpdate_Fade(true, 1);
    EXPECT_EQ(look->blend, Material::Blend::Opaque);
}

// A fader is hidden until its first fade. Its disappearance hides the shadow and keeps it hidden for the culling too;
// one told to look at its materials again at each disappearance fades the parts a model gained since.
TEST_F(Creatures, AFaderIsHiddenUntilItsFirstFadeAndLooksAtItsMaterialsAgainWhenToldTo) {
    for (const bool refresh : {false, true}) {
        const Handle<SceneObject> object = SceneObject::Create("Creature");
        SceneObject::Create("Model", object)->Add<MeshRenderer>()->SetMaterial(MakeRef<Material>());
        const Handle<TestFader> fader = object->Add<TestFader>();
        fader->m_makeShadow = true;
        fader->SetEveryRefreshMaterial(refresh);
        fader->InitializeAnimal();
        EXPECT_FALSE(fader->IsDrawFlag(Game_Animal_Base::eDrawFlagKind::Fade));
        ASSERT_TRUE(fader->m_shadowObject);
        EXPECT_EQ(fader->MaterialCount(), 1);
        SceneObject::Create("Hat", object)->Add<MeshRenderer>()->SetMaterial(MakeRef<Material>());
        fader->AnimalUpdate_FadeInit(true);
        EXPECT_TRUE(fader->m_shadowObject->IsActive());
        EXPECT_TRUE(fader->IsAnimalDrawCheckSub(true));
        fader->AnimalUpdate_FadeInit(false);
        EXPECT_FALSE(fader->m_shadowObject->IsActive());
        EXPECT_EQ(fader->MaterialCount(), refresh ? 2 : 1) << refresh;
        fader->AnimalUpdate_FadeLast(false);
        EXPECT_FALSE(fader->IsAnimalDrawCheckSub(true)) << "faded out, the culling does not show it";
    }
}

// An enemy's fader leaves the parts on its unfaded layer alone, and the enemy stays out only while its owner lets it.
TEST_F(Creatures, AnEnemysFaderSkipsItsUnfadedLayerAndKeepsToItsOwnersWord) {
    const Handle<SceneObject> object = SceneObject::Create("Enemy");
    SceneObject::Create("Body", object)->Add<MeshRenderer>()->SetMaterial(MakeRef<Material>());
    const Handle<SceneObject> glow = SceneObject::Create("Glow", object);
    glow->SetLayer(Game_Animal_EnemyFader::kUnfadedLayer);
    glow->Add<MeshRenderer>()->SetMaterial(MakeRef<Material>());
    const Handle<SceneObject> eye = SceneObject::Create("Eye", glow);
    eye->SetLayer(0);
    eye->Add<MeshRenderer>()->SetMaterial(MakeRef<Material>());
    const Handle<TestEnemyFader> fader = object->Add<TestEnemyFader>();
    fader->m_makeShadow = false;
    fader->m_moveTimeArray = nullptr;
    fader->m_moveWeatherArray = nullptr;
    fader->InitializeAnimal();
    EXPECT_EQ(fader->MaterialCount(), 2) << "the body and the eye under the glow";
    EXPECT_TRUE(fader->IsMoveNGtoOK());
    EXPECT_FALSE(fader->IsMoveOKtoNG());
    fader->SetDrawEnable(false);
    EXPECT_FALSE(fader->IsMoveNGtoOK());
    EXPECT_TRUE(fader->IsMoveOKtoNG());
}

// A gimmick fades out with its colliders and linked objects and the children that were shown when it began to go;
// it brings back only those, once it has come back whole.
TEST_F(Creatures, AGimmickFadesWithTheChildrenItShowedAndItsCollidersAndLinks) {
    const Handle<SceneObject> object = SceneObject::Create("Gimmick");
    const Handle<SceneObject> shown = SceneObject::Create("Shown", object);
    const Handle<SceneObject> hidden = SceneObject::Create("Hidden", object);
    hidden->SetActive(false);
    const Handle<SphereCollider> trigger = object->Add<SphereCollider>();
    const Handle<SceneObject> link = SceneObject::Create("Button");
    const Handle<Game_Animal_GimmickFader> fader = object->Add<Game_Animal_GimmickFader>();
    fader->m_makeShadow = false;
    fader->m_moveTimeArray = nullptr;
    fader->m_moveWeatherArray = nullptr;
    fader->InitializeAnimal();
    fader->AddLinkObj(link);
    // Outside a field in play the movers stand still: the test runs its steps.
    const auto run = [&](float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 30); ++frame) {
            fader->ForceUpdate();
            Step();
        }
    };
    run(1);
    ASSERT_TRUE(fader->IsDrawing());
    fader->m_moveWeatherArray = List<bool>::Filled(5, false);
    run(0.3f);
    EXPECT_TRUE(shown->IsActive()) << "while it fades";
    run(0.5f);
    EXPECT_FALSE(shown->IsActive());
    EXPECT_FALSE(trigger->IsEnabled());
    EXPECT_FALSE(link->IsActive());
    fader->m_moveWeatherArray = nullptr;
    run(1);
    EXPECT_TRUE(shown->IsActive());
    EXPECT_FALSE(hidden->IsActive()) << "it was hidden when the gimmick began to go";
    EXPECT_TRUE(trigger->IsEnabled());
    EXPECT_TRUE(link->IsActive());
}

// A gimmick whose hours or weather are not those of the field is gone from its first frame: its parts, its shadow and
// its colliders, with no fade.
TEST_F(Creatures, AGimmickOutsideItsWindowsIsGoneFromItsFirstFrame) {
    const Handle<SceneObject> object = SceneObject::Create("Gimmick");
    const Handle<SceneObject> part = SceneObject::Create("Part", object);
    const Handle<SphereCollider> trigger = object->Add<SphereCollider>();
    const Handle<Game_Animal_GimmickFader> fader = object->Add<Game_Animal_GimmickFader>();
    fader->m_makeShadow = true;
    fader->m_moveTimeArray = nullptr;
    fader->m_moveWeatherArray = List<bool>::Filled(5, false);
    fader->InitializeAnimal();
    ASSERT_TRUE(fader->m_shadowObject);
    fader->ForceUpdate();
    EXPECT_EQ(fader->MainStep(), Game_Animal_Base::eMainStep::MoveNG_Wait);
    EXPECT_FALSE(fader->IsDrawing());
    EXPECT_FALSE(part->IsActive());
    EXPECT_FALSE(fader->m_shadowObject->IsActive()) << "a shadow with nothing above it";
    EXPECT_FALSE(trigger->IsEnabled());
}

// A creature that walks is shown at its spot at once on its first frame; it walks off three ahead in one to two seconds
// when its hours end, and back in from three behind in three to four, fully seen from half way.
TEST_F(Creatures, ACreatureWalksOffAheadAndBackInFromBehind) {
    const Handle<SceneObject> object = SceneObject::Create("Frog");
    const Handle<MeshRenderer> model = SceneObject::Create("Model", object)->Add<MeshRenderer>();
    model->SetMaterial(MakeRef<Material>());
    const Handle<Game_Animal_BaseMover> frog = object->Add<Game_Animal_BaseMover>();
    frog->m_makeShadow = false;
    frog->m_fadeWaitSec_Max = 0;
    frog->m_moveTimeArray = nullptr;
    frog->m_moveWeatherArray = nullptr;
    frog->InitializeAnimal();
    // Outside a field in play the movers stand still: the test runs their steps.
    const auto run = [&](float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 30); ++frame) {
            frog->ForceUpdate();
            Step();
        }
    };
    const auto offset = [&] { return frog->GetOffsetRoot()->LocalPosition().z; };
    ASSERT_TRUE(frog->GetOffsetRoot());
    EXPECT_EQ(model->Object()->Parent(), frog->GetOffsetRoot());
    run(0.1f);
    EXPECT_TRUE(frog->IsDrawing());
    EXPECT_FLOAT_EQ(offset(), 0);

    frog->m_moveWeatherArray = List<bool>::Filled(5, false);
    run(0.9f);
    EXPECT_EQ(frog->MainStep(), Game_Animal_Base::eMainStep::MoveNG_Fade) << "at least a second";
    EXPECT_GT(offset(), 0.1f) << "it leaves ahead";
    run(1.2f);
    EXPECT_EQ(frog->MainStep(), Game_Animal_Base::eMainStep::MoveNG_Wait) << "at most two";
    EXPECT_NEAR(offset(), 3, 0.01f);

    frog->m_moveWeatherArray = nullptr;
    run(0.1f);
    EXPECT_LT(offset(), -2.5f) << "it comes from behind";
    run(1.8f);
    EXPECT_GT(model->OwnMaterial()->GetColor("_Color").a, 0.85f) << "seen whole from half way";
    run(0.9f);
    EXPECT_EQ(frog->MainStep(), Game_Animal_Base::eMainStep::MoveOK_Fade) << "at least three seconds";
    run(1.2f);
    EXPECT_EQ(frog->MainStep(), Game_Animal_Base::eMainStep::MoveOK_Wait) << "at most four";
    EXPECT_NEAR(offset(), 0, 0.01f);
}

// A carrier is out in its spot's hours. A player within one of it, however high, sends it off and finds the pickup
// where it stood once it has gone; one farther away does not.
TEST_F(Creatures, ACarrierTouchedWithinOneLeavesItsPickupWhereItStood) {
    SceneObject::Create("Field")->Add<Game_Manager>();
    const Handle<Game_Chara_MA_Player> player = SceneObject::Create("Player")->Add<Game_Chara_MA_Player>();
    auto spot = MakeRef<PickupSpot>();
    spot->NO = 4;
    spot->POS = 7;
    ShowAtAllTimes(*spot);
    ShowInAllWeathers(*spot);
    spot->OC_02 = 0;
    Game_Spawner_Manager::SetLatestPickupSpot({spot});
    for (const float away : {1.1f, 0.9f}) {
        const Handle<SceneObject> object = SceneObject::Create("Pappy");
        object->SetPosition({5, 0, 5});
        SceneObject::Create("Model", object)->Add<MeshRenderer>()->SetMaterial(MakeRef<Material>());
        const Handle<Game_Animal_ItemDrop> carrier = object->Add<Game_Animal_ItemDrop>();
        carrier->m_makeShadow = false;
        const Handle<Game_Item_PickUp_Base> pickup = SceneObject::Create("Pickup")->Add<Game_Item_PickUp_Base>();
        pickup->SetSpotNo(4);
        pickup->Object()->SetActive(false);
        carrier->InitializeAnimal();
        carrier->SetItemBase(pickup);
        EXPECT_EQ(carrier->m_moveTimeArray, spot->GetTimeArray());
        const auto run = [&](float seconds) {
            for (int frame = 0; frame < static_cast<int>(seconds * 30) && carrier; ++frame) {
                carrier->ForceUpdate();
                Step();
            }
        };
        player->Object()->SetPosition({5 + away, 6, 5});
        run(4);
        EXPECT_EQ(static_cast<bool>(carrier), away > 1) << away;
        EXPECT_EQ(pickup->Object()->IsActive(), away < 1) << away;
        if (away < 1) EXPECT_EQ(pickup->Object()->Position(), Vec3(5, 0, 5));
        if (carrier) Destroy(object);
        Destroy(pickup->Object());
        Step();
    }
}

// A creature is culled by a square about the player, each axis on its own: a corner eight to either side is still in.
TEST_F(Creatures, ACreatureIsCulledBySquareAboutThePlayer) {
    SceneObject::Create("Player")->Add<Game_Chara_MA_Player>();
    const Handle<Game_Animal_Base> animal = SceneObject::Create("Animal")->Add<Game_Animal_Base>();
    animal->m_makeShadow = false;
    animal->InitializeAnimal();
    for (const auto& [at, drawn] : {std::pair{Vec3(7.9f, 0, 7.9f), true},
                                    {Vec3(8, 0, 0), false},
                                    {Vec3(-7.9f, 3, -7.9f), true},
                                    {Vec3(0, 0, -8.5f), false}}) {
        animal->Object()->SetPosition(at);
        Game_Animal_Manager::BattleUpdate();
        EXPECT_EQ(animal->IsDrawFlag(Game_Animal_Base::eDrawFlagKind::Culling), drawn) << at.x << " " << at.z;
    }
}

// A bird that flew off comes back only with nobody within three units of its spot.
TEST_F(Creatures, ABirdComesBackOnlyWithThePlayerThreeUnitsAway) {
    const Handle<Game_Chara_MA_Player> player = SceneObject::Create("Player")->Add<Game_Chara_MA_Player>();
    const Handle<SceneObject> object = SceneObject::Create("Bird");
    SceneObject::Create("Model", object);
    const Handle<TestBird> bird = object->Add<TestBird>();
    bird->m_makeShadow = false;
    bird->m_moveTimeArray = List<bool>::Filled(12, true);
    bird->m_moveWeatherArray = List<bool>::Filled(5, true);
    bird->InitializeAnimal();
    for (const auto& [distance, back] : {std::pair{2.9f, false}, {3.1f, true}}) {
        player->Object()->SetPosition({distance, 0, 0});
        EXPECT_EQ(bird->IsMoveNGtoOK(), back) << distance;
    }
}

// A running creature keeps its run while the player stays near, and starts a new one away from a player who steps
// within one and a half units.
TEST_F(Creatures, ACreatureRunsAnewFromAPlayerWhoStepsClose) {
    const Handle<Game_Chara_MA_Player> player = SceneObject::Create("Player")->Add<Game_Chara_MA_Player>();
    const Handle<TestEscape> creature = SceneObject::Create("Rabbit")->Add<TestEscape>();
    creature->m_makeShadow = false;
    creature->InitializeAnimal();
    creature->m_dist_Safety = 3;
    creature->m_waitSec_Now = -1;  // no run under way
    player->Object()->SetPosition({0, 0, 2});
    creature->MoveOK_Wait();
    ASSERT_TRUE(creature->IsEscaping());
    creature->m_waitSec_Now = 5;
    player->Object()->SetPosition({2, 0, 0});
    creature->MoveOK_Wait();
    EXPECT_GT(creature->m_waitSec_Now, 4) << "two units off: the run goes on";
    player->Object()->SetPosition({1, 0, 0});
    creature->MoveOK_Wait();
    EXPECT_LE(creature->m_waitSec_Now, creature->m_waitSec_Max) << "one unit off: a new run";
}

TEST_F(Creatures, ABirdTurnsTheShortWayAndEveryTakeOffClimbsAlike) {
    const Handle<SceneObject> object = SceneObject::Create("Bird");
    SceneObject::Create("Model", object);
    const Handle<TestBird> bird = object->Add<TestBird>();
    bird->m_makeShadow = false;
    bird->InitializeAnimal();
    bird->StartRotate(350, 0);
    Step();
    const float from = bird->Heading();
    bird->StartRotate(10, 1);
    Step(15);
    // Half way from 350 to 10 is 0, not 180.
    EXPECT_NEAR(Math::Repeat(bird->Heading() + 180, 360) - 180, 0, 2.0f) << from;
    bird->MoveNG_Init();
    bird->MoveNG_Init();
    EXPECT_FLOAT_EQ(bird->m_fadeOffsetDir.y, Game_Animal_Bird::kTakeOffRise);
}

// A bird that comes back glides down out of the air onto its spot, lower at each step and never below the ground.
TEST_F(Creatures, ABirdComesBackDownOutOfTheAirOntoItsSpot) {
    const Handle<SceneObject> object = SceneObject::Create("Bird");
    SceneObject::Create("Model", object);
    const Handle<TestBird> bird = object->Add<TestBird>();
    bird->m_makeShadow = false;
    bird->InitializeAnimal();
    bird->MoveNG_Init();
    bird->MoveOK_Init();
    const Handle<SceneObject> root = bird->GetOffsetRoot();
    ASSERT_TRUE(root);
    float above = Game_Animal_Bird::kTakeOffRise + 0.01f;
    for (const float percent : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        bird->AnimalUpdate_Fade(true, percent);
        const float height = root->LocalPosition().y;
        EXPECT_LT(height, above) << percent;
        EXPECT_GE(height, 0) << percent;
        above = height;
    }
    EXPECT_NEAR(above, 0, 1e-4f);
    bird->AnimalUpdate_Fade(true, 0);
    EXPECT_NEAR(root->LocalPosition().y, Game_Animal_Bird::kTakeOffRise, 1e-4f);
}

TEST_F(Creatures, AFixedEnemyNeverLeavesInitAndHiddenTicksGoBackToInit) {
    const Handle<Game_Enemy_FieldBase> enemy = SceneObject::Create("Enemy")->Add<Game_Enemy_FieldBase>();
    const auto info = MakeRef<EnemyInfo>();
    info->fViewRadius = 5;
    info->fViewCos = 0.5f;
    info->fMoveRadius = 4;
    info->fMoveSpeed = 1;
    info->fHitRadius = 0.5f;
    using S = eFEnemyAIState;
    for (const eFEnemyAIType type : {eFEnemyAIType::Fixed, eFEnemyAIType::None}) {
        const std::unique_ptr<Game_Enemy_MA_AI_Base> ai = Game_Enemy_MA_AI_Base::Make(type);
        ai->Init(enemy->Object(), enemy, info, 1);
        S state = S::Init;
        for (int tick = 0; tick < 600; ++tick) state = ai->UpdateAI(state, true, false, true);
        EXPECT_EQ(state, S::Init);
    }
    const std::unique_ptr<Game_Enemy_MA_AI_Base> chaser = Game_Enemy_MA_AI_Base::Make(eFEnemyAIType::Chaser);
    chaser->Init(enemy->Object(), enemy, info, 1);
    EXPECT_EQ(chaser->UpdateAI(S::Init, true, false, true), S::Wait);
    EXPECT_EQ(chaser->UpdateAI(S::ChaseMove, true, false, false), S::Init);  // not shown
    EXPECT_EQ(chaser->UpdateAI(S::Wait, true, true, true), S::Init);         // stopped
    EXPECT_EQ(chaser->UpdateAI(static_cast<S>(9), true, false, true), static_cast<S>(9));
    // Without a target a chase, a discovery or a flight gives up.
    for (const S lost : {S::ChaseMove, S::Discovery, S::Escape})
        EXPECT_EQ(chaser->UpdateAI(lost, true, false, true), S::LoseTrack);
    // Wandering picks a point on the whole-unit grid about the spawn point, from −2 to +1.
    enemy->SetMakePos(Vec3(10, 0, 10));
    bool seen[4][4]{};
    for (int i = 0; i < 400; ++i) {
        S state = S::Wait;
        while (state != S::FreeMove) state = chaser->UpdateAI(S::Wait, true, false, true);
        const Vec3 target = chaser->FreeMoveTarget() - Vec3(10, 0, 10);
        ASSERT_GE(target.x, -2);
        ASSERT_LE(target.x, 1);
        ASSERT_GE(target.z, -2);
        ASSERT_LE(target.z, 1);
        seen[static_cast<int>(target.x) + 2][static_cast<int>(target.z) + 2] = true;
    }
    for (const auto& row : seen)
        for (const bool cell : row) EXPECT_TRUE(cell);
}

TEST_F(Creatures, AHiddenEnemysCoverGoesOnceSearched) {
    const Handle<Game_Gimmick_CheckEnemy> cover =
        Resources::Instantiate<Game_Gimmick_CheckEnemy>(Game_Enemy_Base::kFakeTemplate);
    ASSERT_TRUE(cover);
    cover->SetEnemyNo(7);
    EXPECT_EQ(cover->GetKind(), EGimmickKind::eCHECKENEMY);
    EXPECT_EQ(cover->GetPickUpToolKind(), ePickUpToolKind::Hand);
    EXPECT_EQ(cover->GetEffectPos(), cover->Object()->Position());
    EXPECT_TRUE(cover->IsEnable());
    cover->Check();
    cover->CheckEnd();  // without a room nothing is sent
    EXPECT_FALSE(cover->IsEnable());
    EXPECT_FALSE(cover->Object()->IsActive());
}

// An enemy at the origin, facing +z, on a meadow, and the own player's record with its avatar.
class EnemySight : public Creatures {
protected:
    static constexpr int kEnemyLevel = 8;

    EnemySight() {
        const Handle<SceneObject> floor = Spawn(R"(NavMeshSurface: {}
children:
  - {name: Ground, at: [0, -0.5, 0], BoxCollider: {size: [40, 1, 40]}}
)");
        EXPECT_TRUE(floor->Get<NavMeshSurface>()->BuildNavMesh());
        // Enemies see nobody before this step of the tutorial.
        TutorialManager::Instance()->SetFlag(eTutorial::Main12_QuestClear, true);
        SyncData_MultiPlay::m_playerID = 1;
        m_own = MakeRef<MultiPlay_CharaData>(1, 0);
        SyncData_MultiPlay::m_charaList[1] = m_own;
        SetPartyLevel(1);
        m_player = SceneObject::Create("Player")->Add<Game_Chara_MA_Player>();
        m_enemy = SceneObject::Create("Enemy")->Add<Game_Enemy_FieldBase>();
        m_enemy->SetAgent();
        m_info = MakeRef<EnemyInfo>();
        m_info->fViewRadius = 5;
        m_info->fViewCos = 0.5f;
        m_info->fMoveRadius = 4;
        m_info->fMoveSpeed = 1;
        m_info->fHitRadius = 0.5f;
        Step();
    }

    void SetPartyLevel(int level) {
        const auto member = MakeRef<MultiPlay_CharaMemberData>();
        member->SetLevel(level);
        m_own->MemberList[0] = member;
    }

    std::unique_ptr<Game_Enemy_MA_AI_Base> Machine(eFEnemyAIType type) {
        std::unique_ptr<Game_Enemy_MA_AI_Base> ai = Game_Enemy_MA_AI_Base::Make(type);
        ai->Init(m_enemy->Object(), m_enemy, m_info, kEnemyLevel);
        return ai;
    }

    // Whether the machine notices the player within a few ticks of waiting.
    bool Notices(Vec3 playerAt) {
        m_player->Object()->SetPosition(playerAt);
        const std::unique_ptr<Game_Enemy_MA_AI_Base> ai = Machine(eFEnemyAIType::Chaser);
        for (int tick = 0; tick < 20; ++tick)
            if (ai->UpdateAI(eFEnemyAIState::Wait, true, false, true) == eFEnemyAIState::Discovery) return true;
        return false;
    }

    Ref<MultiPlay_CharaData> m_own;
    Handle<Game_Chara_MA_Player> m_player;
    Handle<Game_Enemy_FieldBase> m_enemy;
    Ref<EnemyInfo> m_info;
};

TEST_F(EnemySight, AChaserSeesOnlyWhatLiesInItsConeAndRangeAndNotFarStrongerParties) {
    EXPECT_TRUE(Notices(Vec3(0, 0, 3)));
    EXPECT_TRUE(Notices(Vec3(2, 0, 3)));    // within the cone of cos 0.5
    EXPECT_FALSE(Notices(Vec3(0, 0, -3)));  // straight behind
    EXPECT_FALSE(Notices(Vec3(4, 0, 1)));   // beside, outside the cone
    EXPECT_FALSE(Notices(Vec3(0, 0, 5.5f)));
    SetPartyLevel(kEnemyLevel + 4);
    EXPECT_TRUE(Notices(Vec3(0, 0, 3)));
    SetPartyLevel(kEnemyLevel + 5);  // five levels above: ignored
    EXPECT_FALSE(Notices(Vec3(0, 0, 3)));
}

TEST_F(EnemySight, AnEnemyOfThisClientAloneLooksOnlyAtItsOwnPlayer) {
    // Another member stands in full view with an avatar of its own; this client's player is far off.
    m_player->Object()->SetPosition(Vec3(0, 0, 30));
    const auto other = MakeRef<MultiPlay_CharaData>(2, 0);
    const auto member = MakeRef<MultiPlay_CharaMemberData>();
    member->SetLevel(1);
    other->MemberList[0] = member;
    other->CharaMA = SceneObject::Create("Other")->Add<Game_Chara_MA_MultiPlay>();
    other->CharaMA->Object()->SetPosition(Vec3(0, 0, 3));
    SyncData_MultiPlay::m_charaList[2] = other;
    const auto firstFind = [&](bool local) {
        const std::unique_ptr<Game_Enemy_MA_AI_Base> ai = Machine(eFEnemyAIType::Chaser);
        for (int tick = 0; tick < 20; ++tick)
            if (ai->UpdateAI(eFEnemyAIState::Wait, local, false, true) == eFEnemyAIState::Discovery) return true;
        return false;
    };
    EXPECT_FALSE(firstFind(true));
    EXPECT_TRUE(firstFind(false));  // a shared enemy sees every member
}

TEST_F(EnemySight, AChaseRunsToThePlayerStopsAtThemAndEndsBeyondItsMoveRadius) {
    using S = eFEnemyAIState;
    // Spawn point at the origin; view 5, move radius 4, hit radius 0.5.
    struct Case {
        float enemyZ, playerZ;
        S next;
        bool heading;  // the agent has a path to the player
    };
    const Case cases[] = {
        {0, 3, S::ChaseMove, true},      // in view: runs at the player
        {0, 0.3f, S::ChaseMove, false},  // well within the hit radius: stands at the player
        {0, 0.45f, S::ChaseMove, true},  // on its rim: comes on, or the rounded records could still part them
        {3.5f, 6, S::ChaseMove, true},   // still inside its circle
        {4.5f, 6, S::LoseTrack, false},  // beyond its move radius from the spawn point
        {0, 5.5f, S::LoseTrack, false},  // out of view
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "enemy " << c.enemyZ << ", player " << c.playerZ);
        m_enemy->Object()->SetPosition(Vec3(0));
        m_player->Object()->SetPosition(Vec3(0, 0, 2));
        const std::unique_ptr<Game_Enemy_MA_AI_Base> ai = Machine(eFEnemyAIType::Chaser);
        S state = S::Wait;
        for (int tick = 0; tick < 200 && state != S::ChaseMove; ++tick) state = ai->UpdateAI(state, true, false, true);
        ASSERT_EQ(state, S::ChaseMove);
        m_enemy->GetAgent()->ResetPath();
        m_enemy->Object()->SetPosition(Vec3(0, 0, c.enemyZ));
        m_enemy->GetAgent()->Warp(Vec3(0, 0, c.enemyZ));
        m_player->Object()->SetPosition(Vec3(0, 0, c.playerZ));
        if (c.next == S::LoseTrack || !c.heading) m_enemy->GetAgent()->SetDestination(Vec3(0, 0, 1));
        EXPECT_EQ(ai->UpdateAI(state, true, false, true), c.next);
        EXPECT_EQ(m_enemy->GetAgent()->HasPath(), c.heading);
        if (c.heading) EXPECT_NEAR(m_enemy->GetAgent()->Destination().z, c.playerZ, 1e-3f);
    }
}

TEST_F(EnemySight, DuringATutorialAnEnemyNoticesNobodyAndDropsItsChase) {
    m_player->Object()->SetPosition(Vec3(0, 0, 3));
    TutorialManager::Instance()->SetEnabled(false);  // the run is held at its start
    TutorialManager::Instance()->ExecTutorial(eTutorial::Main11_Quest, nullptr, true);
    const std::unique_ptr<Game_Enemy_MA_AI_Base> ai = Machine(eFEnemyAIType::Chaser);
    for (const eFEnemyAIState now : {eFEnemyAIState::Wait, eFEnemyAIState::FreeMove, eFEnemyAIState::ChaseMove,
                                     eFEnemyAIState::Discovery, eFEnemyAIState::Escape})
        for (int tick = 0; tick < 20; ++tick) EXPECT_EQ(ai->UpdateAI(now, true, false, true), eFEnemyAIState::Init);
}

TEST_F(EnemySight, AnEscaperRunsATenthAStepAndKeepsToItsCircle) {
    // Close enough that the enemy, held on its circle of 4, still sees the player 4.5 away.
    m_player->Object()->SetPosition(Vec3(0, 0, 0.5f));
    const std::unique_ptr<Game_Enemy_MA_AI_Base> ai = Machine(eFEnemyAIType::Escaper);
    eFEnemyAIState state = eFEnemyAIState::Wait;
    for (int tick = 0; tick < 60 && state != eFEnemyAIState::Escape; ++tick)
        state = ai->UpdateAI(state, true, false, true);
    ASSERT_EQ(state, eFEnemyAIState::Escape);
    float last = m_enemy->Object()->Position().z;
    const float start = last;
    state = ai->UpdateAI(state, true, false, true);
    EXPECT_NEAR(m_enemy->Object()->Position().z, last - 0.1f, 1e-4f);
    for (int tick = 0; tick < 100; ++tick) state = ai->UpdateAI(state, true, false, true);
    EXPECT_EQ(state, eFEnemyAIState::Escape);
    EXPECT_LT(m_enemy->Object()->Position().z, start);
    Vec3 away = m_enemy->Object()->Position() - m_enemy->GetMakePos();
    away.y = 0;
    EXPECT_LE(glm::length(away), 4 + 1e-3f);
}

}  // namespace
