/*
 * Runs the player's avatar in two main steps: Move reads steering, taps and nearby gimmicks, while
 * Action hands the frame to one SubBase object until it reports its end. CheckMove switches
 * between them, and actions are created and dropped only through it. A gimmick comes in by the
 * request list or the action button, is turned into an action kind by one of two tables and ends
 * up in StartAction. Steering, tap-to-move and warps share one navigation agent, so steering drops
 * its path and a warp switches it off for the jump.
 */
#include "game/field/player/game_chara_ma_player.h"

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/base/log.h"
#include "engine/device/input.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/scene/component_type.h"
#include "game/core/rules/game_util.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/system/system_camera_resizer.h"
#include "game/field/game_field_manager.h"
#include "game/field/game_manager.h"
#include "game/field/map/game_map_area_base.h"
#include "game/field/player/actions/sub_boat_man.h"
#include "game/field/player/actions/sub_check.h"
#include "game/field/player/actions/sub_climb.h"
#include "game/field/player/actions/sub_dungeon.h"
#include "game/field/player/actions/sub_force_walk.h"
#include "game/field/player/actions/sub_npc_talk.h"
#include "game/field/player/actions/sub_pickup.h"
#include "game/field/player/actions/sub_portal.h"
#include "game/field/player/actions/sub_put.h"
#include "game/field/player/actions/sub_reaction.h"
#include "game/field/player/actions/sub_warp.h"
#include "game/field/player/game_chara_facial_anime.h"
#include "game/field/player/game_chara_ma_npc.h"
#include "game/field/player/game_input_manager.h"
#include "game/field/player/game_ma_camera_manager.h"
#include "game/field/population/game_gimmick_base.h"
#include "game/field/population/game_gimmick_npc_base.h"
#include "game/hud/game_ui_action_shortcut_manager.h"
#include "game/hud/game_ui_auto_move_icon.h"
#include "game/hud/game_ui_common.h"
#include "game/hud/game_ui_got_item_balloon.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/items/rucksack/inventory_list_manager.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/room/photon_manager.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/net/schema/inventory.h"
#include "game/scripts/adv_manager.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/dialog_common.h"

COMPONENT(Game_Chara_MA_Player, Game_Chara_MA_Base, FIELDS(m_padControlToMoveScale))

namespace {

using Kind = Game_InputManager::eControlKind;
using Action = Game_Chara_MA_Player::eActionKind;

constexpr float kRadToDeg = 57.29578f;
// A drag no longer than this does not steer, so it leaves the facing and a running tap-to-move
// alone.
constexpr float kSteer = 0.01f;
constexpr float kMoving = 0.01f;
constexpr float kSlowWalk = 0.2f;

// Without a state manager both ways of control count as allowed, so PadInput steers and Move also
// takes taps.
EControler ControlType() {
    const Handle<GameStateManager> state = GameStateManager::Instance();
    return state ? state->ControlType() : EControler::Both;
}

// Walking is barred only while a tutorial is running that has not yet released it. A missing
// tutorial bars nothing.
bool TutorialLetsWalk() {
    const Handle<TutorialManager> tutorial = TutorialManager::Instance();
    return !tutorial || tutorial->IsEnd() || tutorial->IsMoveOK();
}

// A scenario's order is walking the avatar to a point.
bool ScenarioWalks() {
    return ADVManager::IsExist() && ADVManager::Instance()->IsAutoMoveOnly();
}

}  // namespace

// ---- The actions' frame

void Game_Chara_MA_Player::SubBase::Init(Handle<Game_Chara_MA_Player> scrPlayer, Handle<Game_Gimmick_Base> scrGimmick) {
    m_scrPlayer = scrPlayer;
    m_scrGimmick = scrGimmick;
    // Cleared before InitSub, so an action that already finishes there stays finished.
    // CheckMove_Action still calls Update once before it asks, so such an action must bear an
    // Update with both handles null.
    m_bFinished = false;
    InitSub();
}

void Game_Chara_MA_Player::SubBase::Finish() {
    // The player handle is needed for this call and is let go only afterwards. Once Finish
    // returns, both handles are null, so an action's code that runs on past it must not use them.
    if (m_scrPlayer) m_scrPlayer->ClearActionButtonFlag();
    m_bFinished = true;
    m_scrPlayer = nullptr;
    m_scrGimmick = nullptr;
}

// Each start builds a new object, so an action's members carry nothing over from an earlier run.
// Null is a valid result: StartAction then keeps no action, and CheckMove_Action reports the end
// in the next frame.
std::unique_ptr<Game_Chara_MA_Player::SubBase> Game_Chara_MA_Player::CreateAction(eActionKind kind) {
    switch (kind) {
        case eActionKind::Warp: return std::make_unique<SubWarp>();
        case eActionKind::PickUp: return std::make_unique<SubPickup>();
        case eActionKind::ForceWalk: return std::make_unique<SubForceWalk>();
        case eActionKind::Bomb: return std::make_unique<SubPut>();
        case eActionKind::Portal: return std::make_unique<SubPortal>();
        case eActionKind::NPCTalk: return std::make_unique<SubNPCTalk>();
        case eActionKind::NPCQuestion: return std::make_unique<SubNPCQuestOrder>();
        case eActionKind::Boatman: return std::make_unique<SubBoatMan>();
        case eActionKind::Ship: return std::make_unique<SubShip>();
        case eActionKind::Climb: return std::make_unique<SubClimb>();
        case eActionKind::RideWind: return std::make_unique<SubRideWind>();
        case eActionKind::Surprise: return std::make_unique<SubSurprise>();
        case eActionKind::Carriage: return std::make_unique<SubCarriage>();
        case eActionKind::Tide: return std::make_unique<SubTide>();
        case eActionKind::Check: return std::make_unique<SubCheck>();
        case eActionKind::QuestArea: return std::make_unique<SubQuestArea>();
        case eActionKind::DungeonEnter: return std::make_unique<SubDungeonEnter>();
        case eActionKind::DungeonMove: return std::make_unique<SubDungeonFloorMove>();
        case eActionKind::DungeonWayPoint: return std::make_unique<SubDungeonWayPoint>();
        case eActionKind::CheckEnemy: return std::make_unique<SubCheckEnemy>();
        case eActionKind::PortalED: return std::make_unique<SubPortalED>();
        case eActionKind::NPCQuestTarget: return std::make_unique<SubNPCQuestTarget>();
        // Encount adds nothing to the base, and no gimmick chooses it.
        default: return nullptr;
    }
}

