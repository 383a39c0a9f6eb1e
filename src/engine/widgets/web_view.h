// WebView: shows a web page in front of the widgets below its object, in the part of the display that its margins
// leave. The page scrolls by dragging and its links can be followed. It runs no scripts.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/http/http_request.h"
#include "engine/widgets/html_page.h"
#include "engine/widgets/touch_listener.h"
#include "engine/widgets/widget.h"

class ScrollView;
class WebPageWidget;

class WebView : public Component {
public:
    // A link to "app:TEXT" opens nothing and hands TEXT to `onMessage`.
    static constexpr std::string_view kMessageScheme = "app:";

    Callback<const std::string&> onMessage;
    // A page could not be fetched; the one before it, if any, stays.
    Callback<const std::string&> onError;

    // An http or https address.
    void Load(const std::string& url);
    // Shows a page that is at hand, as if it had come from `url`.
    void LoadHtml(std::string_view html, const std::string& url);
    const std::string& Url() const { return m_url; }
    bool IsLoading() const { return m_request.has_value(); }

    // Hidden at first.
    void SetVisible(bool visible);
    bool IsVisible() const { return m_visible; }
    // In display pixels.
    void SetMargins(int left, int top, int right, int bottom);

    // As a tap on a link of the page does.
    void Follow(const std::string& link);

protected:
    void OnUpdate() override;
    void OnEnable() override { Place(); }
    void OnDisable() override;
    void OnDestroy() override { Destroy(m_view); }

private:
    void Build();
    void Place();
    void PollPage();
    void PollResources();
    void ScrollTo(std::string_view fragment);

    std::string m_url;
    std::optional<HttpRequest> m_request;
    std::map<std::string, HttpRequest> m_resources;
    bool m_visible = false;
    // In design units from the middle of the screen, so that it keeps to its window when the display changes shape.
    std::optional<Rect> m_area;

    Handle<SceneObject> m_view;
    Handle<ScrollView> m_scroll;
    Handle<WebPageWidget> m_sheet;
};

// The page itself, which a WebView makes and scrolls. A pixel of the page is a design unit.
class WebPageWidget : public Widget, public TouchListener {
public:
    std::unique_ptr<HtmlPage> page;

    void Draw(DrawList& list, Color tint) const override;

private:
    void OnClick() override;
};
