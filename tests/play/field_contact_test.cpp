// A field enemy starts a battle when the avatar walks into it and stops there, its body against the enemy's: the
// practice wood's first jelly stands still, so nothing but the touch can start the battle.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/base/time.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/ui_rect.h"
#include "game/core/system/system_camera_resizer.h"
#include "game/field/game_manager.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/hud/game_ui_ma_enemy_info.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/hud/target_arrow_manager.h"
#include "game/multiplayer/fieldsync/game_enemy_ma_multi_play.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_data.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "play/player.h"
#include "play/playground.h"

namespace {

// How far a body reaches from its object's centre over the ground, from what its renderers draw.
float Reach(const SceneObject& object) {
    const Vec3 centre = object.Position();
    float reach = 0;
    for (const Handle<Renderer>& renderer : object.GetAllInChildren<Renderer>()) {
        const Bounds bounds = renderer->WorldBounds();
        // Shadows and the radar's marks are flat, and no body.
        if (bounds.isEmpty || bounds.Size().y < 0.05f) continue;
        for (const float x : {bounds.min.x, bounds.max.x})
            for (const float z : {bounds.min.z, bounds.max.z})
                reach = std::max(reach, std::max(std::abs(x - centre.x), std::abs(z - centre.z)));
    }
    return reach;
}

// Where a body is drawn on the screen, around the corners of what its renderers draw.
struct ScreenBox {
    Vec2 min{1e9f};
    Vec2 max{-1e9f};
    bool Overlaps(const ScreenBox& other) const {
        return min.x < other.max.x && other.min.x < max.x && min.y < other.max.y && other.min.y < max.y;
    }
};

// Where a name plate's parts are drawn in the window.
ScreenBox NameBoxOf(const SceneObject& plate, const Camera& ui) {
    ScreenBox name;
    for (const Handle<UiRect>& part : plate.GetAllInChildren<UiRect>())
        if (part->Size().x > 0 && part->Size().y > 0)
            for (const Vec3& corner : part->WorldCorners()) {
                const Vec2 point(ui.WorldToScreen(corner));
                name.min = glm::min(name.min, point);
                name.max = glm::max(name.max, point);
            }
    return name;
}

ScreenBox DrawnAt(const SceneObject& object, const Camera& camera) {
    ScreenBox box;
    for (const Handle<Renderer>& renderer : object.GetAllInChildren<Renderer>()) {
        const Bounds bounds = renderer->WorldBounds();
        if (bounds.isEmpty || bounds.Size().y < 0.05f) continue;
        for (const float x : {bounds.min.x, bounds.max.x})
            for (const float y : {bounds.min.y, bounds.max.y})
                for (const float z : {bounds.min.z, bounds.max.z}) {
                    const Vec2 point(camera.WorldToScreen({x, y, z}));
                    box.min = glm::min(box.min, point);
                    box.max = glm::max(box.max, point);
                }
    }
    return box;
}

Ref<MultiPlay_EnemyData> NearestEnemy(Vec3 to) {
    Ref<MultiPlay_EnemyData> nearest;
    for (const auto* list : {&SyncData_MultiPlay::m_enemyList, &SyncData_MultiPlay::m_enemyLocalList})
        for (const Ref<MultiPlay_EnemyData>& enemy : list->Values())
            if (enemy && enemy->EnemyMA &&
                (!nearest || glm::distance(enemy->Position(), to) < glm::distance(nearest->Position(), to)))
                nearest = enemy;
    return nearest;
}

TEST(FieldContact, StandingAgainstAJellyStartsTheBattle) {
    Playground::Options options;
    options.tutorials = "none";
    Playground playground(options);
    Player player(playground);
    player.Do("include steps/to_the_practice_wood.steps");
    // Past every lesson of the way, a gathering among them, to the hollow's edge, where the lessons on enemies and on
    // battles are told one after the other, with no step between.
    player.Do("include steps/wood_gathering.steps\ndrag 0,-150 0 250 3");
    for (const char* lesson :
         {"歩き回る魔物に触れると戦闘になります。", "仲間は自動で戦います。ゲージがたまったら、スキルを使えます。"})
        player.Do(std::string("wait \"") + lesson + "\" 20\ntap TutorialOK\ngone \"" + lesson + "\"\nseconds 1");

    const Handle<Game_Chara_MA_Player> avatar = Game_Chara_MA_Player::GetInst();
    ASSERT_TRUE(avatar);
    const Ref<MultiPlay_EnemyData> jelly = NearestEnemy(avatar->Object()->Position());
    ASSERT_TRUE(jelly) << "the hollow holds a jelly";
    const Vec3 at = jelly->EnemyMA->Object()->Position();
    const float touch = Reach(*jelly->EnemyMA->Object()) + Reach(*avatar->Object());
    ASSERT_GT(touch, 0.3f) << "both bodies are drawn";
    ASSERT_FALSE(Game_Manager::GetInst()->IsBattleNowOrWill());
    // The lesson stopped the avatar short of the jelly, where the camera draws the two bodies apart, so that the stop
    // does not look like a touch; an arrow over the jelly shows the rest of the way.
    ASSERT_GT(glm::distance(avatar->Object()->Position(), at), touch);
    const Handle<Camera> camera = Camera::Main();
    ASSERT_TRUE(camera);
    EXPECT_FALSE(DrawnAt(*avatar->Object(), *camera).Overlaps(DrawnAt(*jelly->EnemyMA->Object(), *camera)))
        << "the avatar stopped " << glm::distance(avatar->Object()->Position(), at) << " from the jelly";
    const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst();
    ASSERT_TRUE(hud && hud->m_targetArrow);
    // From here the second jelly stands behind the first and a little aside: neither's name lies over the other's
    // body, where it would read as that one's.
    const Handle<Camera> ui = System_CameraResizer_NGUI::GetCamera();
    ASSERT_TRUE(ui && hud->m_overHeadRoot);
    int plates = 0;
    for (const Handle<Game_UI_MA_EnemyInfo>& plate : hud->m_overHeadRoot->GetAllInChildren<Game_UI_MA_EnemyInfo>()) {
        ScreenBox name;
        for (const Handle<UiRect>& part : plate->Object()->GetAllInChildren<UiRect>())
            if (part->Size().x > 0 && part->Size().y > 0)
                for (const Vec3& corner : part->WorldCorners()) {
                    const Vec2 point(ui->WorldToScreen(corner));
                    name.min = glm::min(name.min, point);
                    name.max = glm::max(name.max, point);
                }
        ++plates;
        for (const Ref<MultiPlay_EnemyData>& enemy : SyncData_MultiPlay::m_enemyLocalList.Values())
            if (enemy && enemy->EnemyMA && enemy->EnemyMA->GetInfo() != plate)
                EXPECT_FALSE(name.Overlaps(DrawnAt(*enemy->EnemyMA->Object(), *camera)))
                    << "a jelly's name over the other jelly, " << glm::distance(enemy->Position(), at)
                    << " from the first";
    }
    EXPECT_EQ(plates, 2) << "both jellies are named";
    EXPECT_TRUE(hud->m_targetArrow->Arrows().Exists([](const Handle<TargetArrow>& arrow) {
        return arrow && arrow->m_goRoot && arrow->m_goRoot->IsActive();
    })) << "no arrow points the way to the jelly";

    // Up the path, facing the jelly as the avatar walked: it steps up until the bodies touch, and stands.
    avatar->SetWarp_Pos(at - Vec3(0, 0, touch + 1));
    player.StepSeconds(1);
    ASSERT_FALSE(Game_Manager::GetInst()->IsBattleNowOrWill()) << "a step away from the jelly is no touch";
    avatar->SetWarp_Pos(at - Vec3(0, 0, touch - 0.02f));
    player.WaitUntil([] { return Game_Manager::GetInst()->IsBattleNowOrWill(); },
                     "a battle, with the avatar " + std::to_string(touch) + " from the jelly's centre", 2);
}

// The festival's boss by the lakeside, drawn, once its event quest is taken, with the avatar in the open meadow east of
// the lake, clear of the pier's lanterns and poles, where the boss's body may stand.
Handle<SceneObject> TheFestivalsBoss(Player& player) {
    player.Do(R"(preference MapMulti 0
                 preference CONTROLER 3
                 include steps/first_login.steps
                 include steps/advent_quest.steps
                 tap "フィールドへ"
                 scene Field
                 walkable)");
    Game_Chara_MA_Player::GetInst()->SetWarp_Pos({-4, 0, -9});
    Handle<SceneObject> boss;
    player.WaitUntil(
        [&] {
            for (const auto* list : {&SyncData_MultiPlay::m_enemyList, &SyncData_MultiPlay::m_enemyLocalList})
                for (const Ref<MultiPlay_EnemyData>& enemy : list->Values())
                    if (enemy && enemy->EnemyMA && enemy->IsAnyBoss() && Reach(*enemy->EnemyMA->Object()) > 0.3f)
                        boss = enemy->EnemyMA->Object();
            return static_cast<bool>(boss);
        },
        "the festival's boss, drawn", 10);
    return boss;
}

// A great jelly meets the avatar across the screen as soon as their bodies touch: the festival's boss, held beside the
// avatar as it breathes, has started the battle by the time its body meets the avatar's, and not with a stride and more
// of open ground between them.
TEST(FieldContact, AGreatJellyStartsTheBattleWhereItsBodyMeetsTheAvatarsAcrossTheScreen) {
    Playground playground;
    Player player(playground);
    const Handle<SceneObject> boss = TheFestivalsBoss(player);
    const Handle<Game_Chara_MA_Player> avatar = Game_Chara_MA_Player::GetInst();
    ASSERT_TRUE(avatar);
    // How far a body reaches east of its centre (or west, with -1), from what its renderers draw.
    const auto reachEast = [](const SceneObject& object, float east) {
        float reach = 0;
        for (const Handle<Renderer>& renderer : object.GetAllInChildren<Renderer>()) {
            const Bounds bounds = renderer->WorldBounds();
            if (bounds.isEmpty || bounds.Size().y < 0.05f) continue;
            reach = std::max(reach, east > 0 ? bounds.max.x - object.Position().x : object.Position().x - bounds.min.x);
        }
        return reach;
    };
    // Held east of the avatar, which faces it as one who walks into it does, for a while, so that its body breathes out
    // as far as it goes.
    float touch = 0;
    const auto battleWithBossAt = [&](float gap, float seconds) {
        const float until = Time::Unscaled() + seconds;
        player.WaitUntil(
            [&] {
                if (boss) {
                    // Unturned, model and all, as the bounds of a turned body take it for wider than it is.
                    boss->SetPosition(avatar->Object()->Position() + Vec3(gap, 0, 0));
                    boss->SetRotation(Quat{1, 0, 0, 0});
                    for (const Handle<SceneObject>& part : boss->Children()) part->SetLocalRotation(Quat{1, 0, 0, 0});
                    avatar->SetRotationY(boss->Position(), true);
                    touch = std::max(touch, reachEast(*boss, -1) + reachEast(*avatar->Object(), 1));
                }
                return Game_Manager::GetInst()->IsBattleNowOrWill() || Time::Unscaled() > until;
            },
            "the boss held there", seconds + 5);
        return Game_Manager::GetInst()->IsBattleNowOrWill();
    };
    ASSERT_FALSE(battleWithBossAt(4, 3)) << "a stride and more between the bodies";
    ASSERT_GT(touch, 1.2f) << "both bodies are drawn";
    EXPECT_TRUE(battleWithBossAt(touch - 0.02f, 1)) << "the bodies meet " << touch << " apart";
}

// Walked up to from the camera's side, up the path beside it, a great jelly is met where the avatar stands drawn
// against its body on the edge of its glow: held there, north-west of the avatar and facing it, the festival's boss
// starts the battle, and two strides farther off, with the meadow between the avatar's feet and the boss, it does not.
// At the reach of its body across, the avatar stood deep in the body and no battle came.
TEST(FieldContact, AGreatJellyWalkedUpToFromTheCamerasSideStartsTheBattleWhereTheAvatarStandsDrawnAgainstIt) {
    Playground playground;
    Player player(playground);
    const Handle<SceneObject> boss = TheFestivalsBoss(player);
    const Handle<Game_Chara_MA_Player> avatar = Game_Chara_MA_Player::GetInst();
    ASSERT_TRUE(avatar);
    const auto battleWithBossAt = [&](Vec3 offset, float seconds) {
        const float until = Time::Unscaled() + seconds;
        player.WaitUntil(
            [&] {
                if (boss) {
                    boss->SetPosition(avatar->Object()->Position() + offset);
                    boss->SetRotation(Quat{0, 0, 1, 0});
                    avatar->SetRotationY(boss->Position(), true);
                }
                return Game_Manager::GetInst()->IsBattleNowOrWill() || Time::Unscaled() > until;
            },
            "the boss held there", seconds + 5);
        return Game_Manager::GetInst()->IsBattleNowOrWill();
    };
    ASSERT_FALSE(battleWithBossAt({0, 0, 4.5f}, 3)) << "the meadow between the avatar's feet and the boss";
    // Down the screen from its right flank, where a player who walked up the path from the pier stood drawn against
    // its body, 3.2 from its centre.
    EXPECT_TRUE(battleWithBossAt({-1.6f, 0, 2.8f}, 1)) << "the avatar drawn against the boss's body by the path";
}

// A player who travels to the practice wood by the gate list arrives before its hollow, where nothing is touched yet:
// no jelly is drawn against the avatar, so that one who seems touched but starts no battle is never seen.
TEST(FieldContact, ThePracticeWoodsGateLeavesTheAvatarClearOfItsJellies) {
    Playground::Options options;
    options.tutorials = "all";
    Playground playground(options);
    Player player(playground);
    player.Do(R"(preference MapMulti 0
                 include steps/first_login.steps
                 tap ゲート
                 wait ダウンロード 30
                 tap ダウンロード
                 wait OK 60
                 tap OK
                 wait 実習林 30
                 seconds 1
                 tap area099/Gates/001
                 wait はい 30
                 tap はい
                 scene Field 60
                 seconds 3)");
    const Handle<Game_Chara_MA_Player> avatar = Game_Chara_MA_Player::GetInst();
    const Handle<Camera> camera = Camera::Main();
    ASSERT_TRUE(avatar && camera);
    const ScreenBox drawn = DrawnAt(*avatar->Object(), *camera);
    int jellies = 0;
    for (const auto* list : {&SyncData_MultiPlay::m_enemyList, &SyncData_MultiPlay::m_enemyLocalList})
        for (const Ref<MultiPlay_EnemyData>& enemy : list->Values()) {
            if (!enemy || !enemy->EnemyMA) continue;
            ++jellies;
            EXPECT_FALSE(drawn.Overlaps(DrawnAt(*enemy->EnemyMA->Object(), *camera)))
                << "a jelly " << glm::distance(enemy->Position(), avatar->Object()->Position())
                << " away is drawn against the avatar";
        }
    EXPECT_GE(jellies, 1) << "the hollow holds its jellies";
    ASSERT_FALSE(Game_Manager::GetInst()->IsBattleNowOrWill());
}

}  // namespace

