// The room's co-op syntheses, one for each host at most. The host registers its synthesis with the others; a member
// claims a slot through the server, so that every client sees the claims in one order and the first claim of a slot
// wins; each client then sends what it wrote of a synthesis, and takes from a peer only what that peer may write: the
// host its synthesis's flags and result, a member the slots it claimed. A player who joins later gets the synthesis
// whole from its host, once its join is served: the host has met every claim before that point of the order, and what
// comes for the synthesis before its copy does waits for it.
#include <algorithm>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/rooms/room_client.h"
#include "game/alchemy/alter_keyword_define.h"
#include "game/multiplayer/fieldsync/multi_play_alchemy_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/multiplayer/room/room_call_records.h"
#include "game/multiplayer/room/room_calls.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/multiplayer/room/vorn_util.h"

namespace {

using namespace VORN;
namespace Store = SyncData_MultiPlay;

constexpr const char* kMaterials = "MT";
constexpr const char* kResults = "RT";

using RoomCalls::Send;
using RoomCalls::Unpack;

bool Drop(std::string_view call, int sender, std::string_view why) {
    Log::Warning("{} from {}: {}, dropped", call, sender, why);
    return false;
}

Ref<MultiPlay_AlchemyData> Find(int host) {
    const Ref<MultiPlay_AlchemyData>* found = Store::m_alchemyList.Find(host);
    return found ? *found : nullptr;
}

// Only the entries of a slot map that `sender` claimed.
ValueMap OwnSlots(const MultiPlay_AlchemyData& record, const Value& slots, int sender) {
    ValueMap kept = ValueMap::Empty();
    for (const auto& [key, json] : VornConvrter::ToDictionary(slots)) {
        const Ref<MultiPlay_AlchemyMaterialData>* material = record.MaterialList.Find(key);
        if (material && *material && (*material)->CharaID() == sender) kept[std::to_string(key)] = Value(json);
    }
    return kept;
}

// Claims met before the own join was served are in the host's copy already; later ones are not.
bool OwnJoinServed() {
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    return own && own->IsJoinServed;
}

// A host's copy follows a join within moments; what waits longer was meant for a synthesis that is gone.
constexpr float kMostWait = 5.0f;

void Wait(std::string_view method, const Bytes& payload, int sender, int host) {
    const float now = Time::Unscaled();
    std::erase_if(Store::m_alchemyWaiting, [now](const auto& waiting) { return now - waiting.since > kMostWait; });
    if (static_cast<int>(Store::m_alchemyWaiting.size()) >= Store::kMaxQueued)
        Store::m_alchemyWaiting.erase(Store::m_alchemyWaiting.begin());
    Store::m_alchemyWaiting.push_back({std::string(method), payload, sender, host, now});
}

bool HoldsASlot(const MultiPlay_AlchemyData& record, int chara) {
    for (const auto& [key, material] : record.MaterialList)
        if (material && material->IsEnabled() && material->CharaID() == chara) return true;
    return false;
}

bool HasContent(const ValueMap& dict) {
    for (const auto& [key, value] : dict) {
        if (key != kMaterials && key != kResults) return true;
        if (value.GetKind() == Value::Kind::Map && value.AsMap().Count() > 0) return true;
    }
    return false;
}

}  // namespace

OrderedMap<int, Ref<MultiPlay_AlchemyData>>& PhotonView_MultiPlay::AlchemyList() {
    return Store::m_alchemyList;
}

Ref<MultiPlay_AlchemyData> PhotonView_MultiPlay::GetAlchemyDataFromCharaID(int charaID) {
    return Find(charaID);
}

