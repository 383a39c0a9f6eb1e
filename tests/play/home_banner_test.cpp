// A home banner whose picture lies on the sandbox's web pages rather than in the banner bundle: it shows with its
// loading mark until the picture has come, and the picture is kept for the next start.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/files.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/picture.h"
#include "game/assets/local_directory.h"
#include "game/home/academy_launcher.h"
#include "game/tutorial/tutorial_fairy.h"
#include "game/ui/ui_banner.h"
#include "play/player.h"

namespace {

// The plate whose picture came from a web address, once it has come: the banner loader is there and its loading mark
// is gone.
bool WebPictureShown() {
    return SceneObject::FindAll<UIBanner>().Exists([](const Handle<UIBanner>& banner) {
        const Handle<Picture> picture = banner->Object()->Get<Picture>();
        return picture && picture->texture && !banner->Object()->FindChild("LoadIcon");
    });
}

// Whether two widgets cover each other on the screen.
bool Overlap(const UiRect& a, const UiRect& b) {
    const auto corners = [](const UiRect& widget) {
        Vec2 low(1e9f), high(-1e9f);
        for (const Vec3& corner : widget.WorldCorners()) {
            low = glm::min(low, Vec2(corner));
            high = glm::max(high, Vec2(corner));
        }
        return std::pair{low, high};
    };
    const auto [aLow, aHigh] = corners(a);
    const auto [bLow, bHigh] = corners(b);
    return aLow.x < bHigh.x && bLow.x < aHigh.x && aLow.y < bHigh.y && bLow.y < aHigh.y;
}

}  // namespace

TEST(HomeBannerRun, APictureFromTheWebPagesIsShownAndKept) {
    Player player;
    player.Do("include steps/first_login.steps");
    ASSERT_TRUE(SceneObject::FindFirst<UIBanner>()) << "no home banner is named by a web address";
    player.WaitUntil(WebPictureShown, "the festival banner's picture");

    const std::filesystem::path cache = LocalDirectory::CachesDirectoryPath() + "/Banners";
    ASSERT_TRUE(std::filesystem::is_directory(cache));
    int kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(cache)) {
        const auto bytes = Files::Read(entry.path());
        ASSERT_TRUE(bytes);
        EXPECT_EQ(*bytes, Files::Read(Files::ContentFolder() / "sandbox/web/pictures/banner_festival.svg").value());
        ++kept;
    }
    EXPECT_EQ(kept, 1);
}

// The guide fairy that stands beside the academy's lessons once covered the home banner's title; it keeps clear of the
// banner and of the buttons down the hall's left side, in a wide window too.
TEST(HomeBannerRun, TheGuideFairyOfTheAcademysLessonsLeavesTheBannerAndTheButtonsClear) {
    Playground ground({.tutorials = "field"});
    Player player(ground);
    player.Do(R"(include steps/to_title.steps
tap "タップしてスタート"
tap "はじめる"
tap "はい"
scene Academy
wait "学院では、錬金術や買い物ができます。実習のごほうびに、調合の素材をどうぞ。"
seconds 2)");
    const auto launcher = SceneObject::FindFirst<AcademyLauncher>();
    ASSERT_TRUE(launcher);
    for (const char* size : {"1136 640", "1300 640", "1024 768"}) {
        player.Do(fmt::format("screen {}\nframes 2", size));
        const Handle<TutorialFairyObj> fairy = SceneObject::FindFirst<TutorialFairyObj>();
        ASSERT_TRUE(fairy && fairy->Object()->IsActiveInHierarchy()) << "no fairy beside the lesson";
        int parts = 0;
        for (const Handle<Picture>& part : fairy->Object()->GetAllInChildren<Picture>()) {
            ++parts;
            for (const char* name : {"Banners", "News", "Presents"})
                EXPECT_FALSE(Overlap(*part, *launcher->Object()->FindDescendant(name)->Get<UiRect>()))
                    << part->Object()->Name() << " covers " << name << " at " << size;
        }
        EXPECT_GT(parts, 0);
    }
}
