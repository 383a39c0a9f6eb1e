#include "game/ui/ui_tween_reset.h"

#include "engine/animation/tween.h"
#include "engine/base/time.h"
#include "engine/scene/component_type.h"

COMPONENT(UITweenReset, Component, FIELDS(m_root, m_tweenGroup, m_inChildren, m_onActive, m_onFinished),
          METHODS(ResetTweenForward, ResetTweenReverse, TweenForward, TweenReverse))

void UITweenReset::ResetTween(bool forward, bool reset) {
    if (!Object()->IsActiveInHierarchy()) Object()->SetActive(true);
    FindTweener();
    m_tweenCount = m_tween.Count();
    m_fWaitTime = m_fPassedTime = 0;
    for (const Handle<Tween>& tween : m_tween) {
        tween->onFinished.Add(FinishCallback());
        reset ? tween->Restart(forward) : tween->Play(forward);
        m_fWaitTime = std::max(m_fWaitTime, tween->delay + tween->duration);
    }
    m_forward = forward;
}

float UITweenReset::GetPlayPer() const {
    return m_fWaitTime > 0 ? m_fPassedTime / m_fWaitTime : 1;
}

void UITweenReset::FindTweener() {
    const SceneObject& played = *(m_root ? m_root : Object());
    m_tween = m_inChildren ? played.GetAllInChildren<Tween>() : played.GetAll<Tween>();
    m_tween.RemoveAll([this](const Handle<Tween>& tween) { return tween->group != m_tweenGroup; });
}

List<Handle<Tween>> UITweenReset::LiveTweens() const {
    return m_tween.FindAll([this](const Handle<Tween>& tween) { return tween && tween->group == m_tweenGroup; });
}

void UITweenReset::SetStart(bool callOnFinish) {
    const List<Handle<Tween>> tweens = LiveTweens();
    for (const Handle<Tween>& tween : tweens) tween->Sample(0);
    if (callOnFinish) CountAsEnded(tweens.Count());
}

void UITweenReset::SetFinish(bool callOnFinish) {
    const List<Handle<Tween>> tweens = LiveTweens();
    for (const Handle<Tween>& tween : tweens) {
        tween->SetFactor(1);
        tween->SetEnabled(false);
    }
    if (callOnFinish) CountAsEnded(tweens.Count());
}

// Counted beforehand, so that a play which the finish handlers start is not cut short too.
void UITweenReset::CountAsEnded(int tweens) {
    for (int left = std::min(tweens, m_tweenCount); left > 0; --left) OnFinish();
}

void UITweenReset::Reset() {
    m_tweenCount = 0;
    for (const Handle<Tween>& tween : LiveTweens()) {
        tween->Restart(true);
        tween->SetEnabled(false);
    }
}

void UITweenReset::Clear() {
    for (const Handle<Tween>& tween : m_tween)
        if (tween) tween->onFinished.Remove(FinishCallback());
}

void UITweenReset::OnFinish() {
    if (--m_tweenCount <= 0) m_onFinished.Fire();
}

void UITweenReset::OnEnable() {
    if (m_onActive) ResetTweenForward();
}

void UITweenReset::OnUpdate() {
    if (m_tweenCount > 0) m_fPassedTime += Time::Delta();
}
