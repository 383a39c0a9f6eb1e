/*
 * Runs the picker as a list of pages that shows either the kinds or the items of one kind. Each
 * way in sets the selection first, then BeginItems resets the shared state and starts the opening
 * animation, and ShowKinds or ShowItems rebuilds the pages, which InitItem fills according to
 * m_eState. Taps change m_vSelectItemList or m_viSelectKind and refresh the marks in place.
 * Dismiss starts the closing animation, after which OnClose hides the window and hands over the
 * result.
 */
#include "game/items/picker/item_select_window.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/assets/master/master_item.h"
#include "game/core/rules/game_util.h"
#include "game/core/util/ui_define.h"
#include "game/core/util/util.h"
#include "game/items/detail/item_detail_window.h"
#include "game/items/row/item_look.h"
#include "game/items/sort/sort_util.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/response.h"
#include "game/ui/animation_controller.h"
#include "game/ui/system_sound.h"

COMPONENT(ItemSelectWindow, UIWrapListBase,
          FIELDS(m_sAnim, m_agoArrow, m_sNeedNum, m_sHaveNum, m_sItemName, m_sItemNamePlate, m_sBackButton),
          METHODS(OnCloseButton, OnBackButton, OnClose, OnSelectKind, OnDetailItemKind))

namespace {

using Item = Ref<InventoryInfo>;
using Items = InventoryList::Items;

constexpr int kPageSize = ItemSelectPage::ciITEM_MAX;

// In the order of their first appearance.
List<int> KindsOf(const Items& items) {
    auto kinds = List<int>::Empty();
    for (const Item& item : items)
        if (!kinds.Contains(item->DF)) kinds.Add(item->DF);
    return kinds;
}

// By quality, with favourites last. Equipment always starts with the worst, and what is worn follows the rest.
Items InPickingOrder(const Items& items, int df, bool desc) {
    const auto byQuality = [](const Items& part, EOrder order) {
        return SortUtil::GetSortingConsumableItemList(ESortKind::eQUALITY, part, order);
    };
    if (!GameUtil::IsEquip(ItemLook::Master(df)->CATEG)) return byQuality(items, desc ? EOrder::eDESC : EOrder::eASC);

    // Both calls sort ascending, whatever desc says. Worn pieces are sorted apart so that quality
    // cannot move them forward: unworn 40 and 10 with a worn 5 come out as 10, 40, 5.
    Items ordered = byQuality(items.FindAll([](const Item& item) { return item->EC < 1; }), EOrder::eASC);
    ordered.AddRange(byQuality(items.FindAll([](const Item& item) { return item->EC > 0; }), EOrder::eASC));
    return ordered;
}

template <class T>
List<T> PageOf(const List<T>& entries, int page) {
    List<T> slice;
    // Page 1 of 8 entries starts at 6 and holds two of them. A page past the end comes out empty.
    for (int i = page * kPageSize; i < entries.Count() && slice.Count() < kPageSize; ++i) slice.Add(entries[i]);
    return slice;
}

// Takes out the entry at `index`, or with -1 adds `entry`, dropping the oldest beyond `most`.
template <class T>
void TogglePick(List<T>& picks, int index, const T& entry, int most) {
    if (index >= 0)
        picks.RemoveAt(index);
    else
        picks.Add(entry);
    // With a most of 1 a new pick replaces the old: A, then B, leaves only B.
    if (picks.Count() > most) picks.RemoveAt(0);
    SystemSound::Play(index >= 0 ? SystemSound::kClose : SystemSound::kPress);
}

}  // namespace

void ItemSelectWindow::InitKind(int select, List<int> kind, Items list, Callback<List<int>> onExit) {
    // A new list rather than an emptied one, because the old Ref may belong to the caller of the
    // fetching Init.
    m_vSelectItemList = MakeRef(Items::Empty());
    m_vPrevSelectItemList.Clear();
    BeginItems(true, std::move(list), 0, 1, nullptr);
    // These follow BeginItems, which clears the kind callback, m_bSelectKindOnly and
    // m_viSelectKind. The null item callback passed to it makes OnClose report kinds.
    m_sKindExitCallback = std::move(onExit);
    m_bSelectKindOnly = true;
    m_bInventoryOnly = false;
    m_viKind = std::move(kind);
    m_viSelectKind = {select};
    ShowKinds();
}

void ItemSelectWindow::InitKind(int select, const Items& list, Callback<List<int>> onExit) {
    InitKind(select, KindsOf(list), list, std::move(onExit));
}

