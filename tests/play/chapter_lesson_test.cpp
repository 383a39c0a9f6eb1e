// The lesson that a student meets at home once the first chapter is cleared while the second is still locked: it opens
// the quest board through the menu and waits for a tap on the main tab, on which the board has opened already.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/base/files.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"
#include "engine/widgets/toggle.h"
#include "game/tutorial/tutorial_arrow.h"
#include "play/player.h"
#include "play/playground.h"
#include "play/script.h"
#include "support/arrow_shape.h"

namespace {

// An arrow whose tip stands off its target's edge farther from the edge's middle than this, as a share of the way to
// the corner, points at the corner, which two tabs of a row share.
constexpr float kFaceShare = 0.7f;

// The arrow came aslant to the corner between メイン and サイド, over サイド and its badge, and a player who took it
// for サイド's tapped there, on the title and on the back button, and the lesson went nowhere.
TEST(ChapterLesson, TheArrowPointsPlainlyAtTheSelectedMainTabAndATapThereGoesOn) {
    Script script = ReadScript(Files::ContentFolder().parent_path() / "tests/play/later_lessons.play");
    const auto mainTab = std::ranges::find_if(
        script, [](const ScriptLine& line) { return line.step == "tap" && line.Has(0) && line.Word(0) == "Main"; });
    ASSERT_NE(mainTab, script.end());
    script.erase(mainTab, script.end());
    std::erase_if(script, [](const ScriptLine& line) { return line.step == "tutorials" || line.step == "story"; });
    Playground::Options options;
    options.tutorials = "later";
    options.story = "1";
    Playground playground(options);
    Player player(playground);
    player.Do(script);

    const Handle<TutorialArrow> arrow = SceneObject::FindFirst<TutorialArrow>();
    ASSERT_TRUE(arrow);
    const Handle<SceneObject> tab = arrow->Object()->Parent();
    ASSERT_EQ(tab->Name(), "Main");
    EXPECT_TRUE(tab->Get<Toggle>()->Value()) << "the board opened on another tab than the main one";
    const Handle<SceneObject> board = SceneObject::Find("UI_QuestBoard_Root");
    ASSERT_TRUE(board);
    const SceneObject& picture = *arrow->Object()->FindChild("Arrow");

    // Over its swing: the tip stands off the middle of one of the tab's edges, and the arrow covers no other tab, badge
    // or text of the board.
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
        for (const Handle<Label>& label : board->GetAllInChildren<Label>())
            if (!label->text.empty() && label->IsVisible() && !label->Object()->IsWithin(tab))
                EXPECT_FALSE(ArrowCovers(picture, BoxOf(*label))) << "over " << label->text;
    }

    // A tap on the tab that is selected already answers the lesson, which goes on to its last page.
    player.Do(R"(tap Main
                 wait "章は、解放条件の称号を*")");
}

}  // namespace
