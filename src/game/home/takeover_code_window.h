// TakeoverCodeWindow: has the server issue a transfer code, and shows it with the user id. The code gives the account
// away, so it is never logged or stored.
#pragma once

#include "game/net/api/replies.h"
#include "game/ui/ui_window_base.h"

class Label;

class TakeoverCodeWindow : public UIWindowBase {
public:
    static constexpr const char* ConfirmDialogTitle = "引き継ぎコード発行";
    static constexpr const char* ConfirmDialogText =
        "引き継ぎコードを発行します。\r\nよろしいですか？\r\n"
        "※発行すると発行済みの引き継ぎ\r\nコードは利用できなくなります。\r\n";

    static Handle<TakeoverCodeWindow> Create();

    // Asks first. The window shows once a code has arrived, and ends if none does.
    void Init();
    void OnCloseEnd() override;

private:
    void OnCopyText();
    // Also what the button for a new code does.
    void AskToIssue();
    void UpdateTakeoverCode();
    void OnTakeoverCode(Ref<TakeoverCodeResponse> res);
    void CloseUnlessShown();

    Handle<SceneObject> m_goTakeoverCodeWindow;
    Handle<Label> m_sMyID;
    Handle<Label> m_sTakeoverCode;
};
