// The room object's calls for players, field enemies, gimmicks and effects, and the lookups they share. A handler
// believes a payload only for its sender: a call that speaks for another player, a record written by one who may not
// write it, or values that do not fit are dropped whole with one log line.
#include <algorithm>
#include <cmath>

#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/rooms/room_client.h"
#include "game/audiofx/sound_ids.h"
#include "game/battle/engine/records/multi_play_battle_data.h"
#include "game/core/state/game_state_manager.h"
#include "game/field/game_manager.h"
#include "game/field/population/game_gimmick_base.h"
#include "game/field/population/game_spawner_base.h"
#include "game/field/population/game_spawner_manager.h"
#include "game/field/population/spawner_data.h"
#include "game/messages/explore/spots.h"
#include "game/multiplayer/fieldsync/game_chara_ma_multi_play.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_data.h"
#include "game/multiplayer/fieldsync/multi_play_field_effect_data.h"
#include "game/multiplayer/fieldsync/multi_play_gimmick_data.h"
#include "game/multiplayer/fieldsync/multi_play_profile.h"
#include "game/multiplayer/fieldsync/multi_play_quest_data.h"
#include "game/multiplayer/room/multi_play_id_table.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/multiplayer/room/room_call_records.h"
#include "game/multiplayer/room/room_calls.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/multiplayer/room/vorn_util.h"
#include "game/net/schema/inventory.h"
#include "game/net/schema/party.h"
#include "game/tutorial/tutorial_manager.h"

namespace {

using namespace VORN;
namespace Store = SyncData_MultiPlay;

constexpr int kHealEffect = 31;
constexpr int kCureEffect = 33;
// Sent with the effect, so that every player in the room hears it.
constexpr int kHealSound = static_cast<int>(eSoundID::battle_037);
// Bounds the list of rates and the list of states that one item call may carry;
// Receive_CharaItemUse drops a call in which either is longer.
constexpr int kMaxHealEntries = 8;
constexpr int kUseCure = 1;
constexpr int kRangeAll = 1;

using RoomCalls::Send;
using RoomCalls::SpeaksForItself;
using RoomCalls::Unpack;

// Logs and returns false, so a check can end in `|| Drop(...)`: it stays true without a log when
// the condition holds, and is false with one log line when it does not. Handlers that return
// nothing cast the result to void.
bool Drop(std::string_view call, int sender, std::string_view why) {
    Log::Warning("{} from {}: {}, dropped", call, sender, why);
    return false;
}

bool IsMaster(int sender) {
    return sender == RoomClient::MasterActorNumber();
}

bool SaneValues(const ValueMap& obj, std::string_view call, int sender) {
    std::string why;
    return VornUtil::IsSaneRecord(obj, &why) || Drop(call, sender, why);
}

// A record from a peer goes in whole or not at all.
template <class R>
bool Apply(R& record, const ValueMap& obj, std::string_view call, int sender) {
    try {
        record.UpdateFromDictionary(obj);
        return true;
    } catch (const ConvertError& error) {
        return Drop(call, sender, error.what());
    }
}

// A new record of a peer's values, or null, with the call dropped, when they do not fit: as Apply, for a record that
// this client does not hold yet.
template <class R>
Ref<R> MadeFrom(const ValueMap& obj, std::string_view call, int sender) {
    try {
        return MakeRef<R>(obj);
    } catch (const ConvertError& error) {
        Drop(call, sender, error.what());
        return nullptr;
    }
}

// Asks whether one more record fits. Callers reach it only after they have found no record under
// the key, so a full table still takes updates to the records it holds.
template <class Map>
bool RoomFor(const Map& map, std::string_view call, int sender) {
    return map.Count() < Store::kMaxRecordsPerKind || Drop(call, sender, "the table is full");
}

bool ToPlayer(int targetId) {
    return RoomClient::Player(targetId) != nullptr;
}

// A negative target sends to every other player; any other number reaches that one player, or
// nobody when the player is gone. The packed size goes to CountDelta before that choice, so a send
// to an absent player is counted too, and a broadcast is counted once.
template <class T>
void SendRecord(std::string_view method, const T& record, int targetId) {
    PhotonView_MultiPlay::CountDelta(VornUtil::GetMsgPack(record).size());
    if (targetId < 0)
        Send(method, RoomTarget::Others, record);
    else if (ToPlayer(targetId))
        Send(method, RoomTarget::Player, record, targetId);
}

// Undoes GetIndex_LinkChara. Effect 31 at player 3 has the key 31 + 3 * 1024 + 1048576 = 1051679;
// taking off the base leaves 3103, whose quotient by 1024 is player 3 and whose remainder, taken
// in EffectUnderItsKey, is effect 31.
int EffectChara(int key) {
    return (key - MultiPlay_FieldEffectData::kLinkBase) / MultiPlay_FieldEffectData::kLinkPerChara;
}

// A record that names its own key names the entry that it comes under; one sent under another entry would stand there
// as a second copy of its record.
bool UnderItsKey(const ValueMap& obj, const std::string& key, int64_t entry, std::string_view call, int sender) {
    const Value* own = obj.Find(key);
    // A record without the key passes, since a partial update need not repeat it. A value that
    // does not convert to a number equals no entry and is dropped.
    return !own || own->ToLong() == entry || Drop(call, sender, fmt::format("its {} is not its entry's", key));
}

// Whether `obj` only says that the enemy is dead, from the player whose own battle was against it: the one write to
// an enemy that its fighter may make, though another player runs it.
bool BeatenBy(const ValueMap& obj, int64_t enemy, int sender) {
    const Value* dead = obj.Find("IE");
    // The mark must be the sole value and must say true. A second value beside it would let the
    // sender change the enemy further, and a false would bring a beaten one back.
    if (obj.Count() != 1 || !dead || dead->ToBool() != true) return false;
    const Ref<MultiPlay_BattleData>* battle = Store::m_battleList.Find(sender);
    return battle && *battle && !(*battle)->IsLocal() && (*battle)->EnemyID() == enemy;
}

// An effect's entry names the player it follows and its kind.
bool EffectUnderItsKey(const ValueMap& obj, int key, std::string_view call, int sender) {
    const int kind = (key - MultiPlay_FieldEffectData::kLinkBase) % MultiPlay_FieldEffectData::kLinkPerChara;
    return UnderItsKey(obj, "IX", key, call, sender) && UnderItsKey(obj, "CI", EffectChara(key), call, sender) &&
           UnderItsKey(obj, "EI", kind, call, sender);
}

}  // namespace

// --- Lookups of players

bool PhotonView_MultiPlay::IsSameAreaChara(const MultiPlay_CharaData& chara) {
    return chara.IsOwner() || IsSameArea(chara.DungeonID(), chara.FloorID());
}

bool PhotonView_MultiPlay::IsSameArea(int dungeonID, int dungeonFloor) {
    const Ref<MultiPlay_CharaData> own = CurrentCharaData();
    return own && own->IsSameArea(dungeonID, dungeonFloor);
}

bool PhotonView_MultiPlay::IsSameDate(int date) {
    const Ref<MultiPlay_CharaData> own = CurrentCharaData();
    return own && own->Date() == date;
}

Ref<MultiPlay_CharaData> PhotonView_MultiPlay::GetCharaDataFromUserID(int64_t id) {
    for (const auto& [key, chara] : CharaList())
        if (chara && chara->IsActive() && chara->UserID() == id) return chara;
    return nullptr;
}

int PhotonView_MultiPlay::GetRoomPlayerNum() {
    return static_cast<int>(
        std::ranges::count_if(CharaList().Values(), [](const auto& chara) { return chara && chara->IsActive(); }));
}

Ref<MultiPlay_CharaData> PhotonView_MultiPlay::GetNearCharaData(Vec3 pos) {
    Ref<MultiPlay_CharaData> nearest;
    float best = 0;
    for (const auto& [key, chara] : CharaList()) {
        if (!chara || !chara->IsActive()) continue;
        const float d = glm::distance(chara->Position(), pos);
        // The null test lets the first active player in whatever the distance, which is why `best`
        // may start at 0. With distances 7, 3 and 3 the second is chosen and the third is not, as
        // an equal distance does not replace it. The own player and those in other areas are
        // candidates too.
        if (!nearest || d < best) {
            nearest = chara;
            best = d;
        }
    }
    return nearest;
}

