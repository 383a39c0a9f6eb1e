// TakeoverDialog: links the account to a social login, or takes over the account that is linked to one.
#pragma once

#include <string>

#include "engine/base/ref.h"
#include "game/platform/sdk/orv_core_kinds.h"
#include "game/ui/ui_window_base.h"

class Button;
class Grid;
class ScrollView;
class TakeoverItem;
struct ResponseDataCommon;

class TakeoverDialog : public UIWindowBase {
public:
    static Handle<TakeoverDialog> Create();

    // `first`: no user is stored on this device, so a link needs no restart.
    void Init(bool first);
    void OnCloseEnd() override;

private:
    void OnDispInfo();
    void OnSelectAuthType(ORVOAuthProviderType type);
    void OnAuthStart();
    void OnAuthSuccess();
    void OnAuthCancelOrFailed();
    void ShowConnecting();
    void HideConnecting();
    Routine Authentication();
    void OnLogout(Ref<ResponseDataCommon> res);

    Handle<Grid> m_sGrid;
    Handle<ScrollView> m_sScrollView;
    Handle<TakeoverItem> m_sPrefab;
    Handle<SceneObject> m_goWarning;
    Handle<SceneObject> m_goTakeoverWindow;
    Handle<UIWindowBase> m_sWarningWindow;
    Handle<Button> m_sDecide;

    const List<ORVOAuthProviderType> m_vAuthTypeList{ORVOAuthProviderType::TWITTER, ORVOAuthProviderType::GOOGLE};
    List<Handle<TakeoverItem>> m_vItemList;
    bool m_bFirst = false;
    // The provider at opening, and the one picked for the link.
    ORVOAuthProviderType m_iNowAuthKind = ORVOAuthProviderType::GUEST;
    ORVOAuthProviderType m_sKind = ORVOAuthProviderType::GUEST;
    // The platform member number before the link.
    std::string m_strBeforeSno;
};
