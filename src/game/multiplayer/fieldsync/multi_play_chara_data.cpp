#include "game/multiplayer/fieldsync/multi_play_chara_data.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/unicode.h"
#include "engine/rooms/room_client.h"
#include "game/assets/master/master_chara.h"
#include "game/assets/master/master_world.h"
#include "game/battle/engine/records/multi_play_battle_data.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/game_define.h"
#include "game/field/game_manager.h"
#include "game/messages/social/friends.h"
#include "game/multiplayer/fieldsync/multi_play_alchemy_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/multiplayer/room/vorn_util.h"
#include "game/net/schema/make_chara_data.h"
#include "game/tutorial/tutorial_manager.h"

namespace {

constexpr const char* kMembers = "Mem";
constexpr int kEnough = 11;
constexpr int kOwnCountLimit = 10;
// Party indices a peer may name.
constexpr int kMaxMembers = 8;
// The menus that a player's look shows: none, the alchemy screen and the gate map.
constexpr int kMostMotionID = 2;
constexpr int kMostFloorID = 999;
// The field's date is the server's day of the month, 0 before the first field.
constexpr int kLastDayOfMonth = 31;

// The integer under `key`, if the record has one.
std::optional<int64_t> IntegerOf(const ValueMap& obj, const char* key) {
    const Value* value = obj.Find(key);
    return value ? value->ToLong() : std::nullopt;
}

// Throws unless the id under `key`, if there is one, is a row of `table`, when the table is loaded; with `zeroIsNone`,
// 0 names none.
template <class Table>
void CheckRow(const ValueMap& obj, const char* key, const Ref<Table>& table, bool zeroIsNone = false) {
    const std::optional<int64_t> id = IntegerOf(obj, key);
    if (!id || (zeroIsNone && *id == 0) || !table) return;
    if (*id < INT32_MIN || *id > INT32_MAX || !table->Find(static_cast<int>(*id)))
        throw VORN::ConvertError(fmt::format("{} {} is unknown", key, *id));
}

// Throws unless the integer under `key`, if there is one, lies from `least` to `most`.
void CheckWithin(const ValueMap& obj, const char* key, int64_t least, int64_t most) {
    if (const std::optional<int64_t> number = IntegerOf(obj, key); number && (*number < least || *number > most))
        throw VORN::ConvertError(fmt::format("{} {} is out of range", key, *number));
}

// Whether a record names only what this game knows: an area kind, a day of the month, a menu and a floor within their
// ranges, and a leader, an area and a dungeon of the tables, where they are loaded (0 names no area and no dungeon).
// The game builds the look from the leader and compares the rest with its own, so a record that names anything else is
// refused whole.
void CheckKnown(const ValueMap& obj) {
    CheckWithin(obj, "AK", 0, static_cast<int>(eAreaKind::EnumMax) - 1);
    CheckWithin(obj, "DT", 0, kLastDayOfMonth);
    CheckWithin(obj, "MO", 0, kMostMotionID);
    CheckWithin(obj, "FI", 0, kMostFloorID);
    CheckWithin(obj, "DD", 0, kMostFloorID);
    CheckRow(obj, "LD", MasterData::Chara);
    CheckRow(obj, "AI", MasterData::AreaInfo, true);
    CheckRow(obj, "DI", MasterData::DungeonInfo, true);
    // Bars, avatars and the room's notes show the name: it is one that enrolment takes.
    if (const Value* name = obj.Find("NM"); name && name->GetKind() == Value::Kind::String) {
        const std::string text(name->AsText());
        const bool controls = std::ranges::any_of(text, [](unsigned char c) { return c < ' ' || c == 0x7f; });
        if (controls || !Unicode::IsValid(text) || Unicode::Length(text) > MultiPlay_CharaData::sc_longestName)
            throw VORN::ConvertError("NM is no name that a player can have");
    }
}

// Whether a member's values fit a party: its index, by which the battle finds it, is a party index too (its key at the
// field's entry, its place in the battle's list after a battle start, which differ once the party was reordered in the
// field), its race and weapon are kinds that its look can be built of, and its character is one of the table, whose
// look and voice the game takes from it.
void CheckMember(const ValueMap& member) {
    CheckWithin(member, "IX", 0, kMaxMembers - 1);
    CheckWithin(member, "RA", 0, static_cast<int>(eRaceKind::EnumMax) - 1);
    CheckWithin(member, "WeK", 0, static_cast<int>(EWeaponKind::eEnumMax) - 1);
    CheckRow(member, "DF", MasterData::Chara);
    CheckRow(member, "CI", MasterData::Chara);
}

}  // namespace

