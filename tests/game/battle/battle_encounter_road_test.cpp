// The encounter against the sandbox when the game server refuses the battle: the player stays in the field, and the
// enemy it ran into is taken for beaten, so that the refused start is not asked again at every step. Another player's
// battle beside the player shows as smoke with the sound of the fight.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/base/time.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"
#include "game/audiofx/sound_one_shot.h"
#include "game/battle/engine/game_battle_area_multi_play.h"
#include "game/battle/engine/records/multi_play_battle_chara_data.h"
#include "game/battle/engine/records/multi_play_battle_data.h"
#include "game/battle/presentation/battle_result_manager.h"
#include "game/battle/presentation/game_ui_ba_manager.h"
#include "game/battle/presentation/hud/battle_escape_manager.h"
#include "game/core/boot/system_menu_manager.h"
#include "game/core/state/game_state_manager.h"
#include "game/field/game_manager.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/population/game_enemy_ma_ai.h"
#include "game/field/population/game_spawner_manager.h"
#include "game/messages/battle/battle_finish.h"
#include "game/messages/explore/spots.h"
#include "game/multiplayer/fieldsync/game_enemy_ma_multi_play.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/scripts/adv_manager.h"
#include "support/road_fixture.h"

namespace {

class EncounterRoad : public RoadTest {
protected:
    // Another player of the room, a few steps from the own one, in a battle of its own.
    static Ref<MultiPlay_BattleData> OthersBattle(int id, Vec3 offset) {
        const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
        const auto other = MakeRef<MultiPlay_CharaData>();
        other->SetID(id);
        other->SetDungeonID(own->DungeonID());
        other->SetFloorID(own->FloorID());
        other->SetPosition(Game_Chara_MA_Player::GetInst()->Object()->Position() + offset);
        SyncData_MultiPlay::m_charaList[id] = other;
        const auto battle = MakeRef<MultiPlay_BattleData>(id);
        const auto owner = MakeRef<MultiPlay_BattleCharaData>(id);
        owner->SetIsOwner(true);
        battle->CharaList[id] = owner;
        SyncData_MultiPlay::m_battleList[id] = battle;
        return battle;
    }

    // To the practice wood by its pin on the gate map; one of its jellies.
    Handle<Game_Enemy_MA_MultiPlay> ToThePracticeWood() {
        Do("preference MapMulti 0");
        GoHome();
        Do(R"(tap メニュー
tap クエスト
wait 採取実習
tap Board/Bar/Back
gone 採取実習
tap Launcher/Menu/Body/Frame/Close
tap GateMapButton
tap キャンセル
gone Dialog_Download
tap X_M99_1
tap はい
scene Field 30
walkable)");
        Handle<Game_Enemy_MA_MultiPlay> jelly;
        Game().WaitUntil([&] { return static_cast<bool>(jelly = SceneObject::FindFirst<Game_Enemy_MA_MultiPlay>()); },
                         "the wood's jellies");
        return jelly;
    }

