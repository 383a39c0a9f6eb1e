/*
 * Lays text out on demand, looks up its glyphs and draws them, first the effect and then the
 * faces. Two caches form a chain: Layout remakes the layout when the text or rules differ and
 * empties the glyphs, and CurrentGlyphs calls Layout before it checks its own. LineOrigin reads
 * the stored layout directly, so its callers must have gone through Layout first. Drawing and the
 * caret share LineOrigin and therefore agree on where a line lies.
 */
#include "engine/widgets/label.h"

#include "engine/render/draw_list.h"
#include "engine/render/font.h"
#include "engine/scene/component_type.h"

COMPONENT(Label, Widget,
          FIELDS(text, fontSize, bold, align, maxLines, spacing, markup, shrink, effect, effectColor, effectDistance))

namespace {

constexpr float kUnderlineDrop = 0.14f;  // of the font size
constexpr float kUnderlineThickness = 1.5f;

}  // namespace

Vec2 Label::Size() const {
    // With both sides given, no layout is needed to answer. A size of (200, 0) keeps the width and
    // takes the height of the text, rounded up.
    if (size.x > 0 && size.y > 0) return size;
    const Vec2 needed = glm::ceil(TextSize());
    return {size.x > 0 ? size.x : needed.x, size.y > 0 ? size.y : needed.y};
}

std::string Label::PlainText() const {
    return markup ? StripMarkup(text) : text;
}

const TextLayout& Label::Layout() const {
    const TextRules rules{fontSize, size, maxLines, spacing, markup, shrink};
    // The count makes the first call lay out even an empty text, which equals the empty
    // m_laidOutText. As `size` is among the rules, a new width wraps the text again.
    if (m_layoutCount == 0 || rules != m_laidOutRules || text != m_laidOutText) {
        m_layout = LayOutText(text, rules);
        m_laidOutRules = rules;
        m_laidOutText = text;
        // CurrentGlyphs compares only the number of letters, so without this a change from "cat"
        // to "dog" would keep the old glyphs.
        m_glyphs.clear();
        ++m_layoutCount;
    }
    return m_layout;
}

// The top left corner of the line.
Vec2 Label::LineOrigin(int line, const Rect& rect) const {
    const Vec2 fraction = PivotFraction(align == Pivot::None ? pivot : align);
    // With y up, the top is the bottom of the text block plus its height. Text 40 high, centred in
    // a box from 0 to 100, has its top at 30 + 40 = 70.
    const float top = rect.y + (rect.height - m_layout.size.y) * fraction.y + m_layout.size.y;
    return glm::round(
        Vec2(rect.x + (rect.width - m_layout.lineWidths[line]) * fraction.x, top - line * m_layout.lineStep));
}

Rect Label::CaretRect(int letterIndex) const {
    const TextLayout& layout = Layout();
    int line = LineCount() - 1;
    float x = 0;
    // Any index outside the letters, negative ones too, means the end of the text. If the last
    // line holds no letters, the caret stays at its start.
    if (letterIndex >= 0 && letterIndex < LetterCount()) {
        line = layout.letters[letterIndex].line;
        x = layout.letters[letterIndex].x;
    } else if (!layout.letters.empty() && layout.letters.back().line == line) {
        x = layout.letters.back().x + layout.letters.back().advance;
    }
    const Vec2 origin = LineOrigin(line, LocalRect());
    return {origin.x + x, origin.y - layout.fontSize, 0, static_cast<float>(layout.fontSize)};
}

const std::vector<Label::Glyphs>& Label::CurrentGlyphs() const {
    const TextLayout& layout = Layout();
    const Vec2 reach = glm::abs(effectDistance);
    // The size is a whole number: distances of 2 and -2.5 give an outline of 3.
    const int outline = effect == TextEffect::Outline ? Math::CeilToInt(std::max(reach.x, reach.y)) : 0;
    // Boldness and outline are not layout rules, so a change of either renews the glyphs and
    // leaves the layout alone.
    if (m_glyphs.size() == layout.letters.size() && m_glyphsBold == bold && m_glyphsOutline == outline) return m_glyphs;

    m_glyphsBold = bold;
    m_glyphsOutline = outline;
    m_glyphs.clear();
    for (const Letter& letter : layout.letters) {
        const bool heavy = bold || letter.bold;
        // Pointers are stored, not copies, so the cache relies on Font keeping each glyph where it
        // is.
        m_glyphs.push_back(
            {&Font::GetGlyph(letter.character, {layout.fontSize, heavy, 0}),
             outline > 0 ? &Font::GetGlyph(letter.character, {layout.fontSize, heavy, outline}) : nullptr});
    }
    return m_glyphs;
}

void Label::Draw(DrawList& list, Color tint) const {
    // This call also brings m_layout up to date, which the rest of the method reads directly.
    const std::vector<Glyphs>& glyphs = CurrentGlyphs();
    const size_t count = visibleLetters < 0 ? glyphs.size() : std::min<size_t>(visibleLetters, glyphs.size());
    const Rect rect = LocalRect();
    const float ascent = std::round(Font::Ascent(m_layout.fontSize));
    const auto forEachLetter = [&](auto draw) {
        int line = -1;
        Vec2 baseline{0};
        for (size_t i = 0; i < count; ++i) {
            const Letter& letter = m_layout.letters[i];
            // The origin is the line's top, so the baseline lies one ascent below it. It is worked
            // out once per line.
            if (letter.line != line) baseline = LineOrigin(line = letter.line, rect) - Vec2(0, ascent);
            draw(letter, glyphs[i], baseline + Vec2(letter.x, 0));
        }
    };

    // Letters with a colour of their own ignore the label's colour but must still fade with it, so
    // only its alpha is taken.
    const Color untinted = tint.WithAlpha(tint.a * color.a);
    // The effect gets a pass of its own, so that no letter's outline covers the face of the letter
    // before it.
    if (effect != TextEffect::None) {
        const Vec2 shift = effect == TextEffect::Shadow ? Vec2(effectDistance.x, -effectDistance.y) : Vec2(0);
        const Color behind = effectColor * untinted;
        forEachLetter([&](const Letter& letter, const Glyphs& glyph, Vec2 pen) {
            list.AddGlyph(glyph.outline ? *glyph.outline : *glyph.face, pen + shift,
                          behind.WithAlpha(behind.a * letter.color.a));
        });
    }
    const Color tinted = tint * color;
    forEachLetter([&](const Letter& letter, const Glyphs& glyph, Vec2 pen) {
        const Color ink = letter.color * (letter.tinted ? tinted : untinted);
        list.AddGlyph(*glyph.face, pen, ink);
        // The spacing is added to the width so that the underlines of neighbouring letters join.
        if (letter.underlined)
            list.AddSolid(
                {pen.x, pen.y - m_layout.fontSize * kUnderlineDrop, letter.advance + spacing.x, kUnderlineThickness},
                ink);
    });
}
