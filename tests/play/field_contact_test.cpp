// A field enemy starts a battle when the avatar walks into it and stops there, its body against the enemy's: the
// practice wood's first jelly stands still, so nothing but the touch can start the battle.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "game/field/game_manager.h"
#include "game/field/player/game_chara_ma_player.h"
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
    player.Do(R"(include steps/to_title.steps
                 tap "TAP TO START"
                 tap "はじめる"
                 tap "はい"
                 scene Academy
                 wait "次へ"
                 tap "次へ"
                 wait "ここは錬金術を学ぶ学院です。分からないことは、わたしが教えますね。"
                 tap NextPage
                 tap TutorialOK
                 scene Field 30
                 wait "画面をなぞると、その向きに歩きます。オプションの操作方法で、タップした場所へ歩くこともできます。"
                 tap TutorialOK
                 seconds 2)");
    // Past every lesson of the way, a gathering among them, to the hollow's edge, where the lesson on battles is told.
    player.Do("include steps/wood_gathering.steps");
    for (const char* lesson :
         {"歩き回る魔物に触れると戦闘になります。", "仲間は自動で戦います。ゲージがたまったら、スキルを使えます。"})
        player.Do(std::string("drag 0,-150 0 250 3\nwait \"") + lesson + "\" 20\ntap TutorialOK\ngone \"" + lesson +
                  "\"\nseconds 1");

    const Handle<Game_Chara_MA_Player> avatar = Game_Chara_MA_Player::GetInst();
    ASSERT_TRUE(avatar);
    const Ref<MultiPlay_EnemyData> jelly = NearestEnemy(avatar->Object()->Position());
    ASSERT_TRUE(jelly) << "the hollow holds a jelly";
    const Vec3 at = jelly->EnemyMA->Object()->Position();
    const float touch = Reach(*jelly->EnemyMA->Object()) + Reach(*avatar->Object());
    ASSERT_GT(touch, 0.3f) << "both bodies are drawn";
    ASSERT_FALSE(Game_Manager::GetInst()->IsBattleNowOrWill());

    // Up the path, facing the jelly as the avatar walked: it steps up until the bodies touch, and stands.
    avatar->SetWarp_Pos(at - Vec3(0, 0, touch + 1));
    player.StepSeconds(1);
    ASSERT_FALSE(Game_Manager::GetInst()->IsBattleNowOrWill()) << "a step away from the jelly is no touch";
    avatar->SetWarp_Pos(at - Vec3(0, 0, touch - 0.02f));
    player.WaitUntil([] { return Game_Manager::GetInst()->IsBattleNowOrWill(); },
                     "a battle, with the avatar " + std::to_string(touch) + " from the jelly's centre", 2);
}

}  // namespace
