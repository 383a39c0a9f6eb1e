// WebView: shows a web page over the whole interface, in the part of the display that its margins leave. The page
// scrolls by dragging and its links can be followed. It runs no scripts.
#pragma once

#include <memory>
#include <string>

#include "engine/scene/component.h"

class WebView : public Component {
public:
    // A link to "app:TEXT" opens nothing and hands TEXT to `onMessage`.
    static constexpr const char* kMessageScheme = "app:";

    Callback<const std::string&> onMessage;
    Callback<const std::string&> onError;

    WebView();
    ~WebView() override;

    // An http or https address.
    void Load(const std::string& url);
    const std::string& Url() const;
    bool IsLoading() const;

    // Hidden at first.
    void SetVisible(bool visible);
    bool IsVisible() const;
    // In display pixels.
    void SetMargins(int left, int top, int right, int bottom);

protected:
    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    class Page;
    std::unique_ptr<Page> m_page;
};
