// A list of development servers for development scenes; nothing in the game uses it.
#pragma once

#include <array>
#include <string>

#include "engine/scene/component.h"

class Label;

class ServerSelect : public Component {
public:
    Handle<SceneObject> m_trRoot;
    Handle<SceneObject> m_goPrefab;
    // The API base addresses of the development servers, from the settings debug_server_1_url to _3_url.
    std::array<std::string, 3> m_asURLList;

protected:
    void OnWake() override;
};

class ServerSelectButton : public Component {
public:
    Handle<Label> m_sButton;
    std::string m_sURL;

    void Init(std::string url);
};
