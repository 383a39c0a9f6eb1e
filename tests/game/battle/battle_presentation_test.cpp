/*
 * Checks the battle stage and its HUD: the time scale, the backdrop and sky, formation places,
 * damage and recovery numbers, captions and banners. Each test starts with a new stage component
 * and a HUD instantiated under the system UI, calls one of the two directly and reads fields,
 * labels and tweens back. Damage enters through the stage's SetDamage or the HUD's DamageCreate
 * and becomes a scene object whose placement and lifetime are followed by stepping frames. The
 * time scale is read from System_TimeManager and not from the stage, so the test that changes it
 * finishes by resetting it to 1.
 */
#include <gtest/gtest.h>

#include "engine/animation/tween.h"
#include "engine/device/screen.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"
#include "game/battle/presentation/battle_chara_data.h"
#include "game/battle/presentation/game_ba_camera_manager.h"
#include "game/battle/presentation/game_battle_area_base.h"
#include "game/battle/presentation/game_ui_ba_manager.h"
#include "game/battle/presentation/hud/game_ui_skill_name.h"
#include "game/battle/presentation/hud/game_ui_strategy_manager.h"
#include "game/core/system/system_time_manager.h"
#include "game/field/game_sunlight.h"
#include "game/ui/ui_tween_reset.h"
#include "support/game_ui_fixture.h"

namespace {

using Kind = Game_BattleArea_Base::eTimeScaleKind;

// The stage is added to a bare object and not loaded from a template, so tests attach the
// backgrounds and the sky they need themselves. googletest builds the fixture anew for each test,
// so nothing set on these two handles carries over.
class BattleStageBase : public GameUiTest {
protected:
    BattleStageBase() {
        stage = SceneObject::Create("BattleArea")->Add<Game_BattleArea_Base>();
        hud = Resources::Instantiate<Game_UI_BA_Manager>("Game/UI/BattleArea/UI_BA_Root", m_systemUi);
    }

    static std::string Text(Handle<SceneObject> root, std::string_view name) {
        const Handle<SceneObject> found = root->FindDescendant(name);
        return found ? found->Get<Label>()->text : "<none>";
    }

    Handle<Game_BattleArea_Base> stage;
    Handle<Game_UI_BA_Manager> hud;
};

TEST_F(BattleStageBase, TheTimeScaleIsTheProductOfBothFactorsWithinTheSlowAndTheFastBound) {
    struct Case {
        float main, direction, expected;
    };
    // Products between 0.1 and 2 pass through, as 2 × 0.75 = 1.5 does. Outside them the bound
    // wins: 2 × 2 = 4 is cut to 2, and 1 × 0 is raised to 0.1, so a direction factor of 0 slows
    // the battle without stopping it.
    const Case cases[] = {{1, 1, 1}, {2, 0.5f, 1}, {2, 2, 2}, {1, 0, 0.1f}, {1, 0.05f, 0.1f}, {2, 0.75f, 1.5f}};
    for (const Case& c : cases) {
        stage->SetTimeScale(Kind::Main, c.main);
        stage->SetTimeScale(Kind::Direction, c.direction);
        EXPECT_FLOAT_EQ(System_TimeManager::GetTimeScale(), c.expected) << c.main << " × " << c.direction;
    }
    // Raised by hand first, so that the check below proves InitTimeScale lowers it and not merely
    // that it was never set. The factors left by the last case, 2 and 0.75, must go back to 1 as
    // well.
    stage->m_timeScale_ToggleLog = true;
    stage->InitTimeScale();
    EXPECT_FLOAT_EQ(System_TimeManager::GetTimeScale(), 1.0f);
    EXPECT_FALSE(stage->m_timeScale_ToggleLog) << "the next wait applies a speed flag that is still set";
}

TEST_F(BattleStageBase, OnlyTheFirstBackgroundShowsTheSetPiecesAndTheSky) {
    const Handle<SceneObject> a = SceneObject::Create("A", stage->Object());
    const Handle<SceneObject> b = SceneObject::Create("B", stage->Object());
    stage->m_backgroundObj = {a, b};
    stage->m_backgroundSubObj = {SceneObject::Create("Piece", stage->Object())};
    stage->m_targetSkyObj = SceneObject::Create("Sky", stage->Object());
    // The flags stand for A, B, the set piece and the sky, in that order. They are read anew at
    // each call, so one lambda serves all three indices.
    const auto shown = [&] {
        return std::vector<bool>{a->IsActive(), b->IsActive(), stage->m_backgroundSubObj[0]->IsActive(),
                                 stage->m_targetSkyObj->IsActive()};
    };
    stage->SetBackgroundObj(1);
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false, false}));
    stage->SetBackgroundObj(0);
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, true, true}));
    // The last valid index is 1. With 5 no variant matches, and the set pieces and the sky go too
    // because they belong to index 0.
    stage->SetBackgroundObj(5);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, false})) << "an index outside hides every variant";
}

