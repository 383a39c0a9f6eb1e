// QuestDetailWindow: the pane that shows one quest: its name, story, goal and rewards, and the buttons that order it,
// give it up or hand items in. Its owner sets its events and roots and calls Init for every quest it shows.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/base/callback.h"
#include "engine/scene/component.h"
#include "game/net/api/replies.h"
#include "game/net/schema/inventory.h"
#include "game/ui/button_kind.h"
#include "game/ui/widgets/spawn_prefab_data.h"

class Button;
class ItemBar;
class ItemBarChara;
class ItemBarList;
class Label;
class QuestTargetIcon;
class QuestUnlockBar;
class QuestUnlockConditionList;
class Sprite;
struct DegreeMissionInfo;
struct MasterQuestInfo;
struct QuestDetail;
struct QuestShow;
struct CostInfo;

// The goal of a quest and how far it has come.
class QuestClearInfo : public Component {
public:
    void Init(Ref<MasterQuestInfo> master, Ref<QuestShow> progress, Ref<InventoryList> inventory);

    // What the block says of a quest's target: the line (none keeps the one shown), whether the target has a detail,
    // whether the count is the progress under way rather than the bare requirement, and whether the owned items count.
    struct TargetLine {
        std::optional<std::string> text;
        bool detail = false;
        bool progress = false;
        bool owned = false;
    };
    // For the quest's first target, e.g. "品質30以上のあかねリンゴのパイ納品"; nothing for a quest without one.
    static TargetLine TargetOf(const MasterQuestInfo& master);

private:
    void InitText(const Ref<MasterQuestInfo>& master, const Ref<QuestShow>& progress,
                  const Ref<InventoryList>& inventory);

    Handle<Label> m_sContent;
    Handle<Sprite> m_sTypeIcon;
    Handle<QuestTargetIcon> m_sTargetIcon;
    Handle<Label> m_sTargetName;
    Handle<Label> m_sCount;
    Handle<SceneObject> m_goHave;
    Handle<SceneObject> m_sInfoButton;
    Handle<Label> m_sRuck;
    Handle<Label> m_sContainer;
};

// The rewards: currencies, items, then academy points, and the character who joins the party.
class QuestReward : public Component {
public:
    void Init(Ref<MasterQuestInfo> master, Handle<SceneObject> detailRoot);
    // The joining character's skills, as they stand at the level cap.
    void OnCharaDetail(Handle<ItemBarChara> chara);

private:
    void OnDetail(Handle<ItemBar> bar);
    void FitTiles(bool joins);

    Handle<ItemBarList> m_sList;
    Handle<ItemBarChara> m_sCharaInfo;
    // The tiles' scale while they fit.
    float m_fTileScale = 0;
    SpawnPrefabData m_sCharaDetail;
    Handle<SceneObject> m_trDetailRoot;
    Ref<MasterQuestInfo> m_sMaster;
};

// What ordering costs, in red while the player has too little.
class QuestDetailCost : public Component {
public:
    void Init(const Ref<CostInfo>& cost);

private:
    Handle<Label> m_sCost;
    Handle<Label> m_sName;
};

// The controls of a quest's action area: its marks and its three buttons.
struct QuestActionButton {
    Handle<SceneObject> sIgnoreCancel;
    Handle<SceneObject> goOrdersMax;
    Handle<SceneObject> goNoNeedReport;
    Handle<Button> sCancelButton;
    Handle<Button> sDeliveryButton;
    Handle<Button> sOrderButton;
    FIELDS(sIgnoreCancel, goOrdersMax, goNoNeedReport, sCancelButton, sDeliveryButton, sOrderButton)
};

class QuestDetailWindow : public Component {
public:
    // The action area, with the order's cost.
    struct ActionInfo : QuestActionButton {
        Handle<QuestDetailCost> sCost;
        DERIVED_FIELDS(QuestActionButton, sCost)
    };

