/*
 * Carries out three actions on field objects: looking into a check object, searching a cover that
 * hides an enemy, and playing a quest area. Each finds its target in m_scrGimmick, steps through a
 * switch in Update and calls Finish from its End step; a missing check object or cover leads early
 * to the closing steps. The quest area also waits for callbacks from the selection window and the
 * network, which leave their results in members and in the player's API flags for a later update
 * to read.
 */
#include "game/field/player/actions/sub_check.h"

#include "game/assets/master/master_data.h"
#include "game/assets/master/master_quest.h"
#include "game/audiofx/sound_manager.h"
#include "game/core/state/game_state_manager.h"
#include "game/field/dungeon/dungeon_manager.h"
#include "game/field/player/game_ma_camera_manager.h"
#include "game/field/population/game_gimmick_check_enemy.h"
#include "game/field/population/game_gimmick_placed.h"
#include "game/field/population/game_item_pickup_base.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/net/api/network_manager.h"
#include "game/quests/quest_acheive_manager.h"
#include "game/quests/quest_kinds.h"
#include "game/quests/quest_select_window.h"
#include "game/scripts/adv_manager.h"
#include "game/scripts/scenario/adv_ui.h"

namespace {

// How long the avatar's delight shows over a barrel it has looked into.
constexpr float kTaruEmoteSeconds = 1.0f;

}  // namespace

// ---- Check objects

Handle<Game_Gimmick_Check> Game_Chara_MA_Player::SubCheck::Target() const {
    return m_scrGimmick ? m_scrGimmick.As<Game_Gimmick_Check>() : nullptr;
}

void Game_Chara_MA_Player::SubCheck::Update() {
    SubBase::Update();
    if (!m_scrPlayer) return;
    Game_Chara_MA_Player& player = *m_scrPlayer;
    const Handle<Game_Gimmick_Check> check = Target();
    switch (m_eSubStep) {
        case eSubStep_Check::Check:
            if (!check) {
                m_eSubStep = eSubStep_Check::Last;
                break;
            }
            player.SetRotationY(check->Object()->Position(), false);
            // Only dungeons and barrels have steps of their own; for other kinds the avatar turns
            // towards the object and the action ends.
            switch (check->GetCheck()) {
                case Game_Gimmick_Check::eCheck::Dungeon: m_eSubStep = eSubStep_Check::Dungeon_Init; break;
                case Game_Gimmick_Check::eCheck::Taru: m_eSubStep = eSubStep_Check::Taru_Init; break;
                default: m_eSubStep = eSubStep_Check::Last; break;
            }
            break;
        case eSubStep_Check::Dungeon_Init:
            player.CreateYNDialog("ダンジョンに入りますか？", "", "");
            m_eSubStep = eSubStep_Check::Dungeon_Wait;
            break;
        case eSubStep_Check::Dungeon_Wait:
            if (!player.IsEndDialog()) break;
            if (player.DialogResult() == EButtonKind::eDECIDE)
                if (const Handle<KEL::DungeonManager> dungeons = KEL::DungeonManager::SharedInstance())
                    dungeons->EnterDungeon(kDungeon, 1);
            m_eSubStep = eSubStep_Check::Last;
            break;
        case eSubStep_Check::Taru_Init: m_eSubStep = eSubStep_Check::Taru_Wait; break;
        case eSubStep_Check::Taru_Wait: {
            player.SetOverHeadEmote(ADV::EEmoticon::eGRAD, kTaruEmoteSeconds);
            const Handle<Sound_Manager> sounds = Sound_Manager::GetInst();
            if (sounds) sounds->PlaySound(eSoundID::system_005);
            // The voice is that of the player's own leader, so without chara data the sound plays
            // alone.
            const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
            if (sounds && own) sounds->PlayVoice(own->LeaderDF(), ESystemVoiceID::eTARU);
            m_eSubStep = eSubStep_Check::Last;
            break;
        }
        case eSubStep_Check::Last:
            if (player.IsEndDialog()) m_eSubStep = eSubStep_Check::End;
            break;
        case eSubStep_Check::End: Finish(); break;
    }
}

// ---- Covers of hidden enemies

namespace {

constexpr float kSearchViewSec = 1.8f;
constexpr float kFishingSoundDelay = 3.2f;

}  // namespace

Handle<Game_Gimmick_CheckEnemy> Game_Chara_MA_Player::SubCheckEnemy::Cover() const {
    return m_scrGimmick ? m_scrGimmick.As<Game_Gimmick_CheckEnemy>() : nullptr;
}

