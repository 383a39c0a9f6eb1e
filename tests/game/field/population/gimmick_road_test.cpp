// The lakeside's gimmicks against the sandbox: a bomb at the rock, which the room shares, is used once; the rock
// leaves a stone, breaks and opens the eastern path's navigation. A second bomb grows the seed's vine, which the avatar
// climbs onto the ledge; the portal by the village opens its gate once; the boat, the guide, automatic gathering and
// fairy powder. The field's action button is pressed through the avatar.
#include <gmock/gmock.h>

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/base/time.h"
#include "engine/device/input.h"
#include "engine/device/screen.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/render/box_collider.h"
#include "engine/render/renderer.h"
#include "engine/scene/resources.h"
#include "engine/widgets/label.h"
#include "game/core/state/game_state_manager.h"
#include "game/field/game_field_manager.h"
#include "game/field/game_ma_gate_manager.h"
#include "game/field/game_manager.h"
#include "game/field/map/game_ma_area_colls.h"
#include "game/field/map/game_ma_hit_coll_base.h"
#include "game/field/player/debug_all_pick.h"
#include "game/field/player/game_chara_ma_mob.h"
#include "game/field/player/game_chara_ma_npc.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/player/game_input_manager.h"
#include "game/field/population/fairy_powder.h"
#include "game/field/population/game_gimmick_boat.h"
#include "game/field/population/game_gimmick_placed.h"
#include "game/field/population/game_gimmick_use_bomb.h"
#include "game/field/population/game_item_pickup_base.h"
#include "game/field/population/game_spawner_base.h"
#include "game/field/population/game_spawner_manager.h"
#include "game/field/population/grow_manager.h"
#include "game/hud/area_name_text.h"
#include "game/hud/game_ui_common.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/items/rucksack/inventory_list_manager.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/room/photon_manager.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/net/schema/inventory.h"
#include "game/scripts/talk/npc_talk.h"
#include "play/ui_driver.h"
#include "support/road_fixture.h"

namespace {

constexpr int kBomb = 10790001;
constexpr int kStone = 10010001;
constexpr int kRockPos = 20;

class GimmickRoad : public RoadTest {
protected:
    void EnterLakeside() {
        RoadTest::EnterLakeside();
        GiveTheFieldInput();
    }

    static int Held(int df) { return GameStateManager::Instance()->Inventory()->FindRck(df).Count(); }

    static bool Walkable(Vec3 at) { return NavMesh::SamplePosition(at, 0.3f).hit; }

    template <class T>
    Handle<T> MadeAt(int pos, const char* what) {
        Handle<T> found;
        Game().WaitUntil(
            [&] {
                const Handle<Game_Spawner_Manager> manager = Game_Spawner_Manager::GetInst();
                const Ref<SpawnerData> row = manager ? manager->GetSpawnerDataFromPos(pos, true) : nullptr;
                const Handle<SceneObject> made = row && row->spawnScr ? row->spawnScr->GetSpawnedObj() : nullptr;
                found = made ? made->GetInChildren<T>() : nullptr;
                // A gimmick that the room shares comes with the room's record rather than with the row's spawner.
                if (!found)
                    for (const Handle<T>& candidate : SceneObject::FindAll<T>())
                        if (candidate->GetSpotPos() == pos) found = candidate;
                return static_cast<bool>(found);
            },
            what);
        return found;
    }

    // Walks into the gimmick's reach and presses the action button on it.
    void Use(const Handle<Game_Gimmick_Base>& gimmick, Vec3 from) {
        const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
        player->SetWarp_Pos(gimmick->Object()->Position() + from);
        Game().WaitUntil([&] { return player->IsExistExecutableGimmickReq(gimmick); }, "the gimmick within reach", 5);
        ASSERT_TRUE(player->SetActionButtonFlag(gimmick));
    }

