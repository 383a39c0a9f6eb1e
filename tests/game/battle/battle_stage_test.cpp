#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <glm/geometric.hpp>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "battle_fixture.h"
#include "engine/base/log.h"
#include "engine/base/message_pack.h"
#include "engine/render/camera.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"
#include "game/assets/asset_bundle_manager.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_enemy.h"
#include "game/assets/master/master_skill.h"
#include "game/audiofx/bundle_fixture.h"
#include "game/battle/engine/game_battle_area_multi_play.h"
#include "game/battle/engine/records/multi_play_battle_chara_data.h"
#include "game/battle/presentation/battle_chara_data.h"
#include "game/battle/presentation/battle_result_manager.h"
#include "game/battle/presentation/game_ba_camera_manager.h"
#include "game/battle/presentation/game_ui_ba_manager.h"
#include "game/battle/presentation/hud/battle_hud.h"
#include "game/battle/presentation/hud/battle_skill_chain_gauge_manager.h"
#include "game/battle/presentation/hud/battle_turn_icon_manager.h"
#include "game/battle/presentation/hud/game_ui_life_gauge.h"
#include "game/battle/presentation/hud/game_ui_strategy_manager.h"
#include "game/field/population/enemy_kinds.h"
#include "game/messages/battle/battle_finish.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_member_data.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/net/schema/make_chara_data.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/dialog_common.h"
#include "game/ui/information_manager.h"
#include "support/boxes.h"
#include "support/proxied_sandbox.h"
#include "support/records.h"

namespace {

using Step = Game_BattleArea_Base::eMainStep;

// The local player's stage over a battle that it owns, with its combatants' models standing.
class BattleStage : public BattleTest, protected ProxiedSandbox {
protected:
    BattleStage() {
        AddPlayer(1, 2);
        StartBattle({1, 2});
        SyncData_MultiPlay::m_playerID = 1;
        if (stage) DestroyImmediate(stage->Object());
        stage = SceneObject::Create("BattleArea")->Add<Game_BattleArea_MultiPlay>();
        stage->Battle_Initialize();
        stage->SetCharacterObj();
        for (const auto& [id, member] : m_battle->MemberList) {
            member->BattleObject = SceneObject::Create("Body");
            member->IsInit = true;
        }
    }

    void Play(std::string script) { stage->StartRoutine(stage->PlayBattleLog(std::move(script))); }

    // The sandbox knows no battle of a player that has not signed in, so its answer is given here.
    void AnswerReport(const char* action, const ResponseDataCommon& reply) {
        m_proxy.Spoil(action, FaultProxy::Answer(MessagePack::Encode(reply)));
    }

