// Game_Manager: the controller of the field scene. Its entry machine fetches what the field needs, joins a room, asks
// the server to enter, loads the map and hands play to the area machine, which switches between the map area, the
// battle area and the town map until a jump request takes the player elsewhere.
#pragma once

#include <optional>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/date_time.h"
#include "game/core/boot/menu_base.h"
#include "game/net/schema/response.h"
#include "game/tutorial/tutorial_define.h"

struct FieldData;
class Game_Sunlight_FilterManager;
class Material;
class AssetDownloader;

enum class eAreaKind { MapArea, BattleArea, TownMap, EnumMax };
enum class ETargetObj : int;

class Game_Manager : public Menu_Base {
public:
    enum class eMainStep {
        Friend_Init,
        Friend_Wait,
        QuestSummary_Init,
        QuestSummary_Wait,
        LoadFieldAsset_Init,
        LoadFieldAsset_Wait,
        DownloadLoadAsset_Init,
        DownloadLoadAsset_Wait,
        DisconnectPhoton_Init,
        DisconnectPhoton_Wait,
        ConnectPhoton_Init,
        ConnectPhoton_Wait,
        First_Init,
        First_Wait,
        CreateRoom_Init,
        CreateRoom_Wait,
        SetRoomIndex_Init,
        SetRoomIndex_Wait,
        APIFieldEnter_Init,
        APIFieldEnter_Wait,
        MakeField_Init,
        MakeField_Wait,
        LoadSpawnerList_Init,
        LoadSpawnerList_Wait,
        LoadSpawnerAsset_Init,
        LoadSpawnerAsset_Wait,
        Inventory_Init,
        Inventory_Wait,
        AreaTitle_Init,
        AreaTitle_Wait,
        AreaTitle_FadeO_Init,
        AreaTitle_FadeO_Wait,
        FadeI_Init,
        FadeI_Wait,
        ControlWait_Init,
        ControlWait_Wait,
        FadeO_Init,
        FadeO_Wait,
        LeaveRoom_Init,
        LeaveRoom_Wait,
        ClearField_Init,
        ClearField_Wait,
        ChangeMenu,
        SameAreaWarp_Init_Init,
        QuestSummary_Town_Init,
        QuestSummary_Town_Wait,
        APIFieldReload_Init,
        APIFieldReload_Wait,
        SameAreaWarp_Init,
        SameAreaWarp_Wait,
        LoadSpawnerList_Warp_Init,
        LoadSpawnerList_Warp_Wait,
        End,
    };
    enum class eAreaStep {
        First,
        FadeI_Init,
        FadeI_Wait,
        FadeI_B_Init,
        FadeI_B_Wait,
        DispAnyInfo_Init,
        DispAnyInfo_Wait,
        Tutorial_Init,
        Tutorial_Wait,
        AreaNameText_Init,
        AreaNameText_Wait,
        ControlWait_Init,
        ControlWait_Wait,
        FadeO_Init,
        FadeO_Wait,
        FadeO_B_Init,
        FadeO_B_Wait,
        Restart_Init,
        Restart_Wait,
        RestartTalk_Init,
        RestartTalk_Wait,
        ChangeDate_Init,
        ChangeDate_Wait,
        DateUpdate_Init,
        DateUpdate_Wait,
        End,
    };
    enum class eAreaLoadProgress {
        FieldAsset,
        BattleAsset,
        ConnectPhoton,
        JoinRoom,
        SetRoomIndex,
        CreateField,
        SpawnerList,
        SpawnerAsset,
        MakePlayer,
        EnumMax,
    };
    enum class eChangeStageProgress { FieldReload, CreateField, SpawnerList, SpawnerAsset, MakePlayer, EnumMax };
    enum class eBattleAfter { None, Restart_Host, Restart_Guest, Advent };

    static constexpr int s_reEnterMax = 3;
    static constexpr std::array<float, 9> m_areaLoadProgPer = {0.30f, 0.60f, 0.65f, 0.70f, 0.75f,
                                                               0.85f, 0.90f, 0.95f, 1.0f};
    static constexpr std::array<float, 5> m_changeStageProgPer = {0.15f, 0.65f, 0.85f, 0.90f, 1.0f};
    // A non-master waits this long for the master's room id before asking again.
    static constexpr float sc_fRoomIdWaitSec = 15;
    // A joiner gets the room's object with its entry, or a moment after from a master that has just made the room.
    static constexpr float sc_fRoomObjectWaitSec = 10;
    // Rooms in a row that are no game's room, each passed over in the next search, before the player makes its own.
    static constexpr int sc_iDecoyLookMax = 64;
    static constexpr const char* sc_strMultiPlayPrefab = "Game/MultiPlay/PhotonView_MultiPlay";
    static constexpr const char* sc_strStandInAvatar = "Game/Chara/StandIn_Player";

    // Empty outside the field scene.
    static Handle<Game_Manager> GetInst() { return m_inst; }

    // From the gate manager's latest request.
    static int AreaID();
    static int AreaID_Log();
    static int StageID();
    static int SpawnID();
    static bool IsFairyArea();

