// The friend lists, and another player's profile with the relation to the viewer.
#pragma once

#include "game/net/schema/chara.h"
#include "game/net/schema/response.h"

// eMUTE only names the blocked list: on the wire a block is IGN, never a value of FRD.
NAMED_ENUM(EFriendState, eSTRANGER, eFRIEND, eREQUESTED, eRECEIVED, eMUTE)

struct FriendData {
    int64_t UID = 0;
    Text UCD;
    Text NA;
    Ref<DegreeInfo> TTL;
    Text CMT;
    Text LAP;     // the room the player is in
    int LAA = 0;  // and its map area
    Text LAD;     // last activity
    Text LLD;     // last login
    int LV = 0;
    EFriendState FRD = EFriendState::eSTRANGER;
    int IGN = 0;  // 1: blocked by the viewer
    FIELDS(UID, UCD, NA, TTL, CMT, LAP, LAA, LAD, LLD, LV, FRD, IGN)
};

// A player may stand in more than one list.
struct FriendList {
    struct FriendLimit {
        int FRND = 0;
        int IGNR = 0;
        int RCNT = 0;
        FIELDS(FRND, IGNR, RCNT)
    };

    List<Ref<FriendData>> FRND;  // friends
    List<Ref<FriendData>> APLI;  // requests sent
    List<Ref<FriendData>> APLD;  // requests received
    List<Ref<FriendData>> IGNR;  // blocked
    List<Ref<FriendData>> RCNT;  // recently played with
    Ref<FriendLimit> MAX;
    FIELDS(FRND, APLI, APLD, IGNR, RCNT, MAX)

    // Everyone once, at the place of first appearance: friends, sent, received, blocked, recent. The rows are the
    // lists' own.
    List<Ref<FriendData>> GetAll() const;
    // The users of one list, each once.
    List<Ref<FriendData>> Get(EFriendState state) const;
    // Rebuilds the five lists from the rows' relations; the recent list keeps the users in `rcnt`. MAX stays.
    void Init(const List<Ref<FriendData>>& list, const List<int64_t>& rcnt);
    // Merges one user's changed relation, then rebuilds.
    void Update(const struct FriendDetail& detail, const List<int64_t>& rcnt);
    void Update(const Ref<FriendData>& data, const List<int64_t>& rcnt);
};

struct FriendDetail : UserDetail {
    EFriendState FRD = EFriendState::eSTRANGER;
    int IGN = 0;
    DERIVED_FIELDS(UserDetail, FRD, IGN)
};

using FriendInfoResponse = ResponseData<FriendList>;
using FriendSearchResponse = ResponseData<FriendData>;
using FriendProfileResponse = ResponseData<FriendDetail>;
