// The room calls of battles on the room object: records whole and as deltas, turn reports, tactics, reservations,
// item uses, start skills, zones and the removal of escaped guests, with the lookups that find a battle.
#include "game/battle/engine/battle_room_calls.h"

#include "game/battle/engine/battle_turn_builder.h"
#include "game/battle/engine/game_battle_area_multi_play.h"
#include "game/battle/presentation/game_ui_ba_manager.h"
#include "game/battle/presentation/hud/battle_continue.h"
#include "game/battle/presentation/hud/battle_item_manager.h"
#include "game/battle/presentation/hud/battle_skill_gauge_manager.h"
#include "game/battle/presentation/hud/battle_turn_icon_manager.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <glm/geometric.hpp>

#include "engine/audio/audio_source.h"
#include "engine/base/format.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/message_pack.h"
#include "engine/base/random.h"
#include "engine/base/time.h"
#include "engine/rooms/room_client.h"
#include "engine/widgets/label.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_state.h"
#include "game/audiofx/sound_manager.h"
#include "game/audiofx/sound_one_shot.h"
#include "game/audiofx/system_effect_manager.h"
#include "game/battle/engine/records/multi_play_battle_chara_data.h"
#include "game/battle/engine/records/multi_play_battle_data.h"
#include "game/battle/engine/records/multi_play_battle_member_data.h"
#include "game/core/util/game_define.h"
#include "game/field/game_field_manager.h"
#include "game/messages/battle/battle_start.h"
#include "game/multiplayer/fieldsync/game_chara_ma_multi_play.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_member_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/multiplayer/room/vorn_util.h"
#include "game/net/api/network_manager.h"
#include "game/scripts/adv_manager.h"

