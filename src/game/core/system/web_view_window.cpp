/*
 * Drives the web page window through its opening and closing tweens. Init prepares a hidden page
 * and starts the opening; OnOpenEnd fits the page to the display area and reveals it. OnClose
 * drops the page and runs the tween backwards, after which OnCloseEnd deactivates the window,
 * which stays available for the next Create.
 */
#include "game/core/system/web_view_window.h"

#include "engine/device/screen.h"
#include "engine/http/url.h"
#include "engine/render/camera.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/button.h"
#include "engine/widgets/web_view.h"
#include "game/ui/system_sound.h"
#include "game/ui/ui_tween_reset.h"

COMPONENT(WebViewWindow, Component, FIELDS(m_sAnim, m_sCloseButton, m_txDispArea), METHODS(OnClose))

namespace {

// Written inline, so it can be shown without a connection. It says that the page could not be
// opened and asks the player to check the network and try again.
constexpr const char* kFailurePage = R"(
<body style="margin: 0; padding-top: 170px; background: #f7eed9; color: #4a3220; font-size: 20px; text-align: center">
<h2>ページを開けませんでした</h2>
<p>通信環境を確かめてから、もう一度お試しください。</p>
</body>)";

}  // namespace

Handle<WebViewWindow> WebViewWindow::Create() {
    if (!sInstance || sInstance->IsBeingDestroyed())
        sInstance = Resources::Instantiate<WebViewWindow>("UI/UI_Common/UI_Web_View");
    return sInstance;
}

void WebViewWindow::Init(const std::string& url) {
    Log::Info("WebView : {}", url);
    Object()->SetActive(true);
    // A page view still present from an earlier Init is reused; OnClose clears the handle, so the
    // next opening makes a new one.
    if (!m_sWebViewObject) m_sWebViewObject = Object()->Add<WebView>();
    m_sWebViewObject->onMessage = {this, &WebViewWindow::CallBack};
    m_sWebViewObject->onError = {this, &WebViewWindow::OnError};
    // A refused address takes the same path as a failed load, and the opening still runs.
    if (Url::IsWeb(url))
        m_sWebViewObject->Load(url);
    else
        OnError("not a web address: " + url);
    // Hidden until OnOpenEnd, because the margins are measured only once the tween has brought the
    // display area to rest.
    m_sWebViewObject->SetVisible(false);

    m_sAnim->SetOnFinish({this, &WebViewWindow::OnOpenEnd});
    m_sAnim->ResetTweenForward();
    m_sCloseButton->SetEnabled(false);
    SystemSound::Play(SystemSound::kOpen);
}

void WebViewWindow::OnOpenEnd() {
    Log::Info("入場完了");
    m_sCloseButton->SetEnabled(true);
    SetMargin();
    m_sWebViewObject->SetVisible(true);
}

void WebViewWindow::OnClose() {
    Destroy(std::exchange(m_sWebViewObject, nullptr));
    // Keeps the button from starting a second close while the tween runs.
    m_sCloseButton->SetEnabled(false);
    m_sAnim->SetOnFinish({this, &WebViewWindow::OnCloseEnd});
    m_sAnim->ResetTweenReverse();
    SystemSound::Play(SystemSound::kClose);
}

void WebViewWindow::OnCloseEnd() {
    Log::Info("退場完了");
    Destroy(std::exchange(m_sWebViewObject, nullptr));
    Object()->SetActive(false);
}

void WebViewWindow::SetMargin() {
    // The page counts in the display's pixels, of which the game may render fewer. The display's size is that of now,
    // not of the start: a window can be resized.
    const Vec2 display(Screen::DisplayWidth(), Screen::DisplayHeight());
    // With 720 rendered rows on a display of 1440, the scale is 2.
    const float scale = display.y / Screen::Size().y;
    const Handle<Camera> camera = Camera::ForLayer(Object()->Layer());

    m_txDispArea->UpdateLayout();
    std::array<Vec3, 4> corners = m_txDispArea->WorldCorners();
    for (Vec3& corner : corners) {
        corner = camera->WorldToScreen(corner);
        Log::Info("{} {}", corner.x, corner.y);
        corner *= scale;
    }
    const auto& [bottomLeft, topLeft, topRight, bottomRight] = corners;
    // Margins are distances inward from the display's left, top, right and bottom edges. Screen y
    // grows upwards, so a top edge at 1300 of 1440 leaves a top margin of 140.
    m_sWebViewObject->SetMargins(Math::ToInt(bottomLeft.x), Math::ToInt(display.y - topLeft.y),
                                 Math::ToInt(display.x - bottomRight.x), Math::ToInt(bottomLeft.y));
}

void WebViewWindow::CallBack(const std::string& message) {
    Log::Info("{}", message);
}

void WebViewWindow::OnError(const std::string& error) {
    Log::Error("{}", error);
    m_sWebViewObject->LoadHtml(kFailurePage, m_sWebViewObject->Url());
}
