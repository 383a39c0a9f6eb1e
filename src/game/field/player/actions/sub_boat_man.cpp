/*
 * Runs two sea trips as step machines that Update advances. The boat ride opens with a talk that
 * can be declined, then fades to black, seats the avatar and moves it with the boat; at the change
 * of area StepAreaChange watches the field's own main step to tell the old area from the new. A
 * ride ends through EndRide, then Last and End. The ship trip keeps its state per action object
 * and passes the avatar from its agent to physics and then to the ship as parent.
 */
#include "game/field/player/actions/sub_boat_man.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "game/core/rules/game_util.h"
#include "game/core/state/game_state_manager.h"
#include "game/field/game_ma_gate_manager.h"
#include "game/field/game_manager.h"
#include "game/field/player/game_chara_ma_npc.h"
#include "game/field/player/game_ma_camera_manager.h"
#include "game/field/population/game_gimmick_boat.h"
#include "game/hud/game_ui_gate_map.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/net/schema/inventory.h"
#include "game/scripts/adv_manager.h"
#include "game/ui/loading_manager.h"

namespace {

using Step = Game_Manager::eMainStep;

// The field's main step as a number, so that callers can compare steps by order; -1 stands for a
// missing field manager.
int FieldStep() {
    const Handle<Game_Manager> field = Game_Manager::GetInst();
    return field ? static_cast<int>(field->GetNowMainStep()) : -1;
}

constexpr int kFadeIn = static_cast<int>(Step::FadeI_Init);
constexpr int kControlWaitInit = static_cast<int>(Step::ControlWait_Init);

void DismissHud() {
    if (const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst()) hud->Dismiss(false);
}

// Over means strictly more than the size: 50 items in 50 places may travel, 51 may not. Missing
// inventory data counts as not over.
bool RucksackOver() {
    const Handle<GameStateManager> state = GameStateManager::Instance();
    const Ref<InventoryList> inventory = state ? state->Inventory() : nullptr;
    const Ref<InventoryList::Have> rck = inventory && inventory->INFO ? inventory->INFO->RCK : nullptr;
    return rck && rck->CNT > rck->SZ;
}

}  // namespace

// Update calls this when the action ends off the boat. A leftover s_bNewAreaBuilding would make
// the next ride take its old area for the new one.
void Game_Chara_MA_Player::SubBoatMan::ResetStatus() {
    s_v3Forward = Vec3(0);
    s_eSubStep = eSubStep::First;
    s_iPrevAreaId = 0;
    s_bNewAreaBuilding = false;
    s_fNoBoatTime = 0;
}

// Area 1 has its own pair of talks and the other areas share the second: Rest in area 3 gives
// Boat02_02. A state other than Wait and Rest gives an empty name, on which Talk_Init skips the
// talk.
const char* Game_Chara_MA_Player::SubBoatMan::TalkFile(int state, int areaId) {
    const bool home = areaId == 1;
    if (state == static_cast<int>(Game_Gimmick_BoatMan::eState::Wait)) return home ? "Boat01_01" : "Boat02_01";
    if (state == static_cast<int>(Game_Gimmick_BoatMan::eState::Rest)) return home ? "Boat01_02" : "Boat02_02";
    return "";
}

Handle<Game_Gimmick_BoatMan> Game_Chara_MA_Player::SubBoatMan::Boat() const {
    return Game_Gimmick_BoatMan::Instance();
}

Handle<Game_Chara_MA_Base> Game_Chara_MA_Player::SubBoatMan::Boatman() const {
    const Handle<Game_Gimmick_BoatMan> boat = Boat();
    return boat ? boat->GetNPC() : nullptr;
}

