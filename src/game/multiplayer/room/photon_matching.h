// PhotonMatching: the rules that pick a room: the rooms of this game in the lobby's list, the random search for an
// open room of the player's area, and the check whether a player may follow a friend into the friend's room.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/value.h"

struct RoomInfo;
struct RoomPlayer;

namespace PhotonMatching {

inline constexpr int sr_iSearchMax = 5000;

enum class eJoinCondition { None, Multi, PlayerNum, IgnoreRoom, IgnoreUser, Area, Friend, FriendRoom };

struct SearchResult {
    bool bSuccess = false;
    eJoinCondition eFailedCondition = eJoinCondition::None;
};

// The text that the friend search reports for a condition.
std::string GetConditionMessage(eJoinCondition condition);

// The rooms whose "RoomName" equals strMyRoomId, in list order.
std::vector<RoomInfo> SearchLookRoomList(const std::vector<RoomInfo>& clsRoomAry, const std::string& strMyRoomId);
// May reorder the list.
void SearchRoom(int iMyAreaId, std::vector<RoomInfo>& clsLookRoomList, bool& bFind, std::string& strMyRoomName);
void CheckRoom(const RoomInfo& clsRoom, int iMyAreaId, SearchResult& clsResult);
bool IsRoomAreaOK(const ValueMap& props, int iMyAreaId);
int GetRoomAreaId(const ValueMap& props);
bool IsLookOKRoom(const ValueMap& props);
bool IsPlayerOK(const ValueMap& props);
bool IsExistIgnoreUser(const std::vector<std::string>& strSplitAry);
void SearchFriendRoom(const std::string& strRoomName, int64_t lFriendId, const std::string& strUserId,
                      const std::vector<RoomInfo>& rooms, bool& bFind, std::string& strMessage, int& iAreaId);
bool IsRoomName(const RoomInfo& room, const std::string& strRoomName);
void CheckFriendRoom(const RoomInfo& room, int64_t lFriendId, const std::string& strUserId, SearchResult& result);
bool IsExistUser(const ValueMap& props, int64_t lCheckUserId);
bool IsExistUser(const std::vector<std::string>& pieces, int64_t lCheckId);
// Whether the room's list of its players' users names others, and none of them is among the players that the room
// server says are in it: the properties of another room, copied to look like it. False where the server vouches for
// nobody.
bool NamesNoneOfItsPlayers(const ValueMap& props, const std::vector<RoomPlayer>& players);
void AddIgnoreRoom(int64_t lRoomId);
// A room by its name, for one entered that was no game's room: its properties may copy a real room's id.
void AddIgnoreRoomName(const std::string& strRoomName);
void ClearIgnoreRoom();
const std::vector<int64_t>& IgnoreRoomList();

}  // namespace PhotonMatching
