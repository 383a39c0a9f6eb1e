/*
 * Judges rooms by their listed state and property maps, along two paths. The random path first
 * narrows a list by the eRoomNameID property, then lets SearchRoom probe it with CheckRoom until
 * one room passes. The friend path finds a single room by name and judges it with CheckFriendRoom,
 * which also records why it was refused. Both paths share the tests for ignored room ids and
 * blocked users, and both compare ids as parsed numbers. The state kept here is the two ignore
 * lists, which grow through the AddIgnore functions until ClearIgnoreRoom empties them.
 */
#include "game/multiplayer/room/photon_matching.h"

#include <algorithm>
#include <utility>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/strings.h"
#include "engine/rooms/room_client.h"
#include "engine/rooms/room_wire.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/game_define.h"
#include "game/messages/social/friends.h"

namespace {

// Ids are compared with a room's eRoomID property, names with RoomInfo::name. Adding does not look
// for duplicates; a repeated entry only lengthens the linear search.
std::vector<int64_t> m_lIgnoreRoomIdList;
std::vector<std::string> m_lIgnoreRoomNameList;

std::string Key(EPhotonHashKey key) {
    return GameDefine::GetPhotonHashKey(key);
}

const Value* Find(const ValueMap& props, const std::string& key) {
    return props.Find(key);
}

// A property's text form: numbers as decimals, text as it is.
std::string TextOf(const Value& value) {
    if (value.GetKind() == Value::Kind::String) return std::string(value.AsText());
    // Only a value of integer kind takes this form; another kind that converts to a number is
    // formatted as a double below.
    if (const std::optional<int64_t> number = value.ToLong(); number && value.GetKind() == Value::Kind::Integer)
        return std::to_string(*number);
    if (const std::optional<double> number = value.ToDouble()) return fmt::format("{}", *number);
    return "";
}

// Trimming lets the second piece of "12, 34" read as 34. Text that does not parse gives no value,
// and each caller decides whether that skips a piece or refuses the room.
std::optional<int64_t> ParseLong(const std::string& text) {
    return Parse::Int64(Strings::Trim(text));
}

// Going through TextOf means that a list stored as the plain integer 12 still yields the one piece
// "12".
std::vector<std::string> SplitIds(const Value& list) {
    return Strings::Split(TextOf(list), ',');
}

}  // namespace

std::string PhotonMatching::GetConditionMessage(eJoinCondition condition) {
    switch (condition) {
        // None is also the starting value of a SearchResult, so the friend search reports this
        // text when no room has the wanted name.
        case eJoinCondition::None: return "部屋が既に解散しています";
        case eJoinCondition::Multi: return "「みんなで」で入室できない部屋です";
        case eJoinCondition::PlayerNum: return "満員で入室できませんでした";
        case eJoinCondition::IgnoreRoom: return "入室できない部屋です";
        case eJoinCondition::IgnoreUser: return "ブロックしたユーザーがいるため\n入室できませんでした";
        case eJoinCondition::Area: return "領区情報が取得できないため\n入室できませんでした";
        case eJoinCondition::Friend: return "フレンドが既に退室しています";
        case eJoinCondition::FriendRoom:
            return "フレンドではないプレイヤーが\r\n作成したフレンド部屋のため\r\n会いに行けませんでした";
    }
    return "部屋に入室できませんでした";
}

// The result holds copies, so reordering it, as SearchRoom does, leaves clsRoomAry as it was. A
// room without the property is left out.
std::vector<RoomInfo> PhotonMatching::SearchLookRoomList(const std::vector<RoomInfo>& clsRoomAry,
                                                         const std::string& strMyRoomId) {
    const std::string key = Key(EPhotonHashKey::eRoomNameID);
    std::vector<RoomInfo> result;
    for (const RoomInfo& room : clsRoomAry) {
        const Value* name = Find(room.properties, key);
        if (!name) {
            Log::Info("!ContainsKey {}", key);
            continue;
        }
        const std::string text = TextOf(*name);
        if (text == strMyRoomId)
            result.push_back(room);
        else
            Log::Info("DifferName {} {}", text, strMyRoomId);
    }
    return result;
}

// Draws rooms at random without drawing one twice. The outputs are written only on success, so the
// caller must set bFind to false beforehand.
void PhotonMatching::SearchRoom(int iMyAreaId, std::vector<RoomInfo>& clsLookRoomList, bool& bFind,
                                std::string& strMyRoomName) {
    const int count = static_cast<int>(clsLookRoomList.size());
    // The cap bounds the work on a huge list: of 6000 rooms at most 5000 are probed, so finding
    // nothing does not prove that no room fits.
    const int probes = std::min(count, sr_iSearchMax);
    for (int i = 0; i < probes; ++i) {
        const int j = Random::Range(0, count - i);
        SearchResult result;
        CheckRoom(clsLookRoomList[j], iMyAreaId, result);
        if (result.bSuccess) {
            bFind = true;
            strMyRoomName = clsLookRoomList[j].name;
            return;
        }
        // The refused room moves behind the range of the next draw. With 5 rooms, the first draw
        // picks from indexes 0 to 4 and its failure goes to index 4; the second picks from 0 to 3
        // and its failure goes to 3. Without the swap a refused room could be drawn again and
        // another never reached.
        std::swap(clsLookRoomList[j], clsLookRoomList[count - i - 1]);
    }
}

