/*
 * Spawns windows, tween players and clip players from short YAML scenes, drives them by calls,
 * taps and the back key, and checks when they end, whom they tell and what they sound. The
 * fixture's helpers carry most of it: Open brings a window in, Count makes callbacks that add to
 * one shared counter, and Heard reports the sounds begun since it was last asked. The order of
 * steps and expectations matters: an expectation right after a call checks what happens at once,
 * and one after a step checks what takes frames. The closing test needs no scene and checks a
 * plain list of texts.
 */
#include "engine/animation/clip_player.h"
#include "engine/animation/tween.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/sprite.h"
#include "game/audiofx/sound_one_shot.h"
#include "game/ui/animation_controller.h"
#include "game/ui/back_button.h"
#include "game/ui/display_list.h"
#include "game/ui/ngui_wrapper_tween.h"
#include "game/ui/picture_window.h"
#include "game/ui/ui_base.h"
#include "game/ui/ui_manager_base.h"
#include "game/ui/ui_tips_window.h"
#include "game/ui/ui_tween_reset.h"
#include "game/ui/ui_window_base.h"
#include "support/boxes.h"
#include "support/game_ui_fixture.h"

class CountingWindow : public UIWindowBase {
public:
    // The base ends the window first, so by the time `ends` has risen its own closing work has
    // run. The count shows both an end that never came and one that came twice.
    void OnCloseEnd() override {
        UIWindowBase::OnCloseEnd();
        ++ends;
    }

    int ends = 0;
};

class CountingManager : public UIManagerBase {
public:
    // Stands in for the base's Dismiss without calling it, so a test sees how often a manager asks
    // to be dismissed and nothing else follows from it.
    void Dismiss() override { ++dismissed; }

    int dismissed = 0;
};

// Counts the end messages of a clip player.
class EndCounter : public Component {
public:
    // Called by name: the tests hand the strings "OnIn" and "OnOut" to the clip player, so a
    // rename here has to reach METHODS below and those strings as well.
    void OnIn() { ++ins; }
    void OnOut() { ++outs; }

    int ins = 0, outs = 0;
};

// The YAML scenes name these types as keys, as in "CountingWindow: {}", so each helper component
// has to be declared here before a test can spawn it.
COMPONENT(CountingWindow, UIWindowBase)
COMPONENT(EndCounter, Component, METHODS(OnIn, OnOut))
COMPONENT(CountingManager, UIManagerBase)

namespace {

class WindowTest : public GameUiTest {
protected:
    // Returns the window half a second after Bringin, not in the frame it was asked for. A scene
    // passed in must hold a CountingWindow, as the result of Get is used unchecked.
    Handle<CountingWindow> Open(const std::string& yaml = "use: kit/Modal\nCountingWindow: {}") {
        const auto window = Spawn(yaml)->Get<CountingWindow>();
        window->Bringin();
        StepSeconds(0.5f);
        return window;
    }
    // Every callback made here adds to the same m_calls, so a test reads running totals, not a
    // count for each action. The lambda holds the fixture's `this` and must not be run after the
    // test.
    Callback<> Count() {
        return {m_systemUi, [this] { ++m_calls; }};
    }
    // The names of the sounds begun since the last call.
    std::vector<std::string> Heard() {
        std::vector<std::string> heard;
        // Sounds are told apart by their handle, not their clip, so the same clip begun twice is
        // listed twice. Just the sounds that still exist at the call are found; one already gone
        // is not reported.
        for (const Handle<Sound_OneShot>& sound : SceneObject::FindAll<Sound_OneShot>())
            if (std::find(m_heard.begin(), m_heard.end(), sound) == m_heard.end()) {
                m_heard.push_back(sound);
                heard.emplace_back(sound->Get<AudioSource>()->clip->name);
            }
        return heard;
    }

