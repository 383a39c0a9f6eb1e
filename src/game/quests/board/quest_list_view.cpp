#include "game/quests/board/quest_list_view.h"

#include <fmt/format.h>

#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/sprite.h"
#include "game/assets/master/master_chara.h"
#include "game/assets/master/master_item.h"
#include "game/assets/master/master_quest.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/util.h"
#include "game/net/schema/party.h"
#include "game/net/schema/progress.h"
#include "game/net/schema/quest.h"
#include "game/net/schema/reward.h"
#include "game/quests/board/free_quest_sort_filter.h"
#include "game/quests/detail/quest_detail_window.h"
#include "game/ui/system_sound.h"

COMPONENT(QuestBar, Component, FIELDS(m_sName, m_sState, m_sMark, m_goSelect, m_goBadge))
COMPONENT(QuestBarRoot, Component, FIELDS(m_sOpenButton, m_sName, m_sProgress, m_goOpen, m_goClose, m_goSelect))
COMPONENT(QuestListView, UIListView,
          FIELDS(m_goNoneText, m_goEnableQuestNoneText, m_sDetail, m_sSortFilterDialog,
                 m_sFreeQuestSortButtonOrderSprite, m_sFreeQuestSortButton, m_sFreeQuestFilterButton,
                 m_goTitleListItemPrefab),
          METHODS(OnSortFilter))

namespace {

using ETabKind = QuestListWindow::ETabKind;

Ref<MasterQuestInfo> MasterOf(int df) {
    return MasterData::Quest ? MasterData::Quest->Find(df) : nullptr;
}

bool IsState(const QuestDetail& quest, EQuestSTT state) {
    return quest.STT == static_cast<int>(state);
}

// The soft currency that a quest pays; 0 for none.
int EtherOf(const MasterQuestInfo& master) {
    const auto line = master.RWD_WTH.Find([](const Ref<MasterQuestInfo::Rwd_wth>& wealth) {
        return wealth && wealth->DF == static_cast<int>(EWealthKind::eETHER);
    });
    return line ? line->CNT : 0;
}

const char* MarkOf(EQuestGroup group) {
    switch (group) {
        case EQuestGroup::Main: return "icon_book";
        case EQuestGroup::Chara: return "icon_heart";
        case EQuestGroup::Side: return "icon_map";
        case EQuestGroup::Event: return "icon_star";
        case EQuestGroup::Ticket: return "icon_ticket";
        default: return "icon_quest";
    }
}

}  // namespace

void QuestBar::Init(Ref<MasterQuestInfo> master, Ref<QuestDetail> quest, bool select) {
    m_sMaster = std::move(master);
    m_sName->text = m_sMaster->NAME;
    m_sMark->sprite = MarkOf(m_sMaster->GROUP);
    UpdateInfo(std::move(quest));
    Select(select);
}

void QuestBar::Select(bool select) {
    if (m_goSelect) m_goSelect->SetActive(select);
}

std::string QuestBar::StateText(QuestDetail& quest) {
    switch (static_cast<EQuestSTT>(quest.STT)) {
        case EQuestSTT::Ordering: return "受注中";
        case EQuestSTT::Acheive: {
            const std::string rest = quest.GetRestTimeText();
            return rest.empty() ? "クリア済み" : "再挑戦まで あと" + rest;
        }
        case EQuestSTT::Impossible: return "受注不可";
        default: return "";
    }
}

void QuestBar::UpdateInfo(Ref<QuestDetail> quest) {
    m_sInfo = std::move(quest);
    m_sState->text = m_sInfo ? StateText(*m_sInfo) : "未開放";
    UpdateBadge();
}

// A key side quest that waits to be ordered, while the board shows its badge.
void QuestBar::UpdateBadge() {
    if (!m_goBadge) return;
    const bool key = m_sMaster && m_sMaster->GROUP == EQuestGroup::Side && m_sMaster->KEY_QUEST > 0;
    m_goBadge->SetActive(key && m_sInfo && IsState(*m_sInfo, EQuestSTT::Orderable) &&
                         QuestListWindow::IsNeedKeyBadge());
}

// --- Folders

namespace {

bool InFolder(const MasterQuestInfo& master, QuestListWindow::ETabKind kind, int id) {
    if (kind == QuestListWindow::ETabKind::eSIDE) return master.CATEG == EQuestCategory::Side && master.CHAPTER == id;
    return master.CATEG == EQuestCategory::Chara && master.CHARA == id;
}

}  // namespace

