#include "game/battle/presentation/battle_chara_data.h"

#include <algorithm>

void BattleCharaData::SetRecov(int recov) {
    life_Now = std::clamp(life_Now + recov, 0, std::max(0, life_Max));
}

Handle<SceneObject> BattleCharaData::GetNode_Body() const {
    if (!targetObj) return nullptr;
    if (const Handle<SceneObject> bone = targetObj->FindDescendant("Bone001")) return bone;
    if (const Handle<SceneObject> spine = targetObj->FindDescendant("B_Spine")) return spine;
    return targetObj;
}
