// The rules of the field's small widgets that need no frames: the clock's dial and icons, the signboard's size, the
// pad's direction mark, where guide arrows and the got-item popup are kept on screen, and the tools' names.
#include <gtest/gtest.h>

#include "engine/widgets/sprite.h"
#include "game/field/game_sunlight.h"
#include "game/hud/game_get_item_effect.h"
#include "game/hud/game_ui_action_shortcut_manager.h"
#include "game/hud/game_ui_clock.h"
#include "game/hud/game_ui_got_item_balloon.h"
#include "game/hud/game_ui_kanban.h"
#include "game/hud/game_ui_pad.h"
#include "game/hud/hud_text.h"
#include "game/hud/target_arrow_manager.h"
#include "support/game_ui_fixture.h"

namespace {

// The dial's argument is a fraction of a day. 0.25 gives half a turn clockwise and 0.5 a whole
// one, which comes back as 0 rather than -360, so noon and midnight read alike.
TEST(FieldClock, TurnsOnceEveryHalfDayAndNamesTheDayPart) {
    EXPECT_FLOAT_EQ(Game_UI_Clock::DialAngle(0.25f), -180);
    EXPECT_FLOAT_EQ(Game_UI_Clock::DialAngle(0.5f), 0);
    EXPECT_FLOAT_EQ(Game_UI_Clock::DialAngle(0), 0);
    EXPECT_FLOAT_EQ(Game_UI_Clock::DialAngle(0.75f), -180);
    // The hours on both sides of a change pin its limits: 6 to 15 is one part, 16 and 17 the next,
    // and 18 to 5 the last, running across midnight.
    const std::pair<int, const char*> hours[] = {{0, "icon_time_03"},  {5, "icon_time_03"},  {6, "icon_time_01"},
                                                 {15, "icon_time_01"}, {16, "icon_time_02"}, {17, "icon_time_02"},
                                                 {18, "icon_time_03"}, {23, "icon_time_03"}};
    for (const auto& [hour, icon] : hours) EXPECT_EQ(Game_UI_Clock::SectionIcon(hour), icon) << hour;
}

// As the day's part changes, its icon slides in over the one before, which stays behind it; within a part, nothing
// moves.
class FieldClockIcons : public GameUiTest {};

TEST_F(FieldClockIcons, TheNewPartsIconSlidesInOverThePreviousOne) {
    Spawn("{name: Light, Game_Sunlight_FilterManager: {}}");
    const Handle<SceneObject> clock = Spawn("use: UI/Field/Clock");
    const Handle<Sprite> front = clock->FindDescendant("Front")->Get<Sprite>();
    const Handle<Sprite> back = clock->FindDescendant("Back")->Get<Sprite>();
    constexpr float kHour = 15;
    // The rows run in order on one clock, since the back icon depends on the row before. 17 and 3
    // stay within their part and must leave both icons alone; 3 also passes midnight.
    const struct {
        int hour;
        std::string front, back;
    } steps[] = {
        {10, "icon_time_01", "icon_time_01"}, {16, "icon_time_02", "icon_time_01"},
        {17, "icon_time_02", "icon_time_01"}, {19, "icon_time_03", "icon_time_02"},
        {3, "icon_time_03", "icon_time_02"},  {7, "icon_time_01", "icon_time_03"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.hour);
        // An hour is 15 units of the day's time, and the 1 added lands inside the hour instead of
        // on its edge: 10 o'clock becomes 151.
        Game_Sunlight_TimeManager::SetDayTime(s.hour * kHour + 1);
        Step();
        EXPECT_EQ(front->sprite, s.front);
        EXPECT_EQ(back->sprite, s.back);
    }
}

TEST(FieldKanban, GrowsWithTheWidestLineCountedInFullAndHalfWidthLetters) {
    // Five full-width and two half-width letters add 138 to the empty board's 48, which fits 23
    // for a full-width letter and half that for a half-width one.
    EXPECT_EQ(Game_UI_Kanban::BalloonSize("あいうえおAB"), Vec2(186, 61));
    // The second line is the wider and sets the width; the extra line adds 22 to the height.
    EXPECT_EQ(Game_UI_Kanban::BalloonSize("AB\nあいうえおAB"), Vec2(186, 83));
    // An empty text still has the height of one line.
    EXPECT_EQ(Game_UI_Kanban::BalloonSize(""), Vec2(48, 61));
}

// The angles are compared as plain numbers, so the whole turn added to them counts: up must be
// 450, though 90 would look the same. No direction at all reads as up.
TEST(FieldPad, TurnsItsMarkInEighthsWithABiasOf22Degrees) {
    EXPECT_FLOAT_EQ(Game_UI_Pad::IndicatorAngle({0, 10, 0}), 450) << "straight up, the same as 90";
    EXPECT_FLOAT_EQ(Game_UI_Pad::IndicatorAngle({0, 0, 0}), 450);
    EXPECT_FLOAT_EQ(Game_UI_Pad::IndicatorAngle({10, 0, 0}), 360) << "right";
    EXPECT_FLOAT_EQ(Game_UI_Pad::IndicatorAngle({-10, 0, 0}), 540) << "left";
}

TEST(FieldArrows, KeepPlacesInsideTheScreenAndPointAtThem) {
    // A margin of 30 is kept from the edges: 1136 - 30 = 1106, while 300 already lies inside and
    // stays.
    EXPECT_EQ(TargetArrow::ClampToScreen({5000, 300}, {1136, 640}), Vec2(1106, 300));
    EXPECT_EQ(TargetArrow::ClampToScreen({-20, -20}, {1136, 640}), Vec2(30, 30));
    // The angle is in degrees from the x axis, looking from the first point to the second;
    // swapping them would turn the arrow round.
    EXPECT_FLOAT_EQ(TargetArrow::GetAngle({0, 0}, {10, 0}), 0);
    EXPECT_FLOAT_EQ(TargetArrow::GetAngle({0, 0}, {0, 10}), 90.0f);
}

TEST(GotItemPopup, IsPushedBackInsideTheScreen) {
    const Vec2 screen{1136, 640};
    EXPECT_EQ(Game_UI_GotItemBalloon::KeepInside({0, 0}, {50, 44}, screen), Vec2(0, 0));
    // 50 + 600 - 568 = 82 too far right; 44 + |150 + 130| - 320 = 4 too high.
    EXPECT_EQ(Game_UI_GotItemBalloon::KeepInside({600, 150}, {50, 44}, screen), Vec2(518, 146));
    // The 130 added to y makes the vertical limits uneven: 44 + |-500 + 130| - 320 = 94 too low,
    // so y becomes -406, while upwards it stops at 146.
    EXPECT_EQ(Game_UI_GotItemBalloon::KeepInside({-600, -500}, {50, 44}, screen), Vec2(-518, -406));
}

TEST(ActionShortcut, NamesThePointsToolTheLaterOneWinning) {
    EXPECT_EQ(Game_UI_ActionShortcutManager::GetToolName(List<int>{10440002}), "ピッケル");
    EXPECT_EQ(Game_UI_ActionShortcutManager::GetToolName(List<int>{10460001}), "つりざお");
    // The rod comes first here, so a search that stopped at its first match would fail.
    EXPECT_EQ(Game_UI_ActionShortcutManager::GetToolName(List<int>{10460001, 10440002}), "ピッケル");
    EXPECT_EQ(Game_UI_ActionShortcutManager::GetToolName(List<int>{1}), "---");
    EXPECT_EQ(Game_UI_ActionShortcutManager::GetToolName(nullptr), "---");
}

}  // namespace