void QuestBarRoot::Init(int id, QuestListWindow::ETabKind kind, const List<Ref<QuestDetail>>& playList) {
    m_iID = id;
    if (kind == QuestListWindow::ETabKind::eSIDE) {
        m_sName->text = fmt::format("第{}章", id);
    } else {
        const Ref<MasterChara> chara = MasterData::Chara ? MasterData::Chara->Find(id) : nullptr;
        m_sName->text = chara ? std::string(chara->NAME) : "";
    }
    UpdateInfo(kind, playList);
    Close();
    Select(false);
}

// Cleared of all the quests that the folder holds.
void QuestBarRoot::UpdateInfo(QuestListWindow::ETabKind kind, const List<Ref<QuestDetail>>& playList) {
    int total = 0, cleared = 0;
    for (const Ref<MasterQuestInfo>& master : MasterData::Quest->List()) {
        if (!InFolder(*master, kind, m_iID)) continue;
        ++total;
        const Ref<QuestDetail> quest = playList.Find([&](const auto& play) { return play->DF == master->DF; });
        if (quest && IsState(*quest, EQuestSTT::Acheive)) ++cleared;
    }
    m_sProgress->text = fmt::format("{}/{}", cleared, total);
}

void QuestBarRoot::Open(int len) {
    m_iLength = len;
    if (m_goOpen) m_goOpen->SetActive(len > 0);
    if (m_goClose) m_goClose->SetActive(len <= 0);
}

void QuestBarRoot::Select(bool sw) {
    if (m_goSelect) m_goSelect->SetActive(sw);
}

// A row that a closed folder gave back, before a new one.
Handle<QuestBar> QuestListView::GetFreeRow() {
    for (int i = 0; i < UseCount(); ++i) {
        if (Get(i)->Object()->IsActive()) continue;
        Get(i)->Object()->SetActive(true);
        return Get(i);
    }
    return GetObject();
}

int QuestListView::FolderOf(const MasterQuestInfo& master) const {
    return m_eKind == ETabKind::eSIDE ? master.CHAPTER : master.CHARA;
}

Handle<QuestBarRoot> QuestListView::GetFolder(int index) {
    if (!m_vRootList.HasIndex(index)) {
        const Handle<QuestBarRoot> folder =
            Util::InstantiateInChildren<QuestBarRoot>(m_goTitleListItemPrefab, m_trRoot, false, false, true);
        folder->OpenButton()->onClick.Add({this, [this, folder] { OnSelectRoot(folder, false); }});
        m_vRootList.Add(folder);
    }
    const Handle<QuestBarRoot> folder = m_vRootList[index];
    folder->Object()->SetActive(true);
    return folder;
}

// Folders of side chapters or characters, each followed by its quests while it is open; the active quest's opens.
void QuestListView::BuildFolders(Ref<QuestDetail> active) {
    List<int> ids = List<int>::Empty();
    for (const Ref<QuestDetail>& quest : m_vList) {
        const Ref<MasterQuestInfo> master = MasterOf(quest->DF);
        if (m_eKind == ETabKind::eCHARA) {
            const Ref<PartyInfo> party = GameStateManager::Instance()->sParty;
            if (!party || !party->MMB.Exists([&](const auto& member) { return member && member->DF == master->CHARA; }))
                continue;
        }
        if (!ids.Contains(FolderOf(*master))) ids.Add(FolderOf(*master));
    }
    Clear();
    for (const Handle<QuestBarRoot>& folder : m_vRootList) folder->Object()->SetActive(false);
    ids.Sort();
    Handle<QuestBarRoot> target;
    for (int i = 0; i < ids.Count(); ++i) {
        const Handle<QuestBarRoot> folder = GetFolder(i);
        folder->Object()->SetName(fmt::format("{:05}", ids[i]));
        folder->Init(ids[i], m_eKind, m_vList);
        if (active && FolderOf(*MasterOf(active->DF)) == ids[i]) target = folder;
    }
    m_sSelectQuest = nullptr;
    m_iSelectID = active ? active->DF : 0;
    if (target) {
        OnSelectRoot(target, true);
        target->Select(true);
        m_sSelectQuestRoot = target;
    }
    if (m_sSelectQuest) ShowDetail(m_sSelectQuest);
}

