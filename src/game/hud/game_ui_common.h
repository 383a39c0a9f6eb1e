// Game_UI_Common: the persistent holder of the windows that every scene shares.
#pragma once

#include "game/core/boot/singleton_base.h"

class Game_UI_Common : public SingletonBase<Game_UI_Common> {
public:
    // Windows here survive a scene change untouched.
    Handle<SceneObject> m_trAlwaysRoot;
    // Windows here are hidden on a scene change and when a battle starts.
    Handle<SceneObject> m_trCancelEnableRoot;

    // Builds the shared windows anew.
    void CreateInstance();
    // Closes the gate map and hides the windows under the cancel-enabled root.
    void DispDisable();
};
