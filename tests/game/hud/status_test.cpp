/*
 * Checks the currency header's running ether count and which of its parts show. Unlock comes
 * before Place where parts are to appear, since a header placed without the tutorial's flag shows
 * none of them. The count test then holds one amount after another and steps frame by frame, each
 * count starting where the last one ended.
 */
#include <gmock/gmock.h>

#include "engine/widgets/label.h"
#include "game/hud/game_ui_status.h"
#include "game/tutorial/tutorial_manager.h"
#include "support/game_ui_fixture.h"
#include "support/wealth.h"

namespace {

using namespace UiDriver;
using testing::ElementsAre;

class CurrencyHeader : public GameUiTest {
protected:
    Handle<Game_UI_Status> Place(std::string_view settings = "") {
        return Spawn(fmt::format("{{use: kit/Screen, children: [{{use: kit/CurrencyHeader, {}}}]}}", settings))
            ->GetInChildren<Game_UI_Status>();
    }
    static void Unlock() { TutorialManager::Instance()->SetFlag(eTutorial::Main12_QuestClear, true); }

    // What the ether label shows in each frame until it is white again; + and - stand for its tint.
    static std::vector<std::string> CountTo(int amount) {
        const Handle<Label> label = SceneObject::Find("Mana")->GetInChildren<Label>();
        HoldWealth(EWealthKind::eETHER, amount);
        std::vector<std::string> shown;
        // The label is still white before the first step, so the body runs ahead of the check; the
        // limit of 100 ends the loop if the tint never clears.
        do {
            Step();
            shown.push_back(fmt::format("{}{}", label->text, label->color.r < 1 ? "+" : label->color.g < 1 ? "-" : ""));
        } while (label->color != Color() && shown.size() < 100);
        return shown;
    }
};

TEST_F(CurrencyHeader, CountsTowardsTheAmountHeld) {
    Unlock();
    Place();
    EXPECT_THAT(CountTo(100), ElementsAre("50+", "75+", "88+", "94+", "97+", "100"));
    // Each frame halves the gap and rounds: 25 goes to 12.5, shown as 13. A gap of 4 still halves
    // to 2, but the 3 from 97 to 100 closed at once.
    EXPECT_THAT(CountTo(0), ElementsAre("50-", "25-", "13-", "7-", "4-", "2-", "0"));
    EXPECT_EQ(CountTo(1000).back(), "1,000");
    EXPECT_THAT(CountTo(1001), ElementsAre("1,001"));
    EXPECT_EQ(CountTo(2'000'000'001).back(), "2,000,000,001");
}

TEST_F(CurrencyHeader, ShowsTheChosenPartsOnceTheTutorialsAreOver) {
    const auto parts = [] {
        return std::array{IsShown("Mana"), IsShown("Call"), IsShown("Spoon"), IsShown("Purchase")};
    };
    HoldWealth(EWealthKind::eSPOON, 1234);
    const Handle<Game_UI_Status> early = Place("m_bSpoon: true");
    EXPECT_THAT(parts(), ElementsAre(false, false, false, false));
    Destroy(early->Object());

    Unlock();
    const Handle<Game_UI_Status> header = Place();
    EXPECT_THAT(parts(), ElementsAre(true, true, false, true));
    // Init replaces the parts chosen at the start, so the three shown before must go.
    header->Init(false, false, true, false);
    EXPECT_THAT(parts(), ElementsAre(false, false, true, false));
    EXPECT_TRUE(IsShown("1,234"));
}

}  // namespace
