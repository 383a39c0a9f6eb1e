// HtmlPage: a parsed and laid out web page. It counts in CSS pixels from its top left corner, and fetches nothing
// itself: it names the pictures and style sheets it wants, and is given them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"

class DrawList;

class HtmlPage {
public:
    HtmlPage(std::string_view html, std::string url);
    ~HtmlPage();

    // Does nothing unless the view's size or what was supplied has changed.
    void LayOut(Vec2 viewSize);
    // At least the view's.
    float Height() const;

    // The addresses that have been asked for since the last call.
    std::vector<std::string> TakeWanted();
    void Supply(const std::string& url, std::string_view bytes);

    // The link as the page writes it, or empty.
    std::string LinkAt(Vec2 point) const;
    std::string Resolve(std::string_view link) const;
    // How far down the element with that id or name lies.
    std::optional<float> PlaceOf(std::string_view fragment) const;

    // A run of text on one line, or the whole of a link's text on one line.
    struct Phrase {
        std::string text;
        Rect box;  // y is its top
    };
    std::vector<Phrase> Phrases() const;

    // With the page's top left corner at the origin and y up.
    void Draw(DrawList& list, Color tint) const;

private:
    class Document;
    std::unique_ptr<Document> m_document;
};