    // Talks to the boat of this map area and gets on for the ride to the other; the boat it is on.
    Handle<Game_Gimmick_BoatMan> Board(int toArea) {
        Game_Chara_MA_Player::GetInst()->SetWarp_Pos({-6, 0, -1});
        Game().WaitUntil([] { return static_cast<bool>(Game_Gimmick_BoatMan::Instance()); }, "the boat", 10);
        const Handle<Game_Gimmick_BoatMan> boat = Game_Gimmick_BoatMan::Instance();
        Game().WaitUntil([&] { return boat->GetNPC() && boat->GetNPC()->IsLoaded(); }, "the boatman", 10);
        Use(boat, boat->GetPlayerPos(false) - boat->Object()->Position());
        const std::string offer =
            toArea == 2 ? "学院の庭まで舟で送るよ。乗っていくかい？" : "湖畔まで舟で送るよ。乗っていくかい？";
        Do(fmt::format("wait {0}\nseconds 1\ntap {0}\nwait 乗る\nseconds 1\ntap 乗る", offer));
        Do("wait よし、しっかりつかまっていな。\nseconds 1\ntap よし、しっかりつかまっていな。");
        Game().WaitUntil([] { return Game_Chara_MA_Player::m_isOnBoat; }, "aboard", 15);
        return boat;
    }
};

TEST_F(GimmickRoad, ABombBreaksTheRockOnceAndOpensThePath) {
    EnterLakeside();
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    player->SetWarp_Pos({12, 0, 0});
    const Handle<Game_Gimmick_BreakObject> rock = MadeAt<Game_Gimmick_BreakObject>(kRockPos, "the rock");
    // The rock is shared by the room: its use is reserved and granted through the room, alone in its offline mode.
    EXPECT_TRUE(rock->GetMultiPlayGimmickData());
    const Vec3 at = rock->Object()->Position();
    Game().Step(2);
    EXPECT_FALSE(Walkable(at));
    const int bombs = Held(kBomb);
    const int stones = Held(kStone);
    ASSERT_GT(bombs, 0);
    EXPECT_EQ(rock->GetBestBomb(), kBomb);

    player->SetWarp_Pos(at + Vec3(0, 0, -2));
    Game().WaitUntil([&] { return player->IsExistExecutableGimmickReq(rock); }, "the rock within reach", 5);
    EXPECT_TRUE(rock->IsEnable());
    ASSERT_TRUE(player->SetActionButtonFlag(rock));
    Game().WaitUntil([&] { return player->IsWaitBomb(); }, "the bomb thrown", 5);
    Game().WaitUntil([&] { return !rock; }, "the rock broken", 10);
    EXPECT_FALSE(player->IsWaitBomb());
    Game().StepSeconds(1);
    EXPECT_EQ(Requests("gimmick/Activate"), 1);
    EXPECT_EQ(Held(kBomb), bombs - 1);
    EXPECT_EQ(Held(kStone), stones + 1);
    EXPECT_TRUE(Walkable(at));
    // The bomb went off beside the avatar, which started at it.
    Game().WaitUntil([&] { return player->GetMainStep() == Game_Chara_MA_Player::eMainStep::Move; }, "still", 5);

    // The second bomb grows the vine by the ledge, and the avatar climbs it.
    const Handle<Game_Gimmick_GrowObject> seed = MadeAt<Game_Gimmick_GrowObject>(60, "the seed");
    const Handle<GrowManager> vine = seed->m_scrMng;
    Use(seed, {-1, 0, 0});
    Game().WaitUntil([&] { return !seed && !vine->IsGrowing() && vine->GetUpwardPos().y > 0; }, "the vine", 10);
    EXPECT_EQ(Held(kBomb), bombs - 2);
    EXPECT_EQ(Requests("gimmick/Activate"), 2);
    Game().WaitUntil([&] { return player->GetMainStep() == Game_Chara_MA_Player::eMainStep::Move; }, "still", 5);
    const Handle<Game_Gimmick_GrowClimb> foot = vine->m_goPointObj->Get<Game_Gimmick_GrowClimb>();
    ASSERT_TRUE(foot);
    Game().WaitUntil([&] { return player->IsExistExecutableGimmickReq(foot); }, "the vine within reach", 5);
    ASSERT_TRUE(player->SetActionButtonFlag(foot));
    Game().WaitUntil([&] { return player->GetNowAction() == Game_Chara_MA_Player::eActionKind::Climb; }, "climbing", 5);
    Game().WaitUntil([&] { return player->GetMainStep() == Game_Chara_MA_Player::eMainStep::Move; }, "on top", 10);
    EXPECT_GT(player->Object()->Position().y, 2.5f);
}

// An avatar that stands still shows its idle motion first after just over five seconds, then every fifteen.
TEST_F(GimmickRoad, AnAvatarStandingStillShowsItsIdleMotionAfterFiveSecondsAndThenEveryFifteen) {
    EnterLakeside();
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    // A short walk, so that the stand is counted from its end.
    const Vec2 down = Screen::Size() * 0.5f;
    Input::FeedTouchDown(0, down);
    Game().Step();
    Input::FeedTouchMove(0, down + Vec2(0, 0.2f) * Screen::Size());
    Game().StepSeconds(0.5f);
    Input::FeedTouchUp(0, down + Vec2(0, 0.2f) * Screen::Size());
    float stood = 0;
    Vec3 last = player->Object()->Position();
    std::vector<float> idles;
    bool inIdle = false;
    while (stood < 22) {
        Game().Step();
        const Vec3 now = player->Object()->Position();
        stood = glm::distance(now, last) > 0.001f ? 0 : stood + Time::UnscaledDelta();
        last = now;
        const bool idle = player->GetAnimator()->GetCurrentStateInfo().IsName("SP_Boring") ||
                          player->GetAnimator()->GetNextStateInfo().IsName("SP_Boring");
        if (idle && !inIdle) idles.push_back(stood);
        inIdle = idle;
    }
    ASSERT_EQ(idles.size(), 2u);
    EXPECT_GT(idles[0], 5.0f);
    EXPECT_LT(idles[0], 5.5f);
    EXPECT_NEAR(idles[1] - idles[0], 15.0f, 0.2f);
}

// A warp that no gate made, as the tide's return or the restart on a dungeon floor, is a jump to the others: the
// player's record says so until the avatar walks on from where it landed.
TEST_F(GimmickRoad, AWarpIsTheRoomsJumpUntilTheAvatarWalksOn) {
    EnterLakeside();
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    ASSERT_TRUE(own);
    EXPECT_FALSE(own->WarpFlag);
    player->SetWarp_Pos({12, 0, 0});
    EXPECT_TRUE(own->WarpFlag);
    EXPECT_TRUE(own->Send_WarpFlag);
    Game().StepSeconds(1);
    EXPECT_TRUE(own->WarpFlag) << "standing where it landed";

    const Vec2 down = Screen::Size() * 0.5f;
    Input::FeedTouchDown(0, down);
    Game().Step();
    Input::FeedTouchMove(0, down + Vec2(0, 0.3f) * Screen::Size());
    Game().WaitUntil([&] { return !own->WarpFlag; }, "walking on", 5);
    Input::FeedTouchUp(0, down + Vec2(0, 0.3f) * Screen::Size());
    EXPECT_GT(glm::distance(player->Object()->Position(), Vec3(12, 0, 0)), 0.01f);
}

// A bomb whose haul leaves the rucksack over its size stops the avatar, says so, and then opens the rucksack to throw
// something away; the avatar walks again once the rucksack is closed.
TEST_F(GimmickRoad, ABombThatOverfillsTheRucksackOpensItToThrowSomethingAway) {
    EnterLakeside();
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    player->SetWarp_Pos({12, 0, 0});
    const Handle<Game_Gimmick_BreakObject> rock = MadeAt<Game_Gimmick_BreakObject>(kRockPos, "the rock");
    const Ref<InventoryList> inventory = GameStateManager::Instance()->Inventory();
    ASSERT_TRUE(inventory && inventory->INFO && inventory->INFO->RCK);
    inventory->INFO->RCK->CNT = 5;
    inventory->INFO->RCK->SZ = 4;
    player->SetWarp_Pos(rock->Object()->Position() + Vec3(0, 0, -2));
    Game().WaitUntil([&] { return player->IsExistExecutableGimmickReq(rock); }, "the rock within reach", 5);
    ASSERT_TRUE(player->SetActionButtonFlag(rock));
    Do("wait リュックがいっぱいです。 10");
    const Handle<Game_Manager> field = Game_Manager::GetInst();
    EXPECT_FALSE(field->GetMoveOKFlag()) << "the avatar walks on under the question";
    Do("tap OK\ngone リュックがいっぱいです。");
    const Handle<InventoryListManager> screen = Game_UI_Common::Inventory();
    ASSERT_TRUE(screen);
    Game().WaitUntil([&] { return screen->IsActive(); }, "the rucksack", 5);
    Do("wait 捨てる");
    Game().StepSeconds(1);
    EXPECT_FALSE(field->GetMoveOKFlag()) << "the avatar walks while the rucksack is open";
    inventory->INFO->RCK->SZ = 100;
    screen->OnClose();
    Game().WaitUntil([&] { return !screen->IsActive(); }, "the rucksack closed", 5);
    Game().WaitUntil([&] { return field->GetMoveOKFlag(); }, "the avatar free to walk", 5);
}

}  // namespace

