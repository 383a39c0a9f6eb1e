#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "engine/base/message_pack.h"
#include "engine/scene/scene_object.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_enemy.h"
#include "game/battle/engine/battle_room_calls.h"
#include "game/battle/engine/records/multi_play_battle_chara_data.h"
#include "game/core/state/game_state_manager.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/net/schema/quest.h"

namespace {

namespace Store = SyncData_MultiPlay;

// Claims of one shared field enemy as the room server hands them to every client, in one order; this client is
// player 1.
class BattleClaims : public BattleTest {
protected:
    static constexpr int64_t kEnemy = 2000110101;

    BattleClaims() {
        AddPlayer(1, 1);
        AddPlayer(2, 1);
        Store::m_playerID = 1;
        Store::m_battleClaimList.Clear();
        room = SceneObject::Create("Room")->Add<PhotonView_MultiPlay>();
        enemy = MakeRef<MultiPlay_EnemyData>(ValueMap{{"ID", Value(kEnemy)}, {"DF", Value(1)}, {"IDR", Value(true)}});
        enemy->UpdateEnemyInfo(1);
        Store::m_enemyList[kEnemy] = enemy;
    }
    ~BattleClaims() override {
        Store::m_battleClaimList.Clear();
        Store::m_enemyList.Clear();
    }

    void Claim(int sender, int forPlayer = 0) {
        room->Receive_BattleEncount(MessagePack::Encode(RpcBattleEncount{forPlayer ? forPlayer : sender, kEnemy}),
                                    sender);
    }
    static int Holder() { return PhotonView_MultiPlay::GetBattleClaim(kEnemy); }
    static MultiPlay_CharaData& Own() { return *Store::m_charaList.At(1); }

