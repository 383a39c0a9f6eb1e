/*
 * Keeps a shared quest's values in the synced map and its contributors in a list beside it, and
 * joins the two for sending. Both constructors run Init, load the values and then look up the
 * detail by DF; as that lookup gives null, IsEnabled is false and the texts are empty.
 * ToDictionary adds the contributors under one extra key, and UpdateFromDictionary splits them off
 * again.
 */
#include "game/multiplayer/fieldsync/multi_play_quest_data.h"

#include <algorithm>

#include "engine/base/list.h"
#include "game/multiplayer/room/vorn_util.h"
#include "game/net/schema/quest.h"

namespace {

constexpr const char* kContributors = "CL";

}  // namespace

MultiPlay_QuestData::MultiPlay_QuestData(const ValueMap& obj) {
    Init();
    UpdateFromDictionary(obj);
    UpdateQuestDetail();
}

MultiPlay_QuestData::MultiPlay_QuestData(int df) {
    Init();
    SetDF(df);
    UpdateQuestDetail();
}

void MultiPlay_QuestData::Init() {
    CharaList = {};
}

Ref<QuestDetail> MultiPlay_QuestData::GetQuestDetailFromDF(int) {
    return nullptr;
}

void MultiPlay_QuestData::UpdateQuestDetail() {
    QuestDetail = GetQuestDetailFromDF(DF());
}

void MultiPlay_QuestData::Discard() {
    SetOwnerCharaID(0);
    SetProgressCount(0);
    SetElapsedTime(0);
    SetIsAchievement(false);
    CharaList.Clear();
}

bool MultiPlay_QuestData::IsEnabled() const {
    return QuestDetail && !IsAchievement();
}

Text MultiPlay_QuestData::Name() const {
    return QuestDetail ? QuestDetail->NAME : Text("");
}

Text MultiPlay_QuestData::Detail() const {
    return QuestDetail ? QuestDetail->DESC : Text("");
}

List<Ref<QuestConditions>> MultiPlay_QuestData::QuestDetailConditions() const {
    return {};
}

ValueMap MultiPlay_QuestData::ToDictionary(bool isUpdate) {
    ValueMap result = PhotonView_SyncData::ToDictionary(isUpdate);
    result[kContributors] = Value(ExportRecords(CharaList, isUpdate));
    return result;
}

void MultiPlay_QuestData::UpdateFromDictionary(const ValueMap& obj) {
    // The contributor map is held back because it belongs to the records in CharaList, not to this
    // record's own values.
    ValueMap own = ValueMap::Empty();
    for (const auto& [key, value] : obj)
        if (key != kContributors) own[key] = value;
    // Throws for a contributor map that does not fit, before anything is stored.
    const Value* list = obj.Find(kContributors);
    const OrderedMap<int, std::string> contributors =
        list ? VORN::VornConvrter::ToDictionary(*list) : OrderedMap<int, std::string>{};
    PhotonView_SyncData::UpdateFromDictionary(own);
    // A known contributor is updated in place, so references to it stay valid; one that the map
    // does not name is kept.
    for (const auto& [key, json] : contributors) {
        Ref<MultiPlay_QuestCharaData>& chara = CharaList[key];
        if (!chara)
            chara = MakeRef<MultiPlay_QuestCharaData>(json);
        else
            chara->UpdateFromJson(json);
    }
}

bool MultiPlay_QuestData::IsUpdateSyncData() const {
    // A change in a contributor alone must count too, since contributors travel inside the quest's
    // dictionary.
    if (PhotonView_SyncData::GetUpdateCount() > 0) return true;
    return std::ranges::any_of(CharaList.Values(), [](const auto& c) { return c && c->IsUpdateSyncData(); });
}