// The step is static, so a new avatar's action goes on where the old one stopped. Whatever must
// outlive the area change belongs in the statics, not in the m_ members.
void Game_Chara_MA_Player::SubBoatMan::Update() {
    SubBase::Update();
    if (!m_scrPlayer) return;
    Game_Chara_MA_Player& player = *m_scrPlayer;
    const Handle<Game_Gimmick_BoatMan> boat = Boat();
    const Handle<Game_Chara_MA_Base> npc = Boatman();
    const Handle<Game_MA_CameraManager> camera = Game_MA_CameraManager::GetInst();
    using S = eSubStep;
    // The talk needs its boat; a ride under way waits for the new area's.
    if (!boat && s_eSubStep <= S::Return) s_eSubStep = S::End;
    switch (s_eSubStep) {
        case S::First:
            DismissHud();
            if (boat->GetState() != Game_Gimmick_BoatMan::eState::None) {
                if (camera) {
                    camera->SetDirection(true, npc ? npc->Object() : boat->Object());
                    camera->SetSpeed(10);
                }
                s_v3Forward = boat->GetOrgForward();
                s_eSubStep = S::Approach;
            } else {
                s_eSubStep = S::End;
            }
            player.ApproachTarget((npc ? npc->Object() : boat->Object())->Position(), kApproachBoatman, kTalkLeast);
            m_fElapsedTime = 0;
            break;
        case S::Approach:
            if (Approach(npc)) s_eSubStep = S::Rotation_Init;
            break;
        case S::Rotation_Init:
            SubNPCTalkBase::Rotation_Init(npc);
            s_eSubStep = S::Rotation_Wait;
            break;
        case S::Rotation_Wait: {
            if (!SubNPCTalkBase::Rotation_Wait(npc)) break;
            const bool gateMap = Game_UI_GateMap::IsExist() && Game_UI_GateMap::Instance()->IsOpen();
            s_eSubStep = gateMap ? S::Return_Init : S::Talk_Init;
            break;
        }
        case S::Talk_Init: {
            if (const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst())
                if (hud->IsActive()) hud->Dismiss(false);
            boat->SetActiveArrow(false);
            const std::string file = TalkFile(static_cast<int>(boat->GetState()), Game_MA_GateManager::s_iLatestAreaId);
            if (file.empty()) {
                s_eSubStep = S::Return_Init;
                break;
            }
            Talk(file, npc);
            s_eSubStep = S::Talk_Wait;
            break;
        }
        case S::Talk_Wait: {
            if (!IsTalkEnd()) break;
            const Handle<ADVManager> adv = ADVManager::Instance();
            if (adv && !adv->IsError() && adv->LastSelectionID() == 1) {
                if (npc) npc->SetAnimeTrigger_Adventure(0, 0);
                s_eSubStep = S::Inventory_Init;
            } else {
                s_eSubStep = S::Return_Init;
            }
            break;
        }
        case S::Inventory_Init:
            // Checked after the player has agreed but before the fade, so an overfull rucksack
            // ends in a dialog and the return, with the avatar still ashore.
            if (RucksackOver()) {
                player.CreateDialog(kRucksackOver);
                s_eSubStep = S::Inventory_Wait;
            } else {
                s_eSubStep = S::FadeOut1_Init;
            }
            break;
        case S::Inventory_Wait:
            if (player.IsEndDialog()) s_eSubStep = S::Return_Init;
            break;
        case S::Return_Init:
            SubNPCTalkBase::Return_Init(npc);
            if (boat->GetState() != Game_Gimmick_BoatMan::eState::Rest) boat->SetActiveArrow(true);
            s_eSubStep = S::Return;
            break;
        case S::Return:
            if (!SubNPCTalkBase::Return_Wait(npc)) break;
            SubNPCTalkBase::Last(npc);
            s_eSubStep = S::Last;
            break;
        case S::FadeOut1_Init:
            LoadingManager::Enable(kFade);
            SetOnBoat(true);
            s_eSubStep = S::FadeOut1_Wait;
            break;
        case S::FadeOut1_Wait:
            if (LoadingManager::IsBlackOut()) s_eSubStep = S::Prepare1;
            break;
        case S::Prepare1:
            if (camera) {
                camera->SetDirection(false, nullptr);
                camera->SetSpeed(Game_MA_CameraManager::m_cameraSpeed_Default);
            }
            // Noted before rowing begins, as Move1 finds the area change by comparing against it.
            s_iPrevAreaId = Game_MA_GateManager::s_iLatestAreaId;
            boat->SetBoatRot(s_v3Forward);
            boat->SetForward(s_v3Forward);
            // The agent goes off before the position is set by hand; from here the boat moves the
            // avatar.
            player.SetEnableAgent(false);
            player.Object()->SetPosition(boat->GetPlayerPos(true));
            // SetRotationY takes a point to look at, not a direction: from (2, 0, 5) with heading
            // (0, 0, 1) that point is (2, 0, 6).
            player.SetRotationY(player.Object()->Position() + s_v3Forward, false);
            boat->SetNPCPos(s_v3Forward);
            s_eSubStep = S::FadeIn1_Init;
            break;
        case S::FadeIn1_Init:
            LoadingManager::Disable(kFade);
            s_eSubStep = S::FadeIn1_Wait;
            break;
        case S::FadeIn1_Wait:
            if (!LoadingManager::IsEnd()) break;
            boat->SetRow();
            s_eSubStep = S::Move1;
            break;
        // The avatar's place is copied from the boat on each update. The step ends as soon as the
        // area id differs from the noted one, say 2 after 1.
        case S::Move1:
            if (boat) player.Object()->SetPosition(boat->GetPlayerPos(true));
            if (Game_MA_GateManager::s_iLatestAreaId != s_iPrevAreaId) s_eSubStep = S::AreaChange_Wait;
            break;
        case S::AreaChange_Wait: StepAreaChange(); break;
        // Fits the new area's boat to the avatar's place and the kept heading, so the ride goes on
        // from there. Without a boat the step is tried again next update.
        case S::Move_AreaChange_Init:
            if (!boat) break;
            boat->SetForward(s_v3Forward);
            boat->SetPos(player.Object()->Position());
            boat->m_bAreaChange = true;
            player.SetRotationY(player.Object()->Position() + s_v3Forward, false);
            boat->SetNPCPos(s_v3Forward);
            s_eSubStep = S::AreaChangeFade_Wait;
            break;
        case S::AreaChangeFade_Wait:
            if (FieldStep() < kFadeIn) break;
            DismissHud();
            s_eSubStep = S::Move_AreaChange_Wait;
            break;
        case S::Move_AreaChange_Wait:
            if (FieldStep() < kControlWaitInit || !boat) break;
            boat->SetRow();
            s_eSubStep = S::Move2;
            break;
        case S::Move2:
            if (!boat) break;
            player.Object()->SetPosition(boat->GetPlayerPos(true));
            if (boat->IsApproach()) s_eSubStep = S::FadeOut2_Init;
            break;
        case S::FadeOut2_Init:
            LoadingManager::Enable(kFade);
            s_eSubStep = S::FadeOut2_Wait;
            break;
        case S::FadeOut2_Wait:
            if (LoadingManager::IsBlackOut()) s_eSubStep = S::Prepare2;
            break;
        // Done under black, so the jump isn't seen. The boat returns to its own place before
        // GetPlayerPos(false) is asked for the avatar's; without a boat the avatar stays put.
        case S::Prepare2:
            if (boat) {
                boat->SetPos_Org();
                player.Object()->SetPosition(boat->GetPlayerPos(false));
                boat->SetNPCPos_Org();
            }
            player.SetRotationY(player.Object()->Position() + s_v3Forward, false);
            s_eSubStep = S::FadeIn2_Init;
            break;
        case S::FadeIn2_Init:
            LoadingManager::Disable(kFade);
            s_eSubStep = S::FadeIn2_Wait;
            break;
        case S::FadeIn2_Wait:
            if (!LoadingManager::IsEnd()) break;
            EndRide();
            s_eSubStep = S::Last;
            break;
        case S::Last:
            m_fWaitSec_Now = m_fWaitSec_ToIdle;
            s_eSubStep = S::End;
            break;
        // Waits until the idle time is below zero and no dialog is open. The statics are cleared
        // only off the boat, since an action that ends while riding must leave its step and
        // heading to the next one.
        case S::End: {
            if (m_fWaitSec_Now >= 0 || !player.IsEndDialog()) break;
            if (const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst()) hud->Bringin();
            Finish();
            if (const Handle<GameStateManager> state = GameStateManager::Instance()) state->DispAnyQuestAcheive();
            const bool riding = m_isOnBoat;
            if (!riding) ResetStatus();
            break;
        }
    }
}

