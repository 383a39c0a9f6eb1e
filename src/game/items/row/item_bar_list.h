// What holds item tiles: a list of rewards, and a single tile that only takes taps.
#pragma once

#include "game/items/row/item_bar.h"
#include "game/net/schema/reward.h"
#include "game/ui/widgets/ui_list_view_base.h"

class ItemBarList : public UIListViewBase<ItemBar> {
public:
    // Takes the standard tile unless the template names another.
    void LoadPrefab();
    // Items first, then currencies. Null entries and unknown items are left out.
    void MakeObject(const List<Ref<Mission::RewardItem>>& itemAry, const List<Ref<Mission::RewardWorth>>& worthAry);
};

class ItemBarWithDetail : public Component {
public:
    // Made when the component wakes.
    Handle<ItemBar> m_scrDetailMini;

    void Init(int iDF, ItemBarEvent dEvent);

protected:
    void OnWake() override { CreateBar(); }

private:
    void CreateBar();
};
