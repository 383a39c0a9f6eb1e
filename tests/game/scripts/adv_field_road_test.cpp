// Scenario orders played in the lakeside field: they reach the HUD's target arrows, the avatar's automatic walk and
// the spawners' NPCs of the field they play in.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/base/time.h"
#include "game/audiofx/effects/fx_lifetime.h"
#include "game/audiofx/sound_manager.h"
#include "game/audiofx/sound_one_shot.h"
#include "game/core/rules/game_util.h"
#include "game/field/game_field_manager.h"
#include "game/field/game_manager.h"
#include "game/field/player/game_chara_ma_npc.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/population/field_npc_manager.h"
#include "game/field/population/game_animal_fader.h"
#include "game/field/population/game_gimmick_npc_base.h"
#include "game/hud/game_ui_chat_manager.h"
#include "game/hud/game_ui_common.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/hud/game_ui_over_head_icon.h"
#include "game/hud/target_arrow_manager.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_data.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/scripts/adv_manager.h"
#include "game/scripts/field_adv_enemy_manager.h"
#include "game/scripts/game_enemy_adv.h"
#include "game/scripts/scenario/adv_script_base.h"
#include "game/scripts/scenario/adv_ui.h"
#include "play/ui_driver.h"
#include "support/road_fixture.h"

namespace {

class ADVFieldRoad : public RoadTest {
protected:
    // Plays the scenario to its end, a frame at a time.
    void Play(const std::string& script) {
        ADVManager::Instance()->Load(ADV::ScriptInfo::FromScript("Field", script));
        Game().WaitUntil([] { return ADVManager::Instance()->IsEnd(); }, "the scenario's end");
    }

    // The point that far ahead of the avatar, and its text for an order's parameters.
    static Vec3 Near(float x, float z) { return Game_Chara_MA_Player::GetInst()->Object()->Position() + Vec3(x, 0, z); }
    static std::string At(Vec3 point) { return fmt::format("{}\t{}\t{}", point.x, point.y, point.z); }

    // The emoticons shown on a layer of the interface: the scene's own, or the field HUD's.
    static int EmotesOn(Game_UI_OverHeadIcon::eParent layer) {
        const Handle<SceneObject> root = layer == Game_UI_OverHeadIcon::eParent::ADV
                                             ? ADVManager::Instance()->UI()->m_goOverHeadRoot
                                             : Game_UI_MA_Manager::GetInst()->m_overHeadRoot;
        int count = 0;
        for (const Handle<ADV::Emoticon>& emote : root->GetAllInChildren<ADV::Emoticon>(Inactive::Include))
            if (emote->Object()->IsActive() && emote->IsDisp()) ++count;
        return count;
    }

