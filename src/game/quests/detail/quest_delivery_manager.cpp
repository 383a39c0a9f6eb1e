/*
 * Takes the player from choosing items to a confirmed hand-in, and separately confirms the price
 * of an order. QuestDeliveryManager shows an item picker, warns about chosen items with HLD set
 * and then asks through QuestDeliveryConfirmDialog; a yes sets m_bDecide and dismisses the picker,
 * whose exit callback reports to the caller. Items for further targets are chosen by the code and
 * travel in m_vOtherTargets. Both dialogs keep the answer and hand it over once their closing has
 * ended.
 */
#include "game/quests/detail/quest_delivery_manager.h"

#include "engine/base/format.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "game/assets/master/master_quest.h"
#include "game/assets/master/master_wealth.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/util.h"
#include "game/hud/game_ui_common.h"
#include "game/items/picker/dialog_fav_warning.h"
#include "game/items/picker/item_select_window.h"
#include "game/items/row/item_bar.h"
#include "game/net/schema/reward.h"
#include "game/ui/system_sound.h"
#include "game/ui/ui_tween_reset.h"

COMPONENT(QuestDeliveryManager, Component, FIELDS(m_sButton, m_sItemSelect, m_trItemDetailRoot), METHODS(OnDecide))
COMPONENT(QuestDeliveryConfirmDialog, UIListView, FIELDS(m_sAnim), METHODS(OnDecide, OnCancel, OnAnimEnd))
COMPONENT(QuestCostConfirmDialog, UIWindowBase,
          FIELDS(m_sCostName, m_sHaveName, m_sCost, m_sHave, m_goDisable, m_sDecideButton), METHODS(OnDecide))

// --- The picker

void QuestDeliveryManager::Init(int itemID, InventoryList::Items items, int minNum, int maxNum, Result callback,
                                int minQuality) {
    // The manager is hidden rather than destroyed on exit, so the answer and extra items of the
    // last use are cleared here.
    m_bDecide = false;
    m_vOtherTargets = InventoryList::Items::Empty();
    m_sCallback = std::move(callback);
    m_iMinNum = minNum;
    m_iMaxNum = maxNum;
    m_sSelectWindow = m_sItemSelect.GetObject<ItemSelectWindow>();
    m_sSelectWindow->Object()->SetActive(true);
    m_sSelectWindow->SetDetailRoot(m_trItemDetailRoot);
    m_sSelectWindow->InitDelivery(false, itemID, minNum, maxNum, items, {this, &QuestDeliveryManager::OnExit},
                                  minQuality);
    m_sButton->Object()->SetActive(true);
}

void QuestDeliveryManager::Init(const MasterQuestInfo& quest, InventoryList::Items items, Result callback) {
    const Ref<MasterQuestInfo::Target> first = quest.DLV.At(0);
    // Worked out before the items are moved into the other Init, and stored after it, because that
    // Init empties m_vOtherTargets.
    const std::optional<InventoryList::Items> others = OtherTargetsItems(quest, items);
    // BDR serves as both least and greatest count: a first target with BDR 3 and QTY 40 asks for
    // exactly three items of quality 40 or better.
    Init(first ? first->DF : 0, std::move(items), first ? first->BDR : 0, first ? first->BDR : 0, std::move(callback),
         first ? first->QTY : 0);
    // Without them the server refuses the delivery, and says so.
    if (others) m_vOtherTargets = *others;
}

std::optional<InventoryList::Items> QuestDeliveryManager::OtherTargetsItems(const MasterQuestInfo& quest,
                                                                            const InventoryList::Items& items) {
    InventoryList::Items taken = InventoryList::Items::Empty();
    // Starts at 1 because the player picks the items for target 0.
    for (int i = 1; i < quest.DLV.Count(); ++i) {
        const Ref<MasterQuestInfo::Target>& target = quest.DLV[i];
        if (!target) continue;
        // Leaving out what is already taken keeps one item from serving two targets.
        InventoryList::Items fitting = items.FindAll([&](const Ref<InventoryInfo>& item) {
            return item && item->DF == target->DF && item->QTY >= target->QTY && !item->IsEquip() &&
                   !taken.Contains(item);
        });
        // Nothing is returned here to mean "cannot be met"; a quest with a single target returns
        // an empty list instead, meaning that no more is needed.
        if (fitting.Count() < target->BDR) return std::nullopt;
        fitting.Sort([](const Ref<InventoryInfo>& a, const Ref<InventoryInfo>& b) {
            // False sorts before true, so items without HLD come first and quality decides within
            // each half. Qualities 50, 20 with HLD set, and 30 end up as 30, 50, 20, and a BDR of
            // 2 takes 30 and 50.
            return std::pair(a->HLD > 0, a->QTY) < std::pair(b->HLD > 0, b->QTY);
        });
        for (int n = 0; n < target->BDR; ++n) taken.Add(fitting[n]);
    }
    return taken;
}

void QuestDeliveryManager::OnUpdate() {
    // Read again on each update, so the button follows the selection without an event from the
    // picker.
    if (m_sSelectWindow && m_sButton) m_sButton->interactable = m_sSelectWindow->Selection().Count() >= m_iMinNum;
}

