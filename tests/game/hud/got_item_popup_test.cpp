// The got-item popup over the avatar: how many rows a haul fills, which of them glow for their quality, and how long
// it stays, shorter once the player walks, with a new haul taking its place at once.
#include "engine/scene/resources.h"
#include "engine/widgets/panel.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/player/game_input_manager.h"
#include "game/hud/game_ui_got_item_balloon.h"
#include "game/net/schema/inventory.h"
#include "support/content_ui_fixture.h"

namespace {

using Step_ = Game_UI_GotItemBalloon::EStep;

class GotItemPopupShow : public ContentUiTest {
protected:
    GotItemPopupShow() {
        Spawn("{name: Input, Game_InputManager: {}}");
        Spawn("{name: Avatar, Game_Chara_MA_Player: {}}");
        m_popup = Resources::Instantiate<Game_UI_GotItemBalloon>("UI/Field/GotItemBalloon");
        Step();
    }
    static List<Ref<InventoryInfo>> Haul(std::initializer_list<int> qualities) {
        List<Ref<InventoryInfo>> items = List<Ref<InventoryInfo>>::Empty();
        for (const int quality : qualities)
            items.Add(MakeRef(InventoryInfo{.ID = items.Count() + 1, .DF = 10390001, .CATEG = 50, .QTY = quality}));
        return items;
    }
    bool Glows(int row) const {
        return m_popup->m_atrRootList[row]->GetInChildren<Game_UI_GotItemBalloonItem>()->m_goRareEffect->IsActive();
    }
    // Frames until the popup reaches that step.
    int FramesUntil(Step_ step) {
        int frames = 0;
        while (m_popup->Step() != step && frames < 300) {
            Step();
            ++frames;
        }
        return frames;
    }

    Handle<Game_UI_GotItemBalloon> m_popup;
};

// Four slots: a haul of two fills two rows, one of six the four; quality 60 (grade B) glows, 59 does not.
TEST_F(GotItemPopupShow, AHaulFillsAsManyRowsAsItHasUpToTheSlotsAndGoodQualityGlows) {
    ASSERT_EQ(m_popup->m_atrRootList.Count(), 4);
    struct Case {
        List<Ref<InventoryInfo>> haul;
        int rows;
    };
    const Case cases[] = {{Haul({59, 60}), 2}, {Haul({10, 20, 30, 40, 50, 60}), 4}};
    for (const Case& c : cases) {
        m_popup->SetItemList(c.haul);
        Step();
        EXPECT_EQ(m_popup->ShownRows(), c.rows);
        for (int row = 0; row < c.rows; ++row) EXPECT_EQ(Glows(row), c.haul[row]->QTY >= 60) << c.haul[row]->QTY;
        FramesUntil(Step_::eWAIT);
    }
    // An empty haul shows the panel and no row, and waits.
    m_popup->SetItemList(List<Ref<InventoryInfo>>::Empty());
    Step(3);
    EXPECT_EQ(m_popup->ShownRows(), 0);
    EXPECT_EQ(m_popup->Step(), Step_::eWAIT);
    EXPECT_TRUE(m_popup->m_uiPanel->Object()->IsActive());
}

// Shown in full, the popup stays three seconds; walking 0.2 s in closes it at half a second; a new haul meanwhile
// replaces the rows at once, without the old ones going out first.
TEST_F(GotItemPopupShow, ItStaysThreeSecondsOrHalfASecondOnceThePlayerWalksAndANewHaulReplacesIt) {
    for (const bool walks : {false, true}) {
        m_popup->SetItemList(Haul({10, 20}));
        FramesUntil(Step_::eDISP_WAIT);
        if (walks) {
            Step(6);
            m_popup->CloseRequest();
        }
        const int shown = (walks ? 6 : 0) + FramesUntil(Step_::eDISMISS);
        EXPECT_NEAR(shown, walks ? 15 : 90, 1) << walks;
        FramesUntil(Step_::eWAIT);
        EXPECT_EQ(m_popup->ShownRows(), 0);
    }
    m_popup->SetItemList(Haul({10, 20}));
    FramesUntil(Step_::eDISP_WAIT);
    Step(30);
    m_popup->SetItemList(Haul({10, 20, 30}));
    Step();
    EXPECT_EQ(m_popup->Step(), Step_::eBRINGIN);
    EXPECT_EQ(m_popup->ShownRows(), 3);
    // The new haul has its own three seconds.
    FramesUntil(Step_::eDISP_WAIT);
    EXPECT_NEAR(FramesUntil(Step_::eDISMISS), 90, 1);
}

}  // namespace