TEST_F(GimmickRoad, ThePortalByTheVillageOpensItsGateOnce) {
    EnterLakeside();
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    player->SetWarp_Pos({2, 0, 10});
    const Handle<Game_Gimmick_Portal> portal = MadeAt<Game_Gimmick_Portal>(40, "the portal");
    EXPECT_EQ(portal->GetPortalId(), 2);
    EXPECT_FALSE(portal->IsUnlock());
    EXPECT_FALSE(portal->m_goLight->IsActive());
    Use(portal, {0, 0, -1.2f});
    Game().WaitUntil([&] { return portal->IsUnlock(); }, "the gate open", 10);
    Game().WaitUntil([&] { return player->GetMainStep() == Game_Chara_MA_Player::eMainStep::Move; }, "the end", 10);
    EXPECT_TRUE(portal->m_goLight->IsActive());
    EXPECT_EQ(Requests("field/gate/Info"), 1);
    EXPECT_EQ(Requests("gate/Stamp"), 1);
    EXPECT_TRUE(Game_MA_GateManager::GetUnlockGate(2));
    // An open portal is not offered again.
    EXPECT_FALSE(portal->IsEnable());
    EXPECT_FALSE(player->IsExistExecutableGimmickReq(portal));
}

// A gate whose information or stamp the server refuses stays shut, and no notice tells of an opening; the refused
// information is not followed by a stamp.
TEST_F(GimmickRoad, APortalWhoseRequestIsRefusedStaysShut) {
    EnterLakeside();
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    player->SetWarp_Pos({2, 0, 10});
    const Handle<Game_Gimmick_Portal> portal = MadeAt<Game_Gimmick_Portal>(40, "the portal");
    struct Case {
        const char* refused;
        int infos, stamps;
    };
    bool told = false;
    UiDriver::SetFrameWatch([&] { told = told || UiDriver::IsShown("ゲートを開放しました"); });
    for (const Case& c : {Case{"field/gate/Info", 1, 0}, Case{"gate/Stamp", 2, 1}}) {
        Refuse(c.refused, "ゲートを開放できません");
        Use(portal, {0, 0, -1.2f});
        Do("wait ゲートを開放できません 10\nseconds 1\ntap OK\ngone ゲートを開放できません");
        Game().WaitUntil([&] { return player->GetMainStep() == Game_Chara_MA_Player::eMainStep::Move; }, "the end", 10);
        Game().StepSeconds(2);
        EXPECT_FALSE(portal->IsUnlock()) << c.refused;
        EXPECT_FALSE(Game_MA_GateManager::GetUnlockGate(2)) << c.refused;
        EXPECT_EQ(Requests("field/gate/Info"), c.infos) << c.refused;
        EXPECT_EQ(Requests("gate/Stamp"), c.stamps) << c.refused;
        EXPECT_FALSE(told) << c.refused;
    }
    UiDriver::SetFrameWatch(nullptr);
}