    Handle<Game_BattleArea_MultiPlay> stage;
};

TEST_F(BattleStage, AScriptPlaysToItsFirstEmptyLineAndPassesOverUnknownLines) {
    Play("@NoSuchLine 1 2\n@CinemaInit   6\n@CinemaSetRegister\t@TargetCount, 3\n\n@Result\n");
    EXPECT_FALSE(stage->IsBattleLog()) << "nothing waited, so the script is played in one frame";
    StepSeconds(1);
    EXPECT_EQ(stage->m_mainStep, Step::First_Init) << "the line after the empty one is not played";
    Play("@NoSuchLine 1 2\n@Result\n");
    StepSeconds(1);
    EXPECT_GE(stage->m_mainStep, Step::Result_Init) << "the line after an unknown one is played";
}

TEST_F(BattleStage, ACinemaThatIsMissingEndsAndTheWaitGoesOn) {
    Play("@CinemaInit\n@CinemaPlay\t\t\tNoSuchCinema\n@CinemaWait\n@Result\n");
    Step(2);
    EXPECT_EQ(stage->m_cinemaCount, 0);
    StepSeconds(1);
    EXPECT_FALSE(stage->IsBattleLog());
    EXPECT_GE(stage->m_mainStep, Step::Result_Init) << "the result follows, and the stage goes on from it";
}

// A player whose battle is gone by the time its stage comes up, as when the room ended it during the load, gets a
// stage that stands empty rather than one that faults.
TEST_F(BattleStage, AStageWhoseBattleIsGoneComesUpWithoutFaulting) {
    AddPlayer(2, 1);  // in the room, in no battle
    SyncData_MultiPlay::m_playerID = 2;
    const Handle<Game_BattleArea_MultiPlay> late = SceneObject::Create("LateArea")->Add<Game_BattleArea_MultiPlay>();
    EXPECT_NO_THROW(late->Battle_Initialize());
    EXPECT_NO_THROW(StepSeconds(1));
}

TEST_F(BattleStage, AWonBattleWaitsOnItsResultScreenAndLeavesThroughItsButton) {
    const Handle<Game_UI_BA_Manager> hud = Resources::Instantiate<Game_UI_BA_Manager>(Game_UI_BA_Manager::kTemplate);
    stage->Battle_Initialize();
    const auto finish = MakeRef<BattleFinish>();
    finish->AET = 40;
    stage->m_resultInfo = finish;
    Play("@Result\n");
    for (int frame = 0; frame < 200 && stage->m_mainStep != Step::Result_Wait; ++frame) Step();
    ASSERT_EQ(stage->m_mainStep, Step::Result_Wait);
    ASSERT_TRUE(hud->m_resultManager->Info()->Object()->IsActive()) << "the result is on screen";
    StepSeconds(3);
    EXPECT_EQ(stage->m_mainStep, Step::Result_Wait) << "the stage waits for the player";
    hud->m_resultManager->OnEndButton();
    StepSeconds(1);
    EXPECT_GE(stage->m_mainStep, Step::Last_Init);
}

// A party that ran into its enemy from behind is told so as the battle opens; the notice waits its turn in the queue.
TEST_F(BattleStage, APartyThatStruckFirstIsToldSoAsTheBattleOpens) {
    m_battle->SetIsStrike(true);
    m_battle->SetLoaded(1, true);
    stage->m_mainStep = Step::First_Init;
    for (int frame = 0; frame < 600 && stage->m_mainStep == Step::First_Init; ++frame) Step();
    ASSERT_NE(stage->m_mainStep, Step::First_Init);
    StepSeconds(1);
    bool told = false;
    for (const Handle<Label>& label : SceneObject::FindAll<Label>()) told = told || label->text == "先制攻撃！";
    EXPECT_TRUE(told);
}

TEST_F(BattleStage, OneLargeEnemyPutsEveryCombatantOnTheLargeTables) {
    const MultiPlay_BattleData::Member second = m_battle->GetMemberData(1, m_battle->Index(), 1);
    ASSERT_TRUE(second);
    EXPECT_EQ(stage->GetBattlePosition(second), Vec3(1.5f, 0, 1.5f));
    EXPECT_EQ(stage->GetBattlePosition(Member(0, 1, 1)), Game_BattleArea_Base::m_charaPos_Player[1]);
    MasterData::Enemy->Find(Enemy(1)->DF())->eSize = eEnemySize::Large;
    EXPECT_EQ(stage->GetBattlePosition(Member(0, 1, 1)), Game_BattleArea_Base::m_charaPos_Player_Large[1]);
    EXPECT_EQ(stage->GetBattlePosition(m_battle->GetMemberData(1, m_battle->Index(), 0)),
              Game_BattleArea_Base::m_charaPos_Enemy_Large[0]);
    EXPECT_EQ(stage->PositionListPlayer().Count(), 8);
}

// Beside a large enemy, which stands on the first enemy slot, the other enemies stand clear of its body, not inside it,
// and in the picture wherever the battle camera swings.
TEST_F(BattleStage, TheOthersStandClearOfALargeEnemyAndInThePicture) {
    const Handle<Game_BA_CameraManager> rig =
        Resources::Instantiate<Game_BA_CameraManager>("Game/Field/BattleArea/BA_CameraRig");
    ASSERT_TRUE(rig);
    // The bodies' reach from their feet, as the sample models' hit radii are: the largest jelly's and a small enemy's.
    constexpr float largest = 1.5f, smallest = 0.5f;
    const Vec3 large = Game_BattleArea_Base::FormationPosition(true, 0, true);
    for (int slot = 1; slot < Game_BattleArea_Base::kEnemySlots; ++slot) {
        const Vec3 at = Game_BattleArea_Base::FormationPosition(true, slot, true);
        EXPECT_GE(glm::distance(at, large), largest + smallest) << "slot " << slot;
        for (int other = 1; other < slot; ++other)
            EXPECT_GE(glm::distance(at, Game_BattleArea_Base::FormationPosition(true, other, true)), 2 * smallest)
                << "slots " << other << " and " << slot;
    }
    MasterData::Enemy->Find(Enemy(1)->DF())->eSize = eEnemySize::Large;
    rig->Initialize();
    rig->SetCameraMode(Game_BA_CameraManager::eCameraMode::Normal);
    const Handle<Camera> lens = rig->GetEnableCamera();
    ASSERT_TRUE(lens);
    // Their feet stand above the skill panels at the screen's foot and left of the zone's panel at its right, on the
    // window the game is laid out for.
    constexpr float kSkillPanelsTop = 0.24f, kZonePanelLeft = 0.8f;
    for (int frame = 0; frame < 30 * 24; ++frame) {
        rig->repositionNow = true;
        rig->CameraUpdate(1.2f);
        Step();
        if (frame % 10 != 0) continue;
        for (int slot = 1; slot < Game_BattleArea_Base::kEnemySlots; ++slot) {
            const Vec3 seen = lens->WorldToViewport(Game_BattleArea_Base::FormationPosition(true, slot, true));
            ASSERT_TRUE(seen.x > 0.05f && seen.x < kZonePanelLeft && seen.y > kSkillPanelsTop && seen.y < 0.95f)
                << "slot " << slot << " at " << seen.x << "," << seen.y << ", the camera at " << rig->Yaw();
        }
    }
}

// Each party member faces the enemies from where it stands, on the normal and the large tables alike; the enemies
// face back the way the party stands.
TEST_F(BattleStage, ThePartyFacesTheEnemiesFromWhereItStands) {
    AddPlayer(2, 2);
    StartBattle({1, 2});
    stage->Battle_Initialize();
    stage->SetCharacterObj();
    for (const bool large : {false, true}) {
        SCOPED_TRACE(large ? "large" : "normal");
        MasterData::Enemy->Find(Enemy(1)->DF())->eSize = large ? eEnemySize::Large : eEnemySize::Small;
        stage->CinemaFinish();
        const Vec3 enemies =
            (large ? Game_BattleArea_Base::m_charaPos_Enemy_Large : Game_BattleArea_Base::m_charaPos_Enemy)[0];
        for (const int player : {1, 2})
            for (const int index : {0, 1}) {
                const MultiPlay_BattleData::Member member = Member(0, player, index);
                ASSERT_TRUE(member && member->BattleObject);
                const Vec3 looks = member->BattleObject->Rotation() * Math::kForward;
                const Vec3 towards = glm::normalize(enemies - member->BattleObject->Position());
                EXPECT_GT(glm::dot(Vec2(looks.x, looks.z), Vec2(towards.x, towards.z)), std::cos(glm::radians(1.0f)))
                    << "player " << player << " member " << index << " at " << member->BattleObject->Position().x << ","
                    << member->BattleObject->Position().z;
            }
        const MultiPlay_BattleData::Member enemy = m_battle->GetMemberData(1, m_battle->Index(), 0);
        ASSERT_TRUE(enemy && enemy->BattleObject);
        const Vec3 back = enemy->BattleObject->Rotation() * Math::kForward;
        EXPECT_LT(back.z, -0.99f) << "the enemy faces the party";
    }
}

// However the battle camera swings, no two members of a party of four stand in one spot on the screen, whichever of
// them fight from afar: on the normal tables, and on the large ones with a large enemy's wider swing.
TEST_F(BattleStage, NoTwoOfAPartyOfFourStandInOneSpotWhereverTheCameraSwings) {
    AddPlayer(2, 2);
    StartBattle({1, 2});
    stage->Battle_Initialize();
    stage->SetCharacterObj();
    const Handle<Game_BA_CameraManager> rig =
        Resources::Instantiate<Game_BA_CameraManager>("Game/Field/BattleArea/BA_CameraRig");
    ASSERT_TRUE(rig);
    List<MultiPlay_BattleData::Member> party = List<MultiPlay_BattleData::Member>::Empty();
    for (const int player : {1, 2})
        for (const int index : {0, 1}) party.Add(Member(0, player, index));
    // A standing member's body, as the sample models are about as wide and tall.
    constexpr float kHalfWidth = 0.35f, kHeight = 1.7f;
    // Of the smaller of two bodies on the screen, no more than this may be behind the other.
    constexpr float kMostCovered = 0.1f;
    const auto onScreen = [](const Camera& lens, Vec3 feet) {
        Vec2 min(std::numeric_limits<float>::max()), max(std::numeric_limits<float>::lowest());
        for (const float x : {-kHalfWidth, kHalfWidth})
            for (const float z : {-kHalfWidth, kHalfWidth})
                for (const float y : {0.0f, kHeight}) {
                    const Vec2 seen(lens.WorldToViewport(feet + Vec3(x, y, z)));
                    min = glm::min(min, seen);
                    max = glm::max(max, seen);
                }
        return Box{min, max};
    };
    const auto covered = [](const Box& a, const Box& b) {
        const Vec2 overlap = glm::max(Vec2(0), glm::min(a.max, b.max) - glm::max(a.min, b.min));
        const Vec2 sa = a.max - a.min, sb = b.max - b.min;
        return overlap.x * overlap.y / std::min(sa.x * sa.y, sb.x * sb.y);
    };
    for (const bool large : {false, true}) {
        SCOPED_TRACE(large ? "large" : "normal");
        MasterData::Enemy->Find(Enemy(1)->DF())->eSize = large ? eEnemySize::Large : eEnemySize::Small;
        rig->Initialize();
        rig->SetCameraMode(Game_BA_CameraManager::eCameraMode::Normal);
        const Handle<Camera> lens = rig->GetEnableCamera();
        ASSERT_TRUE(lens);
        float lowest = 360, highest = 0, worst = 0;
        // Long enough for the camera to swing from one end of its arc to the other and back.
        for (int frame = 0; frame < 30 * 24; ++frame) {
            rig->repositionNow = true;
            rig->CameraUpdate(1.2f);
            Step();
            lowest = std::min(lowest, rig->Yaw());
            highest = std::max(highest, rig->Yaw());
            if (frame % 10 != 0) continue;
            for (int ranged = 0; ranged < 16; ++ranged) {
                List<Box> bodies = List<Box>::Empty();
                for (int i = 0; i < party.Count(); ++i) {
                    party[i]->CharaMemberData()->SetWeaponKind(
                        static_cast<int>(ranged & (1 << i) ? EWeaponKind::eBOW : EWeaponKind::eSWORD));
                    bodies.Add(onScreen(*lens, stage->GetBattlePosition(party[i])));
                }
                for (int i = 0; i < bodies.Count(); ++i)
                    for (int j = i + 1; j < bodies.Count(); ++j) {
                        const float share = covered(bodies[i], bodies[j]);
                        worst = std::max(worst, share);
                        ASSERT_LE(share, kMostCovered) << "members " << i << " and " << j << ", from afar " << ranged
                                                       << ", the camera at " << rig->Yaw();
                    }
            }
        }
        const CameraSize& size = rig->m_sizeList[large ? 2 : 0];
        EXPECT_LE(lowest, size.swingLow + 1) << "the camera swung over its whole arc";
        EXPECT_GE(highest, size.swingHigh - 1);
        std::printf("%s: at most %.2f of a member behind another, the camera from %.1f to %.1f\n",
                    large ? "large" : "normal", worst, lowest, highest);
    }
}

TEST_F(BattleStage, TheLocalPlayersEscapeRunsOnceForAllItsMembers) {
    AnswerReport("battle/Escape", ResponseDataCommon{.ERR = 0});
    const int first = Member(0, 1, 0)->UniqueID();
    const int second = Member(0, 1, 1)->UniqueID();
    Play("@EscapeGuest  " + std::to_string(first) + "\n@EscapeGuest  " + std::to_string(second) + "\n");
    for (int frame = 0; frame < 600 && stage->IsBattleLog(); ++frame) Step();
    EXPECT_GE(stage->m_mainStep, Step::Last_Init);
    EXPECT_FALSE(m_battle->GetMemberDataFromUniqueID(first));
    EXPECT_FALSE(m_battle->GetMemberDataFromUniqueID(second));
    EXPECT_EQ(SyncData_MultiPlay::m_charaList.At(1)->InvisibleTime, 2.0f);
    EXPECT_EQ(m_proxy.Exchanges("battle/Escape").size(), 1u);
}

// A guest whose members are still on their way in when the battle ends, by its victory turn or before its stage took a
// turn, never fought it: it gives its place back with an escape, shows no result, and is told that the battle is over.
// A guest whose members came in reports the victory.
TEST_F(BattleStage, AGuestWhoseMembersHaveNotComeInGivesItsPlaceBackWhenTheBattleEnds) {
    struct Case {
        bool burst;
        bool turnPlayed;
    };
    for (const auto [burst, turnPlayed] : {Case{false, true}, Case{true, true}, Case{true, false}}) {
        SCOPED_TRACE(testing::Message() << "bursting " << burst << ", turn played " << turnPlayed);
        AddPlayer(2, 1);
        SyncData_MultiPlay::m_playerID = 2;
        const auto chara = MakeRef<MultiPlay_BattleCharaData>(2);
        chara->SetIsBurst(burst);
        m_battle->CharaList[2] = chara;
        const auto joining = MakeRef<MultiPlay_BattleMemberData>(0, 2, 0);
        joining->SetIsBurst(burst);
        m_battle->AddMember(joining);
        const auto played = [&](const char* action) { return m_proxy.Exchanges(action).size(); };
        const std::size_t escapes = played("battle/Escape"), finishes = played("battle/Finish");
        AnswerReport("battle/Escape", ResponseDataCommon{.ERR = 0});
        BattleFinishResponse won;
        won.ERR = 0;
        won.API = MakeRef<BattleFinish>();
        AnswerReport("battle/Finish", won);
        // A stage of its own for each, since the one that gave back closes.
        stage = SceneObject::Create("BattleArea")->Add<Game_BattleArea_MultiPlay>();
        stage->Battle_Initialize();
        stage->m_mainStep = Step::Battle_Wait;
        if (turnPlayed) {
            Play("@CinemaWait\n@ResultReadyWait\n@Result\n");
        } else {
            stage->m_mainStep = Step::Battle_Init;
            m_battle->SetIsFinish(true);
        }
        for (int frame = 0; frame < 300 && stage->m_mainStep < Step::Result_Init; ++frame) Step();
        EXPECT_EQ(stage->m_mainStep >= Step::Last_Init, burst) << static_cast<int>(stage->m_mainStep);
        Step(40);
        EXPECT_EQ(played("battle/Escape") - escapes, burst ? 1u : 0u);
        EXPECT_EQ(played("battle/Finish") - finishes, burst ? 0u : 1u);
        bool told = false;
        for (const Handle<Label>& label : SceneObject::FindAll<Label>())
            told = told || label->text == "このバトルは終了しました";
        EXPECT_EQ(told, burst);
        if (burst) EXPECT_EQ(SyncData_MultiPlay::m_charaList.At(2)->InvisibleTime, 5.0f);
        for (const Handle<DialogCommon>& dialog : SceneObject::FindAll<DialogCommon>()) Destroy(dialog->Object());
        m_battle->CharaList.Remove(2);
        m_battle->MemberList.Remove(joining->UniqueID());
        m_battle->SetIsFinish(false);
    }
}

TEST_F(BattleStage, OnlyTheLocalPlayersOwnItemUsesAreCountedAndAFollowUpIsNot) {
    const int user = Member(0, 1, 0)->UniqueID();
    Play("@ItemUse  501 10200001 " + std::to_string(user) + "\n@ItemUse  502 10200001 " + std::to_string(user) +
         " W\n@ItemUse  503 10200001 " + std::to_string(Member(1, 1, 0)->UniqueID()) + "\n");
    EXPECT_EQ(m_battle->CharaList.At(1)->useItemList, (List<int64_t>{501}));
}

TEST_F(BattleStage, TheLongestChainCountsOnlyRunsThatHoldAnOwnSkill) {
    AddPlayer(2, 1);
    m_battle->AddMember(MakeRef<MultiPlay_BattleMemberData>(0, 2, 0));
    const int own = Member(0, 1, 0)->UniqueID();
    const int other = Member(0, 2, 0)->UniqueID();
    const std::pair<int, int> entries[] = {{1, own}, {2, other}, {3, other}, {5, other}, {6, other}, {7, other}};
    for (const auto& [turn, member] : entries)
        m_battle->InterruptSkillList[m_battle->InterruptSkillList.Count()] = {0, member, turn, false};
    m_battle->InterruptSkillList[m_battle->InterruptSkillList.Count()] = {0, own, 8, true};
    EXPECT_EQ(stage->GetMySkillChainCount(), 3);
    EXPECT_EQ(stage->GetMySkillCount(), 1) << "a cancelled reservation is not a skill used";
}

TEST_F(BattleStage, AFallenEnemyCountsForEveryPlayerUnlessItJoinedDuringTheBattle) {
    Enemy(1)->SetHP(0);
    stage->BattleMemberDead(Member(1, 1, 1));
    Enemy(0)->SetHP(0);
    Enemy(0)->SetIsAddEnemy(true);
    stage->BattleMemberDead(Member(1, 1, 0));
    EXPECT_EQ(m_battle->CharaList.At(1)->killEnemyList, (List<int>{1}));
}

// An enemy that calls in another: the newcomer's gauge names it as one that joined, also once its model stands, while
// the caller keeps its own name.
// Two screens of one battle: the first was there from the start, where an enemy fell and left its chest and another was
// called in; the second is set up from the battle's record as a player who comes in after that. Each enemy takes the
// same slot on both, and so the same mark's colour and place.
TEST_F(BattleStage, AnEnemyTakesTheSameSlotOnTheScreenOfAPlayerWhoComesInLater) {
    StartBattle({1, 2, 1});
    stage->Battle_Initialize();
    stage->SetCharacterObj();
    const auto slots = [&] {
        std::map<int, std::pair<int, Vec3>> seen;
        for (const auto& [id, member] : m_battle->MemberList)
            if (member->IsEnemy() && member->IsActive() && member->BattleCharaData && member->BattleObject)
                seen[member->UniqueID()] = {member->BattleCharaData->posId, member->BattleObject->LocalPosition()};
        return seen;
    };
    EXPECT_EQ(Member(1, 1, 2)->BattleCharaData->posId, 2);
    Enemy(0)->SetHP(0);
    Enemy(0)->SetDropItem(1);
    Play("@JoinEnemy\t\t\t" + std::to_string(Member(1, 1, 1)->UniqueID()) + "\t\n");
    StepSeconds(2);
    const auto first = slots();
    ASSERT_EQ(first.size(), 3u) << "two that stand and one called in";

    for (const auto& [id, member] : m_battle->MemberList) member->BattleCharaData = nullptr;
    stage->Battle_Initialize();
    stage->SetCharacterObj();
    EXPECT_EQ(slots(), first);
}

TEST_F(BattleStage, AnEnemyCalledInDuringTheBattleIsNamedAsOneThatJoined) {
    const auto caller = Member(1, 1, 0);
    Play("@JoinEnemy\t\t\t" + std::to_string(caller->UniqueID()) + "\t\n@Result\n");
    const auto joinedOne = [&]() -> MultiPlay_BattleData::Member {
        for (const auto& [id, member] : m_battle->MemberList)
            if (member && member->EnemyMemberData() && member->EnemyMemberData()->IsAddEnemy()) return member;
        return nullptr;
    };
    const MultiPlay_BattleData::Member joined = joinedOne();
    ASSERT_TRUE(joined && joined->BattleCharaData);
    EXPECT_EQ(joined->BattleCharaData->charaName, "増えた魔物");
    StepSeconds(2);
    ASSERT_TRUE(joined->BattleObject);
    EXPECT_EQ(joined->BattleCharaData->charaName, "増えた魔物") << "after its model stands";
    EXPECT_EQ(joined->Name(), caller->Name()) << "its record keeps the caller's kind";

    // A player who comes in afterwards sets its screen up from the battle's record, and names it as the others do.
    for (const auto& [id, member] : m_battle->MemberList) member->BattleCharaData = nullptr;
    stage->Battle_Initialize();
    stage->SetCharacterObj();
    ASSERT_TRUE(joined->BattleCharaData);
    EXPECT_EQ(joined->BattleCharaData->charaName, "増えた魔物") << "on the screen of one who came in later";
    ASSERT_TRUE(caller->BattleCharaData);
    EXPECT_EQ(caller->BattleCharaData->charaName, caller->Name());
}

// The newcomer stays out of sight, gauge and all, until the cinema of the skill that called it shows it: the rabbit's
// call for help, which names the caller and brings the newcomer up to its full size.
TEST_F(BattleStage, AnEnemyCalledInAppearsThroughTheCinemaOfItsCall) {
    Resources::Instantiate<Game_UI_BA_Manager>(Game_UI_BA_Manager::kTemplate);
    const std::string call = "Direction/Skill/SkillCinema_1204";
    CachedBundleTest::InstallSample(call, ".yaml");
    AssetBundleManager::Load(call);
    ASSERT_TRUE(StepUntil([&] { return AssetBundleManager::IsLoad(call); }, 60));
    const auto caller = Member(1, 1, 1);
    Play("@CinemaWait\n@CinemaInit\n@CinemaSetRegister\t@SkillName,なかまをよぶ\n@JoinEnemy\t\t\t" +
         std::to_string(caller->UniqueID()) + "\n");
    StepSeconds(2);
    MultiPlay_BattleData::Member joined;
    for (const auto& [id, member] : m_battle->MemberList)
        if (member && member->EnemyMemberData() && member->EnemyMemberData()->IsAddEnemy()) joined = member;
    ASSERT_TRUE(joined && joined->BattleObject && joined->BattleCharaData);
    const auto gauge = [&]() -> Handle<SceneObject> {
        const auto base = joined->BattleCharaData->lifeGaugeBase;
        return base ? base->Object() : nullptr;
    };
    ASSERT_TRUE(gauge());
    EXPECT_EQ(joined->BattleObject->LocalScale(), Vec3(0)) << "its model stands, but out of sight";
    EXPECT_FALSE(gauge()->IsActive());

    Play("@CinemaPlay\t\t\tSkillCinema_1204\n@CinemaWait\n");
    StepSeconds(3);
    EXPECT_EQ(joined->BattleObject->LocalScale(), Vec3(1));
    EXPECT_TRUE(gauge()->IsActive());
    EXPECT_FALSE(stage->IsBattleLog()) << "the cinema has ended";
    EXPECT_EQ(caller->BattleObject->LocalScale(), Vec3(1)) << "the caller is untouched";
}

// A stage over the jelly king, whose row wears an aura, and a plain jelly, each made as the stage makes an enemy.
class BattleStageAura : public BattleTest, protected ProxiedSandbox {
protected:
    static constexpr int kJellyKing = 4;
    static constexpr int kJelly = 1;
    static constexpr float kModelSeconds = 2;

