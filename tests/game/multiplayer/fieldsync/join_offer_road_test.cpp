// The offer to join another player's battle, met in the field of an online room whose second player is a client of
// the test's own: the offer comes once while the player stays near the battle's owner and again after stepping away,
// the back key declines it,
// a battle that is full says so once, a battle that ended before the answer is not joined, and a finger that was
// down as the offer came walks the avatar nowhere when it lifts. A shared enemy met is claimed through the room, whose
// grant opens the battle; a claim that the room never answers lapses; and a way into a dungeon tells the room first.
#include <gtest/gtest.h>

#include "engine/base/time.h"
#include "engine/device/input.h"
#include "engine/device/screen.h"
#include "engine/rooms/room_client.h"
#include "game/assets/master/master_enemy.h"
#include "game/battle/engine/records/multi_play_battle_chara_data.h"
#include "game/battle/engine/records/multi_play_battle_data.h"
#include "game/battle/presentation/hud/battle_join_dialog.h"
#include "game/core/state/game_state_manager.h"
#include "game/field/game_manager.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/player/game_input_manager.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/multiplayer/room/room_call_records.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/multiplayer/room/vorn_util.h"
#include "play/sandbox_process.h"
#include "sandbox/rooms/wire_client.h"
#include "support/road_fixture.h"

namespace {

constexpr int kBob = 2;
constexpr int64_t kBobsMember = 720'800;

class JoinOfferRoad : public RoadTest {
protected:
    // The player in the lakeside's online room, and Bob, served by it as its second player.
    void EnterWithBob() {
        Do("preference MapMulti 1");
        GoHome();
        Do("tap フィールドへ\nscene Field");
        Game().WaitUntil(
            [] {
                const Handle<Game_Manager> field = Game_Manager::GetInst();
                return field && field->IsMoveOK() && RoomClient::IsInRoom() && !RoomClient::IsOffline() &&
                       PhotonView_MultiPlay::CurrentCharaData();
            },
            "control in the online field");
        Game().SetRealTime(true);
        ASSERT_TRUE(PhotonView_MultiPlay::IsMasterClient());
        m_ground.Sandbox().LinkMember(kBobsMember, 800);
        m_bob.emplace(m_ground.Sandbox().RoomAddress(), "User_800", kBobsMember);
        ASSERT_EQ(m_bob->Enter(RoomClient::CurrentRoom()->name).actor, kBob);
        const Ref<MultiPlay_CharaData> own = Own();
        ValueMap record{{"NM", Value("Bob")},
                        {"UID", Value(int64_t{800})},
                        {"DI", Value(own->DungeonID())},
                        {"FI", Value(own->FloorID())}};
        BobSays("Receive_SetRoomIndex", RpcRoomIndex{.playerId = kBob});
        BobSays("Receive_JoinRoom", RpcJoinRoom{.key = kBob, .obj = record});
        Until([] { return PhotonView_MultiPlay::CharaList().Contains(kBob); }, "Bob's record");
        Bob()->SetPosition(own->Position() + Vec3(0.5f, 0, 0));
    }

    template <class T>
    void BobSays(const char* method, const T& record) {
        const int view = PhotonView_MultiPlay::SharedInstance()->Object()->Get<RoomView>()->ViewId();
        m_bob->Send({.op = RoomWire::kCall,
                     .target = static_cast<int>(RoomTarget::AllViaServer),
                     .view = view,
                     .name = method,
                     .data = VORN::VornUtil::GetMsgPack(record)});
    }

    // Frames go on, and Bob takes in what the room sends him, until it holds.
    void Until(const std::function<bool()>& holds, std::string_view what, float seconds = 10) {
        Game().WaitUntil(
            [&] {
                m_bob->Pump();
                return holds();
            },
            what, seconds);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            m_bob->Pump();
            Game().Step();
        }
    }

    static Ref<MultiPlay_CharaData> Own() { return PhotonView_MultiPlay::CurrentCharaData(); }
    static Ref<MultiPlay_CharaData> Bob() { return PhotonView_MultiPlay::CharaList().At(kBob); }

