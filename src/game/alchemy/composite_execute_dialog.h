// CompositeExecuteDialog: where one item is enhanced, forged or its material quality raised, by feeding it up to 20
// of the items that the server offers. The target panel previews and prices the choice; a result updates the target
// and the feeds in place, so that another round can follow.
#pragma once

#include "engine/scene/component.h"
#include "game/alchemy/composite_manager.h"
#include "game/items/sort/sort_define.h"
#include "game/ui/button_kind.h"
#include "game/ui/widgets/ui_wrap_list_base.h"

class AnimationController;
class Button;
class CompositeEquipInfo;
class CompositeInfoBase;
class CompositeMaterialInfo;
class Label;
class SortFilterWindow;
class SortStateInfo;
class Sprite;
class UITweenReset;
struct CompositeInfoResponse;
struct CompositeMaterial;
struct CompositeTarget;
struct RespireResult;

// The feeds to be used, for a last look.
class CompositeConfirmDialog : public Component {
public:
    void Init(Callback<EButtonKind> onResult, List<Ref<CompositeMaterial>> mat);
    void OnDecide();
    void OnCancel();

    Handle<Label> m_sSelectNum;
    // Six feeds to a line; twenty fit.
    List<Handle<CompositeListItem>> m_vList;

private:
    List<Ref<CompositeMaterial>> m_vFeeds;
    Callback<EButtonKind> m_sOnResult;
};

// The flash of a result; a great success shows its own particles.
class CompositeExecuteEffect : public Component {
public:
    void Play(int SUC);
    bool IsGreat() const { return m_bGreat; }

    Handle<UITweenReset> m_sExecAnim;
    Handle<SceneObject> m_sucParticle;
    Handle<SceneObject> m_greatSucParticle;

protected:
    void OnUpdate() override;

private:
    bool m_bPlay = false;
    bool m_bGreat = false;
};

class CompositeExecuteDialog : public UIWrapListBase {
public:
    using EKind = CompositeManager::EKind;
    static constexpr int ciSELECT_MAX = 20;
    static constexpr int ciLINE_ITEMS = 3;

    void Init(EKind kind, Ref<CompositeInfoResponse> res, Callback<Ref<InventoryInfo>, List<int64_t>> onExit,
              ItemBarEvent onDetail);

    void OnSelect(Handle<ItemBar> item);
    void OnReset();
    void OnRecommend();
    void OnExecute();
    void OnHelp();
    void OnOpenSortWindow();
    void OnOpenFilterWindow();
    void OnClose();
    void OnCloseEnd();

    void InitItem(int index, Handle<SceneObject> target) override;

    const List<int64_t>& Selection() const { return m_vSelect; }
    const List<Ref<CompositeMaterial>>& Feeds() const { return m_vFeeds; }
    int Cost() const { return m_iCost; }
    Handle<CompositeInfoBase> Panel() const { return m_sInfo; }
    const Ref<CompositeTarget>& Target() const { return m_sTarget; }
    std::string SortKey() const;

    List<Handle<AnimationController>> m_asAnim = List<Handle<AnimationController>>::Empty();
    Handle<Label> m_sCost;
    Handle<CompositeExecuteEffect> m_sExecuteEffect;
    Handle<Sprite> m_sExecuteIcon;
    Handle<CompositeMaterialInfo> m_sMaterialInfo;
    Handle<CompositeEquipInfo> m_sEquipInfo;
    Handle<CompositeConfirmDialog> m_sConfirm;
    Handle<SceneObject> m_goLackEther;
    Handle<Label> m_sSelectNum;
    Handle<Sprite> m_sCategoryIcon;
    Handle<Label> m_sItemName;
    Handle<Button> m_sExecuteButton;
    Handle<SortStateInfo> m_sSortState;
    Handle<SceneObject> m_trFilterWindowRoot;
    Handle<Label> m_sFilterName;

protected:
    void OnUpdate() override;

private:
    List<Ref<CompositeMaterial>> Chosen() const;
    void MakeDispList();
    void MakeList();
    void SetSelectNum();
    void CalcEXP();
    void LoadSort();
    void UpdateStatus();
    void RefreshLines();
    void OnSortDecide(bool update);
    void OnConfirmResult(EButtonKind result);
    void UpdateDirection(Ref<RespireResult> result);
    void OpenConfirm();
    void OpenSortWindow(bool sort);

    bool m_bWeapon = false;
    Ref<CompositeTarget> m_sTarget;
    int m_iCost = 0;
    List<Ref<CompositeMaterial>> m_vFeeds;
    List<Ref<CompositeMaterial>> m_vFeedsAll;
    List<int64_t> m_vSelect;
    EKind m_eKind = EKind::eRESPIRE;
    Callback<Ref<InventoryInfo>, List<int64_t>> m_sOnExit;
    ItemBarEvent m_sOnDetail;
    Handle<CompositeInfoBase> m_sInfo;
    List<int64_t> m_vRemoveInventoryList;
    Handle<SortFilterWindow> m_sSortFilterWindow;
    ESortKind m_eSortKind = ESortKind::eNO;
    EFilterKind m_eFilterKind = EFilterKind::eALL;
    EOrder m_eOrderKind = EOrder::eDESC;
    bool m_bPresenting = false;  // the panel's result presentation, as last seen
};