    BattleStageAura() {
        Resources::Instantiate("System/System_EffectManager");
        AddPlayer(1, 1);
        StartBattle({kJellyKing, kJelly});
        SyncData_MultiPlay::m_playerID = 1;
        stage = SceneObject::Create("BattleArea")->Add<Game_BattleArea_MultiPlay>();
        stage->Battle_Initialize();
        stage->SetCharacterObj();
    }

    // The auras below an enemy's body once its model stands.
    int AurasOf(int index) {
        const MultiPlay_BattleData::Member enemy = Member(1, 1, index);
        stage->CreateMember(enemy, false);
        StepSeconds(kModelSeconds);
        const auto count = [](const auto& self, const Handle<SceneObject>& node) -> int {
            int auras = node->Name().find("Fx_Aura") != std::string::npos;
            for (const Handle<SceneObject>& child : node->Children()) auras += self(self, child);
            return auras;
        };
        return count(count, enemy->BattleObject);
    }

    Handle<Game_BattleArea_MultiPlay> stage;
};

TEST_F(BattleStageAura, AnEnemyWhoseRowWearsAnAuraWearsItInBattleAndAPlainOneDoesNot) {
    ASSERT_TRUE(MasterData::Enemy->Find(kJellyKing)->bAura);
    EXPECT_EQ(AurasOf(0), 1);
    EXPECT_EQ(AurasOf(1), 0);
}

// The player joins with a companion; the ticker names the player as the room shows it for each, never the companion
// as if it had come. With no field that has fetched the friend list, the room shows every other player as blocked.
TEST_F(BattleStage, AJoiningPlayerIsBroughtInOnceEveryoneHasLoaded) {
    AddPlayer(2, 2);
    SyncData_MultiPlay::m_charaList.At(2)->SetName("ミナト");
    const auto chara = MakeRef<MultiPlay_BattleCharaData>(2);
    chara->SetIsBurst(true);
    m_battle->CharaList[2] = chara;
    std::string line = "@JoinMember\t\t\t";
    for (int index : {0, 1}) {
        const auto joining = MakeRef<MultiPlay_BattleMemberData>(0, 2, index);
        joining->SetIsBurst(true);
        m_battle->AddMember(joining);
        line += std::to_string(joining->UniqueID()) + "\t";
    }
    m_battle->SetLoaded(1, true);
    stage->SetEnabled(false);
    Play(line + "\n@Result\n");
    EXPECT_FALSE(chara->IsBurst()) << "the join's first step";
    EXPECT_FALSE(m_battle->GetLoaded(1)) << "everyone confirms again";
    Step(5);
    EXPECT_TRUE(stage->IsBattleLog()) << "waiting for the others";
    m_battle->SetLoaded(1, true);
    m_battle->SetLoaded(2, true);
    StepSeconds(1);
    EXPECT_FALSE(stage->IsBattleLog());

    std::set<std::string> notices;
    for (int frame = 0; frame < 300; ++frame, Step())
        for (const Handle<Label>& label : SceneObject::FindAll<Label>())
            if (label->text.find("参戦") != std::string::npos) notices.insert(label->text);
    EXPECT_EQ(notices, std::set<std::string>{"ブロックユーザーさんが参戦しました！"});
}

// Two friends who come in the same turn, each with a party of two, are each announced once, in the order they came:
// a notice a member kept the second friend off the ticker until the first one's whole party had been named.
TEST_F(BattleStage, TwoFriendsWhoJoinInOneTurnAreEachAnnouncedOnce) {
    std::string line = "@JoinMember\t\t\t";
    for (int player : {2, 3}) {
        AddPlayer(player, 2);
        const auto chara = MakeRef<MultiPlay_BattleCharaData>(player);
        chara->SetIsBurst(true);
        m_battle->CharaList[player] = chara;
        for (int index : {0, 1}) {
            const auto joining = MakeRef<MultiPlay_BattleMemberData>(0, player, index);
            joining->SetIsBurst(true);
            m_battle->AddMember(joining);
            line += std::to_string(joining->UniqueID()) + "\t";
        }
    }
    stage->SetEnabled(false);
    Play(line + "\n");
    Step(5);
    for (int player : {1, 2, 3}) m_battle->SetLoaded(player, true);
    const Handle<InformationManager> ticker = InformationManager::Instance();
    const Handle<Label> label = ticker->GetInChildren<Label>(Inactive::Include);
    ASSERT_TRUE(label);
    int shown = 0;
    bool visible = false;
    for (int frame = 0; frame < 1200 && (ticker->IsMove() || frame < 120); ++frame, Step()) {
        const bool now = label->IsVisible() && label->text.find("参戦") != std::string::npos;
        if (now && !visible) ++shown;
        visible = now;
    }
    EXPECT_FALSE(ticker->IsMove()) << "the ticker is still busy with " << label->text;
    EXPECT_EQ(shown, 2) << "one notice a friend";
}

// A joining player's members are made out of sight above the stage; the join's cinema shows them, and they end in
// their places in the party's rows, on a client that has not heard yet that they are in as on the master's.
TEST_F(BattleStage, AJoiningPlayersMembersStandInTheirPlacesOnceTheirCinemaHasShownThem) {
    AddPlayer(2, 2);
    const auto chara = MakeRef<MultiPlay_BattleCharaData>(2);
    chara->SetIsBurst(true);
    m_battle->CharaList[2] = chara;
    std::string targets, line = "@JoinMember\t\t\t";
    auto joining = List<MultiPlay_BattleData::Member>::Empty();
    for (int index : {0, 1}) {
        const auto member = MakeRef<MultiPlay_BattleMemberData>(0, 2, index);
        member->SetIsBurst(true);
        m_battle->AddMember(member);
        targets += "@CinemaSetRegister\t@TargetMember" + std::to_string(index) + "," +
                   std::to_string(member->UniqueID()) + "\n";
        line += std::to_string(member->UniqueID()) + "\t";
        joining.Add(member);
    }
    m_battle->SetLoaded(1, true);
    m_battle->SetLoaded(2, true);
    stage->SetEnabled(false);
    Play("@CinemaInit\n" + targets + line + "\n@CinemaSetRegister\t@TargetCount, 2\n@CinemaPlay\t\t\tJoinMember\n" +
         "@CinemaWait\n");
    for (int frame = 0; frame < 60 && stage->IsBattleLog(); ++frame) {
        m_battle->SetLoaded(1, true);
        m_battle->SetLoaded(2, true);
        StepSeconds(0.1f);
    }
    ASSERT_FALSE(stage->IsBattleLog());
    for (const auto& member : joining) {
        ASSERT_TRUE(member->BattleObject);
        EXPECT_TRUE(member->BattleObject->IsActiveInHierarchy());
        EXPECT_EQ(member->BattleObject->LocalPosition(), stage->GetBattlePosition(member));
    }
}

// A joiner's stage still loading as the master built the turn of its join takes the turn after it: its own members,
// in by then, stand in their places with their plates all the same, and so do those of any player whose join turn a
// stage did not play. They are made once.
TEST_F(BattleStage, MembersBroughtInByATurnTheStageDidNotPlayStandInTheirPlaces) {
    const Handle<Game_UI_BA_Manager> hud = Resources::Instantiate<Game_UI_BA_Manager>(Game_UI_BA_Manager::kTemplate);
    hud->FindPieces();
    AddPlayer(2, 2);
    m_battle->CharaList[2] = MakeRef<MultiPlay_BattleCharaData>(2);
    auto joined = List<MultiPlay_BattleData::Member>::Empty();
    for (int index : {0, 1}) {
        const auto member = MakeRef<MultiPlay_BattleMemberData>(0, 2, index);
        m_battle->AddMember(member);
        joined.Add(member);
    }
    SyncData_MultiPlay::m_playerID = 2;
    stage->m_mainStep = Step::Battle_Init;
    Step(3);
    for (const auto& member : joined) {
        ASSERT_TRUE(member->BattleObject);
        EXPECT_EQ(member->BattleObject->LocalPosition(), stage->GetBattlePosition(member));
        ASSERT_TRUE(member->BattleCharaData);
        EXPECT_TRUE(member->BattleCharaData->lifeGaugeBase) << "the member's plate";
    }
    const Handle<SceneObject> first = joined[0]->BattleObject;
    stage->m_mainStep = Step::Battle_Init;
    Step(3);
    EXPECT_EQ(joined[0]->BattleObject, first) << "made once";
}

// Three friends who join bring twelve members to the host's two, more than the formation has points: each member
// still stands on a spot of its own, as far from every other as the formation's points stand apart.
TEST_F(BattleStage, EveryMemberOfFourPlayersStandsOnASpotOfItsOwn) {
    for (const int id : {2, 3, 4}) {
        AddPlayer(id, 4);
        for (int index = 0; index < 4; ++index) {
            const auto member = MakeRef<MultiPlay_BattleMemberData>(0, id, index);
            m_battle->AddMember(member);
            stage->CreateMember(member, true);
        }
    }
    auto spots = List<Vec3>::Empty();
    for (const auto& [key, member] : m_battle->MemberList)
        if (!member->IsEnemy()) spots.Add(stage->GetBattlePosition(member));
    ASSERT_EQ(spots.Count(), 14);
    for (int a = 0; a < spots.Count(); ++a)
        for (int b = a + 1; b < spots.Count(); ++b)
            EXPECT_GE(glm::distance(spots[a], spots[b]), 1.0f) << "members " << a << " and " << b;
}

// However many parties fight and whichever of their members fight from afar, no two members stand inside each other:
// each stands farther from every other than two bodies are wide. One, two and four parties stand on the
// formation's points and a second line, three in lines of their own; before a large enemy all on the large tables.
TEST_F(BattleStage, NoTwoMembersStandInsideEachOtherWhateverTheNumberOfParties) {
    // A standing member's body, its arms and the weapon in its hand, as the sample models are about as wide.
    constexpr float kHalfWidth = 0.35f;
    for (int players = 1; players <= 4; ++players) {
        for (int id = 1; id <= players; ++id) AddPlayer(id, 4);
        StartBattle({1, 2});
        stage->Battle_Initialize();
        stage->SetCharacterObj();
        List<MultiPlay_BattleData::Member> party = List<MultiPlay_BattleData::Member>::Empty();
        for (int id = 1; id <= players; ++id)
            for (int index = 0; index < 4; ++index) party.Add(Member(0, id, index));
        const int count = party.Count();
        // Every mix of weapons for two parties or fewer; for more, none, all, every other and each one alone or left
        // out.
        std::vector<uint32_t> mixes;
        const uint32_t all = (1u << count) - 1;
        if (count <= 8) {
            for (uint32_t mix = 0; mix <= all; ++mix) mixes.push_back(mix);
        } else {
            mixes = {0, all, all & 0x5555u, all & 0xaaaau};
            for (int i = 0; i < count; ++i) mixes.insert(mixes.end(), {1u << i, all & ~(1u << i)});
        }
        for (const bool large : {false, true}) {
            MasterData::Enemy->Find(Enemy(1)->DF())->eSize = large ? eEnemySize::Large : eEnemySize::Small;
            for (const uint32_t mix : mixes) {
                List<Vec3> spots = List<Vec3>::Empty();
                for (int i = 0; i < count; ++i) {
                    party[i]->CharaMemberData()->SetWeaponKind(
                        static_cast<int>(mix & (1u << i) ? EWeaponKind::eBOW : EWeaponKind::eSWORD));
                    spots.Add(stage->GetBattlePosition(party[i]));
                }
                for (int a = 0; a < count; ++a)
                    for (int b = a + 1; b < count; ++b)
                        ASSERT_GE(glm::distance(spots[a], spots[b]), 2 * kHalfWidth)
                            << players << " parties" << (large ? " before a large enemy" : "") << ": members " << a
                            << " and " << b << ", from afar " << mix;
            }
        }
    }
}

// The turn bar lives with the HUD from one battle to the next. A stage shows the count of the battle it opens on, that
// of the turns played so far for a player who joins, and never the count the last battle ended on.
TEST_F(BattleStage, TheTurnBarShowsTheCountOfTheBattleItOpensOnAndNotTheLastOne) {
    const Handle<Game_UI_BA_Manager> hud = Resources::Instantiate<Game_UI_BA_Manager>(Game_UI_BA_Manager::kTemplate);
    hud->FindPieces();
    ASSERT_TRUE(hud->m_turnManager);
    const Handle<Label> count = hud->m_turnManager->m_countPrefab->FindChild("Count_Action_Turn_Lab")->Get<Label>();
    for (const auto& [what, owner, turns] :
         {std::tuple{"the owner's new battle", true, 0}, std::tuple{"a battle joined after three turns", false, 3}}) {
        SCOPED_TRACE(what);
        hud->m_turnManager->UpdateCount(7);
        m_battle->CharaList.At(1)->SetIsOwner(owner);
        m_battle->SetAdventBattleTurn(turns);
        stage->Battle_Initialize();
        EXPECT_EQ(count->text, std::to_string(turns));
    }
}

// Each turn that comes shows the count that the battle's record holds for it, also where no word of the count came, as
// for a player who joined after it was told, or in a boss battle, whose count is told to nobody.
TEST_F(BattleStage, TheTurnBarCountsEachTurnThatComesAsTheBattlesRecordHoldsIt) {
    const Handle<Game_UI_BA_Manager> hud = Resources::Instantiate<Game_UI_BA_Manager>(Game_UI_BA_Manager::kTemplate);
    hud->FindPieces();
    ASSERT_TRUE(hud->m_turnManager);
    const Handle<Label> count = hud->m_turnManager->m_countPrefab->FindChild("Count_Action_Turn_Lab")->Get<Label>();
    stage->m_mainStep = Step::Battle_Init;
    StepSeconds(3.5f);
    ASSERT_EQ(stage->m_mainStep, Step::Battle_Sync);
    hud->m_turnManager->UpdateCount(3);
    m_battle->SetAdventBattleTurn(5);
    m_battle->SetBattleLogTurn(m_battle->BattleLogTurn() + 1);
    m_battle->SetBattleLogData("@CinemaInit\n@CinemaSetRegister\t@TargetCount, 1\n@Result\n");
    Step(2);
    EXPECT_EQ(stage->m_mainStep, Step::Battle_Wait);
    EXPECT_EQ(count->text, "5");
}

// The joiner's client plays the join after the owner's has loaded and said so. The owner's flag is the owner's to
// drop: the others would not take it from the joiner, so dropped here it would hold the joiner's battle until the
// wait gives up, while the owner's battle goes on.
TEST_F(BattleStage, AJoinerDropsOnlyItsOwnLoadedFlagAndGoesOnOnceItHasLoaded) {
    AddPlayer(2, 2);
    const auto chara = MakeRef<MultiPlay_BattleCharaData>(2);
    m_battle->CharaList[2] = chara;
    std::string line = "@JoinMember\t\t\t";
    for (int index : {0, 1}) {
        const auto joining = MakeRef<MultiPlay_BattleMemberData>(0, 2, index);
        joining->BattleObject = SceneObject::Create("Body");
        joining->IsInit = true;
        m_battle->AddMember(joining);
        line += std::to_string(joining->UniqueID()) + "\t";
    }
    m_battle->SetLoaded(1, true);
    m_battle->SetLoaded(2, true);
    SyncData_MultiPlay::m_playerID = 2;
    ASSERT_FALSE(m_battle->IsOwner());
    stage->SetEnabled(false);
    Play(line + "\n@Result\n");
    EXPECT_TRUE(m_battle->GetLoaded(1)) << "the owner's flag stands as the owner last sent it";
    EXPECT_FALSE(m_battle->GetLoaded(2)) << "the joiner confirms again";
    m_battle->UpdateLoad();
    EXPECT_TRUE(m_battle->GetLoaded(2));
    StepSeconds(1);
    EXPECT_FALSE(stage->IsBattleLog()) << "the join went on at once, not after the longest wait";
}

// The leader has acted twenty times at speed 30 and the enemies seven times at speed 10, so the leader is due first;
// the companion is four times as quick as the enemies.
TEST_F(BattleStage, AScriptedCompanionComesInWithTheSoonestOnItsOwnSpeed) {
    const auto leader = Member(0, 1, 0);
    const auto companion = Member(0, 1, 1);
    PartyMember(1, 0)->SetActionSpeed(30);
    leader->SetActionTime(21);  // due at 7000
    PartyMember(1, 1)->SetActionSpeed(40);
    Enemy(0)->SetActionSpeed(10);
    Enemy(1)->SetActionSpeed(10);
    Member(1, 1, 0)->SetActionTime(8);    // 8000
    Member(1, 1, 1)->SetActionTime(7.5);  // 7500
    ASSERT_EQ(companion->ActionTime(), 1.0f) << "it has not acted";

    stage->CommandJoinNPC1(companion->UniqueID(), 100);
    EXPECT_EQ(companion->SP0(), 100);
    EXPECT_EQ(companion->SP1(), 100);
    EXPECT_LE(companion->ActionWait(), leader->ActionWait());
    EXPECT_GT(companion->ActionWait(), leader->ActionWait() - 5) << "and not far ahead of it";
    const auto& order = m_battle->GetBattleActionTurnMemberList(true);
    ASSERT_GE(order.Count(), 6);
    EXPECT_EQ(order[0].BattleMember->UniqueID(), companion->UniqueID());
    EXPECT_EQ(order[1].BattleMember->UniqueID(), leader->UniqueID())
        << "the others' turns come between the companion's own";
}

TEST_F(BattleStage, AStageWaitsForTheNextTurnAndThenPlaysIt) {
    stage->m_mainStep = Step::Battle_Init;
    StepSeconds(3.5f);
    EXPECT_EQ(stage->m_mainStep, Step::Battle_Sync);
    m_battle->SetBattleLogTurn(m_battle->BattleLogTurn() + 1);
    m_battle->SetBattleLogData("@CinemaInit\n@CinemaSetRegister\t@TargetCount, 1\n@Result\n");
    Step(2);
    EXPECT_EQ(stage->m_mainStep, Step::Battle_Wait) << "the new turn is played";
    EXPECT_TRUE(stage->IsBattleLog());
}

// The stage waits for its next turn, the player opens the tactics list, and the turn comes.
class BattleStageTactics : public BattleStage {
protected:
    Handle<Game_UI_Strategy_Manager> OpenTheListAndSendATurn() {
        Resources::Instantiate<Game_UI_BA_Manager>(Game_UI_BA_Manager::kTemplate);
        stage->m_mainStep = Step::Battle_Init;
        StepSeconds(3.5f);
        EXPECT_EQ(stage->m_mainStep, Step::Battle_Sync);
        const Handle<Game_UI_Strategy_Manager> menu = Game_UI_Strategy_Manager::GetInst();
        menu->SetStrategyKind(eStrategyKind::OpenList, false);
        Step(2);
        m_battle->SetBattleLogTurn(m_battle->BattleLogTurn() + 1);
        m_battle->SetBattleLogData("@CinemaInit\n@CinemaSetRegister\t@TargetCount, 1\n@Result\n");
        StepSeconds(2);
        return menu;
    }
};

TEST_F(BattleStageTactics, APlayerAloneHasTheNextTurnWaitUntilTheTacticsAreChosen) {
    const Handle<Game_UI_Strategy_Manager> menu = OpenTheListAndSendATurn();
    EXPECT_EQ(menu->Step(), Game_UI_Strategy_Manager::eMainStep::Visible);
    EXPECT_EQ(stage->m_mainStep, Step::Battle_Sync) << "the turn waits while the list is open";
    menu->SetStrategyKind(eStrategyKind::eNormalAttack, false);
    StepSeconds(1);
    EXPECT_NE(stage->m_mainStep, Step::Battle_Sync) << "a choice closes the list and the turn is played";
}

TEST_F(BattleStageTactics, ABattleSharedWithAnotherPlayerRunsOnWhileOneHasTheListOpen) {
    m_battle->CharaList[2] = MakeRef<MultiPlay_BattleCharaData>(2);
    OpenTheListAndSendATurn();
    EXPECT_NE(stage->m_mainStep, Step::Battle_Sync);
}

TEST_F(BattleStageTactics, ABattleWhoseEndIsTheNextTurnRunsOnWhileTheListIsOpen) {
    m_battle->SetIsFinish(true);
    OpenTheListAndSendATurn();
    EXPECT_NE(stage->m_mainStep, Step::Battle_Sync) << "the victory is not held up by a choice that counts no more";
}

TEST_F(BattleStage, StartPassivesAreAppliedOnlyByTheRoomsMaster) {
    SetTable(MasterData::Skill, R"([
        {id: 1001, name: 打撃, effect: eDAMAGE, effectValue: 1, attribute: eSLASH_DAMAGED, targetScope: eONE},
        {id: 9400, name: 開戦の癒し, trigger: eBATTLE_START, effect: eSP_RECOVERY, effectValue: 0.5, targetScope: eUSER}])");
    PartyMember(1, 0)->SetPassiveSkillID(0, 9400);
    for (int frame = 0; frame < 5; ++frame) Step();
    EXPECT_EQ(PartyMember(1, 0)->SP0(), 0) << "a client that is not the master leaves them to it";
}

