/*
 * Fetches a page and shows it in a scrolling sheet instantiated from a template. Load only starts
 * a request; OnUpdate polls it, and LoadHtml then replaces the page, lays it out and scrolls to
 * the address's fragment. The resources a page asks for are fetched in the same polling way and
 * supplied to it as they arrive. Place runs at every update and after changes, so the view follows
 * the screen and its margins.
 */
#include "engine/widgets/web_view.h"

#include "engine/device/screen.h"
#include "engine/http/url.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/ui_camera.h"
#include "engine/widgets/ui_root.h"

COMPONENT(WebView, Component)
COMPONENT(WebPageWidget, Widget)

namespace {

constexpr int kFirstErrorStatus = 400;

}  // namespace

// Replaces a request still under way. The old page stays on show until the new one arrives, though
// Url names the new address at once.
void WebView::Load(const std::string& url) {
    m_url = url;
    m_request.emplace(url);
    m_request->Send();
}

void WebView::LoadHtml(std::string_view html, const std::string& url) {
    Build();
    m_url = url;
    // Requests still open belong to the page being replaced; its resources must not be supplied to
    // the new one.
    m_request.reset();
    m_resources.clear();
    m_sheet->page = std::make_unique<HtmlPage>(html, url);
    // The page has to be laid out before ScrollTo can ask it where a fragment lies.
    Place();
    m_scroll->ResetPosition();
    if (const size_t hash = url.find('#'); hash != url.npos) ScrollTo(url.substr(hash + 1));
}

void WebView::SetVisible(bool visible) {
    m_visible = visible;
    Place();
}

void WebView::SetMargins(int left, int top, int right, int bottom) {
    const Vec2 display{Screen::DisplayWidth(), Screen::DisplayHeight()};
    // Pixels count from the lower left corner, units from the middle: on a 1136×640 display,
    // margins of 100 at the left and 40 at the bottom put the corner at (-468, -280).
    const auto toUnits = [&](Vec2 pixels) { return (pixels / display - 0.5f) * UiRoot::ScreenSize(); };
    const Vec2 min = toUnits({left, bottom});
    // Margins that overlap leave an empty area rather than one of negative size.
    m_area = Rect::FromCorners(min, glm::max(min, toUnits(display - Vec2{right, top})));
    Place();
}

void WebView::Follow(const std::string& link) {
    if (link.starts_with(kMessageScheme)) return onMessage(link.substr(kMessageScheme.size()));
    if (link.starts_with('#')) return ScrollTo(link.substr(1));
    // Before any page has been shown there is nothing to resolve against, and the link is taken as
    // it stands.
    const std::string url = m_sheet && m_sheet->page ? m_sheet->page->Resolve(link) : link;
    if (Url::IsWeb(url)) Load(url);
}

void WebView::OnUpdate() {
    PollPage();
    PollResources();
    Place();
}

void WebView::OnDisable() {
    if (m_view) m_view->SetActive(false);
}

void WebView::Build() {
    if (m_view) return;
    m_view = Resources::Instantiate("kit/WebPage", Object());
    m_view->SetLayerRecursively(Object()->Layer());
    m_scroll = m_view->GetInChildren<ScrollView>(Inactive::Include);
    m_sheet = m_view->GetInChildren<WebPageWidget>(Inactive::Include);
}

void WebView::Place() {
    if (!m_view && !m_visible) return;
    Build();
    const Rect area = m_area.value_or(UiRoot::ScreenRect());
    const float scale = UiRoot::Scale();
    m_view->SetPosition({area.Center() * scale, Object()->Position().z});
    // Divides out the scale of the objects above, so that a unit of the page is a design unit in
    // the world whatever the parents' scale.
    if (const float above = Object()->WorldScale().y; above > 0) m_view->SetLocalScale(Vec3(scale / above));
    m_view->Get<Widget>()->size = area.Size();

    const Vec2 viewSize = area.Size();
    if (m_sheet->page) m_sheet->page->LayOut(viewSize);
    // The page counts in whole pixels; a fraction more is nothing to scroll for.
    const bool scrolls = m_sheet->page && m_sheet->page->Height() > viewSize.y + 1;
    // The sheet is at least as high as the view, even under a short page or none.
    m_sheet->size = {viewSize.x, scrolls ? m_sheet->page->Height() : viewSize.y};
    UpdateLayoutBelow(m_view);
    m_view->SetActive(m_visible && IsEnabled());
}

void WebView::PollPage() {
    if (!m_request || !m_request->IsDone()) return;
    // Taken out before any callback runs, so that a Load called from onError is not wiped out
    // afterwards.
    const HttpRequest request = *std::exchange(m_request, std::nullopt);
    if (request.IsError()) return onError(m_url + ": " + request.Error());
    if (request.ResponseCode() >= kFirstErrorStatus)
        return onError(fmt::format("{}: HTTP {}", m_url, request.ResponseCode()));
    LoadHtml(request.Body(), request.Address());
}

void WebView::PollResources() {
    if (!m_sheet || !m_sheet->page) return;
    HtmlPage& page = *m_sheet->page;
    for (const std::string& url : page.TakeWanted()) m_resources.try_emplace(url, url).first->second.Send();
    // Failed resources are dropped as well, without a word to the page.
    std::erase_if(m_resources, [&](const auto& entry) {
        const HttpRequest& request = entry.second;
        if (request.IsDone() && !request.IsError() && request.ResponseCode() < kFirstErrorStatus)
            page.Supply(entry.first, request.Body());
        return request.IsDone();
    });
}

void WebView::ScrollTo(std::string_view fragment) {
    if (!m_sheet || !m_sheet->page) return;
    // An empty fragment means the top; an unknown one leaves the page where it is.
    const std::optional<float> place = fragment.empty() ? 0 : m_sheet->page->PlaceOf(fragment);
    if (!place) return;
    // MoveRelative counts from the current position, so the scroll starts from the top. The bounds
    // then pull back a place too near the page's end.
    m_scroll->ResetPosition();
    m_scroll->MoveRelative({0, *place});
    m_scroll->RestrictWithinBounds(true);
}

void WebPageWidget::Draw(DrawList& list, Color tint) const {
    if (page) page->Draw(list, tint);
}

void WebPageWidget::OnClick() {
    const Vec2 point = UiCamera::CurrentTouch().LocalPosition(Object());
    // The page counts y downwards: a touch at y -30 is 30 down the page.
    const std::string link = page ? page->LinkAt({point.x, -point.y}) : "";
    if (!link.empty()) GetInParents<WebView>()->Follow(link);
}