// ---- Tables

Game_Chara_MA_Player::eActionKind Game_Chara_MA_Player::ButtonAction(EGimmickKind kind) {
    // A kind that falls to the default starts nothing, and CheckMove_Move then drops the press.
    // eD_ENTER stands in both tables, so it can start from the button as well as on contact.
    switch (kind) {
        case EGimmickKind::ePICKUP: return Action::PickUp;
        case EGimmickKind::eBREAK:
        case EGimmickKind::eFREEZE:
        case EGimmickKind::eGROW:
        case EGimmickKind::eWIND: return Action::Bomb;
        case EGimmickKind::eTALK: return Action::NPCTalk;
        case EGimmickKind::eCHECKENEMY: return Action::CheckEnemy;
        case EGimmickKind::ePORTAL: return Action::Portal;
        case EGimmickKind::eSHIP: return Action::Ship;
        case EGimmickKind::ePORTAL_ED: return Action::PortalED;
        case EGimmickKind::eCHECK: return Action::Check;
        case EGimmickKind::eCLIMB: return Action::Climb;
        case EGimmickKind::eBOATMAN: return Action::Boatman;
        case EGimmickKind::eTALK_ORDER: return Action::NPCQuestion;
        case EGimmickKind::eD_ENTER: return Action::DungeonEnter;
        case EGimmickKind::eD_WAYPOINT: return Action::DungeonWayPoint;
        case EGimmickKind::eQUEST_AREA: return Action::QuestArea;
        case EGimmickKind::eTALK_QUEST: return Action::NPCQuestTarget;
        case EGimmickKind::eRIDE_WIND: return Action::RideWind;
        default: return Action::None;
    }
}

// Asked only about the immediate gimmick that GetExecutableGimmick ranks first. If that one's kind
// is not listed here, no contact action starts in this frame.
Game_Chara_MA_Player::eActionKind Game_Chara_MA_Player::ContactAction(EGimmickKind kind) {
    switch (kind) {
        case EGimmickKind::eEXPLODE: return Action::Surprise;
        case EGimmickKind::eCARRIAGE: return Action::Carriage;
        case EGimmickKind::eD_ENTER: return Action::DungeonEnter;
        case EGimmickKind::eD_FLOORMOVE: return Action::DungeonMove;
        case EGimmickKind::eTIDE: return Action::Tide;
        default: return Action::None;
    }
}

float Game_Chara_MA_Player::CalcAnimationSpeed(bool toSlow, float addPosZ) {
    if (toSlow) return Math::Clamp(addPosZ / m_boader_WalkToRun, 0.3f, 1.0f);
    return Math::Clamp(addPosZ / m_boader_WalkToRun + 0.1f, 0.0f, 1.0f);
}

// ---- Life

void Game_Chara_MA_Player::OnWake() {
    Game_Chara_MA_Base::OnWake();
    Initialize_Sub();
    // SetAutoMove may put another speed into m_addPos_Scale for one walk. Move and EndAutoMove
    // restore the avatar's own speed from this copy.
    m_addPos_ScaleOrg = m_addPos_Scale;
}

void Game_Chara_MA_Player::OnStart() {
    // Whoever makes the avatar gives it a look at once; one in the field that is given none shows the player's own.
    if (!Game_Manager::GetInst() || m_isLoaded || IsLoadReserve() || GetPartsObject(eModelKind::eBODY)) return;
    if (const Ref<MakeCharaData> look = GameStateManager::GetPartyCharaMakeData(GameUtil::kPlayerDF))
        MakeCharaObject(look, true, false, eAnimator::EnumMax);
}

void Game_Chara_MA_Player::OnDestroy() {
    Game_Chara_MA_Base::OnDestroy();
    // The shared instance is cleared only if it still points here, so an old avatar that is
    // destroyed late does not wipe out its successor.
    if (m_Inst == this) m_Inst = nullptr;
}

void Game_Chara_MA_Player::OnFixedStep() {
    // An action can get this call after its own Finish, as long as CheckMove has not yet dropped
    // it, so FixedUpdate too must bear null handles.
    if (m_actionScr) m_actionScr->FixedUpdate();
}

// The room runs the normal frame in a map area, the paused one in the battle area and none in a town.
void Game_Chara_MA_Player::MoverUpdate_Normal() {
    if (const Handle<Game_Manager> manager = Game_Manager::GetInst()) {
        // The battle area gets its paused frame here and then leaves through the next test, since
        // it is not a map area either. Without a manager neither test applies and the normal frame
        // runs.
        if (manager->GetNowAreaKind() == eAreaKind::BattleArea) MoverUpdate_Pause();
        if (manager->GetNowAreaKind() != eAreaKind::MapArea) return;
    }
    Game_Chara_MA_Base::MoverUpdate_Normal();
}

void Game_Chara_MA_Player::MoverUpdate_Pause() {
    // A forced walk, a boat ride and a scenario's walking order need the full frame even while the
    // field is held. The base's frame is called directly: this class's own would come straight
    // back here in the battle area and never end.
    if (m_forceMoveFlag || m_isOnBoat || ScenarioWalks()) {
        m_bTurnShown = true;
        return Game_Chara_MA_Base::MoverUpdate_Normal();
    }
    // A turn asked for while the field is held, as a scene's turn orders and a talk's are, is shown as it goes and
    // once more after its last step, which comes after this frame's update; else the avatar kept its old facing.
    const bool turning = !IsEndRotate();
    if ((turning || !m_bTurnShown) && m_charaModelRoot) m_charaModelRoot->SetLocalRotation(GetRotation(m_rotationY));
    m_bTurnShown = !turning;
}

void Game_Chara_MA_Player::SetAgent(bool enable) {
    // On board the agent's state is left as it is. A switch asked for meanwhile is lost, not kept
    // until the avatar lands.
    if (m_isOnBoat) return;
    Game_Chara_MA_Base::SetAgent(enable);
    SetAvoidancePriority(kPlayerAvoidance);
}

// ---- The frame

