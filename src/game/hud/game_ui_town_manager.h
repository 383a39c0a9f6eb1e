// Game_UI_Town_Manager: the root of a town map's HUD, around the launcher and the inn.
#pragma once

#include "engine/scene/component.h"

class AnimationController;
class Game_UI_FieldLauncher;
class INNManager;

class Game_UI_Town_Manager : public Component {
public:
    void Bringin();
    void Dismiss();
    void OnDismiss() { Object()->SetActive(false); }

    Handle<Game_UI_FieldLauncher> Launcher() const { return m_scrLauncher; }
    void OpenLauncher();
    void CloseLauncher();
    bool IsOpenLauncher() const;
    bool IsEndLauncherAnimation() const;

    Handle<INNManager> m_scrINN;

protected:
    // The lessons done since the last visit may have unlocked more of the menu.
    void OnEnable() override;

private:
    Handle<AnimationController> m_scrInoutAnim;
    Handle<Game_UI_FieldLauncher> m_scrLauncher;
};