// Sets bSuccess only after every test has passed and never gives a reason, so clsResult must come
// in fresh.
void PhotonMatching::CheckRoom(const RoomInfo& clsRoom, int iMyAreaId, SearchResult& clsResult) {
    const ValueMap& props = clsRoom.properties;
    if (!IsRoomAreaOK(props, iMyAreaId)) return;
    if (!clsRoom.isOpen) return;
    // A limit of zero or less skips the capacity test; otherwise 3 of 4 players pass and 4 of 4 do
    // not.
    if (clsRoom.maxPlayers > 0 && clsRoom.playerCount >= clsRoom.maxPlayers) {
        Log::Warning("MaxPlayers {}/{}", clsRoom.playerCount, clsRoom.maxPlayers);
        return;
    }
    if (std::ranges::find(m_lIgnoreRoomNameList, clsRoom.name) != m_lIgnoreRoomNameList.end()) {
        Log::Info("IgnoreRoom {}", clsRoom.name);
        return;
    }
    if (!IsLookOKRoom(props)) return;
    if (!IsPlayerOK(props)) return;
    // The mere presence of a friend list, whatever it holds, keeps a room out of the random
    // search.
    if (Find(props, Key(EPhotonHashKey::eFriendIDList))) return;
    clsResult.bSuccess = true;
}

bool PhotonMatching::IsRoomAreaOK(const ValueMap& props, int iMyAreaId) {
    const int area = GetRoomAreaId(props);
    if (area == iMyAreaId) return true;
    Log::Info("DifferArea {} {}", area, iMyAreaId);
    return false;
}

// Returns -1 for an area that is missing or does not parse; SearchFriendRoom refuses every area
// below 1.
int PhotonMatching::GetRoomAreaId(const ValueMap& props) {
    const std::string key = Key(EPhotonHashKey::eAreaID);
    const Value* area = Find(props, key);
    if (!area) {
        Log::Info("!ContainsKey {}", key);
        return -1;
    }
    // Written as text; a value of another type is read as not parsable.
    const std::string text = area->GetKind() == Value::Kind::String ? std::string(area->AsText()) : "";
    const std::optional<int> parsed = Parse::Int(text);
    if (!parsed) {
        // The parsed text is empty for a value that is not a string, so the log takes the value's
        // real content from TextOf.
        Log::Info("TryParse {}", TextOf(*area));
        return -1;
    }
    return *parsed;
}

// A room whose id is missing or unreadable cannot be compared with the ignore list, so it is
// refused like an ignored one.
bool PhotonMatching::IsLookOKRoom(const ValueMap& props) {
    const std::string key = Key(EPhotonHashKey::eRoomID);
    const Value* roomId = Find(props, key);
    if (!roomId) {
        Log::Info("!ContainsKey {}", key);
        return false;
    }
    const std::string text = TextOf(*roomId);
    const std::optional<int64_t> id = ParseLong(text);
    if (!id) {
        Log::Info("TryParse {}", text);
        return false;
    }
    if (std::ranges::find(m_lIgnoreRoomIdList, *id) != m_lIgnoreRoomIdList.end()) {
        Log::Info("IgnoreRoom {}", *id);
        return false;
    }
    return true;
}

// A missing user list refuses the room, because nobody in it could be compared with the blocked
// users.
bool PhotonMatching::IsPlayerOK(const ValueMap& props) {
    const std::string key = Key(EPhotonHashKey::eUserIDList);
    const Value* users = Find(props, key);
    if (!users) {
        Log::Info("!ContainsKey {}", key);
        return false;
    }
    return !IsExistIgnoreUser(SplitIds(*users));
}

bool PhotonMatching::IsExistIgnoreUser(const std::vector<std::string>& strSplitAry) {
    const Handle<GameStateManager> state = GameStateManager::Instance();
    // Without game state or friend data there is no block list to compare with, and the answer is
    // false.
    if (!state || !state->sFriend) return false;
    const List<Ref<FriendData>>& blocked = state->sFriend->IGNR;
    for (const std::string& piece : strSplitAry) {
        const std::optional<int64_t> id = ParseLong(piece);
        // A piece that is no number is passed over, and the ids after it are still tested.
        if (!id) continue;
        for (const Ref<FriendData>& user : blocked) {
            if (user && user->UID == *id) {
                Log::Warning("IgnoreUser {}", *id);
                return true;
            }
        }
    }
    return false;
}