TEST_F(BattleStageBase, TheSkyWearsTheTextureOfTheLightKindOfTheCurrentFilter) {
    using Light = Game_Sunlight_FilterManager::eLightKind;
    // SetSkyTexture takes no argument and has to find the light kind by itself, so a filter
    // manager must be in the scene before it is called.
    const Handle<Game_Sunlight_FilterManager> light =
        Spawn("{name: Light, Game_Sunlight_FilterManager: {}}")->Get<Game_Sunlight_FilterManager>();
    stage->m_targetSkyObj = SceneObject::Create("Sky", stage->Object());
    const Handle<MeshRenderer> sky = stage->m_targetSkyObj->Add<MeshRenderer>();
    struct Case {
        Light kind;
        const char* texture;
    };
    // Eight kinds share three textures, and the change comes inside each half: Day0 and Day4 still
    // wear the night sky, Day6 turns to day, Night0 keeps the day, Night4 alone is evening, and
    // from Night6 on it is night again.
    const Case cases[] = {{Light::Day0, "sky_01_001_night"},   {Light::Day4, "sky_01_001_night"},
                          {Light::Day6, "sky_01_001_day"},     {Light::Day8, "sky_01_001_day"},
                          {Light::Night0, "sky_01_001_day"},   {Light::Night4, "sky_01_001_evening"},
                          {Light::Night6, "sky_01_001_night"}, {Light::Night8, "sky_01_001_night"}};
    for (const Case& c : cases) {
        light->SetForceLightKind(c.kind, eWeather::Sun);
        stage->SetSkyTexture();
        const Ref<Texture> expected =
            Resources::Load<Texture>(std::string("Game/Field/BattleArea/Textures/") + c.texture);
        // Without this stop a texture that fails to load would be null and could equal an unset
        // texture on the material, and the case would pass for the wrong reason.
        ASSERT_TRUE(expected) << c.texture;
        EXPECT_EQ(sky->OwnMaterial()->GetTexture("_MainTex"), expected) << static_cast<int>(c.kind);
    }
    // Leaves no real light kind or weather forced once the cases are through.
    light->SetForceLightKind(Light::EnumMax, eWeather::EnumMax);
}

TEST_F(BattleStageBase, EnteringTheAreaAgainClearsWhatTheLastBattleLeftUnderTheCharacterRoot) {
    const Handle<SceneObject> root = stage->CharaRoot();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->Name(), "CharaRoot");
    // A chest leaves two traces, an object under the root and an entry in the chest list. LoadObj
    // has to clear both, so the test plants one of each.
    const Handle<SceneObject> chest = SceneObject::Create("Chest01", root);
    stage->GetChestList().Add(MakeRef<BattleChestData>());
    stage->LoadObj();
    Step();
    // A handle turns false once its object is destroyed, so the chest needs no lookup by name. The
    // frame stepped before gives the destruction time to take effect.
    EXPECT_FALSE(chest);
    EXPECT_EQ(stage->GetChestList().Count(), 0);
    EXPECT_EQ(stage->m_mainStep, Game_BattleArea_Base::eMainStep::First_Init);
}

TEST_F(BattleStageBase, APartyMemberAndAnEnemyStandOnTheTableTheBattleUses) {
    using Stage = Game_BattleArea_Base;
    // The arguments are enemy side, slot and large body. Party slots 0 to 7 read the front table
    // and slots from 8 on the back table at slot minus 8: 9 gives entry 1 and 15 gives entry 7.
    // Slot 20 would give 12, past the end, and is held at 7.
    EXPECT_EQ(Stage::FormationPosition(false, 7, false), Stage::m_charaPos_Player[7]);
    EXPECT_EQ(Stage::FormationPosition(false, 0, true), Stage::m_charaPos_Player_Large[0]);
    EXPECT_EQ(Stage::FormationPosition(false, 9, false), Stage::m_charaPos_Player_Back[1]) << "the second line";
    EXPECT_EQ(Stage::FormationPosition(false, 15, true), Stage::m_charaPos_Player_Large_Back[7]);
    EXPECT_EQ(Stage::FormationPosition(false, 20, false), Stage::m_charaPos_Player_Back[7]) << "the last slot";
    EXPECT_EQ(Game_BattleArea_Base::FormationPosition(true, 0, true), Stage::m_charaPos_Enemy_Large[0]);
    EXPECT_EQ(Game_BattleArea_Base::FormationPosition(true, 9, false), Vec3(-1, 0, 3.5f)) << "the last slot";
}

