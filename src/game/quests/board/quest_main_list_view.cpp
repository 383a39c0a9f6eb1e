/*
 * Lists the story's chapters as bars and keeps the detail pane in step with the chosen one. The
 * list view filters the player's records down to main quests, picks the active chapter, then gives
 * each bar the records of its own chapter. A bar works out one state from those records and the
 * master rows, and its plate, marks, buttons and grids follow from that state. A click on a bar
 * moves the selection and fills the pane again from the quest the bar settled on, so a bar must be
 * initialised before it can be selected.
 */
#include "game/quests/board/quest_main_list_view.h"

#include <fmt/format.h>

#include "engine/render/texture.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/button.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/sprite.h"
#include "game/assets/master/master_quest.h"
#include "game/core/util/ui_define.h"
#include "game/messages/social/degree_mission_info.h"
#include "game/net/schema/quest.h"
#include "game/quests/board/quest_unlock.h"
#include "game/quests/detail/quest_detail_window.h"
#include "game/quests/quest_list_window.h"
#include "game/ui/system_sound.h"
#include "game/ui/ui_tween_reset.h"

COMPONENT(QuestStatus, Component, FIELDS(m_sTitle, m_sIcon, m_sPlate))
COMPONENT(QuestSideRewardListWindow, UIWindowBase)
COMPONENT(QuestMainBar, Component,
          FIELDS(m_sSelectButton, m_sRewardButton, m_sName, m_sNo, m_goSideProgressRoot, m_txAreaImage, m_goLockMark,
                 m_goSelectMark, m_goClearMark, m_sMainProgressGrid, m_sStatus, m_sConditionGrid, m_goConditionPrefab,
                 m_goBlackFilter, m_goDetailRoot),
          METHODS(OnClickedComplete))
COMPONENT(QuestMainListView, UIListView, FIELDS(m_goNoneText, m_goEnableQuestNoneText, m_sRewardWindow, m_sDetail))

namespace {

// The tween group of a bar's selection.
constexpr int kSelectTweenGroup = 10;

bool IsState(const QuestDetail& quest, EQuestSTT state) {
    return quest.STT == static_cast<int>(state);
}

// Under way or on offer: the records that can be a bar's current quest or decide the active
// chapter.
bool IsOpen(const QuestDetail& quest) {
    return IsState(quest, EQuestSTT::Ordering) || IsState(quest, EQuestSTT::Orderable);
}

// Null stands for three cases alike: the table is not loaded, the id has no row, or the row
// belongs to another category. Callers use it as a filter for main quests.
Ref<MasterQuestInfo> MainMasterOf(int df) {
    const Ref<MasterQuestInfo> master = MasterData::Quest ? MasterData::Quest->Find(df) : nullptr;
    return master && master->CATEG == EQuestCategory::Main ? master : nullptr;
}

// The main quests of the story that the tab counts: hidden ones are never listed, so they cannot be cleared here.
List<Ref<MasterQuestInfo>> MainMasters() {
    if (!MasterData::Quest) return List<Ref<MasterQuestInfo>>::Empty();
    return MasterData::Quest->List().FindAll(
        [](const Ref<MasterQuestInfo>& row) { return row->CATEG == EQuestCategory::Main && !row->INVISIBLE; });
}

// One "？" for each UTF-16 unit of the text.
std::string Masked(std::string_view text) {
    std::string masked;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        // Continuation bytes (10xxxxxx) add nothing, so a character is counted once, at its lead
        // byte. A lead byte of 0xf0 or more opens a four-byte character, which takes two UTF-16
        // units and so gets two marks. A name of two three-byte characters is six bytes long and
        // gives two marks.
        if ((byte & 0xc0) == 0x80) continue;
        masked += byte >= 0xf0 ? "？？" : "？";
    }
    return masked;
}

}  // namespace

