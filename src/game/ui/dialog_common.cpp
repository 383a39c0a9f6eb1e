/*
 * Builds modal dialogs from one template and carries the answer back to the caller. Each factory
 * instantiates the template and runs an Init variant, which resets the state through Begin, fills
 * in the texts and chooses the buttons. A press or the close button stores m_eResult and calls
 * Dismiss, which starts the closing tween; OnAnimationEnd then hands the stored result to the
 * callback and destroys or deactivates the object. m_bBringin tells the end of the opening tween
 * from that of the closing one, so Bringin and Dismiss must set it before their tween runs.
 */
#include "game/ui/dialog_common.h"

#include "engine/render/box_collider.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/widget.h"
#include "game/core/util/util.h"
#include "game/net/schema/session.h"
#include "game/tutorial/tutorial_button.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/dialog_button.h"
#include "game/ui/system_sound.h"
#include "game/ui/ui_tween_reset.h"

COMPONENT(DialogCommon, DialogBase,
          FIELDS(m_goTitleRoot, m_sSubject, m_sSubjectContent, m_sLabel, m_sButtonRoot, m_asButton, m_goCloseButton,
                 m_sAnim, m_bDestroy),
          METHODS(OnDecide, OnCloseButton, OnAnimationEnd))

namespace {

constexpr const char* kTemplatePath = "UI/Dialog/Dialog_Common00";
constexpr const char* kOK = "OK";

// A kind without a case of its own, such as eNORMAL, falls to the plain press sound.
eSoundID SoundOf(EButtonKind kind) {
    switch (kind) {
        case EButtonKind::eDECIDE: return SystemSound::kDecide;
        case EButtonKind::eCANCEL: return SystemSound::kClose;
        default: return SystemSound::kPress;
    }
}

}  // namespace

Handle<DialogCommon> DialogCommon::Create() {
    return Resources::Instantiate<DialogCommon>(kTemplatePath);
}

Handle<DialogCommon> DialogCommon::CreateOKDialog(std::string content, Result callback) {
    const Handle<DialogCommon> dialog = Create();
    dialog->Init(std::move(content), kOK, std::move(callback));
    return dialog;
}

Handle<DialogCommon> DialogCommon::CreateYesNODialog(std::string content, Result callback) {
    const Handle<DialogCommon> dialog = Create();
    dialog->InitYesNo(std::move(content), true, std::move(callback));
    return dialog;
}

Handle<DialogCommon> DialogCommon::CreateYesNODialog(std::string subject, std::string content, Result callback) {
    const Handle<DialogCommon> dialog = Create();
    dialog->InitYesNo(std::move(subject), std::move(content), true, std::move(callback));
    return dialog;
}

Handle<DialogCommon> DialogCommon::CreateForceYesNODialog(std::string content, Result callback) {
    const Handle<DialogCommon> dialog = Create();
    dialog->InitYesNo(std::move(content), false, std::move(callback));
    return dialog;
}

Handle<DialogCommon> DialogCommon::CreateForceYesNODialog(std::string subject, std::string content, Result callback) {
    const Handle<DialogCommon> dialog = Create();
    dialog->InitYesNo(std::move(subject), std::move(content), false, std::move(callback));
    return dialog;
}

Handle<DialogCommon> DialogCommon::CreateDialog(std::string content, Result callback) {
    const Handle<DialogCommon> dialog = Create();
    dialog->InitSimple(std::move(content), std::move(callback));
    return dialog;
}

Handle<DialogCommon> DialogCommon::CreateDialog(std::string subject, std::string content, Result callback) {
    const Handle<DialogCommon> dialog = Create();
    dialog->InitSimple(std::move(subject), std::move(content), std::move(callback));
    return dialog;
}

Handle<DialogCommon> DialogCommon::CreateDialog(Ref<PopupInfo> data, Result callback) {
    if (!data) return nullptr;
    // An entry of BTN may be null; its button then gets an empty text instead of a dereference.
    const auto label = [&](int index) { return data->BTN[index] ? data->BTN[index]->NA : Text(); };
    const Handle<DialogCommon> dialog = Create();
    // A single button takes the untitled layout, so CAP is not shown in this case.
    if (data->BTN.Count() == 1) {
        dialog->Init(data->MSG, label(0), std::move(callback));
        return dialog;
    }
    dialog->InitSimple(data->CAP, data->MSG, std::move(callback));
    // Here BTN holds none or at least two, so label(1) is in range. The order is swapped: with BTN
    // holding "Go" and "Stay", slot 0 gets "Stay" as eCANCEL and slot 1 gets "Go" as eDECIDE, the
    // same arrangement as in SetYesNo. Entries after the second are ignored.
    if (!data->BTN.empty()) dialog->SetButton(label(1), EButtonKind::eCANCEL, label(0), EButtonKind::eDECIDE);
    return dialog;
}

