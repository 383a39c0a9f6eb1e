// Gives the player currency, as a reply would.
#pragma once

#include "game/core/state/game_state_manager.h"
#include "game/net/schema/response.h"

inline void HoldWealth(EWealthKind kind, int total, int paid = 0) {
    const auto reply = MakeRef<ResponseDataCommon>();
    reply->ERR = 0;
    const auto wealth = MakeRef<WealthInfo>();
    wealth->DF = static_cast<int>(kind);
    wealth->CHG = MakeRef(WealthInfo::Compensation{.PRC = paid, .GVN = total - paid});
    reply->WTH = MakeRef(WealthList{.LIST = {wealth}});
    GameStateManager::Instance()->ModifyResponseData(reply);
}