    // The bar of the loading curtain: table[kind - 1] to table[kind] as `inside` goes from 0 to 1.
    template <size_t N>
    static float GetLoadProgress(const std::array<float, N>& table, int kind, float inside);

    eMainStep GetNowMainStep() const { return m_eMainStep; }
    // Refused field entries followed by a new try, in a row; the third and later force a room of the player's own.
    int GetReEnterCount() const { return m_reEnterCount; }
    bool IsGetFriendInfo() const { return m_eMainStep > eMainStep::Friend_Wait; }
    bool IsRejoinOK() const;
    bool IsAreaTitle() const { return m_eMainStep == eMainStep::AreaTitle_Wait; }
    void SetPauseStep(bool pause) { m_isPauseStep = pause; }
    void ForceReturnAcademy(std::string message);
    Handle<SceneObject> GetRootTransform() const;
    // Where the own avatar arrives: on the spawn point, or beside it when players of the room came into it before
    // this one, so that two who arrive at one gate each see the other.
    Vec3 ArrivalPosition() const;
    // The spawn point raised a little; with players who came into the room before, the first spot of those a step
    // aside (to the right, the left, two steps right, two steps left, a step beyond) that the ground reaches from
    // there, counted on from the own one. Right and beyond are as `view` faces: the field camera's heading on the
    // ground, so that those who arrive together stand side by side on the screen; without one, the spawn point's own.
    static Vec3 ArrivalSpot(const SceneObject& spawn, int earlierPlayers, std::optional<Quat> view = std::nullopt);
    // The field camera's heading on the ground; none without a camera or while it looks straight down.
    static std::optional<Quat> ViewHeading();
    Handle<Game_Sunlight_FilterManager> Filter() const;
    void SetIsFilter(bool enable);
    void UseFairyPowder(const std::string& endTime);
    bool IsFairyPowder() const;
    DateTime EndTime_FairyP() const { return m_sEndTime_FairyP; }
    // Refreshes the heal-item button of the launcher.
    void UpdateHealItemCount();
    virtual void MakeFirstObject(Ref<FieldData> data);
    virtual void SameAreaWarp();

    // The area machine and the questions asked of it every frame.
    bool ControlWait_Wait();
    void SetAreaChangeReq(eAreaKind kind) { m_areaKind_Req = kind; }
    eAreaKind GetAreaKind() const { return m_areaKind_Now; }
    eAreaKind GetNowAreaKind() const { return m_areaKind_Now; }
    eAreaKind GetAreaKindReq() const { return m_areaKind_Req; }
    eAreaStep GetAreaStep() const { return m_areaStep; }
    bool IsBattleNowOrWill() const;
    bool IsMoveOK() const;
    bool IsBattleOK(bool friendcheck) const;
    bool IsAutoPickOnOK() const;
    // While it is off the player cannot walk.
    void SetMoveOKFlag(bool flag);
    bool GetMoveOKFlag() const { return m_mapArea_MoveOKFlag; }
    void SetGameOver();
    void SetGameOverJoin();
    void SetAdventBattle() { m_battleAfter = eBattleAfter::Advent; }
    eBattleAfter GetBattleAfter() const { return m_battleAfter; }
    void AddDestroyObjList(Handle<SceneObject> object) { m_areaChangeDestroyList.Add(object); }
    void ClearDestroyObjList();
    // A scenario object that goes once the battle area is left.
    void ReserveDestroyADVObj(ETargetObj kind, int targetId) { m_destroyReserveList.emplace_back(kind, targetId); }
    const std::vector<std::pair<ETargetObj, int>>& DestroyReserveList() const { return m_destroyReserveList; }
    void SetAreaChangeFade(bool forward, float percent);
    List<eTutorial> GetTutorialRequestList() const;
    eSystemMenuKind NextMenuKind() const { return m_eNextMenuKind; }

    Handle<SceneObject> FilterRoot;

protected:
    void OnWake() override;
    void OnDestroy() override;
    void MenuUpdate() override;
    void SetSystemBlackOut(eSystemMenuKind eKind) override;

private:
    void ChatFadeEnd() const;
    void ChatModeOfArea() const;
    // Entry machine steps that do work.
    void Friend_Init();
    void QuestSummary_Init();
    void LoadFieldAsset_Init();
    bool LoadFieldAsset_Wait();
    bool DownloadLoadAsset_Init();
    bool DownloadLoadAsset_Wait();
    bool DisconnectPhoton_Init();
    void ConnectPhoton_Init();
    bool ConnectPhoton_Wait();
    void First_Init();
    bool First_Wait();
    void CreateRoom_Init();
    void SetRoomIndex_Init();
    bool SetRoomIndex_Wait();
    void APIFieldEnter_Init();
    bool MakeField_Wait();
    bool LoadSpawnerList_Wait();
    void LoadSpawnerAsset_Init();
    bool LoadSpawnerAsset_Wait();
    void MakeStandInAvatar();
    bool Inventory_Wait();
    bool AreaTitle_Init();
    bool AreaTitle_Wait();
    bool AreaTitle_FadeO_Wait();
    void FadeI_Init();
    bool FadeI_Wait();
    void ControlWait_Init();
    void FadeO_Init();
    eMainStep FadeO_Wait();
    void LeaveRoom_Init();
    void ClearField_Init();
    void ChangeMenu();
    eMainStep SameAreaWarp_Init_Init();
    void APIFieldReload_Init();
    bool SameAreaWarp_Wait();
    bool LoadSpawnerList_Warp_Wait();
    eMainStep RunStep(eMainStep step);

