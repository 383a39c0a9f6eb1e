// An enemy's body from the sample models: which model a kind and variant take, the field's set-up by masks, the
// cover of a hidden enemy, the motions a model stands in for with the ones it has, the battle's scale, the turn, and
// standing while a scene holds it.
#include <limits>

#include "engine/navigation/nav_mesh_agent.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/battle/presentation/battle_chara_data.h"
#include "game/field/player/face_motion_data.h"
#include "game/field/population/game_animal_fader.h"
#include "game/field/population/game_enemy_face_data.h"
#include "game/field/population/game_enemy_field_base.h"
#include "game/field/population/game_enemy_ma_ai.h"
#include "game/field/population/game_gimmick_check_enemy.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_member_data.h"
#include "game/tutorial/tutorial_manager.h"
#include "support/content_ui_fixture.h"

namespace {

using Action = Game_Enemy_Base::eAction;

class EnemyBody : public ContentUiTest {
protected:
    // A field enemy of a master row, once it has its body.
    Handle<Game_Enemy_FieldBase> FieldEnemy(int df, int moveTime = 0xfff, int moveWeather = 0x1f,
                                            eFakeEnemy fake = eFakeEnemy::EnumMax) {
        const Handle<Game_Enemy_FieldBase> enemy = SceneObject::Create("Enemy")->Add<Game_Enemy_FieldBase>();
        enemy->SetData_F(70 + df, df, moveTime, moveWeather, eFEnemyAIType::Chaser, fake, false, 1,
                         eEnemyAuraSize::None, [this](Handle<SceneObject> made) { m_made.push_back(made); });
        EXPECT_TRUE(StepUntil([&] { return enemy->IsEnemyObjCreate(); }, 600)) << df;
        return enemy;
    }

