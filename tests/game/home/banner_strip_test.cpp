// The academy's banner strip on its own: it moves on by itself every five seconds, but only with two banners or more.
#include "engine/widgets/center_on_child.h"
#include "game/home/home_banner_manager.h"
#include "game/net/schema/banner.h"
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

}  // namespace
