/*
 * Looks up the first quest of a chapter, writes its number and name to the labels and plays a
 * clip. Both entry points go through Show, which reports whether there is anything to play.
 * OnUpdate then waits for the clip to stop, calls back and hides the object.
 */
#include "game/quests/board/quest_main_title.h"

#include <fmt/format.h>

#include "engine/animation/clip_player.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/label.h"
#include "game/assets/master/master_quest.h"
#include "game/core/util/util.h"

COMPONENT(QuestMainTitle, Component, FIELDS(m_sChapter, m_sTitle, m_sAnim, m_sNextChapter))

Handle<QuestMainTitle> QuestMainTitle::Create(Handle<SceneObject> root) {
    return Util::InstantiateInChildren<QuestMainTitle>(Resources::LoadTemplate("UI/UI_Quest/Dir_MainTitle"), root);
}

// Accepts any quest of the chapter. The category is matched as well, since categories share
// chapter numbers.
bool QuestMainTitle::Show(int df, Callback<> onFinish) {
    m_sOnFinishEvent = std::move(onFinish);
    const Ref<MasterQuestInfo> quest = MasterData::Quest ? MasterData::Quest->Find(df) : nullptr;
    m_sHead = quest ? MasterData::Quest->List().Find([&](const Ref<MasterQuestInfo>& row) {
        return row->CATEG == quest->CATEG && row->CHAPTER == quest->CHAPTER && row->QUEST_NO == 1;
    })
                    : nullptr;
    Object()->SetActive(true);
    if (!m_sHead) {
        // Nothing to title: the presentation ends at once.
        Object()->SetActive(false);
        if (Callback<> done = std::exchange(m_sOnFinishEvent, nullptr)) done();
        return false;
    }
    m_sChapter->text = fmt::format("{}章", m_sHead->CHAPTER);
    m_sTitle->text = m_sHead->NAME;
    return true;
}

void QuestMainTitle::InitUnlock(int df, Callback<> onFinish) {
    if (!Show(df, std::move(onFinish))) return;
    m_sNextChapter->Object()->Parent()->SetActive(false);
    m_sAnim->Play("Dir_MainTitle_Start");
}

void QuestMainTitle::InitClear(int df, Callback<> onFinish) {
    if (!Show(df, std::move(onFinish))) return;
    // Chapter 3 shows 4章 as next unless its head row is marked LAST.
    m_sNextChapter->Object()->Parent()->SetActive(!m_sHead->LAST);
    if (!m_sHead->LAST) m_sNextChapter->text = fmt::format("{}章", m_sHead->CHAPTER + 1);
    m_sAnim->Play(m_sHead->LAST ? "Dir_MainTitle_Clear" : "Dir_MainTitle_Clear2");
}

void QuestMainTitle::OnUpdate() {
    if (m_sAnim->IsPlaying()) return;
    // The callback is taken out of the member before it runs, so one presentation calls it only
    // once.
    if (Callback<> done = std::exchange(m_sOnFinishEvent, nullptr)) done();
    Object()->SetActive(false);
}
