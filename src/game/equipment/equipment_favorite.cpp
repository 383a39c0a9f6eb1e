#include "game/equipment/equipment_favorite.h"

#include "engine/scene/component_type.h"

COMPONENT(EquipmentFavorite, Component)

void EquipmentFavorite::PreInit(const Ref<CharaDetail>&) {
    NOT_BUILT();
}

void EquipmentFavorite::Init(Ref<CharaDetail>, Ref<EquipFavoList>, List<Ref<InventoryInfo>>, bool, EEquipKind,
                             Callback<Ref<CharaDetail>>) {
    NOT_BUILT();
}
