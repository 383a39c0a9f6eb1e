// Linking the account to a social login, and moving players off the one that no longer works.
#include "engine/base/format.h"
#include "engine/device/preferences.h"
#include "game/core/util/game_define.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/response.h"
#include "game/platform/orv_call_back.h"
#include "game/platform/orv_manager.h"
#include "game/platform/sdk/orv_result_code.h"
#include "game/ui/dialog_common.h"

namespace {

constexpr const char* kLinkFailed = "認証できませんでした。";

constexpr const char* kUnlinkQuestion =
    "[c][ff0000]【重要なお知らせ】[-][/c]\r\n\r\n"
    "Facebook IDは、\r\n2018年11月28日頃より\r\n"
    "利用できない障害が発生しています。\r\n\r\n"
    "お客様のFacebook IDの連動を\r\n"
    "解除してよろしいでしょうか？";

constexpr const char* kUnlinked =
    "お客様のFacebook IDの連動を\r\n解除しました。\r\n\r\n"
    "引き続きゲームデータはご利用でき\r\n"
    "ますが、お客様の引継ぎデータは\r\n"
    "現在解除されています。\r\n\r\n"
    "機種変更等を行う際は、改めて\r\n"
    "[c][ff0000]【ID連動】[-][/c]をお願いいたします。";

Ref<UserInfo> UserOf(const ResponseDataCommon& reply) {
    return reply.USER && reply.USER->ID != 0 ? reply.USER : nullptr;
}

void Ask(std::string question, Callback<> onYes, Callback<> onNo) {
    const auto answered = [=](EButtonKind button) { (button == EButtonKind::eDECIDE ? onYes : onNo)(); };
    DialogCommon::CreateYesNODialog(std::move(question), Unowned(answered));
}

}  // namespace

void ORVManager::LoginIdp(ORVOAuthProviderType authType, OrvDelegate onSuccess, OrvDelegate onCancel,
                          OrvDelegate onError, OrvDelegate onShowCI, OrvDelegate onHideCI) {
    m_mappingSuccessCB = std::move(onSuccess);
    m_mappingCancelCB = std::move(onCancel);
    m_mappingErrorCB = std::move(onError);
    m_mappingShowCICB = std::move(onShowCI);
    m_mappingHideCICB = std::move(onHideCI);
    RequestIdpMapping(authType);
}

void ORVManager::RequestIdpMapping(ORVOAuthProviderType authType) {
    if (m_authType == ORVOAuthProviderType::GUEST) return RequestMappingToAccount(authType);
    AskDuringLink(fmt::format("すでに{}で連動を行なっています。\r\n連動先を{}に切り替えますか？",
                              GetAuthTypeString(m_authType), GetAuthTypeString(authType)),
                  {this, [this, authType] { RequestMappingToAccount(authType); }});
}

void ORVManager::RequestMappingToAccount(ORVOAuthProviderType authType) {
    m_mappingShowCICB();
    const auto loggedIn = [this, authType] {
        IsInProcess = true;
        m_prevAuthType = std::exchange(m_authType, authType);
        SendMappingRequest(false);
    };
    Login({this, loggedIn});
}

void ORVManager::SendMappingRequest(bool overwrite) {
    ORVCallBack::Mapping(getMappingType(m_authType), overwrite);
}

void ORVManager::OnIdpIDMap(const ORVResult& result, int64_t prevMemberNo) {
    if (result.code == ORVResult::ORVResultCode::ORV_RESULT_CODE_ALREADY_MAPPED_ACCOUNT_TO_SNO) {
        OnFindMappedAccount(prevMemberNo);
    } else if (result.IsSuccess()) {
        OnCompleteIdpMapping();
    } else {
        Log::Error("{}", DescribeError(result));
        OnFailedIdpMapping();
    }
}

// A refused lookup does not say that the member has no user, so it ends the link.
void ORVManager::LookUpUser(const std::string& memberNo, Callback<Ref<UserInfo>> found) {
    const auto replied = [this, found](Ref<ResponseDataCommon> reply) {
        if (reply->ERR != 0) return OnFailedIdpMapping();
        found(UserOf(*reply));
    };
    NetworkManager::GetUserMapping(memberNo, {this, replied});
}

void ORVManager::OnFindMappedAccount(int64_t prevMemberNo) {
    const auto found = [this](Ref<UserInfo> user) {
        if (user)
            OfferLinkedUser(user->NA);
        else if (m_prevAuthType == ORVOAuthProviderType::GUEST)
            OnCompleteIdpMapping(false);
        else
            SendMappingRequest(true);
    };
    LookUpUser(std::to_string(prevMemberNo), {this, found});
}

void ORVManager::OfferLinkedUser(const std::string& userName) {
    m_mappingHideCICB();
    const auto confirmed = [this] {
        OnCompleteIdpMapping(true, GetAuthTypeString(m_authType) + "の\r\nアカウントでログインしました。");
    };
    const auto accepted = [this, confirmed] {
        AskDuringLink("現在この端末でプレイ中のデータは\r\n上書きされてしまいますがいいですか？", {this, confirmed});
    };
    AskDuringLink("このアカウントに連動済みのデータがあります。\r\n\r\n" + userName +
                      "\r\n\r\nこのアカウントでログインしますか？",
                  {this, accepted});
}