void QuestDeliveryManager::OnDecide() {
    if (!m_sSelectWindow || m_sSelectWindow->Selection().Count() < m_iMinNum) return;
    // Looks through the automatically chosen items too, as the player has not picked those and
    // should still be warned.
    const InventoryList::Items favourites =
        HandedIn().FindAll([](const Ref<InventoryInfo>& item) { return item->HLD > 0; });
    if (favourites.empty()) return Decide();
    const auto onWarning = [this](EButtonKind result) {
        // Any other answer leaves the picker open with its selection.
        if (result == EButtonKind::eDECIDE) Decide();
    };
    DialogFavWarning::Create(Object())->Init(favourites, {this, onWarning});
}

void QuestDeliveryManager::Decide() {
    QuestDeliveryConfirmDialog::Create()->Init(HandedIn(), {this, &QuestDeliveryManager::ConfirmResult});
    SystemSound::Play(SystemSound::kDecide);
}

void QuestDeliveryManager::ConfirmResult(EButtonKind result) {
    if (result != EButtonKind::eDECIDE) return;
    m_sButton->Object()->SetActive(false);
    // Must be set before Dismiss, since OnExit reads it to tell a confirmed hand-in from a plain
    // close.
    m_bDecide = true;
    m_sSelectWindow->Dismiss();
}

void QuestDeliveryManager::OnExit(InventoryList::Items) {
    m_sButton->Object()->SetActive(false);
    // Both ways out of the picker end here. The extra items are added just for a confirmed
    // hand-in.
    if (m_sCallback) m_sCallback(m_bDecide, m_bDecide ? HandedIn() : m_sSelectWindow->Selection());
    Object()->SetActive(false);
}

InventoryList::Items QuestDeliveryManager::HandedIn() const {
    InventoryList::Items all = m_sSelectWindow->Selection();
    all.AddRange(m_vOtherTargets);
    return all;
}

// --- The confirmation

Handle<QuestDeliveryConfirmDialog> QuestDeliveryConfirmDialog::Create() {
    return Resources::Instantiate<QuestDeliveryConfirmDialog>("UI/Dialog/Dialog_QuestDetails",
                                                              Game_UI_Common::Instance()->m_trAlwaysRoot);
}

void QuestDeliveryConfirmDialog::Init(const InventoryList::Items& items, Callback<EButtonKind> callback) {
    m_sCallback = std::move(callback);
    Clear();
    for (const Ref<InventoryInfo>& item : items) GetObject()->Init(item);
    Reposition();
    SystemSound::Play(SystemSound::kOpen);
    m_sAnim->SetOnFinish({this, &QuestDeliveryConfirmDialog::OnAnimEnd});
    m_sAnim->ResetTweenForward();
}

void QuestDeliveryConfirmDialog::Finish(EButtonKind result) {
    // The first answer clears m_bBringin, so further presses during the closing tween are ignored.
    if (!m_bBringin) return;
    m_eResult = result;
    m_bBringin = false;
    Util::SetEnableButton(Object(), false);
    m_sAnim->ResetTweenReverse();
    SystemSound::Play(result == EButtonKind::eDECIDE ? SystemSound::kDecide : SystemSound::kClose);
}

void QuestDeliveryConfirmDialog::OnDecide() {
    Finish(EButtonKind::eDECIDE);
}

void QuestDeliveryConfirmDialog::OnCancel() {
    Finish(EButtonKind::eCANCEL);
}

void QuestDeliveryConfirmDialog::OnAnimEnd() {
    // One finish handler serves both tweens. After the opening one m_bBringin is still true and
    // nothing happens; after the closing one the answer is delivered and the dialog destroyed.
    if (m_bBringin) return;
    if (m_sCallback) m_sCallback(m_eResult);
    Destroy(Object());
}

// --- The cost

Handle<QuestCostConfirmDialog> QuestCostConfirmDialog::Create() {
    return Resources::Instantiate<QuestCostConfirmDialog>("UI/UI_Quest/UI_SpecialQuest_Dialog",
                                                          Game_UI_Common::Instance()->m_trAlwaysRoot);
}

void QuestCostConfirmDialog::Init(const Ref<CostInfo>& cost, Callback<EButtonKind> result) {
    // Cancel is the starting answer, so a close that does not go through OnDecide reports a
    // cancel.
    m_eResult = EButtonKind::eCANCEL;
    m_sResultEvent = std::move(result);
    const DfCntInfo& wealth = *cost->WTH;
    const Ref<MasterWealth> row = MasterData::Wealth ? MasterData::Wealth->Find(wealth.DF) : nullptr;
    const std::string name = row ? std::string(row->NAME) : "";
    const int owned = GameStateManager::Instance()->GetWealth(wealth.DF);
    m_sCost->text = Format::Number(wealth.CNT, "N0");
    m_sHave->text = Format::Number(owned, "N0");
    m_sCostName->text = "消費" + name;
    m_sHaveName->text = "所持" + name;
    // Having exactly the price is enough: 300 owned against a cost of 300 can be decided.
    const bool enough = owned >= wealth.CNT;
    if (!enough) m_sCost->color = Color{1, 0, 0, 1};
    m_goDisable->SetActive(!enough);
    Bringin();
    m_sDecideButton->interactable = enough;
}

void QuestCostConfirmDialog::OnDecide() {
    m_eResult = EButtonKind::eDECIDE;
    // The answer is not sent yet; OnCloseEnd hands it over when the window has closed.
    OnClose();
}

void QuestCostConfirmDialog::OnCloseEnd() {
    if (m_sResultEvent) m_sResultEvent(m_eResult);
    UIWindowBase::OnCloseEnd();
    Destroy(Object());
}