void QuestStatus::Init(EQuestBarStat stat) {
    // A cleared chapter has no plate. The switch below has no texts for eCLEAR or eDISABLE, so the
    // labels then keep what they last showed.
    Object()->SetActive(stat != EQuestBarStat::eCLEAR);
    const auto set = [this](const char* title, const char* icon, uint32_t plate) {
        m_sTitle->text = title;
        m_sIcon->sprite = icon;
        m_sPlate->color = Color::FromRgb(plate);
    };
    switch (stat) {
        case EQuestBarStat::eACTIVE: set("進行中", "icon_quest_01", 0xe81818); break;
        case EQuestBarStat::eUNLOCK: set("進行中", "icon_quest_01_lock", 0xe8640e); break;
        case EQuestBarStat::eLOCK: set("未開放", "icon_quest_01_lock", 0x3a4ab0); break;
        default: break;
    }
}

List<Ref<MasterQuestInfo>> QuestMainBar::ChapterMasters(int chapter) {
    return MainMasters().FindAll([chapter](const Ref<MasterQuestInfo>& row) { return row->CHAPTER == chapter; });
}

// The order of the tests matters. A chapter without records is settled first, so a count of zero
// cleared quests is never compared with the master count. With three masters, three achieved
// records give eCLEAR; one achieved and one being ordered give eACTIVE; one achieved alone gives
// eLOCK. An orderable quest also ends as eLOCK here, and Init refines that case.
EQuestBarStat QuestMainBar::StatOf(int chapter, const List<Ref<QuestDetail>>& playInfo, int masterCount,
                                   int activeChapter) {
    if (playInfo.empty()) return chapter == activeChapter ? EQuestBarStat::eUNLOCK : EQuestBarStat::eDISABLE;
    const int cleared = playInfo.FindAll([](const auto& quest) { return IsState(*quest, EQuestSTT::Acheive); }).Count();
    if (cleared == masterCount) return EQuestBarStat::eCLEAR;
    if (playInfo.Exists([](const auto& quest) { return IsState(*quest, EQuestSTT::Ordering); }))
        return EQuestBarStat::eACTIVE;
    return EQuestBarStat::eLOCK;
}

