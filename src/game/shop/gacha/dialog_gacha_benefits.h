// DialogGachaBenefits: what a draw earned besides its results, one row for each item, currency and character of
// the benefit presents. It is made for one draw and destroyed when it has closed.
#pragma once

#include "game/net/schema/reward.h"
#include "game/ui/ui_window_base.h"

class DialogGachaBenefits : public UIWindowBase {
public:
    static Handle<DialogGachaBenefits> Create();

    void Init(const List<Ref<PresentInfo>>& rewards);
    void OnDecide();
    void OnCloseEnd() override;

private:
    Handle<SceneObject> m_trItemBarRootGrid;
};
