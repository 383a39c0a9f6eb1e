// The tables that describe the world: areas, maps, place names, gates, dungeons, towns and what is used on the field.
#pragma once

#include <string>

#include "engine/base/math.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_list_base.h"
#include "game/audiofx/sound_ids.h"
#include "game/battle/engine/battle_kinds.h"
#include "game/hud/area_name_text.h"

// How an area's room is shared.
NAMED_ENUM(eAreaMulti, Free, Single, Multi, EnumMax)
NAMED_ENUM(ESunlightKind, eDEFAULT, eANIM, eFIXED)
NAMED_ENUM(eTownExit, Field, Town)
NAMED_ENUM(eFieldItemUse, None, HPHeal, Recovery, EnumMax)
NAMED_ENUM(eFieldItemRange, None, One, All, EnumMax)

struct FieldName;

// Two ids with different jobs: iAreaId is the area's own key, while iAreaNameId refers to the
// FieldName row with its text. The key starts at -1, so IsAreaId(0) is false on a blank record.
struct AreaInfo {
    int iAreaId = -1;
    int iAreaNameId = 0;
    Color cMapColor;
    int iRestartStage = 0;
    int iRestartSpawn = 0;
    Color cMapListColor;
    eMusicID eMusic_Day = eMusicID::None;
    eMusicID eMusic_Night = eMusicID::None;
    List<eMusicID> eOtherMusicList;
    eMusicID eMusic_NormalBattle = eMusicID::Battle_Normal;
    // The braces give the enum's zero value, here Free. The sunlight kind below has to name its
    // default, because it starts at eANIM and not at its zero value eDEFAULT.
    eAreaMulti eMultiKind{};
    ESunlightKind eSunlightKind = ESunlightKind::eANIM;
    Text sSunlightAnimPath = "";
    List<Vec4> aFixedSunlight;
    FIELDS(iAreaId, iAreaNameId, cMapColor, iRestartStage, iRestartSpawn, cMapListColor, eMusic_Day, eMusic_Night,
           eOtherMusicList, eMusic_NormalBattle, eMultiKind, eSunlightKind, sSunlightAnimPath, aFixedSunlight)

    Ref<FieldName> GetAreaName() const;
    bool IsAreaId(int id) const { return iAreaId == id; }
    bool IsAreaNameId(int id) const { return iAreaNameId == id; }
    bool IsVisit() const;
    // The music bundles to load with the area.
    List<std::string> GetMusicAssetNameList() const;
};

// FindBy takes the member to match, so one search serves both keys. Both ids are plain ints that
// the compiler cannot tell apart: if area 3 has name id 12, Find(12) looks for area 12 and only
// Find_NameId(12) leads to area 3.
struct MasterAreaInfo : MasterPlainList<AreaInfo> {
    Ref<AreaInfo> Find(int iAreaId) const { return FindBy(&AreaInfo::iAreaId, iAreaId); }
    Ref<AreaInfo> Find_NameId(int iAreaNameId) const { return FindBy(&AreaInfo::iAreaNameId, iAreaNameId); }
};

// What the gate list shows for an area.
struct AreaDetail {
    int iAreaID = 0;
    int iLevel = 0;
    List<int> iItemIDList;
    List<int> iEnemyIDList;
    FIELDS(iAreaID, iLevel, iItemIDList, iEnemyIDList)
};

// The key is the same area number as AreaInfo::iAreaId, although the member is spelled iAreaID
// here.
struct MasterAreaDetail : MasterPlainList<AreaDetail> {
    Ref<AreaDetail> Find(int iAreaId) const { return FindBy(&AreaDetail::iAreaID, iAreaId); }
};

// Describes one stage of an area. An iDungeonID above 0 makes it a dungeon floor, with
// iDungeonFloor as its number; 0 or less means a map outside the dungeons.
struct MapInfo {
    int iAreaID = 0;
    int iStageID = 0;
    int iDungeonID = 0;
    int iDungeonFloor = 0;
    bool bParts = false;  // the floor is generated from parts
    Text strFloorName;
    FIELDS(iAreaID, iStageID, iDungeonID, iDungeonFloor, bParts, strFloorName)

