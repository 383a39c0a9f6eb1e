/*
 * Packs a synthesis record with its nested slot and result records into one map, and takes such a
 * map in again. Incoming data is split into the record's own fields and the two nested lists,
 * checked, and then stored piece by piece. Whether a slot or the synthesis counts as enabled is
 * not stored but worked out on each query from the flags and the player's presence in the room.
 */
#include "game/multiplayer/fieldsync/multi_play_alchemy_data.h"

#include <algorithm>
#include <vector>

#include "engine/base/json.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/multiplayer/room/vorn_util.h"

namespace {

constexpr const char* kMaterials = "MT";
constexpr const char* kResults = "RT";

// The entries of a nested map, read and checked; nothing is stored here.
std::vector<std::pair<int, ValueMap>> Entries(const ValueMap& obj, const char* name, int maxKey) {
    std::vector<std::pair<int, ValueMap>> entries;
    const Value* list = obj.Find(name);
    // An update may leave a list out; the records already held then stay untouched.
    if (!list) return entries;
    for (const auto& [key, json] : VORN::VornConvrter::ToDictionary(*list)) {
        // Keys run from 0 to maxKey - 1, so 63 is the last for the slots; this also bounds how
        // many records a peer can create.
        if (key < 0 || key >= maxKey) throw VORN::ConvertError(std::string(name) + ": a key out of range");
        const std::optional<Value> parsed = Json::Parse(json);
        if (!parsed || parsed->GetKind() != Value::Kind::Map)
            throw VORN::ConvertError(std::string(name) + ": no record");
        std::string why;
        if (!VORN::VornUtil::IsSaneRecord(parsed->AsMap(), &why))
            throw VORN::ConvertError(std::string(name) + ": " + why);
        entries.emplace_back(key, parsed->AsMap());
    }
    return entries;
}

bool Present(const Ref<MultiPlay_CharaData>& chara) {
    // A player on the way out counts as gone already, which disables that player's slots and
    // synthesis before the record itself disappears.
    return chara && !chara->IsLeaving();
}

}  // namespace

Ref<MultiPlay_CharaData> MultiPlay_AlchemyMaterialData::CharaData() const {
    return PhotonView_MultiPlay::GetCharaDataFromID(CharaID());
}

bool MultiPlay_AlchemyMaterialData::IsEnabled() const {
    return !IsCancel() && Present(CharaData());
}

Ref<MultiPlay_CharaData> MultiPlay_AlchemyData::CharaData() const {
    return PhotonView_MultiPlay::GetCharaDataFromID(CharaID());
}

bool MultiPlay_AlchemyData::IsEnabled() const {
    return !IsResult() && !IsCancel() && Present(CharaData());
}

Ref<MultiPlay_AlchemyMaterialData> MultiPlay_AlchemyData::GetAlchemyMaterialDataFromIndex(int index) const {
    // The key is not the slot's index, and several records may share an index: if keys 3 and 7
    // both hold index 2 and 3 is cancelled, 7 is returned.
    for (const auto& [key, material] : MaterialList)
        if (material && material->IsEnabled() && material->Index() == index) return material;
    return nullptr;
}

Ref<MultiPlay_AlchemyResultData> MultiPlay_AlchemyData::Result() const {
    const Ref<MultiPlay_AlchemyResultData>* result = ResultList.Find(kResultKey);
    return result ? *result : nullptr;
}

ValueMap MultiPlay_AlchemyData::ToDictionary(bool isUpdate) {
    ValueMap result = PhotonView_SyncData::ToDictionary(isUpdate);
    result[kMaterials] = Value(ExportRecords(MaterialList, isUpdate));
    result[kResults] = Value(ExportRecords(ResultList, isUpdate));
    return result;
}

void MultiPlay_AlchemyData::UpdateFromDictionary(const ValueMap& obj) {
    // The nested lists are kept out of the fields that the base class checks and stores.
    ValueMap own = ValueMap::Empty();
    for (const auto& [key, value] : obj)
        if (key != kMaterials && key != kResults) own[key] = value;
    CheckDictionary(own);
    const auto materials = Entries(obj, kMaterials, kMaxMaterialKeys);
    const auto results = Entries(obj, kResults, kMaxResultKeys);
    // Only slots already held have values to be checked against; a new key gets its record further
    // down, once storing has begun.
    for (const auto& [key, values] : materials)
        if (const Ref<MultiPlay_AlchemyMaterialData>* material = MaterialList.Find(key); material && *material)
            (*material)->CheckDictionary(values);
    PhotonView_SyncData::UpdateFromDictionary(own);
    for (const auto& [key, values] : materials) {
        Ref<MultiPlay_AlchemyMaterialData>& material = MaterialList[key];
        if (!material) material = MakeRef<MultiPlay_AlchemyMaterialData>();
        material->UpdateFromDictionary(values);
    }
    for (const auto& [key, values] : results) {
        Ref<MultiPlay_AlchemyResultData>& record = ResultList[key];
        if (!record) record = MakeRef<MultiPlay_AlchemyResultData>();
        record->UpdateFromDictionary(values);
    }
}

bool MultiPlay_AlchemyData::IsUpdateSyncData() const {
    if (PhotonView_SyncData::GetUpdateCount() > 0) return true;
    return std::ranges::any_of(MaterialList.Values(), [](const auto& m) { return m && m->IsUpdateSyncData(); });
}

void MultiPlay_AlchemyData::ClearUpdateSyncData() {
    PhotonView_SyncData::ClearUpdateSyncData();
    // Each nested record keeps its own change marks. If a slot's marks stayed, IsUpdateSyncData
    // would go on reporting a change.
    for (const auto& [key, material] : MaterialList)
        if (material) material->ClearUpdateSyncData();
    for (const auto& [key, result] : ResultList)
        if (result) result->ClearUpdateSyncData();
}
