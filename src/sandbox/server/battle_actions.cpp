// Battles on the field and in dungeons. A start draws the enemies of the area at the level that the met enemy's spot
// shows, and keeps them as the player's open battle; another player in the same room joins it by the owner's user and
// keeps a copy. The battle ends once: a finish pays its experience, ether and drops and books the spot beaten until its
// enemy comes back, an escape or a defeat only books the items used. A continue is paid by the owner, and a refused
// payment books nothing.
#include <algorithm>

#include "engine/base/copy.h"
#include "engine/base/date_time.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "game/assets/master/master_chara.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_enemy.h"
#include "game/assets/master/master_skill.h"
#include "game/assets/master/master_world.h"
#include "game/net/api/battle_api.h"
#include "game/net/api/network_define.h"
#include "game/net/schema/progress.h"
#include "game/quests/quest_kinds.h"
#include "sandbox/server/action.h"
#include "sandbox/server/advent.h"
#include "sandbox/server/social.h"
#include "sandbox/server/spots.h"
#include "sandbox/server/store.h"

namespace sandbox {
namespace {

constexpr int kMostEnemies = 3;
constexpr int kRareChest = 3;
// Ether for each level of a defeated enemy.
constexpr int kEtherPerLevel = 10;
// Seconds until a beaten spot's enemy comes back.
constexpr int kRespawnSeconds = 60;
// What a continue costs in each currency that may pay for it.
constexpr int kReviveTickets = 1;
constexpr int kReviveGems = 10;

enum class Where { Field, Dungeon };

// The player's place, checked against the variant of the action that was sent.
FieldVisit& RequirePlace(Account& account, Where where) {
    if (!account.field || account.field->RID == 0) throw Refusal{"部屋に入っていません。"};
    FieldVisit& visit = *account.field;
    const bool inDungeon = visit.DGN != 0 && visit.FLR > 0;
    if (inDungeon != (where == Where::Dungeon)) throw Refusal{"ここでは戦闘できません。"};
    return visit;
}

// The area whose enemies and items the place has, and the level they start at.
Ref<AreaDetail> DetailOf(const FieldVisit& visit, int& level) {
    int area = visit.AREA;
    level = 0;
    if (visit.DGN != 0) {
        const Ref<DungeonInfo> dungeon = MasterData::DungeonInfo->Find(visit.DGN);
        if (!dungeon) throw Refusal{"そのダンジョンはありません。"};
        area = dungeon->iAreaId;
        level = visit.FLR - 1;  // deeper floors are harder
    }
    const Ref<AreaDetail> detail = MasterData::AreaDetail->Find(area);
    if (!detail || detail->iEnemyIDList.empty()) throw Refusal{"ここには敵がいません。"};
    level = std::max(level + std::max(detail->iLevel, 1), LowestEnemyLevel());
    return detail;
}

// A boss keeps to its own place and is never drawn among an area's enemies. The enemy that was met on the field or on
// a floor is among those it brings, also where the area's draw lacks its kind: a draw without it gives its last place
// to it, so that touching a jelly never gives a battle of rabbits alone.
List<Ref<BattleEnemyInfo>> DrawEnemies(const AreaDetail& detail, int level, int met) {
    auto enemies = List<Ref<BattleEnemyInfo>>::Empty();
    const List<int> kinds = detail.iEnemyIDList.FindAll([](int df) {
        const Ref<EnemyInfo> row = MasterData::Enemy->Find(df);
        return row && !row->IsBoss();  // a list that names an enemy the table lacks draws the others
    });
    if (kinds.empty()) throw Refusal{"ここには敵がいません。"};
    const int count = Random::Range(1, kMostEnemies + 1);
    for (int no = 1; no <= count; ++no) {
        const int df = kinds[Random::Range(0, kinds.Count())];
        const Ref<EnemyInfo> row = MasterData::Enemy->Find(df);
        const int roll = Random::Range(0, 10);
        enemies.Add(MakeRef(BattleEnemyInfo{.NO = no,
                                            .DF = df,
                                            .LV = level,
                                            .DR = roll == 0  ? kRareChest
                                                  : roll < 4 ? 1
                                                             : 0,
                                            .SPEC = row->GetParam(level)}));
    }
    if (enemies.empty()) throw Refusal{"ここには敵がいません。"};
    const Ref<EnemyInfo> metRow = met != 0 ? MasterData::Enemy->Find(met) : nullptr;
    if (metRow && !metRow->IsBoss() &&
        !enemies.Exists([met](const Ref<BattleEnemyInfo>& enemy) { return enemy->DF == met; })) {
        BattleEnemyInfo& last = *enemies[enemies.Count() - 1];
        last.DF = met;
        last.SPEC = metRow->GetParam(level);
    }
    return enemies;
}

// The battle party in formation order, each with its slot.
List<Ref<BattlePlayerInfo>> PartyOf(const Account& account) {
    auto members = List<Ref<BattlePlayerInfo>>::Empty();
    for (const Ref<FormationInfo>& slot : account.party.FRM) {
        if (!slot || slot->DF == 0) continue;
        const Ref<CharaDetail> detail = account.DetailOf(slot->DF);
        if (!detail) continue;
        const auto member = MakeRef<BattlePlayerInfo>();
        static_cast<CharaDetail&>(*member) = *detail;
        member->NO = slot->NO;
        member->IA = 1;
        members.Add(member);
    }
    return members;
}

List<Ref<ManualItemInfo>> HandItemsOf(const Account& account) {
    auto slots = List<Ref<ManualItemInfo>>::Empty();
    if (account.party.ITM && account.party.ITM->MANU)
        for (const Ref<PartyItemData>& slot : account.party.ITM->MANU->LIST)
            if (slot && slot->DF != 0) slots.Add(MakeRef(ManualItemInfo{.NO = slot->NO, .DF = slot->DF}));
    return slots;
}

List<Ref<AIItemInfo>> AutoItemsOf(const Account& account) {
    auto items = List<Ref<AIItemInfo>>::Empty();
    if (account.party.ITM)
        for (const Ref<PartyItemData>& slot : account.party.ITM->AUTO)
            if (slot && slot->DF != 0) items.Add(MakeRef(AIItemInfo{.DF = slot->DF}));
    return items;
}

// The boss that stands at the met place, or the enemy of a place that is met alone, with nobody beside it; null for
// a place of another enemy.
Ref<OpenBattle> OpenLoneBattle(const Account& account, const EnemyPlace& place, int level, int bt, int dungeon) {
    const Ref<EnemyInfo> row = MasterData::Enemy->Find(place.DF);
    if (!row || row->IsAdventBattle() || (!row->IsBoss() && place.ALONE != 1)) return nullptr;
    auto enemies = List<Ref<BattleEnemyInfo>>::Empty();
    enemies.Add(MakeRef(BattleEnemyInfo{.NO = 1, .DF = place.DF, .LV = level, .DR = 1, .SPEC = row->GetParam(level)}));
    return MakeRef(OpenBattle{.BT = bt, .DGN = dungeon, .OWN = account.user.ID, .ENM = enemies});
}

OpenBattle& RequireBattle(Account& account, int bt, Where where) {
    RequirePlace(account, where);
    if (!account.battle || account.battle->BT != bt) throw Refusal{"その戦闘は終わっています。"};
    return *account.battle;
}

// The items used in the battle leave the rucksack; one that the player does not carry refuses the whole report.
void UseItems(Account& account, const List<Ref<IdRecord>>& used) {
    account.inventory.Remove(Pick(used, account.inventory.RCK));
}

void Start(Call& call, const APIBattleStart::Request& request, BattleStartResponse& reply, Where where) {
    Account& account = *call.account;
    const FieldVisit& visit = RequirePlace(account, where);
    if (request.BT < 0) throw Refusal{"その敵はいません。"};
    int level = 0;
    const Ref<AreaDetail> detail = DetailOf(visit, level);
    // The battle is fought at the level that the met enemy's spot showed over its head.
    const EnemyPlace* met = EnemyPlaceOf(visit.AREA, visit.DGN, request.BT, visit.FLR);
    if (met) level = EnemyLevelOf(*met, visit.DGN != 0 ? visit.FLR : 1);
    // A new battle replaces one left open, whose rewards are then never paid. A boss is fought alone, as is the enemy
    // of a place that says so.
    account.battle = met ? OpenAdventBattle(call, *met, level, request.BT, visit.DGN) : nullptr;
    if (!account.battle && met) account.battle = OpenLoneBattle(account, *met, level, request.BT, visit.DGN);
    if (!account.battle)
        account.battle = MakeRef(OpenBattle{.BT = request.BT,
                                            .DGN = visit.DGN,
                                            .OWN = account.user.ID,
                                            .ENM = DrawEnemies(*detail, level, met ? met->DF : 0)});
    reply.INV = account.InventoryBlock();
    reply.API = MakeRef(BattleStart{.ENM = DeepCopy(account.battle->ENM),
                                    .PT = PartyOf(account),
                                    .PT_ITEM = HandItemsOf(account),
                                    .PT_AI = AutoItemsOf(account)});
}

void StartOnField(Call& call, const APIBattleStart::Request& request, BattleStartResponse& reply) {
    Start(call, request, reply, Where::Field);
}
void StartInDungeon(Call& call, const APIBattleStart::Request& request, BattleStartResponse& reply) {
    Start(call, request, reply, Where::Dungeon);
}

// Only a battle that its owner opened, in the room and on the floor where the joiner stands.
void Join(Call& call, const APIBattleJoin::Request& request, BattleJoinResponse& reply, Where where) {
    Account& account = *call.account;
    const FieldVisit& visit = RequirePlace(account, where);
    const Ref<Account> owner = request.USR != account.user.ID ? call.store.LoadAccount(request.USR) : nullptr;
    const bool open = owner && owner->battle && owner->battle->OWN == owner->user.ID && owner->field &&
                      owner->field->PHO == visit.PHO && owner->field->DGN == visit.DGN &&
                      owner->field->FLR == visit.FLR;
    if (!open) throw Refusal{"その戦闘には参加できません。"};
    account.battle = DeepCopy(owner->battle);
    account.battle->REV = 0;
    NotePlayedTogether(account, *owner);
    call.store.SaveAccount(*owner);
    reply.INV = account.InventoryBlock();
    reply.API = MakeRef(BattleJoin{.ENM = DeepCopy(owner->battle->ENM),
                                   .PT = PartyOf(account),
                                   .PT_HOST = PartyOf(*owner),
                                   .PT_ITEM = HandItemsOf(account),
                                   .PT_AI = AutoItemsOf(account)});
}

void JoinOnField(Call& call, const APIBattleJoin::Request& request, BattleJoinResponse& reply) {
    Join(call, request, reply, Where::Field);
}
void JoinInDungeon(Call& call, const APIBattleJoin::Request& request, BattleJoinResponse& reply) {
    Join(call, request, reply, Where::Dungeon);
}

Ref<BattleResultExp> LevelOf(const PartyMember& member) {
    return MakeRef(
        BattleResultExp{member.LV, member.LVCAP, member.EXP, ExperienceAt(member.LV + 1), ExperienceAt(member.LV)});
}

// A member who has learned a skill that raises battle experience gains that much more, as its rate says.
int ExperienceFor(const PartyMember& member, int experience) {
    const Ref<MasterChara> chara = MasterData::Chara ? MasterData::Chara->Load(member.DF) : nullptr;
    if (!chara) return experience;
    float rate = 0;
    for (const auto& learned : chara->SKILL) {
        const Ref<ActiveSkill> skill = learned && learned->LV <= member.LV ? FindSkill(learned->DF) : nullptr;
        if (skill && skill->effect == EBattleEffectKind::eBATTLE_EXP_UP && skill->category <= 0)
            rate += skill->effectValue;
    }
    return experience + Math::FloorToInt(static_cast<double>(experience) * rate);
}

// The defeated enemies, each once and each of this battle.
List<Ref<BattleEnemyInfo>> Defeated(const OpenBattle& battle,
                                    const List<Ref<APIBattleFinish::Request::KillEnemy>>& kd) {
    auto defeated = List<Ref<BattleEnemyInfo>>::Empty();
    for (const auto& kill : kd) {
        const Ref<BattleEnemyInfo> enemy =
            battle.ENM.Find([&](const Ref<BattleEnemyInfo>& held) { return kill && held->NO == kill->NO; });
        if (!enemy || defeated.Contains(enemy)) throw Refusal{"その敵はこの戦闘にいません。"};
        defeated.Add(enemy);
    }
    return defeated;
}

void Finish(Call& call, const APIBattleFinish::Request& request, BattleFinishResponse& reply, Where where) {
    Account& account = *call.account;
    OpenBattle& battle = RequireBattle(account, request.BT, where);
    const List<Ref<BattleEnemyInfo>> defeated = Defeated(battle, request.KD);
    UseItems(account, request.US);
    int level = 0;
    const Ref<AreaDetail> detail = DetailOf(*account.field, level);

    const auto result = MakeRef(BattleFinish{.DR = List<Ref<DropItemInfo>>::Empty(),
                                             .PT = List<Ref<BattleResultCharaInfo>>::Empty(),
                                             .ENS_UP = List<Ref<BattleFinish::EnemySpot>>::Empty()});
    if (battle.EVENT != 0) result->HISCR = BookAdventScore(call, battle, request.SCR);
    reply.INV_ADD = MakeRef<InventoryList>();
    for (const Ref<BattleEnemyInfo>& enemy : defeated) {
        result->EXP += enemy->SPEC ? std::max(enemy->SPEC->EXP, 0) : 0;
        result->AET += enemy->LV * kEtherPerLevel;
        if (enemy->DR == 0 || detail->iItemIDList.empty()) continue;
        // A chest that neither the rucksack nor the container has room for stays behind.
        if (account.RoomIn(EStorageKind::eRUCK) <= 0 && account.RoomIn(EStorageKind::eCONTAINER) <= 0) continue;
        const int df = detail->iItemIDList[Random::Range(0, detail->iItemIDList.Count())];
        const int quality = enemy->DR == kRareChest ? 50 : 20;
        const Ref<InventoryInfo> item = account.MakeItem(df, quality + Random::Range(0, 20));
        account.Obtain(item, *reply.INV_ADD);
        result->DR.Add(MakeRef(DropItemInfo{.NO = enemy->NO, .ID = item->ID}));
    }
    account.Earn(static_cast<int>(EWealthKind::eETHER), result->AET);
    account.defeats += defeated.Count();
    for (const Ref<PartyMember>& member : account.party.GetBattleMember()) {
        const Ref<BattleResultExp> before = LevelOf(*member);
        member->EXP += ExperienceFor(*member, result->EXP);
        while (member->LV < member->LVCAP && member->EXP >= ExperienceAt(member->LV + 1)) ++member->LV;
        const Ref<FormationInfo> slot =
            account.party.FRM.Find([&](const Ref<FormationInfo>& held) { return held && held->DF == member->DF; });
        result->PT.Add(MakeRef(BattleResultCharaInfo{.NO = slot ? slot->NO : 0, .BF = before, .AF = LevelOf(*member)}));
    }
    // The spot's enemy is beaten for each who won: the owner once it names every enemy, and a friend who joined, whose
    // report names only those that fell after it came in, as the battle has ended with them all fallen. A friend's
    // field holds an enemy of its own at a local spot, which would otherwise stand there again at once.
    const bool joined = battle.OWN != account.user.ID;
    if (joined || defeated.Count() == battle.ENM.Count()) {
        const Text back = DateTime::Now().AddSeconds(kRespawnSeconds).ToString(NetworkDefine::ssDATE_FORMAT);
        result->ENS_UP.Add(MakeRef(BattleFinish::EnemySpot{.NO = battle.BT, .RP = back, .KILL = 0}));
        const int area = account.field->AREA;
        const int floor = battle.DGN != 0 ? account.field->FLR : 0;
        account.beatenEnemies.RemoveAll([&](const Ref<TakenSpot>& entry) {
            return !entry ||
                   (entry->AREA == area && entry->NO == battle.BT && entry->DGN == battle.DGN && entry->FLR == floor);
        });
        account.beatenEnemies.Add(
            MakeRef(TakenSpot{.AREA = area, .NO = battle.BT, .PK = back, .DGN = battle.DGN, .FLR = floor}));
    }
    // Only a quest that now waits for its report goes with the reply: a record under way would be announced again as
    // started. The counts of the others show in the next summary.
    const List<Ref<QuestDetail>> reported =
        CountDefeats(account, defeated, account.field->AREA).FindAll([](const Ref<QuestDetail>& quest) {
            return quest->STP == static_cast<int>(EQuestSTP::OnAcheive);
        });
    if (!reported.empty()) reply.QST = MakeRef(QuestSummary{reported});
    account.battle = nullptr;
    reply.API = result;
    reply.INV = account.InventoryBlock();
    reply.PTY = MakeRef(account.party);
    reply.WTH = account.WealthBlock();
}

void FinishOnField(Call& call, const APIBattleFinish::Request& request, BattleFinishResponse& reply) {
    Finish(call, request, reply, Where::Field);
}
void FinishInDungeon(Call& call, const APIBattleFinish::Request& request, BattleFinishResponse& reply) {
    Finish(call, request, reply, Where::Dungeon);
}

// An escape or a defeat: the battle ends without rewards and the items used are gone. A player who gave up a join
// before it was made reports an escape with nothing used, which has nothing to book.
void Abandon(Call& call, const APIBattleAbandon::Request& request, ResponseDataCommon& reply, Where where) {
    Account& account = *call.account;
    RequirePlace(account, where);
    if (!account.battle || account.battle->BT != request.BT) {
        if (!request.US.empty()) throw Refusal{"その戦闘は終わっています。"};
        return;
    }
    UseItems(account, request.US);
    account.battle = nullptr;
    reply.INV = account.InventoryBlock();
}

void EscapeOnField(Call& call, const APIBattleEscape::Request& request, ResponseDataCommon& reply) {
    Abandon(call, request, reply, Where::Field);
}
void EscapeInDungeon(Call& call, const APIBattleEscape::Request& request, ResponseDataCommon& reply) {
    Abandon(call, request, reply, Where::Dungeon);
}

void AnnihilatedOnField(Call& call, const APIBattleAnnihilated::Request& request, ResponseDataCommon& reply) {
    if (!call.account->battle || call.account->battle->BT != request.BT) throw Refusal{"その戦闘は終わっています。"};
    Abandon(call, request, reply, Where::Field);
}
void AnnihilatedInDungeon(Call& call, const APIBattleAnnihilated::Request& request, ResponseDataCommon& reply) {
    if (!call.account->battle || call.account->battle->BT != request.BT) throw Refusal{"その戦闘は終わっています。"};
    Abandon(call, request, reply, Where::Dungeon);
}

// Only the owner continues a battle, and pays once for each continue.
void Revive(Call& call, const ResponseBase& request, ResponseDataCommon& reply, Where where) {
    Account& account = *call.account;
    RequirePlace(account, where);
    if (!account.battle || account.battle->OWN != account.user.ID) throw Refusal{"その戦闘は続けられません。"};
    int price = 0;
    if (request.DF == static_cast<int>(EWealthKind::eREVIVETICKET))
        price = kReviveTickets;
    else if (request.DF == static_cast<int>(EWealthKind::eCALL))
        price = kReviveGems;
    else
        throw Refusal{"その支払い方法では続けられません。"};
    if (!account.Pay(request.DF, price)) throw Refusal{"コンティニューに必要な通貨が足りません。"};
    ++account.battle->REV;
    reply.WTH = account.WealthBlock();
}

void ReviveOnField(Call& call, const ResponseBase& request, ResponseDataCommon& reply) {
    Revive(call, request, reply, Where::Field);
}
void ReviveInDungeon(Call& call, const ResponseBase& request, ResponseDataCommon& reply) {
    Revive(call, request, reply, Where::Dungeon);
}

const ActionTable kBattleActions{
    Serve<APIExploreFieldBattleStart>(StartOnField),
    Serve<APIExploreDungeonBattleStart>(StartInDungeon),
    Serve<APIExploreFieldBattleJoin>(JoinOnField),
    Serve<APIExploreDungeonBattleJoin>(JoinInDungeon),
    Serve<APIExploreFieldBattleFinish>(FinishOnField),
    Serve<APIExploreDungeonBattleFinish>(FinishInDungeon),
    Serve<APIExploreFieldBattleEscape>(EscapeOnField),
    Serve<APIExploreDungeonBattleEscape>(EscapeInDungeon),
    Serve<APIExploreFieldBattleAnnihilated>(AnnihilatedOnField),
    Serve<APIExploreDungeonBattleAnnihilated>(AnnihilatedInDungeon),
    Serve<APIExploreFieldBattleRevive>(ReviveOnField),
    Serve<APIExploreDungeonBattleRevive>(ReviveInDungeon),
};

}  // namespace

}  // namespace sandbox
