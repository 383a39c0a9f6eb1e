/*
 * Lets the player mark potions by ID and previews the level and stats they would give. Init sets
 * the character and the sort order, then UpdateInfo loads the inventory and empties the selection.
 * Each change to the selection ends in UpdateSelectStatus, which redoes the prediction, decides
 * whether more may be added and repaints the bars. Execute only plays the effects of a feed and
 * runs the caller's callback; it leaves the selection and the inventory alone.
 */
#include "game/party/training_potion_window.h"

#include <fmt/format.h>

#include "engine/device/preferences.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "game/assets/master/master_chara.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_item.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/util.h"
#include "game/items/detail/item_detail_window.h"
#include "game/items/sort/sort_util.h"
#include "game/messages/home/growth.h"
#include "game/net/schema/response.h"
#include "game/net/schema/stats.h"
#include "game/party/training_anim_event.h"
#include "game/party/training_level.h"
#include "game/party/training_param.h"
#include "game/ui/animation_controller.h"
#include "game/ui/system_sound.h"
#include "game/ui/widgets/ui_widget_update_color.h"

COMPONENT(TrainingPotionWindow, ItemWrapList,
          FIELDS(m_sAnim, m_trDetailRoot, m_sExecuteButton, m_sSortName, m_sSelectNum, m_sLevel, m_sParam,
                 m_goExecuteEffect, m_goLevelUpEffect, m_goLevelUpEffect2, m_sAnimEvent),
          METHODS(OnSortSwitch, OnReset, OnRecommend, OnClose, OnCloseEnd))

// A potion gives the value of the first skill of the set that its quality reaches.
int TrainingPotionWindow::GetEXP(const InventoryInfo& feed) {
    return TrainingLevel::GetEXP(feed);
}

void TrainingPotionWindow::Init(Ref<GrowCharaData> chara, Ref<ResponseDataCommon> common, Callback<> onExit) {
    Object()->SetActive(true);
    for (const Handle<SceneObject>& effect : {m_goExecuteEffect, m_goLevelUpEffect, m_goLevelUpEffect2})
        if (effect) effect->SetActive(false);
    m_sCharaData = std::move(chara);
    // The order must be set before UpdateInfo, which sorts by it. With nothing stored the order is
    // ascending.
    ChangeSortKind(static_cast<EOrder>(Preferences::GetInt(csSORT_KEY, static_cast<int>(EOrder::eASC))));
    UpdateInfo(common);
    m_sAnim->PlayInAnimation();
    m_sOnExit = std::move(onExit);
    if (m_sAnimEvent) m_sAnimEvent->Init();
    SystemSound::Play(SystemSound::kOpen);
}

void TrainingPotionWindow::Execute(bool lvup, Callback<> modifyTrigger) {
    // Switching an effect off first makes one that is still active from an earlier feed start
    // over.
    const auto restart = [](const Handle<SceneObject>& effect, bool shown) {
        if (!effect) return;
        effect->SetActive(false);
        effect->SetActive(shown);
    };
    // Without its effect the level-up would wait for a moment that never comes.
    const bool waits = lvup && m_goLevelUpEffect && m_sAnimEvent;
    // The callback is handed over before the effects are switched on, so it is in place when the
    // level-up effect reaches its moment.
    if (waits)
        m_sAnimEvent->SetEvent(std::move(modifyTrigger));
    else
        modifyTrigger();
    restart(m_goExecuteEffect, true);
    restart(m_goLevelUpEffect, lvup);
    restart(m_goLevelUpEffect2, lvup);
    SystemSound::Play(SystemSound::kDecide);
}

// A null reply or one without an inventory gives an empty list. Reorder fills the bars while
// m_bEnableAddEXP still holds its earlier value; UpdateSelectStatus then works it out afresh and
// MarkChosen corrects the dark filters.
void TrainingPotionWindow::UpdateInfo(const Ref<ResponseDataCommon>& common) {
    m_vFeedList = common && common->INV ? common->INV->AllAndContainerConditional() : Items::Empty();
    m_vSelectList.Clear();
    m_sLevel->Init(m_sCharaData->CH->DF, m_sCharaData->CH->STT);
    Reorder();
    UpdateSelectStatus();
}

void TrainingPotionWindow::Reorder() {
    m_vFeedList = SortUtil::GetSortingConsumableItemList(ESortKind::ePOTION, m_vFeedList, m_eOrderKind);
    Show(m_vFeedList);
}

// Sets only the order and its label; saving and sorting are left to the callers. Anything other
// than eDESC counts as eASC, so an odd stored number still gives a valid order.
void TrainingPotionWindow::ChangeSortKind(EOrder kind) {
    m_eOrderKind = kind == EOrder::eDESC ? EOrder::eDESC : EOrder::eASC;
    m_sSortName->text = m_eOrderKind == EOrder::eDESC ? "効果高い順" : "効果低い順";
}

void TrainingPotionWindow::OnSortSwitch() {
    ChangeSortKind(m_eOrderKind == EOrder::eDESC ? EOrder::eASC : EOrder::eDESC);
    Preferences::SetInt(csSORT_KEY, static_cast<int>(m_eOrderKind));
    Preferences::Save();
    Reorder();
    MarkChosen();
    SystemSound::Play(SystemSound::kSwitch);
}