    static void PlayScene() { ADVManager::Instance()->Load(ADV::ScriptInfo::FromScript("Pause", "eWAIT\t1\n")); }
};

TEST_F(EncounterRoad, ARefusedStartLeavesThePlayerInTheFieldAndTheEnemyBeaten) {
    Do("preference MapMulti 0");
    GoHome();
    Do("tap フィールドへ\nscene Field");
    Game().WaitUntil(
        [] {
            const Handle<Game_Manager> field = Game_Manager::GetInst();
            return field && field->IsMoveOK() && !SyncData_MultiPlay::m_enemyList.empty() &&
                   SyncData_MultiPlay::m_enemyList.Values()[0]->EnemyMA;
        },
        "control in the field beside the shared jelly");
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    const Ref<MultiPlay_EnemyData> jelly = SyncData_MultiPlay::m_enemyList.Values()[0];
    const Handle<SceneObject> avatar = Game_Chara_MA_Player::GetInst()->Object();
    Refuse("explore/field/battle/Start", "この敵とは戦えません");
    Game().WaitUntil(
        [&] {
            if (jelly->EnemyMA) jelly->EnemyMA->Object()->SetPosition(avatar->Position());
            return !SyncData_MultiPlay::m_battleList.empty();
        },
        "the encounter", 10);
    const Ref<MultiPlay_BattleData> battle = SyncData_MultiPlay::m_battleList.Values()[0];
    Game().WaitUntil([&] { return battle->IsFinish(); }, "the refusal", 10);
    EXPECT_TRUE(jelly->IsDead());
    Do("tap OK");
    for (int frame = 0; frame < 60; ++frame) {
        if (jelly->EnemyMA) jelly->EnemyMA->Object()->SetPosition(avatar->Position());
        Game().Step();
    }
    EXPECT_EQ(Requests("explore/field/battle/Start"), 1) << "the start is asked once";
    EXPECT_EQ(Game_Manager::GetInst()->GetNowAreaKind(), eAreaKind::MapArea);
    EXPECT_FALSE(PhotonView_MultiPlay::GetBattleDataFromChara(own));
}

// The victory over a field enemy counts the ether that the server gave: from the gain and the total before the battle
// to nothing and the new total.
TEST_F(EncounterRoad, AJellyThatChasesAPlayerWhoStandsStillRunsIntoThemAndTheBattleComes) {
    Do("preference CONTROLER 3");
    EnterLakeside();
    // A few steps west of the pier, into the sight of the jelly by the lake, and there the player waits.
    Do("seconds 2\ntap -250,-20\nseconds 1");
    bool chased = false;
    Game().WaitUntil(
        [&] {
            for (const Ref<MultiPlay_EnemyData>& enemy : SyncData_MultiPlay::m_enemyLocalList.Values())
                chased |= enemy && enemy->AIState() == static_cast<int>(eFEnemyAIState::ChaseMove);
            return Game_Manager::GetInst()->GetNowAreaKind() == eAreaKind::BattleArea;
        },
        "a battle with the jelly that came up to the player", 20);
    EXPECT_TRUE(chased) << "the jelly came by itself";
    // The battle is fought in the area: what goes by the map area goes on there, which a town does not.
    EXPECT_EQ(Game_Manager::GetInst()->GetAreaKind(), eAreaKind::BattleArea);
    EXPECT_TRUE(System_MenuManager::IsMapArea());
    EXPECT_FALSE(System_MenuManager::IsVillage());
}

TEST_F(EncounterRoad, AVictoryCountsTheEtherTheServerGave) {
    EnterLakeside();
    const Ref<MultiPlay_EnemyData> jelly = SharedEnemy();
    const int before = GameStateManager::Instance()->Mana();
    Handle<BattleResultInfo> panel;
    MeetUntil(
        jelly,
        [&] {
            panel = SceneObject::FindFirst<BattleResultInfo>();
            return panel && panel->Object()->IsActive();
        },
        "the victory's result", 240);
    const int after = GameStateManager::Instance()->Mana();
    EXPECT_GT(after, before) << "the server gives ether for the jelly";
    EXPECT_EQ(panel->m_sGetCoin->text, std::to_string(after - before));
    EXPECT_EQ(panel->m_sTotalCoin->text, std::to_string(before));
    // The end button comes with the panel; the count it started runs a little longer.
    Do("wait 戦闘を終える 30\nseconds 1");
    EXPECT_EQ(panel->m_sGetCoin->text, "0");
    EXPECT_EQ(panel->m_sTotalCoin->text, std::to_string(after));
}

// A new player's battle with the practice wood's level-1 jellies, the weakest of the first hour, lasts long enough for
// a person to steer it, though turns follow each other at once: the escape button's gauge, which drains over five
// seconds from the second turn, empties with a few seconds to spare, and a skill gauge fills and its skill is used
// before the last jelly falls.
TEST_F(EncounterRoad, AJellyBattleLeavesAPersonTimeToEscapeOrUseASkill) {
    const Handle<Game_Enemy_MA_MultiPlay> jelly = ToThePracticeWood();
    const Handle<SceneObject> avatar = Game_Chara_MA_Player::GetInst()->Object();
    Ref<MultiPlay_BattleData> battle;
    Game().WaitUntil(
        [&] {
            if (jelly) jelly->Object()->SetPosition(avatar->Position());
            if (!SyncData_MultiPlay::m_battleList.empty()) battle = SyncData_MultiPlay::m_battleList.Values()[0];
            return battle && battle->BattleLogTurn() >= 2;
        },
        "the second turn", 60);
    const float secondTurn = Time::Unscaled();
    float emptied = -1;
    bool skillUsed = false;
    Game().WaitUntil(
        [&] {
            const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst();
            if (emptied < 0 && hud && hud->m_escapeManager && hud->m_escapeManager->Gauge() == 0)
                emptied = Time::Unscaled();
            skillUsed = skillUsed || battle->SkillCount() > 0;
            return battle->IsFinish();
        },
        "the end of the battle", 120);
    const float end = Time::Unscaled();
    ASSERT_GE(emptied, 0) << "the battle ended " << end - secondTurn << " s after its second turn began";
    EXPECT_GE(end - emptied, 3) << "time left to tap にげる";
    EXPECT_TRUE(skillUsed) << "the battle ended " << end - secondTurn << " s after its second turn began";
    EXPECT_LT(end - secondTurn, 60) << "nor does it drag on";
}

// The field's camera looks north at a slant, so that a jelly a little south of the avatar, nearer the camera, is drawn
// against the avatar's back with no ground between them: that is a touch, and the battle comes. Two strides off, the
// ground shows between them, and nothing happens.
TEST_F(EncounterRoad, AJellyDrawnAgainstTheAvatarsBackStartsTheBattle) {
    const Handle<Game_Enemy_MA_MultiPlay> jelly = ToThePracticeWood();
    const Handle<SceneObject> avatar = Game_Chara_MA_Player::GetInst()->Object();
    const auto battleWithJellyAt = [&](Vec3 offset, float seconds) {
        const float until = Time::Unscaled() + seconds;
        Game().WaitUntil(
            [&] {
                if (jelly) jelly->Object()->SetPosition(avatar->Position() + offset);
                return !SyncData_MultiPlay::m_battleList.empty() || Time::Unscaled() > until;
            },
            "the jelly held there", seconds + 5);
        return !SyncData_MultiPlay::m_battleList.empty();
    };
    EXPECT_FALSE(battleWithJellyAt({0, 0, -2}, 1)) << "two strides off";
    EXPECT_TRUE(battleWithJellyAt({0, 0, -1.3f}, 1)) << "drawn against the avatar's back";
}

// The server's word on when the beaten jelly comes back reaches the field's spot of that number.
TEST_F(EncounterRoad, AVictoryGivesTheBeatenSpotTheServersRespawnTime) {
    EnterLakeside();
    const Ref<MultiPlay_EnemyData> jelly = SharedEnemy();
    Ref<BattleFinish> result;
    MeetUntil(
        jelly,
        [&] {
            const Handle<Game_BattleArea_MultiPlay> stage = Game_BattleArea_MultiPlay::GetInst();
            result = stage ? stage->m_resultInfo : nullptr;
            return static_cast<bool>(result);
        },
        "the victory's reply", 240);
    ASSERT_EQ(result->ENS_UP.Count(), 1) << "the sandbox names the beaten spot";
    const Ref<EnemySpot> spot = Game_Spawner_Manager::GetEnemySpot_No(result->ENS_UP[0]->NO);
    ASSERT_TRUE(spot) << "spot " << result->ENS_UP[0]->NO;
    EXPECT_EQ(std::string(spot->RP), std::string(result->ENS_UP[0]->RP));
    EXPECT_EQ(spot->KILL, result->ENS_UP[0]->KILL);
}

// The fight is heard within ten steps; a scene silences it while it plays, also one that starts during the scene,
// and lets it sound again after.
TEST_F(EncounterRoad, AnotherPlayersBattleShowsAsSmokeWhoseSoundAScenePausesAndGivesBack) {
    EnterLakeside();
    const Ref<MultiPlay_BattleData> battle = OthersBattle(9, Vec3(2, 0, 0));
    Game().WaitUntil([&] { return static_cast<bool>(battle->SoundEffect); }, "the sound of the fight", 2);
    ASSERT_TRUE(battle->SmokeEffect);
    EXPECT_LT(glm::distance(battle->SmokeEffect->Position(), battle->GetBattlePosition()), 0.01f);
    // The field's camera draws it, so that the player sees where the other fights.
    const Handle<SceneObject> puff = battle->SmokeEffect;
    Game().WaitUntil([&] { return puff->GetAllInChildren<Renderer>().Count() > 0; }, "the smoke's pictures", 5);
    const Handle<Camera> camera = Camera::Main();
    ASSERT_TRUE(camera);
    for (const Handle<Renderer>& renderer : puff->GetAllInChildren<Renderer>())
        EXPECT_TRUE(camera->Sees(renderer->Object()->Layer())) << renderer->Object()->Name();
    const Handle<AudioSource> source = battle->SoundEffect->Get<AudioSource>();
    Game().StepSeconds(0.5f);
    EXPECT_TRUE(source->IsPlaying());
    const float heard = source->volume;
    EXPECT_GT(heard, 0);

    PlayScene();
    Game().WaitUntil([] { return ADVManager::Instance()->Step() == ADVManager::EStep::ePLAY; }, "the scene", 5);
    EXPECT_FALSE(source->IsEnabled());
    EXPECT_FALSE(source->IsPlaying());
    const Ref<MultiPlay_BattleData> later = OthersBattle(10, Vec3(0, 0, 3));
    Game().WaitUntil([&] { return static_cast<bool>(later->SoundEffect); }, "the sound of the second fight", 2);
    const Handle<AudioSource> laterSource = later->SoundEffect->Get<AudioSource>();
    Game().Step();
    EXPECT_FALSE(laterSource->IsEnabled()) << "a fight met during the scene waits for its end too";

    Game().WaitUntil([] { return ADVManager::Instance()->IsEnd(); }, "the end of the scene", 5);
    Game().StepSeconds(0.2f);
    for (const Handle<AudioSource>& fight : {source, laterSource}) {
        EXPECT_TRUE(fight->IsEnabled());
        EXPECT_TRUE(fight->IsPlaying());
    }
    EXPECT_FLOAT_EQ(source->volume, heard);

    // Once the battle is over its smoke goes, and the sound with it.
    const Handle<SceneObject> smoke = battle->SmokeEffect;
    battle->SetIsFinish(true);
    Game().Step(2);
    EXPECT_FALSE(battle->SmokeEffect);
    EXPECT_FALSE(smoke);
    EXPECT_FALSE(source);
}

}  // namespace