TEST_F(BattleStageBase, ACriticalWeakFireHitTweensTheFireColoursAndShowsTheWeakMark) {
    BattleCharaData member;
    member.targetObj = SceneObject::Create("Body");
    member.life_Now = 100;
    // After the damage come the element, the weak flag and the result: element 1 is fire and
    // result 1 a critical. Life goes from 100 to 70, and the number is placed by targetObj, which
    // is why the member needs a body.
    stage->SetDamage(member, 30, 1, true, 1);
    EXPECT_EQ(member.life_Now, 70);
    const Handle<SceneObject> shown = SceneObject::Find("UI_BA_Damage_Critical_Num");
    ASSERT_TRUE(shown);
    EXPECT_EQ(Text(shown, "UI_BA_Damage_Critical_Num_Lab"), "30");
    EXPECT_EQ(Text(shown, "UI_BA_Damage_Critical_Num_Shadow_Lab"), "30");
    // The number is written to two labels, the face and its shadow. The colour is checked on the
    // face, found by its full path under the object that moves.
    const Handle<ColorTween> colour =
        shown->FindChild("UI_BA_Damage_Critical_Num_Tween/UI_BA_Damage_Critical_Num_Lab")->Get<ColorTween>();
    EXPECT_EQ(colour->from, *Color::Parse("D26C6CFF"));
    EXPECT_EQ(colour->to, *Color::Parse("D22525FF"));
    EXPECT_TRUE(shown->FindChild("UI_BA_Damage_Critical_Num_Tween/UI_BA_Damage_Weak")->IsActive());

    // 70 − 500 would be −430; life is held at 0 instead.
    stage->SetDamage(member, 500, 0, false, 0);
    EXPECT_EQ(member.life_Now, 0) << "life stops at 0";
    // ClearDamage has to remove numbers whose motion is still running. The handle checked is the
    // first hit's, so numbers older than the latest go too.
    stage->ClearDamage();
    Step();
    EXPECT_FALSE(shown);
}

TEST_F(BattleStageBase, TheResultPicksTheDisplayAndTheElementItsColours) {
    const Handle<SceneObject> body = SceneObject::Create("Body");
    // Result 2 is a miss. It wins over the value 99, the element 3 and the weak flag passed with
    // it, so none of them may leave a number on the display.
    const Handle<SceneObject> miss = hud->DamageCreate(body, 99, 3, true, 2);
    ASSERT_TRUE(miss);
    EXPECT_EQ(miss->Name(), "UI_BA_Damage_Miss");
    EXPECT_EQ(Text(miss, "UI_BA_Damage_Num_Lab"), "<none>") << "a miss carries no number";

    // Results 0, 1 and 2 are normal, critical and miss; 3 lies outside them and falls back to the
    // normal display. The element is 0 here, so the same number also shows that the colours are
    // left alone.
    const Handle<SceneObject> odd = hud->DamageCreate(body, 12, 0, false, 3);
    EXPECT_EQ(odd->Name(), "UI_BA_Damage_Num") << "an unknown result is a normal hit";
    EXPECT_EQ(Text(odd, "UI_BA_Damage_Num_Lab"), "12");
    EXPECT_FALSE(odd->FindChild("UI_BA_Damage_Num_Tween/UI_BA_Damage_Weak")->IsActive());
    const Handle<ColorTween> kept = odd->FindDescendant("UI_BA_Damage_Num_Lab")->Get<ColorTween>();
    EXPECT_EQ(kept->to, *Color::Parse("fff6dc")) << "element 0 keeps the template's colours";

    // Element 7 is outside the range and is not treated like 0: its tween is set to the clear
    // colour instead of keeping the template's.
    const Handle<SceneObject> stray = hud->DamageCreate(body, 5, 7, false, 0);
    EXPECT_EQ(stray->FindDescendant("UI_BA_Damage_Num_Lab")->Get<ColorTween>()->from, Color::Clear());

    StepSeconds(2);
    EXPECT_FALSE(miss) << "a number goes when its motion ends";
    EXPECT_FALSE(odd);
}