// Each jelly's name stands over its own jelly's head wherever the camera is, as the avatar walks away from the two of
// the hollow, the lesson's arrow over one: set aside for the arrow or the HUD, one name stood far above its jelly and
// the other below and beside its own.
TEST(FieldContact, EachJellysNameStaysOverItsHeadAsTheAvatarWalksAway) {
    Playground::Options options;
    options.tutorials = "none";
    Playground playground(options);
    Player player(playground);
    player.Do("include steps/to_the_practice_wood.steps");
    player.Do("include steps/wood_gathering.steps\ndrag 0,-150 0 250 3");
    for (const char* lesson :
         {"歩き回る魔物に触れると戦闘になります。", "仲間は自動で戦います。ゲージがたまったら、スキルを使えます。"})
        player.Do(std::string("wait \"") + lesson + "\" 20\ntap TutorialOK\ngone \"" + lesson + "\"\nseconds 1");
    const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst();
    ASSERT_TRUE(hud && hud->m_overHeadRoot);
    const Handle<Camera> ui = System_CameraResizer_NGUI::GetCamera();
    ASSERT_TRUE(ui);
    const Vec2 screen = ui->TargetSize();
    int named = 0;
    for (int leg = 0; leg <= 6; ++leg) {
        SCOPED_TRACE("after " + std::to_string(leg) + " half seconds of walking away");
        for (const auto* list : {&SyncData_MultiPlay::m_enemyList, &SyncData_MultiPlay::m_enemyLocalList})
            for (const Ref<MultiPlay_EnemyData>& enemy : list->Values()) {
                if (!enemy || !enemy->EnemyMA || !enemy->EnemyMA->GetInfo() || !enemy->EnemyMA->GetOverHeadObj())
                    continue;
                const Handle<SceneObject> plate = enemy->EnemyMA->GetInfo()->Object();
                if (!plate->IsActiveInHierarchy()) continue;
                const ScreenBox name = NameBoxOf(*plate, *ui);
                // Wholly past the window's edge, it is not seen.
                if (name.max.x <= 0 || name.max.y <= 0 || name.min.x >= screen.x || name.min.y >= screen.y) continue;
                const Vec2 head(
                    ui->WorldToScreen(Game_UI_MA_Manager::WorldToUi(enemy->EnemyMA->GetOverHeadObj()->Position())));
                ++named;
                EXPECT_TRUE(name.min.x >= 0 && name.min.y >= 0 && name.max.x <= screen.x && name.max.y <= screen.y)
                    << "a name cut by the window's edge";
                EXPECT_LT(name.min.x, head.x) << "a name right of its jelly's head";
                EXPECT_GT(name.max.x, head.x) << "a name left of its jelly's head";
                const float above = (name.min.y + name.max.y) / 2 - head.y;
                EXPECT_GE(above, 0) << "a name below its jelly's head";
                EXPECT_LT(above, 0.15f * screen.y) << "a name far above its jelly's head";
            }
        player.Do("drag 0,-150 0 -250 0.5");
    }
    EXPECT_GT(named, 2) << "the jellies' names were seen";
}