namespace {

constexpr int kSmokeLayer = 13;
// The fight is heard from as far as this, louder as the player comes nearer.
constexpr float kFightHeardWithin = 10;

// A payload that does not decode is dropped with a note, like a call about nothing.
template <class T>
std::optional<T> Unpack(const Bytes& payload, std::string_view call) {
    try {
        return MessagePack::Decode<T>(payload);
    } catch (const std::exception& error) {
        Log::Warning("{} dropped: {}", call, error.what());
        return std::nullopt;
    }
}

// A battle record from a peer: a new one while the table has room, and one that does not fit leaves the stored one
// as it was.
void TakeBattleData(const RpcBattleData& call, int sender, std::string_view name, bool isNew) {
    try {
        if (const Ref<MultiPlay_BattleData> battle = isNew ? nullptr : PhotonView_MultiPlay::GetBattleData(call.key)) {
            battle->UpdateFromDictionary(call.obj);
            return;
        }
        if (!SyncData_MultiPlay::m_battleList.Contains(call.key) &&
            SyncData_MultiPlay::m_battleList.Count() >= SyncData_MultiPlay::kMaxRecordsPerKind)
            return (void)Log::Warning("{} from {} dropped: the table is full", name, sender);
        SyncData_MultiPlay::m_battleList[call.key] = MakeRef<MultiPlay_BattleData>(call.obj);
    } catch (const VORN::ConvertError& error) {
        Log::Warning("{} from {} dropped: {}", name, sender, error.what());
    }
}

template <class T>
void Send(std::string_view method, RoomTarget target, const T& record, int actor = 0) {
    PhotonView_MultiPlay::RPC(method, target, MessagePack::Encode(record), actor);
}

// The turns of every battle are drawn from the battle's own seed, so the master's seed adds nothing.
BattleTurnBuilder& Builder() {
    static BattleTurnBuilder builder(0);
    return builder;
}

bool HoldsParticipant(const MultiPlay_BattleData& battle, int charaID) {
    return static_cast<bool>(battle.GetBattleCharaDataFromID(charaID));
}

// --- What a peer may write into a battle record

constexpr int kMostBattleKeys = 1024;
constexpr int kMostNestedRecords = 64;
constexpr int kMostNestedKeys = 256;
constexpr size_t kMostKeyLength = 24;
constexpr size_t kMostText = 60 * 1024;

bool IsSaneScalar(const Value& value) {
    switch (value.GetKind()) {
        case Value::Kind::Float:
        case Value::Kind::Double: return std::isfinite(*value.ToDouble());
        case Value::Kind::String: return std::string(value.AsText()).size() <= kMostText;
        case Value::Kind::List:
        case Value::Kind::Map: return false;
        default: return true;
    }
}

// A nested record travels as the JSON text of a map of short keys and finite values.
std::optional<ValueMap> NestedRecord(const Value& text) {
    if (text.GetKind() != Value::Kind::String) return std::nullopt;
    const std::optional<Value> parsed = Json::Parse(std::string(text.AsText()));
    if (!parsed || parsed->GetKind() != Value::Kind::Map || parsed->AsMap().Count() > kMostNestedKeys)
        return std::nullopt;
    for (const auto& [key, value] : parsed->AsMap())
        if (key.size() > kMostKeyLength || !IsSaneScalar(value)) return std::nullopt;
    return parsed->AsMap();
}

std::optional<int64_t> NumberOf(const std::string& text) {
    if (text.empty() || text.size() > 20) return std::nullopt;
    return Parse::Int64(text);
}

// The keys of a participant's own data: its load flag, its item slots, its escape log and its usable items.
bool IsParticipantKey(const std::string& key, int charaID) {
    const std::string id = std::to_string(charaID);
    return key == "IL" + id || key == "BLE" + id || key == "RC" + id || key.starts_with("DF" + id) ||
           key.starts_with("DFM" + id);
}

// The master computes the turns and writes all of a battle. The battle's owner made the record and its enemies; any
// other player writes only its own participant, its own party members and its own keys, which is what its join,
// its load and its escape change. What another player may not write is left out; a record that is damaged (keys
// too long or too many, numbers that are not finite, nested records that do not read) is dropped whole.
std::optional<ValueMap> AllowedPart(const ValueMap& obj, int key, int sender, std::string* why) {
    if (obj.IsNull() || obj.Count() > kMostBattleKeys) {
        *why = "too many keys";
        return std::nullopt;
    }
    const bool master = sender == RoomClient::MasterActorNumber();
    const bool owner = sender == key;
    ValueMap allowed = ValueMap::Empty();
    for (const auto& [name, value] : obj) {
        if (name.empty() || name.size() > kMostKeyLength) {
            *why = "a key of " + std::to_string(name.size()) + " bytes";
            return std::nullopt;
        }
        const bool nested = name == "CL" || name == "ML" || name == "EL" || name.starts_with("RC");
        if (!nested) {
            if (!IsSaneScalar(value)) {
                *why = "a value under " + name + " that is not finite or too long";
                return std::nullopt;
            }
            if (master || owner || IsParticipantKey(name, sender)) allowed[name] = value;
            continue;
        }
        if (value.GetKind() != Value::Kind::Map || value.AsMap().Count() > kMostNestedRecords) {
            *why = "a nested list under " + name + " that does not read";
            return std::nullopt;
        }
        ValueMap entries = ValueMap::Empty();
        for (const auto& [index, text] : value.AsMap()) {
            const std::optional<int64_t> number = NumberOf(index);
            const std::optional<ValueMap> record = NestedRecord(text);
            if (!number || !record) {
                *why = "an entry under " + name + " that does not read";
                return std::nullopt;
            }
            bool mine = master;
            if (name == "CL") {
                mine = mine || *number == sender;
            } else if (name == "ML") {
                // A party member's id is its player's; the owner also made the enemies' combatants.
                const int team = static_cast<int>((*number >> 16) & 0xff);
                const int player = static_cast<int>((*number >> 8) & 0xff);
                mine = mine || (team == MultiPlay_BattleMemberData::kPartyTeam ? player == sender : owner);
                if (const Value* id = record->Find("ID"); id && id->ToInt() && *id->ToInt() != player) mine = master;
                if (const Value* tm = record->Find("TM"); tm && tm->ToInt() && *tm->ToInt() != team) mine = master;
            } else if (name == "EL") {
                mine = mine || owner;
            } else {
                mine = mine || IsParticipantKey(name, sender);
            }
            if (mine) entries[index] = text;
        }
        if (!entries.empty() || name == "CL" || name == "ML" || name == "EL") allowed[name] = Value(entries);
    }
    return allowed;
}

// The owner's battle record comes at once as the battle begins, its last steps there only with the next sync of its
// place, so the smoke first stands where the owner was a moment before, up to a stride off. It keeps to where the
// owner stands, from which a friend who walks into it is offered to join.
void KeepSmokeWithOwner(const MultiPlay_BattleData& battle) {
    const Ref<MultiPlay_CharaData> owner = battle.OwnerCharaData();
    if (!owner || !owner->HasPosition() || owner->Position() == Vec3(0)) return;
    if (battle.SmokeEffect->LocalPosition() != owner->Position())
        battle.SmokeEffect->SetLocalPosition(owner->Position());
}

// A battle of another player in the own player's part of the field shows there once: smoke where its owner stands,
// with the sound of the fight. The owner's avatar stops where the battle began. False while the battle's place is not
// known yet: the battle then waits for it, its loading and its next turn too.
bool ShowOthersBattle(MultiPlay_BattleData& battle) {
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    if (battle.SmokeEffect) {
        KeepSmokeWithOwner(battle);
        return true;
    }
    if (battle.IsOwner() || !own || !own->HasAvatar()) return true;
    const Ref<MultiPlay_CharaData> owner = battle.OwnerCharaData();
    const bool ownerHere = owner && owner->IsSameArea(own->DungeonID(), own->FloorID());
    Ref<MultiPlay_CharaData> placed;
    Vec3 at(0);
    if (ownerHere) {
        if (owner->CharaMA) owner->CharaMA->ForceAddPos(0);
        at = battle.GetBattlePosition();
        placed = owner;
    } else {
        for (const auto& [id, participant] : battle.CharaList)
            if (const Ref<MultiPlay_CharaData> player = participant->CharaData()) {
                at = player->Position();
                placed = player;
                break;
            }
    }
    // A position not yet known is tried again next frame. One at the very origin is known, and holds nothing: the
    // battle would wait for it for ever.
    if (at == Vec3(0)) return placed && placed->HasPosition();
    if (!ownerHere) return true;
    const Handle<Game_Field_Manager> field = Game_Field_Manager::GetInst();
    const Handle<System_EffectManager> effects = System_EffectManager::GetInst();
    const Handle<SceneObject> root = field ? field->GetFieldRootTransform(eAreaKind::MapArea) : nullptr;
    if (!effects || !root) return true;
    battle.SmokeEffect = effects->MakeEffect(root, eEffectKind::Battle_Smoke, at, kSmokeLayer);
    if (!battle.SmokeEffect) return true;
    const Handle<Sound_Manager> sounds = Sound_Manager::GetInst();
    battle.SoundEffect = sounds ? sounds->PlayLoopSound(eSoundID::field_054, 0, battle.SmokeEffect) : nullptr;
    if (!battle.SoundEffect) return true;
    battle.SoundEffect->Object()->SetParent(battle.SmokeEffect, Keep::World);
    battle.SoundEffect->SetDistanceVolume(battle.SmokeEffect, own->CharaMA->Object(), 0, kFightHeardWithin);
    if (!ADVManager::Instance()->IsEnd()) {
        battle.SoundEffect->SetVolume(0);
        battle.SoundEffect->Get<AudioSource>()->SetEnabled(false);
    }
    return true;
}

// How far a friend stands from a battle's owner, when it is one who may come in: in the room, in the owner's part of
// the field, within reach, and neither in this battle nor in another.
std::optional<float> FriendAway(MultiPlay_BattleData& battle, const MultiPlay_CharaData& owner,
                                const MultiPlay_CharaData& chara) {
    if (&chara == &owner || !chara.IsActive() || chara.IsBattle()) return std::nullopt;
    if (battle.GetBattleCharaDataFromID(chara.ID()) || !chara.IsSameArea(owner.DungeonID(), owner.FloorID()))
        return std::nullopt;
    const float away = glm::distance(chara.Position(), owner.Position());
    if (away > MultiPlay_BattleData::kFriendReach) return std::nullopt;
    return away;
}

// A friend whose offer to join this battle stands, or who has said yes to it, and who is not one of its players yet.
bool OnItsWayIn(const MultiPlay_BattleData& battle, const MultiPlay_CharaData& owner,
                const MultiPlay_CharaData& chara) {
    return &chara != &owner && chara.IsActive() && chara.JoiningBattleID() == battle.Index() && !chara.IsBattle() &&
           !battle.GetBattleCharaDataFromID(chara.ID());
}

// The master notes, every frame, which way each friend within reach of a battle heads. A friend who walks in while a
// turn plays is then seen coming at the next turn, where one first seen then was taken for one who stands by and the
// turn went on: in a battle of a few turns, often the last one; and one who walks off, or walks off and comes back,
// is seen so too.
void NoteFriendsNear(MultiPlay_BattleData& battle) {
    const Ref<MultiPlay_CharaData> owner = battle.OwnerCharaData();
    if (!owner) return;
    constexpr float approach = MultiPlay_BattleData::kFriendApproach;
    for (const auto& [id, chara] : PhotonView_MultiPlay::CharaList()) {
        const std::optional<float> away = chara ? FriendAway(battle, *owner, *chara) : std::nullopt;
        if (!away) continue;
        if (!battle.FriendTurnDistance.Contains(id)) {
            battle.FriendTurnDistance[id] = *away;
            battle.FriendHeading[id] = 0;
            continue;
        }
        float& turn = battle.FriendTurnDistance[id];
        int& heading = battle.FriendHeading[id];
        if (heading > 0) turn = std::min(turn, *away);
        if (heading < 0) turn = std::max(turn, *away);
        const int now = *away < turn - approach ? 1 : *away > turn + approach ? -1 : heading;
        if (now == heading) continue;
        heading = now;
        turn = *away;
    }
}

// A friend who walks up to another's battle is on its way in: the master holds the battle's next turn for it a while,
// so that a battle of a few seconds is not over before that friend is in. A friend on the owner's floor who stands is
// given a moment to see the dust first, since a person walks over only some seconds after the battle began, and so is
// one who walks on a few steps or stops a few steps off: a friend beside the owner as the battle begins walks on before
// it has seen it, and turns back only then. One who heads for the battle is held for its walk over, up to a wait of its
// own, however long it stood before it set out. One beside the dust that steps about there has been offered nothing
// yet: it is held for a wait of its own, until it is offered the battle, and then for its walk in should it make for
// the dust only after that wait; one that only stands beside it, and may never come into the offer's reach, is given
// the moment of one who stands and no more. One offered it is held for while it
// reads the question, up to a wait of its own: the battle then goes on for those in it, and a friend who answers after
// its end is told so. Once the friend has said yes, it is held for until its join is in, wherever it stands, up to a
// longer wait of its own; then it is one of the battle's players, and its members come in with the next turn. A friend
// who walks off once its moment is over, further than one who only stepped past the dust, holds nothing, and none holds
// the battle longer than the waits; each friend has waits of its own, so that one who comes after another has joined
// still finds the battle.
bool WaitsForFriend(MultiPlay_BattleData& battle) {
    if (battle.IsResult() || battle.CharaList.Count() >= GameDefine::iPLAYER_MAX) return false;
    const Ref<MultiPlay_CharaData> owner = battle.OwnerCharaData();
    if (!owner) return false;
    bool coming = false;
    for (const auto& [id, chara] : PhotonView_MultiPlay::CharaList()) {
        if (chara && OnItsWayIn(battle, *owner, *chara)) {
            const float waited = battle.FriendJoinTime.Contains(id) ? battle.FriendJoinTime.At(id) : 0.0f;
            if (waited < MultiPlay_BattleData::kLongestJoinWait) {
                battle.FriendJoinTime[id] = waited + Time::UnscaledDelta();
                coming = true;
                continue;
            }
        }
        if (chara && chara->AskedBattleID() == battle.Index()) {
            const float waited = battle.FriendAskedTime.Contains(id) ? battle.FriendAskedTime.At(id) : 0.0f;
            if (waited < MultiPlay_BattleData::kLongestAnswerWait) {
                battle.FriendAskedTime[id] = waited + Time::UnscaledDelta();
                coming = true;
                continue;
            }
        }
        // Offered it, the friend has read the question too long, or has declined it, while the battle goes on.
        if (chara && chara->OfferedBattleID() == battle.Index()) continue;
        const std::optional<float> away = chara ? FriendAway(battle, *owner, *chara) : std::nullopt;
        if (!away) continue;
        const int heading = battle.FriendHeading.Contains(id) ? battle.FriendHeading.At(id) : 0;
        if (heading != 0 && *away <= MultiPlay_BattleData::kFriendBesideReach) {
            const float waited = battle.FriendBesideTime.Contains(id) ? battle.FriendBesideTime.At(id) : 0.0f;
            if (waited < MultiPlay_BattleData::kFriendBesideWait) {
                battle.FriendBesideTime[id] = waited + Time::UnscaledDelta();
                coming = true;
                continue;
            }
            // One who stepped about beside the dust until that wait was over and only then makes for it is on its
            // way in, and is held for its walk like one who sets out from further off.
            if (heading < 0) continue;
        }
        // The moment to see the dust and the walk over have waits of their own: a person who sees it only once the
        // moment is over still sets out from some way off.
        OrderedMap<int, float>& waits = heading > 0 ? battle.FriendWalkTime : battle.FriendWaitTime;
        const float longest =
            heading > 0 ? MultiPlay_BattleData::kLongestFriendWait : MultiPlay_BattleData::kFriendNoticeWait;
        const float waited = waits.Contains(id) ? waits.At(id) : 0.0f;
        if (waited >= longest) continue;
        waits[id] = waited + Time::UnscaledDelta();
        coming = true;
    }
    return coming;
}

}  // namespace