// A hit's number stands half a unit above the struck point and a recovery's half a unit above its own, each where the
// battle camera sees it, and they follow the camera as it moves.
TEST_F(BattleStageBase, NumbersStandHalfAUnitAboveTheirPointAndFollowTheCamera) {
    const Handle<Game_BA_CameraManager> rig =
        Resources::Instantiate<Game_BA_CameraManager>("Game/Field/BattleArea/BA_CameraRig");
    // The rig is initialised before it is asked for its enabled camera, which the rest of the test
    // depends on.
    rig->Initialize();
    const Handle<Camera> lens = rig->GetEnableCamera();
    ASSERT_TRUE(lens);
    // A point before the lens, off its middle.
    const Ray middle =
        lens->ScreenToRay({static_cast<float>(Screen::Width()) * 0.6f, static_cast<float>(Screen::Height()) * 0.4f});
    const Vec3 point = middle.origin + middle.direction * 6.0f;
    const Handle<SceneObject> body = SceneObject::Create("Body");
    body->SetPosition(point);
    const Handle<SceneObject> hit = hud->DamageCreate(body, 10, 0, false, 0);
    ASSERT_TRUE(hit);
    const Handle<Game_UI_DamageNumber> heal = Game_UI_DamageNumber_Spawner::GetInst()->CreateRecov(point, 40);
    ASSERT_TRUE(heal);
    EXPECT_FLOAT_EQ(heal->m_vOffset.y, 0.5f);
    // The expected places are computed at each call, so after the camera moves they are those of
    // the new view. The recovery is measured with its own offset, since the spawner may spread it
    // sideways. Depth is not compared.
    const auto expectPlaced = [&](const char* what) {
        SCOPED_TRACE(what);
        const Vec3 hitAt = Game_UI_BA_Manager::HudPosition(point + Vec3(0, 0.5f, 0));
        EXPECT_NEAR(hit->Position().x, hitAt.x, 1e-3f);
        EXPECT_NEAR(hit->Position().y, hitAt.y, 1e-3f);
        const Vec3 healAt = Game_UI_BA_Manager::HudPosition(point + heal->m_vOffset);
        EXPECT_NEAR(heal->Object()->Position().x, healAt.x, 1e-3f);
        EXPECT_NEAR(heal->Object()->Position().y, healAt.y, 1e-3f);
    };
    // If half a unit of height hardly changed the HUD position, a number standing on the bare
    // point would pass within the tolerance. The gap must be far larger than the 0.001 allowed
    // above.
    ASSERT_GT(
        glm::length(Game_UI_BA_Manager::HudPosition(point + Vec3(0, 0.5f, 0)) - Game_UI_BA_Manager::HudPosition(point)),
        0.05f)
        << "the camera sees the height";
    Step();
    expectPlaced("at first");
    const Vec3 before = Game_UI_BA_Manager::HudPosition(point);
    lens->Object()->SetPosition(lens->Object()->Position() + Vec3(0.5f, 0.3f, 0));
    // The numbers take their new place during a frame, so one has to pass between moving the lens
    // and looking.
    Step();
    ASSERT_GT(glm::length(Game_UI_BA_Manager::HudPosition(point) - before), 0.05f) << "the camera moved";
    expectPlaced("after the camera moved");
}

TEST_F(BattleStageBase, AnSPLossShowsItsMinusInBlueAndIsHiddenAtItsEnd) {
    const Handle<Game_UI_DamageNumber_Spawner> spawner = Game_UI_DamageNumber_Spawner::GetInst();
    ASSERT_TRUE(spawner);
    const Handle<Game_UI_DamageNumber> loss = spawner->CreateSPRecov(Vec3(0), -12);
    ASSERT_TRUE(loss);
    EXPECT_EQ(loss->m_sNumber->text, "-12");
    EXPECT_EQ(loss->Object()->GetInChildren<ColorTween>(Inactive::Include)->to, Game_UI_DamageNumber_Spawner::kSPColor);
    // Both numbers are made at the same point with no frame between them, so the spawner must give
    // the second another offset to keep them legible.
    const Handle<Game_UI_DamageNumber> heal = spawner->CreateRecov(Vec3(0), 40);
    EXPECT_NE(heal->m_vOffset, loss->m_vOffset) << "numbers that start together spread";
    StepSeconds(2);
    // Unlike the HUD's damage numbers, which are destroyed, a spawner's number is only deactivated
    // at its end. The handle must still hold before its active flag can be read.
    ASSERT_TRUE(loss);
    EXPECT_FALSE(loss->Object()->IsActive());
}

