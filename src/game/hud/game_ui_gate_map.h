// Game_UI_GateMap: the world map on which the player picks a warp point and travels there, alone or into a shared
// room. While it is open it runs a step machine: it asks the server for the quests, the unlocked gates, the rooms,
// the friends and its banner, brings its layers in, lets the player zoom, switch the play mode, open the gate list
// and pick a destination, confirms it, and hands it to the HUD's button, which asks the field for the jump.
#pragma once

#include <string>
#include <tuple>

#include "game/core/boot/singleton_base.h"
#include "game/field/game_ma_gate_manager.h"
#include "game/net/api/replies.h"
#include "game/ui/button_kind.h"
#include "game/ui/widgets/ngui_click_button.h"
#include "game/ui/widgets/spawn_prefab_data.h"

class AllAssetDownloadManager;
class AnimationController;
class DialogUnsupportedDevice;
class Game_UI_GateMap_AreaNameManager;
class Game_UI_GateMap_Banner;
class Game_UI_GateMap_FacilityManager;
class Game_UI_GateMap_GateList;
class Game_UI_GateMap_PlayerInfoManager;
class Game_UI_GateMap_RouteManager;
class Game_UI_GateMap_WarpPointManager;
class Game_UI_Status;
class Label;
class UiRect;
class QuestOrderListWindow;
struct FriendData;
class Sprite;
class Toggle;
class UITweenReset;
struct QuestDetail;
struct ResponseDataCommon;
struct InventoryList;
struct ShopBanner;

// The end of a visit: whether to jump, in which mode, where, to which rooms, and whether the mode is kept.
using GateMapCallback = Callback<bool, bool, int, int, int, EPrivateRoom, bool>;

class Game_UI_GateMap : public SingletonBase<Game_UI_GateMap> {
public:
    enum class eMainStep {
        Wait,
        First_Init,
        First_Wait,
        API_QuestSummary_Init,
        API_QuestSummary_Wait,
        API_GateInfo_Init,
        API_GateInfo_Wait,
        API_RoomInfo_Init,
        API_RoomInfo_Wait,
        API_FriendList_Init,
        API_FriendList_Wait,
        API_BannerInfo_Init,
        API_BannerInfo_Wait,
        BringIn_Init,
        BringIn_Wait,
        DeviceCheck,
        DeviceCheck_Wait,
        AssetCheck,
        AssetDL_Init,
        AssetDL_Wait,
        Control_Init,
        Control_Wait,
        Pinch_Init,
        Pinch_Wait,
        ModeChange_Init,
        ModeChange_Wait,
        CreateFriendRoom_Init,
        GateList_Init,
        GateList_Wait,
        QuestList_Init,
        QuestList_Wait,
        MakeSure_Init,
        MakeSure_Wait,
        Adventure_Init,
        Adventure_Wait,
        FadeIn_Init,
        FadeIn_Wait,
        Dismiss_Init,
        Dismiss_Wait,
        Finish
    };
    enum class eButton { Back, ModeChange, WarpPoint, GateList, FriendList, Pinch, QuestList, FriendRoom, EnumMax };
    enum class ePinch { None, In, Out };
    enum class eMapScale { OverAll, Part, EnumMax };
    enum class eADV { ContainerMax, RuckMax, EnumMax };

    static constexpr const char* sc_strGateListDispKey = "GateListDisp";
    static constexpr const char* sc_strExpedOnlineKey = "ExpedOnline";
    static constexpr float sc_fIconDispPer = 0.5f;
    static constexpr float sc_fIconHiddenPer = 0.25f;

    // The confirmation's text for a destination, or empty when the travel needs none.
    static std::string MakeSureText(bool academy, bool inField, const std::string& gateName);

