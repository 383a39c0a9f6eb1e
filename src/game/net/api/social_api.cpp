/*
 * Queues the requests for friends, profiles, the account transfer and chat. The friend actions
 * come in pairs: the form for one player wraps its id in a list and calls the list form, which
 * builds the request. The friend list is the one reply that this code stores in the game state;
 * the other replies are left to their callbacks.
 */
#include "game/net/api/social_api.h"

#include "game/core/state/game_state_manager.h"
#include "game/net/api/network_manager.h"

void NetworkManager::FriendList(MsgPackResponse<FriendInfoResponse> callback) {
    Regist(MakeAPI<APIComFriendInfo>(callback));
}

// Puts the received list in place of the one in the game state. A reply without data leaves the
// old list standing, so readers of sFriend do not lose it.
void APIComFriendInfo::PostProcess() {
    if (m_sResponse->API) GameStateManager::Instance()->sFriend = m_sResponse->API;
}

void NetworkManager::FriendSearch(int64_t targetID, MsgPackResponse<FriendSearchResponse> callback) {
    // Search and profile send the same body, a single user id in TID, and differ in the type of
    // reply.
    Regist(MakeAPI<APIComFriendSearch>(callback, {targetID}));
}

void NetworkManager::FriendProfile(int64_t target, MsgPackResponse<FriendProfileResponse> callback) {
    Regist(MakeAPI<APIComFriendProfile>(callback, {target}));
}

// The explicit List picks the overload below. Passing the bare id would call this same method
// again without end. The other forms for one player rely on this too.
void NetworkManager::FriendRequest(int64_t targetID, Response callback) {
    FriendRequest(List<int64_t>{targetID}, callback);
}

void NetworkManager::FriendRequest(const List<int64_t>& targets, Response callback) {
    // ListOf turns the plain ids into the records that TRG holds. A call for player 42 arrives
    // here as a list of one id and leaves with that one target.
    Regist(MakeAPI<APIComFriendApply>(callback, {IdRecord::ListOf(targets)}));
}

void NetworkManager::FriendAccept(int64_t targetID, Response callback) {
    FriendAccept(List<int64_t>{targetID}, callback);
}

void NetworkManager::FriendAccept(const List<int64_t>& targets, Response callback) {
    Regist(MakeAPI<APIComFriendAccept>(callback, {IdRecord::ListOf(targets)}));
}

void NetworkManager::FriendDelete(int64_t targetID, Response callback) {
    FriendDelete(List<int64_t>{targetID}, callback);
}

// No code here takes the deleted players out of sFriend. The stored list changes when FriendList
// is called again and its reply arrives.
void NetworkManager::FriendDelete(const List<int64_t>& targets, Response callback) {
    Regist(MakeAPI<APIComFriendDelete>(callback, {IdRecord::ListOf(targets)}));
}

void NetworkManager::FriendMute(int64_t targetID, Response callback) {
    FriendMute(List<int64_t>{targetID}, callback);
}

// Muting is called ignoring in the request classes: this adds to the ignore list, and
// FriendMuteCancel deletes from it.
void NetworkManager::FriendMute(const List<int64_t>& targets, Response callback) {
    Regist(MakeAPI<APIComFriendIgnoreAdd>(callback, {IdRecord::ListOf(targets)}));
}

void NetworkManager::FriendMuteCancel(int64_t targetID, Response callback) {
    FriendMuteCancel(List<int64_t>{targetID}, callback);
}

void NetworkManager::FriendMuteCancel(const List<int64_t>& targets, Response callback) {
    Regist(MakeAPI<APIComFriendIgnoreDelete>(callback, {IdRecord::ListOf(targets)}));
}

void NetworkManager::GetMyProfile(MsgPackResponse<ProfileInfoResponse> callback) {
    Regist(MakeAPI<APIComProfileInfo>(callback));
}

void NetworkManager::SetProfileTitle(Ref<DegreeInfo> degree, Response callback) {
    // The degree record is itself the body, so it is passed without braces instead of being copied
    // into a Request.
    Regist(MakeAPI<APIComProfileTitle>(callback, degree));
}

void NetworkManager::SetProfileComment(Text comment, Response callback) {
    Regist(MakeAPI<APIComProfileComment>(callback, {comment}));
}

void NetworkManager::UpdateTakeoverCode(MsgPackResponse<TakeoverCodeResponse> callback) {
    Regist(MakeAPI<APIComProfileTakeoverUpdatecode>(callback));
}

void NetworkManager::ExecTakeover(int64_t userId, Text takeoverCode, Text sno, Response callback) {
    // The body starts with sno, while the parameters end with it. Both sno and takeoverCode are
    // Text, so the compiler would accept them swapped; keep to the field order sno, user_id,
    // takeover_cd.
    Regist(MakeAPI<APIComProfileTakeoverTakeover>(callback, {sno, userId, takeoverCode}));
}

void NetworkManager::SendChat(Text message, Response callback) {
    Regist(MakeAPI<APIComChatMessage>(callback, {message}));
}