    // Bob's battle, with more players in it as asked.
    static Ref<MultiPlay_BattleData> BobsBattle(int others = 0) {
        const auto battle = MakeRef<MultiPlay_BattleData>(kBob);
        const auto owner = MakeRef<MultiPlay_BattleCharaData>(kBob);
        owner->SetIsOwner(true);
        battle->CharaList[kBob] = owner;
        for (int id = 10; id < 10 + others; ++id) battle->CharaList[id] = MakeRef<MultiPlay_BattleCharaData>(id);
        SyncData_MultiPlay::m_battleList[kBob] = battle;
        return battle;
    }

    // One of the room's shown field enemies, once the player can meet enemies.
    Ref<MultiPlay_EnemyData> ShownEnemy() {
        Ref<MultiPlay_EnemyData> shown;
        Until(
            [&] {
                for (const Ref<MultiPlay_EnemyData>& enemy : SyncData_MultiPlay::m_enemyList.Values())
                    if (enemy && enemy->IsDraw() && !enemy->IsDead() && !enemy->IsRandom()) shown = enemy;
                return shown && Own()->InvisibleTime <= 0;
            },
            "a shown field enemy");
        return shown;
    }
    // Frames go on with the enemy kept at the player's feet, until it holds.
    void UntilAtFeet(const Ref<MultiPlay_EnemyData>& enemy, const std::function<bool()>& holds, std::string_view what,
                     float seconds = 10) {
        Until(
            [&] {
                enemy->SetPosition(Own()->Position());
                return holds();
            },
            what, seconds);
    }
    static bool InBattle() { return PhotonView_MultiPlay::GetBattleDataFromChara(Own()) != nullptr; }

    static bool Offered() {
        const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst();
        return Own()->TryJoinBattle && hud && hud->battleJoinDialog &&
               hud->battleJoinDialog->Object()->IsActiveInHierarchy();
    }

    std::optional<WireClient> m_bob;
};

TEST_F(JoinOfferRoad, AnOfferComesOnceNearTheOwnerAgainAfterSteppingAwayAndNotForABattleThatEnded) {
    EnterWithBob();
    const Ref<MultiPlay_BattleData> battle = BobsBattle(2);
    Until(Offered, "the offer");
    EXPECT_EQ(Own()->TryJoinBattle.Get(), battle.Get());
    EXPECT_EQ(Own()->TryJoinBattleIdLog, battle->Index());
    Frames(1);
    EXPECT_EQ(Own()->JoiningBattleID(), 0) << "an offer not answered yet is no yes";
    EXPECT_EQ(Own()->OfferedBattleID(), battle->Index()) << "the room hears of the offer";
    EXPECT_EQ(Own()->AskedBattleID(), battle->Index()) << "and that its question stands";
    // The back key answers no, as it does every other question.
    Do("back");
    Until([] { return !Own()->TryJoinBattle; }, "the answer");
    Do("gone さんのバトルに参加しますか？");
    EXPECT_FALSE(battle->IsJoined);
    Frames(1);
    EXPECT_EQ(Own()->AskedBattleID(), 0) << "a question answered no longer stands";
    EXPECT_EQ(Own()->OfferedBattleID(), battle->Index()) << "the player declined it";
    Frames(60);
    EXPECT_FALSE(Own()->TryJoinBattle) << "no second offer while the player stays near";
    EXPECT_EQ(Own()->JoiningBattleID(), 0) << "nor that the player comes";

    Bob()->SetPosition(Own()->Position() + Vec3(3, 0, 0));
    Until([] { return Own()->TryJoinBattleIdLog == 0; }, "the player far from the owner");
    Frames(1);
    EXPECT_EQ(Own()->OfferedBattleID(), 0);
    Bob()->SetPosition(Own()->Position() + Vec3(0, 0, 0.5f));
    Until(Offered, "the offer again");
}