    // GoogleTest builds a new fixture for each test, so both the count and the list of heard
    // sounds start empty every time.
    int m_calls = 0;
    std::vector<Handle<Sound_OneShot>> m_heard;
};

TEST_F(WindowTest, EveryKindOfWindowEndsOnceAndCanBeShownAgain) {
    const struct {
        const char* yaml;
        const char* button;
        // Whether the end comes some frames after the close (true) or within the very press that
        // asks for it (false).
        bool animated;
    } cases[] = {
        {"use: kit/Modal\nCountingWindow: {}", "Close", true},
        {"use: kit/Page\nCountingWindow: {}", "Back", true},
        {"use: kit/ClipPopup\nCountingWindow: {m_sAnimCtrl: .}", "Close", true},
        {"use: kit/Popup\nCountingWindow: {}", "Close", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.yaml);
        const auto window = Open(c.yaml);
        // The second round shows that closing leaves nothing behind that would stop the window
        // from being shown, pressed and ended again.
        for (const int round : {1, 2}) {
            UiDriver::Tap(c.button);
            // Checked before any step. In round 1 an animated window still has 0 ends and the
            // plain popup already 1; in round 2 they have 1 and 2. After the second that follows,
            // both kinds stand at the round's number.
            EXPECT_EQ(window->ends, c.animated ? round - 1 : round);
            // The button has to go dead with the press itself, or a second tap during the way out
            // could close the window again.
            EXPECT_FALSE(UiDriver::CanTap(c.button));
            StepSeconds(1);
            EXPECT_EQ(window->ends, round);
            window->Bringin();
            StepSeconds(1);
            EXPECT_EQ(window->Get<Panel>()->alpha, 1);
        }
        // A window that is switched off cannot wait for a motion, so closing it has to end it at
        // once, animated or not: two rounds gave 2 ends, and this makes 3 without a step.
        window->Object()->SetActive(false);
        window->OnClose();
        EXPECT_EQ(window->ends, 3);
    }
}

// A window that has both players opens and closes with its tweens alone, and its way out ends in OnCloseEnd only,
// whatever a caller had waited on before.
TEST_F(WindowTest, AWindowSoundsItsWayInAndOutAndItsTweensAloneEndIt) {
    const auto window = Spawn(R"(
use: kit/Modal
CountingWindow: {m_sAnimCtrl: .}
AnimationController: {inAnimationClip: kit/clips/Open, outAnimationClip: kit/clips/Close}
)")
                            ->Get<CountingWindow>();
    const auto clips = window->Get<AnimationController>();
    // Takes whatever has sounded so far off the list, so that the next call reports Bringin's
    // sound alone.
    Heard();
    window->Bringin();
    EXPECT_EQ(Heard(), std::vector<std::string>{"system_005"});
    EXPECT_FALSE(clips->IsInAnimationPlay());
    StepSeconds(0.5f);

    window->Get<UITweenReset>()->AddOnFinish(Count());
    window->OnClose();
    EXPECT_EQ(Heard(), std::vector<std::string>{"system_003"});
    // The out clip stays still and nothing has ended yet in the frame of the close; the end
    // arrives only after the tweens have had their time.
    EXPECT_FALSE(clips->IsOutAnimationPlay());
    EXPECT_EQ(window->ends, 0);
    StepSeconds(1);
    EXPECT_EQ(window->ends, 1);
    EXPECT_EQ(m_calls, 0) << "the way out replaces what waited on the tweens";

    const auto manager = Spawn("CountingManager: {}")->Get<CountingManager>();
    manager->Suspend();
    // Suspend dismisses the manager silently. Resume and OnClose then add one more dismissal
    // between them, and two sounds.
    EXPECT_EQ(manager->dismissed, 1);
    EXPECT_TRUE(Heard().empty());
    manager->Resume();
    manager->OnClose();
    EXPECT_EQ(manager->dismissed, 2);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"system_000", "system_000"}));
}

TEST_F(WindowTest, TheBackKeyTakesTheNewestWindowEvenAfterOlderOnesLeft) {
    const auto first = Open(), second = Open(), third = Open();
    // Removing windows from the old end of the order must not upset the places of those left:
    // third and the newly opened fourth still answer, newest first.
    Destroy(first->Object());
    Destroy(second->Object());
    Step();
    const auto fourth = Open();
    // The two presses come without a step between them. The first closes fourth, and the second
    // has to pass over it, though it is still on its way out, and reach third.
    UiDriver::Back();
    UiDriver::Back();
    StepSeconds(1);
    EXPECT_EQ(fourth->ends, 1);
    EXPECT_EQ(third->ends, 1) << "a closing window hands the key on";

    // The order follows the latest showing, not creation. Third is brought in last here, so it
    // takes the key although fourth is the younger object: third goes to 2 ends, fourth stays at
    // 1.
    fourth->Bringin();
    third->Bringin();
    UiDriver::Back();
    StepSeconds(1);
    EXPECT_EQ(third->ends, 2);
    EXPECT_EQ(fourth->ends, 1);
}

