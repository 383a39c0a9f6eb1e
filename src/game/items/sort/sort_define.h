// The orders and filters that lists offer, and their labels. The values are stored in the preferences: never renumber.
#pragma once

#include <string>

#include "engine/base/fields.h"
#include "engine/base/list.h"

NAMED_ENUM(EOrder, eASC, eDESC)

// clang-format off
NAMED_ENUM(ESortKind,
    eNO, eNAME, eQUALITY, eLEVEL, eATK, eATK_M, eATK_ALL, eDEF, eDEF_M, eSPECIAL_SKILL,
    eRANK, eCATEGORY, eHAVE, eSPD, eLOGIN, ePLAY, eGET, eEXP, ePOTION, eALTER,
    eALTER_EQUIP, eSPECIAL_SKILL_LV, eRARITY, eHP, eALTER_NEW,
    eELEMENT_FIRE, eELEMENT_WATER, eELEMENT_EARTH, eELEMENT_WIND, eELEMENT_DARK, eELEMENT_LIGHT, eEVENT, eBONUS)

NAMED_ENUM(EFilterKind,
    eALL, eALTER_OK, eALTER_NG, eRECOV, eRECOV_BADSTATUS,
    eELEMENT_NONE, eELEMENT_FIRE, eELEMENT_WATER, eELEMENT_EARTH, eELEMENT_WIND, eELEMENT_DARK, eELEMENT_LIGHT,
    eSUPPORT, eOTHER, eALTER_EQUIP_OK, eALTER_EQUIP_NG,
    eEQUIP_ALCKEMY, eEQUIP_WITCH, eEQUIP_HEAVY_FIGHTER, eEQUIP_FIGHTER, eEQUIP_ARCHER, eEQUIP_BATTLER, eEQUIP_GUNNER,
    eGENDER_ALL, eGENDER_MALE, eGENDER_FEMALE, eACC_FACE, eACC_BACK,
    eSPECIAL_SKILL, eSPECIAL_SKILL_NONE, eLIMIT_BREAK,
    eMACE, eSWORD, eROD, eBOW, eLANCE, eSHIELD, eHELM, eARMOR, eACC,
    eMATERIAL, eBOMB, eHEAL, eFOOD, eTOOLS, eGROW_WEAPON, eGROW_ARMOR, eGROW_CHARA,
    eDEG_ALTER, eDEG_BATTLE, eDEG_FIELD, eDEG_OTHER, eMAN, eWOMAN,
    eMISSION_ACHIEVE, eMISSION_NOTACHIEVE, eMISSION_SUBJUGATION, eMISSION_ALTER, eMISSION_EXPLORE, eMISSION_OTHER,
    eEVENT, eBONUS, eROLE_NONE, eEQUIP_WEAPON, eEQUIP_ARMOR, eGROW, eITEM)
// clang-format on

struct SortItemInfo {
    int iID = 0;  // the kind's value
    std::string sName;
    int iIcon = 0;  // a category icon, 0 for none
};

namespace SortDefine {

// An entry's id is its place in the table.
extern const List<SortItemInfo> ORDER;
extern const List<SortItemInfo> SORT;
extern const List<SortItemInfo> FILTER;

// Empty for a value outside the table.
std::string GetSortName(ESortKind kind);
std::string GetFilterName(EFilterKind kind);

}  // namespace SortDefine