    void SetUpdateInfoEvent(Callback<Ref<QuestDetail>> ev) { m_sOnUpdateInfoEvent = std::move(ev); }
    void SetUpdatePresentNumEvent(Callback<int> ev) { m_sOnUpdatePresentNum = std::move(ev); }
    void SetMissionTitleDetailEvent(Callback<Ref<DegreeMissionInfo>> ev) { m_sOnDispMissionTitle = std::move(ev); }
    void SetGotoShopEvent(Callback<> ev) { m_sOnGotoShop = std::move(ev); }
    void SetUpdateMission(Callback<List<Ref<DegreeMissionInfo>>> ev) { m_sOnUpdateMissionInfo = std::move(ev); }
    void SetTargetDetailRoot(Handle<SceneObject> root) { m_trTargetDetailRoot = root; }
    void DeliveryRoot(Handle<SceneObject> root) { m_sDeliveryWindow.m_trRoot = root; }
    void OrderList(List<Ref<QuestDetail>> list) { m_vOrderList = std::move(list); }
    void CacheClear();
    void RemoveDetail(int questID) { m_dDetailList.erase(questID); }
    void SetBuutonEnable(bool enable);

    // Shows a quest; a null status is a quest that is still locked.
    void Init(int questID, Ref<QuestDetail> status, List<Ref<DegreeMissionInfo>> degree, bool readOnly,
              bool autoDispPop);
    int ShownQuest() const { return m_iQuestID; }
    // Whether the quests under way in the shown quest's group leave no room for another order.
    static bool IsOrdersMax(const List<Ref<QuestDetail>>& orders, const MasterQuestInfo& master);
    // What the action area shows for a quest in that state (none before its progress is known), with that many
    // items held that its delivery would take.
    struct ActionLook {
        bool ignoreCancel = false, noNeedReport = false, deliver = false, cancel = false, order = false,
             ordersMax = false, cost = false;
    };
    static ActionLook ActionsOf(const MasterQuestInfo& master, const QuestDetail* quest, int deliverable,
                                bool ordersMax, bool readOnly);
    // The items that count for a delivery's goal: of its item, of at least its quality.
    static int CountMatching(const InventoryList::Items& items, int item, int quality);

    void OnReceive();
    void OnCancel();
    void OnDelivery();
    // How to get the target item, or the target enemy's card.
    void OnTargetDetail();
    void OnMissionTitleDetail(Handle<QuestUnlockBar> bar);
    // The close event of the how-to-get popup; nothing to refresh.
    void UpdateMaterial(Ref<InventoryList>, int, int) {}

protected:
    void OnUpdate() override;

private:
    void Init(const Ref<MasterQuestInfo>& master);
    void InitProgress(Ref<QuestShow> progress, bool notify);
    void InitActionButton(const Ref<MasterQuestInfo>& master, const Ref<QuestShow>& progress);
    int CountDeliverable(const MasterQuestInfo& master) const;

    void ConfirmCost();
    bool CheckOrderLimit();
    void Order();
    void Reload();
    void OnSelectDeliveryItem(bool decided, InventoryList::Items selection);
    void Deliver(InventoryList::Items selection);

    Handle<Label> m_sName;
    Handle<Label> m_sComment;
    Handle<QuestClearInfo> m_sClearInfo;
    Handle<QuestReward> m_sRewardInfo;
    Handle<SceneObject> m_goDetailRoot;
    Handle<QuestUnlockConditionList> m_sUnlockCondition;
    ActionInfo m_sAction;
    SpawnPrefabData m_sDeliveryWindow;

    int m_iQuestID = 0;
    Ref<QuestDetail> m_sStatus;
    List<Ref<DegreeMissionInfo>> m_asDegreeList;
    Ref<QuestShow> m_sInfo;
    Ref<MasterQuestInfo> m_sMaster;
    bool m_bLock = false;
    bool m_bUpdateInfo = false;
    bool m_bReadOnly = false;
    std::map<int, Ref<QuestShow>> m_dDetailList;
    std::map<int, Ref<InventoryList>> m_dInventoryList;
    Handle<SceneObject> m_trTargetDetailRoot;
    Callback<Ref<QuestDetail>> m_sOnUpdateInfoEvent;
    Callback<int> m_sOnUpdatePresentNum;
    Callback<Ref<DegreeMissionInfo>> m_sOnDispMissionTitle;
    Callback<> m_sOnGotoShop;
    Callback<List<Ref<DegreeMissionInfo>>> m_sOnUpdateMissionInfo;
    List<Ref<QuestDetail>> m_vOrderList;
};
