/*
 * Drives the home scene as a step machine: in each frame MenuUpdate stores the step that RunStep
 * gives back, and a handler that has to wait gives back m_mainStep itself. Server callbacks leave
 * their result in m_replied, or put End into m_mainStep on a refusal. Wishes to move, talk or
 * leave are only noted in fields, which the waiting steps of the two sides take up. Every way out
 * ends in End, which requests the next scene once.
 */
#include "game/home/academy_manager.h"

#include "engine/animation/clip_player.h"
#include "engine/render/camera.h"
#include "engine/scene/component_type.h"
#include "game/alchemy/alter_manager.h"
#include "game/audiofx/sound_manager.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/system/system_camera_resizer.h"
#include "game/field/game_ma_gate_manager.h"
#include "game/field/game_sunlight.h"
#include "game/home/academy_chara_manager.h"
#include "game/home/academy_controls.h"
#include "game/home/academy_define.h"
#include "game/home/academy_launcher.h"
#include "game/home/academy_talk_button.h"
#include "game/home/login_bonus_manager.h"
#include "game/hud/game_ui_common.h"
#include "game/messages/battle/hunt.h"
#include "game/messages/home/home_enter.h"
#include "game/multiplayer/room/photon_manager.h"
#include "game/net/api/network_manager.h"
#include "game/quests/quest_talker.h"
#include "game/scripts/adv_manager.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/dialog_common.h"
#include "game/ui/information_manager.h"
#include "game/ui/loading_manager.h"
#include "game/ui/system_sound.h"

COMPONENT(Academy_Manager, Menu_Base,
          FIELDS(m_launcher, m_frontSideRoot, m_backSideRoot, m_targetAnim, m_fairyButton, m_charaLoc, m_3dCamera),
          METHODS(SetChangeMenuRequest, SetGateData, SetMove, OnSelectFairy))

namespace {

using eMainStep = Academy_Manager::eMainStep;
using Tutorial::IsDone;

constexpr const char* kCameraClip = "AcademyCamera_In";
// Gives a tutorial the time to set its stage behind the curtain.
constexpr float kTutorialLeadSeconds = 0.5f;
// Only the first visit hears the music from its beginning.
constexpr float kMusicReturnSeconds = 40;

void LoadPartyVoices() {
    const Ref<PartyInfo> party = GameStateManager::Instance()->sParty;
    if (!party) return;
    Sound_Manager::GetInst()->LoadSystemVoice(
        party->MMB.Map([](const Ref<PartyMember>& member) { return member->DF; }));
}

// Shows the server's dialogs that still wait, one after the other; true until the last is closed.
bool ShowPopups() {
    // The order counts: DispAnyPopup is reached only when no request runs and no notice or dialog
    // is up, so the next dialog does not open over the last one.
    const Handle<GameStateManager> state = GameStateManager::Instance();
    return NetworkManager::IsExec() || state->IsDispAllNotice() || DialogCommon::IsDisp() || state->DispAnyPopup();
}

}  // namespace

void Academy_Manager::MenuUpdate() {
    m_mainStep = RunStep();
    // Cleared after the step has run, so a talk asked for during a fade or a camera move is
    // forgotten instead of starting later.
    m_talkReqFlag = false;
}

