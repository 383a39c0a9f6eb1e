/*
 * Carries out tutorial steps that reach into the camera, launchers, quests, field and notices.
 * Exec reads numbered parameters from the step's data, each with a default, and hands the work to
 * the manager concerned. Steps that take time answer through IsEnd, which either polls that
 * manager or reads a flag set by a reply, a routine or a frame update. Exec has to come first,
 * because the wait flags and handles it stores decide what IsEnd answers. The launcher steps share
 * one lookup that picks the launcher for the current scene and gives null when there is none.
 */
#include "game/tutorial/tutorial_feature_commands.h"

#include "engine/base/log.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/ui_root.h"
#include "game/core/boot/system_menu_manager.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/util.h"
#include "game/field/game_ma_gate_manager.h"
#include "game/field/game_manager.h"
#include "game/field/maps/game_town_map_manager.h"
#include "game/field/player/game_ma_camera_manager.h"
#include "game/field/population/game_spawner_manager.h"
#include "game/home/academy_launcher.h"
#include "game/home/academy_manager.h"
#include "game/home/login_bonus_manager.h"
#include "game/hud/game_ui_common.h"
#include "game/hud/game_ui_field_launcher.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/hud/game_ui_town_manager.h"
#include "game/hud/launcher_sub_menu.h"
#include "game/hud/target_arrow_manager.h"
#include "game/messages/battle/battle_finish.h"
#include "game/messages/explore/spots.h"
#include "game/messages/social/quest_replies.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/quest.h"
#include "game/quests/guide_manager.h"
#include "game/quests/quest_acheive_manager.h"
#include "game/quests/quest_kinds.h"
#include "game/quests/quest_window.h"
#include "game/tutorial/ui_tutorial_switch.h"

// Pairs each command class with its base; a command class added to the header gets its line here
// too.
COMPONENT(TutorialCommandCameraTarget, TutorialCommandBase)
COMPONENT(TutorialCommandCameraFOV, TutorialCommandBase)
COMPONENT(TutorialCommandCameraSpeed, TutorialCommandBase)
COMPONENT(TutorialCommandQuestBoard, TutorialCommandBase)
COMPONENT(TutorialCommandWaitQuestBoard, TutorialCommandBase)
COMPONENT(TutorialCommandPopEnemy, TutorialCommandBase)
COMPONENT(TutorialCommandCloseLauncher, TutorialCommandBase)
COMPONENT(TutorialCommandOpenLauncher, TutorialCommandBase)
COMPONENT(TutorialCommandRequestJump, TutorialCommandBase)
COMPONENT(TutorialCommandQuestClear, TutorialCommandBase)
COMPONENT(TutorialCommandDispGuide, TutorialCommandBase)
COMPONENT(TutorialCommandTargetArrow, TutorialCommandBase)
COMPONENT(TutorialCommandTargetArrowOFF, TutorialCommandBase)
COMPONENT(TutorialCommandSwitchButton, TutorialCommandBase)
COMPONENT(TutorialCommandQuestTargetActive, TutorialCommandBase)
COMPONENT(TutorialCommandQuestTargetInfo, TutorialCommandBase)
COMPONENT(TutorialCommandWaitNotice, TutorialCommandBase)
COMPONENT(TutorialCommandLoginBonus, TutorialCommandBase)

namespace {

// Goes into STT of the quest detail that the quest clear step builds.
constexpr int kQuestAcheive = 4;

Handle<Game_UI_Town_Manager> TownHud() {
    const Handle<Game_TownMap_Manager> town = Game_TownMap_Manager::GetInst();
    return town ? town->m_uiManager : nullptr;
}

// The order of the tests matters: home is settled first, then the village, and the field HUD is
// what remains. The result is null while the scene's manager does not exist, so callers check it.
Handle<LauncherBase> SceneLauncher() {
    if (!System_MenuManager::IsField()) {
        const Handle<Academy_Manager> academy = Academy_Manager::GetInst();
        return academy ? academy->Launcher() : nullptr;
    }
    if (System_MenuManager::IsVillage()) {
        const Handle<Game_UI_Town_Manager> town = TownHud();
        return town ? town->Launcher() : nullptr;
    }
    const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst();
    return hud ? hud->m_launcher : nullptr;
}

// True when there is nothing to wait for: no camera, a step that asked not to wait, or a camera
// that has stopped updating. The null test comes first because IsUpdate needs a camera.
bool CameraIdle(bool wait) {
    const Handle<Game_MA_CameraManager> camera = Game_MA_CameraManager::GetInst();
    return !camera || !wait || !camera->IsUpdate();
}

}  // namespace

