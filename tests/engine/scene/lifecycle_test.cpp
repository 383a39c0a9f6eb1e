/*
 * Drives scene objects one frame at a time with Step and compares the hooks they ran with an
 * expected journal. A Probe hook goes through Note, which appends to one shared journal and then
 * runs the action a test stored under the same key, so a test can act from inside a hook.
 * TakeJournal empties the journal as it returns it, so where it is called decides what the next
 * comparison covers. The later tests use the same journal to see when routines resume and what
 * stops them.
 */
#include <gmock/gmock.h>

#include "engine/base/time.h"
#include "engine/scene/component_type.h"
#include "engine/scene/frame.h"
#include "engine/scene/probe.h"
#include "engine/scene/resources.h"
#include "engine/scene/scenes.h"
#include "support/engine_fixture.h"

COMPONENT(Probe, Component, FIELDS(number, text, color, mood, object, probes, note, onEvent), METHODS(Ping, Receive))

namespace {

// Each has some of the per-frame hooks, as most of the game's components do.
class LateProbe : public Component {
protected:
    void OnLateUpdate() override { Probe::Write(Name() + ".late"); }
};

// Its hooks are its base's.
class ProbeHeir : public Probe {};

// A class that nobody registered: the frame cannot know its hooks, and calls them all.
class UnlistedProbe : public ProbeHeir {
protected:
    void OnFixedStep() override { Probe::Write(Name() + ".fixed"); }
    void OnAnimate() override { Probe::Write(Name() + ".animate"); }
};

}  // namespace

COMPONENT(LateProbe, Component)
COMPONENT(ProbeHeir, Probe)

namespace {

std::string s_journal;

}  // namespace

std::string Probe::TakeJournal() {
    return std::exchange(s_journal, {});
}

void Probe::Write(const std::string& entry) {
    s_journal += entry + " ";
}

std::map<std::string, std::function<void(Probe&)>>& Probe::Actions() {
    static std::map<std::string, std::function<void(Probe&)>> actions;
    return actions;
}

// The entry is written before its action runs, so whatever the action causes follows it in the
// journal. The check with contains matters because operator[] would add an empty function for a
// missing key, and calling that throws. The action runs in place in the map, so it must not remove
// its own entry.
void Probe::Note(const std::string& hook) {
    const std::string entry = Name() + "." + hook;
    Write(entry);
    if (Actions().contains(entry)) Actions()[entry](*this);
}

// With 0 frames there is nothing to wait for, and it ends in the same run that starts it. The
// entry is taken by value because the routine may read it long after the call that made it.
Routine Probe::WriteAfterFrames(int frames, std::string entry) {
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
    ++number;
    Write(entry);
}

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class Lifecycle : public ProbeTest {
protected:
    static Handle<Probe> Make(std::string name, Handle<SceneObject> parent = nullptr) {
        return SceneObject::Create(std::move(name), parent)->Add<Probe>();
    }
    // Started, and with nothing in the journal.
    static Handle<Probe> MakeSettled(std::string name) {
        // The step lets the start and first update pass, and switching the component off keeps
        // later steps from adding updates. Its routines still run in that state, which the routine
        // tests rely on.
        const Handle<Probe> probe = Make(std::move(name));
        Step();
        probe->SetEnabled(false);
        Probe::TakeJournal();
        return probe;
    }
};

TEST_F(Lifecycle, HooksRunInOrderAndThroughTheParent) {
    // c is inactive and gets no hook at all, not even wake. For the others, both wakes come before
    // the first enable, parent before child.
    const auto a = Spawn("{name: a, Probe: {}, children: [{name: b, Probe: {}}, {name: c, active: false, Probe: {}}]}");
    EXPECT_EQ(Probe::TakeJournal(), "a.wake b.wake a.enable b.enable ");
    Step();
    EXPECT_EQ(Probe::TakeJournal(), "a.start b.start a.update b.update ");
    a->SetActive(false);
    Step();
    a->SetActive(true);
    EXPECT_EQ(Probe::TakeJournal(), "a.disable b.disable a.enable b.enable ");

    // Destroy runs the disable hooks at once and leaves the destroy hooks to the next step; the
    // second call adds nothing. Until that step a handle still reaches the object, though a search
    // by name no longer finds its child.
    Destroy(a);
    Destroy(a);
    EXPECT_EQ(Probe::TakeJournal(), "a.disable b.disable ");
    EXPECT_TRUE(a && a->Get<Probe>());
    EXPECT_FALSE(SceneObject::Find("b"));
    Step();
    EXPECT_EQ(Probe::TakeJournal(), "a.destroy b.destroy ");
    EXPECT_FALSE(a);
}

