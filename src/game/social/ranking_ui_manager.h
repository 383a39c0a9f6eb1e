// RankingUIManager: the ranking screen.
#pragma once

#include "engine/scene/component.h"

class RankingUIManager : public Component {
public:
    void Init();
};