// Returns the other active players in the dungeon and sets existFloor when one of them stands on
// the wanted floor. The walk stops at that player, so the list is sure to be complete only when
// existFloor is false: with players on floors 2, 3 and 3 and floor 3 wanted, it holds the first
// two.
List<Ref<MultiPlay_CharaData>> PhotonView_MultiPlay::CheckExistDungeonFloor(int dungeonId, int floor,
                                                                            bool& existFloor) {
    auto mates = List<Ref<MultiPlay_CharaData>>::Empty();
    existFloor = false;
    const Ref<MultiPlay_CharaData> own = CurrentCharaData();
    for (const auto& [key, chara] : CharaList()) {
        if (!chara || !chara->IsActive() || (own && chara->ID() == own->ID())) continue;
        if (chara->DungeonID() != dungeonId) continue;
        mates.Add(chara);
        // One who is between floors no longer holds its old one: its seed may already be given up, and a newcomer
        // waiting for it would hold the room's queue that the other's move waits behind.
        if (chara->FloorID() == floor && !chara->IsFloorRemoving()) {
            existFloor = true;
            break;
        }
    }
    Log::Info("DungeonExist : {},{}", mates.Count() > 0 ? "True" : "False", existFloor ? "True" : "False");
    return mates;
}

// --- Player calls

void PhotonView_MultiPlay::ChangeLeader(int charaID, int leaderDF) {
    const Ref<MultiPlay_CharaData> chara = GetCharaDataFromID(charaID);
    if (!chara) return;
    chara->SetLeaderDF(leaderDF);
    if (const Ref<MultiPlay_CharaMemberData> leader = chara->GetLeaderCharaMemberData())
        leader->IsUpdateEquipment = true;
}

void PhotonView_MultiPlay::Send_CharaWarpFlag(int charaID, bool flag) {
    Send("Receive_CharaWarpFlag", RoomTarget::Others, RpcCharaWarpFlag{.charaID = charaID, .flag = flag});
}

void PhotonView_MultiPlay::Receive_CharaWarpFlag(Bytes payload, int sender) {
    const Ref<RpcCharaWarpFlag> call = Unpack<RpcCharaWarpFlag>(payload);
    if (!call || !SpeaksForItself(call->charaID, sender, "Receive_CharaWarpFlag")) return;
    const Ref<MultiPlay_CharaData> chara = GetCharaDataFromID(call->charaID);
    if (!chara) return;
    // Lowering the flag works at any time, while raising it needs a loaded avatar. A raise that
    // comes earlier is ignored and not kept for later, and the next animation call lowers the flag
    // as well.
    if (!call->flag)
        chara->WarpFlag = false;
    else if (chara->CharaMA && chara->CharaMA->IsLoaded())
        chara->WarpFlag = true;
}

void PhotonView_MultiPlay::Send_CharaWarpSwitch(int charaID, bool sw) {
    // The call goes to the others and does not come back, so the sender sets its own record here,
    // and only if it owns that player.
    if (const Ref<MultiPlay_CharaData> own = GetCharaDataFromID(charaID); own && own->IsOwner()) own->WarpSwitch = sw;
    Send("Receive_CharaWarpSwitch", RoomTarget::Others, RpcCharaWarpSwitch{.charaID = charaID, .sw = sw});
}

void PhotonView_MultiPlay::Receive_CharaWarpSwitch(Bytes payload, int sender) {
    const Ref<RpcCharaWarpSwitch> call = Unpack<RpcCharaWarpSwitch>(payload);
    if (!call || !SpeaksForItself(call->charaID, sender, "Receive_CharaWarpSwitch")) return;
    if (const Ref<MultiPlay_CharaData> chara = GetCharaDataFromID(call->charaID)) chara->WarpSwitch = call->sw;
}

void PhotonView_MultiPlay::Send_CharaDungeonReady(int charaID, bool ready) {
    Send("Receive_CharaDungeonReady", RoomTarget::All, RpcCharaDungeonReady{.charaID = charaID, .ready = ready});
}

void PhotonView_MultiPlay::Receive_CharaDungeonReady(Bytes payload, int sender) {
    const Ref<RpcCharaDungeonReady> call = Unpack<RpcCharaDungeonReady>(payload);
    if (!call || !SpeaksForItself(call->charaID, sender, "Receive_CharaDungeonReady")) return;
    if (const Ref<MultiPlay_CharaData> chara = GetCharaDataFromID(call->charaID)) chara->IsDungeonReady = call->ready;
}

void PhotonView_MultiPlay::Send_UpdateAbnormalState(int charaID) {
    // The call carries no state, only the player: a client refreshes the avatar from the record it
    // already holds. Going through the server puts the sender's own refresh in the same order as
    // the others'.
    Send("Receive_UpdateAbnormalState", RoomTarget::AllViaServer, RpcUpdateAbnormalState{.charaID = charaID});
}

void PhotonView_MultiPlay::Receive_UpdateAbnormalState(Bytes payload, int sender) {
    const Ref<RpcUpdateAbnormalState> call = Unpack<RpcUpdateAbnormalState>(payload);
    if (!call || !SpeaksForItself(call->charaID, sender, "Receive_UpdateAbnormalState")) return;
    if (!GetCharaDataFromID(call->charaID)) return;
    for (const auto& [key, chara] : CharaList())
        if (chara && chara->IsActive() && chara->CharaMA && chara->ID() == call->charaID)
            chara->CharaMA->UpdateAbnormalState(*chara);
}

void PhotonView_MultiPlay::Send_CharaAnimation() {
    const Ref<MultiPlay_CharaData> own = CurrentCharaData();
    if (!IsEnabled() || !own || !own->CharaMA) return;
    const Handle<Game_Chara_MA_MultiPlay> a = own->CharaMA;
    // Takes a snapshot of the animator rather than the changes since the last call. The receiver
    // overwrites its numbers and switches with these, so one call brings them up to date whatever
    // the copy held before.
    Send("Receive_CharaAnimation", RoomTarget::Others,
         RpcCharaAnimation{.playerID = PlayerID(),
                           .isSP_PickUp = a->GetAnimationTrigger("SP_PickUp"),
                           .isSP_Boring = a->GetAnimationTrigger("SP_Boring"),
                           .isSP_Bomb = a->GetAnimationTrigger("SP_Bomb"),
                           .isSP_Surprise = a->GetAnimationTrigger("SP_Surprise"),
                           .isAlchemy = a->GetAnimationBool("IsAlchemy"),
                           .motionStep = a->GetAnimationInteger("MotionStep"),
                           .pickUpKind = a->GetAnimationInteger("PickUpKind"),
                           .pickUpLook = a->GetAnimationInteger("PickUpLook"),
                           .bombKind = a->GetAnimationInteger("BombKind"),
                           .targetX = a->GetAnimationFloat("TargetX"),
                           .targetY = a->GetAnimationFloat("TargetY"),
                           .targetZ = a->GetAnimationFloat("TargetZ"),
                           .bombScale = a->GetAnimationFloat("BombScale"),
                           .isClimb = a->GetAnimationBool("IsClimb"),
                           .isCarriage = a->GetAnimationTrigger("SP_Carriage"),
                           .isWind = a->GetAnimationBool("IsWind")});
}