ValueMap MultiPlay_CharaData::ToDictionary(bool isUpdate) {
    ValueMap result = PhotonView_SyncData::ToDictionary(isUpdate);
    result[kMembers] = Value(ExportRecords(MemberList, isUpdate));
    if (result.Contains("LD")) SetLeaderUpdateEquipment();
    return result;
}

void MultiPlay_CharaData::UpdateFromDictionary(const ValueMap& obj) {
    // Everything is read and checked before anything is stored, so that a record that does not fit stays as it was.
    ValueMap own = ValueMap::Empty();
    for (const auto& [key, value] : obj)
        if (key != kMembers) own[key] = value;
    // However the record came (a peer's own, a join that the master serves, a copy the master hands on), a place
    // beyond every map area or a number that is not finite drops it: the avatar and its name label would stand there.
    if (std::string why; !VORN::VornUtil::IsSaneRecord(own, &why)) throw VORN::ConvertError(why);
    CheckDictionary(own);
    CheckKnown(own);
    std::vector<std::pair<int, ValueMap>> members;
    if (const Value* list = obj.Find(kMembers)) {
        // Throws for a member map that does not fit; the caller drops the whole call.
        for (const auto& [index, json] : VORN::VornConvrter::ToDictionary(*list)) {
            if (index < 0 || index >= kMaxMembers) throw VORN::ConvertError("a party index out of range");
            const std::optional<Value> parsed = Json::Parse(json);
            // A member text that is no object leaves that member as it was.
            if (!parsed || parsed->GetKind() != Value::Kind::Map) continue;
            std::string why;
            if (!VORN::VornUtil::IsSaneRecord(parsed->AsMap(), &why)) throw VORN::ConvertError("member: " + why);
            CheckMember(parsed->AsMap());
            if (const Ref<MultiPlay_CharaMemberData>* member = MemberList.Find(index); member && *member)
                (*member)->CheckDictionary(parsed->AsMap());
            members.emplace_back(index, parsed->AsMap());
        }
    }
    PhotonView_SyncData::UpdateFromDictionary(own);
    for (const auto& [index, values] : members) {
        Ref<MultiPlay_CharaMemberData>& member = MemberList[index];
        if (!member) member = MakeRef<MultiPlay_CharaMemberData>();
        member->UpdateFromDictionary(values);
    }
    if (obj.Contains("LD")) SetLeaderUpdateEquipment();
    IsUpdateInfoUI = true;
}

bool MultiPlay_CharaData::IsBattleValueKey(std::string_view key) {
    if (key == "HP" || key == "HPB" || key == "S0" || key == "S1") return true;
    return key.size() > 2 && key.starts_with("SL") &&
           std::ranges::all_of(key.substr(2), [](char c) { return c >= '0' && c <= '9'; });
}