    std::vector<Handle<SceneObject>> m_made;
};

TEST_F(EnemyBody, AKindAndVariantNameTheirModelAndAStrongerEnemyItsAura) {
    EXPECT_EQ(Game_Enemy_Base::GetAssetPath(4, 1), "Game/Enemy/Body/Enemy004_01");
    EXPECT_EQ(Game_Enemy_Base::GetAssetPath(23, 12), "Game/Enemy/Body/Enemy023_12");
    const struct {
        eEnemyAuraSize size;
        eEffectKind aura;
    } bySize[] = {{eEnemyAuraSize::None, eEffectKind::None},
                  {eEnemyAuraSize::Small, eEffectKind::Aura_0001},
                  {eEnemyAuraSize::Midium, eEffectKind::Aura_0002},
                  {eEnemyAuraSize::Large, eEffectKind::Aura_0003}};
    for (const auto& c : bySize) EXPECT_EQ(Game_Enemy_Base::GetAura(c.size), c.aura) << static_cast<int>(c.size);
    // The sample rows: 1 small, 3 medium, 4 large; 999 has none.
    const struct {
        int df;
        eEffectKind aura;
    } byRow[] = {{1, eEffectKind::Aura_0001},
                 {3, eEffectKind::Aura_0002},
                 {4, eEffectKind::Aura_0003},
                 {999, eEffectKind::Aura_0001}};
    for (const auto& c : byRow) EXPECT_EQ(Game_Enemy_Base::GetAuraOfEnemy(c.df), c.aura) << c.df;
}

// An enemy wears one aura: switching it on again plays the same one, and switching it off stops it.
TEST_F(EnemyBody, AnAuraSwitchedOnTwiceIsStillOne) {
    const Handle<Game_Enemy_FieldBase> enemy = FieldEnemy(1);
    const auto particles = [&] { return enemy->Object()->GetAllInChildren<ParticleSystem>(Inactive::Include); };
    const int before = particles().Count();
    enemy->SetAura(true, eEffectKind::Aura_0001);
    ASSERT_TRUE(StepUntil([&] { return particles().Count() > before; }, 300)) << "no aura came";
    const int one = particles().Count();
    enemy->SetAura(false, eEffectKind::Aura_0001);
    for (const Handle<ParticleSystem>& particle : particles()) EXPECT_FALSE(particle->IsEmitting());
    enemy->SetAura(true, eEffectKind::Aura_0001);
    Step(30);
    EXPECT_EQ(particles().Count(), one);
    int emitting = 0;
    for (const Handle<ParticleSystem>& particle : particles()) emitting += particle->IsEmitting() ? 1 : 0;
    EXPECT_EQ(emitting, one - before);
}

// An enemy's face shows each expression from its own place in the face texture, the first ones too; when the sequence
// ends, the face goes back to where the texture starts.
TEST_F(EnemyBody, AnEnemysFaceShowsEachExpressionFromItsPlaceInTheTexture) {
    using CharaMotion::eExpKind_Eye, CharaMotion::eExpKind_Mouth, CharaMotion::FaceMotionData;
    const Handle<Game_Enemy_FaceData> face = SceneObject::Create("Face")->Add<Game_Enemy_FaceData>();
    face->m_targetMaterial = MakeRef<Material>();
    for (int i = 0; i < face->m_UVOffset_Eye.Count(); ++i) {
        face->m_UVOffset_Eye[i] = Vec2(0.125f * (i + 1), 0.5f);
        face->m_UVOffset_Mouth[i] = Vec2(0.25f, 0.125f * (i + 1));
    }
    const struct {
        eExpKind_Eye eye;
        eExpKind_Mouth mouth;
        Vec2 eyeAt, mouthAt;
    } cases[] = {{eExpKind_Eye::Open, eExpKind_Mouth::Close, {0.125f, 0.5f}, {0.25f, 0.125f}},
                 {eExpKind_Eye::Angry, eExpKind_Mouth::Close, {0.375f, 0.5f}, {0.25f, 0.125f}},
                 {eExpKind_Eye::Open, eExpKind_Mouth::Damage, {0.125f, 0.5f}, {0.25f, 0.625f}}};
    const Ref<Material> material = face->m_targetMaterial;
    for (const auto& c : cases) {
        face->SetFaceData({MakeRef<FaceMotionData>(30, c.eye, c.mouth)}, false);
        Step();
        EXPECT_EQ(Vec2(material->GetFloat(Material::kEyeOffsetX), material->GetFloat(Material::kEyeOffsetY)), c.eyeAt)
            << static_cast<int>(c.eye);
        EXPECT_EQ(Vec2(material->GetFloat(Material::kMouthOffsetX), material->GetFloat(Material::kMouthOffsetY)),
                  c.mouthAt)
            << static_cast<int>(c.mouth);
    }
    StepSeconds(1);
    EXPECT_EQ(material->GetFloat(Material::kEyeOffsetX), 0);
    EXPECT_EQ(material->GetFloat(Material::kMouthOffsetY), 0);
}

// The model of row 2 has a run and no walk, that of row 3 a walk and no run.
TEST_F(EnemyBody, AMotionTheModelLacksIsPlayedWithTheOtherAtItsOwnSpeed) {
    const struct {
        int df;
        Action action;
        const char* clip;
        float speed;
    } cases[] = {{2, Action::Walk, "run", 0.66f},
                 {2, Action::Run, "run", 1},
                 {3, Action::Walk, "walk", 1},
                 {3, Action::Run, "walk", 1.5f}};
    for (const auto& c : cases) {
        const Handle<Game_Enemy_FieldBase> enemy = FieldEnemy(c.df);
        ASSERT_TRUE(enemy->GetEnemyObj()) << c.df;
        EXPECT_EQ(enemy->CurrentAnimeName(), "stay_field") << "it stands in the field at first";
        enemy->SetAnimation(c.action, false);
        EXPECT_EQ(enemy->CurrentAnimeName(), c.clip) << c.df << " " << static_cast<int>(c.action);
        EXPECT_FLOAT_EQ(enemy->AnimeSpeed(), c.speed) << c.df << " " << static_cast<int>(c.action);
        Destroy(enemy->Object());
        Step();
    }
    // The clip that plays at about the asked speed goes on, unless the same is to start again.
    const Handle<Game_Enemy_FieldBase> enemy = FieldEnemy(2);
    ASSERT_TRUE(enemy->SetAnimation("run", 1, true));
    Step();
    EXPECT_TRUE(enemy->SetAnimation("run", 1.08f, false));
    EXPECT_FLOAT_EQ(enemy->AnimeSpeed(), 1);
    EXPECT_TRUE(enemy->SetAnimation("run", 1.2f, false));
    EXPECT_FLOAT_EQ(enemy->AnimeSpeed(), 1.2f);
    EXPECT_TRUE(enemy->SetAnimation("run", 1.25f, true));
    EXPECT_FLOAT_EQ(enemy->AnimeSpeed(), 1.25f);
    EXPECT_FALSE(enemy->SetAnimation("walk", 1, true));
}

// An enemy that a scene's order holds, or that a tutorial holds, drops what it was doing and stands: it does not go
// on running or walking on the spot while the scene plays.
TEST_F(EnemyBody, AnEnemyHeldByASceneOrATutorialStandsRatherThanMovingOnTheSpot) {
    using S = eFEnemyAIState;
    const Handle<Game_Enemy_FieldBase> enemy = FieldEnemy(3);  // a walk, and the walk for a run
    const auto info = MakeRef<EnemyInfo>();
    info->fHitRadius = 0.5f;
    const std::unique_ptr<Game_Enemy_MA_AI_Base> ai = Game_Enemy_MA_AI_Base::Make(eFEnemyAIType::Chaser);
    ai->Init(enemy->Object(), enemy, info, 1);
    const struct {
        S now;
        Action moving;
    } cases[] = {{S::FreeMove, Action::Walk},
                 {S::ChaseMove, Action::Run},
                 {S::LoseTrack, Action::Walk},
                 {S::Escape, Action::Run}};
    for (const bool byTutorial : {false, true}) {
        if (byTutorial) {
            TutorialManager::Instance()->SetEnabled(false);  // the run is held at its start
            TutorialManager::Instance()->ExecTutorial(eTutorial::Main11_Quest, nullptr, true);
            ASSERT_FALSE(TutorialManager::Instance()->IsEnd());
        }
        for (const auto& c : cases) {
            enemy->SetAnimation(c.moving, false);
            StepSeconds(Game_Enemy_Base::kCrossFadeSec + 0.1f);
            ASSERT_EQ(enemy->CurrentAnimeName(), "walk");
            EXPECT_EQ(ai->UpdateAI(c.now, true, !byTutorial, true), S::Init)
                << static_cast<int>(c.now) << " " << byTutorial;
            EXPECT_EQ(enemy->CurrentAnimeName(), "stay_field") << static_cast<int>(c.now) << " " << byTutorial;
        }
    }
}

// Bit i of a mask opens slot or weather i; a hidden enemy carries a cover with its number; a random encounter has no
// body; a row that does not exist leaves the enemy waiting and its callback uncalled.
TEST_F(EnemyBody, TheFieldSetUpOpensTheMasksSlotsAndCoversAHiddenEnemy) {
    const Handle<Game_Enemy_FieldBase> hidden = FieldEnemy(2, 15, 0b10100, eFakeEnemy::GrassWall);
    ASSERT_TRUE(hidden->GetFader());
    const List<bool>& slots = hidden->GetFader()->m_moveTimeArray;
    ASSERT_EQ(slots.Count(), 12);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(slots[i], i < 4) << "slot " << i;
    const List<bool>& weathers = hidden->GetFader()->m_moveWeatherArray;
    ASSERT_EQ(weathers.Count(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(weathers[i], i == 2 || i == 4) << "weather " << i;
    const Handle<Game_Gimmick_CheckEnemy> cover =
        hidden->Object()->GetInChildren<Game_Gimmick_CheckEnemy>(Inactive::Include);
    ASSERT_TRUE(cover);
    EXPECT_EQ(cover->GetEnemyNo(), 72);
    EXPECT_TRUE(cover->Object()->IsActive());
    EXPECT_EQ(m_made.size(), 1u);
    EXPECT_EQ(m_made[0], hidden->GetEnemyObj());

    const Handle<Game_Enemy_FieldBase> open = FieldEnemy(2);
    EXPECT_FALSE(open->Object()->GetInChildren<Game_Gimmick_CheckEnemy>(Inactive::Include));
    EXPECT_EQ(open->GetFieldEnemyNo(), 72);

    const Handle<Game_Enemy_FieldBase> random = SceneObject::Create("Random")->Add<Game_Enemy_FieldBase>();
    random->SetData_F(5, 2, 0xfff, 0x1f, eFEnemyAIType::Chaser, eFakeEnemy::GrassWall, true, 1, eEnemyAuraSize::Large,
                      nullptr);
    EXPECT_FALSE(random->IsEnemyObjCreate());
    Step();
    EXPECT_TRUE(random->IsEnemyObjCreate());
    EXPECT_FALSE(random->GetEnemyObj());
    EXPECT_FALSE(random->GetFader());
    EXPECT_EQ(random->GetFieldEnemyNo(), 0);

    m_made.clear();
    const Handle<Game_Enemy_FieldBase> none = SceneObject::Create("None")->Add<Game_Enemy_FieldBase>();
    none->SetData_F(6, 999, 0xfff, 0x1f, eFEnemyAIType::Chaser, eFakeEnemy::EnumMax, false, 1, eEnemyAuraSize::None,
                    [this](Handle<SceneObject> made) { m_made.push_back(made); });
    Step(10);
    EXPECT_EQ(none->GetCreateStep(), Game_Enemy_Base::eCreateStep::Wait);
    EXPECT_TRUE(m_made.empty());
}

// On the battle stage an enemy takes its model's own scale, which the field leaves to its fader.
TEST_F(EnemyBody, OnTheStageAnEnemyStandsAtItsModelsScale) {
    for (const auto& [df, scale] : {std::pair{4, 3.0f}, std::pair{2, 1.0f}}) {
        const Handle<Game_Enemy_Base> enemy = SceneObject::Create("Stage")->Add<Game_Enemy_Base>();
        enemy->SetData_B(MakeRef<MultiPlay_EnemyMemberData>(df, 0, 1), nullptr);
        ASSERT_TRUE(StepUntil([&] { return enemy->IsEnemyObjCreate(); }, 600));
        ASSERT_TRUE(enemy->GetEnemyObj()) << df;
        EXPECT_FLOAT_EQ(enemy->GetDefaultScale(), scale) << df;
        EXPECT_FLOAT_EQ(enemy->Object()->LocalScale().x, scale) << df;
        EXPECT_FLOAT_EQ(enemy->GetEnemyObj()->LocalScale().x, 1) << df;
        EXPECT_FALSE(enemy->GetFader()) << df;
    }
}

// On the battle stage an enemy's life gauge hangs from its model's own node, a little above the highest its body
// reaches while it stands, however tall the model: not from a height shared by all, which left a jelly's name far
// above it and the great jellies' inside their bodies.
TEST_F(EnemyBody, OnTheStageAnEnemysGaugeHangsJustAboveTheTopOfItsBody) {
    for (const int df : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(df);
        const Handle<Game_Enemy_Base> enemy = SceneObject::Create("Stage")->Add<Game_Enemy_Base>();
        enemy->SetData_B(MakeRef<MultiPlay_EnemyMemberData>(df, 0, 1), nullptr);
        ASSERT_TRUE(StepUntil([&] { return enemy->IsEnemyObjCreate(); }, 600));
        BattleCharaData shown;
        shown.targetObj = enemy->Object();
        const Handle<SceneObject> node = shown.GetNode_LifeGauge();
        ASSERT_TRUE(node);
        float top = std::numeric_limits<float>::lowest();
        for (int frame = 0; frame < 90; ++frame) {
            for (const Handle<MeshRenderer>& part : enemy->GetEnemyObj()->GetAllInChildren<MeshRenderer>())
                if (part->Object()->Name() != "chara_shadow") top = std::max(top, part->WorldBounds().max.y);
            Step();
        }
        const float gap = node->Position().y - top;
        EXPECT_GT(gap, 0.15f) << "top " << top;
        EXPECT_LT(gap, 0.45f) << "top " << top;
        Destroy(enemy->Object());
        Step();
    }
}

// A turn faces along the bearing from +z towards +x; one of no time ends on its first frame, a longer one on time.
TEST_F(EnemyBody, AnEnemyTurnsToItsBearingInTheTimeGiven) {
    const struct {
        Vec3 toward;
        float bearing;
    } bearings[] = {{{0, 0, 1}, 0}, {{1, 0, 0}, 90}, {{0, 0, -1}, 180}, {{-1, 0, 0}, -90}, {{1, 0, 1}, 45}};
    for (const auto& c : bearings) EXPECT_FLOAT_EQ(Game_Enemy_FieldBase::GetRotation(c.toward), c.bearing);

    const Handle<Game_Enemy_FieldBase> enemy = SceneObject::Create("Turner")->Add<Game_Enemy_FieldBase>();
    enemy->SetAgent();
    EXPECT_EQ(enemy->Object()->Get<NavMeshAgent>()->avoidancePriority, 20);
    const auto facing = [&] { return enemy->Object()->Rotation() * Vec3(0, 0, 1); };
    enemy->StartRotate(90, 0);
    Step();
    EXPECT_TRUE(enemy->IsEndRotate());
    EXPECT_NEAR(facing().x, 1, 1e-4f);

    enemy->StartRotate(Vec3(0, 0, -5), 1);
    EXPECT_FALSE(enemy->IsEndRotate());
    StepSeconds(0.5f);
    EXPECT_FALSE(enemy->IsEndRotate());
    StepSeconds(0.6f);
    EXPECT_TRUE(enemy->IsEndRotate());
    EXPECT_NEAR(facing().z, -1, 1e-4f);
}

}  // namespace
