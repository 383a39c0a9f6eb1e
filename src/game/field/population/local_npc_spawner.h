// LocalNPCSpawner: places one field NPC where a scene puts this component, facing as it faces, in the look of its NPC
// id. Nothing is placed for an id below 1.
#pragma once

#include "engine/scene/component.h"

class LocalNPCSpawner : public Component {
public:
    int m_iNPCID = 0;

protected:
    void OnStart() override;
};
