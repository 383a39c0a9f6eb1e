/*
 * Aims the field's gate at stage 1, entrance 0 of an area, and looks up the level of the player's
 * own character, also giving 0 when there is no party.
 */
#include "game/home/academy_define.h"

#include "game/core/rules/game_util.h"
#include "game/field/game_ma_gate_manager.h"
#include "game/net/schema/party.h"

void Academy::RequestJump(int areaId) {
    constexpr int kFirstStage = 1;
    constexpr int kEntrance = 0;
    Game_MA_GateManager::RequestJump(areaId, kFirstStage, kEntrance);
}

int Academy::AvatarLevel(const Ref<PartyInfo>& party) {
    const Ref<PartyMember> avatar = party ? party->GetMember(GameUtil::kPlayerDF) : nullptr;
    return avatar ? avatar->LV : 0;
}
