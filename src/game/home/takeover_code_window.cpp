/*
 * Asks for consent, has a code issued and shows it beside the stored user id. AskToIssue serves
 * the first code and any later one. What happens on a refusal or a failed request depends on
 * whether the inner window is already active.
 */
#include "game/home/takeover_code_window.h"

#include "engine/device/clipboard.h"
#include "engine/device/preferences.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/label.h"
#include "game/core/util/game_define.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/title.h"
#include "game/ui/dialog_common.h"

COMPONENT(TakeoverCodeWindow, UIWindowBase, FIELDS(m_goTakeoverCodeWindow, m_sMyID, m_sTakeoverCode),
          METHODS(AskToIssue, OnCopyText))

Handle<TakeoverCodeWindow> TakeoverCodeWindow::Create() {
    return Resources::Instantiate<TakeoverCodeWindow>("UI/Dialog/Dialog_TakeoverCode");
}

void TakeoverCodeWindow::Init() {
    m_sMyID->text = Preferences::GetString(GameDefine::sKEY_USERID);
    // Cleared so that no text from the prefab stands in for a code.
    m_sTakeoverCode->text.clear();
    AskToIssue();
}

void TakeoverCodeWindow::OnCloseEnd() {
    UIWindowBase::OnCloseEnd();
    Destroy(Object());
}

void TakeoverCodeWindow::AskToIssue() {
    const auto onAnswer = [this](EButtonKind answer) {
        if (answer == EButtonKind::eDECIDE) return UpdateTakeoverCode();
        CloseUnlessShown();
    };
    DialogCommon::CreateYesNODialog(ConfirmDialogTitle, ConfirmDialogText, {this, onAnswer});
}

void TakeoverCodeWindow::UpdateTakeoverCode() {
    NetworkManager::UpdateTakeoverCode({this, &TakeoverCodeWindow::OnTakeoverCode});
}

void TakeoverCodeWindow::OnTakeoverCode(Ref<TakeoverCodeResponse> res) {
    // After a failed renewal the window stays, still with the earlier code.
    if (res->ERR != 0 || !res->API) return CloseUnlessShown();
    m_sTakeoverCode->text = res->API->TAKEOVER_CD;
    m_goTakeoverCodeWindow->SetActive(true);
}

// Before the first code there is no close button to end it with.
void TakeoverCodeWindow::CloseUnlessShown() {
    // The inner window's state tells whether a code has been shown, so it must start inactive in
    // the prefab. OnCloseEnd is called directly, which destroys the object at once.
    if (!m_goTakeoverCodeWindow->IsActive()) OnCloseEnd();
}

void TakeoverCodeWindow::OnCopyText() {
    Clipboard::SetText("あなたのID：" + m_sMyID->text + "\r\n引き継ぎコード：" + m_sTakeoverCode->text);
}
