/*
 * Drives one spawned animator through a small controller written as text. The tests set parameters
 * or call Play, let frames run, then read back the current state, the log of hook calls and the
 * position of a leg. Idle, Walk and Run hold that leg at x 0, 10 and 20, so its position tells
 * which clip plays or whether two are mixed. State behaviours write to one log shared by the file,
 * while clip events reach a component on the animated object.
 */
#include "engine/animation/animator.h"

#include "engine/base/strings.h"
#include "engine/scene/component_type.h"
#include "support/engine_fixture.h"

namespace {

// Shared by the behaviours of all animators, so that a test can compare the order of calls across
// two of them.
std::string g_calls;

}  // namespace

// Notes its hooks in the order they come.
class NotingMotion : public StateMachineBehaviour {
public:
    // Comes from the controller text. Walk's behaviour is given none, so its teardown leaves two
    // spaces in the log.
    std::string word;
    FIELDS(word)

    void OnStateEnter(Animator&, const AnimatorStateInfo& state) override { g_calls += "enter " + state.name + " "; }
    void OnStateExit(Animator&, const AnimatorStateInfo& state) override { g_calls += "exit " + state.name + " "; }
    void OnStateUpdate(Animator&, const AnimatorStateInfo&) override { ++updates; }
    void OnTeardown(Animator&) override { g_calls += "teardown " + word + " "; }

    int updates = 0;
};
STATE_BEHAVIOUR(NotingMotion)

class AnimationListener : public Component {
public:
    void Step(Text foot) { heard += foot + " "; }
    std::string heard;
};
COMPONENT(AnimationListener, Component, METHODS(Step))

namespace {

class AnimatorTest : public EngineTest {
protected:
    // Member initialisers run before this body, so the object already stands when the log is
    // emptied of whatever an earlier test left.
    AnimatorTest() { g_calls.clear(); }