void QuestMainBar::Init(int chapter, const List<Ref<QuestDetail>>& playInfo, const List<Ref<DegreeMissionInfo>>& degree,
                        int activeChapter, bool select) {
    // Immediate, so that filling the list sets each bar straight to its end state and only later
    // clicks animate.
    Select(select, true);
    m_vsMaster = ChapterMasters(chapter);
    m_vsPlayInfo = playInfo;
    const Ref<MasterQuestInfo> opening =
        m_vsMaster.Find([](const Ref<MasterQuestInfo>& row) { return row->QUEST_NO == 1; }) ?: m_vsMaster.At(0);
    m_sName->text = opening ? std::string(opening->NAME) : "";
    m_sNo->text = fmt::format("{}章", opening ? opening->CHAPTER : chapter);

    // The quest the bar stands for is chosen in three steps: the row of the first open record,
    // else the first row not yet achieved in a chapter already begun, else the opening quest. A
    // chapter without records and one with everything achieved both end on the opening quest.
    m_sCurrent = playInfo.Find([](const Ref<QuestDetail>& quest) { return IsOpen(*quest); });
    m_sMaster = m_sCurrent ? m_vsMaster.Find([&](const auto& row) { return row->DF == m_sCurrent->DF; }) : nullptr;
    // A chapter begun and waiting for the titles of its next quest, which is not on offer yet, stands for that quest:
    // its bar and its pane tell what it asks for.
    if (!m_sMaster && !playInfo.empty())
        m_sMaster = m_vsMaster.Find([&](const Ref<MasterQuestInfo>& row) {
            // A row without a record counts as not achieved. With rows 1, 2 and 3 and an achieved
            // record for row 1 only, row 2 is taken.
            const Ref<QuestDetail> record =
                playInfo.Find([&](const Ref<QuestDetail>& quest) { return quest->DF == row->DF; });
            return !record || !IsState(*record, EQuestSTT::Acheive);
        });
    if (!m_sMaster) m_sMaster = opening;

    if (m_goSideProgressRoot) m_goSideProgressRoot->SetActive(false);
    if (m_txAreaImage && opening)
        m_txAreaImage->texture = Resources::Load<Texture>(UIDefine::GetAreaIconPath(opening->AREA));

    m_eStat = StatOf(chapter, playInfo, m_vsMaster.Count(), activeChapter);
    // A quest on offer can be ordered now, whether it waited for titles or not (the server offers it once they are
    // earned): its bar does not say 未開放 beside 受注する.
    if (m_eStat == EQuestBarStat::eLOCK && m_sCurrent && IsState(*m_sCurrent, EQuestSTT::Orderable))
        m_eStat = EQuestBarStat::eUNLOCK;
    // The plate and all the switches below read m_eStat, so they have to come after the adjustment
    // above.
    m_sStatus->Init(m_eStat);
    using enum EQuestBarStat;
    m_goClearMark->SetActive(m_eStat == eCLEAR);
    if (const Handle<Button> stamp = m_goClearMark->Get<Button>()) stamp->interactable = m_eStat == eCLEAR;
    // This grid and the progress grid below are never shown together: titles appear while the
    // chapter waits or can be ordered, pips while a quest is under way.
    m_sConditionGrid->Object()->SetActive(m_eStat == eLOCK || m_eStat == eUNLOCK);
    m_goLockMark->SetActive(m_eStat == eDISABLE);
    m_goBlackFilter->SetActive(m_eStat == eCLEAR || m_eStat == eDISABLE);
    m_sMainProgressGrid->Object()->SetActive(m_eStat == eACTIVE);
    m_goDetailRoot->SetActive(m_eStat != eDISABLE);
    // Chapters that wait, can be ordered or are under way can be selected. A cleared one answers
    // through its stamp instead, and a disabled one not at all.
    m_sSelectButton->interactable = m_eStat != eCLEAR && m_eStat != eDISABLE;
    // The label already holds the opening quest's real name, which is masked in place. The chapter
    // number stays readable.
    if (m_eStat == eDISABLE) m_sName->text = Masked(m_sName->text);

    // Both helpers read members set above: the conditions come from m_sMaster, the pips from
    // m_vsMaster and m_vsPlayInfo.
    InitConditions(degree);
    InitPips();
}

// Runs the full Init with no titles earned, then gives the plate eCLEAR only to hide it. m_eStat
// keeps the real state, so the marks and buttons stay as Init set them.
void QuestMainBar::InitOrder(int chapter, const List<Ref<QuestDetail>>& playInfo, int activeChapter, bool select) {
    Init(chapter, playInfo, nullptr, activeChapter, select);
    m_sStatus->Init(EQuestBarStat::eCLEAR);
}

// The titles that the chapter's quest now asks for. The list that is walked is the one that was tested.
void QuestMainBar::InitConditions(const List<Ref<DegreeMissionInfo>>& degree) {
    // Inactive rows are included so that those hidden by an earlier call are used again. With two
    // rows present and three titles to show, only the third is instantiated.
    const List<Handle<QuestUnlockCondition>> rows =
        m_sConditionGrid->Object()->GetAllInChildren<QuestUnlockCondition>(Inactive::Include);
    // Hiding every row first keeps surplus rows of a longer earlier list from staying visible.
    for (const Handle<QuestUnlockCondition>& row : rows) row->Object()->SetActive(false);
    if (!m_sMaster || m_sMaster->UNLOCK.empty()) return;
    for (int i = 0; i < m_sMaster->UNLOCK.Count(); ++i) {
        const Handle<QuestUnlockCondition> row =
            rows.HasIndex(i)
                ? rows[i]
                : Instantiate(m_goConditionPrefab, m_sConditionGrid->Object())->Get<QuestUnlockCondition>();
        row->Init(m_sMaster->UNLOCK[i], degree, true);
        row->Object()->SetActive(true);
    }
    // Hidden surplus rows must not take up a place in the layout.
    m_sConditionGrid->skipInactive = true;
    m_sConditionGrid->LayOut();
}