eMainStep Academy_Manager::RunStep() {
    using Step = eMainStep;
    // The condition is evaluated in every frame of the wait. With TakeReply that matters, because
    // it uses up the reply in the moment it reports it.
    const auto when = [this](bool ready, Step next) { return ready ? next : m_mainStep; };
    switch (m_mainStep) {
        case Step::First_Init: return First_Init();
        case Step::First_Wait: return m_mainStep;
        case Step::QuestFill_Init: return QuestFill_Init();
        case Step::QuestFill_Wait: return when(TakeReply(), Step::QuestSummary_Init);
        case Step::QuestSummary_Init: return QuestSummary_Init();
        case Step::QuestSummary_Wait: return when(TakeReply(), Step::TreasureStat_Init);
        case Step::TreasureStat_Init: return TreasureStat_Init();
        case Step::TreasureStat_Wait: return TreasureStat_Wait();
        case Step::Tutorial_Init: return Tutorial_Init();
        case Step::FadeI_Init: return FadeI_Init();
        case Step::FadeI_Wait: return FadeI_Wait();
        case Step::Tutorial_Wait: return when(TutorialManager::Instance()->IsEnd(), Step::LoginBonusInit);
        case Step::LoginBonusInit:
            return LoginBonusManager::DispLoginBonus() ? Step::LoginBonusWait : Step::DispDailyInfoInit;
        case Step::LoginBonusWait: return when(LoginBonusManager::IsEnd(), Step::DispDailyInfoInit);
        case Step::DispDailyInfoInit: return DispDailyInfoInit();
        case Step::DispDailyInfoWait: return when(!IsDispDailyInfo(), Step::FrontSide_First);
        case Step::FrontSide_First: return FrontSide_First();
        case Step::FrontSide_Init: return FrontSide_Init();
        case Step::FrontSide_Wait: return FrontSide_Wait();
        case Step::BackSide_First: return BackSide_First();
        case Step::BackSide_Init: return BackSide_Init();
        case Step::BackSide_MoveIn: return BackSide_MoveIn();
        case Step::BackSide_Wait: return BackSide_Wait();
        // Coming back to the front passes through the daily information and FrontSide_First again,
        // not straight to FrontSide_Init.
        case Step::BackSide_MoveOut: return when(IsFinishd_MoveAnime(), Step::DispDailyInfoInit);
        case Step::Adventure_First: return Adventure_First();
        case Step::Adventure_Init: return Adventure_Init();
        case Step::Adventure_Wait: return Adventure_Wait();
        case Step::Adventure_End: return Adventure_End();
        case Step::Respawn_Init: return Step::Respawn_Wait;
        case Step::Respawn_Wait: return Respawn_Wait();
        case Step::FadeO_Init: return FadeO_Init();
        case Step::FadeO_Wait: return FadeO_Wait();
        case Step::TutorialExit_Init: return TutorialExit_Init();
        case Step::TutorialExit_Wait: return when(Game_UI_Common::Alter()->IsAllClose(), Step::End);
        case Step::End: return End();
    }
    // Every enumerator has a case above, so this is reached only by a step that was added without
    // one. End then leaves the scene instead of hanging in it.
    Log::Info("未処理のStep {}", static_cast<int>(m_mainStep));
    return Step::End;
}

// --- Arriving

eMainStep Academy_Manager::First_Init() {
    // Only this callback leads out of First_Wait. It has to run after First_Init has returned,
    // since the returned First_Wait is stored over whatever m_mainStep held.
    const auto onReply = [this](Ref<HomeEnterResponse> res) {
        if (res->ERR != 0) {
            m_mainStep = eMainStep::End;
            return;
        }
        m_commonInfo = res;
        // A reply without a body gets an empty HomeEnter, so later steps can read m_uiInfo without
        // a null check.
        m_uiInfo = res->API ? res->API : MakeRef<HomeEnter>();
        m_mainStep = eMainStep::QuestFill_Init;
    };
    NetworkManager::HomeEnter({this, onReply});
    return eMainStep::First_Wait;
}

eMainStep Academy_Manager::QuestFill_Init() {
    // Only the acceptance counts here; nothing from the reply itself is kept.
    NetworkManager::QuestFill({this, [this](Ref<ResponseDataCommon> res) { Accept(*res); }}, true, true);
    return eMainStep::QuestFill_Wait;
}

eMainStep Academy_Manager::QuestSummary_Init() {
    NetworkManager::QuestSummary({this, [this](Ref<QuestSummaryResponse> res) { Accept(*res); }}, true, true);
    return eMainStep::QuestSummary_Wait;
}

eMainStep Academy_Manager::TreasureStat_Init() {
    const auto onReply = [this](Ref<HuntStatusResponse> res) {
        // Stored in the same callback that raises m_replied, so the status is in place before
        // TreasureStat_Wait hands it to the launcher.
        if (Accept(*res)) m_huntStat = res->API;
    };
    NetworkManager::HuntStatus({this, onReply});
    return eMainStep::TreasureStat_Wait;
}

// On a refusal End replaces the current wait step directly, and m_replied stays false, so no wait
// step can carry on with the start.
bool Academy_Manager::Accept(const ResponseDataCommon& reply) {
    m_replied = reply.ERR == 0;
    if (!m_replied) m_mainStep = eMainStep::End;
    return m_replied;
}

// An empty queue alone is not enough: a fatal reply empties it too, on the way to the title.
bool Academy_Manager::TakeReply() {
    // The flag is taken only once the queue is idle, so an accepted reply is kept while another
    // request still runs. Taking it lowers it again, or the next wait step would pass on the reply
    // of the previous one.
    return !NetworkManager::IsExec() && std::exchange(m_replied, false);
}

