// The field's NPCs and background figures: the yaw and the speed an NPC holds, the way it faces on its agent's path,
// its frame while a scenario holds the field still, and a figure's wander rule.
#include <cmath>

#include "engine/base/random.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "game/field/player/game_chara_ma_mob.h"
#include "game/field/player/game_chara_ma_npc.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/population/local_npc_spawner.h"
#include "game/hud/game_ui_common.h"
#include "game/hud/game_ui_over_head_icon.h"
#include "game/scripts/adv_manager.h"
#include "game/scripts/scenario/adv_script_info.h"
#include "game/scripts/scenario/adv_ui.h"
#include "support/game_ui_fixture.h"

namespace {

// Without the field's controller every field object counts as paused, as it does while a scenario plays.
class FieldNPC : public GameUiTest {
protected:
    Handle<Game_Chara_MA_NPC> MakeNPC(Vec3 at = Vec3(0)) {
        const Handle<Game_Chara_MA_NPC> npc = Spawn("{name: Npc, Game_Chara_MA_NPC: {}}")->Get<Game_Chara_MA_NPC>();
        npc->Object()->SetPosition(at);
        return npc;
    }
    // A scenario that only waits, so long that the test ends it.
    static void HoldTheField(float seconds) {
        ADVManager::Instance()->Load(ADV::ScriptInfo::FromScript("Hold", "eWAIT\t" + std::to_string(seconds) + "\n"));
    }
    static float ModelYaw(const Handle<Game_Chara_MA_NPC>& npc) {
        return std::fmod(npc->GetModelRoot()->LocalEuler().y + 360, 360);
    }
};

TEST_F(FieldNPC, APausedNPCTakesItsYawAndKeepsItsSpeedOnlyWhileAScenarioRuns) {
    const Handle<Game_Chara_MA_NPC> npc = MakeNPC();
    npc->SetRotation(90);
    npc->ForceAddPos(0.2f);
    Step(5);
    EXPECT_EQ(npc->Game_Chara_Base::GetRotationY(), 0) << "no scenario: the paused NPC does nothing";
    EXPECT_NEAR(ModelYaw(npc), 0, 0.01f);

    HoldTheField(1);
    Step();
    EXPECT_EQ(npc->Game_Chara_Base::GetRotationY(), 90) << "the held yaw is taken in the next frame";
    EXPECT_NEAR(ModelYaw(npc), 90, 0.01f);
    Step(10);
    EXPECT_FLOAT_EQ(npc->GetSpeed(), 0.2f) << "the speed is held from frame to frame";
    npc->ForceAddPos(0);
    Step();
    EXPECT_FLOAT_EQ(npc->GetSpeed(), 0);

    ASSERT_TRUE(StepUntil([] { return ADVManager::Instance()->IsEnd(); }, 90));
    npc->SetRotation(180);
    Step(5);
    EXPECT_EQ(npc->Game_Chara_Base::GetRotationY(), 90) << "after the scenario the NPC holds still again";
}

TEST_F(FieldNPC, AnNPCOnItsAgentsPathFacesWhereItWalksUnlessToldOtherwise) {
    const Handle<SceneObject> floor = Spawn(R"(
name: Floor
NavMeshSurface: {}
children:
  - {name: Ground, layer: 20, at: [0, -0.5, 0], BoxCollider: {size: [40, 1, 40]}}
)");
    ASSERT_TRUE(floor->Get<NavMeshSurface>()->BuildNavMesh());
    const Handle<Game_Chara_MA_NPC> npc = MakeNPC();
    npc->SetAgent(true);
    const Handle<NavMeshAgent> agent = npc->GetAgent();
    ASSERT_TRUE(agent);
    EXPECT_EQ(agent->avoidancePriority, Game_Chara_MA_NPC::kNPCAvoidance) << "below the avatar's";
    HoldTheField(30);

    // North-east, then back west once the agent has slowed and turned.
    ASSERT_TRUE(agent->SetDestination(Vec3(8, 0, 8)));
    Step(15);
    EXPECT_GT(npc->Object()->Position().x, 0.5f) << "the agent walks it";
    EXPECT_NEAR(npc->Game_Chara_Base::GetRotationY(), 45, 1);
    EXPECT_NEAR(ModelYaw(npc), 45, 1);
    ASSERT_TRUE(agent->SetDestination(npc->Object()->Position() + Vec3(-8, 0, 0)));
    Step(40);
    const Vec3 before = npc->Object()->Position();
    Step();
    const Vec3 way = npc->Object()->Position() - before;
    ASSERT_LT(way.x, 0);
    const float walked = std::fmod(glm::degrees(std::atan2(way.x, way.z)) + 360, 360);
    const float westward = std::fmod(npc->Game_Chara_Base::GetRotationY() + 360, 360);
    EXPECT_NEAR(westward, walked, 2);

    // Told not to face its path, it keeps its yaw; a held yaw is still taken.
    npc->SetEnableAgentRotation(false);
    ASSERT_TRUE(agent->SetDestination(npc->Object()->Position() + Vec3(0, 0, 6)));
    Step(15);
    EXPECT_EQ(std::fmod(npc->Game_Chara_Base::GetRotationY() + 360, 360), westward);
    npc->SetRotation(120);
    Step();
    EXPECT_EQ(npc->Game_Chara_Base::GetRotationY(), 120);
}

// A character running at half its speed or more kicks up dust, a cloud at each step and two clouds taking turns, the
// next step only once 0.2 s of frames have been waited out after the last; slower, it walks without.
TEST_F(FieldNPC, OnlyARunningCharacterKicksUpDustAndOnlyEveryFifthOfASecond) {
    const Handle<SceneObject> street = SceneObject::Create("Street");
    const Handle<Game_Chara_MA_NPC> npc = MakeNPC();
    npc->Object()->SetParent(street);
    HoldTheField(10);
    // The character moves a unit a frame, so that a cloud's place tells the frame of its step.
    const auto run = [&](float speed) {
        npc->ForceAddPos(speed);
        for (int frame = 0; frame < 30; ++frame) {
            npc->Object()->SetPosition({static_cast<float>(frame), 0, 0});
            Step();
        }
        auto clouds = List<float>::Empty();
        for (const Handle<SceneObject>& child : street->Children())
            if (child != npc->Object() && child->IsActive()) clouds.Add(child->Position().x);
        return clouds;
    };
    EXPECT_TRUE(run(0.49f).empty()) << "a walk";
    const List<float> clouds = run(0.5f);
    ASSERT_EQ(clouds.Count(), 2) << "a run";
    const float frames = std::abs(clouds[0] - clouds[1]);
    EXPECT_GE(frames, 7);
    EXPECT_LE(frames, 8);
}

TEST_F(FieldNPC, ASecondTimedEmoteEndsTheFirstAndHidesAfterItsOwnTime) {
    const Handle<Game_Chara_MA_NPC> npc = MakeNPC();
    const Handle<Game_UI_OverHeadIcon> marks = Game_UI_Common::OverHead();
    ASSERT_TRUE(marks);
    const int before = marks->Count();
    npc->SetOverHeadEmote(ADV::EEmoticon::eGRAD, 1);
    Step();
    EXPECT_EQ(marks->Count(), before + 1);
    Step(15);
    npc->SetOverHeadEmote(ADV::EEmoticon::eQUESTION, 1);
    Step(20);
    EXPECT_EQ(marks->Count(), before + 1) << "past the first one's second, the second still shows";
    Step(12);
    EXPECT_EQ(marks->Count(), before);
}

// A scene's own NPC stands where the component stands and faces its way, in the look of its id.
TEST_F(FieldNPC, ALocalSpawnerPlacesItsNPCBesideItselfAndNoneForNoId) {
    const Handle<SceneObject> place = Spawn(R"(
name: Square
children:
  - {name: Keeper, at: [3, 0, 4], rotate: [0, 135, 0], LocalNPCSpawner: {m_iNPCID: 4}}
  - {name: Nobody, at: [-3, 0, 4], LocalNPCSpawner: {m_iNPCID: 0}}
)");
    Step();
    const List<Handle<Game_Chara_MA_NPC>> made = place->GetAllInChildren<Game_Chara_MA_NPC>();
    ASSERT_EQ(made.Count(), 1);
    const Handle<Game_Chara_MA_NPC> npc = made[0];
    EXPECT_EQ(npc->Object()->Parent(), place);
    EXPECT_LT(glm::length(npc->Object()->Position() - Vec3(3, 0, 4)), 1e-4f);
    EXPECT_NEAR(npc->Game_Chara_Base::GetRotationY(), 135, 0.01f);
    EXPECT_NEAR(ModelYaw(npc), 135, 0.01f);
    EXPECT_EQ(npc->GetMakeCharaData()->charaId, 4);
}

class FieldMob : public GameTest {};

// The frame never runs this rule; here it is run by hand, one call a frame.
TEST_F(FieldMob, TheWanderRuleDrawsWaitsSpeedsAndTurnsWithinItsSettings) {
    Random::Seed(11);
    const Handle<SceneObject> object = SceneObject::Create("Figure");
    const Handle<Game_Chara_MA_Mob> mob = object->Add<Game_Chara_MA_Mob>();
    constexpr float kFrame = 1.0f / 30;
    float lastChange = 0;
    float shortest = 100;
    float lastSpeed = -1;
    float lastYaw = mob->Game_Chara_Base::GetRotationY();
    int stands = 0;
    int walks = 0;
    for (int frame = 0; frame < 30 * 120; ++frame) {
        Step();
        mob->CheckMove();
        const float speed = mob->GetSpeed();
        const float yaw = mob->Game_Chara_Base::GetRotationY();
        const float now = static_cast<float>(frame) * kFrame;
        if (speed != lastSpeed) {
            if (lastSpeed >= 0) shortest = std::min(shortest, now - lastChange);
            lastChange = now;
            lastSpeed = speed;
            (speed == 0 ? stands : walks) += 1;
        }
        if (speed == 0) {
            EXPECT_EQ(yaw, lastYaw) << "a standing figure does not turn";
        } else {
            EXPECT_GE(speed, mob->m_addPosZ_Min);
            EXPECT_LE(speed, mob->m_addPosZ_Max);
            EXPECT_LE(std::abs(yaw - lastYaw), mob->m_addRotY_Max * kFrame + 1e-3f);
        }
        lastYaw = yaw;
    }
    EXPECT_GT(stands, 1);
    EXPECT_GT(walks, 5);
    EXPECT_GE(shortest, mob->m_waitSec_Min - kFrame) << "a new draw comes only after its wait";
}

}  // namespace