namespace {

TEST(HudTexts, CountHalfWidthLettersApartAndCutByCharacters) {
    EXPECT_EQ(HudText::CountEmHalf("あいうえおAB"), std::make_pair(5, 2));
    // In UTF-8 these katakana take three bytes, as the kanji does, so the byte length cannot tell
    // the widths apart.
    EXPECT_EQ(HudText::CountEmHalf("ｱｲ12漢"), std::make_pair(1, 4)) << "half-width katakana are half";
    EXPECT_EQ(HudText::Cap("あいうえおかきくけこさし", 12, "..."), "あいうえおかきくけこさし") << "twelve stay whole";
    // The ending comes on top of the limit: twelve characters are kept and the three dots follow.
    EXPECT_EQ(HudText::Cap("あいうえおかきくけこさしす", 12, "..."), "あいうえおかきくけこさし...");
    EXPECT_EQ(HudText::Cap("abc", 2), "ab");
}

}  // namespace

namespace {

// The last argument is the time left, falling from 1 to 0. The way covered is (1 - time / 0.8)²,
// which is 0 at 0.8, so the glint starts a little off its start and draws back to it first.
TEST(GetItemGlint, DrawsBackThenFliesOntoItsEndWithASwingWidestHalfway) {
    const Vec3 start{200, -100, 0};
    const Vec3 swing{4, 6, 1};
    const Vec3 end = Game_GetItemEffect::m_gotchaPos_Target;
    const auto near = [](Vec3 a, Vec3 b) { return glm::length(a - b) < 1e-3f; };
    // Eased (1 - 1 / 0.8)² = 0.0625 towards the end, without a swing.
    EXPECT_PRED2(near, Game_GetItemEffect::PositionAt(start, swing, 1.0f), start * 0.9375f + end * 0.0625f);
    // The swing's share is 4 · time · (1 - time), here 4 · 0.8 · 0.2 = 0.64.
    EXPECT_PRED2(near, Game_GetItemEffect::PositionAt(start, swing, 0.8f), start + swing * 0.64f)
        << "back at the start";
    EXPECT_PRED2(near, Game_GetItemEffect::PositionAt(start, swing, 0.5f), start * 0.859375f + end * 0.140625f + swing)
        << "the widest swing halfway";
    EXPECT_PRED2(near, Game_GetItemEffect::PositionAt(start, swing, 0), end);
    // (1 + 0.03 / 0.8)² = 1.07640625 of the way. The swing must be dropped below 0, where its
    // formula would turn negative.
    EXPECT_PRED2(near, Game_GetItemEffect::PositionAt(start, swing, -0.03f), end + (end - start) * 0.07640625f)
        << "a long last frame overshoots a little, without a swing";
}

}  // namespace
