/*
 * Runs the dungeon actions as step machines in which an Init step sends a request or opens a
 * dialog and a Wait step polls for the answer on later frames. Callbacks store what came back and
 * raise a flag; the change of step is left to Update. The end and error flags for server replies
 * belong to the player and are shared between actions, so they are cleared before each request. A
 * gimmick that disappears, a failed request or a missing floor dialog leads to Last, and End then
 * calls Finish.
 */
#include "game/field/player/actions/sub_dungeon.h"

#include "game/audiofx/sound_manager.h"
#include "game/core/util/ui_define.h"
#include "game/field/dungeon/dungeon_manager.h"
#include "game/field/map/game_ma_hit_coll_base.h"
#include "game/field/player/game_ma_camera_manager.h"
#include "game/field/population/game_gimmick_placed.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_dungeon_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/net/api/network_manager.h"
#include "game/quests/guide_manager.h"

namespace {

using FloorButton = DungeonFloorMoveDialog::eButton;

// Both parts go to the floor dialog together through SetText: the first warns that there is no way
// back to the current floor, the second says that leaving the dungeon remains possible and asks
// whether to go on.
constexpr const char* kNextFloorRed = "・一度進むと現在のフロアには戻れません\n\n";
constexpr const char* kNextFloorDark = "・ダンジョンから外に出ることは可能です\n\n\n\n先に進みますか？";
constexpr const char* kCleared = "ダンジョンクリア！\n\nダンジョンから脱出します。\nよろしいですか？";
constexpr const char* kBackToEntrance = "ダンジョン入り口に戻りますか？";
constexpr float kWayPointCameraSeconds = 1.8f;
constexpr float kWayPointPause = 0.5f;

// Gives 0 when there is no own character data, as OwnDungeon does, so callers need no null check
// but may pass 0 on.
int OwnFloor() {
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    return own ? own->FloorID() : 0;
}

int OwnDungeon() {
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    return own ? own->DungeonID() : 0;
}

// To the current dungeon's return point.
void LeaveDungeon() {
    // Without dungeon data there is no return point, so nothing happens and the calling action
    // simply runs on to its end.
    const Ref<MultiPlay_DungeonData> dungeon = PhotonView_MultiPlay::CurrentDungeon();
    if (!dungeon || !dungeon->Info) return;
    PhotonView_MultiPlay::ExitDungeon(dungeon->Info->iReturnArea, dungeon->Info->iReturnStage,
                                      dungeon->Info->iReturnSpawn, PhotonView_MultiPlay::IsMultiMode(), true);
}

}  // namespace

// ---- The entrance

Handle<Game_Gimmick_DungeonEnter> Game_Chara_MA_Player::SubDungeonEnter::m_scrEnter() const {
    return m_scrGimmick ? m_scrGimmick->Object()->Get<Game_Gimmick_DungeonEnter>() : nullptr;
}

// The end flag is raised on failure too, or API_Wait would never let go. A reply with no error but
// no API body counts as a success: the floor choice still opens, and the manager's data stays as
// it was.
void Game_Chara_MA_Player::SubDungeonEnter::OnAPI_DungeonInfo(Ref<DungeonInfoResponse> reply) {
    if (m_scrPlayer) {
        m_scrPlayer->m_isEndAPI = true;
        m_scrPlayer->m_isErrorAPI = reply->ERR != 0;
    }
    if (reply->ERR != 0 || !reply->API) return;
    KEL::DungeonManager::SetDifficultyInfo(reply->API->DTY);
    KEL::DungeonManager::SetUnlockWayPoint(reply->API->WPT);
    KEL::DungeonManager::s_reachedMax = reply->API->REACH_FLR_MAX;
}

void Game_Chara_MA_Player::SubDungeonEnter::OnFloorDialogEnd(DungeonFloorMoveDialog::eButton eResult, int iFloor) {
    m_bFloorDialogEnd = true;
    m_eFloorDialogResult = eResult;
    m_iSelectFloor = iFloor;
}