// Needs a non-null info with a non-null RCK. The number in the text is CNT minus SZ: 53 against 50
// prints 3.
Handle<DialogCommon> DialogCommon::CreateCapacityOverDialog(Ref<InventoryList::Info> info, Result callback) {
    std::string content = fmt::format(
        "[c][ff0000]{0}つ[-][/"
        "c]オーバーしています\r\n\r\nリュックを拡張するか、\r\nアイテムを捨てて、\r\nリュックに空きを作ってください。",
        info->RCK->CNT - info->RCK->SZ);
    const Handle<DialogCommon> dialog =
        CreateDialog("リュックがいっぱいです。", std::move(content), std::move(callback));
    // CreateDialog has left the dialog without buttons and with its close button drawn; this call
    // shows one button and so undraws the close button again.
    dialog->SetButton(kOK, EButtonKind::eDECIDE);
    return dialog;
}

void DialogCommon::Init(std::string content, std::string button, Result callback) {
    InitUntitled(std::move(content), std::move(callback));
    SetButton(std::move(button), EButtonKind::eDECIDE);
}

void DialogCommon::InitYesNo(std::string content, bool enableCancel, Result callback) {
    InitUntitled(std::move(content), std::move(callback));
    SetYesNo(enableCancel);
}

void DialogCommon::InitYesNo(std::string subject, std::string content, bool enableCancel, Result callback) {
    InitTitled(std::move(subject), std::move(content), std::move(callback));
    SetYesNo(enableCancel);
}

void DialogCommon::InitSimple(std::string content, Result callback) {
    InitUntitled(std::move(content), std::move(callback));
    ShowButtons(0);
}

void DialogCommon::InitSimple(std::string subject, std::string content, Result callback) {
    InitTitled(std::move(subject), std::move(content), std::move(callback));
    ShowButtons(0);
}

// Begin comes first in both layouts, since it discards the result and callback of an earlier use
// before new texts go in.
void DialogCommon::InitUntitled(std::string content, Result callback) {
    Begin(false, std::move(callback));
    SetContent(std::move(content));
}

void DialogCommon::InitTitled(std::string subject, std::string content, Result callback) {
    Begin(true, std::move(callback));
    SetSubject(std::move(subject));
    // The body goes to the label under the title root. SetContent would write m_sLabel, which
    // Begin has just hidden for a titled dialog.
    m_sSubjectContent->text = std::move(content);
}

void DialogCommon::Begin(bool titled, Result callback) {
    // A dialog kept with m_bDestroy false can be initialised again, and must not report its
    // previous answer. If Dismiss is called with no button pressed, the callback receives this
    // eNORMAL.
    m_eResult = EButtonKind::eNORMAL;
    m_sCallback = std::move(callback);
    // Exactly one of the two layouts is active: the lone label, or the title root with subject and
    // body.
    m_sLabel->Object()->SetActive(!titled);
    m_goTitleRoot->SetActive(titled);
}

void DialogCommon::SetYesNo(bool enableCancel) {
    // This switches the whole object, while DrawCloseButton only switches its widgets and
    // collider. So although SetButton below draws the close button for two buttons, a forced
    // dialog still does not show it.
    m_goCloseButton->SetActive(enableCancel);
    SetButton("いいえ", EButtonKind::eCANCEL, "はい", EButtonKind::eDECIDE);
}

void DialogCommon::SetSubject(std::string subject) {
    m_sSubject->text = std::move(subject);
}

void DialogCommon::SetContent(std::string content) {
    m_sLabel->text = std::move(content);
}

void DialogCommon::SetButton(std::string name, EButtonKind type) {
    ShowButtons(1);
    m_asButton[0]->SetText(std::move(name), type);
}

// Activates every button in the list but fills only slots 0 and 1, so m_asButton must hold at
// least two.
void DialogCommon::SetButton(std::string name, EButtonKind type, std::string name2, EButtonKind type2) {
    ShowButtons(m_asButton.Count());
    m_asButton[0]->SetText(std::move(name), type);
    m_asButton[1]->SetText(std::move(name2), type2);
}