// Every client keeps its loaded flag and shows the others' battles; the master builds the next turn of each battle
// that may go on.
void PhotonView_MultiPlay::UpdateBattle() {
    for (const Ref<MultiPlay_BattleData>& battle : SyncData_MultiPlay::m_battleList.Values()) {
        if (!battle->IsActive()) {
            if (battle->EndSeenTime < 0) battle->EndSeenTime = Time::Unscaled();
            if (battle->SmokeEffect) Destroy(battle->SmokeEffect);
            battle->SmokeEffect = nullptr;
            battle->SoundEffect = nullptr;
            continue;
        }
        if (!ShowOthersBattle(*battle)) continue;
        battle->UpdateLoad();
        if (!RoomClient::IsMasterClient()) continue;
        NoteFriendsNear(*battle);
        if (!battle->IsLoaded()) {
            Log::Info("バトルストップ(AssetBundleからロード中)");
        } else if (!battle->IsCinemaLoaded()) {
            Log::Info("バトルストップ(AssetBundleからロード中(演出))");
        } else if (battle->IsNextTurn()) {
            // The turn that brings a joined friend's members in is held for nobody: its player would stand in the
            // battle without its party and its buttons while another friend still walked up or read the offer.
            const bool held = !battle->GetMemberDataFromBurst() && WaitsForFriend(*battle);
            battle->SetIsFriendWait(held);
            if (!held) Builder().BuildNextTurn(battle);
        }
    }
}

