// ProductCheckAge: asks the player's age class before paid currency is bought, and registers it with the server.
#pragma once

#include "engine/base/callback.h"
#include "game/messages/home/product.h"
#include "game/ui/button_kind.h"
#include "game/ui/ui_window_base.h"

class Label;
class Toggle;

class ProductCheckAgeItem : public Component {
public:
    using AgeRange = ProductInfoList::AgeRange4Product;

    static std::string AgeTextOf(const AgeRange& info);
    static std::string LimitTextOf(const AgeRange& info);

    void Init(Ref<AgeRange> info);
    Ref<AgeRange> Info() const { return m_sInfo; }
    std::string AgeText() const;

private:
    Handle<Label> m_sAge;
    Handle<Label> m_sContent;
    Ref<AgeRange> m_sInfo;
};

class ProductCheckAge : public UIWindowBase {
public:
    // `resultEvent` gets eDECIDE and the class once one is registered, or eCANCEL when the window closed without.
    void Init(const List<Ref<ProductCheckAgeItem::AgeRange>>& ageRangeList, Callback<EButtonKind, int> resultEvent);

    void OnSelect(Handle<ProductCheckAgeItem> target);
    void OnSwitchNeverAgain();
    void OnCloseEnd() override;

private:
    void RegisterResponse(Ref<ResponseDataCommon> res);

    Handle<Toggle> m_sNeverAgain;
    Handle<SceneObject> m_sAgeListGrid;
    List<Handle<ProductCheckAgeItem>> m_vAgeList;
    int m_iAgeClass = 0;
    Callback<EButtonKind, int> m_sResult;
    EButtonKind m_eResult = EButtonKind::eCANCEL;
};