    bool IsDungeon() const { return iDungeonID > 0; }
    // bParts counts only on a dungeon floor: iDungeonID 5 with bParts set gives true, iDungeonID 0
    // with bParts set gives false.
    bool IsPartsDungeon() const { return IsDungeon() && bParts; }
};

// The overloads of Find differ in argument count: area and stage together give a single row, the
// area alone gives a group. Both arguments are ints, so a swapped pair still compiles.
struct MasterMapInfo : MasterPlainList<MapInfo> {
    Ref<MapInfo> Find(int iAreaId, int iStageID) const;
    Rows<MapInfo> Find(int iAreaId) const;
    Rows<MapInfo> FindDungeon(int iDungeonId) const;
};

// Text shared by areas, towns and dungeons: AreaInfo, TownInfo and DungeonInfo each carry an
// iAreaNameId that refers here, so renumbering a row affects all three tables.
struct FieldName {
    int iAreaNameId = 0;
    Text strAreaName = "";
    Text strAreaNameSub = "";
    FIELDS(iAreaNameId, strAreaName, strAreaNameSub)

    // Null for the name of a town or a dungeon.
    Ref<AreaInfo> GetAreaInfo() const;
    AreaNameText::eUIKind GetUIKind() const;
    bool IsVisit() const;
};

struct MasterFieldName : MasterPlainList<FieldName> {
    Ref<FieldName> Find(int iAreaNameId) const { return FindBy(&FieldName::iAreaNameId, iAreaNameId); }
};

struct MapFacility {
    int iUiId = 0;
    int iNameId = 0;
    int iUnlockArea = 0;
    FIELDS(iUiId, iNameId, iUnlockArea)

    bool IsUnlock() const;
};

// Adds no lookup of its own; callers work with what the plain list offers.
struct MasterMapFacility : MasterPlainList<MapFacility> {};

struct GateInfo {
    int iUnlockGateId = 0;
    // Where it leads.
    int iArea = 0;
    int iStage = 0;
    int iSpawnNo = 0;
    // Its place on the gate map.
    int iUIArea = 0;
    int iUINo = 0;
    bool bDummy = false;  // not a destination
    Text strName = "";
    Text strDialogName = "";
    bool bDungeon = false;
    bool bDebug = false;  // no lookup gives it
    FIELDS(iUnlockGateId, iArea, iStage, iSpawnNo, iUIArea, iUINo, bDummy, strName, strDialogName, bDungeon, bDebug)
};

// The two Find overloads expect different ids: two arguments are an area and a number on the map,
// a single one is a portal id. An area id passed alone compiles but searches by the wrong key;
// FindArea is the lookup by area, and it returns a group.
struct MasterGateInfo : MasterPlainList<GateInfo> {
    Ref<GateInfo> Find(int iAreaId, int iUINo) const;
    Ref<GateInfo> Find(int iPortalId) const;
    Rows<GateInfo> FindArea(int iAreaId, bool bListOnly) const;
};

// The floors themselves are not listed here: MapInfo rows refer to the dungeon by iDungeonID and
// give their floor in iDungeonFloor.
struct DungeonInfo {
    int iDungeonId = 0;
    int iAreaNameId = 0;
    int iAreaId = 0;
    int iMaxFloor = 0;
    int iReturnArea = 0;
    int iReturnStage = 0;
    int iReturnSpawn = 0;
    Text strBattleBG = "";
    eMusicID eMusic = eMusicID::None;
    bool bEnableFilter = true;
    // Index 0 belongs to floor 1. With the entries 7 and 9, GetFlow(1) gives 7, GetFlow(2) gives
    // 9, and GetFlow(3) reads index 2, past the end, and gives 0. GetFlow subtracts 1LL so that
    // the index is worked out in 64 bits and no int can overflow.
    List<int> iFlowIdList = List<int>::Empty();
    // Played with the chance fRandomSEPer every fRandomSECheckSec seconds.
    eSoundID eRandomSE = eSoundID::None;
    float fRandomSECheckSec = 0;
    float fRandomSEPer = 0;
    List<Vec4> a11FSunlight;
    List<Vec4> a21FSunlight;
    FIELDS(iDungeonId, iAreaNameId, iAreaId, iMaxFloor, iReturnArea, iReturnStage, iReturnSpawn, strBattleBG, eMusic,
           bEnableFilter, iFlowIdList, eRandomSE, fRandomSECheckSec, fRandomSEPer, a11FSunlight, a21FSunlight)