TEST_F(BattleStage, TalksThatAreDoneOrUnknownArePassedOverAndASkillBeforeAnyReservationFindsNone) {
    Play("@ADVTalk      Main04_Battle003\n@ADVTalk      NoSuchStep\n@Result\n");
    StepSeconds(1);
    EXPECT_FALSE(stage->IsBattleLog());
    m_battle->InterruptSkillList[0] = {0, Member(0, 1, 0)->UniqueID(), 1, false};
    stage->SkillStart(Member(0, 1, 0));
    EXPECT_EQ(Log::FaultCount(), 0);
}

// The first skill of a chain opens the chain's window with its count alone; each skill that follows within it shows the
// chain's count with its bonus.
TEST_F(BattleStage, ASkillThatOpensAChainShowsItsCountAndOneThatFollowsItShowsTheBonus) {
    const Handle<Game_UI_BA_Manager> hud = Resources::Instantiate<Game_UI_BA_Manager>(Game_UI_BA_Manager::kTemplate);
    hud->FindPieces();
    ASSERT_TRUE(hud->m_skillChainGaugeManager);
    const auto text = [&](const char* name) {
        return BattleHud::LabelOf(hud->m_skillChainGaugeManager->ChainObject(), name)->text;
    };
    const auto bonusShown = [&] {
        return hud->m_skillChainGaugeManager->ChainObject()->FindDescendant("02_Chain_Info")->IsActive();
    };
    m_battle->SetSkillChainCount(1);
    stage->SkillStart(Member(0, 1, 0));
    EXPECT_EQ(text("Chain_Num_Lab"), "1");
    EXPECT_FALSE(bonusShown()) << "a chain of one skill has no bonus";
    m_battle->SetSkillChainCount(3);
    stage->SkillStart(Member(0, 1, 0));
    EXPECT_EQ(text("Chain_Num_Lab"), "3");
    EXPECT_TRUE(bonusShown());
    EXPECT_EQ(text("Chain_Percent_Num_Lab"), "40％");
}

