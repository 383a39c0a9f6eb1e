// The avatar's actions on gimmicks, with the avatar's own frame and no server: what ends the wait for a bomb, the
// search of an enemy's cover, the quest target's way back, the exit portal's questions, and the actions that carry the
// avatar: a vine climbed, a wind ridden, a warp with a facing and the reactions to a carriage and a blast.
#include <cmath>

#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/frame.h"
#include "engine/scene/resources.h"
#include "game/assets/asset_bundle_manager.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_quest.h"
#include "game/core/state/game_state_manager.h"
#include "game/field/game_ma_gate_manager.h"
#include "game/field/player/actions/sub_pickup.h"
#include "game/field/player/actions/sub_portal.h"
#include "game/field/player/actions/sub_put.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/player/game_input_manager.h"
#include "game/field/player/game_ma_camera_manager.h"
#include "game/field/population/game_gimmick_check_enemy.h"
#include "game/field/population/game_gimmick_placed.h"
#include "game/field/population/game_gimmick_use_bomb.h"
#include "game/field/population/game_item_pickup_base.h"
#include "game/field/population/game_spawner_manager.h"
#include "game/field/population/grow_manager.h"
#include "game/field/population/quest_placement.h"
#include "game/hud/game_ui_common.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/hud/game_ui_over_head_icon.h"
#include "game/messages/explore/field_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_gimmick_data.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/net/schema/inventory.h"
#include "game/net/schema/quest.h"
#include "game/quests/quest_select_window.h"
#include "game/scripts/talk/npc_talk.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/loading_manager.h"
#include "play/ui_driver.h"
#include "support/content_ui_fixture.h"
#include "support/records.h"

namespace {

using Step_ = Game_Chara_MA_Player::eMainStep;
using Action = Game_Chara_MA_Player::eActionKind;

class GimmickActions : public ContentUiTest {
protected:
    GimmickActions() {
        Spawn("{name: Input, Game_InputManager: {}}");
        m_player = Spawn("{name: Avatar, Game_Chara_MA_Player: {}}")->Get<Game_Chara_MA_Player>();
    }

    void Frame(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            Step();
            m_player->MoverUpdate_Viewer();
        }
    }
    bool RunUntilMove(int frames = 600) {
        return StepUntil(
            [this] {
                m_player->MoverUpdate_Viewer();
                return m_player->GetMainStep() == Step_::Move;
            },
            frames);
    }
    Vec3 At() const { return m_player->Object()->Position(); }

    Handle<Game_Chara_MA_Player> m_player;
};

TEST_F(GimmickActions, TheWaitForABombEndsWhenTheTargetGoesOrTheBombMisses) {
    const Handle<Game_Gimmick_BreakObject> rock =
        Spawn("{name: Rock, Game_Gimmick_BreakObject: {}}")->Get<Game_Gimmick_BreakObject>();
    m_player->SetWaitBombFlag(true, rock);
    EXPECT_FALSE(m_player->IsBattleOK());
    Destroy(rock->Object());
    Frame(2);
    EXPECT_FALSE(m_player->IsWaitBomb());

    const Handle<Game_Gimmick_BreakObject> stays =
        Spawn("{name: Stays, Game_Gimmick_BreakObject: {}}")->Get<Game_Gimmick_BreakObject>();
    m_player->SetWaitBombFlag(true, stays);
    for (int i = 0; i < 30 * 5; ++i) Frame();
    EXPECT_TRUE(m_player->IsWaitBomb());
    for (int i = 0; i < 30 * 2; ++i) Frame();
    EXPECT_FALSE(m_player->IsWaitBomb());
}

// A target loads the effects of its blast and of its own breaking as it starts, so that they show the moment the bomb
// goes off, the first time as much as any other.
TEST_F(GimmickActions, ATargetLoadsItsBlastsEffectsAheadOfTheBomb) {
    const struct {
        eBombKind bomb;
        eBreakEffectKind breaking;
    } cases[] = {{eBombKind::Normal, eBreakEffectKind::Rock}, {eBombKind::Freeze, eBreakEffectKind::Tree}};
    for (const auto& c : cases) {
        const Handle<SceneObject> object = Spawn("{name: Rock, active: false}");
        const Handle<Game_Gimmick_BreakObject> rock = object->Add<Game_Gimmick_BreakObject>();
        rock->m_eNeedBombKind = c.bomb;
        rock->m_breakEffectKind = c.breaking;
        const List<std::string> paths = rock->GetNeedAssetPath();
        ASSERT_EQ(paths.Count(), 2);
        SCOPED_TRACE(paths[0] + " " + paths[1]);
        for (const std::string& path : paths)
            ASSERT_FALSE(path.empty() || AssetBundleManager::IsExistObjectRefs(path)) << path;
        object->SetActive(true);
        EXPECT_TRUE(StepUntil([&] { return AssetBundleManager::IsLoad(paths); }, 60));
    }
}

