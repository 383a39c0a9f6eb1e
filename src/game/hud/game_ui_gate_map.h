// Game_UI_GateMap: the world map on which the player picks a warp point.
#pragma once

#include "game/core/boot/singleton_base.h"

class AnimationController;

class Game_UI_GateMap : public SingletonBase<Game_UI_GateMap> {
public:
    bool IsOpen() const { return m_bUpdate; }
    // Closes a running map at once; in its next frame it reports that nothing was chosen.
    void ForceExit();

private:
    // The warp points, area names, player markers, routes and facilities.
    void HideMarks();

    List<Handle<AnimationController>> m_asAnim;
    bool m_bUpdate = false;
    bool m_bForceExit = false;
};
