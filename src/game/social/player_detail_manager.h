// PlayerDetailManager: the window that shows a player's profile.
#pragma once

#include "engine/scene/component.h"

struct PlayerInfo;

class PlayerDetailManager : public Component {
public:
    static Handle<PlayerDetailManager> Create(Handle<SceneObject> root);
    // The player's own profile.
    void Init(Ref<PlayerInfo> myInfo, Callback<> onCloseEvent);
};
