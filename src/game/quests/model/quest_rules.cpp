// What a quest's state record says about the quest: ordered or not, how far along, when it may be retried, and the
// order in which quests are listed and presented.
#include "game/assets/master/master_quest.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/util.h"
#include "game/items/item_kinds.h"
#include "game/net/schema/quest.h"

namespace {

// A retried quest unlocks this long after its last clear.
const TimeSpan kRetryWait = TimeSpan::FromHours(24);

// Null covers both an absent master table and a quest without a row; each caller picks its own
// fallback.
Ref<MasterQuestInfo> MasterOf(int df) {
    return MasterData::Quest ? MasterData::Quest->Find(df) : nullptr;
}

bool IsRetryCategory(int categ) {
    return categ == static_cast<int>(EQuestCategory::Sub_Extra) ||
           categ == static_cast<int>(EQuestCategory::Event_Extra);
}

// Null entries are skipped, and a list without conditions gives 0.
template <class Sum>
int SumOver(const QuestBase::Conditions& list, Sum sum) {
    int total = 0;
    for (const Ref<QuestConditions>& condition : list)
        if (condition) total += sum(*condition);
    return total;
}

// Smaller numbers are listed first; a group without a case, None included, goes last at 999.
int Priority(EQuestGroup group) {
    switch (group) {
        case EQuestGroup::Event: return 0;
        case EQuestGroup::Main: return 1;
        case EQuestGroup::Side: return 2;
        case EQuestGroup::Chara: return 3;
        case EQuestGroup::Ticket: return 4;
        case EQuestGroup::Normal: return 5;
        default: return 999;
    }
}

}  // namespace

bool QuestBase::IsRetryOK() const {
    return IsRetryCategory(CATEG);
}

bool QuestBase::IsNormal() const {
    return CATEG == static_cast<int>(EQuestCategory::Sub_Normal) ||
           CATEG == static_cast<int>(EQuestCategory::Sub_Extra);
}

int QuestBase::GetQuestType() const {
    const Ref<MasterQuestInfo> master = MasterOf(DF);
    return master ? static_cast<int>(master->TYPE) : 0;
}

int QuestBase::GetQuestCategory() const {
    const Ref<MasterQuestInfo> master = MasterOf(DF);
    return master ? static_cast<int>(master->CATEG) : 0;
}

// The master row's type picks the list that progress is counted on; without a row the result is
// null. A type without a case, such as Item, goes to the search below.
QuestBase::Conditions QuestBase::RequestList() const {
    const Ref<MasterQuestInfo> master = MasterOf(DF);
    if (!master) return nullptr;
    switch (master->TYPE) {
        case EQuestType::Subjugation: return ENM;
        case EQuestType::Battle: return BTL;
        case EQuestType::Alter: return MIX;
        case EQuestType::Delivery: return DLV;
        case EQuestType::Area: return REG;
        case EQuestType::Dungeon: return DUN;
        default: break;
    }
    // The array's order decides when several lists are set: with both REG and GET present, REG is
    // returned. TALK is the last resort, null or not.
    for (const Conditions* list :
         {&MIX, &REG, &BTL, &DLV, &DUN, &ENM, &GET, &SKL, &ACTSKL, &PIC, &ARA, &VIL, &ARR, &SPE})
        if (!list->IsNull()) return *list;
    return TALK;
}

// With isMaxBorder each condition is capped at its own border before adding: counts 9 and 1
// against borders of 5 and 5 give 10 uncapped but 6 capped.
int QuestBase::GetNowCount(bool isMaxBorder) const {
    return SumOver(RequestList(),
                   [&](const QuestConditions& c) { return isMaxBorder ? std::min(c.NOW, c.BDR) : c.NOW; });
}

int QuestBase::GetBorder() const {
    return SumOver(RequestList(), [](const QuestConditions& c) { return c.BDR; });
}

// Relies on the numeric order of EQuestSTT: states past Ordering are complete without counting,
// earlier ones are not. The capped sum keeps a surplus in one condition from covering a shortfall
// in another.
bool QuestBase::IsComplete() const {
    if (STT > static_cast<int>(EQuestSTT::Ordering)) return true;
    if (STT == static_cast<int>(EQuestSTT::Ordering)) return GetNowCount(true) >= GetBorder();
    return false;
}

// Set on first need and then kept; a default DateTime means not yet set. If LC does not parse, the
// next call tries again.
void QuestDetail::SetUnlockTime() {
    if (UnlockTime != DateTime{}) return;
    if (const std::optional<DateTime> cleared = DateTime::Parse(LC)) UnlockTime = *cleared + kRetryWait;
}

