// The windows around handing items to a quest and paying for an order: the delivery picker with its deciding button,
// the dialog that lists what is about to be handed in, and the one that shows what an order costs.
#pragma once

#include <optional>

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
struct MasterQuestInfo;

// Picks the items to hand in. It sends nothing: the caller gets (decided, selection).
class QuestDeliveryManager : public Component {
public:
    using Result = Callback<bool, InventoryList::Items>;

    // It starts from the least good items of at least `minQuality`.
    void Init(int itemID, InventoryList::Items items, int minNum, int maxNum, Result callback, int minQuality = 0);
    // The picker for the first target of a delivery quest. The items of its other targets go with the selection, into
    // the confirmation and the result, so that what the player confirms and the caller sends is all that is handed in.
    void Init(const MasterQuestInfo& quest, InventoryList::Items items, Result callback);
    void OnDecide();

    // For each target after the first, its count of the unlocked and least good unworn items of its kind and quality
    // among `items`; nothing when one of them has too few.
    static std::optional<InventoryList::Items> OtherTargetsItems(const MasterQuestInfo& quest,
                                                                 const InventoryList::Items& items);

protected:
    void OnUpdate() override;

private:
    void Decide();
    void ConfirmResult(EButtonKind result);
    void OnExit(InventoryList::Items selection);
    // The selection and the items of the other targets.
    InventoryList::Items HandedIn() const;

    Handle<Button> m_sButton;
    SpawnPrefabData m_sItemSelect;
    Handle<SceneObject> m_trItemDetailRoot;
    Handle<ItemSelectWindow> m_sSelectWindow;
    int m_iMinNum = 0;
    int m_iMaxNum = 0;
    Result m_sCallback;
    bool m_bDecide = false;
    InventoryList::Items m_vOtherTargets = InventoryList::Items::Empty();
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
