/*
 * Opens the quest board's prefab in one of two forms: the tabbed list, or a single quest with the
 * list switched off. Create only instantiates the prefab, so one of the two Init calls must follow
 * to fill it.
 */
#include "game/quests/quest_window.h"

#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "game/core/util/util.h"
#include "game/quests/board/quest_single_window.h"

COMPONENT(QuestWindow, Component, FIELDS(m_sList, m_sSingle))

Handle<QuestWindow> QuestWindow::Create(Handle<SceneObject> root) {
    return Util::InstantiateInChildren<QuestWindow>(Resources::LoadTemplate("UI/UI_Quest/UI_QuestBoard_Root"), root,
                                                    false, false, true);
}

void QuestWindow::Init(Ref<QuestSummary> summary, Ref<BannerInfo> bannerInfo, List<Ref<DegreeMissionInfo>> degree,
                       ExitCallback onExit, QuestListWindow::ETabKind tab) {
    Object()->SetActive(true);
    m_sList->Init(std::move(summary), std::move(bannerInfo), std::move(degree), std::move(onExit), tab);
}

// This form takes no exit callback, so its opener gets no report of presents or of the shop.
void QuestWindow::Init(Ref<QuestDetail> quest) {
    Object()->SetActive(true);
    m_sList->Object()->SetActive(false);
    m_sSingle->Object()->SetActive(true);
    m_sSingle->Init(std::move(quest));
}
