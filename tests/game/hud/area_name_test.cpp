#include "engine/widgets/label.h"
#include "engine/widgets/panel.h"
#include "game/hud/area_name_text.h"
#include "support/game_ui_fixture.h"

namespace {

using eUIKind = AreaNameText::eUIKind;

class AreaNameBanner : public GameUiTest {
protected:
    void SetUp() override {
        GameUiTest::SetUp();
        banners = Spawn("use: UI/Field/AreaName")->Get<AreaNameText>();
        large = banners->Object()->FindChild("Large/Root");
    }

    // The letters that the large banner shows, in order.
    std::string ShownLetters() const {
        std::string shown;
        for (const Handle<Label>& label : large->FindChild("Letters")->GetAllInChildren<Label>(Inactive::Include))
            // A label left shown without its letter is a gap in the title.
            if (label->Object()->IsActive()) shown += label->text.empty() ? std::string("_") : std::string(label->text);
        return shown;
    }

    Handle<AreaNameText> banners;
    Handle<SceneObject> large;
};

TEST_F(AreaNameBanner, ShowsOneLetterPerLabelAndHidesTheRest) {
    EXPECT_FALSE(large->IsActive());
    struct Case {
        std::string title, shown;
    };
    for (const Case& c : {Case{"湖畔", "湖畔"}, Case{"あいうえおかきくけこさしすせそ", "あいうえおかきくけこさし"},
                          Case{"Lake", "Lake"}}) {
        banners->Play(c.title, "sub", eUIKind::Large);
        EXPECT_TRUE(large->IsActive());
        EXPECT_EQ(ShownLetters(), c.shown) << c.title;
    }
    // A kind outside the two forms does nothing.
    banners->SetDeactivate(eUIKind::EnumMax);
    banners->Play("湖畔", "", eUIKind::EnumMax);
    EXPECT_FALSE(large->IsActive());
}

TEST_F(AreaNameBanner, PlaysInStaysThenPlaysOutAndHides) {
    banners->Play("湖畔", "ほとり", eUIKind::Large);
    Step();
    EXPECT_TRUE(banners->IsPlaying(eUIKind::Large));
    EXPECT_TRUE(banners->IsPlaying(eUIKind::EnumMax));
    EXPECT_FALSE(banners->IsPlaying(eUIKind::Small));
    StepSeconds(1.5f);
    EXPECT_FALSE(banners->IsPlaying(eUIKind::Large));
    EXPECT_TRUE(large->IsActive());
    StepSeconds(1.2f);
    EXPECT_TRUE(banners->IsPlaying(eUIKind::Large)) << "plays back out after two seconds";
    StepSeconds(1.0f);
    EXPECT_FALSE(large->IsActive());

    // Told to stay, it stays until it is hidden.
    banners->SetEndDeactive(eUIKind::Large, false);
    banners->Play("湖畔", "", eUIKind::Large);
    StepSeconds(6);
    EXPECT_TRUE(large->IsActive());
    banners->SetDeactivate(eUIKind::Large);
    EXPECT_FALSE(large->IsActive());
}

// Playing out is playing in backwards: the banner fades from full to nothing, frame by frame, and then hides; it never
// starts over from the beginning. The small banner, which cannot play back, vanishes as soon as it has played in.
TEST_F(AreaNameBanner, PlaysOutAsItsEntranceBackwards) {
    const Handle<Panel> panel = large->Get<Panel>();
    ASSERT_TRUE(panel);
    banners->Play("湖畔", "ほとり", eUIKind::Large);
    StepSeconds(1.0f);
    ASSERT_EQ(panel->alpha, 1.0f) << "fully in";
    List<float> out;
    for (int frame = 0; frame < 600 && large->IsActive(); ++frame) {
        Step();
        if (large->IsActive()) out.Add(panel->alpha);
    }
    ASSERT_FALSE(large->IsActive()) << "hidden at last";
    ASSERT_GE(out.Count(), 3);
    for (int i = 1; i < out.Count(); ++i) EXPECT_LE(out[i], out[i - 1]) << "frame " << i << " of the way out";
    EXPECT_TRUE(out.Exists([](float alpha) { return alpha > 0.2f && alpha < 0.8f; })) << "it fades rather than vanish";
    EXPECT_LT(out.back(), 0.2f);

    const Handle<SceneObject> small = banners->Object()->FindChild("Small/Root");
    banners->Play("井戸", "", eUIKind::Small);
    StepSeconds(2.9f);
    EXPECT_FALSE(small->IsActive());
}

}  // namespace
