/*
 * Drives the game's start and its changes of scene from outside, asking System_MenuManager for a
 * kind of scene and stepping frames until it reports that kind. The BootTest cases load the boot
 * scene themselves or exercise single components on a bare engine, while the SceneChangeTest cases
 * begin in a running game whose current kind is Academy. Plain scene objects and handles serve as
 * markers: a handle turns false once its object is destroyed, which shows that the old scene has
 * gone. Much of the state checked is static or held by singletons, so tests seed it before the
 * request and compare it after the change.
 */
#include "engine/audio/audio_clip.h"
#include "engine/base/time.h"
#include "engine/rooms/room_client.h"
#include "engine/scene/component_type.h"
#include "engine/scene/scenes.h"
#include "game/audiofx/sound_manager.h"
#include "game/audiofx/sound_one_shot.h"
#include "game/core/boot/scene_tools.h"
#include "game/core/system/system_pinch_manager.h"
#include "game/core/system/system_time_manager.h"
#include "game/multiplayer/room/photon_manager.h"
#include "game/multiplayer/room/photon_matching.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/quests/guide_manager.h"
#include "game/ui/dialog_error.h"
#include "game/ui/information_manager.h"
#include "game/ui/loading_manager.h"
#include "play/ui_driver.h"
#include "sandbox/rooms/room_server.h"
#include "support/game_fixture.h"
#include "support/login_ticket.h"