void QuestMainBar::InitPips() {
    // With five quests in the chapter and two complete, the first two pips get kDonePip and the
    // other three kOpenPip. The colours show how many are done, not which ones.
    const int done = m_vsPlayInfo.FindAll([](const Ref<QuestDetail>& quest) { return quest->IsComplete(); }).Count();
    List<Handle<Sprite>> pips = m_sMainProgressGrid->Object()->GetAllInChildren<Sprite>(Inactive::Include);
    for (const Handle<Sprite>& pip : pips) pip->Object()->SetActive(false);
    // The first pip is the template for further ones, so a grid without a single pip stays empty.
    for (int i = 0; i < m_vsMaster.Count() && !pips.empty(); ++i) {
        if (!pips.HasIndex(i)) pips.Add(Instantiate(pips[0], m_sMainProgressGrid->Object()));
        pips[i]->color = i < done ? kDonePip : kOpenPip;
        pips[i]->Object()->SetName(fmt::format("{:02}", i));
        pips[i]->Object()->SetActive(true);
    }
    m_sMainProgressGrid->LayOut();
}

// The tween driver is added on first use and found again afterwards. It runs group 10 among the
// bar's children, forward to select and in reverse to deselect; the immediate form jumps to the
// matching end instead of playing.
void QuestMainBar::Select(bool sw, bool immidiate) {
    m_goSelectMark->SetActive(sw);
    Handle<UITweenReset> driver = Get<UITweenReset>();
    if (!driver) {
        driver = Object()->Add<UITweenReset>();
        driver->m_tweenGroup = kSelectTweenGroup;
        driver->m_inChildren = true;
    }
    if (!immidiate) return sw ? driver->ResetTweenForward() : driver->ResetTweenReverse();
    driver->FindTweener();
    if (sw)
        driver->SetFinish(false);
    else
        driver->SetStart(false);
}

// The first open record in list order wins, even if a later one belongs to a lower chapter. shown
// is written only in that case, so the caller must start it at null.
int QuestMainListView::ActiveChapter(const List<Ref<QuestDetail>>& list, Ref<QuestDetail>* shown) {
    List<int> reached = {1};
    for (const Ref<QuestDetail>& quest : list) {
        const Ref<MasterQuestInfo> master = quest ? MainMasterOf(quest->DF) : nullptr;
        if (!master) continue;
        if (IsOpen(*quest)) {
            if (shown) *shown = quest;
            return master->CHAPTER;
        }
        reached.Add(master->CHAPTER);
    }
    int last = 0;
    for (const Ref<MasterQuestInfo>& row : MainMasters()) last = std::max(last, row->CHAPTER);
    // Leaves before the clamp, whose upper bound must not be below its lower bound of 1.
    if (last == 0) return 0;
    const int highest = *std::max_element(reached.begin(), reached.end());
    // Records reaching chapter 3 of 5 give 4; once chapter 5 is reached the result stays 5.
    return std::clamp(highest + 1, 1, last);
}

