// The texts of the tutorial's windows, laid out in the window itself, and the fairy that stands beside them.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/base/files.h"
#include "engine/base/unicode.h"
#include "engine/scene/resources.h"
#include "engine/widgets/label.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/ui_rect.h"
#include "engine/widgets/ui_root.h"
#include "game/quests/guide_manager.h"
#include "game/tutorial/tutorial_data.h"
#include "game/tutorial/tutorial_fairy.h"
#include "game/tutorial/tutorial_window.h"
#include "support/game_ui_fixture.h"
#include "support/stray_line_ends.h"

namespace {

using TutorialTexts = GameUiTest;

// Each step list of the tutorial, by its name: Tutorial/NAME/NAME.yaml.
std::vector<std::pair<std::string, Ref<Tutorial::DataUnit>>> StepLists() {
    std::vector<std::pair<std::string, Ref<Tutorial::DataUnit>>> lists;
    for (const Files::Path& file : Files::List(Files::ContentFolder() / "builtin" / "Tutorial")) {
        const std::string name = file.stem().string();
        if (file.parent_path().string() != name) continue;
        lists.emplace_back(name, Resources::Load<Tutorial::DataUnit>("Tutorial/" + name + "/" + name));
    }
    return lists;
}

// The box around the rectangles of an object and of those below it, in the space of `space`.
Rect BoxOf(const Handle<SceneObject>& object, const Handle<SceneObject>& space, Inactive inactive) {
    Vec2 low{1e9f}, high{-1e9f};
    for (const Handle<UiRect>& rect : object->GetAllInChildren<UiRect>(inactive)) {
        if (rect->Size() == Vec2(0)) continue;
        for (const Vec3& corner : rect->WorldCorners()) {
            const Vec2 point = space->ToLocal(corner);
            low = glm::min(low, point);
            high = glm::max(high, point);
        }
    }
    return Rect::FromCorners(low, high);
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// A paragraph that wraps ends in a line of a few words, never in a letter or two and a full stop ("ま" / "す。"):
// such a text says where it breaks itself.
TEST_F(TutorialTexts, NoWrappedParagraphOfAWindowEndsInAStrayLetterOrTwo) {
    TutorialWindow& window = *TutorialWindow::Instance();
    const Handle<SceneObject> detail = window.Object()->FindDescendant("DetailText");
    ASSERT_TRUE(detail);
    const Label& label = *detail->Get<Label>();
    int pages = 0;
    for (const auto& [name, unit] : StepLists()) {
        ASSERT_TRUE(unit) << name;
        for (const Ref<Tutorial::Data>& step : unit->clsDataList) {
            if (step->eKind != eExecKind::WindowData) continue;
            const std::string text = step->GetParam(static_cast<int>(Tutorial::Data::eWindowData::Detail));
            window.SetLabel(TutorialWindow::eLabel::Detail, text);
            ++pages;
            for (const std::u32string& stray : StrayLineEnds(label.Layout()))
                ADD_FAILURE() << name << ": \"" << text << "\" ends a paragraph in \"" << Unicode::Encode(stray)
                              << "\"";
        }
    }
    EXPECT_GT(pages, 40);
}

// A lesson's window dims the whole screen behind it, the guide fairy too, where the fairy stood bright over the shade.
TEST_F(TutorialTexts, AWindowsShadeFallsOverTheFairy) {
    const auto depths = [](const Handle<SceneObject>& screen) {
        std::vector<int> all;
        for (const Handle<Panel>& panel : screen->GetAllInChildren<Panel>(Inactive::Include))
            all.push_back(panel->DrawDepth());
        return all;
    };
    const std::vector<int> window = depths(TutorialWindow::Instance()->Object());
    const std::vector<int> fairy = depths(TutorialFairy::Instance()->Object());
    ASSERT_FALSE(window.empty());
    ASSERT_FALSE(fairy.empty());
    EXPECT_LT(std::ranges::max(fairy), std::ranges::min(window));
}

// Where a lesson's window opens with the fairy shown at a point, the fairy stands beside the window, all of it on the
// narrowest screen; the window and the fairy's point are both held to the screen's middle, so a taller or wider screen
// keeps them apart too.
TEST_F(TutorialTexts, TheFairyStandsBesideTheWindowItShowsUpWith) {
    const Handle<SceneObject> screen = Spawn("{use: kit/Screen}");
    const Handle<SceneObject> fairy = Resources::Instantiate("Tutorial/_Prefab/Tutorial_Fairy", screen);
    const Rect fairyBox = BoxOf(fairy, screen, Inactive::Skip);
    ASSERT_GT(fairyBox.width, 60);
    const Handle<SceneObject> window = TutorialWindow::Instance()->Object();
    const Handle<SceneObject> frame = window->FindDescendant("Frame");
    ASSERT_TRUE(frame);
    const Rect frameBox = BoxOf(frame, window, Inactive::Include);
    ASSERT_GT(frameBox.width, 600);
    const Rect narrowest = Rect::FromCorners({-568, -320}, {568, 320});

    int windows = 0;
    for (const auto& [name, unit] : StepLists()) {
        ASSERT_TRUE(unit) << name;
        std::optional<Vec2> at;
        for (const Ref<Tutorial::Data>& step : unit->clsDataList) {
            if (step->eKind == eExecKind::FairyAppear) {
                at = Vec2(step->GetParamFloat(0, 0), step->GetParamFloat(1, 0));
            } else if (step->eKind == eExecKind::WindowInfo && at) {
                ++windows;
                const Rect box{fairyBox.x + at->x, fairyBox.y + at->y, fairyBox.width, fairyBox.height};
                EXPECT_FALSE(Overlap(box, frameBox))
                    << name << ": the fairy at " << at->x << ", " << at->y << " stands on the window";
                EXPECT_TRUE(box.x >= narrowest.x && box.y >= narrowest.y && box.Max().x <= narrowest.Max().x &&
                            box.Max().y <= narrowest.Max().y)
                    << name << ": the fairy at " << at->x << ", " << at->y << " leaves the screen";
            } else if (step->eKind != eExecKind::FariyWait && step->eKind != eExecKind::WindowData &&
                       step->eKind != eExecKind::FairyEmote && step->eKind != eExecKind::FairyEffect) {
                at.reset();  // it flies, goes away, or the lesson moves on to something else first
            }
        }
    }
    EXPECT_GE(windows, 7);
}

// A notice at the screen's top edge, such as the order of the quest that a lesson has just had the student make, leaves
// the title of the lesson's window that opens at the same moment to be read: the order's notice stood over 授業.
TEST_F(TutorialTexts, AWindowsTitleComesOutUnderANoticeAtTheTop) {
    GuideManager::Instance()->Init("『保健室のおつかい』を受注しました！", eSoundID::menu_010);
    Step(20);
    const Handle<GuideInfo> notice = SceneObject::FindFirst<GuideInfo>();
    ASSERT_TRUE(notice);
    const Ref<Tutorial::Data> page = MakeRef<Tutorial::Data>();
    page->eKind = eExecKind::WindowData;
    page->strParamList = {"授業", "学院の授業は、「メイン」のタブに並びます。"};
    TutorialWindow::Instance()->Init({page}, "", 0);
    Step(20);
    // In design units from the screen's middle: the notice's by its place in the world, the title's in its window,
    // which is a screen of its own.
    const Handle<SceneObject> plate = notice->Object()->FindChild("Plate");
    const Handle<SceneObject> window = TutorialWindow::Instance()->Object();
    const Handle<SceneObject> title = window->FindDescendant("TitleRibbon");
    ASSERT_TRUE(plate && title);
    const Rect world = BoxOf(plate, SceneObject::Create("World"), Inactive::Skip);
    const Rect plateBox = Rect::FromCorners(world.Min() / UiRoot::Scale(), world.Max() / UiRoot::Scale());
    const Rect titleBox = BoxOf(title, window, Inactive::Include);
    ASSERT_GT(plateBox.width, 300);
    ASSERT_GT(titleBox.width, 300);
    EXPECT_FALSE(Overlap(titleBox, plateBox))
        << "the title's top at " << titleBox.Max().y << ", the notice's foot at " << plateBox.y;
}

}  // namespace