void PhotonView_MultiPlay::Receive_CharaAnimation(Bytes payload, int sender) {
    const Ref<RpcCharaAnimation> c = Unpack<RpcCharaAnimation>(payload);
    if (!c || !SpeaksForItself(c->playerID, sender, "Receive_CharaAnimation")) return;
    for (const float value : {c->targetX, c->targetY, c->targetZ, c->bombScale})
        if (!std::isfinite(value)) return (void)Drop("Receive_CharaAnimation", sender, "a number that is not finite");
    const Ref<MultiPlay_CharaData> chara = GetCharaDataFromID(c->playerID);
    if (!chara || !chara->CharaMA) return;
    const Handle<Game_Chara_MA_MultiPlay> a = chara->CharaMA;
    // A false trigger is skipped, not written, so it cannot cancel one that the copy has yet to
    // play; the integers, floats and bools are set in every case.
    if (c->isSP_PickUp) a->SetAnimationTrigger("SP_PickUp");
    if (c->isSP_Boring) a->SetAnimationTrigger("SP_Boring");
    if (c->isSP_Bomb) a->SetAnimationTrigger("SP_Bomb");
    if (c->isSP_Surprise) a->SetAnimationTrigger("SP_Surprise");
    a->SetAnimationInteger("MotionStep", c->motionStep);
    a->SetAnimationInteger("PickUpKind", c->pickUpKind);
    a->SetAnimationInteger("PickUpLook", c->pickUpLook);
    a->SetAnimationInteger("BombKind", c->bombKind);
    a->SetAnimationFloat("TargetX", c->targetX);
    a->SetAnimationFloat("TargetY", c->targetY);
    a->SetAnimationFloat("TargetZ", c->targetZ);
    a->SetAnimationFloat("BombScale", c->bombScale);
    a->SetAnimationBool("IsClimb", c->isClimb);
    a->SetAnimationBool("IsWind", c->isWind);
    if (c->isCarriage) a->SetAnimationTrigger("SP_Carriage");
    chara->WarpFlag = false;
}

void PhotonView_MultiPlay::Send_CharaItemUse(int charaID, const List<float>& healHpRate, const List<int>& healState,
                                             int useType, int range, bool others) {
    // Nothing is healed at the sending end. The call goes to all, the user too, and each client
    // decides in the handler whether its own party gets a share.
    Send("Receive_CharaItemUse", RoomTarget::All,
         RpcCharaItemUse{.charaID = charaID,
                         .healHpRate = healHpRate,
                         .healState = healState,
                         .useType = useType,
                         .range = range,
                         .others = others});
}

void PhotonView_MultiPlay::Receive_CharaItemUse(Bytes payload, int sender) {
    const Ref<RpcCharaItemUse> call = Unpack<RpcCharaItemUse>(payload);
    if (!call || !SpeaksForItself(call->charaID, sender, "Receive_CharaItemUse")) return;
    if (call->healHpRate.Count() > kMaxHealEntries || call->healState.Count() > kMaxHealEntries)
        return (void)Drop("Receive_CharaItemUse", sender, "too many rates or states");
    // A heal adds; a rate below zero or not finite would take HP away.
    for (const float rate : call->healHpRate)
        if (!std::isfinite(rate) || rate < 0) return (void)Drop("Receive_CharaItemUse", sender, "a rate below zero");
    const Ref<MultiPlay_CharaData> user = GetCharaDataFromID(call->charaID);
    const Ref<MultiPlay_CharaData> own = CurrentCharaData();
    if (!user || !own) return;
    const int effect = call->useType == kUseCure ? kCureEffect : kHealEffect;
    if (user != own) {
        // Anyone but the user is healed only if the item reaches others, this client's player is
        // in the map area and the two stand no farther apart than kItemReach. The user skips these
        // tests.
        if (!call->others || own->AreaKind() != static_cast<int>(eAreaKind::MapArea)) return;
        if (glm::distance(user->Position(), own->Position()) > kItemReach) return;
    }
    // Each client heals its own party alone, so no two clients write the same party's HP for one
    // item.
    MemberHeal(*own, call->healHpRate, call->healState, call->useType, call->range);
    // The effect is announced for the own player because Receive_CreateCharaEffect acts only on
    // the carrier's client; three healed players thus send three calls, each for itself.
    Send_CreateCharaEffect(PlayerID(), effect, Vec3(0), kHealSound);
}

// Heals in one of three ways. Range kRangeAll gives every member the first rate and all states; a
// cure spends the rates on members for whom HealState returns true; anything else pairs the rates
// with the members from the weakest up. The info display is marked for refresh first, even when
// nobody is healed.
void PhotonView_MultiPlay::MemberHeal(MultiPlay_CharaData& chara, const List<float>& HPRateList,
                                      const List<int>& stateList, int useType, int range) {
    chara.IsUpdateInfoUI = true;
    if (range == kRangeAll) {
        for (const auto& [index, member] : chara.MemberList) {
            if (!member) continue;
            // Only the first rate counts here: with rates 0.5 and 0.3 each member is given 0.5. An
            // empty list skips the HP and still treats the states.
            if (HPRateList.Count() > 0) member->HealHP(HPRateList[0]);
            member->HealState(stateList);
            member->UpdateBattleCharaData();
        }
        return;
    }
    auto members = List<Ref<MultiPlay_CharaMemberData>>::Empty();
    for (const auto& [index, member] : chara.MemberList)
        if (member) members.Add(member);
    if (members.Count() == 0) return;
    // The weakest first, by the exact share of HP: a comparison rounded to hundredths would take nearly equal
    // members for equal and could leave the weakest last. Equal shares keep the party's order.
    members.Sort([](const auto& a, const auto& b) { return a->HPRate() < b->HPRate(); });
    if (useType == kUseCure) {
        int spent = 0;
        // HealState runs first and its result decides whether a rate is spent. With one rate of
        // 0.3 and a weakest member for whom it returns false, the next member for whom it returns
        // true gets the 0.3, and the loop ends before the rest are treated.
        for (const Ref<MultiPlay_CharaMemberData>& member : members) {
            if (member->HealState(stateList) && spent < HPRateList.Count()) {
                member->HealHP(HPRateList[spent++]);
                member->UpdateBattleCharaData();
            }
            // Without rates a cure reaches the weakest member alone, as a single target should.
            if (spent >= HPRateList.Count()) return;
        }
        return;
    }
    // Shares of 0.9, 0.2 and 0.5 with rates 0.4 and 0.1 give the member at 0.2 the 0.4, the one at
    // 0.5 the 0.1, and the one at 0.9 nothing. States are treated only for members that get a
    // rate, so an empty rate list changes nobody.
    for (int i = 0; i < HPRateList.Count() && i < members.Count(); ++i) {
        members[i]->HealHP(HPRateList[i]);
        members[i]->HealState(stateList);
        members[i]->UpdateBattleCharaData();
    }
}

// --- Profiles

std::map<int, Ref<MultiPlayProfile::Profile>>& MultiPlayProfile::OthersInfo() {
    // A function static: made on first use and kept until the program ends, so leaving a room does
    // not by itself empty it.
    static std::map<int, Ref<Profile>> s_othersInfo;
    return s_othersInfo;
}

bool MultiPlayProfile::Has(int charaID) {
    // True once an answer has come, even one that said there is no leader. Get returns null both
    // for that and for no answer, so a caller that must tell them apart asks Has first.
    return OthersInfo().contains(charaID);
}

Ref<MultiPlayProfile::Profile> MultiPlayProfile::Get(int charaID) {
    const auto found = OthersInfo().find(charaID);
    return found == OthersInfo().end() ? nullptr : found->second;
}

void MultiPlayProfile::Remove(int charaID) {
    OthersInfo().erase(charaID);
}

void PhotonView_MultiPlay::Send_RequestProfile(int charaID, int requesterCharaID) {
    // The old answer goes before the question is sent, so Has stays false until a fresh one
    // arrives, and stays so if the player has left the room.
    MultiPlayProfile::Remove(charaID);
    if (!ToPlayer(charaID)) return;
    Send("Receive_RequestProfile", RoomTarget::Player, RpcRequestProfile{.requesterCharaID = requesterCharaID},
         charaID);
}

void PhotonView_MultiPlay::Receive_RequestProfile(Bytes payload, int sender) {
    const Ref<RpcRequestProfile> call = Unpack<RpcRequestProfile>(payload);
    if (!call || !SpeaksForItself(call->requesterCharaID, sender, "Receive_RequestProfile")) return;
    const Handle<GameStateManager> state = GameStateManager::Instance();
    const Ref<PartyInfo> party = state ? state->sParty : nullptr;
    // With no party loaded no answer is sent, and the asker's Has stays false; a leader that is
    // null is still answered, with isNull set.
    if (!party || party->MMB.IsNull()) return;
    Send_MyProfile(PlayerID(), sender, party->GetMember(party->GetLeaderID()));
}