    Ref<FieldName> GetFieldName() const;
    bool IsFieldDungeon() const;
    bool IsParts() const;
    // Floors count from 1; 0 for a floor without a flow.
    int GetFlow(int iFloor) const { return iFlowIdList.At(iFloor - 1LL); }
    std::string GetMusicAssetName() const;
};

struct MasterDungeonInfo : MasterPlainList<DungeonInfo> {
    Ref<DungeonInfo> Find(int iDungeonId) const { return FindBy(&DungeonInfo::iDungeonId, iDungeonId); }
};

// Has fields for both kinds of destination, a spawn point in an area's stage and a town; a blank
// record starts as Field, the zero value of eExit.
struct TownExit {
    int iTownId = 0;
    eTownExit eExit{};
    int iExitArea = 0;
    int iExitStage = 0;
    int iExitSpawn = 0;
    int iExitTown = 0;
    FIELDS(iTownId, eExit, iExitArea, iExitStage, iExitSpawn, iExitTown)
};

struct TownInfo {
    int iTownId = 0;
    int iAreaNameId = 0;
    int iAreaId = 0;
    // A blank town already has day and night music, whereas AreaInfo starts both at None.
    eMusicID eMusic_Day = eMusicID::Town_Village;
    eMusicID eMusic_Night = eMusicID::Town_Sleepless;
    // The exits are held inside the town's own record, so they are reached through the town.
    Rows<TownExit> clsExitList = Rows<TownExit>::Empty();
    FIELDS(iTownId, iAreaNameId, iAreaId, eMusic_Day, eMusic_Night, clsExitList)

    Ref<FieldName> GetAreaName() const;
    List<std::string> GetMusicAssetNameList() const;
};

struct MasterTownInfo : MasterPlainList<TownInfo> {
    Ref<TownInfo> Find(int iTownId) const { return FindBy(&TownInfo::iTownId, iTownId); }
};

// An item that can be used on the field.
struct FieldItem {
    int iItemId = 0;
    // The zero value is None for both enums, so a blank record has neither a use nor a range.
    eFieldItemUse eUse{};
    eFieldItemRange eRange{};
    List<EAbnormalState> eStateList = List<EAbnormalState>::Empty();  // what it cures
    bool bOthers = false;                                             // usable on other players
    FIELDS(iItemId, eUse, eRange, eStateList, bOthers)
};

// The lookup goes by use and returns a group, since several items can share one use.
struct MasterFieldItem : MasterPlainList<FieldItem> {
    Rows<FieldItem> FindList(eFieldItemUse eUse) const;
};

// The way that the fairy points through a maze while one of the quests is on.
struct FairyRoute {
    struct Move {
        int iCollId = 0;
        Vec3 v3Move{0};
        FIELDS(iCollId, v3Move)
    };

    int iId = 0;
    List<int> iQuestDFList = List<int>::Empty();
    Rows<Move> clsMoveList = Rows<Move>::Empty();
    FIELDS(iId, iQuestDFList, clsMoveList)
};

// Finds a route by its own id only; matching a quest against iQuestDFList is left to the caller.
struct MasterFairyRoute : MasterPlainList<FairyRoute> {
    Ref<FairyRoute> Find(int iId) const { return FindBy(&FairyRoute::iId, iId); }
};
