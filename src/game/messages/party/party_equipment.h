// Replies about party members, their equipment and favourite sets, and the party's battle items.
#pragma once

#include "game/net/schema/chara.h"
#include "game/net/schema/equipment.h"
#include "game/net/schema/response.h"

// The stat that automatic equipment favours.
enum class EquipStatusEnum { NONE = 0, ATK = 2, SDEF = 4, MDEF, SPD, FIRE = 21, WATER, EARTH, WIND, LIGHT, DARK };

struct PartyMemberShow {
    Ref<CharaDetail> CH;
    FIELDS(CH)
};

struct EquipRecommend {
    Ref<CharaDetail> CH;  // already wearing the recommended set
    FIELDS(CH)
};

// One favourite slot, whatever it stores.
struct EquipFavoSlot {
    Text FAV_NAME;
    int CHARA_DF = 0;
    int NO = 0;
    FIELDS(FAV_NAME, CHARA_DF, NO)

    EquipFavoSlot() = default;
    explicit EquipFavoSlot(int no);
};

struct EquipFavoInfo : EquipFavoSlot {
    Ref<EquipData> FAV_EQUIP;
    DERIVED_FIELDS(EquipFavoSlot, FAV_EQUIP)

    EquipFavoInfo() = default;
    // An empty set under the slot's default name.
    explicit EquipFavoInfo(int no);
};

struct EquipFavoSubInfo : EquipFavoSlot {
    List<Ref<SubEquip>> FAV_SUB;
    DERIVED_FIELDS(EquipFavoSlot, FAV_SUB)

    EquipFavoSubInfo() = default;
    // An empty set under the slot's default name.
    explicit EquipFavoSubInfo(int no);
};

// The lists hold only the slots in use, in any order.
struct EquipFavoList {
    int MAX = 0;                   // slots of each kind
    List<Ref<EquipFavoInfo>> FAV;  // main sets
    List<Ref<EquipFavoInfo>> CD;   // visual sets
    List<Ref<EquipFavoSubInfo>> SUB;
    FIELDS(MAX, FAV, CD, SUB)
};

using PartyMemberShowResponse = ResponseData<PartyMemberShow>;
using EquipRecommendResponse = ResponseData<EquipRecommend>;
using PartyEquipFavoListResponse = ResponseData<EquipFavoList>;
using PartyEquipFavoRegisterResponse = ResponseData<EquipFavoList>;
using PartyEquipFavoEraseResponse = ResponseData<EquipFavoList>;
using PartyItemResponse = ResponseData<PartyItemInfo>;
using PartyItemChooseResponse = ResponseData<PartyItemInfo>;