TEST_F(GimmickActions, ABombActionAfterAFailedOneStillRunsAndWaitsTenSecondsForItsGrant) {
    GameStateManager::Instance()->SetInventory(MakeRef(InventoryList{}));
    const Handle<Game_Gimmick_BreakObject> rock =
        Spawn("{name: Rock, at: [0, 0, 1], Game_Gimmick_BreakObject: {}}")->Get<Game_Gimmick_BreakObject>();
    Frame();
    m_player->m_isErrorAPI = true;
    ASSERT_TRUE(m_player->SetActionButtonFlag(rock));
    Frame();
    EXPECT_EQ(m_player->GetNowAction(), Action::Bomb);
    // Without a room nobody grants the target: the action waits for its grant rather than ending at once.
    for (int i = 0; i < 30 * 9; ++i) Frame();
    EXPECT_EQ(m_player->GetNowAction(), Action::Bomb);
    EXPECT_TRUE(m_player->IsEndDialog());
    for (int i = 0; i < 30 * 2; ++i) Frame();
    EXPECT_FALSE(m_player->IsEndDialog());
    EXPECT_TRUE(UiDriver::IsShown(Game_Chara_MA_Player::SubPut::kSlow));
    m_player->OnEndDialog(EButtonKind::eDECIDE);
    ASSERT_TRUE(RunUntilMove());
}

// A rock that goes while the player waits for its grant was set off by another thrower, whose grant came later or
// never: the player is told that it is taken, as when the grant names the other, and the action ends on the answer.
TEST_F(GimmickActions, ARockThatGoesWhileItsGrantIsAwaitedIsToldTaken) {
    GameStateManager::Instance()->SetInventory(MakeRef(InventoryList{}));
    const Handle<Game_Gimmick_BreakObject> rock =
        Spawn("{name: Rock, at: [0, 0, 1], Game_Gimmick_BreakObject: {}}")->Get<Game_Gimmick_BreakObject>();
    Frame();
    ASSERT_TRUE(m_player->SetActionButtonFlag(rock));
    Frame(30);
    ASSERT_EQ(m_player->GetNowAction(), Action::Bomb);
    ASSERT_TRUE(m_player->IsEndDialog()) << "still waiting for the grant";
    Destroy(rock->Object());
    Frame(2);
    EXPECT_FALSE(m_player->IsEndDialog());
    EXPECT_TRUE(UiDriver::IsShown(Game_Chara_MA_Player::SubPut::kTaken));
    m_player->OnEndDialog(EButtonKind::eDECIDE);
    ASSERT_TRUE(RunUntilMove());
}

// In a room, a rock that another player in the room holds is taken; one that the room does not share is the player's
// at once, and without a bomb at hand the player is told so.
TEST_F(GimmickActions, InARoomARockIsTakenByAnotherOrNeedsABombAtHand) {
    Spawn("{name: Room, PhotonView_MultiPlay: {}}");
    GameStateManager::Instance()->SetInventory(MakeRef(InventoryList{}));
    SyncData_MultiPlay::m_charaList[2] = MakeRef<MultiPlay_CharaData>(2, 0);
    const struct {
        bool heldByAnother;
        const char *told, *close;
    } cases[] = {{true, Game_Chara_MA_Player::SubPut::kTaken, "OK"}, {false, "爆弾がありません", "Close"}};
    for (const auto& c : cases) {
        const Handle<Game_Gimmick_BreakObject> rock =
            Spawn("{name: Rock, at: [0, 0, 1], Game_Gimmick_BreakObject: {}}")->Get<Game_Gimmick_BreakObject>();
        if (c.heldByAnother) {
            const auto shared = MakeRef<MultiPlay_GimmickData>(ValueMap::Empty());
            shared->SetExecCharaID(2);
            rock->SetMultiPlayGimmickData(shared);
        }
        Frame();
        ASSERT_TRUE(m_player->SetActionButtonFlag(rock)) << c.told;
        bool told = false;
        for (int i = 0; i < 60 && !told; ++i) {
            Frame();
            told = UiDriver::IsShown(c.told);
        }
        EXPECT_TRUE(told) << c.told;
        EXPECT_EQ(m_player->GetNowAction(), Action::Bomb) << c.told;
        UiDriver::Tap(c.close);
        ASSERT_TRUE(RunUntilMove()) << c.told;
        Destroy(rock->Object());
        Frame(2);
    }
}

