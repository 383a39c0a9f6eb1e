// SubEquipInfo: a character's sub-equipment as the server holds it.
#pragma once

#include "game/net/schema/equipment.h"
#include "game/net/schema/response.h"

struct SubEquipInfo {
    List<Ref<SubEquip>> SUB;
    FIELDS(SUB)
};

using SubEquipInfoResponse = ResponseData<SubEquipInfo>;
