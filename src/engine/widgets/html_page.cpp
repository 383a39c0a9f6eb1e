/*
 * Lays out an HTML page with litehtml and draws it as quads and glyphs. Document is the container
 * that litehtml calls for fonts, text widths, pictures and style sheets; its drawing callbacks
 * only record marks, in pixels from the page's top left corner with y downwards. LayOut has to run
 * before the marks, links and places can be read. Addresses that the page needs pile up until
 * TakeWanted hands them over; Supply stores what came for them, and the next LayOut parses the
 * page again with it.
 */
#include "engine/widgets/html_page.h"

#include <litehtml/litehtml.h>

#include <map>

#include "engine/base/strings.h"
#include "engine/base/unicode.h"
#include "engine/http/url.h"
#include "engine/render/draw_list.h"
#include "engine/render/font.h"
#include "engine/render/texture.h"
#include "engine/widgets/text_layout.h"

namespace {

constexpr int kDefaultFontSize = 20;
constexpr int kLargestFontSize = 160;
// Normal text has weight 400 and bold 700 in CSS; from 600 on the bold glyphs are used.
constexpr int kBoldWeight = 600;
constexpr float kRuleThickness = 1.5f;

// The master style sheet, on top of which the page's own rules apply. Sizes in em build on
// kDefaultFontSize: an h1 directly in the body gets 1.6 * 20 = 32 pixels.
constexpr const char* kDefaultStyle = R"(
html, body, div, p, h1, h2, h3, h4, h5, h6, ul, ol, dl, dt, dd, pre, hr, blockquote, center, form, figure, figcaption,
address, article, aside, footer, header, main, nav, section { display: block }
head, title, meta, link, style, script, template { display: none }
html { color: #3b2a1a; line-height: 1.6 }
body { margin: 14px 18px }
p, ul, ol, dl, pre, blockquote, figure { margin: 0.7em 0 }
h1, h2, h3, h4, h5, h6, b, strong, th, dt { font-weight: bold }
h1 { font-size: 1.6em; margin: 0.5em 0 }
h2 { font-size: 1.3em; margin: 0.9em 0 0.4em 0 }
h3, h4, h5, h6 { font-size: 1.1em; margin: 0.8em 0 0.3em 0 }
small, sub, sup { font-size: 0.8em }
a[href] { color: #14776f; text-decoration: underline }
u, ins { text-decoration: underline }
s, del { text-decoration: line-through }
ul, ol, dd, blockquote { padding-left: 2em }
ul { list-style-type: disc }
ol { list-style-type: decimal }
li { display: list-item }
pre { white-space: pre }
br { display: block }
hr { margin: 0.8em 0; border-top: 1px solid #c0a066 }
center, th, caption { text-align: center }
img { display: inline-block }
table { display: table; border-collapse: separate; border-spacing: 2px }
caption { display: table-caption }
thead { display: table-header-group }
tbody { display: table-row-group }
tfoot { display: table-footer-group }
tr { display: table-row }
td, th { display: table-cell; padding: 3px 8px; vertical-align: middle }
)";

// What draw_text needs to know of a font that litehtml refers to by number.
struct Face {
    GlyphStyle style;
    unsigned decoration;
};

// One piece of the finished picture: text if it has any, else a picture if it has one, else a filled box.
struct Mark {
    Rect box;  // y is its top
    Color color;
    Ref<Texture> picture;
    std::string text;
    GlyphStyle style;
    bool underlined = false;
};

Color ToColor(litehtml::web_color color) {
    // Packs the channels as 0xRRGGBB: 59, 42, 26 becomes 0x3B2A1A. Alpha goes from 0..255 to 0..1.
    return Color::FromRgb(color.red << 16 | color.green << 8 | color.blue, color.alpha / 255.0f);
}

Rect ToRect(const litehtml::position& box) {
    return Rect::FromCorners({box.left(), box.top()}, {box.right(), box.bottom()});
}

}  // namespace

// Both the container and the owner of the parsed page. The page holds a plain pointer to it, so it
// must outlive the page.
class HtmlPage::Document final : public litehtml::document_container {
public:
    Document(std::string_view html, std::string url) : m_html(Unicode::Repair(html)), m_base(std::move(url)) {
        m_context.load_master_stylesheet(kDefaultStyle);
    }
    // The parsed page calls back while it is destroyed.
    ~Document() { m_parsed.reset(); }

    void LayOut(Vec2 viewSize) {
        // Each side is at least one pixel, even while the view has no size yet.
        const glm::ivec2 view{std::max(Math::RoundToInt(viewSize.x), 1), std::max(Math::RoundToInt(viewSize.y), 1)};
        if (m_parsed && view == m_view && !m_stale) return;
        m_view = view;
        // A new size alone keeps the parsed page. A new resource needs a fresh parse, as style
        // sheets are read during parsing.
        if (!m_parsed || m_stale) m_parsed = litehtml::document::createFromUTF8(m_html.c_str(), this, &m_context);
        m_stale = false;
        // Applies the media queries for the new m_view, which must happen before the widths are
        // worked out.
        m_parsed->media_changed();
        m_parsed->render(view.x);
        // Drawing appends marks and sets the paper only if the root has a background, so both
        // start afresh.
        m_marks.clear();
        m_paper = Color::Clear();
        m_parsed->draw(0, 0, 0, nullptr);
    }

    // The kind noted when the address was first wanted decides how the bytes are read; an address
    // nobody asked for is kept as text.
    void Supply(const std::string& url, std::string_view bytes) {
        Resource& resource = m_resources[url];
        if (resource.isPicture)
            resource.picture = Texture::FromBytes(bytes);
        else
            resource.text = Unicode::Repair(bytes);
        m_stale = true;
    }

private:
    friend class HtmlPage;

    struct Resource {
        bool isPicture = false;
        Ref<Texture> picture;
        std::string text;
    };

    std::string Resolve(const char* link, const char* base) const {
        return Url::Resolve(base && *base ? base : m_base, link);
    }

    // Gives the entry for an address, empty until Supply fills it. An address is queued only when
    // it is new, so neither repeated use nor a new parse asks for it again. The reference stays
    // good while others are added, since a map doesn't move its entries.
    const Resource& Want(const std::string& url, bool isPicture) {
        const auto [entry, isNew] = m_resources.try_emplace(url, Resource{isPicture});
        if (isNew && Url::IsWeb(url)) m_wanted.push_back(url);
        return entry->second;
    }

    void Fill(Rect box, litehtml::web_color color) {
        // A mark with neither picture nor text is a filled box; one that would show nothing is
        // left out.
        if (color.alpha > 0 && box.width > 0 && box.height > 0) m_marks.push_back({box, ToColor(color)});
    }

    litehtml::uint_ptr create_font(const char*, int size, int weight, litehtml::font_style, unsigned decoration,
                                   litehtml::font_metrics* metrics) override {
        size = Math::Clamp(size, 1, kLargestFontSize);
        metrics->height = size;
        metrics->ascent = Math::RoundToInt(Font::Ascent(size));
        // The descent is the rest of the height, so that both always add up to the clamped size.
        metrics->descent = size - metrics->ascent;
        metrics->x_height = size / 2;
        // Spaces then reach draw_text too, so underlines run through them and Phrases finds words
        // that touch.
        metrics->draw_spaces = true;
        m_faces.push_back({{size, weight >= kBoldWeight}, decoration});
        return m_faces.size();
    }

    int text_width(const char* text, litehtml::uint_ptr font) override {
        float width = 0;
        for (const char32_t character : Unicode::Decode(text))
            width += Font::Advance(character, m_faces.at(font - 1).style.size);
        // Rounded once for the whole text: three advances of 6.4 give 19, where rounding each
        // would give 18.
        return Math::RoundToInt(width);
    }

    // Cuts text into the pieces between which a line may wrap. Besides spaces, CanBreakBetween can
    // end a word, which lets text without spaces wrap. "a b" gives the word "a", a space and the
    // word "b".
    void split_text(const char* text, const std::function<void(const char*)>& onWord,
                    const std::function<void(const char*)>& onSpace) override {
        std::u32string word;
        const auto endWord = [&] {
            if (!word.empty()) onWord(Unicode::Encode(std::exchange(word, {})).c_str());
        };
        for (const char32_t character : Unicode::Decode(text)) {
            // Tabs and line breaks count as spaces too, and each is passed on by itself, so that
            // litehtml can treat it as the white-space rule asks.
            const bool isSpace = character <= U' ';
            if (isSpace || (!word.empty() && CanBreakBetween(word.back(), character))) endWord();
            if (isSpace)
                onSpace(std::string(1, static_cast<char>(character)).c_str());
            else
                word += character;
        }
        // The last word has no space after it to end it.
        endWord();
    }

    void draw_text(litehtml::uint_ptr, const char* text, litehtml::uint_ptr font, litehtml::web_color color,
                   const litehtml::position& place) override {
        if (!*text) return;
        const Face& face = m_faces.at(font - 1);
        // The text gets a box as high as its font, in the middle of the place: with a height of 32
        // and a size of 20 it starts 6 lower.
        Rect box = ToRect(place);
        // A list's number is given the height of the whole line.
        box.y += std::floor((box.height - face.style.size) / 2);
        box.height = static_cast<float>(face.style.size);
        const bool underlined = face.decoration & litehtml::font_decoration_underline;
        m_marks.push_back({box, ToColor(color), nullptr, text, face.style, underlined});
        // Lines are marks of their own, because Draw makes only glyphs from a text mark.
        if (underlined) Fill({box.x, box.y + box.height, box.width, kRuleThickness}, color);
        if (face.decoration & litehtml::font_decoration_linethrough)
            Fill({box.x, box.Center().y, box.width, kRuleThickness}, color);
    }

    // Discs, circles and squares all become the same filled box.
    void draw_list_marker(litehtml::uint_ptr, const litehtml::list_marker& marker) override {
        Fill(ToRect(marker.pos), marker.color);
    }

    void load_image(const char* source, const char* base, bool) override { Want(Resolve(source, base), true); }

    void get_image_size(const char* source, const char* base, litehtml::size& size) override {
        // A picture that hasn't come yet takes no room; the parse after its arrival asks again and
        // gets the real size.
        const Ref<Texture>& picture = Want(Resolve(source, base), true).picture;
        size.width = picture ? picture->Width() : 0;
        size.height = picture ? picture->Height() : 0;
    }

    void draw_background(litehtml::uint_ptr, const litehtml::background_paint& paint) override {
        // The root's colour is kept apart, as Draw spreads it over the whole page and not just
        // over the root's box.
        if (paint.is_root)
            m_paper = ToColor(paint.color);
        else
            Fill(ToRect(paint.clip_box), paint.color);
        if (paint.image.empty()) return;
        // Recorded after the colour, so the picture lies on top of it. Without its bytes there is
        // only the colour.
        if (const Ref<Texture>& picture = Want(Resolve(paint.image.c_str(), paint.baseurl.c_str()), true).picture)
            m_marks.push_back(
                {ToRect({paint.position_x, paint.position_y, paint.image_size.width, paint.image_size.height}),
                 {},
                 picture});
    }

    void draw_borders(litehtml::uint_ptr, const litehtml::borders& borders, const litehtml::position& at,
                      bool) override {
        const auto side = [&](const litehtml::border& border, litehtml::position box) {
            // Skips the styles none and hidden; the others are all drawn solid.
            if (border.style > litehtml::border_style_hidden) Fill(ToRect(box), border.color);
        };
        side(borders.top, {at.x, at.y, at.width, borders.top.width});
        // The sides lie within the border box, so the bottom and right ones are measured back from
        // its far edges.
        side(borders.bottom, {at.x, at.bottom() - borders.bottom.width, at.width, borders.bottom.width});
        side(borders.left, {at.x, at.y, borders.left.width, at.height});
        side(borders.right, {at.right() - borders.right.width, at.y, borders.right.width, at.height});
    }

    void import_css(std::string& text, const std::string& link, std::string& base) override {
        // Handed back to litehtml, so that links within the sheet are resolved against the sheet's
        // address, not the page's.
        base = Resolve(link.c_str(), base.c_str());
        text = Want(base, false).text;
    }

    void set_base_url(const char* base) override {
        // A base that isn't a web address is ignored, and links go on from the base known so far.
        if (base && Url::IsWeb(base)) m_base = base;
    }

    void transform_text(std::string& text, litehtml::text_transform transform) override {
        // Other transforms, such as capitalize, leave the text as it is.
        if (transform == litehtml::text_transform_uppercase) text = Strings::ToUpper(text);
        if (transform == litehtml::text_transform_lowercase) text = Strings::ToLower(text);
    }

    void get_client_rect(litehtml::position& client) const override { client = {0, 0, m_view.x, m_view.y}; }

    void get_media_features(litehtml::media_features& media) const override {
        media.type = litehtml::media_type_screen;
        // Queries such as max-width are tested against the view, not the real screen.
        media.width = media.device_width = m_view.x;
        media.height = media.device_height = m_view.y;
        media.color = 8;
        media.resolution = 96;
    }

    void get_language(std::string& language, std::string&) const override { language = "ja"; }
    // 96 pixels and 72 points make an inch: 12 points are 16 pixels, and 10 are 13, rounded down.
    int pt_to_px(int points) const override { return points * 4 / 3; }
    int get_default_font_size() const override { return kDefaultFontSize; }
    const char* get_default_font_name() const override { return "sans-serif"; }

    litehtml::element::ptr create_element(const char*, const litehtml::string_map&,
                                          const litehtml::document::ptr&) override {
        // With null, litehtml creates its own element for the tag.
        return nullptr;
    }
    // Faces stay, since removing one would shift the numbers of those after it.
    void delete_font(litehtml::uint_ptr) override {}
    void set_caption(const char*) override {}
    void link(const litehtml::document::ptr&, const litehtml::element::ptr&) override {}
    void on_anchor_click(const char*, const litehtml::element::ptr&) override {}
    void set_cursor(const char*) override {}
    void set_clip(const litehtml::position&, const litehtml::border_radiuses&, bool, bool) override {}
    void del_clip() override {}

    std::string m_html;
    std::string m_base;
    litehtml::context m_context;
    std::vector<Face> m_faces;  // a font's number is its index plus one
    // Kept from one parse to the next; that is how a new parse finds what has come.
    std::map<std::string, Resource> m_resources;
    std::vector<std::string> m_wanted;
    litehtml::document::ptr m_parsed;
    bool m_stale = false;
    glm::ivec2 m_view{1};
    Color m_paper = Color::Clear();
    // In the order of painting: later marks cover earlier ones.
    std::vector<Mark> m_marks;
};

HtmlPage::HtmlPage(std::string_view html, std::string url)
    : m_document(std::make_unique<Document>(html, std::move(url))) {}

// Defined here, where Document is a complete type, as the unique_ptr needs that to delete it.
HtmlPage::~HtmlPage() = default;

void HtmlPage::LayOut(Vec2 viewSize) {
    m_document->LayOut(viewSize);
}

// At least the view's height, so that the paper of a short page still fills the view.
float HtmlPage::Height() const {
    return static_cast<float>(
        std::max(m_document->m_parsed ? m_document->m_parsed->height() : 0, m_document->m_view.y));
}

// Empties the queue. It's worth asking after each LayOut, because a style sheet that has come may
// name further resources.
std::vector<std::string> HtmlPage::TakeWanted() {
    return std::exchange(m_document->m_wanted, {});
}

void HtmlPage::Supply(const std::string& url, std::string_view bytes) {
    m_document->Supply(url, bytes);
}

// Takes the innermost element at the point and climbs to the nearest `a` with an href, so bold
// text within a link counts as the link. The href comes as written; Resolve makes an address of
// it.
std::string HtmlPage::LinkAt(Vec2 point) const {
    if (!m_document->m_parsed || !m_document->m_parsed->root()) return {};
    const int x = Math::FloorToInt(point.x), y = Math::FloorToInt(point.y);
    for (auto element = m_document->m_parsed->root()->get_element_by_point(x, y, x, y); element;
         element = element->parent())
        if (const char* link = element->get_attr("href"); link && std::string_view(element->get_tagName()) == "a")
            return link;
    return {};
}

std::string HtmlPage::Resolve(std::string_view link) const {
    return Url::Resolve(m_document->m_base, link);
}

// Searches the whole page for an id before it tries names, and gives the top of the first match,
// in pixels down from the page's top.
std::optional<float> HtmlPage::PlaceOf(std::string_view fragment) const {
    if (!m_document->m_parsed || !m_document->m_parsed->root()) return std::nullopt;
    for (const char* attribute : {"id", "name"})
        for (const litehtml::element::ptr& element :
             m_document->m_parsed->root()->select_all(std::string("[") + attribute + "]"))
            if (element->get_attr(attribute, "") == fragment) return static_cast<float>(element->get_placement().y);
    return std::nullopt;
}

// Joins the pieces from split_text again. A piece goes on if it has the same top, starts where the
// last one ended and is underlined alike, which keeps an underlined link apart from plain text
// beside it. Pieces at 0 to 10, 10 to 16 and 16 to 26 make one phrase 26 wide.
std::vector<HtmlPage::Phrase> HtmlPage::Phrases() const {
    std::vector<Phrase> phrases;
    const Mark* last = nullptr;
    for (const Mark& mark : m_document->m_marks) {
        // Boxes and pictures don't become `last`, so the underline recorded between two words
        // doesn't part them.
        if (mark.text.empty()) continue;
        const bool goesOn =
            last && last->box.y == mark.box.y && last->box.Max().x == mark.box.x && last->underlined == mark.underlined;
        if (goesOn) {
            phrases.back().text += mark.text;
            phrases.back().box.width += mark.box.width;
        } else {
            phrases.push_back({mark.text, mark.box});
        }
        last = &mark;
    }
    return phrases;
}

void HtmlPage::Draw(DrawList& list, Color tint) const {
    // The paper comes first, behind all marks.
    list.AddSolid({0, -Height(), static_cast<float>(m_document->m_view.x), Height()}, m_document->m_paper * tint);
    for (const Mark& mark : m_document->m_marks) {
        // Turns y upwards, with the page's top at 0: a box with top 30 and height 20 gets its
        // lower edge at -50.
        const Rect rect{mark.box.x, -mark.box.Max().y, mark.box.width, mark.box.height};
        if (mark.picture) {
            list.AddQuad(*mark.picture, {rect}, tint);
        } else if (mark.text.empty()) {
            list.AddSolid(rect, mark.color * tint);
        }
        // The pen runs along the baseline, one ascent below the top of the box.
        Vec2 pen{rect.x, -mark.box.y - Font::Ascent(mark.style.size)};
        for (size_t offset = 0; offset < mark.text.size();) {
            // Next moves the offset past the character it reads, which is why the loop has no step
            // of its own.
            const Glyph& glyph = Font::GetGlyph(Unicode::Next(mark.text, offset), mark.style);
            list.AddGlyph(glyph, pen, mark.color * tint);
            pen.x += glyph.Advance();
        }
    }
}
