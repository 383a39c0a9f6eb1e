/*
 * Two step machines for portals: SubPortal opens a gate in the field, and SubPortalED serves the
 * portal at a dungeon floor's end, offering the next floor or the way out. Both run one case per
 * Update and wait for the server through m_isEndAPI and m_isErrorAPI, which live on the player and
 * are set by the reply callbacks. SubPortal goes from gate info to stamp, then to the unlocking
 * and the tutorial. SubPortalED puts the reply's data into DungeonManager and reads it back to
 * choose between the floor dialog and the exit question. Either one jumps to Last when its portal
 * is gone.
 */
#include "game/field/player/actions/sub_portal.h"

#include "engine/base/log.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_quest.h"
#include "game/audiofx/sound_manager.h"
#include "game/field/dungeon/dungeon_manager.h"
#include "game/field/game_ma_gate_manager.h"
#include "game/field/player/game_ma_camera_manager.h"
#include "game/field/population/game_gimmick_placed.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_dungeon_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/net/api/network_manager.h"
#include "game/quests/guide_manager.h"
#include "game/tutorial/tutorial_manager.h"

namespace {

constexpr float kPickViewSec = 1.8f;
// The pause between the sound started in Check and the unlocking of the portal.
constexpr float kLightWait = 0.5f;

}  // namespace

// Casts the general gimmick handle to the gate's type at each call. Update takes a null result as
// the end of the action.
Handle<Game_Gimmick_Portal> Game_Chara_MA_Player::SubPortal::Portal() const {
    return m_scrGimmick ? m_scrGimmick.As<Game_Gimmick_Portal>() : nullptr;
}