void MultiPlay_CharaData::UpdateBattleValuesFromDictionary(const ValueMap& obj) {
    const Value* list = obj.Find(kMembers);
    if (!list) return;
    std::vector<std::pair<Ref<MultiPlay_CharaMemberData>, ValueMap>> members;
    for (const auto& [index, json] : VORN::VornConvrter::ToDictionary(*list)) {
        if (index < 0 || index >= kMaxMembers) throw VORN::ConvertError("a party index out of range");
        const std::optional<Value> parsed = Json::Parse(json);
        if (!parsed || parsed->GetKind() != Value::Kind::Map) throw VORN::ConvertError("a member that is no record");
        std::string why;
        if (!VORN::VornUtil::IsSaneRecord(parsed->AsMap(), &why)) throw VORN::ConvertError("member: " + why);
        const Ref<MultiPlay_CharaMemberData> member = MemberList.At(index);
        if (!member) continue;
        ValueMap values = ValueMap::Empty();
        for (const auto& [key, value] : parsed->AsMap()) {
            if (!IsBattleValueKey(key)) continue;
            const Value::Kind kind = value.GetKind();
            if (kind != Value::Kind::Integer && kind != Value::Kind::Float && kind != Value::Kind::Double)
                throw VORN::ConvertError("a battle value under " + key + " that is no number");
            values[key] = value;
        }
        member->CheckDictionary(values);
        if (!values.empty()) members.emplace_back(member, std::move(values));
    }
    for (const auto& [member, values] : members) {
        // No look comes with these values: a rebuild of the avatar that waits stays asked for.
        const bool rebuild = member->IsUpdateEquipment;
        member->UpdateFromDictionary(values);
        member->IsUpdateEquipment = rebuild;
    }
    if (!members.empty()) IsUpdateInfoUI = true;
}

bool MultiPlay_CharaData::IsUpdateSyncData() const {
    if (PhotonView_SyncData::GetUpdateCount() > 0) return true;
    return std::ranges::any_of(MemberList.Values(), [](const auto& m) { return m && m->IsUpdateSyncData(); });
}

int MultiPlay_CharaData::GetUpdateCount() const {
    int count = PhotonView_SyncData::GetUpdateCount();
    if (count > kOwnCountLimit) return std::min(count, kEnough);
    for (const auto& [index, member] : MemberList) {
        if (count >= kEnough) break;
        if (member && member->IsUpdateSyncData()) ++count;
    }
    return std::min(count, kEnough);
}

void MultiPlay_CharaData::ClearUpdateSyncData() {
    PhotonView_SyncData::ClearUpdateSyncData();
    for (const auto& [index, member] : MemberList)
        if (member) member->ClearUpdateSyncData();
}

void MultiPlay_CharaData::SetLeaderUpdateEquipment() {
    if (const Ref<MultiPlay_CharaMemberData> leader = GetLeaderCharaMemberData()) leader->IsUpdateEquipment = true;
}

Ref<MultiPlay_CharaMemberData> MultiPlay_CharaData::GetLeaderCharaMemberData() const {
    for (const auto& [index, member] : MemberList)
        if (member && member->CharaID() == LeaderDF()) return member;
    return nullptr;
}

Ref<MultiPlay_CharaMemberData> MultiPlay_CharaData::GetCharaMemberDataFromDF(int df) const {
    for (const auto& [index, member] : MemberList)
        if (member && member->DF() == df) return member;
    return nullptr;
}

void MultiPlay_CharaData::SaveMemberState() {
    for (const auto& [index, member] : MemberList)
        if (member) member->SaveState();
}

bool MultiPlay_CharaData::IsIgnore() const {
    const Handle<Game_Manager> field = Game_Manager::GetInst();
    if (!field || !field->IsGetFriendInfo()) return true;
    const Handle<GameStateManager> state = GameStateManager::Instance();
    if (!state || !state->sFriend || state->sFriend->IGNR.IsNull()) return false;
    return state->sFriend->IGNR.Exists([this](const Ref<FriendData>& row) { return row && row->UID == UserID(); });
}

bool MultiPlay_CharaData::IsOwner() const {
    return ID() == PhotonView_MultiPlay::PlayerID();
}