eMainStep Academy_Manager::TreasureStat_Wait() {
    if (!TakeReply()) return m_mainStep;
    m_launcher->Init(m_commonInfo, m_uiInfo, m_huntStat);
    m_fairyButton->UpdateInfo();
    // Both sides stay hidden through the fade, the tutorials and the login bonus; FrontSide_Init
    // is the first to show one.
    SetEnableObjGroup(false, false);
    m_launcher->Bringin();
    GameStateManager::Instance()->UpdateQuestGuide();
    if (IsDone(eTutorial::Main12_QuestClear)) StartRoutine(m_charaLoc->InitLocation(false));
    return eMainStep::Tutorial_Init;
}

// Runs before the fade, although the enum lists it after. A started tutorial holds FadeI_Init back
// for 0.5 seconds, about five frames at 0.1 seconds each; without one the wait is 0.
eMainStep Academy_Manager::Tutorial_Init() {
    m_fadeInWait = StartTutorial() ? kTutorialLeadSeconds : 0;
    return eMainStep::FadeI_Init;
}

eMainStep Academy_Manager::FadeI_Init() {
    if (m_fadeInWait > 0) {
        m_fadeInWait -= GetDeltaTime();
        return m_mainStep;
    }
    const bool prologue = TutorialManager::Instance()->GetNowTutorial() == eTutorial::Main01_Academy001;
    // The curtain stays down until the prologue's script has loaded.
    if (prologue && ADVManager::Instance()->IsLoading()) return m_mainStep;

    LoadPartyVoices();
    if (IsDone(eTutorial::Main01_Academy001))
        Sound_Manager::GetInst()->PlayMusic(GetAcademyBGM(), true, m_visit ? kMusicReturnSeconds : 0);
    // Set after the music call has read it: the first arrival passes 0, later ones 40. It is
    // static, so it outlives this object.
    m_visit = true;
    SetSystemFadeIn();
    return eMainStep::FadeI_Wait;
}

eMainStep Academy_Manager::FadeI_Wait() {
    if (!IsSystemFadeInEnd()) return m_mainStep;
    // The tutorials and the login bonus that follow need touches.
    SetCover(false);
    if (m_uiInfo->MVD > 0) {
        InformationManager::Instance()->Init("フィールドで集めた材料をコンテナに移動しました。", 0);
        // Started before Tutorial_Wait, which asks the same manager and so holds the login bonus
        // back until this tutorial is over too.
        TutorialManager::Instance()->ExecTutorial(eTutorial::First_Academy_Container);
    }
    return eMainStep::Tutorial_Wait;
}

// With no window to show, the cover is left as it is, and FrontSide_Init takes it off.
eMainStep Academy_Manager::DispDailyInfoInit() {
    DispDailyInfo();
    // The way from the back side arrives here under the cover, which would lie over these windows too.
    if (IsDispDailyInfo()) SetCover(false);
    return eMainStep::DispDailyInfoWait;
}

// Relies on eTimeKind being declared in the order of the clock. Night is two ranges: everything up
// to T0406, and T1820 through T2224. The kinds between them, and any declared after T2224, get the
// day music.
eMusicID Academy_Manager::GetAcademyBGM() {
    const eTimeKind time = Game_Sunlight_TimeManager::GetTimeKind();
    const bool night = time <= eTimeKind::T0406 || (time >= eTimeKind::T1820 && time <= eTimeKind::T2224);
    return night ? eMusicID::Academy_Night : eMusicID::Academy;
}

// --- The two sides

eMainStep Academy_Manager::FrontSide_First() {
    // A talk returns straight to FrontSide_Wait, so this reminder comes on arrival and after the
    // back side, but not after each talk.
    ReserveRestartGacha();
    return eMainStep::FrontSide_Init;
}

void Academy_Manager::ReserveRestartGacha() {
    const Ref<ShopGachaLot> unsettled = GameStateManager::Instance()->sGachaLotResult;
    if (!IsDone(eTutorial::Main12_QuestClear) || !unsettled || unsettled->LOT.empty()) return;
    DialogCommon::CreateOKDialog("受取方法が確定していないアイテムが\r\nあります。\r\n受取方法を確定してください。",
                                 {m_launcher, &AcademyLauncher::RestartGachaDirection});
}

eMainStep Academy_Manager::FrontSide_Init() {
    SetCover(false);
    // The jump that the quest tutorial asked for stays pending; any other is the one that led here.
    const bool firstQuest = IsDone(eTutorial::Main11_Quest) && !IsDone(eTutorial::Main12_QuestClear);
    // A request left standing would be found by FrontSide_Wait, which would send the player off
    // again at once.
    if (!firstQuest) Game_MA_GateManager::SetRequestEnd();
    SetEnableObjGroup(true, false);
    // Drops a wish to move that was raised on the way here; otherwise the hall would turn round
    // immediately.
    m_moveReqFlag = false;
    return eMainStep::FrontSide_Wait;
}

