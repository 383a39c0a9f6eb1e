/*
 * Shows, hides or locks parts of a screen by the tutorial milestones reached. Both switches ask
 * IsGetFlag, which maps a flag to a tutorial and asks TutorialManager about it; one sets its
 * target active or inactive, the other sums up a list of conditions. The answer is not stored, so
 * it is only as fresh as the last UpdateStatus.
 */
#include "game/tutorial/ui_tutorial_switch.h"

#include "engine/device/preferences.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "game/core/util/game_define.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/lock_mark.h"

COMPONENT(UITutorialSwitchBase, Component)
COMPONENT(UITutorialSwitch, UITutorialSwitchBase, FIELDS(m_goTarget, m_eCond))
COMPONENT(UITutorialSwitchButton, UITutorialSwitchBase, FIELDS(m_sTarget, m_sLockMark, m_vCondition))

namespace {

// By EFlag.
const List<eTutorial> aeFLAGLIST{
    eTutorial::Main04_Battle011,       eTutorial::Main11_Quest,
    eTutorial::Main12_QuestClear,      eTutorial::Main06_Alter001,
    eTutorial::Main10_Equip,           eTutorial::First_Gate_001,
    eTutorial::First_Unlock_MultiPlay, eTutorial::Main07_Gacha001,
    eTutorial::Main11_Quest,           eTutorial::First_Unlock_CompositeForge,
    eTutorial::First_Unlock_Container,
};

}  // namespace

bool UITutorialSwitchBase::IsGetFlag(EFlag flag) {
    const bool unlock = flag == EFlag::eEND_UNLOCKFORGE || flag == EFlag::eEND_UNLOCKCONTAINER;
    // The presence of the key is enough: both unlock flags then count as reached without asking
    // the manager.
    if (unlock && Preferences::HasKey(GameDefine::sKEY_IGNORE_TUTORIAL)) return true;
    // The flag is a direct index, so aeFLAGLIST has to keep the order of EFlag; eNUMMAX has no
    // entry.
    return TutorialManager::Instance()->GetFlag(aeFLAGLIST[static_cast<int>(flag)]);
}

void UITutorialSwitch::OnStart() {
    if (!m_goTarget) m_goTarget = Object();
    UpdateStatus();
}

void UITutorialSwitch::UpdateStatus() {
    if (m_goTarget) m_goTarget->SetActive(IsGetFlag(m_eCond));
}

void UITutorialSwitchButton::OnStart() {
    FindParts();
    UpdateStatus();
}

void UITutorialSwitchButton::UpdateStatus() {
    if (m_bForce) return;
    const auto holds = [this](EStatus stat) {
        // True while a condition of that status lacks its milestone. If only {eOFF, eEND_QUEST} is
        // unmet, the button is hidden but stays enabled; an empty list leaves it shown and
        // enabled.
        return m_vCondition.Exists([stat](const Info& info) { return info.stat == stat && !IsGetFlag(info.kind); });
    };
    Apply(!holds(EStatus::eDISABLE), !holds(EStatus::eOFF));
}

void UITutorialSwitchButton::SetStatus(bool enable, bool disp) {
    m_bForce = true;
    // The caller may come before OnStart has looked for the parts.
    FindParts();
    Apply(enable, disp);
}

void UITutorialSwitchButton::FindParts() {
    if (!m_sTarget) m_sTarget = Get<Button>();
    if (!m_sLockMark) m_sLockMark = Get<LockMark>();
}

void UITutorialSwitchButton::Apply(bool enable, bool disp) {
    if (!m_sTarget) return;
    m_sTarget->interactable = enable;
    m_sTarget->Object()->SetActive(disp);
    if (m_sLockMark) m_sLockMark->Init(!enable, true);
}
