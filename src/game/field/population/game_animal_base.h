// Game_Animal_Base: the base of the field's creatures and of the faders that enemies, NPCs and gimmicks wear. Each
// frame it asks whether it may be out at this hour and in this weather and runs a machine of appearing (OK) and
// disappearing (NG) steps whose work the kinds fill; it hides itself outside a square around the player.
// Game_Animal_Manager keeps every creature, and steps them while the field shows a battle.
#pragma once

#include <array>

#include "engine/base/list.h"
#include "engine/base/ordered_map.h"
#include "game/field/player/game_mover_base.h"

class Game_Animal_Base : public Game_Mover_Base {
public:
    enum class eDrawFlagKind { Culling, Blink, Fade, EnumMax };
    enum class eMainStep { First, MoveOK_Init, MoveOK_Fade, MoveOK_Wait, MoveNG_Init, MoveNG_Fade, MoveNG_Wait };

    static constexpr int kTimeSlots = 12;
    static constexpr int kWeathers = 5;

    virtual void InitializeAnimal();
    void AnimalUpdate_Main();
    void ForceUpdate() { AnimalUpdate_Main(); }

    void SetShadowParent(Handle<SceneObject> parent);
    void SetAnimalDrawOK(eDrawFlagKind kind, bool enableDrawNow);
    // The hour and the weather allow it out. A null window allows all.
    bool IsMoveTimeOK() const;
    eMainStep MainStep() const { return m_mainStep; }
    bool IsDrawing() const;
    bool IsDrawFlag(eDrawFlagKind kind) const { return m_drawFlagArray[static_cast<int>(kind)]; }
    bool IsInitialized() const { return m_initialized; }
    int AnimalIndex() const { return m_animalIndex; }

    List<bool> m_moveTimeArray = List<bool>::Filled(kTimeSlots, false);
    List<bool> m_moveWeatherArray = List<bool>::Filled(kWeathers, false);
    Handle<SceneObject> m_shadowObject;
    float m_mdoelScale = 1;
    float m_shadowScale = 0.5f;
    bool m_makeShadow = true;
    float m_appearSec_Now = 0;
    float m_appearSec_Max = 1;
    float m_drawDist = 8;

protected:
    void OnStart() override;
    void OnDestroy() override;
    void MoverUpdate_Normal() override { AnimalUpdate_Main(); }

    virtual void MoveOK_Init() { m_appearSec_Now = 0; }
    virtual bool MoveOK_Fade();
    virtual void MoveOK_Wait() {}
    virtual bool IsMoveOKtoNG() { return !IsMoveTimeOK(); }
    virtual void MoveNG_Init() { m_appearSec_Now = m_appearSec_Max; }
    virtual bool MoveNG_Fade();
    virtual void MoveNG_Wait() {}
    virtual bool IsMoveNGtoOK() { return IsMoveTimeOK(); }
    virtual void AnimalUpdate_Always() {}
    virtual void AnimalUpdate_FadeInit(bool forward);
    virtual void AnimalUpdate_Fade(bool forward, float percentNow) {}
    virtual void AnimalUpdate_FadeLast(bool forward) {}
    virtual void AnimalUpdate_Culling();
    virtual bool IsAnimalDrawCheckSub(bool enable) { return enable; }
    virtual void SetAnimalDrawSub(bool enableDrawNow);

    float FadeFraction() const;

    bool m_enableDrawFlag_Main = true;
    std::array<bool, static_cast<int>(eDrawFlagKind::EnumMax)> m_drawFlagArray{};
    bool m_initialized = false;
    int m_animalIndex = -1;
    eMainStep m_mainStep = eMainStep::First;
};

namespace Game_Animal_Manager {

// The creature's key: its own if it is kept already, else the smallest free one.
int AddAnimal(Handle<Game_Animal_Base> scrAnimal);
void RemoveAnimal(int iKey);
// One step of every creature, for the frames in which the field shows a battle.
void BattleUpdate();
int Count();

}  // namespace Game_Animal_Manager