void Game_Chara_MA_Player::SubCheckEnemy::Update() {
    SubBase::Update();
    if (!m_scrPlayer) return;
    Game_Chara_MA_Player& player = *m_scrPlayer;
    const Handle<Game_Gimmick_CheckEnemy> cover = Cover();
    // A cover that went meanwhile (another player found the enemy) has nothing left to search.
    if (!cover && m_eSubStep < eSubStep_Check::Last) m_eSubStep = eSubStep_Check::Last;
    // A cover lost during AppearEnemy leaves the tool's wait in m_fWaitSec_Now, and Last sits that
    // out before the action can end.
    switch (m_eSubStep) {
        case eSubStep_Check::First:
            player.SetRotationY(cover->Object()->Position(), false);
            m_eSubStep = eSubStep_Check::Check;
            break;
        case eSubStep_Check::Check: {
            if (const Handle<Game_MA_CameraManager> camera = Game_MA_CameraManager::GetInst())
                camera->SetDirection(kSearchViewSec, false);
            const ePickUpToolKind tool = cover->GetPickUpToolKind();
            player.SetAnimeTrigger_PickUp(tool, 1);
            if (tool == ePickUpToolKind::Fishing)
                if (const Handle<Sound_Manager> sounds = Sound_Manager::GetInst())
                    sounds->PlaySound(eSoundID::field_017, kFishingSoundDelay);
            // Check and CheckEnd frame the search: the first comes as the tool's motion is
            // triggered, the second once that tool's wait has run below zero. The timer is then
            // set again, so a full search passes two waits.
            cover->Check();
            m_fWaitSec_Now = Game_Item_PickUp_Base::GetToolWaitSec(tool);
            m_eSubStep = eSubStep_Check::AppearEnemy;
            break;
        }
        case eSubStep_Check::AppearEnemy:
            if (m_fWaitSec_Now >= 0) break;
            cover->CheckEnd();
            m_fWaitSec_Now = m_fWaitSec_ToIdle;
            m_eSubStep = eSubStep_Check::Last;
            break;
        case eSubStep_Check::Last:
            if (m_fWaitSec_Now < 0 && player.IsEndDialog()) m_eSubStep = eSubStep_Check::End;
            break;
        case eSubStep_Check::End: Finish(); break;
    }
}

// ---- Quest areas

Handle<Game_Gimmick_QuestArea> Game_Chara_MA_Player::SubQuestArea::Area() const {
    return m_scrGimmick ? m_scrGimmick.As<Game_Gimmick_QuestArea>() : nullptr;
}

// Clears what an earlier action may have left in the player's API flags; a stale error would make
// the first Update end this action at once.
void Game_Chara_MA_Player::SubQuestArea::InitSub() {
    if (!m_scrPlayer) return;
    m_scrPlayer->m_isErrorAPI = false;
    m_scrPlayer->m_isEndAPI = true;
}

void Game_Chara_MA_Player::SubQuestArea::ShowArea(bool show) {
    if (const Handle<Game_Gimmick_QuestArea> area = Area()) area->Object()->SetActive(show);
}

// Type Place is achieved by being there and is reported straight away; other types play a
// scenario. A quest without master data ends here, so the steps behind this choice can use
// m_clsMaster without a check of their own.
void Game_Chara_MA_Player::SubQuestArea::AfterChoice() {
    if (!m_clsMaster) {
        m_eSubStep = eSubStep_QuestArea::Last;
        return;
    }
    m_eSubStep = m_clsMaster->TYPE == EQuestType::Place ? eSubStep_QuestArea::AreaArrival_Init
                                                        : eSubStep_QuestArea::LoadADV_Init;
}

