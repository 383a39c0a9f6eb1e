#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "battle_fixture.h"
#include "engine/base/message_pack.h"
#include "engine/rooms/room_client.h"
#include "engine/scene/scene_object.h"
#include "game/assets/asset_bundle_manager.h"
#include "game/assets/version_data.h"
#include "game/battle/engine/battle_room_calls.h"
#include "game/battle/engine/records/multi_play_battle_chara_data.h"
#include "game/messages/battle/battle_start.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_member_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/multiplayer/room/sync_data_multi_play.h"

namespace {

class BattleLoading : public BattleTest {
protected:
    BattleLoading() {
        AddPlayer(1, 1);
        AddPlayer(2, 1);
        StartBattle({1});
        SyncData_MultiPlay::m_playerID = 1;
    }

    // This client the battle's master in a room of its own, every member's body loaded, and player 2 gone from the
    // battle.
    void BeMasterWithEveryoneLoaded() {
        RoomClient::SetOffline(true);
        RoomClient::JoinOrCreateRoom("solo", {});
        Step(2);
        m_battle->SetMasterClientID(1);
        for (const auto& [id, member] : m_battle->MemberList) {
            member->BattleObject = SceneObject::Create("Body");
            member->IsInit = true;
        }
        m_battle->CharaList.At(2)->SetIsBurst(true);
    }

    // The enemy stands through every turn.
    void KeepTheEnemyStanding() {
        for (const auto& [index, enemy] : m_battle->EnemyMemberList) {
            enemy->SetHPMax(1'000'000);
            enemy->SetHP(1'000'000);
        }
    }

