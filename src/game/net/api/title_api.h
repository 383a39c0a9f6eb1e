// The request classes of the title road and the account. They set the identity that every later request carries.
#pragma once

#include "game/net/api/api_base.h"
#include "game/net/schema/title.h"

// Uses the ORVRequest body that the mapping requests share. PostProcess updates the stored user
// ID.
struct APIAuthOrv : APISimple {
    ORVRequest m_sRequest;
    void PostProcess() override;
};
struct APIComAuthOrv : APIAuthOrv {};

// Analysis has to come before PostProcess, which reads the address without checking that it is
// there.
struct APITitleServerInfo : MsgPackAPICommon<ServerInfoResponse> {
    struct Request {
        int PLAT = 0;
        int CV = 0;
        FIELDS(PLAT, CV)
    } m_sRequest;
    void Analysis(std::string_view msgpack) override;
    void PostProcess() override;
};

// Sends the same platform and version as the server info, but its reply supplies the web and asset
// addresses too.
struct APITitleServerStatus : MsgPackAPICommon<ServerStatusResponse> {
    using Request = APITitleServerInfo::Request;
    Request m_sRequest;
    void Analysis(std::string_view msgpack) override;
    void PostProcess() override;
};

// NetworkManager fills PLAT, CV, NA and GEN, while GetAPI adds GUID and OAUTH just before the body
// is built.
struct APITitleUserCreate : MsgPackAPICommon<TitleUserCreateResponse> {
    struct Request {
        Text GUID;  // made anew for every attempt
        int PLAT = 0;
        int CV = 0;
        Text NA;
        int GEN = 0;
        int OAUTH = 0;
        FIELDS(GUID, PLAT, CV, NA, GEN, OAUTH)
    } m_sRequest;
    Bytes GetAPI() override;
    void Analysis(std::string_view msgpack) override;
    void PostProcess() override;
};

// Overrides no PostProcess, because Analysis already puts the session and the user in place.
// GetAPI overwrites m_sRequest whole, so values set earlier are lost.
struct APITitleUserLogin : APISimple {
    struct Request {
        int64_t ID = 0;
        Text GUID;
        int CV = 0;
        FIELDS(ID, GUID, CV)
    } m_sRequest;
    Bytes GetAPI() override;
    void Analysis(std::string_view msgpack) override;
};

struct APITitleUserLogout : APISimple {};

struct APITitleUserMappingInfo : APISimple {
    ORVRequest m_sRequest;
};

// Has the same body type as the info request, but more of its fields are filled by
// SaveUserMapping.
struct APITitleUserMappingSave : APISimple {
    ORVRequest m_sRequest;
};

// Ties a platform member number to a user ID, filled by position as {sno, userid}.
struct APITitleUserMappingForceMapping : APISimple {
    struct Request {
        Text sno;
        int64_t user_id = 0;
        FIELDS(sno, user_id)
    } m_sRequest;
};

struct APIComTutoSummary : APISimple {};

// DF takes the id given to TutorialFinish.
struct APIComTutoFinish : MsgPackAPICommon<TutorialFinishResponse> {
    struct Request {
        int DF = 0;
        FIELDS(DF)
    } m_sRequest;
};
