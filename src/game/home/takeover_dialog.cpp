#include "game/home/takeover_dialog.h"

#include "engine/scene/component_type.h"

COMPONENT(TakeoverDialog, UIWindowBase)

Handle<TakeoverDialog> TakeoverDialog::Create() {
    NOT_BUILT();
    return SceneObject::Create("TakeoverDialog")->Add<TakeoverDialog>();
}

void TakeoverDialog::Init(bool first) {
    NOT_BUILT();
    Destroy(Object());
}
