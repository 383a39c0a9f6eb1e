/*
 * Runs position tweens frame by frame and checks where the object stands and which ends are
 * reported. Make builds a tween that waits for Play and logs its reports in m_log, which the tests
 * compare as a whole.
 */
#include "engine/animation/tween.h"

#include "engine/base/time.h"
#include "support/engine_fixture.h"

namespace {

class TweenTest : public EngineTest {
protected:
    // From x 0 to x 30 in ten frames, unless `fields` says otherwise.
    Handle<Tween> Make(const std::string& fields = "duration: 0.33333333") {
        const auto tween = Spawn("PositionTween: {to: [30, 0, 0], enabled: false, " + fields + "}")->Get<Tween>();
        tween->onFinished.Add({tween, [this] { m_log += "finished "; }});
        tween->onReversed.Add({tween, [this] { m_log += "reversed "; }});
        return tween;
    }
    static float X(Handle<Tween> tween) { return tween->Object()->LocalPosition().x; }

    std::string m_log;
};

TEST_F(TweenTest, TurnsRoundWhereItStandsAndReportsEachEndOnce) {
    const auto tween = Make();
    tween->Play();
    Step(5);
    EXPECT_NEAR(X(tween), 15, 0.01);
    // Five frames led to 15; two frames back from there give 9, not a jump to the far end.
    tween->Play(false);
    Step(2);
    EXPECT_NEAR(X(tween), 9, 0.01);
    Step(20);
    EXPECT_EQ(X(tween), 0);
    EXPECT_FALSE(tween->IsEnabled());

    tween->Restart();
    Step(10);
    EXPECT_EQ(X(tween), 30);
    // The way back reports both finished and reversed, in that order, as the next handler test
    // shows too.
    EXPECT_EQ(m_log, "finished reversed finished ");
}

TEST_F(TweenTest, WithoutDurationEndsInTheNextFrameNotInTheCall) {
    const auto tween = Make("duration: 0");
    tween->Play();
    EXPECT_EQ(m_log, "");
    Step();
    EXPECT_EQ(m_log, "finished ");
    EXPECT_EQ(X(tween), 30);
}

TEST_F(TweenTest, AFinishHandlerMayStartTheWayBack) {
    const auto tween = Make();
    tween->onFinished.AddOnce({tween, [tween] { tween->Play(false); }});
    tween->Play();
    Step(10);
    EXPECT_EQ(m_log, "finished ");
    Step(10);
    EXPECT_EQ(m_log, "finished finished reversed ");
}

TEST_F(TweenTest, DelayStyleAndTimeScale) {
    const struct {
        const char* fields;
        float x;
    } cases[] = {
        {"duration: 1", 15},
        {"duration: 1, delay: 0.2", 9},
        {"duration: 1, ignoreTimeScale: false", 7.5f},
        {"duration: 0.4, style: Loop", 7.5f},
        {"duration: 0.4, style: PingPong", 22.5f},
        {"duration: 1, ease: In", 7.5f},
    };
    // 15 frames are 0.5 seconds, or 0.25 scaled. The delay leaves 0.3 seconds, so 9; both
    // repeating styles are 0.1 seconds into their second run, so 7.5 or, coming back, 22.5; easing
    // in squares the half, so 7.5.
    Time::SetScale(0.5f);
    for (const auto& c : cases) {
        const auto tween = Make(c.fields);
        tween->Play();
        Step(15);
        EXPECT_NEAR(X(tween), c.x, 0.01) << c.fields;
        Destroy(tween->Object());
    }
    EXPECT_EQ(m_log, "");
}

TEST_F(TweenTest, RunsOutWithoutEffectOnceItsTargetIsGone) {
    const auto tween = Make();
    tween->target = SceneObject::Create("Target");
    tween->Play();
    Step(5);
    DestroyImmediate(tween->target);
    Step(10);
    // X reads the tween's own object, which never moves because the target is another one.
    EXPECT_EQ(X(tween), 0);
    EXPECT_EQ(m_log, "finished ");
}

}  // namespace