// A battle that ends while its offer stands takes the offer with it, and the player hears that it has ended then, not
// at a later tap on はい, in a notice that comes once the offer has gone; one that ends as はい was tapped is not
// joined either.
TEST_F(JoinOfferRoad, AnOfferWhoseBattleEndsBeforeItsAnswerGoesWithTheBattle) {
    EnterWithBob();
    for (const bool tapped : {false, true}) {
        SCOPED_TRACE(tapped ? "ends as はい is tapped" : "ends while the offer stands");
        Bob()->SetPosition(Own()->Position() + Vec3(3, 0, 0));
        Until([] { return !Own()->TryJoinBattle; }, "no offer standing");
        const Ref<MultiPlay_BattleData> battle = BobsBattle();
        Bob()->SetPosition(Own()->Position() + Vec3(0.5f, 0, 0));
        Until(Offered, "the offer");
        const Handle<BattleJoinDialog> offer = Game_UI_MA_Manager::GetInst()->battleJoinDialog;
        if (tapped) offer->OnDecide();
        Frames(1);
        if (!tapped) EXPECT_EQ(Own()->JoiningBattleID(), 0) << "an offer that stands is no yes";
        battle->SetIsFinish(true);
        Until([] { return static_cast<bool>(Own()->BattleOverNotice); }, "the notice");
        EXPECT_FALSE(offer->Object()->IsActiveInHierarchy()) << "the notice stands over the offer";
        Do("wait このバトルは終了しました");
        Do("gone さんのバトルに参加しますか？");
        EXPECT_FALSE(battle->IsJoined);
        Do("tap OK\ngone このバトルは終了しました");
        Frames(10);
        EXPECT_FALSE(Own()->TryJoinBattle);
        Do("gone このバトルは終了しました 0");
        EXPECT_EQ(Game_Manager::GetInst()->GetNowAreaKind(), eAreaKind::MapArea);
        EXPECT_EQ(Own()->JoiningBattleID(), 0);
    }
}

// The field holds the player's record while the join goes to the game server and back; the yes reaches the room all
// the same, so that the room's master holds the battle for it, and is taken back with a join that the server refuses.
TEST_F(JoinOfferRoad, AYesReachesTheRoomWhileTheJoinIsOnItsWay) {
    EnterWithBob();
    const Ref<MultiPlay_BattleData> battle = BobsBattle();
    Until(Offered, "the offer");
    Game_UI_MA_Manager::GetInst()->battleJoinDialog->OnDecide();
    bool held = false;
    Until(
        [&] {
            const bool now = !PhotonView_MultiPlay::IsCharaUpdate();
            held = held || now;
            return held && (!now || Own()->JoiningBattleID() != 0);
        },
        "the join on its way");
    EXPECT_FALSE(PhotonView_MultiPlay::IsCharaUpdate()) << "the yes reached the room only with the server's answer";
    EXPECT_EQ(Own()->JoiningBattleID(), battle->Index());
    EXPECT_EQ(Own()->AskedBattleID(), 0) << "the question is answered";
    // The game server never opened Bob's battle.
    Until([] { return PhotonView_MultiPlay::IsCharaUpdate(); }, "the server's answer");
    Frames(1);
    EXPECT_EQ(Own()->JoiningBattleID(), 0);
}

// A battle's record is kept under its owner's number, so Bob's next battle stands where the last one stood: a player
// who stayed beside Bob, without a step, is offered it as a friend expects.
TEST_F(JoinOfferRoad, TheOwnersNextBattleIsOfferedToAPlayerWhoStoodStillBeside) {
    EnterWithBob();
    const Ref<MultiPlay_BattleData> first = BobsBattle();
    Until(Offered, "the offer");
    Do("tap いいえ");
    Until([] { return !Own()->TryJoinBattle; }, "the answer");
    first->SetIsFinish(true);
    Frames(30);
    const Ref<MultiPlay_BattleData> next = BobsBattle();
    ASSERT_EQ(next->Index(), first->Index());
    Until(Offered, "the offer of Bob's next battle");
    EXPECT_EQ(Own()->TryJoinBattle.Get(), next.Get());
}

