// CompositeManager: the enhancement menu.
#pragma once

#include "engine/scene/component.h"

class CompositeManager : public Component {
public:
    void Init(Callback<> onExit);
};
