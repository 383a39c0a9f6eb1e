#include "game/net/api/network_request.h"

#include <algorithm>

#include "engine/base/stopwatch.h"
#include "engine/base/strings.h"
#include "engine/base/time.h"
#include "engine/device/preferences.h"
#include "engine/http/http_request.h"
#include "engine/scene/component_type.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/game_define.h"
#include "game/multiplayer/room/photon_manager.h"
#include "game/net/api/api_base.h"
#include "game/net/api/network_define.h"
#include "game/ui/connecting_icon.h"
#include "game/ui/dialog_common.h"

COMPONENT(NetworkRequest, Component)

namespace {

constexpr int kSlowExchangeMilliseconds = 1000;
// A dropped connection is tried again at once; each further drop in a row adds to the pause, up to the limit.
constexpr float kResendPauseStep = 0.5f;
constexpr float kLongestResendPause = 3;
// Nine times a full inventory of 5,000 items with a thousand quests (220 KB), which is more than any reply holds; what
// MessagePack may make of a reply allows this much of such records.
constexpr std::size_t kMostReplyBytes = std::size_t{2} << 20;

void ShowConnecting() {
    ConnectingIcon::DispRequest("Connecting");
}

void StoreCookie(const HttpRequest& http) {
    for (const std::string& header : http.ResponseHeaders("Set-Cookie")) {
        for (const std::string& piece : Strings::Split(header, ';')) {
            if (!piece.starts_with(NetworkDefine::kSessionCookieName)) continue;
            Preferences::SetString(NetworkDefine::sKEY_COOKIE, piece);
            Preferences::Save();
            return;
        }
    }
}

}  // namespace

Bytes NetworkRequest::GetSession() {
    return MessagePack::Encode(Session{SessionID, SessionCount, GameDefine::ciVESION});
}

Routine NetworkRequest::Post(Ref<APIBase> api) {
    m_sAPI = api;
    int drops = 0;
    while (!m_bGotoTitle) {
        const Stopwatch watch = Stopwatch::StartNew();
        const HttpRequest http = Send();
        while (!http.IsDone()) {
            ShowConnecting();
            co_await NextFrame{};
        }
        if (const int64_t elapsed = watch.ElapsedMilliseconds(); elapsed >= kSlowExchangeMilliseconds)
            Log::Warning("通信に時間がかかっています :{}msec\r\n{}", elapsed, api->GetActionName());

        if (!http.IsError()) {
            Receive(http);
            co_return;
        }
        if (http.ResponseCode() == HttpRequest::kConnectionLost) {
            co_await PauseBeforeResend(drops++);
        } else if (PhotonManager::IsServerClosed()) {
            // The room server's message that the servers closed leads to the title: asking the same over it would
            // only stack a second question, and leave the first standing over the title. The request gives up with
            // the player's answer to it.
            co_await WaitUntil{[] { return !PhotonManager::IsServerClosed(); }};
            m_bGotoTitle = m_bTitleOnItsWay = true;
        } else {
            drops = 0;
            AskAboutFailure(http);
            co_await WaitUntil{[this] { return !m_sConfirm; }};
        }
    }
    api->RegistError();
}

HttpRequest NetworkRequest::Send() const {
    HttpRequest http(GameDefine::sAPI_URL + m_sAPI->GetActionName());
    http.AddFormBytes("ses", GetSession());
    http.AddFormBytes("req", m_sAPI->GetAPI());
    http.LimitReply(kMostReplyBytes);
    if (const std::string cookie = Preferences::GetString(NetworkDefine::sKEY_COOKIE); !cookie.empty())
        http.SetHeader("Cookie", cookie);
    http.Send();
    return http;
}

Routine NetworkRequest::PauseBeforeResend(int drops) {
    const double until = Time::Real() + std::min(drops * kResendPauseStep, kLongestResendPause);
    while (Time::Real() < until) {
        ShowConnecting();
        co_await NextFrame{};
    }
}

void NetworkRequest::AskAboutFailure(const HttpRequest& http) {
    Log::Warning("エラー内容 : {}({})", http.Error(), http.ResponseCode());
    m_sConfirm = DialogCommon::CreateYesNODialog("サーバに接続できませんでした\r\nタイトルに戻りますか？",
                                                 {this, &NetworkRequest::OnRetryConfirm});
}

void NetworkRequest::OnRetryConfirm(EButtonKind result) {
    m_bGotoTitle = result == EButtonKind::eDECIDE;
    if (m_bGotoTitle) s_bGaveUp = true;
}

void NetworkRequest::Receive(const HttpRequest& http) {
    // Raised before decoding, because the login reply sets the counter outright.
    ++SessionCount;
    StoreCookie(http);
    // Guarded, because a fault in one action must not leave the queue stuck behind it.
    Log::Guard("decoding a reply", [&] { m_sAPI->Analysis(http.Body()); });
    if (!Response()) m_sAPI->RegistError();
    if (Response()->ERR != 0) --SessionCount;
    Log::Guard("merging a reply", [&] { GameStateManager::Instance()->ModifyResponseData(Response()); });
}

Ref<ResponseDataCommon> NetworkRequest::Response() const {
    return m_sAPI->GetCommonData();
}

void NetworkRequest::PostProcess() {
    m_sAPI->PostProcess();
}

void NetworkRequest::Notify() {
    m_sAPI->Notify();
}
