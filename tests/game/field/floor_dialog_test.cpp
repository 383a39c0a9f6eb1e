// The dungeon's floor dialog: one answer for each opening, after it has closed.
#include <gmock/gmock.h>

#include "engine/widgets/sprite.h"
#include "engine/widgets/ui_rect.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_world.h"
#include "game/core/util/ui_define.h"
#include "game/field/dungeon/dungeon_floor_move_dialog.h"
#include "game/field/dungeon/dungeon_manager.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/fieldsync/multi_play_dungeon_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/ui/dialog_common.h"
#include "play/ui_driver.h"
#include "support/game_ui_fixture.h"

namespace {

using Button = DungeonFloorMoveDialog::eButton;
using FloorDialog = GameUiTest;

struct Answers {
    std::vector<std::pair<Button, int>> got;
    DungeonFloorMoveDialog::Answer Take() {
        return Unowned([this](Button button, int floor) { got.emplace_back(button, floor); });
    }
};

TEST_F(FloorDialog, YesAnswersTheNextFloorOnceItHasClosedAndAReopeningAnswersTheFirstNo) {
    MasterData::LoadFromFolder();
    Answers answers;
    const Handle<DungeonFloorMoveDialog> dialog = DungeonFloorMoveDialog::Instance();
    dialog->SetText("・一度進むと現在のフロアには戻れません\n\n", "先に進みますか？");
    dialog->Init(20001, 2, answers.Take(), false);
    Step(10);
    EXPECT_TRUE(dialog->IsOpen());
    EXPECT_TRUE(UiDriver::IsShown("ほかの仲間はいません"));

    // Opened again before an answer: the first caller hears No.
    dialog->Init(20001, 2, answers.Take(), false);
    ASSERT_EQ(answers.got.size(), 1u);
    EXPECT_EQ(answers.got[0], std::pair(Button::No, 0));

    UiDriver::Tap("はい");
    EXPECT_EQ(answers.got.size(), 1u);  // not before the way out has played
    ASSERT_TRUE(StepUntil([&] { return answers.got.size() == 2; }));
    EXPECT_EQ(answers.got[1], std::pair(Button::Yes, 1));
    EXPECT_FALSE(dialog->IsOpen());
}

TEST_F(FloorDialog, TheEntranceOfAnUnknownDungeonAnswersNoAtOnce) {
    MasterData::LoadFromFolder();
    Answers answers;
    DungeonFloorMoveDialog::Instance()->InitEnter(424242, 0, answers.Take());
    ASSERT_EQ(answers.got.size(), 1u);
    EXPECT_EQ(answers.got[0], std::pair(Button::No, 0));
    EXPECT_FALSE(DungeonFloorMoveDialog::Instance()->IsOpen());
}

// A player's room index comes from a peer: one past the colour table marks the row in the last colour.
TEST_F(FloorDialog, APlayerRowOfAnIndexPastTheColourTableTakesTheLastColour) {
    const Handle<SceneObject> row = SceneObject::Create("Row");
    const Handle<DungeonFloorMoveDialogBar> bar = row->Add<DungeonFloorMoveDialogBar>();
    bar->m_scrPlayerMark = SceneObject::Create("Mark", row)->Add<Sprite>();
    const std::pair<int, Color> cases[] = {{2, UIDefine::asPLAYERMARK_COLOR[2]},
                                           {9, UIDefine::asPLAYERMARK_COLOR.back()},
                                           {-3, UIDefine::asPLAYERMARK_COLOR.front()}};
    for (const auto& [index, colour] : cases) {
        bar->Init({.iFloor = 2, .strFloor = "B2", .strName = "ミルカ", .iLv = 10, .iRoomIndex = index});
        EXPECT_EQ(bar->m_scrPlayerMark->color, colour) << index;
    }
}

}  // namespace