TEST_F(WindowTest, AHiddenKitWindowLeavesTheBackKeyToAPlainBackButtonEvenUnderAHiddenParent) {
    const auto holder = Spawn("children: [{name: Plain, Button: {}, BackButtonObject: {}}]");
    Named<Button>("Plain")->onClick.Add(Count());
    // Hidden through its parent, the plain button still answers the key, while the window below,
    // whose own object is switched off, gives it up.
    holder->SetActive(false);
    Open()->Object()->SetActive(false);
    UiDriver::Back();
    EXPECT_EQ(m_calls, 1);
}

// A button made before every other in the list, as one of a window that stays open while the connecting shade and the
// curtain come and go above it, each taking the newest place as it shows: the back key still reaches it.
TEST_F(WindowTest, TheBackKeyReachesTheOldestButton) {
    Spawn("children: [{name: Plain, Button: {}, BackButtonObject: {}}]");
    Named<Button>("Plain")->onClick.Add(Count());
    const Handle<BackButtonObject> plain = Named<BackButtonObject>("Plain");
    for (SceneObject* root : World::Roots())
        for (const Handle<BackButtonObject>& other : root->GetAllInChildren<BackButtonObject>(Inactive::Include))
            if (other != plain) {
                // Taking a button off and registering it again moves it to the newest place. Done
                // for every button but `plain`, inactive ones included, this leaves `plain` the
                // oldest of all.
                BackButtonObserver::UnRegist(other);
                BackButtonObserver::Regist(other);
            }
    UiDriver::Back();
    EXPECT_EQ(m_calls, 1);
}

TEST_F(WindowTest, TheTweenPlayerWaitsForTheLastTweenOfItsGroup) {
    const auto player = Spawn(R"(
UITweenReset: {m_inChildren: true}
ScaleTween: {duration: 0.2, enabled: false}
RotationTween: {duration: 9, group: 1, enabled: false}
children: [{PositionTween: {delay: 0.2, duration: 0.3, enabled: false}}]
)")
                            ->Get<UITweenReset>();
    player->SetOnFinish(Count());
    player->ResetTweenForward();
    // The longest tween of group 0 is the child's, 0.2 s of delay and 0.3 s of play. Twelve steps
    // of a thirtieth of a second are 0.4 s, and 0.4 / 0.5 = 0.8. Four more make 0.53 s, past the
    // end. The 9 s rotation is in group 1 and must not be waited for.
    Step(12);
    EXPECT_NEAR(player->GetPlayPer(), 0.8, 0.01);
    EXPECT_EQ(m_calls, 0);
    Step(4);
    EXPECT_EQ(m_calls, 1);

    player->ResetTweenReverse();
    // A finish that tells its end counts like a natural one, and just once: the second that
    // follows must not bring another call.
    player->SetFinish(true);
    EXPECT_TRUE(player->IsAnimEnd());
    StepSeconds(1);
    EXPECT_EQ(m_calls, 2);

    // No tween belongs to group 5, so the play is over as soon as it starts, and the callback is
    // not called for it.
    player->m_tweenGroup = 5;
    player->ResetTweenForward();
    EXPECT_TRUE(player->IsAnimEnd());
    StepSeconds(1);
    EXPECT_EQ(m_calls, 2);
}

