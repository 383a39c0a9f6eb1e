/*
 * Fills a list of reward tiles in one pass, and makes the single tile of a detail holder on first
 * need.
 */
#include "game/items/row/item_bar_list.h"

#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "game/assets/master/master_item.h"
#include "game/core/rules/lookup.h"

COMPONENT(ItemBarList, UIListView)
COMPONENT(ItemBarWithDetail, Component, FIELDS(m_scrDetailMini))

void ItemBarList::LoadPrefab() {
    if (!m_goObjectPrefab) m_goObjectPrefab = Resources::LoadTemplate("UI/Item_Bar");
}

void ItemBarList::MakeObject(const List<Ref<Mission::RewardItem>>& itemAry,
                             const List<Ref<Mission::RewardWorth>>& worthAry) {
    LoadPrefab();
    Clear();
    // The lookup comes first because the item form would draw an unknown kind as a placeholder
    // tile. A count of 1 shows no number here, whereas currencies show theirs.
    for (const Ref<Mission::RewardItem>& item : itemAry)
        if (item && FindRow(MasterData::Item, item->DF)) GetObject()->Init(item->DF, item->QTY, item->TRT, item->CNT);
    for (const Ref<Mission::RewardWorth>& worth : worthAry)
        if (worth) GetObject()->Init(static_cast<EWealthKind>(worth->DF), worth->CNT);
    Reposition();
}

void ItemBarWithDetail::Init(int iDF, ItemBarEvent dEvent) {
    CreateBar();  // in a hidden list it has not woken yet
    m_scrDetailMini->Init(iDF, 0);
    m_scrDetailMini->SetEnableSelect(true);
    m_scrDetailMini->SetEnableLongTap(false);
    m_scrDetailMini->InitSelectEvent(std::move(dEvent));
}

void ItemBarWithDetail::CreateBar() {
    // OnWake and Init both come here, in either order; the check keeps a second tile from being
    // made.
    if (!m_scrDetailMini) m_scrDetailMini = ItemBar::Create(Object());
}