TEST_F(BattleStage, ASoloBattlePlaysFromTheOpeningThroughTheResultToTheEnd) {
    BattleFinishResponse won;
    won.ERR = 0;
    won.API = MakeRef<BattleFinish>();
    m_proxy.Spoil("battle/Finish", FaultProxy::Answer(MessagePack::Encode(won)));
    BattleTurnBuilder builder(3);
    int turns = 0;
    bool sawResult = false;
    for (int frame = 0; frame < 20000 && stage->m_mainStep != Step::End; ++frame) {
        sawResult |= stage->m_mainStep == Step::Result_Wait;
        m_battle->UpdateLoad();
        // The room would echo the stage's report; here the report is taken as it leaves.
        if (stage->m_mainStep == Step::Battle_Sync) {
            ReportTurnPlayed();
            if (m_battle->IsNextTurn() && !m_battle->IsFinish()) {
                builder.BuildNextTurn(m_battle);
                ++turns;
            }
        }
        Step();
    }
    EXPECT_EQ(stage->m_mainStep, Step::End) << turns << " turns";
    EXPECT_TRUE(sawResult) << "a victory passes through the result";
    EXPECT_TRUE(m_battle->IsResult());
    EXPECT_GT(turns, 2);
    EXPECT_FALSE(SyncData_MultiPlay::m_battleList.Contains(1)) << "the owner forgets the battle it has left";
    EXPECT_EQ(SyncData_MultiPlay::m_leftBattle, 1) << "and the others' copies of it do not bring it back";
    EXPECT_EQ(SyncData_MultiPlay::m_charaList.At(1)->InvisibleTime, 0.5f);
    EXPECT_EQ(m_proxy.Exchanges("battle/Finish").size(), 1u) << "the victory is reported once";
}

}  // namespace