// On coming into the practice wood, and as the avatar walks up the path, the two jellies at its far end have their
// names apart, where near the top of the window the two were drawn on one line, run into one another.
TEST(FieldContact, TheNamesOfTheTwoJelliesAtThePathsEndStayApart) {
    Playground::Options options;
    options.tutorials = "none";
    Playground playground(options);
    Player player(playground);
    player.Do("include steps/to_the_practice_wood.steps");
    const Handle<Camera> ui = System_CameraResizer_NGUI::GetCamera();
    ASSERT_TRUE(ui);
    const Vec2 screen = ui->TargetSize();
    int together = 0;
    for (int leg = 0; leg <= 6; ++leg) {
        SCOPED_TRACE("after " + std::to_string(leg) + " half seconds of walking up the path");
        std::vector<ScreenBox> names;
        for (const auto* list : {&SyncData_MultiPlay::m_enemyList, &SyncData_MultiPlay::m_enemyLocalList})
            for (const Ref<MultiPlay_EnemyData>& enemy : list->Values()) {
                if (!enemy || !enemy->EnemyMA || !enemy->EnemyMA->GetInfo()) continue;
                const Handle<SceneObject> plate = enemy->EnemyMA->GetInfo()->Object();
                if (!plate->IsActiveInHierarchy()) continue;
                const ScreenBox name = NameBoxOf(*plate, *ui);
                if (name.max.x <= 0 || name.max.y <= 0 || name.min.x >= screen.x || name.min.y >= screen.y) continue;
                names.push_back(name);
            }
        if (names.size() >= 2) ++together;
        for (size_t a = 0; a < names.size(); ++a)
            for (size_t b = a + 1; b < names.size(); ++b)
                EXPECT_FALSE(names[a].Overlaps(names[b])) << "two jellies' names on one another";
        player.Do("drag 0,150 0 -250 0.5");
    }
    EXPECT_GT(together, 0) << "the two names were seen together";
}
