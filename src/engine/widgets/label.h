// Label: shows text, with the markup of text_layout.h.
//
// A side whose `size` is 0 grows with the text, so Width() and Height() are right as soon as the text is set. Given a
// width the text wraps; given a height or a line limit too, it shrinks to fit.
#pragma once

#include "engine/widgets/text_layout.h"
#include "engine/widgets/widget.h"

NAMED_ENUM(TextEffect, None, Outline, Shadow)

class Label : public Widget {
public:
    static constexpr int kAllLetters = -1;

    std::string text;
    int fontSize = 24;
    bool bold = false;
    // Where the text lies within the rectangle; None follows the pivot.
    Pivot align = Pivot::None;
    int maxLines = 0;
    Vec2 spacing{0, 6};  // between letters and between lines
    bool markup = true;
    // Off: text that does not fit is cut with an ellipsis at full size.
    bool shrink = true;

    TextEffect effect = TextEffect::None;
    Color effectColor = Color::Black();
    Vec2 effectDistance{2};  // a shadow lies right and down by this; an outline is as thick as the longer side

    // Only so many letters are drawn; the layout is that of the whole text.
    int visibleLetters = kAllLetters;

    Vec2 Size() const override;
    void SetWidth(float width) override { size.x = width; }
    void SetHeight(float height) override { size.y = height; }

    // The box around the letters.
    Vec2 TextSize() const { return Layout().size; }
    int LineCount() const { return static_cast<int>(Layout().lineWidths.size()); }
    int LetterCount() const { return static_cast<int>(Layout().letters.size()); }
    // The text as a player reads it.
    std::string PlainText() const;
    // A line-high box without width before that letter, in the object's space.
    Rect CaretRect(int letterIndex) const;

    // Made again only when the text or its rules have changed.
    const TextLayout& Layout() const;
    int LayoutCount() const { return m_layoutCount; }

    void Draw(DrawList& list, Color tint) const override;

private:
    struct Glyphs {
        const class Glyph* face;
        const class Glyph* outline;
    };

    Vec2 LineOrigin(int line, const Rect& rect) const;
    const std::vector<Glyphs>& CurrentGlyphs() const;

    mutable TextLayout m_layout;
    mutable std::string m_laidOutText;
    mutable TextRules m_laidOutRules;
    mutable int m_layoutCount = 0;
    mutable std::vector<Glyphs> m_glyphs;
    mutable bool m_glyphsBold = false;
    mutable int m_glyphsOutline = 0;
};