void Game_Chara_MA_Player::SubQuestArea::Update() {
    SubBase::Update();
    if (!m_scrPlayer) return;
    Game_Chara_MA_Player& player = *m_scrPlayer;
    const Handle<GameStateManager> state = GameStateManager::Instance();
    // Tested ahead of the steps, so a failed report overrides whichever step is waiting. It jumps
    // to End, past Last, and therefore makes Last's notice call itself.
    if (player.m_isErrorAPI) {
        // A failed report: the area shows again, rather than staying hidden for good.
        player.m_isErrorAPI = false;
        ShowArea(true);
        if (state) state->DispAllNotice(false);
        m_eSubStep = eSubStep_QuestArea::End;
    }
    const Handle<Game_Gimmick_QuestArea> area = Area();
    using S = eSubStep_QuestArea;
    switch (m_eSubStep) {
        case S::SelectQuest_Init: {
            const List<int> quests = area ? area->GetQuestDFList() : nullptr;
            if (quests.IsNull() || quests.empty()) {
                m_eSubStep = S::Last;
                break;
            }
            if (quests.Count() == 1) {
                m_clsMaster = MasterData::Quest ? MasterData::Quest->Find(quests[0]) : nullptr;
                AfterChoice();
                break;
            }
            const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst();
            if (!hud || !hud->m_questSelect) {
                m_eSubStep = S::Last;
                break;
            }
            // Cleared before the window opens, or an answer left from before would end the wait at
            // once.
            m_bEndSelect = false;
            // The callback carries a copy of m_alive and asks it before touching this action,
            // because the window could still answer after End has set the flag to false.
            hud->m_questSelect->Init(quests, {m_scrPlayer.Get(), [alive = m_alive, self = this](EButtonKind b, int id) {
                                                  if (*alive) self->OnEndSelect(b, id);
                                              }});
            m_eSubStep = S::SelectQuest_Wait;
            break;
        }
        case S::SelectQuest_Wait:
            if (!m_bEndSelect) break;
            if (m_eSelectResult == EButtonKind::eDECIDE)
                AfterChoice();
            else
                m_eSubStep = S::Last;
            break;
        case S::LoadADV_Init: {
            Text file;
            // The first entry for the TryTarget step decides: of three entries where the second
            // and third match, the second's scenario is played. An empty name there ends the
            // action without looking further.
            for (const auto& npc : m_clsMaster->NPC_FD)
                if (npc && npc->STEP == EQuestSTP::TryTarget) {
                    file = npc->ADV;
                    break;
                }
            const Handle<ADVManager> adv = ADVManager::Instance();
            if (file.empty() || !adv) {
                m_eSubStep = S::Last;
                break;
            }
            ShowArea(false);
            adv->Load(file);
            m_eSubStep = S::LoadADV_Wait;
            break;
        }
        case S::LoadADV_Wait: {
            const Handle<ADVManager> adv = ADVManager::Instance();
            // A missing scenario manager counts as finished, so the area doesn't stay hidden.
            if (adv && !adv->IsEnd()) break;
            ShowArea(true);
            m_eSubStep = S::Last;
            break;
        }
        case S::AreaArrival_Init:
            // Lowered before the request goes out, because the reply raises it: lowering it
            // afterwards could wipe out a reply that came at once, and AreaArrival_Wait would not
            // end.
            player.m_isEndAPI = false;
            QuestAcheiveManager::AutoDispPop(false);
            NetworkManager::QuestAchieve(m_clsMaster->DF,
                                         {m_scrPlayer.Get(),
                                          [alive = m_alive, self = this](Ref<ResponseDataCommon> res) {
                                              if (*alive) self->OnAPIQuestAchieve(res);
                                          }},
                                         false, true);
            ShowArea(false);
            m_eSubStep = S::AreaArrival_Wait;
            break;
        case S::AreaArrival_Wait:
            // Needs both the reply and the end of QuestAcheiveManager's work, in either order,
            // before the area shows again.
            if (!player.m_isEndAPI || !QuestAcheiveManager::IsEnd()) break;
            ShowArea(true);
            m_eSubStep = S::Last;
            break;
        case S::Last:
            if (state) state->DispAllNotice(false);
            m_eSubStep = S::End;
            break;
        // The shared flag goes down before Finish, so that a late answer or reply finds it false
        // and leaves the members alone.
        case S::End:
            *m_alive = false;
            Finish();
            break;
    }
}

// Only notes the answer; SelectQuest_Wait acts on it in a later step. An id without master data
// leaves m_clsMaster null, which AfterChoice turns into Last.
void Game_Chara_MA_Player::SubQuestArea::OnEndSelect(EButtonKind button, int questId) {
    m_bEndSelect = true;
    m_eSelectResult = button;
    m_clsMaster = MasterData::Quest ? MasterData::Quest->Find(questId) : nullptr;
}

// No reply counts as an error, like a reply with ERR other than 0. Update looks at the error
// before the end flag, so a failed report doesn't pass as an arrival.
void Game_Chara_MA_Player::SubQuestArea::OnAPIQuestAchieve(Ref<ResponseDataCommon> res) {
    if (!m_scrPlayer) return;
    m_scrPlayer->m_isEndAPI = true;
    m_scrPlayer->m_isErrorAPI = !res || res->ERR != 0;
}
