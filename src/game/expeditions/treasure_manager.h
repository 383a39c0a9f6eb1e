// TreasureManager: the expedition screen.
#pragma once

#include "engine/scene/component.h"

struct HuntStatus;

class TreasureManager : public Component {
public:
    // `onResult` gets the latest status once the screen has closed.
    void Init(Ref<HuntStatus> stat, Callback<Ref<HuntStatus>> onResult);
};
