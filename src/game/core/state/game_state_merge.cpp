/*
 * Merges a server reply into the stored session. ModifyResponseData is the entry: it takes the
 * sections of the reply one by one, hands the larger ones to their own merge methods, then queues
 * the popups and refreshes the launcher's badges. The order matters, since the battle party is
 * built from an inventory that must already hold the reply's items. Lists are merged by key
 * through ByKey, so records that a reply leaves out stay as they were. On the way, the merges
 * compare old with new to find news, such as a joined companion or a new recipe, and queue it for
 * the screens.
 */
#include <unordered_map>
#include <unordered_set>

#include "game/assets/master/master_quest.h"
#include "game/core/rules/dummy_response.h"
#include "game/core/rules/game_util.h"
#include "game/core/rules/lookup.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/list_helper.h"
#include "game/hud/launcher_base.h"
#include "game/net/schema/make_chara_data.h"
#include "game/net/schema/response.h"
#include "game/party/party_chara_data.h"
#include "game/quests/guide_manager.h"
#include "game/quests/quest_acheive_manager.h"
#include "game/tutorial/tutorial_manager.h"

namespace {

using ListHelper::WithoutGaps;

// STT travels as a plain int, so it is compared as one.
constexpr int kOrderable = static_cast<int>(EQuestSTT::Orderable);

// Where the records of a stored list stand by their keys, so that merging n records takes n steps, not n². Of two
// records with one key, the first is the one found, as a search from the start would find it.
template <class Record>
class ByKey {
public:
    // Null records are skipped but still count as positions. For keys [5, null, 7, 5] the index is
    // 5→0 and 7→2, as emplace leaves an existing key alone.
    ByKey(List<Ref<Record>>& stored, int Record::* key, int incoming) : m_stored(stored), m_key(key) {
        m_positions.reserve(stored.size() + incoming);
        for (int i = 0; i < stored.Count(); ++i)
            if (stored[i]) m_positions.emplace((*stored[i]).*key, i);
    }

    Ref<Record> Find(int key) const {
        const auto found = m_positions.find(key);
        return found == m_positions.end() ? nullptr : m_stored[found->second];
    }

    // In the place of the stored record with its key, or else at the end.
    void ReplaceOrAdd(const Ref<Record>& received) {
        // Count() is the place the record takes if it is added, so the index stays right without a
        // rebuild, and a second record with the same key in one reply replaces the first.
        const auto [found, isNew] = m_positions.emplace((*received).*m_key, m_stored.Count());
        if (isNew)
            m_stored.Add(received);
        else
            m_stored[found->second] = received;
    }

private:
    // A reference into the store: while a ByKey lives, the list must change through ReplaceOrAdd
    // alone, or the positions no longer fit.
    List<Ref<Record>>& m_stored;
    int Record::* m_key;
    std::unordered_map<int, int> m_positions;
};

std::string Describe(const QuestDetail& quest) {
    return fmt::format("{} {} {}", quest.NAME.c_str(), EnumName(static_cast<EQuestSTT>(quest.STT)),
                       EnumName(static_cast<EQuestSTP>(quest.STP)));
}

Ref<PartyCharaData> MakeHolder(const Ref<PartyMember>& member, const GameUtil::Items& items) {
    const auto holder = MakeRef<PartyCharaData>(member);
    holder->makeCharaData = GameUtil::ConvertFromCharaDetail(member, items);
    // The level is set after the conversion, from the member's own LV.
    holder->makeCharaData->lv = member->LV;
    return holder;
}

}  // namespace

void GameStateManager::ModifyResponseData(const Ref<ResponseDataCommon>& res) {
    // These flags tell a section that was sent from one that was left out. An empty list still
    // counts as sent, a null one does not. They are used again for the badges at the end.
    const bool alchemy = static_cast<bool>(res->ALC);
    const bool wealth = res->WTH && !res->WTH->LIST.IsNull();
    const bool quests = res->QST && !res->QST->LIST.IsNull();
    const bool missions = res->DMS && !res->DMS->LST.IsNull();
    const bool presents = res->PNT && !res->PNT->LIST.IsNull();

    if (alchemy) MergeAlchemy(res->ALC);
    // Items come before the party, because ModifyPartyInfo builds the battle members from
    // Inventory().
    Inventory()->Add(res->INV);
    Inventory()->Add(res->INV_ADD);
    if (wealth) MergeWealth(*res->WTH);
    if (res->PTY) ModifyPartyInfo(res);
    if (quests) MergeQuests(WithoutGaps(res->QST->LIST));
    if (missions) MergeDailyMissions(res->DMS);
    if (presents) iPresentNum = res->PNT->CNT;
    if (res->SVR) {
        SetServerTime(res->SVR->TIME);
        // Notices are replaced as a whole whenever the server section is present, unlike the lists
        // that are merged by key.
        NoticeInfoList.Clear();
        NoticeInfoList.AddRange(WithoutGaps(res->SVR->NTC));
    }
    // An empty area list is ignored, so a reply can't lock everything again by sending one.
    if (res->REG && !res->REG->LIST.empty()) sUnlockAreaList = WithoutGaps(res->REG->LIST);
    // Runs after the merges, so a recipe guide queued by MergeAlchemy stands ahead of the guides
    // that the reply itself carries.
    RegistPopup(res);

    LauncherBase::UpdateBadge(res->INV || res->INV_ADD || wealth, missions, presents, quests, alchemy);
}