namespace {

// The player's camera sees farther ahead than to the side: a figure is culled beyond 6 to either side or 10 ahead or
// behind, and never while there is no player.
TEST_F(FieldMob, AFigureIsCulledSoonerToTheSideThanAhead) {
    const Handle<Game_Mover_Base> figure = SceneObject::Create("Figure")->Add<Game_Chara_MA_Mob>();
    EXPECT_FALSE(figure->IsCulling());
    EXPECT_EQ(figure->GetDistance_Player(), Vec3(64));

    const Handle<SceneObject> player = SceneObject::Create("Avatar");
    player->Add<Game_Chara_MA_Player>();
    player->SetPosition({1, 0, 2});
    const struct {
        Vec3 offset;
        bool culled;
    } cases[] = {{{6.5f, 0, 0}, true},   {{-6.5f, 0, 0}, true}, {{5.5f, 0, 0}, false}, {{0, 0, 9.5f}, false},
                 {{0, 0, -9.5f}, false}, {{0, 0, 10.5f}, true}, {{0, 30, 0}, false}};
    for (const auto& c : cases) {
        figure->Object()->SetPosition(player->Position() + c.offset);
        EXPECT_EQ(figure->IsCulling(), c.culled) << c.offset.x << " " << c.offset.y << " " << c.offset.z;
    }
}

}  // namespace