std::string PhotonView_MultiPlay::GetBattleLog(const Ref<MultiPlay_BattleData>& battle) {
    return Builder().GetBattleLog(battle);
}

void PhotonView_MultiPlay::SetPokaPokaVolume(bool enable) {
    for (const Ref<MultiPlay_BattleData>& battle : SyncData_MultiPlay::m_battleList.Values()) {
        if (!battle->SoundEffect) continue;
        if (!enable) battle->SoundEffect->SetVolume(0);
        const Handle<AudioSource> source = battle->SoundEffect->Get<AudioSource>();
        if (!source) continue;
        source->SetEnabled(enable);
        // A switched-off source has stopped; the loop starts again.
        if (enable && !source->IsPlaying()) source->Play();
    }
}

// --- Lookups

Ref<MultiPlay_BattleData> PhotonView_MultiPlay::GetBattleDataFromCharaID(int charaID, bool checkResult) {
    for (const auto& [key, battle] : SyncData_MultiPlay::m_battleList) {
        if (!battle->IsActive() && !(checkResult && battle->IsResultNow())) continue;
        const Ref<MultiPlay_BattleCharaData> chara = battle->GetBattleCharaDataFromID(charaID);
        if (chara && chara->IsActive()) return battle;
    }
    return nullptr;
}

Ref<MultiPlay_BattleData> PhotonView_MultiPlay::GetBattleDataFromChara(const Ref<MultiPlay_CharaData>& chara) {
    return chara ? GetBattleDataFromCharaID(chara->ID(), false) : nullptr;
}

Ref<MultiPlay_BattleData> PhotonView_MultiPlay::GetBattleDataFromCharaIDContinue(int charaID) {
    for (const auto& [key, battle] : SyncData_MultiPlay::m_battleList)
        if (HoldsParticipant(*battle, charaID)) return battle;
    return nullptr;
}

