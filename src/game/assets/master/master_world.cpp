/*
 * Links the place tables to one another and checks places against the player's progress. Areas,
 * dungeons and towns point to their name through iAreaNameId, and a name leads back to its area by
 * the same id. Visits and unlocks are asked of GameStateManager and music names of Sound_Manager,
 * and the code allows for either being absent. The MasterData tables are used without such a
 * check, so they must be loaded first.
 */
#include "game/assets/master/master_world.h"

#include "game/audiofx/sound_manager.h"
#include "game/core/state/game_state_manager.h"

namespace {

// The area around the academy needs no visit to be known.
constexpr int kHomeAreaId = 2;

std::string MusicAssetName(eMusicID id) {
    const Handle<Sound_Manager> sound = Sound_Manager::GetInst();
    return sound ? sound->GetMusicAssetName(id) : "";
}

// Day comes first, then night unless it has the same id, then the others whose names are not
// listed yet: day a, night b and others b, c give a, b, c. Blank names, which an absent sound
// manager also gives, are dropped at the end.
List<std::string> MusicAssetNames(eMusicID day, eMusicID night, const List<eMusicID>& others = {}) {
    auto names = List<std::string>::Empty();
    names.Add(MusicAssetName(day));
    if (night != day) names.Add(MusicAssetName(night));
    for (const std::string& name : others.Map(MusicAssetName))
        if (!names.Contains(name)) names.Add(name);
    names.RemoveAll([](const std::string& name) { return name.empty(); });
    return names;
}

// The first map row speaks for the whole dungeon; callers must allow for null.
Ref<MapInfo> FirstMapOf(int dungeonId) {
    return MasterData::MapInfo->FindDungeon(dungeonId).At(0);
}

}  // namespace

Ref<FieldName> AreaInfo::GetAreaName() const {
    return MasterData::FieldName->Find(iAreaNameId);
}

bool AreaInfo::IsVisit() const {
    if (iAreaId == kHomeAreaId) return true;
    const Handle<GameStateManager> state = GameStateManager::Instance();
    // The flag index is one byte, so area ids must fit in 0 to 255. Without a state manager only
    // the home area counts as visited.
    return state && state->GetFlag(EFlag::eVISIT_AREA, static_cast<uint8_t>(iAreaId));
}

List<std::string> AreaInfo::GetMusicAssetNameList() const {
    return MusicAssetNames(eMusic_Day, eMusic_Night, eOtherMusicList);
}

Ref<MapInfo> MasterMapInfo::Find(int iAreaId, int iStageID) const {
    return List.Find([&](const Ref<MapInfo>& map) { return map->iAreaID == iAreaId && map->iStageID == iStageID; });
}

Rows<MapInfo> MasterMapInfo::Find(int iAreaId) const {
    return List.FindAll([&](const Ref<MapInfo>& map) { return map->iAreaID == iAreaId; });
}

Rows<MapInfo> MasterMapInfo::FindDungeon(int iDungeonId) const {
    return List.FindAll([&](const Ref<MapInfo>& map) { return map->iDungeonID == iDungeonId; });
}

Ref<AreaInfo> FieldName::GetAreaInfo() const {
    return MasterData::AreaInfo->Find_NameId(iAreaNameId);
}

AreaNameText::eUIKind FieldName::GetUIKind() const {
    return GetAreaInfo() ? AreaNameText::eUIKind::Large : AreaNameText::eUIKind::Small;
}

bool FieldName::IsVisit() const {
    const Ref<AreaInfo> area = GetAreaInfo();
    // A name that belongs to no area has no visit flag to ask for, so it counts as visited.
    return !area || area->IsVisit();
}

bool MapFacility::IsUnlock() const {
    const Handle<GameStateManager> state = GameStateManager::Instance();
    // Without a state manager the facility counts as unlocked, whereas AreaInfo::IsVisit then
    // gives false for all but the home area.
    return !state || state->IsUnlockArea(iUnlockArea);
}

Ref<GateInfo> MasterGateInfo::Find(int iAreaId, int iUINo) const {
    // The area is matched against iUIArea, not the iArea that FindArea uses, and dummy gates can
    // be found too.
    return List.Find(
        [&](const Ref<GateInfo>& gate) { return gate->iUIArea == iAreaId && gate->iUINo == iUINo && !gate->bDebug; });
}

Ref<GateInfo> MasterGateInfo::Find(int iPortalId) const {
    return List.Find(
        [&](const Ref<GateInfo>& gate) { return gate->iUnlockGateId == iPortalId && !gate->bDummy && !gate->bDebug; });
}

Rows<GateInfo> MasterGateInfo::FindArea(int iAreaId, bool bListOnly) const {
    return List.FindAll([&](const Ref<GateInfo>& gate) {
        // Debug gates are always left out, dummy gates only when bListOnly is set.
        return gate->iArea == iAreaId && !gate->bDebug && !(bListOnly && gate->bDummy);
    });
}

Ref<FieldName> DungeonInfo::GetFieldName() const {
    return MasterData::FieldName->Find(iAreaNameId);
}

bool DungeonInfo::IsFieldDungeon() const {
    const Ref<MapInfo> map = FirstMapOf(iDungeonId);
    return map && map->IsDungeon();
}

bool DungeonInfo::IsParts() const {
    const Ref<MapInfo> map = FirstMapOf(iDungeonId);
    return map && map->IsPartsDungeon();
}

std::string DungeonInfo::GetMusicAssetName() const {
    return MusicAssetName(eMusic);
}

Ref<FieldName> TownInfo::GetAreaName() const {
    return MasterData::FieldName->Find(iAreaNameId);
}

List<std::string> TownInfo::GetMusicAssetNameList() const {
    return MusicAssetNames(eMusic_Day, eMusic_Night);
}

Rows<FieldItem> MasterFieldItem::FindList(eFieldItemUse eUse) const {
    return List.FindAll([&](const Ref<FieldItem>& item) { return item->eUse == eUse; });
}