void Game_Chara_MA_Player::CheckMove() {
    // Stands ahead of the input test and of the steps, so the limit on the wait also runs down
    // while an action has the frame.
    UpdateWaitBomb();
    if (!Game_InputManager::GetInst()) return;
    // The new step is stored only after the switch. An action started in this call therefore gets
    // its Init now and its first Update in the next call.
    eMainStep next = m_mainStep;
    switch (m_mainStep) {
        case eMainStep::Action:
            if (CheckMove_Action()) {
                m_actionExeced = true;
                next = eMainStep::Move;
            }
            break;
        case eMainStep::Move:
            // While m_isOnBoat is set, the Move step does nothing but start the Boatman action
            // again, without a gimmick. Pad, taps and contact gimmicks are not looked at.
            if (m_isOnBoat) {
                StartAction(eActionKind::Boatman, nullptr);
                next = eMainStep::Action;
                break;
            }
            if (const eActionKind kind = CheckMove_Move(); kind != eActionKind::None) {
                // This step refreshes the icon only in frames that start no action, so it has to
                // be taken down here or it would stay up during the action.
                if (const auto shortcut = ActionShortcut()) shortcut->SetNotify(false, nullptr, false);
                StartAction(kind, m_execGimmick);
                if (kind != eActionKind::PickUp && kind != eActionKind::Bomb && kind != eActionKind::Surprise &&
                    kind != eActionKind::Carriage)
                    Game_UI_MA_Manager::StopAutoPick();
                next = eMainStep::Action;
            } else if (m_acitionIconEnable && !m_isWaitBomb) {
                // Refreshed in every such frame, because the choice of gimmick depends on the
                // avatar's facing and distance, which change without any gimmick entering or
                // leaving the list.
                UpdateNotifyIcon(false);
            }
            if (m_addPosZ_Now > 0) {
                const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst();
                if (hud && hud->m_gotItemBaloon) hud->m_gotItemBaloon->CloseRequest();
            }
            break;
        case eMainStep::Wait: next = eMainStep::Move; break;
    }
    if (next == m_mainStep) return;
    m_mainStep = next;
    if (next == eMainStep::Move) EnterMove();
    // Move eases down from this logged speed, so it must survive while the step stays the same.
    // After a change of step it is cleared, or the avatar would slide on with the speed it had
    // before the action.
    m_addPosZ_Log = 0;
}

void Game_Chara_MA_Player::StartAction(eActionKind kind, Handle<Game_Gimmick_Base> gimmick) {
    // Assigning the new action destroys the former one without calling its Finish. m_actionKind
    // follows only after Init, so InitSub still sees the kind that was set before.
    m_actionScr = CreateAction(kind);
    if (m_actionScr) m_actionScr->Init(this, gimmick);
    m_actionKind = kind;
}

void Game_Chara_MA_Player::EnterMove() {
    // GetEnableGimmickList skips gone or disabled gimmicks but leaves them in the list; here they
    // are really removed. One that is enabled again later must be requested anew through
    // AddExecutableGimmickReq.
    m_GimmickList_Req.RemoveAll([](const Handle<Game_Gimmick_Base>& g) { return !g || !g->IsEnable(); });
    m_actionKind = eActionKind::None;
    m_actionScr = nullptr;
    // Carries out the removal that RemoveGimmickLog put off while the action was not yet over.
    if (m_execGimmickRemFlag) {
        m_execGimmick = nullptr;
        m_execGimmickRemFlag = false;
    }
}

bool Game_Chara_MA_Player::CheckMove_Action() {
    if (!m_actionScr) return true;
    m_actionScr->Update();
    // A scenario can walk the avatar while an action has the frame. The second argument keeps pad
    // and taps out of that walk.
    if (ScenarioWalks()) Move(true, true);
    return m_actionScr->IsFinish();
}

// The order of the tests is the order of precedence: action button, contact gimmick, forced walk,
// ordinary walking and last a requested warp. An early return does not clear the requests further
// down, so a warp asked for during a forced walk stays pending until a later Move frame reaches
// it.
Game_Chara_MA_Player::eActionKind Game_Chara_MA_Player::CheckMove_Move() {
    if (m_pressFlag_ActionButton) {
        StopAutoMove();
        const eActionKind kind = m_execGimmick ? ButtonAction(m_execGimmick->GetKind()) : eActionKind::None;
        if (kind != eActionKind::None) {
            // Marks the gimmick as in use, so RemoveGimmickLog does not clear it before the action
            // ends. The press itself stays set here; the action's Finish calls
            // ClearActionButtonFlag.
            m_actionExeced = false;
            return kind;
        }
        // A request for a gimmick that has gone, or that the button starts nothing on, would stop tap-to-move in
        // every later frame: it is dropped.
        m_pressFlag_ActionButton = false;
    }
    if (const eActionKind kind = CheckImmediateGimmick(); kind != eActionKind::None) return kind;
    if (m_forceMoveFlag) {
        StopAutoMove();
        return eActionKind::ForceWalk;
    }
    // A scenario's walk goes ahead even where the tutorial forbids walking, but then the player's
    // input is shut out of it.
    if (const bool walked = ScenarioWalks(); walked || TutorialLetsWalk()) Move(true, walked);
    // While the alchemy motion plays, the idle time starts over in each frame, so the Boring
    // motion does not break into it.
    if (m_activeFlag && m_targetAnimator && m_targetAnimator->GetBool("IsAlchemy")) m_waitSec_Idle = 0;
    if (m_waitSec_Idle > kIdleMotionSec) {
        SetAnimeTrigger(CharaMotion::eMotionKind::Boring);
        // The count goes on from kIdleMotionRestart, so the wait before a repeat is kIdleMotionSec
        // minus that value rather than the full time.
        m_waitSec_Idle = kIdleMotionRestart;
    }
    if (m_warpFlag) {
        EndAutoMove();
        return eActionKind::Warp;
    }
    return eActionKind::None;
}

Game_Chara_MA_Player::eActionKind Game_Chara_MA_Player::CheckImmediateGimmick() {
    const Handle<Game_Gimmick_Base> g = GetExecutableGimmick(eGimmickSelect::OnlyImmediate);
    if (!g) return eActionKind::None;
    // Keeps a once-only gimmick from starting again in every frame the avatar stands in it. It can
    // start anew when RemoveGimmickLog has cleared it or another gimmick has taken its place in
    // m_execGimmick.
    if (g->IsOnce() && g == m_execGimmick) return eActionKind::None;
    const eActionKind kind = ContactAction(g->GetKind());
    if (kind == eActionKind::None) return kind;
    // Besides the speed this also ends a tap-to-move, so the agent does not walk on under the
    // action.
    ForceAddPos(0);
    m_execGimmick = g;
    m_actionExeced = false;
    return kind;
}

