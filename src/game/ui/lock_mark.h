// LockMark: the padlock, and its captions, on the button of a feature that is still locked.
#pragma once

#include "engine/scene/component.h"

class LockMark : public Component {
public:
    void Init(bool bMarkEnable, bool bDispText);

private:
    Handle<SceneObject> m_goLockMark;
    List<Handle<SceneObject>> m_goInfo;
};
