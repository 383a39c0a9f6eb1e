// UIEnableButtonSwitcher: switches all buttons on the active objects below a root, without greying them.
#pragma once

#include "engine/scene/component.h"

class UIEnableButtonSwitcher : public Component {
public:
    void Set(bool enable);

private:
    Handle<SceneObject> m_goRoot;  // its own object when unset
};