void TrainingPotionWindow::InitItemBar(Handle<ItemBar> target, const Ref<InventoryInfo>& inv) {
    target->InitDisplayStorage(inv);
    target->SetEnableSelect(true);
    const bool chosen = m_vSelectList.Contains(inv->ID);
    target->SetSelect(chosen);
    // Once the cap is reached the unchosen potions go dark, while chosen ones stay bright because
    // they can still be taken back. MarkChosen applies the same rule to bars already shown.
    target->SetBlackFilter(!chosen && !m_bEnableAddEXP);
    target->InitSelectEvent({this, &TrainingPotionWindow::OnSelectItem});
    target->InitDetailEvent({this, &TrainingPotionWindow::OnDetailItem});
}

void TrainingPotionWindow::OnDetailItem(Handle<ItemBar> item) {
    if (!item->Info()) return;
    // The detail window is made on the first request and reused after that.
    if (!m_sDetailWindow) m_sDetailWindow = ItemDetailWindow::Create(m_trDetailRoot ? m_trDetailRoot : Object());
    m_sDetailWindow->Init(item->Info(), {item, [item](Ref<InventoryList>, int, int) { item->UpdateFav(); }}, false);
}

TrainingPotionWindow::Items TrainingPotionWindow::FeedsInventory() const {
    // Looks the chosen IDs up in the current list, so an ID that is no longer there is left out.
    return m_vFeedList.FindAll([this](const Ref<InventoryInfo>& item) { return m_vSelectList.Contains(item->ID); });
}

int TrainingPotionWindow::NextLevel() const {
    return m_sLevel->NextLv();
}

void TrainingPotionWindow::UpdateSelectStatus() {
    m_sSelectNum->text = fmt::format("{}[F4D6AAFF]/{}", m_vSelectList.Count(), ciSELECT_MAX);
    m_sExecuteButton->interactable = !m_vSelectList.empty();
    UIWidgetUpdateColor::Regist(m_sExecuteButton->Object());
    const Ref<CharaDetail>& ch = m_sCharaData->CH;
    // The prediction must come before NextLevel, which reads its result.
    m_sLevel->Prediction(FeedsInventory());
    const int next = NextLevel();
    const Ref<MasterChara> row = MasterData::Chara->Load(ch->DF);
    // Without a master row the stats panel keeps what it last showed.
    if (row) m_sParam->Init(ch, row->GetParam(next, ch->STT->FDM));
    // With a cap of 80, a predicted level of 79 still allows another potion and 80 does not.
    // MarkChosen reads this flag, so it runs last.
    m_bEnableAddEXP = next < ch->STT->LVCAP;
    MarkChosen();
}

void TrainingPotionWindow::MarkChosen() {
    for (const Handle<SceneObject>& line : m_vPrefabList)
        for (const Handle<ItemBar>& bar : line->GetAllInChildren<ItemBar>()) {
            // Hidden bars and bars without an item are passed over, since the lines below need an
            // item's ID.
            if (!bar->Object()->IsActiveInHierarchy() || !bar->Info()) continue;
            const bool chosen = m_vSelectList.Contains(bar->Info()->ID);
            bar->SetSelect(chosen);
            bar->SetBlackFilter(!chosen && !m_bEnableAddEXP);
        }
}

void TrainingPotionWindow::OnSelectItem(Handle<ItemBar> item) {
    const int64_t id = item->Info()->ID;
    // Removal is tested first, so a chosen potion can be taken back even at 20 or at the level
    // cap. With 19 chosen and the level below the cap a 20th is accepted; a further one changes
    // nothing and makes no sound.
    if (m_vSelectList.Contains(id)) {
        m_vSelectList.Remove(id);
        SystemSound::Play(SystemSound::kClose);
    } else if (m_vSelectList.Count() < ciSELECT_MAX && m_bEnableAddEXP) {
        m_vSelectList.Add(id);
        SystemSound::Play(SystemSound::kPress);
    }
    UpdateSelectStatus();
}

void TrainingPotionWindow::OnReset() {
    m_vSelectList.Clear();
    UpdateSelectStatus();
    SystemSound::Play(SystemSound::kClose);
}

// The strongest potions that are not favourites, until the cap is reached.
void TrainingPotionWindow::OnRecommend() {
    // The recommendation replaces what was picked by hand and does not add to it.
    m_vSelectList = m_sLevel->GetRecommend(m_vFeedList).Map([](const auto& potion) { return potion->ID; });
    UpdateSelectStatus();
    SystemSound::Play(SystemSound::kPress);
}

void TrainingPotionWindow::OnClose() {
    m_sLevel->Prediction(nullptr);
    // OnCloseEnd is called by name when the out animation ends, which is why it is listed under
    // METHODS. Until then the buttons are off, so a second tap cannot close the window again.
    m_sAnim->SetOnEndMethod(Object(), "OnCloseEnd");
    m_sAnim->PlayOutAnimation();
    Util::SetEnableButton(Object(), false);
    SystemSound::Play(SystemSound::kClose);
}

void TrainingPotionWindow::OnCloseEnd() {
    // Init does not turn the buttons back on, so without this the window would reopen with them
    // dead. The exit callback runs last, when the window is already hidden.
    Util::SetEnableButton(Object(), true);
    Object()->SetActive(false);
    m_sOnExit();
}
