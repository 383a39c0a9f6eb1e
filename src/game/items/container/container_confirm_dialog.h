// ContainerConfirmDialog: lists the items that are about to be moved, and asks.
#pragma once

#include "game/items/list/item_wrap_list.h"

class UITweenReset;

class ContainerConfirmDialog : public ItemWrapList {
public:
    // `onDecide` hears, once the dialog has closed, whether to move them.
    void Init(const std::string& boxName, Items inv, Callback<bool> onDecide);

    void OnDecide();
    void OnCancel() { Close(false); }

protected:
    void OnDisable() override { Destroy(m_sCollider); }

private:
    void Close(bool decide);
    void OnCloseEnd();

    Handle<Label> m_sMessage;
    Handle<Label> m_sSelectNum;
    Handle<UITweenReset> m_sAnim;

    Callback<bool> m_sOnDdecideEvent;
    bool m_bDecide = false;
    Handle<SceneObject> m_sCollider;  // blocks touches while it closes
};
