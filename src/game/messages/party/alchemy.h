// Alchemy: the known recipes, the preview and outcome of a synthesis, and the trait overwrite.
#pragma once

#include "engine/base/ordered_map.h"
#include "game/net/schema/response.h"
#include "game/net/schema/stats.h"

struct RecipeInfo {
    int DF = 0;  // the item that it makes
    int VL = 0;  // 1: enabled
    int NEW = 0;
    int NUM = 0;
    Text GFDT;
    FIELDS(DF, VL, NEW, NUM, GFDT)
};

struct RecipeList {
    List<Ref<RecipeInfo>> RCP;
    FIELDS(RCP)

    Ref<RecipeInfo> Find(int df) const {
        return RCP.Find([&](const auto& recipe) { return recipe && recipe->DF == df; });
    }
    List<Ref<RecipeInfo>> FindNew() const {
        return RCP.FindAll([](const auto& recipe) { return recipe && recipe->NEW == 1; });
    }
};

struct AlchemyConfirm {
    struct CandidateSkill {
        int DF = 0;
        int LW = 0;  // weight
        int EV = 0;  // above 0: a rank up
        Text LWP;    // probability, as a decimal fraction
        FIELDS(DF, LW, EV, LWP)
    };
    struct Item {
        int64_t ID = 0;
        int DF = 0;
        int QTY = 0;
        List<Ref<CandidateSkill>> TRC;  // the result gets one of these traits
        Ref<ItemParam> EQU;
        FIELDS(ID, DF, QTY, TRC, EQU)
    };

    Ref<Item> GET;
    FIELDS(GET)
};

// The item made arrives in the common block's INV_ADD.
struct AlchemyAlter {
    int GRT = 0;         // above 0: a great success
    int64_t RNK_PT = 0;  // the player's ranking points afterwards
    FIELDS(GRT, RNK_PT)
};

struct AlchemyOverwritePickTraitResponse {
    struct WealthAmount {
        int TYPE = 0;  // currency
        int AMOUNT = 0;
        FIELDS(TYPE, AMOUNT)
    };

    OrderedMap<std::string, List<Ref<WealthAmount>>> WTH_COSTS;  // by the feed's instance id, in decimal
    List<int> ENABLED_TRT;                                       // the traits that work on the target
    FIELDS(WTH_COSTS, ENABLED_TRT)
};

struct AlchemyOverwriteExecuteResult {
    Ref<InventoryInfo> OVERWRITTEN;
    FIELDS(OVERWRITTEN)
};

using AlchemyInfoResponse = ResponseData<RecipeList>;
using AlchemyConfirmResponse = ResponseData<AlchemyConfirm>;
using AlchemyAlterResponse = ResponseData<AlchemyAlter>;
using PickTraitResponse = ResponseData<AlchemyOverwritePickTraitResponse>;
using OverwriteExecuteResponse = ResponseData<AlchemyOverwriteExecuteResult>;
