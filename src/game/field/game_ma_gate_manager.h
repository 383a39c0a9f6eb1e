// Game_MA_GateManager: remembers where the player is to travel, and in which play mode, until the field carries it out.
#pragma once

class Game_MA_GateManager {
public:
    // Takes the play mode from the preferences, after a login.
    static void Init();
    static void RequestJump(int iAreaId, int iStageId, int iSpawnId);
};