// Looking into a barrel shows the avatar's delight over its head for a second.
TEST_F(GimmickActions, ABarrelLookedIntoShowsTheAvatarsDelightForASecond) {
    const Handle<Game_Gimmick_Base> barrel =
        Spawn("{name: Barrel, at: [0, 0, 1], Game_Gimmick_ChackTaru: {}}")->Get<Game_Gimmick_Base>();
    const Handle<Game_UI_OverHeadIcon> marks = Game_UI_Common::OverHead();
    ASSERT_TRUE(marks);
    const int before = marks->Count();
    Frame();
    ASSERT_TRUE(m_player->SetActionButtonFlag(barrel));
    ASSERT_TRUE(StepUntil(
        [&] {
            m_player->MoverUpdate_Viewer();
            return marks->Count() == before + 1;
        },
        30));
    Frame(20);
    EXPECT_EQ(marks->Count(), before + 1);
    Frame(15);
    EXPECT_EQ(marks->Count(), before);
}

// Gathering shows the pick through the field camera for a moment, as searching a cover does.
TEST_F(GimmickActions, GatheringShowsThePickThroughTheCamera) {
    const Handle<Game_MA_CameraManager> camera =
        Spawn("{name: Rig, Game_MA_CameraManager: {m_cameraMain: [Eye]}, children: [{name: Eye, Camera: {}}]}")
            ->Get<Game_MA_CameraManager>();
    const Handle<Game_Item_PickUp_Base> grass =
        Resources::Instantiate("Game/Item/PickUp/PickUp_Normal")->Get<Game_Item_PickUp_Base>();
    grass->Object()->SetPosition({0, 0, 1});
    Frame();
    grass->SetPickOK(true);
    ASSERT_TRUE(m_player->SetActionButtonFlag(grass));
    bool viewed = false;
    for (int i = 0; i < 30 * 3 && !viewed; ++i) {
        Frame();
        viewed = camera->IsDirectionFOV();
    }
    EXPECT_EQ(m_player->GetNowAction(), Action::PickUp);
    EXPECT_TRUE(viewed);
    ASSERT_TRUE(RunUntilMove());
}

// A gathering shows the rare motion for any known item of grade B (quality 60) or better among what it gave, and
// never with the motion turned off or for an item that the tables do not know.
TEST_F(GimmickActions, AGatheringShowsTheRareMotionForAnyKnownItemOfGradeBOrBetter) {
    const auto item = [](int df, int quality) { return MakeRef(InventoryInfo{.DF = df, .QTY = quality}); };
    struct Case {
        std::vector<Ref<InventoryInfo>> got;
        bool rare;
    };
    const Case cases[] = {
        {{item(10710001, 59)}, false},
        {{item(10710001, 60)}, true},
        {{item(10710001, 20), item(10220001, 75)}, true},
        {{item(99999999, 90)}, false},
        {{item(99999999, 90), item(10710001, 60)}, true},
        {{}, false},
    };
    for (const bool motionOn : {true, false}) {
        GameStateManager::Instance()->SetRareItemAnim(motionOn);
        for (const Case& c : cases) {
            auto got = List<Ref<InventoryInfo>>::Empty();
            for (const Ref<InventoryInfo>& one : c.got) got.Add(one);
            EXPECT_EQ(Game_Chara_MA_Player::SubPickup::IsRareFind(got), c.rare && motionOn)
                << c.got.size() << " items, motion " << motionOn;
        }
    }
    GameStateManager::Instance()->SetRareItemAnim(true);
}

