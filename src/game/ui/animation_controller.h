// AnimationController: plays an object's in-clip, out-clip or extra clips, and tells a target when the in- or the
// out-clip has ended.
#pragma once

#include <string>

#include "engine/scene/component.h"

class ClipPlayer;
struct Clip;

class AnimationController : public Component {
public:
    enum class EAnimState { eWAIT, eIN, eOUT };

    Ref<Clip> inAnimationClip;
    Ref<Clip> outAnimationClip;
    List<Ref<Clip>> exAnimationClip;
    float playSpeed = 1;
    // Plays the in-clip when the component starts.
    bool inAnimationStart = false;

    // The object's clip player, with the clips registered.
    Handle<ClipPlayer> anim();
    const std::string& PlayAnimationName() const { return playingAnimName; }
    bool IsReverse() const { return isReverse; }

    // Without `force`, asking for the state that it is in does nothing.
    virtual void PlayForceInAnimation() { PlayInAnimation(true); }
    virtual void PlayInAnimation() { PlayInAnimation(true); }
    virtual void PlayInAnimation(bool force);
    virtual void PlayForceOutAnimation() { PlayOutAnimation(true); }
    virtual void StopInAnimation();
    virtual void PlayOutAnimation() { PlayOutAnimation(true); }
    virtual void PlayOutAnimation(bool force);
    virtual void StopOutAnimation();
    virtual void StopAnimation();

    // These leave the state and the awaited ends alone.
    void ReversePlayInAnimation();
    void ReversePlayOutAnimation();
    void PlayExAnimation(int num, bool force = true);
    void ReversePlayExAnimation(int num, bool force = true);

    // Jump to the clip's end; the end message is still sent.
    void SetInAnimEnd();
    void SetOutAnimEnd();
    // The same for the clip that is playing.
    void AnimationEnd();

    // The method must be listed under METHODS by a component of the target.
    void SetInEndMethod(Handle<SceneObject> target, std::string method);
    void SetOnEndMethod(Handle<SceneObject> target, std::string method);
    // Plays the out-clip of every controller of the list; the last one calls the target's method once it has ended.
    // False when the list holds none, so that nothing will call it.
    static bool PlayOutAll(const List<Handle<AnimationController>>& anims, Handle<SceneObject> target,
                           const std::string& method);
    void ClearInEndMethod() { SetInEndMethod(nullptr, ""); }
    void ClearOutEndMethod() { SetOnEndMethod(nullptr, ""); }

    bool IsAnimationEnd();
    bool IsInAnimationEnd();
    bool IsOutAnimationEnd();
    bool IsInAnimationPlay();
    bool IsOutAnimationPlay();
    float GetPlayPer();

    void SetAnimationSpeed(float speed);
    void PauseAnimation() { SetAnimationSpeed(0); }
    void ResumeAnimation() { SetAnimationSpeed(playSpeed); }

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void Register(const Ref<Clip>& clip, std::string fallback);
    void Play(const Ref<Clip>& clip, bool reverse);
    void PlayEx(int num, bool force, bool reverse);
    void Stop();
    void JumpToEnd(const Ref<Clip>& clip);
    bool IsCurrent(const Ref<Clip>& clip);

    Handle<ClipPlayer> animData;
    std::string playingAnimName;
    bool isReverse = false;
    float playTime = 0;
    EAnimState animState = EAnimState::eOUT;

    // An end of that clip is awaited.
    bool inAnimationed = false;
    bool outAnimationed = false;
    Handle<SceneObject> insendObj;
    std::string OninAnimEndMethod;
    Handle<SceneObject> sendObj;
    std::string OnAnimEndMethod;
};