void PhotonView_MultiPlay::Send_MyProfile(int charaID, int targetCharaID, const Ref<PartyMember>& leader) {
    if (!ToPlayer(targetCharaID)) return;
    RpcMyProfile answer{.charaID = charaID, .targetCharaID = targetCharaID, .isNull = !leader};
    if (leader) {
        const Handle<GameStateManager> state = GameStateManager::Instance();
        const Ref<InventoryList> inventory = state ? state->Inventory() : nullptr;
        // Gives an item's JSON text, or an empty text for id 0 and for an id that the inventory
        // lacks. The empty text keeps the place, so the position in the list goes on naming the
        // slot.
        const auto entryOf = [](const List<Ref<InventoryInfo>>& list, int64_t id) -> Text {
            if (id == 0) return "";
            const Ref<InventoryInfo> item =
                list.Find([id](const Ref<InventoryInfo>& each) { return each && each->ID == id; });
            return item ? Text(Json::Write(*item)) : Text("");
        };
        answer.equ = leader->EQU ? Json::Write(EquipData::ToDictionary(leader->EQU)) : "";
        answer.cd_equ = leader->CD_EQU ? Json::Write(EquipData::ToDictionary(leader->CD_EQU)) : "";
        answer.cd_v = leader->CD_V;
        answer.equInvList = List<Text>::Empty();
        answer.cd_equInvList = List<Text>::Empty();
        for (int slot = 0; slot < MultiPlayProfile::kEquipSlots; ++slot)
            answer.equInvList.Add(leader->EQU && inventory
                                      ? entryOf(inventory->EQU, leader->EQU->Get(static_cast<EEquipPart>(slot)))
                                      : Text(""));
        // Nine entries are sent although CD_EQU is asked for the first seven slots only; slots 7
        // and 8 get id 0 and so an empty text.
        for (int slot = 0; slot < MultiPlayProfile::kVisualSlots; ++slot) {
            const int64_t id = slot < MultiPlayProfile::kEquipSlots && leader->CD_EQU
                                   ? leader->CD_EQU->Get(static_cast<EEquipPart>(slot))
                                   : 0;
            answer.cd_equInvList.Add(inventory ? entryOf(inventory->CD_EQU, id) : Text(""));
        }
    }
    Send("Receive_MyProfile", RoomTarget::Player, answer, targetCharaID);
}

void PhotonView_MultiPlay::Receive_MyProfile(Bytes payload, int sender) {
    const Ref<RpcMyProfile> call = Unpack<RpcMyProfile>(payload);
    if (!call || !SpeaksForItself(call->charaID, sender, "Receive_MyProfile")) return;
    if (call->isNull) {
        MultiPlayProfile::OthersInfo()[call->charaID] = nullptr;
        return;
    }
    // The counts are tested before anything is built. Shorter lists pass, since entriesOf fills
    // them up; cd_v is taken over as it came, so this is its only limit here.
    if (call->equInvList.Count() > MultiPlayProfile::kEquipSlots ||
        call->cd_equInvList.Count() > MultiPlayProfile::kVisualSlots ||
        call->cd_v.Count() > static_cast<int>(EEquipVisualPart::eNUM))
        return (void)Drop("Receive_MyProfile", sender, "more slots than a set has");
    const Ref<MultiPlayProfile::Profile> profile = MakeRef<MultiPlayProfile::Profile>();
    // A text that is not JSON, or is JSON but not a map, gives a null set and leaves the rest of
    // the profile in use.
    const auto setOf = [](const Text& json) -> Ref<EquipData> {
        const std::optional<Value> parsed = Json::Parse(std::string(json));
        return parsed && parsed->GetKind() == Value::Kind::Map ? EquipData::FromDictionary(parsed->AsMap()) : nullptr;
    };
    const auto entriesOf = [](const List<Text>& texts, int slots) {
        auto entries = List<Ref<InventoryInfo>>::Empty();
        // Runs over the slots, not the texts, so the result has one entry per slot: five texts for
        // seven slots give seven entries with the last two null.
        for (int i = 0; i < slots; ++i) {
            Ref<InventoryInfo> entry;
            if (i < texts.Count() && !std::string(texts[i]).empty())
                entry = Json::Read<InventoryInfo>(std::string(texts[i]));
            entries.Add(entry);
        }
        return entries;
    };
    profile->equ = setOf(call->equ);
    profile->cd_equ = setOf(call->cd_equ);
    profile->cd_v = call->cd_v;
    profile->equInvList = entriesOf(call->equInvList, MultiPlayProfile::kEquipSlots);
    profile->cd_equInvList = entriesOf(call->cd_equInvList, MultiPlayProfile::kVisualSlots);
    MultiPlayProfile::OthersInfo()[call->charaID] = profile;
}

// --- Field enemies

OrderedMap<int64_t, Ref<MultiPlay_EnemyData>>& PhotonView_MultiPlay::EnemyList() {
    return Store::m_enemyList;
}

OrderedMap<int64_t, Ref<MultiPlay_EnemyData>>& PhotonView_MultiPlay::EnemyLocalList() {
    return Store::m_enemyLocalList;
}

// The two tables have different keys. A local enemy is held under its spot number alone, so
// `dungeonId`, `floorId` and `date` play no part; a shared one is held under an id made from all
// four values.
Ref<MultiPlay_EnemyData> PhotonView_MultiPlay::GetEnemy(int no, int dungeonId, int floorId, int date, bool local) {
    if (local) return Store::m_enemyLocalList.At(no);
    return Store::m_enemyList.At(MultiPlay_IDTable::CreateId(no, dungeonId, floorId, date));
}

void PhotonView_MultiPlay::CrearEnemyList() {
    Store::m_enemyList = {};
}

Ref<MultiPlay_EnemyData> PhotonView_MultiPlay::GetNearEnemyData(Vec3 pos) {
    Ref<MultiPlay_EnemyData> nearest;
    float best = 0;
    for (const auto& [key, enemy] : Store::m_enemyList) {
        if (!enemy || !enemy->IsActive()) continue;
        const float d = glm::distance(enemy->Position(), pos);
        if (!nearest || d < best) {
            nearest = enemy;
            best = d;
        }
    }
    return nearest;
}

void PhotonView_MultiPlay::RemoveLocalEnemy(const List<Ref<EnemySpot>>& enemySpot) {
    // A null list says nothing about the spots and removes nothing, while an empty one lists no
    // spot and so removes every local enemy.
    if (enemySpot.IsNull()) return;
    // The keys are collected first and removed after the walk, because taking entries out of the
    // map while iterating over it would upset the loop.
    std::vector<int64_t> gone;
    for (const auto& [key, enemy] : Store::m_enemyLocalList) {
        const bool listed = enemySpot.Exists(
            [&](const Ref<EnemySpot>& spot) { return spot && spot->POS == enemy->POS() && spot->NO == enemy->NO(); });
        if (listed) continue;
        enemy->DestroyAvatar();
        gone.push_back(key);
    }
    for (const int64_t key : gone) Store::m_enemyLocalList.Remove(key);
}

void PhotonView_MultiPlay::KillOnlyOnlineEnemy() {
    for (const auto& [key, enemy] : Store::m_enemyList)
        if (enemy) enemy->KillOnlyOnline();
    for (const auto& [key, enemy] : Store::m_enemyLocalList)
        if (enemy) enemy->KillOnlyOnline();
}

void PhotonView_MultiPlay::EnemyInfoUpdate() {
    for (const auto& [key, enemy] : Store::m_enemyList)
        if (enemy) enemy->IsUpdateNameInfo = true;
    for (const auto& [key, enemy] : Store::m_enemyLocalList)
        if (enemy) enemy->IsUpdateNameInfo = true;
}

bool PhotonView_MultiPlay::IsEnemyUpdate() {
    const Handle<PhotonView_MultiPlay> room = SharedInstance();
    return !room || room->m_enemyUpdate == 0;
}

void PhotonView_MultiPlay::SetIsEnemyUpdate(bool update) {
    // Counts holds so that several callers can overlap: two calls with false bring the count to 2,
    // and updates resume only after two calls with true. The floor of 0 keeps a surplus true from
    // cancelling a later false.
    if (const Handle<PhotonView_MultiPlay> room = SharedInstance())
        room->m_enemyUpdate = std::max(0, room->m_enemyUpdate + (update ? -1 : 1));
}

