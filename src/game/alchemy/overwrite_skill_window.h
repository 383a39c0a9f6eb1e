// OverwriteSkillWindow: the trait change of one item. Another item, picked in the skill search window, gives its
// trait and is used up; the server prices it in ether and fairy spoons.
#pragma once

#include <map>

#include "engine/scene/component.h"
#include "game/items/row/item_bar.h"
#include "game/messages/party/alchemy.h"
#include "game/ui/button_kind.h"
#include "game/ui/widgets/spawn_prefab_data.h"

class AnimationController;
class Button;
class ItemDetailWindow;
class Label;
class LimitBreakMark;
class Picture;
class SkillMark;
class Sprite;
enum class EWealthKind;

// The prices of the candidate feeds, and the traits that work on the target.
class OverwriteEquipCostInfo {
public:
    void Init(const Ref<AlchemyOverwritePickTraitResponse>& res);
    // -1 for a feed without a price of that kind.
    int ReferDictionary(int64_t itemID, EWealthKind type) const;
    int GetEtherCost(int64_t itemID) const;
    int GetFairySpoonCost(int64_t itemID) const;
    bool GetEnabledTrt(int trait) const { return m_vEnabledTrt.Contains(trait); }
    // Keys that are not whole numbers are left out.
    std::map<int64_t, int> ToFairySpoonCostDictionary() const;

private:
    OrderedMap<std::string, List<Ref<AlchemyOverwritePickTraitResponse::WealthAmount>>> m_mWthCosts;
    List<int> m_vEnabledTrt;
};

class OverwriteSkillInfo : public Component {
public:
    void Init(int skillID, bool disp);

    Handle<SkillMark> m_sInfo;
    Handle<SceneObject> m_goNone;
};

class OverwriteConfrimDialog : public Component {
public:
    void Init(int now, int next, Callback<EButtonKind> onResult);
    void OnDecide();
    void OnCancel();

    Handle<OverwriteSkillInfo> m_sNowSkill;
    Handle<OverwriteSkillInfo> m_sNextSkill;

private:
    Callback<EButtonKind> m_sOnResult;
};

class OverwriteResult : public Component {
public:
    void Init(Ref<InventoryInfo> result, Callback<> callback);
    void OnDecide();
    // The ends of the card's motions: OK comes once it is in, and the card goes once it is out.
    void OnAnimationEnd();
    void OnEndAnimationEnd();

    Handle<AnimationController> m_sAnim;
    Handle<SceneObject> m_trItemDetailRoot;
    Handle<Button> m_sOKButton;

private:
    Handle<ItemDetailWindow> m_sDetailWindow;
    Callback<> m_sCallback;
};

namespace DialogInvalidTrait {
std::string CreateDialogMessage(const Ref<InventoryInfo>& feedInventory);
void Create(const Ref<InventoryInfo>& feedInventory, Callback<EButtonKind> callback);
}  // namespace DialogInvalidTrait

class OverwriteSkillWindow : public Component {
public:
    static constexpr const char* csWARNING_KEY = "OVERWRITE_WARNING_KEY";
    static constexpr const char* csZERO = "---";

    // The item the window hands back, and the ids of the items used up.
    using ExitCallback = Callback<Ref<InventoryInfo>, List<int64_t>>;

    struct FeedInfo {
        Handle<SceneObject> trItemBarRoot;
        Handle<Label> sSkillNone;
        Handle<SceneObject> goInventoryInfoRoot;
        Handle<Label> sItemName;
        Handle<SkillMark> sSkillMark;
        FIELDS(trItemBarRoot, sSkillNone, goInventoryInfoRoot, sItemName, sSkillMark)

        Handle<ItemBar> sItembar;
        void SetEmpty();
        void SetInventory(const Ref<InventoryInfo>& inv);
    };

    void Init(Ref<PickTraitResponse> res, Ref<InventoryInfo> target, ExitCallback onExit,
              Callback<Ref<InventoryInfo>> onDetail);

    void OnSwitchWarning();
    void OnDetail();
    void OnChangeFeed();
    void OnRemove();
    void OnExecute();
    void OnClose();
    void OnCloseEnd();

    const Ref<InventoryInfo>& Target() const { return m_sTargetInventory; }
    const Ref<InventoryInfo>& Feed() const { return m_sFeedInventory; }
    bool IsWarning() const { return m_bDispWarning; }
    const OverwriteEquipCostInfo& Costs() const { return m_OverwriteEquipCostInfo; }

    List<Handle<AnimationController>> m_asAnim = List<Handle<AnimationController>>::Empty();
    SpawnPrefabData m_sSkillSearchWindow;
    Handle<Button> m_sExecuteButton;
    Handle<OverwriteConfrimDialog> m_sConfirmDialog;
    SpawnPrefabData m_sResultWindow;
    Handle<Label> m_sTargetInventoryName;
    Handle<Picture> m_txTargetInventoryPic;
    Handle<LimitBreakMark> m_sTargetLimitbreakMark;
    Handle<OverwriteSkillInfo> m_sTargetSkill;
    Handle<OverwriteSkillInfo> m_sNextSkill;
    Handle<Sprite> m_sWarningCheck;
    Handle<SceneObject> m_trDetailRoot;
    FeedInfo m_sFeed;
    Handle<Label> m_sNeedEther;
    Handle<Label> m_sNeedSpoon;

protected:
    void OnDisable() override;

private:
    void InitFeed();
    void InitTarget();
    void InitCost();
    void UpdateExecuteButton();
    void SetWarningCheck(bool sw);
    void OnSelectFeed(Ref<InventoryInfo> select);
    void ConfirmLevelDown();
    void ConfirmInvalidOverwrite();
    void ConfirmFinal();
    void OnExecuteConfirmResult(EButtonKind result);
    void UpdateDirection(Ref<AlchemyOverwriteExecuteResult> result);

    bool m_bDispWarning = true;
    OverwriteEquipCostInfo m_OverwriteEquipCostInfo;
    InventoryList::Items m_vTraitList;
    Ref<InventoryInfo> m_sTargetInventory;
    Ref<InventoryInfo> m_sFeedInventory;
    List<int64_t> m_vRemoveInventoryList;
    ExitCallback m_sOnExit;
    Callback<Ref<InventoryInfo>> m_sOnDetail;
};
