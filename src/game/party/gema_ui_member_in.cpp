#include "game/party/gema_ui_member_in.h"

#include "engine/scene/component_type.h"

COMPONENT(Gema_UI_MemberIn, Component)

Handle<Gema_UI_MemberIn> Gema_UI_MemberIn::Create(Handle<SceneObject> root) {
    NOT_BUILT();
    return SceneObject::Create("UI_Chara_MemberIn_Root", root)->Add<Gema_UI_MemberIn>();
}

bool Gema_UI_MemberIn::IsDisp() {
    NOT_BUILT();
    return false;
}

void Gema_UI_MemberIn::Init(List<int> list) {
    NOT_BUILT();
    Destroy(Object());
}
