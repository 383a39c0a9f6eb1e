// QuestOrderListWindow: every quest under way, in list order, beside the detail pane of the selected one. When it
// closes it hands its owner the quests that changed while it was open. With none under way it says so in a dialog of
// its own, which goes with the window.
#pragma once

#include "engine/base/callback.h"
#include "game/ui/button_kind.h"
#include "game/ui/ui_window_base.h"
#include "game/ui/widgets/spawn_prefab_data.h"
#include "game/ui/widgets/ui_list_view_base.h"

class DialogCommon;
class QuestBar;
class QuestDetailWindow;
struct QuestDetail;

class QuestOrderBarList : public UIListViewBase<QuestBar> {};

class QuestOrderListWindow : public UIWindowBase {
public:
    using CloseEvent = Callback<List<Ref<QuestDetail>>>;

    // `list` becomes the window's own; quests that leave the ordered state are taken out of it.
    void Init(List<Ref<QuestDetail>> list, CloseEvent onClose, bool readOnly, bool reset);
    void OnCloseEnd() override;

protected:
    void OnDestroy() override;

private:
    void OnSelect(Handle<QuestBar> bar);
    void OnUpdateDetail(Ref<QuestDetail> update);
    void OnCloseDialog(EButtonKind);
    void RemoveSelect();

    Handle<QuestOrderBarList> m_sList;
    Handle<SceneObject> m_trTargetDetailRoot;
    Handle<SceneObject> m_trDeliveryRoot;
    SpawnPrefabData m_sDetail;

    bool m_bReadOnly = false;
    List<Ref<QuestDetail>> m_vUpdateList;
    CloseEvent m_sOnCloseEvent;
    List<Ref<QuestDetail>> m_vDispList;
    Handle<QuestBar> m_sSelectQuest;
    Handle<DialogCommon> m_sNoneDialog;
};