// The player plays the tweens of the object it names, as soon as it is switched on when asked to, and waits for the
// longest of them: here 0.3 s of delay and 0.2 s of play, between two shorter ones.
TEST_F(WindowTest, TheTweenPlayerCountsWhatItsStartAndFinishEnd) {
    const auto player = Spawn(R"(
UITweenReset: {m_root: Played, m_onActive: true}
children:
  - name: Played
    ScaleTween: {duration: 0.2, enabled: false}
    PositionTween: {delay: 0.3, duration: 0.2, enabled: false}
    RotationTween: {duration: 0.3, enabled: false}
)")
                            ->Get<UITweenReset>();
    player->SetOnFinish(Count());
    EXPECT_FALSE(player->IsAnimEnd()) << "switched on, it plays";
    // Six steps are 0.2 s, and the longest tween takes 0.3 + 0.2 = 0.5 s, so 0.4 of the play is
    // done.
    Step(6);
    EXPECT_NEAR(player->GetPlayPer(), 0.4, 0.01);

    // With false the tweens finish without telling anyone, so the player still believes it is
    // playing until Reset clears that, which calls nobody either.
    player->SetFinish(false);
    EXPECT_FALSE(player->IsAnimEnd()) << "a silent finish leaves the count";
    player->Reset();
    EXPECT_TRUE(player->IsAnimEnd());
    EXPECT_EQ(m_calls, 0);

    player->ResetTweenForward();
    // Jumping to the start with true also ends the play and tells it, within the call itself:
    // m_calls goes from 0 to 1 without a step.
    player->SetStart(true);
    EXPECT_TRUE(player->IsAnimEnd());
    EXPECT_EQ(m_calls, 1);
    player->SetFinish(true);
    EXPECT_EQ(m_calls, 1) << "nothing played, so nothing ended";
}

// Each clip's end is told once, to its own target; an out-play that is not forced does not repeat itself.
TEST_F(WindowTest, TheClipPlayerTellsEachEndOnce) {
    const auto object = Spawn("use: kit/ClipPopup\nEndCounter: {}");
    const auto player = object->Get<AnimationController>();
    const auto counter = object->Get<EndCounter>();
    player->SetInEndMethod(object, "OnIn");
    player->SetOnEndMethod(object, "OnOut");
    player->PlayInAnimation();
    StepSeconds(1);
    EXPECT_EQ(counter->ins, 1);
    EXPECT_EQ(counter->outs, 0);
    // The in clip has already ended here, yet pausing makes the player report that it has not,
    // until it is resumed.
    player->PauseAnimation();
    EXPECT_FALSE(player->IsAnimationEnd()) << "a paused clip has not ended";
    player->ResumeAnimation();

    player->PlayOutAnimation();
    StepSeconds(1);
    EXPECT_EQ(counter->outs, 1);
    // Unforced, a play out that has already been done is left alone, so outs stays at 1.
    player->PlayOutAnimation(false);
    EXPECT_FALSE(player->IsOutAnimationPlay());
    StepSeconds(1);
    EXPECT_EQ(counter->outs, 1);
    EXPECT_EQ(counter->ins, 1);

    const auto starter = Spawn("use: kit/ClipPopup\nAnimationController: {inAnimationStart: true}");
    Step();
    EXPECT_TRUE(starter->Get<AnimationController>()->IsInAnimationPlay()) << "it plays in on its own when asked to";
}

// A clip player with no out clip, as a screen that only opens by one: playing out ends at once, and while its in clip
// plays it tells no out play.
TEST_F(WindowTest, AClipPlayerWithoutAnOutClipEndsItsOutAtOnce) {
    const auto object = Spawn("use: kit/ClipPopup");
    const auto player = object->Get<AnimationController>();
    // Taken away on this instance, since the kit's popup comes with an out clip.
    player->outAnimationClip = nullptr;
    player->PlayInAnimation();
    Step();
    EXPECT_TRUE(player->IsInAnimationPlay());
    EXPECT_FALSE(player->IsOutAnimationPlay());
    StepSeconds(1);
    EXPECT_TRUE(player->IsInAnimationEnd());
    EXPECT_FALSE(player->IsOutAnimationEnd());
    player->PlayOutAnimation();
    EXPECT_TRUE(player->IsAnimationEnd());
    Step();
    EXPECT_FALSE(player->IsOutAnimationPlay());
    // Skipped to its end, an out it does not have ends as well, and the screen stays as it stands.
    player->SetOutAnimEnd();
    Step();
    EXPECT_FALSE(player->IsOutAnimationPlay());
    EXPECT_TRUE(object->IsActive());
}