// A player who was never offered Bob's battle hears nothing of its end, whether it stood by or walked up to beside Bob
// without coming into the offer's reach: only the dust goes.
TEST_F(JoinOfferRoad, APlayerNeverOfferedABattleIsNotToldItEnded) {
    EnterWithBob();
    const Vec3 at = Own()->Position();
    for (const bool walks : {false, true}) {
        SCOPED_TRACE(walks ? "walked up beside Bob" : "standing by");
        Until([] { return Own()->InvisibleTime <= 0; }, "the player meeting what it comes to");
        Bob()->SetPosition(at + Vec3(6, 0, 0));
        const Ref<MultiPlay_BattleData> battle = BobsBattle();
        Frames(5);
        if (walks) Bob()->SetPosition(at + Vec3(2 * MultiPlay_BattleData::kJoinReach, 0, 0));
        Frames(5);
        battle->SetIsFinish(true);
        Frames(10);
        EXPECT_FALSE(Own()->TryJoinBattle) << "no offer outside its reach";
        Frames(30);
        Do("gone このバトルは終了しました 0");
        EXPECT_FALSE(Own()->BattleOverNotice);
        SyncData_MultiPlay::m_battleList.Remove(battle->Index());
    }
}

// The notice that a friend's battle has ended stands where that battle stood, over the player's own enemy there,
// which stood aside for it and is at the player's feet as the battle ends: the notice comes first, no battle opens
// behind it, whichever way the player was asked, nor in the moments after it closes, for the player would take it for
// the friend's. Once the wait is over the enemy is met.
TEST_F(JoinOfferRoad, NoEnemyIsMetUnderTheNoticeThatABattleEndedNorJustAfterItCloses) {
    EnterWithBob();
    const Vec3 at = Own()->Position();
    const Ref<MultiPlay_EnemyData> enemy = ShownEnemy();
    const auto atFeet = [&](float seconds) {
        for (const float until = Time::Unscaled() + seconds; Time::Unscaled() < until && !InBattle();) {
            enemy->SetPosition(Own()->Position());
            Frames(1);
        }
        return !InBattle();
    };
    const struct {
        const char* what;
        bool tapped;
    } ways[] = {
        {"while the offer stands", false},
        {"as はい is tapped", true},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        Bob()->SetPosition(at + Vec3(6, 0, 0));
        Until([] { return !Own()->IsTryJoinBattle() && Own()->InvisibleTime <= 0; }, "nothing standing");
        const Ref<MultiPlay_BattleData> battle = BobsBattle();
        Frames(5);
        Bob()->SetPosition(at + Vec3(0.5f, 0, 0));
        Until(Offered, "the offer");
        if (way.tapped) Game_UI_MA_Manager::GetInst()->battleJoinDialog->OnDecide();
        enemy->SetPosition(Own()->Position());
        battle->SetIsFinish(true);
        Do("wait このバトルは終了しました");
        EXPECT_TRUE(atFeet(2)) << "a battle behind the notice";
        Do("tap OK\ngone このバトルは終了しました");
        EXPECT_TRUE(atFeet(MultiPlay_CharaData::sc_battleOverWait - 1)) << "a battle as the notice closed";
        Do("gone このバトルは終了しました 0");
    }
    EXPECT_FALSE(atFeet(5)) << "the enemy is met once the wait is over";
}