TEST_F(Lifecycle, KeptObjectsUpdateFirstAndWhatIsSwitchedOffGetsNoUpdate) {
    Make("a");
    const auto b = Make("b"), kept = Make("kept");
    kept->Object()->KeepAcrossScenes();
    Step();
    Probe::TakeJournal();
    // a has its turn before b, so b is switched off in the very frame that would have updated it.
    Probe::Actions()["a.update"] = [&](Probe&) { b->SetEnabled(false); };
    Step();
    EXPECT_EQ(Probe::TakeJournal(), "kept.update a.update b.disable ");
}

TEST_F(Lifecycle, EachFrameHookReachesTheClassesThatHaveItAndTheirHeirs) {
    SceneObject::Create("late")->Add<LateProbe>();
    SceneObject::Create("heir")->Add<ProbeHeir>();
    SceneObject::Create("unlisted")->Add<UnlistedProbe>();
    Step();
    Probe::TakeJournal();
    Step();
    const std::string journal = Probe::TakeJournal();
    EXPECT_THAT(journal, HasSubstr("heir.update"));
    EXPECT_THAT(journal, HasSubstr("unlisted.update"));
    EXPECT_THAT(journal, HasSubstr("unlisted.animate"));
    EXPECT_THAT(journal, HasSubstr("late.late"));
    // A frame takes at least one fixed step, and the fixed steps keep to fifty a second whatever the frames' pace.
    EXPECT_THAT(journal, HasSubstr("unlisted.fixed"));
    StepSeconds(1);
    const std::string second = Probe::TakeJournal();
    int fixed = 0;
    // Searching on from one past each hit counts every occurrence; about 50 are expected, give or
    // take one at the edges of the second.
    for (size_t at = second.find("unlisted.fixed"); at != std::string::npos; at = second.find("unlisted.fixed", at + 1))
        ++fixed;
    EXPECT_NEAR(fixed, 1 / Time::kFixedStep, 1);
}

// The list of what is updated is tidied only after a change; a change in a quiet frame still counts.
TEST_F(Lifecycle, WhatIsSwitchedOffOrKeptLaterIsUpdatedAsSuch) {
    Make("a");
    const auto b = Make("b"), c = Make("c");
    for (int i = 0; i < 3; ++i) Step();
    Probe::TakeJournal();
    // c was made last, so its later place at the front comes from being kept.
    c->Object()->KeepAcrossScenes();
    Step();
    Probe::TakeJournal();
    Step();
    EXPECT_EQ(Probe::TakeJournal(), "c.update a.update b.update ");
    b->SetEnabled(false);
    Step();
    Step();
    EXPECT_EQ(Probe::TakeJournal(), "b.disable c.update a.update c.update a.update ");
    // b comes back behind a, with no second start.
    b->SetEnabled(true);
    Step();
    EXPECT_EQ(Probe::TakeJournal(), "b.enable c.update a.update b.update ");
}

TEST_F(Lifecycle, AnObjectMayDestroyItselfInAnyHookAndRunOn) {
    for (const bool immediate : {false, true}) {
        for (const std::string hook : {"wake", "enable", "start", "update", "ping", "disable", "destroy"}) {
            SCOPED_TRACE(hook);
            // The assignment replaces the whole map, so just one hook of a destroys it in each
            // round.
            Probe::Actions() = {{"a." + hook, [&](Probe& probe) {
                                     immediate ? DestroyImmediate(probe.Object()) : Destroy(probe.Object());
                                     // Writes into the probe after its destruction was asked for,
                                     // so its storage has to last until the hook returns.
                                     probe.text = std::string(100, 'x');
                                 }}};
            const auto a = Spawn("{name: a, Probe: {onEvent: [Ping, Ping]}, children: [{name: b, Probe: {}}]}");
            Step();
            // The handle is already empty if an earlier hook destroyed a. With two Pings listed,
            // the first one may destroy the object while the second is still to come.
            if (a) a->Get<Probe>()->onEvent.Fire();
            if (a && hook == "disable") a->SetActive(false);
            if (a && hook == "destroy") Destroy(a);
            Step();
            EXPECT_EQ(SceneObject::LiveCount(), 0);
            const std::string journal = Probe::TakeJournal();
            EXPECT_THAT(journal, HasSubstr("a.destroy"));
            // The first and the last match are the same one, so destroy ran exactly once.
            EXPECT_EQ(journal.find("a.destroy"), journal.rfind("a.destroy"));
        }
    }
}

TEST_F(Lifecycle, AFaultIsCaughtAndTheFrameGoesOn) {
    Make("a");
    Make("b");
    // The object field was never set, so using it raises the fault; b must still get its update in
    // that frame.
    Probe::Actions()["a.update"] = [](Probe& probe) { probe.object->SetActive(false); };
    Step();
    EXPECT_THAT(Probe::TakeJournal(), HasSubstr("b.update"));
    EXPECT_THAT(Log::TakeFaults(), ElementsAre("Probe on a: use of an empty Handle<SceneObject>"));
}

