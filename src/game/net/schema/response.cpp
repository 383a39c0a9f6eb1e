// The operations of the common block and of the small records inside it.
#include "game/net/schema/response.h"

#include "engine/base/random.h"
#include "engine/base/type_info.h"

// These are the definitions behind the header's extern template declarations; a type declared
// there without its line here would leave decoders with an unresolved symbol.
template const TypeInfo& TypeOf<ResponseDataCommon>();
template const TypeInfo& TypeOf<PopupInfo>();
template const TypeInfo& TypeOf<ServerInfo>();
template const TypeInfo& TypeOf<Session>();
template const TypeInfo& TypeOf<UserInfo>();
template const TypeInfo& TypeOf<PartyInfo>();
template const TypeInfo& TypeOf<QuestSummary>();
template const TypeInfo& TypeOf<WealthList>();
template const TypeInfo& TypeOf<UnlockGateList>();
template const TypeInfo& TypeOf<PresentList>();
template const TypeInfo& TypeOf<AlchemyUserInfo>();
template const TypeInfo& TypeOf<TutorialStatusList>();
template const TypeInfo& TypeOf<UnlockAreaList>();
template const TypeInfo& TypeOf<InventoryList>();
template const TypeInfo& TypeOf<InventoryInfo>();
template const TypeInfo& TypeOf<DailyMissionInfo>();
template const TypeInfo& TypeOf<EquipData>();
template const TypeInfo& TypeOf<AppearanceInfo>();

// The sign alone decides the order: PRIO 1 against 3 gives -2, so lhs comes first. The subtraction
// runs in double because two distant ints could overflow.
int NoticeInfo::CompPRIO(const Ref<NoticeInfo>& lhs, const Ref<NoticeInfo>& rhs) {
    if (!lhs) return 1;
    if (!rhs) return -1;
    return Math::ToInt(static_cast<double>(lhs->PRIO) - rhs->PRIO);
}

// Tests by exclusion, so the TYPE 0 that RegistPopup sets counts as a dialog although no
// enumerator has that value.
bool PopupInfo::IsDialog() const {
    const auto kind = static_cast<EPopupKind>(TYPE);
    return kind != EPopupKind::eINFOMATION && kind != EPopupKind::eGUIDE;
}

RewardInfo::RewardInfo(int iWealth) : TYPE(2), DF(iWealth), CNT(Random::Range(1, 20)) {}

// Tuples compare from left to right: null entries last, then open before complete, then NO. Open
// mission 3 thus precedes completed mission 1.
void DailyMissionInfo::Sort() {
    const auto rank = [](const Ref<Info>& info) {
        return info ? std::tuple(false, info->IsComplete(), info->NO) : std::tuple(true, true, 0);
    };
    LST.Sort([&](const auto& a, const auto& b) { return rank(a) < rank(b); });
}

// The first entry with a matching DF decides. PRC 30 and GVN 120 give 150, and an entry without
// CHG gives 0.
int WealthList::GetCount(int kind) const {
    const Ref<WealthInfo> wealth = LIST.Find([&](const auto& entry) { return entry && entry->DF == kind; });
    return wealth && wealth->CHG ? wealth->CHG->PRC + wealth->CHG->GVN : 0;
}

bool UnlockAreaList::IsUnlock(int areaID) const {
    return LIST.Exists([&](const auto& area) { return area && area->IsUnlock(areaID); });
}

List<Ref<PopupInfo>> ResponseDataCommon::GetPopup() const {
    return POP.empty() ? nullptr : POP;
}

void ResponseDataCommon::RegistPopup(Text msg) {
    const auto button = MakeRef(PopupInfo::ButtonInfo{.ACT = "", .NA = "OK"});
    POP.Add(MakeRef(PopupInfo{.TYPE = 0, .CAP = "", .MSG = std::move(msg), .BTN = {button}}));
}

// The code -1 falls in the fatal range of ERR and replaces an earlier code, while popups already
// in POP stay.
void ResponseDataCommon::RegistErrorPopup(Text msg) {
    RegistError(-1);
    RegistPopup(std::move(msg));
}
