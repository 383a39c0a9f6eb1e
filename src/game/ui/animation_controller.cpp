/*
 * Runs one clip at a time on the object's clip player and watches for its end. The in- and
 * out-calls go through Play, then set animState and a mark for the awaited end; extra and reversed
 * plays use Play alone. OnUpdate advances playTime and, once a marked clip is the current one and
 * has ended, clears the mark and sends the message.
 */
#include "game/ui/animation_controller.h"

#include "engine/animation/clip_player.h"
#include "engine/base/time.h"
#include "engine/scene/component_type.h"

COMPONENT(AnimationController, Component,
          FIELDS(inAnimationClip, outAnimationClip, exAnimationClip, playSpeed, inAnimationStart),
          METHODS(PlayForceInAnimation, PlayForceOutAnimation, AnimationEnd))

Handle<ClipPlayer> AnimationController::anim() {
    if (animData) return animData;
    animData = Object()->GetOrAdd<ClipPlayer>();
    animData->autoPlay = false;
    Register(inAnimationClip, "In");
    Register(outAnimationClip, "Out");
    for (int i = 0; i < exAnimationClip.Count(); ++i) Register(exAnimationClip[i], fmt::format("Ex{}", i));
    return animData;
}

// A clip written inside a template has no file to be named after.
void AnimationController::Register(const Ref<Clip>& clip, std::string fallback) {
    // The name is written into the clip itself. It must not stay empty, because an empty
    // playingAnimName stands for no clip.
    if (clip && clip->name.empty()) clip->name = std::move(fallback);
    animData->AddClip(clip);
}

void AnimationController::Play(const Ref<Clip>& clip, bool reverse) {
    // Has to come before clip->name is read: the first call of anim() gives the unnamed clips
    // their names.
    ClipPlayer& player = *anim();
    player.Stop();
    isReverse = reverse;
    playTime = clip && reverse ? clip->length : 0;
    playingAnimName = clip ? clip->name : "";
    // Without a clip the name is now empty, which IsAnimationEnd takes as ended, so an awaited end
    // message is still sent.
    if (!clip) return;
    player.AddClip(clip);
    player.clip = clip;
    ClipState& state = *player.State(playingAnimName);
    state.time = playTime;
    state.speed = reverse ? -playSpeed : playSpeed;
    player.Play();
}

void AnimationController::PlayInAnimation(bool force) {
    if (!force && animState == EAnimState::eIN) return;
    Object()->SetActive(true);
    if (force) anim()->SetEnabled(true);
    Play(inAnimationClip, false);
    animState = EAnimState::eIN;
    inAnimationed = true;
}

void AnimationController::PlayOutAnimation(bool force) {
    // animState starts as eOUT, so an unforced call before the first in-clip does nothing, and no
    // message follows.
    if (!force && animState == EAnimState::eOUT) return;
    if (force) anim()->SetEnabled(true);
    Play(outAnimationClip, false);
    animState = EAnimState::eOUT;
    outAnimationed = true;
}

void AnimationController::StopInAnimation() {
    if (animState == EAnimState::eIN) Stop();
}

void AnimationController::StopOutAnimation() {
    if (animState == EAnimState::eOUT) Stop();
}

void AnimationController::StopAnimation() {
    StopInAnimation();
    StopOutAnimation();
}

void AnimationController::Stop() {
    // At zero, a forward clip that was stopped does not count as ended, so the stop sends no
    // message; the mark stays set until a later play of that clip ends.
    playTime = 0;
    anim()->Stop();
    animState = EAnimState::eWAIT;
}

void AnimationController::ReversePlayInAnimation() {
    Play(inAnimationClip, true);
}

void AnimationController::ReversePlayOutAnimation() {
    Play(outAnimationClip, true);
}

void AnimationController::PlayExAnimation(int num, bool force) {
    PlayEx(num, force, false);
}

void AnimationController::ReversePlayExAnimation(int num, bool force) {
    PlayEx(num, force, true);
}

void AnimationController::PlayEx(int num, bool force, bool reverse) {
    const Ref<Clip> clip = exAnimationClip.At(num);
    // An empty slot leaves the running clip alone, whereas Play would stop it first.
    if (!clip) return;
    Object()->SetActive(true);
    if (force) anim()->SetEnabled(true);
    Play(clip, reverse);
}

