// The field's clock, and its light and weather.
#pragma once

#include "engine/base/fields.h"
#include "game/core/boot/system_mover_base.h"

// The two-hour slots of the in-game day.
NAMED_ENUM(eTimeKind, T0002, T0204, T0406, T0608, T0810, T1012, T1214, T1416, T1618, T1820, T2022, T2224, EnumMax)

class Game_Sunlight_TimeManager : public System_Mover_Base {
public:
    static eTimeKind GetTimeKind() { return m_timeKindNow; }

    static inline eTimeKind m_timeKindNow = eTimeKind::T1012;
};

class Game_Sunlight_FilterManager : public System_Mover_Base {
public:
    // Empty outside the field scene.
    static Handle<Game_Sunlight_FilterManager> GetInst() { return m_inst; }

protected:
    void OnWake() override;

private:
    static inline Handle<Game_Sunlight_FilterManager> m_inst;
};
