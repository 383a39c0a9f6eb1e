/*
 * Turns a collider entering a trigger volume into an action for the local player: opening a town
 * picture, entering or leaving a dungeon, changing floor or jumping to another area. The base
 * filters out other colliders, applies the wait between hits and then calls the kind's HitPlayer;
 * exits reach ExitPlayer without that wait. The area changer stands outside the family and shares
 * only the player filter, so it has no wait or once-only rule. Code that asks a yes-or-no question
 * locks movement first, and the answer's callback unlocks it before acting.
 */
#include "game/field/map/game_ma_hit_coll_base.h"

#include "engine/physics/collider.h"
#include "engine/scene/component_type.h"
#include "game/assets/master/master_world.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/system/system_input_manager.h"
#include "game/core/util/util.h"
#include "game/field/dungeon/dungeon_manager.h"
#include "game/field/game_ma_gate_manager.h"
#include "game/field/game_manager.h"
#include "game/field/maps/game_town_map_manager.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/hud/game_ui_gate_map.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/net/schema/inventory.h"
#include "game/ui/dialog_common.h"

COMPONENT(Game_MA_HitColl_Base, System_Mover_Base, FIELDS(m_hitIsOnce, m_waitSec_NextHit))
COMPONENT(Game_TownMap_Collider, Game_MA_HitColl_Base, FIELDS(m_targetTownMapId))
COMPONENT(Game_MA_FieldDungeonEnter, Game_MA_HitColl_Base, FIELDS(iAreaID, iStageID, iSpawnID, bPopup, strPopupMessage))
COMPONENT(Game_MA_DungeonFloorMoveColl, Game_MA_HitColl_Base, FIELDS(m_iMoveValue))
COMPONENT(Game_MA_DungeonExitColl, Game_MA_HitColl_Base)
COMPONENT(Game_MA_AreaChanger_Warp, Component, FIELDS(m_jumpAreaID, m_jumpStageID, m_jumpSpawnID, m_withPopup))

namespace {

constexpr const char* kToAcademy = "アカデミーに戻りますか？";
constexpr const char* kRucksackOver = "リュックの中身が上限を超えています。\nアカデミーにのみ移動できます。";
constexpr const char* kLeaveRoom = "現在の部屋を抜けて移動しますか？";
constexpr const char* kLeaveArea = "今の領区を抜けて\n別の領区へ行きますか？";
const Color kMultiNotifyColor{0.78f, 0.27f, 0.18f, 1};

void IgnoreTouches() {
    if (const Handle<System_InputManager> input = System_InputManager::GetInst()) input->SetIgnoreAllTouch();
}

void AllowMove(bool allow) {
    if (const Handle<Game_Manager> field = Game_Manager::GetInst()) field->SetMoveOKFlag(allow);
}

// Only a count above the size is over: 50 items in 50 places pass, 51 do not. A missing inventory
// counts as not over, so it holds nobody back.
bool IsRucksackOver() {
    const Ref<InventoryList> inventory = GameStateManager::Instance()->Inventory();
    const Ref<InventoryList::Info> info = inventory ? inventory->INFO : nullptr;
    return info && info->RCK && info->RCK->CNT > info->RCK->SZ;
}

}  // namespace

// --- The family's base -------------------------------------------------------------------------------------------

Handle<Game_Chara_MA_Player> Game_MA_HitColl_Base::LocalPlayerOf(const Handle<Collider>& other) {
    // The avatar found must also be the one GetInst returns, so another player's avatar gives an
    // empty handle just as scenery does.
    if (!other) return nullptr;
    const Handle<Game_Chara_MA_Player> player = other->Object()->GetInParents<Game_Chara_MA_Player>();
    return player && player == Game_Chara_MA_Player::GetInst() ? player : nullptr;
}

void Game_MA_HitColl_Base::OnTriggerEnter(Handle<Collider> other) {
    // An entry during the wait is dropped, not kept for later: with m_waitSec_NextHit at 2, a
    // player who fires the trigger and comes back after one second must leave and enter again once
    // the wait has run out.
    if (!IsEnabled() || m_waitSec_Now > 0) return;
    const Handle<Game_Chara_MA_Player> player = LocalPlayerOf(other);
    if (!player) return;
    m_waitSec_Now = m_waitSec_NextHit;
    HitPlayer(player);
    if (m_hitIsOnce) Destroy(this);
}

void Game_MA_HitColl_Base::OnTriggerExit(Handle<Collider> other) {
    if (const Handle<Game_Chara_MA_Player> player = LocalPlayerOf(other)) ExitPlayer(player);
}

