// FairyPickWindow: sends the fairies out to gather, for tickets.
#pragma once

#include "engine/scene/component.h"

struct FairyItemInfo;
struct InventoryList;

class FairyPickWindow : public Component {
public:
    void Init(List<Ref<FairyItemInfo>> param, Callback<Ref<InventoryList>> onCloseEnd);
};