void ItemSelectWindow::Init(bool desc, Items list, const Items& selection, int selectMax, Callback<Items> onExit) {
    m_vPrevSelectItemList = selection;
    m_vSelectItemList = MakeRef(Items(selection));
    BeginItems(desc, std::move(list), selectMax, selectMax, std::move(onExit));
    m_bInventoryOnly = true;
    ShowItems(Selection().front()->DF);
}

void ItemSelectWindow::InitDelivery(bool desc, int material_id, int selectMin, int selectMax, const Items& inv,
                                    Callback<Items> onExit, int minQuality) {
    // Worst first whatever desc says, as this order only decides the first picks; ShowItems sorts
    // again for display. With selectMin 2 and minQuality 30, qualities 10, 30, 50 and 80 start
    // with 30 and 50 picked. If too few qualify, fewer are picked.
    Items ordered = InPickingOrder(inv, material_id, false);
    m_vPrevSelectItemList.Clear();
    m_vSelectItemList = MakeRef(Items::Empty());
    // Starting from the worst must not start from one that the request would turn away.
    for (const Item& item : ordered)
        if (item->DF == material_id && !item->IsEquip() && item->QTY >= minQuality && Selection().Count() < selectMin)
            m_vSelectItemList->Add(item);
    BeginItems(desc, std::move(ordered), selectMin, selectMax, std::move(onExit));
    m_bInventoryOnly = true;
    ShowItems(material_id);
}

void ItemSelectWindow::Init(bool desc, Ref<Items> selection, int selectMax, int category, Callback<Items> onExit) {
    const auto onReply = [=, this](Ref<ResponseDataCommon> res) {
        // Read before any tap can write into the shared list, so this is what a cancel puts back.
        const Items previous = selection ? *selection : nullptr;
        if (res->ERR != 0 || !res->INV) {
            Object()->SetActive(false);
            return onExit(previous);
        }
        m_vPrevSelectItemList = previous;
        m_vSelectItemList = selection ? selection : MakeRef(Items::Empty());
        BeginItems(desc, res->INV->All(), selectMax, selectMax, onExit);
        m_bInventoryOnly = false;
        m_viKind = KindsOf(m_vInventoryList).FindAll([category](int df) {
            const Ref<::MasterItem> master = MasterData::Item->Load(df);
            return master && static_cast<int>(master->GEN) == category;
        });
        ShowKinds();
    };
    // A new copy of the template is active, and has nothing to show yet.
    Object()->SetActive(false);
    NetworkManager::InventorySummary({this, onReply});
}

// What every entry does once its selection is set.
void ItemSelectWindow::BeginItems(bool desc, Items candidates, int selectMin, int selectMax, Callback<Items> onExit) {
    m_bDesc = desc;
    m_bSelectKindOnly = false;
    m_vInventoryList = std::move(candidates);
    m_iMinNum = selectMin;
    m_iMaxNum = selectMax;
    m_sExitCallback = std::move(onExit);
    m_sKindExitCallback = nullptr;
    // Derived from the selection, which is why each caller sets that before it calls BeginItems.
    m_viSelectKind = KindsOf(Selection());
    UpdateNeed(Selection().Count());
    Bringin();
}

// Undoes what Dismiss left behind, since the same window can be opened again: without this the
// buttons would stay disabled and taps would be ignored.
void ItemSelectWindow::Bringin() {
    m_bClosing = false;
    Object()->SetActive(true);
    Util::SetEnableButton(Object(), true);
    m_sAnim->PlayInAnimation();
    SystemSound::Play(SystemSound::kOpen);
}

Ref<MasterItem> ItemSelectWindow::MasterItem() const {
    return Selection().empty() ? nullptr : MasterData::Item->Load(Selection().front()->DF);
}

void ItemSelectWindow::ShowKinds() {
    m_eState = EState::eKIND;
    m_sItemName->Object()->Parent()->SetActive(false);
    m_sBackButton->Object()->SetActive(false);
    ShowPages(m_viKind.Count(), m_vInventoryList.Count());
}

void ItemSelectWindow::ShowItems(int df) {
    m_eState = EState::eINVENTORY;
    // Not null even for an unknown kind, so name and rarity can be read without a check.
    const Ref<::MasterItem> master = ItemLook::Master(df);
    m_sItemName->Object()->Parent()->SetActive(true);
    m_sItemName->text = master->NAME;
    m_sItemNamePlate->color = UIDefine::GetRarityColor(static_cast<ERarity>(master->RAR));
    m_sBackButton->Object()->SetActive(!m_bInventoryOnly);

    const Items ofKind = m_vInventoryList.FindAll([df](const Item& item) { return item->DF == df; });
    m_vContentList = InPickingOrder(ofKind, df, m_bDesc);
    ShowPages(m_vContentList.Count(), m_vContentList.Count());
}

