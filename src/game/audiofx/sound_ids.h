// The ids of the music and the sound effects: the `iID` of their rows in the sound list.
#pragma once

#include "engine/base/fields.h"

// clang-format off
NAMED_ENUM(eMusicID,
    None = -1, Title, Academy = 1, Academy_Night, Map_DungeonDark, MyRoom, Map_DungeonMystical, Map_Prairie_Noon,
    Map_Prairie_Night, Map_Woods, Story_Heartwarming, Map_SnowMountain, Map_Volcano = 11, Map_FairyTown,
    Town_Village, Town_Capital, Town_Sleepless, Town_FairyKing, Town_Archaeologist, Town_Shop, Town_Arena,
    Story_Sorrow, Story_Victory = 21, Story_Departure, Tutorial, Region1_Theme, Region2_Theme, Story_Comical_Long,
    Story_Comical_Throw, Battle_Normal, Battle_MiddleBoss, Battle_Boss, Battle_Lose = 31, Battle_Victory,
    Story_Emergency, Story_HouseOfChalk, Story_ScalCapTheme, Region1_Dungeon, Region3_Dungeon, Story_HeroOfJustice,
    Story_CheerfulBar, Region1_Battle, Region3_Battle = 41, Region2_Dungeon, Region2_Battle, Region2_PirateShip,
    Dragon_Battle)

// The UI_ names at the end are second names of system and menu sounds.
NAMED_ENUM(eSoundID,
    None = -1, battle_000 = 2, battle_001, battle_002, battle_003, battle_004, battle_005, battle_006, battle_007,
    battle_008, battle_009 = 11, battle_010, battle_011, battle_012, battle_013, battle_015, battle_016, battle_018,
    battle_019, battle_021, battle_030 = 21, battle_031, battle_032, battle_033, battle_034, battle_035, battle_036,
    battle_037, battle_038, field_000, field_002 = 31, field_003, field_005, field_006, field_008, field_009,
    field_010, field_011, field_012, field_013, field_014 = 41, field_015, field_017, field_019_1, field_019_2,
    field_020_1, field_020_2, field_022_1, field_022_2, field_025_1, field_025_2 = 51, field_027, field_028,
    field_029, field_030, field_032, field_034_1, field_034_2, field_035, field_036, field_038 = 61, field_039,
    field_040, field_041, field_042, field_044, field_046, field_047, field_048, field_051, menu_000 = 71, menu_001,
    menu_002, menu_003, menu_004, menu_005, menu_006, menu_007, menu_010, menu_011, menu_012 = 81, menu_016,
    menu_017, menu_018, menu_019, menu_021, menu_022, menu_023, menu_024, menu_025, menu_026 = 91, system_000,
    system_001, system_002, system_003, system_004, system_005, system_006, system_007, system_008,
    system_009 = 101, system_010, field_052, field_053, field_054, battle_028, battle_039, battle_040, menu_008,
    menu_009, menu_027 = 111, menu_028, menu_029, menu_030, menu_031, menu_032, field_001, battle_022, battle_023,
    battle_024, field_031 = 121, fairy_001, fairy_002, battle_048, menu_013, menu_014, menu_015, field_004,
    field_007, field_016, field_018 = 131, field_021_1, field_021_2, field_023_1, field_023_2, field_024_1,
    field_024_2, field_026_1, field_026_2, field_033, field_034 = 141, field_037, field_043, field_045, field_049,
    field_050, battle_014, battle_017, battle_020, battle_025, battle_026 = 151, battle_027, battle_029, battle_041,
    battle_042, battle_043, battle_044, battle_045, battle_046, battle_047, menu_033 = 161, menu_034, menu_035,
    menu_036, menu_037, menu_038, menu_039, menu_040, menu_041, menu_042, menu_043 = 171, menu_044, menu_045,
    menu_046, menu_047, menu_048, menu_049, menu_050, menu_051, field_055, field_056 = 181, battle_049 = 190,
    battle_050 = 191, ADV_001, popy_019, popy_022, popy_023, popy_029, ADV_002, menu_052, menu_053, menu_054,
    battle_051 = 201, battle_052, battle_053, battle_054, battle_055, battle_056, battle_057, battle_058,
    battle_059, battle_060, battle_061 = 211, battle_062, battle_063, battle_064, battle_065, battle_066,
    battle_067, battle_068, battle_069, battle_070, battle_071 = 221, battle_072, battle_073, battle_074,
    battle_075, battle_076, battle_077, battle_078, battle_079, battle_080, battle_081 = 231, battle_082,
    battle_083, battle_084, battle_085, battle_086, battle_087, battle_088, battle_089, battle_090,
    battle_091 = 241, battle_092, battle_093, battle_094, battle_095, battle_096, battle_097, battle_098,
    battle_099, battle_100, battle_101 = 251, system_011, field_057, field_058, field_059, field_060, field_061,
    menu_055, menu_056, menu_057, menu_058 = 261, menu_059, field_062, field_063, field_064, field_065, field_066,
    field_067, field_068, field_069,
    UI_ChangePage = 82, UI_Select = 92, UI_Change = 93, UI_Decide = 94, UI_Cancel = 95, UI_Dismiss = 95,
    UI_Bringin = 97)
// clang-format on