// With enableAuto a short tap may start a tap-to-move. With onlyAuto, and during automatic
// picking, the player's input is not read and only a path that is already set moves the avatar.
void Game_Chara_MA_Player::Move(bool enableAuto, bool onlyAuto) {
    const float dt = GetDeltaTime();
    const Handle<Game_InputManager> input = Game_InputManager::GetInst();
    float a = 0;
    if (Game_UI_MA_Manager::IsAutoPick() || onlyAuto) {
        a = 0;
    } else if (input && input->IsPress(Kind::CharaMove)) {
        a = PadInput();
    } else {
        // No press is held now, so the time of the last one is judged: above 0 and below
        // m_padPressSec_Action it was a tap, otherwise a hold or no press at all. The reset below
        // makes sure that one tap is taken only once.
        const EControler control = ControlType();
        if ((control == EControler::OnlyTouch || control == EControler::Both) && m_padPressSec_Now > 0 &&
            m_padPressSec_Now < m_padPressSec_Action && enableAuto)
            SetAutoMove();
        m_padPressSec_Now = 0;
        m_runContinueSec_Now = 0;
    }

    if (m_autoMove_EnableFlag) {
        FollowPath();
    } else {
        // A path left on the agent would go on pulling the avatar along against the steering.
        if (m_agent && m_agent->HasPath()) m_agent->ResetPath();
        m_addPos_Scale = m_addPos_ScaleOrg;
        // Input weaker than the last speed is eased. While the hold time lasts the old speed is
        // kept, then the two are averaged in each frame: after letting go at speed 1 come 0.5,
        // 0.25 and 0.125. The hold bridges only a drag that grows weaker, since letting go or
        // ceasing to steer sets its time to 0.
        if (a < m_addPosZ_Log) {
            if (m_runContinueSec_Now > 0) {
                m_runContinueSec_Now -= dt;
                a = m_addPosZ_Log;
            } else {
                a = (a + m_addPosZ_Log) / 2;
            }
            m_animationSpeed_Now = m_addPosZ_Log < kSlowWalk ? 1 : CalcAnimationSpeed(true, a);
        } else {
            m_animationSpeed_Now = CalcAnimationSpeed(false, a);
            if (a > kRunHoldAbove) m_runContinueSec_Now = m_runContinueSec_Max;
        }
        m_addPosZ_Log = a;
        m_addPosZ_Now = a;
    }
    // The first step after a warp tells the room that the avatar walks on from where it landed.
    if (const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
        own && own->WarpFlag && !own->Send_WarpFlag && m_addPosZ_Now > kMoving) {
        // The test above waits for Send_WarpFlag to drop, so the landing that SetWarp_Add marked
        // for sending is not overwritten by the first step.
        own->WarpFlag = false;
        own->Send_WarpFlag = true;
    }
    m_waitSec_Idle = m_addPosZ_Now > kMoving ? 0 : m_waitSec_Idle + dt;
    ShowAutoMoveMarker(m_autoMove_EnableFlag && m_activeAutoMoveMarker);
}

void Game_Chara_MA_Player::ShowAutoMoveMarker(bool shown) const {
    const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst();
    if (hud && hud->m_autoMoveIcon) hud->m_autoMoveIcon->SetNotify(shown, m_autoMove_TargetPos);
}

float Game_Chara_MA_Player::PadInput() {
    const Handle<Game_InputManager> input = Game_InputManager::GetInst();
    // A press is held from the frame it lands in: the time before it, which on a slow machine is long, is no part of
    // it, or a quick click would count as held.
    const float dt = input->IsTrigger(Kind::CharaMove) ? 0 : GetDeltaTime();
    switch (ControlType()) {
        case EControler::OnlyPad:
        case EControler::Both: {
            // The drag serves two ends at once: its direction and length steer, and its time
            // decides in Move whether the press was a tap.
            const Vec3 moved = input->GetTouchPos_Moved(Kind::CharaMove);
            const Vec2 v{moved.x, moved.y};
            const float m = glm::length(v);
            const bool steering = m > kSteer;
            if (steering) {
                // A drag straight up gives yaw 0 and one to the right gives 90 degrees.
                m_rotationY = std::atan2(v.x, v.y) * kRadToDeg;
                m_autoMove_EnableFlag = false;
                EndAutoMove();
            }
            // Past m_padPressVar_Action the press is a drag, so its time is overwritten with
            // m_padPressSec_Ignore instead of being counted on from where it was.
            if (m > m_padPressVar_Action)
                m_padPressSec_Now = m_padPressSec_Ignore;
            else
                m_padPressSec_Now += dt;
            // The length is squared, which leaves more room for slow walking: with a scale of 1, a
            // drag of 0.5 gives a speed of 0.25 and a drag of 1 gives full speed.
            if (steering) return Math::Clamp(m * m_padControlToMoveScale, 0.0f, 1.0f);
            m_runContinueSec_Now = 0;
            return 0;
        }
        case EControler::OnlyTouch:
            // With touch alone the finger does not steer. Its time is still counted, because Move
            // needs it to recognise a tap when the finger lifts.
            m_padPressSec_Now += dt;
            m_runContinueSec_Now = 0;
            return 0;
        default: m_runContinueSec_Now = 0; return 0;
    }
}