    // The scenario's arrows; those the map itself places, such as the boatman's, are left out.
    static List<int> ArrowIds() {
        auto ids = List<int>::Empty();
        for (const Handle<TargetArrow>& arrow : Game_UI_MA_Manager::GetInst()->m_targetArrow->Arrows())
            if (arrow && arrow->ID() != kBoatmanArrow) ids.Add(arrow->ID());
        return ids;
    }
    static constexpr int kBoatmanArrow = 900;
};

// While a scenario plays the field's HUD and chat are away and its music and sounds are quieter; at its end they are
// as they were.
TEST_F(ADVFieldRoad, AScenarioQuietsTheFieldAndGivesItBackAsItWas) {
    EnterLakeside();
    const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst();
    const Handle<Game_UI_Chat_Manager> chat = Game_UI_Chat_Manager::GetInst();
    ASSERT_TRUE(hud && chat);
    const float volume = Sound_Manager::BGMVolume();
    ASSERT_GT(volume, 0);
    // Only the scenario's say is left to hide the chat.
    Game_UI_Chat_Manager::SetActive(true, Game_UI_Chat_Manager::eActiveOrder::All);
    ASSERT_TRUE(chat->IsAllActive());

    ADVManager::Instance()->Load(ADV::ScriptInfo::FromScript("Quiet", "eCHARA_TALK\t0\tリリア\t静かに。\n"));
    Do("wait 静かに。");
    EXPECT_FALSE(hud->Object()->IsActive());
    EXPECT_FALSE(chat->IsAllActive());
    EXPECT_FLOAT_EQ(Sound_Manager::BGMVolume(), 0.7f * volume);
    EXPECT_FLOAT_EQ(Sound_OneShot::s_fEnvSeScale, 0.7f);

    Do("seconds 1\ntap 静かに。");
    Game().WaitUntil([] { return ADVManager::Instance()->IsEnd(); }, "the scenario's end");
    EXPECT_TRUE(hud->Object()->IsActive());
    EXPECT_TRUE(chat->IsAllActive());
    EXPECT_FLOAT_EQ(Sound_Manager::BGMVolume(), volume);
    EXPECT_FLOAT_EQ(Sound_OneShot::s_fEnvSeScale, 1);
}

TEST_F(ADVFieldRoad, OrdersDriveTheArrowsTheAvatarAndTheSpawnersNPCs) {
    EnterLakeside();
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    ASSERT_TRUE(player);
    ASSERT_TRUE(Game_UI_MA_Manager::GetInst() && Game_UI_MA_Manager::GetInst()->m_targetArrow);

    // Arrows are added and removed by their id; removing one id leaves the others.
    Play("eTARGETARROW\t7\t10\t0\t10\t3\neTARGETARROW\t8\t-10\t0\t10\neTARGETARROWOFF\t7\n");
    EXPECT_EQ(ArrowIds(), List<int>({8}));
    Play("eTARGETARROWOFF\t8\n");
    EXPECT_TRUE(ArrowIds().empty());

    // The avatar walks to the point, and the scenario waits for it to arrive.
    const Vec3 start = player->Object()->Position();
    const Vec3 goal = start + Vec3(2, 0, 0);
    Play(fmt::format("ePLAYER_MOVE\t{}\t{}\t{}\t0\t1\n", goal.x, goal.y, goal.z));
    EXPECT_FALSE(player->IsAutoMove());
    Vec3 way = player->Object()->Position() - goal;
    way.y = 0;
    EXPECT_LT(glm::length(way), 0.5f) << "the avatar stopped short of the point";

    // The walk goes on while the field forbids moving, as it does while the scenario plays.
    Game_Manager::GetInst()->SetMoveOKFlag(false);
    const Vec3 back = goal - Vec3(2, 0, 0);
    Play(fmt::format("ePLAYER_MOVE\t{}\t{}\t{}\t0\t1\n", back.x, back.y, back.z));
    Game_Manager::GetInst()->SetMoveOKFlag(true);
    way = player->Object()->Position() - back;
    way.y = 0;
    EXPECT_LT(glm::length(way), 0.5f) << "the paused field held the avatar";

    // The spawners' NPCs are hidden and shown together; a scenario NPC is not one of them.
    const Handle<SceneObject> villager = SceneObject::Create("Villager", Game_Manager::GetInst()->Object());
    const Handle<Game_Gimmick_NPCBase> spawned = villager->Add<Game_Gimmick_NPCBase>();
    FieldNPCManager::Regist(901, FieldNPCManager::eNPCKind::Spawner, spawned);
    const Handle<SceneObject> actor = SceneObject::Create("Actor", Game_Manager::GetInst()->Object());
    const Handle<Game_Gimmick_NPCBase> scripted = actor->Add<Game_Gimmick_NPCBase>();
    FieldNPCManager::Regist(902, FieldNPCManager::eNPCKind::ADV, scripted);
    Play("eSNPC_ACTIVE_ALL\t0\n");
    EXPECT_FALSE(villager->IsActive());
    EXPECT_TRUE(actor->IsActive());
    Play("eSNPC_ACTIVE_ALL\t1\n");
    EXPECT_TRUE(villager->IsActive());
    Destroy(villager);
    Destroy(actor);
}

TEST_F(ADVFieldRoad, EnemyOrdersStopTheRoomsEnemyAndHideIt) {
    EnterLakeside();
    Game().WaitUntil([] { return SyncData_MultiPlay::m_enemyLocalList.Count() > 0; }, "the lakeside's own jelly");
    const int64_t number = SyncData_MultiPlay::m_enemyLocalList.Keys()[0];
    const Ref<MultiPlay_EnemyData> jelly = SyncData_MultiPlay::m_enemyLocalList.Values()[0];
    Play(fmt::format("eENEMY_AI\t0\t{}\n", number));
    EXPECT_TRUE(jelly->IsAIStop);
    Play(fmt::format("eENEMY_AI\t1\t{}\n", number));
    EXPECT_FALSE(jelly->IsAIStop);
    // Another number leaves the jelly as it is.
    Play(fmt::format("eENEMY_AI\t0\t{}\n", number + 1000));
    EXPECT_FALSE(jelly->IsAIStop);

    // Hiding the jelly through its spot marks its record dead.
    ASSERT_FALSE(jelly->IsDead());
    Play(fmt::format("eENEMY_POP1\t0\t{}\n", number));
    EXPECT_TRUE(jelly->IsDead());
}

// An emoticon shows over the avatar and one of 0 takes it away; an effect takes the name it is given, stands where it
// is told or at its target, is stopped by its name, and is not made while skipping.
TEST_F(ADVFieldRoad, EmoticonsEffectsAndCameraTargetsFindTheirPlaces) {
    EnterLakeside();
    const Handle<ADVManager> player = ADVManager::Instance();
    const auto playTo = [&](const std::string& script, int order) {
        player->Load(ADV::ScriptInfo::FromScript("Marks", script));
        Game().WaitUntil([&] { return player->Progress() == order && !player->IsLoading(); }, "the order");
        Game().Step(2);
    };
    const Vec3 at = Near(1, 1);
    playTo(fmt::format("eEMOTICON_3D\t1\t0\t0\neEFFECT_POS\t40\t{}\tScenePuff\neWAIT\t3", At(at)), 2);
    EXPECT_EQ(EmotesOn(Game_UI_OverHeadIcon::eParent::ADV), 1) << "the avatar's";
    const Handle<SceneObject> puff = SceneObject::Find("ScenePuff");
    ASSERT_TRUE(puff);
    EXPECT_LT(glm::distance(puff->Position(), at), 0.01f);
    Game().WaitUntil([] { return ADVManager::Instance()->IsEnd(); }, "the scenario's end");

    // One at the avatar, a target of kind 0.
    playTo("eEFFECT_OBJ\t40\t0\t0\tAvatarPuff\neWAIT\t1", 1);
    const Handle<SceneObject> mark = SceneObject::Find("AvatarPuff");
    ASSERT_TRUE(mark);
    EXPECT_LT(glm::distance(mark->Position(), Game_Chara_MA_Player::GetInst()->Object()->Position()), 0.01f);
    Game().WaitUntil([] { return ADVManager::Instance()->IsEnd(); }, "the scenario's end");

    playTo("eEMOTICON_3D\t1\t0\t0\neEMOTICON_3D\t0\t0\t0\neEFFECT_STOP\tScenePuff\neWAIT\t3", 3);
    EXPECT_EQ(EmotesOn(Game_UI_OverHeadIcon::eParent::ADV), 0);
    EXPECT_TRUE(!puff || puff->Get<FX_ParticleKill>()) << "stopped by its name";
    Game().WaitUntil([] { return ADVManager::Instance()->IsEnd(); }, "the scenario's end");

    // The field's HUD, put away while a scenario plays, comes in on its order.
    playTo("eUI_ACTIVE\t1\neWAIT\t2", 1);
    EXPECT_TRUE(Game_UI_MA_Manager::GetInst()->Object()->IsActive());
    Game().WaitUntil([] { return ADVManager::Instance()->IsEnd(); }, "the scenario's end");

    player->Load(ADV::ScriptInfo::FromScript("Skipped", "eWAIT\t5\neEFFECT_POS\t40\t0\t0\t0\tSkippedPuff\neWAIT\t1"));
    Game().WaitUntil([&] { return player->Progress() == 0 && !player->IsLoading(); }, "the first wait");
    player->SetSkip(true);
    Game().WaitUntil([] { return ADVManager::Instance()->IsEnd(); }, "the scenario's end");
    EXPECT_FALSE(SceneObject::Find("SkippedPuff")) << "nothing is made while skipping";
}

TEST_F(ADVFieldRoad, AScenarioPlacesWalksAndRemovesItsOwnNPCAndEnemy) {
    EnterLakeside();
    const Handle<SceneObject> mapArea = Game_Field_Manager::GetInst()->GetFieldRootTransform(eAreaKind::MapArea);

    // Lisette in her own look, three steps east of the avatar, facing west; a jelly beside her, facing north.
    const Vec3 npcAt = Near(3, 0);
    const Vec3 jellyAt = Near(3, 2);
    ADVManager::Instance()->Load(ADV::ScriptInfo::FromScript(
        "Pop", fmt::format("eNPC_POP2\t1\t41\t3\t{}\t270\t1\neENEMY_POP2\t1\t42\t1\t{}\t0\n", At(npcAt), At(jellyAt))));
    Handle<Game_Gimmick_NPCBase> npc;
    Game().WaitUntil(
        [&] {
            npc = FieldNPCManager::GetNPC(41, FieldNPCManager::eNPCKind::ADV);
            return npc && npc->GetNPC() && npc->GetNPC()->IsLoaded();
        },
        "Lisette's model");
    // Her order holds the scene for half a second once her model is in.
    const int64_t loaded = Time::FrameCount();
    Game().WaitUntil([] { return ADVManager::Instance()->Progress() > 0; }, "the jelly's order", 3);
    EXPECT_NEAR(static_cast<float>(Time::FrameCount() - loaded) / 30, 0.5f, 0.1f);
    Game().WaitUntil([] { return ADVManager::Instance()->IsEnd(); }, "the scenario's end");
    EXPECT_EQ(npc->Object()->Parent(), mapArea);
    EXPECT_LT(glm::length(npc->Object()->Position() - npcAt), 0.01f);
    EXPECT_NEAR(npc->GetNPC()->Game_Chara_Base::GetRotationY(), 270, 0.5f);
    EXPECT_EQ(npc->GetKind(), EGimmickKind::eTALK);
    const Handle<Game_Enemy_ADV> jelly = FieldADVEnemyManager::GetEnemy(42);
    ASSERT_TRUE(jelly);
    EXPECT_TRUE(jelly->IsEnemyObjCreate()) << "the order waits for the model";
    Game().WaitUntil([&] { return jelly->GetFader() && jelly->GetFader()->IsDrawing(); }, "the jelly in sight", 3);
    EXPECT_EQ(jelly->Object()->Parent(), mapArea);
    EXPECT_LT(glm::length(jelly->Object()->Position() - jellyAt), 0.01f) << "where its order put it";
    EXPECT_EQ(GameUtil::GetADVTarget(static_cast<int>(ETargetObj::eENEMY), 42), jelly->Object());

    // Both walk, and the scene waits for them to arrive.
    const Vec3 npcTo = Near(5, 3);
    const Vec3 jellyTo = Near(-2, 2);
    Play(fmt::format("eNPC_MOVE\t41\t{}\t2\t1\t0\neENEMY_MOVE\t42\t{}\t3\t1\t0\n", At(npcTo), At(jellyTo)));
    EXPECT_LT(glm::length(npc->Object()->Position() - npcTo), 0.01f);
    EXPECT_LT(glm::length(jelly->Object()->Position() - jellyTo), 0.01f);

    // A motion order plays its motion on the enemy's model.
    using Action = Game_Enemy_Base::eAction;
    for (const Action motion : {Action::Walk, Action::StayField}) {
        Play(fmt::format("eENEMY_MOTION\t42\t{}\n", static_cast<int>(motion)));
        EXPECT_EQ(jelly->CurrentAnimeName(), Game_Enemy_Base::GetMotionName(motion)) << static_cast<int>(motion);
    }

    // Each turn takes the time its order gives, and the scene waits for it: the jelly to the avatar and then to the
    // east, the NPC to the east and then to the avatar.
    const Vec3 toAvatar = Game_Chara_MA_Player::GetInst()->Object()->Position() - npc->Object()->Position();
    const auto framesOf = [&](const std::string& order) {
        const int64_t before = Time::FrameCount();
        Play(order + "\n");
        return Time::FrameCount() - before;
    };
    // What playing an order takes besides its turn.
    const int64_t aside = framesOf("eNPC_ROTATE\t41\t45\t1\t0");
    for (const char* turn : {"eENEMY_ROTATE2\t42\t0\t0\t1\t0.5", "eENEMY_ROTATE\t42\t90\t1\t0.5",
                             "eNPC_ROTATE\t41\t90\t1\t0.5", "eNPC_ROTATE2\t41\t0\t0\t1\t0.5"})
        EXPECT_NEAR(framesOf(turn) - aside, 15, 2) << turn << ": half a second";
    EXPECT_NEAR(std::fmod(npc->GetNPC()->Game_Chara_Base::GetRotationY() + 360, 360),
                std::fmod(glm::degrees(std::atan2(toAvatar.x, toAvatar.z)) + 360, 360), 1);
    EXPECT_NEAR(std::fmod(jelly->Object()->Euler().y + 360, 360), 90, 1);

    // Emoticons over the NPC, the jelly and the avatar: those on the scene's own layer go with its windows, those on
    // the field's stay until an order takes them away.
    using Layer = Game_UI_OverHeadIcon::eParent;
    ADVManager::Instance()->Load(ADV::ScriptInfo::FromScript(
        "Emotes",
        "eEMOTICON_3D\t1\t0\t2\t41\neEMOTICON_3D\t2\t0\t3\t42\t1\neEMOTICON_3D\t3\t0\t0\t0\t1\n"
        "eWAIT\t1\n"));
    // One order a frame: the NPC's on the scene's layer, the jelly's and the avatar's on the field's.
    Game().WaitUntil([&] { return EmotesOn(Layer::ADV) == 1 && EmotesOn(Layer::MapArea) == 2; }, "the emoticons");
    Game().WaitUntil([] { return ADVManager::Instance()->IsEnd(); }, "the scenario's end");
    Game().StepSeconds(0.2f);
    EXPECT_EQ(EmotesOn(Layer::ADV), 0) << "the scene's own emoticons close with it";
    EXPECT_EQ(EmotesOn(Layer::MapArea), 2);
    Play("eEMOTICON_3D\t0\t0\t3\t42\t1\neEMOTICON_3D\t0\t0\t0\t0\t1\n");
    EXPECT_EQ(EmotesOn(Layer::MapArea), 0);

    // Hidden again: gone from the field and from the registries.
    Play("eNPC_POP2\t0\t41\neENEMY_POP2\t0\t42\n");
    Game().StepSeconds(0.1f);
    EXPECT_FALSE(npc);
    EXPECT_FALSE(jelly);
    EXPECT_FALSE(FieldNPCManager::GetNPC(41, FieldNPCManager::eNPCKind::ADV));
    EXPECT_FALSE(FieldADVEnemyManager::GetEnemy(42));
}

// The avatar turns as a scene's order says while the scene holds the field, as it does while the scene plays: to a yaw,
// and to face a speaker, where it went on looking the way it had walked while Galen thanked it.
TEST_F(ADVFieldRoad, TheAvatarTurnsAsTheScenesOrdersSayWhileTheFieldIsHeld) {
    EnterLakeside();
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    ASSERT_TRUE(player && player->GetModelRoot());
    const auto facing = [&] { return std::fmod(player->GetModelRoot()->Euler().y + 360, 360); };
    Game_Manager::GetInst()->SetMoveOKFlag(false);
    for (const float yaw : {270.f, 90.f, 180.f}) {
        Play(fmt::format("ePLAYER_ROTATE\t{}\t1\t0.2\n", yaw));
        Game().Step(2);
        EXPECT_NEAR(facing(), yaw, 1) << yaw;
    }
    // Towards a scene's NPC a few steps east.
    const Vec3 east = Near(3, 0);
    Play(fmt::format("eNPC_POP2\t1\t41\t3\t{}\t270\t1\nePLAYER_ROTATE2\t2\t41\t1\t0.2\n", At(east)));
    Game().Step(2);
    EXPECT_NEAR(facing(), 90, 5);
    Play("eNPC_POP2\t0\t41\n");
    Game_Manager::GetInst()->SetMoveOKFlag(true);
}

// A number that names no enemy of the scene names the room's enemy of the field the player stands on.
TEST_F(ADVFieldRoad, AnEmoticonForAnEnemyTheSceneLacksStandsOverTheRoomsEnemyOfThatNumber) {
    EnterLakeside();
    const Ref<MultiPlay_EnemyData> jelly = SharedEnemy("the lakeside's jelly");
    ASSERT_FALSE(FieldADVEnemyManager::GetEnemy(jelly->NO()));
    using Layer = Game_UI_OverHeadIcon::eParent;
    Play(fmt::format("eEMOTICON_3D\t2\t0\t3\t{}\t1\n", jelly->NO()));
    EXPECT_EQ(EmotesOn(Layer::MapArea), 1);
    Play(fmt::format("eEMOTICON_3D\t0\t0\t3\t{}\t1\n", jelly->NO()));
    EXPECT_EQ(EmotesOn(Layer::MapArea), 0);
}

// A place's picture fades in and out over its tween, and a tap ends the fade at once.
TEST_F(ADVFieldRoad, APlacesPictureFadesInAndOutAndATapEndsTheFade) {
    EnterLakeside();
    const Handle<ADVManager> player = ADVManager::Instance();
    const Handle<SceneObject> background = player->UI()->m_sBG->Object();
    for (const bool tap : {false, true}) {
        SCOPED_TRACE(tap);
        player->Load(ADV::ScriptInfo::FromScript("Place", "eBG\t1\t星見の塔\t学院の東のはずれ\neBG_CLOSE\neWAIT\t0.1"));
        Game().WaitUntil([&] { return background->IsActive(); }, "the picture");
        for (const char* order : {"in", "out"}) {
            const int playing = player->Progress();
            const int64_t start = Time::FrameCount();
            if (tap) ASSERT_TRUE(UiDriver::TryTap("0,0")) << order;
            Game().WaitUntil([&] { return player->Progress() != playing; }, "the order's end", 3);
            const int64_t frames = Time::FrameCount() - start;
            if (tap) {
                EXPECT_LE(frames, 4) << order << ": ended as the finger lifts";
            } else {
                EXPECT_GE(frames, 8) << order << ": the fade takes 0.3 s";
                EXPECT_LE(frames, 12) << order;
            }
        }
        Game().WaitUntil([&] { return player->IsEnd(); }, "the scenario's end");
        EXPECT_FALSE(background->IsActive()) << "gone once closed";
    }
}

// An area's title stands over the scene until its time is up, and goes with its order.
TEST_F(ADVFieldRoad, AnAreasTitleStandsOverTheSceneAndGoesWithItsOrder) {
    EnterLakeside();
    const Handle<ADVManager> player = ADVManager::Instance();
    player->Load(ADV::ScriptInfo::FromScript("Title", "eFIELD_PICTURE\t3\n"));
    const auto banner = [&] { return player->UI()->Object()->FindDescendant("Banner"); };
    Game().WaitUntil([&] { return banner() && banner()->IsActiveInHierarchy(); }, "the forest's title", 5);
    Game().WaitUntil([&] { return player->IsEnd(); }, "the scenario's end", 10);
    EXPECT_FALSE(banner()) << "gone with its order";
}

TEST_F(ADVFieldRoad, AnNPCsMotionPlaysForItsRoundsAndTheOrderWaitsForItsEnd) {
    EnterLakeside();
    Play(fmt::format("eNPC_POP2\t1\t41\t3\t{}\t270\t1\n", At(Near(3, 0))));
    const Handle<Game_Gimmick_NPCBase> npc = FieldNPCManager::GetNPC(41, FieldNPCManager::eNPCKind::ADV);
    ASSERT_TRUE(npc && npc->GetNPC() && npc->GetNPC()->GetAnimator());
    const Handle<Game_Chara_MA_NPC> model = npc->GetNPC();
    const Handle<Animator> animator = model->GetAnimator();
    const auto playing = [&](const char* state) { return animator->GetCurrentStateInfo().IsName(state); };

    // A wave of two rounds of a second: the order holds the scene until it is over, then the NPC stands again.
    const int64_t start = Time::FrameCount();
    ADVManager::Instance()->Load(ADV::ScriptInfo::FromScript("Wave", "eNPC_MOTION\t41\t7\t2\t1\n"));
    Game().WaitUntil([&] { return playing("Adventure_Wave"); }, "the wave", 2);
    EXPECT_TRUE(model->IsAdventureAnim());
    Game().WaitUntil([] { return ADVManager::Instance()->IsEnd(); }, "the scenario's end", 6);
    EXPECT_GE(Time::FrameCount() - start, 2 * 30) << "both rounds were waited for";
    EXPECT_FALSE(model->IsAdventureAnim());
    Game().WaitUntil([&] { return playing("Idle"); }, "standing again", 1);

    // Without a count the motion goes on past its order until another ends it.
    Play("eNPC_MOTION\t41\t4\t0\t1\n");
    Game().StepSeconds(2.5f);
    EXPECT_TRUE(playing("Adventure_Nod"));
    Play("eNPC_MOTION\t41\t0\n");
    Game().WaitUntil([&] { return playing("Idle"); }, "the nod's end", 1);

    // A kind that the sample bodies have no motion of their own for still ends after its round.
    Play("eNPC_MOTION\t41\t9\t1\t1\n");
    EXPECT_FALSE(model->IsAdventureAnim());
}

TEST_F(ADVFieldRoad, AnEnemyIdWithoutAModelHoldsTheSceneOnlyForAWhile) {
    EnterLakeside();
    Play(fmt::format("eENEMY_POP2\t1\t43\t999\t{}\n", At(Near(2, 0))));
    EXPECT_TRUE(FieldADVEnemyManager::GetEnemy(43)) << "the enemy stands, without a body";
}

}  // namespace
