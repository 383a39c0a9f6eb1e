/*
 * Shows what items break down into, in two places: rows that pair an item with its yield, and a
 * preview list of what the whole selection gives. Both take their data from RestoreYield. A row's
 * item tile is set up by the view's InitItemBar, so it gets the same mark and callbacks as in the
 * normal grid, and the row passes its own touches on to that tile.
 */
#include "game/items/rucksack/inventory_restore.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/event_trigger.h"
#include "engine/widgets/label.h"
#include "engine/widgets/scroll_view.h"
#include "game/core/util/util.h"
#include "game/items/row/item_look.h"
#include "game/items/rucksack/inventory_list_view.h"
#include "game/ui/system_sound.h"
#include "game/ui/ui_tween_reset.h"
#include "game/ui/widgets/ui_long_tap_button.h"
#include "game/ui/widgets/ui_scroll_list_arrow.h"

COMPONENT(InventoryListRestoreItem, Component, FIELDS(m_sOrgItem, m_sRestoreItem, m_sName))
COMPONENT(RestoreItemList, ItemWrapList, FIELDS(m_sView))
COMPONENT(InventoryListRestoreList, UIListView, FIELDS(m_sAnim, m_sArrow, m_sSelectNum), METHODS(OnClose))

namespace {

constexpr int kYieldsInRow = 3;
constexpr int kPreviewTilesInView = 7;

// The server makes the materials in the quality of the item they come from, so they are shown in it.
void ShowYield(const Handle<ItemBar>& tile, const Ref<InventoryInfo>& from, const MasterItem::ResoItem& yield) {
    tile->Init(yield.DF, from->QTY, 0, yield.CNT);
}

}  // namespace

Rows<MasterItem::ResoItem> RestoreYield(const Ref<InventoryInfo>& inv) {
    const Ref<MasterItem> master = ItemLook::Master(inv->DF);
    // An item without RST yields nothing; callers find that out through empty() or Count().
    return master->RST ? master->RST->ITEM : nullptr;
}

void InventoryListRestoreItem::OnWake() {
    const Handle<EventTrigger> trigger = Get<EventTrigger>();
    if (!trigger) return;
    const auto forward = [this](void (UILongTapButton::*touch)()) {
        // m_sTouch is read at each event, not when the callback is made, because Init may give the
        // row another tile. Before the first Init a touch does nothing.
        return Callback<>(HandleBase(this), [this, touch] {
            if (m_sTouch) (m_sTouch.Get()->*touch)();
        });
    };
    trigger->onClick.Add(forward(&UILongTapButton::OnButtonClick));
    trigger->onPress.Add(forward(&UILongTapButton::OnButtonPressStart));
    trigger->onRelease.Add(forward(&UILongTapButton::OnButtonPressEnd));
    trigger->onDrag.Add(forward(&UILongTapButton::OnDrag));
}

Handle<ItemBar> InventoryListRestoreItem::Init(const Ref<InventoryInfo>& inv) {
    m_sName->text = ItemLook::Master(inv->DF)->NAME;
    const Rows<MasterItem::ResoItem> yield = RestoreYield(inv);
    // Further yields are left out of the row: of 5, the first 3 are shown.
    const List<Handle<ItemBar>> tiles = m_sRestoreItem->Init(std::min(yield.Count(), kYieldsInRow));
    for (int i = 0; i < tiles.Count(); ++i) ShowYield(tiles[i], inv, *yield[i]);
    const Handle<ItemBar> tile = m_sOrgItem->Init(1).front();
    m_sTouch = tile->Object()->GetInChildren<UILongTapButton>(Inactive::Include);
    return tile;
}

void RestoreItemList::InitItem(int index, Handle<SceneObject> target) {
    if (!Shown().HasIndex(index)) return Log::Info("範囲外 {}", index);
    const Handle<ItemBar> tile = target->Get<InventoryListRestoreItem>()->Init(Shown()[index]);
    tile->Object()->SetName(fmt::format("Item{}", index));
    m_sView->InitItemBar(tile, Shown()[index]);
}

void InventoryListRestoreList::Init(const InventoryList::Items& inv) {
    Object()->SetActive(true);
    m_sSelectNum->text = std::to_string(inv.Count());
    Clear();
    // Yields are not merged: two items that give the same material get a tile each.
    for (const Ref<InventoryInfo>& item : inv)
        for (const auto& yield : RestoreYield(item)) ShowYield(GetObject(), item, *yield);
    Reposition();
    m_sScroll->ResetPosition();
    // Up to 7 tiles the list stays still; the 8th turns scrolling on.
    SetEnableScroll(UseCount() > kPreviewTilesInView);
    m_sArrow->Reset();

    // Drops the callback that OnClose set, which would otherwise run when this opening animation
    // ends.
    m_sAnim->ResetOnFinish();
    m_sAnim->ResetTweenForward();
    Util::SetEnableButton(Object(), true);
    SystemSound::Play(SystemSound::kOpen);
}

void InventoryListRestoreList::OnClose() {
    // Buttons stay off until the next Init, so that a second tap does not restart the closing.
    Util::SetEnableButton(Object(), false);
    m_sAnim->SetOnFinish({this, &InventoryListRestoreList::OnCloseEnd});
    m_sAnim->ResetTweenReverse();
    SystemSound::Play(SystemSound::kClose);
}