// A district's trigger names it on the player's way in, but not again on the next way in unless it may repeat itself.
TEST_F(GimmickRoad, ADistrictIsNamedOnceInARowUnlessItMayRepeat) {
    EnterLakeside();
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    const Handle<AreaNameText> banner = Game_UI_MA_Manager::GetInst()->m_areaName;
    ASSERT_TRUE(banner);
    const Vec3 start = player->Object()->Position();
    const Handle<SceneObject> district = SceneObject::Create("District", player->Object()->Parent());
    district->SetPosition(start + Vec3(0, 0, 6));
    district->Add<BoxCollider>()->isTrigger = true;
    district->Get<BoxCollider>()->size = Vec3(2, 4, 2);
    const Handle<Game_MA_AreaNameColl> trigger = district->Add<Game_MA_AreaNameColl>();
    trigger->m_areaNameId = 101;
    Game_MA_AreaNameColl::s_sAreaNameId_Log = -1;
    const auto named = [&] {
        std::string text;
        for (const Handle<Label>& label : banner->Object()->GetAllInChildren<Label>()) text += label->text;
        return text.find("リンゴと小舟の村") != std::string::npos;
    };
    const auto walkIn = [&] {
        banner->SetDeactivate(AreaNameText::eUIKind::EnumMax);
        player->SetWarp_Pos(start);
        Game().StepSeconds(1);
        player->SetWarp_Pos(start + Vec3(0, 0, 6));
        Game().StepSeconds(0.5f);
        return named();
    };
    EXPECT_TRUE(walkIn()) << "the first way in";
    EXPECT_FALSE(walkIn()) << "the same district again";
    trigger->m_isAgainOK = true;
    EXPECT_TRUE(walkIn()) << "a district that may repeat itself";
}

// The boat leaves only on the first answer, and not with a rucksack over its size: the boatman says so and the player
// stays ashore.
TEST_F(GimmickRoad, TheBoatStaysForADeclineAndAnOverfullRucksack) {
    EnterLakeside();
    const auto ashore = [] {
        const Handle<Game_Chara_MA_Player> now = Game_Chara_MA_Player::GetInst();
        return now && now->GetMainStep() == Game_Chara_MA_Player::eMainStep::Move;
    };
    Game_Chara_MA_Player::GetInst()->SetWarp_Pos({-6, 0, -1});
    Game().WaitUntil([] { return static_cast<bool>(Game_Gimmick_BoatMan::Instance()); }, "the boat", 10);
    const Handle<Game_Gimmick_BoatMan> boat = Game_Gimmick_BoatMan::Instance();
    Game().WaitUntil([&] { return boat->GetNPC() && boat->GetNPC()->IsLoaded(); }, "the boatman", 10);
    const std::string offer = "学院の庭まで舟で送るよ。乗っていくかい？";

    Use(boat, boat->GetPlayerPos(false) - boat->Object()->Position());
    Do(fmt::format("wait {0}\nseconds 1\ntap {0}\nwait やめておく\nseconds 1\ntap やめておく", offer));
    Do("wait そうかい。また声をかけてくれ。\nseconds 1\ntap そうかい。また声をかけてくれ。");
    Game().WaitUntil(ashore, "back in control", 15);
    Game().StepSeconds(2);
    EXPECT_FALSE(Game_Chara_MA_Player::m_isOnBoat) << "a decline";

    const Ref<InventoryList> inventory = GameStateManager::Instance()->Inventory();
    ASSERT_TRUE(inventory && inventory->INFO && inventory->INFO->RCK);
    inventory->INFO->RCK->CNT = 5;
    inventory->INFO->RCK->SZ = 4;
    Use(boat, boat->GetPlayerPos(false) - boat->Object()->Position());
    Do(fmt::format("wait {0}\nseconds 1\ntap {0}\nwait 乗る\nseconds 1\ntap 乗る", offer));
    Do("wait よし、しっかりつかまっていな。\nseconds 1\ntap よし、しっかりつかまっていな。");
    Do("wait リュックの中身が上限を超えています。* 10\nseconds 1\ntap OK");
    Game().WaitUntil(ashore, "back in control", 15);
    Game().StepSeconds(2);
    EXPECT_FALSE(Game_Chara_MA_Player::m_isOnBoat) << "an overfull rucksack";
    EXPECT_EQ(Game_Manager::AreaID(), 1);
}

