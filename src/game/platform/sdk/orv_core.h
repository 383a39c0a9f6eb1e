// ORVCore: the entry point of the platform SDK: creation, login, logout, account mapping and the login state.
// Answers come in a later frame, except where this platform does not offer the operation.
#pragma once

#include <cstdint>

#include "game/platform/bridge/function_keys.h"
#include "game/platform/bridge/orv_native_bridge.h"
#include "game/platform/sdk/orv_core_kinds.h"
#include "game/platform/sdk/orv_event_listener.h"
#include "game/platform/sdk/orv_result.h"
#include "game/platform/sdk/orv_service_properties.h"

struct ORVEnginePluginSetting;

class ORVCore {
public:
    ORV_CALLBACK(VoidDelegate);
    ORV_CALLBACK(ResultDelegate, ORVResult);
    // DataDelegate<> carries a text too, but is not the same kind as DataDelegate<Text>.
    template <class T = void>
    struct DataDelegate : Callback<ORVResult, std::conditional_t<std::is_void_v<T>, Text, T>> {
        using DataDelegate::Callback::Callback;
    };

    ORV_CALLBACK(ORVLoginCB, ORVResult, bool /* isPlayable */);
    using ORVResumeCB = ORVLoginCB;
    ORV_CALLBACK(ORVLogoutCB, ORVResult);
    ORV_CALLBACK(ORVSuspendCB, ORVResult);
    ORV_CALLBACK(ORVResetAccountCB, ORVResult);
    ORV_CALLBACK(ORVWithdrawAccountCB, ORVResult);
    ORV_CALLBACK(ORVRequestMappingToAccountCB, ORVResult);
    ORV_CALLBACK(ORVReMappingAndMemberNoCB, ORVResult, int64_t /* prevMemberNo */);
    ORV_CALLBACK(ORVRequestServerUTCCB, DateTime, ORVResult);
    ORV_CALLBACK(ORVRequestChangeGuestMemberNoCB, ORVResult);
    // Hears that the native half is about to begin, or has finished, one of its account operations.
    using PhaseListener = Callback<>;

    struct AuthTypes {
        static constexpr const char* Guest = "guest";
        static constexpr const char* Pellora = "pellora";
        static constexpr const char* Pellora_WEB = "pellora_web";
        static constexpr const char* Facebook = "facebook";
        static constexpr const char* Google = "google";
        static constexpr const char* AppleGameCenter = "appleGameCenter";
        static constexpr const char* Naver = "naver";
        static constexpr const char* Tilvo = "tilvo";
        static constexpr const char* Kakao = "kakao";
        static constexpr const char* Line = "line";
        static constexpr const char* Line2 = "line2";
        static constexpr const char* Unknown = "unknown";
    };
    // The keys of the data of a token login or mapping.
    struct LoginParams {
        static constexpr const char* Code = "code";
        static constexpr const char* AccessToken = "accessToken";
        static constexpr const char* GameInfoString = "gameInfoString";
    };

    // True once the SDK runs. After a failure the next call tries again.
    static bool CreateInstance(int gameNo, const Text& gameId, const Text& gameVersion);
    static bool CreateInstance(const ORVEnginePluginSetting& setting);
    static bool CreateInstance(const Text& launchingZone);
    // Null before the first CreateInstance.
    static ORVCore* GetInstance();
    // Ends the SDK as if it had never been created: its settings, listeners, login state and waiting callbacks go,
    // and the next CreateInstance starts it anew.
    static void DestroyInstance();

    static bool IsLoggedIn();
    // A credential: never log it.
    static Text Ticket();
    static int64_t MemberNo();
    static Text GameInfoString() { return nullptr; }
    Text GetTicket() const { return Ticket(); }
    int64_t GetMemberNo() const { return MemberNo(); }
    ORVLoginType GetLoginType() const;
    ORVState GetState() const;
    int GetGameNo() const;
    Text GetGameID() const;
    Text GetGameVersion() const;
    const ORVServiceProperties& GetServiceProperties() const { return serviceProperties; }
    Text GetOAuthAccessToken() const { return OrvNativeBridge::CoreGet<Text>(OrvCoreGetKey::OAuthAccessToken); }

    void Login(bool useManualLogin, ORVLoginCB cb);
    void Login(ORVOAuthProviderType providerType, ORVLoginCB cb);
    static void Login(const Text& loginType, ResultDelegate cb, const OrvDictionary& datas);
    void LoginByGuest(ORVLoginCB cb);
    // Not offered: succeeds at once.
    static void LoginWithBrennToken(const Text& loginType, ResultDelegate cb, const Text& brennAccessToken);
    // Never answered while logged out.
    void Resume(ORVResumeCB cb);
    // Never answered.
    void Suspend(ORVSuspendCB cb) {}