void Game_Chara_MA_Player::SubPortal::Update() {
    SubBase::Update();
    if (!m_scrPlayer) return;
    Game_Chara_MA_Player& player = *m_scrPlayer;
    const Handle<Game_Gimmick_Portal> portal = Portal();
    // This keeps portal non-null in the steps before Last, which use it without a check. A new
    // step that needs the portal must therefore be declared before Last in the enum.
    if (!portal && m_eSubStep < eSubStep::Last) m_eSubStep = eSubStep::Last;
    // Declared ahead of the switch because a jump to a later case label may not pass an
    // initialised local. Each request's callback copies both: the flag tells whether self may
    // still be used.
    const Ref<bool> alive = m_alive;
    SubPortal* self = this;
    switch (m_eSubStep) {
        case eSubStep::First:
            player.SetRotationY(portal->Object()->Position(), false);
            m_eSubStep = eSubStep::API_GateInfo_Init;
            break;
        case eSubStep::API_GateInfo_Init:
            // Both flags are cleared before the request, so that API_GateInfo_Wait cannot act on
            // the result of an earlier call.
            player.m_isEndAPI = false;
            player.m_isErrorAPI = false;
            NetworkManager::FieldGateInfo(portal->GetPortalId(),
                                          {m_scrPlayer.Get(), [alive, self](Ref<GateInfoResponse> res) {
                                               if (*alive) self->OnAPI_GateInfo(res);
                                           }});
            m_eSubStep = eSubStep::API_GateInfo_Wait;
            break;
        case eSubStep::API_GateInfo_Wait:
            if (!player.m_isEndAPI) break;
            // A successful info reply leads straight to the stamp, without a question in between.
            m_eSubStep = player.m_isErrorAPI ? eSubStep::Last : eSubStep::API_GateStamp_Init;
            break;
        case eSubStep::NotEnoughMana:
            player.CreateDialog("ゲート", "開放に必要なマナが不足しています");
            m_eSubStep = eSubStep::Last;
            break;
        case eSubStep::AlreadyUnlock:
            player.CreateDialog("ゲート", "既に開放済みです");
            portal->Unlock(false);
            m_eSubStep = eSubStep::Last;
            break;
        case eSubStep::AskUnlock_Init:
            player.CreateYNDialog("ゲートを開放しますか？", "", "");
            m_eSubStep = eSubStep::AskUnlock_Wait;
            break;
        case eSubStep::AskUnlock_Wait:
            if (!player.IsEndDialog()) break;
            m_eSubStep = player.DialogResult() == EButtonKind::eDECIDE ? eSubStep::API_GateStamp_Init : eSubStep::Last;
            break;
        case eSubStep::API_GateStamp_Init:
            // Only the end flag needs clearing when coming from the gate info, since that path
            // gets here only with m_isErrorAPI false. OnAPI_GateStamp sets both again.
            player.m_isEndAPI = false;
            NetworkManager::GateStamp(portal->GetPortalId(),
                                      {m_scrPlayer.Get(), [alive, self](Ref<ResponseDataCommon> res) {
                                           if (*alive) self->OnAPI_GateStamp(res);
                                       }});
            m_eSubStep = eSubStep::API_GateStamp_Wait;
            break;
        case eSubStep::API_GateStamp_Wait:
            if (!player.m_isEndAPI) break;
            // The portal is unlocked on screen only after the server has accepted the stamp. A
            // refusal goes to Last with m_bOpened still false.
            m_eSubStep = player.m_isErrorAPI ? eSubStep::Last : eSubStep::Check;
            break;
        case eSubStep::Check:
            if (const Handle<Game_MA_CameraManager> camera = Game_MA_CameraManager::GetInst())
                camera->SetDirection(kPickViewSec, false);
            if (const Handle<Sound_Manager> sounds = Sound_Manager::GetInst()) sounds->PlaySound(eSoundID::field_051);
            m_fWaitSec_Now = kLightWait;
            m_eSubStep = eSubStep::UnlockPortal_Init;
            break;
        case eSubStep::UnlockPortal_Init:
            // A wait of exactly zero still holds the step; it passes once the counter is negative.
            if (m_fWaitSec_Now >= 0) break;
            portal->Unlock(true);
            // The next wait is the action's own time back to idle, so the tutorial does not start
            // until that has run out.
            m_fWaitSec_Now = m_fWaitSec_ToIdle;
            m_eSubStep = eSubStep::UnlockPortal_Wait;
            break;
        case eSubStep::UnlockPortal_Wait:
            if (m_fWaitSec_Now < 0) m_eSubStep = eSubStep::Tutorial_Init;
            break;
        case eSubStep::Tutorial_Init:
            if (const Handle<TutorialManager> tutorial = TutorialManager::Instance())
                tutorial->ExecTutorial(eTutorial::First_Gate_001);
            m_eSubStep = eSubStep::Tutorial_Wait;
            break;
        case eSubStep::Tutorial_Wait: {
            const Handle<TutorialManager> tutorial = TutorialManager::Instance();
            // A missing tutorial manager counts as a finished tutorial, so the action cannot get
            // stuck here.
            if (tutorial && !tutorial->IsEnd()) break;
            if (const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst()) hud->UpdateUIActive();
            // Set only at the end of the successful path. Last reads it to tell an opened gate
            // from an action that was refused or lost its portal.
            m_bOpened = true;
            m_eSubStep = eSubStep::Last;
            break;
        }
        // The paths of this action meet here, with or without success. It stays until the wait is
        // over and the player's dialog is closed, and only then shows the guide message for an
        // opened gate.
        case eSubStep::Last:
            if (m_fWaitSec_Now >= 0 || !player.IsEndDialog()) break;
            if (m_bOpened)
                if (const Handle<GuideManager> guide = GuideManager::Instance())
                    guide->Init(kOpened, eSoundID::system_011);
            m_eSubStep = eSubStep::End;
            break;
        // The flag is cleared before Finish, so a reply that comes later finds it false and leaves
        // the action alone.
        case eSubStep::End:
            *m_alive = false;
            Finish();
            break;
    }
}

// A reply without its record needs no mana that the action could read.
void Game_Chara_MA_Player::SubPortal::OnAPI_GateInfo(Ref<GateInfoResponse> res) {
    if (!m_scrPlayer) return;
    // Set on failure as well, because the waiting step leaves only on this flag.
    m_scrPlayer->m_isEndAPI = true;
    m_scrPlayer->m_isErrorAPI = !res || res->ERR != 0;
    if (!m_scrPlayer->m_isErrorAPI) m_iNeedMana = res->API ? res->API->UNM : 0;
}

// The open gates of the reply are the field's from now on, for the gate map.
void Game_Chara_MA_Player::SubPortal::OnAPI_GateStamp(Ref<ResponseDataCommon> res) {
    if (!m_scrPlayer) return;
    m_scrPlayer->m_isEndAPI = true;
    m_scrPlayer->m_isErrorAPI = !res || res->ERR != 0;
    // A reply without a gate list leaves the field's present list as it is.
    if (!m_scrPlayer->m_isErrorAPI && res->GT) Game_MA_GateManager::UpdateFieldGateList(res->GT);
}

