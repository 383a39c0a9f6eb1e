// Switches a list of other objects. They go off whenever its own object is switched, either way.
#pragma once

#include "engine/scene/component.h"

class LinkActive : public Component {
public:
    void AddLinkObj(Handle<SceneObject> object);
    void SetActiveLinkObj(bool bActive);

private:
    void OnEnable() override { SetActiveLinkObj(false); }
    void OnDisable() override { SetActiveLinkObj(false); }

    List<Handle<SceneObject>> m_goLinkObjList;
};
