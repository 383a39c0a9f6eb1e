// The records of the title and account actions: addresses, user creation, platform login, transfer and flags.
#pragma once

#include "game/net/schema/response.h"

struct TitleServerInfo {
    struct UrlInfo {
        Text API;
        FIELDS(API)
    };

    Ref<UrlInfo> URL;
    FIELDS(URL)
};
using ServerInfoResponse = ResponseData<TitleServerInfo>;

struct ServerStatusResponse : ResponseDataCommon {
    struct Status {
        struct UrlInfo {
            Text API;
            Text WEB;
            Text ASS;  // the asset server
            FIELDS(API, WEB, ASS)
        };

        Ref<UrlInfo> URL;
        FIELDS(URL)
    };

    Ref<Status> API;
    DERIVED_FIELDS(ResponseDataCommon, API)
};

struct CreateUser {
    struct UserInfo {
        int64_t ID = 0;
        Text CD;    // customer code
        Text GUID;  // device id
        FIELDS(ID, CD, GUID)
    };

    Ref<UserInfo> USER;
    FIELDS(USER)
};
using TitleUserCreateResponse = ResponseData<CreateUser>;

// The body of ticket authentication and account mapping.
struct ORVRequest {
    Text sno;      // member number at the platform
    Text ticket;   // a credential: never log it
    int plat = 0;  // an EPlatformKind
    Text guid;
    int oauth_type = 0;  // the login provider
    FIELDS(sno, ticket, plat, guid, oauth_type)
};

struct TakeoverCode {
    Text TAKEOVER_CD;
    FIELDS(TAKEOVER_CD)
};
using TakeoverCodeResponse = ResponseData<TakeoverCode>;

struct TutorialFinish {
    Ref<PresentDetail> RWD;
    FIELDS(RWD)
};
using TutorialFinishResponse = ResponseData<TutorialFinish>;

struct UnlockFlag {
    int flag_df = 0;
    int flag_vl = 0;
    FIELDS(flag_df, flag_vl)
};

struct FlagInfo {
    List<Ref<UnlockFlag>> flags;
    FIELDS(flags)
};
using FlagInfoResponse = ResponseData<FlagInfo>;