// ---- The portal at a floor's end

namespace {

using FloorButton = DungeonFloorMoveDialog::eButton;

// Gives 0 when the player has no character data. The value is read anew at each call, so it
// follows a change of floor.
int OwnFloor() {
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    return own ? own->FloorID() : 0;
}

int OwnDungeon() {
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    return own ? own->DungeonID() : 0;
}

}  // namespace

Handle<Game_Gimmick_ExitDungeonPortal> Game_Chara_MA_Player::SubPortalED::Portal() const {
    return m_scrGimmick ? m_scrGimmick.As<Game_Gimmick_ExitDungeonPortal>() : nullptr;
}

// Fills the shared dungeon state that OpenNextFloor reads, which is why the floor dialog may be
// opened only after DungeonInfo_Wait has passed. An error, or a reply without its record, leaves
// the earlier values in place; only the error ends the action.
void Game_Chara_MA_Player::SubPortalED::OnAPI_DungeonInfo(Ref<DungeonInfoResponse> res) {
    if (!m_scrPlayer) return;
    m_scrPlayer->m_isEndAPI = true;
    m_scrPlayer->m_isErrorAPI = !res || res->ERR != 0;
    if (m_scrPlayer->m_isErrorAPI || !res->API) return;
    KEL::DungeonManager::SetDifficultyInfo(res->API->DTY);
    KEL::DungeonManager::SetUnlockWayPoint(res->API->WPT);
    KEL::DungeonManager::s_reachedMax = res->API->REACH_FLR_MAX;
}

// Only records the answer. The move itself is made by GoNext_Wait in a later Update, where the
// portal has been checked again.
void Game_Chara_MA_Player::SubPortalED::OnFloorDialog(DungeonFloorMoveDialog::eButton eResult, int iFloor) {
    m_eFloorResult = eResult;
    m_iFloorResult = iFloor;
    m_bFloorDialogEnd = true;
}

// Returns whether the dialog was opened; false sends Update to the exit question instead. The next
// difficulty is the present one plus one, so a player on 1 needs 2 to exist and be unlocked.
bool Game_Chara_MA_Player::SubPortalED::OpenNextFloor() {
    m_iNowDifficulty = KEL::DungeonManager::s_nowDifficulty;
    // Stored in a member and kept even when this method returns false, because ExitQuestion uses
    // it to name the quest that unlocks it.
    m_clsDiffInfo = KEL::DungeonManager::GetDifficulty(m_iNowDifficulty + 1);
    if (!m_clsDiffInfo || !m_clsDiffInfo->IsUnlock()) return false;
    const Handle<DungeonFloorMoveDialog> dialog = DungeonFloorMoveDialog::Instance();
    if (!dialog) return false;
    const Ref<MultiPlay_DungeonData> dungeon = PhotonView_MultiPlay::CurrentDungeon();
    const std::string name = dungeon ? dungeon->DungeonJPName() : "";
    dialog->SetText("ここから先は\n" + name + std::string(m_clsDiffInfo->NAME) + "です。", "\n\n先に進みますか？");
    // Reset before Init, so that an answer left from an earlier dialog cannot pass GoNext_Wait.
    m_bFloorDialogEnd = false;
    const Ref<bool> alive = m_alive;
    SubPortalED* self = this;
    // The dialog is given the floor after the player's own: from floor 10 it starts with 11.
    dialog->Init(OwnDungeon(), OwnFloor() + 1,
                 {m_scrPlayer.Get(),
                  [alive, self](FloorButton button, int floor) {
                      if (*alive) self->OnFloorDialog(button, floor);
                  }},
                 false);
    return true;
}

// Chooses the text by what lies ahead. On the last floor it is kCleared. On an earlier floor it is
// kBackToEntrance if there is no next difficulty or it is already open, which includes a player
// who has just declined the floor dialog. Only a locked difficulty leads on to the quest.
std::string Game_Chara_MA_Player::SubPortalED::ExitQuestion(bool interval, const Ref<DungeonDifficulty>& next) {
    if (!interval) return kCleared;
    if (!next || next->IsUnlock()) return kBackToEntrance;
    // Only the first quest of the list is named. An empty list, a null entry or a quest the master
    // does not know ends in the warning and the general locked text.
    const Ref<DungeonDifficulty::Quest> quest = next->QST.Count() > 0 ? next->QST[0] : nullptr;
    const Ref<MasterQuestInfo> master = quest && MasterData::Quest ? MasterData::Quest->Find(quest->DF) : nullptr;
    if (master)
        return "クエスト\n『" + std::string(master->NAME) +
               "』\nを達成後に開放されます。\n\nダンジョン入り口に戻りますか？";
    Log::Warning("解放用クエストが設定されていない");
    return kLocked;
}

