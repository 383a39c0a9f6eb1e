// UITweenReset: plays the tweens of one group together, and reports when the last of them has ended.
#pragma once

#include "engine/base/handler_list.h"
#include "engine/scene/component.h"

class Tween;

class UITweenReset : public Component {
public:
    Handle<SceneObject> m_root;  // its own object when unset
    int m_tweenGroup = 0;
    bool m_inChildren = false;
    // Plays forward from the start whenever the component is enabled.
    bool m_onActive = false;
    // Fires after a play in either direction, unless the group has no tween.
    HandlerList<> m_onFinished;

    // Activates the object. With `reset` it starts at the beginning of that direction, else from where it stands.
    void ResetTween(bool forward, bool reset);
    void ResetTweenForward() { ResetTween(true, true); }
    void ResetTweenReverse() { ResetTween(false, true); }
    void TweenForward() { ResetTween(true, false); }
    void TweenReverse() { ResetTween(false, false); }

    void SetOnFinish(Callback<> callback) { m_onFinished.Set(std::move(callback)); }
    void AddOnFinish(Callback<> callback) { m_onFinished.Add(std::move(callback)); }
    void RemoveOnFinish(const Callback<>& callback) { m_onFinished.Remove(callback); }
    void ResetOnFinish() { m_onFinished.Clear(); }

    bool IsAnimEnd() const { return m_tweenCount < 1; }
    bool IsForward() const { return m_forward; }
    // Not clamped; 1 for a play that takes no time.
    float GetPlayPer() const;

    void FindTweener();
    // As of the last FindTweener or play.
    const List<Handle<Tween>>& Tweens() const { return m_tween; }

    // These act on the tweens found so far. SetStart and SetFinish show the pose of that end.
    void SetStart(bool callOnFinish);
    void SetFinish(bool callOnFinish);
    void Reset();
    // Stops listening to them.
    void Clear();

    // One tween has ended.
    void OnFinish();

protected:
    void OnEnable() override;
    void OnUpdate() override;

private:
    Callback<> FinishCallback() { return {this, &UITweenReset::OnFinish}; }
    List<Handle<Tween>> LiveTweens() const;
    void CountAsEnded(int tweens);

    List<Handle<Tween>> m_tween;
    bool m_forward = false;
    int m_tweenCount = 0;
    float m_fWaitTime = 0;
    float m_fPassedTime = 0;
};