namespace {

using enum eSystemMenuKind;

// Reads the kind reached, not the one asked for: during a change it still gives the previous kind
// even after the old scene's objects are gone, so waiting on it waits for the new scene.
bool IsIn(eSystemMenuKind kind) {
    return System_MenuManager::GetInst()->GetNowMenu() == kind;
}

using BootTest = EngineTest;

TEST_F(BootTest, BuildsOneRootAndOpensTheTitle) {
    EXPECT_FALSE(System_MenuManager::IsField());
    Scenes::Load("Boot");
    const Handle<System_MenuManager> switcher = System_MenuManager::GetInst();
    EXPECT_EQ(switcher->GetNowMenu(), None) << "no scene kind before the first change";
    // IsField is false before the boot scene is loaded, true while the kind is still None, and
    // false again at the title.
    EXPECT_TRUE(System_MenuManager::IsField());
    // One frame after the root, and one after each of the nine managers that the scene lists beneath it.
    int frames = 0;
    // The limit of 30 frames turns a boot that never finishes into a failed count instead of an
    // endless loop.
    for (; !switcher->IsDone && frames < 30; ++frames) Step();
    EXPECT_EQ(frames, 10);

    ASSERT_TRUE(StepUntil([] { return IsIn(Title); }));
    EXPECT_EQ(Scenes::ActiveName(), "Title");
    EXPECT_TRUE(LoadingManager::IsEnd());
    EXPECT_FALSE(System_MenuManager::IsField());

    // Loading the boot scene a second time must leave the first switcher in charge and clear away
    // its own BootStrap object.
    Scenes::Load("Boot");
    Step(20);
    EXPECT_EQ(System_MenuManager::GetInst(), switcher);
    EXPECT_FALSE(SceneObject::Find("BootStrap"));
}

TEST_F(BootTest, TheLastSingletonToWakeIsTheInstanceAndAnyThatDiesClearsIt) {
    EXPECT_FALSE(System_PinchManager::IsExist());
    // Asking for the instance creates it when there is none, on an object named after the type.
    const auto first = System_PinchManager::Instance();
    EXPECT_EQ(first->Name(), "System_PinchManager");
    const auto second = Spawn("System_PinchManager: {}");
    EXPECT_EQ(System_PinchManager::Instance()->Object(), second);
    // The object destroyed here is not the current instance, yet its end clears the instance that
    // the second one had set.
    DestroyImmediate(first->Object());
    EXPECT_FALSE(System_PinchManager::IsExist());
}

// The counter is taken by value, so the suspended routine holds its own reference; a plain
// reference could dangle by the time it resumes.
Routine CountAroundADelay(Ref<int> steps) {
    ++*steps;
    co_await WaitSeconds{2};
    ++*steps;
}

TEST_F(BootTest, AGlobalRoutineTakesOneStepAFrame) {
    const Ref<int> steps = MakeRef(0);
    // Go runs the routine up to its first wait at once, giving 1. A single frame then carries it
    // past the two-second delay to 2, so a global routine does not honour the length of a wait.
    GlobalCoroutine::Go(CountAroundADelay(steps));
    EXPECT_EQ(*steps, 1);
    Step();
    EXPECT_EQ(*steps, 2);
    EXPECT_FALSE(SceneObject::Find("GlobalCoroutine"));
}

TEST_F(BootTest, OneShotComponentsDoTheirWorkOnWaking) {
    const auto root = Spawn(R"(
PrefabSpawner: {m_trRoot: Slot, m_goPrefab: "@kit/Icon", m_bActive: false}
children: [{name: Slot}, {name: Doomed, Kill: {}}]
)");
    // By the next frame the spawner has put an inactive Icon under Slot and removed only itself,
    // whereas Kill has taken its whole object along.
    Step();
    EXPECT_FALSE(root->FindChild("Slot/Icon")->IsActive());
    EXPECT_FALSE(root->FindChild("Doomed"));
    EXPECT_FALSE(root->Get<PrefabSpawner>());
}

using SceneChangeTest = GameTest;

TEST_F(SceneChangeTest, TheOldSceneStaysUntilTheScreenIsCovered) {
    const auto old = SceneObject::Create("Old");
    // A scale other than 1 and a nonzero present count make the outcome visible: the change resets
    // the first and must leave the second alone.
    System_TimeManager::SetTimeScale(2);
    State().iPresentNum = 3;
    System_MenuManager::GetInst()->SetMenuRequest(None, true, true, true);
    System_MenuManager::GetInst()->SetMenuRequest(Opening, false, false, true);
    // Stops on the first frame without the old object, when the screen must already be black and
    // the kind not yet switched.
    ASSERT_TRUE(StepUntil([&] { return !old; }));
    EXPECT_TRUE(LoadingManager::IsBlackOut());
    EXPECT_TRUE(IsIn(Academy));

    ASSERT_TRUE(StepUntil([] { return IsIn(Opening); }));
    EXPECT_EQ(Time::Scale(), 1);
    EXPECT_EQ(State().iPresentNum, 3);
}

TEST_F(SceneChangeTest, OfTwoChangesSideBySideTheLaterOneStays) {
    System_MenuManager::GetInst()->SetMenuRequest(Field, false, true, true);
    // Three frames let the change to the field get under way, so the second request arrives in the
    // middle of it.
    Step(3);
    System_MenuManager::GetInst()->SetMenuRequest(Opening, false, true, true);
    ASSERT_TRUE(StepUntil([] { return IsIn(Opening); }));
    EXPECT_EQ(Scenes::ActiveName(), "Opening");
    EXPECT_TRUE(LoadingManager::IsEnd());
}

TEST_F(SceneChangeTest, OnlyTheTitleResetsThePlayerState) {
    State().iPresentNum = 3;
    System_MenuManager::GetInst()->SetMenuRequest(Title, false, false, false);
    EXPECT_TRUE(LoadingManager::IsEnd());
    ASSERT_TRUE(StepUntil([] { return IsIn(Title); }));
    EXPECT_EQ(State().iPresentNum, 0);
}

// The shared windows are built anew for the title: notices of the session that ended do not go on over it.
TEST_F(SceneChangeTest, TheTitleBuildsTheSharedWindowsAnew) {
    const char* const notices[] = {"一つ目のお知らせ", "二つ目のお知らせ", "三つ目のお知らせ",
                                   "四つ目のお知らせ", "五つ目のお知らせ", "六つ目のお知らせ"};
    for (const char* notice : notices) GuideManager::Instance()->Init(notice, eSoundID::menu_010);
    // Waiting for the first notice proves that the display is running before the change; otherwise
    // the checks below could pass with nothing ever shown.
    UiDriver::Wait(notices[0]);
    System_MenuManager::GetInst()->SetMenuRequest(Title, true, true, true);
    ASSERT_TRUE(StepUntil([] { return IsIn(Title); }));
    Step(2);
    EXPECT_FALSE(GuideManager::Instance()->IsMove());
    for (const char* notice : notices) EXPECT_FALSE(UiDriver::IsShown(notice)) << notice;
}

// Until the first change is through, the kind the switcher started with comes only when forced; from then on every
// request starts a change, even for the kind that shows.
TEST_F(SceneChangeTest, TheStartingKindWaitsForForceOnlyUntilTheFirstChange) {
    // The requested kind is written through the reflected field, found by name and cast to the
    // enum, so renaming or retyping that field breaks this test.
    const Handle<System_MenuManager> switcher = System_MenuManager::GetInst();
    // As the root's template has it.
    *static_cast<eSystemMenuKind*>(ComponentType::Of(*switcher)->FindField("m_eSystemMenuKind_Req")->in(&*switcher)) =
        Title;
    const auto old = SceneObject::Create("Old");
    switcher->SetMenuRequest(Title, false, false, false);
    Step(10);
    EXPECT_TRUE(old);
    EXPECT_TRUE(IsIn(Academy));

    switcher->SetMenuRequest(Opening, false, false, false);
    ASSERT_TRUE(StepUntil([] { return IsIn(Opening); }));
    // The kind reads Opening before and after this request, so only the loss of a marker object
    // can show that the scene was loaded again.
    const auto shown = SceneObject::Create("Shown");
    switcher->SetMenuRequest(Opening, false, false, false);
    ASSERT_TRUE(StepUntil([&] { return !shown; })) << "the same kind is loaded again";
    Step(10);
    // The same arguments that had no effect at the start now bring the title.
    switcher->SetMenuRequest(Title, false, false, false);
    ASSERT_TRUE(StepUntil([] { return IsIn(Title); }));
}

// Only the field keeps the room; only the title and the home forget what the room held, and only the home the rooms
// that were passed over. Every change empties the ticker, and the title silences every sound.
TEST_F(SceneChangeTest, EachTargetLeavesTheRoomAndForgetsWhatItShould) {
    const Handle<PhotonManager> rooms = PhotonManager::Instance();
    constexpr auto kHP = SyncData_MultiPlay::eMemberSaveState::HP;
    const struct {
        eSystemMenuKind target;
        bool inRoom, keepsSyncedState, keepsPassedOver;
    } changes[] = {
        {Field, true, true, true},
        {Opening, false, true, true},
        {Academy, false, false, false},
        {Title, false, false, true},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(EnumName(change.target));
        rooms->Connect(true, nullptr);
        // The field's round leaves the room joined, so the next round finds itself in one already;
        // the others have to join again.
        if (!rooms->IsInRoom()) rooms->JoinOrCreateRoom(false, nullptr);
        ASSERT_TRUE(StepUntil([&] { return rooms->IsInRoom(); }));
        SyncData_MultiPlay::SetMemberState(kHP, 0, 40);
        // Clearing first makes the list hold exactly one room, whatever the previous round left,
        // so the size afterwards is 1 or 0.
        PhotonMatching::ClearIgnoreRoom();
        PhotonMatching::AddIgnoreRoom(9);
        InformationManager::Instance()->Init("お知らせ");
        // The clip loops so that it cannot run out by itself before the change is through.
        const Handle<Sound_Loop> loop = Sound_Manager::GetInst()->PlayLoopSound_AudioClip(
            AudioClip::Decode({"loop.notes", "{tempo: 60, loop: true, tracks: [{notes: C5}]}"}));
        ASSERT_TRUE(loop);

        System_MenuManager::GetInst()->SetMenuRequest(change.target, true, false, false);
        ASSERT_TRUE(StepUntil([&] { return IsIn(change.target); }));
        EXPECT_EQ(rooms->IsInRoom(), change.inRoom);
        // The stored 40 comes back if the state was kept; -1 is the answer once it has been
        // forgotten.
        EXPECT_EQ(SyncData_MultiPlay::GetMemberState(kHP, 0), change.keepsSyncedState ? 40 : -1);
        EXPECT_EQ(PhotonMatching::IgnoreRoomList().size(), change.keepsPassedOver ? 1 : 0);
        EXPECT_FALSE(InformationManager::Instance()->IsMove()) << "every change empties the ticker";
        EXPECT_EQ(static_cast<bool>(loop), change.target != Title) << "only the title silences every sound";
        if (loop) Destroy(loop->Object());
    }
}

// The title ends the connection to the room service; the home keeps it for the way back into the field.
TEST_F(SceneChangeTest, OnlyTheTitleEndsTheRoomConnection) {
    sandbox::RoomServer server{{}};
    RoomClient::SetAddress(server.Address());
    RoomClient::SetAuthValues(34567, TestTicket("34567"));
    State().iUserID = 34567;
    const Handle<PhotonManager> rooms = PhotonManager::Instance();
    // The home comes first because it keeps the connection; the title, which ends it, is the last
    // round.
    for (const eSystemMenuKind target : {Academy, Title}) {
        SCOPED_TRACE(EnumName(target));
        if (!rooms->IsConnected(false)) rooms->Connect(false, nullptr);
        ASSERT_TRUE(StepUntil([&] { return rooms->IsConnected(false); }));
        System_MenuManager::GetInst()->SetMenuRequest(target, true, false, false);
        ASSERT_TRUE(StepUntil([&] { return IsIn(target); }));
        EXPECT_EQ(rooms->IsConnected(false), target != Title);
    }
}

TEST_F(SceneChangeTest, TheSmallestControllerLiftsTheCurtainAndLeavesOnATouch) {
    LoadingManager::Enable(0);
    System_MenuManager::GetInst()->SetCover(true);
    Spawn("{use: UI/Placeholder/Scene, next: Opening}");
    ASSERT_TRUE(StepUntil(LoadingManager::IsEnd));
    // Thirty frames without a touch show that the scene does not move on by itself.
    Step(30);
    EXPECT_TRUE(IsIn(Academy));

    UiDriver::Tap("0,0");
    EXPECT_TRUE(StepUntil([] { return IsIn(Opening); }));
}

TEST_F(SceneChangeTest, ErrorsHandedToTheSwitcherGatherInOneDialog) {
    const Handle<System_MenuManager> switcher = System_MenuManager::GetInst();
    switcher->ReceivedLog("harmless", "", LogType::Warning);
    EXPECT_FALSE(SceneObject::FindFirst<DialogError>());
    switcher->ReceivedLog("first", "here", LogType::Error);
    switcher->ReceivedLog("second", "there", LogType::Exception);
    EXPECT_EQ(SceneObject::FindAll<DialogError>().Count(), 1);
    // The later error stands above the earlier one, each with its log type after the message and
    // its second text below.
    UiDriver::Wait("second Exception*there*first Error*here");
}

}  // namespace
