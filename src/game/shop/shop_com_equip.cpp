/*
 * Drives the list of equipment products and a detail panel that turns its own pages on a timer.
 * Selecting a row sends the panel out; once the product's contents are at hand, DispDetail waits
 * for the panel to be gone, fills it for the row selected by then and brings it back. Inside the
 * panel, Init builds the page list, and OnUpdate counts m_fWaitTime down and calls InitNextInfo
 * when it runs out. The countdown stands still while ShopManager::s_bUpdateLineup is false, as it
 * is during a skill dialog.
 */
#include "game/shop/shop_com_equip.h"

#include "engine/base/time.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/label.h"
#include "engine/widgets/scroll_view.h"
#include "game/assets/master/master_item.h"
#include "game/assets/master/master_skill.h"
#include "game/core/rules/game_util.h"
#include "game/core/rules/lookup.h"
#include "game/equipment/equip_all_status.h"
#include "game/equipment/equip_skill_list.h"
#include "game/party/dialog_active_skill.h"
#include "game/party/limit_break_mark.h"
#include "game/shop/shop_manager.h"
#include "game/shop/shop_model.h"
#include "game/ui/system_sound.h"
#include "game/ui/widgets/swipe_check.h"
#include "game/ui/widgets/ui_page_grid.h"
#include "game/ui/widgets/ui_scroll_list_arrow.h"

COMPONENT(ShopComEquipDetail, ShopComDetailBase,
          FIELDS(m_sLimitbreakMark, m_sName, m_goEquipInfoRoot, m_sStatus, m_sModel, m_sPage, m_sNextPageCollider),
          METHODS(OnNext))
COMPONENT(ShopComEquipListView, ShopComListBase, FIELDS(m_sModel, m_sDetail, m_sArrow, m_goNoneText))

// --- The detail's pages

void ShopComEquipDetail::OnWake() {
    ShopComDetailBase::OnWake();
    EquipSkillItem::SetOnDetailEventBelow(m_sStatus->Object(), {this, &ShopComEquipDetail::OnDetail});
}

void ShopComEquipDetail::Init(EShopComKind kind, Ref<ShopComItem> detail) {
    // The base comes first because it stores m_sDetail, from which the pages below are built.
    ShopComDetailBase::Init(kind, detail);
    m_sNextPageCollider->GetOrAdd<SwipeCheck>()->Init({this, &ShopComEquipDetail::OnNext});
    m_fWaitTime = 0;
    m_bNextDir = true;
    // A default PickupItemData has bAll set, so page 0 is the lineup. A product with two items
    // gets three pages.
    m_vPageList = {PickupItemData{}};
    for (const Ref<ShopComDetail::Item>& item : m_sDetail->sDetail->ITM)
        if (item) m_vPageList.Add(PickupItemData{false, item});
    m_sPage->Init(m_vPageList.Count());
    // Starting at -1 and moving forward makes InitNextInfo land on page 0; it also replaces the
    // zero wait above with a full one.
    m_iPage = -1;
    InitNextInfo();
}

void ShopComEquipDetail::Init() {
    ShopComDetailBase::Init();
    m_vPageList.Clear();
    m_goEquipInfoRoot->SetActive(false);
}

void ShopComEquipDetail::InitNextInfo() {
    m_fWaitTime = kPageSeconds;
    if (m_vPageList.empty()) return;
    const int count = m_vPageList.Count();
    // Adding count keeps the remainder from going negative. With three pages, going back from page
    // 0 gives (0 - 1 + 3) % 3 = 2, and going forward from page 2 gives 0.
    m_iPage = (m_iPage + (m_bNextDir ? 1 : -1) + count) % count;
    const PickupItemData& page = m_vPageList[m_iPage];
    if (!page.bAll && page.sData) {
        UpdatePage(page.sData);
    } else {
        m_sLineup->Object()->SetActive(true);
        m_sModel->SetEnable(false);
        m_goEquipInfoRoot->SetActive(false);
    }
    m_sPage->Change(m_iPage);
}

void ShopComEquipDetail::UpdatePage(const Ref<ShopComDetail::Item>& item) {
    m_goEquipInfoRoot->SetActive(true);
    m_sLineup->Object()->SetActive(false);
    m_sModel->SetEnable(true);
    const Ref<MasterItem> master = FindRow(MasterData::Item, item->DF);
    m_sLimitbreakMark->Init(GameUtil::GetQualityRank(item->QTY));
    m_sName->text = master ? std::string(master->NAME) : "";
    m_sStatus->Init(item->DF, item->LV, item->QTY, item->TRT);
    EquipSkillItem::SetOnDetailEventBelow(m_sStatus->Object(), {this, &ShopComEquipDetail::OnDetail});
    // Without a master row the name stays blank and there is nothing to load on the stand.
    if (!master) return;
    m_sModel->Object()->SetActive(true);
    if (master->CATEG == ECategory::eWEAPON)
        m_sModel->Init(master);
    else
        m_sModel->InitModel(master, item->QTY);
}