// Before the quest lesson, gathering the first field's second point goes on with the gathering lesson; another point,
// or the same after that lesson, does not.
TEST_F(GimmickActions, TheFirstFieldsSecondPointLeadsOnToTheGatheringLesson) {
    const struct {
        int spot;
        bool questLessonDone, lesson;
    } cases[] = {{3, false, false}, {2, true, false}, {2, false, true}};
    for (const auto& c : cases) {
        TutorialManager::Instance()->SetFlag(eTutorial::Main12_QuestClear, c.questLessonDone);
        const Handle<Game_Item_PickUp_Base> grass =
            Resources::Instantiate("Game/Item/PickUp/PickUp_Normal")->Get<Game_Item_PickUp_Base>();
        grass->Object()->SetPosition({0, 0, 1});
        grass->SetSpotNo(c.spot);
        Frame();
        grass->SetPickOK(true);
        ASSERT_TRUE(m_player->SetActionButtonFlag(grass)) << c.spot;
        bool lesson = false;
        for (int i = 0; i < 30 * 10 && !lesson; ++i) {
            Frame();
            lesson = TutorialManager::Instance()->GetNowTutorial() == eTutorial::Main03_Pickup002;
        }
        EXPECT_EQ(lesson, c.lesson) << c.spot << " " << c.questLessonDone;
        if (grass) Destroy(grass->Object());
        Frame(2);
    }
}

TEST_F(GimmickActions, ACoverIsSearchedForItsToolsTimeAndThenGoes) {
    const Handle<Game_Gimmick_CheckEnemy> cover =
        Spawn("{name: Cover, at: [0, 0, 1], Game_Gimmick_CheckEnemy: {m_ePickUpKind: Pickaxe}}")
            ->Get<Game_Gimmick_CheckEnemy>();
    Frame();
    ASSERT_TRUE(m_player->SetActionButtonFlag(cover));
    Frame();
    EXPECT_EQ(m_player->GetNowAction(), Action::CheckEnemy);
    // The pickaxe's 0.9 s of searching: the cover is still there after half a second.
    Frame(15);
    EXPECT_TRUE(cover->Object()->IsActive());
    ASSERT_TRUE(RunUntilMove());
    EXPECT_FALSE(cover->Object()->IsActive());
}

TEST_F(GimmickActions, AQuestTargetWithNothingToTalkAboutTurnsBackWithoutARequest) {
    const std::vector<std::vector<int>> served = {{}, {987654321}};
    for (const std::vector<int>& quests : served) {
        const Handle<Game_Gimmick_NPCQuestTarget> target =
            Spawn("{name: Target, at: [0, 0, 1]}")->Add<Game_Gimmick_NPCQuestTarget>();
        auto quest = MakeRef<QuestNPC>();
        for (const int df : quests) quest->iQuestDFList.Add(df);
        target->SetQuest(quest);
        Frame();
        // A failure left by an earlier action is taken as seen, not carried into this talk.
        m_player->m_isErrorAPI = true;
        ASSERT_TRUE(m_player->SetActionButtonFlag(target));
        Frame();
        EXPECT_EQ(m_player->GetNowAction(), Action::NPCQuestTarget);
        ASSERT_TRUE(RunUntilMove()) << quests.size();
        EXPECT_FALSE(m_player->m_isErrorAPI);
        EXPECT_TRUE(m_player->m_isEndAPI);
        EXPECT_TRUE(m_player->IsEndDialog());
        Destroy(target->Object());
        Frame();
    }
}

// An area that names one ordered quest goes straight on with it, with no list to choose from: a place to reach is
// reported at once, and the area hides while the report is under way.
TEST_F(GimmickActions, AQuestAreaOfOneQuestReportsItsPlaceWithoutAChoice) {
    SetTable(MasterData::Quest, "[{DF: 7005, TYPE: Place, ARA: [{DF: 50, AREA: 1}]}]");
    Game_MA_GateManager::s_iLatestAreaId = 1;
    auto ordered = MakeRef<QuestDetail>();
    ordered->DF = 7005;
    ordered->STT = static_cast<int>(EQuestSTT::Ordering);
    GameStateManager::Instance()->sQuestStatusList = {ordered};
    auto spot = MakeRef<GimmickSpot>();
    spot->NO = 9;
    spot->POS = 50;
    SceneObject::Create("SpawnerMng")
        ->Add<Game_Spawner_Manager>()
        ->SetServerData(MakeRef(FieldData{.SPT = {}, .GIM = {spot}, .ENS = {}, .NPC = {}}));
    const Handle<Game_Gimmick_QuestArea> area = Spawn("{name: Area, at: [0, 0, 1]}")->Add<Game_Gimmick_QuestArea>();
    area->SetSpotPos(50);
    area->UpdateSpotInfo();
    ASSERT_EQ(area->GetQuestDFList(), (List<int>{7005}));
    Frame();
    ASSERT_TRUE(m_player->SetActionButtonFlag(area));
    Frame();
    ASSERT_EQ(m_player->GetNowAction(), Action::QuestArea);
    // Without a login the report fails and asks to be sent again; the area has hidden by then all the same.
    EXPECT_TRUE(StepUntil(
        [&] {
            m_player->MoverUpdate_Viewer();
            return !area->Object()->IsActive() || m_player->GetMainStep() == Step_::Move;
        },
        600));
    EXPECT_FALSE(area->Object()->IsActive()) << "the area went on to its quest's arrival";
    EXPECT_EQ(m_player->GetNowAction(), Action::QuestArea);
}