namespace {

// A knocked-out member enters with 1 HP when it is the local player's, in the battle's first turn, or when it joins;
// another player's fallen member seen later stays down.
TEST_F(BattleStage, AFallenMemberEntersWithOneHPOnlyWhenItIsOwnFirstOrJoining) {
    AddPlayer(2, 1);
    m_battle->AddMember(MakeRef<MultiPlay_BattleMemberData>(0, 2, 0));
    const struct {
        int player;
        int turn;
        bool join;
        int hp;
    } cases[] = {{1, 3, false, 1}, {2, 1, false, 1}, {2, 3, true, 1}, {2, 3, false, 0}};
    for (const auto& c : cases) {
        const auto member = Member(0, c.player, 0);
        PartyMember(c.player, 0)->SetHP(0);
        m_battle->SetBattleLogTurn(c.turn);
        stage->CreateMember(member, c.join);
        EXPECT_EQ(member->HP(), c.hp) << "player " << c.player << ", turn " << c.turn << ", join " << c.join;
    }
}

}  // namespace

#include "engine/rooms/room_client.h"
#include "game/scripts/cinema/cinema_manager.h"

namespace {

// Ether is stolen only by a normal attack of the player's own member, and of two steals that both win their draw the
// later one in the passive list is the one recorded.
TEST_F(BattleStage, EtherIsStolenOnlyByANormalAttackAndTheLaterStealIsKept) {
    SetTable(MasterData::Skill, R"([
        {id: 9401, effect: eSTEAL_ETHER, trigger: eATTACK_NONSKILL, effectValue: 1},
        {id: 9402, effect: eSTEAL_ETHER, trigger: eATTACK_NONSKILL, effectValue: 1}])");
    PartyMember(1, 0)->SetPassiveSkillID(0, 9401);
    PartyMember(1, 0)->SetPassiveSkillID(1, 9402);
    const auto hero = Member(0, 1, 0);
    const auto enemy = Member(1, 1, 0);
    const auto& stolen = m_battle->GetBattleCharaDataFromID(1)->StealEtherList;
    stage->m_cinema = CinemaManager::Create(stage->Object());
    stage->m_cinema->m_action = static_cast<eCinemaActionKind>(7);
    stage->BattleMemberSteal(hero, enemy);
    EXPECT_FALSE(stolen.Contains(enemy->Index())) << "a skill steals nothing";
    stage->m_cinema->m_action = static_cast<eCinemaActionKind>(6);
    stage->BattleMemberSteal(hero, enemy);
    ASSERT_TRUE(stolen.Contains(enemy->Index()));
    EXPECT_EQ(stolen.At(enemy->Index())->SKILLDF, 9402);
}