    // Whether the master builds a turn within so many seconds of frames; the turn is then played.
    bool TurnWithin(float seconds) {
        const int before = m_battle->BattleLogTurn();
        for (float waited = 0; waited < seconds && m_battle->BattleLogTurn() == before; waited += 1.0f / 30) {
            PhotonView_MultiPlay::UpdateBattle();
            Step();
        }
        ReportTurnPlayed();
        return m_battle->BattleLogTurn() != before;
    }
};

TEST_F(BattleLoading, EveryPresentPlayerHoldsTheBattleUntilLoaded) {
    EXPECT_FALSE(m_battle->IsLoaded());
    m_battle->SetLoaded(1, true);
    EXPECT_FALSE(m_battle->IsLoaded());
    m_battle->CharaList.At(2)->SetIsBurst(true);
    EXPECT_TRUE(m_battle->IsLoaded()) << "a player bursting in holds nobody back";
    EXPECT_TRUE(m_battle->IsEscapeOrJoin());
    m_battle->CharaList.At(2)->SetIsBurst(false);
    SyncData_MultiPlay::m_charaList.At(2)->SetIsLeaving(true);
    EXPECT_TRUE(m_battle->IsLoaded());
    EXPECT_TRUE(m_battle->GetLoaded(2));
    m_battle->CharaList.Clear();
    EXPECT_FALSE(m_battle->IsLoaded());
}

TEST_F(BattleLoading, ANewMasterHasEveryoneConfirmAgain) {
    RoomClient::SetOffline(true);
    RoomClient::JoinOrCreateRoom("solo", {});
    Step(2);
    ASSERT_TRUE(RoomClient::IsMasterClient());
    m_battle->SetLoaded(1, true);
    m_battle->SetLoaded(2, true);
    m_battle->SetMasterClientID(2);
    m_battle->UpdateLoad();
    EXPECT_EQ(m_battle->MasterClientID(), 1);
    EXPECT_FALSE(m_battle->GetLoaded(2));
    EXPECT_FALSE(m_battle->GetLoaded(1)) << "the models are not staged yet";
    for (const auto& [id, member] : m_battle->MemberList) {
        member->BattleObject = SceneObject::Create("Body");
        member->IsInit = true;
    }
    for (int frame = 0; frame < 10 && !m_battle->GetLoaded(1); ++frame) {
        m_battle->UpdateLoad();
        Step();
    }
    EXPECT_TRUE(m_battle->GetLoaded(1));
    EXPECT_FALSE(m_battle->GetLoaded(2)) << "each client confirms its own";
}

TEST_F(BattleLoading, AModelThatNeverComesHoldsTheBattleOnlySoLong) {
    for (int frame = 0; frame < 30; ++frame) {
        m_battle->UpdateLoad();
        Step();
    }
    EXPECT_FALSE(m_battle->GetLoaded(1)) << "the models are awaited for a while";
    // Each client runs the check once a frame.
    for (int frame = 0; frame < 2000 && !m_battle->GetLoaded(1); ++frame) {
        Step();
        m_battle->UpdateLoad();
    }
    EXPECT_TRUE(m_battle->GetLoaded(1));
}

// The master waits for what a turn may play; the stage also for the opening's skills, the manual items and the bosses'
// directions. A character without a victory of its own takes the first one's.
TEST_F(BattleLoading, TheMasterAndTheStageWaitForTheirOwnDirections) {
    const auto offer = [](std::string_view path) {
        AssetBundleManager::RegistVersionInfo(AssetBundleManager::GetTag(path), MakeRef<VersionData>());
    };
    for (const char* path :
         {"Direction/Skill/SkillCinema_1001", "Direction/Skill/SkillCinema_1101", "Direction/Item/ItemCinema_00001234",
          "Direction/Item/ItemCinema_00005678", "Direction/Others/Victory_0001"})
        offer(path);
    PartyMember(2, 0)->SetActiveSkillID(1, 1101);
    m_battle->SetItemDF(1, {MakeRef(AIItemInfo{.DF = 1234})});
    m_battle->SetManualItemDF(1, {MakeRef(ManualItemInfo{.DF = 5678})});
    PartyMember(1, 0)->SetCharaID(7);
    SyncData_MultiPlay::m_charaList.At(1)->SetLeaderDF(7);

    const List<std::string> master = m_battle->MissingCinemaPaths(false);
    EXPECT_EQ(std::vector<std::string>(master.begin(), master.end()),
              (std::vector<std::string>{"Direction/Skill/SkillCinema_1001", "Direction/Item/ItemCinema_00001234",
                                        "Direction/Others/Victory_0001", "Direction/Skill/SkillCinema_1101"}));
    const List<std::string> stage = m_battle->MissingCinemaPaths(true);
    EXPECT_EQ(stage.Count(), 5);
    EXPECT_TRUE(stage.Contains("Direction/Item/ItemCinema_00005678"));

    offer("Direction/Others/Victory_0007");
    EXPECT_TRUE(m_battle->MissingCinemaPaths(false).Contains("Direction/Others/Victory_0007"));
}

// The answer is kept from frame to frame; every change of what it is worked out from shows in the next one, also a
// change that touches no record's values, such as a member taken out of the battle or another record put in a party.
TEST_F(BattleLoading, TheMissingDirectionsFollowEveryChangeOfWhatTheyComeFrom) {
    const auto offer = [](std::string_view path) {
        AssetBundleManager::RegistVersionInfo(AssetBundleManager::GetTag(path), MakeRef<VersionData>());
    };
    for (const char* path :
         {"Direction/Skill/SkillCinema_1001", "Direction/Skill/SkillCinema_1002", "Direction/Skill/SkillCinema_1003",
          "Direction/Item/ItemCinema_00001234", "Direction/Others/Victory_0001"})
        offer(path);
    // Made before the first answer, so that putting it in changes no value.
    const auto stranger = MakeRef<MultiPlay_CharaMemberData>();
    stranger->SetIndex(0);
    stranger->SetCharaID(5);
    stranger->SetActiveSkillID(0, 1003);
    const int guest = Member(0, 2, 0)->UniqueID();

    const auto missing = [&] {
        const List<std::string> paths = m_battle->MissingCinemaPaths(false);
        std::vector<std::string> names;
        for (const std::string& path : paths) names.push_back(path.substr(path.rfind('/') + 1));
        std::ranges::sort(names);
        return names;
    };
    ASSERT_EQ(missing(), (std::vector<std::string>{"SkillCinema_1001", "Victory_0001"}));
    const struct {
        const char* change;
        std::function<void()> make;
        std::vector<std::string> missing;
    } steps[] = {
        {"a guest's member learns a skill",
         [&] { PartyMember(2, 0)->SetActiveSkillID(1, 1002); },
         {"SkillCinema_1001", "SkillCinema_1002", "Victory_0001"}},
        {"the leader carries an item",
         [&] { m_battle->SetItemDF(1, {MakeRef(AIItemInfo{.DF = 1234})}); },
         {"ItemCinema_00001234", "SkillCinema_1001", "SkillCinema_1002", "Victory_0001"}},
        {"the leader is another character",
         [&] { SyncData_MultiPlay::m_charaList.At(1)->SetLeaderDF(9); },
         {"SkillCinema_1001", "SkillCinema_1002", "Victory_0001"}},
        {"the guest's member leaves the battle",
         [&] { m_battle->MemberList.Remove(guest); },
         {"SkillCinema_1001", "Victory_0001"}},
        {"another record takes the owner's party slot",
         [&] { SyncData_MultiPlay::m_charaList.At(1)->MemberList[0] = stranger; },
         {"SkillCinema_1003", "Victory_0001"}},
        {"the newcomer's own victory is offered",
         [&] { offer("Direction/Others/Victory_0005"); },
         {"SkillCinema_1003", "Victory_0005"}},
    };
    for (const auto& step : steps) {
        step.make();
        EXPECT_EQ(missing(), step.missing) << step.change;
    }
}

TEST_F(BattleLoading, DirectionsThatNoVersionListNamesAreNotWaitedFor) {
    PartyMember(1, 0)->SetActiveSkillID(0, 1101);
    m_battle->SetItemDF(1, {MakeRef(AIItemInfo{.DF = 10200001})});
    EXPECT_TRUE(m_battle->MissingCinemaPaths(true).empty());
}

}  // namespace