void Game_Chara_MA_Player::FollowPath() {
    if (!m_agent) {
        EndAutoMove();
        return;
    }
    // m_autoMoveStart remembers that a path has been seen. If the path is missing after that, the
    // walk is over; if it is missing before, the agent may still be planning and the walk must go
    // on. A partial path stops short of the target and is followed only if the caller agreed to
    // that.
    if (m_agent->HasPath()) {
        const NavMeshPathStatus status = m_agent->PathStatus();
        if ((status == NavMeshPathStatus::Partial && !m_autoMovePartialOK) || status == NavMeshPathStatus::Invalid)
            EndAutoMove();
        else if (m_agent->RemainingDistance() <= kArrival)
            EndAutoMove();
        else
            m_autoMoveStart = true;
    } else if ((m_autoMoveStart && !m_agent->PathPending()) || m_agent->PathStatus() == NavMeshPathStatus::Invalid) {
        // A target that no path reaches ends the walk at once, or no later tap would be taken.
        EndAutoMove();
    }
    const Vec3 velocity = m_agent->Velocity();
    const Vec2 d = Math::Normalized(Vec2(velocity.x, velocity.z));
    const Vec2 z = Math::Normalized(m_moveSpeedMagDir);
    // Slows the walk by how much it runs along m_moveSpeedMagDir, in either sense. With
    // m_moveSpeedMag at 0.5, walking along or against that direction gives half speed, walking
    // across it full speed, and at 45 degrees about 0.65 of it.
    m_agent->speed = m_addPos_Scale * (1 - (1 - m_moveSpeedMag) * std::abs(glm::dot(d, z)));
    // While the agent waits for its path it has no velocity, and the avatar keeps the facing it
    // had instead of turning to yaw 0.
    if (velocity != Vec3(0)) {
        m_addPosZ_Now = 1;
        m_animationSpeed_Now = 1;
        m_rotationY = std::atan2(velocity.x, velocity.z) * kRadToDeg;
        m_charaModelRoot->SetLocalRotation(GetRotation(m_rotationY));
    }
    // The slowdown holds for one frame only, so whatever wants it must set m_moveSpeedMag again
    // for each frame.
    m_moveSpeedMag = 1;
}

// ---- Gimmicks

void Game_Chara_MA_Player::AddExecutableGimmickReq(Handle<Game_Gimmick_Base> g) {
    // Duplicates are refused, so a single removal is enough to take a gimmick out.
    if (g && !m_GimmickList_Req.Contains(g)) m_GimmickList_Req.Add(g);
}

void Game_Chara_MA_Player::RemoveExecutableGimmickReq(Handle<Game_Gimmick_Base> g) {
    if (!m_GimmickList_Req.Contains(g)) return;
    m_GimmickList_Req.Remove(g);
    // The icon may still point at the gimmick just removed, and CheckMove refreshes it only in
    // Move frames without an action.
    UpdateNotifyIcon(false);
}

List<Handle<Game_Gimmick_Base>> Game_Chara_MA_Player::GetEnableGimmickList(eGimmickSelect select) const {
    auto list = List<Handle<Game_Gimmick_Base>>::Empty();
    for (const Handle<Game_Gimmick_Base>& g : m_GimmickList_Req) {
        if (!g || !g->IsEnable()) continue;
        if (select == eGimmickSelect::OnlyImmediate && !g->IsImmediate()) continue;
        if (select == eGimmickSelect::OnlyAction && g->IsImmediate()) continue;
        list.Add(g);
    }
    return list;
}

Handle<Game_Gimmick_Base> Game_Chara_MA_Player::GetExecutableGimmick(eGimmickSelect select) const {
    const List<Handle<Game_Gimmick_Base>> list = GetEnableGimmickList(select);
    if (list.empty()) return nullptr;
    const Vec3 self = Object()->Position();
    const float yaw = m_rotationY / kRadToDeg;
    const Vec3 facing(std::sin(yaw), 0, std::cos(yaw));
    // What the avatar faces comes before what stands at its back, and the nearer before the farther: one who stands
    // before a rock, facing it, with someone behind, means the rock.
    const auto rank = [&](const Handle<Game_Gimmick_Base>& g) {
        const Vec3 d = g->Object()->Position() - self;
        // False sorts before true, so whatever lies in front beats everything behind, however
        // near; the squared distance decides only within each group. A rock 3 ahead ranks (false,
        // 9) and wins over a person 1 behind with (true, 1). Something exactly to the side counts
        // as in front. Height is left out of the facing test but counts in the distance.
        return std::pair(glm::dot(Vec3(d.x, 0, d.z), facing) < 0, glm::dot(d, d));
    };
    // Only a strictly lower rank replaces the current choice, so on a tie the gimmick that was
    // requested first wins.
    Handle<Game_Gimmick_Base> best = list[0];
    auto bestRank = rank(best);
    for (int i = 1; i < list.Count(); ++i)
        if (const auto r = rank(list[i]); r < bestRank) {
            best = list[i];
            bestRank = r;
        }
    return best;
}

bool Game_Chara_MA_Player::IsDispNotifyIcon() const {
    return !Game_UI_MA_Manager::IsAutoPick() && !GetEnableGimmickList(eGimmickSelect::OnlyAction).empty();
}

void Game_Chara_MA_Player::UpdateNotifyIcon(bool force) {
    if (const auto shortcut = ActionShortcut())
        shortcut->SetNotify(IsDispNotifyIcon(), GetExecutableGimmick(eGimmickSelect::OnlyAction), force);
}

Handle<Game_UI_ActionShortcutManager> Game_Chara_MA_Player::ActionShortcut() {
    const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst();
    return hud ? hud->m_actionShortcutManager : nullptr;
}

void Game_Chara_MA_Player::SetExecGimmick(Handle<Game_Gimmick_Base> g) {
    m_execGimmick = g;
    m_actionExeced = false;
}

void Game_Chara_MA_Player::RemoveGimmickLog(Handle<Game_Gimmick_Base> g) {
    if (!g || g != m_execGimmick) return;
    // Until the action has ended the gimmick must stay in m_execGimmick, so its removal is only
    // noted here and left to EnterMove.
    if (m_actionExeced)
        m_execGimmick = nullptr;
    else
        m_execGimmickRemFlag = true;
}

bool Game_Chara_MA_Player::SetActionButtonFlag(Handle<Game_Gimmick_Base> g) {
    const Handle<Game_Manager> manager = Game_Manager::GetInst();
    // A refused press changes nothing, not even a gimmick chosen earlier. True means only that the
    // press is stored; CheckMove_Move starts the action later, if the gimmick still exists and its
    // kind has one.
    if (manager && !manager->IsMoveOK()) return false;
    m_pressFlag_ActionButton = true;
    m_execGimmick = g;
    return true;
}

// ---- Tap-to-move

