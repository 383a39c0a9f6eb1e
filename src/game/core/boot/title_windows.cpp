/*
 * Builds the title's menu and small dialogs and reports how they ended. A dialog with an Init
 * stores the caller's callback, brings itself in and runs the callback from OnCloseEnd. Document
 * pages are shown in a newly created WebViewWindow, with the address taken from URLDefine.
 */
#include "game/core/boot/title_windows.h"

#include "engine/device/preferences.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/label.h"
#include "game/core/system/web_view_window.h"
#include "game/core/util/game_define.h"
#include "game/net/api/network_define.h"
#include "game/ui/system_sound.h"

COMPONENT(TitleMenuWindow, UIWindowBase, FIELDS(m_goTakeOver, m_goTakeOverCode), METHODS(OnDispInfo, OnContactUs))
COMPONENT(DialogTermOfService, UIWindowBase, FIELDS(m_sText), METHODS(OnDecide, OnDispTerms))
COMPONENT(DialogUnsupportedDevice, UIWindowBase, METHODS(OnDispOfficialSite))
COMPONENT(ContactUsWindow, UIWindowBase, METHODS(OnOpenPrivacyPolicy, OnAccept))

void TitleMenuWindow::Bringin() {
    // Decided at each opening, so the entry follows a user id that was stored or removed since the
    // last one.
    m_goTakeOver->SetActive(Preferences::HasKey(GameDefine::sKEY_USERID));
    m_goTakeOverCode->SetActive(false);
    UIWindowBase::Bringin();
}

void TitleMenuWindow::OnDispInfo() {
    WebViewWindow::Create()->Init(URLDefine::csINFO());
}

void TitleMenuWindow::OnContactUs() {
    ContactUsWindow::Create()->Bringin();
}

Handle<DialogTermOfService> DialogTermOfService::Create() {
    return Resources::Instantiate<DialogTermOfService>("UI/Dialog/Dialog_TermsOfService");
}

void DialogTermOfService::Init(Callback<EButtonKind> onResult, bool isUpdate) {
    // Cancel is the starting answer, so every way of closing except OnDecide reports eCANCEL.
    // Setting it again here keeps an earlier eDECIDE from carrying over when the same dialog is
    // shown twice.
    m_eResult = EButtonKind::eCANCEL;
    m_sResultEvent = std::move(onResult);
    // Without `isUpdate` the label keeps the text it was built with.
    if (isUpdate) m_sText->text = "[00897BFF]利用規約[904622FF]が変更されたため、\r\n再度同意する必要があります。";
    Bringin();
}

void DialogTermOfService::OnDecide() {
    // The answer has to be stored before OnClose, because OnCloseEnd hands m_eResult to the
    // callback.
    m_eResult = EButtonKind::eDECIDE;
    SystemSound::Play(SystemSound::kDecide);
    OnClose();
}

void DialogTermOfService::OnDispTerms() {
    WebViewWindow::Create()->Init(URLDefine::csLAW_TERMS());
}

void DialogTermOfService::OnCloseEnd() {
    m_sResultEvent(m_eResult);
    UIWindowBase::OnCloseEnd();
}

Handle<DialogUnsupportedDevice> DialogUnsupportedDevice::Create() {
    return Resources::Instantiate<DialogUnsupportedDevice>("UI/Dialog/Dialog_UnsupportedDevice");
}

void DialogUnsupportedDevice::Init(Callback<> onResult) {
    m_sResultEvent = std::move(onResult);
    Bringin();
}

void DialogUnsupportedDevice::OnDispOfficialSite() {
    WebViewWindow::Create()->Init(URLDefine::csSYSTEM_REQUIREMENTS());
}

void DialogUnsupportedDevice::OnCloseEnd() {
    m_sResultEvent();
    UIWindowBase::OnCloseEnd();
    // Destruction comes last, after the callback and the base class have finished with the dialog.
    Destroy(Object());
}

Handle<ContactUsWindow> ContactUsWindow::Create() {
    return Resources::Instantiate<ContactUsWindow>("UI/Dialog/Dialog_Inquiry");
}

void ContactUsWindow::OnOpenPrivacyPolicy() {
    WebViewWindow::Create()->Init(URLDefine::csPRIVACY_POLICY());
    SystemSound::Play(SystemSound::kPress);
}

void ContactUsWindow::OnAccept() {
    WebViewWindow::Create()->Init(URLDefine::GetContactUsURL());
    OnClose();
    SystemSound::Play(SystemSound::kDecide);
}

void ContactUsWindow::OnCloseEnd() {
    UIWindowBase::OnCloseEnd();
    Destroy(Object());
}
