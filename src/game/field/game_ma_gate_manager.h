// Game_MA_GateManager: remembers where the player is to travel, and in which play mode, until the field carries it out.
#pragma once

class Game_MA_GateManager {
public:
    // Takes the play mode from the preferences, after a login.
    static void Init();
    static void RequestJump(int iAreaId, int iStageId, int iSpawnId);
    static bool IsExistRequest() { return s_bNewRequest; }
    // The player has control again in the new place.
    static void SetRequestEnd();

    // Of the last request, open or closed.
    static inline int s_iLatestAreaId = 0;
    static inline int s_iLatestStageId = 0;
    static inline int s_iLatestSpawnId = 0;
    // Of the request that was closed last.
    static inline int s_iPrevAreaId = 0;

private:
    static inline bool s_bNewRequest = false;
};
