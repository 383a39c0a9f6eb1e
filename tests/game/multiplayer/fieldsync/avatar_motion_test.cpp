// The special motions of the players' avatars in a room: the own character's motions reach the others, another
// player's reach its avatar here, and a hidden avatar keeps no props of a menu's motion.
#include <gtest/gtest.h>

#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_object.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_state.h"
#include "game/field/player/face_motion_data.h"
#include "game/hud/abnormal_state_icon_list.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/hud/game_ui_ma_player_info.h"
#include "game/multiplayer/fieldsync/game_chara_ma_multi_play.h"
#include "game/multiplayer/fieldsync/multi_play_alchemy_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/room/room_call_records.h"
#include "game/tutorial/tutorial_manager.h"
#include "sandbox/rooms/room_server.h"
#include "sandbox/rooms/wire_client.h"
#include "support/content_ui_fixture.h"
#include "support/records.h"
#include "support/room_fixture.h"

namespace {

namespace Store = SyncData_MultiPlay;

class AvatarMotionTest : public InRoom<ContentUiTest> {
protected:
    AvatarMotionTest() {
        RoomClient::SetAddress(m_server.Address());
        TutorialManager::Instance()->SetFlag(eTutorial::First_Unlock_MultiPlay, true);
    }
    ~AvatarMotionTest() override { Store::Clear(); }

    // The young woman's model.
    static Ref<MakeCharaData> Look() {
        const auto look = MakeRef<MakeCharaData>();
        look->raceKind = eRaceKind::Human_Female;
        look->charaId = 2;
        look->headId = 2;
        look->eyeId = 1;
        look->eyeColor = 2;
        look->skinColor = 1;
        look->hairId = 2;
        look->hairColor = 3;
        return look;
    }

    // An avatar with the young woman's model, for the record of that player.
    Handle<Game_Chara_MA_MultiPlay> AvatarOf(MultiPlay_CharaData& record) {
        const Handle<Game_Chara_MA_MultiPlay> avatar =
            Spawn("{use: Game/Chara/Chara_MA_MultiPlay}")->Get<Game_Chara_MA_MultiPlay>();
        avatar->MakeCharaObject(Look(), true, false, eAnimator::EnumMax);
        EXPECT_TRUE(StepUntil([&] { return avatar->IsLoaded() && !avatar->IsLoadReserve(); }));
        record.CharaMA = avatar;
        return avatar;
    }

    // The motions that reached a peer, as that peer reads them: once one has come, and any others soon after it.
    static std::vector<RpcCharaAnimation> MotionsTo(WireClient& peer) {
        const auto arrived = [](const std::deque<RoomWire::Message>& in) {
            return WireClient::Count(in, RoomWire::kCallArrived, "Receive_CharaAnimation") > 0;
        };
        std::vector<RpcCharaAnimation> motions;
        for (const RoomWire::Message& m : peer.CollectUntil(arrived, 300))
            if (m.op == RoomWire::kCallArrived && m.name == "Receive_CharaAnimation")
                if (const auto motion = VORN::VornUtil::Analysis<Ref<RpcCharaAnimation>>(Bytes(m.data)))
                    motions.push_back(*motion);
        return motions;
    }

