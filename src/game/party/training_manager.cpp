#include "game/party/training_manager.h"

#include "engine/scene/component_type.h"
#include "game/messages/home/growth.h"
#include "game/net/schema/inventory.h"
#include "game/net/schema/party.h"
#include "game/ui/coming_soon.h"

COMPONENT(TrainingManager, Component)

void TrainingManager::Init(List<Ref<PartyMember>> members, List<Ref<InventoryInfo>> items, Ref<GrowCharaData> first,
                           PartyEditRequest req) {
    NOT_BUILT();
    ShowComingSoon();
    Object()->SetActive(false);
    req(EPartyMode::eNONE, 1);
}
