#include "game/quests/board/quest_single_window.h"

#include "engine/scene/component_type.h"
#include "game/net/schema/quest.h"
#include "game/quests/detail/quest_detail_window.h"
#include "game/tutorial/tutorial_manager.h"

COMPONENT(QuestSingleWindow, QuestWindowBase, FIELDS(m_sDetail, m_goButton))

void QuestSingleWindow::Init(Ref<QuestDetail> quest) {
    const Handle<QuestDetailWindow> detail = m_sDetail.GetObject<QuestDetailWindow>();
    // The first gathering lesson shows its quest without letting it be ordered or given up yet.
    const Handle<TutorialManager> tutorial = TutorialManager::Instance();
    const bool readOnly = tutorial && tutorial->GetNowTutorial() == eTutorial::Main03_Pickup001;
    detail->SetTargetDetailRoot(m_trTargetDetailRoot);
    detail->Object()->SetActive(true);
    detail->Init(quest->DF, quest, nullptr, readOnly, true);
    Bringin();
}