// Bob fights at the player's own jelly's spot and wins while the player stands a way off, and the player walks up to
// him only a moment after, as his victory shows: its own jelly there still stands aside, and meets the player neither
// on the way nor at Bob's side, and the player, never offered the battle, is told nothing of its end. Once Bob has left
// his victory the jelly stands again, but not on the player's feet, where it would meet the player before it could take
// a step: only once it is off the player. One who was out of sight of the battle and finds itself beside Bob as his
// victory shows, as one back from a battle of its own, finds its jelly standing again a while after the victory came,
// though Bob leaves it open.
TEST_F(JoinOfferRoad, APlayerWhoWalksUpAsTheOthersVictoryShowsIsNotMetByItsOwnEnemyThere) {
    EnterWithBob();
    Ref<MultiPlay_EnemyData> jelly;
    Until(
        [&] {
            for (const Ref<MultiPlay_EnemyData>& enemy : SyncData_MultiPlay::m_enemyLocalList.Values())
                if (enemy && enemy->EnemyMA && enemy->IsDraw() && !enemy->IsDead() && !enemy->IsRandom()) jelly = enemy;
            return jelly && Own()->InvisibleTime <= 0;
        },
        "the player's own jelly");
    const Vec3 at = Own()->Position();
    for (const bool walks : {false, true}) {
        SCOPED_TRACE(walks ? "walks up" : "stands beside");
        Bob()->SetPosition(at + Vec3(walks ? 6 : 10, 0, 0));
        const Ref<MultiPlay_BattleData> battle = BobsBattle();
        battle->SetIsLocal(true);
        battle->SetEnemyID(jelly->ID());
        Frames(5);
        EXPECT_FALSE(jelly->IsDisp()) << "the jelly stands in Bob's battle";
        battle->SetIsFinish(true);
        battle->SetIsResultNow(true);
        const float won = Time::Unscaled();
        // A moment on, as a person sees the victory and walks over.
        Frames(45);
        if (!walks) Bob()->SetPosition(at + Vec3(0.5f, 0, 0));
        for (const float away : {5.0f, 4.0f, 3.0f, 2.0f, 1.0f, 0.5f}) {
            if (walks) Bob()->SetPosition(at + Vec3(away, 0, 0));
            for (int frame = 0; frame < 3; ++frame) {
                jelly->SetPosition(Own()->Position());
                Frames(1);
            }
            EXPECT_FALSE(jelly->IsDisp()) << "the jelly stands again while Bob's victory shows, " << away << " away";
            EXPECT_FALSE(InBattle()) << "the jelly met the player " << away << " from Bob";
        }
        Do("gone このバトルは終了しました 0");
        EXPECT_FALSE(InBattle());
        // Off the player's feet, where the jelly stands again without meeting it at once.
        const Vec3 off = at + Vec3(0, 0, 2 * jelly->m_EnemyInfo->fHitRadius);
        if (walks) {
            battle->SetIsResultNow(false);
            for (int frame = 0; frame < 60; ++frame) {
                jelly->SetPosition(Own()->Position());
                Frames(1);
            }
            EXPECT_FALSE(jelly->IsDisp()) << "the jelly stood again on the player's feet";
            EXPECT_FALSE(InBattle()) << "the jelly met the player who stood in its touch";
            jelly->SetPosition(off);
            Frames(2);
            EXPECT_TRUE(jelly->IsDisp())
                << "the jelly stands again once Bob has left his victory and it is off the player";
        } else {
            jelly->SetPosition(off);
            Until([&] { return jelly->IsDisp(); }, "the jelly standing again", MultiPlay_BattleData::kJustWonFor + 2);
            EXPECT_GT(Time::Unscaled() - won, MultiPlay_BattleData::kJustWonFor - 1) << "the jelly stood again early";
        }
        SyncData_MultiPlay::m_battleList.Remove(battle->Index());
        jelly->SetPosition(at + Vec3(0, 0, 8));
        Frames(2);
    }
}

// The owner's battle comes before its last steps do: the dust first stands where the owner was a moment before, and
// once those steps come it stands where the owner stands, the place from which the offer's reach is measured, so that
// a player who walks into the dust is offered to join.
TEST_F(JoinOfferRoad, TheDustStandsWhereTheOwnerStandsOnceItsLastStepsCome) {
    EnterWithBob();
    const Vec3 at = Own()->Position();
    Bob()->SetPosition(at + Vec3(0, 0, 2.5f));
    const Ref<MultiPlay_BattleData> battle = BobsBattle();
    Until([&] { return static_cast<bool>(battle->SmokeEffect); }, "the dust");
    EXPECT_LT(glm::distance(battle->SmokeEffect->Position(), Bob()->Position()), 0.01f);
    EXPECT_FALSE(Own()->TryJoinBattle) << "offered from 2.5 away";
    // Bob's last steps, to where the battle began.
    Bob()->SetPosition(at + Vec3(0, 0, 0.6f));
    Until(Offered, "the offer");
    EXPECT_LT(glm::distance(battle->SmokeEffect->Position(), Bob()->Position()), 0.01f)
        << "the dust stands 1.9 from where the offer comes";
}