Game_Chara_MA_Player::FieldTouch Game_Chara_MA_Player::GetFieldTouchData() const {
    FieldTouch touch;
    const Handle<Game_InputManager> input = Game_InputManager::GetInst();
    Handle<Camera> camera = System_CameraResizer_3D::GetCamera();
    if (!camera) camera = Camera::Main();  // a field without the resizer's camera looks through its main one
    if (!input || !camera) return touch;
    const Vec3 at = input->GetTouchPos_Now(Kind::CharaMove);
    // The touch is given in viewport measure, while the ray is built from screen coordinates.
    const Vec3 screen = camera->ViewportToScreen({at.x, at.y, 0});
    const Ray ray = camera->ScreenToRay({screen.x, screen.y});
    const auto ground = Physics::Raycast(ray, Physics::kEndless, kGroundLayerMask);
    if (ground) {
        touch.hitFlag = true;
        touch.touchPos = ground->point;
    }
    // A tap on someone who talks goes through the body to the ground behind: the character is what was tapped. Other
    // characters, such as the boatman at his oars, are passed over as the ground is.
    float nearest = ground ? ground->distance : Physics::kEndless;
    // The ray ends at the ground it hit, so a character hidden behind a hill cannot be tapped.
    // Without ground it runs on without end.
    for (const RaycastHit& hit : Physics::RaycastAll(ray, nearest, kAllLayers, QueryTriggers::Ignore)) {
        const Handle<Game_Gimmick_NPCBase> talker =
            hit.collider ? hit.collider->Object()->GetInParents<Game_Gimmick_NPCBase>() : nullptr;
        // Each accepted hit shortens the reach, so the nearest talker wins whatever order the hits
        // come in.
        if (!talker || !talker->GetNPC() || hit.distance > nearest) continue;
        nearest = hit.distance;
        touch.hitFlag = true;
        // touchPos still holds the ground behind the character, if there was any, so a reader must
        // look at character first, as SetAutoMove does.
        touch.character = talker->GetNPC();
    }
    return touch;
}

void Game_Chara_MA_Player::SetAutoMove() {
    // A tap that meets neither ground nor a talker changes nothing, and a walk already under way
    // goes on.
    const FieldTouch touch = GetFieldTouchData();
    if (touch.character) {
        // Up to the character, on the avatar's side, as far off as a talk stands.
        const Vec3 at = touch.character->Object()->Position();
        // With the character at x 10 and the avatar at x 0, the target lies at x 10 minus
        // kApproach.
        SetAutoMove(at + Math::Normalized(Object()->Position() - at) * SubNPCTalkBase::kApproach, 0, true, true);
    } else if (touch.hitFlag) {
        SetAutoMove(touch.touchPos, 0, true, true);
    }
}

bool Game_Chara_MA_Player::SetAutoMove(Vec3 target, float speed, bool activeMarker, bool partialOK) {
    if (!m_agent || m_agent->PathStatus() == NavMeshPathStatus::Invalid) return false;
    const bool planned = m_agent->SetDestination(target);
    // The walking state is set whatever the agent answered. The result only reports whether it
    // took the target.
    AfterCalcPath(target, speed, activeMarker, partialOK);
    return planned;
}

bool Game_Chara_MA_Player::SetAutoMove(const NavMeshPath& path, float speed, bool activeMarker, bool partialOK) {
    if (!m_agent) return false;
    const bool planned = m_agent->SetPath(path);
    // The marker needs a single point, so the path's last corner serves as the target. A path
    // without corners has none to read, and the avatar's own place stands in.
    AfterCalcPath(path.corners.empty() ? Object()->Position() : path.corners[path.corners.Count() - 1], speed,
                  activeMarker, partialOK);
    return planned;
}

void Game_Chara_MA_Player::AfterCalcPath(Vec3 target, float speed, bool activeMarker, bool partialOK) {
    m_activeAutoMoveMarker = activeMarker;
    m_autoMove_EnableFlag = true;
    m_autoMove_TargetPos = target;
    // Still set from the walk before, this would make FollowPath take the time of planning for a
    // finished path and end the new walk at once.
    m_autoMoveStart = false;
    // PauseAutoMove may have left the agent stopped, and the new walk would not get under way.
    if (m_agent) m_agent->isStopped = false;
    m_autoMovePartialOK = partialOK;
    // A speed of 0 keeps the present one. Any higher value holds until EndAutoMove restores the
    // avatar's own.
    if (speed > 0) {
        m_addPos_Scale = speed;
        if (m_agent) m_agent->speed = speed;
    }
    const Handle<Game_Field_Manager> field = Game_Field_Manager::GetInst();
    if (const Handle<Game_MapArea_Base> area = field ? field->GetCurrentMapArea() : nullptr) {
        Log::Info("[AUTO MOVE] {}, {}", area->GetGridX(target.x), area->GetGridY(target.z));
        area->SetNavGridTouchLog(target);
    }
}

// Goes further than EndAutoMove: the marker disappears at once instead of at the end of the next
// Move, and the agent's remaining velocity is taken away so that the avatar does not glide on.
void Game_Chara_MA_Player::StopAutoMove() {
    m_autoMove_EnableFlag = false;
    ShowAutoMoveMarker(false);
    EndAutoMove();
    if (IsOnNavmesh()) m_agent->SetVelocity(Vec3(0));
}

void Game_Chara_MA_Player::EndAutoMove() {
    m_autoMoveStart = false;
    m_autoMove_EnableFlag = false;
    if (m_agent) m_agent->ResetPath();
    m_addPos_Scale = m_addPos_ScaleOrg;
}

void Game_Chara_MA_Player::PauseAutoMove(bool pause) {
    // The path and the walking state are kept, so lifting the pause resumes the same walk.
    if (m_agent) m_agent->isStopped = pause;
}

// Brings the avatar to dist from the target, from either side. With dist 2 and least 1, an avatar
// 3 away walks up to 2, one 0.5 away backs off to 2, and one 1.5 away stays where it is.
void Game_Chara_MA_Player::ApproachTarget(Vec3 target, float dist, float least) {
    const Vec3 self = Object()->Position();
    const float distance = glm::distance(self, target);
    const bool moves = distance > dist || distance < least;
    if (moves) SetAutoMove(target + Math::Normalized(self - target) * dist, 0, false, true);
    Log::Info("ApproachTarget {} {}\n{}", distance, dist, moves);
}

// ---- Facing, warps and forced walks

