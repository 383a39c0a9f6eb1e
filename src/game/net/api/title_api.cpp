/*
 * Queues the requests that lead from the title screen into the game, and stores what they bring
 * back. The server replies set the addresses that later requests use, while authentication and
 * user creation save the user ID in the preferences. Login reads the saved ID and device GUID back
 * when its body is built, then takes the session and the user's data from the reply. The Analysis
 * overrides reject successful replies without the needed records, because the matching PostProcess
 * methods read them without a check.
 */
#include "game/net/api/title_api.h"

#include "engine/base/crypto.h"
#include "engine/base/format.h"
#include "engine/base/strings.h"
#include "engine/device/preferences.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/game_define.h"
#include "game/net/api/network_manager.h"
#include "game/net/api/network_request.h"
#include "game/platform/orv_manager.h"

namespace {

// Fixed at compile time, so GetPlatformKind has to remain usable in a constant expression.
constexpr int kPlatform = static_cast<int>(GameDefine::GetPlatformKind());
// User creation and login send this in place of the client version.
constexpr int kAccountRequestVersion = 1;

// Reads the preference on each call, so a GUID stored by user creation is seen by the next request
// that asks for it.
Text DeviceId() {
    return Preferences::GetString(GameDefine::sKEY_UUID);
}

// Falls back to GUEST when there is no platform manager, so requests can be built without one.
int LoginProvider() {
    const Handle<ORVManager> platform = ORVManager::GetInstance();
    return static_cast<int>(platform ? platform->AuthType() : ORVOAuthProviderType::GUEST);
}

// Saves the full ID as text for the next login, and lets the user ID serve as the session ID until
// the login reply brings a real one. It does not call Preferences::Save; both callers do so once
// their other changes are made.
void RememberUser(int64_t id) {
    Preferences::SetString(GameDefine::sKEY_USERID, std::to_string(id));
    NetworkRequest::SessionID = static_cast<int>(id);
}

}  // namespace

void NetworkManager::AuthTicket(Response callback) {
    // The body starts out complete for a device without a platform manager, with GUEST as its
    // provider. If there is a manager, its member number and ticket are filled in below.
    ORVRequest body{.sno = "", .ticket = "", .plat = kPlatform, .guid = DeviceId(), .oauth_type = LoginProvider()};
    if (const Handle<ORVManager> platform = ORVManager::GetInstance()) {
        body.sno = platform->GetMemberNo();
        body.ticket = platform->GetTicket();
    }
    Regist(MakeAPI<APIAuthOrv>(callback, body));
}

// Either remembers the user of the reply or forgets the stored one. A missing user and an ID of 0
// both count as no user; deleting the key keeps a later login from using the ID of an earlier
// account.
void APIAuthOrv::PostProcess() {
    if (const Ref<UserInfo> user = m_sResponse->USER; user && user->ID != 0)
        RememberUser(user->ID);
    else
        Preferences::DeleteKey(GameDefine::sKEY_USERID);
    Preferences::Save();
}

void NetworkManager::ServerInfo(MsgPackResponse<ServerInfoResponse> callback) {
    // An earlier reply may have moved sAPI_URL elsewhere, so it goes back to the base address
    // before this request is queued.
    GameDefine::sAPI_URL = GameDefine::sBASE_URL();
    Regist(MakeAPI<APITitleServerInfo>(callback, {kPlatform, GameDefine::ciVESION}));
}

// Reports a reply with ERR 0 but without API or URL as undecodable, since PostProcess follows
// both. A reply with another ERR needs no such data and is left to the normal error handling.
void APITitleServerInfo::Analysis(std::string_view msgpack) {
    APIBase::Analysis(msgpack);
    if (GetCommonData()->ERR == 0 && !(m_sResponse->API && m_sResponse->API->URL)) RegistUndecodable();
}

// Relies on the check in Analysis: API and URL must be present. From here on, requests go to the
// address that the server named.
void APITitleServerInfo::PostProcess() {
    GameDefine::sAPI_URL = m_sResponse->API->URL->API;
    Log::Warning("API->{}", GameDefine::sAPI_URL);
}

// Unlike ServerInfo, this leaves sAPI_URL alone and so uses the address that is set at the time.
void NetworkManager::ServerStatus(MsgPackResponse<ServerStatusResponse> callback) {
    Regist(MakeAPI<APITitleServerStatus>(callback, {kPlatform, GameDefine::ciVESION}));
}

// Makes the same check as for the server info, here for the three addresses that PostProcess
// reads.
void APITitleServerStatus::Analysis(std::string_view msgpack) {
    APIBase::Analysis(msgpack);
    if (GetCommonData()->ERR == 0 && !(m_sResponse->API && m_sResponse->API->URL)) RegistUndecodable();
}

