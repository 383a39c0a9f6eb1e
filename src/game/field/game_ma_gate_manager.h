// Game_MA_GateManager: remembers where the player is to travel, and in which play mode, until the field carries it out.
// Everything that moves the player to another place writes a request here; the field and the home read it, carry it
// out and close it once the player has control again.
#pragma once

#include <string>

#include "engine/base/ref.h"
#include "game/assets/master/master_list_base.h"
#include "game/net/schema/progress.h"

struct GateInfo;

NAMED_ENUM(EPrivateRoom, All, Friend)

class Game_MA_GateManager {
public:
    static constexpr int sc_iAcademyAreaId = -1;
    static constexpr int sc_iAcadeyFrontId = -2;
    static constexpr int sc_iFairyAreaId = 10;
    static constexpr const char* sr_strMultiModeKey = "MapMulti";
    static constexpr const char* sr_strPrivateRoomKey = "MapPrivateRoom";

    // Takes the play mode from the preferences, after a login.
    static void Init();

    static void RequestJump(int iAreaId, int iStageId, int iSpawnId) { RequestJump(iAreaId, iStageId, iSpawnId, ""); }
    static void RequestJump(int iAreaId, int iStageId, int iSpawnId, std::string strRoomName);
    // False, with a warning, for a gate that does not exist.
    static bool RequestGateJump(int iPortalId);
    static void RequestAcademy() { RequestJump(sc_iAcademyAreaId, sc_iAcademyAreaId, sc_iAcademyAreaId); }

    static void SetMultiRequest(bool bMulti, bool bStore) { SetMultiRequest(bMulti, s_ePrivateRoom, bStore); }
    static void SetMultiRequest(bool bMulti, EPrivateRoom eRoom, bool bStore);
    static void StoreMultiStatus(bool bMulti, EPrivateRoom eRoom);
    static bool s_bMultiModePrefs();
    static EPrivateRoom s_ePrivateRoomPrefs();

    static bool IsExistRequest() { return s_bNewRequest; }
    static bool IsExistRoomRequest() { return s_bRoomNameRequest; }
    static bool IsRequestAcademy() { return s_iLatestAreaId <= sc_iAcademyAreaId; }
    static bool IsSameAreaRequest() { return s_iPrevAreaId == s_iLatestAreaId; }
    // The room's mode differs from the requested one.
    static bool IsModeChange();
    // The player has control again in the new place.
    static void SetRequestEnd();
    // No request made or closed yet, as when the game starts.
    static void ForgetRequests();

    static void UpdateGateList(Ref<UnlockGateList> list) { s_clsGateList = std::move(list); }
    static void UpdateFieldGateList(Ref<UnlockGateList> list) { s_clsGateList = std::move(list); }
    static Ref<UnlockGateList> GetUnlockGateList(bool /*bField*/) { return s_clsGateList; }
    static Ref<UnlockGate> GetUnlockGate(int iId);
    static Ref<GateInfo> GetGateData(int iPortalId);
    static Rows<GateInfo> GetGateDataList(int iAreaId);
    static Ref<GateInfo> GetAcademyGateData() { return GetGateData(sc_iAcademyAreaId); }
    static Ref<GateInfo> GetAcademyFrontGateData() { return GetGateData(sc_iAcadeyFrontId); }

    static inline bool s_bNewRequest = false;
    static inline bool s_bRoomNameRequest = false;
    // Of the last request, open or closed.
    static inline int s_iLatestAreaId = 0;
    static inline int s_iLatestStageId = 0;
    static inline int s_iLatestSpawnId = 0;
    static inline std::string s_strReqRoomName;
    static inline bool s_bMultiMode = false;
    static inline EPrivateRoom s_ePrivateRoom = EPrivateRoom::All;
    // Of the request that was closed last.
    static inline int s_iPrevAreaId = 0;
    static inline Ref<UnlockGateList> s_clsGateList;
};
