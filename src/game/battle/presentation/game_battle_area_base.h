// Game_BattleArea_Base: the top of a battle stage that the field loads for its area: its time scale, background,
// damage numbers and the chests that fallen enemies leave.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/list.h"
#include "engine/base/ref.h"
#include "game/core/boot/system_mover_base.h"

struct BattleCharaData;

struct BattleChestData {
    int chestId = 0;
    int enemyNo = 0;
    int64_t itemId = 0;
    Handle<SceneObject> chestObj;
};

class Game_BattleArea_Base : public System_Mover_Base {
public:
    enum class eTimeScaleKind { Main, Direction };
    // The stage's steps: the opening, the turn loop, then the result and the way out.
    enum class eMainStep {
        First_Init,
        Battle_Init,
        Battle_Sync,
        Battle_Wait,
        Cinema_Wait,
        Result_Init,
        Result_Wait,
        Last_Init,
        Last_Wait,
        End
    };

    // Set-up when the battle area is entered, and the step machine's frame.
    virtual void Battle_Initialize() { m_mainStep = eMainStep::First_Init; }
    virtual void Battle_Update() {}
    eMainStep m_mainStep = eMainStep::End;
    bool m_timeScale_ToggleLog = false;

    // Prepares the stage's objects before it is shown.
    virtual void LoadObj();

    // The game's time scale is the base scale times both slots.
    void SetTimeScale(eTimeScaleKind kind, float scale);
    // Shows background `id` alone.
    void SetBackgroundObj(int id);
    // Lowers the shown life, not below 0, and shows the number at the body.
    void SetDamage(BattleCharaData& damageMember, int damageValue, int elementID, bool weak, int result);
    // Removes the damage numbers shown so far.
    void ClearDamage();
    const List<Ref<BattleChestData>>& GetChestList() const { return m_chestDataList; }

    // The bundle it came from.
    std::string m_ABpath;
    // Kept by the field's last unload pass.
    bool m_isRemain = false;

private:
    List<Ref<BattleChestData>> m_chestDataList = List<Ref<BattleChestData>>::Empty();
};
