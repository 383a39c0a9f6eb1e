// EquipmentFavorite: the equipment screen's favourite sets of a character, of its main set, sub-equipment and looks.
#pragma once

#include "engine/base/callback.h"
#include "engine/scene/component.h"
#include "game/messages/party/party_equipment.h"

class EquipmentFavorite : public Component {
public:
    void PreInit(const Ref<CharaDetail>& now);
    void Init(Ref<CharaDetail> now, Ref<EquipFavoList> list, List<Ref<InventoryInfo>> inv, bool visualMode,
              EEquipKind kind, Callback<Ref<CharaDetail>> onUpdateEvent);
};