void PhotonView_MultiPlay::StartAlchemy(int charaID, int keyword1, int keyword2, int keyword3) {
    if (charaID != PlayerID() || !AlterKeywordDefine::IsValid(keyword1, keyword2, keyword3)) {
        Log::Warning("a co-op synthesis of {} with keywords {} {} {} is not started", charaID, keyword1, keyword2,
                     keyword3);
        return;
    }
    // A new synthesis takes the place of the host's earlier one.
    const Ref<MultiPlay_AlchemyData> record = MakeRef<MultiPlay_AlchemyData>(charaID);
    record->SetKeywords(keyword1, keyword2, keyword3);
    Store::m_alchemyList[charaID] = record;
    Send_AlchemyData(charaID, record->ToDictionary(false), true);
    record->ClearUpdateSyncData();
}

void PhotonView_MultiPlay::StartAlchemyMaterialSelect(int ownerID, int index, int charaID) {
    Send_AlchemyMaterialSelectStart(ownerID, index, charaID);
}

void PhotonView_MultiPlay::Send_AlchemyMaterialSelectStart(int key, int index, int charaID) {
    Send("Receive_AlchemyMaterialSelectStart", RoomTarget::AllViaServer,
         RpcAlchemyMaterialSelectStart{.key = key, .index = index, .charaID = charaID});
}

void PhotonView_MultiPlay::Send_AlchemyData(int key, const ValueMap& obj, bool bNew, int targetActor) {
    const std::string_view method = bNew ? "Receive_AlchemyData" : "Receive_AlchemyData_Update";
    const RpcAlchemyData record{.key = key, .obj = obj};
    if (targetActor > 0)
        RPC(method, RoomTarget::Player, VornUtil::GetMsgPack(record), targetActor);
    else
        Send(method, RoomTarget::Others, record);
}

void PhotonView_MultiPlay::ServeAlchemyData(int actor) {
    const int own = PlayerID();
    if (actor == own) return;
    if (const Ref<MultiPlay_AlchemyData> record = Find(own); record && record->IsEnabled())
        Send_AlchemyData(own, record->ToDictionary(false), true, actor);
}

// A host's synthesis as a whole: new, with no slot claimed yet, or as the host holds it when another player joins. The
// host heard every claim in the server's order, so its slots are taken as they are.
void PhotonView_MultiPlay::Receive_AlchemyData(Bytes payload, int sender) {
    constexpr std::string_view kCall = "Receive_AlchemyData";
    const Ref<RpcAlchemyData> call = Unpack<RpcAlchemyData>(payload);
    if (!call || call->obj.IsNull()) return;
    if (call->key != sender) return (void)Drop(kCall, sender, "not its own synthesis");
    std::string why;
    if (!VornUtil::IsSaneRecord(call->obj, &why)) return (void)Drop(kCall, sender, why);
    const Ref<MultiPlay_AlchemyData> record = MakeRef<MultiPlay_AlchemyData>();
    try {
        record->UpdateFromDictionary(call->obj);
    } catch (const ConvertError& error) {
        return (void)Drop(kCall, sender, error.what());
    }
    if (record->CharaID() != sender) return (void)Drop(kCall, sender, "names another host");
    if (!AlterKeywordDefine::IsValid(record->Keyword01(), record->Keyword02(), record->Keyword03()))
        return (void)Drop(kCall, sender, "keywords outside the lists");
    if (!Find(sender) && Store::m_alchemyList.Count() >= Store::kMaxRecordsPerKind)
        return (void)Drop(kCall, sender, "the table is full");
    record->ClearUpdateSyncData();
    Store::m_alchemyList[sender] = record;

    std::vector<Store::AlchemyCall> waited;
    const float now = Time::Unscaled();
    std::erase_if(Store::m_alchemyWaiting, [&](Store::AlchemyCall& waiting) {
        if (waiting.host != sender) return false;
        if (now - waiting.since <= kMostWait) waited.push_back(std::move(waiting));
        return true;
    });
    for (Store::AlchemyCall& waiting : waited) {
        if (waiting.method == "Receive_AlchemyData_Update")
            Receive_AlchemyData_Update(std::move(waiting.payload), waiting.sender);
        else
            Receive_AlchemyMaterialSelectStart(std::move(waiting.payload), waiting.sender);
    }
}