TEST_F(JoinOfferRoad, AFullBattleSaysSoOnceHoweverLongThePlayerStays) {
    EnterWithBob();
    const Ref<MultiPlay_BattleData> battle = BobsBattle(3);
    Until([&] { return battle->IsCreatePopup; }, "the notice");
    Do("wait このバトルには参加できません");
    EXPECT_FALSE(Own()->TryJoinBattle);
    Do("tap OK\ngone このバトルには参加できません");
    Frames(90);
    Do("gone このバトルには参加できません 0");
    EXPECT_FALSE(Own()->TryJoinBattle);

    // With a player fewer it can be joined.
    battle->CharaList.Remove(12);
    Until(Offered, "the offer");
}

// A finger that is down as the offer comes belongs to the offer: lifted, it is no tap, so the avatar that the offer
// held still does not walk off by itself once the player may move again, as a player who escapes the battle would find
// it walking back to the enemy.
TEST_F(JoinOfferRoad, AFingerDownAsTheOfferComesIsNoTapWhenItLifts) {
    EnterWithBob();
    if (!Game_InputManager::GetInst())
        SceneObject::Create("Input", Game_Manager::GetInst()->Object())->Add<Game_InputManager>();
    GameStateManager::Instance()->SetControlType(EControler::Both);
    const Handle<Game_Chara_MA_Player> avatar = Game_Chara_MA_Player::GetInst();
    ASSERT_TRUE(avatar);
    // On the ground ahead of the avatar, where a tap walks.
    const Vec2 at = Screen::Size() * Vec2(0.5f, 0.62f);
    const auto press = [&](int frames) {
        Input::FeedTouchDown(0, at);
        Frames(frames);
    };
    press(2);
    Input::FeedTouchUp(0, at);
    Frames(2);
    ASSERT_TRUE(avatar->IsAutoMove()) << "a tap there walks";
    avatar->StopTapMove();
    // Past the grace that the room's set-up gave, in which nothing is offered.
    Until([] { return Own()->InvisibleTime <= 0; }, "the encounter check");

    const Vec3 stood = avatar->Object()->Position();
    Bob()->SetPosition(Own()->Position() + Vec3(0.5f, 0, 0));
    press(1);
    BobsBattle();
    // Before the press has lasted long enough to be no tap by itself.
    Until([] { return static_cast<bool>(Own()->TryJoinBattle); }, "the offer", 0.1f);
    Input::FeedTouchUp(0, at);
    Frames(2);
    Do("tap いいえ");
    Until([] { return !Own()->TryJoinBattle; }, "the answer");
    Frames(60);
    EXPECT_FALSE(avatar->IsAutoMove());
    EXPECT_LT(glm::distance(avatar->Object()->Position(), stood), 0.1f);
}

// A player walking as the offer comes stands at once, and friends see it stand: it walks on neither into the battle nor
// on the spot.
TEST_F(JoinOfferRoad, APlayerWalkingAsTheOfferComesStandsAtOnce) {
    EnterWithBob();
    if (!Game_InputManager::GetInst())
        SceneObject::Create("Input", Game_Manager::GetInst()->Object())->Add<Game_InputManager>();
    GameStateManager::Instance()->SetControlType(EControler::Both);
    const Handle<Game_Chara_MA_Player> avatar = Game_Chara_MA_Player::GetInst();
    ASSERT_TRUE(avatar);
    Until([] { return Own()->InvisibleTime <= 0; }, "the encounter check");
    const Vec2 at = Screen::Size() * Vec2(0.5f, 0.62f);
    Input::FeedTouchDown(0, at);
    Frames(2);
    Input::FeedTouchUp(0, at);
    Until([] { return Own()->AnimeSpeed() > 0; }, "the walk");
    Bob()->SetPosition(Own()->Position() + Vec3(0.5f, 0, 0));
    BobsBattle();
    Until([] { return static_cast<bool>(Own()->TryJoinBattle); }, "the offer", 1);
    const Vec3 stood = avatar->Object()->Position();
    Frames(30);
    EXPECT_EQ(Own()->AnimeSpeed(), 0) << "friends see it walk on the spot";
    EXPECT_LT(glm::distance(avatar->Object()->Position(), stood), 0.05f);
}

