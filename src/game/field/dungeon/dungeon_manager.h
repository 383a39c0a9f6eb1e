// KEL::DungeonManager: the field's generated dungeon floors. It loads a floor's generator template, generates the
// floor from a seed, builds its navigation, tests that its goal can be reached, removes it again, and asks the
// floor-move, clear and exit questions. It also keeps what the server says of the dungeon being played.
#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "game/messages/explore/dungeon.h"

namespace KEL {

class DungeonManager : public Component {
public:
    static Handle<DungeonManager> SharedInstance() { return s_sharedInstance; }

    Vec3 RestartPos() const { return m_restartPos; }
    void SetRestartPos(Vec3 pos) { m_restartPos = pos; }

protected:
    void OnWake() override;
    void OnDestroy() override;

private:
    static inline Handle<DungeonManager> s_sharedInstance;
    Vec3 m_restartPos{0};
};

}  // namespace KEL