    // Only this form leaves the social network logged in.
    static void Logout(ResultDelegate cb);
    void Logout(ORVLogoutCB cb);
    void Logout(bool openLogoutView, ORVLogoutCB cb);
    void GPGSLogout();

    void RequestMappingToAccount(ORVMappingType mappingType, bool overwrite, ORVReMappingAndMemberNoCB cb);
    void RequestMappingToAccount(const Text& mappingType, bool overwrite, const OrvDictionary& datas,
                                 ORVReMappingAndMemberNoCB cb);
    void RequestMappingToAccount(ORVRequestMappingToAccountCB cb) { Call(Key::RequestMapping, cb); }
    void RequestMappingToAccount(ORVMappingType mappingType, ORVRequestMappingToAccountCB cb) {
        Call(Key::RequestMappingByType, cb, mappingType);
    }

    void LoadShortTermTicket(DataDelegate<> cb) { Call(Key::LoadShortTermTicket, cb); }
    void LoadTransferKey(DataDelegate<> cb) { Call(Key::LoadTransferKey, cb); }
    void TransferAccount(const Text& transferKey, ResultDelegate cb) { Call(Key::TransferAccount, cb, transferKey); }
    void WithdrawAccount(ORVWithdrawAccountCB cb);
    void ResetAccount(ORVResetAccountCB cb) { Call(Key::ResetAccount, cb); }
    void RequestServerUTC(ORVRequestServerUTCCB cb) { Call(Key::RequestServerUtc, cb); }
    void ChangeGuestMemberNo(ORVRequestChangeGuestMemberNoCB cb) { Call(Key::ChangeGuestMemberNo, cb); }

    // Not offered: calls back at once.
    static void OpenVerificationWebview(VoidDelegate cb);
    static void SetWebviewDebugEnable(bool enable);
    // Replaces the previous one.
    static void AddScreenStateCallback(Callback<ORVScreenState> cb);

    // A listener may be added twice; removing takes one occurrence.
    void AddAfterLoginListener(PhaseListener l) { ORVEventListener::afterLoginListenerList.Add(l); }
    void RemoveAfterLoginListener(PhaseListener l) { ORVEventListener::afterLoginListenerList.Remove(l); }
    void AddAfterLogoutListener(PhaseListener l) { ORVEventListener::afterLogoutListenerList.Add(l); }
    void RemoveAfterLogoutListener(PhaseListener l) { ORVEventListener::afterLogoutListenerList.Remove(l); }
    void AddAfterResetAccountListener(PhaseListener l) { ORVEventListener::afterResetAccountListenerList.Add(l); }
    void RemoveAfterResetAccountListener(PhaseListener l) { ORVEventListener::afterResetAccountListenerList.Remove(l); }
    void AddAfterMappingToAccountListener(PhaseListener l) {
        ORVEventListener::afterMappingToAccountListenerList.Add(l);
    }
    void RemoveAfterMappingToAccountListener(PhaseListener l) {
        ORVEventListener::afterMappingToAccountListenerList.Remove(l);
    }
    void AddBeforeLoginListener(PhaseListener l) { ORVEventListener::sReceiveBeforeLoginListenerSet.Add(l); }
    void RemoveBeforeLoginListener(PhaseListener l) { ORVEventListener::sReceiveBeforeLoginListenerSet.Remove(l); }
    void AddBeforeLogoutListener(PhaseListener l) { ORVEventListener::sReceiveBeforeLogoutListenerSet.Add(l); }
    void RemoveBeforeLogoutListener(PhaseListener l) { ORVEventListener::sReceiveBeforeLogoutListenerSet.Remove(l); }
    void AddBeforeResetAccountListener(PhaseListener l) {
        ORVEventListener::sReceiveBeforeResetAccountListenerSet.Add(l);
    }
    void RemoveBeforeResetAccountListener(PhaseListener l) {
        ORVEventListener::sReceiveBeforeResetAccountListenerSet.Remove(l);
    }
    void AddBeforeMappingToAccountListener(PhaseListener l) {
        ORVEventListener::sReceiveBeforeMappingToAccountListenerSet.Add(l);
    }
    void RemoveBeforeMappingToAccountListener(PhaseListener l) {
        ORVEventListener::sReceiveBeforeMappingToAccountListenerSet.Remove(l);
    }

private:
    using Key = OrvCoreCallKey;
    static constexpr OrvNativeBridge::Call Call = OrvNativeBridge::CoreCall;

    ORVServiceProperties serviceProperties;
};