namespace {

Ref<MultiPlay_CharaData> Walker(int id, int dungeon, int floor, int level) {
    auto chara = MakeRef<MultiPlay_CharaData>();
    chara->SetID(id);
    chara->SetName("P" + std::to_string(id));
    chara->SetDungeonID(dungeon);
    chara->SetFloorID(floor);
    auto leader = MakeRef<MultiPlay_CharaMemberData>();
    leader->SetIndex(0);
    leader->SetLevel(level);
    chara->MemberList[0] = leader;
    SyncData_MultiPlay::m_charaList[id] = chara;
    return chara;
}

// The other players deeper in the same dungeon, down to the deepest floor this player has reached, with their levels.
TEST_F(FloorDialog, PlayerRowsListOthersFromTheNextFloorToTheDeepestReached) {
    SyncData_MultiPlay::m_playerID = 1;
    [[maybe_unused]] const Handle<PhotonView_MultiPlay> room = SceneObject::Create("Room")->Add<PhotonView_MultiPlay>();
    ASSERT_TRUE(PhotonView_MultiPlay::IsEnabled());
    KEL::DungeonManager::s_reachedMax = 4;
    Walker(1, 20001, 3, 9);                                         // this player
    const Ref<MultiPlay_CharaData> next = Walker(2, 20001, 3, 12);  // on the next floor
    Walker(3, 20001, 5, 20);                                        // deeper than this player has been
    Walker(4, 20002, 3, 7);                                         // another dungeon
    Walker(5, 20001, 2, 8);                                         // above the next floor
    Walker(6, 20001, 4, 15)->SetIsLeaving(true);
    const List<DungeonFloorMoveDialog::FloorInfo> rows = DungeonFloorMoveDialog::PlayerRows(20001, 3);
    ASSERT_EQ(rows.Count(), 1);
    EXPECT_EQ(rows[0].strName, std::string(next->DispName()));
    EXPECT_EQ(rows[0].iFloor, 3);
    EXPECT_EQ(rows[0].iLv, 12);
    EXPECT_GE(rows[0].iRoomIndex, 0);
    EXPECT_LE(rows[0].iRoomIndex, 3);
}

// At the entrance of a dungeon this player has never been down, friends on its first floor, where its yes leads, are
// offered, and those deeper are not.
TEST_F(FloorDialog, TheEntranceOffersFriendsOnTheFirstFloorToOneWhoHasNeverBeenDown) {
    SyncData_MultiPlay::m_playerID = 1;
    [[maybe_unused]] const Handle<PhotonView_MultiPlay> room = SceneObject::Create("Room")->Add<PhotonView_MultiPlay>();
    Walker(1, 0, 0, 9);  // this player, outside
    Walker(2, 20001, 1, 10);
    Walker(3, 20001, 1, 11);
    Walker(4, 20001, 2, 12);
    const std::pair<int, int> cases[] = {{0, 2}, {1, 2}, {2, 3}};  // deepest reached, rows
    for (const auto& [reached, count] : cases) {
        KEL::DungeonManager::s_reachedMax = reached;
        EXPECT_EQ(DungeonFloorMoveDialog::PlayerRows(20001, 0).Count(), count) << reached;
    }
}

// Way points offer the unlocked floors above the last one, which is never one.
TEST_F(FloorDialog, WayPointsAreTheUnlockedFloorsAboveTheLast) {
    auto points = List<Ref<DungeonWayPoint>>::Empty();
    for (const int floor : {1, 3, 5}) points.Add(MakeRef(DungeonWayPoint{.FLR = floor, .DTY = 1}));
    KEL::DungeonManager::SetUnlockWayPoint(points);
    const struct {
        int maxFloor;
        std::vector<int> floors;
    } cases[] = {{5, {1, 3}}, {6, {1, 3, 5}}, {1, {}}};
    for (const auto& c : cases) {
        std::vector<int> floors;
        for (const DungeonFloorMoveDialog::FloorInfo& row : DungeonFloorMoveDialog::WayPointRows(c.maxFloor))
            floors.push_back(row.iFloor);
        EXPECT_EQ(floors, c.floors) << "down to floor " << c.maxFloor;
    }
}

// At the entrance an open way point's row stands inside its list, where it is read and tapped, also after an opening
// without any way point and the stair's question, which hides them, as on the way down and back.
TEST_F(FloorDialog, TheEntrancesWayPointRowStandsInsideItsListOnTheWayBack) {
    MasterData::LoadFromFolder();
    Answers answers;
    const Handle<DungeonFloorMoveDialog> dialog = DungeonFloorMoveDialog::Instance();
    const auto answer = [&](const char* button) {
        Step(20);
        UiDriver::Tap(button);
        ASSERT_TRUE(StepUntil([&] { return !dialog->IsOpen(); }));
    };
    KEL::DungeonManager::SetUnlockWayPoint(List<Ref<DungeonWayPoint>>::Empty());
    dialog->InitEnter(20001, 0, answers.Take());
    Step(20);
    const Handle<SceneObject> none = dialog->Object()->FindDescendant("NoWayPoint");
    EXPECT_TRUE(none->IsActiveInHierarchy() && UiDriver::IsShown("開放した中間ポイントはありません"))
        << "the way points' heading says there are none";
    answer("はい");
    dialog->SetText("・一度進むと現在のフロアには戻れません\n\n", "先に進みますか？");
    dialog->Init(20001, 2, answers.Take(), false);
    answer("はい");

    KEL::DungeonManager::SetUnlockWayPoint(MakeRef(DungeonWayPoint{.FLR = 2, .DTY = 1}));
    dialog->InitEnter(20001, 0, answers.Take());
    Step(20);
    const Handle<SceneObject> list = dialog->Object()->FindDescendant("WayPoints");
    const std::array<Vec3, 4> box = list->Get<UiRect>()->WorldCorners();
    const List<Handle<DungeonFloorMoveDialogBar>> rows = list->GetAllInChildren<DungeonFloorMoveDialogBar>();
    ASSERT_EQ(rows.Count(), 1);
    EXPECT_FALSE(none->IsActiveInHierarchy());
    for (const Vec3& corner : rows[0]->Get<UiRect>()->WorldCorners()) {
        EXPECT_GE(corner.y, box[0].y - 1e-4f);
        EXPECT_LE(corner.y, box[1].y + 1e-4f);
    }
}

// An unlock opens only a difficulty locked until then; a floor opened twice is listed once, and a null list closes
// them all.
TEST_F(FloorDialog, AnUnlockOpensOnlyALockedDifficultyAndAFloorIsListedOnce) {
    using KEL::DungeonManager;
    auto difficulties = List<Ref<DungeonDifficulty>>::Empty();
    for (const auto& [no, ulk] : {std::pair{1, -1}, {2, 0}, {3, 2}, {4, -1}})
        difficulties.Add(MakeRef(DungeonDifficulty{.NO = no, .ULK = ulk}));
    DungeonManager::SetDifficultyInfo(difficulties);
    auto unlocks = List<Ref<DungeonUnlock>>::Empty();
    for (const int no : {1, 2, 3, 9}) unlocks.Add(MakeRef(DungeonUnlock{.DTY = no}));
    DungeonManager::SetUnlockDifficulty(unlocks);
    const std::pair<int, int> expected[] = {{1, 1}, {2, 0}, {3, 2}, {4, -1}};
    for (const auto& [no, ulk] : expected) {
        EXPECT_EQ(DungeonManager::GetDifficulty(no)->ULK, ulk) << "difficulty " << no;
        EXPECT_EQ(DungeonManager::IsUnlockDifficulty(no), ulk > 0) << "difficulty " << no;
    }

    const auto floorsUpTo = [](int maxFloor) {
        std::vector<int> floors;
        for (const DungeonFloorMoveDialog::FloorInfo& row : DungeonFloorMoveDialog::WayPointRows(maxFloor))
            floors.push_back(row.iFloor);
        return floors;
    };
    DungeonManager::SetUnlockWayPoint(List<Ref<DungeonWayPoint>>{MakeRef(DungeonWayPoint{.FLR = 3, .DTY = 1})});
    DungeonManager::SetUnlockWayPoint(MakeRef(DungeonWayPoint{.FLR = 3}));
    DungeonManager::SetUnlockWayPoint(MakeRef(DungeonWayPoint{.FLR = 2}));
    EXPECT_EQ(floorsUpTo(9), (std::vector<int>{2, 3}));
    DungeonManager::SetUnlockWayPoint(List<Ref<DungeonWayPoint>>());
    EXPECT_EQ(floorsUpTo(9), std::vector<int>{});
}

// A player's row asks first; declining leaves the dialog open for another choice, agreeing answers that floor.
TEST_F(FloorDialog, APlayersRowAsksAndADeclineLeavesTheDialogOpen) {
    MasterData::LoadFromFolder();
    SyncData_MultiPlay::m_playerID = 1;
    [[maybe_unused]] const Handle<PhotonView_MultiPlay> room = SceneObject::Create("Room")->Add<PhotonView_MultiPlay>();
    KEL::DungeonManager::s_reachedMax = 2;
    Walker(1, 20001, 1, 9);
    const Ref<MultiPlay_CharaData> other = Walker(2, 20001, 2, 12);
    Answers answers;
    const Handle<DungeonFloorMoveDialog> dialog = DungeonFloorMoveDialog::Instance();
    dialog->SetText("", "先に進みますか？");
    dialog->Init(20001, 2, answers.Take(), false);
    Step(10);
    const std::string name(other->DispName());
    UiDriver::Tap(name);
    ASSERT_TRUE(StepUntil([&] { return UiDriver::IsShown(name + "さんのいる\n2Fに移動しますか？"); }));
    UiDriver::Tap("いいえ");
    Step(30);
    EXPECT_TRUE(dialog->IsOpen());
    EXPECT_TRUE(answers.got.empty());
    UiDriver::Tap(name);
    ASSERT_TRUE(StepUntil([&] { return UiDriver::IsShown(name + "さんのいる\n2Fに移動しますか？"); }));
    UiDriver::Tap("はい");
    ASSERT_TRUE(StepUntil([&] { return answers.got.size() == 1; }));
    EXPECT_EQ(answers.got[0], std::pair(Button::Player, 2));
}

// Leaving a dungeon by the menu asks first, but a dungeon built from an area's parts is left at once.
TEST_F(FloorDialog, LeavingAsksInAGeneratedDungeonAndNotInOneOfAnAreasParts) {
    MasterData::LoadFromFolder();
    SyncData_MultiPlay::m_playerID = 1;
    const Handle<KEL::DungeonManager> dungeons = SceneObject::Create("Dungeons")->Add<KEL::DungeonManager>();
    for (const auto& [id, asks] : {std::pair{20001, true}, {1, false}}) {
        const auto dungeon = MakeRef<MultiPlay_DungeonData>(id);
        dungeon->Info = MasterData::DungeonInfo->Find(id);
        ASSERT_TRUE(dungeon->Info);
        SyncData_MultiPlay::m_dungeonList[id] = dungeon;
        Walker(1, id, 1, 9);
        dungeons->ExitDungeon(3, 1, 2, true);
        Step();
        EXPECT_EQ(UiDriver::IsShown("ダンジョンから脱出します。\nよろしいですか？"), asks) << id;
        if (asks) {
            UiDriver::Tap("いいえ");
            ASSERT_TRUE(StepUntil([] { return SceneObject::FindAll<DialogCommon>().empty(); }));
        }
    }
}

}  // namespace