void ORVManager::OnCompleteIdpMapping() {
    const auto found = [this](Ref<UserInfo> user) {
        if (user) Log::Info("GetUserMapping res.USER.ID:{}", user->ID);
        OnCompleteIdpMapping(static_cast<bool>(user));
    };
    LookUpUser(GetMemberNo(), {this, found});
}

void ORVManager::OnCompleteIdpMapping(bool existsUser) {
    OnCompleteIdpMapping(existsUser, GetAuthTypeString(m_authType) + "に連動しました。");
}

void ORVManager::OnCompleteIdpMapping(bool existsUser, const std::string& msg) {
    SaveAuthTypeInPrefs(m_authType);
    Login({this, [this, existsUser, msg] { StoreLinkedUser(existsUser, msg); }});
}

void ORVManager::StoreLinkedUser(bool existsUser, const std::string& msg) {
    IsInProcess = true;  // The login cleared it, but the link goes on.
    if (!existsUser) {
        Preferences::DeleteKey(GameDefine::sKEY_USERID);
        Preferences::DeleteKey(GameDefine::sKEY_USERNAME);
        Preferences::Save();
        return OnSuccessIdpMapping(msg);
    }
    const auto saved = [this, msg](Ref<ResponseDataCommon> reply) {
        const Ref<UserInfo> user = UserOf(*reply);
        if (reply->ERR != 0 || !user) {
            SaveAuthTypeInPrefs(m_prevAuthType);
            return OnFailedIdpMapping();
        }
        Preferences::SetString(GameDefine::sKEY_USERID, std::to_string(user->ID));
        Preferences::SetString(GameDefine::sKEY_USERNAME, user->NA);
        Preferences::DeleteKey(GameDefine::sKEY_FIRST_GEN_CHOOSED);
        Preferences::Save();
        OnSuccessIdpMapping(msg);
    };
    NetworkManager::SaveUserMapping(GetMemberNo(), {this, saved});
}

void ORVManager::OnSuccessIdpMapping(const std::string& msg) {
    m_mappingHideCICB();
    DialogCommon::CreateOKDialog(msg, {this, [this] { OnSuccessIdpMapping(); }});
}

void ORVManager::OnSuccessIdpMapping() {
    m_mappingSuccessCB();
    FinishMappingProcess();
}

void ORVManager::OnCancelIdpMapping() {
    m_mappingHideCICB();
    const auto closed = [this] {
        m_mappingCancelCB();
        FinishMappingProcess();
        Login();
    };
    DialogCommon::CreateOKDialog("キャンセルしました。", {this, closed});
}

void ORVManager::OnFailedIdpMapping() {
    m_mappingHideCICB();
    DialogCommon::CreateOKDialog(kLinkFailed, Unowned(m_mappingErrorCB));
    FinishMappingProcess();
    Login();
}

void ORVManager::FinishMappingProcess() {
    m_mappingSuccessCB = m_mappingCancelCB = m_mappingErrorCB = m_mappingShowCICB = m_mappingHideCICB = nullptr;
    IsInProcess = false;
}

void ORVManager::AskDuringLink(std::string question, OrvDelegate onYes) {
    Ask(std::move(question), std::move(onYes), {this, &ORVManager::OnCancelIdpMapping});
}

void ORVManager::ForceChangeMappingFB2Guest(OrvDelegate onDidChange, OrvDelegate onDidNotChange) {
    const auto accepted = [=, this] {
        const ORVOAuthProviderType earlier = GetAuthTypeFromPrefs();
        SaveAuthTypeInPrefs(ORVOAuthProviderType::GUEST);
        Login({this, [=, this] { MoveStoredUserToGuest(earlier, onDidChange, onDidNotChange); }});
    };
    const auto declined = [=, this] {
        if (!IS_LOGIN()) m_bLoginSuccess = false;
        onDidNotChange();
    };
    Ask(kUnlinkQuestion, {this, accepted}, {this, declined});
}

void ORVManager::MoveStoredUserToGuest(ORVOAuthProviderType earlier, OrvDelegate onDidChange,
                                       OrvDelegate onDidNotChange) {
    const std::optional<int64_t> userId = Parse::Int64(Preferences::GetString(GameDefine::sKEY_USERID));
    if (!userId) {
        DialogCommon::CreateOKDialog(kUnlinked, Unowned(onDidChange));
        return;
    }
    // Until the guest has the user, the title must not go on: authenticating a guest without one forgets the stored id.
    IsInProcess = true;
    // For the same reason the guest is remembered only once it has: a fatal reply or a lost connection calls nobody
    // back.
    SaveAuthTypeInPrefs(earlier);
    const auto failureRead = [=, this] {
        IsInProcess = false;
        onDidNotChange();
    };
    const auto replied = [=, this](Ref<ResponseDataCommon> reply) {
        if (reply->ERR == 0) {
            SaveAuthTypeInPrefs(ORVOAuthProviderType::GUEST);
            IsInProcess = false;
            DialogCommon::CreateOKDialog(kUnlinked, Unowned(onDidChange));
        } else {
            m_bLoginSuccess = false;
            DialogCommon::CreateOKDialog(kLinkFailed, {this, failureRead});
        }
    };
    NetworkManager::ForceMapping(m_strMemberNo, *userId, {this, replied});
}