void QuestListView::OnSelectRoot(Handle<QuestBarRoot> target, bool force) {
    const std::string prefix = target->Object()->Name();
    if (target->GetElementNum() < 1) {
        int count = 0;
        for (const Ref<QuestDetail>& quest : m_vList) {
            const Ref<MasterQuestInfo> master = MasterOf(quest->DF);
            if (FolderOf(*master) != target->ID()) continue;
            const Handle<QuestBar> row = GetFreeRow();
            row->SetFolder(target->ID());
            row->Object()->SetName(fmt::format("{}_{:05}{:05}", prefix, master->QUEST_NO, master->QUEST_SUB_NO));
            row->Init(master, quest, quest->DF == m_iSelectID);
            if (quest->DF == m_iSelectID) m_sSelectQuest = row;
            const Handle<Button> button = row->Get<Button>();
            button->onClick.Clear();
            button->onClick.Add({this, [this, row] { OnSelectQuest(row); }});
            ++count;
        }
        target->Open(count);
        if (!force) SystemSound::Play(SystemSound::kPress);
    } else {
        target->Close();
        for (int i = 0; i < UseCount(); ++i)
            if (Get(i)->Object()->Name().starts_with(prefix + "_")) Get(i)->Object()->SetActive(false);
        if (!force) SystemSound::Play(SystemSound::kClose);
    }
    Reposition();
}

Ref<QuestDetail> QuestListView::GetActiveQuest(ETabKind kind, const List<Ref<QuestDetail>>& list) {
    if (const Ref<QuestDetail> underWay =
            list.Find([](const Ref<QuestDetail>& quest) { return IsState(*quest, EQuestSTT::Ordering); }))
        return underWay;
    List<Ref<QuestDetail>> orderable =
        list.FindAll([](const Ref<QuestDetail>& quest) { return IsState(*quest, EQuestSTT::Orderable); });
    const auto byMaster = [kind](const Ref<QuestDetail>& a, const Ref<QuestDetail>& b) {
        const Ref<MasterQuestInfo> ma = MasterOf(a->DF), mb = MasterOf(b->DF);
        if (!ma || !mb) return a->DF < b->DF;
        switch (kind) {
            case ETabKind::eSIDE:
                return std::tuple(-ma->KEY_QUEST, -ma->CHAPTER, a->DF) <
                       std::tuple(-mb->KEY_QUEST, -mb->CHAPTER, b->DF);
            case ETabKind::eCHARA:
                return std::tuple(ma->CHARA, ma->QUEST_NO, ma->QUEST_SUB_NO, a->DF) <
                       std::tuple(mb->CHARA, mb->QUEST_NO, mb->QUEST_SUB_NO, b->DF);
            case ETabKind::eMAIN:
                return std::tuple(ma->CHAPTER, ma->QUEST_NO, a->DF) < std::tuple(mb->CHAPTER, mb->QUEST_NO, b->DF);
            default: return a->DF < b->DF;
        }
    };
    orderable.Sort(byMaster);
    return orderable.At(0);
}

// Quests under way come first, then by state; within a state the free list goes by the ether it pays and the reading,
// the others by chapter and number.
std::string QuestListView::SortKey(ETabKind kind, const QuestDetail& quest, const MasterQuestInfo& master) {
    const int state = IsState(quest, EQuestSTT::Ordering) ? 1 : quest.STT;
    if (kind == ETabKind::eFREE) return fmt::format("{}{:08}{}", state, EtherOf(master), master.KANA.c_str());
    return fmt::format("{}{:04}{:05}{:05}{:010}", state, master.CHAPTER, master.QUEST_NO, master.QUEST_SUB_NO,
                       quest.DF);
}

void QuestListView::Init(ETabKind kind, List<Ref<QuestDetail>> list, List<Ref<DegreeMissionInfo>> degree) {
    LoadDetailWindow();
    m_eKind = kind;
    m_asDegreeList = std::move(degree);
    m_vList = list.FindAll([](const Ref<QuestDetail>& quest) { return quest && MasterOf(quest->DF); });
    m_vList.Sort([kind](const Ref<QuestDetail>& a, const Ref<QuestDetail>& b) {
        return SortKey(kind, *a, *MasterOf(a->DF)) < SortKey(kind, *b, *MasterOf(b->DF));
    });

    const Ref<QuestDetail> active = GetActiveQuest(kind, m_vList);
    m_goNoneText->SetActive(m_vList.empty());
    m_goEnableQuestNoneText->SetActive(!active && !m_vList.empty());
    m_sDetail->Object()->SetActive(static_cast<bool>(active));
    const bool folders = kind == ETabKind::eSIDE || kind == ETabKind::eCHARA;
    if (const Handle<ChildLayout> grid = m_trRoot->Get<ChildLayout>()) grid->sortByName = folders;
    for (const Handle<QuestBarRoot>& folder : m_vRootList) folder->Object()->SetActive(false);
    if (folders)
        BuildFolders(active);
    else
        Build(m_vList, active);

    const bool free = kind == ETabKind::eFREE;
    SetFilterButtonColor(false);
    ChangeButtonLabel("　並び替え", "絞り込み");
    if (m_sSortFilterDialog) m_sSortFilterDialog->ResetInfo();
    if (m_sFreeQuestSortButtonOrderSprite) m_sFreeQuestSortButtonOrderSprite->SetActive(false);
    if (m_sFreeQuestSortButton) m_sFreeQuestSortButton->SetActive(free);
    if (m_sFreeQuestFilterButton) m_sFreeQuestFilterButton->SetActive(free);
}