// Only the retry categories wait, going by the master row and not by the record's CATEG.
// SetUnlockTime must run before the comparison, since UnlockTime is filled on demand.
bool QuestDetail::IsUnlock() {
    const Ref<MasterQuestInfo> master = MasterOf(DF);
    if (!master || !IsRetryCategory(static_cast<int>(master->CATEG))) return true;
    SetUnlockTime();
    return GameStateManager::Instance()->IsOverServerTime(UnlockTime);
}

// A quest cleared at 10:00 and looked at by 16:00 the same day has 18 hours left.
std::string QuestDetail::GetRestTimeText() {
    const Ref<MasterQuestInfo> master = MasterOf(DF);
    if (!master || !IsRetryCategory(static_cast<int>(master->CATEG))) return "";
    SetUnlockTime();
    return Util::GetTimeSpanString(UnlockTime - GameStateManager::Instance()->sServerTime());
}

Ref<QuestComplete> QuestDetail::MakeReward() const {
    const auto reward = MakeRef<QuestComplete>();
    reward->QST = MakeRef<QuestInfo>();
    reward->QST->DF = DF;
    reward->QST->NAME = NAME;
    return reward;
}

int QuestDetail::GetDispPrio() const {
    const Ref<MasterQuestInfo> master = MasterOf(DF);
    return Priority(master ? master->GROUP : EQuestGroup::None);
}

// Takes over STT and STP alone; the other fields keep their values.
void QuestDetail::Update(const QuestDetail& src) {
    STT = src.STT;
    STP = src.STP;
}

// Negative puts a first, and group outweighs DF: a main quest with DF 900 precedes a side quest
// with DF 300, as 1 - 2 is -1.
int QuestDetail::Compare(const QuestDetail& a, const QuestDetail& b) {
    const int prio = a.GetDispPrio() - b.GetDispPrio();
    return prio != 0 ? prio : a.DF - b.DF;
}

int QuestDetail::CompareAchieve(const QuestDetail& a, const QuestDetail& b) {
    return a.STT != b.STT ? a.STT - b.STT : Compare(a, b);
}

namespace {

// Appends rather than replaces, so a filter with several flags collects the keys of each, and one
// with none of them leaves the list empty.
template <class Flag>
void AddWhen(List<int>& keys, Flag value, Flag flag, std::initializer_list<int> added) {
    if (!Util::HasFlag(value, flag)) return;
    for (const int key : added) keys.Add(key);
}

constexpr int Key(auto value) {
    return static_cast<int>(value);
}

}  // namespace

List<int> EQuestTypeKindExtension::CreateQuestTypeKeyList(EQuestTypeFilterKind type) {
    using enum EQuestTypeFilterKind;
    List<int> keys = List<int>::Empty();
    AddWhen(keys, type, eDELIVERY, {Key(EQuestType::Delivery)});
    AddWhen(keys, type, eGET, {Key(EQuestType::Item)});
    AddWhen(keys, type, eSUBJUGATION, {Key(EQuestType::Subjugation)});
    return keys;
}

List<int> EQuestConditionKindExtension::CreateQuestCategoryKey(EQuestConditionKind condition) {
    using enum EQuestConditionKind;
    List<int> keys = List<int>::Empty();
    AddWhen(keys, condition, eANYTIME, {Key(EQuestCategory::Sub_Normal)});
    AddWhen(keys, condition, eDAILY, {Key(EQuestCategory::Sub_Extra)});
    return keys;
}

// ECategory and ERewardTypeKind share names such as eWEAPON, so with ECategory opened by the
// using, the reward flags must stay qualified.
List<int> ERewardTypeKindExtension::CreateItemCategoryKey(ERewardTypeKind reward) {
    using enum ECategory;
    List<int> keys = List<int>::Empty();
    AddWhen(keys, reward, ERewardTypeKind::eMATERIAL,
            {Key(eMATERIAL), Key(eGROW_WEAPON), Key(eGROW_ARMOR), Key(eGROW_ACCESSORY), Key(eGROW_STONE),
             Key(eGROW_OTHER)});
    AddWhen(keys, reward, ERewardTypeKind::eWEAPON,
            {Key(eWEAPON), Key(eSHIELD), Key(eHELM), Key(eARMOR), Key(eACCESSORY)});
    AddWhen(keys, reward, ERewardTypeKind::eFOOD, {Key(eFOOD)});
    AddWhen(keys, reward, ERewardTypeKind::eITEM,
            {Key(eBOMB), Key(eRECOVERY), Key(eSUPPORT), Key(eTOOL), Key(eGROW_CHARA)});
    return keys;
}
