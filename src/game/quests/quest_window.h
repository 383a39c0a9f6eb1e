// QuestWindow: the root of the quest board. Each opening makes one; it ends with its board.
#pragma once

#include "game/quests/quest_list_window.h"

class QuestSingleWindow;

struct BannerInfo;
struct DegreeMissionInfo;
struct QuestDetail;
struct QuestSummary;

class QuestWindow : public Component {
public:
    // Whether any quest changed, the number of presents now, and whether the player asked for the item shop.
    using ExitCallback = QuestListWindow::ExitCallback;

    static Handle<QuestWindow> Create(Handle<SceneObject> root);
    void Init(Ref<QuestSummary> summary, Ref<BannerInfo> bannerInfo, List<Ref<DegreeMissionInfo>> degree,
              ExitCallback onExit, QuestListWindow::ETabKind tab);
    // One quest alone, without the board.
    void Init(Ref<QuestDetail> quest);
    bool IsActive() const { return Object()->IsActive(); }

private:
    Handle<QuestListWindow> m_sList;
    Handle<QuestSingleWindow> m_sSingle;
};
