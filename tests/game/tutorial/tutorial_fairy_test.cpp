#include "game/tutorial/tutorial_fairy.h"
#include "engine/animation/tween.h"
#include "game/audiofx/system_effect_manager.h"
#include "support/content_ui_fixture.h"
#include "support/game_ui_fixture.h"

namespace {

class TutorialFairyTest : public GameUiTest {
protected:
    static TutorialFairy& Fairy() { return *TutorialFairy::Instance(); }
    static Vec3 At() { return Fairy().Root()->Object()->LocalPosition(); }
    static Ref<Tutorial::Data> Step(eExecKind kind, List<std::string> params = {}) {
        auto data = MakeRef<Tutorial::Data>();
        data->eKind = kind;
        data->strParamList = std::move(params);
        return data;
    }
    // Runs the step until the fairy is idle; false when it is not within that many frames.
    static bool Run(const Ref<Tutorial::Data>& step, int frames = 90) {
        Fairy().SetData(step);
        return StepUntil([] { return Fairy().IsEnd(); }, frames);
    }
    static bool Near(Vec3 a, Vec3 b) { return glm::distance(a, b) < 0.5f; }

    Handle<SceneObject> m_target = Spawn("{use: kit/Screen, children: [{name: Goal, at: [300, 0], Widget: {}}]}");
};

TEST_F(TutorialFairyTest, AFlightStopsShortOfItsTargetOnTheLineFromItsStart) {
    ASSERT_TRUE(Run(Step(eExecKind::FairyAppear, {"-100", "0"})));
    EXPECT_TRUE(Near(At(), {-100, 0, 0}));
    ASSERT_TRUE(Run(Step(eExecKind::FairyMove, {"Goal", "0", "0.5", "100"})));
    const Vec3 goal = SceneObject::Find("Goal")->Position();
    const Vec3 stop = Fairy().Root()->Object()->Position();
    // 100 short of the goal, coming from the left.
    EXPECT_LT(stop.x, goal.x);
    EXPECT_TRUE(Near(At(), {200, 0, 0})) << At().x;
    // A UI target is not followed: when it moves on, as a panel that slides away, the fairy stays where it stopped.
    EXPECT_EQ(Fairy().StalkMode(), TutorialFairy::eStalkMode::None);
    SceneObject::Find("Goal")->SetLocalPosition({300, 150, 0});
    GameUiTest::Step(3);
    EXPECT_TRUE(Near(At(), {200, 0, 0})) << At().y;
    ASSERT_TRUE(Run(Step(eExecKind::FairyMove2, {"50", "60", "0", "0.3"})));
    EXPECT_TRUE(Near(At(), {50, 60, 0}));
    // A flight to the target it already sits on keeps it there.
    for (int flight = 0; flight < 2; ++flight) ASSERT_TRUE(Run(Step(eExecKind::FairyMove, {"Goal", "0", "0.3", "0"})));
    EXPECT_TRUE(Near(At(), {300, 150, 0})) << At().x << ", " << At().y;
}

// A fairy that flies to a point, or shows up at one, after flying to a button waits there: not back at the button, nor
// the button's stand-off away.
TEST_F(TutorialFairyTest, AFairyWaitsAtThePointItLastWentTo) {
    for (const eExecKind kind : {eExecKind::FairyMove2, eExecKind::FairyAppear}) {
        SCOPED_TRACE(EnumName(kind));
        ASSERT_TRUE(Run(Step(eExecKind::FairyAppear, {"-100", "0"})));
        ASSERT_TRUE(Run(Step(eExecKind::FairyMove, {"Goal", "0", "0.3", "100"})));
        ASSERT_TRUE(Run(Step(kind, {"-200", "80", "0", "0.3"})));
        ASSERT_TRUE(Run(Step(eExecKind::FariyWait)));
        GameUiTest::Step(3);
        EXPECT_TRUE(Near(At(), {-200, 80, 0})) << At().x << ", " << At().y;
    }
}

// An effect step shows the effect that its first parameter names.
TEST_F(TutorialFairyTest, AnEffectStepShowsTheEffectItNames) {
    ASSERT_TRUE(Run(Step(eExecKind::FairyAppear, {"-100", "0"})));
    ASSERT_TRUE(Run(Step(eExecKind::FairyEffect, {"39"})));
    const Handle<SceneObject> effect =
        SceneObject::Find(System_EffectManager::GetParticleAssetPath(eEffectKind::Fairy001));
    ASSERT_TRUE(effect);
    EXPECT_FALSE(SceneObject::Find(System_EffectManager::GetParticleAssetPath(eEffectKind::Touch_Hit)));
}

// With the effects as they ship. Nothing stops an effect that the fairy shows: its own sparkle ends by itself, rather
// than staying where the fairy was once it has gone, as it stayed in the field after a scene.
class TutorialFairyEffectTest : public ContentUiTest {};

TEST_F(TutorialFairyEffectTest, TheFairysSparkleEndsByItself) {
    const auto step = [](eExecKind kind, List<std::string> params) {
        auto data = MakeRef<Tutorial::Data>();
        data->eKind = kind;
        data->strParamList = std::move(params);
        TutorialFairy::Instance()->SetData(data);
        return StepUntil([] { return TutorialFairy::Instance()->IsEnd(); }, 90);
    };
    ASSERT_TRUE(step(eExecKind::FairyAppear, {"-100", "0"}));
    ASSERT_TRUE(step(eExecKind::FairyEffect, {std::to_string(static_cast<int>(eEffectKind::Fairy001))}));
    const std::string sparkle = System_EffectManager::GetParticleAssetPath(eEffectKind::Fairy001);
    ASSERT_TRUE(SceneObject::Find(sparkle));
    ASSERT_TRUE(StepUntil([&] { return SceneObject::Find(sparkle)->ChildCount() > 0; }, 90));  // loaded
    ASSERT_TRUE(step(eExecKind::FairyBanish, {}));
    EXPECT_TRUE(StepUntil([&] { return !SceneObject::Find(sparkle); }, 90));
}

TEST_F(TutorialFairyTest, APickGoesOutAndBackAndAnOrbitWithoutRadiusSitsOnItsPoint) {
    ASSERT_TRUE(Run(Step(eExecKind::FairyAppear, {"0", "0"})));
    Fairy().SetData(Step(eExecKind::FairyPick, {"Goal"}));
    GameUiTest::Step(5);
    EXPECT_GT(At().x, 10);
    ASSERT_TRUE(StepUntil([] { return Fairy().IsEnd(); }, 60));
    EXPECT_TRUE(Near(At(), {0, 0, 0}));

    ASSERT_TRUE(Run(Step(eExecKind::FairyRotate2, {"40", "40"})));
    GameUiTest::Step(3);
    EXPECT_TRUE(Near(At(), {40, 40, 0}));
    ASSERT_TRUE(Run(Step(eExecKind::FairyRotate2, {"0", "0", "100"})));
    GameUiTest::Step(8);
    EXPECT_NEAR(glm::length(At()), 100, 1);
    // The spotlight leaves the orbit alone; any other step ends it.
    ASSERT_TRUE(Run(Step(eExecKind::FairySpotLight, {"0"})));
    EXPECT_EQ(Fairy().StalkMode(), TutorialFairy::eStalkMode::Rotate);
    ASSERT_TRUE(Run(Step(eExecKind::FairyBanish)));
    EXPECT_FALSE(Fairy().Root()->Object()->IsActive());
    EXPECT_EQ(Fairy().StalkMode(), TutorialFairy::eStalkMode::None);
    // An orbit shows the fairy again.
    ASSERT_TRUE(Run(Step(eExecKind::FairyRotate2, {"40", "40"})));
    EXPECT_TRUE(Fairy().Root()->Object()->IsActive());
}

TEST_F(TutorialFairyTest, ASearchForATargetThatNeverComesGivesUp) {
    ASSERT_TRUE(Run(Step(eExecKind::FairyAppear, {"0", "0"})));
    Fairy().SetData(Step(eExecKind::FairyRotate, {"Nowhere", "10"}));
    GameUiTest::Step(60);
    EXPECT_FALSE(Fairy().IsEnd());
    EXPECT_TRUE(StepUntil([] { return Fairy().IsEnd(); }, 30 * (TutorialFairy::kSearchSeconds + 2)));
    // A skipped flight is short.
    Fairy().SetData(Step(eExecKind::FairyMove2, {"300", "0", "0", "5"}));
    Fairy().Skip(Step(eExecKind::FairyMove2), true);
    EXPECT_TRUE(StepUntil([] { return Fairy().IsEnd(); }, 10));
}

// A skipped scene hides what its fairy points at, as its own skip button: a step that looks for a target by name ends
// within a few frames rather than hold the black screen while it searches, and one whose target is there still goes.
TEST_F(TutorialFairyTest, ASkippedStepEndsAtOnceWhenItsTargetIsNotThere) {
    ASSERT_TRUE(Run(Step(eExecKind::FairyAppear, {"0", "0"})));
    for (const eExecKind kind : {eExecKind::FairyMove, eExecKind::FairyPick, eExecKind::FairyRotate}) {
        SCOPED_TRACE(EnumName(kind));
        const Ref<Tutorial::Data> step = Step(kind, {"Nowhere", "0", "1"});
        Fairy().SetData(step);
        Fairy().Skip(step, true);
        EXPECT_TRUE(StepUntil(
            [&] {
                Fairy().Skip(step, true);
                return Fairy().IsEnd();
            },
            10));
    }
    const Ref<Tutorial::Data> step = Step(eExecKind::FairyMove, {"Goal", "0", "5"});
    Fairy().SetData(step);
    Fairy().Skip(step, true);
    EXPECT_TRUE(StepUntil(
        [&] {
            Fairy().Skip(step, true);
            return Fairy().IsEnd();
        },
        10));
    EXPECT_TRUE(Near(At(), {300, 0, 0})) << At().x;
}

// A pick darts out in a fifth of a second and back in two fifths, a frame apart; an orbit goes round once a second.
TEST_F(TutorialFairyTest, APickTakesAFifthOutAndTwoBackAndAnOrbitASecond) {
    ASSERT_TRUE(Run(Step(eExecKind::FairyAppear, {"0", "0"})));
    Fairy().SetData(Step(eExecKind::FairyPick, {"Goal"}));
    int out = 0;
    while (!Near(At(), {300, 0, 0}) && out < 60) GameUiTest::Step(), ++out;
    EXPECT_GE(out, 6);
    EXPECT_LE(out, 7);
    int back = 0;
    while (!Fairy().IsEnd() && back < 60) GameUiTest::Step(), ++back;
    EXPECT_GE(back, 12);
    EXPECT_LE(back, 14);
    EXPECT_TRUE(Near(At(), {0, 0, 0}));

    ASSERT_TRUE(Run(Step(eExecKind::FairyRotate2, {"0", "0", "100"})));
    GameUiTest::Step(3);
    const Vec3 start = At();
    GameUiTest::Step(15);
    EXPECT_LT(glm::distance(At(), -start), 15) << "half a turn later it is across the circle";
    GameUiTest::Step(15);
    EXPECT_LT(glm::distance(At(), start), 15) << "a whole turn later it is back";
}

}  // namespace
