// Account: all that the sandbox keeps of one player, in the records that its replies are made of.
#pragma once

#include "game/messages/battle/battle_start.h"
#include "game/messages/battle/hunt.h"
#include "game/messages/home/gacha_lot.h"
#include "game/messages/id_record.h"
#include "game/messages/party/party_equipment.h"
#include "game/net/schema/response.h"

struct MasterChara;

namespace sandbox {

// An item in one of a character's sub-equipment slots.
struct SubEquipSlot {
    int DF = 0;  // the character
    int64_t ID = 0;
    int NO = 0;
    FIELDS(DF, ID, NO)
};

// One purchase in the item shop, for its limits.
struct ShopPurchase {
    int SELLID = 0;
    Text DATE;  // yyyy-MM-dd, on the sandbox's clock
    FIELDS(SELLID, DATE)
};

// One other player, as this account sees them. Both sides of a relation between accounts keep a copy.
struct Relation {
    int64_t UID = 0;
    int FRD = 0;  // an EFriendState from 0 to 3
    int IGN = 0;  // 1: blocked by this account
    FIELDS(UID, FRD, IGN)
};

// Stored by field name, so fields may be added anywhere; an older account reads them as zero or null.
// Where the player is in the field: the server's room, and the dungeon floor if any.
// The enemy places of a dungeon floor that this player's room built, as the floor reported them.
struct FloorPlaces {
    int DGN = 0;
    int FLR = 0;
    List<int> ENS;  // a place's position number once for each enemy row that stands there
    FIELDS(DGN, FLR, ENS)
};

struct FieldVisit {
    int64_t RID = 0;  // 0 outside any room
    Text PHO;         // the room's name on the room service
    int AREA = 0;
    int DGN = 0;  // the dungeon, 0 outside
    int FLR = 0;
    List<Ref<FloorPlaces>> FLOORS;
    FIELDS(RID, PHO, AREA, DGN, FLR, FLOORS)
};

// A gathering point that the player has picked, and when it is there again.
struct TakenSpot {
    int AREA = 0;
    int NO = 0;
    Text PK;
    // A dungeon's floor, whose spots are numbered apart from those of the open field; 0 for the open field.
    int DGN = 0;
    int FLR = 0;
    FIELDS(AREA, NO, PK, DGN, FLR)
};

// The deepest floor reached in a dungeon.
struct DungeonReach {
    int DF = 0;
    int FLR = 0;
    FIELDS(DF, FLR)
};

// A dungeon's way point that the player has opened, on a floor of its own.
struct OpenWayPoint {
    int DF = 0;
    int FLR = 0;
    FIELDS(DF, FLR)
};

// The battle that a player has open: the enemies the server chose, and who opened it. A player who joins another's
// battle keeps a copy that names the owner.
struct OpenBattle {
    int BT = 0;       // the spot number of the field enemy
    int DGN = 0;      // the dungeon it is fought in, 0 on the field
    int64_t OWN = 0;  // the user who opened it
    List<Ref<BattleEnemyInfo>> ENM;
    int REV = 0;  // continues paid
    // An advent battle's event and the season of its ranking that it was started in; 0 for any other battle.
    int EVENT = 0;
    int CYC = 0;
    FIELDS(BT, DGN, OWN, ENM, REV, EVENT, CYC)
};

// The best score of one season of an event's advent ranking.
struct AdventScore {
    int EVENT = 0;
    int CYC = 0;
    int64_t HI = 0;
    Text AT;            // when it was reached, which orders equal scores
    List<int> PT;       // the characters who fought for it, in formation order
    bool PAID = false;  // the season's rewards have been sent
    FIELDS(EVENT, CYC, HI, AT, PT, PAID)
};

// An item that the player has put into a slot of a co-op synthesis, until its host makes it.
struct FreeAlterPledge {
    int64_t HOST = 0;  // the user who hosts the synthesis
    int SLOT = 0;
    int64_t ID = 0;
    FIELDS(HOST, SLOT, ID)
};

struct Account {
    static constexpr bool kKeyedByName = true;
    static constexpr int kAvatar = 1;