void Game_Chara_MA_Player::SubDungeonEnter::Update() {
    SubBase::Update();
    if (!m_scrPlayer) return;
    Game_Chara_MA_Player& player = *m_scrPlayer;
    const Handle<Game_Gimmick_DungeonEnter> entrance = m_scrEnter();
    // Past this check the steps before Last can use entrance without testing it.
    if (!entrance && m_eSubStep < eSubStep::Last) m_eSubStep = eSubStep::Last;
    switch (m_eSubStep) {
        case eSubStep::API_Init: {
            // An error left by an earlier action must not end this one.
            player.m_isEndAPI = false;
            player.m_isErrorAPI = false;
            // The callback holds its own reference to the flag, so the flag outlives this action
            // if need be. self is a bare pointer that keeps nothing alive, which is why the flag
            // is tested before it is used.
            const Ref<bool> alive = m_alive;
            SubDungeonEnter* self = this;
            NetworkManager::DungeonInfo(entrance->DungeonID,
                                        {m_scrPlayer.Get(), [alive, self](Ref<DungeonInfoResponse> reply) {
                                             if (*alive) self->OnAPI_DungeonInfo(reply);
                                         }});
            m_eSubStep = eSubStep::API_Wait;
            break;
        }
        case eSubStep::API_Wait:
            // After an error the floor choice is skipped and nothing is entered.
            if (player.m_isEndAPI) m_eSubStep = player.m_isErrorAPI ? eSubStep::Last : eSubStep::SelectFloor_Init;
            break;
        case eSubStep::SelectFloor_Init: {
            // Cleared before the dialog opens; a true left standing would make SelectFloor_Wait
            // act on an old result.
            m_bFloorDialogEnd = false;
            const Handle<DungeonFloorMoveDialog> dialog = DungeonFloorMoveDialog::Instance();
            // With no dialog no callback would ever come, and the wait step would hold the avatar
            // for good.
            if (!dialog) {
                m_eSubStep = eSubStep::Last;
                break;
            }
            const Ref<bool> alive = m_alive;
            SubDungeonEnter* self = this;
            dialog->InitEnter(entrance->DungeonID, 0, {m_scrPlayer.Get(), [alive, self](FloorButton button, int floor) {
                                                           if (*alive) self->OnFloorDialogEnd(button, floor);
                                                       }});
            m_eSubStep = eSubStep::SelectFloor_Wait;
            break;
        }
        case eSubStep::SelectFloor_Wait:
            if (!m_bFloorDialogEnd) break;
            // Yes means a start from floor 1, whatever floor the dialog passed. Player and
            // WayPoint keep the dialog's floor, so WayPoint with 11 enters at 11. Any other button
            // ends the action without entering.
            if (m_eFloorDialogResult == FloorButton::Yes) {
                m_iSelectFloor = 1;
                m_eSubStep = eSubStep::Enter;
            } else if (m_eFloorDialogResult == FloorButton::Player || m_eFloorDialogResult == FloorButton::WayPoint) {
                m_eSubStep = eSubStep::Enter;
            } else {
                m_eSubStep = eSubStep::Last;
            }
            break;
        case eSubStep::Enter:
            if (const Handle<KEL::DungeonManager> dungeons = KEL::DungeonManager::SharedInstance())
                dungeons->EnterDungeon(entrance->DungeonID, m_iSelectFloor);
            m_eSubStep = eSubStep::Last;
            break;
        // Holds until the player's dialog has ended, unlike Last in the other two actions, which
        // moves on at once.
        case eSubStep::Last:
            if (player.IsEndDialog()) m_eSubStep = eSubStep::End;
            break;
        case eSubStep::End: Finish(); break;
    }
}

// ---- The floor move

int Game_Chara_MA_Player::SubDungeonFloorMove::MoveValue() const {
    // Without a floor move object the move is one floor onward.
    return m_scrFloorMove ? m_scrFloorMove->m_iMoveValue : 1;
}

void Game_Chara_MA_Player::SubDungeonFloorMove::OnFloorDialog(DungeonFloorMoveDialog::eButton eResult,
                                                              int iOtherFloor) {
    m_eFloorResult = eResult;
    m_iFloorResult = iOtherFloor;
    m_bFloorDialogEnd = true;
}

