// A new account is drawn from whatever the master tables hold, so that it follows the content without a list of ids.
#include <algorithm>
#include <map>

#include "engine/base/date_time.h"
#include "game/alchemy/alter_keyword_define.h"
#include "game/assets/master/master_chara.h"
#include "game/assets/master/master_item.h"
#include "game/assets/master/master_skill.h"
#include "game/assets/master/master_wealth.h"
#include "game/assets/master/master_world.h"
#include "game/core/util/game_define.h"
#include "game/expeditions/treasure_panels.h"
#include "game/home/academy_define.h"
#include "game/net/api/network_define.h"
#include "game/tutorial/tutorial_define.h"
#include "sandbox/server/account.h"

namespace sandbox {
namespace {

// Characters 1 and 2 are the avatar's two looks.
constexpr int kLastAvatarLook = 2;
constexpr int kContainerSize = 300;
constexpr int kRucksackSize = 100;
constexpr int kMembers = 5;
constexpr int kAvatarBadges = 3000;
constexpr int kExpeditionTickets = 20;
constexpr int kLevel = 10;
constexpr int kLevelCap = 30;
constexpr int kManualItemSlots = 3;
constexpr int kWornQuality = 45;
constexpr int kPresentDays = 90;

// Of each category of items: how many kinds are stocked, and of how many the rucksack holds some as well.
constexpr int kKindsStocked = 8;
// Has an effect only up to kKindsStocked, because StockItems skips a row past that limit before it
// looks at this one.
constexpr int kKindsCarried = 3;

// They reach every quality grade.
const List<int> kQualities{52, 18, 74, 35, 86, 63, 94, 41, 100, 27, 68};
// The automatic slots in party_actions.cpp find their items among those offered from these
// categories, so a category dropped here would leave its slot with nothing to choose.
const List<ECategory> kBattleItems{ECategory::eRECOVERY, ECategory::eBOMB, ECategory::eSUPPORT};

bool IsEquipment(ECategory category) {
    return category >= ECategory::eWEAPON && category <= ECategory::eACCESSORY;
}

Ref<PartyMember> MakeMember(const MasterChara& row) {
    const auto member = MakeRef(PartyMember{
        .DF = row.DF,
        .GEN = static_cast<int>(row.GEN),
        .NA = row.NAME,
        .ICON = row.ICON,
        .DESC = row.DESC,
        .CTG = row.CATEG,
        .LV = kLevel,
        .EXP = ExperienceAt(kLevel),
        .EQU = MakeRef<EquipData>(),
        .LVCAP = kLevelCap,
        .CD_EQU = MakeRef<EquipData>(),
        .ROLE = MakeRef<MemberRole>(),
    });
    // Each row holds the totals at which a level and the next one begin: level 10 runs from 4500
    // to 5500. The row of the cap still needs the start of level 31, 46500.
    for (int level = 1; level <= kLevelCap; ++level)
        member->EXP_LV.Add(MakeRef(EXPTable{level, ExperienceAt(level), ExperienceAt(level + 1)}));
    return member;
}

bool CanWear(const MasterChara& chara, const MasterItem& item) {
    const auto allows = [&](const auto& weapon) {
        return weapon->GEN == ESubCategory::eNONE || weapon->GEN == item.GEN;
    };
    // An empty WEAPON list sets no restriction, and a single entry of eNONE allows every kind.
    // Without the test for an empty list, a character with no entries could hold no weapon.
    if (item.CATEG == ECategory::eWEAPON && !chara.WEAPON.empty() && !chara.WEAPON.Exists(allows)) return false;
    if (item.EQU_BRD > kLevel) return false;
    // The avatar's gender is still open.
    if (chara.DF == Account::kAvatar)
        return item.IsEnableOK(eRaceKind::Human_Male) && item.IsEnableOK(eRaceKind::Human_Female);
    return item.IsEnableOK(chara.GEN);
}

// A character's model wears its armour, so a member starts in the armour of its own look where there is one: the
// clothes of its pictures.
Ref<MasterItem> ClothesOf(const MasterChara& chara, ECategory category) {
    const auto wearable = [&](const Ref<MasterItem>& item) { return item->CATEG == category && CanWear(chara, *item); };
    if (category == ECategory::eARMOR && chara.MDL)
        if (Ref<MasterItem> own = MasterData::Item->List().Find(
                [&](const auto& item) { return wearable(item) && item->MDL == chara.MDL->bodyId; }))
            return own;
    // The first wearable row in table order serves for weapons, and for armour when no piece
    // matches the model's body. The result is null when nothing fits, and Dress then leaves the
    // part empty.
    return MasterData::Item->List().Find(wearable);
}

void Dress(Account& account, PartyMember& member, const MasterChara& chara, ECategory category, EEquipPart part) {
    const Ref<MasterItem> row = ClothesOf(chara, category);
    if (!row) return;
    const Ref<InventoryInfo> item = account.MakeItem(row->DF, kWornQuality);
    // The link runs both ways: the item names its wearer in EC, and the member's EQU holds the
    // item's id. A change to one needs the other.
    item->EC = member.DF;
    account.Put(item, EStorageKind::eEQUIP);
    member.EQU->Set(part, item->ID);
}

void Join(Account& account, const MasterChara& row) {
    const Ref<PartyMember> member = MakeMember(row);
    Dress(account, *member, row, ECategory::eWEAPON, EEquipPart::eWEAPON);
    Dress(account, *member, row, ECategory::eARMOR, EEquipPart::eARMOR);
    PartyInfo& party = account.party;
    party.MMB.Add(member);
    // A full formation does not turn the member away: it is already in MMB and merely keeps the
    // role that MakeMember gave it.
    if (party.FRM.Count() == GameDefine::iPARTY_MAX) return;
    // The count is read before the entry is added, so the first member of a new account gets slot
    // 1 and the second slot 2.
    party.FRM.Add(MakeRef(FormationInfo{.NO = party.FRM.Count() + 1, .DF = row.DF, .IA = 1}));
    member->ROLE->ROLETYPE = MemberRole::kInParty;
}

// The avatar joins first and so gets slot 1, which CheckedFormation in party_actions.cpp requires
// to be filled. It counts towards kMembers, so at most four others join, and the loop passes over
// both looks so that the avatar is not added twice.
void FormParty(Account& account) {
    Join(account, *MasterData::Chara->Load(Account::kAvatar));
    for (const Ref<MasterChara>& row : MasterData::Chara->List())
        if (row->DF > kLastAvatarLook && row->CATEG == static_cast<int>(ERollKind::ePLAYABLE) &&
            account.party.MMB.Count() < kMembers)
            Join(account, *row);

    // Gender 0 tells the title that the character is still to be made. The hair starts brown (colour 2), as the
    // editor's figures are drawn.
    constexpr int kBrownHair = 2;
    const Ref<PartyMember> avatar = account.Avatar();
    avatar->MK = MakeRef<AppearanceInfo>(0, 1, kBrownHair, 1, 1, 1);
    avatar->NA = avatar->MK->NAME = account.user.NA;
}

void StockItems(Account& account) {
    // Only traits have a category. Every other item gets one.
    const auto traits = MasterData::Skill->List().FindAll([](const auto& skill) { return skill->category > 0; });
    // Counts single items, not kinds, and runs on across categories and both storages, so that
    // qualities and traits keep taking turns.
    int made = 0;
    const auto stock = [&](const MasterItem& row, EStorageKind storage) {
        // Every second item gets a trait, taken in turn: the first four are quality 52 without, 18
        // with traits[0], 74 without and 35 with traits[1]. The test for an empty list also keeps
        // the remainder from dividing by zero.
        const int trait = made % 2 == 0 || traits.empty() ? 0 : traits[made / 2 % traits.Count()]->id;
        // The count may only go up after the trait is chosen, as both use it. With 11 qualities,
        // an odd number, 22 items bring each quality once with a trait and once without, if there
        // are traits.
        account.Put(account.MakeItem(row.DF, kQualities[made++ % kQualities.Count()], trait), storage);
    };
    std::map<ECategory, int> kindsSeen;
    for (const Ref<MasterItem>& row : MasterData::Item->List()) {
        // The place is taken before the filters, so a skipped row still uses it up: if two of a
        // category's first eight rows are refused by IsResult, six kinds are stocked.
        const int place = kindsSeen[row->CATEG]++;
        if (row->CATEG == ECategory::eNONE || place >= kKindsStocked || AlterKeywordDefine::IsResult(row->DF)) continue;
        stock(*row, EStorageKind::eCONTAINER);
        if (row->CATEG == ECategory::eMATERIAL) stock(*row, EStorageKind::eCONTAINER);
        if (place >= kKindsCarried || row->CATEG >= ECategory::eGROW_CHARA) continue;
        stock(*row, EStorageKind::eRUCK);
        // A carried kind thus puts one piece of equipment, or two of anything else, in the
        // rucksack, besides what the container got.
        if (!IsEquipment(row->CATEG)) stock(*row, EStorageKind::eRUCK);
    }
}

// Leaves three manual slots empty and lists in ENB what may be chosen. CategoryOf in
// party_actions.cpp reads ENB, so an item absent from it is refused.
void OfferBattleItems(Account& account) {
    const auto items = account.party.ITM = MakeRef<PartyItemInfo>();
    items->MANU = MakeRef(PartyItemManualInfo{kManualItemSlots, List<Ref<PartyItemData>>::Empty()});
    items->AUTO.Clear();
    items->ENB.Clear();
    for (const Ref<MasterItem>& row : MasterData::Item->List())
        if (kBattleItems.Contains(row->CATEG) && !AlterKeywordDefine::IsResult(row->DF))
            items->ENB.Add(MakeRef(PartyItemInfo::EnableItem{{row->DF}, static_cast<int>(row->CATEG)}));
}

// The kind's number is the key in the master table, the icon and the currency of the line. Nothing
// is earned here: Unwrap pays it out when the present is received.
void SendWealth(Account& account, EWealthKind kind, int amount, Text message) {
    const int df = static_cast<int>(kind);
    PresentInfo& present = SendPresent(account, MasterData::Wealth->Find(df)->NAME, message);
    present.ICON = df;
    present.WTH.Add(MakeRef(PresentWealthInfo{df, amount}));
}

void SendItems(Account& account, ECategory category, int count, int quality, Text message) {
    const Ref<MasterItem> row =
        MasterData::Item->List().Find([&](const auto& item) { return item->CATEG == category; });
    if (!row) return;
    SendPresent(account, row->NAME, message).ITEM.Add(MakeRef(PresentItemInfo{row->DF, count, quality}));
}

// Null is accepted, so that callers can hand over the result of a search as it is.
void OpenGate(Account& account, const Ref<GateInfo>& gate) {
    if (!gate) return;
    account.gates.Add(MakeRef(UnlockGate{gate->iUnlockGateId, gate->strName}));
    account.areas.Add(MakeRef(UnlockAreaInfo{gate->iArea}));
}

// The first gate of the table, and the academy's practice wood, where the first main quest is played.
void OpenFirstGates(Account& account) {
    const auto open = [](const Ref<GateInfo>& row) { return !row->bDummy && !row->bDebug; };
    const Ref<GateInfo> first = MasterData::GateInfo->List.Find(open);
    OpenGate(account, first);
    const Ref<GateInfo> wood = MasterData::GateInfo->List.Find(
        [&](const Ref<GateInfo>& row) { return open(row) && row->iArea == Academy::kTrainingArea; });
    // The first gate may itself be the wood, and this comparison keeps it from being added twice.
    // A null wood goes on to OpenGate, which ignores it.
    if (wood != first) OpenGate(account, wood);
}

// Both settings are shared by the whole process and read while an account is made, so they must be
// set before NewAccount.
TutorialStart s_tutorialStart = TutorialStart::None;
int s_storyStart = 0;

// The lessons of the chapter's lock, online play, the forge, the trait change and the container.
constexpr eTutorial kLaterUnlocks[] = {eTutorial::First_UnlockChapter,        eTutorial::First_Unlock_MultiPlay,
                                       eTutorial::First_Field_MultiPlay,      eTutorial::First_Unlock_CompositeForge,
                                       eTutorial::First_Unlock_ChangeSPSkill, eTutorial::First_ChangeSPSkill,
                                       eTutorial::First_Unlock_Container,     eTutorial::First_Container};
constexpr int kForgeLevel = 7;

void FinishTutorials(Account& account) {
    // None gives -1, so the loop does not run at all. Field goes up to and including
    // End_FieldTutorial, and any other start up to the value before EnumMax.
    const int last = s_tutorialStart == TutorialStart::Field  ? static_cast<int>(eTutorial::End_FieldTutorial)
                     : s_tutorialStart == TutorialStart::None ? -1
                                                              : static_cast<int>(eTutorial::EnumMax) - 1;
    for (int kind = 0; kind <= last; ++kind) {
        const auto tutorial = static_cast<eTutorial>(kind);
        if (s_tutorialStart == TutorialStart::Later &&
            std::ranges::find(kLaterUnlocks, tutorial) != std::end(kLaterUnlocks))
            continue;
        account.finishedTutorials.Add(Tutorial::Define::GetDF(tutorial));
    }
}

void ReachForgeLevel(Account& account) {
    account.alchemy.LV = kForgeLevel;
    account.alchemy.EXP = ExperienceAt(kForgeLevel);
    account.alchemy.EXB = ExperienceAt(kForgeLevel);
    account.alchemy.EXN = ExperienceAt(kForgeLevel + 1);
}

// A player at the very beginning starts as a beginner, so that training and cooking unlock when the avatar and the
// alchemy reach their levels, not in the academy's welcome. Accounts past the tutorials keep the seasoned start that
// the tests of other features want.
void StartAsBeginner(Account& account) {
    const Ref<PartyMember> avatar = account.Avatar();
    avatar->LV = 1;
    avatar->EXP = ExperienceAt(1);
    account.alchemy = {.LV = 1, .EXP = ExperienceAt(1), .EXN = ExperienceAt(2), .EXB = ExperienceAt(1)};
}

}  // namespace

void Recruit(Account& account, const MasterChara& row) {
    Join(account, row);
}

void SetTutorialStart(TutorialStart start) {
    s_tutorialStart = start;
}

void SetStoryStart(int chapter) {
    s_storyStart = chapter;
}

// The present is already in the box when the reference comes back, and callers add its contents
// afterwards. Use the reference at once: it is good only while something still holds the present,
// and DropExpired or a receipt takes it out of the box.
PresentInfo& SendPresent(Account& account, Text title, Text message) {
    const DateTime now = DateTime::Now();
    const auto present = MakeRef(PresentInfo{.ID = account.NextId(),
                                             .TTL = title,
                                             .MSG = message,
                                             .EPR = now.AddDays(kPresentDays).ToString(NetworkDefine::ssDATE_FORMAT),
                                             .SND = now.ToString(NetworkDefine::ssDATE_FORMAT)});
    present->ITEM.Clear();
    present->WTH.Clear();
    present->CHR.Clear();
    account.presents.Add(present);
    return *present;
}

// The total at which a level begins: 0 for level 1, 100 for 2, 300 for 3 and 4500 for 10. Going
// from level n to the next takes 100 times n.
int ExperienceAt(int level) {
    return 50 * level * (level - 1);
}

// The order matters: the inventory is set up before items are put in, the party is formed before
// its avatar is changed, and the adjustments for the tutorial start come after the general values
// that they overwrite.
Account NewAccount(UserInfo user, Text deviceId) {
    // Ids start above those of the tutorial's placeholder items.
    Account account{.user = std::move(user), .deviceId = std::move(deviceId), .lastId = 1000};
    // Level 5 runs from 1000 to 1500, and 1200 lies between them. These values last unless the
    // start is None or Later, which replace them below.
    account.alchemy = {.LV = 5, .EXP = 1200, .EXN = ExperienceAt(6), .EXB = ExperienceAt(5)};
    account.inventory.Init();
    account.inventory.INFO->CON->SZ = kContainerSize;
    account.inventory.INFO->RCK->SZ = kRucksackSize;
    FormParty(account);
    StockItems(account);
    OfferBattleItems(account);

    for (const auto& [kind, amount] : {std::pair{EWealthKind::eCALL, 1500},
                                       {EWealthKind::eETHER, 20000},
                                       {EWealthKind::eTICKET, 2},
                                       {EWealthKind::eSPOON, 5},
                                       {EWealthKind::eREVIVETICKET, 3}})
        account.Earn(static_cast<int>(kind), amount);
    account.Earn(TreasureTicket::ciTICKET_ID, kExpeditionTickets);
    // Enough of the avatar's badges for its first limit breaks.
    account.Earn(MasterData::Chara->Load(Account::kAvatar)->EXC, kAvatarBadges);
    SendWealth(account, EWealthKind::eCALL, 300, "入学おめでとうございます！");
    SendWealth(account, EWealthKind::eETHER, 5000, "アカデミーからの支度金です。");
    SendItems(account, ECategory::eRECOVERY, 3, 80, "冒険のお供にどうぞ。");
    SendItems(account, ECategory::eMATERIAL, 5, 90, "はじめての調合に使ってください。");

    OpenFirstGates(account);
    if (s_tutorialStart == TutorialStart::None) StartAsBeginner(account);
    if (s_tutorialStart == TutorialStart::Later) ReachForgeLevel(account);
    FinishTutorials(account);
    ClearStoryUpTo(account, s_storyStart);
    return account;
}

}  // namespace sandbox
