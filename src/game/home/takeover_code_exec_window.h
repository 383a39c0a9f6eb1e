// TakeoverCodeExecWindow: brings an account to this device with its user id and transfer code, then restarts at the
// title. After any refusal it stays open with what was typed.
#pragma once

#include <cstdint>

#include "engine/base/ref.h"
#include "game/ui/ui_window_base.h"

class Button;
class Label;
class TextInput;
struct ResponseDataCommon;

class TakeoverCodeExecWindow : public UIWindowBase {
public:
    static Handle<TakeoverCodeExecWindow> Create();

    void Init();
    void OnCloseEnd() override;

protected:
    void OnLateUpdate() override;

private:
    void OnChangeInput();
    void OnExec();
    void OnDecide();
    void OnAuthTicket(Ref<ResponseDataCommon> res);
    void OnTakeover(Ref<ResponseDataCommon> res);
    void OnLogout(Ref<ResponseDataCommon> res);
    void InitInputField(Handle<TextInput> field);

    Handle<SceneObject> m_goTakeoverWindow;
    Handle<UIWindowBase> m_sWarningWindow;
    Handle<TextInput> m_sMyID;
    Handle<TextInput> m_sTakeoverCode;
    Handle<Button> m_sExecButton;
    Handle<Button> m_sDecide;
    Handle<Label> m_sWarnTitle;
    Handle<Label> m_sWarnTxt;

    // The id that the player has confirmed.
    int64_t m_iUserID = 0;
};
