/*
 * Shows one tab of the quest board as a scrolling list beside a detail pane. Init drops quests
 * without master data, picks the active quest, sorts the rest and builds either folders with quest
 * lines, for the side and character tabs, or plain rows. A tap on a row moves the selection and
 * opens the pane on the quest that the row stands for. The free list can be filtered and sorted
 * again from its stored list, and UpdateInfo swaps in newer quest states without a rebuild. Rows
 * and folders are reused, so their setup must clear what the last quest left behind.
 */
#include "game/quests/board/quest_list_view.h"

#include <fmt/format.h>

#include "engine/animation/tween.h"
#include "engine/base/log.h"
#include "engine/base/math.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/ui_rect.h"
#include "game/assets/master/master_chara.h"
#include "game/assets/master/master_item.h"
#include "game/assets/master/master_quest.h"
#include "game/assets/ui_asset_bundle_texture.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/ui_define.h"
#include "game/core/util/util.h"
#include "game/net/schema/party.h"
#include "game/net/schema/progress.h"
#include "game/net/schema/quest.h"
#include "game/net/schema/reward.h"
#include "game/quests/board/free_quest_sort_filter.h"
#include "game/quests/board/quest_target_icon.h"
#include "game/quests/detail/quest_detail_window.h"
#include "game/tutorial/tutorial_button.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/system_sound.h"

COMPONENT(QuestBar, Component,
          FIELDS(m_sName, m_sState, m_sKindIcon, m_sTargetIcon, m_goSelect, m_goBadge, m_goExtraMark, m_goExtraMark2,
                 m_goSpecialMark, m_goAcademyMark, m_goClearMark, m_sClearText, m_goLockMark, m_sUnlockInfo,
                 m_sUnlockInfo2, m_goProgressMark, m_goBlackFilter, m_goPartsRoot, m_sNotes, m_sLimit, m_txGetChara,
                 m_goCharangeMark, m_sKeyQuest),
          METHODS(OnClickedClear))
COMPONENT(QuestBarRoot, Component, FIELDS(m_sOpenButton, m_sFolder, m_sChara, m_sSide, m_goSelect))
COMPONENT(QuestListView, UIListView,
          FIELDS(m_goNoneText, m_goEnableQuestNoneText, m_sDetail, m_sSortFilterDialog,
                 m_sFreeQuestSortButtonOrderSprite, m_sFreeQuestSortButton, m_sFreeQuestFilterButton,
                 m_vFreeQuestScrollViewSize, m_vNomalScrollViewSize, m_goTitleListItemPrefab),
          METHODS(OnSortFilter))