// The clips that close one window, one or several, tell their end once, when the last of them has ended.
TEST_F(WindowTest, ClipsPlayedOutTogetherTellTheirEndOnceTheLastHasEnded) {
    const auto first = Spawn("use: kit/ClipPopup");
    const auto last = Spawn("use: kit/ClipPopup\nEndCounter: {}");
    const auto counter = last->Get<EndCounter>();
    // Both players are played in first, so that each has something to play out whether or not it
    // is in `anims`. The totals run on: the lone clip brings outs to 1, and the pair adds one, not
    // two.
    const auto playOut = [&](const List<Handle<AnimationController>>& anims) {
        for (const auto& object : {first, last}) object->Get<AnimationController>()->PlayInAnimation();
        StepSeconds(1);
        EXPECT_TRUE(AnimationController::PlayOutAll(anims, last, "OnOut"));
        StepSeconds(1);
    };
    playOut({last->Get<AnimationController>()});
    EXPECT_EQ(counter->outs, 1) << "a lone clip";
    playOut({first->Get<AnimationController>(), last->Get<AnimationController>()});
    EXPECT_EQ(counter->outs, 2);
    EXPECT_FALSE(AnimationController::PlayOutAll({}, last, "OnOut")) << "without a clip the caller ends at once";
}

TEST_F(WindowTest, APlayStartedByAnEndHandlerRunsInFull) {
    const auto player =
        Spawn("{UITweenReset: {}, ScaleTween: {duration: 1}, PositionTween: {duration: 1}}")->Get<UITweenReset>();
    // The handler starts a new play while the old one is still ending. The check for the first
    // call keeps it from starting another each time, which would never come to rest.
    player->SetOnFinish({player, [&] {
                             if (++m_calls == 1) player->ResetTweenReverse();
                         }});
    player->ResetTweenForward();
    player->SetFinish(true);
    // Half a second into the reversed play of 1 s it must still be running, not cut short by the
    // finish that started it. One more second makes 1.5 s, and its own end brings the count to 2.
    StepSeconds(0.5f);
    EXPECT_EQ(m_calls, 1);
    EXPECT_FALSE(player->IsAnimEnd());
    StepSeconds(1);
    EXPECT_EQ(m_calls, 2);
}

TEST_F(WindowTest, TheClipPlayerPausesJumpsAndRunsBackwards) {
    const auto window = Spawn("use: kit/ClipPopup\nCountingWindow: {}")->Get<CountingWindow>();
    const auto player = window->Get<AnimationController>();
    player->PlayInAnimation();
    player->StopAnimation();
    EXPECT_FALSE(player->IsAnimationEnd()) << "stopped before it advanced, it has not ended";
    player->PlayInAnimation();
    player->PauseAnimation();
    StepSeconds(1);
    EXPECT_FALSE(player->IsAnimationEnd());
    player->ResumeAnimation();
    // Jumps to the clip's end instead of playing it; the end shows after the next steps, not
    // within the call.
    player->AnimationEnd();
    Step(2);
    EXPECT_TRUE(player->IsInAnimationEnd());
    // An in play that is already done is not repeated unless forced.
    player->PlayInAnimation(false);
    EXPECT_FALSE(player->IsInAnimationPlay());

    player->ReversePlayInAnimation();
    EXPECT_FALSE(player->IsAnimationEnd());
    StepSeconds(1);
    EXPECT_TRUE(player->IsAnimationEnd());
    // Run backwards, the in clip ends at its first frame, where the panel is invisible.
    EXPECT_EQ(window->Get<Panel>()->alpha, 0);

    // The window's own OnCloseEnd is the target, so skipping to the end of the out clip has to end
    // the window just as playing it would.
    player->SetOnEndMethod(window->Object(), "OnCloseEnd");
    player->SetOutAnimEnd();
    Step(3);
    EXPECT_EQ(window->ends, 1);
}