TEST_F(GimmickRoad, TheBoatTakesThePlayerToTheAcademyGroundsAndBack) {
    EnterLakeside();
    const auto ride = [&](int toArea) {
        Board(toArea);
        // The boat rows bow first: the boatman's place at the bow leads the player's at the stern as it goes, on both
        // sides of the area change.
        int ahead = 0, behind = 0;
        Handle<Game_Gimmick_BoatMan> watched;
        Vec3 last(0);
        Game().WaitUntil(
            [&] {
                const Handle<Game_Gimmick_BoatMan> boat = Game_Gimmick_BoatMan::Instance();
                if (boat && Game_Chara_MA_Player::m_isOnBoat) {
                    const Vec3 at = boat->Object()->Position();
                    const Vec2 moved(at.x - last.x, at.z - last.z);
                    if (boat == watched && glm::length(moved) > 1e-3f) {
                        const Vec3 heading = boat->m_goBoatmanRowPos->Position() - boat->m_goPlayerBoatPos->Position();
                        (glm::dot(Vec2(heading.x, heading.z), moved) > 0 ? ahead : behind)++;
                    }
                    watched = boat;
                    last = at;
                }
                return Game_MA_GateManager::s_iLatestAreaId == toArea;
            },
            "the other area", 30);
        Game().WaitUntil(
            [] {
                const Handle<Game_Chara_MA_Player> now = Game_Chara_MA_Player::GetInst();
                return !Game_Chara_MA_Player::m_isOnBoat && now &&
                       now->GetMainStep() == Game_Chara_MA_Player::eMainStep::Move;
            },
            "ashore", 40);
        EXPECT_GT(ahead, 10) << "the boat hardly rowed";
        EXPECT_EQ(behind, 0) << "the boat rowed stern first";
        const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
        const Handle<Game_Gimmick_BoatMan> landed = Game_Gimmick_BoatMan::Instance();
        ASSERT_TRUE(landed);
        EXPECT_LT(glm::distance(player->Object()->Position(), landed->GetPlayerPos(false)), 0.6f);
        EXPECT_EQ(landed->Step(), Game_Gimmick_BoatMan::eMyStep::Rest);
    };
    ride(2);
    EXPECT_EQ(Game_Manager::AreaID(), 2);
    // Once the player has walked away the pond's boat waits again, and rows the other way.
    Game_Chara_MA_Player::GetInst()->SetWarp_Pos({-5, 0, 8});
    Game().WaitUntil([] { return Game_Gimmick_BoatMan::Instance()->Step() == Game_Gimmick_BoatMan::eMyStep::Wait; },
                     "the boat back", 5);
    ride(1);
    EXPECT_EQ(Game_Manager::AreaID(), 1);

    // Taken straight back from where it landed, the resting boat offers the way back and rows it.
    const Handle<Game_Gimmick_BoatMan> shore = Game_Gimmick_BoatMan::Instance();
    Use(shore, shore->GetPlayerPos(false) - shore->Object()->Position());
    Do("wait 帰りも舟で送ろうか？*\nseconds 1\ntap 帰りも舟で送ろうか？*\nwait 乗る\nseconds 1\ntap 乗る");
    Do("wait よし、しっかりつかまっていな。\nseconds 1\ntap よし、しっかりつかまっていな。");
    Game().WaitUntil([] { return Game_MA_GateManager::s_iLatestAreaId == 2; }, "the grounds by the way back", 30);
    Game().WaitUntil([] { return !Game_Chara_MA_Player::m_isOnBoat; }, "ashore in the grounds", 40);
    EXPECT_EQ(Game_Manager::AreaID(), 2);
}

