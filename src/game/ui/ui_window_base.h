// UIWindowBase: the life of a window. Bringin shows it, OnClose starts its way out, and OnCloseEnd follows when it is
// out. A window that lives only once extends OnCloseEnd to destroy itself.
#pragma once

#include "engine/scene/component.h"

class AnimationController;
class UITweenReset;

class UIWindowBase : public Component {
public:
    virtual void Bringin();
    virtual void OnClose();
    virtual void OnCloseEnd();

protected:
    // The tween player wins when both are set.
    Handle<UITweenReset> m_sAnim;
    Handle<AnimationController> m_sAnimCtrl;
};