void GameStateManager::MergeAlchemy(const Ref<AlchemyUserInfo>& received) {
    // The first record is adopted whole and brings no news. Later ones are taken over field by
    // field.
    if (!sAlchemyInfo) {
        sAlchemyInfo = received;
        return;
    }
    AlchemyUserInfo& stored = *sAlchemyInfo;
    // A level below 1 leaves all four level fields alone, so they change together or not at all.
    if (received->LV >= 1) {
        stored.LV = received->LV;
        stored.EXP = received->EXP;
        stored.EXN = received->EXN;
        stored.EXB = received->EXB;
    }
    // Zero is a real value here and is stored; only a negative number leaves the old one.
    if (received->NRC >= 0) stored.NRC = received->NRC;

    if (received->ULRCP.IsNull()) return;
    const bool first = stored.ULRCP.IsNull();
    // Recipes are compared by count alone. With 5 stored, a list of 5 is dropped, while a list of
    // 6 replaces the old one and queues the guide.
    if (!first && stored.ULRCP.Count() == received->ULRCP.Count()) return;
    stored.ULRCP = received->ULRCP;
    // Enqueue refuses a text that is already waiting, so several new recipes before the next
    // showing give one guide.
    if (!first) Enqueue(vGuideList, MakeRef(PopupInfo{.MSG = GuideManager::scGET_RECIPE_WORD}));
}

void GameStateManager::MergeWealth(const WealthList& received) {
    for (const Ref<WealthInfo>& wealth : WithoutGaps(received.LIST)) {
        adWealth[wealth->DF] = received.GetCount(wealth->DF);
        // Without a CHG part the paid share keeps its last value, though the total above was
        // renewed.
        if (wealth->CHG) adWealthCompensation[wealth->DF] = wealth->CHG->PRC;
    }
}

void GameStateManager::MergeQuests(const List<Ref<QuestDetail>>& received) {
    // Until the academy tutorial is done, quests are stored without queueing news about them.
    if (Tutorial::IsDone(eTutorial::End_AcademyTutorial)) {
        List<Ref<QuestDetail>> byStatus = received;
        // Within one reply, the highest status number is shown first.
        byStatus.Sort([](const Ref<QuestDetail>& a, const Ref<QuestDetail>& b) { return a->STT > b->STT; });
        sUpdateQuestList.AddRange(byStatus);
    }

    ByKey<QuestDetail> storedQuests(sQuestStatusList, &QuestDetail::DF, received.Count());
    // A quest is new on offer when the known list lacked it or had it neither on offer nor under way (a give-up puts
    // one back on offer). Before the list is known, nothing can be told new.
    const bool known = !sQuestStatusList.empty();
    // Has to finish before the next loop, which overwrites the old statuses compared here. Stored
    // Impossible and received Orderable is announced; stored Ordering and received Orderable is a
    // give-up and is not.
    for (const Ref<QuestDetail>& quest : received) {
        if (!known || !Tutorial::IsDone(eTutorial::End_AcademyTutorial) || quest->STT != kOrderable) continue;
        const Ref<QuestDetail> stored = storedQuests.Find(quest->DF);
        if (!stored || (stored->STT != kOrderable && stored->STT != static_cast<int>(EQuestSTT::Ordering)))
            QuestAcheiveManager::RegistUnlock(quest);
    }
    for (const Ref<QuestDetail>& quest : received) {
        // Name and category come from the master table. A quest without a row there keeps what the
        // server sent.
        if (const Ref<MasterQuestInfo> row = FindRow(MasterData::Quest, quest->DF)) {
            quest->NAME = row->NAME;
            quest->CATEG = static_cast<int>(row->CATEG);
        }
        // Holds the old record even after ReplaceOrAdd has put the new one in its place, so the
        // log can describe both.
        const Ref<QuestDetail> stored = storedQuests.Find(quest->DF);
        // Only a new status or step counts; progress within a step is not taken over.
        const bool replaces = stored && (stored->STT != quest->STT || stored->STP != quest->STP);
        if (!stored || replaces) storedQuests.ReplaceOrAdd(quest);
        if (Log::IsEnabled())
            Log::Info("{}更新後 {}", replaces ? "更新前 " + Describe(*stored) + "\r\n" : "", Describe(*quest));
    }
    // Comes after the loop, so that the badge is worked out from the merged list.
    UpdateQuestGuide();
}