// The avatar waits aboard while the field clears the old area and builds the new one, then takes the new area's boat.
void Game_Chara_MA_Player::SubBoatMan::StepAreaChange() {
    Game_Chara_MA_Player& player = *m_scrPlayer;
    const Handle<Game_Gimmick_BoatMan> boat = Boat();
    // A changed area id doesn't yet mean that the old area is gone. A field step below
    // kControlWaitInit shows that building has begun, and the flag keeps that known once the step
    // climbs past it.
    const int step = FieldStep();
    if (step == kControlWaitInit) {
        player.SetEnableAgent(false);
        return;
    }
    if (step < kControlWaitInit) s_bNewAreaBuilding = true;
    if (!s_bNewAreaBuilding) {
        // The old area still runs or is being cleared.
        if (boat) player.Object()->SetPosition(boat->GetPlayerPos(true));
        return;
    }
    player.SetEnableAgent(false);
    if (!boat) {
        // A new area that has come up without a boat of its own ends the ride where the avatar is, rather than
        // holding it aboard for ever.
        if (step > kControlWaitInit) s_fNoBoatTime += System_Mover_Base::GetDeltaTime();
        // Only time with the field past kControlWaitInit is added up, so a slow load doesn't use
        // up the limit of 3 seconds.
        if (s_fNoBoatTime > kNoBoatLimit) {
            EndRide();
            s_eSubStep = eSubStep::Last;
        }
        return;
    }
    boat->SetBoatRot(s_v3Forward);
    SetOnBoat(true);
    boat->SetActiveArrow(false);
    s_eSubStep = eSubStep::Move_AreaChange_Init;
}

