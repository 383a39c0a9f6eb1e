// ContainerManager: the screen that moves items between the rucksack and the container ("UI/Storage/Container").
// It is hidden between openings, and works only at home.
#pragma once

#include "game/ui/ui_window_base.h"

class ClipPlayer;
class ContainerConfirmDialog;
class ContainerInventoryList;
class ContainerInventorySorceList;

class ContainerManager : public UIWindowBase {
public:
    // With the rucksack as the source.
    void Init();

    // Swaps the sides: they change halfway through a clip.
    void OnChangeRequest();
    void OnChange();
    void OnChangeEnd() { Destroy(m_goCollision); }

    void OnExecute();
    void OnClose() override { OnCloseEnd(); }

protected:
    void OnDisable() override { Destroy(m_goCollision); }

private:
    void ChangeRequest();
    void Send();

    Handle<ContainerInventorySorceList> m_sSource;
    Handle<ContainerInventoryList> m_sDest;
    Handle<ContainerConfirmDialog> m_sConfirm;
    Handle<ClipPlayer> m_sChangeAnim;
    Handle<SceneObject> m_goCollision;  // blocks touches during a swap
};

// Passes the events of the swap clip on to the screen.
class ContainerChangeAnim : public Component {
public:
    void ChangeEvent() { m_sManager->OnChange(); }
    void ChangeEndEvent() { m_sManager->OnChangeEnd(); }

private:
    Handle<ContainerManager> m_sManager;
};