    UserInfo user;
    Text deviceId;
    Text takeoverCodeHash;  // empty while no code is valid
    PartyInfo party;
    InventoryList inventory;
    int rucksackExpansions = 0;
    int containerExpansions = 0;
    List<Ref<WealthInfo>> wealth;
    AlchemyUserInfo alchemy;
    List<Ref<PresentInfo>> presents;
    List<int> finishedTutorials;
    List<Ref<QuestDetail>> quests;
    int questClears = 0;  // every clear, a retried quest's each time
    Text missionDay;      // the day that dailyMissions count for
    DailyMissionInfo dailyMissions;
    List<Ref<UnlockAreaInfo>> areas;
    List<Ref<UnlockGate>> gates;
    int ageClass = 0;
    bool asksAgeAgain = false;
    Text paidMonth;  // the month that paidYen counts
    int paidYen = 0;
    int64_t lastId = 0;         // of items and presents
    List<int> madeRecipes;      // a recipe is new until it has been made once
    int64_t alchemyPoints = 0;  // for the ranking
    List<Ref<SubEquipSlot>> subEquip;
    EquipFavoList favourites;  // of every character: each set names its own
    List<Ref<ShopPurchase>> shopPurchases;
    List<Text> boughtProducts;  // the store's ids of the gem packs, once for each purchase
    List<Ref<ShopPurchase>> gachaPurchases;
    Ref<ShopGachaLot> pendingDraw;  // a draw whose receipt has not been settled
    Text comment;
    List<Ref<Relation>> relations;
    bool greeted = false;  // a resident has asked to be friends
    Text lastSeen;         // of the last action
    int loginDays = 0;     // days in a row with a login bonus, today's included
    Text loginDate;        // yyyy-MM-dd of the last login bonus, on the sandbox's clock
    // The expedition formations by FID: the target and party last chosen, and CMPDT, the return, while under way.
    List<Ref<HuntInfo>> hunts;
    Ref<FieldVisit> field;
    List<Ref<DungeonReach>> dungeonReach;
    List<Ref<OpenWayPoint>> wayPoints;
    List<Ref<TakenSpot>> takenSpots;
    // Field enemies that the player has beaten, and when each comes back.
    List<Ref<TakenSpot>> beatenEnemies;
    Ref<OpenBattle> battle;
    Ref<DegreeInfo> title;  // worn on the profile; null for none
    Text fairyEnd;          // when the fairy powder wears off; empty for none
    List<Ref<FreeAlterPledge>> freeAlterPledges;
    List<Ref<AdventScore>> adventScores;
    // Who last fought in one battle or made one co-op synthesis with this player, the latest first.
    List<int64_t> playedWith;
    int defeats = 0;    // enemies beaten in the battles that the player won, for the title of battles
    int syntheses = 0;  // for the title of alchemy
    // The academy's ranking points, which cleared quests pay, as their boards show.
    int64_t academyPoints = 0;
    FIELDS(user, deviceId, takeoverCodeHash, party, inventory, rucksackExpansions, containerExpansions, wealth, alchemy,
           presents, finishedTutorials, quests, questClears, missionDay, dailyMissions, areas, gates, ageClass,
           asksAgeAgain, paidMonth, paidYen, lastId, madeRecipes, alchemyPoints, subEquip, favourites, shopPurchases,
           boughtProducts, comment, relations, greeted, lastSeen, loginDays, loginDate, gachaPurchases, pendingDraw,
           hunts, field, dungeonReach, takenSpots, battle, title, beatenEnemies, fairyEnd, freeAlterPledges,
           adventScores, playedWith, defeats, syntheses, wayPoints, academyPoints)

    static constexpr int kSubEquipSlots = 3;

