// The request classes of friends, profiles, the account transfer and chat.
#pragma once

#include "game/messages/id_record.h"
#include "game/messages/social/friends.h"
#include "game/messages/social/profile.h"
#include "game/net/api/api_base.h"
#include "game/net/schema/title.h"

// PostProcess hands the received list to the game state.
struct APIComFriendInfo : MsgPackAPICommon<FriendInfoResponse> {
    void PostProcess() override;
};

// Shared by search and profile, which are filled with one 64-bit id.
struct PlayerRequest {
    int64_t TID = 0;  // user id
    FIELDS(TID)
};

struct APIComFriendSearch : APISending<PlayerRequest, FriendSearchResponse> {};
struct APIComFriendProfile : APISending<PlayerRequest, FriendProfileResponse> {};

// One body for all five friend actions. What happens to the targets depends on the request class
// alone, so choosing the wrong class still compiles.
struct RelationRequest {
    using Target = IdRecord;
    // Holds records, not bare numbers; NetworkManager makes them with IdRecord::ListOf.
    List<Ref<Target>> TRG;
    FIELDS(TRG)
};

// No reply type is given, so this and the four classes below use the default of APISending, and
// their callers pass a plain Response.
struct APIComFriendApply : APISending<RelationRequest> {};
struct APIComFriendAccept : APISending<RelationRequest> {};
struct APIComFriendDelete : APISending<RelationRequest> {};
struct APIComFriendIgnoreAdd : APISending<RelationRequest> {};
struct APIComFriendIgnoreDelete : APISending<RelationRequest> {};

struct APIComProfileInfo : MsgPackAPICommon<ProfileInfoResponse> {};

// The body is a reference to the title record, without a Request struct around it.
struct APIComProfileTitle : APISending<Ref<DegreeInfo>> {};

struct APIComProfileComment : APISimple {
    struct Request {
        Text CMT;
        FIELDS(CMT)
    } m_sRequest;
};

struct APIComProfileTakeoverUpdatecode : MsgPackAPICommon<TakeoverCodeResponse> {};

// Filled by position from ExecTakeover, whose parameters stand in a different order. Two of the
// three fields are Text, so moving a field can go wrong without a compile error.
struct APIComProfileTakeoverTakeover : APISimple {
    struct Request {
        Text sno;  // this device's platform member number
        int64_t user_id = 0;
        Text takeover_cd;
        FIELDS(sno, user_id, takeover_cd)
    } m_sRequest;
};

struct APIComChatMessage : APISimple {
    struct Request {
        Text MSG;
        FIELDS(MSG)
    } m_sRequest;
};