void GameStateManager::MergeDailyMissions(const Ref<DailyMissionInfo>& received) {
    received->LST = WithoutGaps(received->LST);
    if (!sDailyMission) {
        sDailyMission = received;
        return;
    }
    if (sDailyMission->LST.IsNull()) {
        Log::Warning("デイリーミッションが返却されているのに空");
        sDailyMission->LST.Clear();
    }
    ByKey<DailyMissionInfo::Info> stored(sDailyMission->LST, &DailyMissionInfo::Info::NO, received->LST.Count());
    // Matched by NO. Missions that the reply doesn't mention stay in the list.
    for (const Ref<DailyMissionInfo::Info>& mission : received->LST) stored.ReplaceOrAdd(mission);
}

void GameStateManager::ModifyPartyInfo(const Ref<ResponseDataCommon>& common) {
    const Ref<PartyInfo> received = common->PTY;
    if (!received) return;
    // Gaps are removed first, since the merge and the loops below dereference each member without
    // a check.
    received->MMB = WithoutGaps(received->MMB);
    received->FRM = WithoutGaps(received->FRM);

    // The first party is adopted as it is and never passes through MergeParty, so its members
    // aren't announced as joined.
    if (!sParty)
        sParty = received;
    else if (sParty != received)
        MergeParty(*received);

    // Only a reply with a member list rebuilds the battle list, and it does so from the whole
    // merged party, not just from the members received.
    if (!received->MMB.IsNull()) {
        partyCharaDataList_Player.Clear();
        // During the field tutorial the scripted party takes the place of the player's, and the
        // method ends there, before the EXP tables and the sorting.
        if (!Tutorial::IsDone(eTutorial::End_FieldTutorial)) {
            BuildScriptedParty();
            return;
        }
        const GameUtil::Items items = Inventory()->All();
        for (const Ref<PartyMember>& member : sParty->GetBattleMember())
            partyCharaDataList_Player.Add(MakeHolder(member, items));
        for (const Ref<PartyMember>& member : received->MMB)
            if (!member->EXP_LV.empty()) sCharaEXPTable[member->DF] = WithoutGaps(member->EXP_LV);
    }
    sParty->SortMember();
}

void GameStateManager::MergeParty(const PartyInfo& received) {
    // The first list of members brings no news.
    const bool hadMembers = !sParty->MMB.empty();
    // Must come before ByKey is built, which records positions in this list.
    if (!received.MMB.IsNull() && !hadMembers) sParty->MMB.Clear();
    ByKey<PartyMember> stored(sParty->MMB, &PartyMember::DF, received.MMB.Count());
    // Starts with the companions already waiting to be announced, so none is queued twice.
    std::unordered_set<int> newcomers(sMemberDFList.begin(), sMemberDFList.end());
    for (const Ref<PartyMember>& member : received.MMB) {
        // Looks the member up before ReplaceOrAdd stores it. With 1 and 3 stored, receiving 3 and
        // 7 queues only 7.
        if (hadMembers && !stored.Find(member->DF) && newcomers.insert(member->DF).second) {
            Log::Info("メンバー加入！{}", member->DF);
            sMemberDFList.Add(member->DF);
        }
        stored.ReplaceOrAdd(member);
    }
    // The formation is replaced as a whole; a reply without one leaves it alone.
    if (!received.FRM.IsNull()) sParty->FRM = received.FRM;
    if (received.ITM) sParty->ITM = received.ITM;
}

// The field tutorial lends the player companions; only the avatar is the player's own.
void GameStateManager::BuildScriptedParty() {
    const auto party = GameUtil::GetDummyResponse2<PartyInfo>("TutorialServerData/PartyInfo");
    const auto lentItems = GameUtil::GetDummyResponse2<InventoryList>("TutorialServerData/PartyInv");
    for (const Ref<PartyMember>& member : party->GetBattleMember()) {
        // Each member is converted with the items of its own side: the avatar with the player's
        // inventory, the rest with the lent one. An avatar missing from the stored party is taken
        // from the script.
        const Ref<PartyMember> own = member->DF == GameUtil::kPlayerDF ? sParty->GetMember(member->DF) : nullptr;
        partyCharaDataList_Player.Add(own ? MakeHolder(own, Inventory()->All()) : MakeHolder(member, lentItems->All()));
    }
}

void GameStateManager::ModifyPartyMember(const Ref<CharaDetail>& detail, const Ref<InventoryList>& inv) {
    // Changes just the model in the battle list; the member record in sParty stays as it was. A
    // character who isn't in that list is ignored.
    const Ref<PartyCharaData> holder = partyCharaDataList_Player.Find(
        [&](const Ref<PartyCharaData>& candidate) { return candidate->makeCharaData->charaId == detail->DF; });
    if (!holder) return;
    holder->makeCharaData = GameUtil::ConvertFromCharaDetail(detail, inv->All());
    // Without an STT part the level stays as the conversion left it.
    if (detail->STT) holder->makeCharaData->lv = detail->STT->LV;
}