namespace {

// Another active player stands on that floor.
bool OtherOnFloor(int dungeonID, int floorId) {
    for (const auto& [key, chara] : PhotonView_MultiPlay::CharaList())
        if (chara && chara->IsActive() && key != PhotonView_MultiPlay::PlayerID() &&
            chara->IsSameArea(dungeonID, floorId))
            return true;
    return false;
}

// Who runs a new shared enemy: this client when it is alone in the area, else the master when it is there, else the
// first active player there. Its copy does not travel, so it never overrides the one the room already shares.
int FirstOwnerIn(int dungeonID, int floorId) {
    if (!OtherOnFloor(dungeonID, floorId)) return PhotonView_MultiPlay::PlayerID();
    const int master = RoomClient::MasterActorNumber();
    if (const Ref<MultiPlay_CharaData> chara = PhotonView_MultiPlay::GetCharaDataFromID(master);
        chara && chara->IsActive() && chara->IsSameArea(dungeonID, floorId))
        return master;
    for (const auto& [key, chara] : PhotonView_MultiPlay::CharaList())
        if (chara && chara->IsActive() && key != PhotonView_MultiPlay::PlayerID() &&
            chara->IsSameArea(dungeonID, floorId))
            return key;
    return PhotonView_MultiPlay::PlayerID();
}

}  // namespace

// Brings the enemy tables in line with the spots of one floor. Each spot first becomes a full
// record, because IsLocal and IsSpawnOK are asked of the record; that record is then stored, or
// only serves to decide about the one already held. Null spots, and spots whose number has no
// enemy row among the spawners, are skipped.
void PhotonView_MultiPlay::SetEnemySpot(const List<Ref<EnemySpot>>& list, bool onlyMaster, int dungeonID, int floorId,
                                        int date) {
    if (list.IsNull()) return;
    const Handle<Game_Spawner_Manager> spawners = Game_Spawner_Manager::GetInst();
    for (const Ref<EnemySpot>& spot : list) {
        if (!spot) continue;
        const Ref<SpawnerData> row = spawners ? spawners->GetSpawnerDataFromNo(spot->NO, eSpawnerKind::Enemy) : nullptr;
        if (!row) continue;
        const Ref<MultiPlay_EnemyData> made = MakeRef<MultiPlay_EnemyData>(*spot, *row, dungeonID, floorId, date);
        made->SetOwnerPlayer(PlayerID());
        const bool spawnOK = Tutorial::IsDone(eTutorial::Main04_Battle011) && made->IsSpawnOK();
        if (made->IsLocal()) {
            made->SetID(spot->NO);
            Ref<MultiPlay_EnemyData> record = Store::m_enemyLocalList.At(spot->NO);
            if (record) {
                if (spawnOK)
                    record->UpdateSpotData(*spot);
                else
                    record->DestroyAvatar();
            } else {
                record = made;
                Store::m_enemyLocalList[spot->NO] = record;
            }
            record->SetIsDead(!record->IsSpawnOK());
            continue;
        }
        // Tested only here, after the local branch, so a client that is not the master still sets
        // up its local enemies from a master-only list.
        if (onlyMaster && !IsMasterClient()) continue;
        const int64_t id = MultiPlay_IDTable::CreateId(spot->NO, dungeonID, floorId, date);
        made->SetID(id);
        const Ref<MultiPlay_EnemyData> stored = Store::m_enemyList.At(id);
        bool apply = true;
        // Outside a dungeon a held enemy is refreshed only when the spot now has another DF; in a
        // dungeon, only when no other active player is on the floor, so that an enemy others may
        // be dealing with is not reset. With dungeon 0 and DF 12 on both sides nothing changes;
        // with DF 13 in the spot the record is updated.
        if (stored) apply = dungeonID < 1 ? spot->DF != stored->DF() : !OtherOnFloor(dungeonID, floorId);
        Log::Info("Enm : ID{} POS{} NO{} DID{} FLR{}\nIsLocal {} , {}", id, spot->POS, spot->NO, dungeonID, floorId,
                  made->IsLocal(), apply);
        if (!apply) continue;
        if (stored) {
            stored->SetIsDead(!spawnOK);
            stored->UpdateSpotData(*spot);
        } else if (RoomFor(Store::m_enemyList, "SetEnemySpot", PlayerID())) {
            // Replaces the ownership set above: a new shared enemy goes to the player that
            // FirstOwnerIn picks, who need not be this client.
            made->SetOwnerPlayer(FirstOwnerIn(dungeonID, floorId));
            Store::m_enemyList[id] = made;
        }
    }
}

void PhotonView_MultiPlay::Send_EnemyData(int64_t key, const ValueMap& values, int targetId) {
    SendRecord("Receive_EnemyData", RpcEnemyData{.key = key, .obj = values}, targetId);
}

// A shared enemy is written by its owner; the master also hands enemies on and brings newcomers the table.
void PhotonView_MultiPlay::Receive_EnemyData(Bytes payload, int sender) {
    constexpr std::string_view kCall = "Receive_EnemyData";
    const Ref<RpcEnemyData> call = Unpack<RpcEnemyData>(payload);
    if (!call || call->obj.IsNull() || !SaneValues(call->obj, kCall, sender) ||
        !UnderItsKey(call->obj, "ID", call->key, kCall, sender))
        return;
    Ref<MultiPlay_EnemyData> enemy = Store::m_enemyList.At(call->key);
    if (enemy) {
        // Two players who made the same enemy at once both claim it: the lower number keeps it, unless the master
        // holds it.
        const int owner = enemy->OwnerPlayer();
        const Value* op = call->obj.Find("OP");
        // Example: players 5 and 3 both make the enemy. On 5's client the claim of 3 passes, since
        // 3 < 5 and 5 is not the master; on 3's client the claim of 5 fails, since 5 < 3 is false.
        // Both end with owner 3. Without this rule each would keep itself as owner and refuse the
        // other's updates.
        const bool lowerClaim = op && op->ToInt() == sender && sender < owner && !IsMaster(owner);
        if (!IsMaster(sender) && sender != owner && !lowerClaim && !BeatenBy(call->obj, call->key, sender))
            return (void)Drop(kCall, sender, "not its owner");
        Apply(*enemy, call->obj, kCall, sender);
        enemy->UpdateEnemyInfo(enemy->DF());
        return;
    }
    const Value* owner = call->obj.Find("OP");
    // A player other than the master can add an enemy only by naming itself as the owner; with no
    // owner in the values the call is dropped.
    if (!IsMaster(sender) && (!owner || owner->ToInt() != sender))
        return (void)Drop(kCall, sender, "a new enemy that it does not own");
    if (!RoomFor(Store::m_enemyList, kCall, sender)) return;
    try {
        enemy = MakeRef<MultiPlay_EnemyData>(call->obj);
    } catch (const ConvertError& error) {
        return (void)Drop(kCall, sender, error.what());
    }
    Store::m_enemyList[call->key] = enemy;
}

void PhotonView_MultiPlay::Send_EnemyCheck(int64_t enemyId) {
    Send("Receive_EnemyCheck", RoomTarget::AllViaServer, RpcEnemyCheck{.charaId = PlayerID(), .enemyId = enemyId});
}

void PhotonView_MultiPlay::Receive_EnemyCheck(Bytes payload, int sender) {
    const Ref<RpcEnemyCheck> call = Unpack<RpcEnemyCheck>(payload);
    if (!call || !SpeaksForItself(call->charaId, sender, "Receive_EnemyCheck")) return;
    // The same number is tried in both tables by different clients: the master clears the mark on
    // the shared enemy, and the sender alone on its local one, since local records are not shared.
    if (IsMasterClient())
        if (const Ref<MultiPlay_EnemyData> enemy = Store::m_enemyList.At(call->enemyId)) enemy->SetIsFake(false);
    if (call->charaId == PlayerID())
        if (const Ref<MultiPlay_EnemyData> enemy = Store::m_enemyLocalList.At(call->enemyId)) enemy->SetIsFake(false);
}

// --- Effects

