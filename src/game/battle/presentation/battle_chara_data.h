// BattleCharaData: what a battle shows of one combatant: its model, and the life and skill gauges as they stand on
// the stage, which the turn's staging moves towards the values of the battle record.
#pragma once

#include "engine/base/handle.h"
#include "engine/base/log.h"
#include "engine/scene/scene_object.h"

class Game_UI_LifeGauge_Base;

struct BattleCharaData {
    Handle<SceneObject> targetObj;  // the model, empty until it is built
    int posId = 0;                  // the formation slot
    int life_Now = 0;
    int life_Max = 0;
    float skill0_Now = 0;
    float skill1_Now = 0;
    Handle<Game_UI_LifeGauge_Base> lifeGaugeBase;

    // Raises the shown life, within 0 and the maximum.
    void SetRecov(int recov);
    bool IsDown() const { return life_Now < 1; }
    // "Bone001", else "B_Spine", else the model itself; empty without a model.
    Handle<SceneObject> GetNode_Body() const;
};
