// ORVManager: the game's one entry into the platform SDK: login, ticket authentication, account linking and store
// purchases, with their dialogs. It has no per-frame work; SDK answers, server replies and dialogs drive it.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/callback.h"
#include "engine/base/handle.h"
#include "game/net/api/replies.h"
#include "game/platform/sdk/orv_core_kinds.h"

struct ORVResult;
struct UserInfo;

class ORVManager : public Tracked {
public:
    using OrvDelegate = Callback<>;

    static constexpr const char* KEY_PP_AUTH_TYPE = "ORV_AUTH_TYPE";

    // Created on the first call; empty when the SDK cannot be started, and the next call tries again.
    static Handle<ORVManager> GetInstance();
    // Ends it and the SDK under it, as if neither had been started.
    static void DestroyInstance();
    static bool IsInitialized();

    // "Guest", "Facebook", "Twitter" or "Google". Any other provider counts as the guest.
    static std::string GetAuthTypeString(ORVOAuthProviderType type);
    static ORVMappingType getMappingType(ORVOAuthProviderType type);
    // The provider that the next login uses.
    static ORVOAuthProviderType GetAuthTypeFromPrefs();
    static void SaveAuthTypeInPrefs(ORVOAuthProviderType type);

    // True while a login or a link runs. A failed login shows its dialog and is retried without leaving this state.
    bool IsInProcess = false;
    void BeginProcess() { IsInProcess = true; }
    void FinishProcess() { IsInProcess = false; }

    // Logs in with the remembered provider. Wait while IsInProcess, then read LoginSuccessFlg.
    void Login();
    // `callback` runs after the next successful login.
    void Login(OrvDelegate callback);
    void ManualLogin();
    // Logs in, then has the game server authenticate the ticket.
    void LoginAndAuth(bool bResume, Response callback);
    void Response_Login(const ORVResult& result, bool isPlayalble);
    // Logs in again on resume.
    void OnPauseChange(bool isPaused);

    bool IS_LOGIN() const;
    bool LoginSuccessFlg() const { return m_bLoginSuccess; }
    ORVOAuthProviderType AuthType() const { return m_authType; }
    // Both are empty unless the player is logged in. The ticket is a credential: never log it.
    std::string GetMemberNo() const;
    std::string GetTicket() const;
    // Of the last login answer.
    int GetCode() const { return m_nCode; }
    int GetDetailCode() const { return m_nDetailCode; }
    const std::string& GetMessage() const { return m_strMessage; }
    bool isMainte() const;
    std::string GetGameVersion() const;

    // Links the account to a social login. One of the first three callbacks runs, after the closing dialog; the last
    // two show and hide the connecting indicator. After a success the stored user may be another one.
    void LoginIdp(ORVOAuthProviderType authType, OrvDelegate onSuccess, OrvDelegate onCancel, OrvDelegate onError,
                  OrvDelegate onShowCI, OrvDelegate onHideCI);
    void OnIdpIDMap(const ORVResult& result, int64_t prevMemberNo);
    void FinishMappingProcess();
    // Offers to move a player whose remembered provider is Facebook to a guest login.
    void ForceChangeMappingFB2Guest(OrvDelegate onDidChange, OrvDelegate onDidNotChange);

    // `callback` runs only once the server has confirmed the purchase; every other end shows its own dialog.
    void Purchase(std::string productId, MsgPackResponse<ProductPurchaseResponse> callback);
    void OnPurchase(const ORVResult& result);
    void ClearProductId() { m_strProductId.clear(); }
    void ClearPurchaseCB() { m_purchaseCB = nullptr; }

    void OnError(const ORVResult& result);
    static std::string DescribeError(const ORVResult& result);

private:
    ORVManager() = default;

    // Linking, in the order of its steps.
    void RequestIdpMapping(ORVOAuthProviderType authType);
    void RequestMappingToAccount(ORVOAuthProviderType authType);
    void SendMappingRequest(bool overwrite);
    void LookUpUser(const std::string& memberNo, Callback<Ref<UserInfo>> found);
    void OnFindMappedAccount(int64_t prevMemberNo);
    void OfferLinkedUser(const std::string& userName);
    void OnCompleteIdpMapping();
    void OnCompleteIdpMapping(bool existsUser);
    void OnCompleteIdpMapping(bool existsUser, const std::string& msg);
    void StoreLinkedUser(bool existsUser, const std::string& msg);
    void OnSuccessIdpMapping(const std::string& msg);
    void OnSuccessIdpMapping();
    void OnCancelIdpMapping();
    void OnFailedIdpMapping();
    // `onYes` goes on with the link; any other answer cancels it.
    void AskDuringLink(std::string question, OrvDelegate onYes);

    void MoveStoredUserToGuest(ORVOAuthProviderType earlier, OrvDelegate onDidChange, OrvDelegate onDidNotChange);

    void SendPurchaseAPI(const std::string& productId);
    void OnPaymentError(const ORVResult& result);

    bool m_bLoginSuccess = true;
    // Of the current login, or of the link being requested.
    ORVOAuthProviderType m_authType = ORVOAuthProviderType::GUEST;
    ORVOAuthProviderType m_prevAuthType = ORVOAuthProviderType::GUEST;
    int m_nCode = 0;
    int m_nDetailCode = 0;
    std::string m_strMessage;
    std::string m_strMemberNo;
    std::string m_strTicket;
    Response m_authCB;
    std::string m_strProductId;
    MsgPackResponse<ProductPurchaseResponse> m_purchaseCB;
    // Runs once, after the next successful login.
    OrvDelegate m_loginCB;
    OrvDelegate m_mappingSuccessCB;
    OrvDelegate m_mappingCancelCB;
    OrvDelegate m_mappingErrorCB;
    OrvDelegate m_mappingShowCICB;
    OrvDelegate m_mappingHideCICB;
};