namespace {

using ETabKind = QuestListWindow::ETabKind;

Ref<MasterQuestInfo> MasterOf(int df) {
    // Null both when the table is not loaded and when it has no such quest. The list view filters
    // its quests by this once in Init and dereferences the result freely afterwards.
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

// The free quest that the quest lesson orders.
constexpr int kLessonFreeQuest = 300001003;

void SetActive(const Handle<SceneObject>& part, bool active) {
    if (part) part->SetActive(active);
}

}  // namespace

// A null quest makes a locked bar: it has a master row to name it but no state of its own. The
// master row itself must be there, as its name is read at once.
void QuestBar::Init(Ref<MasterQuestInfo> master, Ref<QuestDetail> quest, bool select) {
    m_sMaster = std::move(master);
    // Wrapped in a list before the quest is moved into m_sInfo further down; after that move the
    // parameter is no longer usable here.
    m_vInfo = quest ? List<Ref<QuestDetail>>{quest} : List<Ref<QuestDetail>>::Empty();
    m_sName->text = m_sMaster->NAME;
    if (m_sTargetIcon) m_sTargetIcon->Init(m_sMaster);
    if (m_sKindIcon) {
        m_sKindIcon->sprite = UIDefine::GetQuestTypeMarkName(m_sMaster->TYPE);
        m_sKindIcon->Object()->SetActive(!m_sKindIcon->sprite.empty());
    }
    InitKindMark();
    InitKeyQuest(m_sMaster->KEY_QUEST);
    InitPartyin(m_sMaster->PARTY_IN);
    if (m_sNotes) {
        // The episode number belongs to character quests; QUEST_NO 3 reads EP3. The label's parent
        // is switched, so what surrounds the label goes with it.
        const bool chara = m_sMaster->CATEG == EQuestCategory::Chara;
        m_sNotes->Object()->Parent()->SetActive(chara);
        if (chara) m_sNotes->text = fmt::format("EP{}", m_sMaster->QUEST_NO);
    }
    m_sInfo = std::move(quest);
    Refresh();
    Select(select);
    // Until the quest lesson is done its arrow points at the bar that the board opens on.
    if (select && !TutorialManager::Instance()->GetFlag(eTutorial::Main11_Quest))
        Object()->GetOrAdd<TutorialButton>()->SetDummyName("Irai_Btn");
}

// Sets up one line that stands for several steps of a quest: masters holds the steps, and details
// the states that the player has for them. It runs the single-quest Init first and then overwrites
// what belongs to the line as a whole.
void QuestBar::Init(List<Ref<MasterQuestInfo>> masters, List<Ref<QuestDetail>> details, bool select, int root) {
    masters.Sort(
        [](const Ref<MasterQuestInfo>& a, const Ref<MasterQuestInfo>& b) { return a->QUEST_SUB_NO < b->QUEST_SUB_NO; });
    const auto inState = [&](EQuestSTT state) {
        return details.Find([state](const Ref<QuestDetail>& quest) { return quest && IsState(*quest, state); });
    };
    // A step under way wins over one that can be ordered. With step 1 cleared and step 2
    // orderable, step 2 is shown.
    Ref<QuestDetail> shown = inState(EQuestSTT::Ordering);
    if (!shown) shown = inState(EQuestSTT::Orderable);
    if (!shown) shown = details.At(0);
    // Name, marks and icons are the line's first step's.
    Init(masters[0], shown, select);
    // Must follow the inner Init, which has reduced this list to the shown quest alone.
    m_vInfo = details.IsNull() ? List<Ref<QuestDetail>>::Empty() : details;
    m_iRootID = root;
    // The master row moves on to the shown step, so that a tap opens that step, while the name on
    // the bar stays that of the first one.
    if (shown)
        if (const Ref<MasterQuestInfo> step =
                masters.Find([&](const Ref<MasterQuestInfo>& row) { return row->DF == shown->DF; }))
            m_sMaster = step;
    // One marked step marks the whole line: steps with KEY_QUEST 0 and 2 give 2, so the key mark
    // shows.
    int key = 0, partyIn = 0;
    for (const Ref<MasterQuestInfo>& row : masters) {
        key = std::max(key, row->KEY_QUEST);
        partyIn = std::max(partyIn, row->PARTY_IN);
    }
    InitKeyQuest(key);
    InitPartyin(partyIn);
    // The inner Init worked out the badge with the first step's master row, so it is done again
    // for the row now held.
    UpdateBadge();
}

bool QuestBar::IsInclude(int df) const {
    // The second test covers a locked line, which has no details to search.
    return m_vInfo.Exists([df](const Ref<QuestDetail>& quest) { return quest && quest->DF == df; }) ||
           (m_sMaster && m_sMaster->DF == df);
}

void QuestBar::Select(bool select) {
    if (m_goSelect) m_goSelect->SetActive(select);
}

std::string QuestBar::StateText(QuestDetail& quest) {
    switch (static_cast<EQuestSTT>(quest.STT)) {
        case EQuestSTT::Ordering: return "受注中";
        case EQuestSTT::Acheive: {
            const std::string rest = quest.GetRestTimeText();
            // A cleared quest with waiting time left tells how long it is until the next try.
            return rest.empty() ? "クリア済み" : "再挑戦まで あと" + rest;
        }
        case EQuestSTT::Impossible: return "受注不可";
        default: return "";
    }
}

std::string QuestBar::LimitText(const QuestDetail& quest, DateTime now) {
    // A span with no time left reads as nothing, and so does its label, rather than a lone "あと".
    const auto left = [](TimeSpan span) {
        const std::string rest = Util::GetTimeSpanString(span);
        return rest.empty() ? rest : "あと" + rest;
    };
    std::string text;
    // A limit that does not read as a date shows nothing.
    if (!quest.TL.empty())
        if (const std::optional<DateTime> limit = DateTime::Parse(quest.TL)) text = left(*limit - now);
    const auto categ = static_cast<EQuestCategory>(quest.CATEG);
    const bool extra = categ == EQuestCategory::Sub_Extra || categ == EQuestCategory::Event_Extra;
    // Other categories stop at their own limit. An extra quest goes on to its waiting time, unless
    // it can be ordered or is under way.
    if (!extra || IsState(quest, EQuestSTT::Orderable) || IsState(quest, EQuestSTT::Ordering)) return text;
    // An empty or unreadable date counts as the earliest.
    const DateTime cleared = DateTime::Parse(quest.LC).value_or(DateTime{});
    const DateTime tried = DateTime::Parse(quest.LT).value_or(DateTime{});
    // The day runs from the later of the two dates. With a clear at 18:00 and a try at 20:00 on 10
    // May, it ends at 20:00 on 11 May, so 12 hours are left at 08:00 that morning.
    const TimeSpan untilReset = std::max(cleared, tried).AddDays(1) - now;
    const TimeSpan interval = TimeSpan::FromSeconds(static_cast<double>(quest.INT_VAL));
    return left(interval >= TimeSpan::FromDays(1) ? untilReset : interval);
}

void QuestBar::InitLimit() {
    if (!m_sLimit) return;
    const std::string text = m_sInfo ? LimitText(*m_sInfo, GameStateManager::Instance()->sServerTime()) : "";
    m_sLimit->text = text;
    m_sLimit->Object()->SetActive(!text.empty());
}

void QuestBar::InitKindMark() {
    // The marks are switched off first because a reused bar may still show those of its last
    // quest.
    SetActive(m_goAcademyMark, false);
    SetActive(m_goSpecialMark, false);
    SetActive(m_goExtraMark2, false);
    SetActive(m_goExtraMark, false);
    SetActive(m_goCharangeMark, m_sMaster->CHALLENGE);
    const EQuestCategory categ = m_sMaster->CATEG;
    if (categ == EQuestCategory::Sub_Extra || categ == EQuestCategory::Event_Extra) {
        SetActive(m_goExtraMark, m_sMaster->OFFICIAL_EXAMINATION);
        SetActive(m_goExtraMark2, true);
    } else if (categ == EQuestCategory::Event_Special) {
        SetActive(m_goSpecialMark, true);
    }
    // A ticket's quest is special whatever its category.
    if (m_sMaster->GROUP == EQuestGroup::Ticket) {
        SetActive(m_goSpecialMark, true);
        SetActive(m_goExtraMark, false);
        SetActive(m_goExtraMark2, false);
    }
}

void QuestBar::InitPartyin(int partyIn) {
    if (!m_txGetChara) return;
    // partyIn is the ID of the character whose face is shown; zero hides the picture together with
    // its parent.
    m_txGetChara->Object()->Parent()->SetActive(partyIn > 0);
    if (partyIn > 0) UIAssetBundleTexture::Regist(UIDefine::GetFaceIconPath(partyIn, true), m_txGetChara);
}

void QuestBar::OnClickedClear() {
    // The stamp also appears on given-up quests, so the state is checked here before the board is
    // asked.
    if (!m_sInfo || !IsState(*m_sInfo, EQuestSTT::Acheive)) return;
    if (const Handle<QuestListWindow> board = GetInParents<QuestListWindow>()) board->OpenAcheive(m_sInfo->DF, false);
}

void QuestBar::InitKeyQuest(int chapter) {
    if (!m_sKeyQuest) return;
    // The number serves as a switch; its size does not reach the text.
    m_sKeyQuest->Object()->Parent()->SetActive(chapter > 0);
    if (chapter > 0) m_sKeyQuest->text = "キークエスト";
}

// The finished, given-up and locked looks of the bar.
void QuestBar::InitUnlockInfo() {
    // A missing quest info means locked. At most one of the three flags holds, as the other two
    // each need an info with their own state.
    const bool locked = !m_sInfo;
    const bool cleared = !locked && IsState(*m_sInfo, EQuestSTT::Acheive);
    const bool given = !locked && IsState(*m_sInfo, EQuestSTT::Discard);
    if (m_goClearMark) {
        m_goClearMark->SetActive(cleared || given);
        // The stamp has its own button, which stays usable on a cleared quest although the bar's
        // button below is turned off.
        if (const Handle<Button> stamp = m_goClearMark->Get<Button>()) stamp->interactable = cleared;
    }
    if (m_sClearText && (cleared || given)) m_sClearText->text = cleared ? "[b]CLEAR" : "[b]GIVEUP";
    if (m_goBlackFilter) m_goBlackFilter->SetActive(locked || cleared || given);
    if (const Handle<Button> button = Get<Button>()) button->interactable = !(locked || cleared || given);
    if (m_goPartsRoot) m_goPartsRoot->SetActive(!locked);
    if (m_goLockMark) m_goLockMark->SetActive(locked);
    if (!locked || !m_sUnlockInfo) return;
    std::string first = "まだ遊べないクエストです", second;
    // Left empty, the label keeps the visibility it already has; a value sets it.
    std::optional<bool> firstShown;
    if (m_sMaster->CATEG == EQuestCategory::Side) {
        firstShown = false;
    } else if (m_sMaster->CATEG == EQuestCategory::Chara) {
        const Ref<MasterChara> chara = MasterData::Chara ? MasterData::Chara->Find(m_sMaster->CHARA) : nullptr;
        const Ref<MasterChara::Qst> entry =
            chara ? chara->QST.Find([&](const Ref<MasterChara::Qst>& qst) { return qst->QUEST_DF == m_sMaster->DF; })
                  : nullptr;
        const Ref<PartyInfo> party = GameStateManager::Instance()->sParty;
        // The tests run in order: an episode number below 1, no entry in the character's quest
        // table, a character outside the party, and last the level. A required level of 20 reads
        // LV20必要.
        if (m_sMaster->QUEST_NO < 1) {
            firstShown = true;
        } else if (!entry) {
            first = "設定があるのにクエストがない";
            Log::Warning("クエストが見つからない EP:{}", m_sMaster->QUEST_NO);
        } else if (!party || !party->GetMember(m_sMaster->CHARA)) {
            first = "仲間になると解放";
        } else {
            first = fmt::format("LV{}必要", entry->LV);
            second = "※解放済みキャラクエストをクリア";
            firstShown = true;
        }
    }
    m_sUnlockInfo->text = first;
    if (firstShown) m_sUnlockInfo->Object()->SetActive(*firstShown);
    if (m_sUnlockInfo2) m_sUnlockInfo2->text = second;
}

void QuestBar::UpdateInfo(Ref<QuestDetail> quest) {
    if (!quest) return;
    // The quest can be held in two places, as the shown one and among the line's steps. Both are
    // matched by ID and replaced, so that they do not drift apart.
    if (m_sInfo && quest->DF == m_sInfo->DF) m_sInfo = quest;
    for (Ref<QuestDetail>& each : m_vInfo)
        if (each && each->DF == quest->DF) each = quest;
    Refresh();
}

void QuestBar::Refresh() {
    m_sState->text = m_sInfo ? StateText(*m_sInfo) : "未開放";
    if (m_goProgressMark) m_goProgressMark->SetActive(m_sInfo && IsState(*m_sInfo, EQuestSTT::Ordering));
    InitUnlockInfo();
    InitLimit();
    UpdateBadge();
}

// A key side quest that waits to be ordered, while the board shows its badge.
void QuestBar::UpdateBadge() {
    if (!m_goBadge) return;
    const bool key = m_sMaster && m_sMaster->GROUP == EQuestGroup::Side && m_sMaster->KEY_QUEST > 0;
    // Three things must hold together: the row is a key side quest, its shown step can be ordered
    // now, and the board wants key badges shown.
    m_goBadge->SetActive(key && m_sInfo && IsState(*m_sInfo, EQuestSTT::Orderable) &&
                         QuestListWindow::IsNeedKeyBadge());
}

// --- Folders

namespace {

// The meaning of id depends on the tab: a chapter for side quests, a character for character
// quests.
bool InFolder(const MasterQuestInfo& master, QuestListWindow::ETabKind kind, int id) {
    if (kind == QuestListWindow::ETabKind::eSIDE) return master.CATEG == EQuestCategory::Side && master.CHAPTER == id;
    return master.CATEG == EQuestCategory::Chara && master.CHARA == id;
}

}  // namespace

void QuestBarRoot::Init(int id, QuestListWindow::ETabKind kind, const List<Ref<QuestDetail>>& playList) {
    m_iID = id;
    if (kind == QuestListWindow::ETabKind::eSIDE) {
        SetActive(m_sChara.goRoot, false);
        SetActive(m_sSide.goRoot, true);
        // A side folder borrows its title from the first main quest of the same chapter.
        const Ref<MasterQuestInfo> opening = MasterData::Quest->List().Find([id](const Ref<MasterQuestInfo>& row) {
            return row->CHAPTER == id && row->QUEST_NO == 1 && row->CATEG == EQuestCategory::Main;
        });
        m_sSide.sName->text =
            fmt::format("{}章 {}", id, opening ? std::string(opening->NAME) : "！！親クエストが見つからなかった！！");
    } else if (kind == QuestListWindow::ETabKind::eCHARA) {
        SetActive(m_sChara.goRoot, true);
        SetActive(m_sSide.goRoot, false);
        const Ref<MasterChara> chara = MasterData::Chara ? MasterData::Chara->Find(id) : nullptr;
        // Character 1 carries the player's own user name in place of the one in the table.
        m_sChara.sName->text = id == 1 ? std::string(GameStateManager::Instance()->UserName())
                               : chara ? std::string(chara->NAME)
                                       : "";
        if (m_sChara.txFaceIcon) UIAssetBundleTexture::Regist(UIDefine::GetFaceIconPath(id, true), m_sChara.txFaceIcon);
        if (m_sChara.sLV) m_sChara.sLV->text = LevelText(id);
    }
    UpdateInfo(kind, playList);
    // A reused folder may still be open. Closing sets its length to 0, which makes the next tap
    // open it.
    Close();
    Select(false);
}

std::string QuestBarRoot::LevelText(int charaId) {
    const Ref<PartyInfo> party = GameStateManager::Instance()->sParty;
    const Ref<PartyMember> member = party ? party->GetMember(charaId) : nullptr;
    // A member at level 12 with a cap of 40 reads 12/40; a character outside the party reads 1/--.
    return member ? fmt::format("{}/{}", member->LV, member->LVCAP) : "1/--";
}

// The share of the chapter's side quests that are cleared.
void QuestBarRoot::UpdateInfo(QuestListWindow::ETabKind kind, const List<Ref<QuestDetail>>& playList) {
    if (kind != QuestListWindow::ETabKind::eSIDE) return;
    int total = 0, cleared = 0;
    // The total comes from the master table and not from the player's list, so quests that the
    // player does not have yet count as not cleared.
    for (const Ref<MasterQuestInfo>& master : MasterData::Quest->List()) {
        if (!InFolder(*master, kind, m_iID)) continue;
        ++total;
        const Ref<QuestDetail> quest = playList.Find([&](const auto& play) { return play->DF == master->DF; });
        if (quest && IsState(*quest, EQuestSTT::Acheive)) ++cleared;
    }
    // With 3 of 8 cleared, 37.5 is rounded to 38%. The test on total avoids a division by zero for
    // a chapter without side quests.
    m_sSide.sProgress->text = fmt::format("{}%", total > 0 ? std::lround(100.0 * cleared / total) : 0L);
}

// It says what a tap does next, and its frame grows over the bars that follow it.
void QuestBarRoot::Folder::Open(int len) {
    if (sOpenCloseText) sOpenCloseText->text = "とじる";
    if (goOpenArrow) goOpenArrow->SetLocalEuler(Vec3(0));
    Set(len, false);
    SetActive(goOpen, true);
    SetActive(goClose, false);
}

void QuestBarRoot::Folder::Close() {
    if (sOpenCloseText) sOpenCloseText->text = "ひらく";
    if (goOpenArrow) goOpenArrow->SetLocalEuler(Vec3(0, 0, 180));
    Set(0, true);
    SetActive(goOpen, false);
    SetActive(goClose, true);
}

int QuestBarRoot::Folder::TargetHeight(int len) const {
    // With a base of 80, bars of 100 and a margin of 10, for example, three bars give 80 + 300 +
    // 10 = 390. A closed folder has no margin and returns to the base.
    return iBaseHeight + kBarHeight * len + (len >= 1 ? kBottomMargin : 0);
}

void QuestBarRoot::Folder::Set(int len, bool immidiate) {
    iLength = len;
    // Measured once, before the first resize; a later measurement would take the grown frame for
    // the base. Zero means not measured yet.
    if (iBaseHeight == 0 && sFrame) iBaseHeight = Math::RoundToInt(sFrame->Height());
    const float target = static_cast<float>(TargetHeight(len));
    for (const Handle<Sprite>& sprite : {sBase, sFrame}) {
        if (!sprite) continue;
        if (immidiate) {
            // A height animation that is still running would overwrite the height set here.
            if (const Handle<HeightTween> running = sprite->Get<HeightTween>()) running->SetEnabled(false);
            sprite->SetHeight(target);
            continue;
        }
        Handle<HeightTween> tween = sprite->Get<HeightTween>();
        if (!tween) tween = sprite->Object()->Add<HeightTween>();
        // Starts at the present height, so the frame grows from wherever it stands.
        tween->from = sprite->Height();
        tween->to = target;
        tween->duration = kResizeSec;
        tween->Restart(true);
    }
}

void QuestBarRoot::Select(bool sw) {
    if (m_goSelect) m_goSelect->SetActive(sw);
}

// A row that a closed folder gave back, before a new one.
Handle<QuestBar> QuestListView::GetFreeRow() {
    // The count covers rows that a closed folder switched off but did not return, so these are
    // taken before another is requested. Such a row keeps its old content until Init.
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
    // Folders are made on demand and kept for later tabs. The tap handler is added once per folder
    // and reads the folder's ID when it runs, so reuse for another chapter needs no new handler.
    if (!m_vRootList.HasIndex(index)) {
        const Handle<QuestBarRoot> folder =
            Util::InstantiateInChildren<QuestBarRoot>(m_goTitleListItemPrefab, m_trRoot, false, false, true);
        folder->OpenButton()->onClick.Add({this, [this, folder] { OnSelectRoot(folder, false); }});
        // Drawn before every bar, so that an open folder's frame lies behind the bars it holds.
        folder->Object()->SetSiblingIndex(0);
        m_vRootList.Add(folder);
    }
    const Handle<QuestBarRoot> folder = m_vRootList[index];
    folder->Object()->SetActive(true);
    return folder;
}

// Folders of side chapters or characters, each followed by its quest lines while it is open; the active quest's opens.
void QuestListView::BuildFolders(Ref<QuestDetail> active) {
    List<int> ids = List<int>::Empty();
    m_vMasterList = List<Ref<MasterQuestInfo>>::Empty();
    const List<Ref<MasterQuestInfo>>& table = MasterData::Quest->List();
    if (m_eKind == ETabKind::eSIDE) {
        // A chapter gets a folder when the player has at least one of its quests. The master list
        // below also takes the chapter's other visible quests, and those appear as locked lines.
        for (const Ref<QuestDetail>& quest : m_vList)
            if (!ids.Contains(MasterOf(quest->DF)->CHAPTER)) ids.Add(MasterOf(quest->DF)->CHAPTER);
        m_vMasterList = table.FindAll([&](const Ref<MasterQuestInfo>& row) {
            return row->CATEG == EQuestCategory::Side && !row->INVISIBLE && ids.Contains(row->CHAPTER);
        });
    } else if (!m_vList.empty()) {
        m_vMasterList = table.FindAll(
            [](const Ref<MasterQuestInfo>& row) { return row->CATEG == EQuestCategory::Chara && !row->INVISIBLE; });
        const Ref<PartyInfo> party = GameStateManager::Instance()->sParty;
        // The master list holds the quests of characters outside the party too, but a folder is
        // made just for party members.
        for (const Ref<MasterQuestInfo>& row : m_vMasterList)
            if (party && party->GetMember(row->CHARA) && !ids.Contains(row->CHARA)) ids.Add(row->CHARA);
    }
    // The rows go back before the folders are set up again, so that no line of the former content
    // stays in the list.
    Clear();
    for (const Handle<QuestBarRoot>& folder : m_vRootList) folder->Object()->SetActive(false);
    Handle<QuestBarRoot> target;
    int targetQuest = 0;
    for (int i = 0; i < ids.Count(); ++i) {
        const Handle<QuestBarRoot> folder = GetFolder(i);
        // The layout sorts by name, so the padded ID puts the folders in number order. Chapter 3
        // becomes 00003, and its lines, 00003_00001 and onward, fall right behind it.
        folder->Object()->SetName(fmt::format("{:05}", ids[i]));
        folder->Init(ids[i], m_eKind, m_vList);
        if (active && FolderOf(*MasterOf(active->DF)) == ids[i]) target = folder;
    }
    m_sSelectQuest = nullptr;
    m_iSelectID = 0;
    if (target) {
        const Ref<MasterQuestInfo> master = MasterOf(active->DF);
        targetQuest = active->DF;
        // OnSelectRoot compares the ID of a line's first step with m_iSelectID. If the active side
        // quest is step 2, the ID of step 1 is used instead; without such a row the active quest's
        // own ID stays.
        if (m_eKind == ETabKind::eSIDE)
            if (const Ref<MasterQuestInfo> first = table.Find([&](const Ref<MasterQuestInfo>& row) {
                    return row->CATEG == EQuestCategory::Side && row->CHAPTER == master->CHAPTER &&
                           row->QUEST_NO == master->QUEST_NO && row->QUEST_SUB_NO == 1;
                }))
                targetQuest = first->DF;
        // Must be set before the folder opens, because the lines compare themselves with it while
        // they are built.
        m_iSelectID = targetQuest;
        OnSelectRoot(target, true);
        target->Select(true);
        m_sSelectQuestRoot = target;
        // The row exists only after the folder has opened. IsInclude also matches a later step,
        // which covers character quests, whose ID was not turned into that of the first step.
        for (int i = 0; i < UseCount(); ++i)
            if (Get(i)->Object()->IsActive() && Get(i)->IsInclude(targetQuest)) m_sSelectQuest = Get(i);
        if (m_sSelectQuest) m_sSelectQuest->Select(true);
        m_sDetail->Object()->SetActive(true);
        m_sDetail->Init(active->DF, active, m_asDegreeList, false, true);
    }
}

void QuestListView::OnSelectRoot(Handle<QuestBarRoot> target, bool force) {
    const std::string prefix = target->Object()->Name();
    // No elements means closed, so this call opens the folder; otherwise it closes it. With force
    // set, no sound is played.
    if (target->GetElementNum() < 1) {
        const List<Ref<MasterQuestInfo>> same =
            m_vMasterList.FindAll([&](const Ref<MasterQuestInfo>& row) { return FolderOf(*row) == target->ID(); });
        // One line is made for each first step, and the later steps with the same QUEST_NO are
        // gathered into it. Steps 1-1, 1-2 and 2-1 give two lines.
        const List<Ref<MasterQuestInfo>> firsts =
            same.FindAll([](const Ref<MasterQuestInfo>& row) { return row->QUEST_SUB_NO == 1; });
        for (const Ref<MasterQuestInfo>& first : firsts) {
            const List<Ref<MasterQuestInfo>> group =
                same.FindAll([&](const Ref<MasterQuestInfo>& row) { return row->QUEST_NO == first->QUEST_NO; });
            // This comes out empty when the player has none of the steps, and the line then shows
            // as locked.
            const List<Ref<QuestDetail>> details = m_vList.FindAll([&](const Ref<QuestDetail>& quest) {
                return group.Exists([&](const Ref<MasterQuestInfo>& row) { return row->DF == quest->DF; });
            });
            const Handle<QuestBar> row = GetFreeRow();
            row->Object()->SetName(fmt::format("{}_{:05}", prefix, first->QUEST_NO));
            const Handle<Button> button = row->Get<Button>();
            // A reused row still carries the handler of its last use; without the clearing, one
            // tap would run both.
            button->onClick.Clear();
            button->onClick.Add({this, [this, row] { OnSelectQuest(row); }});
            row->Init(group, details, first->DF == m_iSelectID, target->ID());
        }
        target->Open(firsts.Count());
        if (!force) SystemSound::Play(SystemSound::kPress);
    } else {
        target->Close();
        // The lines are found by name, with the underscore included so that the folder's name is
        // matched as a whole. They are switched off and not returned, and GetFreeRow picks them up
        // again.
        for (int i = 0; i < UseCount(); ++i)
            if (Get(i)->Object()->Name().starts_with(prefix + "_")) Get(i)->Object()->SetActive(false);
        if (!force) SystemSound::Play(SystemSound::kClose);
    }
    Reposition();
}

Ref<QuestDetail> QuestListView::GetActiveQuest(ETabKind kind, const List<Ref<QuestDetail>>& list, int hotChapter) {
    // A hot chapter puts its key quests ahead of the rest: those under way before those that can
    // be ordered, and the lowest QUEST_NO first. If it has none, the normal choice follows.
    if (kind == ETabKind::eSIDE && hotChapter > 0)
        for (const EQuestSTT state : {EQuestSTT::Ordering, EQuestSTT::Orderable}) {
            List<Ref<QuestDetail>> keys = list.FindAll([&](const Ref<QuestDetail>& quest) {
                const Ref<MasterQuestInfo> master = MasterOf(quest->DF);
                return IsState(*quest, state) && master && master->KEY_QUEST >= 1 && master->CHAPTER == hotChapter;
            });
            keys.Sort([](const Ref<QuestDetail>& a, const Ref<QuestDetail>& b) {
                return MasterOf(a->DF)->QUEST_NO < MasterOf(b->DF)->QUEST_NO;
            });
            if (!keys.empty()) return keys[0];
        }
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
                // The values are negated so that the larger comes first: key 2 in chapter 5 gives
                // -2, -5 and goes before key 0 in chapter 9 with 0, -9. The ID settles ties.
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

// Quests under way come first, then by state; within a state the free list goes by the ether it pays and the reading
// (its quests under way beside those that cannot be ordered), the others by chapter and number.
std::string QuestListView::SortKey(ETabKind kind, const QuestDetail& quest, const MasterQuestInfo& master) {
    const bool underWay = IsState(quest, EQuestSTT::Ordering);
    // Keys are compared as text, so numbers are padded with zeros to a fixed width; without that,
    // 1200 would sort before 300.
    if (kind == ETabKind::eFREE)
        return fmt::format("{}{:08}{}", underWay ? 1 : quest.STT, EtherOf(master), master.KANA.c_str());
    // Step 1 of quest 12 in chapter 3, when under way, starts with 0, 0003, 00012 and 00001. The
    // ID at the end separates quests that are otherwise equal.
    return fmt::format("{}{:04}{:05}{:05}{:010}", underWay ? 0 : quest.STT, master.CHAPTER, master.QUEST_NO,
                       master.QUEST_SUB_NO, quest.DF);
}

void QuestListView::Init(ETabKind kind, List<Ref<QuestDetail>> list, List<Ref<DegreeMissionInfo>> degree) {
    LoadDetailWindow();
    m_eKind = kind;
    m_asDegreeList = std::move(degree);
    // Sets the rule that the rest of the class leans on: the quests in m_vList are not null and
    // have a master row.
    m_vList = list.FindAll([](const Ref<QuestDetail>& quest) { return quest && MasterOf(quest->DF); });
    // Chosen in the board's order, before the rows are.
    Ref<QuestDetail> active = GetActiveQuest(kind, m_vList, kind == ETabKind::eSIDE ? m_iHotChapter : 0);
    // The hot chapter counts for a single opening of the side tab.
    if (kind == ETabKind::eSIDE) m_iHotChapter = 0;
    m_vList.Sort([kind](const Ref<QuestDetail>& a, const Ref<QuestDetail>& b) {
        return SortKey(kind, *a, *MasterOf(a->DF)) < SortKey(kind, *b, *MasterOf(b->DF));
    });

    m_goNoneText->SetActive(m_vList.empty());
    // For a list that has quests, but none under way or ready to be ordered; the text above it is
    // for an empty list.
    m_goEnableQuestNoneText->SetActive(!active && !m_vList.empty());
    m_sDetail->Object()->SetActive(static_cast<bool>(active));
    // Before the rows, which the scroll view then shows from the top of the list's new place.
    const bool free = kind == ETabKind::eFREE;
    SetActiveSortFilterButton(free);
    const bool folders = kind == ETabKind::eSIDE || kind == ETabKind::eCHARA;
    // Folder lists take their order from the object names. Plain lists do not, as Build makes
    // their rows in the order wanted.
    if (const Handle<ChildLayout> grid = m_trRoot->Get<ChildLayout>()) grid->sortByName = folders;
    for (const Handle<QuestBarRoot>& folder : m_vRootList) folder->Object()->SetActive(false);
    if (folders) {
        BuildFolders(active);
    } else if (kind == ETabKind::eFREE) {
        // The free list opens on its first row; until the quest lesson is done, on the lesson's quest, put first.
        List<Ref<QuestDetail>> shown = m_vList;
        const int lesson = shown.FindIndex([](const Ref<QuestDetail>& quest) { return quest->DF == kLessonFreeQuest; });
        // Index 0 is already first and -1 means absent, so just the later places need the move.
        if (lesson > 0 && !TutorialManager::Instance()->GetFlag(eTutorial::Main11_Quest)) {
            const Ref<QuestDetail> first = shown[lesson];
            shown.RemoveAt(lesson);
            shown.Insert(0, first);
        }
        Build(shown, shown.At(0));
    } else {
        // The selected quest heads the event and ticket lists.
        List<Ref<QuestDetail>> shown = m_vList;
        if (active) {
            shown.Remove(active);
            shown.Insert(0, active);
        }
        Build(shown, active);
    }

    SetFilterButtonColor(false);
    ChangeButtonLabel("　並び替え", "絞り込み");
    // New content starts unfiltered, so the dialog's choice goes back as well; otherwise it would
    // open with settings that the list does not follow.
    if (m_sSortFilterDialog) m_sSortFilterDialog->ResetInfo();
    if (m_sFreeQuestSortButtonOrderSprite) m_sFreeQuestSortButtonOrderSprite->SetActive(false);
}

// Only the free list has the sort and filter buttons; the other lists take their strip too.
void QuestListView::SetActiveSortFilterButton(bool isFreeQuest) {
    if (m_sFreeQuestSortButton) m_sFreeQuestSortButton->SetActive(isFreeQuest);
    if (m_sFreeQuestFilterButton) m_sFreeQuestFilterButton->SetActive(isFreeQuest);
    if (const Handle<UiRect> rect = Object()->Get<UiRect>())
        rect->margin = isFreeQuest ? m_vFreeQuestScrollViewSize : m_vNomalScrollViewSize;
}

// Rows for `shown`, in its order; `active` is selected and shown in the pane.
void QuestListView::Build(const List<Ref<QuestDetail>>& shown, Ref<QuestDetail> active) {
    // Forgotten before the rows are returned, since the selected one may be among them.
    m_sSelectQuest = nullptr;
    m_iSelectID = 0;
    Clear();
    for (const Ref<QuestDetail>& quest : shown) {
        const Handle<QuestBar> row = GetObject();
        // Before Init, which may hook the lesson's arrow to the same click.
        const Handle<Button> button = row->Get<Button>();
        button->onClick.Clear();
        button->onClick.Add({this, [this, row] { OnSelectQuest(row); }});
        // Folder 0 marks a row that lies in no folder, so a reused row does not keep the ID of its
        // old one.
        row->SetFolder(0);
        const bool selected = active && active->DF == quest->DF;
        row->Init(MasterOf(quest->DF), quest, selected);
        if (selected) m_sSelectQuest = row;
    }
    Reposition();
    if (Scroll()) Scroll()->ResetPosition();
    if (m_sSelectQuest) ShowDetail(m_sSelectQuest);
}

bool QuestListView::FreeListLess(const QuestDetail& a, const QuestDetail& b, EFreeQuestSort sort, EOrder order) {
    const auto state = [](const QuestDetail& quest) { return IsState(quest, EQuestSTT::Ordering) ? 1 : quest.STT; };
    // The state is compared before the chosen order comes in, so a descending sort does not turn
    // the states around. Quests under way count as state 1, as they do in SortKey for the free
    // list.
    if (state(a) != state(b)) return state(a) < state(b);
    const Ref<MasterQuestInfo> ma = MasterOf(a.DF), mb = MasterOf(b.DF);
    const auto value = [sort](const MasterQuestInfo& master) {
        switch (sort) {
            case EFreeQuestSort::eRWD_ETHER: return EtherOf(master);
            case EFreeQuestSort::eRNK_PT: return master.RNK_PT;
            // Sorting by name gives equal values here, which leaves the reading to decide.
            default: return 0;
        }
    };
    const auto key = [&](const MasterQuestInfo& master) { return std::pair(value(master), std::string(master.KANA)); };
    // Descending swaps the two sides instead of negating the result, so equal keys give false both
    // ways, as a sort's comparison must. With ether 100 and 300, ascending puts 100 first and
    // descending 300.
    return order == EOrder::eASC ? key(*ma) < key(*mb) : key(*mb) < key(*ma);
}

bool QuestListView::PassesFilters(const MasterQuestInfo& master, ERewardTypeKind reward, EQuestTypeFilterKind type,
                                  EQuestConditionKind condition) {
    // With the full filter a quest passes even without item rewards. With a partial one it needs
    // at least one reward item of a chosen category.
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
    // The callback runs when the dialog closes, so the list is rebuilt once and not at each tap.
    if (m_sSortFilterDialog) m_sSortFilterDialog->Init({this, &QuestListView::ExecuteSortFilter});
}

void QuestListView::ExecuteSortFilter() {
    const FreeQuestListSortFilterDialog& dialog = *m_sSortFilterDialog;
    // Starts from the full list each time, so that loosening a filter brings back rows that an
    // earlier one took out.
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
    // Indexed by EFreeQuestSort, so the texts must follow the order of its values.
    static const char* const kSortText[] = {"エーテル順", "アカデミーPt順", "名前順"};
    ChangeButtonLabel(kSortText[static_cast<int>(dialog.SortKind())], filtered ? "絞り込み中" : "絞り込みなし");
    SetFilterButtonColor(filtered);
    if (m_sFreeQuestSortButtonOrderSprite) {
        m_sFreeQuestSortButtonOrderSprite->SetActive(true);
        m_sFreeQuestSortButtonOrderSprite->SetLocalEuler({0, 0, dialog.OrderKind() == EOrder::eASC ? 180.0f : 0.0f});
    }
    m_sDetail->Object()->SetActive(!shown.empty());
    m_goNoneText->SetActive(shown.empty());
    // This text belongs to the list as first opened; after filtering, an empty result is told by
    // the other text alone.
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
    // Looked up once and then kept. Hidden objects are included because the pane may be switched
    // off, as Init does when there is no active quest.
    if (!m_sDetail) m_sDetail = Object()->Parent()->GetInChildren<QuestDetailWindow>(Inactive::Include);
    return m_sDetail;
}

void QuestListView::ShowDetail(Handle<QuestBar> row) {
    // In a line of several steps Master() is the shown step, so the pane gets the ID that belongs
    // to the row's Info().
    m_iSelectID = row->Master()->DF;
    m_sDetail->Object()->SetActive(true);
    m_sDetail->Init(row->Master()->DF, row->Info(), m_asDegreeList, false, true);
}

void QuestListView::OnSelectQuest(Handle<QuestBar> target) {
    // The last row may lie hidden in a closed folder. It is left alone there, as Init sets its
    // frame again when the row is reused.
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
    // Entries are swapped for the stored ones with the same ID. Membership and order stay as they
    // are, so a new quest appears after the next Init.
    for (Ref<QuestDetail>& quest : m_vList)
        if (const Ref<QuestDetail> now =
                stored.Find([&](const auto& other) { return other && other->DF == quest->DF; }))
            quest = now;
    for (int i = 0; i < UseCount(); ++i) {
        const Handle<QuestBar> row = Get(i);
        // A locked bar has no quest that could be matched by ID.
        if (!row->Info()) continue;
        row->UpdateInfo(m_vList.Find([&](const Ref<QuestDetail>& quest) { return quest->DF == row->Info()->DF; }));
    }
    // Cleared before the pane is filled again, so that it does not draw on what it kept from
    // before the update.
    m_sDetail->CacheClear();
    if (m_sSelectQuest) ShowDetail(m_sSelectQuest);
    for (const Handle<QuestBarRoot>& folder : m_vRootList)
        if (folder->Object()->IsActive()) folder->UpdateInfo(m_eKind, m_vList);
}

void QuestListView::UpdateBadge() {
    for (int i = 0; i < UseCount(); ++i) Get(i)->UpdateBadge();
}

void QuestListView::OnDisable() {
    // The selection goes with the tab; the next Init chooses a new one.
    m_sSelectQuest = nullptr;
    m_iSelectID = 0;
    // They lie beside the list, over the main tab's chapters.
    if (m_sFreeQuestSortButton) m_sFreeQuestSortButton->SetActive(false);
    if (m_sFreeQuestFilterButton) m_sFreeQuestFilterButton->SetActive(false);
}