// An area of two ordered quests asks which, in the field HUD's quest list: the list closed leaves the area standing and
// the avatar free, and a quest picked from it goes on with that quest, the area hiding for its report.
TEST_F(GimmickActions, AQuestAreaOfTwoQuestsGoesOnOnlyWithTheQuestPicked) {
    SetTable(MasterData::Quest, R"([{DF: 7005, TYPE: Place, NAME: 湖の岬へ, ARA: [{DF: 50, AREA: 1}]},
                                    {DF: 7006, TYPE: Place, NAME: 森の泉へ, ARA: [{DF: 50, AREA: 1}]}])");
    Game_MA_GateManager::s_iLatestAreaId = 1;
    List<Ref<QuestDetail>> ordered = List<Ref<QuestDetail>>::Empty();
    for (const int df : {7005, 7006}) {
        auto quest = MakeRef<QuestDetail>();
        quest->DF = df;
        quest->STT = static_cast<int>(EQuestSTT::Ordering);
        ordered.Add(quest);
    }
    GameStateManager::Instance()->sQuestStatusList = ordered;
    auto spot = MakeRef<GimmickSpot>();
    spot->NO = 9;
    spot->POS = 50;
    SceneObject::Create("SpawnerMng")
        ->Add<Game_Spawner_Manager>()
        ->SetServerData(MakeRef(FieldData{.SPT = {}, .GIM = {spot}, .ENS = {}, .NPC = {}}));
    ASSERT_TRUE(Resources::Instantiate("UI/Field/FieldHud"));
    const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst();
    ASSERT_TRUE(hud);
    // The HUD makes the list from its template as it wakes, and keeps it hidden until an area asks: shown, it stood
    // over the field untitled and took every touch of the ground.
    ASSERT_TRUE(hud->m_questSelect);
    Frame();
    EXPECT_FALSE(hud->m_questSelect->Object()->IsActiveInHierarchy());
    const struct {
        const char* tap;  // a quest's name, or empty to close the list
        bool goesOn;
    } cases[] = {{"", false}, {"森の泉へ", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(*c.tap ? c.tap : "closed");
        const Handle<Game_Gimmick_QuestArea> area = Spawn("{name: Area, at: [0, 0, 1]}")->Add<Game_Gimmick_QuestArea>();
        area->SetSpotPos(50);
        area->UpdateSpotInfo();
        ASSERT_EQ(area->GetQuestDFList().Count(), 2);
        Frame();
        ASSERT_TRUE(m_player->SetActionButtonFlag(area));
        ASSERT_TRUE(StepUntil(
            [&] {
                m_player->MoverUpdate_Viewer();
                return UiDriver::IsShown("湖の岬へ") && UiDriver::IsShown("森の泉へ");
            },
            120))
            << UiDriver::Dump();
        Frame(30);
        if (*c.tap)
            UiDriver::Tap(c.tap);
        else
            hud->m_questSelect->OnClose();
        EXPECT_TRUE(StepUntil(
            [&] {
                m_player->MoverUpdate_Viewer();
                return !area->Object()->IsActive() || m_player->GetMainStep() == Step_::Move;
            },
            600));
        EXPECT_EQ(area->Object()->IsActive(), !c.goesOn);
        if (c.goesOn) break;  // without a login its report fails and asks to be sent again
        EXPECT_EQ(m_player->GetMainStep(), Step_::Move);
        Destroy(area->Object());
        Frame(2);
    }
}