OrderedMap<int, Ref<MultiPlay_FieldEffectData>>& PhotonView_MultiPlay::EffectList() {
    return Store::m_effectList;
}

// Goes to everyone by way of the server, yet only the client of `charaID` acts on it; the others
// learn of the effect through Receive_EffectData.
void PhotonView_MultiPlay::Send_CreateCharaEffect(int charaID, int effectId, Vec3 localOffset, int soundId) {
    Send(
        "Receive_CreateCharaEffect", RoomTarget::AllViaServer,
        RpcCreateCharaEffect{.charaID = charaID, .effectId = effectId, .localOffset = localOffset, .soundId = soundId});
}

void PhotonView_MultiPlay::Receive_CreateCharaEffect(Bytes payload, int sender) {
    const Ref<RpcCreateCharaEffect> call = Unpack<RpcCreateCharaEffect>(payload);
    if (!call || !SpeaksForItself(call->charaID, sender, "Receive_CreateCharaEffect") || call->charaID != PlayerID())
        return;
    // An id of 1024 or more would spill into the next player's keys: 1024 at player 3 has the same
    // key as 0 at player 4. The coordinates are tested through their sum, because one that is
    // infinite or not a number makes the sum not finite as well.
    if (call->effectId < 0 || call->effectId >= MultiPlay_FieldEffectData::kLinkPerChara ||
        !std::isfinite(call->localOffset.x + call->localOffset.y + call->localOffset.z))
        return (void)Drop("Receive_CreateCharaEffect", sender, "an effect out of range");
    const int key = MultiPlay_FieldEffectData::GetIndex_LinkChara(call->charaID, call->effectId);
    // The index operator adds an empty entry when there is none, and the next line fills it.
    // Creating the same effect again at the same player reuses the record instead of adding a
    // second.
    Ref<MultiPlay_FieldEffectData>& record = Store::m_effectList[key];
    if (!record) record = MakeRef<MultiPlay_FieldEffectData>(key, call->effectId);
    record->SetCreateSoundId(call->soundId);
    record->CreateCharaEffect(call->charaID, call->localOffset);
}

void PhotonView_MultiPlay::Send_RemoveCharaEffect(int charaID, int effectId, int soundId) {
    Send("Receive_RemoveCharaEffect", RoomTarget::AllViaServer,
         RpcRemoveCharaEffect{.charaID = charaID, .effectId = effectId, .soundId = soundId});
}

void PhotonView_MultiPlay::Receive_RemoveCharaEffect(Bytes payload, int sender) {
    const Ref<RpcRemoveCharaEffect> call = Unpack<RpcRemoveCharaEffect>(payload);
    if (!call || !SpeaksForItself(call->charaID, sender, "Receive_RemoveCharaEffect") || call->charaID != PlayerID())
        return;
    const Ref<MultiPlay_FieldEffectData> record =
        Store::m_effectList.At(MultiPlay_FieldEffectData::GetIndex_LinkChara(call->charaID, call->effectId));
    if (!record) return;
    record->SetRemoveSoundId(call->soundId);
    record->RemoveEffect();
}

void PhotonView_MultiPlay::Send_EffectData(int key, const ValueMap& values, int targetId) {
    SendRecord("Receive_EffectData", RpcEffectData{.key = key, .obj = values}, targetId);
}

// An effect is the record of the player who carries it; the master also ends a leaver's.
void PhotonView_MultiPlay::Receive_EffectData(Bytes payload, int sender) {
    constexpr std::string_view kCall = "Receive_EffectData";
    const Ref<RpcEffectData> call = Unpack<RpcEffectData>(payload);
    if (!call || call->obj.IsNull() || !SaneValues(call->obj, kCall, sender) ||
        !EffectUnderItsKey(call->obj, call->key, kCall, sender))
        return;
    if (EffectChara(call->key) != sender && !IsMaster(sender)) return (void)Drop(kCall, sender, "not its carrier");
    if (const Ref<MultiPlay_FieldEffectData> record = Store::m_effectList.At(call->key)) {
        Apply(*record, call->obj, kCall, sender);
        return;
    }
    if (!RoomFor(Store::m_effectList, kCall, sender)) return;
    const Ref<MultiPlay_FieldEffectData> record = MadeFrom<MultiPlay_FieldEffectData>(call->obj, kCall, sender);
    if (!record) return;
    Store::m_effectList[call->key] = record;
    // An update can arrive before this client knows the effect, and may then lack the index. Such
    // a record is stored incomplete and its full values are asked for; until they come,
    // IsEnableData keeps it out of answers to others.
    if (!record->IsEnableData()) Send_RequestEffectData(call->key, PlayerID());
}

void PhotonView_MultiPlay::Send_RequestEffectData(int key, int playerId) {
    Send("Receive_RequestEffectData", RoomTarget::Others, RpcRequestEffectData{.key = key, .playerId = playerId});
}

void PhotonView_MultiPlay::Receive_RequestEffectData(Bytes payload, int sender) {
    const Ref<RpcRequestEffectData> call = Unpack<RpcRequestEffectData>(payload);
    if (!call || !SpeaksForItself(call->playerId, sender, "Receive_RequestEffectData")) return;
    const Ref<MultiPlay_FieldEffectData> record = Store::m_effectList.At(call->key);
    // Anyone who holds the whole record answers, so several answers may arrive; the asker accepts
    // those of the carrier or the master.
    if (!record || !record->IsEnableData()) return;
    Send_PerfectEffectData(call->key, call->playerId, record->ToDictionary(false));
}

void PhotonView_MultiPlay::Send_PerfectEffectData(int key, int playerId, const ValueMap& values) {
    // The answer goes to all others; playerId lets everyone but the asker ignore it.
    Send("Receive_PerfectEffectData", RoomTarget::Others,
         RpcPerfectEffectData{.key = key, .playerId = playerId, .obj = values});
}

void PhotonView_MultiPlay::Receive_PerfectEffectData(Bytes payload, int sender) {
    constexpr std::string_view kCall = "Receive_PerfectEffectData";
    const Ref<RpcPerfectEffectData> call = Unpack<RpcPerfectEffectData>(payload);
    if (!call || call->playerId != PlayerID() || call->obj.IsNull() || !SaneValues(call->obj, kCall, sender) ||
        !EffectUnderItsKey(call->obj, call->key, kCall, sender))
        return;
    if (EffectChara(call->key) != sender && !IsMaster(sender)) return (void)Drop(kCall, sender, "not its carrier");
    if (const Ref<MultiPlay_FieldEffectData> record = Store::m_effectList.At(call->key)) {
        Apply(*record, call->obj, kCall, sender);
        return;
    }
    if (!RoomFor(Store::m_effectList, kCall, sender)) return;
    if (const Ref<MultiPlay_FieldEffectData> made = MadeFrom<MultiPlay_FieldEffectData>(call->obj, kCall, sender))
        Store::m_effectList[call->key] = made;
}

void PhotonView_MultiPlay::CheckRemoveEffect() {
    const double now = Time::Real();
    std::vector<int> gone;
    for (const auto& [key, record] : Store::m_effectList)
        if (!record || record->IsRemoveOK(now)) gone.push_back(key);
    for (const int key : gone) {
        // An effect whose record goes must not stay on the screen, as a leaver's would.
        if (const Ref<MultiPlay_FieldEffectData> record = Store::m_effectList.At(key); record && record->Obj)
            Destroy(record->Obj);
        Store::m_effectList.Remove(key);
    }
}

// --- Gimmicks

OrderedMap<int64_t, Ref<MultiPlay_GimmickData>>& PhotonView_MultiPlay::GimmickList() {
    return Store::m_gimmickList;
}

bool PhotonView_MultiPlay::IsGimmickUpdate() {
    const Handle<PhotonView_MultiPlay> room = SharedInstance();
    return !room || room->m_gimmickUpdate == 0;
}

void PhotonView_MultiPlay::SetIsGimmickUpdate(bool update) {
    if (const Handle<PhotonView_MultiPlay> room = SharedInstance())
        room->m_gimmickUpdate = std::max(0, room->m_gimmickUpdate + (update ? -1 : 1));
}

bool PhotonView_MultiPlay::IsSameAreaGimmick(const MultiPlay_GimmickData& gimmick) {
    return IsSameArea(gimmick.DungeonID(), gimmick.FloorID());
}

