// Gema_UI_MemberIn: presents the companions who have just joined, one after the other.
#pragma once

#include "engine/scene/component.h"

class Gema_UI_MemberIn : public Component {
public:
    static Handle<Gema_UI_MemberIn> Create(Handle<SceneObject> root);
    static bool IsDisp();

    void Init(List<int> list);
};
