/*
 * Opens the login bonus screen from a reply kept as JSON in the preferences and tells the home
 * flow when it may go on. DispLoginBonus reads the record, hands it to Init on the singleton and
 * then deletes it. IsEnd is the question to ask afterwards, and OnUpdate hides the screen once the
 * bonus reports its end.
 */
#include "game/home/login_bonus_manager.h"

#include "engine/base/json.h"
#include "engine/device/preferences.h"
#include "engine/scene/component_type.h"
#include "game/core/util/game_define.h"
#include "game/home/login_bonus.h"
#include "game/tutorial/tutorial_manager.h"

COMPONENT(LoginBonusManager, Component, FIELDS(m_LoginBonusUI, m_LoginBonus, m_LoginBonusSkip))

namespace {

bool TutorialPassed(eTutorial kind) {
    return TutorialManager::Instance()->GetFlag(kind);
}

}  // namespace

bool LoginBonusManager::DispLoginBonus() {
    if (!Preferences::HasKey(GameDefine::sKEY_LOGINBONUS_INFO) || !TutorialPassed(eTutorial::Main13_ManualItem))
        return false;
    // A damaged record is dropped like a shown one: it would fail again on every visit.
    const Ref<HomeEnter::LoginBonusResponse> info =
        Json::Read<HomeEnter::LoginBonusResponse>(Preferences::GetString(GameDefine::sKEY_LOGINBONUS_INFO));
    // The record is deleted below whether or not Init opens the screen, so a skipped or empty
    // bonus is not offered again. Init accepts the null that a failed read gives.
    Instance()->Init(info);
    Preferences::DeleteKey(GameDefine::sKEY_LOGINBONUS_INFO);
    Preferences::Save();
    return true;
}

bool LoginBonusManager::IsEnd() {
    return Instance()->IsFinished();
}

void LoginBonusManager::Init(Ref<HomeEnter::LoginBonusResponse> info) {
    if (!TutorialPassed(eTutorial::Main04_Battle011) || !info || info->loginBonusList.empty() || m_LoginBonusSkip)
        return;
    if (!m_LoginBonusUI || !m_LoginBonus || m_LoginBonusUI->IsActiveInHierarchy()) return;
    // The flag is not cleared when the screen ends. From here on IsFinished rests on what
    // m_LoginBonus reports.
    m_bShowing = true;
    m_LoginBonusUI->SetActive(true);
    m_LoginBonus->Init(info);
}

// Nothing opened, whatever the reason, holds no one up.
bool LoginBonusManager::IsFinished() const {
    return !TutorialPassed(eTutorial::Main04_Battle011) || m_LoginBonusSkip || !m_bShowing ||
           (m_LoginBonus && m_LoginBonus->IsFineished()) || !m_LoginBonus;
}

void LoginBonusManager::OnUpdate() {
    // Runs on each update, so the screen goes away without any call from the waiting code.
    if (m_LoginBonusUI && m_LoginBonus && m_LoginBonus->IsFineished()) m_LoginBonusUI->SetActive(false);
}