// Replaces the API, web and asset addresses together, so they all come from one reply.
void APITitleServerStatus::PostProcess() {
    const auto& addresses = *m_sResponse->API->URL;
    GameDefine::sAPI_URL = addresses.API;
    GameDefine::sWEB_URL = addresses.WEB;
    GameDefine::sASSET_URL = addresses.ASS;
    Log::Warning("API->{}\r\nWEB->{}\r\nASSET->{}", GameDefine::sAPI_URL, GameDefine::sWEB_URL, GameDefine::sASSET_URL);
}

// GUID and OAUTH are left out on purpose here, as GetAPI fills them in when the body is built.
void NetworkManager::UserCreate(Text userName, eRaceKind gender, MsgPackResponse<TitleUserCreateResponse> callback) {
    Regist(MakeAPI<APITitleUserCreate>(
        callback, {.PLAT = kPlatform, .CV = kAccountRequestVersion, .NA = userName, .GEN = static_cast<int>(gender)}));
}

// Both fields must be set before the base method, which builds the body from m_sRequest. Doing it
// here and not in UserCreate gives each build of the body a new GUID.
Bytes APITitleUserCreate::GetAPI() {
    // Without its dashes, a GUID of 36 characters shrinks to 32.
    m_sRequest.GUID = Strings::Replace(Crypto::NewGuid(), "-", "");
    m_sRequest.OAUTH = LoginProvider();
    return APIBase::GetAPI();
}

// Checks for the USER record, which PostProcess needs to store the new identity.
void APITitleUserCreate::Analysis(std::string_view msgpack) {
    APIBase::Analysis(msgpack);
    if (GetCommonData()->ERR == 0 && !(m_sResponse->API && m_sResponse->API->USER)) RegistUndecodable();
}

// Stores the identity of the new account: the GUID for DeviceId, the user ID for the next login
// and the customer code. The GUID comes from the reply, not from the request. One Save at the end
// writes them all.
void APITitleUserCreate::PostProcess() {
    const CreateUser::UserInfo& user = *m_sResponse->API->USER;
    Preferences::SetString(GameDefine::sKEY_UUID, user.GUID);
    RememberUser(user.ID);
    Preferences::SetString(GameDefine::sKEY_CUSTOMERID, user.CD);
    Preferences::Save();
}

void NetworkManager::Login(Response callback) {
    Regist(MakeAPI<APITitleUserLogin>(callback));
}

// Builds the body from the preferences at this late point, so Login needs no arguments and sees an
// ID and a GUID stored after it was queued. A stored ID that does not parse as a number is sent as
// 0.
Bytes APITitleUserLogin::GetAPI() {
    const int64_t userId = Parse::Int64(Preferences::GetString(GameDefine::sKEY_USERID)).value_or(0);
    m_sRequest = {userId, DeviceId(), kAccountRequestVersion};
    return APIBase::GetAPI();
}

// Takes over the session and the user together or not at all: if SES or USER is missing, it
// returns before the first assignment and the old values stay.
void APITitleUserLogin::Analysis(std::string_view msgpack) {
    APIBase::Analysis(msgpack);
    const ResponseDataCommon& reply = *GetCommonData();
    if (!reply.SES) return Log::Error("SESが取得できなかった");
    if (!reply.USER) return;
    // Replaces the user ID that RememberUser had put here for the time before login.
    NetworkRequest::SessionID = reply.SES->ID;
    NetworkRequest::SessionCount = reply.SES->CNT;
    const Handle<GameStateManager> state = GameStateManager::Instance();
    state->iUserID = reply.USER->ID;
    state->SetUserName(reply.USER->NA);
    state->sUserCode = reply.USER->CD;
}

void NetworkManager::Logout(Response callback) {
    Regist(MakeAPI<APITitleUserLogout>(callback));
}

void NetworkManager::UserDelete(Response callback) {
    Logout(callback);
}

void NetworkManager::GetUserMapping(Text sno, Response callback) {
    // Looks up a mapping by sno and platform; the remaining fields of ORVRequest keep their
    // defaults.
    Regist(MakeAPI<APITitleUserMappingInfo>(callback, {.sno = sno, .plat = kPlatform}));
}

void NetworkManager::SaveUserMapping(Text sno, Response callback) {
    // Saving a mapping also sends the device GUID and the login provider, but no ticket.
    Regist(MakeAPI<APITitleUserMappingSave>(
        callback, {.sno = sno, .plat = kPlatform, .guid = DeviceId(), .oauth_type = LoginProvider()}));
}

void NetworkManager::ForceMapping(Text sno, int64_t userid, Response callback) {
    Regist(MakeAPI<APITitleUserMappingForceMapping>(callback, {sno, userid}));
}

void NetworkManager::TutorialSummary(Response callback) {
    Regist(MakeAPI<APIComTutoSummary>(callback));
}

void NetworkManager::TutorialFinish(int id, MsgPackResponse<TutorialFinishResponse> callback) {
    Regist(MakeAPI<APIComTutoFinish>(callback, {id}));
}