void Game_MA_HitColl_Base::MoverUpdate_Normal() {
    // The last step may take the value below zero, which counts as ready like zero. A kind that
    // overrides this must still call it, or a started wait never ends.
    if (m_waitSec_Now > 0) m_waitSec_Now -= GetDeltaTime();
}

// --- Kinds -------------------------------------------------------------------------------------------------------

void Game_TownMap_Collider::HitPlayer(Handle<Game_Chara_MA_Player>) {
    m_isWaiting = !Open();
    m_isWaitingToWalk = false;
}

// A waiting player who stood near the far side may leave the trigger by walking on before it has walked far.
void Game_TownMap_Collider::ExitPlayer(Handle<Game_Chara_MA_Player> player) {
    // Any forward distance is enough here, against kWalkOn inside; backing out gives a negative
    // distance and opens nothing.
    if (m_isWaiting && m_isWaitingToWalk && WalkedOn(player) > 0) Open();
    m_isWaiting = false;
}

void Game_TownMap_Collider::OnTriggerStay(Handle<Collider> other) {
    if (!m_isWaiting || !IsEnabled()) return;
    const Handle<Game_Chara_MA_Player> player = LocalPlayerOf(other);
    const Handle<Game_Manager> field = Game_Manager::GetInst();
    if (!player || !field || !field->IsMoveOK()) return;
    // The start point and facing are taken on the first stay call after movement is allowed, so
    // shifts during the lock do not count as walking; the distance is measured from the next call
    // on.
    if (!m_isWaitingToWalk) {
        m_isWaitingToWalk = true;
        m_waitingFrom = player->Object()->Position();
        // The way the avatar faces and walks, which its body carries: its object may stand turned otherwise, as a
        // room's avatar stands unturned.
        m_waitingFacing = Game_Chara_MA_Base::GetRotation(player->GetRotateY()) * Math::kForward;
        return;
    }
    if (WalkedOn(player) >= kWalkOn) m_isWaiting = !Open();
}

// Projects the move since m_waitingFrom onto the facing on the ground plane, so height and side
// steps add nothing. Facing (0, 0, 1), going from z 2.0 to 2.5 gives 0.5 and passes kWalkOn at
// 0.3; going back to 1.5 gives -0.5.
float Game_TownMap_Collider::WalkedOn(const Handle<Game_Chara_MA_Player>& player) const {
    const Vec3 walked = player->Object()->Position() - m_waitingFrom;
    return walked.x * m_waitingFacing.x + walked.z * m_waitingFacing.z;
}

bool Game_TownMap_Collider::Open() {
    const Handle<Game_Manager> field = Game_Manager::GetInst();
    if (!field || !field->IsMoveOK()) return false;
    field->SetAreaChangeReq(eAreaKind::TownMap);
    Game_TownMap_Manager::SetTownId(m_targetTownMapId);
    return true;
}

void Game_MA_FieldDungeonEnter::HitPlayer(Handle<Game_Chara_MA_Player> player) {
    const Ref<MapInfo> map = MasterData::MapInfo ? MasterData::MapInfo->Find(iAreaID, iStageID) : nullptr;
    // The trigger names a map stage, and the stage's row names the dungeon. If either row is
    // missing, nothing happens: no lock and no dialog.
    const Ref<DungeonInfo> dungeon =
        map && MasterData::DungeonInfo ? MasterData::DungeonInfo->Find(map->iDungeonID) : nullptr;
    if (!dungeon) return;
    if (!bPopup) {
        Enter();
        return;
    }
    AllowMove(false);
    IgnoreTouches();
    player->StopTapMove();
    const Ref<FieldName> name = dungeon->GetFieldName();
    const std::string question =
        !strPopupMessage.empty() ? strPopupMessage : std::string(name ? name->strAreaName : "") + "\nに入りますか？";
    DialogCommon::CreateYesNODialog(question, {this, [this](EButtonKind button) {
                                                   AllowMove(true);
                                                   if (button == EButtonKind::eDECIDE) Enter();
                                               }});
}

// Reached at once or from the dialog's answer. The dungeon and floor numbers come from the map
// row, which is looked up again because the hit keeps nothing for the answer.
void Game_MA_FieldDungeonEnter::Enter() {
    const Ref<MapInfo> map = MasterData::MapInfo->Find(iAreaID, iStageID);
    if (const Handle<KEL::DungeonManager> dungeons = KEL::DungeonManager::SharedInstance(); dungeons && map)
        dungeons->EnterDungeon(iAreaID, iStageID, iSpawnID, map->iDungeonID, map->iDungeonFloor);
}