TEST_F(GimmickActions, TheExitPortalAsksByTheFloorAndTheNextDifficulty) {
    using Portal = Game_Chara_MA_Player::SubPortalED;
    const auto difficulty = [](int unlocked, std::vector<int> quests) {
        auto next = MakeRef<DungeonDifficulty>();
        next->ULK = unlocked;
        next->QST = List<Ref<DungeonDifficulty::Quest>>::Empty();
        for (const int df : quests) next->QST.Add(MakeRef(DungeonDifficulty::Quest{.DF = df}));
        return next;
    };
    struct Case {
        bool interval;
        Ref<DungeonDifficulty> next;
        std::string question;
    };
    const Case cases[] = {
        {false, difficulty(1, {}), Portal::kCleared},
        {false, difficulty(0, {200002001}), Portal::kCleared},
        {true, nullptr, Portal::kBackToEntrance},
        {true, difficulty(1, {}), Portal::kBackToEntrance},
        {true, difficulty(0, {200002001}),
         "クエスト\n『先生への報告』\nを達成後に開放されます。\n\nダンジョン入り口に戻りますか？"},
        {true, difficulty(-1, {987654321}), Portal::kLocked},
        {true, difficulty(0, {}), Portal::kLocked},
    };
    for (const Case& test : cases) EXPECT_EQ(Portal::ExitQuestion(test.interval, test.next), test.question);
}

// A vine grown three units from the origin, climbed on the side its bearing names; the top stands at 3.5.
Handle<GrowManager> GrowVine(float climbDir) {
    const Handle<SceneObject> plant = SceneObject::Create("Plant");
    const Handle<GrowManager> vine = plant->Add<GrowManager>();
    vine->m_goTopObj = SceneObject::Create("Top", plant);
    vine->m_goPointObj = SceneObject::Create("Point", plant);
    vine->SetData(3, climbDir);
    vine->OnExplode();
    return vine;
}

// From the foot the avatar climbs a fixed 0.05 a frame until it is above 0.025 below the top, from above the middle it
// slides 0.075 a frame until it is below 0.0375 above the foot; either way it first swings the short way round to 0.5
// from the vine on its climbing side, and stands for half a second at the end.
TEST_F(GimmickActions, AVineIsClimbedAFixedStepAFrameFromItsClimbingSideToJustPastItsOtherEnd) {
    struct Case {
        bool fromTop;
        float startBearing, climbDir;
        int movingFrames;
        float endY;
    };
    // Up: 70 steps of 0.05 pass 3.475; down: 47 steps of 0.075 from 3.5 pass 0.0375.
    const Case cases[] = {{false, 170, -170, 70, 3.5f}, {true, -100, 100, 47, 3.5f - 47 * 0.075f}};
    for (const Case& c : cases) {
        const Handle<GrowManager> vine = GrowVine(c.climbDir);
        ASSERT_TRUE(StepUntil([&] { return !vine->IsGrowing(); }, 90));
        const Handle<SceneObject> end = c.fromTop ? vine->m_goTopObj : vine->m_goPointObj;
        const Handle<Game_Gimmick_GrowClimb> climb = end->Get<Game_Gimmick_GrowClimb>();
        ASSERT_TRUE(climb);
        const Vec3 foot = end->Position();
        const float a = glm::radians(c.startBearing);
        m_player->Object()->SetPosition(foot + 0.75f * Vec3(std::sin(a), 0, std::cos(a)));
        climb->OnHitPlayer(m_player);
        Frame();
        ASSERT_TRUE(m_player->SetActionButtonFlag(climb));
        Frame();
        ASSERT_EQ(m_player->GetNowAction(), Action::Climb) << c.fromTop;
        int moving = 0, standing = 0;
        bool swungBehind = true;
        int swingFrames = 0;  // frames of the swing that turned the avatar on round the vine
        Vec3 last = At();
        const auto roundTheVine = [&](Vec3 at) {
            const Vec3 d = at - foot;
            return std::abs(glm::length(Vec2(d.x, d.z)) - 0.5f) < 1e-3f;
        };
        while (m_player->GetMainStep() != Step_::Move && moving + standing < 600) {
            Frame();
            const Vec3 d = At() - foot;
            // Round the vine at 0.5 and not yet climbing: the swing, which must not cross the bearing 0.
            if (std::abs(At().y - last.y) < 1e-6f && roundTheVine(At())) {
                swungBehind = swungBehind && d.z < 0.01f;
                if (moving == 0 && roundTheVine(last) && glm::length(At() - last) > 1e-4f) ++swingFrames;
            }
            if (std::abs(At().y - last.y) > 1e-6f) {
                ++moving;
                standing = 0;
            } else if (moving > 0) {
                ++standing;
            }
            last = At();
        }
        EXPECT_EQ(moving, c.movingFrames) << c.fromTop;
        EXPECT_NEAR(At().y, c.endY, 1e-3f) << c.fromTop;
        const float g = glm::radians(c.climbDir);
        EXPECT_NEAR(At().x, foot.x + 0.5f * std::sin(g), 1e-3f) << c.fromTop;
        EXPECT_NEAR(At().z, foot.z + 0.5f * std::cos(g), 1e-3f) << c.fromTop;
        EXPECT_TRUE(swungBehind) << c.fromTop;
        // The swing takes its 0.3 s, a little further each frame, rather than a jump at its end.
        EXPECT_GE(swingFrames, 5) << c.fromTop;
        // Half a second of settling, fifteen frames and the one that finishes.
        EXPECT_GE(standing, 15) << c.fromTop;
        EXPECT_LE(standing, 18) << c.fromTop;
        Destroy(vine->Object());
        Frame(2);
    }
}