// Takes the first room of that name. When there is none, iAreaId keeps the caller's value;
// strMessage is written only on failure.
void PhotonMatching::SearchFriendRoom(const std::string& strRoomName, int64_t lFriendId, const std::string& strUserId,
                                      const std::vector<RoomInfo>& rooms, bool& bFind, std::string& strMessage,
                                      int& iAreaId) {
    const RoomInfo* found = nullptr;
    for (const RoomInfo& room : rooms) {
        if (IsRoomName(room, strRoomName)) {
            found = &room;
            break;
        }
    }
    SearchResult result;
    if (found) {
        CheckFriendRoom(*found, lFriendId, strUserId, result);
        iAreaId = GetRoomAreaId(found->properties);
        // This runs after the other checks and replaces their reason: a full room with an
        // unreadable area reports Area, not PlayerNum.
        if (iAreaId < 1) {
            result.bSuccess = false;
            result.eFailedCondition = eJoinCondition::Area;
        }
    }
    bFind = result.bSuccess;
    if (!bFind) strMessage = GetConditionMessage(result.eFailedCondition);
}

bool PhotonMatching::IsRoomName(const RoomInfo& room, const std::string& strRoomName) {
    if (room.name == strRoomName) return true;
    Log::Info("DifferName {} {}", room.name, strRoomName);
    return false;
}

// The first failing test decides the message, so the order matters: a full room that the friend
// has also left reports PlayerNum. The area is left to SearchFriendRoom.
void PhotonMatching::CheckFriendRoom(const RoomInfo& room, int64_t lFriendId, const std::string& strUserId,
                                     SearchResult& result) {
    const ValueMap& props = room.properties;
    auto fail = [&](eJoinCondition condition) { result.eFailedCondition = condition; };
    if (!room.isOpen) return fail(eJoinCondition::Multi);
    if (room.maxPlayers > 0 && room.playerCount >= room.maxPlayers) {
        Log::Warning("MaxPlayers {}/{}", room.playerCount, room.maxPlayers);
        return fail(eJoinCondition::PlayerNum);
    }
    if (!IsLookOKRoom(props)) return fail(eJoinCondition::IgnoreRoom);
    if (!IsPlayerOK(props)) return fail(eJoinCondition::IgnoreUser);
    if (!IsExistUser(props, lFriendId)) return fail(eJoinCondition::Friend);
    // A room without a friend list is open to anyone who passed the tests above; with one, the
    // player's own id must be in it, and an own id that does not parse is refused.
    if (const Value* friends = Find(props, Key(EPhotonHashKey::eFriendIDList))) {
        // The list holds whole ids: compare them one by one, so that user 12 is not let into a room listing 123.
        const std::optional<int64_t> own = ParseLong(strUserId);
        if (!own || !IsExistUser(SplitIds(*friends), *own)) return fail(eJoinCondition::FriendRoom);
    }
    result.bSuccess = true;
}

bool PhotonMatching::IsExistUser(const ValueMap& props, int64_t lCheckUserId) {
    const Value* users = Find(props, Key(EPhotonHashKey::eUserIDList));
    return users && IsExistUser(SplitIds(*users), lCheckUserId);
}

bool PhotonMatching::IsExistUser(const std::vector<std::string>& pieces, int64_t lCheckId) {
    // A piece that does not parse compares as an empty optional, which equals no id, not even 0.
    return std::ranges::any_of(pieces, [&](const std::string& piece) { return ParseLong(piece) == lCheckId; });
}

// Example with the own id 7 and another player 9: the list "7,9" gives false because 9 is present,
// "7,12" gives true because 12 is not, and "7" gives false because it names nobody else.
bool PhotonMatching::NamesNoneOfItsPlayers(const ValueMap& props, const std::vector<RoomPlayer>& players) {
    const Value* users = Find(props, Key(EPhotonHashKey::eUserIDList));
    if (!users) return false;
    int64_t own = RoomWire::kAccountsUnknown;
    for (const RoomPlayer& player : players) {
        // A single player whose account is unknown ends the check, since a listed id that matches
        // nobody might be that player's.
        if (player.userId == RoomWire::kAccountsUnknown) return false;
        if (player.isLocal) own = player.userId;
    }
    bool named = false;
    for (const std::string& piece : SplitIds(*users)) {
        const std::optional<int64_t> id = ParseLong(piece);
        // The own id is no evidence either way, so it neither clears the room nor counts as naming
        // someone.
        if (!id || *id == own) continue;
        if (std::ranges::any_of(players, [&](const RoomPlayer& player) { return player.userId == *id; })) return false;
        named = true;
    }
    return named;
}

void PhotonMatching::AddIgnoreRoom(int64_t lRoomId) {
    Log::Warning("AddIgnoreRoom {}", lRoomId);
    m_lIgnoreRoomIdList.push_back(lRoomId);
}

void PhotonMatching::AddIgnoreRoomName(const std::string& strRoomName) {
    Log::Warning("AddIgnoreRoom {}", strRoomName);
    m_lIgnoreRoomNameList.push_back(strRoomName);
}

void PhotonMatching::ClearIgnoreRoom() {
    m_lIgnoreRoomIdList.clear();
    m_lIgnoreRoomNameList.clear();
}

// Refers to the live list, so later adds and clears show through it. Rooms ignored by name are not
// in it.
const std::vector<int64_t>& PhotonMatching::IgnoreRoomList() {
    return m_lIgnoreRoomIdList;
}
