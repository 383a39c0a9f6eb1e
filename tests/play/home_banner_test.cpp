// A home banner whose picture lies on the sandbox's web pages rather than in the banner bundle: it shows with its
// loading mark until the picture has come, and the picture is kept for the next start.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/files.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/picture.h"
#include "game/assets/local_directory.h"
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