// Gathering by itself walks on past other players' battles: Bob keeps beside the player all the while, and only once
// the switch is off is his battle offered.
TEST_F(JoinOfferRoad, NoOfferComesWhileGatheringByItself) {
    EnterWithBob();
    if (!Game_InputManager::GetInst())
        SceneObject::Create("Input", Game_Manager::GetInst()->Object())->Add<Game_InputManager>();
    Do("tap Switch");
    ASSERT_TRUE(Game_UI_MA_Manager::IsAutoPick());
    BobsBattle();
    for (int frame = 0; frame < 90; ++frame) {
        Bob()->SetPosition(Own()->Position() + Vec3(0.5f, 0, 0));
        Frames(1);
    }
    EXPECT_FALSE(Own()->TryJoinBattle) << "offered while gathering by itself";
    Do("tap Switch");
    ASSERT_FALSE(Game_UI_MA_Manager::IsAutoPick());
    Bob()->SetPosition(Own()->Position() + Vec3(0.5f, 0, 0));
    Until(Offered, "the offer once the switch is off");
}

TEST_F(JoinOfferRoad, OnlyABattleOnTheOwnDungeonsOwnFloorIsOffered) {
    EnterWithBob();
    const int floor = Own()->FloorID();
    const int dungeon = Own()->DungeonID();
    Bob()->SetFloorID(floor + 1);  // beside the player, a floor away
    BobsBattle();
    Frames(90);
    EXPECT_FALSE(Own()->TryJoinBattle);
    Bob()->SetFloorID(floor);
    Bob()->SetDungeonID(dungeon + 1);  // the same floor of another dungeon
    Frames(90);
    EXPECT_FALSE(Own()->TryJoinBattle);
    Bob()->SetDungeonID(dungeon);
    Until(Offered, "the offer");
}

}  // namespace

namespace {

// Running into a shared enemy claims it through the room; the room's answer, which names this player, opens the battle
// against that enemy.
TEST_F(JoinOfferRoad, AnEnemyThatTheRoomGrantsOpensTheBattle) {
    EnterWithBob();
    const Ref<MultiPlay_EnemyData> enemy = ShownEnemy();
    UntilAtFeet(enemy, InBattle, "the battle");
    EXPECT_EQ(PhotonView_MultiPlay::GetBattleClaim(enemy->ID()), Own()->ID());
    EXPECT_EQ(PhotonView_MultiPlay::GetBattleDataFromChara(Own())->EnemyID(), enemy->ID());
}

// While a claim waits for the room's answer nothing else is met; one never answered lapses after five seconds, and
// the enemy underfoot is met then.
TEST_F(JoinOfferRoad, AClaimThatTheRoomNeverAnswersLapsesAfterFiveSeconds) {
    EnterWithBob();
    const Ref<MultiPlay_EnemyData> enemy = ShownEnemy();
    Own()->ClaimEnemyID = enemy->ID() + 1;
    Own()->ClaimTime = Time::Unscaled();
    const float claimed = Time::Unscaled();
    UntilAtFeet(enemy, InBattle, "the battle after the lapse", 15);
    EXPECT_NEAR(Time::Unscaled() - claimed, 5, 1);
}

// A way into a dungeon first tells the others that this player is between places, before it loads anything.
TEST_F(JoinOfferRoad, AWayIntoADungeonTellsTheRoomThePlayerIsWarping) {
    EnterWithBob();
    m_bob->Collect(200);  // what came before
    PhotonView_MultiPlay::DungeonEnter(20001, 1);
    std::optional<RpcCharaWarpSwitch> warp;
    Until(
        [&] {
            for (const RoomWire::Message& message : m_bob->Arrived())
                if (!warp && message.name == "Receive_CharaWarpSwitch")
                    warp = MessagePack::Decode<RpcCharaWarpSwitch>(message.data);
            return warp.has_value();
        },
        "the warp switch at Bob's");
    EXPECT_EQ(warp->charaID, Own()->ID());
    EXPECT_TRUE(warp->sw);
}

}  // namespace