    void Init(GateMapCallback dEndCallback);
    void ClickedButton(eButton eKind, int iArea, int iStage, int iSpawnNo, const std::string& strGateName);
    bool IsOpen() const { return m_eStep != eMainStep::Wait; }
    bool IsControlOK() const { return m_eStep == eMainStep::Control_Wait; }
    bool IsWarp() const { return m_eButton == eButton::WarpPoint; }
    int GetNowAreaID() const { return m_iNowAreaId; }
    bool IsMultiMode() const { return m_bMultiMode; }
    eMainStep Step() const { return m_eStep; }
    // Closes a running map at once; in its next frame it reports that nothing was chosen.
    void ForceExit();

    void SetActive(bool active);
    void ModeChange(bool bMultiMode);
    void FriendRoomChange(EPrivateRoom room);

    // The quests under way have closed, from the map or from the guide; the banner glows while an advent quest is.
    void OnQuestClose(List<Ref<QuestDetail>> update);

    // Reply handlers.
    void OnAPI_GateInfo(Ref<ResponseDataCommon> res);
    void OnAPI_BannerInfo(Ref<BannerInfoResponse> res);
    void OnEndAssetDL(bool bSuccess);
    void OnMakeSureEnd(EButtonKind result);

    // The world map's banners that lead to an area, in the order the server gave them.
    static List<Ref<ShopBanner>> MapBanners(const List<Ref<ShopBanner>>& banners);

    Handle<Game_UI_GateMap_WarpPointManager> m_scrWarpPointMng;
    Handle<Game_UI_GateMap_AreaNameManager> m_scrAreaNameMng;
    Handle<Game_UI_GateMap_PlayerInfoManager> m_scrPlayerInfoMng;
    Handle<Game_UI_GateMap_RouteManager> m_scrRouteMng;
    Handle<Game_UI_GateMap_FacilityManager> m_scrFacilityMng;
    Handle<Game_UI_GateMap_GateList> m_scrGateList;
    Handle<Game_UI_GateMap_Banner> m_scrBanner;
    List<Handle<AnimationController>> m_scrAnimAry = List<Handle<AnimationController>>::Empty();
    Handle<UITweenReset> m_scrTweenResetScl;
    Handle<SceneObject> m_goMapContent;
    Handle<Label> m_scrModeLabel;
    // Beside the mode button while it cannot be used: why not, and where it can.
    Handle<SceneObject> m_goModeReason;
    Handle<Label> m_scrModeReason;
    Handle<SceneObject> m_goMultiModeMark;
    List<Handle<SceneObject>> m_goActiveRootList = List<Handle<SceneObject>>::Empty();
    Handle<Sprite> m_scrMagnify;
    Handle<SceneObject> m_scrFriendRoomToggleBtn;
    Handle<Toggle> m_scrFriendRoomToggle;
    Handle<Label> m_scrFriendBadgeNum;
    Handle<NGUI_ClickButton> m_scrModeChangeBtn;
    Handle<NGUI_ClickButton> m_scrFriendBtn;
    SpawnPrefabData m_clsFriendWindow;
    Color m_cMultiNotifyColor = Color::White();
    // The currency header, made once from its template under its root.
    Handle<Game_UI_Status> m_scrStatusUI;
    Handle<SceneObject> m_trStatusUIRoot;
    Handle<SceneObject> m_goStatusUIPrefab;
    // The map's place on the screen, the part of it that shrinks while the gate list is up, and the list's frame.
    Handle<UiRect> m_scrMapPlace;
    Handle<SceneObject> m_goMapFit;
    Handle<UiRect> m_scrListFrame;

protected:
    void OnWake() override;
    void OnUpdate() override;
    void FitMapAboveList();
    void OnDestroySub() override {
        m_scrStatusUI = nullptr;
        m_dEndCallback = nullptr;
    }

private:
    eMainStep Step(eMainStep step);
    eMainStep ControlNext();
    // Which of the mode, friends-only and friends buttons may be used.
    void UpdateOnlineButtons();
    // Where online play cannot happen, the map says "ひとりで", as the travel will be.
    void ForceSingleWhileOffline();
    void OnFriendList();
    void CountFriendRequests(List<Ref<FriendData>> list);
    void BuildLayers();
    void ShowLayers(bool shown);
    void UpdateGateNameActive();
    void UpdatePlayerInfo(bool bAPI);
    void OnAPI_RoomInfo(Ref<ExploreRoomInfoResponse> res);
    void SetUpBanner();
    eMainStep DeviceCheck();
    bool IsDeviceDialogGone() const;
    eMainStep AssetCheck() const;
    void AssetDL_Init();
    eMainStep AssetDL_Wait() const;
    void Control_Init();
    void MakeSure_Init();
    eMainStep MakeSure_Wait();
    void Finish();
    Vec3 AreaScroll(int areaId) const;

