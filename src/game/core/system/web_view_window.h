// WebViewWindow: shows one web page inside the game. There is one such window at a time:
//
//   WebViewWindow::Create()->Init(URLDefine::csINFO());
#pragma once

#include <string>

#include "engine/scene/component.h"

class Button;
class UITweenReset;
class WebView;
class Widget;

class WebViewWindow : public Component {
public:
    // The window, made when there is none.
    static Handle<WebViewWindow> Create();

    // Only an http or https address is loaded; for any other the window opens empty.
    void Init(const std::string& url);
    void OnClose();

private:
    void OnOpenEnd();
    void OnCloseEnd();
    // Lays the page over the display area.
    void SetMargin();
    void CallBack(const std::string& message);
    void OnError(const std::string& error);

    static inline Handle<WebViewWindow> sInstance;

    Handle<UITweenReset> m_sAnim;
    Handle<Button> m_sCloseButton;
    Handle<Widget> m_txDispArea;
    Handle<WebView> m_sWebViewObject;
};