Ref<MultiPlay_BattleData> MultiPlay_CharaData::BattleData() const {
    return PhotonView_MultiPlay::GetBattleDataFromCharaID(ID(), false);
}

int MultiPlay_CharaData::BattleID() const {
    const Ref<MultiPlay_BattleData> battle = BattleData();
    return battle ? battle->Index() : 0;
}

bool MultiPlay_CharaData::IsBattleOrResult() const {
    return static_cast<bool>(PhotonView_MultiPlay::GetBattleDataFromCharaID(ID(), true));
}

bool MultiPlay_CharaData::IsRemoveOK() const {
    return std::ranges::none_of(IsAccess, [](bool set) { return set; }) && !IsBattleOrResult();
}

// Outside a room, and in a room of one offline, nobody else hands records in: every record there is the game's own.
bool MultiPlay_CharaData::HasPlace() const {
    return IsOwner() || !RoomClient::IsInRoom() || RoomClient::IsOffline() ||
           RoomClient::RoomProperties().Contains(GameDefine::GetRoomIndexHashKey(ID()));
}

int MultiPlay_CharaData::RoomIndex() const {
    if (IsOwner()) return PhotonView_MultiPlay::CurrentRoomIndex();
    if (!RoomClient::IsInRoom()) return 0;
    const Value* index = RoomClient::RoomProperties().Find(GameDefine::GetRoomIndexHashKey(ID()));
    return index ? index->ToInt().value_or(0) : 0;
}

static Color MarkColorOf(int roomIndex) {
    const bool inTable = roomIndex >= 0 && roomIndex < static_cast<int>(MultiPlay_CharaData::sc_markColors.size());
    return Color::FromRgb(MultiPlay_CharaData::sc_markColors[inTable ? roomIndex : 0]);
}

Ref<MultiPlay_AlchemyData> MultiPlay_CharaData::AlchemyData() const {
    return PhotonView_MultiPlay::GetAlchemyDataFromCharaID(ID());
}

bool MultiPlay_CharaData::IsAlchemy() const {
    const Ref<MultiPlay_AlchemyData> alchemy = AlchemyData();
    return alchemy && alchemy->IsEnabled();
}

Color MultiPlay_CharaData::MarkColor() const {
    return MarkColorOf(RoomIndex());
}

bool MultiPlay_CharaData::KeepEnrolledName(const std::string& name) {
    bool changed = false;
    if (std::string(Name()) != name) {
        SetName(name);
        changed = true;
    }
    for (const auto& [index, member] : MemberList) {
        if (!member) continue;
        const int df = member->DF();
        const Ref<MasterChara> row = MasterData::Chara ? MasterData::Chara->Find(df) : nullptr;
        const std::string shown = df == 1 || df == 2 ? name
                                  : row              ? std::string(row->NAME)
                                                     : std::string(member->Name());
        if (std::string(member->Name()) == shown) continue;
        member->SetName(shown);
        changed = true;
    }
    return changed;
}

Text MultiPlay_CharaData::DispName() const {
    return IsIgnore() ? Text(sc_blockedName) : Name();
}

int MultiPlay_CharaData::Level() const {
    const Ref<MultiPlay_CharaMemberData> leader = GetLeaderCharaMemberData();
    return leader ? leader->Level() : 1;
}

int MultiPlay_CharaData::LevelAve() const {
    int sum = 0;
    int count = 0;
    for (const auto& [index, member] : MemberList) {
        if (!member) continue;
        sum += member->Level();
        ++count;
    }
    return count ? sum / count : 0;
}

float MultiPlay_CharaData::GetHPRate() const {
    int hp = 0;
    int hpMax = 0;
    for (const auto& [index, member] : MemberList) {
        if (!member) continue;
        hp += member->HP();
        hpMax += member->HPMax();
        if (!Tutorial::IsDone(eTutorial::Main04_Battle011)) break;
    }
    return hpMax ? static_cast<float>(hp) / static_cast<float>(hpMax) : 0.0f;
}
