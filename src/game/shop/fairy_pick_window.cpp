#include "game/shop/fairy_pick_window.h"

#include "engine/scene/component_type.h"
#include "game/ui/coming_soon.h"

COMPONENT(FairyPickWindow, Component)

void FairyPickWindow::Init(List<Ref<FairyItemInfo>> param, Callback<Ref<InventoryList>> onCloseEnd) {
    NOT_BUILT();
    ShowComingSoon();
    Object()->SetActive(false);
    onCloseEnd(nullptr);
}
