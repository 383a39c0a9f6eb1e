// The small controls of the home scene.
#pragma once

#include "game/core/boot/system_menu_manager.h"
#include "game/tutorial/tutorial_define.h"
#include "game/ui/widgets/ngui_click_button.h"

class Label;

// Leaves the home for another scene.
class Academy_ChangeMenuButton : public NGUI_ClickButton {
public:
    void DecideButton() override;

private:
    eSystemMenuKind m_nextMenuKind = eSystemMenuKind::Field;
};

// Moves to the other side of the hall.
class Academy_MoveButton : public NGUI_ClickButton {
public:
    void DecideButton() override;
};

// Shows the player's tickets, and cannot be pressed without any.
class Academy_FairyPickButton : public Component {
public:
    void UpdateInfo();

private:
    Handle<Label> m_sHaveNum;
    Handle<SceneObject> m_goDisableMark;
    Handle<Button> m_sButton;
};

// Hides its object until a tutorial is done.
class Academy_TutorialObject : public Component {
public:
    void UpdateActive();

protected:
    void OnStart() override { UpdateActive(); }

private:
    eTutorial m_eKind{};
};
