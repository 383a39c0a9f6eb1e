// The flower festival's advent battle against the sandbox's books: the score that the result shows is booked once, also
// when its finish goes wrong on the way or the game restarts on the result screen, a season that closes during the
// battle books nothing and says so, and a closed season's rewards reach the player once; and in the battle's line-up
// each member's name stands over its own head.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <limits>
#include <vector>

#include "engine/base/format.h"
#include "engine/render/mesh_renderer.h"
#include "engine/widgets/image_widget.h"
#include "engine/widgets/label.h"
#include "engine/widgets/progress_bar.h"
#include "engine/widgets/ui_root.h"
#include "game/battle/engine/records/multi_play_battle_data.h"
#include "game/battle/engine/records/multi_play_battle_member_data.h"
#include "game/battle/presentation/battle_chara_data.h"
#include "game/battle/presentation/game_ba_camera_manager.h"
#include "game/battle/presentation/game_ui_ba_manager.h"
#include "game/battle/presentation/hud/battle_hud.h"
#include "game/battle/presentation/hud/battle_skill_gauge_manager.h"
#include "game/battle/presentation/hud/game_ui_life_gauge.h"
#include "game/field/population/game_enemy_base.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_member_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "play/ui_driver.h"
#include "sandbox/server/store.h"
#include "support/road_fixture.h"

namespace {

constexpr int kGems = 1;
constexpr const char* kFinish = "explore/field/battle/Finish";
constexpr const char* kOpening = "preference MapMulti 0\npreference CONTROLER 3\n";
// How far under the top of a head the foot of a name's bar may lie: on the hair, whose box reaches a little over what
// it draws, as the camera swings. At the waist it lay 84 under it.
constexpr float kOnTheHair = 24;

class AdventRoad : public RoadTest {
protected:
    // The only account of the sandbox, as its books hold it now.
    Ref<sandbox::Account> Books() {
        sandbox::Store store(m_folder.Path() / "sandbox" / "accounts.sqlite");
        const std::vector<int64_t> users = store.UserIds();
        if (users.size() != 1) ADD_FAILURE() << users.size() << " accounts";
        return users.empty() ? nullptr : store.LoadAccount(users.front());
    }

    static int AdventPresents(const sandbox::Account& account) {
        return account.presents.FindAll([](const auto& present) { return present->TTL.rfind("降臨バトル", 0) == 0; })
            .Count();
    }

    // From a new player's first login to the result of the advent battle.
    void FightTheBoss() {
        Do(kOpening);
        GoHome();
        Do("include steps/advent_battle.steps");
    }