// Serves both the landing and the give-up in StepAreaChange. It hands movement back to the agent,
// so callers place the avatar first.
void Game_Chara_MA_Player::SubBoatMan::EndRide() {
    SetOnBoat(false);
    m_scrPlayer->SetAgent(true);
    m_scrPlayer->SetEnableAgent(true);
    m_scrPlayer->SetEnableAgent(false);
    m_scrPlayer->SetEnableAgent(true);
}

// ---- Ships

Handle<Game_Gimmick_Ship> Game_Chara_MA_Player::SubShip::Ship() const {
    return m_scrGimmick ? m_scrGimmick.As<Game_Gimmick_Ship>() : nullptr;
}

// Undoes the jump's physics setup. The agent returns only off the ship; aboard, the avatar moves
// as the ship's child.
void Game_Chara_MA_Player::SubShip::Land(bool aboard) {
    if (const Handle<Collider> collider = m_scrPlayer->Object()->Get<Collider>()) collider->SetEnabled(true);
    if (const Handle<RigidBody> body = m_scrPlayer->Object()->Get<RigidBody>()) body->isKinematic = true;
    if (!aboard) m_scrPlayer->SetEnableAgent(true);
}

void Game_Chara_MA_Player::SubShip::Update() {
    SubBase::Update();
    if (!m_scrPlayer) return;
    Game_Chara_MA_Player& player = *m_scrPlayer;
    const Handle<Game_Gimmick_Ship> ship = Ship();
    // Losing the ship before boarding restores the avatar and finishes in the same update. Last is
    // exempt, as it doesn't use the ship.
    if (!ship && m_eSubStep < eSubStep_Ship::Last) {
        Land(false);
        m_eSubStep = eSubStep_Ship::End;
    }
    const float y = player.Object()->Position().y;
    switch (m_eSubStep) {
        case eSubStep_Ship::First:
            player.SetRotationY(ship->Object()->Position(), false);
            m_eSubStep = eSubStep_Ship::LeaveRoom;
            break;
        case eSubStep_Ship::LeaveRoom: m_eSubStep = eSubStep_Ship::LeaveRoom_Wait; break;
        case eSubStep_Ship::LeaveRoom_Wait: m_eSubStep = eSubStep_Ship::Jump; break;
        // The body must not be kinematic, or the shot would not move it, and the agent must not
        // steer meanwhile. The collider stays off in flight until Land turns it on.
        case eSubStep_Ship::Jump: {
            player.SetEnableAgent(false);
            const Handle<RigidBody> body = player.Object()->GetOrAdd<RigidBody>();
            body->isKinematic = false;
            GameUtil::Shoot(player.Object(), ship->Object()->Position(), kJumpAngle);
            if (const Handle<Collider> collider = player.Object()->Get<Collider>()) collider->SetEnabled(false);
            m_fYPosLog = y;
            m_fJumpTime = 0;
            m_eSubStep = eSubStep_Ship::RideOn;
            break;
        }
        case eSubStep_Ship::RideOn: {
            m_fJumpTime += GetDeltaTime();
            const float above = y - ship->Object()->Position().y;
            // Boards when falling, less than 0.5 above the ship's origin and by less than 0.2 in
            // this update. With the ship at 1.0, a fall from 1.55 to 1.45 boards: 0.45 above, 0.1
            // down. A fall from 0.7 to 0.4 is too fast to board and, at 0.6 below, counts as
            // missed.
            if (y < m_fYPosLog && above < kBoardHeight && m_fYPosLog - y < kBoardStep) {
                player.Object()->SetParent(ship->Object(), Keep::World);
                // Attaching keeps the world pose; zeroing the local position then snaps the avatar
                // to the ship's origin.
                player.Object()->SetLocalPosition(Vec3(0));
                player.SetRotationY(player.Object()->Position() - ship->Object()->Forward(), true);
                ship->RideOn();
                Land(true);
                m_eSubStep = eSubStep_Ship::Last;
            } else if (m_fJumpTime > kJumpLimit || above < -kBoardHeight) {
                // A jump that missed the ship lands the avatar where it is.
                Land(false);
                m_eSubStep = eSubStep_Ship::End;
            }
            m_fYPosLog = y;
            break;
        }
        case eSubStep_Ship::Last:
            if (Game_MA_GateManager::IsExistRequest()) m_eSubStep = eSubStep_Ship::End;
            break;
        case eSubStep_Ship::End: Finish(); break;
    }
}