void Game_MA_DungeonFloorMoveColl::HitPlayer(Handle<Game_Chara_MA_Player> player) {
    if (!PhotonView_MultiPlay::IsDungeon()) return;
    IgnoreTouches();
    player->StopTapMove();
    if (Game_UI_GateMap::IsExist()) Game_UI_GateMap::Instance()->ForceExit();
    if (const Handle<KEL::DungeonManager> dungeons = KEL::DungeonManager::SharedInstance()) dungeons->GoNextFloor();
}

void Game_MA_DungeonExitColl::HitPlayer(Handle<Game_Chara_MA_Player> player) {
    if (!PhotonView_MultiPlay::IsDungeon()) return;
    IgnoreTouches();
    player->StopTapMove();
    if (const Handle<KEL::DungeonManager> dungeons = KEL::DungeonManager::SharedInstance()) dungeons->ExitDungeon();
}

// --- Area changers -----------------------------------------------------------------------------------------------

void Game_MA_AreaChanger_Warp::OnTriggerEnter(Handle<Collider> other) {
    const Handle<Game_Chara_MA_Player> player = Game_MA_HitColl_Base::LocalPlayerOf(other);
    if (!player) return;
    player->StopTapMove();
    const Handle<Game_Manager> field = Game_Manager::GetInst();
    if (field && field->IsMoveOK()) AreaChange();
}

void Game_MA_AreaChanger_Warp::AreaChange() {
    if (m_question) return;
    IgnoreTouches();
    // Stored now for Warp, which may run only later, from the answer.
    m_isDungeon = PhotonView_MultiPlay::IsDungeon();
    // A negative area or stage means the academy. It is asked before the rucksack check because an
    // overfull rucksack still allows that move, and m_withPopup has no say here.
    if (m_jumpAreaID < 0 || m_jumpStageID < 0) {
        AllowMove(false);
        m_question = DialogCommon::CreateYesNODialog(kToAcademy, {this, &Game_MA_AreaChanger_Warp::OnAnswer});
        return;
    }
    // A jump within the latest area, say from its stage 1 to its stage 2, skips both the rucksack
    // check and the question.
    if (m_jumpAreaID == Game_MA_GateManager::s_iLatestAreaId) {
        Warp();
        return;
    }
    if (IsRucksackOver()) {
        DialogCommon::CreateOKDialog(kRucksackOver);
        return;
    }
    if (!m_withPopup) {
        Warp();
        return;
    }
    const bool multi = PhotonView_MultiPlay::IsMultiMode();
    std::string question = multi ? kLeaveRoom : kLeaveArea;
    const Ref<AreaInfo> area = MasterData::AreaInfo ? MasterData::AreaInfo->Find(m_jumpAreaID) : nullptr;
    // Adds a line only when the target's kind clashes with the present mode: a Multi area outside
    // multi mode, or a Single area in it. The player can still accept, and Warp then requests the
    // matching mode.
    const auto only = [&](const char* word) {
        question += "\n\n※行き先の領区は「" + Util::MakeColorText(word, kMultiNotifyColor) + "」専用です";
    };
    if (area && area->eMultiKind == eAreaMulti::Multi && !multi) only("みんなで");
    if (area && area->eMultiKind == eAreaMulti::Single && multi) only("ひとりで");
    AllowMove(false);
    m_question = DialogCommon::CreateYesNODialog(question, {this, &Game_MA_AreaChanger_Warp::OnAnswer});
}

void Game_MA_AreaChanger_Warp::OnAnswer(EButtonKind button) {
    // Cleared first so that the exit can ask again after either answer.
    m_question = nullptr;
    AllowMove(true);
    if (button == EButtonKind::eDECIDE) Warp();
}

void Game_MA_AreaChanger_Warp::Warp() {
    const Handle<KEL::DungeonManager> dungeons = KEL::DungeonManager::SharedInstance();
    if (m_isDungeon && dungeons)
        dungeons->ExitDungeon(m_jumpAreaID, m_jumpStageID, m_jumpSpawnID, true);
    else
        Game_MA_GateManager::RequestJump(m_jumpAreaID, m_jumpStageID, m_jumpSpawnID);
    // Done for both ways out, through the dungeon manager or the gate manager; an area of another
    // kind makes no multi request here.
    const Ref<AreaInfo> area = MasterData::AreaInfo ? MasterData::AreaInfo->Find(m_jumpAreaID) : nullptr;
    if (area && area->eMultiKind == eAreaMulti::Multi) Game_MA_GateManager::SetMultiRequest(true, true);
    if (area && area->eMultiKind == eAreaMulti::Single) Game_MA_GateManager::SetMultiRequest(false, true);
}