TEST_F(WindowTest, TheTweenWrapperStopsWhatItCollectsAndPlaysOneGroup) {
    const auto object = Spawn(R"(
children:
  - {name: A, PositionTween: {to: [9, 0, 0], duration: 0.2, group: 2}}
  - {name: B, PositionTween: {to: [9, 0, 0], duration: 0.2, enabled: false}}
)");
    NGUI_Wrapper_Tween wrapper;
    // A is spawned enabled and would run by itself; collecting it stops it, which is why the
    // wrapper counts as finished before anything was played.
    wrapper.SetScript(object, true, 2);
    EXPECT_TRUE(wrapper.IsTweenFinished());
    wrapper.PlayTween(true);
    EXPECT_FALSE(wrapper.IsTweenFinished());
    ASSERT_TRUE(StepUntil([&] { return wrapper.IsTweenFinished(); }));
    EXPECT_EQ(object->Child(0)->LocalPosition().x, 9);
    // B is in group 0 and was not collected, so it has not moved from its start.
    EXPECT_EQ(object->Child(1)->LocalPosition().x, 0);

    // Group 0 is a group like any other; all groups are asked for by -1. Backwards runs from the end to the start.
    wrapper.SetScript(object, true, 0);
    wrapper.PlayTween(true);
    EXPECT_FALSE(object->Child(0)->Get<Tween>()->IsEnabled()) << "group 2 is left out";
    ASSERT_TRUE(StepUntil([&] { return wrapper.IsTweenFinished(); }));
    EXPECT_EQ(object->Child(1)->LocalPosition().x, 9);
    wrapper.SetScript(object, true, NGUI_Wrapper_Tween::kAllGroups);
    wrapper.PlayTween(false);
    Step();
    // One step in, A is on its way back from 9 but not yet at 0: it runs backwards and does not
    // jump.
    EXPECT_GT(object->Child(0)->LocalPosition().x, 0);
    ASSERT_TRUE(StepUntil([&] { return wrapper.IsTweenFinished(); }));
    EXPECT_EQ(object->Child(0)->LocalPosition().x, 0);
    EXPECT_EQ(object->Child(1)->LocalPosition().x, 0);
}

TEST_F(WindowTest, TheTipsWindowClosesOnceHoweverOftenItIsPressed) {
    const auto window = UITipsWindow::CreateOKTipsWindow("title", "hint", Count());
    Step();
    EXPECT_TRUE(UiDriver::IsShown("title"));
    EXPECT_TRUE(UiDriver::IsShown("hint"));
    EXPECT_LT(window->Get<Panel>()->alpha, 1) << "it comes in with its motion";
    StepSeconds(1);
    EXPECT_EQ(window->Get<Panel>()->alpha, 1);
    Heard();
    UiDriver::Tap("OK");
    Step(2);
    // The second press falls while the window is already closing. It must neither call the
    // callback nor sound the decision again.
    UiDriver::Back();
    Step(3);
    EXPECT_FALSE(window);
    EXPECT_EQ(m_calls, 1);
    const std::vector<std::string> heard = Heard();
    // Counts the one clip instead of comparing the whole list, as other sounds may have begun in
    // these steps.
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "system_002"), 1) << "one decision for two presses";
}

TEST_F(WindowTest, SkippingLeavesAnOpeningPictureShownAndHidesAClosingOne) {
    const auto window = Resources::Instantiate<PictureWindow>("UI/ADV/PictureWindow");
    window->Init("UI/Loading_Tex");
    window->Out();
    // Without a step in between, skipping the way out hides the window at once, and a new Init has
    // to bring it back.
    window->SetFinish();
    EXPECT_FALSE(window->Object()->IsActive());
    window->Init("UI/Loading_Tex");
    window->SetFinish();
    // A second passes so that anything left over from the earlier Out would have had time to hide
    // the window.
    StepSeconds(1);
    EXPECT_TRUE(window->Object()->IsActive());
    EXPECT_EQ(window->Get<Panel>()->alpha, 1);
}

