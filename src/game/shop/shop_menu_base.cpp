/*
 * Runs a menu's in and out animations together with its button state and its sound, and tells
 * whether those animations have ended. Bringin and Dismiss start an animation only if it has
 * ended, so one still running is left to finish.
 */
#include "game/shop/shop_menu_base.h"

#include "engine/base/log.h"
#include "engine/scene/component_type.h"
#include "game/core/util/util.h"
#include "game/ui/animation_controller.h"
#include "game/ui/system_sound.h"

COMPONENT(ShopMenuBase, Component, FIELDS(m_eKind, m_sAnim))

void ShopMenuBase::Bringin() {
    Object()->SetActive(true);
    for (const Handle<AnimationController>& anim : m_sAnim)
        if (anim->IsAnimationEnd()) anim->PlayInAnimation();
    Util::SetEnableButton(Object(), true);
    SystemSound::Play(SystemSound::kOpen);
    Log::Info("Bringin");
}

void ShopMenuBase::Dismiss() {
    for (const Handle<AnimationController>& anim : m_sAnim)
        if (anim->IsAnimationEnd()) anim->PlayOutAnimation();
    Util::SetEnableButton(Object(), false);
    SystemSound::Play(SystemSound::kClose);
}

bool ShopMenuBase::IsAnimEnd() const {
    // A menu without animations counts as ended at once.
    for (const Handle<AnimationController>& anim : m_sAnim)
        if (!anim->IsAnimationEnd()) return false;
    return true;
}