void Game_Chara_MA_Player::SetRotationY(Vec3 toPos, bool bImmidiate) {
    const Vec3 d = Object()->Position() - toPos;
    // The difference runs from the target to the avatar, so both signs are turned round. A target
    // straight along +X gives 90 degrees.
    m_rotationY = std::atan2(-d.x, -d.z) * kRadToDeg;
    if (bImmidiate) m_charaModelRoot->SetLocalRotation(GetRotation(m_rotationY));
}

void Game_Chara_MA_Player::SetWarp_Pos(Vec3 newPos) {
    SetWarp_Add(newPos - Object()->Position());
}

void Game_Chara_MA_Player::SetWarp_Add(Vec3 addPos) {
    // An enabled agent holds the avatar to its own place on the mesh and would work against the
    // jump. It is switched off for the move and gets its former state back at the end, so a
    // disabled one stays disabled.
    const bool agentOn = m_agent && m_agent->IsEnabled();
    if (m_agent) m_agent->SetEnabled(false);
    Object()->SetPosition(Object()->Position() + addPos);
    // The camera moves by the same offset, so its view of the avatar stays the same instead of
    // sweeping across the field.
    if (const Handle<Game_MA_CameraManager> camera = Game_MA_CameraManager::GetInst())
        camera->Object()->SetPosition(camera->Object()->Position() + addPos);
    m_runContinueSec_Now = 0;
    m_addPosZ_Log = 0;
    // The others see the avatar jump there, not walk.
    if (const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
        own && PhotonView_MultiPlay::SharedInstance()) {
        own->WarpFlag = true;
        own->Send_WarpFlag = true;
    }
    if (m_agent) m_agent->SetEnabled(agentOn);
}

void Game_Chara_MA_Player::StepOutOf(Vec3 centre, float reach) {
    const Vec3 at = Object()->Position();
    Vec3 away = at - centre;
    // Only the distance on the ground counts. With a reach of 2, an avatar at (1, 5, 1) from the
    // centre is inside, since 1 + 1 is less than 4.
    away.y = 0;
    if (glm::dot(away, away) >= reach * reach) return;
    // Standing on the centre, it steps back from the way it faces.
    const float facing =
        glm::dot(away, away) > kMoving * kMoving ? std::atan2(away.x, away.z) : m_rotationY / kRadToDeg + Math::kPi;
    // Straight out first, then ever further round to either side.
    for (const float turn : {0.0f, 0.25f, -0.25f, 0.5f, -0.5f, 0.75f, -0.75f, 1.0f}) {
        // A turn of 1 is half a circle, so 0.25 means 45 degrees. For a centre at the origin, a
        // reach of 2 and an avatar at (1, 0, 0), the first spot tried is (2, 0, 0).
        const float angle = facing + turn * Math::kPi;
        const Vec3 spot{centre.x + std::sin(angle) * reach, at.y, centre.z + std::cos(angle) * reach};
        NavMeshHit hit;
        std::string error;
        // A ray that hits an edge of the mesh means the way there is blocked, and a failed query
        // counts as blocked too. If all eight spots are refused, the avatar stays where it is.
        if (NavMesh::Raycast(at, spot, hit, {.agentTypeID = NavMesh::kHumanoid}, &error) || !error.empty()) continue;
        SetWarp_Pos(spot);
        return;
    }
}

// Only files the request. CheckMove_Move starts the Warp action once nothing of higher precedence
// takes the frame, and a second call before then replaces the target of the first.
void Game_Chara_MA_Player::SetWarpWithEffect(Vec3 toPos, eDirection dir) {
    m_warpFlag = true;
    m_warpToPos = toPos;
    m_dirAfterWarp = dir;
}

void Game_Chara_MA_Player::ForceWalk(Vec3 toPos, List<std::string> talkFileList) {
    m_forceWalkTo = toPos;
    // The flag makes CheckMove_Move start the walk and also lets MoverUpdate_Pause run the full
    // frame, so a forced walk goes on while the field is held.
    m_forceMoveFlag = true;
    m_forceWalkTalkNameList = std::move(talkFileList);
    ForceAddPos(0);
}

Handle<SceneObject> Game_Chara_MA_Player::SetOverHeadEmote(bool flag, eOverHeadPos pos, ADV::EEmoticon emote,
                                                           Game_UI_OverHeadIcon::eParent parent) {
    // CheckMove does not refresh the action icon while an emote is shown over the head.
    m_acitionIconEnable = !flag;
    return Game_Chara_MA_Base::SetOverHeadEmote(flag, pos, emote, parent);
}

void Game_Chara_MA_Player::ForceAddPos(float value) {
    // The base gets 0 whatever the value. The value goes into the log instead, from which Move
    // eases down: after a call with 1 and no input, the next Move gives 0.5 and the one after it
    // 0.25.
    Game_Chara_MA_Base::ForceAddPos(0);
    m_addPosZ_Log = value;
    StopAutoMove();
}

// ---- Motions

void Game_Chara_MA_Player::SetAnimeTrigger(CharaMotion::eMotionKind kind) {
    if (!ModelReady("モデル未読み込みのためキャンセル")) return;
    const int index = static_cast<int>(kind);
    // Set back before the trigger fires, so the new motion does not start with a step left over
    // from the last one.
    m_targetAnimator->SetInteger("MotionStep", 0);
    m_targetAnimator->SetTrigger(CharaMotion::FaceMotionInfo::m_animatorTriggerNameArray[index]);
    if (m_existFace && m_facialAnime)
        m_facialAnime->SetFaceData(CharaMotion::FaceMotionInfo::m_motionDataArray_Chara00_Face[index], false);
    // The room's other players see the motion on this player's avatar.
    PhotonView_MultiPlay::Send_CharaAnimation();
}

void Game_Chara_MA_Player::SetAnimeTrigger_PickUp(ePickUpToolKind kind, int look) {
    if (!ModelReady("モデル未読み込みのためキャンセル")) return;
    // Both values go in ahead of the trigger, so that the transition it sets off finds them in
    // place.
    m_targetAnimator->SetInteger("PickUpKind", static_cast<int>(kind));
    m_targetAnimator->SetInteger("PickUpLook", look);
    SetAnimeTrigger(CharaMotion::eMotionKind::PickUp);
}

