/*
 * Lists the login providers, links the picked one through the platform and returns to the title
 * when that changed the login. A pick is held in m_sKind until the warning is confirmed. Two
 * values are remembered for comparison: the provider at opening decides whether a restart is due,
 * and the member number before the login decides whether the cookie is kept.
 */
#include "game/home/takeover_dialog.h"

#include "engine/device/preferences.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/button.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/scroll_view.h"
#include "game/core/boot/system_menu_manager.h"
#include "game/core/system/web_view_window.h"
#include "game/core/util/util.h"
#include "game/home/takeover_item.h"
#include "game/net/api/network_define.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/response.h"
#include "game/platform/orv_manager.h"
#include "game/ui/connecting_icon.h"
#include "game/ui/dialog_common.h"

COMPONENT(TakeoverDialog, UIWindowBase,
          FIELDS(m_sGrid, m_sScrollView, m_sPrefab, m_goWarning, m_goTakeoverWindow, m_sWarningWindow, m_sDecide),
          METHODS(OnDispInfo, OnSelectAuthType, OnAuthStart))

Handle<TakeoverDialog> TakeoverDialog::Create() {
    return Resources::Instantiate<TakeoverDialog>("UI/Dialog/Dialog_DataTakeover");
}

void TakeoverDialog::Init(bool first) {
    m_bFirst = first;
    m_iNowAuthKind = ORVManager::GetInstance()->AuthType();
    m_goTakeoverWindow->SetActive(true);
    m_goWarning->SetActive(!first);
    // The template itself stays hidden, and its copies are switched on one by one below.
    m_sPrefab->Object()->SetActive(false);
    m_sDecide->Object()->SetActive(true);

    for (const ORVOAuthProviderType type : m_vAuthTypeList) {
        const auto item = Util::InstantiateInChildren<TakeoverItem>(m_sPrefab->Object(), m_sGrid->Object());
        item->Object()->SetName(ORVManager::GetAuthTypeString(type));
        item->Object()->SetActive(true);
        item->Init(type);
        m_vItemList.Add(item);
    }
    // Laid out once all rows exist, and scrolled to the start after that, when the content has its
    // final size.
    m_sGrid->LayOut();
    m_sScrollView->ResetPosition();
    Bringin();
}

void TakeoverDialog::OnCloseEnd() {
    UIWindowBase::OnCloseEnd();
    Destroy(Object());
}

void TakeoverDialog::OnDispInfo() {
    WebViewWindow::Create()->Init(URLDefine::csTAKEOVER());
}

void TakeoverDialog::OnSelectAuthType(ORVOAuthProviderType type) {
    m_sKind = type;
    m_sWarningWindow->Bringin();
}

void TakeoverDialog::OnAuthStart() {
    m_sWarningWindow->OnClose();
    const Handle<ORVManager> platform = ORVManager::GetInstance();
    // Picking the provider that is already in use just closes the warning.
    if (platform->AuthType() == m_sKind) return;
    // Must be taken before LoginIdp, since the login can change the member number that OnLogout
    // compares.
    m_strBeforeSno = platform->GetMemberNo();
    platform->LoginIdp(m_sKind, {this, &TakeoverDialog::OnAuthSuccess}, {this, &TakeoverDialog::OnAuthCancelOrFailed},
                       {this, &TakeoverDialog::OnAuthCancelOrFailed}, {this, &TakeoverDialog::ShowConnecting},
                       {this, &TakeoverDialog::HideConnecting});
}

void TakeoverDialog::OnAuthSuccess() {
    HideConnecting();
    // The rows are set up again with their own types, because the platform's login may have
    // changed since Init.
    for (const Handle<TakeoverItem>& item : m_vItemList) item->Init(item->AuthType());
    // On a fresh install the title goes on with whatever user the link has stored.
    if (m_bFirst || ORVManager::GetInstance()->AuthType() == m_iNowAuthKind) return;
    const auto logOut = [this](EButtonKind) { NetworkManager::Logout({this, &TakeoverDialog::OnLogout}); };
    DialogCommon::CreateOKDialog("認証方法が変わったためタイトルに戻ります", {this, logOut});
}

void TakeoverDialog::OnAuthCancelOrFailed() {
    HideConnecting();
}

void TakeoverDialog::ShowConnecting() {
    StartRoutine(Authentication());
}

void TakeoverDialog::HideConnecting() {
    // Stops all routines of this component, not just the icon's. Another routine started here
    // would end with it.
    StopAllRoutines();
}

// Does not end by itself. The icon is requested anew each frame until HideConnecting stops the
// routine, so every outcome of the login has to reach that call.
Routine TakeoverDialog::Authentication() {
    for (;;) {
        ConnectingIcon::DispRequest("Connecting");
        co_await NextFrame{};
    }
}

void TakeoverDialog::OnLogout(Ref<ResponseDataCommon> res) {
    if (res->ERR != 0) return;
    // The cookie belongs to a platform member.
    if (m_strBeforeSno != ORVManager::GetInstance()->GetMemberNo()) {
        Preferences::DeleteKey(NetworkDefine::sKEY_COOKIE);
        Preferences::Save();
    }
    System_MenuManager::GetInst()->SetMenuRequest(eSystemMenuKind::Title, true, true, true);
}
