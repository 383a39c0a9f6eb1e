// TrainingManager: the party menu's page on which characters grow with dishes, potions and limit breaks.
#pragma once

#include "engine/scene/component.h"
#include "game/party/party_mode.h"

struct GrowCharaData;
struct InventoryInfo;
struct PartyMember;

class TrainingManager : public Component {
public:
    void Init(List<Ref<PartyMember>> members, List<Ref<InventoryInfo>> items, Ref<GrowCharaData> first,
              PartyEditRequest req);
};
