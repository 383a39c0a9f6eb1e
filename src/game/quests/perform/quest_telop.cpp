/*
 * Plays a banner through one fixed path, whichever announcement it carries. Each Init calls Begin
 * to switch the parts on or off, writes its text and icon, and calls Play; the same tween then
 * runs forward, waits in WaitTime and runs in reverse. OnCloseEnd hides the object and runs the
 * callback.
 */
#include "game/quests/perform/quest_telop.h"

#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/assets/master/master_quest.h"
#include "game/core/util/ui_define.h"
#include "game/core/util/util.h"
#include "game/ui/ui_tween_reset.h"

COMPONENT(QuestTelop, Component, FIELDS(m_sTitle, m_sChapter, m_sText, m_sQuestIcon, m_sSyougouIcon, m_sDegreeObj),
          METHODS(OnOpenEnd, OnCloseEnd))

Handle<QuestTelop> QuestTelop::Create(Handle<SceneObject> root) {
    return Util::InstantiateInChildren<QuestTelop>(Resources::LoadTemplate("UI/UI_Quest/Dir_QuestGuide_M"), root);
}

std::string QuestTelop::OccurrenceTitle(int group) {
    switch (static_cast<EQuestGroup>(group)) {
        case EQuestGroup::Main: return "新規メインクエスト発生";
        case EQuestGroup::Chara: return "新規キャラクエスト発生";
        case EQuestGroup::Side: return "新規サイドクエスト発生";
        case EQuestGroup::Event: return "新規イベントクエスト発生";
        case EQuestGroup::Normal: return "新規依頼クエスト発生";
        case EQuestGroup::Ticket: return "新規特殊クエスト発生";
        default: return "";
    }
}

// Parts is filled by position, in the order title, degreeObj, chapter, questIcon, syougouIcon, so
// {true, false, false, true, false} leaves the title and the quest icon. m_sText has no switch
// here.
void QuestTelop::Begin(Parts parts, Callback<> onFinish) {
    Object()->SetActive(true);
    m_sTitle->Object()->SetActive(parts.title);
    m_sDegreeObj->SetActive(parts.degreeObj);
    m_sChapter->Object()->SetActive(parts.chapter);
    m_sQuestIcon->Object()->SetActive(parts.questIcon);
    m_sSyougouIcon->SetActive(parts.syougouIcon);
    m_sOnFinishEvent = std::move(onFinish);
    m_sAnim = GetInChildren<UITweenReset>(Inactive::Include);
}

void QuestTelop::Play() {
    // One tween serves both ways, so the earlier end handler is dropped before the new one is set.
    m_sAnim->ResetOnFinish();
    m_sAnim->SetOnFinish({this, &QuestTelop::OnOpenEnd});
    m_sAnim->ResetTweenForward();
}

void QuestTelop::InitQuestOccurrence(int df, Callback<> onFinish) {
    Begin({true, true, false, true, false}, std::move(onFinish));
    const Ref<MasterQuestInfo> row = MasterData::Quest ? MasterData::Quest->Find(df) : nullptr;
    // Without a row the banner still plays, with the labels as they were, so the callback still
    // comes.
    if (row) {
        const std::string title = OccurrenceTitle(static_cast<int>(row->GROUP));
        // A group without a headline leaves the title label's text untouched.
        if (!title.empty()) m_sTitle->text = title;
        m_sText->text = row->NAME;
        m_sQuestIcon->sprite = UIDefine::QuestCategoryName(row->GROUP);
    }
    Play();
}

void QuestTelop::InitDegree(int df, int step, Callback<> onFinish) {
    Begin({true, true, false, false, true}, std::move(onFinish));
    m_sTitle->text = "新規称号　獲得";
    const Ref<MasterDegreeInfo> row = MasterData::Degree ? MasterData::Degree->Find(df, step) : nullptr;
    if (row) m_sText->text = row->NAME;
    Play();
}

void QuestTelop::InitDairyComplete(int, Callback<> onFinish) {
    Begin({true, false, false, true, false}, std::move(onFinish));
    m_sTitle->text = "今日の課題";
    m_sText->text = "ALL　COMPLETE!!";
    m_sQuestIcon->sprite = "icon_quest_06";
    Play();
}

void QuestTelop::InitNewScenario(int, Callback<> onFinish) {
    Begin({false, false, true, true, false}, std::move(onFinish));
    m_sText->text = "仮タイトル";
    m_sQuestIcon->sprite = "icon_quest_01_lock";
    Play();
}

void QuestTelop::OnOpenEnd() {
    StartRoutine(WaitTime());
}

Routine QuestTelop::WaitTime() {
    co_await WaitSeconds{kHoldSec};
    m_sAnim->ResetOnFinish();
    m_sAnim->SetOnFinish({this, &QuestTelop::OnCloseEnd});
    m_sAnim->ResetTweenReverse();
}

void QuestTelop::OnCloseEnd() {
    Object()->SetActive(false);
    m_sAnim = nullptr;
    // Emptied before it runs, so it fires once and may itself start another Init.
    if (Callback<> done = std::exchange(m_sOnFinishEvent, nullptr)) done();
}
