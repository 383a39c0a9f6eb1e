// The lessons' arrows at the tabs of the quest board: that of a new chapter, which a student meets at home once the
// first chapter is cleared while the second is still locked, and waits for a tap on the main tab, on which the board
// has opened already; and that of the first quest's lesson at the request tab.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/base/files.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"
#include "engine/widgets/toggle.h"
#include "engine/widgets/ui_root.h"
#include "game/tutorial/tutorial_arrow.h"
#include "play/player.h"
#include "play/playground.h"
#include "play/script.h"
#include "support/arrow_shape.h"

namespace {

// An arrow whose tip stands off its target's edge farther from the edge's middle than this, as a share of the way to
// the corner, points at the corner, which two tabs of a row share.
constexpr float kFaceShare = 0.5f;

// A script of the suite up to the line that taps `target`, for a sandbox whose new players start as `options` say.
Script ScriptUpTo(const char* file, const char* target) {
    Script script = ReadScript(Files::ContentFolder().parent_path() / "tests/play" / file);
    const auto tap = std::ranges::find_if(
        script, [&](const ScriptLine& line) { return line.step == "tap" && line.Has(0) && line.Word(0) == target; });
    EXPECT_NE(tap, script.end());
    script.erase(tap, script.end());
    std::erase_if(script, [](const ScriptLine& line) { return line.step == "tutorials" || line.step == "story"; });
    return script;
}

// Over its swing, the lesson's arrow at a tab of the quest board stands off the middle of one of the tab's edges,
// covers no other tab, badge or text of the board and stays on the screen.
void ExpectPlainArrowAtTab(Player& player, const char* tabName) {
    const Handle<TutorialArrow> arrow = SceneObject::FindFirst<TutorialArrow>();
    ASSERT_TRUE(arrow);
    const Handle<SceneObject> tab = arrow->Object()->Parent();
    ASSERT_EQ(tab->Name(), tabName);
    const Handle<SceneObject> board = SceneObject::Find("UI_QuestBoard_Root");
    ASSERT_TRUE(board);
    const SceneObject& picture = *arrow->Object()->FindChild("Arrow");
    const Box target = BoxOf(*tab->Get<UiRect>());
    const Vec2 middle = (target.min + target.max) / 2.f, half = (target.max - target.min) / 2.f;
    for (int frame = 0; frame < 15; ++frame) {
        player.Step();
        SCOPED_TRACE(frame);
        const Vec2 tip = ArrowTip(picture);
        const Vec2 share = glm::abs(glm::clamp(tip, target.min, target.max) - middle) / half;
        EXPECT_LE(std::min(share.x, share.y), kFaceShare) << "the tip points at the tab's corner";
        for (const Handle<SceneObject>& other : tab->Parent()->Children()) {
            if (other == tab || !other->IsActiveInHierarchy()) continue;
            for (const Handle<UiRect>& part : other->GetAllInChildren<UiRect>())
                EXPECT_FALSE(ArrowCovers(picture, BoxOf(*part))) << "over " << part->Object()->Path();
        }
        // Its whole swing stays on the screen, the tail too.
        const Rect shown = UiRoot::ScreenRect();
        const Box screen{shown.Min() * UiRoot::Scale(), shown.Max() * UiRoot::Scale()};
        for (const Vec2& corner : {Vec2(-18, -40), Vec2(18, -40), Vec2(-35, -7), Vec2(35, -7)})
            EXPECT_TRUE(screen.Contains(Box{Vec2(picture.ToWorld({corner, 0})), Vec2(picture.ToWorld({corner, 0}))}))
                << "off the screen at " << corner.x << "," << corner.y;
        for (const Handle<Label>& label : board->GetAllInChildren<Label>())
            if (!label->text.empty() && label->IsVisible() && !label->Object()->IsWithin(tab))
                EXPECT_FALSE(ArrowCovers(picture, BoxOf(*label))) << "over " << label->text;
    }
}

// The lesson of a new chapter: the arrow came aslant to the corner between メイン and サイド, over サイド and its
// badge, and a player who took it for サイド's tapped there, on the title and on the back button, and the lesson went
// nowhere.
TEST(ChapterLesson, TheArrowPointsPlainlyAtTheSelectedMainTabAndATapThereGoesOn) {
    const Script script = ScriptUpTo("later_lessons.play", "Main");
    Playground::Options options;
    options.tutorials = "later";
    options.story = "1";
    Playground playground(options);
    Player player(playground);
    player.Do(script);
    EXPECT_TRUE(SceneObject::Find("Main")->Get<Toggle>()->Value()) << "the board opened on another tab";
    ASSERT_NO_FATAL_FAILURE(ExpectPlainArrowAtTab(player, "Main"));
    // The back key leaves the board and the lesson as they are, and a tap on the tab that is selected already answers
    // the lesson, which goes on to its last page.
    player.Do(R"(back
                 seconds 1
                 wait Main/Tutorial_Arrow_Root
                 wait "解放条件"
                 tap Main
                 wait "章は、解放条件の称号を*")");
}

// The quest lesson's arrow at the request tab came aslant from above to the corner that 依頼 shares with 特殊.
TEST(ChapterLesson, TheQuestLessonsArrowPointsPlainlyAtTheRequestTab) {
    const Script script = ScriptUpTo("tutorial_academy.play", "Free");
    Playground::Options options;
    options.tutorials = "field";
    Playground playground(options);
    Player player(playground);
    player.Do(script);
    ASSERT_NO_FATAL_FAILURE(ExpectPlainArrowAtTab(player, "Free"));
}

// The quest lesson's arrow at メイン, which the board shows on its request tab: the arrow came from below, as the title
// bar above leaves no room, and stood over the first request's card and its icon while pointing up at the tab.
TEST(ChapterLesson, TheQuestLessonsArrowAtTheMainTabStandsClearOfTheFirstCard) {
    const Script script = ScriptUpTo("tutorial_academy.play", "Main");
    Playground::Options options;
    options.tutorials = "field";
    Playground playground(options);
    Player player(playground);
    player.Do(script);
    ASSERT_NO_FATAL_FAILURE(ExpectPlainArrowAtTab(player, "Main"));
    const Handle<TutorialArrow> arrow = SceneObject::FindFirst<TutorialArrow>();
    const SceneObject& picture = *arrow->Object()->FindChild("Arrow");
    const Handle<SceneObject> card = SceneObject::Find("UI_QuestBoard_Root")->FindDescendant("000");
    ASSERT_TRUE(card && card->IsActiveInHierarchy());
    for (int frame = 0; frame < 15; ++frame) {
        player.Step();
        for (const Handle<UiRect>& part : card->GetAllInChildren<UiRect>())
            EXPECT_FALSE(ArrowCovers(picture, BoxOf(*part)))
                << "over " << part->Object()->Path() << ", frame " << frame;
    }
}

}  // namespace
