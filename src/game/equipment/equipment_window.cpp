/*
 * Slides the screen's window groups and panels in and out and sets the title for the current
 * state. A group starts its panels' animations and names a method to be called at each one's end;
 * the last to finish marks the whole group as done. Going out, the objects stay active until that
 * end call, because hiding them earlier would cut the slide short. Panels and titles without an
 * animation skip straight to the end state.
 */
#include "game/equipment/equipment_window.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/core/util/ui_define.h"
#include "game/items/item_kinds.h"
#include "game/ui/animation_controller.h"
#include "game/ui/ui_tween_reset.h"

COMPONENT(EquipmentWindow, Component, FIELDS(m_eStatus, m_asWindows), METHODS(OnBringinEnd, OnDismissEnd))
COMPONENT(EquipmentBase, Component, FIELDS(m_sAnim), METHODS(OnClose))
COMPONENT(EquipmentTitle, Component, FIELDS(m_sAnim, m_sTitle, m_sIcon, m_sCategoryIcon))
COMPONENT(EquipmentChara, Component, FIELDS(m_sName, m_goLoadIcon, m_sChangeEffect, m_goModel))

void EquipmentWindow::Bringin() {
    Object()->SetActive(true);
    // A panel that is in already stays where it is, without a second slide or its sound.
    for (const Handle<AnimationController>& anim : m_asWindows) {
        if (anim->IsInAnimationEnd()) continue;
        // The end method is found by its name, so this string has to match the method and its
        // entry in METHODS.
        anim->SetInEndMethod(Object(), "OnBringinEnd");
        anim->PlayInAnimation(true);
        // Cleared only when a slide really starts; with every panel already in, no end call would
        // come to set it again.
        m_bAnimEnd = false;
    }
}

void EquipmentWindow::Dismiss() {
    if (!Object()->IsActive()) return;
    for (const Handle<AnimationController>& anim : m_asWindows) {
        if (anim->IsOutAnimationEnd()) continue;
        anim->SetOnEndMethod(Object(), "OnDismissEnd");
        anim->PlayOutAnimation(true);
        m_bAnimEnd = false;
    }
    // With no panels there is no end call to hide the group, so it is hidden here.
    if (m_asWindows.empty()) Object()->SetActive(false);
}

void EquipmentWindow::OnBringinEnd() {
    // Runs once for each panel that slid. With three of them, the first two calls still find one
    // on its way and change nothing.
    if (!m_asWindows.Exists([](const auto& anim) { return !anim->IsInAnimationEnd(); })) m_bAnimEnd = true;
}

void EquipmentWindow::OnDismissEnd() {
    if (m_asWindows.Exists([](const auto& anim) { return !anim->IsOutAnimationEnd(); })) return;
    m_bAnimEnd = true;
    Object()->SetActive(false);
}

void EquipmentBase::Bringin() {
    Object()->SetActive(true);
    if (m_sAnim) m_sAnim->PlayInAnimation(true);
}

void EquipmentBase::Dismiss() {
    // OnClose is virtual, so a derived panel's own closing runs on both paths, at once here or
    // after the animation.
    if (!m_sAnim) return OnClose();
    m_sAnim->SetOnEndMethod(Object(), "OnClose");
    m_sAnim->PlayOutAnimation(true);
}

void EquipmentBase::OnClose() {
    Object()->SetActive(false);
}

namespace {

struct SlotTitle {
    ESubCategory icon;
    const char* text;
};

SlotTitle TitleOfSlot(int index) {
    switch (static_cast<EEquipPart>(index)) {
        case EEquipPart::eWEAPON: return {ESubCategory::eSWORD, "武器選択"};
        case EEquipPart::eSHILED: return {ESubCategory::eSHIELD, "盾選択"};
        case EEquipPart::eHELM: return {ESubCategory::eHELM, "頭装備選択"};
        case EEquipPart::eARMOR: return {ESubCategory::eARMOR, "体装備選択"};
        // Every slot not named above shares the accessory title and icon.
        default: return {ESubCategory::eFACE, "アクセサリー選択"};
    }
}

}  // namespace

void EquipmentTitle::Init(EEquipUIStatus status, EEquipKind kind, int index, bool visualMode) {
    const auto showIcons = [this](bool plain) {
        m_sIcon->Object()->SetActive(plain);
        m_sCategoryIcon->Object()->SetActive(!plain);
    };
    switch (status) {
        // Only the text changes here; the icons keep the visibility they had.
        case EEquipUIStatus::eFAV: m_sTitle->text = "お気に入り"; return;
        case EEquipUIStatus::eCHANGE:
            // Sub slots are tested first because their index is no EEquipPart, and TitleOfSlot
            // would read it as one.
            if (kind == EEquipKind::eSUB) {
                showIcons(true);
                m_sTitle->text = "サブ装備選択";
                return;
            }
            showIcons(false);
            m_sCategoryIcon->sprite = UIDefine::GetCategoryIconName(TitleOfSlot(index).icon);
            m_sTitle->text = TitleOfSlot(index).text;
            return;
        default:
            showIcons(true);
            m_sTitle->text = visualMode ? "見た目装備" : "装備";
            return;
    }
}

void EquipmentTitle::Bringin() {
    if (m_sAnim) m_sAnim->PlayInAnimation(true);
}

void EquipmentTitle::Dismiss() {
    if (m_sAnim) m_sAnim->PlayOutAnimation(true);
}

bool EquipmentTitle::IsAnimEnd() {
    // A title without an animation counts as finished, so a caller waiting on it isn't held up.
    return !m_sAnim || m_sAnim->IsAnimationEnd();
}

void EquipmentChara::Init(int) {
    ChangeEquip();
}

// Init comes through here too, so the effect also plays when a character is set.
void EquipmentChara::ChangeEquip() {
    if (m_sChangeEffect) m_sChangeEffect->ResetTweenForward();
}