// A battle that is over and no longer shows its result is an old one that the table still keeps; the continue of a
// new battle must not find it first.
Ref<MultiPlay_BattleData> PhotonView_MultiPlay::GetBattleDataFromCharaIDContinueDecide(int charaID) {
    for (const auto& [key, battle] : SyncData_MultiPlay::m_battleList) {
        if (!HoldsParticipant(*battle, charaID) || (battle->IsFinish() && !battle->IsResultNow())) continue;
        for (const auto& [index, enemy] : battle->EnemyMemberList)
            if (enemy->HP() > 0) return battle;
    }
    return nullptr;
}

Ref<MultiPlay_BattleData> PhotonView_MultiPlay::GetBattleDataFromEnemyID(int64_t enemyID, bool isLocal,
                                                                         bool checkResult) {
    for (const auto& [key, battle] : SyncData_MultiPlay::m_battleList) {
        if (!battle->IsActive() && !(checkResult && battle->IsResultNow())) continue;
        if (isLocal ? !(battle->IsOwner() && battle->IsLocal()) : battle->IsLocal()) continue;
        if (battle->EnemyID() == enemyID) return battle;
    }
    return nullptr;
}

// --- Records

void PhotonView_MultiPlay::Send_BattleData(int key, const ValueMap& obj, bool bNew, int targetId) {
    if (targetId >= 0 && !RoomClient::Player(targetId)) return;
    Send(bNew ? "Receive_BattleData" : "Receive_BattleData_Update",
         targetId < 0 ? RoomTarget::Others : RoomTarget::Player, RpcBattleData{key, obj}, targetId);
}

// A new battle is made by the player who met the enemy, under its own chara id.
void PhotonView_MultiPlay::Receive_BattleData(Bytes payload, int sender) {
    auto call = Unpack<RpcBattleData>(payload, "Receive_BattleData");
    if (!call) return;
    std::string why = "a new battle of another player's";
    std::optional<ValueMap> allowed =
        call->key == sender ? AllowedPart(call->obj, call->key, sender, &why) : std::nullopt;
    if (!allowed) {
        Log::Warning("Receive_BattleData from {} dropped: {}", sender, why);
        return;
    }
    call->obj = std::move(*allowed);
    TakeBattleData(*call, sender, "Receive_BattleData", true);
}

void PhotonView_MultiPlay::Receive_BattleData_Update(Bytes payload, int sender) {
    auto call = Unpack<RpcBattleData>(payload, "Receive_BattleData_Update");
    if (!call) return;
    std::string why = "a battle this client does not hold, from neither its owner nor the master";
    std::optional<ValueMap> allowed;
    const bool held = static_cast<bool>(GetBattleData(call->key));
    if (!held && call->key != 0 && call->key == SyncData_MultiPlay::m_leftBattle)
        why = "the own battle that this client has left";
    else if (held || sender == call->key || sender == RoomClient::MasterActorNumber())
        allowed = AllowedPart(call->obj, call->key, sender, &why);
    if (!allowed) {
        Log::Warning("Receive_BattleData_Update from {} dropped: {}", sender, why);
        return;
    }
    call->obj = std::move(*allowed);
    TakeBattleData(*call, sender, "Receive_BattleData_Update", false);
}

void PhotonView_MultiPlay::Send_BattleJoin(const Ref<MultiPlay_CharaData>& chara,
                                           const Ref<MultiPlay_CharaData>& other) {
    if (!chara || !other || GetBattleDataFromChara(chara)) return;
    Send("Receive_BattleJoin", RoomTarget::AllViaServer, RpcBattleJoin{chara->ID(), other->BattleID()});
}

void PhotonView_MultiPlay::Receive_BattleJoin(Bytes payload, int sender) {
    if (!RoomClient::IsMasterClient()) return;
    const auto call = Unpack<RpcBattleJoin>(payload, "Receive_BattleJoin");
    if (!call || call->charaID != sender) return;
    const Ref<MultiPlay_BattleData> battle = GetBattleData(call->battleID);
    if (!battle || battle->IsFinish() || GetBattleDataFromCharaID(call->charaID, false)) return;
    if (!GetCharaDataFromID(call->charaID)) return;
    const auto chara = MakeRef<MultiPlay_BattleCharaData>(call->charaID);
    chara->SetIsBurst(true);
    battle->CharaList[call->charaID] = chara;
}

// --- Turns and tactics

void PhotonView_MultiPlay::Send_BattleTurn(const Ref<MultiPlay_BattleData>& battle,
                                           const Ref<MultiPlay_CharaData>& chara, int turn) {
    if (!battle || !chara) return;
    Send("Func_BattleTurn", RoomTarget::AllViaServer, RpcBattleTurn{battle->Index(), chara->ID(), turn});
}

void PhotonView_MultiPlay::Func_BattleTurn(Bytes payload, int sender) {
    const auto call = Unpack<RpcBattleTurn>(payload, "Func_BattleTurn");
    if (!call || call->charaID != sender) return;
    const Ref<MultiPlay_BattleData> battle = GetBattleData(call->battleID);
    if (!battle) return;
    if (const Ref<MultiPlay_BattleCharaData> chara = battle->CharaList.At(call->charaID))
        chara->SetBattleLogTurn(call->turn);
}

void PhotonView_MultiPlay::Send_BattleStrategy(int battleID, int charaID, int strategy, bool isReset) {
    Send("Func_BattleStrategy", RoomTarget::All, RpcBattleStrategy{battleID, charaID, strategy, isReset});
}