// Rows for `shown`, in its order; `active` is selected and shown in the pane.
void QuestListView::Build(const List<Ref<QuestDetail>>& shown, Ref<QuestDetail> active) {
    m_sSelectQuest = nullptr;
    m_iSelectID = 0;
    Clear();
    for (const Ref<QuestDetail>& quest : shown) {
        const Handle<QuestBar> row = GetObject();
        row->SetFolder(0);
        const bool selected = active && active->DF == quest->DF;
        row->Init(MasterOf(quest->DF), quest, selected);
        if (selected) m_sSelectQuest = row;
        const Handle<Button> button = row->Get<Button>();
        button->onClick.Clear();
        button->onClick.Add({this, [this, row] { OnSelectQuest(row); }});
    }
    Reposition();
    if (Scroll()) Scroll()->ResetPosition();
    if (m_sSelectQuest) ShowDetail(m_sSelectQuest);
}

bool QuestListView::FreeListLess(const QuestDetail& a, const QuestDetail& b, EFreeQuestSort sort, EOrder order) {
    const auto state = [](const QuestDetail& quest) { return IsState(quest, EQuestSTT::Ordering) ? 1 : quest.STT; };
    if (state(a) != state(b)) return state(a) < state(b);
    const Ref<MasterQuestInfo> ma = MasterOf(a.DF), mb = MasterOf(b.DF);
    const auto value = [sort](const MasterQuestInfo& master) {
        switch (sort) {
            case EFreeQuestSort::eRWD_ETHER: return EtherOf(master);
            case EFreeQuestSort::eRNK_PT: return master.RNK_PT;
            default: return 0;
        }
    };
    const auto key = [&](const MasterQuestInfo& master) { return std::pair(value(master), std::string(master.KANA)); };
    return order == EOrder::eASC ? key(*ma) < key(*mb) : key(*mb) < key(*ma);
}

bool QuestListView::PassesFilters(const MasterQuestInfo& master, ERewardTypeKind reward, EQuestTypeFilterKind type,
                                  EQuestConditionKind condition) {
    bool rewarded = Util::HasFlag(reward, ERewardTypeKind::eFREE_QUEST_ALL);
    if (!rewarded) {
        const List<int> categories = ERewardTypeKindExtension::CreateItemCategoryKey(reward);
        rewarded = master.RWD_ITEM.Exists([&](const Ref<MasterQuestInfo::Rwd_item>& line) {
            const Ref<MasterItem> item = MasterData::Item ? MasterData::Item->Load(line->DF) : nullptr;
            return item && categories.Contains(static_cast<int>(item->CATEG));
        });
    }
    const bool typed = Util::HasFlag(type, EQuestTypeFilterKind::eFREE_QUEST_ALL) ||
                       EQuestTypeKindExtension::CreateQuestTypeKeyList(type).Contains(static_cast<int>(master.TYPE));
    const bool conditioned =
        Util::HasFlag(condition, EQuestConditionKind::eFREE_QUEST_ALL) ||
        EQuestConditionKindExtension::CreateQuestCategoryKey(condition).Contains(static_cast<int>(master.CATEG));
    return rewarded && typed && conditioned;
}

void QuestListView::OnSortFilter() {
    if (m_sSortFilterDialog) m_sSortFilterDialog->Init({this, &QuestListView::ExecuteSortFilter});
}

