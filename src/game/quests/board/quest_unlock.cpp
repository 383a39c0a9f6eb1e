/*
 * Joins a quest's UNLOCK entries with the title's master row, found by DF and STP, and with the
 * player's mission, found by DF. The list builds a QuestUnlockBar for each entry; the bar has its
 * base class draw the icon, pips and clear mark, then adds its texts and button. A press on the
 * button goes from the bar up to the list, which passes it to the callback its owner set.
 */
#include "game/quests/board/quest_unlock.h"

#include "engine/render/texture.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/sprite.h"
#include "game/core/util/ui_define.h"
#include "game/messages/social/degree_mission_info.h"

COMPONENT(QuestUnlockCondition, Component,
          FIELDS(m_txFaceIcon, m_txDegreeIcon, m_goNextLine, m_sProgressMark, m_goClearMark))
COMPONENT(QuestUnlockBar, QuestUnlockCondition, FIELDS(m_sInfo, m_sName, m_sDetail, m_goDetailButton),
          METHODS(OnDetail))
COMPONENT(QuestUnlockConditionList, UIListView)

namespace {

// The general title that a row with fixed texts shows.
constexpr int kGeneralTitle = 1005;

// Null entries are skipped. Without a match the result is null, which Init counts as 0 steps
// reached.
Ref<DegreeMissionInfo> ProgressOf(const List<Ref<DegreeMissionInfo>>& progress, int df) {
    return progress.Find([df](const Ref<DegreeMissionInfo>& mission) { return mission && mission->DF == df; });
}

}  // namespace

void QuestUnlockCondition::Init(const Ref<MasterQuestInfo::UnlockTitle>& title,
                                const List<Ref<DegreeMissionInfo>>& progress, bool next) {
    const Ref<DegreeMissionInfo> mission = ProgressOf(progress, title->DF);
    const int now = mission ? mission->NOW : 0;
    const Ref<MasterDegreeInfo> row = MasterData::Degree ? MasterData::Degree->Find(title->DF, title->STP) : nullptr;
    if (m_txDegreeIcon) {
        m_txDegreeIcon->Object()->SetActive(true);
        m_txDegreeIcon->texture = row ? Resources::Load<Texture>(UIDefine::GetDegreeIconPath(row)) : nullptr;
    }
    InitProgress(now, title->STP);
    if (m_goNextLine) m_goNextLine->SetActive(next);
}

void QuestUnlockCondition::InitProgress(int now, int max) {
    const Handle<ChildLayout> grid = Object()->GetInChildren<ChildLayout>(Inactive::Include);
    if (grid && m_sProgressMark) {
        List<Handle<Sprite>> pips = grid->Object()->GetAllInChildren<Sprite>(Inactive::Include);
        // Runs to the larger of both counts, so it creates missing pips and also hides those left
        // over from a longer title. With max 3, now 2 and five pips present, pips 0 and 1 are lit,
        // 2 is white, and 3 and 4 are hidden.
        for (int i = 0; i < std::max(max, pips.Count()); ++i) {
            if (!pips.HasIndex(i)) pips.Add(Instantiate(m_sProgressMark, grid->Object()));
            pips[i]->Object()->SetActive(i < max);
            pips[i]->color = i < now ? kReachedPip : Color::White();
        }
        grid->skipInactive = true;
        grid->LayOut();
    }
    m_goClearMark->SetActive(now >= max);
}

void QuestUnlockBar::Init(const Ref<MasterQuestInfo::UnlockTitle>& title,
                          const List<Ref<DegreeMissionInfo>>& progress) {
    // Must come first: it sets the clear mark, which the last line reads back to hide the detail
    // button of a title already reached.
    QuestUnlockCondition::Init(title, progress, true);
    const Ref<MasterDegreeInfo> row = MasterData::Degree ? MasterData::Degree->Find(title->DF, title->STP) : nullptr;
    m_sName->text = row ? std::string(row->NAME) : "";
    m_sDetail->text = row ? std::string(row->DESC) : "";
    m_sProgress = ProgressOf(progress, title->DF);
    // Without a master row the kind is 0, for which KindText gives no suffix.
    m_sInfo->text = "解放条件" + KindText(row ? row->TYP : 0);
    m_goDetailButton->SetActive(!m_goClearMark->IsActive());
}

void QuestUnlockBar::Init(std::string name, std::string desc) {
    // No progress is passed, so the row shows 0 of 1: a single unlit pip and no clear mark.
    QuestUnlockCondition::Init(MakeRef(MasterQuestInfo::UnlockTitle{kGeneralTitle, 1}), nullptr, true);
    m_sName->text = std::move(name);
    m_sDetail->text = std::move(desc);
    m_sProgress = nullptr;
    m_sInfo->text = "解放条件【全般】";
    m_goDetailButton->SetActive(false);
}

std::string QuestUnlockBar::KindText(int typ) {
    switch (typ) {
        case 1: return "【討伐】";
        case 2: return "【調合】";
        case 3: return "【納品】";
        case 4: return "【探索】";
        case 5: return "【全般】";
        default: return "";
    }
}

void QuestUnlockBar::OnDetail() {
    // A bar that is not inside such a list ignores the press.
    if (const Handle<QuestUnlockConditionList> list = Object()->GetInParents<QuestUnlockConditionList>())
        list->OnDetail(Get<QuestUnlockBar>());
}

void QuestUnlockConditionList::Init(const Ref<MasterQuestInfo>& master, const List<Ref<DegreeMissionInfo>>& progress) {
    Clear();
    for (const Ref<MasterQuestInfo::UnlockTitle>& title : master->UNLOCK) GetObject()->Init(title, progress);
    Reposition();
}