TEST_F(Lifecycle, ChildrenMayBeEditedWhileWalked) {
    const auto root = Spawn("children: [{name: a}, {name: b}, {name: c}]");
    std::string seen;
    // The walk covers the children there at its start: a, then b, by now an empty handle, then c.
    // Each of the two full passes adds a "new" that is not visited, which leaves a, c and two new
    // ones, 4 in all.
    for (const Handle<SceneObject>& child : root->Children()) {
        if (!child) continue;
        seen += child->Name();
        DestroyImmediate(root->FindChild("b"));
        SceneObject::Create("new", root);
    }
    EXPECT_EQ(seen, "ac");
    EXPECT_EQ(root->ChildCount(), 4);
}

TEST_F(Lifecycle, PosesFollowTheParentAndSurviveAZeroScale) {
    const auto parent = Spawn("{at: [1, 2, 3], rotate: [0, 90, 0], scale: 2}");
    const auto child = Spawn("at: [0, 0, 1]", parent);
    // The local (0, 0, 1) is scaled to (0, 0, 2), turned by 90 degrees about y to (2, 0, 0) and
    // moved by (1, 2, 3) to (3, 2, 3).
    EXPECT_LT(glm::distance(child->Position(), Vec3(3, 2, 3)), 1e-5f);
    child->SetParent(nullptr, Keep::World);
    EXPECT_LT(glm::distance(child->LocalPosition(), Vec3(3, 2, 3)), 1e-5f);
    child->SetParent(parent, Keep::World);
    EXPECT_LT(glm::distance(child->LocalPosition(), Vec3(0, 0, 1)), 1e-5f);
    EXPECT_EQ(child->LocalScale(), Vec3(1));

    child->SetLocalEuler({-30, 200, 10});
    // Angles read back from 0 up to 360, so -30 returns as 330.
    EXPECT_LT(glm::distance(child->LocalEuler(), Vec3(330, 200, 10)), 1e-3f);
    const uint64_t version = child->PoseVersion();
    parent->SetLocalScale(Vec3(0));
    EXPECT_NE(child->PoseVersion(), version);
    // Under a zero scale no local position reaches (5, 5, 5), and dividing by the scale would give
    // no finite number; the result is exactly zero.
    child->SetPosition({5, 5, 5});
    EXPECT_EQ(child->LocalPosition(), Vec3(0));
}

TEST_F(Lifecycle, ASceneLoadRemovesTheOldObjectsBeforeTheNewOnesWake) {
    const TemporaryFolder folder;
    ASSERT_FALSE(
        Files::Write(folder.Path() / "Scenes/Next.yaml", "children: [{name: x, Probe: {object: y}}, {name: y}]"));
    Resources::SetFolder(folder.Path());
    const auto kept = MakeSettled("kept");
    kept->Object()->KeepAcrossScenes();
    MakeSettled("old");

    kept->StartRoutine(Scenes::LoadAsync("Next"));
    EXPECT_EQ(Probe::TakeJournal(), "");
    Step();
    // old was already switched off, so it has no disable entry, and x starts in this step without
    // an update.
    EXPECT_EQ(Probe::TakeJournal(), "old.destroy x.wake x.enable x.start ");
    EXPECT_EQ(SceneObject::Find("x")->Get<Probe>()->object, SceneObject::Find("y"));

    Scenes::LoadAdditive(LoadTemplate("children: [{name: z}]"));
    // kept, x, y and z; unloading "test", the name LoadTemplate's text goes by, takes away only z.
    EXPECT_EQ(SceneObject::LiveCount(), 4);
    Scenes::Unload("test");
    EXPECT_EQ(SceneObject::LiveCount(), 3);
    // The folder is shared state, so it is set back for the tests that follow.
    Resources::SetFolder(Files::ContentFolder() / "builtin");
}

using Routines = Lifecycle;

// Writes the frames counted from `start`.
Routine Waits(Handle<Probe> probe, int64_t start) {
    co_await probe->WriteAfterFrames(0, "nested");
    co_await WaitUntil{[] { return true; }};
    co_await EndOfFrame{};
    Probe::Write(fmt::format("end{}", Time::FrameCount() - start));
    co_await WaitSeconds{0.25f};
    Probe::Write(fmt::format("scaled{}", Time::FrameCount() - start));
    co_await WaitRealSeconds{0.1f};
    Probe::Write(fmt::format("real{}", Time::FrameCount() - start));
    co_await probe->StartRoutine(probe->WriteAfterFrames(1, "other"));
    Probe::Write("done");
}

