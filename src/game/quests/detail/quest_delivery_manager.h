// The windows around handing items to a quest and paying for an order: the delivery picker with its deciding button,
// the dialog that lists what is about to be handed in, and the one that shows what an order costs.
#pragma once

#include "engine/base/callback.h"
#include "game/net/schema/inventory.h"
#include "game/ui/button_kind.h"
#include "game/ui/ui_window_base.h"
#include "game/ui/widgets/spawn_prefab_data.h"
#include "game/ui/widgets/ui_list_view_base.h"

class Button;
class ItemBar;
class ItemSelectWindow;
class Label;
class UITweenReset;
struct CostInfo;

// Picks the items to hand in. It sends nothing: the caller gets (decided, selection).
class QuestDeliveryManager : public Component {
public:
    using Result = Callback<bool, InventoryList::Items>;

    void Init(int itemID, InventoryList::Items items, int minNum, int maxNum, Result callback);
    void OnDecide();

protected:
    void OnUpdate() override;

private:
    void Decide();
    void ConfirmResult(EButtonKind result);
    void OnExit(InventoryList::Items selection);

    Handle<Button> m_sButton;
    SpawnPrefabData m_sItemSelect;
    Handle<SceneObject> m_trItemDetailRoot;
    Handle<ItemSelectWindow> m_sSelectWindow;
    int m_iMinNum = 0;
    int m_iMaxNum = 0;
    Result m_sCallback;
    bool m_bDecide = false;
};

// "これらのアイテムを納品しますか？" over the items.
class QuestDeliveryConfirmDialog : public UIListViewBase<ItemBar> {
public:
    static Handle<QuestDeliveryConfirmDialog> Create();
    void Init(const InventoryList::Items& items, Callback<EButtonKind> callback);
    void OnDecide();
    void OnCancel();
    void OnAnimEnd();

private:
    void Finish(EButtonKind result);

    Handle<UITweenReset> m_sAnim;
    Callback<EButtonKind> m_sCallback;
    bool m_bBringin = true;
    EButtonKind m_eResult = EButtonKind::eCANCEL;
};

// What an order costs against what the player has; deciding is possible only when it is enough.
class QuestCostConfirmDialog : public UIWindowBase {
public:
    static Handle<QuestCostConfirmDialog> Create();
    void Init(const Ref<CostInfo>& cost, Callback<EButtonKind> result);
    void OnDecide();
    void OnCloseEnd() override;

private:
    Handle<Label> m_sCostName;
    Handle<Label> m_sHaveName;
    Handle<Label> m_sCost;
    Handle<Label> m_sHave;
    Handle<SceneObject> m_goDisable;
    Handle<Button> m_sDecideButton;
    EButtonKind m_eResult = EButtonKind::eCANCEL;
    Callback<EButtonKind> m_sResultEvent;
};
