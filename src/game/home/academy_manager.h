// Academy_Manager: the controller of the home scene. It fetches the home state, starts the tutorials that are due,
// shows the day's news, and then waits on the front or the back side of the hall until the player leaves.
// The step machine is in academy_manager.cpp, the tutorials and the daily information in academy_tutorials.cpp.
#pragma once

#include "game/audiofx/sound_ids.h"
#include "game/core/boot/menu_base.h"
#include "game/tutorial/tutorial_define.h"
#include "game/ui/button_kind.h"

class Academy_CharaManager;
class Academy_FairyPickButton;
class Academy_TalkButton;
class AcademyLauncher;
class Camera;
class ClipPlayer;
class QuestTalker;
class WebViewWindow;
struct HomeEnter;
struct HuntStatus;
struct ResponseDataCommon;

class Academy_Manager : public Menu_Base {
public:
    // clang-format off
    enum class eMainStep {
        First_Init, First_Wait, QuestFill_Init, QuestFill_Wait, QuestSummary_Init, QuestSummary_Wait,
        TreasureStat_Init, TreasureStat_Wait, FadeI_Init, FadeI_Wait, Tutorial_Init, Tutorial_Wait,
        LoginBonusInit, LoginBonusWait, DispDailyInfoInit, DispDailyInfoWait,
        FrontSide_First, FrontSide_Init, FrontSide_Wait,
        BackSide_First, BackSide_Init, BackSide_MoveIn, BackSide_Wait, BackSide_MoveOut,
        Adventure_First, Adventure_Init, Adventure_Wait, Adventure_End, Respawn_Init, Respawn_Wait,
        FadeO_Init, FadeO_Wait, TutorialExit_Init, TutorialExit_Wait, End
    };
    // clang-format on

    // The preference that holds when the daily information was last shown.
    static constexpr const char* csDISPDAILYMISSION_KEY = "DISP_MISSION";

    // Empty outside the home scene.
    static Handle<Academy_Manager> GetInst() { return g_scrInst; }
    // By the in-game clock.
    static eMusicID GetAcademyBGM();
    eMainStep MainStep() const { return m_mainStep; }

    // Requests, which the machine takes up while it waits on either side. A talk request lasts one frame.
    void SetChangeMenuRequest(eSystemMenuKind eKind) { m_nextMenuKind = eKind; }
    void SetGateData() { m_nextMenuKind = eSystemMenuKind::Field; }
    void SetMove() { m_moveReqFlag = true; }
    void OnTalkStart(Handle<Academy_TalkButton> talk);
    void OnSelectFairy();

    void OpenLauncher();
    void CloseLauncher();
    bool IsOpenLauncher() const;
    bool IsEndLauncherAnimation() const;
    Handle<AcademyLauncher> Launcher() const { return m_launcher; }

    // The characters in the hall.
    void UpdateNPC();
    bool IsNeedUpdateNPC() const;
    void UpdateLocationRequest() { m_bUpdateLocation = true; }
    void RespawnParty();
    void OnCharaEditExit(bool update);
    void SetDispTalkIcon(bool disp);

    void FinishTutorial(eTutorial kind, bool finish);
    void EndTutorial(eTutorial now, bool success, bool skip);

    // The point of the hall that lies `screenZ` deep behind a point of the interface.
    Vec3 GetWorldPos(Vec3 uiPosition, float screenZ) const;

protected:
    void OnWake() override { g_scrInst = this; }
    void OnDestroy() override { g_scrInst = nullptr; }
    void MenuUpdate() override;

private:
    // Each gives the step that follows it.
    eMainStep RunStep();
    eMainStep First_Init();
    eMainStep QuestFill_Init();
    eMainStep QuestSummary_Init();
    eMainStep TreasureStat_Init();
    eMainStep TreasureStat_Wait();
    eMainStep Tutorial_Init();
    eMainStep FadeI_Init();
    eMainStep FadeI_Wait();
    eMainStep DispDailyInfoInit();
    eMainStep FrontSide_First();
    eMainStep FrontSide_Init();
    eMainStep FrontSide_Wait();
    eMainStep BackSide_First();
    eMainStep BackSide_Init();
    eMainStep BackSide_MoveIn();
    eMainStep BackSide_Wait();
    eMainStep Adventure_First();
    eMainStep Adventure_Init();
    eMainStep Adventure_Wait();
    eMainStep Adventure_End();
    eMainStep Respawn_Wait();
    eMainStep FadeO_Init();
    eMainStep FadeO_Wait();
    eMainStep TutorialExit_Init();
    eMainStep End();

    // Notes a reply of the start steps. A refusal ends the machine and gives false.
    bool Accept(const ResponseDataCommon& reply);
    // True once for each accepted reply, when no request is left in flight.
    bool TakeReply();
    // What either side does unless the player asks for the other one.
    eMainStep WaitOnSide();
    void LeaveSide();
    void SetMoveAnime(bool front2Back);
    bool IsFinishd_MoveAnime() const;
    void SetEnableObjGroup(bool front, bool back);
    void ReserveRestartGacha();

    bool StartTutorial();
    bool TryTutorial(eTutorial kind);
    Routine PlayTutorial();
    void RefreshUnlocks();
    void PlayCharaEditTutorial();
    void OnCharaEditAnswer(EButtonKind answer);
    void DispDailyInfo();
    void DispInformation();
    bool IsDispDailyInfo() const;

    static inline Handle<Academy_Manager> g_scrInst;
    // The hub has been seen since the program started.
    static inline bool m_visit = false;

    eMainStep m_mainStep = eMainStep::First_Init;
    // EnumMax while no scene change is wanted.
    eSystemMenuKind m_nextMenuKind = eSystemMenuKind::EnumMax;
    bool m_replied = false;
    bool m_sceneRequested = false;
    bool m_moveReqFlag = false;
    bool m_talkReqFlag = false;
    Handle<Academy_TalkButton> m_talkInfo;
    // Where a talk returns to.
    eMainStep m_prevStep = eMainStep::Adventure_First;
    Handle<QuestTalker> m_questTalker;
    Ref<ResponseDataCommon> m_commonInfo;
    Ref<HomeEnter> m_uiInfo;
    Ref<HuntStatus> m_huntStat;
    float m_fadeInWait = 0;
    Handle<WebViewWindow> m_sInformationWebView;
    bool m_bUpdateLocation = false;
    eTutorial m_prevTutorial = eTutorial::None;

    Handle<AcademyLauncher> m_launcher;
    List<Handle<SceneObject>> m_frontSideRoot;
    List<Handle<SceneObject>> m_backSideRoot;
    Handle<ClipPlayer> m_targetAnim;
    Handle<Academy_FairyPickButton> m_fairyButton;
    Handle<Academy_CharaManager> m_charaLoc;
    Handle<Camera> m_3dCamera;
};
