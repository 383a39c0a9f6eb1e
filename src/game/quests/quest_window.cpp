#include "game/quests/quest_window.h"

#include "engine/scene/component_type.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/util.h"
#include "game/ui/coming_soon.h"

COMPONENT(QuestWindow, Component)

Handle<QuestWindow> QuestWindow::Create(Handle<SceneObject> root) {
    return Util::InstantiateInChildren<QuestWindow>(Resources::LoadTemplate("UI/UI_Quest/UI_QuestBoard_Root"), root,
                                                    false, false, true);
}

void QuestWindow::Init(Ref<QuestSummary> summary, Ref<BannerInfo> bannerInfo, List<Ref<DegreeMissionInfo>> degree,
                       ExitCallback onExit, QuestListWindow::ETabKind tab) {
    NOT_BUILT();
    ShowComingSoon();
    onExit(false, GameStateManager::Instance()->iPresentNum, false);
    Destroy(Object());
}
