/*
 * Drives the screen where a new player picks a gender and a name, using scripted taps from the
 * title onwards. The fixture's constructor leaves each test on that screen, and the tests then
 * decide, refuse or decide twice. What was stored is read back through a fresh salon request, so
 * the checks rest on the server's answer as well as on the widgets.
 */
#include "engine/animation/clip_player.h"
#include "engine/base/time.h"
#include "engine/device/preferences.h"
#include "engine/widgets/button.h"
#include "engine/widgets/text_input.h"
#include "game/core/state/game_state_manager.h"
#include "game/home/chara_select_manager.h"
#include "game/messages/home/salon.h"
#include "game/net/api/network_manager.h"
#include "game/ui/dialog_common.h"
#include "play/ui_driver.h"
#include "support/road_fixture.h"

namespace {

class CharaSelect : public RoadTest {
protected:
    CharaSelect() {
        Do(R"(include steps/to_title.steps
              tap "タップしてスタート"
              wait "入学手続き")");
    }

    // Waits for the heading to go before asking, so call it only after a decision has been
    // confirmed. The reply writes into a local captured by reference, which is why the wait has to
    // end before the function returns.
    AppearanceInfo StoredLook() {
        Do(R"(gone "入学手続き")");
        Ref<AppearanceInfo> look;
        NetworkManager::SalonInfo(Unowned([&](Ref<SalonInfoResponse> reply) { look = reply->API->MAKE; }));
        Game().WaitUntil([&] { return static_cast<bool>(look); }, "the look");
        return *look;
    }
};

TEST_F(CharaSelect, StoresTheChosenGenderAndName) {
    Do("tap 男性\ntap Name\nerase 10");
    EXPECT_FALSE(UiDriver::CanTap("はじめる"));
    EXPECT_TRUE(UiDriver::IsShown("MaleModel"));
    EXPECT_FALSE(UiDriver::IsShown("FemaleModel"));

    Do(R"(type "レン"
          tap "はじめる"
          wait "男性でよろしいですか？"
          tap "いいえ"
          tap "はじめる")");
    // Answering no has closed the first question and the second is still open, so nothing may have
    // been sent yet.
    EXPECT_EQ(Requests("salon/Choose"), 0);
    Do("tap はい");

    const AppearanceInfo look = StoredLook();
    EXPECT_EQ(look.NAME, "レン");
    EXPECT_EQ(std::tuple(look.GEN, look.HAI, look.EYE), std::tuple(1, 2, 2));
    EXPECT_EQ(Preferences::GetString("USERNAME"), "レン");
}

TEST_F(CharaSelect, CanDecideAgainAfterARefusalAndFinishesAfterItsPresentation) {
    Refuse("salon/Choose", "その名前は使えません");
    // The first yes meets the refusal, OK closes its message, and the second yes sends again.
    Do("tap 男性\ntap 女性\ntap はじめる\ntap はい\ntap OK\ntap はじめる\ntap はい");
    const AppearanceInfo look = StoredLook();
    EXPECT_EQ(std::tuple(look.GEN, look.HAI), std::tuple(2, 1));

    const Handle<CharaSelectManager> screen = SceneObject::FindAll<CharaSelectManager>().front();
    // Brackets the end of the presentation: still running 2.3 seconds after the effect appears,
    // over by 2.6.
    Do("wait Effect\nseconds 2.3");
    EXPECT_FALSE(screen->IsFinish());
    Do("seconds 0.3");
    EXPECT_TRUE(screen->IsFinish());
}

TEST_F(CharaSelect, SendsOnceWhenDecidedTwice) {
    const Handle<Button> start = SceneObject::Find("Start")->Get<Button>();
    // No frame passes between the two clicks, so two questions open; both are answered yes, yet
    // one request goes out.
    start->Click();
    start->Click();
    Do("seconds 1");
    ASSERT_EQ(SceneObject::FindAll<DialogCommon>().Count(), 2);
    Do("tap はい\ntap はい\ngone 入学手続き");
    EXPECT_EQ(Requests("salon/Choose"), 1);
}

// Tapping the gender already chosen keeps the look; the decision plays the chosen gender's clip and leaves nothing to
// change.
TEST_F(CharaSelect, TheChosenGenderTappedAgainKeepsTheLookAndTheDecisionLocksTheScreen) {
    // Read before any tap, so the stored hair is compared with the proposed one and not with a
    // fixed id.
    Ref<AppearanceInfo> proposed;
    NetworkManager::SalonInfo(Unowned([&](Ref<SalonInfoResponse> reply) { proposed = reply->API->MAKE; }));
    Game().WaitUntil([&] { return static_cast<bool>(proposed); }, "the proposed look");

    const Handle<CharaSelectManager> screen = SceneObject::FindAll<CharaSelectManager>().front();
    Do("tap 女性\ntap はじめる\ntap はい");
    Game().WaitUntil([&] { return screen->Object()->Get<ClipPlayer>()->IsPlaying("CharaSelect_Decision_W"); },
                     "the female decision");
    for (const char* part : {"Male", "Female", "Start"})
        EXPECT_FALSE(screen->Object()->FindDescendant(part)->Get<Button>()->IsEnabled()) << part;
    EXPECT_FALSE(screen->Object()->FindDescendant("Name")->Get<TextInput>()->IsEnabled());

    const AppearanceInfo look = StoredLook();
    EXPECT_EQ(std::tuple(look.GEN, look.HAI), std::tuple(2, proposed->HAI));
}

}  // namespace
