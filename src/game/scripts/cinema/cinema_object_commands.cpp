// Objects: making and freeing them, showing, scaling and attaching, clips, motion and busy marks.
#include <fmt/format.h>

#include "engine/animation/animator.h"
#include "engine/animation/clip.h"
#include "engine/animation/clip_player.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/scene/resources.h"
#include "game/battle/engine/game_battle_area_multi_play.h"
#include "game/scripts/cinema/cinema_battle.h"
#include "game/scripts/cinema/cinema_commands.h"
#include "game/scripts/cinema/cinema_object_motion.h"

namespace CinemaCommands {
namespace {

using namespace CinemaArgs;

// Gives up a wait that has taken too long, with a word in the log, so that no script holds the turn for ever.
struct Patience {
    // Seconds waited so far. One Patience used in several loops shares this sum among them.
    float waited = 0;
    bool Over(const CinemaManager& self, const CinemaRun* run) {
        // Adds one frame's time per call, so it must be called once for each frame waited. The
        // wait loops put it last in their condition, so a wait that is already over adds nothing
        // and logs nothing.
        waited += Time::Delta();
        if (waited < CinemaManager::kLongestWait) return false;
        self.Skip(*run, fmt::format("has waited {} s; it waits no longer", CinemaManager::kLongestWait));
        return true;
    }
};

// The object of the first argument, or a logged skip.
Handle<SceneObject> NeedObject(const CinemaManager& self, const CinemaRun* run, int i = 0) {
    const Handle<SceneObject> object = Object(self, run, i);
    // The count is checked first so that the message does not read an argument that was not given.
    if (!object) self.Skip(*run, fmt::format("{} holds no object", i < Count(run) ? Raw(run, i) : "(nothing)"));
    return object;
}

// The named node under an object, or a logged skip.
Handle<SceneObject> NeedNode(const CinemaManager& self, const CinemaRun* run, Handle<SceneObject> root, int i) {
    // `root` must not be empty, because the message reads its name. Callers test the object before
    // they come here.
    const std::string name = Txt(self, run, i);
    const Handle<SceneObject> node = CinemaManager::FindNode(root, &name);
    if (!node) self.Skip(*run, fmt::format("{} has no node {}", root->Name(), name));
    return node;
}

// Looks for the player without a node name. Callers may pass the result of Object unchecked and
// test what comes back.
Handle<ClipPlayer> ClipsOf(Handle<SceneObject> object) {
    return CinemaManager::FindObjectFromName<ClipPlayer>(object, nullptr);
}

// Parses the argument as it is written, without the manager, so a register name does not count as
// a number. Text that is no number gives an empty optional.
std::optional<float> RawFloat(const CinemaRun* run, int i) {
    return Parse::Float(Raw(run, i));
}

// The motion target of the forms "point, time", "root, node, time" and "target, time" after the first argument;
// false with a logged skip when it names nothing.
bool ReadTarget(const CinemaManager& self, const CinemaRun* run, CinemaMotionTarget& target, float& time) {
    // The count includes the first argument: "obj, 1, 2, 3, 0.5" has five and means the point (1,
    // 2, 3) with a time of 0.5.
    if (Count(run) == 5) {
        target = CinemaMotionTarget::Point(Vec3(Float(self, run, 1), Float(self, run, 2), Float(self, run, 3)));
        time = Float(self, run, 4);
        return true;
    }
    if (Count(run) == 4) {
        const Handle<SceneObject> root = NeedObject(self, run, 1);
        const Handle<SceneObject> node = root ? NeedNode(self, run, root, 2) : nullptr;
        // On failure `target` and `time` are not filled in. Callers must read the target before
        // Begin, since Begin destroys the motion already running on the object.
        if (!node) return false;
        target = CinemaMotionTarget::Of(node);
        time = Float(self, run, 3);
        return true;
    }
    if (Count(run) == 3) {
        const Handle<SceneObject> to = NeedObject(self, run, 1);
        if (!to) return false;
        target = CinemaMotionTarget::Of(to);
        time = Float(self, run, 2);
        return true;
    }
    self.Skip(*run, "has no form with this many arguments");
    return false;
}

}  // namespace

// --- Making and freeing

CINEMA_HANDLER(ObjectCreate) {
    if (Count(run) < 1 || !self.MayMakeObject(*run)) co_return;
    // The first argument serves twice, as the new object's name and as the register that later
    // commands find it by.
    const Handle<SceneObject> object = SceneObject::Create(Raw(run, 0), self.Object());
    self.SetRegister(Raw(run, 0), object);
    self.AddObject(object);
}

CINEMA_HANDLER(ObjectLoad) {
    if (Count(run) < 2 || !self.MayMakeObject(*run)) co_return;
    const Handle<SceneObject> object = Resources::Instantiate(Txt(self, run, 1));
    // A failed load leaves the register as it was, so it may still hold the object of an earlier
    // command.
    if (!object) {
        self.Skip(*run, "finds no such template");
        co_return;
    }
    // The template is created without a parent and then hung under the manager's object, keeping
    // its local placement.
    object->SetParent(self.Object(), Keep::Local);
    self.SetRegister(Raw(run, 0), object);
    self.AddObject(object);
}

// Makes an empty object under a parent. Three arguments are parent, name and member, with the
// member's hit position as the place; five are parent, name and three coordinates.
CINEMA_HANDLER(ObjectAddPosition) {
    if (Count(run) != 3 && Count(run) != 5) co_return;
    const Handle<SceneObject> parent = NeedObject(self, run);
    if (!parent) co_return;
    Vec3 at{};
    if (Count(run) == 3) {
        const Ref<MultiPlay_BattleMemberData> member = CinemaBattle::NeedMember(self, run, 2);
        if (!member) co_return;
        at = CinemaBattle::HitPosition(member);
    } else {
        at = Vec3(Float(self, run, 2), Float(self, run, 3), Float(self, run, 4));
    }
    // Asked after the arguments have been resolved, so a call that fails on its parent or member
    // does not get this far.
    if (!self.MayMakeObject(*run)) co_return;
    const Handle<SceneObject> object = SceneObject::Create(Raw(run, 1), parent);
    // Both forms set the place as a local position under the parent. The object goes into no
    // register; its name is what it can be found by as a node of the parent.
    object->SetLocalPosition(at);
    self.AddObject(object);
}

CINEMA_HANDLER(ObjectFree) {
    // An object that is already gone is no error here, so Object is used in place of NeedObject
    // and nothing is logged.
    if (const Handle<SceneObject> object = Object(self, run, 0)) Destroy(object);
    co_return;
}

// --- Showing, scaling and attaching

Routine ShowObject(CinemaManager& self, CinemaRun* run, bool show) {
    const Handle<SceneObject> object = NeedObject(self, run);
    if (!object) co_return;
    // A second argument names a node to switch in place of the object. If that node is missing,
    // nothing is switched; the command does not fall back to the whole object.
    const Handle<SceneObject> node = Count(run) >= 2 ? NeedNode(self, run, object, 1) : object;
    if (node) node->SetActive(show);
}

CINEMA_HANDLER(ObjectDispOff) {
    co_await ShowObject(self, run, false);
}

CINEMA_HANDLER(ObjectDispOn) {
    co_await ShowObject(self, run, true);
}

// Hides by shrinking to zero. The object stays active, so ObjectAnimationWait goes on waiting for
// its clips, where ObjectDispOff would end that wait.
CINEMA_HANDLER(ObjectDispOffScale) {
    const Handle<SceneObject> object = NeedObject(self, run);
    if (!object) co_return;
    const Handle<SceneObject> node = Count(run) >= 2 ? NeedNode(self, run, object, 1) : object;
    if (node) node->SetLocalScale(Vec3(0));
}

// Takes "object, scale" or "object, node, scale". The former scale is not remembered by
// ObjectDispOffScale, so the script has to give it.
CINEMA_HANDLER(ObjectDispOnScale) {
    if (Count(run) != 2 && Count(run) != 3) co_return;
    const Handle<SceneObject> object = NeedObject(self, run);
    if (!object) co_return;
    const Handle<SceneObject> node = Count(run) == 3 ? NeedNode(self, run, object, 1) : object;
    // The scale is the last argument in both forms and must be a literal number: 1.5 sets 1.5 on
    // all three axes.
    const std::optional<float> scale = RawFloat(run, Count(run) - 1);
    if (!scale) {
        self.Skip(*run, "needs a number for the scale");
        co_return;
    }
    if (node) node->SetLocalScale(Vec3(*scale));
}

Routine ShowChildren(CinemaManager& self, CinemaRun* run, bool show) {
    if (Count(run) < 2) co_return;
    const Handle<SceneObject> object = NeedObject(self, run);
    const Handle<SceneObject> node = object ? NeedNode(self, run, object, 1) : nullptr;
    if (!node) co_return;
    // The node's own active state is not changed, so children switched on under an inactive node
    // are still inactive in the hierarchy.
    for (const Handle<SceneObject>& child : node->Children()) child->SetActive(show);
}

CINEMA_HANDLER(ObjectChildrenDispOff) {
    co_await ShowChildren(self, run, false);
}

CINEMA_HANDLER(ObjectChildrenDispOn) {
    co_await ShowChildren(self, run, true);
}

CINEMA_HANDLER(ObjectLink) {
    if (Count(run) != 2 && Count(run) != 3) co_return;
    const Handle<SceneObject> object = NeedObject(self, run);
    // Both objects are looked up before either is tested, so that one run logs both if both are
    // missing.
    const Handle<SceneObject> parent = NeedObject(self, run, 1);
    if (!object || !parent) co_return;
    const Handle<SceneObject> node = Count(run) == 3 ? NeedNode(self, run, parent, 2) : parent;
    // Keeps the local placement: the object takes up its old offset relative to the new parent and
    // may jump in the world.
    if (node) object->SetParent(node, Keep::Local);
}

// --- Clips

CINEMA_HANDLER(ObjectAnimationLoad) {
    // Finds a clip and adds it to the object's player. The clips of the loaded cinemas come first,
    // and Resources is the fallback.
    if (Count(run) < 2) co_return;
    const std::string name = Txt(self, run, 1);
    Ref<Clip> clip;
    for (const Ref<MasterCinema>& cinema : self.CinemaMasterList()) {
        // A clip matches when its name occurs somewhere in the requested text, so a path such as
        // "Anim/Hero/jump" finds the clip "jump". The first match in list order wins, so of two
        // names that both occur the earlier one is taken.
        for (const Ref<Clip>& candidate : cinema->animationList)
            if (candidate && name.find(candidate->name) != std::string::npos) {
                clip = candidate;
                break;
            }
        // The break above leaves the inner loop alone; this one stops a later cinema from
        // replacing the match.
        if (clip) break;
    }
    if (!clip) {
        Log::Error("cinemaの中にアニメが含まれていません。");
        clip = Resources::Load<Clip>(name);
        if (clip) Log::Error("resourcesのアニメを使用します。");
    }
    const Handle<SceneObject> object = Object(self, run, 0);
    if (!object) co_return;
    // The clip is registered under its own name and not under the requested path.
    // ObjectAnimationPlay must then use that name.
    if (const Handle<ClipPlayer> clips = ClipsOf(object)) {
        if (clip)
            clips->AddClip(clip, clip->name);
        else
            Log::Problem(fmt::format("***animLoadError {}", name));
    }
}

// Plays a state on the clip player, or on an animator when the object has no clip player. The
// optional speed applies to the clip player.
CINEMA_HANDLER(ObjectAnimationPlay) {
    if (Count(run) < 2) co_return;
    const Handle<SceneObject> object = Object(self, run, 0);
    const Handle<ClipPlayer> clips = ClipsOf(object);
    const std::string state = Txt(self, run, 1);
    if (!clips) {
        if (const Handle<Animator> animator = CinemaManager::FindObjectFromName<Animator>(object, nullptr))
            if (!animator->Play(state)) self.Skip(*run, "names a state that the animator does not have");
        co_return;
    }
    // Stopping first keeps earlier clips from running on beside the new one. It also means that an
    // unknown name leaves the object with nothing playing.
    clips->Stop();
    if (!clips->Play(state)) {
        self.Skip(*run, "names a clip that the object does not have");
        co_return;
    }
    // The speed is written on each play and goes back to 1 without a third argument, so a speed
    // from an earlier play does not linger.
    if (const Ref<ClipState> playing = clips->State(state)) playing->speed = Count(run) >= 3 ? Float(self, run, 2) : 1;
}

// Waits for one named state to stop, or, without a name, for the whole player to fall silent. The
// handles are tested again after each frame because the object can be destroyed while the script
// sleeps.
CINEMA_HANDLER(ObjectAnimationWait) {
    const Handle<SceneObject> object = Object(self, run, 0);
    const Handle<ClipPlayer> clips = ClipsOf(object);
    if (!clips) co_return;
    Patience patience;
    if (Count(run) >= 2) {
        const std::string state = Txt(self, run, 1);
        while (clips && clips->IsPlaying(state) && !patience.Over(self, run)) co_await NextFrame{};
        co_return;
    }
    // A looping clip would keep the player busy without end, so the nameless form does not wait
    // while one is playing. The named form has no such test and relies on Patience.
    const auto looping = [&clips] {
        for (const Ref<ClipState>& state : clips->States())
            if (state->IsPlaying() && state->wrap == ClipWrap::Loop) return true;
        return false;
    };
    // The order matters: `clips` must be known to be alive before looping() reads its states.
    // Switching the object off also ends the wait.
    while (clips && object && object->IsActiveInHierarchy() && clips->IsPlaying() && !looping() &&
           !patience.Over(self, run))
        co_await NextFrame{};
}

CINEMA_HANDLER(ObjectAnimationWaitTime) {
    if (Count(run) < 3) co_return;
    const Handle<ClipPlayer> clips = ClipsOf(Object(self, run, 0));
    if (!clips) co_return;
    const std::string state = Txt(self, run, 1);
    const float time = Float(self, run, 2);
    Patience patience;
    // IsPlaying guards the lookup of the state behind it. The wait also ends if the state stops
    // before reaching `time`, and at once if it has not started yet; ObjectAnimationWaitPlay can
    // be placed before it for that case.
    while (clips && clips->IsPlaying(state) && clips->State(state)->time < time && !patience.Over(self, run))
        co_await NextFrame{};
}

// The reverse of ObjectAnimationWait: it sleeps until the state begins to play.
CINEMA_HANDLER(ObjectAnimationWaitPlay) {
    if (Count(run) < 2) co_return;
    const Handle<ClipPlayer> clips = ClipsOf(Object(self, run, 0));
    if (!clips) co_return;
    const std::string state = Txt(self, run, 1);
    // A state that is never played would hold the turn for ever.
    Patience patience;
    while (clips && !clips->IsPlaying(state) && !patience.Over(self, run)) co_await NextFrame{};
}

// --- Motion

CINEMA_HANDLER(ObjectMoveTo) {
    const Handle<SceneObject> object = NeedObject(self, run);
    if (!object) co_return;
    // The form "object, height" puts the object at the first formation point of the players
    // without any motion. A point of (1, 0, 2) and a height of 3 give (1, 3, 2).
    if (Count(run) == 2) {
        const Handle<Game_BattleArea_MultiPlay> stage = Game_BattleArea_MultiPlay::GetInst();
        const List<Vec3> points = stage ? stage->PositionListPlayer() : List<Vec3>::Empty();
        if (points.empty()) {
            self.Skip(*run, "finds no formation point on the battle stage");
            co_return;
        }
        object->SetPosition(points[0] + Vec3(0, Float(self, run, 1), 0));
        co_return;
    }
    CinemaMotionTarget target;
    float time = 0;
    // The target is read first: arguments that cannot be used leave a motion already under way
    // untouched.
    if (ReadTarget(self, run, target, time)) CinemaObjectPosition::Begin(object)->MoveTo(target, time);
}

CINEMA_HANDLER(ObjectMoveToCover) {
    if (Count(run) < 2) co_return;
    const Handle<SceneObject> object = NeedObject(self, run);
    const Ref<MultiPlay_BattleMemberData> cover = CinemaBattle::MemberOf(self, "@CoverMember0");
    const Handle<Game_BattleArea_MultiPlay> stage = Game_BattleArea_MultiPlay::GetInst();
    if (!object || !cover || !stage) {
        self.Skip(*run, "has no covering member on a battle stage");
        co_return;
    }
    // The cover's battle position is taken once as a fixed point, so the object does not follow if
    // the member moves afterwards.
    CinemaObjectPosition::Begin(object)->MoveTo(CinemaMotionTarget::Point(stage->GetBattlePosition(cover)),
                                                Float(self, run, 1));
}

CINEMA_HANDLER(ObjectMoveToZero) {
    if (Count(run) != 2 && Count(run) != 3) co_return;
    const Handle<SceneObject> object = NeedObject(self, run);
    if (!object) co_return;
    // The axis is the last argument, in capitals. From (3, 1, 5), "Y" gives (3, 0, 5) in world
    // space; other text ends the command without a change.
    const std::string& axis = Raw(run, Count(run) - 1);
    Vec3 at = object->Position();
    if (axis == "X")
        at.x = 0;
    else if (axis == "Y")
        at.y = 0;
    else if (axis == "Z")
        at.z = 0;
    else
        co_return;
    object->SetPosition(at);
}

// Moves a node under the object. It reads its own forms in place of ReadTarget because two
// arguments come before the target: four arguments aim at an object, five at a node under a root,
// six at an offset.
CINEMA_HANDLER(ObjectParallelMoveTo) {
    if (Count(run) < 4) co_return;
    const Handle<SceneObject> object = NeedObject(self, run);
    const Handle<SceneObject> node = object ? NeedNode(self, run, object, 1) : nullptr;
    if (!node) co_return;
    CinemaMotionTarget target;
    float time = 0;
    if (Count(run) == 4) {
        const Handle<SceneObject> to = NeedObject(self, run, 2);
        if (!to) co_return;
        target = CinemaMotionTarget::Of(to);
        time = Float(self, run, 3);
    } else if (Count(run) == 5) {
        const Handle<SceneObject> root = NeedObject(self, run, 2);
        const Handle<SceneObject> to = root ? NeedNode(self, run, root, 3) : nullptr;
        if (!to) co_return;
        target = CinemaMotionTarget::Of(to);
        time = Float(self, run, 4);
    } else if (Count(run) == 6) {
        const Vec3 by(Float(self, run, 2), Float(self, run, 3), Float(self, run, 4));
        // The offset is added to where the node stands now and then fixed: from (1, 0, 0), an
        // offset of (0, 2, 0) leads to (1, 2, 0).
        target = CinemaMotionTarget::Point(node->Position() + by);
        time = Float(self, run, 5);
    } else {
        co_return;
    }
    CinemaObjectPosition::Begin(node)->MoveTo(target, time);
}

CINEMA_HANDLER(ObjectPositionLock) {
    const Handle<SceneObject> object = NeedObject(self, run);
    CinemaMotionTarget target;
    float time = 0;
    // With an object as target, a negative time holds the lock until ObjectPositionRemove or
    // another motion takes its place.
    if (object && ReadTarget(self, run, target, time)) CinemaObjectPosition::Begin(object)->PositionLock(target, time);
    co_return;
}

CINEMA_HANDLER(ObjectPositionRemove) {
    // Takes the component off without setting a final position, so the object does not jump to its
    // target as it does when a motion runs out.
    if (const Handle<SceneObject> object = Object(self, run, 0))
        if (const Handle<CinemaObjectPosition> position = object->Get<CinemaObjectPosition>()) Destroy(position);
    co_return;
}

CINEMA_HANDLER(ObjectRotationTo) {
    const Handle<SceneObject> object = NeedObject(self, run);
    CinemaMotionTarget target;
    float time = 0;
    // For a rotation the three numbers are Euler angles: "obj, 0, 90, 0, 1" turns to (0, 90, 0) in
    // one second.
    if (object && ReadTarget(self, run, target, time)) CinemaObjectRotation::Begin(object)->RotationTo(target, time);
    co_return;
}

CINEMA_HANDLER(ObjectRotationRemove) {
    if (const Handle<SceneObject> object = Object(self, run, 0))
        if (const Handle<CinemaObjectRotation> rotation = object->Get<CinemaObjectRotation>()) Destroy(rotation);
    co_return;
}

CINEMA_HANDLER(ObjectLookAt) {
    const Handle<SceneObject> object = NeedObject(self, run);
    CinemaMotionTarget target;
    float time = 0;
    // Here the three numbers are a place to face, not angles, and the turn is spread over the
    // time.
    if (object && ReadTarget(self, run, target, time)) CinemaObjectRotation::Begin(object)->LookAt(target, time);
    co_return;
}

CINEMA_HANDLER(ObjectLookAtLock) {
    const Handle<SceneObject> object = NeedObject(self, run);
    CinemaMotionTarget target;
    float time = 0;
    // Faces the target fully from the first step and keeps facing it, where ObjectLookAt turns
    // towards it gradually.
    if (object && ReadTarget(self, run, target, time)) CinemaObjectRotation::Begin(object)->LookAtLock(target, time);
    co_return;
}

CINEMA_HANDLER(ObjectLookAtLink) {
    if (Count(run) < 2) co_return;
    const Handle<SceneObject> object = NeedObject(self, run);
    const Handle<SceneObject> to = NeedObject(self, run, 1);
    // Takes no time: the object faces `to` until its rotation component is removed or replaced.
    if (object && to) CinemaObjectRotation::Begin(object)->RotationToLock(to, false);
}

CINEMA_HANDLER(ObjectAnimeCameraLock) {
    if (Count(run) == 1) {
        // The form with one argument changes a lock that is already there. It must not call Begin,
        // which would destroy that lock along with its nodes.
        if (const Handle<SceneObject> camera = Object(self, run, 0))
            if (const Handle<CinemaObjectPosition> position = camera->Get<CinemaObjectPosition>())
                position->CameraLockLatter();
        co_return;
    }
    if (Count(run) != 4) co_return;
    const Handle<SceneObject> camera = NeedObject(self, run);
    const Handle<SceneObject> root = NeedObject(self, run, 1);
    if (!camera || !root) co_return;
    const Handle<SceneObject> from = NeedNode(self, run, root, 2);
    const Handle<SceneObject> target = NeedNode(self, run, root, 3);
    if (!from || !target) co_return;
    const std::string main = "Camera_Main";
    // Clears the lens's own offset from its parent, so that an earlier shot does not shift the
    // picture. A camera without that node is accepted and not logged.
    if (const Handle<SceneObject> lens = CinemaManager::FindNode(camera, &main)) lens->SetLocalPosition(Vec3(0));
    CinemaObjectPosition::Begin(camera)->CameraLock(from, target);
}

CINEMA_HANDLER(ObjectMoveWait) {
    const Handle<SceneObject> object = Object(self, run, 0);
    if (!object) co_return;
    // A lock with a negative time never ends by itself.
    Patience patience;
    while (object && object->Get<CinemaObjectPosition>() && !patience.Over(self, run)) co_await NextFrame{};
}

// --- Busy marks

CINEMA_HANDLER(ObjectBusyOn) {
    if (Count(run) < 2) co_return;
    // The component is added with the first mark; later marks reuse it, so keys marked before are
    // kept.
    if (const Handle<SceneObject> object = NeedObject(self, run))
        object->GetOrAdd<CinemaObjectBusy>()->BusyOn(Int(self, run, 1));
}

CINEMA_HANDLER(ObjectBusyOff) {
    if (Count(run) < 2) co_return;
    const Handle<SceneObject> object = NeedObject(self, run);
    if (!object) co_return;
    const Handle<CinemaObjectBusy> busy = object->GetOrAdd<CinemaObjectBusy>();
    busy->BusyOff(Int(self, run, 1));
    // The component goes once no key is busy. A script sleeping in ObjectBusyWait then finds its
    // handle empty and goes on.
    if (!busy->IsBusy()) Destroy(busy);
}

// Three arguments wait for the battle members, two for one key of an object, and one for all keys
// of an object.
CINEMA_HANDLER(ObjectBusyWait) {
    Patience patience;
    if (Count(run) == 3) {
        // Members are waited for one after another with one shared Patience, so the limit covers
        // the whole group. One that becomes busy again after its turn is not waited for a second
        // time.
        for (const Handle<SceneObject>& object : CinemaBattle::MemberObjects()) {
            const Handle<CinemaObjectBusy> busy = object ? object->Get<CinemaObjectBusy>() : nullptr;
            while (busy && busy->IsBusy() && !patience.Over(self, run)) co_await NextFrame{};
        }
        co_return;
    }
    const Handle<SceneObject> object = NeedObject(self, run);
    if (!object) co_return;
    // An object without marks gets an empty component, which is not busy, so the wait ends at
    // once.
    const Handle<CinemaObjectBusy> busy = object->GetOrAdd<CinemaObjectBusy>();
    if (Count(run) >= 2) {
        const int key = Int(self, run, 1);
        while (busy && busy->IsBusy(key) && !patience.Over(self, run)) co_await NextFrame{};
    } else {
        while (busy && busy->IsBusy() && !patience.Over(self, run)) co_await NextFrame{};
    }
}

}  // namespace CinemaCommands