void Game_Chara_MA_Player::SetAnimeTrigger_Bomb(int kind) {
    if (!ModelReady("モデル未読み込みのためキャンセル")) return;
    m_targetAnimator->SetInteger("BombKind", kind);
    SetAnimeTrigger(CharaMotion::eMotionKind::Bomb);
}

void Game_Chara_MA_Player::SetAnime_Target(Vec3 target) {
    if (!ModelReady("モデル未読み込みのためキャンセル")) return;
    m_targetAnimator->SetFloat("TargetX", target.x);
    m_targetAnimator->SetFloat("TargetY", target.y);
    m_targetAnimator->SetFloat("TargetZ", target.z);
}

void Game_Chara_MA_Player::SetAnime_BombScale(float scale) {
    if (!ModelReady("モデル未読み込みのためキャンセル")) return;
    m_targetAnimator->SetFloat("BombScale", scale);
}

void Game_Chara_MA_Player::SetAnimeFlag(eFlagMotion kind, bool flag) {
    Game_Chara_MA_Base::SetAnimeFlag(kind, flag);
    PhotonView_MultiPlay::Send_CharaAnimation();
}

// ---- Queries and dialogs

bool Game_Chara_MA_Player::IsBattleOK() const {
    return IsAutoPickOnOK() && !m_isWaitBomb;
}

void Game_Chara_MA_Player::ResetBoat() {
    // The ride's status belongs to SubBoatMan as a class and outlives a single action, so it is
    // reset apart from the avatar's flag. With the flag left set, CheckMove would start the
    // Boatman action again.
    SubBoatMan::ResetStatus();
    SetOnBoat(false);
}

void Game_Chara_MA_Player::SetWaitBombFlag(bool flag, Handle<Game_Gimmick_Base> target) {
    m_isWaitBomb = flag;
    m_waitBombTarget = flag ? target : nullptr;
    // A target destroyed later reads as null, just like a wait begun without one. This flag lets
    // UpdateWaitBomb tell the two apart.
    m_waitBombHasTarget = flag && target;
    m_waitBombSec = 0;
}

void Game_Chara_MA_Player::UpdateWaitBomb() {
    if (!m_isWaitBomb) return;
    m_waitBombSec += GetDeltaTime();
    const bool targetGone = m_waitBombHasTarget && !m_waitBombTarget;
    // The time limit ends a wait that has no target or whose target stays, so the avatar cannot be
    // kept out of battle without end.
    if (targetGone || m_waitBombSec > kWaitBombLimit) SetWaitBombFlag(false);
}

void Game_Chara_MA_Player::InventoryOverCheck() {
    const Handle<GameStateManager> state = GameStateManager::Instance();
    const Ref<InventoryList> inventory = state ? state->Inventory() : nullptr;
    if (!inventory || !inventory->INFO || !inventory->INFO->IsCapacityOver()) return;
    if (const Handle<PhotonManager> photon = PhotonManager::Instance()) photon->SetPriorityUI(true);
    ForceAddPos(0);
    // Movement stays locked through the dialog and the screen after it. InventoryOverProc unlocks
    // it when that screen has closed.
    if (const Handle<Game_Manager> field = Game_Manager::GetInst()) field->SetMoveOKFlag(false);
    DialogCommon::CreateCapacityOverDialog(inventory->INFO,
                                           {this, [this](EButtonKind) {
                                                // The dialog and the screen each switch the priority
                                                // on and off for themselves. InventoryOverProc
                                                // therefore takes it again right after this release,
                                                // whichever button was pressed.
                                                if (const Handle<PhotonManager> photon = PhotonManager::Instance())
                                                    photon->SetPriorityUI(false);
                                                StartRoutine(InventoryOverProc());
                                            }});
}

Routine Game_Chara_MA_Player::InventoryOverProc() {
    if (const Handle<PhotonManager> photon = PhotonManager::Instance()) photon->SetPriorityUI(true);
    const Handle<InventoryListManager> screen = Game_UI_Common::Instance() ? Game_UI_Common::Inventory() : nullptr;
    const Handle<GameStateManager> state = GameStateManager::Instance();
    if (const Ref<InventoryList> inventory = state ? state->Inventory() : nullptr; screen && inventory)
        screen->Init(inventory, EInventoryEditKind::eDROP, false);
    // Without a screen, or if it is destroyed while open, the wait ends at once, so movement and
    // priority below are released all the same.
    co_await WaitUntil{[screen] { return !screen || !screen->IsActive(); }};
    if (const Handle<Game_Manager> field = Game_Manager::GetInst()) field->SetMoveOKFlag(true);
    if (const Handle<PhotonManager> photon = PhotonManager::Instance()) photon->SetPriorityUI(false);
}

bool Game_Chara_MA_Player::IsAutoPickOnOK() const {
    // A player who has asked to join another's battle waits for its answer where they stand.
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    return m_mainStep == eMainStep::Move && (!own || !own->IsTryJoinBattle());
}

void Game_Chara_MA_Player::CreateYNDialog(const std::string& content, const std::string& cancel,
                                          const std::string& decide) {
    // Cleared before the dialog is made, so a caller that polls the flag does not take an earlier
    // dialog's end for this one's. The flag and the result are shared by all three dialog methods,
    // so only one dialog can be followed at a time.
    m_isEndDialog = false;
    const Handle<DialogCommon> dialog =
        DialogCommon::CreateYesNODialog(content, {this, &Game_Chara_MA_Player::OnEndDialog});
    // The labels are replaced only as a pair; if just one is given, it is ignored.
    if (dialog && !cancel.empty() && !decide.empty())
        dialog->SetButton(cancel, EButtonKind::eCANCEL, decide, EButtonKind::eDECIDE);
}

void Game_Chara_MA_Player::CreateDialog(const std::string& subject, const std::string& content) {
    m_isEndDialog = false;
    DialogCommon::CreateDialog(subject, content, {this, &Game_Chara_MA_Player::OnEndDialog});
}

void Game_Chara_MA_Player::CreateDialog(const std::string& content) {
    m_isEndDialog = false;
    DialogCommon::CreateOKDialog(content, {this, &Game_Chara_MA_Player::OnEndDialog});
}

// m_dialogResult belongs to the current dialog only once m_isEndDialog is true. Until then it
// holds the answer to the one before.
void Game_Chara_MA_Player::OnEndDialog(EButtonKind result) {
    m_isEndDialog = true;
    m_dialogResult = result;
}
