/*
 * Moves an account here in a chain of steps, each started by the success of the one before. OnExec
 * checks the id and opens the warning, OnDecide asks for an auth ticket, and OnAuthTicket sends
 * the takeover. OnTakeover then stores the new user id, and OnLogout clears the cookie and
 * requests the title. A reply with an error ends the chain where it stands.
 */
#include "game/home/takeover_code_exec_window.h"

#include "engine/base/format.h"
#include "engine/device/preferences.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/text_input.h"
#include "game/core/boot/system_menu_manager.h"
#include "game/core/util/game_define.h"
#include "game/net/api/network_define.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/response.h"
#include "game/platform/orv_manager.h"
#include "game/ui/dialog_common.h"

COMPONENT(TakeoverCodeExecWindow, UIWindowBase,
          FIELDS(m_goTakeoverWindow, m_sWarningWindow, m_sMyID, m_sTakeoverCode, m_sExecButton, m_sDecide, m_sWarnTitle,
                 m_sWarnTxt),
          METHODS(OnChangeInput, OnExec, OnDecide))

Handle<TakeoverCodeExecWindow> TakeoverCodeExecWindow::Create() {
    return Resources::Instantiate<TakeoverCodeExecWindow>("UI/Dialog/Dialog_DataTakeover");
}

void TakeoverCodeExecWindow::Init() {
    InitInputField(m_sMyID);
    InitInputField(m_sTakeoverCode);
    m_goTakeoverWindow->SetActive(true);
    m_sDecide->Object()->SetActive(true);
    m_sExecButton->interactable = false;
    m_sWarnTitle->text = "引き継ぎ時のご注意";
    m_sWarnTxt->text =
        "他機種にIDを移行、引継ぎする場合、\r\n無料ジェムは引き継がれますが、\r\n"
        "[c] [DF1FB2FF]【有料ジェムはプラットフォーム単位での管理とご利用】[-] [/c] となります。\r\n\r\n"
        "引き継ぎを行いますか？";
    Bringin();
}

// With notice, so that the exec button follows.
void TakeoverCodeExecWindow::InitInputField(Handle<TextInput> field) {
    field->SetValue("", Notify::Yes);
}

// The base class finishes its closing first, as the object is gone afterwards. A later opening
// needs a new window from Create.
void TakeoverCodeExecWindow::OnCloseEnd() {
    UIWindowBase::OnCloseEnd();
    Destroy(Object());
}

void TakeoverCodeExecWindow::OnLateUpdate() {
    if (!m_sExecButton->interactable) m_sExecButton->SnapLook();
}

void TakeoverCodeExecWindow::OnChangeInput() {
    // Checks for content alone. Whether the id is a number is left to OnExec.
    m_sExecButton->interactable = !m_sMyID->Value().empty() && !m_sTakeoverCode->Value().empty();
}

void TakeoverCodeExecWindow::OnExec() {
    const std::optional<int64_t> id = Parse::Int64(m_sMyID->Value());
    if (!id) {
        DialogCommon::CreateOKDialog("IDが正しくありません。");
        return;
    }
    // Fixed before the warning opens, so the id sent and stored later is the one checked here. The
    // code is not copied: OnAuthTicket reads it from its field.
    m_iUserID = *id;
    m_sWarningWindow->Bringin();
}

void TakeoverCodeExecWindow::OnDecide() {
    m_sWarningWindow->OnClose();
    NetworkManager::AuthTicket({this, &TakeoverCodeExecWindow::OnAuthTicket});
}

void TakeoverCodeExecWindow::OnAuthTicket(Ref<ResponseDataCommon> res) {
    if (res->ERR != 0) return;
    NetworkManager::ExecTakeover(m_iUserID, m_sTakeoverCode->Value(), ORVManager::GetInstance()->GetMemberNo(),
                                 {this, &TakeoverCodeExecWindow::OnTakeover});
}

void TakeoverCodeExecWindow::OnTakeover(Ref<ResponseDataCommon> res) {
    if (res->ERR != 0) return;
    // Written only once the server has accepted, and before the dialog, so the new id is already
    // stored if the app ends before the player presses OK.
    Preferences::SetString(GameDefine::sKEY_USERID, std::to_string(m_iUserID));
    Preferences::Save();
    const auto logOut = [this](EButtonKind) { NetworkManager::Logout({this, &TakeoverCodeExecWindow::OnLogout}); };
    DialogCommon::CreateOKDialog("引き継ぎが完了しました。", {this, logOut});
}

void TakeoverCodeExecWindow::OnLogout(Ref<ResponseDataCommon> res) {
    if (res->ERR != 0) return;
    // Reached only after a successful logout. If that fails, the cookie stays and the title is not
    // requested, though the new user id is already stored.
    Preferences::DeleteKey(NetworkDefine::sKEY_COOKIE);
    Preferences::Save();
    System_MenuManager::GetInst()->SetMenuRequest(eSystemMenuKind::Title, true, true, true);
}
