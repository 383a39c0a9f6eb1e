/*
 * Plays clips on a small tree of objects and checks the poses they write and the events they fire.
 * A test starts a clip by name, may change its speed, wrap or time through its state, and counts
 * frames of a thirtieth of a second. The clip "move" takes x from 0 to 30 in one second, so x
 * equals the number of frames played. Its events add words to a listener on the same object, which
 * shows their order.
 */
#include "engine/animation/clip_player.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/widget.h"
#include "support/engine_fixture.h"

class ClipListener : public Component {
public:
    void Note(Text word) { heard += word + " "; }
    // Destroys the player's own object while that player is still firing the event.
    void Leave() { Destroy(Object()); }

    std::string heard;
};
COMPONENT(ClipListener, Component, METHODS(Note, Leave))

namespace {

class ClipPlayerTest : public EngineTest {
protected:
    float X() const { return m_arm->LocalPosition().x; }
    const std::string& Heard() const { return m_object->Get<ClipListener>()->heard; }

    // The events are listed out of time order, and one track names a child that does not exist;
    // neither may disturb playback.
    Handle<SceneObject> m_object = Spawn(R"(
ClipListener: {}
ClipPlayer:
  clips:
    - name: move
      tracks:
        - {path: Arm, property: at.x, keys: [[0, 0], [1, 30]]}
        - {path: Arm, property: Widget.color.a, keys: [[0, 1], [1, 0]]}
        - {path: Hand, property: active, keys: [[0, 1], [0.4, 0]]}
        - {path: Absent, property: scale, keys: [[0, 2]]}
      events:
        - {time: 1, method: Note, text: end}
        - {time: 0, method: Note, text: start}
        - {time: 0.5, method: Note, text: half}
    - {name: rest, wrap: Loop, length: 1, tracks: [{path: Arm, property: at.x, keys: [[0, 100]]}]}
    - {name: swell, wrap: Hold, tracks: [{path: Arm, property: scale, keys: [[0, 3]]}]}
children:
  - {name: Arm, at: [0, 7], Widget: {}, children: [{name: Hand}]}
)");
    Handle<ClipPlayer> m_player = m_object->Get<ClipPlayer>();
    Handle<SceneObject> m_arm = m_object->FindChild("Arm");
};

TEST_F(ClipPlayerTest, TracksWritePosesFieldsAndFlagsAndTheLastPoseStays) {
    ASSERT_TRUE(m_player->Play("move"));
    Step(15);
    // Half a second in: x and alpha are halfway, y keeps the 7 that no track writes, and the hand
    // went off at 0.4.
    EXPECT_NEAR(X(), 15, 0.01);
    EXPECT_EQ(m_arm->LocalPosition().y, 7);
    EXPECT_NEAR(m_arm->Get<Widget>()->Alpha(), 0.5, 0.01);
    EXPECT_FALSE(m_arm->FindChild("Hand")->IsActive());
    Step(15);
    EXPECT_FALSE(m_player->IsPlaying());
    EXPECT_EQ(X(), 30);
    EXPECT_EQ(Heard(), "start half end ");
    EXPECT_FALSE(m_player->Play("unknown"));
}

TEST_F(ClipPlayerTest, OneLongFrameFiresEveryEventInOrderInEitherDirection) {
    const Ref<ClipState> move = m_player->State("move");
    // One frame now covers more than three seconds, far past the clip's end, yet no event may be
    // skipped.
    move->speed = 100;
    m_player->Play("move");
    Step();
    move->speed = -100;
    move->SetNormalizedTime(1);
    m_player->Play("move");
    Step();
    EXPECT_EQ(Heard(), "start half end end half start ");
    EXPECT_EQ(X(), 0);
    EXPECT_FALSE(m_player->IsPlaying());
}

TEST_F(ClipPlayerTest, ALoopFiresItsEventsOnceARoundAndAPauseHoldsIt) {
    const Ref<ClipState> move = m_player->State("move");
    move->wrap = ClipWrap::Loop;
    m_player->Play("move");
    Step(50);
    move->speed = 0;
    Step(50);
    // 50 frames are one round and two thirds, so x stands at 20. At speed 0 the next 50 add
    // nothing, yet the clip still counts as playing.
    EXPECT_EQ(Heard(), "start half end start half ");
    EXPECT_NEAR(X(), 20, 0.01);
    EXPECT_TRUE(m_player->IsPlaying("move"));
}

TEST_F(ClipPlayerTest, QueueCrossFadeAndBlend) {
    m_player->Play("move");
    m_player->PlayQueued("rest");
    Step(29);
    EXPECT_FALSE(m_player->IsPlaying("rest"));
    Step(2);
    EXPECT_EQ(X(), 100);

    m_player->CrossFade("move", 0.4f);
    m_player->Blend("swell", 1, 0);
    Step(6);
    // Six of the fade's twelve frames: half of rest's 100 and half of move's 6 make 53. The
    // blended "swell" writes scale alone and leaves x as it is.
    EXPECT_NEAR(X(), (100 + 6) / 2, 0.1);
    EXPECT_EQ(m_arm->LocalScale(), Vec3(3));
    Step(9);
    EXPECT_FALSE(m_player->IsPlaying("rest"));
    EXPECT_NEAR(X(), 15, 0.01);
}

TEST_F(ClipPlayerTest, EventsBelongToOnePlayerAndMayDestroyIt) {
    const Handle<ClipPlayer> twin = Instantiate(m_player);
    // The event is added to the twin's state, so the original must neither receive it nor stop
    // when the twin goes.
    twin->State("move")->events.Add({.time = 0.2f, .method = "Leave"});
    twin->Play("move");
    m_player->Play("move");
    Step(30);
    EXPECT_FALSE(twin);
    EXPECT_EQ(Heard(), "start half end ");
}

}  // namespace

namespace {

TEST_F(ClipPlayerTest, ANegativeSpeedPlaysTheClipBackwardsFromItsEnd) {
    EXPECT_TRUE(m_player->HasClip("move"));
    EXPECT_FALSE(m_player->HasClip("fly"));
    m_player->Play("move");
    // The speed turns negative after Play, with the clip still at its start; the first frame then
    // counts back from the end, to 29.
    m_player->State("move")->speed = -1;
    Step();
    EXPECT_NEAR(X(), 30 - 1.0f, 0.01);
    Step(14);
    EXPECT_NEAR(X(), 15, 0.01);
    Step(15);
    EXPECT_FALSE(m_player->IsPlaying());
    EXPECT_EQ(X(), 0);
    EXPECT_EQ(Heard(), "end half start ");
}

}  // namespace
