// CharaEditManager: the editor of the avatar's look.
#pragma once

#include "engine/scene/component.h"

struct SalonInfo;

class CharaEditManager : public Component {
public:
    static Handle<CharaEditManager> Create(Handle<SceneObject> root);
    // `onExit` is told whether anything was changed.
    void Init(Ref<SalonInfo> info, Callback<bool> onExit, bool enableBack);
};
