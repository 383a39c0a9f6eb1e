/*
 * Fills a confirmation window from a wealth kind and a price, and reports the pressed button
 * through a callback. eCALL has its own panel, which splits the balance into a free and a paid
 * part; the other kinds share a panel with a single balance. OnOK and OnCancel only record the
 * answer and start closing. OnCloseEnd delivers it and destroys the object, so the handle from
 * Create must not be used after that.
 */
#include "game/shop/dialog_buy_confrim.h"

#include "engine/base/format.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "game/core/rules/game_util.h"
#include "game/core/state/game_state_manager.h"
#include "game/net/schema/progress.h"
#include "game/ui/system_sound.h"

COMPONENT(DialogBuyConfrim, UIWindowBase,
          FIELDS(m_sContent, m_txCallIcon, m_sCallFreeNum, m_sCallComNum, m_sCallUseNum, m_sCallComWarning,
                 m_txWealthIcon, m_txFaceIcon, m_sNum, m_sUseNum, m_goCallRoot, m_goOtherRoot),
          METHODS(OnOK, OnCancel))

Handle<DialogBuyConfrim> DialogBuyConfrim::Create(std::string content, EWealthKind kind, int use,
                                                  Callback<EButtonKind> onResult, bool compensationOnly) {
    const auto dialog = Resources::Instantiate<DialogBuyConfrim>("UI/Dialog/Dialog_Common01");
    dialog->Init(std::move(content), kind, use, std::move(onResult), compensationOnly);
    return dialog;
}

void DialogBuyConfrim::Init(std::string content, EWealthKind kind, int use, Callback<EButtonKind> onResult,
                            bool compensationOnly) {
    m_sOnResult = std::move(onResult);
    // Cancel is the starting answer, so a close that goes through neither button reports cancel.
    m_eResult = EButtonKind::eCANCEL;

    const bool call = kind == EWealthKind::eCALL;
    m_goCallRoot->SetActive(call);
    m_goOtherRoot->SetActive(!call);
    if (call)
        ShowCall(use, compensationOnly);
    else
        ShowOther(kind, use);
    m_sContent->text = std::move(content);
    // Opens last, when the right panel is active and its labels already hold their values.
    Bringin();
}

void DialogBuyConfrim::ShowCall(int use, bool compensationOnly) {
    constexpr int kCall = static_cast<int>(EWealthKind::eCALL);
    const Handle<GameStateManager> state = GameStateManager::Instance();
    const int paid = state->GetWealthCompensation(kCall);
    m_sCallComNum->text = Format::Number(paid, "N0");
    // GetWealth gives the total with the paid part included, hence the subtraction: a total of 500
    // with 120 paid shows 120 as paid and 380 as free.
    m_sCallFreeNum->text = Format::Number(state->GetWealth(kCall) - paid, "N0");
    m_sCallUseNum->text = Format::Number(use, "N0");
    m_sCallComWarning->Object()->SetActive(!compensationOnly);
    GameUtil::SetWealthIcon(kCall, m_txCallIcon);
}

void DialogBuyConfrim::ShowOther(EWealthKind kind, int use) {
    m_sNum->text = Format::Number(GameStateManager::Instance()->GetWealth(kind), "N0");
    m_sUseNum->text = Format::Number(use, "N0");
    GameUtil::SetWealthIcon(static_cast<int>(kind), m_txWealthIcon, m_txFaceIcon);
}

void DialogBuyConfrim::OnOK() {
    // Recorded before OnClose, since OnCloseEnd reads it.
    m_eResult = EButtonKind::eDECIDE;
    SystemSound::Play(SystemSound::kDecide);
    OnClose();
}

void DialogBuyConfrim::OnCancel() {
    m_eResult = EButtonKind::eCANCEL;
    OnClose();
}

void DialogBuyConfrim::OnCloseEnd() {
    // The member is emptied as the callback is taken out, so the dialog keeps no hold on it. The
    // callback runs while the dialog still exists; the base step and Destroy follow.
    std::exchange(m_sOnResult, nullptr)(m_eResult);
    UIWindowBase::OnCloseEnd();
    Destroy(Object());
}