// Only a player of the battle sets its tactics, and they make nobody one of its players. A joiner's stage opens, and
// sends them, while its part of the battle's record may still be on its way: an entry made for it here stood without
// its members, and the battle waited for its stage as for a slow link rather than for a friend on its way in. Its own
// part of the record carries its tactics all the same.
void PhotonView_MultiPlay::Func_BattleStrategy(Bytes payload, int sender) {
    const auto call = Unpack<RpcBattleStrategy>(payload, "Func_BattleStrategy");
    if (!call || call->charaID != sender) return;
    const Ref<MultiPlay_BattleData> battle = call->battleID > 0 ? GetBattleData(call->battleID) : nullptr;
    const Ref<MultiPlay_BattleCharaData> chara = battle ? battle->CharaList.At(call->charaID) : nullptr;
    if (!chara) return;
    chara->SetNowStrategy(call->strategy);
    if (call->isReset) chara->SetBeforeStrategy(call->strategy);
}

// --- Reservations

void PhotonView_MultiPlay::Send_BattleInterruptSkill(const Ref<MultiPlay_BattleMemberData>& member, int skillListID) {
    if (!member || !GetBattleDataFromCharaID(member->ID(), false)) return;
    Send("Func_BattleInterruptSkill", RoomTarget::AllViaServer,
         RpcBattleInterruptSkill{member->ID(), member->UniqueID(), skillListID});
}

void PhotonView_MultiPlay::Func_BattleInterruptSkill(Bytes payload, int sender) {
    const auto call = Unpack<RpcBattleInterruptSkill>(payload, "Func_BattleInterruptSkill");
    if (!call || call->charaID != sender) return;
    const Ref<MultiPlay_BattleData> battle = GetBattleDataFromCharaID(call->charaID, false);
    if (!battle) return;
    // Only a player's own member may be reserved, and only for a slot that holds a skill.
    const Ref<MultiPlay_BattleMemberData> member = battle->GetMemberDataFromUniqueID(call->memberID);
    if (!member || !member->IsChara() || member->ID() != call->charaID) return;
    if (call->skillListNo < 0 || call->skillListNo >= member->ActiveSkillList().Count()) return;
    const int key = battle->InterruptSkillList.Count();
    battle->InterruptSkillList[key] = {call->skillListNo, call->memberID, battle->BattleLogTurn(), false};
    if (member->IsOwner())
        if (const Handle<BattleSkillGaugeManager> gauges = BattleSkillGaugeManager::GetInst())
            gauges->ChangeStep(BattleSkillGaugeListItem::ESkillGaugeStep::Reserve, call->memberID, call->skillListNo);
}

void PhotonView_MultiPlay::Send_BattleInterruptSkillCancel(const Ref<MultiPlay_BattleMemberData>& member) {
    const Ref<MultiPlay_BattleData> battle = member ? GetBattleDataFromCharaID(member->ID(), false) : nullptr;
    if (!battle) return;
    for (int key = battle->SkillCount(); key < battle->InterruptSkillList.Count(); ++key)
        if (const auto* entry = battle->InterruptSkillList.Find(key);
            entry && entry->member == member->UniqueID() && !entry->cancel) {
            if (const Handle<BattleSkillGaugeManager> gauges = BattleSkillGaugeManager::GetInst())
                gauges->ChangeStep(BattleSkillGaugeListItem::ESkillGaugeStep::WaitMoment, member->UniqueID(),
                                   entry->skillNO);
            break;
        }
    Send("Func_BattleInterruptSkillCancel", RoomTarget::AllViaServer,
         RpcBattleInterruptSkillCancel{member->ID(), member->UniqueID()});
}

void PhotonView_MultiPlay::Func_BattleInterruptSkillCancel(Bytes payload, int sender) {
    const auto call = Unpack<RpcBattleInterruptSkillCancel>(payload, "Func_BattleInterruptSkillCancel");
    if (!call) return;
    const Ref<MultiPlay_BattleData> battle = GetBattleDataFromCharaID(call->charaID, false);
    if (!battle) return;
    // The player cancels its own members' reservations; the master's skill staging may cancel any.
    if (call->charaID != sender && sender != RoomClient::MasterActorNumber()) return;
    for (int key = battle->SkillCount(); key < battle->InterruptSkillList.Count(); ++key)
        if (auto* entry = battle->InterruptSkillList.Find(key);
            entry && entry->member == call->memberID && !entry->cancel) {
            entry->cancel = true;
            return;
        }
}

void PhotonView_MultiPlay::Send_BattleInterruptItem(int charaID, int itemListID, int df) {
    Send("Func_BattleInterruptItem", RoomTarget::AllViaServer, RpcBattleInterruptItem{charaID, itemListID, df});
}

void PhotonView_MultiPlay::Func_BattleInterruptItem(Bytes payload, int sender) {
    const auto call = Unpack<RpcBattleInterruptItem>(payload, "Func_BattleInterruptItem");
    if (!call || call->charaID != sender) return;
    const Ref<MultiPlay_BattleData> battle = GetBattleDataFromCharaID(call->charaID, false);
    if (!battle) return;
    const int key = battle->InterruptItemList.Count();
    battle->InterruptItemList[key] = {call->charaID, call->itemListID, call->df, battle->BattleLogTurn(), false};
    if (call->charaID == PlayerID())
        if (const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst(); hud && hud->m_itemManager)
            hud->m_itemManager->ChangeStep(BattleItemListItem::EItemGaugeStep::Reserve, call->df);
}

