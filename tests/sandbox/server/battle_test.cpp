#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "game/assets/master/master_data.h"
#include "game/assets/master/master_enemy.h"
#include "game/net/api/battle_api.h"
#include "game/net/api/dungeon_api.h"
#include "game/net/api/field_api.h"
#include "game/net/api/quest_api.h"
#include "game/net/api/social_api.h"
#include "game/net/schema/progress.h"
#include "sandbox/server/sandbox_fixture.h"
#include "sandbox/server/store.h"

namespace {

constexpr int kLakeside = 1;  // enemies 1 and 2, at level 1 where no spot says otherwise
constexpr int kMystical = 1;  // a dungeon of area 3, whose enemies start at level 6
constexpr int kTicket = static_cast<int>(EWealthKind::eREVIVETICKET);
constexpr int kGems = static_cast<int>(EWealthKind::eCALL);
constexpr int kEther = static_cast<int>(EWealthKind::eETHER);

using KillList = List<Ref<APIBattleFinish::Request::KillEnemy>>;

class BattleServer : public SandboxTest {
protected:
    BattleServer() : owner(NewPlayer("1")) { EnterRoom(owner, "room-a"); }

    void EnterRoom(Device& device, const char* name, int area = kLakeside) {
        const auto room = device.Send<APIExploreRoomCreate>({.PHO = name, .DF = area});
        ASSERT_EQ(room.ERR, 0);
        const auto entered = device.Send<APIExploreFieldEnter2>({.RID = room.API->RID, .RNO = 1});
        ASSERT_EQ(entered.ERR, 0);
        field = entered.API;
    }

    static KillList KillAll(const BattleStart& battle) {
        KillList kills = KillList::Empty();
        for (const auto& enemy : battle.ENM) kills.Add(MakeRef(APIBattleFinish::Request::KillEnemy{enemy->NO}));
        return kills;
    }

    // A different skill count each time, so that no finish is taken for a resend of the one before.
    BattleFinishResponse Finish(Device& device, int bt, KillList kills, List<Ref<IdRecord>> used = {}) {
        return device.Send<APIExploreFieldBattleFinish>(
            {.BT = bt, .KD = kills, .US = used.IsNull() ? List<Ref<IdRecord>>::Empty() : used, .SKL_ACT_CNT = ++sent});
    }

    int Wealth(Device& device, int kind) { return device.Send<APIHomeEnter>().WTH->GetCount(kind); }

    Ref<sandbox::Account> Stored(const Device& device) {
        sandbox::Store store(DataFolder() / "sandbox/accounts.sqlite");
        return store.LoadAccount(device.userId);
    }

