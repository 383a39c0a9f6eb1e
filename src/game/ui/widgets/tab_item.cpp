#include "game/ui/widgets/tab_item.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "engine/widgets/toggle.h"
#include "game/core/util/util.h"

COMPONENT(TabItemBase, Component, FIELDS(m_goDisable))

Handle<::Toggle> TabItemBase::Toggle() const {
    return Get<::Toggle>();
}

// The parts are looked up here, since screens set their tabs up before they wake.
void TabItemBase::Init(bool enable, bool select) {
    if (const Handle<SceneObject> overlay = Util::FindOfName(Object(), "CharaMake_Tab_1_Btn_Disable"))
        m_goDisable = overlay;
    if (m_goDisable) m_goDisable->SetActive(!enable);
    Get<Button>()->interactable = enable;
    Toggle()->SetValue(select, Notify::No);
    if (const Handle<ToggledObjects> objects = Get<ToggledObjects>()) objects->Apply(select);
}
