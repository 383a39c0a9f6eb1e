#include "game/home/takeover_code_exec_window.h"

#include "engine/scene/component_type.h"

COMPONENT(TakeoverCodeExecWindow, UIWindowBase)

Handle<TakeoverCodeExecWindow> TakeoverCodeExecWindow::Create() {
    NOT_BUILT();
    return SceneObject::Create("TakeoverCodeExecWindow")->Add<TakeoverCodeExecWindow>();
}

void TakeoverCodeExecWindow::Init() {
    NOT_BUILT();
    Destroy(Object());
}