    Device owner;
    Ref<FieldData> field;  // what the last room entered showed
    int sent = 0;
};

TEST_F(BattleServer, AStartDrawsTheAreasEnemiesAndGivesTheBattleParty) {
    const auto reply = owner.Send<APIExploreFieldBattleStart>({7});
    ASSERT_EQ(reply.ERR, 0);
    const Ref<BattleStart> battle = reply.API;
    ASSERT_TRUE(battle);
    ASSERT_GE(battle->ENM.Count(), 1);
    ASSERT_LE(battle->ENM.Count(), 3);
    for (int i = 0; i < battle->ENM.Count(); ++i) {
        const auto& enemy = battle->ENM[i];
        EXPECT_EQ(enemy->NO, i + 1);
        EXPECT_TRUE(enemy->DF == 1 || enemy->DF == 2) << enemy->DF;
        EXPECT_EQ(enemy->LV, 1);
        ASSERT_TRUE(enemy->SPEC);
        EXPECT_GT(enemy->SPEC->HP, 0);
    }
    const auto party = owner.Send<APIHomeEnter>().PTY;
    ASSERT_EQ(battle->PT.Count(), party->GetBattleMember().Count());
    for (int i = 0; i < battle->PT.Count(); ++i) {
        EXPECT_EQ(battle->PT[i]->DF, party->FRM[i]->DF);
        EXPECT_EQ(battle->PT[i]->STT->LV, party->GetMember(battle->PT[i]->DF)->LV);
    }
    EXPECT_TRUE(reply.INV);
    EXPECT_FALSE(battle->PT_ITEM.IsNull());
    EXPECT_FALSE(battle->PT_AI.IsNull());

    // Only from inside a room, and only the variant of the place the player stands in.
    EXPECT_EQ(owner.Send<APIExploreDungeonBattleStart>({7}).ERR, 1);
    Device outsider = NewPlayer("2");
    EXPECT_EQ(outsider.Send<APIExploreFieldBattleStart>({7}).ERR, 1);
}

// The level over a field enemy's head is its spot's, and the battle it starts is fought at that level.
TEST_F(BattleServer, ABattleIsFoughtAtTheLevelItsEnemyShowedOnTheField) {
    ASSERT_TRUE(MasterData::LoadFromFolder());
    ASSERT_TRUE(field);
    ASSERT_GE(field->ENS.Count(), 2);
    std::set<int> levels;
    for (const Ref<EnemySpot>& spot : field->ENS) {
        levels.insert(spot->LV);
        const auto reply = owner.Send<APIExploreFieldBattleStart>({spot->NO});
        ASSERT_EQ(reply.ERR, 0);
        ASSERT_GE(reply.API->ENM.Count(), 1);
        for (const auto& enemy : reply.API->ENM) {
            EXPECT_EQ(enemy->LV, spot->LV) << "spot " << spot->NO;
            EXPECT_EQ(enemy->SPEC->HP, MasterData::Enemy->Find(enemy->DF)->GetParam(spot->LV)->HP);
        }
    }
    // Spots of more than one level, all above the area's own, so that a battle at the area's level shows.
    EXPECT_GT(levels.size(), 1u);
    EXPECT_GT(*levels.begin(), 1);
}

// A sandbox started with an enemy level draws no enemy below it, on the field or in the battles there.
TEST_F(BattleServer, ASandboxStartedWithAnEnemyLevelDrawsEveryEnemyAtItAtLeast) {
    constexpr int kLevel = 30;  // above every level of the lakeside's
    ASSERT_TRUE(field);
    for (const Ref<EnemySpot>& spot : field->ENS) ASSERT_LT(spot->LV, kLevel);
    // The same certificate, so that this process's devices trust both.
    const std::filesystem::path folder = DataFolder() / "levelled";
    std::filesystem::create_directories(folder);
    for (const char* file : {"ca.pem", "key.pem"})
        std::filesystem::copy_file(DataFolder() / "sandbox" / file, folder / file);
    const SandboxProcess levelled(folder, SandboxProcess::kDefaultSeed, SandboxProcess::kDefaultDate,
                                  SandboxProcess::kDefaultTutorials, "0", kLevel);
    Device device{levelled.Address()};
    device.Authenticate("1");
    device.userId = device.Send<APITitleUserCreate>({.GUID = "device", .NA = "ミラ"}).API->USER->ID;
    device.session = *device.Send<APITitleUserLogin>({.ID = device.userId}).SES;
    EnterRoom(device, "room-b");
    ASSERT_TRUE(field);
    ASSERT_FALSE(field->ENS.empty());
    for (const Ref<EnemySpot>& spot : field->ENS) EXPECT_EQ(spot->LV, kLevel) << "spot " << spot->NO;
    const auto battle = device.Send<APIExploreFieldBattleStart>({field->ENS[0]->NO});
    ASSERT_EQ(battle.ERR, 0);
    for (const auto& enemy : battle.API->ENM) EXPECT_EQ(enemy->LV, kLevel);
}

// The enemy that the player ran into is among those of the battle it starts.
TEST_F(BattleServer, TheEnemyMetOnTheFieldIsInItsBattle) {
    ASSERT_TRUE(field);
    std::set<int> kinds;
    for (const Ref<EnemySpot>& spot : field->ENS) {
        kinds.insert(spot->DF);
        for (int tries = 0; tries < 6; ++tries) {
            const auto reply = owner.Send<APIExploreFieldBattleStart>({spot->NO});
            ASSERT_EQ(reply.ERR, 0);
            ASSERT_GE(reply.API->ENM.Count(), 1);
            EXPECT_TRUE(reply.API->ENM.Exists([&](const auto& enemy) { return enemy->DF == spot->DF; }))
                << "spot " << spot->NO;
        }
    }
    // Jellies stand there, and the lakeside draws rabbits as well, so that a draw that ignored the spot would show.
    EXPECT_TRUE(kinds.contains(1));
}

// A place that says its enemy is met alone gives a battle of that enemy by itself, while the area's draw never brings
// it: the lakeside's old rabbit.
TEST_F(BattleServer, TheEnemyOfAPlaceMetAloneIsFoughtByItselfAndDrawnNowhereElse) {
    constexpr int kOldRabbit = 6;
    ASSERT_TRUE(MasterData::LoadFromFolder());
    ASSERT_TRUE(field);
    const Ref<EnemySpot> lone = field->ENS.Find([](const Ref<EnemySpot>& spot) { return spot->DF == kOldRabbit; });
    ASSERT_TRUE(lone);
    for (int tries = 0; tries < 5; ++tries) {
        const auto reply = owner.Send<APIExploreFieldBattleStart>({lone->NO});
        ASSERT_EQ(reply.ERR, 0);
        ASSERT_EQ(reply.API->ENM.Count(), 1);
        EXPECT_EQ(reply.API->ENM[0]->DF, kOldRabbit);
        EXPECT_EQ(reply.API->ENM[0]->LV, lone->LV);
    }
    for (const Ref<EnemySpot>& spot : field->ENS) {
        if (spot->DF == kOldRabbit) continue;
        for (int tries = 0; tries < 5; ++tries) {
            const auto reply = owner.Send<APIExploreFieldBattleStart>({spot->NO});
            ASSERT_EQ(reply.ERR, 0);
            for (const auto& enemy : reply.API->ENM) EXPECT_NE(enemy->DF, kOldRabbit) << "spot " << spot->NO;
        }
    }
}

TEST_F(BattleServer, AFinishPaysItsExperienceEtherAndDropsOnce) {
    const int etherBefore = Wealth(owner, kEther);
    const Ref<InventoryInfo> potion = owner.Send<APIHomeEnter>().INV->RCK[0];
    int bt = 0;
    int etherGot = 0;
    bool dropped = false;
    // Chests are drawn; a few battles show one.
    for (int round = 0; round < 12 && !dropped; ++round) {
        bt = 10 + round;
        const Ref<BattleStart> battle = owner.Send<APIExploreFieldBattleStart>({bt}).API;
        const auto before = owner.Send<APIHomeEnter>().PTY;
        const bool first = round == 0;
        const BattleFinishResponse reply =
            Finish(owner, bt, KillAll(*battle),
                   first ? List<Ref<IdRecord>>{MakeRef(IdRecord{potion->ID})} : List<Ref<IdRecord>>::Empty());
        ASSERT_EQ(reply.ERR, 0);
        const Ref<BattleFinish> result = reply.API;
        EXPECT_GT(result->EXP, 0);
        EXPECT_EQ(result->AET, 10 * battle->ENM.Count());
        etherGot += result->AET;
        ASSERT_EQ(result->PT.Count(), battle->PT.Count());
        for (const auto& member : result->PT) {
            EXPECT_EQ(member->AF->EXP - member->BF->EXP, result->EXP);
            EXPECT_GE(member->AF->LV, member->BF->LV);
            EXPECT_GT(member->AF->THR_H, member->AF->THR_L);
        }
        for (const auto& member : before->GetBattleMember())
            EXPECT_EQ(reply.PTY->GetMember(member->DF)->EXP, member->EXP + result->EXP);
        ASSERT_EQ(result->ENS_UP.Count(), 1);
        EXPECT_EQ(result->ENS_UP[0]->NO, bt);
        for (const auto& drop : result->DR) {
            const auto isDrop = [&](const auto& item) { return item->ID == drop->ID; };
            EXPECT_TRUE(reply.INV_ADD->RCK.Exists(isDrop));
            EXPECT_TRUE(reply.INV->RCK.Exists(isDrop));
            EXPECT_NE(battle->ENM.Find([&](const auto& enemy) { return enemy->NO == drop->NO; })->DR, 0);
            dropped = true;
        }
        if (first) EXPECT_FALSE(reply.INV->RCK.Exists([&](const auto& item) { return item->ID == potion->ID; }));
    }
    EXPECT_TRUE(dropped);
    EXPECT_EQ(Wealth(owner, kEther), etherBefore + etherGot);

    // The battle is over: another report of it earns nothing.
    const auto again = Finish(owner, bt, KillList::Empty());
    EXPECT_EQ(again.ERR, 1);
    EXPECT_EQ(Wealth(owner, kEther), etherBefore + etherGot);
}

// Noel has learned 若き秀才の手腕 from her first level: she gains a fifth more of the battle's experience, and the
// others the battle's own.
TEST_F(BattleServer, AMemberWhoLearnedTheExperienceSkillGainsMore) {
    constexpr int kNoel = 7;
    {
        sandbox::Store store(DataFolder() / "sandbox/accounts.sqlite");
        const Ref<sandbox::Account> account = store.LoadAccount(owner.userId);
        account->party.MMB.Add(MakeRef(PartyMember{.DF = kNoel, .LV = 1, .LVCAP = 20}));
        account->party.FRM.Add(MakeRef(FormationInfo{.NO = account->party.FRM.Count() + 1, .DF = kNoel}));
        store.SaveAccount(*account);
    }
    const Ref<BattleStart> battle = owner.Send<APIExploreFieldBattleStart>({30}).API;
    ASSERT_TRUE(battle);
    const auto before = owner.Send<APIHomeEnter>().PTY;
    ASSERT_GE(before->GetBattleMember().Count(), 2);
    const BattleFinishResponse reply = Finish(owner, 30, KillAll(*battle));
    ASSERT_EQ(reply.ERR, 0);
    const int experience = reply.API->EXP;
    ASSERT_GE(experience, 5) << "too little experience to show the fifth";
    for (const auto& member : before->GetBattleMember())
        EXPECT_EQ(reply.PTY->GetMember(member->DF)->EXP - member->EXP,
                  member->DF == kNoel ? experience + experience / 5 : experience)
            << member->DF;
}

TEST_F(BattleServer, AFinishNamingEnemiesOrItemsTheBattleLacksBooksNothing) {
    const Ref<BattleStart> battle = owner.Send<APIExploreFieldBattleStart>({3}).API;
    const int ether = Wealth(owner, kEther);
    const int64_t first = battle->ENM[0]->NO;
    const KillList refused[] = {
        {MakeRef(APIBattleFinish::Request::KillEnemy{99})},
        {MakeRef(APIBattleFinish::Request::KillEnemy{first}), MakeRef(APIBattleFinish::Request::KillEnemy{first})},
    };
    for (const KillList& kills : refused) EXPECT_EQ(Finish(owner, 3, kills).ERR, 1);
    EXPECT_EQ(Finish(owner, 3, KillAll(*battle), {MakeRef(IdRecord{987654321})}).ERR, 1);
    EXPECT_EQ(Finish(owner, 4, KillAll(*battle)).ERR, 1);  // not this battle
    EXPECT_EQ(Wealth(owner, kEther), ether);
    // The battle is still open after the refusals.
    EXPECT_EQ(Finish(owner, 3, KillAll(*battle)).ERR, 0);
}

TEST_F(BattleServer, AnotherPlayerInTheRoomJoinsByTheOwnersUser) {
    Device guest = NewPlayer("2");
    EnterRoom(guest, "room-a");
    Device stranger = NewPlayer("3");
    EnterRoom(stranger, "room-b");

    EXPECT_EQ(guest.Send<APIExploreFieldBattleJoin>({owner.userId}).ERR, 1);  // nothing open yet
    const Ref<BattleStart> battle = owner.Send<APIExploreFieldBattleStart>({5}).API;
    EXPECT_EQ(stranger.Send<APIExploreFieldBattleJoin>({owner.userId}).ERR, 1);
    EXPECT_EQ(guest.Send<APIExploreFieldBattleJoin>({int64_t{1} << 40}).ERR, 1);
    EXPECT_EQ(guest.Send<APIExploreDungeonBattleJoin>({owner.userId}).ERR, 1);

    const auto joined = guest.Send<APIExploreFieldBattleJoin>({owner.userId});
    ASSERT_EQ(joined.ERR, 0);
    ASSERT_EQ(joined.API->ENM.Count(), battle->ENM.Count());
    for (int i = 0; i < battle->ENM.Count(); ++i) {
        EXPECT_EQ(joined.API->ENM[i]->DF, battle->ENM[i]->DF);
        EXPECT_EQ(joined.API->ENM[i]->NO, battle->ENM[i]->NO);
    }
    ASSERT_EQ(joined.API->PT_HOST.Count(), battle->PT.Count());
    EXPECT_EQ(joined.API->PT_HOST[0]->DF, battle->PT[0]->DF);
    EXPECT_FALSE(joined.API->PT.empty());
    // One who joined cannot be joined.
    EXPECT_EQ(stranger.Send<APIExploreFieldBattleJoin>({guest.userId}).ERR, 1);
    // The two have played together, each in the other's list; the stranger in neither.
    const auto recent = [](Device& device) {
        const Ref<FriendList> list = device.Send<APIComFriendInfo>().API;
        std::vector<int64_t> ids;
        for (const Ref<FriendData>& row : list->RCNT) ids.push_back(row->UID);
        return ids;
    };
    EXPECT_EQ(recent(owner), std::vector<int64_t>{guest.userId});
    EXPECT_EQ(recent(guest), std::vector<int64_t>{owner.userId});
    EXPECT_TRUE(recent(stranger).empty());

    // Each side reports its own victory and is paid for it once.
    const int guestEther = Wealth(guest, kEther);
    const auto guestResult = Finish(guest, 5, KillAll(*battle));
    ASSERT_EQ(guestResult.ERR, 0);
    // The spot's enemy is beaten for the guest too, whose own enemy of a local spot comes back when the owner's does.
    ASSERT_EQ(guestResult.API->ENS_UP.Count(), 1);
    EXPECT_EQ(guestResult.API->ENS_UP[0]->NO, 5);
    EXPECT_FALSE(guestResult.API->ENS_UP[0]->RP.empty());
    EXPECT_EQ(Wealth(guest, kEther), guestEther + guestResult.API->AET);
    EXPECT_EQ(Finish(guest, 5, KillAll(*battle)).ERR, 1);
    EXPECT_EQ(Finish(owner, 5, KillAll(*battle)).ERR, 0);
}

TEST_F(BattleServer, EscapeAndDefeatBookTheItemsUsedAndEndTheBattle) {
    const auto items = owner.Send<APIHomeEnter>().INV->RCK;
    const List<Ref<IdRecord>> used{MakeRef(IdRecord{items[0]->ID})};
    const Ref<BattleStart> battle = owner.Send<APIExploreFieldBattleStart>({2}).API;
    const auto escaped = owner.Send<APIExploreFieldBattleEscape>({2, used});
    ASSERT_EQ(escaped.ERR, 0);
    EXPECT_FALSE(escaped.INV->RCK.Exists([&](const auto& item) { return item->ID == items[0]->ID; }));
    EXPECT_EQ(Finish(owner, 2, KillAll(*battle)).ERR, 1);
    // A join given up before it was made reports an escape with nothing used.
    EXPECT_EQ(owner.Send<APIExploreFieldBattleEscape>({2, List<Ref<IdRecord>>::Empty()}).ERR, 0);
    EXPECT_EQ(owner.Send<APIExploreFieldBattleEscape>({2, {MakeRef(IdRecord{items[1]->ID})}}).ERR, 1);

    owner.Send<APIExploreFieldBattleStart>({2});
    EXPECT_EQ(owner.Send<APIExploreFieldBattleAnnihilated>({3, List<Ref<IdRecord>>::Empty()}).ERR, 1);
    const auto lost = owner.Send<APIExploreFieldBattleAnnihilated>({2, {MakeRef(IdRecord{items[1]->ID})}});
    ASSERT_EQ(lost.ERR, 0);
    EXPECT_FALSE(lost.INV->RCK.Exists([&](const auto& item) { return item->ID == items[1]->ID; }));
    EXPECT_EQ(owner.Send<APIExploreFieldBattleAnnihilated>({2, List<Ref<IdRecord>>::Empty()}).ERR, 1);
    EXPECT_FALSE(Stored(owner)->battle);
}

TEST_F(BattleServer, AContinueIsPaidOnceByTheOwnerAndARefusedPaymentRevivesNothing) {
    Device guest = NewPlayer("2");
    EnterRoom(guest, "room-a");
    EXPECT_EQ(owner.Send<APIExploreFieldBattleRevive>({.DF = kTicket}).ERR, 1);  // no battle
    owner.Send<APIExploreFieldBattleStart>({8});
    guest.Send<APIExploreFieldBattleJoin>({owner.userId});
    EXPECT_EQ(guest.Send<APIExploreFieldBattleRevive>({.DF = kTicket}).ERR, 1);
    EXPECT_EQ(owner.Send<APIExploreFieldBattleRevive>({.DF = static_cast<int>(EWealthKind::eETHER)}).ERR, 1);

    const int tickets = Wealth(owner, kTicket);
    const int gems = Wealth(owner, kGems);
    ASSERT_EQ(tickets, 3);
    for (int i = 0; i < tickets; ++i) EXPECT_EQ(owner.Send<APIExploreFieldBattleRevive>({.DF = kTicket}).ERR, 0);
    EXPECT_EQ(owner.Send<APIExploreFieldBattleRevive>({.DF = kTicket}).ERR, 1);
    EXPECT_EQ(Wealth(owner, kTicket), 0);
    EXPECT_EQ(owner.Send<APIExploreFieldBattleRevive>({.DF = kGems}).ERR, 0);
    EXPECT_EQ(Wealth(owner, kGems), gems - 10);
    const Ref<sandbox::Account> stored = Stored(owner);
    ASSERT_TRUE(stored->battle);
    EXPECT_EQ(stored->battle->REV, 4);
}

TEST_F(BattleServer, ADungeonFloorHasItsOwnBattles) {
    Device delver = NewPlayer("2");
    EnterRoom(delver, "room-c", 3);
    ASSERT_EQ(delver.Send<APIExploreDungeonCreate>({.DF = kMystical}).ERR, 0);
    ASSERT_EQ(delver.Send<APIExploreDungeonFloorEnter>({kMystical, 1}).ERR, 0);
    EXPECT_EQ(delver.Send<APIExploreFieldBattleStart>({1}).ERR, 1);
    const auto reply = delver.Send<APIExploreDungeonBattleStart>({1});
    ASSERT_EQ(reply.ERR, 0);
    for (const auto& enemy : reply.API->ENM) EXPECT_EQ(enemy->LV, 6);
    EXPECT_EQ(delver.Send<APIExploreFieldBattleFinish>({.BT = 1, .KD = KillAll(*reply.API)}).ERR, 1);
    const auto finished = delver.Send<APIExploreDungeonBattleFinish>({.BT = 1, .KD = KillAll(*reply.API)});
    ASSERT_EQ(finished.ERR, 0);
    EXPECT_EQ(finished.API->AET, 60 * reply.API->ENM.Count());
}

// A floor built anew, as when the room comes back to it, stands on the places of its new build, not of the old.
TEST_F(BattleServer, AFloorBuiltAgainStandsOnItsNewPlaces) {
    Device delver = NewPlayer("2");
    EnterRoom(delver, "room-c", 3);
    ASSERT_EQ(delver.Send<APIExploreDungeonCreate>({.DF = kMystical}).ERR, 0);
    const auto build = [&](int pos, int count) {
        auto info = MakeRef<FloorPosInfo>();
        info->ENS = {MakeRef(FloorPosInfo::PosCount{.POS = pos, .CNT = count})};
        EXPECT_EQ(delver.Send<APIExploreDungeonFloorCreate>({{kMystical, 1}, info}).ERR, 0);
        const auto entered = delver.Send<APIExploreDungeonFloorEnter>({kMystical, 1});
        EXPECT_EQ(entered.ERR, 0);
        std::vector<int> places;
        if (entered.API && entered.API->DGN)
            for (const auto& spot : entered.API->DGN->ENS) places.push_back(spot->POS);
        return places;
    };
    EXPECT_EQ(build(11, 2), (std::vector<int>{11, 11}));
    ASSERT_EQ(delver.Send<APIExploreDungeonFloorLeave>({kMystical, 1}).ERR, 0);
    EXPECT_EQ(build(12, 3), (std::vector<int>{12, 12, 12}));
}

// The forest's well keeps jellies on its first floor and its king on the floor below: the king is fought alone, at
// the level its place shows, and is never drawn among the forest's enemies elsewhere.
TEST_F(BattleServer, TheWellsKingIsFoughtAloneOnItsOwnFloorAndDrawnNowhereElse) {
    constexpr int kJelly = 1, kKing = 4;
    ASSERT_TRUE(MasterData::LoadFromFolder());
    ASSERT_TRUE(MasterData::Enemy->Find(kKing)->IsBoss());
    Device delver = NewPlayer("2");
    EnterRoom(delver, "room-c", 3);
    ASSERT_EQ(delver.Send<APIExploreDungeonCreate>({.DF = kMystical}).ERR, 0);
    const auto enterFloor = [&](int floor, int places) {
        auto info = MakeRef<FloorPosInfo>();
        info->ENS = {MakeRef(FloorPosInfo::PosCount{.POS = 11, .CNT = places})};
        EXPECT_EQ(delver.Send<APIExploreDungeonFloorCreate>({{kMystical, floor}, info}).ERR, 0);
        const auto entered = delver.Send<APIExploreDungeonFloorEnter>({kMystical, floor});
        EXPECT_EQ(entered.ERR, 0);
        return entered.API ? entered.API->DGN : nullptr;
    };
    const Ref<FieldData> first = enterFloor(1, 2);
    ASSERT_TRUE(first);
    ASSERT_EQ(first->ENS.Count(), 2);
    for (const auto& spot : first->ENS) EXPECT_EQ(spot->DF, kJelly);
    for (const auto& spot : first->ENS) EXPECT_EQ(spot->LV, 6) << "the level of the well's places";
    // The forest draws no jellies, yet the jelly that was run into is in its battle.
    for (const auto& spot : first->ENS) {
        const auto battle = delver.Send<APIExploreDungeonBattleStart>({spot->NO});
        ASSERT_EQ(battle.ERR, 0);
        EXPECT_TRUE(battle.API->ENM.Exists([](const auto& enemy) { return enemy->DF == kJelly; }))
            << "spot " << spot->NO;
    }
    for (int bt = 1; bt <= 12; ++bt) {
        const auto battle = delver.Send<APIExploreDungeonBattleStart>({bt});
        ASSERT_EQ(battle.ERR, 0);
        for (const auto& enemy : battle.API->ENM) EXPECT_NE(enemy->DF, kKing) << "battle " << bt;
    }
    ASSERT_EQ(delver.Send<APIExploreDungeonFloorLeave>({kMystical, 1}).ERR, 0);

    const Ref<FieldData> bottom = enterFloor(2, 1);
    ASSERT_TRUE(bottom);
    ASSERT_EQ(bottom->ENS.Count(), 1);
    const Ref<EnemySpot> king = bottom->ENS[0];
    EXPECT_EQ(king->DF, kKing);
    EXPECT_EQ(king->LV, 7) << "its place's level and one more for the floor below the first";
    // A reload after a quest's change brings the same floor again, and only the floor where the player stands.
    const auto reloaded = delver.Send<APIExploreDungeonFloorReload>({kMystical, 2});
    ASSERT_EQ(reloaded.ERR, 0);
    ASSERT_EQ(reloaded.API->DGN->ENS.Count(), 1);
    EXPECT_EQ(reloaded.API->DGN->ENS[0]->DF, kKing);
    EXPECT_EQ(delver.Send<APIExploreDungeonFloorReload>({kMystical, 1}).ERR, 1);
    for (int i = 0; i < 3; ++i) {
        const auto battle = delver.Send<APIExploreDungeonBattleStart>({king->NO});
        ASSERT_EQ(battle.ERR, 0);
        ASSERT_EQ(battle.API->ENM.Count(), 1);
        EXPECT_EQ(battle.API->ENM[0]->DF, kKing);
        EXPECT_EQ(battle.API->ENM[0]->LV, king->LV);
    }
    const auto finished = delver.Send<APIExploreDungeonBattleFinish>(
        {.BT = king->NO, .KD = {MakeRef(APIBattleFinish::Request::KillEnemy{1})}});
    ASSERT_EQ(finished.ERR, 0);
    EXPECT_EQ(finished.API->AET, king->LV * 10);
    EXPECT_TRUE(king->RP.empty());
    const auto after = delver.Send<APIExploreDungeonFloorReload>({kMystical, 2});
    ASSERT_EQ(after.ERR, 0);
    EXPECT_FALSE(after.API->DGN->ENS[0]->RP.empty()) << "a beaten king stays away until its time comes round";

    // On the forest's open ground, its other enemies only.
    Device walker = NewPlayer("3");
    EnterRoom(walker, "room-d", 3);
    for (int bt = 1; bt <= 12; ++bt) {
        const auto battle = walker.Send<APIExploreFieldBattleStart>({bt});
        ASSERT_EQ(battle.ERR, 0);
        for (const auto& enemy : battle.API->ENM) EXPECT_NE(enemy->DF, kKing) << "battle " << bt;
    }
}

// The title of battles counts every enemy beaten in a won battle and is earned at ten; an escape counts nothing.
TEST_F(BattleServer, TheTitleOfBattlesIsEarnedWithTheTenthEnemyBeaten) {
    constexpr int kBattleTitle = 1;
    ASSERT_TRUE(MasterData::LoadFromFolder());
    const auto title = [&] {
        const auto titles = owner.Send<APIComMissionTitle>().API;
        return titles.Find([](const auto& each) { return each->DF == kBattleTitle; });
    };
    ASSERT_TRUE(title());
    EXPECT_EQ(title()->CNT, 0);
    EXPECT_EQ(title()->NOW, 0);
    EXPECT_EQ(title()->BDR, 10);

    const Ref<BattleStart> escaped = owner.Send<APIExploreFieldBattleStart>({50}).API;
    ASSERT_TRUE(escaped);
    ASSERT_EQ(owner.Send<APIExploreFieldBattleEscape>({.BT = 50}).ERR, 0);
    EXPECT_EQ(title()->CNT, 0);

    int beaten = 0;
    for (int bt = 100; beaten < 10; ++bt) {
        const Ref<BattleStart> battle = owner.Send<APIExploreFieldBattleStart>({bt}).API;
        ASSERT_TRUE(battle);
        ASSERT_EQ(Finish(owner, bt, KillAll(*battle)).ERR, 0);
        beaten += battle->ENM.Count();
        EXPECT_EQ(title()->CNT, beaten);
        EXPECT_EQ(title()->NOW, beaten >= 10 ? 1 : 0) << beaten << " beaten";
    }
}

// The lakeside's patrol asks for ten jellies there: each finish counts the jellies beaten, and once there are ten the
// quest waits for its report, which the finish's reply brings and a talk then clears. Battles elsewhere count nothing.
TEST_F(BattleServer, AFinishCountsTheJelliesThatAPatrolAsksFor) {
    constexpr int kPatrol = 400001002;
    constexpr int kJelly = 1;
    ASSERT_TRUE(MasterData::LoadFromFolder());
    ASSERT_EQ(owner.Send<APIHomeQuest2Fill>().ERR, 0);
    ASSERT_EQ(owner.Send<APIHomeQuest2Start>({kPatrol}).ERR, 0);
    const auto patrol = [&] {
        return owner.Send<APIHomeQuest2Summary>().API->LIST.Find(
            [](const auto& quest) { return quest->DF == kPatrol; });
    };
    EXPECT_EQ(owner.Send<APIExploreFieldNpcQuestTalk>({kPatrol}).ERR, 1);  // nothing beaten yet

    Device elsewhere = NewPlayer("2");
    int beaten = 0;
    for (int bt = 100; bt < 140 && beaten < 10; ++bt) {
        const Ref<BattleStart> battle = owner.Send<APIExploreFieldBattleStart>({bt}).API;
        ASSERT_TRUE(battle);
        for (const auto& enemy : battle->ENM) beaten += enemy->DF == kJelly ? 1 : 0;
        const BattleFinishResponse reply = Finish(owner, bt, KillAll(*battle));
        ASSERT_EQ(reply.ERR, 0);
        const Ref<QuestDetail> now = patrol();
        ASSERT_TRUE(now);
        EXPECT_EQ(now->ENM[0]->NOW, std::min(beaten, 10)) << "battle " << bt;
        const bool met = beaten >= 10;
        EXPECT_EQ(now->STP == static_cast<int>(EQuestSTP::OnAcheive), met);
        EXPECT_EQ(now->STT, static_cast<int>(EQuestSTT::Ordering));
        // Only the finish that meets the count brings the quest with it.
        EXPECT_EQ(reply.QST && reply.QST->LIST.Exists([](const auto& quest) { return quest->DF == kPatrol; }), met);
    }
    ASSERT_GE(beaten, 10);
    const auto talked = owner.Send<APIExploreFieldNpcQuestTalk>({kPatrol});
    ASSERT_EQ(talked.ERR, 0);
    EXPECT_EQ(talked.API->QST->STT, static_cast<int>(EQuestSTT::Acheive));
}

// The academy's cellar has jellies too, but the patrol asks for those of the lakeside.
TEST_F(BattleServer, JelliesBeatenInAnotherAreaDoNotCountForThePatrol) {
    constexpr int kPatrol = 400001002;
    constexpr int kCellar = 20001;
    ASSERT_TRUE(MasterData::LoadFromFolder());
    Device delver = NewPlayer("2");
    ASSERT_EQ(delver.Send<APIHomeQuest2Fill>().ERR, 0);
    ASSERT_EQ(delver.Send<APIHomeQuest2Start>({kPatrol}).ERR, 0);
    EnterRoom(delver, "room-c", 2);
    ASSERT_EQ(delver.Send<APIExploreDungeonCreate>({.DF = kCellar}).ERR, 0);
    ASSERT_EQ(delver.Send<APIExploreDungeonFloorEnter>({kCellar, 1}).ERR, 0);
    int jellies = 0;
    for (int bt = 1; bt <= 4; ++bt) {
        const auto battle = delver.Send<APIExploreDungeonBattleStart>({bt});
        ASSERT_EQ(battle.ERR, 0);
        for (const auto& enemy : battle.API->ENM) jellies += enemy->DF == 1 ? 1 : 0;
        ASSERT_EQ(delver.Send<APIExploreDungeonBattleFinish>({.BT = bt, .KD = KillAll(*battle.API)}).ERR, 0);
    }
    ASSERT_GT(jellies, 0);
    const auto quests = delver.Send<APIHomeQuest2Summary>().API->LIST;
    const auto patrol = quests.Find([](const auto& quest) { return quest->DF == kPatrol; });
    ASSERT_TRUE(patrol);
    EXPECT_EQ(patrol->ENM[0]->NOW, 0);
}

}  // namespace