void ShopComEquipDetail::OnNext(bool next) {
    SystemSound::Play(SystemSound::kSwitch);
    // The direction is kept for the automatic turns that follow. A wait of zero makes the next
    // OnUpdate turn the page, or the first one after an open popup closes.
    m_bNextDir = next;
    m_fWaitTime = 0;
}

void ShopComEquipDetail::OnUpdate() {
    ShopComDetailBase::OnUpdate();
    if (!ShopManager::s_bUpdateLineup) return;
    m_fWaitTime -= Time::Delta();
    if (m_sDetail && m_fWaitTime <= 0) InitNextInfo();
}

void ShopComEquipDetail::OnDetail(Handle<EquipSkillItem> target) {
    if (!target || !target->Skill()) return;
    StartRoutine(DispSkillDetail(DialogActiveSkill::CreateDialog(target->Skill()->id)));
}

Routine ShopComEquipDetail::DispSkillDetail(Handle<DialogActiveSkill> diag) {
    // Pages must not turn under the open dialog, so the flag stays false until the dialog is
    // destroyed or deactivated.
    ShopManager::s_bUpdateLineup = false;
    co_await WaitUntil{[diag] { return !diag || !diag->Object()->IsActive(); }};
    ShopManager::s_bUpdateLineup = true;
}

// --- The list

void ShopComEquipListView::Init(EShopComKind kind, const List<Ref<ShopComInfo::Data>>& list) {
    const List<Ref<ShopComInfo::Data>> sorted = ShopComListView::Ordered(list);
    Object()->SetActive(true);
    m_sDetail->Object()->SetActive(true);
    m_eTab = kind;
    m_asList = sorted;
    Clear();
    for (int i = 0; i < m_asList.Count(); ++i) {
        const Handle<ShopComListItem> row = GetObject();
        row->Init(m_asList[i], EShopComKind::eEQUIP);
        row->Object()->SetName((m_asList[i]->IsEnableBuy() ? "_" : "") + fmt::format("{:04}", i));
    }
    Reposition();
    // An empty tab has no first row: the panel shows nothing and says so.
    m_sCenterObj = UseCount() > 0 ? Get(0) : nullptr;
    // The selection is settled before UpdateDetail runs, because that method loads whatever
    // m_sCenterObj points to.
    if (m_sCenterObj) m_sCenterObj->Select(true, true);
    SetEnableScroll(UseCount() > kRowsInView);
    if (const Handle<ScrollView> scroll = Scroll()) {
        scroll->ResetPosition();
        scroll->StopSpring();
    }
    if (m_sArrow) m_sArrow->Disable();
    if (m_goNoneText) m_goNoneText->SetActive(!m_sCenterObj);
    // Empties the panel so that an earlier product does not linger during a request. UpdateDetail
    // has to follow, since with cached contents it starts the refill at once.
    m_sDetail->Init();
    UpdateDetail();
    Bringin();
}

void ShopComEquipListView::UpdateDetail() {
    // The panel starts leaving before the contents are looked up; DispDetail waits for that
    // animation before it changes anything.
    m_sDetail->Dismiss();
    ShopComListBase::UpdateDetail();
}

// The argument is not needed: DispDetail looks up the contents itself after its wait, when another
// row may be selected.
void ShopComEquipListView::ReceiveDetailInfo(Ref<ShopComItem>) {
    StartRoutine(DispDetail());
}

Routine ShopComEquipListView::DispDetail() {
    // The panel may have come back this frame; its rows are laid out once it has its place.
    co_await NextFrame{};
    co_await WaitUntil{[this] { return m_sDetail->IsAnimationEnd(); }};
    // The selection is read only now, after the wait. If its contents have not arrived yet, this
    // routine ends and their reply starts another one.
    if (!m_sCenterObj || !m_sCenterObj->Info()) co_return;
    const auto cached = m_sDetailList.find(m_sCenterObj->Info()->DF);
    if (cached == m_sDetailList.end()) co_return;
    m_sDetail->Init(m_eTab, cached->second);
    // A product that holds no equipment shows its lineup alone, with nothing on the stand.
    const Ref<ShopComDetail::Item> first = cached->second->sDetail->ITM.At(0);
    if (const Ref<MasterItem> master = first ? FindRow(MasterData::Item, first->DF) : nullptr)
        m_sModel->Init(master);
    else
        m_sModel->ResetModel();
    co_await NextFrame{};
    m_sDetail->Bringin();
}

void ShopComEquipListView::Bringin() {
    ShopComListBase::Bringin();
    m_sModel->Bringin();
}

void ShopComEquipListView::Dismiss() {
    m_sModel->Dismiss();
    m_sDetail->Dismiss();
    ShopComListBase::Dismiss();
}

void ShopComEquipListView::OnDismiss() {
    ShopComListBase::OnDismiss();
    // The panel has its own object to switch off; Init switches it on again.
    m_sDetail->Object()->SetActive(false);
}