void Game_Chara_MA_Player::SubDungeonFloorMove::Update() {
    SubBase::Update();
    if (!m_scrPlayer) return;
    Game_Chara_MA_Player& player = *m_scrPlayer;
    switch (m_eSubStep) {
        case eSubStep::First: {
            const Ref<MultiPlay_DungeonData> dungeon = PhotonView_MultiPlay::CurrentDungeon();
            // Compares the floor the move would reach with the last one. With 10 floors and a move
            // of 1, floor 9 leads to 10 and asks about the next floor, while floor 10 would lead
            // to 11 and counts as cleared. A move of 3 from floor 8 also counts as cleared, and so
            // does missing dungeon data.
            m_eSubStep =
                !dungeon || dungeon->MaxFloor() < OwnFloor() + MoveValue() ? eSubStep::Clear_Init : eSubStep::Next_Init;
            break;
        }
        case eSubStep::Next_Init: {
            m_bFloorDialogEnd = false;
            const Handle<DungeonFloorMoveDialog> dialog = DungeonFloorMoveDialog::Instance();
            if (!dialog) {
                m_eSubStep = eSubStep::Last;
                break;
            }
            dialog->SetText(kNextFloorRed, kNextFloorDark);
            const Ref<bool> alive = m_alive;
            SubDungeonFloorMove* self = this;
            // Shows the floor that Yes would lead to, worked out as in First.
            dialog->Init(OwnDungeon(), OwnFloor() + MoveValue(),
                         {m_scrPlayer.Get(),
                          [alive, self](FloorButton button, int floor) {
                              if (*alive) self->OnFloorDialog(button, floor);
                          }},
                         false);
            m_eSubStep = eSubStep::Next_Wait;
            break;
        }
        case eSubStep::Next_Wait:
            if (!m_bFloorDialogEnd) break;
            // Player carries an absolute floor chosen in the dialog, whereas Yes moves by a
            // relative count from the current floor. Any other button matches neither line, and
            // the avatar stays where it is.
            if (m_eFloorResult == FloorButton::Player) PhotonView_MultiPlay::GoDungeonFloor(m_iFloorResult);
            if (m_eFloorResult == FloorButton::Yes) PhotonView_MultiPlay::DungeonAddFloor(MoveValue());
            m_eSubStep = eSubStep::Last;
            break;
        case eSubStep::Clear_Init:
            player.CreateYNDialog(kCleared, "", "");
            m_eSubStep = eSubStep::Clear_Wait;
            break;
        case eSubStep::Clear_Wait:
            if (!player.IsEndDialog()) break;
            // Any answer but eDECIDE leaves the avatar in the dungeon; the action ends either way.
            if (player.DialogResult() == EButtonKind::eDECIDE) LeaveDungeon();
            m_eSubStep = eSubStep::Last;
            break;
        case eSubStep::Last: m_eSubStep = eSubStep::End; break;
        case eSubStep::End: Finish(); break;
    }
}

// ---- The way point

Handle<Game_Gimmick_DungeonWayPoint> Game_Chara_MA_Player::SubDungeonWayPoint::m_scrWayPoint() const {
    return m_scrGimmick ? m_scrGimmick->Object()->Get<Game_Gimmick_DungeonWayPoint>() : nullptr;
}

// A point that has gone counts as locked.
bool Game_Chara_MA_Player::SubDungeonWayPoint::IsUnlock() const {
    const Handle<Game_Gimmick_DungeonWayPoint> point = m_scrWayPoint();
    return point && point->IsUnlock();
}

void Game_Chara_MA_Player::SubDungeonWayPoint::OnAPI_Info(Ref<DungeonFloorInfoResponse> reply) {
    if (m_scrPlayer) {
        m_scrPlayer->m_isEndAPI = true;
        m_scrPlayer->m_isErrorAPI = reply->ERR != 0;
    }
    if (reply->ERR != 0 || !reply->API) return;
    m_iNeedEther = reply->API->AET;
    // An OPN of 1 or more reports this floor's point as already open. It is entered in the manager
    // before InfoAPI_Wait asks IsUnlock() again, the test that chooses between the exit question
    // and the stamp request.
    if (reply->API->OPN >= 1) KEL::DungeonManager::SetUnlockWayPoint(MakeRef(DungeonWayPoint{.FLR = OwnFloor()}));
}

// Only the error code matters here: success lets UnlockAPI_Wait go on to the unlock scene, and
// failure ends the action with the point still locked.
void Game_Chara_MA_Player::SubDungeonWayPoint::OnAPI_Stamp(int err) {
    if (!m_scrPlayer) return;
    m_scrPlayer->m_isEndAPI = true;
    m_scrPlayer->m_isErrorAPI = err != 0;
}