class BattleOpening : public BattleStage {
protected:
    // Runs the opening until it hands over to the first cinema's wait.
    void Open() {
        stage->m_mainStep = Step::First_Init;
        for (int frame = 0; frame < 600 && stage->m_mainStep == Step::First_Init; ++frame) Step();
        ASSERT_NE(stage->m_mainStep, Step::First_Init);
    }

    static bool Shown(const std::string& text) {
        for (const Handle<Label>& label : SceneObject::FindAll<Label>())
            if (label->text == text) return true;
        return false;
    }
};

// The owner opens with its first boss's cinema, the boss's own or one by its size; a battle without a boss opens with
// the common one, and only that tells of a first strike.
TEST_F(BattleOpening, TheOwnerOpensWithItsBossesCinemaAndOnlyABattleWithoutOneTellsOfAFirstStrike) {
    struct Case {
        const char* what;
        bool boss;
        eEnemySize size;
        const char* own;
        const char* cinema;
    };
    const Case cases[] = {
        {"a small boss", true, eEnemySize::Small, "", "BossBattleStartSmall"},
        {"a medium boss", true, eEnemySize::Medium, "", "BossBattleStart"},
        {"a small boss with a cinema of its own", true, eEnemySize::Small, "BossBattleStart", "BossBattleStart"},
        {"no boss", false, eEnemySize::Small, "", "BattleStart"},
    };
    m_battle->SetIsStrike(true);
    m_battle->SetLoaded(1, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Enemy(0)->SetIsBoss(false);
        Enemy(1)->SetIsBoss(c.boss);
        const Ref<EnemyInfo> row = MasterData::Enemy->Find(Enemy(1)->DF());
        row->eSize = c.size;
        row->sBossStartFile = c.own;
        m_battle->SetIsBoss(false);
        Open();
        ASSERT_TRUE(stage->m_cinema);
        EXPECT_EQ(stage->m_cinema->Path(), c.cinema);
        EXPECT_EQ(m_battle->IsBoss(), c.boss);
        if (c.boss) EXPECT_EQ(stage->m_cinema->GetRegisterInt("@ActionMember0"), Member(1, 1, 1)->UniqueID());
        StepSeconds(1);
        EXPECT_EQ(Shown("先制攻撃！"), !c.boss);
        if (stage->m_cinema) DestroyImmediate(stage->m_cinema->Object());
    }
}

// A participant that does not own the battle plays no opening cinema: its camera goes on its orbit at once.
TEST_F(BattleOpening, AGuestsCameraGoesOnItsOrbitAtOnce) {
    const Handle<Game_BA_CameraManager> rig =
        Resources::Instantiate<Game_BA_CameraManager>("Game/Field/BattleArea/BA_CameraRig");
    const Handle<SceneObject> body = rig->AnimationCameraObject();
    m_battle->CharaList.At(1)->SetIsOwner(false);
    m_battle->SetLoaded(1, true);
    body->SetPosition(Vec3(100, 100, 100));
    Open();
    EXPECT_FALSE(stage->m_cinema);
    const Vec3 opened = body->Position();
    Step();
    EXPECT_LT(glm::length(body->Position() - opened), 0.5f) << "standing on its orbit, it only swings";
}

// The battle-start skill phase runs only for a start passive that names a skill of the table.
TEST_F(BattleOpening, TheStartSkillPhaseRunsOnlyForAStartPassiveNamingASkillOfTheTable) {
    SetTable(MasterData::Skill, R"([
        {id: 1001, name: 打撃, effect: eDAMAGE, effectValue: 1, attribute: eSLASH_DAMAGED, targetScope: eONE},
        {id: 9420, effect: eSTART_SKILL, effectValue: 1001},
        {id: 9421, effect: eSTART_SKILL, effectValue: 4242},
        {id: 9422, effect: eHP_RECOVERY, effectValue: 1001}])");
    m_battle->SetLoaded(1, true);
    const struct {
        int passive;
        bool phase;
    } cases[] = {{9420, true}, {9421, false}, {9422, false}};
    for (const auto& c : cases) {
        PartyMember(1, 1)->SetPassiveSkillID(0, c.passive);
        m_battle->SetStartSkillFlag(!c.phase);
        Open();
        EXPECT_EQ(m_battle->StartSkillFlag(), c.phase) << c.passive;
        if (stage->m_cinema) DestroyImmediate(stage->m_cinema->Object());
    }
}

// After the quest lesson the opening waits for the party's models, but not for a member still bursting in; before the
// lesson it waits for none.
TEST_F(BattleOpening, TheOpeningWaitsForThePartysModelsOnlyAfterTheLessonAndNotForAMemberBurstingIn) {
    m_battle->SetLoaded(1, true);
    const MultiPlay_BattleData::Member member = Member(0, 1, 1);
    member->BattleObject = nullptr;
    member->SetIsBurst(true);
    Open();
    if (stage->m_cinema) DestroyImmediate(stage->m_cinema->Object());

    member->SetIsBurst(false);
    stage->m_mainStep = Step::First_Init;
    StepSeconds(5);
    EXPECT_EQ(stage->m_mainStep, Step::First_Init) << "a member without its model";
    TutorialManager::Instance()->SetFlag(eTutorial::Main12_QuestClear, false);
    Open();
}