void QuestMainListView::Init(const List<Ref<QuestDetail>>& list, List<Ref<DegreeMissionInfo>> degree) {
    LoadDetailWindow();
    Clear();
    m_asMissionDegreeList = std::move(degree);
    // Null records and other categories are dropped here, which is why the grouping by chapter
    // below can use MainMasterOf without a null test.
    m_vList = list.FindAll([](const Ref<QuestDetail>& quest) { return quest && MainMasterOf(quest->DF); });

    const List<Ref<MasterQuestInfo>> masters = MainMasters();
    // Chapters keep the order in which the master table first names them; they are not sorted by
    // number.
    List<int> chapters = List<int>::Empty();
    for (const Ref<MasterQuestInfo>& row : masters)
        if (!chapters.Contains(row->CHAPTER)) chapters.Add(row->CHAPTER);

    Ref<QuestDetail> shown;
    const int active = ActiveChapter(m_vList, &shown);
    m_iSelectID = active;
    m_sSelectQuest = nullptr;
    for (const int chapter : chapters) {
        const Handle<QuestMainBar> bar = GetObject();
        const List<Ref<QuestDetail>> records = m_vList.FindAll(
            [chapter](const Ref<QuestDetail>& quest) { return MainMasterOf(quest->DF)->CHAPTER == chapter; });
        bar->Init(chapter, records, m_asMissionDegreeList, active, chapter == active);
        if (chapter == active) m_sSelectQuest = bar;
    }
    m_goNoneText->SetActive(masters.empty());

    const bool detail = active >= 1;
    m_sDetail->Object()->SetActive(detail);
    if (detail) {
        int df = shown ? shown->DF : 0;
        if (!shown) {
            // The opening quest of the chapter, a main one: other categories share chapter numbers.
            const Ref<MasterQuestInfo> opening = masters.Find(
                [active](const Ref<MasterQuestInfo>& row) { return row->CHAPTER == active && row->QUEST_NO == 1; });
            df = opening ? opening->DF : 0;
            // A chapter already cleared shows its quest as cleared, not as waiting for its titles.
            shown = m_vList.Find([df](const Ref<QuestDetail>& quest) { return quest->DF == df; });
        }
        m_sDetail->Init(df, shown, m_asMissionDegreeList, false, true);
    }

    // The bars need their final positions before the scroll offset is taken from the selected one.
    // A bar at y -240 gives a move of +240.
    Reposition();
    if (Scroll()) {
        Scroll()->ResetPosition();
        if (m_sSelectQuest) Scroll()->MoveRelative({0, -m_sSelectQuest->Object()->LocalPosition().y});
        // The selected bar comes to the top only as far as the list goes on below it: never past the last bar, and
        // not at all while every bar fits.
        Scroll()->RestrictWithinBounds(true);
    }
    m_goEnableQuestNoneText->SetActive(!m_sDetail->Object()->IsActive());
}

Handle<QuestMainBar> QuestMainListView::GetObject() {
    const Handle<QuestMainBar> bar = UIListViewBase<QuestMainBar>::GetObject();
    // A bar that already carries its handler is left alone; adding a second would run the
    // selection twice for one click.
    if (bar->SelectButton()->onClick.IsEmpty())
        bar->SelectButton()->onClick.Add({this, [this, bar] { OnSelectQuest(bar); }});
    if (bar->RewardButton() && bar->RewardButton()->onClick.IsEmpty())
        bar->RewardButton()->onClick.Add({this, [this, bar] { OnRewardList(bar); }});
    return bar;
}

void QuestMainListView::OnSelectQuest(Handle<QuestMainBar> target) {
    // The old bar is released before the member is overwritten, as nothing else remembers it.
    if (m_sSelectQuest) m_sSelectQuest->Select(false, false);
    m_sSelectQuest = target;
    m_iSelectID = target->Master() ? target->Master()->DF : 0;
    target->Select(true, false);
    m_sDetail->Object()->SetActive(true);
    // The record is null when the chapter's next quest is not on offer yet, so the id alone tells
    // the pane which quest to show.
    m_sDetail->Init(m_iSelectID, target->Info(), m_asMissionDegreeList, false, true);
    m_goEnableQuestNoneText->SetActive(false);
    SystemSound::Play(SystemSound::kPress);
}

void QuestMainListView::OnRewardList(Handle<QuestMainBar>) {
    m_sRewardWindow.GetObject<QuestSideRewardListWindow>()->Bringin();
}

Handle<QuestDetailWindow> QuestMainListView::LoadDetailWindow() {
    // The pane may be hidden at this point, so inactive objects are searched too. The result is
    // kept, and Init calls this first because it uses m_sDetail without a test.
    if (!m_sDetail) m_sDetail = Object()->Parent()->GetInChildren<QuestDetailWindow>(Inactive::Include);
    return m_sDetail;
}

void QuestMainBar::OnClickedComplete() {
    // The stamp acts only on a cleared chapter. With no open record left, m_sMaster is the
    // chapter's opening quest, and its id is what the board receives.
    if (m_eStat != EQuestBarStat::eCLEAR || !m_sMaster) return;
    if (const Handle<QuestListWindow> board = GetInParents<QuestListWindow>()) board->OpenAcheive(m_sMaster->DF, true);
}