void Game_Chara_MA_Player::SubDungeonWayPoint::Update() {
    SubBase::Update();
    if (!m_scrPlayer) return;
    Game_Chara_MA_Player& player = *m_scrPlayer;
    const Handle<Game_Gimmick_DungeonWayPoint> point = m_scrWayPoint();
    if (!point && m_eSubStep < eSubStep::Last) m_eSubStep = eSubStep::Last;
    // Taken once for both requests below; each callback copies the reference and tests it before
    // touching self.
    const Ref<bool> alive = m_alive;
    SubDungeonWayPoint* self = this;
    switch (m_eSubStep) {
        case eSubStep::First:
            player.SetRotationY(point->Object()->Position(), false);
            // A point already known to be open needs no server call and goes straight to the
            // question about leaving.
            m_eSubStep = IsUnlock() ? eSubStep::Exit_Init : eSubStep::InfoAPI_Init;
            break;
        case eSubStep::InfoAPI_Init:
            player.m_isEndAPI = false;
            player.m_isErrorAPI = false;
            NetworkManager::DungeonFloorInfo(OwnDungeon(), OwnFloor(),
                                             {m_scrPlayer.Get(), [alive, self](Ref<DungeonFloorInfoResponse> reply) {
                                                  if (*alive) self->OnAPI_Info(reply);
                                              }});
            m_eSubStep = eSubStep::InfoAPI_Wait;
            break;
        case eSubStep::InfoAPI_Wait:
            if (!player.m_isEndAPI) break;
            if (player.m_isErrorAPI)
                m_eSubStep = eSubStep::Last;
            else
                m_eSubStep = IsUnlock() ? eSubStep::Exit_Init : eSubStep::UnlockAPI_Init;
            break;
        case eSubStep::UnlockAPI_Init:
            // Cleared again because the info reply has just set the end flag; left true, it would
            // end the next wait before the stamp is answered.
            player.m_isEndAPI = false;
            player.m_isErrorAPI = false;
            NetworkManager::DungeonFloorStamp(OwnDungeon(), OwnFloor(),
                                              {m_scrPlayer.Get(), [alive, self](Ref<ResponseDataCommon> reply) {
                                                   if (*alive) self->OnAPI_Stamp(reply->ERR);
                                               }});
            m_eSubStep = eSubStep::UnlockAPI_Wait;
            break;
        case eSubStep::UnlockAPI_Wait:
            if (player.m_isEndAPI) m_eSubStep = player.m_isErrorAPI ? eSubStep::Last : eSubStep::Check;
            break;
        // Reached only after the server has accepted the stamp, so the camera turn and the sound
        // never announce an unlock that failed.
        case eSubStep::Check:
            if (const Handle<Game_MA_CameraManager> camera = Game_MA_CameraManager::GetInst())
                camera->SetDirection(kWayPointCameraSeconds, false);
            if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst()) sound->PlaySound(eSoundID::field_051);
            m_fWaitSec_Now = kWayPointPause;
            m_eSubStep = eSubStep::Unlock_Init;
            break;
        case eSubStep::Unlock_Init:
            // The wait must fall below zero, so the camera and sound get at least half a second
            // before the point opens.
            if (m_fWaitSec_Now >= 0) break;
            point->Unlock(true);
            m_fWaitSec_Now = m_fWaitSec_ToIdle;
            m_eSubStep = eSubStep::Unlock_Wait;
            break;
        case eSubStep::Unlock_Wait:
            if (m_fWaitSec_Now >= 0) break;
            // The notice names the floor whose way point was opened; without a guide manager it is
            // skipped and the action still ends. The question about leaving does not follow an
            // unlock: it is asked only when the point was found open.
            if (const Handle<GuideManager> guide = GuideManager::Instance())
                guide->Init("中間ポイント" + UIDefine::GetFloorName(OwnFloor()) + "を開放しました",
                            eSoundID::system_011);
            m_eSubStep = eSubStep::Last;
            break;
        case eSubStep::Exit_Init:
            player.CreateYNDialog(kBackToEntrance, "", "");
            m_eSubStep = eSubStep::Exit_Wait;
            break;
        case eSubStep::Exit_Wait:
            if (!player.IsEndDialog()) break;
            if (player.DialogResult() == EButtonKind::eDECIDE) LeaveDungeon();
            m_eSubStep = eSubStep::Last;
            break;
        // Costs one more frame before End calls Finish, with nothing to restore.
        case eSubStep::Last: m_eSubStep = eSubStep::End; break;
        case eSubStep::End: Finish(); break;
    }
}
