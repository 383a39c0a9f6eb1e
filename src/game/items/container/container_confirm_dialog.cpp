/*
 * Shows the items with a message and a count, and reports the answer through a callback after the
 * closing tween. Both buttons lead to Close, which stores the answer, and OnCloseEnd delivers it.
 */
#include "game/items/container/container_confirm_dialog.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/label.h"
#include "game/core/rules/game_util.h"
#include "game/ui/system_sound.h"
#include "game/ui/ui_tween_reset.h"

COMPONENT(ContainerConfirmDialog, ItemWrapList, FIELDS(m_sMessage, m_sSelectNum, m_sAnim), METHODS(OnDecide, OnCancel))

void ContainerConfirmDialog::Init(const std::string& boxName, Items inv, Callback<bool> onDecide) {
    Object()->SetActive(true);
    m_bDecide = false;
    m_sOnDdecideEvent = std::move(onDecide);
    m_sMessage->text = "以下のアイテムを" + boxName + "に移動してもよろしいですか？";
    m_sSelectNum->text = std::to_string(inv.Count());
    Show(std::move(inv));
    // Clears the finish callback that an earlier Close set, or the opening tween would end in
    // OnCloseEnd.
    m_sAnim->ResetOnFinish();
    m_sAnim->ResetTweenForward();
    SystemSound::Play(SystemSound::kOpen);
}

void ContainerConfirmDialog::OnDecide() {
    Close(true);
    SystemSound::Play(SystemSound::kDecide);
}

void ContainerConfirmDialog::Close(bool decide) {
    // The back key gets past the blocker.
    if (m_sCollider) return;
    m_bDecide = decide;
    // Doubles as the sign that closing has begun, so a second Close cannot change the answer.
    // OnDisable destroys it.
    m_sCollider = GameUtil::CreateTouchBlockCollision();
    m_sAnim->SetOnFinish({this, &ContainerConfirmDialog::OnCloseEnd});
    m_sAnim->ResetTweenReverse();
    SystemSound::Play(SystemSound::kClose);
}

void ContainerConfirmDialog::OnCloseEnd() {
    m_sOnDdecideEvent(m_bDecide);
    Object()->SetActive(false);
}