// The wind holds the avatar for its motion's third of a second, carries it in 0.56666667 s from where it stood to its
// centre and then in 0.93333334 s on to the landing point farthest away, each leg at most a frame long, puts it there
// exactly and lets it walk again at once.
TEST_F(GimmickActions, AWindCarriesTheAvatarThroughItsCentreToTheFarthestLandingPointOnTime) {
    const Handle<Game_Gimmick_RideWind> wind = Spawn("{name: Wind, at: [0, 0, 3]}")->Add<Game_Gimmick_RideWind>();
    const Handle<SphereCollider> near = SceneObject::Create("Near")->Add<SphereCollider>();
    near->center = {0, 0, 1};
    const Handle<SphereCollider> far = SceneObject::Create("Far")->Add<SphereCollider>();
    far->center = {0, 0, -8};
    wind->Init(eBombLevel::Lv1, {near, far});
    Frame();
    ASSERT_TRUE(m_player->SetActionButtonFlag(wind));
    Frame();
    ASSERT_EQ(m_player->GetNowAction(), Action::RideWind);
    const float frame = ::Frame::kDefaultLength;
    float t = 0, flies = -1, peak = 0, peakAt = 0, landed = -1, walks = -1;
    while (walks < 0 && t < 5) {
        Frame();
        t += frame;
        if (flies < 0 && At().z > 0) flies = t;
        if (At().z > peak) {
            peak = At().z;
            peakAt = t;
        }
        if (landed < 0 && At() == Vec3(0, 0, -5)) landed = t;
        if (m_player->GetMainStep() == Step_::Move) walks = t;
    }
    // The motion's wait and the frames that step into it and out.
    EXPECT_GE(flies, 0.33333334f);
    EXPECT_LE(flies, 0.33333334f + 5 * frame);
    // The centre, with at most a frame's flight past it in each of the two parts of the leg.
    const float perFrame = 3 / 0.56666667f * frame;
    EXPECT_GE(peak, 3 - 0.001f);
    EXPECT_LE(peak, 3 + 2 * perFrame + 0.001f);
    EXPECT_GE(peakAt - flies + frame, 0.56666667f - 0.001f);
    EXPECT_LE(peakAt - flies + frame, 0.56666667f + 2 * frame + 0.001f);
    EXPECT_GE(landed - peakAt, 0.93333334f - 0.001f);
    EXPECT_LE(landed - peakAt, 0.93333334f + frame + 0.001f);
    EXPECT_GE(walks, landed);
    EXPECT_LE(walks, landed + 3 * frame) << "no settling after a ride";
}