eMainStep Academy_Manager::FrontSide_Wait() {
    if (!IsDone(eTutorial::Main04_Battle011)) Academy::RequestJump(Academy::kTrainingArea);
    if (Game_MA_GateManager::IsExistRequest()) SetGateData();
    // Moving goes before talking, and WaitOnSide puts talking before leaving. A wish to leave is
    // not lost by that: m_nextMenuKind keeps it until a side waits again.
    return m_moveReqFlag ? eMainStep::BackSide_First : WaitOnSide();
}

eMainStep Academy_Manager::BackSide_First() {
    LeaveSide();
    return eMainStep::BackSide_Init;
}

eMainStep Academy_Manager::BackSide_Init() {
    SetMoveAnime(true);
    return eMainStep::BackSide_MoveIn;
}

eMainStep Academy_Manager::BackSide_MoveIn() {
    if (!IsFinishd_MoveAnime()) return m_mainStep;
    m_fairyButton->UpdateInfo();
    SetCover(false);
    SetEnableObjGroup(false, true);
    m_moveReqFlag = false;
    return eMainStep::BackSide_Wait;
}

eMainStep Academy_Manager::BackSide_Wait() {
    if (m_moveReqFlag) {
        LeaveSide();
        SetMoveAnime(false);
        return eMainStep::BackSide_MoveOut;
    }
    const eMainStep next = WaitOnSide();
    // Checked only when nothing else is about to happen, so a destination already chosen is not
    // replaced by the field. The gate therefore takes effect one frame later, through WaitOnSide.
    if (next == m_mainStep && Game_MA_GateManager::IsExistRequest()) SetGateData();
    return next;
}

eMainStep Academy_Manager::WaitOnSide() {
    if (m_talkReqFlag) {
        // Both sides share this method, so the wait step is remembered for Adventure_End to return
        // to.
        m_prevStep = m_mainStep;
        return eMainStep::Adventure_First;
    }
    return m_nextMenuKind == eSystemMenuKind::EnumMax ? m_mainStep : eMainStep::FadeO_Init;
}

void Academy_Manager::LeaveSide() {
    // The cover goes on before the move and stays until the other side is ready, so no touch lands
    // in between.
    SetCover(true);
    SystemSound::Play(eSoundID::menu_022);
    SetEnableObjGroup(false, false);
}

// One clip serves both ways. A clip of 2 seconds runs from 0 to 2 towards the back, and from 2 to
// 0 towards the front. Played backwards from 0 it would have nowhere to go, hence the jump to its
// end.
void Academy_Manager::SetMoveAnime(bool front2Back) {
    const Ref<ClipState> move = m_targetAnim->State(kCameraClip);
    move->time = front2Back ? 0 : move->Length();
    move->speed = front2Back ? 1 : -1;
    m_targetAnim->Play(kCameraClip);
}

bool Academy_Manager::IsFinishd_MoveAnime() const {
    // Asks about the player as a whole, so the camera clip must not loop, or the move steps would
    // never finish.
    return !m_targetAnim->IsPlaying();
}

void Academy_Manager::SetEnableObjGroup(bool front, bool back) {
    for (const Handle<SceneObject>& object : m_frontSideRoot) object->SetActive(front);
    for (const Handle<SceneObject>& object : m_backSideRoot) object->SetActive(back);
}

// --- Talks

void Academy_Manager::OnTalkStart(Handle<Academy_TalkButton> talk) {
    m_talkReqFlag = true;
    m_talkInfo = talk;
}

eMainStep Academy_Manager::Adventure_First() {
    Academy_TalkButton::StopRandomMessage();
    SetDispTalkIcon(false);
    m_launcher->Dismiss();
    return eMainStep::Adventure_Init;
}

eMainStep Academy_Manager::Adventure_Init() {
    // A talk without a quest leaves m_questTalker empty, which tells Adventure_Wait to follow
    // ADVManager instead.
    if (m_talkInfo && m_talkInfo->IsQuest()) {
        m_questTalker = Object()->Add<QuestTalker>();
        m_questTalker->Init(m_talkInfo->QuestID());
    }
    return eMainStep::Adventure_Wait;
}