#include "game/multiplayer/fieldsync/game_chara_ma_multi_play.h"
#include "game/multiplayer/room/photon_view_multi_play.h"

namespace {

// The battle of another player waits, loading and turns alike, until its owner's client has told where it stands; an
// owner at the very origin has told it.
TEST_F(BattleLoading, AnotherPlayersBattleWaitsUntilItsOwnerIsPlaced) {
    RoomClient::SetOffline(true);
    RoomClient::JoinOrCreateRoom("solo", {});
    Step(2);
    ASSERT_TRUE(RoomClient::IsMasterClient());
    SyncData_MultiPlay::m_playerID = 2;
    SyncData_MultiPlay::m_charaList.At(2)->CharaMA = SceneObject::Create("Avatar")->Add<Game_Chara_MA_MultiPlay>();
    const Ref<MultiPlay_CharaData> owner = SyncData_MultiPlay::m_charaList.At(1);
    ASSERT_FALSE(owner->HasPosition());

    const struct {
        const char* owner;
        std::function<void()> place;
        bool goesOn;
    } cases[] = {
        {"not placed yet", [] {}, false},
        {"at the origin", [&] { owner->SetPosition(Vec3(0)); }, true},
        {"elsewhere", [&] { owner->SetPosition(Vec3(4, 0, -3)); }, true},
    };
    for (const auto& each : cases) {
        each.place();
        m_battle->SetMasterClientID(9);
        PhotonView_MultiPlay::UpdateBattle();
        // The load's bookkeeping takes the battle over for the new master as the first thing it does.
        EXPECT_EQ(m_battle->MasterClientID() == 2, each.goesOn) << "an owner " << each.owner;
    }
}

TEST_F(BattleLoading, TheMasterBuildsATurnOnceEveryoneIsLoadedAndHasPlayedTheLastOne) {
    BeMasterWithEveryoneLoaded();
    m_battle->CharaList.At(1)->SetBattleLogTurn(0);
    for (int frame = 0; frame < 5; ++frame) {
        PhotonView_MultiPlay::UpdateBattle();
        Step();
    }
    EXPECT_EQ(m_battle->BattleLogTurn(), 1) << "the last turn has not been reported played";
    ReportTurnPlayed();
    for (int frame = 0; frame < 10 && m_battle->BattleLogTurn() == 1; ++frame) {
        PhotonView_MultiPlay::UpdateBattle();
        Step();
    }
    EXPECT_EQ(m_battle->BattleLogTurn(), 2);
    EXPECT_FALSE(m_battle->BattleLogData().empty());
}

// A friend who walks up to the battle may be coming in: the master holds the next turn for it, no longer than the
// waits, until it is offered the battle. A friend on the floor who stands is given a moment to see the dust, some
// seconds' walk away too; not one who is far, on another floor, in a battle of its own, or walks off, nor one who has
// declined the offer to join. Once it has joined, a second friend who comes has waits of its own.
TEST_F(BattleLoading, TheMasterHoldsTheNextTurnAWhileForAFriendOnItsWayIn) {
    BeMasterWithEveryoneLoaded();
    KeepTheEnemyStanding();
    AddPlayer(3, 1);
    const Ref<MultiPlay_CharaData> coming = SyncData_MultiPlay::m_charaList.At(3);
    const Ref<MultiPlay_CharaData> owner = SyncData_MultiPlay::m_charaList.At(1);
    const Vec3 at(4, 0, -3);
    owner->SetPosition(at);
    const auto otherBattle = MakeRef<MultiPlay_BattleData>(3);
    otherBattle->CharaList[3] = MakeRef<MultiPlay_BattleCharaData>(3);
    otherBattle->CharaList[3]->SetIsOwner(true);
    const float reach = MultiPlay_BattleData::kFriendReach;
    ASSERT_GE(reach, 16.0f) << "a friend a few seconds' walk away is not seen";
    // In order, one friend: what holds it once is counted in its wait.
    const struct {
        const char* what;
        float away;
        int floor;
        bool inABattle;
        bool offered;
        bool waits;
    } cases[] = {
        {"far", reach * 1.5f, 0, false, false, false},
        {"on another floor", reach / 2, 1, false, false, false},
        {"in a battle of its own", reach / 2, 0, true, false, false},
        {"standing, a few seconds' walk away", reach * 0.8f, 0, false, false, true},
        {"coming closer", reach * 0.6f, 0, false, false, true},
        {"in the dust, before the offer shows", 0.5f, 0, false, false, true},
        {"in the dust, having declined the offer", 0.5f, 0, false, true, false},
        {"at the edge of the dust, having declined it", MultiPlay_BattleData::kJoinReach, 0, false, true, false},
        {"walking off", reach / 4, 0, false, false, false},
        {"coming back", reach / 4 - 0.8f, 0, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        coming->SetPosition(at + Vec3(c.away, 0, 0));
        coming->SetFloorID(c.floor);
        coming->SetOfferedBattleID(c.offered ? m_battle->Index() : 0);
        if (c.inABattle) SyncData_MultiPlay::m_battleList[3] = otherBattle;
        EXPECT_EQ(TurnWithin(1), !c.waits);
        SyncData_MultiPlay::m_battleList.Remove(3);
        // One who only stands is given a moment, not the whole wait.
        if (c.what == cases[3].what)
            EXPECT_TRUE(TurnWithin(MultiPlay_BattleData::kFriendNoticeWait)) << "the moment to see the dust is over";
    }
    // The rest of the wait on its way in, as it comes back, still outside the dust.
    EXPECT_TRUE(TurnWithin(MultiPlay_BattleData::kLongestFriendWait)) << "the wait on the way is over";
    EXPECT_TRUE(TurnWithin(1)) << "and not begun again";

    // The first friend has joined, and its members are on their way in as the second comes: the turn that brings them
    // in waits for nobody, and the turns after it wait for the second.
    m_battle->CharaList[3] = MakeRef<MultiPlay_BattleCharaData>(3);
    m_battle->CharaList[3]->SetIsBurst(true);
    const auto joining = MakeRef<MultiPlay_BattleMemberData>(MultiPlay_BattleMemberData::kPartyTeam, 3, 0);
    joining->SetIsBurst(true);
    m_battle->AddMember(joining);
    ReportTurnPlayed();
    AddPlayer(4, 1);
    const Ref<MultiPlay_CharaData> second = SyncData_MultiPlay::m_charaList.At(4);
    second->SetPosition(at + Vec3(0, 0, 2 * MultiPlay_BattleData::kJoinReach));
    ASSERT_TRUE(TurnWithin(1)) << "the turn that brings the first friend's members in";
    EXPECT_NE(m_battle->BattleLogData().find("@JoinMember"), std::string::npos) << m_battle->BattleLogData();
    EXPECT_FALSE(joining->IsBurst());
    EXPECT_FALSE(TurnWithin(1)) << "the second friend beside the dust";
    EXPECT_TRUE(TurnWithin(MultiPlay_BattleData::kFriendBesideWait)) << "the second friend's wait is over";
    EXPECT_TRUE(TurnWithin(1));
}

// A friend who has said yes and whose join is on its way holds the next turn, wherever it stands, as an offer after a
// lost claim may come away from the dust: a yes leads into the battle. It holds nothing once it is in, nor for longer
// than its own wait, and the battle's record tells every client that the wait is one for a friend. A join of another
// battle holds nothing.
TEST_F(BattleLoading, AFriendWhoseJoinIsOnItsWayHoldsTheNextTurnUntilItIsIn) {
    BeMasterWithEveryoneLoaded();
    KeepTheEnemyStanding();
    const Vec3 at(4, 0, -3);
    SyncData_MultiPlay::m_charaList.At(1)->SetPosition(at);
    for (const int id : {3, 4}) {
        AddPlayer(id, 1);
        SyncData_MultiPlay::m_charaList.At(id)->SetPosition(at + Vec3(3 * MultiPlay_BattleData::kFriendReach, 0, 0));
    }
    const Ref<MultiPlay_CharaData> coming = SyncData_MultiPlay::m_charaList.At(3);
    coming->SetJoiningBattleID(m_battle->Index() + 5);
    EXPECT_TRUE(TurnWithin(1)) << "a join of another battle";
    EXPECT_FALSE(m_battle->IsFriendWait());

    coming->SetJoiningBattleID(m_battle->Index());
    EXPECT_FALSE(TurnWithin(3)) << "the friend's join on its way";
    EXPECT_TRUE(m_battle->IsFriendWait());
    m_battle->CharaList[3] = MakeRef<MultiPlay_BattleCharaData>(3);
    m_battle->CharaList[3]->SetIsBurst(true);
    ReportTurnPlayed();
    EXPECT_TRUE(TurnWithin(1)) << "the friend's join is in";
    EXPECT_FALSE(m_battle->IsFriendWait());

    SyncData_MultiPlay::m_charaList.At(4)->SetJoiningBattleID(m_battle->Index());
    EXPECT_FALSE(TurnWithin(MultiPlay_BattleData::kLongestJoinWait - 1)) << "a second friend's join";
    EXPECT_TRUE(TurnWithin(2)) << "its wait is over";
}

// A friend whose join is in opens its stage at once, and its tactics and the report of the turn it stands at reach the
// master at once, while its part of the battle's record may follow some frames later: they do not make it one of the
// battle's players, whose stage the battle would wait for as for a slow link, with the syncing mark on every screen.
// The next turn waits for the friend on its way in until its members are in, and says so.
TEST_F(BattleLoading, AJoinersTacticsAndTurnReportThatComeBeforeItsMembersStillHoldTheTurnForIt) {
    BeMasterWithEveryoneLoaded();
    KeepTheEnemyStanding();
    const Handle<PhotonView_MultiPlay> room = SceneObject::Create("Room")->Add<PhotonView_MultiPlay>();
    const Vec3 at(4, 0, -3);
    SyncData_MultiPlay::m_charaList.At(1)->SetPosition(at);
    AddPlayer(3, 1);
    const Ref<MultiPlay_CharaData> joiner = SyncData_MultiPlay::m_charaList.At(3);
    joiner->SetPosition(at + Vec3(MultiPlay_BattleData::kJoinReach / 2, 0, 0));
    joiner->SetOfferedBattleID(m_battle->Index());
    joiner->SetJoiningBattleID(m_battle->Index());
    room->Func_BattleStrategy(MessagePack::Encode(RpcBattleStrategy{m_battle->Index(), 3, 1, true}), 3);
    room->Func_BattleTurn(MessagePack::Encode(RpcBattleTurn{m_battle->Index(), 3, m_battle->BattleLogTurn()}), 3);
    EXPECT_FALSE(TurnWithin(3)) << "the friend's members are still on their way";
    EXPECT_TRUE(m_battle->IsFriendWait());

    m_battle->CharaList[3] = MakeRef<MultiPlay_BattleCharaData>(3);
    m_battle->CharaList[3]->SetIsBurst(true);
    const auto member = MakeRef<MultiPlay_BattleMemberData>(MultiPlay_BattleMemberData::kPartyTeam, 3, 0);
    member->SetIsBurst(true);
    m_battle->AddMember(member);
    ReportTurnPlayed();
    ASSERT_TRUE(TurnWithin(1)) << "the friend's members are in";
    EXPECT_NE(m_battle->BattleLogData().find("@JoinMember"), std::string::npos) << m_battle->BattleLogData();
}

// A friend who comes within reach while a turn plays and walks on towards the battle is coming at the next turn too,
// though the master had not seen it before: the battle waits for it then.
TEST_F(BattleLoading, AFriendWhoComesWithinReachWhileATurnPlaysIsWaitedFor) {
    BeMasterWithEveryoneLoaded();
    KeepTheEnemyStanding();
    AddPlayer(3, 1);
    const Ref<MultiPlay_CharaData> coming = SyncData_MultiPlay::m_charaList.At(3);
    const Vec3 at(4, 0, -3);
    SyncData_MultiPlay::m_charaList.At(1)->SetPosition(at);
    coming->SetPosition(at + Vec3(3 * MultiPlay_BattleData::kFriendReach, 0, 0));
    const auto frame = [&] {
        PhotonView_MultiPlay::UpdateBattle();
        Step();
    };
    for (int i = 0; i < 30 && m_battle->IsNextTurn(); ++i) frame();
    ASSERT_FALSE(m_battle->IsNextTurn()) << "the friend is far: a turn plays";
    const int playing = m_battle->BattleLogTurn();
    // While the turn plays the friend walks in from beyond the reach, a stride a frame, to halfway.
    const float reach = MultiPlay_BattleData::kFriendReach;
    for (float away = reach + 1; away > reach / 2; away -= 0.25f) {
        coming->SetPosition(at + Vec3(away, 0, 0));
        frame();
    }
    ReportTurnPlayed();
    for (int i = 0; i < 15; ++i) frame();
    EXPECT_EQ(m_battle->BattleLogTurn(), playing) << "the friend on its way in holds the next turn";
}

// Friends walk together: as the battle begins, one beside its owner walks on a few steps before it has seen the dust,
// stops there, and only then turns back. The master gives it the moment to see that it gives one who stands, and then
// its walk back; one that walks off once its moment is over holds nothing.
TEST_F(BattleLoading, AFriendWhoWalksOnAsTheBattleBeginsIsGivenItsMomentToSeeIt) {
    BeMasterWithEveryoneLoaded();
    KeepTheEnemyStanding();
    AddPlayer(3, 1);
    const Ref<MultiPlay_CharaData> walker = SyncData_MultiPlay::m_charaList.At(3);
    const Vec3 at(4, 0, -3);
    SyncData_MultiPlay::m_charaList.At(1)->SetPosition(at);
    const int first = m_battle->BattleLogTurn();
    for (float away = 1; away < 6; away += 0.25f) {
        walker->SetPosition(at + Vec3(away, 0, 0));
        PhotonView_MultiPlay::UpdateBattle();
        Step();
    }
    EXPECT_EQ(m_battle->BattleLogTurn(), first) << "the friend walking on as the battle began";
    EXPECT_FALSE(TurnWithin(1)) << "the friend stopped a few steps off";
    EXPECT_TRUE(TurnWithin(MultiPlay_BattleData::kFriendNoticeWait)) << "the moment to see the dust is over";
    walker->SetPosition(at + Vec3(5, 0, 0));
    EXPECT_FALSE(TurnWithin(1)) << "the friend turned back";
    walker->SetPosition(at + Vec3(8, 0, 0));
    EXPECT_TRUE(TurnWithin(1)) << "the friend walked off after its moment";
}

// A person often sees the dust only once the moment given to one who stands is over, and sets out from some way off,
// at a walk, while a turn plays. The walk over is held for all the way to the dust, however long the friend stood
// first: where the moment and the walk shared one wait, the turns went on halfway there, and the battle against the
// shore's weak enemies was over before the friend came.
TEST_F(BattleLoading, AFriendWhoSetsOutFromAfarOnceItsMomentIsOverIsWaitedForAllTheWay) {
    BeMasterWithEveryoneLoaded();
    KeepTheEnemyStanding();
    AddPlayer(3, 1);
    const Ref<MultiPlay_CharaData> walker = SyncData_MultiPlay::m_charaList.At(3);
    const Vec3 at(4, 0, -3);
    SyncData_MultiPlay::m_charaList.At(1)->SetPosition(at);
    const float from = MultiPlay_BattleData::kFriendReach - 1;
    walker->SetPosition(at + Vec3(from, 0, 0));
    const auto frame = [&] {
        PhotonView_MultiPlay::UpdateBattle();
        Step();
    };
    int turn = m_battle->BattleLogTurn();
    for (float waited = 0; waited < MultiPlay_BattleData::kFriendNoticeWait + 1 && m_battle->BattleLogTurn() == turn;
         waited += 1.0f / 30)
        frame();
    ASSERT_NE(m_battle->BattleLogTurn(), turn) << "the moment to see the dust is over";
    // A person walks some two and a half units a second; it sets out while the turn plays.
    constexpr float kPace = 2.4f / 30;
    float away = from;
    for (int i = 0; i < 15; ++i) {
        walker->SetPosition(at + Vec3(away -= kPace, 0, 0));
        frame();
    }
    ReportTurnPlayed();
    turn = m_battle->BattleLogTurn();
    for (; away > MultiPlay_BattleData::kFriendBesideReach && m_battle->BattleLogTurn() == turn; away -= kPace) {
        walker->SetPosition(at + Vec3(away, 0, 0));
        frame();
    }
    EXPECT_EQ(m_battle->BattleLogTurn(), turn) << "a turn went on with the friend " << away << " away";
    EXPECT_FALSE(TurnWithin(1)) << "the friend beside the dust";
}

// A friend beside the dust, a little out of the offer's reach, is offered nothing: it is held for a wait of its own
// there, however it steps about; once it steps in and the offer shows, and it has declined it, it holds nothing.
TEST_F(BattleLoading, AFriendBesideTheDustIsHeldForUntilItIsOfferedTheBattle) {
    BeMasterWithEveryoneLoaded();
    KeepTheEnemyStanding();
    AddPlayer(3, 1);
    const Ref<MultiPlay_CharaData> beside = SyncData_MultiPlay::m_charaList.At(3);
    const Vec3 at(4, 0, -3);
    SyncData_MultiPlay::m_charaList.At(1)->SetPosition(at);
    beside->SetPosition(at + Vec3(2 * MultiPlay_BattleData::kJoinReach, 0, 0));
    EXPECT_FALSE(TurnWithin(1)) << "the friend beside the dust";
    beside->SetPosition(at + Vec3(3 * MultiPlay_BattleData::kJoinReach, 0, 0));
    EXPECT_FALSE(TurnWithin(1)) << "the friend stepping about beside the dust";
    beside->SetPosition(at + Vec3(MultiPlay_BattleData::kJoinReach / 2, 0, 0));
    EXPECT_FALSE(TurnWithin(1)) << "the friend stepping in, before the offer shows";
    beside->SetOfferedBattleID(m_battle->Index());
    EXPECT_TRUE(TurnWithin(1)) << "the friend who declined the offer in the dust";
    beside->SetOfferedBattleID(0);
    beside->SetPosition(at + Vec3(2 * MultiPlay_BattleData::kJoinReach, 0, 0));
    EXPECT_FALSE(TurnWithin(1)) << "the friend back beside the dust, offered nothing";
    EXPECT_TRUE(TurnWithin(MultiPlay_BattleData::kFriendBesideWait)) << "the wait beside the dust is over";
}

// A person beside the dust, a step or two from its owner, often steps about there for a while before making for it.
// Its walk in is held for once the wait beside the dust is over, where the turns went on and a battle of a turn or two
// was over before the friend came into the offer's reach.
TEST_F(BattleLoading, AFriendWhoMakesForTheDustOnlyOnceItsWaitBesideItIsOverIsHeldForItsWalk) {
    BeMasterWithEveryoneLoaded();
    KeepTheEnemyStanding();
    AddPlayer(3, 1);
    const Ref<MultiPlay_CharaData> beside = SyncData_MultiPlay::m_charaList.At(3);
    const Vec3 at(4, 0, -3);
    SyncData_MultiPlay::m_charaList.At(1)->SetPosition(at);
    float away = 2 * MultiPlay_BattleData::kJoinReach;
    beside->SetPosition(at + Vec3(away, 0, 0));
    EXPECT_FALSE(TurnWithin(1)) << "the friend beside the dust";
    away = 3 * MultiPlay_BattleData::kJoinReach;
    beside->SetPosition(at + Vec3(away, 0, 0));
    const auto frame = [&] {
        PhotonView_MultiPlay::UpdateBattle();
        Step();
    };
    const int turn = m_battle->BattleLogTurn();
    for (float waited = 0; waited < MultiPlay_BattleData::kFriendBesideWait + 1 && m_battle->BattleLogTurn() == turn;
         waited += 1.0f / 30)
        frame();
    ASSERT_NE(m_battle->BattleLogTurn(), turn) << "the wait beside the dust is over";
    // It makes for the dust at a walk while that turn plays.
    constexpr float kPace = 2.4f / 30;
    for (int i = 0; i < 15; ++i) {
        beside->SetPosition(at + Vec3(away -= kPace, 0, 0));
        frame();
    }
    ReportTurnPlayed();
    EXPECT_FALSE(TurnWithin(1)) << "the friend making for the dust, " << away << " away";
    beside->SetPosition(at + Vec3(away += 1, 0, 0));
    EXPECT_TRUE(TurnWithin(1)) << "the friend stepped back off again";
}

// A friend who only stands beside the dust, out of the offer's reach, and may never step into it, is given the moment
// to see the dust that one who stands is given, not the wait of one who steps about there.
TEST_F(BattleLoading, AFriendWhoOnlyStandsBesideTheDustHoldsTheTurnOnlyForItsMoment) {
    BeMasterWithEveryoneLoaded();
    KeepTheEnemyStanding();
    AddPlayer(3, 1);
    const Vec3 at(4, 0, -3);
    SyncData_MultiPlay::m_charaList.At(1)->SetPosition(at);
    SyncData_MultiPlay::m_charaList.At(3)->SetPosition(at + Vec3(2 * MultiPlay_BattleData::kJoinReach, 0, 0));
    EXPECT_FALSE(TurnWithin(1)) << "the friend's moment to see the dust";
    EXPECT_TRUE(TurnWithin(MultiPlay_BattleData::kFriendNoticeWait)) << "the friend only stood beside it";
    EXPECT_TRUE(TurnWithin(1));
}

// A friend who reads the offer to join holds the next turn while the question stands, up to a wait of its own, so that
// a weak enemy does not fall while a person reads it; then the battle goes on. A question of another battle, or one
// answered no, holds nothing.
TEST_F(BattleLoading, AFriendWhoReadsTheOfferHoldsTheNextTurnAWhile) {
    BeMasterWithEveryoneLoaded();
    KeepTheEnemyStanding();
    AddPlayer(3, 1);
    const Ref<MultiPlay_CharaData> reader = SyncData_MultiPlay::m_charaList.At(3);
    const Vec3 at(4, 0, -3);
    SyncData_MultiPlay::m_charaList.At(1)->SetPosition(at);
    reader->SetPosition(at + Vec3(MultiPlay_BattleData::kJoinReach / 2, 0, 0));
    reader->SetOfferedBattleID(m_battle->Index());
    reader->SetAskedBattleID(m_battle->Index() + 5);
    EXPECT_TRUE(TurnWithin(1)) << "the question of another battle";
    reader->SetAskedBattleID(m_battle->Index());
    EXPECT_FALSE(TurnWithin(MultiPlay_BattleData::kLongestAnswerWait - 1)) << "the question standing";
    EXPECT_TRUE(m_battle->IsFriendWait());
    EXPECT_TRUE(TurnWithin(2)) << "its wait is over";
    EXPECT_TRUE(TurnWithin(1)) << "and not begun again";

    AddPlayer(4, 1);
    const Ref<MultiPlay_CharaData> second = SyncData_MultiPlay::m_charaList.At(4);
    second->SetPosition(at + Vec3(0, 0, MultiPlay_BattleData::kJoinReach / 2));
    second->SetOfferedBattleID(m_battle->Index());
    second->SetAskedBattleID(m_battle->Index());
    EXPECT_FALSE(TurnWithin(1)) << "a second friend's question has a wait of its own";
    second->SetAskedBattleID(0);
    EXPECT_TRUE(TurnWithin(1)) << "the second friend said no";
}

// A battle carries the number of its owner. A friend who was offered the owner's last battle, and whose game still
// keeps that battle's record, as the stage of a battle it joined does, stands near the owner's next battle as any
// friend does: the next turn waits for it, and only an offer of this battle ends that.
TEST_F(BattleLoading, AnOfferOfTheOwnersLastBattleHoldsNothingBackFromItsNext) {
    BeMasterWithEveryoneLoaded();
    KeepTheEnemyStanding();
    AddPlayer(3, 1);
    const Ref<MultiPlay_CharaData> near = SyncData_MultiPlay::m_charaList.At(3);
    const Vec3 at(4, 0, -3);
    SyncData_MultiPlay::m_charaList.At(1)->SetPosition(at);
    near->SetPosition(at + Vec3(MultiPlay_BattleData::kFriendReach / 2, 0, 0));
    const auto last = MakeRef<MultiPlay_BattleData>(m_battle->Index());
    last->CharaList[1] = MakeRef<MultiPlay_BattleCharaData>(1);
    last->SetIsFinish(true);
    near->TryJoinBattleIdLog = last->Index();
    near->TryJoinBattleLog = last.Shared();
    near->UpdateJoiningBattleID();
    EXPECT_EQ(near->OfferedBattleID(), 0) << "the offer of a battle that has ended";
    EXPECT_FALSE(TurnWithin(1)) << "the friend standing near the owner's next battle";
    near->TryJoinBattleLog = m_battle.Shared();
    near->UpdateJoiningBattleID();
    EXPECT_EQ(near->OfferedBattleID(), m_battle->Index());
    EXPECT_TRUE(TurnWithin(1)) << "the friend offered this battle, and not answering it";
    m_battle->SetIsFinish(true);
    near->UpdateJoiningBattleID();
    EXPECT_EQ(near->OfferedBattleID(), 0) << "the offer of this battle once it has ended";
}

}  // namespace
