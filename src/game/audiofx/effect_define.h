// The kinds of effect, and the template of each.
#pragma once

#include <array>
#include <string_view>

#include "engine/base/fields.h"

// clang-format off
NAMED_ENUM(eEffectKind,
    None = -1, Touch_Hit, Touch_Track, Chara_Dash_Smoke, FilterRain, FilterSnow, Item_PickUp_Egg, Item_PickUp_Grass,
    Item_PickUp_Kinoko, Item_PickUp_Stone, Explosion001, Attack_001 = 10, Attack_002, Attack_003, Attack_004,
    Attack_005, Hit_001, HitRefraction, Magic_001, Splitter001, Splitter002, State007 = 20, State008, State009,
    Arrow_001, Field002, Field005, Item001, Item002, Aura_0000, Battle_Smoke, BushLeaves = 30, Cure, CureCircle,
    CureCondition, CureConditionCircle, EffectLine001, IceExplosion001, Pick001, GrowExplosion001, Fairy001,
    Adv_001 = 40, Aura_0001, Aura_0002, Aura_0003, Yugami001, Chara_Pos, Boat_Droplets, Boat_Wait, Enemy_DispChange,
    GetRareItem, WindExplosion001 = 50, WindExplosion002, WindExplosion003, Chara_Dash_Water, EnumMax)

namespace EffectDefine {

// By eEffectKind. Some kinds share a template.
inline constexpr std::array<std::string_view, static_cast<int>(eEffectKind::EnumMax)> sraEFFECT_FILE = {
    "FX_System_Touch_Hit", "FX_System_Touch_Track", "FX_Chara_Dash_Smoke", "FX_FilterRain", "FX_FilterSnow",
    "FX_Item_PickUp001", "FX_Item_PickUp002", "FX_Item_PickUp003", "FX_Item_PickUp004", "FX_Explosion001",
    "FX_Attack_001", "FX_Attack_002", "FX_Attack_003", "FX_Attack_004", "FX_Attack_005", "FX_Hit_001",
    "FX_HitRefraction", "Fx_Magic_001", "FX_Splinter001", "FX_Splinter002", "FX_State007", "FX_State008",
    "FX_State009", "FX_Arrow_001", "FX_Field002", "FX_Field005", "FX_Item001", "FX_Item002", "Fx_Aura_0000",
    "Fx_Field006", "FX_BGEffect_001", "FX_Item002", "FX_Item005", "FX_Item007", "FX_Item006", "FX_EffectLine001",
    "FX_Ice_Explosion001", "Fx_pick001", "FX_Grow_Explosion001", "Fx_fairy001", "Fx_adv_001", "Fx_Aura_0001",
    "Fx_Aura_0002", "Fx_Aura_0003", "Fx_yugami", "Fx_chara_pos", "FX_boat_droplets", "FX_boat_wait", "Fx_State023",
    "FX_Item009", "FX_Wind_Explosion001", "FX_Wind_Explosion002", "FX_Wind_Explosion003", "FX_Chara_Dash_Water",
};
// clang-format on

}  // namespace EffectDefine
