// A row of the rankings board, on the running rankings of a new player: which rows are the player's own and which
// ranks carry a medal.
#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/core/state/game_state_manager.h"
#include "game/hud/game_ui_common.h"
#include "game/messages/social/ranking.h"
#include "game/social/ranking_board.h"
#include "support/road_fixture.h"

namespace {

class RankingRow : public RoadTest {};

TEST_F(RankingRow, TheOwnRowStandsOutAndTheFirstThreeRanksCarryTheirMedal) {
    GoHome();
    Do("tap メニュー\ntap ランキング\nwait リドット\nseconds 1");
    const Handle<RankingBar> bar = Game_UI_Common::Instance()->Object()->Root()->GetInChildren<RankingBar>();
    ASSERT_TRUE(bar);
    const int64_t own = GameStateManager::Instance()->iUserID;
    ASSERT_NE(own, 0);

    struct Case {
        int64_t id;
        int rank;
        bool mine;
        const char* medal;  // empty for none
    };
    for (const Case& c : {Case{own, 1, true, "icon_rank_01"}, Case{own + 1, 2, false, "icon_rank_02"},
                          Case{own + 1, 3, false, "icon_rank_03"}, Case{own, 4, true, ""}, Case{own + 1, 12, false, ""},
                          Case{own + 1, 0, false, ""}}) {
        bar->Init(MakeRef(RankingUserData{.ID = c.id, .NA = "ミラ", .RANK = c.rank, .SCORE = 1200, .CH = 1}), "");
        const std::string what = fmt::format("rank {} of {}", c.rank, c.mine ? "the player" : "another");
        EXPECT_EQ(bar->Object()->FindChild("Mine")->IsActive(), c.mine) << what;
        EXPECT_EQ(bar->Object()->FindChild("Other")->IsActive(), !c.mine) << what;
        const Handle<Sprite> medal = bar->Object()->FindChild("Medal")->Get<Sprite>();
        EXPECT_EQ(medal->Object()->IsActive(), *c.medal != 0) << what;
        if (*c.medal) EXPECT_EQ(medal->sprite, c.medal) << what;
        EXPECT_EQ(bar->UserId(), c.id);
    }
}

// Each list is asked for once: going back to a filter already seen shows it from what was kept.
TEST_F(RankingRow, AListSeenOnceIsShownAgainWithoutAskingTheServer) {
    GoHome();
    Do("tap メニュー\ntap ランキング\nwait リドット\nseconds 1");
    const int top = Requests("ranking/top/Show");
    ASSERT_GE(top, 1);
    Do("tap Filters/Friend\nwait リドット\nseconds 1\ntap Filters/All\nwait オスカー\nseconds 1\ntap Filters/Friend\n"
       "gone オスカー\nseconds 1\ntap Filters/All\nwait オスカー\nseconds 1");
    EXPECT_EQ(Requests("ranking/top/Show"), top);
    EXPECT_EQ(Requests("ranking/friend/Show"), 1);
}

}  // namespace