void PhotonView_MultiPlay::GimmickRemoveCheck() {
    std::vector<int64_t> gone;
    // No object is destroyed here as CheckRemoveEffect does for effects: IsRemoveOK refuses while
    // a spawner or gimmick still exists, so the objects are gone by then.
    for (const auto& [key, record] : Store::m_gimmickList)
        if (!record || record->IsRemoveOK()) gone.push_back(key);
    for (const int64_t key : gone) Store::m_gimmickList.Remove(key);
}

// Brings the gimmick table in line with one floor's spots. With onlyMaster set, a client that is
// not the master leaves at once, for there is no local table to care for as there is with enemies.
// Spots without a synced gimmick row are skipped.
void PhotonView_MultiPlay::SetGimmickSpot(const List<Ref<GimmickSpot>>& list, bool onlyMaster, int dungeonID,
                                          int floorId, int date, bool remake) {
    if (list.IsNull() || (onlyMaster && !IsMasterClient())) return;
    const bool keep = !remake || dungeonID < 1;
    const Handle<Game_Spawner_Manager> spawners = Game_Spawner_Manager::GetInst();
    for (const Ref<GimmickSpot>& spot : list) {
        if (!spot) continue;
        const bool spawnOK = spot->IsSpawnOK();
        if (!spawners || !spawners->GetSyncGimmickDataFromNo(spot->NO)) continue;
        const int64_t index = MultiPlay_IDTable::CreateId(spot->NO, dungeonID, floorId, date);
        const Ref<MultiPlay_GimmickData> stored = Store::m_gimmickList.At(index);
        // A new gimmick is stored if there is room. A held one is changed only on a remake inside
        // a dungeon while no other active player is on the floor: a remake with dungeonID 0 makes
        // `keep` true, and so does any call without remake.
        const bool apply = !stored || (!keep && !OtherOnFloor(dungeonID, floorId));
        Log::Info("Gim : IDX{} POS{} NO{} DID{} FLR{}\n{} {}", index, spot->POS, spot->NO, dungeonID, floorId,
                  static_cast<bool>(stored), apply);
        if (!apply) continue;
        if (!stored) {
            if (RoomFor(Store::m_gimmickList, "SetGimmickSpot", PlayerID()))
                Store::m_gimmickList[index] = MakeRef<MultiPlay_GimmickData>(index, *spot, dungeonID, floorId, date);
            continue;
        }
        // Re-arms the held gimmick or retires it. If the spot may spawn, it becomes enabled and
        // not executed and its reservation is cleared; if not, it becomes executed and disabled,
        // and the holder's number stays.
        stored->SetIsExec(!spawnOK);
        stored->SetIsEnable(spawnOK);
        if (spawnOK) stored->SetExecCharaID(0);
        // The old spawner is killed and both handles are cleared, so the record does not go on
        // pointing at objects made for the former state.
        if (stored->Spawner) {
            stored->Spawner->Kill();
            stored->Spawner = nullptr;
            stored->Gimmick = nullptr;
        }
    }
}

void PhotonView_MultiPlay::Send_GimmickData(int64_t key, const ValueMap& values, int targetId) {
    SendRecord("Func_GimmickData", RpcGimmickData{.key = key, .obj = values}, targetId);
}

namespace {

// The master writes reservations and executions; a player on the gimmick's floor may re-arm it when the master is
// elsewhere. Who holds a gimmick is the master's word alone.
bool TakeGimmickValues(MultiPlay_GimmickData* record, ValueMap& obj, int sender, std::string_view call) {
    if (IsMaster(sender)) return true;
    const Ref<MultiPlay_CharaData> writer = PhotonView_MultiPlay::GetCharaDataFromID(sender);
    // For a held record the stored floor counts, not the one in the values; otherwise a sender
    // could name its own floor and write to a gimmick elsewhere. For a new one the values are all
    // there is, and a missing floor counts as 0.
    const int dungeon = record ? record->DungeonID() : obj.At("DI").ToInt().value_or(0);
    const int floor = record ? record->FloorID() : obj.At("FI").ToInt().value_or(0);
    if (!writer || !writer->IsActive() || !writer->IsSameArea(dungeon, floor))
        return Drop(call, sender, "neither the master nor on the gimmick's floor");
    // The rest of the values go through; only the holder's number is taken out. This changes the
    // caller's map, which is why the handlers pass a copy.
    obj.Remove("EC");
    return true;
}

}  // namespace

void PhotonView_MultiPlay::Func_GimmickData(Bytes payload, int sender) {
    constexpr std::string_view kCall = "Func_GimmickData";
    const Ref<RpcGimmickData> call = Unpack<RpcGimmickData>(payload);
    if (!call || call->obj.IsNull() || !SaneValues(call->obj, kCall, sender) ||
        !UnderItsKey(call->obj, "ID", call->key, kCall, sender))
        return;
    ValueMap obj = call->obj;
    const Ref<MultiPlay_GimmickData> record = Store::m_gimmickList.At(call->key);
    if (!TakeGimmickValues(record ? &*record : nullptr, obj, sender, kCall)) return;
    if (record) {
        Apply(*record, obj, kCall, sender);
        return;
    }
    if (!RoomFor(Store::m_gimmickList, kCall, sender)) return;
    const Ref<MultiPlay_GimmickData> made = MadeFrom<MultiPlay_GimmickData>(obj, kCall, sender);
    if (!made) return;
    Store::m_gimmickList[call->key] = made;
    // As with effects, an update for an unknown gimmick may lack its index, and then the whole
    // record is asked for.
    if (!made->IsEnableData()) Send_RequestGimmickData(call->key, PlayerID());
}

void PhotonView_MultiPlay::Send_RequestGimmickData(int64_t key, int playerId) {
    Send("Receive_RequestGimmickData", RoomTarget::Others, RpcRequestGimmickData{.key = key, .playerId = playerId});
}

void PhotonView_MultiPlay::Receive_RequestGimmickData(Bytes payload, int sender) {
    const Ref<RpcRequestGimmickData> call = Unpack<RpcRequestGimmickData>(payload);
    if (!call || !SpeaksForItself(call->playerId, sender, "Receive_RequestGimmickData")) return;
    const Ref<MultiPlay_GimmickData> record = Store::m_gimmickList.At(call->key);
    if (!record || !record->IsEnableData()) return;
    Send_PerfectGimmickData(call->key, call->playerId, record->ToDictionary(false));
}

void PhotonView_MultiPlay::Send_PerfectGimmickData(int64_t key, int playerId, const ValueMap& values) {
    Send("Receive_PerfectGimmickData", RoomTarget::Others,
         RpcPerfectGimmickData{.key = key, .playerId = playerId, .obj = values});
}

void PhotonView_MultiPlay::Receive_PerfectGimmickData(Bytes payload, int sender) {
    constexpr std::string_view kCall = "Receive_PerfectGimmickData";
    const Ref<RpcPerfectGimmickData> call = Unpack<RpcPerfectGimmickData>(payload);
    if (!call || call->playerId != PlayerID() || call->obj.IsNull() || !SaneValues(call->obj, kCall, sender) ||
        !UnderItsKey(call->obj, "ID", call->key, kCall, sender))
        return;
    ValueMap obj = call->obj;
    const Ref<MultiPlay_GimmickData> record = Store::m_gimmickList.At(call->key);
    if (!TakeGimmickValues(record ? &*record : nullptr, obj, sender, kCall)) return;
    if (record)
        Apply(*record, obj, kCall, sender);
    else if (RoomFor(Store::m_gimmickList, kCall, sender))
        if (const Ref<MultiPlay_GimmickData> made = MadeFrom<MultiPlay_GimmickData>(obj, kCall, sender))
            Store::m_gimmickList[call->key] = made;
}

void PhotonView_MultiPlay::Send_GimmickReserveListAdd(const Ref<MultiPlay_GimmickData>& data, int charaID) {
    if (!IsEnabled() || !data) return;
    // All values travel with the request, so a client that does not know the gimmick yet can make
    // it in GimmickFor. A charaID of 0 stands for giving the reservation back.
    Send("Func_GimmickReserveListAdd", RoomTarget::AllViaServer,
         RpcGimmickReserveListAdd{.charaID = charaID, .gimmickID = data->Index(), .obj = data->ToDictionary(false)});
}