void DialogCommon::ShowButtons(int count) {
    // Slots are filled from the front: a count of 1 leaves slot 0 active and turns the others off,
    // and 0 turns off all. The layout runs afterwards, once the set of active buttons is final.
    for (int i = 0; i < m_asButton.Count(); ++i) m_asButton[i]->Object()->SetActive(i < count);
    m_sButtonRoot->LayOut();
    DrawCloseButton(count != 1);
}

// A notice with one button closes with it, and its close button, which answers as that button, would only stand
// beside the close button of the window behind. Undrawn, it takes no tap but still answers the back key, which else
// would reach the window behind.
void DialogCommon::DrawCloseButton(bool drawn) {
    // Inactive children are included, so that a part which is switched on later already has the
    // right state.
    for (const Handle<Widget>& part : m_goCloseButton->GetAllInChildren<Widget>(Inactive::Include))
        part->SetEnabled(drawn);
    if (const Handle<BoxCollider> touch = m_goCloseButton->Get<BoxCollider>()) touch->SetEnabled(drawn);
}

// Finds its targets by Type(), so the buttons must have been set before. To keep the mask
// untouched it must also run before OnStart, which would otherwise have lifted it already.
void DialogCommon::SetTutorial(EButtonKind needClick) {
    for (const Handle<DialogButton>& button : m_asButton)
        if (button->Type() == needClick)
            button->Object()->GetOrAdd<TutorialButton>()->SetArrowPanelDepth(Get<Panel>()->depth + 1);
    m_bCheckTutorialMask = false;
}

void DialogCommon::OnStart() {
    SetLayer(Object()->Layer());
    SetFrontDepth();
    // From here on the flag means that this dialog has lifted the mask and owes its return. It
    // stays true only if the mask was up and SetTutorial has not cleared the flag; OnAnimationEnd
    // reads it in that sense.
    m_bCheckTutorialMask = m_bCheckTutorialMask && TutorialManager::Instance()->IsCameraMask();
    if (m_bCheckTutorialMask) TutorialManager::Instance()->UndoCameraMask();
    SystemSound::Play(SystemSound::kOpen);
}

void DialogCommon::Bringin() {
    // Must be true before the tween starts, or the end of the opening would count as a close and
    // fire the callback. The previous m_eResult is kept here; only Begin resets it.
    m_bBringin = true;
    m_sAnim->ResetTweenForward();
    Util::SetEnableButton(Object(), true);
    SystemSound::Play(SystemSound::kOpen);
}

void DialogCommon::Dismiss() {
    m_bBringin = false;
    // Buttons go off before the closing tween, so that a second press during it does not replace
    // the stored result.
    Util::SetEnableButton(Object(), false);
    m_sAnim->ResetTweenReverse();
    SystemSound::Play(SystemSound::kClose);
}

void DialogCommon::OnDecide(Handle<DialogButton> button) {
    // Stored before Dismiss, because the callback reads it only when the closing tween ends.
    m_eResult = button->Type();
    Dismiss();
    // Follows the kClose that Dismiss has requested: for an eDECIDE button the order is kClose,
    // then kDecide.
    SystemSound::Play(SoundOf(m_eResult));
}

// Where there is only one answer, closing gives it: whoever waits for "OK" must not be left waiting.
void DialogCommon::OnCloseButton() {
    const auto shown =
        m_asButton.FindAll([](const Handle<DialogButton>& button) { return button->Object()->IsActive(); });
    // With Yes and No shown, or with no buttons at all, the count is not 1 and closing answers
    // eCANCEL.
    m_eResult = shown.Count() == 1 ? shown[0]->Type() : EButtonKind::eCANCEL;
    Dismiss();
}

void DialogCommon::OnAnimationEnd() {
    if (m_bBringin) return;
    // The step may have ended meanwhile, and then nothing would lift the mask again.
    if (m_bCheckTutorialMask && TutorialManager::Instance()->IsRequestButtonNow())
        TutorialManager::Instance()->SetCameraMask();
    // The callback runs while the object still exists, so it can use the dialog's handle.
    // m_bDestroy is read only afterwards, so the callback can still decide whether the dialog is
    // kept.
    m_sCallback(m_eResult);
    if (m_bDestroy)
        Destroy(Object());
    else
        Object()->SetActive(false);
}