    // Area machine steps that do work.
    eAreaStep Area_First();
    void Area_FadeI_Init();
    bool Area_FadeI_Wait();
    void Area_FadeI_B_Init();
    bool Area_FadeI_B_Wait();
    void Area_DispAnyInfo_Init();
    eAreaStep Area_Tutorial_Init();
    bool Area_Tutorial_Wait();
    void Area_AreaNameText_Init();
    void Area_ControlWait_Init();
    std::optional<eAreaStep> Area_ControlWait_Wait();
    eAreaStep Area_FadeO_B_Wait();
    std::optional<eAreaStep> Area_RestartTalk_Wait();
    void Area_End();

    // Callbacks of the server and the room.
    void OnConnectPhoton(bool success, std::string message);
    void OnJoinLobby(bool success, std::string message);
    void OnRoomEnter(bool success, std::string message);
    void OnLeaveForRetry(bool success, std::string message);
    void LeaveDecoyRoom();
    bool IsHandedAnUnservedRoom() const;
    static bool IsUsableRoomIndex();
    void OnAPI_FriendList(Ref<ResponseDataCommon> reply);
    void OnAPI_QuestSummary(Ref<ResponseDataCommon> reply);
    void OnAPI_CreateRoom(int err, int64_t roomId);
    void OnAPI_FieldEnter(int err, Ref<FieldData> data, Ref<ResponseDataCommon> reply);
    void OnAPI_FieldReload(int err, Ref<FieldData> data, Ref<ResponseDataCommon> reply);
    void OnAPI_FieldReload_Town(int err, Ref<FieldData> data);
    void OnAPI_RoomExit(Ref<ResponseDataCommon> reply);
    void AskReEnter();

    void ResetSystemFunc(bool bgmStop);
    void SetFieldBGM(bool enable);
    void Sunlight_Init();
    bool IsNextSameField() const;
    void SetProgress(int kind, float inside);
    void GoHome();
    void ToAcademyAfterDialog(const std::string& message);

    static inline Handle<Game_Manager> m_inst;

    eMainStep m_eMainStep = eMainStep::Friend_Init;
    eSystemMenuKind m_eNextMenuKind = eSystemMenuKind::Field;
    bool m_isNetworkEnd = false;
    bool m_isAPIError = false;
    bool m_isEndErrorDialog = true;
    bool m_isReEnter = false;
    int m_reEnterCount = 0;
    int m_reCreateRoomCount = 0;
    int m_decoyCount = 0;        // rooms in a row left as no game's room
    bool m_isDecoyLeft = false;  // the room waited in was left as no game's room: the next is waited for
    bool m_isGuest = false;      // entered a room that another made and is not yet given its index there
    Ref<FieldData> m_fe2Response;
    bool m_isChangeStage = false;
    Handle<AssetDownloader> m_assetDownloader;
    List<std::string> m_loadAssetPathList;
    bool m_isPlayAreaTitle = false;
    DateTime m_sEndTime_FairyP;
    bool m_isPauseStep = false;
    bool m_isReturnAcademy = false;
    float m_fRoomIdWait = 0;
    // The stage played, for a warp while the room keeps no record of the player.
    int m_iStageEntered = 0;

    eAreaKind m_areaKind_Now = eAreaKind::MapArea;
    eAreaKind m_areaKind_Req = eAreaKind::MapArea;
    eAreaKind m_areaKind_Log = eAreaKind::MapArea;
    eAreaStep m_areaStep = eAreaStep::First;
    bool m_subStep_FirstFlag = true;
    float m_waitSec_Now = 0;
    float m_waitSec_Max = 0.5f;
    Handle<SceneObject> m_areaChangeFadeObj;
    Ref<Material> m_areaChangeFadeMaterial;
    Vec3 m_areaChangeFadeScale{1};
    bool m_mapArea_MoveOKFlag = false;
    eBattleAfter m_battleAfter = eBattleAfter::None;
    eTutorial m_execedTutorial = eTutorial::EnumMax;
    List<Handle<SceneObject>> m_areaChangeDestroyList;
    std::vector<std::pair<ETargetObj, int>> m_destroyReserveList;
};

template <size_t N>
float Game_Manager::GetLoadProgress(const std::array<float, N>& table, int kind, float inside) {
    if (kind < 0) return 0;
    if (kind >= static_cast<int>(N)) return 1;
    const float c = inside < 0 ? 0 : inside > 1 ? 1 : inside;
    const float before = kind == 0 ? 0 : table[kind - 1];
    return c * table[kind] + (1 - c) * before;
}
