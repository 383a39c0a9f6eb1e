// The tabs of the three keyword positions of a co-op synthesis, as a player sees them.
#include <algorithm>
#include <cmath>
#include <map>

#include <fmt/format.h>

#include "engine/render/screenshot.h"
#include "engine/widgets/label.h"
#include "engine/widgets/toggle.h"
#include "support/ui_fixture.h"

namespace {

// Relative luminance of a pixel, 0 for black and 1 for white.
double Luminance(const Pixel& pixel) {
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(pixel.r) + 0.7152 * linear(pixel.g) + 0.0722 * linear(pixel.b);
}

using KeywordTab = UiTest;

// The chosen word reads on its tab, chosen or not: its letters' colour stands out from the tab behind it (the commonest
// colour of the picture just above and below the word's box) by a contrast of at least 3 to 1, outline or shadow aside.
TEST_F(KeywordTab, TheChosenWordReadsOnTheTabChosenOrNot) {
    const Handle<SceneObject> tab = Show("use: UI/UI_FreeAlter/Position\nname: Tab");
    const Handle<Label> word = tab->FindChild("Word")->Get<Label>();
    word->text = "アクセサリ";
    for (const bool chosen : {false, true}) {
        SCOPED_TRACE(chosen ? "chosen" : "not chosen");
        tab->Get<Toggle>()->SetValue(chosen);
        Step(2);
        const Bitmap shot = Screenshot::Take();
        const std::array<Vec3, 4> corners = word->WorldCorners();
        const Vec2 low = m_root->ToLocal(corners[0]), high = m_root->ToLocal(corners[2]);
        ASSERT_GT(high.x - low.x, 20) << "the word takes no room";
        std::map<int, int> counts;
        // Just above and below the word's box, clear of its letters and their shadow.
        for (const int y : {static_cast<int>(low.y) - 6, static_cast<int>(high.y) + 6})
            for (int x = static_cast<int>(low.x); x < static_cast<int>(high.x); ++x) {
                const Pixel pixel = shot.At(shot.width / 2 + x, shot.height / 2 - y);
                ++counts[pixel.r << 16 | pixel.g << 8 | pixel.b];
            }
        const int commonest = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                                  return a.second < b.second;
                              })->first;
        const double ground = Luminance({static_cast<uint8_t>(commonest >> 16), static_cast<uint8_t>(commonest >> 8),
                                         static_cast<uint8_t>(commonest), 255});
        const double letters = Luminance(Pixel::Premultiplied(word->color));
        EXPECT_GE((std::max(letters, ground) + 0.05) / (std::min(letters, ground) + 0.05), 3.0)
            << "the tab behind the word is " << fmt::format("#{:06x}", commonest);
    }
}

}  // namespace