// The master applies the battle-start passives: a gain by the maximum HP and the skill gauges for every combatant of
// either side, and a state for the side that its team names.
TEST_F(BattleOpening, StartPassivesGainByTheMaximumForBothSidesAndGrantStatesToTheTeamNamed) {
    RoomClient::SetOffline(true);
    RoomClient::JoinOrCreateRoom("solo", {});
    Step(2);
    ASSERT_TRUE(RoomClient::IsMasterClient());
    SetTable(MasterData::AbnormalState, "[{id: 3, turn: 3}, {id: 2001, turn: 3}]");
    SetTable(MasterData::Skill, R"([
        {id: 1001, name: 打撃, effect: eDAMAGE, effectValue: 1, attribute: eSLASH_DAMAGED, targetScope: eONE},
        {id: 9410, trigger: eBATTLE_START, effect: eHP_RECOVERY, effectValue: 0.1, targetScope: eALL},
        {id: 9411, trigger: eBATTLE_START, effect: eSP_RECOVERY, effectValue: 0.25, targetScope: eALL},
        {id: 9412, trigger: eBATTLE_START, effect: eSTATE_GRANT, targetScope: eALL, targetTeam: 0,
         state: [{id: 2001, rate: 1}]},
        {id: 9413, trigger: eBATTLE_START, effect: eSTATE_GRANT, targetScope: eALL, targetTeam: 1,
         state: [{id: 3, rate: 1}]}])");
    PartyMember(1, 0)->SetPassiveSkillID(0, 9410);
    PartyMember(1, 0)->SetPassiveSkillID(1, 9411);
    PartyMember(1, 1)->SetPassiveSkillID(0, 9412);
    PartyMember(1, 1)->SetPassiveSkillID(1, 9413);
    PartyMember(1, 1)->SetHP(300);  // of 500
    Enemy(0)->SetHP(Enemy(0)->HPMax() / 2);
    const int enemyHP = Enemy(0)->HP() + static_cast<int>(static_cast<float>(Enemy(0)->HPMax()) * 0.1f);
    m_battle->SetLoaded(1, true);
    Open();
    EXPECT_EQ(PartyMember(1, 1)->HP(), 350) << "a tenth of 500";
    EXPECT_EQ(Enemy(0)->HP(), enemyHP) << "the enemies gain too";
    EXPECT_FLOAT_EQ(Member(1, 1, 0)->SP0(), 25);
    EXPECT_FLOAT_EQ(Member(0, 1, 1)->SP1(), 25);
    EXPECT_GT(Member(0, 1, 0)->GetState(2001), 0);
    EXPECT_EQ(Member(1, 1, 0)->GetState(2001), 0) << "team 0 is the party";
    EXPECT_GT(Member(1, 1, 0)->GetState(3), 0);
    EXPECT_EQ(Member(0, 1, 0)->GetState(3), 0) << "team 1 is the other side";
}

// An enemy calls another in only while fewer than five enemies stand or leave a chest on the stage.
TEST_F(BattleStage, AnEnemyJoinsOnlyWhileFewerThanFiveStandOrLeaveAChest) {
    const std::string caller = std::to_string(Member(1, 1, 0)->UniqueID());
    for (int index = 2; index < 5; ++index)
        m_battle->EnemyMemberList[index] = MakeRef<MultiPlay_EnemyMemberData>(1, index, 10);
    const auto call = [&] {
        const int before = m_battle->EnemyMemberList.Count();
        Play("@JoinEnemy\t" + caller + "\n");
        return m_battle->EnemyMemberList.Count() > before;
    };
    EXPECT_FALSE(call()) << "five standing";
    Enemy(4)->SetHP(0);
    Enemy(4)->SetDropItem(1);
    EXPECT_FALSE(call()) << "four standing and a chest";
    Enemy(4)->SetDropItem(0);
    EXPECT_TRUE(call()) << "four standing";
}

// A wait line waits for every cinema still playing, those of earlier lines too.
TEST_F(BattleStage, AWaitLineWaitsUntilEveryCinemaStartedHasEnded) {
    stage->m_cinemaCount = 2;
    Play("@CinemaWait\n");
    Step(5);
    EXPECT_TRUE(stage->IsBattleLog());
    stage->m_cinemaCount = 1;
    Step(5);
    EXPECT_TRUE(stage->IsBattleLog()) << "one still plays";
    stage->m_cinemaCount = 0;
    Step();
    EXPECT_FALSE(stage->IsBattleLog());
}

// A player who joins sees its own party from its stage's set-up on, though the turn of its join waits for every player
// to have played the turn before, which an owner who has paused the battle holds. A friend's party on its way in comes
// with that turn.
TEST_F(BattleStage, AJoinerSeesItsOwnPartyFromTheSetUpAndAFriendsOnlyWithItsJoin) {
    AddPlayer(2, 2);
    AddPlayer(3, 2);
    StartBattle({1, 2});
    for (const int player : {2, 3}) {
        m_battle->CharaList.At(player)->SetIsBurst(true);
        for (const int index : {0, 1}) Member(0, player, index)->SetIsBurst(true);
    }
    SyncData_MultiPlay::m_playerID = 2;
    stage->Battle_Initialize();
    stage->SetCharacterObj();
    for (const int index : {0, 1}) {
        SCOPED_TRACE(index);
        EXPECT_TRUE(Member(0, 1, index)->BattleObject) << "the owner's";
        EXPECT_TRUE(Member(0, 2, index)->BattleObject) << "the joiner's own";
        EXPECT_FALSE(Member(0, 3, index)->BattleObject) << "a friend's on its way in";
    }
}

// After a cinema every combatant stands again, the local player's own members too while they are on their way in, but
// another player's member still bursting in stays out of sight for its join's line.
TEST_F(BattleStage, AfterACinemaEveryoneStandsAgainButAFriendsMemberBurstingInStaysHidden) {
    AddPlayer(2, 2);
    StartBattle({1, 2});
    stage->Battle_Initialize();
    stage->SetCharacterObj();
    const auto friends = Member(0, 2, 1);
    const auto own = Member(0, 1, 1);
    for (const auto& member : {friends, own}) member->SetIsBurst(true);
    for (const auto& [id, member] : m_battle->MemberList) member->BattleObject->SetActive(false);
    stage->CinemaFinish();
    EXPECT_FALSE(friends->BattleObject->IsActive());
    EXPECT_TRUE(own->BattleObject->IsActive());
    EXPECT_TRUE(Member(0, 1, 0)->BattleObject->IsActive());
    EXPECT_TRUE(Member(1, 1, 0)->BattleObject->IsActive());
}

// A fallen enemy's chest is hidden with everything else while a cinema plays and stands again, at its size, once the
// cinema shows the stage again.
TEST_F(BattleStage, AFallenEnemysChestIsHiddenForACinemaAndShownAgainAfterIt) {
    Enemy(0)->SetHP(0);
    Enemy(0)->SetDropItem(1);
    stage->StartRoutine(stage->EnemyDead(Member(1, 1, 0)));
    Step(3);
    ASSERT_EQ(stage->GetChestList().Count(), 1);
    const Handle<SceneObject> chest = stage->GetChestList()[0]->chestObj;
    ASSERT_TRUE(chest);
    EXPECT_EQ(chest->LocalScale(), Vec3(1));
    stage->DisplayOff();
    EXPECT_EQ(chest->LocalScale(), Vec3(0));
    stage->DisplayOn();
    EXPECT_EQ(chest->LocalScale(), Vec3(1)) << "the chest would be left unseen for the rest of the battle";
    EXPECT_TRUE(chest->IsActiveInHierarchy());
}

// The chest of an enemy that falls while another still stands comes where it fell, not on the first enemy's place: the
// fallen one's slot is freed as it falls.
TEST_F(BattleStage, AFallenEnemysChestStandsWhereItFell) {
    const MultiPlay_BattleData::Member second = m_battle->GetMemberData(1, m_battle->Index(), 1);
    ASSERT_TRUE(second);
    const Vec3 fell = stage->GetBattlePosition(second);
    ASSERT_NE(fell, stage->GetBattlePosition(m_battle->GetMemberData(1, m_battle->Index(), 0)));
    Enemy(1)->SetHP(0);
    Enemy(1)->SetDropItem(1);
    stage->StartRoutine(stage->EnemyDead(second));
    Step(3);
    ASSERT_EQ(stage->GetChestList().Count(), 1);
    const Handle<SceneObject> chest = stage->GetChestList()[0]->chestObj;
    ASSERT_TRUE(chest);
    EXPECT_EQ(chest->LocalPosition(), fell);
}

}  // namespace