// --- The field camera

void TutorialCommandCameraTarget::Exec(const Ref<Tutorial::Data>& clsData) {
    const Handle<Game_MA_CameraManager> camera = Game_MA_CameraManager::GetInst();
    if (!camera) return;
    m_bWait = clsData->GetParamBool(1, true);
    const std::string path = clsData->GetParam(0);
    const Handle<Game_Manager> field = Game_Manager::GetInst();
    // An empty path, or no field manager to search under, gives a null target, which is still
    // passed on to SetTarget.
    const Handle<SceneObject> target = path.empty() || !field ? nullptr : Util::FindOfNameEx(field->Object(), path);
    camera->SetTarget(target);
}

bool TutorialCommandCameraTarget::IsEnd() {
    return CameraIdle(m_bWait);
}

void TutorialCommandCameraFOV::Exec(const Ref<Tutorial::Data>& clsData) {
    const Handle<Game_MA_CameraManager> camera = Game_MA_CameraManager::GetInst();
    if (!camera) return;
    m_bWait = clsData->GetParamBool(2, true);
    // Only exactly 1 turns the first argument on. Parameters "1, 25, 0, 5" give SetFOV(true, 25)
    // and SetSpeed(5) with no wait; with none given it is SetFOV(true, 18), speed 10, and the step
    // waits.
    camera->SetFOV(clsData->GetParamInt(0, 1) == 1, clsData->GetParamFloat(1, 18));
    camera->SetSpeed(clsData->GetParamInt(3, 10));
}

bool TutorialCommandCameraFOV::IsEnd() {
    return CameraIdle(m_bWait);
}

void TutorialCommandCameraSpeed::Exec(const Ref<Tutorial::Data>& clsData) {
    // Kept in a field because the camera may not exist yet, and OnUpdate then needs the same speed
    // for its next try.
    m_iSpeed = clsData->GetParamInt(0, 31);
    SetCameraSpeed(m_iSpeed);
}

void TutorialCommandCameraSpeed::SetCameraSpeed(int iSpeed) {
    const Handle<Game_MA_CameraManager> camera = Game_MA_CameraManager::GetInst();
    // Leaves m_bEnd false, so the step goes on and the next update tries again.
    if (!camera) return;
    camera->SetSpeed(iSpeed);
    m_bEnd = true;
}

void TutorialCommandCameraSpeed::OnUpdate() {
    if (!m_bEnd) SetCameraSpeed(m_iSpeed);
}

// --- Quests

void TutorialCommandQuestBoard::Exec(const Ref<Tutorial::Data>& clsData) {
    NetworkManager::QuestShow(clsData->GetParamInt(0, 0), {this, &TutorialCommandQuestBoard::OnAPIQuestShow}, true,
                              true);
}

void TutorialCommandQuestBoard::OnAPIQuestShow(Ref<QuestShowResponse> clsRes) {
    // Set before the reply is checked, so that a failed or empty reply also ends the step instead
    // of holding the tutorial.
    m_bAPIEnd = true;
    // A success must name the quest, or there is nothing to show.
    if (clsRes->ERR != 0 || !clsRes->API || !clsRes->API->QST) {
        if (clsRes->ERR == 0) Log::Problem("Tutorial quest board: the reply names no quest");
        return;
    }
    const Handle<QuestWindow> board = QuestWindow::Create(Game_UI_Common::Instance()->m_trCancelEnableRoot);
    // The board gets a list holding just the one quest from the reply.
    board->Init(MakeRef(QuestSummary{{clsRes->API->QST}}), nullptr, {}, nullptr, QuestListWindow::ETabKind::eMAIN);
}

void TutorialCommandWaitQuestBoard::Exec(const Ref<Tutorial::Data>&) {
    // With no board on screen the handle is empty and the step ends at once.
    m_sWindow = SceneObject::FindFirst<QuestWindow>();
}