void PhotonView_MultiPlay::Send_GimmickReserveListRemove(int64_t gimmickID, int charaID) {
    if (!IsEnabled()) return;
    Send("Func_GimmickReserveListRemove", RoomTarget::AllViaServer,
         RpcGimmickReserveListRemove{.charaID = charaID, .gimmickID = gimmickID});
}

void PhotonView_MultiPlay::Send_GimmickExec(int charaID, const Ref<MultiPlay_GimmickData>& data) {
    if (!IsEnabled() || !data) return;
    Send("Func_GimmickExec", RoomTarget::AllViaServer,
         RpcGimmickExec{.charaID = charaID, .gimmickID = data->Index(), .obj = data->ToDictionary(false)});
}

namespace {

// The record a reservation or an execution names, made from its values when this client has none yet.
Ref<MultiPlay_GimmickData> GimmickFor(int64_t id, const ValueMap& obj, int sender, std::string_view call) {
    if (const Ref<MultiPlay_GimmickData> record = Store::m_gimmickList.At(id)) return record;
    if (obj.IsNull() || !SaneValues(obj, call, sender) || !RoomFor(Store::m_gimmickList, call, sender)) return nullptr;
    ValueMap values = obj;
    values.Remove("EC");
    const Ref<MultiPlay_GimmickData> made = MadeFrom<MultiPlay_GimmickData>(values, call, sender);
    if (!made) return nullptr;
    // The values must name the same gimmick as the call, or one gimmick would be stored under
    // another's id.
    if (made->Index() != id) return (void)Drop(call, sender, "values of another gimmick"), nullptr;
    Store::m_gimmickList[id] = made;
    return made;
}

}  // namespace

void PhotonView_MultiPlay::Func_GimmickReserveListAdd(Bytes payload, int sender) {
    constexpr std::string_view kCall = "Func_GimmickReserveListAdd";
    const Ref<RpcGimmickReserveListAdd> call = Unpack<RpcGimmickReserveListAdd>(payload);
    // A cancel carries charaID 0 and so cannot be matched with its sender here; the sender is kept
    // in the entry and GimmickReserveProc compares it with the holder.
    if (!call || (call->charaID != 0 && !SpeaksForItself(call->charaID, sender, kCall))) return;
    if (!GimmickFor(call->gimmickID, call->obj, sender, kCall)) return;
    // Every client queues the request, not just the master, so a player who becomes the master
    // later already has the entries it received. A full queue drops the newcomer and keeps the
    // older entries.
    if (static_cast<int>(Store::m_gimmickReserveList.size()) >= Store::kMaxQueued)
        return (void)Drop(kCall, sender, "the queue is full");
    Store::m_gimmickReserveList.push_back({.gimmickID = call->gimmickID, .charaID = call->charaID, .sender = sender});
}

void PhotonView_MultiPlay::Func_GimmickReserveListRemove(Bytes payload, int sender) {
    const Ref<RpcGimmickReserveListRemove> call = Unpack<RpcGimmickReserveListRemove>(payload);
    if (!call || !IsMaster(sender)) return;
    // Erases every entry of this player for this gimmick, so a request sent twice is settled by
    // one answer.
    std::erase_if(Store::m_gimmickReserveList, [&](const Store::GimmickReserve& entry) {
        return entry.gimmickID == call->gimmickID && entry.charaID == call->charaID;
    });
    // Opens the way for the next entry; without this GimmickReserveProc would return at once on
    // each call.
    Store::m_gimmickReserveNow = false;
}

void PhotonView_MultiPlay::Func_GimmickExec(Bytes payload, int sender) {
    constexpr std::string_view kCall = "Func_GimmickExec";
    const Ref<RpcGimmickExec> call = Unpack<RpcGimmickExec>(payload);
    if (!call || !SpeaksForItself(call->charaID, sender, kCall)) return;
    const Ref<MultiPlay_GimmickData> record = GimmickFor(call->gimmickID, call->obj, sender, kCall);
    if (!record) return;
    // Only the holder's execution counts, and each client judges that by its own copy of the
    // record. Where the gimmick is spawned and has not run yet, IsPerform is raised, and the
    // master frees the reservation in the same step.
    if (call->charaID == record->ExecCharaID()) {
        record->SetIsExec(true);
        if (record->Gimmick && !record->Gimmick->IsExec()) {
            record->IsPerform = true;
            if (IsMasterClient()) record->SetExecCharaID(0);
        }
        return;
    }
    if (!IsMasterClient()) return;
    const Ref<MultiPlay_CharaData> chara = GetCharaDataFromID(sender);
    // A call from someone who is not the holder executes nothing. The master uses it only to free
    // the gimmick when the caller is no longer an active player.
    if (!chara || !chara->IsActive()) record->SetExecCharaID(0);
}

// Handles one entry at a time. The flag goes up, the front entry is decided, and the removal call
// goes out through the server; only when it comes back are the entry erased and the flag lowered.
// With entries from players 2 and 3 for one free gimmick, player 2 is granted it first, and the
// request of 3 is looked at in a later call, when the gimmick is already held.
void PhotonView_MultiPlay::GimmickReserveProc() {
    if (!IsMasterClient() || Store::m_gimmickReserveNow || Store::m_gimmickReserveList.empty()) return;
    Store::m_gimmickReserveNow = true;
    const Store::GimmickReserve entry = Store::m_gimmickReserveList.front();
    const Ref<MultiPlay_GimmickData> record = Store::m_gimmickList.At(entry.gimmickID);
    const Ref<MultiPlay_CharaData> player = GetCharaDataFromID(entry.charaID);
    // An unknown gimmick or one that has gone off is granted to nobody, but its entry is still
    // removed below, or it would block the queue.
    if (record && !record->IsExec()) {
        if (entry.charaID == 0) {
            // A cancel gives back only what its sender holds.
            if (record->ExecCharaID() == entry.sender) record->SetExecCharaID(0);
        } else if (!player) {
            record->SetExecCharaID(0);
        } else if ((!record->IsReserved() || !record->IsExistReseveChara()) && player->IsActive()) {
            // Granted when the gimmick is free or its holder is gone, leaving or off the floor.
            // While the holder is still there the request just ends, with no word of refusal to
            // the asker.
            record->SetExecCharaID(entry.charaID);
            // The wait starts again from 0, so time counted for an earlier holder does not shorten
            // the new one's.
            record->ExecWaitTime = 0;
            ++GetFigures().gimmickGrants;
        }
    }
    Send_GimmickReserveListRemove(entry.gimmickID, entry.charaID);
}

// --- Shared quests: the room keeps no table of them, so none is found and a delivery or a defeat advances none.

Ref<MultiPlay_QuestData> PhotonView_MultiPlay::GetQuestDataFromDF(int) {
    return nullptr;
}

Ref<MultiPlay_QuestData> PhotonView_MultiPlay::AddQuest(int df) {
    // Makes a fresh record on each call and stores it in no table, so it is up to the caller to
    // hold it.
    return MakeRef<MultiPlay_QuestData>(df);
}

void PhotonView_MultiPlay::QuestOrder(int df, int charaID) {
    Send_QuestOrder(df, charaID);
}

void PhotonView_MultiPlay::Send_QuestOrder(int df, int charaID) {
    Send("Receive_QuestOrder", RoomTarget::All, RpcQuestOrder{.df = df, .charaID = charaID});
}

void PhotonView_MultiPlay::QuestDelivery(int df, int, int) {
    GetQuestDataFromDF(df);
}

void PhotonView_MultiPlay::QuestSubjugation(int df, const List<int>&, int) {
    GetQuestDataFromDF(df);
}

void PhotonView_MultiPlay::Send_QuestData(int key, const ValueMap& obj, bool bNew) {
    // A new quest and an update carry the same payload; the method name alone tells the receivers
    // which it is.
    Send(bNew ? "Receive_QuestData" : "Receive_QuestData_Update", RoomTarget::Others,
         RpcQuestData{.key = key, .obj = obj});
}