void PhotonView_MultiPlay::Send_BattleInterruptItemCancel(int charaID) {
    Send("Func_BattleInterruptItemCancel", RoomTarget::AllViaServer, RpcBattleInterruptItemCancel{charaID});
}

// Each cancel takes back the player's oldest reservation that still stands; one already cancelled is not hit again.
void PhotonView_MultiPlay::Func_BattleInterruptItemCancel(Bytes payload, int sender) {
    const auto call = Unpack<RpcBattleInterruptItemCancel>(payload, "Func_BattleInterruptItemCancel");
    if (!call || call->charaID != sender) return;
    const Ref<MultiPlay_BattleData> battle = GetBattleDataFromCharaID(call->charaID, false);
    if (!battle) return;
    for (int key = battle->ItemCount(); key < battle->InterruptItemList.Count(); ++key)
        if (auto* entry = battle->InterruptItemList.Find(key);
            entry && entry->chara == call->charaID && !entry->cancel) {
            entry->cancel = true;
            return;
        }
}

// --- Items, start skills, zones, escapes

void PhotonView_MultiPlay::Send_BattleUseItem(int charaID, int64_t itemID) {
    Send("Func_BattleUseItem", RoomTarget::Others, RpcBattleUseItem{charaID, itemID});
}

void PhotonView_MultiPlay::Func_BattleUseItem(Bytes payload, int sender) {
    const auto call = Unpack<RpcBattleUseItem>(payload, "Func_BattleUseItem");
    if (!call || call->charaID != sender) return;
    const Ref<MultiPlay_BattleData> battle = GetBattleDataFromCharaID(call->charaID, false);
    const Ref<MultiPlay_BattleCharaData> chara = battle ? battle->GetBattleCharaDataFromID(call->charaID) : nullptr;
    if (chara && !chara->useItemList.Contains(call->itemID)) chara->useItemList.Add(call->itemID);
}

void PhotonView_MultiPlay::Send_BattleStartSkill(int index, int skillID, int targetId) {
    if (targetId >= 0 && !RoomClient::Player(targetId)) return;
    Send("Func_BattleStartSkill", targetId < 0 ? RoomTarget::AllViaServer : RoomTarget::Player,
         RpcBattleStartSkill{index, skillID}, targetId);
}

void PhotonView_MultiPlay::Func_BattleStartSkill(Bytes payload, int sender) {
    const auto call = Unpack<RpcBattleStartSkill>(payload, "Func_BattleStartSkill");
    if (!call || sender != RoomClient::MasterActorNumber()) return;
    const Ref<MultiPlay_BattleData> battle = GetBattleData(call->index);
    if (battle && !battle->StartSkillList.Contains(call->skillID)) battle->StartSkillList.Add(call->skillID);
}

void PhotonView_MultiPlay::Send_ZoneChange(int index, int zoneID) {
    Send("Func_ZoneChange", RoomTarget::AllViaServer, RpcZoneChange{index, zoneID});
}

void PhotonView_MultiPlay::Func_ZoneChange(Bytes payload, int sender) {
    const auto call = Unpack<RpcZoneChange>(payload, "Func_ZoneChange");
    if (!call || sender != RoomClient::MasterActorNumber()) return;
    const Ref<MultiPlay_BattleData> battle = GetBattleData(call->index);
    if (!battle || !battle->GetBattleCharaDataFromID(PlayerID())) return;
    battle->SetZone(call->zoneID);
    if (const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst()) hud->ShowZone(call->zoneID);
}

void PhotonView_MultiPlay::Send_BattleEscapeRemove(int charaID, int uniqueID) {
    Send("Func_BattleEscapeRemove", RoomTarget::MasterClient, RpcBattleEscapeRemove{charaID, uniqueID});
}

void PhotonView_MultiPlay::Func_BattleEscapeRemove(Bytes payload, int sender) {
    const auto call = Unpack<RpcBattleEscapeRemove>(payload, "Func_BattleEscapeRemove");
    if (!call) return;
    const Ref<MultiPlay_BattleData> battle = GetBattleDataFromCharaID(call->charaID, false);
    // Only a player of the same battle reports a guest gone, and only a guest's own member is removed with it.
    if (!battle || !HoldsParticipant(*battle, sender) || HoldsParticipant(*battle, PlayerID())) return;
    const Ref<MultiPlay_BattleMemberData> member = battle->GetMemberDataFromUniqueID(call->uniqueID);
    if (!member || member->ID() != call->charaID) return;
    battle->MemberList.Remove(call->uniqueID);
    battle->CharaList.Remove(call->charaID);
}

// --- The turn counter and continues

void PhotonView_MultiPlay::Send_BattleTurnCountUpdate(int charaID, int count) {
    Send("Func_BattleTurnCountUpdate", RoomTarget::AllViaServer, RpcBattleTurnCountUpdate{charaID, count});
}