    Handle<SceneObject> m_object = Spawn(R"(
AnimationListener: {}
Animator:
  controller:
    name: Walker
    parameters:
      - {name: Speed, type: Float}
      - {name: Jump, type: Trigger}
      - {name: Sitting, type: Bool}
      - {name: Kind, type: Int, value: 2}
    states:
      - name: Idle
        clip: {wrap: Loop, length: 2, tracks: [{path: Body/Leg, property: at.x, keys: [[0, 0], [2, 0]]}]}
        behaviours: [{NotingMotion: {word: idle}}]
        transitions:
          - {to: Walk, when: [{parameter: Speed, mode: Greater, threshold: 0.1}]}
      - name: Walk
        clip:
          wrap: Loop
          length: 1
          tracks: [{path: Body/Leg, property: at.x, keys: [[0, 10], [1, 10]]}]
          events: [{time: 0.5, method: Step, text: left}]
        behaviours: [NotingMotion]
        transitions:
          - {to: Run, when: [{parameter: Speed, mode: Greater, threshold: 2}], duration: 0.5}
          - {to: Idle, when: [{parameter: Speed, mode: Less, threshold: 0.1}]}
      - name: Run
        clip: {wrap: Loop, length: 1, tracks: [{path: Body/Leg, property: at.x, keys: [[0, 20], [1, 20]]}]}
        transitions:
          - {to: Walk, when: [{parameter: Speed, mode: Less, threshold: 2}], duration: 0.2}
      - name: Jump
        clip: {length: 1, tracks: [{path: Body/Leg, property: at.y, keys: [[0, 0], [1, 5]]}]}
        transitions:
          - {to: Idle, exitTime: 1}
    anyState:
      - {to: Jump, when: [{parameter: Jump, mode: If}]}
children:
  - {name: Body, children: [{name: Leg}]}
)");
    // These two are reached through m_object, which therefore has to stay declared above them.
    Handle<Animator> m_animator = m_object->Get<Animator>();
    Handle<SceneObject> m_leg = m_object->FindChild("Body/Leg");
};

TEST_F(AnimatorTest, ASpeedWalksTheMachineFromIdleToWalkToRunAndBack) {
    Step();
    EXPECT_TRUE(m_animator->GetCurrentStateInfo().IsName("Idle"));
    m_animator->SetFloat("Speed", 1);
    Step();
    EXPECT_TRUE(m_animator->GetCurrentStateInfo().IsName("Walk"));
    EXPECT_EQ(m_leg->LocalPosition().x, 10);

    // 3 passes Run's threshold of 2. The fade takes 0.5 seconds: one frame and 0.25 seconds leave
    // the leg between 10 and 20, and 0.3 seconds more complete it.
    m_animator->SetFloat("Speed", 3);
    Step();
    EXPECT_TRUE(m_animator->IsInTransition());
    EXPECT_TRUE(m_animator->GetNextStateInfo().IsName("Run"));
    StepSeconds(0.25f);
    EXPECT_GT(m_leg->LocalPosition().x, 10);
    EXPECT_LT(m_leg->LocalPosition().x, 20);
    StepSeconds(0.3f);
    EXPECT_FALSE(m_animator->IsInTransition());
    EXPECT_TRUE(m_animator->GetCurrentStateInfo().IsName("Run"));
    EXPECT_EQ(m_leg->LocalPosition().x, 20);

    // Run has no way straight to Idle: speed 0 starts the 0.2 second fade to Walk, whose own
    // transition then leads on, and half a second covers both.
    m_animator->SetFloat("Speed", 0);
    StepSeconds(0.5f);
    EXPECT_TRUE(m_animator->GetCurrentStateInfo().IsName("Idle"));
    EXPECT_EQ(m_leg->LocalPosition().x, 0);
}

TEST_F(AnimatorTest, ATriggerReadsTrueUntilOneTransitionConsumesIt) {
    Step();
    m_animator->SetTrigger("Jump");
    EXPECT_TRUE(m_animator->GetBool("Jump"));
    Step();
    EXPECT_TRUE(m_animator->GetCurrentStateInfo().IsName("Jump"));
    EXPECT_FALSE(m_animator->GetBool("Jump"));
    // Its exit time takes it back to idle, and nothing jumps again.
    StepSeconds(1.1f);
    EXPECT_TRUE(m_animator->GetCurrentStateInfo().IsName("Idle"));
    StepSeconds(1);
    EXPECT_TRUE(m_animator->GetCurrentStateInfo().IsName("Idle"));
    // Set and reset before a frame runs, the trigger starts no transition.
    m_animator->SetTrigger("Jump");
    m_animator->ResetTrigger("Jump");
    Step();
    EXPECT_TRUE(m_animator->GetCurrentStateInfo().IsName("Idle"));
}

TEST_F(AnimatorTest, BehavioursEnterAndExitInOrderAndEachAnimatorHasItsOwn) {
    const Handle<SceneObject> other = Instantiate(m_object);
    Step();
    m_animator->SetFloat("Speed", 1);
    Step();
    m_animator->SetFloat("Speed", 0);
    Step();
    // The first two entries are both animators starting. Only the original is given a speed, so
    // the rest is its way to Walk and back.
    EXPECT_EQ(g_calls, "enter Idle enter Idle exit Idle enter Walk exit Walk enter Idle ");
    g_calls.clear();
    Destroy(other);
    Step();
    // The copy's behaviours for Idle and Walk are both torn down, though it never entered Walk,
    // and no exit is reported.
    EXPECT_EQ(g_calls, "teardown idle teardown  ");
}

TEST_F(AnimatorTest, TheStateTimeRunsOnUnwrappedAndEventsCallMethodsByName) {
    m_animator->SetFloat("Speed", 1);
    m_animator->Play("Walk");
    StepSeconds(2.6f);
    // The clip lasts one second, so 2.6 seconds read as 2.6 rounds, and the event comes at 0.5,
    // 1.5 and 2.5. Speed 1 meets neither of Walk's conditions, so the state stays.
    EXPECT_NEAR(m_animator->GetCurrentStateInfo().normalizedTime, 2.6f, 0.05f);
    EXPECT_EQ(m_object->Get<AnimationListener>()->heard, "left left left ");
    EXPECT_FALSE(m_animator->Play("Fly"));
}

TEST_F(AnimatorTest, ParametersReadBackAndUnknownNamesAreOneProblem) {
    EXPECT_EQ(m_animator->GetInteger("Kind"), 2);
    m_animator->SetBool("Sitting", true);
    EXPECT_TRUE(m_animator->GetBool("Sitting"));
    m_animator->SetFloat("Nothing", 1);
    m_animator->SetFloat("Nothing", 2);
    EXPECT_EQ(m_animator->GetFloat("Nothing"), 0);
    EXPECT_FALSE(m_animator->HasParameter("Nothing"));
}

TEST_F(AnimatorTest, ASwappedControllerStartsAfreshAndTearsTheOldBehavioursDown) {
    Step();
    const Handle<Animator> plain = Spawn(R"(
Animator: {controller: {parameters: [{name: Speed, type: Float, value: 7}], states: [{name: Stand}]}}
)")
                                       ->Get<Animator>();
    m_animator->SetController(plain->controller);
    // The teardown comes within SetController, before another frame and without an exit from Idle.
    // Speed reads the new controller's 7 at once.
    EXPECT_EQ(g_calls, "enter Idle teardown idle teardown  ");
    EXPECT_EQ(m_animator->GetFloat("Speed"), 7);
    Step();
    EXPECT_TRUE(m_animator->GetCurrentStateInfo().IsName("Stand"));
}

TEST_F(AnimatorTest, ADamagedControllerIsALoadErrorThatNamesItsFile) {
    // In order: a missing target state, an undeclared parameter, If on a parameter without a type,
    // a transition with neither condition nor exit time, an unknown behaviour, an unknown
    // parameter type and a missing entry state.
    const std::string_view damaged[] = {
        "states: [{name: A, transitions: [{to: B, exitTime: 1}]}]",
        "states: [{name: A, transitions: [{to: A, when: [{parameter: Speed, mode: If}]}]}]",
        "parameters: [{name: Speed}]\nstates: [{name: A, transitions: [{to: A, when: [{parameter: Speed, mode: "
        "If}]}]}]",
        "states: [{name: A, transitions: [{to: A}]}]",
        "states: [{name: A, behaviours: [Dancing]}]",
        "parameters: [{name: Speed, type: Fast}]",
        "entry: Nowhere\nstates: [{name: A}]",
    };
    for (const std::string_view controller : damaged) {
        SCOPED_TRACE(controller);
        std::string text = "Animator:\n  controller:\n";
        // One case has two lines; indenting line by line keeps the second inside the controller
        // too.
        for (const std::string& line : Strings::Lines(controller)) text += fmt::format("    {}\n", line);
        EXPECT_FALSE(LoadTemplate(text));
        const std::vector<std::string> faults = Log::TakeFaults();
        ASSERT_EQ(faults.size(), 1u);
        EXPECT_NE(faults[0].find("test.yaml"), std::string::npos) << faults[0];
    }
}

}  // namespace