// A warp with a facing turns the avatar along it and holds it half a second; one without keeps its facing and ends at
// once.
TEST_F(GimmickActions, AWarpWithAFacingTurnsAlongItAndSettlesAndOneWithoutEndsAtOnce) {
    using Dir = Game_Chara_MA_Player::eDirection;
    struct Case {
        Dir dir;
        float yaw;
        bool settles;
    };
    const Case cases[] = {{Dir::Right, 90, true},
                          {Dir::Forward, 0, true},
                          {Dir::LeftBack, -135, true},
                          {Dir::RightBack, 135, true},
                          {Dir::EnumMax, 135, false}};
    for (const Case& c : cases) {
        Frame();
        const Vec3 to = At() + Vec3(3, 0, 1);
        m_player->SetWarpWithEffect(to, c.dir);
        Frame();
        ASSERT_EQ(m_player->GetNowAction(), Action::Warp);
        int frames = 0;
        while (m_player->GetMainStep() != Step_::Move && frames < 100) {
            Frame();
            ++frames;
        }
        EXPECT_EQ(At(), to) << static_cast<int>(c.dir);
        EXPECT_NEAR(m_player->GetRotateY(), c.yaw, 0.01f) << static_cast<int>(c.dir);
        if (c.settles) {
            EXPECT_GE(frames, 15) << static_cast<int>(c.dir);
            EXPECT_LE(frames, 20) << static_cast<int>(c.dir);
        } else {
            EXPECT_LE(frames, 6);
        }
        Frame(2);
    }
}

// A passing carriage or a blast beside the avatar turns it towards them for the reaction's 1.25 s and half a second
// more.
TEST_F(GimmickActions, ACarriageOrABlastTurnsTheAvatarToItForTheReactionAndItsSettling) {
    struct Case {
        const char* kind;
        Action action;
        Vec3 at;
        float yaw;
    };
    const Case cases[] = {{"eCARRIAGE", Action::Carriage, {4, 0, 0}, 90},
                          {"eEXPLODE", Action::Surprise, {0, 0, -4}, 180}};
    for (const Case& c : cases) {
        const Handle<Game_Gimmick_Base> g =
            Spawn(std::string("{name: Hit, at: [") + std::to_string(c.at.x) + ", 0, " + std::to_string(c.at.z) +
                  "], Game_Gimmick_Base: {m_eKind: " + c.kind + ", m_bImmediate: true}}")
                ->Get<Game_Gimmick_Base>();
        Frame();
        m_player->AddExecutableGimmickReq(g);
        Frame();
        ASSERT_EQ(m_player->GetNowAction(), c.action) << c.kind;
        m_player->RemoveExecutableGimmickReq(g);
        int frames = 0;
        while (m_player->GetMainStep() != Step_::Move && frames < 150) {
            Frame();
            ++frames;
        }
        EXPECT_NEAR(std::remainder(m_player->GetRotateY() - c.yaw, 360.0f), 0, 0.01f) << c.kind;
        // 1.75 s: 52.5 frames, and the frames that step through the machine.
        EXPECT_GE(frames, 53) << c.kind;
        EXPECT_LE(frames, 60) << c.kind;
        Destroy(g->Object());
        m_player->RemoveGimmickLog(g);
        Frame(2);
    }
}

// A tide with no scenario of its own fades the screen to black, puts the avatar at its return point while the screen
// is dark, and fades back in.
TEST_F(GimmickActions, ATideSweepsTheAvatarBackToItsReturnPointBehindTheCurtain) {
    const Handle<Game_Gimmick_Tide> tide =
        Spawn("{name: Tide, at: [0, 0, 1], children: [{name: Back, at: [6, 0, -4]}]}")->Add<Game_Gimmick_Tide>();
    tide->m_goReturnPos = tide->Object()->FindChild("Back");
    Frame();
    m_player->AddExecutableGimmickReq(tide);
    Frame();
    ASSERT_EQ(m_player->GetNowAction(), Action::Tide);
    m_player->RemoveExecutableGimmickReq(tide);
    bool movedInTheDark = false, movedInTheLight = false;
    for (int frames = 0; m_player->GetMainStep() != Step_::Move && frames < 300; ++frames) {
        const Vec3 before = At();
        Frame();
        if (At() != before) (LoadingManager::IsBlackOut() ? movedInTheDark : movedInTheLight) = true;
    }
    EXPECT_EQ(At(), Vec3(6, 0, -3));
    EXPECT_TRUE(movedInTheDark);
    EXPECT_FALSE(movedInTheLight);
    EXPECT_TRUE(LoadingManager::IsEnd()) << "the curtain has gone";
}

}  // namespace