void TutorialCommandQuestClear::Exec(const Ref<Tutorial::Data>& clsData) {
    const int quest = clsData->GetParamInt(0, 0);
    // Nothing is registered for a missing or non-positive number, but IsEnd still asks the
    // manager.
    if (quest <= 0) return;
    const auto cleared = MakeRef<QuestDetail>();
    cleared->DF = quest;
    cleared->STT = kQuestAcheive;
    // Regist must come before Init, since Init is given no quest of its own.
    QuestAcheiveManager::Regist(cleared);
    QuestAcheiveManager::Init();
}

bool TutorialCommandQuestClear::IsEnd() {
    return QuestAcheiveManager::IsEnd();
}

void TutorialCommandQuestTargetActive::Exec(const Ref<Tutorial::Data>& clsData) {
    GameStateManager::Instance()->SetActiveQuestGuide(clsData->GetParamBool(0, false));
}

void TutorialCommandQuestTargetInfo::Exec(const Ref<Tutorial::Data>& clsData) {
    GameStateManager::Instance()->SetQuestGuideText(static_cast<EQuestGroup>(clsData->GetParamInt(0, 0)),
                                                    clsData->GetParam(1));
}

// --- The field

void TutorialCommandPopEnemy::Exec(const Ref<Tutorial::Data>& clsData) {
    const Ref<EnemySpot> spot = Game_Spawner_Manager::GetEnemySpot_Pos(clsData->GetParamInt(0, 0));
    if (!spot) return;
    // UpdatePK takes a list, so the spot found is wrapped in a list of one that carries only its
    // NO.
    Game_Spawner_Manager::UpdatePK(List<Ref<BattleFinish::EnemySpot>>{MakeRef(BattleFinish::EnemySpot{spot->NO})});
}

void TutorialCommandRequestJump::Exec(const Ref<Tutorial::Data>& clsData) {
    const int area = clsData->GetParamInt(0, -1);
    // A missing area reads as -1 and so leads to the academy, as 0 does. Area 2 with nothing else
    // given becomes RequestJump(2, 1, 0).
    if (area < 1) return Game_MA_GateManager::RequestAcademy();
    Game_MA_GateManager::RequestJump(area, clsData->GetParamInt(1, 1), clsData->GetParamInt(2, 0));
}

void TutorialCommandTargetArrow::Exec(const Ref<Tutorial::Data>& clsData) {
    // At home, and in a town, there is no field HUD to hold the arrow.
    const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst();
    if (!hud || !hud->m_targetArrow) {
        Log::Problem(fmt::format("Tutorial target arrow {}: no field HUD here", clsData->GetParamInt(0, 0)));
        return;
    }
    const Vec3 position{clsData->GetParamFloat(1, 0), clsData->GetParamFloat(2, 0), clsData->GetParamFloat(3, 0)};
    // The first parameter is the key under which the arrow is added; the step that takes an arrow
    // away must give the same number.
    hud->m_targetArrow->Add(clsData->GetParamInt(0, 0), position, clsData->GetParamFloat(4, 2));
}

void TutorialCommandTargetArrowOFF::Exec(const Ref<Tutorial::Data>& clsData) {
    const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst();
    if (!hud || !hud->m_targetArrow) {
        Log::Problem(fmt::format("Tutorial target arrow {}: no field HUD here", clsData->GetParamInt(0, 0)));
        return;
    }
    hud->m_targetArrow->Remove(clsData->GetParamInt(0, 0));
}

// --- Launchers

void TutorialCommandCloseLauncher::Exec(const Ref<Tutorial::Data>&) {
    StartRoutine(CloseLauncher());
}

bool TutorialCommandCloseLauncher::IsOpen() {
    const Handle<LauncherBase> launcher = SceneLauncher();
    return launcher && launcher->IsOpen();
}

bool TutorialCommandCloseLauncher::IsEndAnimation() {
    const Handle<LauncherBase> launcher = SceneLauncher();
    return !launcher || launcher->IsEndAnimation();
}

bool TutorialCommandCloseLauncher::IsEnd() {
    // A launcher counts as closed only when its closing animation is over too. With no launcher in
    // the scene both halves hold, and the step ends at once.
    return !IsOpen() && IsEndAnimation();
}