// When the room's connection is lost for good on the boat, a player who goes on alone gets off where the boat lies,
// and one who asks for a new room with others starts from the lakeside's shore; either way the boat lets the player go.
TEST_F(GimmickRoad, ANewRoomChosenOnTheBoatLetsThePlayerOffByTheBoatAloneAndAtTheShoreWithOthers) {
    EnterLakeside();
    const Handle<Game_Gimmick_BoatMan> boat = Board(2);
    PhotonManager::Instance()->MakeNewRoom(false);
    EXPECT_FALSE(Game_Chara_MA_Player::m_isOnBoat);
    EXPECT_FALSE(Game_MA_GateManager::IsExistRequest()) << "alone, no jump";
    EXPECT_LT(glm::distance(PhotonView_MultiPlay::CurrentCharaData()->Position(), boat->GetPlayerPos(false)), 0.01f);

    // The same ride, for a player who asks for others.
    Game_Chara_MA_Player::SetOnBoat(true);
    PhotonManager::Instance()->MakeNewRoom(true);
    EXPECT_FALSE(Game_Chara_MA_Player::m_isOnBoat);
    ASSERT_TRUE(Game_MA_GateManager::IsExistRequest());
    EXPECT_EQ(std::tuple(Game_MA_GateManager::s_iLatestAreaId, Game_MA_GateManager::s_iLatestStageId,
                         Game_MA_GateManager::s_iLatestSpawnId),
              std::tuple(1, 1, 2))
        << "the lakeside's shore";
}

TEST_F(GimmickRoad, TheLakesideGuideTalksAndTurnsBack) {
    EnterLakeside();
    Game_Chara_MA_Player::GetInst()->SetWarp_Pos({-3, 0, -11});
    const Handle<Game_Gimmick_NPCTalk> guide = MadeAt<Game_Gimmick_NPCTalk>(21, "the guide");
    Game().WaitUntil([&] { return guide->GetNPC() && guide->GetNPC()->IsLoaded(); }, "the guide's model", 10);
    const float facing = guide->GetNPC()->Game_Chara_Base::GetRotationY();
    Use(guide, {0, 0, 1.4f});
    Do("wait Content 10\nseconds 1\ntap Content\nwait ぶつかられると戦いになる。準備ができてから近づくといい。");
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    EXPECT_EQ(player->GetNowAction(), Game_Chara_MA_Player::eActionKind::NPCTalk);
    // Pressed from 1.4 away, the avatar walked up to the guide before the talk.
    const Vec3 gap = player->Object()->Position() - guide->Object()->Position();
    EXPECT_LT(glm::length(Vec2(gap.x, gap.z)), 1.3f);
    // Both talk with their hands for as long as the talk lasts.
    const auto talking = [](const Handle<Game_Chara_MA_Base>& chara) {
        return chara->GetAnimator()->GetCurrentStateInfo().IsName("Adventure_Talk");
    };
    EXPECT_TRUE(talking(guide->GetNPC()));
    EXPECT_TRUE(talking(player));
    // The guide's row turns him; he still faces the avatar he talks to.
    const Vec3 looks = guide->GetNPC()->GetModelRoot()->Rotation() * Math::kForward;
    const Vec3 toAvatar = player->Object()->Position() - guide->Object()->Position();
    const float off = glm::degrees(std::atan2(looks.x, looks.z)) - glm::degrees(std::atan2(toAvatar.x, toAvatar.z));
    EXPECT_NEAR(std::remainder(off, 360.0f), 0, 3);
    Do("seconds 1\ntap ぶつかられると戦いになる。準備ができてから近づくといい。");
    Game().WaitUntil([&] { return player->GetMainStep() == Game_Chara_MA_Player::eMainStep::Move; }, "the end", 10);
    EXPECT_NEAR(guide->GetNPC()->Game_Chara_Base::GetRotationY(), facing, 0.5f);
    Do("seconds 0.5");
    EXPECT_FALSE(talking(guide->GetNPC()));
    EXPECT_FALSE(guide->GetNPC()->IsAdventureAnim());
    EXPECT_FALSE(talking(player));

    // Pressed from inside him, as one who walked into him, the avatar steps back out to talk.
    Use(guide, {0, 0, 0.3f});
    Do("wait Content 10\nseconds 1\ntap Content\nwait ぶつかられると戦いになる。準備ができてから近づくといい。");
    const Vec3 apart = player->Object()->Position() - guide->Object()->Position();
    EXPECT_GE(glm::length(Vec2(apart.x, apart.z)), 1.0f) << "the avatar inside the guide";
    EXPECT_LT(glm::length(Vec2(apart.x, apart.z)), 1.5f);
    Do("seconds 1\ntap ぶつかられると戦いになる。準備ができてから近づくといい。");
    Game().WaitUntil([&] { return player->GetMainStep() == Game_Chara_MA_Player::eMainStep::Move; }, "the end", 10);
}

