/*
 * Fills the select page from a list of areas, keeps the ticket count within its limits and runs
 * the page's opening and closing. FairyPickWindow::Init passes the list and the close callback to
 * the manager, which makes a row for each non-null area and then works out the count, its limit
 * and the button states from the tickets held. Closing takes time: OnClose plays the tween
 * backwards, and only its end reports to the caller and hides the page.
 */
#include "game/shop/fairy_pick_window.h"

#include "engine/device/preferences.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/toggle.h"
#include "game/assets/master/master_world.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/util.h"
#include "game/messages/explore/fairy.h"
#include "game/net/api/network_manager.h"
#include "game/shop/fairy_pick_result.h"
#include "game/ui/dialog_common.h"
#include "game/ui/system_sound.h"
#include "game/ui/ui_tween_reset.h"
#include "game/ui/widgets/ui_repeat_button.h"
#include "game/ui/widgets/ui_widget_update_color.h"

COMPONENT(FairyPickAreaItem, Component, FIELDS(m_sName, m_sToggleObj, m_sToggle))
COMPONENT(FairyPickManager, UIListView,
          FIELDS(m_sAnim, m_sHaveNum, m_sGotoAreaName, m_sUseNum, m_sUpButton, m_sDownButton, m_sDecideButton),
          METHODS(OnDecide, OnAddTicket, OnDecTicket, OnSelect, OnClose, OnCloseEnd))
COMPONENT(FairyPickWindow, Component, FIELDS(m_sSelectWindow, m_sResultWindow))

// --- An area

std::string FairyPickAreaItem::AreaNameOf(const FairyItemInfo& info) {
    Ref<FieldName> name;
    // A dungeon id above 0 takes precedence over the field id. A table that is not loaded and an
    // id without a row both leave the name null, which gives an empty string.
    if (info.DGN > 0) {
        if (const auto dungeon = MasterData::DungeonInfo ? MasterData::DungeonInfo->Find(info.DGN) : nullptr)
            name = dungeon->GetFieldName();
    } else if (const auto area = MasterData::AreaInfo ? MasterData::AreaInfo->Find(info.FLD) : nullptr) {
        name = area->GetAreaName();
    }
    return name ? std::string(name->strAreaName) : "";
}

void FairyPickAreaItem::Init(Ref<FairyItemInfo> info, bool select) {
    m_sData = std::move(info);
    m_sName->text = AreaNameOf(*m_sData);
    // Set without notifying, so that building the list does not count as a choice by the player;
    // the toggled objects are therefore applied by hand on the next line.
    m_sToggle->SetValue(select, Notify::No);
    m_sToggleObj->Apply(select);
}

std::string FairyPickAreaItem::AreaName() const {
    return m_sName->text;
}

bool FairyPickAreaItem::IsSelect() const {
    return m_sToggle->Value();
}

// --- The select page

void FairyPickManager::Init(const List<Ref<FairyItemInfo>>& areaList, Callback<Ref<InventoryList>> onCloseEnd) {
    Object()->SetActive(true);
    m_sOnCloseEvent = std::move(onCloseEnd);
    m_sAddInventory = nullptr;
    Clear();

    int preselected = 0;
    // A stored id wins over the first area. Without one, a first area with DGN 0 and FLD 12
    // preselects 12; an empty list leaves 0.
    if (Preferences::HasKey(csKEY))
        preselected = Preferences::GetInt(csKEY);
    else if (const Ref<FairyItemInfo> first = areaList.At(0))
        preselected = first->DGN > 0 ? first->DGN : first->FLD;
    for (const Ref<FairyItemInfo>& area : areaList) {
        if (!area) continue;
        const bool select = preselected == area->FLD || preselected == area->DGN;
        const Handle<FairyPickAreaItem> row = GetObject();
        row->Init(area, select);
        if (select) m_sGotoAreaName->text = row->AreaName();
    }
    Reposition();

    m_iUseNum = 1;
    UpdateTicket();
    SystemSound::Play(SystemSound::kOpen);
    // Drops the OnCloseEnd handler that an earlier OnClose left on this tween, before the tween
    // plays forward.
    m_sAnim->ResetOnFinish();
    m_sAnim->ResetTweenForward();
    UpdateAddDecStatus();
    Util::SetEnableButton(Object(), true);
}

void FairyPickManager::ShowUseNum() {
    m_sUseNum->text = (m_iUseNum < 1 ? "[c][ff4040ff]" : "") + std::to_string(m_iUseNum);
}

void FairyPickManager::UpdateTicket() {
    const int held = GameStateManager::Instance()->GetWealth(EWealthKind::eTICKET);
    // With 37 tickets held the limit is 10 while the label still shows 37; with none held the
    // limit and the count both become 0 and the decide button is disabled.
    m_iUseMaxNum = std::clamp(held, 0, kMostTickets);
    m_iUseNum = std::min(m_iUseMaxNum, m_iUseNum);
    m_sHaveNum->text = std::to_string(held);
    ShowUseNum();
    m_sDecideButton->interactable = m_iUseNum > 0;
    UIWidgetUpdateColor::Regist(m_sDecideButton->Object());
    UpdateAddDecStatus();
}

void FairyPickManager::UpdateAddDecStatus() {
    m_sUpButton->SetIsEnabled(m_iUseNum < m_iUseMaxNum);
    // The player can step down to 1 but not to 0, which comes only from UpdateTicket when no
    // ticket is held.
    m_sDownButton->SetIsEnabled(m_iUseNum > 1);
}

void FairyPickManager::OnAddTicket() {
    if (m_iUseNum >= m_iUseMaxNum) return;
    ++m_iUseNum;
    ShowUseNum();
    UpdateAddDecStatus();
    SystemSound::Play(SystemSound::kPress);
}

void FairyPickManager::OnDecTicket() {
    if (m_iUseNum < 2) return;
    --m_iUseNum;
    ShowUseNum();
    UpdateAddDecStatus();
    SystemSound::Play(SystemSound::kPress);
}

void FairyPickManager::OnSelect(Handle<FairyPickAreaItem> target) {
    m_sGotoAreaName->text = target->AreaName();
    SystemSound::Play(SystemSound::kPress);
}

void FairyPickManager::OnDecide() {
    DialogCommon::CreateOKDialog("CBTでは機能をご利用いただけません");
}

void FairyPickManager::OnClose() {
    Util::SetEnableButton(Object(), false);
    // The handler is set before the reverse play starts, so that the end of the tween finds it.
    m_sAnim->SetOnFinish({this, &FairyPickManager::OnCloseEnd});
    m_sAnim->ResetTweenReverse();
}

void FairyPickManager::Debug() {
    const auto onReply = [this](Ref<FairyAreaResponse> res) {
        if (res->ERR == 0) Init(res->API, nullptr);
    };
    NetworkManager::FairyArea({this, onReply});
}

void FairyPickManager::OnCloseEnd() {
    m_sOnCloseEvent(m_sAddInventory);
    Object()->Parent()->SetActive(false);
}

// --- The screen

void FairyPickWindow::Init(List<Ref<FairyItemInfo>> param, Callback<Ref<InventoryList>> onCloseEnd) {
    Object()->SetActive(true);
    // The result page is optional here, the select page is not.
    if (m_sResultWindow) m_sResultWindow->Object()->SetActive(false);
    m_sSelectWindow->Init(param, std::move(onCloseEnd));
}