Routine TutorialCommandCloseLauncher::CloseLauncher() {
    // Checks afresh each frame, because the launcher may be in the middle of an animation or still
    // be open after a close request.
    while (IsOpen()) {
        // Close is not requested during an animation; the routine lets it finish first.
        if (!IsEndAnimation()) {
            co_await NextFrame{};
            continue;
        }
        if (!System_MenuManager::IsField()) {
            // Needs no null test: IsOpen has just found an open launcher through this manager, and
            // the routine has not yielded since.
            Academy_Manager::GetInst()->CloseLauncher();
        } else if (const Handle<Game_UI_Town_Manager> town = TownHud(); System_MenuManager::IsVillage() && town) {
            town->CloseLauncher();
        } else {
            // Safe to call without a test for the same reason: the launcher was found open in this
            // same frame.
            SceneLauncher()->Close();
        }
        co_await NextFrame{};
    }
}

void TutorialCommandOpenLauncher::Exec(const Ref<Tutorial::Data>& clsData) {
    m_bExit = false;
    m_iSubMenu = clsData->GetParamInt(0, -1);
    m_sLauncher = SceneLauncher();
    StartRoutine(OpenLauncher());
}

Routine TutorialCommandOpenLauncher::OpenLauncher() {
    if (!m_sLauncher) {
        // Without a launcher the flag must still be set, or IsEnd would stay false for good.
        m_bExit = true;
        co_return;
    }
    m_sLauncher->Open();
    // The handle is tested each time because the launcher can go away during the wait, for example
    // with its scene; the wait then ends too.
    co_await WaitUntil{[this] { return !m_sLauncher || m_sLauncher->IsEndAnimation(); }};
    // Comes after the opening animation. A negative number, the default, opens the launcher alone,
    // while 0 and up choose a sub menu.
    if (m_sLauncher && m_iSubMenu >= 0) m_sLauncher->OpenSubMenu(static_cast<ELauncherKind>(m_iSubMenu));
    m_bExit = true;
}

// --- Guides, buttons and notices

void TutorialCommandDispGuide::Exec(const Ref<Tutorial::Data>& clsData) {
    m_bWait = clsData->GetParamInt(1, 1) > 0;
    Game_UI_Common::Guide()->Init(clsData->GetParam(0), eSoundID::system_011);
}

bool TutorialCommandDispGuide::IsEnd() {
    // When the step does not wait, the guide is not asked at all.
    return !m_bWait || !Game_UI_Common::Guide()->IsMove();
}

void TutorialCommandSwitchButton::Exec(const Ref<Tutorial::Data>& clsData) {
    const std::string name = clsData->GetParam(0);
    const int status = clsData->GetParamInt(1, 0);
    for (const Handle<UiRoot>& root : SceneObject::FindAll<UiRoot>()) {
        // Inactive buttons are searched as well, so that a hidden one can be switched back on.
        for (const auto& button : root->GetAllInChildren<UITutorialSwitchButton>(Inactive::Include)) {
            if (button->Object()->Name() != name) continue;
            // Status 0 passes (false, false), 1 passes (false, true) and 2 passes (true, true);
            // other values act like 1.
            button->SetStatus(status == 2, status != 0);
            // Leaves only the inner loop: the first button of that name under each root is
            // switched, and the next root is still searched.
            break;
        }
    }
}

void TutorialCommandWaitNotice::Exec(const Ref<Tutorial::Data>&) {
    const Handle<GameStateManager> state = GameStateManager::Instance();
    // Notices already on display are not requested twice; IsEnd simply waits for those to finish.
    if (state->IsDispAllNotice()) return Log::Info("すでに発行中");
    state->DispAllNotice(false);
}

bool TutorialCommandWaitNotice::IsEnd() {
    return !GameStateManager::Instance()->IsDispAllNotice();
}

void TutorialCommandLoginBonus::Exec(const Ref<Tutorial::Data>&) {
    // The result tells whether there is something to wait for; on false the step ends without
    // asking the manager again.
    m_bWait = LoginBonusManager::DispLoginBonus();
}

bool TutorialCommandLoginBonus::IsEnd() {
    return !m_bWait || LoginBonusManager::IsEnd();
}
