// Account tools for development scenes: an automatic login that runs the title's server and platform steps without
// the title screen, a logout, a user delete, and a start form that stores a user id and device id and restarts at the
// title. They keep the player's identity under the preference keys USERID, UUID and USERNAME.
#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/routine.h"

class Label;
class TextInput;

class DebugLogin : public Component {
protected:
    void OnStart() override;

private:
    Routine Login();
};

class DebugLogout : public Component {
public:
    Handle<Label> m_sUserID;

    void OnStartButton();
    // Clears the whole preference store; no request is sent.
    void OnUserDelete();

protected:
    void OnWake() override;
};

class DebugUserDelete : public Component {
public:
    Handle<Label> m_sUserID;

    // Logs out, and on success forgets the three identity keys.
    void OnStartButton();

protected:
    void OnWake() override;
};

class DebugStart2 : public Component {
public:
    Handle<TextInput> m_sUserID;
    Handle<TextInput> m_sGUID;

    // Stores what the fields hold, also empty texts, and loads the title scene directly.
    void OnStartButton();

protected:
    void OnWake() override;
};

class DebugStartButton : public Component {
public:
    Handle<Label> m_sButton;
    std::string m_sGUID;
    std::string m_sID;
    std::string m_sCOM;

    void Init(std::string userName, std::string id, std::string guid, std::string com);
};

// Placeholders of development scenes, without behaviour.
class DebugStart : public Component {
public:
    Handle<SceneObject> m_trRoot;
    Handle<SceneObject> m_goPrefab;
};
class DebugManagerBattle : public Component {};
class DebugManagerTemp : public Component {};