eMainStep Academy_Manager::Adventure_Wait() {
    if (!m_questTalker) return ADVManager::Instance()->IsEnd() ? eMainStep::Adventure_End : m_mainStep;
    if (!m_questTalker->IsEnd()) return m_mainStep;
    const bool complete = m_questTalker->IsComplete();
    // The result is read before the talker is destroyed, and the handle is emptied with it, so the
    // next talk is not mistaken for a quest talk.
    Destroy(std::exchange(m_questTalker, nullptr));
    // A completed quest can change who stands in the hall, so the characters are checked before
    // the talk ends.
    return complete ? eMainStep::Respawn_Init : eMainStep::Adventure_End;
}

eMainStep Academy_Manager::Respawn_Wait() {
    UpdateNPC();
    return eMainStep::Adventure_End;
}

eMainStep Academy_Manager::Adventure_End() {
    if (!LoadingManager::IsEnd()) return m_mainStep;
    SetDispTalkIcon(true);
    m_launcher->Bringin();
    // The objects of the side were not switched off for the talk, so its wait step can resume
    // without its Init step.
    return m_prevStep;
}

// --- Leaving

eMainStep Academy_Manager::FadeO_Init() {
    SetCover(true);
    m_launcher->Dismiss();
    SetSystemBlackOut(m_nextMenuKind);
    SetEnableObjGroup(false, false);
    return eMainStep::FadeO_Wait;
}

eMainStep Academy_Manager::FadeO_Wait() {
    if (!IsSystemBlackOutEnd()) return m_mainStep;
    Sound_Manager::GetInst()->StopMusic(true);
    // Until Main12_QuestClear is done, the interface is closed in steps of its own before the
    // scene may change.
    return IsDone(eTutorial::Main12_QuestClear) ? eMainStep::End : eMainStep::TutorialExit_Init;
}

eMainStep Academy_Manager::TutorialExit_Init() {
    Game_UI_Common::Alter()->AllClose();
    return eMainStep::TutorialExit_Wait;
}

eMainStep Academy_Manager::End() {
    // End keeps running until the scene is gone; this guard keeps the request from being made
    // again in each frame.
    if (m_sceneRequested) return m_mainStep;
    // FadeO_Init is entered only with a destination set, so EnumMax here means that the start was
    // broken off.
    if (m_nextMenuKind == eSystemMenuKind::EnumMax) {
        // The server refused the entry. The player reads why, and goes back to the title.
        SetCover(false);
        if (ShowPopups()) return m_mainStep;
        m_nextMenuKind = eSystemMenuKind::Title;
    }
    m_sceneRequested = true;
    System_MenuManager::GetInst()->SetMenuRequest(m_nextMenuKind, false, false, false);
    PhotonManager::SetIsForceHost(false);
    return m_mainStep;
}

// --- For other screens

void Academy_Manager::OnSelectFairy() {
    // The button's own refresh goes along as the callback for closing, so it can show the new
    // choice.
    m_launcher->OnFairyPick({m_fairyButton, &Academy_FairyPickButton::UpdateInfo});
}

void Academy_Manager::OpenLauncher() {
    m_launcher->Open();
}

void Academy_Manager::CloseLauncher() {
    m_launcher->Close();
}

bool Academy_Manager::IsOpenLauncher() const {
    return m_launcher->IsOpen();
}

bool Academy_Manager::IsEndLauncherAnimation() const {
    return m_launcher->IsEndAnimation();
}

void Academy_Manager::UpdateNPC() {
    if (IsNeedUpdateNPC()) {
        Log::Info("NPCを再配置する必要がある");
        StartRoutine(m_charaLoc->InitLocation(true));
    }
    // The talks are refreshed whether or not the characters had to be placed again.
    m_charaLoc->UpdateTalk();
    m_bUpdateLocation = false;
}

bool Academy_Manager::IsNeedUpdateNPC() const {
    return m_charaLoc->IsNeedUpdate();
}

void Academy_Manager::RespawnParty() {
    m_charaLoc->UpdateEquip();
}

void Academy_Manager::OnCharaEditExit(bool update) {
    if (update) RespawnParty();
}

void Academy_Manager::SetDispTalkIcon(bool disp) {
    m_charaLoc->SetTalkIcon(disp);
}

// Goes through the screen, the one space both cameras share: the interface camera turns the point
// into a screen position, and the hall's camera turns that back into a point at the given depth.
// With the same uiPosition, depths 5 and 10 give two points that cover each other on screen.
Vec3 Academy_Manager::GetWorldPos(Vec3 uiPosition, float screenZ) const {
    const Vec2 onScreen = System_CameraResizer_NGUI::GetCamera()->WorldToScreen(uiPosition);
    return m_3dCamera->ScreenToWorld({onScreen, screenZ});
}
