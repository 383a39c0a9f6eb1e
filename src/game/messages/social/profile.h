// The player's own profile, and one character of another player's party.
#pragma once

#include "game/net/schema/chara.h"
#include "game/net/schema/equipment.h"
#include "game/net/schema/make_chara_data.h"
#include "game/net/schema/response.h"

struct PlayerInfo : UserDetail {
    List<Ref<DegreeInfo>> TTLS;  // every title held
    DERIVED_FIELDS(UserDetail, TTLS)
};

// The fields mean what they mean for the leader in UserDetail.
struct PartyCharaInfo {
    int LV = 0;
    int LVCAP = 0;
    int DF = 0;
    Ref<AppearanceInfo> MK;
    int GRD = 0;
    int EXP = 0;
    int FDM = 0;
    Ref<EquipData> EQU;
    List<Ref<SubEquip>> SUB;
    List<Ref<InventoryInfo>> INV;
    Ref<EquipData> CD_EQU;
    List<int> CD_V;
    FIELDS(LV, LVCAP, DF, MK, GRD, EXP, FDM, EQU, SUB, INV, CD_EQU, CD_V)
};

using ProfileInfoResponse = ResponseData<PlayerInfo>;