    int64_t NextId() { return ++lastId; }
    Ref<PartyMember> Avatar() const { return party.GetMember(kAvatar); }
    // Null for a character the player does not have.
    Ref<CharaDetail> DetailOf(int df) const;
    // Refuses an id that no tutorial has.
    void FinishTutorial(int df);

    int WealthOf(int kind) const;
    void Earn(int kind, int free, int paid = 0);
    // The free part goes first. False, and nothing changes, when there is not enough.
    [[nodiscard]] bool Pay(int kind, int amount);
    // The same from the paid part alone.
    [[nodiscard]] bool PayPaid(int kind, int amount);

    // A new item that is in no storage yet. Throws for an id that the item table lacks.
    Ref<InventoryInfo> MakeItem(int df, int quality, int trait = 0);
    // Moves or inserts an item, without regard to capacity.
    void Put(const Ref<InventoryInfo>& item, EStorageKind storage);
    // Into the rucksack while there is room, then into the container, and into `added` for the reply.
    void Obtain(const Ref<InventoryInfo>& item, InventoryList& added);
    // How many more items the container or the rucksack takes; negative when it is over capacity.
    int RoomIn(EStorageKind storage) const;

    // The blocks of a reply. They share the account's records.
    Ref<InventoryList> InventoryBlock() const { return MakeRef(inventory); }
    Ref<WealthList> WealthBlock() const { return MakeRef(WealthList{.LIST = wealth}); }
    Ref<PresentList> PresentBlock() const;
    // The alchemy state, with every recipe the player knows listed as unlocked: those of the alchemy level reached
    // and those unlocked otherwise. The client reads that list alone to tell a known recipe from a locked one.
    Ref<AlchemyUserInfo> AlchemyBlock() const;
};

// The items that a request names, each once and all of them out of `stock`; refuses any other.
InventoryList::Items Pick(const List<Ref<IdRecord>>& ids, InventoryList::Items stock);

// The title steps that the player has earned, each title's in step order.
List<Ref<DegreeInfo>> HeldTitles(const Account& account);

// The experience at which a level starts, for characters and for alchemy.
int ExperienceAt(int level);

// A new present in the box, for 90 days, still empty.
PresentInfo& SendPresent(Account& account, Text title, Text message);

// The day's missions, begun afresh on a new day (quest_actions.cpp).
DailyMissionInfo& DailyMissionsOf(Account& account);

// How far through the tutorials a new player starts: at the beginning, past the field's first hour (the tutorials up
// to the end of the field's), before the later unlocks (every tutorial done but those that a player meets once the
// story, the alchemy and the quests have taken it further, with the alchemy at the level that opens the forge), or
// with every tutorial done, as tests of other features want it.
enum class TutorialStart { None, Field, Later, All };
void SetTutorialStart(TutorialStart start);
// How far through the main story a new player starts: every main quest of the chapters up to this one cleared.
void SetStoryStart(int chapter);
// Clears those quests of a new account (quest_actions.cpp).
void ClearStoryUpTo(Account& account, int chapter);
// Counts the defeated enemies for the ordered quests that ask for them; a quest whose every target is met then waits
// for its report, a quest talk. The quests whose counts changed (quest_actions.cpp).
List<Ref<QuestDetail>> CountDefeats(Account& account, const List<Ref<BattleEnemyInfo>>& defeated, int area);

// The lowest level at which enemies of the field and of dungeons are drawn, so that tests can have battles that last
// long enough for other players to join them; 0 keeps the areas' own levels.
void SetLowestEnemyLevel(int level);

// What a new player starts with, drawn from the master tables. The avatar has no look yet.
Account NewAccount(UserInfo user, Text deviceId);
// A character joins the party dressed as a new account's members are, in the formation while it has room.
void Recruit(Account& account, const MasterChara& row);

// A list for a reply, where null would mean "unchanged".
template <class T>
List<T> NeverNull(const List<T>& list) {
    return list.IsNull() ? List<T>::Empty() : list;
}

}  // namespace sandbox
