// The academy's banner strip on its own: it moves on by itself every five seconds, but only with two banners or more.
#include <fmt/format.h>

#include "engine/widgets/center_on_child.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/sprite.h"
#include "game/home/home_banner_manager.h"
#include "game/net/schema/banner.h"
#include "play/ui_driver.h"
#include "support/content_ui_fixture.h"
#include "support/game_ui_fixture.h"

namespace {

class BannerStrip : public GameUiTest {};

TEST_F(BannerStrip, AStripOfOneBannerStandsStill) {
    for (const int banners : {1, 2}) {
        const Handle<HomeBannerManager> strip =
            Spawn("{use: kit/Screen, children: [{use: UI/Academy/BannerStrip}]}")->GetInChildren<HomeBannerManager>();
        ASSERT_TRUE(strip);
        List<Ref<ShopBanner>> list;
        for (int i = 0; i < banners; ++i) list.Add(MakeRef(ShopBanner{.IMG = "banner_missing"}));
        strip->Init(list);
        const Handle<CenterOnChild> center = strip->Object()->FindChild("View/Plates")->Get<CenterOnChild>();
        StepSeconds(1);
        const Handle<SceneObject> first = center->Centered();
        ASSERT_TRUE(first);
        StepSeconds(5.5f);
        EXPECT_EQ(center->Centered() == first, banners == 1) << banners << " banners";
        Destroy(strip->Object()->Parent());
        Step();
    }
}

// A finger on the strip holds it: the five seconds start again only once it lets go, however long it held on.
class BannerStripWithPictures : public ContentUiTest {};

TEST_F(BannerStripWithPictures, AFingerOnTheStripHoldsItUntilItLetsGo) {
    const Handle<HomeBannerManager> strip =
        Spawn("{use: kit/Screen, children: [{use: UI/Academy/BannerStrip}]}")->GetInChildren<HomeBannerManager>();
    ASSERT_TRUE(strip);
    strip->Init({MakeRef(ShopBanner{.IMG = "banner_lakeside"}), MakeRef(ShopBanner{.IMG = "banner_guide"}),
                 MakeRef(ShopBanner{.IMG = "banner_forge"})});
    const Handle<CenterOnChild> center = strip->Object()->FindChild("View/Plates")->Get<CenterOnChild>();
    StepSeconds(1);
    // A slow drag, shorter than a plate's half, that the strip springs back from.
    UiDriver::Drag("View", {-60, 0}, 7);
    StepSeconds(1);
    const Handle<SceneObject> released = center->Centered();
    ASSERT_TRUE(released);
    StepSeconds(3.5f);
    EXPECT_EQ(center->Centered(), released) << "four and a half seconds after the finger let go";
    StepSeconds(1);
    EXPECT_NE(center->Centered(), released) << "five and a half seconds after";
}

// The banner in the middle shows its picture, and the dots under the strip light its place, and only that, as the
// strip moves on.
TEST_F(BannerStripWithPictures, TheDotsLightThePlaceOfTheBannerInTheMiddleThatShowsItsPicture) {
    const Handle<HomeBannerManager> strip =
        Spawn("{use: kit/Screen, children: [{use: UI/Academy/BannerStrip}]}")->GetInChildren<HomeBannerManager>();
    ASSERT_TRUE(strip);
    strip->Init({MakeRef(ShopBanner{.IMG = "banner_lakeside"}), MakeRef(ShopBanner{.IMG = "banner_guide"}),
                 MakeRef(ShopBanner{.IMG = "banner_forge"})});
    const Handle<CenterOnChild> center = strip->Object()->FindChild("View/Plates")->Get<CenterOnChild>();
    const Handle<SceneObject> dots = strip->Object()->FindChild("Dots");
    const auto lit = [&] {
        std::vector<int> places;
        for (int place = 0; place < 3; ++place) {
            const Handle<SceneObject> dot = dots->FindDescendant(fmt::format("{:04}", place + 1));
            if (dot && dot->Get<Sprite>()->color == Color::FromRgb(0xffe9a3)) places.push_back(place);
        }
        return places;
    };
    StepSeconds(1);
    std::vector<int> seen;
    for (int turn = 0; turn < 3; ++turn) {
        ASSERT_TRUE(center->Centered());
        const Handle<HomeBannerPlate> plate = center->Centered()->Get<HomeBannerPlate>();
        EXPECT_EQ(lit(), std::vector<int>{plate->Index()}) << turn;
        EXPECT_TRUE(plate->Object()->Get<Picture>()->texture) << turn;
        seen.push_back(plate->Index());
        StepSeconds(5.5f);
    }
    EXPECT_NE(seen[0], seen[1]);
}

}  // namespace
