// DialogBuyConfrim: asks before a currency is spent, and shows what the player holds beside the price. It does not test
// whether that is enough: the server decides.
#pragma once

#include <string>

#include "game/ui/button_kind.h"
#include "game/ui/ui_window_base.h"

class Label;
class Picture;
enum class EWealthKind;

class DialogBuyConfrim : public UIWindowBase {
public:
    // `onResult` runs once, when the dialog has closed. `compensationOnly`: only bought currency can pay the price.
    static Handle<DialogBuyConfrim> Create(std::string content, EWealthKind kind, int use,
                                           Callback<EButtonKind> onResult, bool compensationOnly);
    void Init(std::string content, EWealthKind kind, int use, Callback<EButtonKind> onResult, bool compensationOnly);

    void OnOK();
    void OnCancel();
    void OnCloseEnd() override;

private:
    void ShowCall(int use, bool compensationOnly);
    void ShowOther(EWealthKind kind, int use);

    Handle<Label> m_sContent;
    Handle<Picture> m_txCallIcon;
    Handle<Label> m_sCallFreeNum;
    Handle<Label> m_sCallComNum;
    Handle<Label> m_sCallUseNum;
    Handle<Label> m_sCallComWarning;
    Handle<Picture> m_txWealthIcon;
    Handle<Picture> m_txFaceIcon;
    Handle<Label> m_sNum;
    Handle<Label> m_sUseNum;
    Handle<SceneObject> m_goCallRoot;
    Handle<SceneObject> m_goOtherRoot;

    Callback<EButtonKind> m_sOnResult;
    EButtonKind m_eResult = EButtonKind::eCANCEL;
};