TEST_F(BattleStageBase, EveryElementTweensItsNumberFromItsPaleColourToItsFullOne) {
    struct Case {
        int element;
        const char *from, *to;
    };
    // Elements 1 to 6 each have a pair of colours; 7 and −1, just outside on both ends, give clear
    // for both. Element 0 is absent because it leaves the tween as it was.
    const Case cases[] = {{1, "D26C6CFF", "D22525FF"}, {2, "84ADDDFF", "1D75DBFF"}, {3, "74BC83FF", "287E3AFF"},
                          {4, "B89D6DFF", "7E602AFF"}, {5, "F6EB94FF", "F9F42CFF"}, {6, "C68BF9FF", "9043D4FF"},
                          {7, "00000000", "00000000"}, {-1, "00000000", "00000000"}};
    for (const Case& c : cases) {
        const Handle<ColorTween> tween = SceneObject::Create("Number")->Add<ColorTween>();
        hud->DamageColorChange(tween, c.element);
        EXPECT_EQ(tween->from, *Color::Parse(c.from)) << "element " << c.element;
        EXPECT_EQ(tween->to, *Color::Parse(c.to)) << "element " << c.element;
    }
}

// Each caption and banner answers its own call alone; a banner told to go goes whatever name comes with it.
TEST_F(BattleStageBase, EachCaptionAndBannerAnswersItsOwnCall) {
    struct Caption {
        const char* name;
        // A pointer to the member function lets one loop switch each caption by its own method.
        void (Game_UI_BA_Manager::*show)(bool);
    };
    const Caption captions[] = {{"Captions/Pursuit", &Game_UI_BA_Manager::DispPursuitText},
                                {"Captions/Duplicate", &Game_UI_BA_Manager::DispDuplicatetText},
                                {"Captions/Withdraw", &Game_UI_BA_Manager::DispWdrawText},
                                {"Captions/Shinshiki", &Game_UI_BA_Manager::DispShinshikiText}};
    const auto shown = [&] {
        // The names of all visible captions are joined, so a call that showed two at once would
        // give a string equal to no single name.
        std::string names;
        for (const Caption& c : captions)
            if (hud->Object()->FindChild(c.name)->IsActive()) names += c.name;
        return names;
    };
    ASSERT_EQ(shown(), "");
    for (const Caption& c : captions) {
        (hud.Get()->*c.show)(true);
        EXPECT_EQ(shown(), c.name);
        (hud.Get()->*c.show)(false);
        EXPECT_EQ(shown(), "");
    }

    const Handle<Game_UI_SkillName> party = hud->Object()->FindChild("Banner_Party")->Get<Game_UI_SkillName>();
    const Handle<Game_UI_SkillName> enemy = hud->Object()->FindChild("Banner_Enemy")->Get<Game_UI_SkillName>();
    hud->SetSkillName(true, "ファイア");
    EXPECT_TRUE(party->Object()->IsActive());
    EXPECT_EQ(party->m_sName->text, "ファイア");
    EXPECT_NE(enemy->m_sName->text, "ファイア");
    hud->SetSkillNameEnemy(true, "かみつく");
    EXPECT_EQ(enemy->m_sName->text, "かみつく");
    EXPECT_EQ(party->m_sName->text, "ファイア");
    // The dismissal carries another name on purpose: the text must not change while the banner is
    // still moving out.
    hud->SetSkillName(false, "ほかの名前");
    // The tween group tells which motion a banner was last given. The party's has turned to the
    // dismissal while the enemy's stays at its entrance, so the calls do not reach across.
    EXPECT_EQ(party->m_sTween->m_tweenGroup, static_cast<int>(Game_UI_SkillName::ETweenKind::eDISMISS));
    EXPECT_EQ(party->m_sName->text, "ファイア") << "a banner that goes keeps its name";
    EXPECT_EQ(enemy->m_sTween->m_tweenGroup, static_cast<int>(Game_UI_SkillName::ETweenKind::eBRINGIN));
}

TEST_F(BattleStageBase, TheTacticsDisplayIsMadeUnderTheUpperLeftAnchor) {
    // The tactics display is looked for only after a frame has run.
    Step();
    ASSERT_TRUE(hud->m_strategyManager);
    EXPECT_EQ(hud->m_strategyManager->Object()->Parent()->Name(), "Anchors_U_L");
}

}  // namespace