TEST_F(Routines, WaitsTakeTheirTime) {
    const int64_t start = Time::FrameCount();
    const auto a = MakeSettled("a");
    Time::SetScale(0.5f);
    // A routine that ends without waiting leaves an empty handle.
    EXPECT_FALSE(a->StartRoutine(a->WriteAfterFrames(0, "now")));
    const RoutineHandle running = a->StartRoutine(Waits(a, start));
    EXPECT_EQ(Probe::TakeJournal(), "now nested ");
    EXPECT_TRUE(StepUntil([&] { return !running; }));
    // At half speed 0.25 scaled seconds take 0.5 real ones, 15 frames from 2 to 17. The 0.1 real
    // seconds then take 3 more, to 20, which fits thirty frames a second.
    EXPECT_EQ(Probe::TakeJournal(), "end2 scaled17 real20 other done ");
}

Routine WriteAtTheEndOfTheFrame() {
    co_await EndOfFrame{};
    Probe::Write("end");
}

// A wait for the end of the frame lets the frame's every update and late update run first.
TEST_F(Routines, TheEndOfTheFrameComesAfterItsLateUpdates) {
    const auto a = MakeSettled("a");
    SceneObject::Create("late")->Add<LateProbe>();
    Step();
    a->StartRoutine(WriteAtTheEndOfTheFrame());
    Probe::TakeJournal();
    Step();
    EXPECT_THAT(Probe::TakeJournal(), ::testing::EndsWith("late.late end "));
}

TEST_F(Routines, OneStartedInAnUpdateDoesNotResumeInThatFrame) {
    Probe::Actions()["a.start"] = [](Probe& probe) { probe.StartRoutine(probe.WriteAfterFrames(1, "later")); };
    const auto a = Make("a");
    // The routine starts within this step and waits for the next frame, so number stays 0 until
    // the second step.
    Step();
    EXPECT_EQ(a->number, 0);
    Step();
    EXPECT_EQ(a->number, 1);
}

Routine AwaitThenWrite(Routine awaited) {
    co_await std::move(awaited);
    Probe::Write("after");
}

TEST_F(Routines, WhatOutlivesItsOwnerIsSkipped) {
    const auto host = MakeSettled("host"), owner = MakeSettled("owner");
    // The awaited routine belongs to owner and is dropped with it, yet the host's routine goes on
    // to write "after".
    host->StartRoutine(AwaitThenWrite(owner->WriteAfterFrames(3, "never")));
    host->CallLater(0.1f, {owner, &Probe::Ping});
    owner->CallLater(0.1f, {host, &Probe::Ping});
    Component::StopRoutine(host->CallLater(0.1f, {host, &Probe::Ping}));
    Frame::Post({owner, &Probe::Ping});
    DestroyImmediate(owner->Object());
    // Long enough for the three frames and the 0.1 seconds to pass, so a call that was wrongly
    // kept would show up.
    Step(10);
    EXPECT_EQ(Probe::TakeJournal(), "owner.destroy after ");
}

Routine EndOwnHost(Handle<Probe> host, int frames, void (*end)(Probe&)) {
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
    const std::string local(100, 'x');
    end(*host);
    // Reads a local after the host has ended, so the routine's own storage must last until its
    // next wait; the last of 100 characters gives "x".
    Probe::Write(local.substr(99));
    co_await NextFrame{};
    Probe::Write("never");
}

TEST_F(Routines, OneThatStopsItselfRunsOnToItsNextWait) {
    void (*const ends[])(Probe&) = {
        [](Probe& host) { host.StopAllRoutines(); },
        [](Probe& host) { host.Object()->SetActive(false); },
        [](Probe& host) { Destroy(host.Object()); },
        [](Probe& host) { DestroyImmediate(host.Object()); },
    };
    for (const auto end : ends) {
        // With 0 the host ends inside StartRoutine itself, with 1 when a frame resumes the
        // routine.
        for (const int frames : {0, 1}) {
            const auto a = MakeSettled("a");
            a->StartRoutine(AwaitThenWrite(EndOwnHost(a, frames, end)));
            Step(3);
            // The destroy entry comes before x when immediate, after it when deferred, and is
            // absent when the host is only stopped or switched off. Neither "never" nor the outer
            // routine's "after" may appear.
            EXPECT_THAT(Probe::TakeJournal(), ::testing::MatchesRegex("(a.destroy )?x (a.destroy )?"));
        }
    }
}

TEST_F(Routines, ByHandADelayIsOneStep) {
    // The delay is a parameter, not a capture: the lambda is gone after this line, while
    // parameters live on in the routine. Stepped by hand, even 100 seconds are over at the second
    // step.
    Routine routine = [](float seconds) -> Routine { co_await WaitSeconds{seconds}; }(100);
    EXPECT_TRUE(routine.Step());
    EXPECT_FALSE(routine.Step());
}

}  // namespace
