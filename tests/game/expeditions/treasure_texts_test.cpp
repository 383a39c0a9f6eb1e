/*
 * Checks the expedition texts, prices and success bars against tables of input and expected
 * output. The first tests call static functions with plain values and need no scene. The later
 * ones show a small panel built from a layout string, feed it grade and share pairs, and read back
 * its gauges and labels.
 */
#include <gtest/gtest.h>

#include "game/expeditions/treasure_panels.h"

namespace {

TEST(ExpeditionTexts, ConditionsReadByKindAndValues) {
    // A condition with no values reads as empty text, as does the None kind even with one. A
    // second MinLv value adds a head count.
    const std::pair<JoinCondition, const char*> cases[] = {
        {{.TYPE = eConditionType::TotalLv, .VALS = {30}}, "合計Lv30以上の編成"},
        {{.TYPE = eConditionType::CharaCnt, .VALS = {2}}, "2人以上のキャラを編成"},
        {{.TYPE = eConditionType::MinLv, .VALS = {10}}, "Lv10以上のキャラを編成"},
        {{.TYPE = eConditionType::MinLv, .VALS = {10, 3}}, "Lv10以上のキャラを3人以上編成"},
        {{.TYPE = eConditionType::None, .VALS = {1}}, ""},
        {{.TYPE = eConditionType::CharaCnt}, ""},
    };
    for (const auto& [condition, text] : cases) EXPECT_EQ(TreasureTargetInfoBase::ConditionText(condition), text);
}

TEST(ExpeditionTexts, ADurationCountsEveryHourAndTwoDigitMinutes) {
    // Hours never roll over into days and leftover seconds are dropped: 3 * 86400 + 3660 seconds
    // is 73:01, and 86459 still reads 24:00.
    const std::pair<int, const char*> cases[] = {
        {5400, "1:30"},   {1800, "0:30"},        {0, "0:00"},
        {90000, "25:00"}, {86400 + 59, "24:00"}, {3 * 86400 + 3660, "73:01"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(TreasureTargetItem::DurationText(seconds), text) << seconds;
}

TEST(ExpeditionTexts, AReturnAtOnceCostsAUnitForEveryStartedSpan) {
    // 3601 / 300 is just over 12, so the thirteenth span is charged in full.
    for (const auto [seconds, span, price] : {std::tuple{3600, 300, 12}, {3601, 300, 13}, {0, 300, 0}, {1, 600, 1}})
        EXPECT_EQ(TreasureDialog::ImmidiatePrice(seconds, span), price) << seconds;
    EXPECT_EQ(TreasureDialog::ImmidiatePrice(100, 0), 0);
}

}  // namespace

#include "engine/widgets/label.h"
#include "engine/widgets/progress_bar.h"
#include "support/ui_fixture.h"

namespace {

class SuccessRateView : public UiTest {
protected:
    Handle<TreasureSuccessRate> Make() {
        Show(R"(
name: Rate
TreasureSuccessRate: {m_asRateFrame: [Frame], m_sSuccessPercent: Share/Value, m_sSuccessKind: Kind, m_asGraphs: [G1, G2, G3]}
children:
  - {name: Frame, Sprite: {sprite: white, size: [10, 10]}}
  - {use: kit/Text, name: Kind}
  - {name: Share, children: [{use: kit/Text, name: Value}]}
  - {use: kit/Gauge, name: G1}
  - {use: kit/Gauge, name: G2}
  - {use: kit/Gauge, name: G3}
)");
        return Named<TreasureSuccessRate>("Rate");
    }
    static List<Ref<HuntRate>> Rates(std::initializer_list<std::pair<int, int>> shares) {
        List<Ref<HuntRate>> rates;
        for (const auto [grade, share] : shares) rates.Add(MakeRef(HuntRate{grade, share}));
        return rates;
    }
};

TEST_F(SuccessRateView, BarsAddUpTheGradesAndTheBestGradeWithAShareIsShown) {
    const Handle<TreasureSuccessRate> view = Make();
    struct Case {
        std::initializer_list<std::pair<int, int>> rates;
        std::vector<float> bars;
        const char* percent;  // null: hidden
        const char* kind;
    };
    // Each bar is the sum of shares up to its grade over the total, whatever the input order. A
    // listed grade with share 0 repeats the sum so far, but a grade missing from the list leaves
    // its bar at 0.
    const Case cases[] = {
        {{{3, 10}, {1, 60}, {2, 30}}, {0.6f, 0.9f, 1.0f}, "10", "超成功確率"},
        {{{1, 100}, {2, 0}, {3, 0}}, {1.0f, 1.0f, 1.0f}, "100", "成功確率"},
        {{{1, 1}, {2, 2}}, {1.0f / 3, 1.0f, 0.0f}, "67", "大成功確率"},
        // A share that is no whole percent is rounded up: a third reads 34.
        {{{1, 2}, {2, 1}}, {2.0f / 3, 1.0f, 0.0f}, "34", "大成功確率"},
        {{{1, 0}, {2, 0}}, {0, 0, 0}, nullptr, "大成功確率"},
        {{}, {0, 0, 0}, nullptr, "大成功確率"},
    };
    for (const Case& c : cases) {
        // One view serves every case, so Init must replace what the last case left; true puts the
        // gauges on target without a frame stepped.
        view->Init(Rates(c.rates), true);
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(view->TargetValues()[i], c.bars[i]) << i;
            EXPECT_FLOAT_EQ(Named<ProgressBar>(std::string("G") + char('1' + i))->Value(), c.bars[i]) << i;
        }
        EXPECT_EQ(m_root->FindDescendant("Share")->IsActive(), c.percent != nullptr);
        if (c.percent) EXPECT_EQ(Named<Label>("Value")->text, c.percent);
        EXPECT_EQ(Named<Label>("Kind")->text, c.kind);
    }
}

TEST_F(SuccessRateView, ABarEasesToItsTargetAndStopsOnIt) {
    const Handle<TreasureSuccessRate> view = Make();
    view->Init(Rates({{1, 1}, {2, 1}}), true);
    // G1 stands at 1/2 from the first Init; false leaves it there to ease towards its new target,
    // 0.
    view->Init(Rates({{1, 0}, {2, 1}}), false);
    const Handle<ProgressBar> bar = Named<ProgressBar>("G1");
    int frames = 0;
    // The cap of 20 ends the loop even if the gauge never lands on exactly 0.
    while (bar->Value() != 0.0f && frames < 20) {
        Step();
        ++frames;
    }
    EXPECT_LE(frames, 10);
    EXPECT_EQ(bar->Value(), 0.0f);
}

}  // namespace