// The townsperson rows' template, placed by hand on the lakeside: the spawn lists put it elsewhere.
TEST_F(GimmickRoad, ABackgroundFigureStandsAboutAndIsDrawnOnlyNearThePlayer) {
    EnterLakeside();
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    player->SetWarp_Pos({2, 0, 12});
    const Handle<SceneObject> made = Resources::Instantiate(
        "Game/Chara/Chara_MA_Mob", Game_Field_Manager::GetInst()->GetFieldRootTransform(eAreaKind::MapArea));
    ASSERT_TRUE(made);
    made->SetPosition({4, 0, 14});
    const Handle<Game_Chara_MA_Mob> figure = made->Get<Game_Chara_MA_Mob>();
    ASSERT_TRUE(figure);
    Game().WaitUntil([&] { return figure->IsLoaded(); }, "its look", 10);
    const auto drawn = [&] {
        return figure->GetPartsObject(Game_Chara_Base::eModelKind::eBODY)->GetInChildren<Renderer>()->IsEnabled();
    };
    const Vec3 at = figure->Object()->Position();
    const float yaw = figure->Game_Chara_Base::GetRotationY();
    Do("seconds 3");
    EXPECT_EQ(figure->Object()->Position(), at) << "it does not wander";
    EXPECT_EQ(figure->Game_Chara_Base::GetRotationY(), yaw);
    EXPECT_TRUE(drawn());
    // More than ten units away along the depth.
    player->SetWarp_Pos({2, 0, 2});
    Do("seconds 0.5");
    EXPECT_FALSE(drawn());
    player->SetWarp_Pos({2, 0, 12});
    Do("seconds 0.5");
    EXPECT_TRUE(drawn());
}

TEST_F(GimmickRoad, AutomaticGatheringTakesEveryPointAndEnds) {
    EnterLakeside();
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    // The gathering points come as the avatar nears them; from the middle of the meadow all three stand.
    player->SetWarp_Pos({0, 0, -8});
    MadeAt<Game_Item_PickUp_Base>(1, "the grass");
    MadeAt<Game_Item_PickUp_Base>(2, "the stone");
    MadeAt<Game_Item_PickUp_Base>(3, "the second grass");
    const int grass = Held(10710001);
    const int stones = Held(10010001);
    bool ended = false;
    const Handle<DebugAllPick> pick = Game_Manager::GetInst()->Object()->Add<DebugAllPick>();
    pick->SetUseBomb(false);
    pick->Init(Unowned([&ended] { ended = true; }));
    // While it runs, the area's exits are shut, so that no walk leaves the area.
    const auto exits = SceneObject::FindAll<Game_MA_AreaChanger_Warp>();
    ASSERT_FALSE(exits.empty());
    Game().WaitUntil([&] { return Requests("spot/Pick") > 0; }, "the first gathering", 60);
    for (const Handle<Game_MA_AreaChanger_Warp>& exit : exits)
        EXPECT_FALSE(exit->Object()->Get<BoxCollider>()->IsEnabled()) << exit->Object()->Name();
    Game().WaitUntil([&] { return ended; }, "the end of the run", 90);
    EXPECT_FALSE(pick);
    EXPECT_EQ(Requests("spot/Pick"), 3);
    EXPECT_EQ(Held(10710001), grass + 3);
    EXPECT_EQ(Held(10010001), stones + 1);
    // The rock was left alone without bombs, and the area's exits work again.
    EXPECT_TRUE(MadeAt<Game_Gimmick_BreakObject>(20, "the rock"));
    for (const Handle<Game_MA_AreaChanger_Warp>& exit : SceneObject::FindAll<Game_MA_AreaChanger_Warp>())
        EXPECT_TRUE(exit->Object()->Get<BoxCollider>()->IsEnabled());
}

// A gathering that the server refuses says why and gives nothing, and the point can be gathered again.
TEST_F(GimmickRoad, ARefusedGatheringSaysWhyAndThePointStays) {
    EnterLakeside();
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    player->SetWarp_Pos({0, 0, -8});
    const Handle<Game_Item_PickUp_Base> grass = MadeAt<Game_Item_PickUp_Base>(1, "the grass");
    const int held = Held(10710001);
    const auto still = [&] { return player->GetMainStep() == Game_Chara_MA_Player::eMainStep::Move; };

    Refuse("spot/Pick", "まだ採取できません。");
    Use(grass, {0, 0, -1});
    Do("wait まだ採取できません。\nseconds 1\ntap OK\ngone まだ採取できません。");
    Game().WaitUntil(still, "still", 5);
    EXPECT_EQ(Held(10710001), held);
    EXPECT_FALSE(grass->IsPicked());

    Use(grass, {0, 0, -1});
    Game().WaitUntil([&] { return Held(10710001) > held; }, "the grass", 10);
    Game().WaitUntil(still, "still", 10);
    EXPECT_EQ(Requests("spot/Pick"), 2);
}