    sandbox::RoomServer m_server{{}};
};

// Another player's avatar made under the field's map area while that is switched off, as when the player's record comes
// while this one fights, has not woken: its model is asked for all the same, and stands once the area is on again.
TEST_F(AvatarMotionTest, AnAvatarMadeUnderASwitchedOffAreaHasItsModelOnceTheAreaIsOn) {
    const Handle<SceneObject> area = SceneObject::Create("MapArea");
    area->SetActive(false);
    const Handle<Game_Chara_MA_MultiPlay> avatar =
        Resources::Instantiate<Game_Chara_MA_MultiPlay>("Game/Chara/Chara_MA_MultiPlay", area);
    ASSERT_TRUE(avatar);
    avatar->MakeCharaObject(Look(), true, false, eAnimator::EnumMax);
    Step();
    EXPECT_FALSE(avatar->IsLoaded());
    area->SetActive(true);
    EXPECT_TRUE(StepUntil([&] { return avatar->IsLoaded() && !avatar->IsLoadReserve(); }));
    const Handle<SceneObject> model = avatar->Object()->FindChild("ModelRootX/ModelRootY");
    ASSERT_TRUE(model);
    EXPECT_GT(model->ChildCount(), 0) << "no model was built";
}

TEST_F(AvatarMotionTest, TheOwnCharactersMotionsReachTheOthersAndAnothersReachItsAvatarHere) {
    EnterRoom(false, true);
    PhotonView_MultiPlay::Init(nullptr, false);
    const Handle<Game_Chara_MA_MultiPlay> own = AvatarOf(*PhotonView_MultiPlay::CurrentCharaData());
    WireClient bob(m_server.Address(), "User_800");
    bob.Enter(RoomClient::CurrentRoom()->name);
    ASSERT_TRUE(StepUntilReal([] { return RoomClient::Players().size() == 2; }));
    bob.Collect(300);

    own->SetAnimeTrigger_PickUp(ePickUpToolKind::Pickaxe, 1);
    Step();
    std::vector<RpcCharaAnimation> motions = MotionsTo(bob);
    ASSERT_EQ(motions.size(), 1u);
    EXPECT_EQ(motions[0].playerID, 1);
    EXPECT_TRUE(motions[0].isSP_PickUp);
    EXPECT_FALSE(motions[0].isSP_Bomb);
    EXPECT_EQ(motions[0].pickUpKind, static_cast<int>(ePickUpToolKind::Pickaxe));
    own->SetAnimeFlag(eFlagMotion::Climb, true);
    Step();
    motions = MotionsTo(bob);
    ASSERT_EQ(motions.size(), 1u);
    EXPECT_TRUE(motions[0].isClimb);

    // Bob's motions play on Bob's avatar here; one in another's name, or with a number that is not one, plays nowhere.
    bob.Send(Call("Receive_CharaData", RpcCharaData{.key = 2, .obj = {{"NM", "Bob"}}}, RoomTarget::Others));
    ASSERT_TRUE(StepUntilReal([] { return PhotonView_MultiPlay::CharaList().Contains(2); }));
    const Ref<MultiPlay_CharaData> bobs = PhotonView_MultiPlay::CharaList().At(2);
    const Handle<Game_Chara_MA_MultiPlay> other = AvatarOf(*bobs);
    bobs->WarpFlag = true;
    bob.Send(Call("Receive_CharaAnimation", RpcCharaAnimation{.playerID = 1, .bombKind = 3}, RoomTarget::Others));
    bob.Send(Call("Receive_CharaAnimation", RpcCharaAnimation{.playerID = 2, .bombKind = 2, .bombScale = std::nanf("")},
                  RoomTarget::Others));
    bob.Send(Call("Receive_CharaAnimation",
                  RpcCharaAnimation{.playerID = 2,
                                    .isSP_Bomb = true,
                                    .motionStep = 2,
                                    .pickUpLook = 1,
                                    .bombKind = 1,
                                    .targetX = 4,
                                    .targetY = 5,
                                    .targetZ = 6,
                                    .bombScale = 1.2f,
                                    .isClimb = true,
                                    .isWind = true},
                  RoomTarget::Others));
    ASSERT_TRUE(StepUntilReal([&] { return !bobs->WarpFlag; }));
    EXPECT_EQ(other->GetAnimationInteger("BombKind"), 1);
    EXPECT_EQ(other->GetAnimationInteger("MotionStep"), 2);
    EXPECT_EQ(other->GetAnimationInteger("PickUpLook"), 1);
    EXPECT_FLOAT_EQ(other->GetAnimationFloat("TargetX"), 4);
    EXPECT_FLOAT_EQ(other->GetAnimationFloat("TargetY"), 5);
    EXPECT_FLOAT_EQ(other->GetAnimationFloat("TargetZ"), 6);
    EXPECT_FLOAT_EQ(other->GetAnimationFloat("BombScale"), 1.2f);
    EXPECT_TRUE(other->GetAnimationBool("IsClimb"));
    EXPECT_TRUE(other->GetAnimationBool("IsWind"));
    EXPECT_EQ(own->GetAnimationInteger("BombKind"), 0) << "the own avatar is nobody else's to move";
    ASSERT_TRUE(StepUntil([&] { return other->GetAnimator()->GetCurrentStateInfo().IsName("SP_Bomb"); }, 30));
}

// A player who opens a menu stands where it is: a warp it had is over, and its avatar shows again.
TEST_F(AvatarMotionTest, AMenuMotionEndsAnotherPlayersWarp) {
    EnterRoom(true, false);
    PhotonView_MultiPlay::Init(nullptr, false);
    const auto record = MakeRef<MultiPlay_CharaData>(2, 0);
    record->SetUserID(800);
    record->MemberList[0] = MakeRef<MultiPlay_CharaMemberData>();
    record->MemberList[0]->IsUpdateEquipment = false;
    PhotonView_MultiPlay::CharaList()[2] = record;
    const Handle<Game_Chara_MA_MultiPlay> avatar = AvatarOf(*record);
    record->WarpFlag = true;
    Step(3);
    ASSERT_TRUE(record->WarpFlag) << "standing still, the warp waits";
    EXPECT_FALSE(avatar->Object()->IsActive()) << "hidden while it warps";
    record->SetMotionID(2);
    Step();
    EXPECT_FALSE(record->WarpFlag);
    EXPECT_TRUE(avatar->Object()->IsActive());
}

// An ailment that another player's member catches shows on the plate over that player's avatar here.
TEST_F(AvatarMotionTest, AnotherPlayersAilmentShowsOnThePlateOverItsAvatar) {
    SetTable(MasterData::AbnormalState, "[{id: 2, icon: state_poison}]");
    // The field's HUD, which holds the plates over the players' heads.
    Spawn(R"(
        use: kit/Screen
        Game_UI_MA_Manager: {m_inoutAnim: ., m_overHeadRoot: OverHead}
        AnimationController:
          inAnimationClip: {tracks: [{property: Panel.alpha, keys: [[0, 0], [0.1, 1]]}]}
          outAnimationClip: {tracks: [{property: Panel.alpha, keys: [[0, 1], [0.1, 0]]}]}
        children: [{name: OverHead}])");
    EnterRoom(true, false);
    PhotonView_MultiPlay::Init(nullptr, false);
    const auto record = MakeRef<MultiPlay_CharaData>(2, 0);
    record->SetUserID(800);
    record->MemberList[0] = MakeRef<MultiPlay_CharaMemberData>();
    record->MemberList[0]->IsUpdateEquipment = false;
    PhotonView_MultiPlay::CharaList()[2] = record;
    AvatarOf(*record)->UpdateInfo(*record);  // as the field does once the avatar stands where this player is
    const auto shown = [] {
        int icons = 0;
        for (const Handle<Game_UI_MA_PlayerInfo>& plate : SceneObject::FindAll<Game_UI_MA_PlayerInfo>())
            for (const Handle<AbnormalStateIcon>& icon : plate->Object()->GetAllInChildren<AbnormalStateIcon>())
                icons += icon->Object()->IsActiveInHierarchy() ? 1 : 0;
        return icons;
    };
    ASSERT_TRUE(StepUntil([] { return static_cast<bool>(SceneObject::FindFirst<Game_UI_MA_PlayerInfo>()); }))
        << "the plate";
    EXPECT_EQ(shown(), 0);
    record->MemberList[0]->SetState(2, 3);
    Step(2);
    EXPECT_EQ(shown(), 1) << "poisoned";
    record->MemberList[0]->SetState(2, 0);
    Step(2);
    EXPECT_EQ(shown(), 0) << "cured";
}

// A player at the co-op cauldron who went out of sight, onto a boat, and put the cauldron away there comes back
// without it: its hidden controller could not leave the motion that holds it.
TEST_F(AvatarMotionTest, AHiddenAvatarPutsAwayTheCauldronOfAMenusMotion) {
    EnterRoom(true, false);
    PhotonView_MultiPlay::Init(nullptr, false);
    const auto record = MakeRef<MultiPlay_CharaData>(2, 0);
    record->SetUserID(800);
    record->MemberList[0] = MakeRef<MultiPlay_CharaMemberData>();
    record->MemberList[0]->IsUpdateEquipment = false;
    PhotonView_MultiPlay::CharaList()[2] = record;
    const Handle<Game_Chara_MA_MultiPlay> avatar = AvatarOf(*record);
    Store::m_alchemyList[2] = MakeRef<MultiPlay_AlchemyData>(2);
    record->SetMotionID(1);
    StepSeconds(0.5f);
    ASSERT_TRUE(avatar->IsMotionParts());

    record->SetIsOnBoat(true);
    Step();
    ASSERT_FALSE(avatar->Object()->IsActive());
    EXPECT_TRUE(avatar->IsMotionParts()) << "still at the cauldron";
    Store::m_alchemyList.Remove(2);
    record->SetMotionID(0);
    Step();
    EXPECT_FALSE(avatar->IsMotionParts());
}

// Another player's warp is taken only once its avatar stands loaded, since the hidden avatar would wait for a move that
// never comes; its end is taken at once. The word that a floor is ready reaches the sender's own record as well, and a
// record goes to nobody under a number that is no player's, or to a player who is not in the room. Nobody switches
// another's warp.
TEST_F(AvatarMotionTest, AWarpWaitsForTheAvatarAndTheReadyWordReachesTheSenderToo) {
    EnterRoom(false, true);
    PhotonView_MultiPlay::Init(nullptr, false);
    WireClient bob(m_server.Address(), "User_800");
    bob.Enter(RoomClient::CurrentRoom()->name);
    ASSERT_TRUE(StepUntilReal([] { return RoomClient::Players().size() == 2; }));
    bob.Send(Call("Receive_CharaData", RpcCharaData{.key = 2, .obj = {{"NM", "Bob"}}}, RoomTarget::Others));
    ASSERT_TRUE(StepUntilReal([] { return PhotonView_MultiPlay::CharaList().Contains(2); }));
    const Ref<MultiPlay_CharaData> bobs = PhotonView_MultiPlay::CharaList().At(2);
    // Each word is followed by a ready word of a value the record does not hold yet, so that its arrival can be
    // waited for.
    bool ready = bobs->IsDungeonReady;
    const auto say = [&](bool warp) {
        ready = !ready;
        bob.Send(Call("Receive_CharaWarpFlag", RpcCharaWarpFlag{.charaID = 2, .flag = warp}, RoomTarget::Others));
        bob.Send(
            Call("Receive_CharaDungeonReady", RpcCharaDungeonReady{.charaID = 2, .ready = ready}, RoomTarget::Others));
        return StepUntilReal([&] { return bobs->IsDungeonReady == ready; });
    };
    bobs->WarpFlag = true;
    ASSERT_TRUE(say(false));
    EXPECT_FALSE(bobs->WarpFlag) << "an end without an avatar";
    ASSERT_TRUE(say(true));
    EXPECT_FALSE(bobs->WarpFlag) << "a warp without an avatar";
    AvatarOf(*bobs);
    ASSERT_TRUE(say(true));
    EXPECT_TRUE(bobs->WarpFlag) << "a warp of a loaded avatar";
    ASSERT_TRUE(say(false));
    EXPECT_FALSE(bobs->WarpFlag);
    for (const bool sw : {true, false}) {
        bob.Send(Call("Receive_CharaWarpSwitch", RpcCharaWarpSwitch{.charaID = 2, .sw = sw}, RoomTarget::Others));
        ASSERT_TRUE(say(false));
        EXPECT_EQ(bobs->WarpSwitch, sw);
    }
    const bool mine = PhotonView_MultiPlay::CurrentCharaData()->WarpSwitch;
    bob.Send(Call("Receive_CharaWarpSwitch", RpcCharaWarpSwitch{.charaID = 1, .sw = !mine}, RoomTarget::Others));
    ASSERT_TRUE(say(false));
    EXPECT_EQ(PhotonView_MultiPlay::CurrentCharaData()->WarpSwitch, mine) << "a warp switch in another's name";

    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    own->IsDungeonReady = false;
    PhotonView_MultiPlay::Send_CharaDungeonReady(1, true);
    ASSERT_TRUE(StepUntilReal([&] { return own->IsDungeonReady; })) << "the sender's own record";
    bob.Collect(300);
    PhotonView_MultiPlay::Send_CharaData(0, {{"NM", "Ann"}}, -1);
    PhotonView_MultiPlay::Send_CharaData(1, {{"NM", "Ann"}}, 5);
    Step(3);
    EXPECT_EQ(WireClient::Count(bob.Collect(300), RoomWire::kCallArrived, "Receive_CharaData"), 0);
    PhotonView_MultiPlay::Send_CharaData(1, {{"NM", "Ann"}}, 2);
    Step(3);
    EXPECT_EQ(WireClient::Count(bob.Collect(300), RoomWire::kCallArrived, "Receive_CharaData"), 1);
}

// Friends who come back from a shared battle, or arrive one after another, stand in one spot: once both have stood a
// moment, the one who came into the room later steps aside onto the ground, clear of everybody, so that each plate
// and bubble stands over its own friend. One who walks, or came first, is left where it is.
TEST_F(AvatarMotionTest, TheOneWhoCameLaterStepsOutOfAFriendWhoStandsInItsBody) {
    const Handle<SceneObject> ground = Spawn(R"(
name: Ground
at: [0, -0.5, 0]
NavMeshSurface: {}
MeshRenderer: {mesh: {parts: [{size: [10, 1, 10]}]}}
MeshCollider: {}
)");
    ASSERT_TRUE(ground->Get<NavMeshSurface>()->BuildNavMesh());
    const auto flat = [](Vec3 a, Vec3 b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); };
    std::vector<Ref<MultiPlay_CharaData>> records;
    for (const int id : {1, 2, 3}) {
        const auto record = MakeRef<MultiPlay_CharaData>(id, 0);
        PhotonView_MultiPlay::CharaList()[id] = record;
        AvatarOf(*record);
        records.push_back(record);
    }
    const auto place = [&](int index, Vec3 at, float speed) {
        records[index]->CharaMA->Object()->SetPosition(at);
        records[index]->SetPosition(at);
        records[index]->SetAnimeSpeed(speed);
    };
    // Each frame as the field runs it: the avatar's own record learns where it stands.
    const auto stand = [&](int index, float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 30); ++frame) {
            records[index]->CharaMA->StandApart(*records[index]);
            records[index]->SetPosition(records[index]->CharaMA->Object()->Position());
            Step();
        }
        return records[index]->CharaMA->Object()->Position();
    };
    const Vec3 spot{2, 0, 0};
    const struct {
        const char* what;
        int who;
        std::vector<std::pair<Vec3, float>> others;  // the other two: where they stand and at what speed they walk
        float seconds;
        bool steps;
    } cases[] = {
        {"the later one, a moment after", 1, {{spot, 0}, {{-4, 0, -4}, 0}}, 1.5f, true},
        {"the later one, at once", 1, {{spot, 0}, {{-4, 0, -4}, 0}}, 0.5f, false},
        {"the first one", 0, {{spot, 0}, {{-4, 0, -4}, 0}}, 1.5f, false},
        {"the first one, from a friend at work in a menu", 0, {{spot, 0}, {{-4, 0, -4}, 0}}, 1.5f, true},
        {"the first one, who walked into a friend who stood", 0, {{spot, 0}, {{-4, 0, -4}, 0}}, 1.5f, true},
        {"from a friend who walks on", 1, {{spot, 2}, {{-4, 0, -4}, 0}}, 1.5f, false},
        {"the third of three, clear of both", 2, {{spot, 0}, {spot + Vec3{1, 0, 0}, 0}}, 1.5f, true},
        {"by the ground's edge", 1, {{{4.2f, 0, 0}, 0}, {{-4, 0, -4}, 0}}, 1.5f, true},
    };
    for (const auto& c : cases) {
        records[1]->SetMotionID(std::string_view(c.what).ends_with("menu") ? 1 : 0);
        int other = 0;
        for (int index = 0; index < 3; ++index)
            if (index != c.who) {
                place(index, c.others[other].first, c.others[other].second);
                ++other;
            }
        const Vec3 from = c.who == 0 ? records[1]->Position() : records[0]->Position();
        if (std::string_view(c.what).ends_with("stood")) {
            place(c.who, {-2, 0, 3}, 0);
            stand(c.who, 1.5f);
        }
        place(c.who, from, 0);
        const Vec3 at = stand(c.who, c.seconds);
        if (!c.steps) {
            EXPECT_LT(flat(at, from), 0.01f) << c.what;
            continue;
        }
        for (int index = 0; index < 3; ++index)
            if (index != c.who) EXPECT_GE(flat(at, records[index]->Position()), 0.99f) << c.what << " from " << index;
        EXPECT_LE(flat(at, from), 2.01f) << c.what;
        EXPECT_LT(std::abs(at.x), 5.0f) << c.what << ": off the ground";
    }
}

}  // namespace