    Handle<PhotonView_MultiPlay> room;
    Ref<MultiPlay_EnemyData> enemy;
};

// The touch that starts a battle: a shown enemy within its hit radius, counted in all three axes, on the player's own
// dungeon floor for a shared one; a random point within half a unit, once for each approach and by its chance.
TEST_F(BattleClaims, AnEnemyIsMetWithinItsHitRadiusOnTheOwnFloorAndARandomPointOncePerApproach) {
    const float r = MasterData::Enemy->Find(1)->fHitRadius;
    ASSERT_GT(r, 0.1f);
    const Vec3 at(10, 0, 10);
    enemy->SetPosition(at);
    const struct {
        const char* what;
        Vec3 player;
        bool drawn;
        int floor;
        bool met;
    } cases[] = {
        {"inside", at + Vec3(r * 0.9f, 0, 0), true, 0, true},
        {"on the rim", at + Vec3(0, 0, r), true, 0, true},
        {"just beyond", at + Vec3(r * 1.1f, 0, 0), true, 0, false},
        {"beyond by height", at + Vec3(0, r * 1.1f, 0), true, 0, false},
        {"not shown", at, false, 0, false},
        {"another floor", at, true, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Own().SetPosition(c.player);
        Own().SetFloorID(c.floor);
        enemy->SetIsDraw(c.drawn);
        EXPECT_EQ(enemy->IsEncount(Own()), c.met);
    }
    Own().SetFloorID(0);

    // A random point that never fails its roll, hidden as such points are.
    const auto point = MakeRef<MultiPlay_EnemyData>(
        ValueMap{{"ID", Value(int64_t{kEnemy + 1})}, {"DF", Value(1)}, {"IR", Value(true)}, {"RP", Value(1.0f)}});
    point->SetPosition(at);
    const struct {
        float away;
        bool met;
    } steps[] = {{0.4f, true}, {0.3f, false}, {0.6f, false}, {0.45f, true}, {0.1f, false}};
    for (const auto& step : steps) {
        Own().SetPosition(at + Vec3(step.away, 0, 0));
        EXPECT_EQ(point->IsEncount(Own()), step.met) << step.away << " away";
    }
}

// The festival's advent boss (enemy 5) stands for a player who has taken its quest (700001003) and is under way with
// it; a friend in the room who has not, or whose quest is done, walks through it, where it was told that the enemy was
// not there and its friends near it that the battle had ended.
TEST_F(BattleClaims, TheAdventBossIsMetOnlyByAPlayerOnItsQuest) {
    const auto boss = MakeRef<MultiPlay_EnemyData>(
        ValueMap{{"ID", Value(int64_t{kEnemy + 2})}, {"DF", Value(5)}, {"IDR", Value(true)}});
    boss->UpdateEnemyInfo(5);
    ASSERT_TRUE(MasterData::Enemy->Find(5)->IsAdventBattle());
    boss->SetPosition(Own().Position());
    const auto quest = [](int df, EQuestSTT status) {
        auto detail = MakeRef<QuestDetail>();
        detail->DF = df;
        detail->STT = static_cast<int>(status);
        return detail;
    };
    const struct {
        const char* what;
        List<Ref<QuestDetail>> quests;
        bool met;
    } cases[] = {
        {"no quests", List<Ref<QuestDetail>>::Empty(), false},
        {"another quest", {quest(700001002, EQuestSTT::Ordering)}, false},
        {"its quest not taken", {quest(700001003, EQuestSTT::Orderable)}, false},
        {"its quest done", {quest(700001003, EQuestSTT::Acheive)}, false},
        {"its quest under way", {quest(700001003, EQuestSTT::Ordering)}, true},
    };
    for (const auto& c : cases) {
        GameStateManager::Instance()->sQuestStatusList = c.quests;
        EXPECT_EQ(boss->IsEncount(Own()), c.met) << c.what;
    }
    GameStateManager::Instance()->sQuestStatusList = nullptr;
    EXPECT_TRUE(enemy->IsEncount(Own())) << "another enemy is met without any quest";
}

TEST_F(BattleClaims, TheFirstClaimHoldsTheEnemyAndTheLaterClaimantWaitsToJoinTheWinnersBattle) {
    ASSERT_TRUE(enemy->IsEncount(Own())) << "the player stands on the enemy";
    Own().ClaimEnemyID = kEnemy;
    Claim(2);
    EXPECT_FALSE(enemy->IsEncount(Own())) << "claimed by another player";
    Claim(1);
    EXPECT_EQ(Holder(), 2);
    EXPECT_FALSE(Own().IsBattleClaim()) << "the room has answered";
    EXPECT_EQ(Own().ClaimLostTo, 2) << "to be offered the winner's battle";
    EXPECT_FALSE(PhotonView_MultiPlay::GetBattleData(1)) << "the later claimant opens no battle";
}

// A claim that this player wins in a frame in which no battle may open, as here with no field, is let go: the enemy
// is met again at the next touch, where it stood held by the unused claim for ten seconds with the avatar in it.
TEST_F(BattleClaims, AClaimWonWhenNoBattleMayOpenIsLetGoForTheNextTouch) {
    ASSERT_TRUE(enemy->IsEncount(Own()));
    Own().ClaimEnemyID = kEnemy;
    Claim(1);
    EXPECT_FALSE(Own().IsBattleClaim()) << "the room has answered";
    EXPECT_FALSE(PhotonView_MultiPlay::GetBattleData(1)) << "no battle opens without the field";
    EXPECT_EQ(Holder(), 0);
    EXPECT_TRUE(enemy->IsEncount(Own())) << "met again at once";
}

TEST_F(BattleClaims, APlayerClaimsOnlyForItselfAndAClaimLapsesWhenNoBattleFollows) {
    Claim(2, 1);
    EXPECT_EQ(Holder(), 0) << "a claim in another player's name";
    Claim(2);
    StepSeconds(PhotonView_MultiPlay::kBattleClaimSeconds - 1);
    EXPECT_EQ(Holder(), 2);
    StepSeconds(2);
    EXPECT_EQ(Holder(), 0) << "the claimant's battle never came";
    EXPECT_TRUE(enemy->IsEncount(Own()));
}

TEST_F(BattleClaims, TheClaimantsBattleHoldsTheEnemyUntilItEnds) {
    Claim(2);
    const auto battle = MakeRef<MultiPlay_BattleData>(2);
    battle->SetEnemyID(kEnemy);
    battle->CharaList[2] = MakeRef<MultiPlay_BattleCharaData>(2);
    Store::m_battleList[2] = battle;
    StepSeconds(PhotonView_MultiPlay::kBattleClaimSeconds + 1);
    EXPECT_EQ(Holder(), 2) << "its battle holds it now";
    EXPECT_FALSE(Store::m_battleClaimList.Contains(kEnemy));
    battle->SetIsFinish(true);
    EXPECT_EQ(Holder(), 0) << "free again, as after an escape";
    Claim(1);
    EXPECT_EQ(Holder(), 1);
}

// Every player has its own enemy at a local spot. While another player on this floor fights the one at a spot, this
// player's own there stands in that battle too: neither shown nor met, so that a friend who walks into the dust is
// offered the battle rather than run into an enemy of its own; it is back once that battle has ended.
TEST_F(BattleClaims, AnotherPlayersBattleAtALocalSpotHoldsThisPlayersOwnEnemyThereUntilItEnds) {
    constexpr int64_t kSpot = 11;
    const auto own = MakeRef<MultiPlay_EnemyData>(
        ValueMap{{"ID", Value(kSpot)}, {"DF", Value(1)}, {"IDR", Value(true)}, {"IL", Value(true)}});
    own->UpdateEnemyInfo(1);
    Store::m_enemyLocalList[kSpot] = own;
    const auto battle = MakeRef<MultiPlay_BattleData>(2);
    battle->SetIsLocal(true);
    battle->CharaList[2] = MakeRef<MultiPlay_BattleCharaData>(2);
    battle->CharaList[2]->SetIsOwner(true);
    Store::m_battleList[2] = battle;
    const auto look = [&] {
        own->InitBattleDataTemp();
        return std::pair{own->IsEncount(Own()), own->IsDisp()};
    };
    const struct {
        const char* what;
        int64_t spot;
        int floor;
        bool finished;
        bool held;
    } cases[] = {
        {"the same spot", kSpot, 0, false, true},
        {"another spot", kSpot + 1, 0, false, false},
        {"the same spot on another floor", kSpot, 1, false, false},
        {"the same spot, the battle over", kSpot, 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        battle->SetEnemyID(c.spot);
        Store::m_charaList.At(2)->SetFloorID(c.floor);
        battle->SetIsFinish(c.finished);
        EXPECT_EQ(look(), std::pair(!c.held, !c.held));
    }
    Store::m_enemyLocalList.Clear();
    Store::m_battleList.Clear();
}

}  // namespace