    // The result shows the booked score as this battle's.
    void ExpectTheResultShows(const sandbox::AdventScore& score) {
        EXPECT_TRUE(UiDriver::IsShown(std::to_string(score.HI))) << score.HI << "\n" << UiDriver::Dump();
    }
};

TEST_F(AdventRoad, TheScoreIsBookedOnceAndTheClosedSeasonsRewardsReachThePresentBoxOnce) {
    FightTheBoss();
    Ref<sandbox::Account> books = Books();
    ASSERT_EQ(books->adventScores.Count(), 1);
    const sandbox::AdventScore score = *books->adventScores[0];
    EXPECT_GT(score.HI, 0);
    ExpectTheResultShows(score);
    EXPECT_EQ(Requests(kFinish), 1);
    // The boss was the event quest's target: the quest is reported and cleared.
    Do("tap 戦闘を終える\nwait クエストクリア！ 30\ntap OK\nwalkable\nhome");
    const int gems = Books()->WealthOf(kGems);

    Do("days 7\ntap プレゼント\nwait 湖畔の丸石");
    books = Books();
    EXPECT_TRUE(books->adventScores[0]->PAID);
    // The residents' 8,820 and 6,120 of this season lie above any score a first battle reaches.
    EXPECT_EQ(AdventPresents(*books), 1 + (score.HI >= 3000 ? 2 : score.HI >= 1000 ? 1 : 0));
    const auto rank = books->presents.Find([](const auto& p) { return p->TTL == "降臨バトル第2回 3位の報酬"; });
    ASSERT_TRUE(rank) << "third behind the two residents";
    Do(fmt::format("tap 一括\ntap まとめて受け取る\nwait プレゼントを{}件受け取りました。\ntap OK",
                   books->presents.Count()));
    Do("wait プレゼントは届いていません。\ntap Back_Btn");
    books = Books();
    EXPECT_EQ(AdventPresents(*books), 0);
    // The welcome gems and the rank's.
    EXPECT_EQ(books->WealthOf(kGems), gems + 300 + 150);

    Do("tap プレゼント\nwait \"プレゼントは届いていません。\"\ntap Back_Btn");
    EXPECT_EQ(AdventPresents(*Books()), 0) << "a second look sends nothing again";
    EXPECT_EQ(Books()->WealthOf(kGems), gems + 300 + 150);
}

// The finish is lost before the sandbox sees it, or after it booked it: the game sends it again without a word, and the
// books hold the score once.
class AdventFinishLost : public AdventRoad, public testing::WithParamInterface<bool> {};

TEST_P(AdventFinishLost, IsSentAgainAndBookedOnce) {
    Proxy().Spoil(kFinish, GetParam() ? FaultProxy::CutReply() : FaultProxy::Drop());
    FightTheBoss();
    EXPECT_EQ(Requests(kFinish), 2);
    const Ref<sandbox::Account> books = Books();
    ASSERT_EQ(books->adventScores.Count(), 1);
    ExpectTheResultShows(*books->adventScores[0]);
    EXPECT_TRUE(UiDriver::IsShown("新記録！")) << "the resent finish found no best before it";
}

INSTANTIATE_TEST_SUITE_P(Finish, AdventFinishLost, testing::Bool(),
                         [](const auto& info) { return info.param ? "AfterBooking" : "BeforeBooking"; });

TEST_F(AdventRoad, ASeasonThatClosesDuringTheBattleBooksNothingAndSaysSo) {
    Do(kOpening);
    GoHome();
    // Into the battle, and a week passes while it is paused.
    Do("include steps/advent_boss.steps");
    Do("seconds 2\ntap Battle_Btn01_Pose\nwait バトル中断\ndays 7\ntap 再開\ngone バトル中断");
    // The result has no score to show; the server's word follows it.
    Do("wait 戦闘を終える 240");
    EXPECT_FALSE(UiDriver::IsShown("新記録！"));
    EXPECT_TRUE(Books()->adventScores.empty());
    Do(R"(tap 戦闘を終える
          wait "イベントの集計期間が終了したため、スコアは記録されませんでした。" 30
          tap OK
          walkable)");
    EXPECT_TRUE(Books()->adventScores.empty());
}

TEST_F(AdventRoad, ARestartOnTheResultScreenKeepsTheScoreBookedOnce) {
    PlayEarlier(std::string(kOpening) + "include steps/first_login.steps\ninclude steps/advent_battle.steps\nrestart");
    Do("include steps/login.steps");
    EXPECT_EQ(Requests(kFinish), 0) << "nothing is sent again";
    const Ref<sandbox::Account> books = Books();
    ASSERT_EQ(books->adventScores.Count(), 1);
    EXPECT_GT(books->adventScores[0]->HI, 0);
    EXPECT_FALSE(books->battle) << "the battle is over";
    Do("tap メニュー\ntap ランキング\ntap Types/Advent\nwait あなたの順位\nwait " +
       Format::Number(books->adventScores[0]->HI, "N0"));
}

// Where a member's name and bar stand against the top of its head on the screen: how far the lowest of what it draws
// lies over the head, how tall that is, how far the foot of its bar lies under the head's top, and how tall the member
// stands.
struct NameStand {
    std::string name;
    float overHead = 0, height = 0, footUnder = 0, bodyHeight = 0;
};

std::vector<NameStand> DrawnNames() {
    std::vector<NameStand> stands;
    for (const Handle<Game_UI_LifeGauge_Base>& gauge : SceneObject::FindAll<Game_UI_LifeGauge_Base>()) {
        const Ref<BattleCharaData>& member = gauge->Target();
        if (!member || !member->IsPlayerSide() || !member->targetObj || !gauge->IsDrawn() ||
            !gauge->Object()->IsActiveInHierarchy())
            continue;
        const SceneObject& space = *gauge->Object()->Parent();
        float top = std::numeric_limits<float>::lowest(), bottom = std::numeric_limits<float>::max();
        for (const Handle<MeshRenderer>& part : member->targetObj->GetAllInChildren<MeshRenderer>()) {
            const Bounds bounds = part->WorldBounds();
            if (!part->IsEnabled() || bounds.isEmpty || bounds.Size().y < 0.05f) continue;
            for (int corner = 0; corner < 8; ++corner) {
                const Vec3 at((corner & 1) ? bounds.max.x : bounds.min.x, (corner & 2) ? bounds.max.y : bounds.min.y,
                              (corner & 4) ? bounds.max.z : bounds.min.z);
                const float y = space.ToLocal(BattleHud::HudPosition(at)).y;
                top = std::max(top, y);
                bottom = std::min(bottom, y);
            }
        }
        float low = std::numeric_limits<float>::max(), high = std::numeric_limits<float>::lowest();
        for (const Handle<UiRect>& part : gauge->Object()->GetAllInChildren<UiRect>()) {
            if (!part->Get<Label>() && !part->Get<ImageWidget>() && !part->Get<ProgressBar>()) continue;
            if (part->Size().x <= 0 || part->Size().y <= 0) continue;
            bool passing = false;
            for (Handle<SceneObject> at = part->Object(); at && at != gauge->Object(); at = at->Parent())
                passing |= at == gauge->m_serifObject || at == gauge->m_serif00RootObject || at == gauge->m_lockOnMark;
            if (passing) continue;
            for (const Vec3& corner : part->WorldCorners()) {
                low = std::min(low, space.ToLocal(corner).y);
                high = std::max(high, space.ToLocal(corner).y);
            }
        }
        if (top == std::numeric_limits<float>::lowest() || low > high) continue;
        float foot = std::numeric_limits<float>::max();
        for (const Vec3& corner : gauge->m_lifeGauge_Fast->Object()->Get<UiRect>()->WorldCorners())
            foot = std::min(foot, space.ToLocal(corner).y);
        stands.push_back({member->charaName, low - top, high - low, top - foot, top - bottom});
    }
    return stands;
}

// In the advent battle's line-up each member's name and bar stand over that member's head, the foot of the bar on the
// top of the hair at the lowest, and never higher over the head than they are tall: the leader リドット's stood two
// names up, over empty ground at the start and over リゼット's head later, and then at her waist, as ガレン stood
// behind the place over her head.
TEST_F(AdventRoad, EachMembersNameStandsOverItsHeadNoHigherThanItIsTall) {
    Do(kOpening);
    GoHome();
    Do("include steps/advent_boss.steps");
    int seen = 0;
    for (int look = 0; look < 8; ++look) {
        Do("seconds 0.5");
        // A cinema of the battle's turns puts the HUD away while it plays, at the opening too, once its file is in.
        Game().WaitUntil([&] { return DrawnNames().size() >= 4; }, "the party's line-up, between cinemas", 30);
        for (const NameStand& stand : DrawnNames()) {
            ++seen;
            // Just over the head is 4 units over its top; the box round the body's parts reaches a little higher.
            EXPECT_LE(stand.overHead, stand.height + 4)
                << stand.name << "'s name stands " << stand.overHead << " over the head, " << stand.height << " tall";
            EXPECT_LE(stand.footUnder, kOnTheHair)
                << stand.name << "'s bar stands with its foot " << stand.footUnder << " under the top of the head";
        }
    }
    EXPECT_GE(seen, 8 * 4);
}

// From the first frame in which the names show as the battle opens they stand over the heads, or a little way down a
// head that the turn order leaves no room over, as the camera sweeps in close: for the first frames they stood from 300
// to 900 under them, at the members' feet, and for one frame half a second in, as the camera cut, from 50 to 700.
TEST_F(AdventRoad, TheNamesStandOverTheHeadsFromTheFirstFrameTheyShow) {
    Do(kOpening);
    GoHome();
    Do("include steps/advent_quest.steps\ntap フィールドへ\nscene Field\nwalkable\nwalkto Enemy_MA_MultiPlay_4_14 40");
    int frames = 0;
    while (DrawnNames().empty() && frames++ < 60 * 30) Do("frames 1");
    ASSERT_FALSE(DrawnNames().empty()) << "no name showed within 30 s of meeting the boss";
    int seen = 0;
    for (int frame = 0; frame < 90; ++frame, Do("frames 1"))
        for (const NameStand& stand : DrawnNames()) {
            ++seen;
            EXPECT_LE(stand.footUnder, std::max(kOnTheHair, stand.bodyHeight / 5))
                << "frame " << frame << ": " << stand.name << "'s bar stands with its foot " << stand.footUnder
                << " under the top of the head";
        }
    EXPECT_GE(seen, 90);
}

// Where something of the battle is seen on the HUD, in the HUD's design units.
struct Seen {
    float left = std::numeric_limits<float>::max(), right = std::numeric_limits<float>::lowest();
    float bottom = std::numeric_limits<float>::max(), top = std::numeric_limits<float>::lowest();
    void Add(Vec3 at) {
        left = std::min(left, at.x), right = std::max(right, at.x);
        bottom = std::min(bottom, at.y), top = std::max(top, at.y);
    }
    bool IsEmpty() const { return left > right; }
};

// The boss's model, every corner of what it draws.
Seen ModelSeen(const SceneObject& model, const SceneObject& space) {
    Seen seen;
    for (const Handle<MeshRenderer>& part : model.GetAllInChildren<MeshRenderer>()) {
        if (!part->IsEnabled() || !part->mesh) continue;
        const Mat4& toWorld = part->Object()->LocalToWorld();
        for (const Vec3& corner : part->mesh->Corners())
            seen.Add(space.ToLocal(BattleHud::HudPosition(Vec3(toWorld * Vec4(corner, 1)))));
    }
    return seen;
}

// What a piece of the HUD draws: its pictures, texts and bars, the balloons and the lock-on mark of a gauge left out.
Seen DrawnSeen(const SceneObject& piece, const SceneObject& space) {
    Seen seen;
    for (const Handle<UiRect>& part : piece.GetAllInChildren<UiRect>()) {
        if (!part->Get<Label>() && !part->Get<ImageWidget>() && !part->Get<ProgressBar>()) continue;
        if (part->Size().x <= 0 || part->Size().y <= 0) continue;
        bool passing = false;
        for (Handle<SceneObject> at = part->Object(); at && at.Get() != &piece; at = at->Parent())
            passing |= at->Name() == "Serif" || at->Name() == "Serifs" || at->Name() == "LockOn";
        if (passing) continue;
        for (const Vec3& corner : part->WorldCorners()) seen.Add(space.ToLocal(corner));
    }
    return seen;
}

// The battle's camera stands on its round of the stage, as far out as the battle's size puts it, not on a cinema's
// spot nor on its way back from one.
bool OnItsRound(const Game_BA_CameraManager& camera) {
    constexpr float kScale = 1.2f, kNear = 0.95f;
    const Vec3 eye = camera.GetEnableCamera()->Object()->Position() - camera.m_centerPosition;
    const Vec3 round = camera.m_normal_Child_Pos * kScale;
    return std::hypot(eye.x, eye.z) >= kNear * round.z && std::abs(eye.y - round.y) <= (1 - kNear) * round.y;
}

// Gives the boss the model of another enemy of the table, where it stands.
void DressTheBossAs(Player& game, const MultiPlay_BattleData::Member& boss, int enemy) {
    const Handle<SceneObject> root = boss->BattleCharaData->targetObj;
    if (const Handle<Game_Enemy_Base> old = root->Get<Game_Enemy_Base>()) DestroyImmediate(old);
    for (const Handle<SceneObject>& child : root->Children()) DestroyImmediate(child);
    bool made = false;
    root->Add<Game_Enemy_Base>()->SetData_B(MakeRef<MultiPlay_EnemyMemberData>(enemy, 0, 1),
                                            [&](Handle<SceneObject>) { made = true; });
    game.WaitUntil([&] { return made; }, "the boss's new model", 30);
    boss->BattleCharaData->SetData(root, boss->BattleCharaData->charaName);
}

// The boss and its name and bar stand wholly on the screen, above the skill panels at its foot, wherever the camera
// swings between the turns, on a window of the design's size and on a squarer one: once the opening's cinema had put
// the boss on its place it stood nearer the camera than the battle had opened it, and its foot went in under the
// fourth member's panel. The jelly king, who waits at the bottom of the old well, is as tall and stands there too.
TEST_F(AdventRoad, TheBossAndItsNameStandWhollyInSightAboveTheSkillPanels) {
    Do(kOpening);
    GoHome();
    Do("include steps/advent_boss.steps");
    MultiPlay_BattleData::Member boss;
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    const Ref<MultiPlay_BattleData> battle = own ? PhotonView_MultiPlay::GetBattleDataFromChara(own) : nullptr;
    ASSERT_TRUE(battle);
    for (const auto& [key, member] : battle->MemberList)
        if (member->IsEnemy() && member->IsBoss()) boss = member;
    ASSERT_TRUE(boss && boss->BattleCharaData && boss->BattleCharaData->targetObj);
    const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst();
    ASSERT_TRUE(hud && hud->m_skillGaugeManager);
    constexpr int kJellyKing = 4;
    // The turns wait, as while the battle is paused, so that the camera swings its whole round with the HUD up.
    Game().WaitUntil(
        [&] {
            const Handle<Game_BA_CameraManager> camera = Game_BA_CameraManager::GetInst();
            return camera && camera->GetEnableCamera() && OnItsRound(*camera) && DrawnNames().size() >= 4;
        },
        "the camera on its round between the turns", 60);
    battle->IsAdventBattleStop = true;
    for (const int model : {0, kJellyKing}) {
        if (model) DressTheBossAs(Game(), boss, model);
        for (const auto [width, height] : {std::pair{1136, 640}, {900, 560}}) {
            SCOPED_TRACE(fmt::format("{}x{}{}", width, height, model ? ", the jelly king" : ""));
            Do(fmt::format("screen {} {}", width, height));
            int looks = 0;
            float lowestYaw = 360, highestYaw = 0;
            // The least room seen: between the panels' top and the foot of each, and between each and the screen's
            // top, left and right edges.
            std::array<std::array<float, 4>, 2> room;
            for (auto& each : room) each.fill(std::numeric_limits<float>::max());
            for (int frame = 0; frame < 30 * 16; frame += 5, Do("frames 5")) {
                const Handle<Game_BA_CameraManager> camera = Game_BA_CameraManager::GetInst();
                const Handle<Game_UI_LifeGauge_Base> gauge = boss->BattleCharaData->lifeGaugeBase;
                // Between the turns' cinemas, which take the camera and put the HUD away, with the camera back on its
                // round.
                if (!camera || camera->CameraMode() != Game_BA_CameraManager::eCameraMode::Normal ||
                    !camera->GetEnableCamera() || !OnItsRound(*camera) || camera->IsPauseUpdate || !gauge ||
                    !gauge->IsDrawn() || !hud->m_skillGaugeManager->Object()->IsActiveInHierarchy() ||
                    DrawnNames().size() < 4)
                    continue;
                const SceneObject& space = *hud->Object();
                const Rect screen = UiRoot::ScreenRect();
                const Seen panels = DrawnSeen(*hud->m_skillGaugeManager->Object(), space);
                const Seen seen[] = {ModelSeen(*boss->BattleCharaData->targetObj, space),
                                     DrawnSeen(*gauge->Object(), space)};
                if (seen[0].IsEmpty() || seen[1].IsEmpty() || panels.IsEmpty()) continue;
                ++looks;
                lowestYaw = std::min(lowestYaw, camera->Yaw()), highestYaw = std::max(highestYaw, camera->Yaw());
                for (int which = 0; which < 2; ++which) {
                    const float now[] = {seen[which].bottom - panels.top, screen.Max().y - seen[which].top,
                                         seen[which].left - screen.x, screen.Max().x - seen[which].right};
                    for (int side = 0; side < 4; ++side) room[which][side] = std::min(room[which][side], now[side]);
                }
            }
            EXPECT_GE(looks, 60) << "the boss was seen between the turns";
            std::cout << width << "x" << height << (model ? ", the jelly king" : "") << ": " << looks
                      << " looks, the camera from " << lowestYaw << " to " << highestYaw << "\n";
            for (int which = 0; which < 2; ++which) {
                const char* what = which == 0 ? "the boss" : "its name";
                std::cout << "  " << what << ": over the panels by " << room[which][0] << ", under the top by "
                          << room[which][1] << ", in from the left " << room[which][2] << " and the right "
                          << room[which][3] << "\n";
                EXPECT_GT(room[which][0], 0) << what << " goes under the skill panels";
                EXPECT_GT(room[which][1], 0) << what << " runs over the screen's top";
                EXPECT_GT(room[which][2], 0) << what << " runs over the screen's left";
                EXPECT_GT(room[which][3], 0) << what << " runs over the screen's right";
            }
        }
    }
}

}  // namespace

// The retire confirmed on the pause window ends the battle in place of the turn that came while it was paused: none of
// that turn plays, where after はい the party and the boss fought it out on the screen for seconds before the end came.
TEST_F(AdventRoad, ARetireEndsTheBattleInPlaceOfTheTurnThatCameDuringThePause) {
    Do(kOpening);
    GoHome();
    Do("include steps/advent_boss.steps");
    // Paused long enough for the turn that was playing to end and the next one to be written.
    Do("seconds 2\ntap Battle_Btn01_Pose\nwait バトル中断\nseconds 20\ntap リタイア\nwait はい");
    const Ref<MultiPlay_BattleData> battle = BattleHud::CurrentBattle();
    ASSERT_TRUE(battle);
    const int waiting = battle->BattleLogTurn();
    ASSERT_FALSE(battle->IsFinish());
    Do("tap はい");
    Game().WaitUntil([&] { return battle->IsFinish(); }, "the end of the battle given up", 30);
    EXPECT_EQ(battle->BattleLogTurn(), waiting) << "the turn that waited was played, and the end came after it";
}