void ItemSelectWindow::ShowPages(int entries, int have) {
    m_sHaveNum->text = std::to_string(have);
    // Rounds up: 13 entries give 18 / 6 = 3 pages, 12 give 17 / 6 = 2, and none give 0.
    m_iItemNum = (entries + kPageSize - 1) / kPageSize;
    CreateList();
    for (const Handle<SceneObject> arrow : m_agoArrow) arrow->SetActive(m_iItemNum > 1);
}

void ItemSelectWindow::InitItem(int index, Handle<SceneObject> target) {
    const Handle<ItemSelectPage> page = target->Get<ItemSelectPage>();
    if (m_eState == EState::eKIND)
        page->InitKind(PageOf(m_viKind, index), m_vInventoryList, m_viSelectKind);
    else
        page->InitInventory(PageOf(m_vContentList, index), Selection(), {this, &ItemSelectWindow::OnSelectInventory},
                            {this, &ItemSelectWindow::OnDetailItem});
}

void ItemSelectWindow::UpdateNeed(int selected) {
    // The second number is the maximum, not NeedNum: 2 picks with room for 5 read 2/5.
    m_sNeedNum->text = fmt::format("{}/{}", selected, m_iMaxNum);
}

void ItemSelectWindow::OnSelectInventory(Handle<ItemBar> row) {
    if (m_bClosing) return;
    // Matched by ID, since the selection may hold other objects for the same items than the
    // candidate list does.
    const int index = Selection().FindIndex([&](const Item& item) { return item->ID == row->Info()->ID; });
    TogglePick(*m_vSelectItemList, index, row->Info(), m_iMaxNum);
    m_viSelectKind = KindsOf(Selection());
    // Every page is refreshed, because dropping the oldest pick can clear a mark on another page
    // than the one tapped.
    for (const Handle<SceneObject> page : m_vPrefabList) page->Get<ItemSelectPage>()->UpdateSelect(Selection());
    UpdateNeed(Selection().Count());
}

void ItemSelectWindow::OnSelectKind(Handle<ItemSelectPageKindItem> tile) {
    if (m_bClosing) return;
    // In the kind-only mode the maximum is 1: with 4 marked, a tap on 9 leaves 9, and a tap on 4
    // leaves nothing. Otherwise the tap opens the kind and leaves the selection alone.
    if (m_bSelectKindOnly) {
        TogglePick(m_viSelectKind, m_viSelectKind.IndexOf(tile->DF()), tile->DF(), m_iMaxNum);
        for (const Handle<SceneObject> page : m_vPrefabList)
            page->Get<ItemSelectPage>()->UpdateSelectKind(m_viSelectKind);
        UpdateNeed(m_viSelectKind.Count());
    } else {
        ShowItems(tile->DF());
    }
    SystemSound::Play(SystemSound::kPress);
}

void ItemSelectWindow::OnDetailItem(Handle<ItemBar> row) {
    // The row itself is the target of the callback, so its lock mark can follow a change of
    // favourite made in the detail window.
    ItemDetailWindow::Create(m_trItemDetailRoot)->Init(row->Info(), {row, &ItemBar::UpdateFav}, false);
}

void ItemSelectWindow::OnDetailItemKind(Handle<ItemSelectPageKindItem> tile) {
    ItemDetailWindow::Create(m_trItemDetailRoot)->InitSample(tile->DF());
}

// Writes through the Ref instead of replacing it, so that a list shared with the caller of the
// fetching Init is put back too.
void ItemSelectWindow::OnCloseButton() {
    *m_vSelectItemList = m_vPrevSelectItemList;
    Dismiss();
}

void ItemSelectWindow::Dismiss() {
    // A second call stops here, so two taps in a row lead to one animation and one report.
    if (std::exchange(m_bClosing, true)) return;
    Util::SetEnableButton(Object(), false);
    m_sAnim->SetOnEndMethod(Object(), "OnClose");
    m_sAnim->PlayOutAnimation();
    SystemSound::Play(SystemSound::kClose);
}

// Hidden first, so that the callback may open it again.
void ItemSelectWindow::OnClose() {
    Object()->SetActive(false);
    // The callback that is set tells how the window was opened: BeginItems clears the kind one,
    // and InitKind passes no item callback.
    if (m_sExitCallback)
        m_sExitCallback(Selection());
    else
        m_sKindExitCallback(m_viSelectKind);
}
