// The small windows of the title screen and of the legal and support pages.
#pragma once

#include "game/ui/button_kind.h"
#include "game/ui/ui_window_base.h"

class Label;

// Asked by the title's menu and by the home's.
inline constexpr const char* kCacheClearQuestion =
    "キャッシュをクリアします。\r\n実行しますか？\r\n(※セーブデータは削除されません)";

// The title screen's menu, which is part of its scene.
class TitleMenuWindow : public UIWindowBase {
public:
    void Bringin() override;
    void OnDispInfo();
    void OnContactUs();

private:
    Handle<SceneObject> m_goTakeOver;
    Handle<SceneObject> m_goTakeOverCode;
};

// Asks for the agreement to the terms of use.
class DialogTermOfService : public UIWindowBase {
public:
    static Handle<DialogTermOfService> Create();

    // `onResult` runs once the dialog has closed: eDECIDE for the agreement, else eCANCEL. With `isUpdate` it says
    // that the terms have changed.
    void Init(Callback<EButtonKind> onResult, bool isUpdate);
    void OnDecide();
    void OnDispTerms();
    void OnCloseEnd() override;

private:
    Handle<Label> m_sText;
    EButtonKind m_eResult = EButtonKind::eCANCEL;
    Callback<EButtonKind> m_sResultEvent;
};

// Says that the device does not meet the requirements of online play. Its handle goes empty when it has closed.
class DialogUnsupportedDevice : public UIWindowBase {
public:
    static Handle<DialogUnsupportedDevice> Create();

    void Init(Callback<> onResult);
    void OnDispOfficialSite();
    void OnCloseEnd() override;

private:
    Callback<> m_sResultEvent;
};

// The notice before the contact form. Whoever creates it brings it in.
class ContactUsWindow : public UIWindowBase {
public:
    static Handle<ContactUsWindow> Create();

    void OnOpenPrivacyPolicy();
    void OnAccept();
    void OnCloseEnd() override;
};