void QuestListView::ExecuteSortFilter() {
    const FreeQuestListSortFilterDialog& dialog = *m_sSortFilterDialog;
    List<Ref<QuestDetail>> shown = m_vList.FindAll([&](const Ref<QuestDetail>& quest) {
        return PassesFilters(*MasterOf(quest->DF), dialog.RewardFilterKind(), dialog.QuestTypeFilterKind(),
                             dialog.ConditionFilterKind());
    });
    shown.Sort([&](const Ref<QuestDetail>& a, const Ref<QuestDetail>& b) {
        return FreeListLess(*a, *b, dialog.SortKind(), dialog.OrderKind());
    });
    const bool filtered = !(Util::HasFlag(dialog.RewardFilterKind(), ERewardTypeKind::eFREE_QUEST_ALL) &&
                            Util::HasFlag(dialog.QuestTypeFilterKind(), EQuestTypeFilterKind::eFREE_QUEST_ALL) &&
                            Util::HasFlag(dialog.ConditionFilterKind(), EQuestConditionKind::eFREE_QUEST_ALL));
    static const char* const kSortText[] = {"エーテル順", "アカデミーPt順", "名前順"};
    ChangeButtonLabel(kSortText[static_cast<int>(dialog.SortKind())], filtered ? "絞り込み中" : "絞り込みなし");
    SetFilterButtonColor(filtered);
    if (m_sFreeQuestSortButtonOrderSprite) {
        m_sFreeQuestSortButtonOrderSprite->SetActive(true);
        m_sFreeQuestSortButtonOrderSprite->SetLocalEuler({0, 0, dialog.OrderKind() == EOrder::eASC ? 180.0f : 0.0f});
    }
    m_sDetail->Object()->SetActive(!shown.empty());
    m_goNoneText->SetActive(shown.empty());
    m_goEnableQuestNoneText->SetActive(false);
    Build(shown, shown.At(0));
}

void QuestListView::ChangeButtonLabel(std::string sort, std::string filter) {
    if (m_sFreeQuestSortButton) m_sFreeQuestSortButton->GetInChildren<Label>()->text = std::move(sort);
    if (m_sFreeQuestFilterButton) m_sFreeQuestFilterButton->GetInChildren<Label>()->text = std::move(filter);
}

void QuestListView::SetFilterButtonColor(bool highlight) {
    if (!m_sFreeQuestFilterButton) return;
    if (const Handle<Sprite> sprite = m_sFreeQuestFilterButton->Get<Sprite>())
        sprite->sprite = highlight ? "button_small_on" : "button_small";
}

Handle<QuestDetailWindow> QuestListView::LoadDetailWindow() {
    if (!m_sDetail) m_sDetail = Object()->Parent()->GetInChildren<QuestDetailWindow>(Inactive::Include);
    return m_sDetail;
}

void QuestListView::ShowDetail(Handle<QuestBar> row) {
    m_iSelectID = row->Master()->DF;
    m_sDetail->Object()->SetActive(true);
    m_sDetail->Init(row->Master()->DF, row->Info(), m_asDegreeList, false, true);
}

void QuestListView::OnSelectQuest(Handle<QuestBar> target) {
    if (m_sSelectQuest && m_sSelectQuest->Object()->IsActive()) m_sSelectQuest->Select(false);
    m_sSelectQuest = target;
    target->Select(true);
    for (const Handle<QuestBarRoot>& folder : m_vRootList)
        if (folder->Object()->IsActive()) folder->Select(folder->ID() == target->RootID());
    ShowDetail(target);
    SystemSound::Play(SystemSound::kPress);
}

void QuestListView::UpdateInfo() {
    const List<Ref<QuestDetail>>& stored = GameStateManager::Instance()->sQuestStatusList;
    for (Ref<QuestDetail>& quest : m_vList)
        if (const Ref<QuestDetail> now =
                stored.Find([&](const auto& other) { return other && other->DF == quest->DF; }))
            quest = now;
    for (int i = 0; i < UseCount(); ++i) {
        const Handle<QuestBar> row = Get(i);
        if (!row->Info()) continue;
        row->UpdateInfo(m_vList.Find([&](const Ref<QuestDetail>& quest) { return quest->DF == row->Info()->DF; }));
    }
    m_sDetail->CacheClear();
    if (m_sSelectQuest) ShowDetail(m_sSelectQuest);
    for (const Handle<QuestBarRoot>& folder : m_vRootList)
        if (folder->Object()->IsActive()) folder->UpdateInfo(m_eKind, m_vList);
}

void QuestListView::UpdateBadge() {
    for (int i = 0; i < UseCount(); ++i) Get(i)->UpdateBadge();
}

void QuestListView::OnDisable() {
    m_sSelectQuest = nullptr;
    m_iSelectID = 0;
    // They lie beside the list, over the main tab's chapters.
    if (m_sFreeQuestSortButton) m_sFreeQuestSortButton->SetActive(false);
    if (m_sFreeQuestFilterButton) m_sFreeQuestFilterButton->SetActive(false);
}
