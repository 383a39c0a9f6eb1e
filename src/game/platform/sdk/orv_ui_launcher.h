// The native half's own screens and their addresses. Each operation is one request; the number is its function key.
#pragma once

#include "game/platform/bridge/orv_base_disposable.h"
#include "game/platform/bridge/orv_native_bridge.h"
#include "game/platform/sdk/orv_event_listener.h"

class ORVUiUri : public OrvIndexedObject {
public:
    struct ORVUiUriAction {
        static constexpr const char* PROFILE_MYPROFILE = "profile.myprofile";
        static constexpr const char* PROFILE_USERPROFILE = "profile.userprofile";
        static constexpr const char* PROFILE_MYPROFILE_DETAIL = "profile.myprofile.detail";
        static constexpr const char* PROFILE_USERPROFILE_DETAIL = "profile.userprofile.detail";
        static constexpr const char* PROFILE_MYPROFILE_SETTING_NICKNAME = "profile.myprofile.setting.nickname";
        static constexpr const char* PROFILE_MYPROFILE_SETTING_TODAYWORDS = "profile.myprofile.setting.todaywords";
        static constexpr const char* PROFILE_MYPROFILE_SETTING_PRIVACY = "profile.myprofile.setting.privacy";
        static constexpr const char* PROFILE_MYPROFILE_ACCOUNTINFO = "profile.myprofile.accountinfo";
        static constexpr const char* PROFILE_MYPROFILE_ACCOUNTINFO_RESET = "profile.myprofile.accountinfo.reset";
        static constexpr const char* PROFILE_MYPROFILE_AGREEMENT_USECONTACTS =
            "profile.myprofile.agreement.usecontacts";
        static constexpr const char* ACHIEVEMENT_LIST = "achievement.list";
        static constexpr const char* ACHIEVEMENT_VS = "achievement.vs";
        static constexpr const char* RANKING_LIST = "ranking.list";
        static constexpr const char* RANKING_VS = "ranking.vs";
        static constexpr const char* RANKING_DETAIL = "ranking.detail";
        static constexpr const char* PROFILE_RECENTPLAYEDGAMELIST = "profile.recentplayedgamelist";
        static constexpr const char* SOCIAL_FOLLOWINGLIST = "social.followinglist";
        static constexpr const char* SOCIAL_BLOCKINGLIST = "social.blockinglist";
        static constexpr const char* SOCIAL_FOLLOW = "social.follow";
        static constexpr const char* SOCIAL_BLOCK = "social.block";
        static constexpr const char* MESSAGE_LIST = "message.list";
        static constexpr const char* GAMEPLUS = "gameplus";
        static constexpr const char* SUPPORTS_CSCENTER = "supports.cscenter";
        static constexpr const char* SUPPORTS_NOTICE = "supports.notice";
        static constexpr const char* SUPPORTS_FAQ = "supports.faq";
        static constexpr const char* SUPPORTS_TERMS_PRIVACY = "supports.terms.privacy";
        static constexpr const char* SUPPORTS_TERMS_USE = "supports.terms.use";
        static constexpr const char* SUPPORTS_TERMS_PELLORA = "supports.terms.pellora";
        static constexpr const char* SUPPORTS_TERMS_PUNISH = "supports.terms.punish";
        static constexpr const char* SUPPORTS_BRENN_EVENT = "supports.brenn.event";
        static constexpr const char* WEBVIEW = "webview";
    };
    struct ORVUiUriParameterKey {
        static constexpr const char* TOPBAR_SHOW = "_topbarShow";
        static constexpr const char* GNB_SHOW = "_gnbShow";
        static constexpr const char* TITLE = "_title";
        static constexpr const char* ORIENTATION = "_orientation";
        static constexpr const char* MEMBER_NO = "memberNo";
        static constexpr const char* OWNER_MEMBER_NO = "ownermemberNo";
        static constexpr const char* OPPONENT_MEMBER_NO = "opponentmemberNo";
        static constexpr const char* GAME_NO = "gameNo";
        static constexpr const char* RANKING_FACTOR = "rankingFactor";
        static constexpr const char* IMAGE_URL = "imageUrl";
        static constexpr const char* PHONE_NO = "phoneNo";
        static constexpr const char* EMAIL_ADDRESS = "email";
        static constexpr const char* BACK_BUTTON = "_backbutton";
        static constexpr const char* HISTORY = "_history";
        static constexpr const char* USE_WEB_CLIENT = "_usewebclient";
        static constexpr const char* WEB_URL = "weburl";
        static constexpr const char* PELLORA_ID = "pelloraId";
    };
    struct ORVUiUriParameterValue {
        static constexpr const char* TRUE = "true";
        static constexpr const char* FALSE = "false";
        static constexpr const char* ORIENTATION_PORTRAIT = "portrait";
        static constexpr const char* ORIENTATION_LANDSCAPE = "landscape";
        static constexpr const char* ORIENTATION_BOTH = "both";
    };

    using OrvIndexedObject::OrvIndexedObject;

    Text GetAction() const { return OrvNativeBridge::UiGet<Text>(3, Index()); }
    bool ContainsParameter(const Text& key) const { return OrvNativeBridge::UiGet<bool>(4, Index(), key); }
    Text GetParameter(const Text& key) const { return OrvNativeBridge::UiGet<Text>(5, Index(), key); }
    void SetParameter(const Text& key, const Text& val) { OrvNativeBridge::UiCall(1, nullptr, Index(), key, val); }
};

namespace ORVUiFactory {

// Empty until a login or LoadServiceProperties has told the native half its addresses.
Ref<ORVUiUri> GetUiUri(const Text& action);

}  // namespace ORVUiFactory

class ORVUiLauncher {
public:
    static ORVUiLauncher& GetInstance();

    // The native half takes no title-bar flag on this platform.
    bool Launch(Ref<ORVUiUri> uiUri, bool isTitleBar = false) {
        return uiUri && OrvNativeBridge::UiGet<bool>(0, uiUri->Index());
    }
    Ref<ORVUiUri> GetCurrentView() { return MakeRef<ORVUiUri>(OrvNativeBridge::UiGet<int>(1)); }
    bool IsShow() { return OrvNativeBridge::UiGet<bool>(2); }
    void CloseAllView() { OrvNativeBridge::UiCall(0, nullptr); }

    void AddUiEventListener(Handle<ORVUiEventListener> listener) { ORVEventListener::sUiEventListnerSet.Add(listener); }
    void RemoveUiEventListener(Handle<ORVUiEventListener> listener) {
        ORVEventListener::sUiEventListnerSet.Remove(listener);
    }
};