void Game_Chara_MA_Player::SubPortalED::Update() {
    SubBase::Update();
    if (!m_scrPlayer) return;
    Game_Chara_MA_Player& player = *m_scrPlayer;
    const Handle<Game_Gimmick_ExitDungeonPortal> portal = Portal();
    // The same guard as in SubPortal: the steps before Last may use portal without a check.
    if (!portal && m_eSubStep < eSubStep::Last) m_eSubStep = eSubStep::Last;
    switch (m_eSubStep) {
        case eSubStep::First:
            player.SetRotationY(portal->Object()->Position(), false);
            m_eSubStep = eSubStep::DungeonInfo_Init;
            break;
        case eSubStep::DungeonInfo_Init: {
            // An error left by an earlier action must not end this one.
            player.m_isEndAPI = false;
            player.m_isErrorAPI = false;
            const Ref<bool> alive = m_alive;
            SubPortalED* self = this;
            NetworkManager::DungeonInfo(OwnDungeon(), {m_scrPlayer.Get(), [alive, self](Ref<DungeonInfoResponse> res) {
                                                           if (*alive) self->OnAPI_DungeonInfo(res);
                                                       }});
            m_eSubStep = eSubStep::DungeonInfo_Wait;
            break;
        }
        case eSubStep::DungeonInfo_Wait: {
            if (!player.m_isEndAPI) break;
            if (player.m_isErrorAPI) {
                m_eSubStep = eSubStep::Last;
                break;
            }
            const Ref<MultiPlay_DungeonData> dungeon = PhotonView_MultiPlay::CurrentDungeon();
            // Below the top floor the portal is a stop on the way: floor 10 of 30 gives true and
            // the next floor is offered, while 30 of 30 gives false and goes to the exit question.
            // Without dungeon data the maximum is 0, which also leads to the exit.
            m_bInterval = OwnFloor() < (dungeon ? dungeon->MaxFloor() : 0);
            m_eSubStep = m_bInterval ? eSubStep::GoNext_Init : eSubStep::Exit_Init;
            break;
        }
        case eSubStep::GoNext_Init: m_eSubStep = OpenNextFloor() ? eSubStep::GoNext_Wait : eSubStep::Exit_Init; break;
        case eSubStep::GoNext_Wait:
            if (!m_bFloorDialogEnd) break;
            // Yes moves by the portal's own m_iMoveValue, while Player goes to the floor number
            // the dialog returned. Any other button does not end the action but brings up the exit
            // question.
            if (m_eFloorResult == FloorButton::Yes) {
                PhotonView_MultiPlay::DungeonAddFloor(portal->m_iMoveValue);
                m_eSubStep = eSubStep::Last;
            } else if (m_eFloorResult == FloorButton::Player) {
                PhotonView_MultiPlay::GoDungeonFloor(m_iFloorResult);
                m_eSubStep = eSubStep::Last;
            } else {
                m_eSubStep = eSubStep::Exit_Init;
            }
            break;
        case eSubStep::Exit_Init:
            player.CreateYNDialog(ExitQuestion(m_bInterval, m_clsDiffInfo), "", "");
            m_eSubStep = eSubStep::Exit_Wait;
            break;
        case eSubStep::Exit_Wait: {
            if (!player.IsEndDialog()) break;
            const Ref<MultiPlay_DungeonData> dungeon = PhotonView_MultiPlay::CurrentDungeon();
            // The way out needs the return area, stage and spawn from the dungeon's Info. Without
            // it, or when the player declines, the action ends and no exit is requested.
            if (player.DialogResult() == EButtonKind::eDECIDE && dungeon && dungeon->Info)
                PhotonView_MultiPlay::ExitDungeon(dungeon->Info->iReturnArea, dungeon->Info->iReturnStage,
                                                  dungeon->Info->iReturnSpawn, PhotonView_MultiPlay::IsMultiMode(),
                                                  true);
            m_eSubStep = eSubStep::Last;
            break;
        }
        case eSubStep::Last:
            if (m_fWaitSec_Now < 0) m_eSubStep = eSubStep::End;
            break;
        case eSubStep::End: Finish(); break;
    }
}