// The count is the battle's turns as the master counts them for the battle's player; nobody else tells it. The turn
// that fells the last enemy is counted too: the master's own copy, and any that its record has reached first, already
// holds every enemy down and the result shown, and would otherwise stay a turn behind the other screens.
void PhotonView_MultiPlay::Func_BattleTurnCountUpdate(Bytes payload, int sender) {
    const auto call = Unpack<RpcBattleTurnCountUpdate>(payload, "Func_BattleTurnCountUpdate");
    if (!call || (sender != RoomClient::MasterActorNumber() && sender != call->charaID)) return;
    const Ref<MultiPlay_BattleData> battle = GetBattleDataFromCharaID(call->charaID, true);
    if (!battle || !battle->GetBattleCharaDataFromID(PlayerID())) return;
    if (const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst(); hud && hud->m_turnManager)
        hud->m_turnManager->UpdateCount(call->count);
}

void PhotonView_MultiPlay::Send_BattleContinue(int charaID, bool cont, int df) {
    Send("Func_BattleContinue", RoomTarget::AllViaServer, RpcBattleContinue{charaID, cont, df});
}

// The decision is the battle owner's alone, and a revive names what it was paid with: a revive ticket or paid
// currency. Anything else would let a peer revive a party for nothing.
void PhotonView_MultiPlay::Func_BattleContinue(Bytes payload, int sender) {
    const auto call = Unpack<RpcBattleContinue>(payload, "Func_BattleContinue");
    if (!call || call->charaID != sender) return;
    if (call->flag && call->df != BattleContinue::kPaidCurrency && call->df != BattleContinue::kReviveTicket) return;
    const Ref<MultiPlay_BattleData> battle = GetBattleDataFromCharaIDContinueDecide(call->charaID);
    if (!battle || !battle->GetBattleCharaDataFromID(PlayerID())) return;
    const Ref<MultiPlay_BattleCharaData> chara = battle->GetBattleCharaDataFromID(call->charaID);
    if (!chara || !chara->IsOwner()) return;
    if (const Handle<Game_BattleArea_MultiPlay> stage = Game_BattleArea_MultiPlay::GetInst())
        stage->Continue(call->flag, call->df);
}

void PhotonView_MultiPlay::Send_BattleContinueJoin(int charaID) {
    Send("Func_BattleContinueJoin", RoomTarget::AllViaServer, RpcBattleContinueJoin{charaID});
}

void PhotonView_MultiPlay::Func_BattleContinueJoin(Bytes payload, int sender) {
    const auto call = Unpack<RpcBattleContinueJoin>(payload, "Func_BattleContinueJoin");
    if (!call || call->charaID != sender) return;
    const Ref<MultiPlay_BattleData> battle = GetBattleDataFromCharaIDContinueDecide(call->charaID);
    if (!battle || !battle->GetBattleCharaDataFromID(PlayerID())) return;
    if (const Handle<Game_BattleArea_MultiPlay> stage = Game_BattleArea_MultiPlay::GetInst())
        stage->WithdrawalJoin(call->charaID);
}

// --- Claims of shared enemies

void PhotonView_MultiPlay::Send_BattleEncount(const Ref<MultiPlay_CharaData>& chara,
                                              const Ref<MultiPlay_EnemyData>& enemy) {
    if (!chara || !enemy) return;
    Send("Receive_BattleEncount", RoomTarget::AllViaServer, RpcBattleEncount{chara->ID(), enemy->ID()});
}

Ref<MultiPlay_EnemyData> PhotonView_MultiPlay::GetEnemyDataFromID(int64_t id) {
    return SyncData_MultiPlay::m_enemyList.At(id);
}

int PhotonView_MultiPlay::GetBattleClaim(int64_t enemyID) {
    auto& claims = SyncData_MultiPlay::m_battleClaimList;
    // Once the claimant's battle stands, the battle itself holds the enemy.
    if (const Ref<MultiPlay_BattleData> battle = GetBattleDataFromEnemyID(enemyID, false, true)) {
        claims.Remove(enemyID);
        return battle->Index();
    }
    const SyncData_MultiPlay::BattleClaim* claim = claims.Find(enemyID);
    if (!claim) return 0;
    const int holder = claim->charaID;
    const Ref<MultiPlay_CharaData> chara = GetCharaDataFromID(holder);
    if (chara && chara->IsActive() && Time::Unscaled() - claim->since <= kBattleClaimSeconds) return holder;
    claims.Remove(enemyID);
    return 0;
}

// Every client meets the claims in the server's order and keeps the first claim of each enemy, so the same claimant
// wins on every client: its own client opens the battle, and a later claimant is offered to join it. A player claims
// only for itself. An enemy that this client does not know is held all the same, since the claimant's client knows
// it; claims that lapsed make room for new ones.
void PhotonView_MultiPlay::Receive_BattleEncount(Bytes payload, int sender) {
    const auto call = Unpack<RpcBattleEncount>(payload, "Receive_BattleEncount");
    if (!call) return;
    if (call->charaID != sender)
        return (void)Log::Warning("Receive_BattleEncount from {} dropped: a claim for another player", sender);
    auto& claims = SyncData_MultiPlay::m_battleClaimList;
    int holder = GetBattleClaim(call->enemyID);
    if (holder == 0 && claims.Count() >= SyncData_MultiPlay::kMaxBattleClaims)
        for (const int64_t enemy : claims.Keys()) GetBattleClaim(enemy);
    if (holder == 0 && claims.Count() < SyncData_MultiPlay::kMaxBattleClaims) {
        claims[call->enemyID] = {.charaID = sender, .since = Time::Unscaled()};
        holder = sender;
    }
    if (sender != PlayerID()) return;
    if (const Ref<MultiPlay_CharaData> own = CurrentCharaData()) own->OnBattleClaim(call->enemyID, holder);
}
