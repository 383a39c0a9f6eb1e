// A row of the rankings board, on the running rankings of a new player: which rows are the player's own and which
// ranks carry a medal.
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/ui_rect.h"
#include "game/assets/asset_bundle_manager.h"
#include "game/assets/asset_path.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_quest.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/ui_define.h"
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

// A row with a title shows the name over it; one without is a single line, its name in the middle of the row rather
// than at its top edge over an empty line, and a recycled row goes back and forth with what it shows.
TEST_F(RankingRow, ANameWithoutATitleStandsInTheMiddleOfItsRow) {
    GoHome();
    Do("tap メニュー\ntap ランキング\nwait リドット\nseconds 1");
    const Handle<RankingBar> bar = Game_UI_Common::Instance()->Object()->Root()->GetInChildren<RankingBar>();
    ASSERT_TRUE(bar && MasterData::Degree && MasterData::Degree->List.Count() > 0);
    const Ref<MasterDegreeInfo> title = MasterData::Degree->List[0];
    const Handle<SceneObject> name = bar->Object()->FindChild("Name");
    const auto middle = [](const Handle<SceneObject>& object) {
        const auto corners = object->Get<UiRect>()->WorldCorners();
        return (corners[0].y + corners[1].y) / 2;
    };
    const float row = middle(bar->Object());
    const float height = bar->Object()->Get<UiRect>()->Height() * bar->Object()->WorldScale().y;
    for (const bool titled : {true, false, true, false}) {
        bar->Init(MakeRef(RankingUserData{.ID = 5,
                                          .NA = "ミラ",
                                          .RANK = 4,
                                          .SCORE = 1200,
                                          .CH = 1,
                                          .TTL_DF = titled ? title->DF : 0,
                                          .TTL_ST = titled ? title->STP : 0}),
                  "");
        Do("frames 1");
        const std::string what = titled ? "with a title" : "without one";
        EXPECT_EQ(bar->Object()->FindChild("Degree")->Get<Label>()->text, titled ? std::string(title->NAME) : "")
            << what;
        if (titled)
            EXPECT_GT(middle(name) - row, height / 8) << what;
        else
            EXPECT_NEAR(middle(name), row, height / 20) << what;
    }
}

// A row on the board shows its player's leader and the icon of what the ranking counts beside the score.
TEST_F(RankingRow, ARowShowsTheLeadersFaceAndTheScoresIcon) {
    GoHome();
    Do("tap メニュー\ntap ランキング\nwait リドット\nseconds 1");
    const Handle<RankingBar> bar = Game_UI_Common::Instance()->Object()->Root()->GetInChildren<RankingBar>();
    ASSERT_TRUE(bar);
    for (const char* picture : {"Face", "ScoreIcon"})
        EXPECT_TRUE(bar->Object()->FindDescendant(picture)->Get<Picture>()->texture) << picture;

    // A row given a player whose face is still loading spins in its place, rather than keep the last player's face.
    int leader = 1;
    while (leader <= 7 && AssetBundleManager::IsLoad(UIDefine::GetFaceIconPath(leader, false))) ++leader;
    ASSERT_LE(leader, 7) << "a face not loaded yet";
    const Handle<Picture> face = bar->Object()->FindDescendant("Face")->Get<Picture>();
    bar->Init(MakeRef(RankingUserData{
                  .ID = GameStateManager::Instance()->iUserID + 1, .NA = "ミラ", .RANK = 5, .CH = leader}),
              "");
    EXPECT_FALSE(face->texture);
    EXPECT_TRUE(face->Object()->FindChild("LoadIcon"));
    Do("seconds 1");
    ASSERT_TRUE(face->texture);
    EXPECT_EQ(face->texture->name, AssetPath::FileName(UIDefine::GetFaceIconPath(leader, false)));
    EXPECT_FALSE(face->Object()->FindChild("LoadIcon"));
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