TEST_F(WindowTest, UIBaseRemembersItsFirstLookupUntilItIsUpdated) {
    const auto base = Spawn(R"(
layer: 23
UIBase: {Objects: ["@kit/Badge"]}
children: [{name: Twin, Widget: {depth: 1}}, {name: Twin, active: false, Widget: {depth: 2}}]
)")
                          ->Get<UIBase>();
    // Of two children with the same name the later one is found, even though it is inactive.
    EXPECT_EQ(base->GetComponentFromName<Widget>("Twin")->depth, 2);
    // The prefab is named without its path, and what it brings takes the layer of the base, 23,
    // down to its child.
    EXPECT_EQ(base->InstantiatePrefab(base->Object(), "Badge")->Child(0)->Layer(), 23);
    EXPECT_FALSE(base->InstantiatePrefab(base->Object(), "Absent"));
    // The first search for a Widget fixed the list, so the badge added since is missing until
    // UpdateScriptList builds it anew.
    EXPECT_FALSE(base->GetComponentFromName<Widget>("Badge"));
    base->UpdateScriptList<Widget>();
    EXPECT_TRUE(base->GetComponentFromName<Widget>("Badge"));
    EXPECT_TRUE(base->RemoveItems<Widget>());
    EXPECT_EQ(base->Object()->ChildCount(), 0);
    Step();
    EXPECT_FALSE(base->RemoveItems<Widget>());

    const auto first = Spawn("{name: Same, layer: 21}"), second = Spawn("{name: Same, layer: 22}");
    // An empty entry is passed over, and of two objects with one name the first is given, unlike
    // the components above, where the last wins.
    base->Objects = {nullptr, first, second};
    EXPECT_EQ(base->GetObject("Same"), first);
}

// A window that opens a dialog of its own in front keeps its title in sight: the dialog's ribbon stands below the
// window's, where the gem shop's age check laid its ribbon over ジェム購入's.
TEST_F(WindowTest, ADialogInsideAWindowLaysItsTitleRibbonBelowTheWindows) {
    for (const char* path : {"UI/UI_CallShop/UI_CallShop_Root", "UI/UI_Friend/UI_PlayerDetails_Root",
                             "UI/UI_Party/LimitbreakWindow", "UI/UI_Treasure/TargetList"}) {
        SCOPED_TRACE(path);
        const Handle<SceneObject> root = Resources::Instantiate(path);
        ASSERT_TRUE(root);
        std::vector<Handle<SceneObject>> ribbons;
        for (const Handle<Sprite>& sprite : root->GetAllInChildren<Sprite>(Inactive::Include))
            if (sprite->sprite == "ribbon" && sprite->Object()->Name() == "Title") ribbons.push_back(sprite->Object());
        int nested = 0;
        for (const Handle<SceneObject>& outer : ribbons)
            for (const Handle<SceneObject>& inner : ribbons) {
                // Keeps the pairs in which the inner title lies somewhere below the object that
                // holds the outer one, as a dialog inside its window does.
                if (inner == outer || !inner->IsWithin(outer->Parent())) continue;
                ++nested;
                // Dialogs may be stored switched off, so everything from the inner title up to the
                // root is switched on; that includes the outer title's parent. The two steps then
                // let the layout settle before the boxes are measured.
                for (Handle<SceneObject> shown = inner; shown; shown = shown->Parent()) shown->SetActive(true);
                Step(2);
                EXPECT_FALSE(BoxOf(*outer->Get<UiRect>()).Overlaps(BoxOf(*inner->Get<UiRect>())))
                    << inner->Path() << " lies over " << outer->Path();
            }
        // Without a nested pair the loops above would compare nothing, and the test would pass for
        // a scene whose titles had been renamed.
        EXPECT_GT(nested, 0) << "no dialog inside a window";
        // Removed at once, so that the next scene is laid out without this one beside it.
        DestroyImmediate(root);
    }
}

// Both numbers together are the key: (1, 3) keeps "first" when "second" follows, and (2, 3) is an
// entry of its own. A pair that was not added gives an empty text.
TEST(DisplayLists, KeepTheFirstTextOfAnIdWithinItsCategory) {
    DisplayCategoryList texts;
    texts.Add(1, 3, "first");
    texts.Add(1, 3, "second");
    texts.Add(2, 3, "other");
    EXPECT_EQ(texts.Find(1, 3), "first");
    EXPECT_EQ(texts.Find(2, 3), "other");
    EXPECT_EQ(texts.Find(3, 3), "");
    EXPECT_EQ(texts.Find(1, 4), "");
}

}  // namespace
