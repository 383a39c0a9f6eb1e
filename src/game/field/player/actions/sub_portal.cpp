#include "game/field/player/actions/sub_portal.h"

#include "game/audiofx/sound_manager.h"
#include "game/field/game_ma_gate_manager.h"
#include "game/field/player/game_ma_camera_manager.h"
#include "game/field/population/game_gimmick_placed.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/net/api/network_manager.h"
#include "game/quests/guide_manager.h"
#include "game/tutorial/tutorial_manager.h"

namespace {

constexpr float kPickViewSec = 1.8f;
constexpr float kLightWait = 0.5f;

}  // namespace

Handle<Game_Gimmick_Portal> Game_Chara_MA_Player::SubPortal::Portal() const {
    return m_scrGimmick ? m_scrGimmick.As<Game_Gimmick_Portal>() : nullptr;
}

void Game_Chara_MA_Player::SubPortal::Update() {
    SubBase::Update();
    if (!m_scrPlayer) return;
    Game_Chara_MA_Player& player = *m_scrPlayer;
    const Handle<Game_Gimmick_Portal> portal = Portal();
    if (!portal && m_eSubStep < eSubStep::Last) m_eSubStep = eSubStep::Last;
    const Ref<bool> alive = m_alive;
    SubPortal* self = this;
    switch (m_eSubStep) {
        case eSubStep::First:
            player.SetRotationY(portal->Object()->Position(), false);
            m_eSubStep = eSubStep::API_GateInfo_Init;
            break;
        case eSubStep::API_GateInfo_Init:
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
            player.m_isEndAPI = false;
            NetworkManager::GateStamp(portal->GetPortalId(),
                                      {m_scrPlayer.Get(), [alive, self](Ref<ResponseDataCommon> res) {
                                           if (*alive) self->OnAPI_GateStamp(res);
                                       }});
            m_eSubStep = eSubStep::API_GateStamp_Wait;
            break;
        case eSubStep::API_GateStamp_Wait:
            if (!player.m_isEndAPI) break;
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
            if (m_fWaitSec_Now >= 0) break;
            portal->Unlock(true);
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
            if (tutorial && !tutorial->IsEnd()) break;
            if (const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst()) hud->UpdateUIActive();
            m_bOpened = true;
            m_eSubStep = eSubStep::Last;
            break;
        }
        case eSubStep::Last:
            if (m_fWaitSec_Now >= 0 || !player.IsEndDialog()) break;
            if (m_bOpened)
                if (const Handle<GuideManager> guide = GuideManager::Instance())
                    guide->Init(kOpened, eSoundID::system_011);
            m_eSubStep = eSubStep::End;
            break;
        case eSubStep::End:
            *m_alive = false;
            Finish();
            break;
    }
}

// A reply without its record needs no mana that the action could read.
void Game_Chara_MA_Player::SubPortal::OnAPI_GateInfo(Ref<GateInfoResponse> res) {
    if (!m_scrPlayer) return;
    m_scrPlayer->m_isEndAPI = true;
    m_scrPlayer->m_isErrorAPI = !res || res->ERR != 0;
    if (!m_scrPlayer->m_isErrorAPI) m_iNeedMana = res->API ? res->API->UNM : 0;
}

// The open gates of the reply are the field's from now on, for the gate map.
void Game_Chara_MA_Player::SubPortal::OnAPI_GateStamp(Ref<ResponseDataCommon> res) {
    if (!m_scrPlayer) return;
    m_scrPlayer->m_isEndAPI = true;
    m_scrPlayer->m_isErrorAPI = !res || res->ERR != 0;
    if (!m_scrPlayer->m_isErrorAPI && res->GT) Game_MA_GateManager::UpdateFieldGateList(res->GT);
}