void AnimationController::SetInAnimEnd() {
    PlayInAnimation(true);
    JumpToEnd(inAnimationClip);
}

void AnimationController::SetOutAnimEnd() {
    Object()->SetActive(true);
    PlayOutAnimation(true);
    JumpToEnd(outAnimationClip);
}

void AnimationController::AnimationEnd() {
    if (!IsInAnimationEnd()) JumpToEnd(animState == EAnimState::eIN ? inAnimationClip : outAnimationClip);
}

void AnimationController::JumpToEnd(const Ref<Clip>& clip) {
    if (clip && anim()->IsPlaying(clip->name)) anim()->State(clip->name)->SetNormalizedTime(1);
}

void AnimationController::SetInEndMethod(Handle<SceneObject> target, std::string method) {
    insendObj = target;
    OninAnimEndMethod = std::move(method);
}

void AnimationController::SetOnEndMethod(Handle<SceneObject> target, std::string method) {
    sendObj = target;
    OnAnimEndMethod = std::move(method);
}

// A clip that has not advanced yet, or is paused, has not ended.
bool AnimationController::IsAnimationEnd() {
    if (playingAnimName.empty() || !Object()->IsActiveInHierarchy()) return true;
    const Ref<ClipState> state = anim()->State(playingAnimName);
    if (!state) return true;
    if (state->IsPlaying()) return false;
    // playTime only tells here whether the play has left its starting value, since OnUpdate adds
    // to it in both directions. A 2 s clip in reverse starts at 2, which means not begun; after a
    // frame of 0.1 s it is 2.1, and the clip may count as ended.
    return isReverse ? playTime != state->Length() : state->speed != 0 && playTime != 0;
}

bool AnimationController::IsCurrent(const Ref<Clip>& clip) {
    // Playing a null clip leaves the player's clip at the previous one, so that case is recognised
    // by the empty name.
    return anim()->clip == clip || (!clip && playingAnimName.empty());
}

bool AnimationController::IsInAnimationEnd() {
    return IsCurrent(inAnimationClip) && IsAnimationEnd();
}

bool AnimationController::IsOutAnimationEnd() {
    return IsCurrent(outAnimationClip) && IsAnimationEnd();
}

bool AnimationController::IsInAnimationPlay() {
    return IsCurrent(inAnimationClip) && anim()->IsPlaying();
}

bool AnimationController::IsOutAnimationPlay() {
    return IsCurrent(outAnimationClip) && anim()->IsPlaying();
}

float AnimationController::GetPlayPer() {
    return IsAnimationEnd() ? 1 : Math::InverseLerp(0, anim()->State(playingAnimName)->Length(), playTime);
}

void AnimationController::SetAnimationSpeed(float speed) {
    // Lasts for the current play only: the next Play sets the speed from playSpeed again.
    if (const Ref<ClipState> state = anim()->State(playingAnimName)) state->speed = speed;
}

void AnimationController::OnStart() {
    if (inAnimationStart) PlayInAnimation();
}

void AnimationController::OnUpdate() {
    if (animData && animData->IsPlaying(playingAnimName)) playTime += Time::Delta();

    // Each mark is cleared before its message, whose receiver may start the next play.
    if (outAnimationed && IsOutAnimationEnd()) {
        outAnimationed = false;
        // Sends a copy of the name, because the receiver may replace OnAnimEndMethod through
        // SetOnEndMethod while the message is still being delivered.
        if (sendObj && !OnAnimEndMethod.empty()) sendObj->Send(std::string(OnAnimEndMethod));
    }
    if (inAnimationed && IsInAnimationEnd()) {
        inAnimationed = false;
        if (insendObj && !OninAnimEndMethod.empty()) insendObj->Send(std::string(OninAnimEndMethod));
    }
}

bool AnimationController::PlayOutAll(const List<Handle<AnimationController>>& anims, Handle<SceneObject> target,
                                     const std::string& method) {
    Handle<AnimationController> last;
    for (const Handle<AnimationController>& anim : anims)
        if (anim) last = anim;
    if (!last) return false;
    for (const Handle<AnimationController>& anim : anims) {
        if (!anim) continue;
        // Last means last in the list, not the longest clip. The other controllers keep the
        // receivers they had. The forced play below sets the mark even if the state is already
        // eOUT, so the message is due.
        if (anim == last) anim->SetOnEndMethod(target, method);
        anim->PlayOutAnimation();
    }
    return true;
}
