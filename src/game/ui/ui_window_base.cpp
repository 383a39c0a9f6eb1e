#include "game/ui/ui_window_base.h"

#include "engine/scene/component_type.h"
#include "game/core/util/util.h"
#include "game/ui/animation_controller.h"
#include "game/ui/system_sound.h"
#include "game/ui/ui_tween_reset.h"

COMPONENT(UIWindowBase, Component, FIELDS(m_sAnim, m_sAnimCtrl), METHODS(Bringin, OnClose, OnCloseEnd))

void UIWindowBase::Bringin() {
    Object()->SetActive(true);
    if (m_sAnim) {
        m_sAnim->ResetOnFinish();
        m_sAnim->ResetTweenForward();
    } else if (m_sAnimCtrl) {
        m_sAnimCtrl->PlayInAnimation();
    }
    Util::SetEnableButton(Object(), true);
    SystemSound::Play(SystemSound::kOpen);
}

void UIWindowBase::OnClose() {
    if (!Object()->IsActive()) return OnCloseEnd();

    Util::SetEnableButton(Object(), false);
    bool animated = false;
    if (m_sAnim) {
        m_sAnim->SetOnFinish({this, &UIWindowBase::OnCloseEnd});
        m_sAnim->ResetTweenReverse();
        animated = !m_sAnim->IsAnimEnd();
    } else if (m_sAnimCtrl && m_sAnimCtrl->outAnimationClip) {
        m_sAnimCtrl->SetOnEndMethod(Object(), "OnCloseEnd");
        m_sAnimCtrl->PlayOutAnimation();
        animated = true;
    }
    SystemSound::Play(SystemSound::kClose);
    if (!animated) OnCloseEnd();
}

void UIWindowBase::OnCloseEnd() {
    Object()->SetActive(false);
}