TEST_F(GimmickRoad, AutomaticGatheringGivesUpAPointThatItCannotGetNear) {
    EnterLakeside();
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    player->SetWarp_Pos({12, 0, 0});
    const Handle<Game_Gimmick_BreakObject> rock = MadeAt<Game_Gimmick_BreakObject>(20, "the rock");
    Game().Step(2);
    // A point inside the rock's hole in the navigation: every walk to it ends short of its reach.
    const Handle<SceneObject> inside =
        Resources::Instantiate("Game/Item/PickUp/PickUp_Normal", rock->Object()->Parent());
    inside->SetPosition(rock->Object()->Position());
    const Handle<Game_Item_PickUp_Base> buried = inside->Get<Game_Item_PickUp_Base>();
    Game().Step(2);
    buried->SetPickOK(true);
    ASSERT_TRUE(buried->IsEnable());
    bool ended = false;
    const Handle<DebugAllPick> pick = Game_Manager::GetInst()->Object()->Add<DebugAllPick>();
    pick->Init(Unowned([&ended] { ended = true; }));
    Game().WaitUntil([&] { return ended; }, "the end of the run", 60);
    EXPECT_FALSE(buried->IsPicked());
}

// Two points that hover over the meadow, where every walk ends right below them: one just within the gathering's
// five units of its path's end, which it heads for, and one just beyond, which it never heads for.
TEST_F(GimmickRoad, AutomaticGatheringDropsAPointWhosePathEndsMoreThanFiveAway) {
    EnterLakeside();
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    player->SetWarp_Pos({0, 0, -8});
    const Handle<Game_Item_PickUp_Base> grass = MadeAt<Game_Item_PickUp_Base>(1, "the grass");
    const auto hovering = [&](Vec3 over, float height) {
        const NavMeshHit ground = NavMesh::SamplePosition(over, 3);
        EXPECT_TRUE(ground.hit);
        const Handle<SceneObject> point =
            Resources::Instantiate("Game/Item/PickUp/PickUp_Normal", grass->Object()->Parent());
        point->SetPosition(ground.position + Vec3(0, height, 0));
        return point->Get<Game_Item_PickUp_Base>();
    };
    const Handle<Game_Item_PickUp_Base> within = hovering({1, 0, -7}, 4.9f);
    const Handle<Game_Item_PickUp_Base> beyond = hovering({-1, 0, -7}, 5.1f);
    Game().Step(2);
    within->SetPickOK(true);
    beyond->SetPickOK(true);
    ASSERT_TRUE(within->IsEnable() && beyond->IsEnable());
    bool ended = false;
    const Handle<DebugAllPick> pick = Game_Manager::GetInst()->Object()->Add<DebugAllPick>();
    pick->SetUseBomb(false);
    pick->Init(Unowned([&ended] { ended = true; }));
    bool headedWithin = false, headedBeyond = false, listed = false;
    Game().WaitUntil(
        [&] {
            if (!pick) return true;
            const Handle<Game_Gimmick_Base> now = pick->sNowDestination();
            headedWithin = headedWithin || (now && now == within);
            headedBeyond = headedBeyond || (now && now == beyond);
            listed = listed || pick->Targets().Contains(beyond);
            return ended;
        },
        "the end of the run", 90);
    EXPECT_TRUE(listed) << "a point to gather";
    EXPECT_TRUE(headedWithin) << "4.9 above the end of its path";
    EXPECT_FALSE(headedBeyond) << "5.1 above the end of its path";
    if (pick) pick->Kill();
}

TEST_F(GimmickRoad, FairyPowderIsSpentOnceAndCountsDownToTheServersEnd) {
    EnterLakeside();
    const Handle<SceneObject> launcher = SceneObject::Create("FairyButton", Game_Manager::GetInst()->Object());
    const Handle<SceneObject> marker = SceneObject::Create("Marker", launcher);
    const Handle<Label> left = SceneObject::Create("Left", launcher)->Add<Label>();
    const Handle<FairyPowder> fairy = launcher->Add<FairyPowder>();
    fairy->m_goActiveObjList = {marker};
    fairy->m_scrEndTimeLabelList = {left};
    Game().Step(2);
    EXPECT_FALSE(marker->IsActive());
    const int powders = Held(FairyPowder::kPowder);
    ASSERT_GT(powders, 0);

    // Refused by the server: nothing is spent and nothing is announced.
    Refuse("field/item/Sprinkle", "今は使えません。");
    fairy->OnClickedButton();
    Do("wait はい\ntap はい\nwait 今は使えません。\ntap OK\nseconds 2");
    EXPECT_FALSE(UiDriver::IsShown(FairyPowder::kUsed));
    EXPECT_EQ(Held(FairyPowder::kPowder), powders);
    EXPECT_FALSE(Game_Manager::GetInst()->IsFairyPowder());

    fairy->OnClickedButton();
    Do("wait はい\ntap はい");
    fairy->OnClickedButton();  // a second press while the first waits does nothing
    Do(std::string("wait ") + FairyPowder::kUsed);
    EXPECT_EQ(Held(FairyPowder::kPowder), powders - 1);
    EXPECT_TRUE(Game_Manager::GetInst()->IsFairyPowder());
    EXPECT_TRUE(marker->IsActive());
    EXPECT_EQ(left->text, "29:59");
    fairy->OnClickedButton();
    Do(std::string("wait ") + FairyPowder::kInForce);
}