void PhotonView_MultiPlay::Receive_AlchemyData_Update(Bytes payload, int sender) {
    constexpr std::string_view kCall = "Receive_AlchemyData_Update";
    const Ref<RpcAlchemyData> call = Unpack<RpcAlchemyData>(payload);
    if (!call || call->obj.IsNull()) return;
    const Ref<MultiPlay_AlchemyData> record = Find(call->key);
    if (!record) return Wait(kCall, payload, sender, call->key);
    std::string why;
    if (!VornUtil::IsSaneRecord(call->obj, &why)) return (void)Drop(kCall, sender, why);
    const bool host = call->key == sender;
    ValueMap taken = ValueMap::Empty();
    for (const auto& [key, value] : call->obj) {
        if (key == kMaterials) {
            taken[key] = Value(OwnSlots(*record, value, sender));
        } else if (key == kResults) {
            if (host) taken[key] = value;
        } else if (host && key != "ID" && key != "K1" && key != "K2" && key != "K3") {
            // The host and the keywords stay what the synthesis began with.
            taken[key] = value;
        }
    }
    try {
        record->UpdateFromDictionary(taken);
    } catch (const ConvertError& error) {
        return (void)Drop(kCall, sender, error.what());
    }
}

// Every client meets the claims in one order, so every client gives a slot to the same first claimant, under the
// same key.
void PhotonView_MultiPlay::Receive_AlchemyMaterialSelectStart(Bytes payload, int sender) {
    constexpr std::string_view kCall = "Receive_AlchemyMaterialSelectStart";
    const Ref<RpcAlchemyMaterialSelectStart> call = Unpack<RpcAlchemyMaterialSelectStart>(payload);
    if (!call) return;
    if (call->charaID != sender) return (void)Drop(kCall, sender, "claims for another player");
    if (call->index < 0 || call->index >= MultiPlay_AlchemyData::kSlotCount)
        return (void)Drop(kCall, sender, "no such slot");
    const Ref<MultiPlay_AlchemyData> record = Find(call->key);
    if (!record && OwnJoinServed() && call->key != PlayerID()) return Wait(kCall, payload, sender, call->key);
    if (!record || !record->IsEnabled() || record->GetAlchemyMaterialDataFromIndex(call->index)) return;
    // A member puts one material into a synthesis: a second slot is its only once it has given up the first.
    if (HoldsASlot(*record, sender)) return (void)Drop(kCall, sender, "holds a slot of that synthesis already");
    const int key = record->MaterialList.Count();
    if (key >= MultiPlay_AlchemyData::kMaxMaterialKeys) return (void)Drop(kCall, sender, "too many claims");
    const Ref<MultiPlay_AlchemyMaterialData> material = MakeRef<MultiPlay_AlchemyMaterialData>(call->index, sender);
    material->ClearUpdateSyncData();
    record->MaterialList[key] = material;
}

// A synthesis goes with its host, and a slot with the member who claimed it: given up for good, so that neither the
// copy a joiner gets nor a later player of the same number holds it.
void PhotonView_MultiPlay::UpdateAlchemy() {
    std::vector<int> gone;
    for (const auto& [host, record] : Store::m_alchemyList) {
        if (!record || !GetCharaDataFromID(host)) {
            gone.push_back(host);
            continue;
        }
        for (const auto& [key, material] : record->MaterialList) {
            if (!material || material->IsCancel() || GetCharaDataFromID(material->CharaID())) continue;
            material->SetIsCancel(true);
            material->ClearUpdateSyncData();  // every client gives it up alike, and the member's own word is gone
        }
    }
    for (const int host : gone) Store::m_alchemyList.Remove(host);
}

void PhotonView_MultiPlay::SyncAlchemyData() {
    for (const auto& [host, record] : Store::m_alchemyList) {
        if (!record || !record->IsUpdateSyncData()) continue;
        const ValueMap dict = record->ToDictionary(true);
        record->ClearUpdateSyncData();
        if (HasContent(dict)) Send_AlchemyData(host, dict, false);
    }
}