    eMainStep m_eStep = eMainStep::Wait;
    bool m_bMultiMode = true;
    eMapScale m_eMapScale = eMapScale::Part;
    eButton m_eButton = eButton::EnumMax;
    bool m_bBackWhileBringingIn = false;
    ePinch m_ePinch = ePinch::None;
    bool m_bUpdateOK = false;
    bool m_bForceExit = false;
    bool m_bIconDisp = false;
    // A zoom runs from the scale and place the map had when it began.
    float m_fZoomSec = 0;
    float m_fZoomFromScale = 1;
    Vec3 m_v3ZoomFromPos{0};
    bool m_bDialogEnd = false;
    EButtonKind m_eDialogResult{};
    bool m_bAPIEnd = true;
    eADV m_eADV = eADV::EnumMax;
    int m_iNowAreaId = 0;
    EPrivateRoom m_ePrivateRoom = EPrivateRoom::All;
    GateMapCallback m_dEndCallback;
    Handle<QuestOrderListWindow> m_scrQuestList;
    List<Ref<ShopBanner>> m_clsBannerList = List<Ref<ShopBanner>>::Empty();
    Handle<DialogUnsupportedDevice> m_scrUnsupportedDevice;
    Handle<AllAssetDownloadManager> m_scrAssetDLer;
    bool m_bSuccessAssetDL = false;
    int m_iReqArea = 0;
    int m_iReqStage = 0;
    int m_iReqSpawnNo = 0;
    std::string m_strGateName;
    bool m_bStoreMulti = true;
};

// A button of the map that requests nothing but its kind.
class Game_UI_GateMap_Button : public NGUI_ClickButton {
public:
    void DecideButton() override;
    Game_UI_GateMap::eButton m_eButton = Game_UI_GateMap::eButton::EnumMax;
};

// The base of every button that asks for a travel to a gate.
class Game_UI_GateMap_GateButton_Base : public NGUI_ClickButton {
public:
    virtual void SetInfo(int iArea, int iStage, int iSpawnNo, const std::string& strGateName);
    void DecideButton() override;
    const std::string& DialogName() const { return m_strDialogName; }
    // Where a tap asks to travel.
    std::tuple<int, int, int> Destination() const { return {m_iArea, m_iStage, m_iSpawnNo}; }

protected:
    int m_iArea = 0;
    int m_iStage = 0;
    int m_iSpawnNo = 0;
    std::string m_strDialogName;
};

// The HUD's button that opens the map, and turns the chosen destination into the field's jump.
class Game_UI_GateMap_OpenButton : public NGUI_ClickButton {
public:
    void DecideButton() override;
    virtual void OnFinishedGateUI(bool isJump, bool isMulti, int area, int stage, int spawnNo,
                                  EPrivateRoom ePrivateRoom, bool storeMulti);
    // Whether a tap would open the map now: not in the field while the player may not take a gate, as from the HUD's
    // arrival until the field hands over control.
    bool IsOpenOK() const;
    bool isOpen = false;

protected:
    void OnEnable_Sub() override;
    void OnLateUpdate() override;

private:
    // The button is grey while a tap on it would open nothing, so that a button that looks ready takes its tap.
    void ShowWhetherTheMapOpens();
};
