/*
 * Drives conversations with field characters as step machines that advance by at most a step or so
 * per update. Each Update first offers its step to SharedStep, which runs the walk up, the turns
 * and the way back through the base methods here; the action's own switch handles the rest. Server
 * requests report through two flags on the player, m_isEndAPI and m_isErrorAPI: a step lowers the
 * end flag, sends the request, and a later step waits for the reply handler to raise it. Reply and
 * window callbacks hold a raw pointer to the action, so they test the shared m_alive flag, which
 * Finish clears, before they touch it.
 */
#include "game/field/player/actions/sub_npc_talk.h"

#include "engine/base/log.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_quest.h"
#include "game/core/state/game_state_manager.h"
#include "game/field/player/game_chara_ma_npc.h"
#include "game/field/player/game_ma_camera_manager.h"
#include "game/field/population/game_gimmick_npc_base.h"
#include "game/field/population/game_spawner_manager.h"
#include "game/hud/game_ui_common.h"
#include "game/hud/game_ui_field_launcher.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/messages/explore/dungeon.h"
#include "game/messages/explore/field_data.h"
#include "game/messages/explore/quest_talk.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_dungeon_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/quest.h"
#include "game/quests/detail/quest_delivery_manager.h"
#include "game/quests/field/quest_status_object.h"
#include "game/quests/quest_acheive_manager.h"
#include "game/quests/quest_kinds.h"
#include "game/quests/quest_select_window.h"
#include "game/quests/quest_window.h"
#include "game/scripts/adv_manager.h"
#include "game/scripts/talk/npc_talk.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/loading_manager.h"

namespace {

constexpr int kTalkViewSpeed = 10;
constexpr int kAvatarTalk = 2;
constexpr int kNpcTalk = 1;

Handle<ADVManager> Adv() {
    return ADVManager::Instance();
}

bool TutorialDone(eTutorial kind) {
    return Tutorial::IsDone(kind);
}

void StartTutorial(eTutorial kind) {
    if (const Handle<TutorialManager> tutorial = TutorialManager::Instance()) tutorial->ExecTutorial(kind);
}

}  // namespace

// ---- The base

Handle<Game_Gimmick_NPCBase> Game_Chara_MA_Player::SubNPCTalkBase::NPCGimmick() const {
    return m_scrGimmick ? m_scrGimmick.As<Game_Gimmick_NPCBase>() : nullptr;
}

// Null when the gimmick is gone, is of another kind or has no character; the base methods that
// take the result accept null.
Handle<Game_Chara_MA_Base> Game_Chara_MA_Player::SubNPCTalkBase::NPC() const {
    const Handle<Game_Gimmick_NPCBase> gimmick = NPCGimmick();
    return gimmick ? gimmick->GetNPC() : nullptr;
}

Handle<SceneObject> Game_Chara_MA_Player::SubNPCTalkBase::NPCGimmickObject() const {
    const Handle<Game_Gimmick_NPCBase> gimmick = NPCGimmick();
    return gimmick ? gimmick->Object() : nullptr;
}

// The end flag starts raised because SharedStep holds Rotation_Init until it is up: an action that
// sends no request before its talk would otherwise wait there forever.
void Game_Chara_MA_Player::SubNPCTalkBase::InitSub() {
    if (!m_scrPlayer) return;
    m_scrPlayer->m_isErrorAPI = false;
    m_scrPlayer->m_isEndAPI = true;
}

// Clears the HUD away and points the camera at the character. Last undoes the camera part and
// Finish brings the HUD back, so both must run for the field to return to normal play.
void Game_Chara_MA_Player::SubNPCTalkBase::First(Handle<SceneObject> target, float dist) {
    if (const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst()) {
        hud->Dismiss(false);
        if (hud->m_launcher) hud->m_launcher->Close();
    }
    if (const Handle<Game_MA_CameraManager> camera = Game_MA_CameraManager::GetInst()) {
        camera->SetDirection(true, target);
        camera->SetSpeed(kTalkViewSpeed);
    }
    if (target) m_scrPlayer->ApproachTarget(target->Position(), dist, kTalkLeast);
    m_fElapsedTime = 0;
}

// Returns true once the avatar has arrived or s_fMoveTime has passed, so an obstacle on the way
// delays the talk by about a second at most.
bool Game_Chara_MA_Player::SubNPCTalkBase::Approach(Handle<Game_Chara_MA_Base> npc) {
    m_scrPlayer->Move(true, true);
    m_fElapsedTime += System_Mover_Base::GetDeltaTime();
    if (m_scrPlayer->IsAutoMove() && m_fElapsedTime <= s_fMoveTime) return false;
    // Still moving here means the time ran out: the avatar is stopped where it stands.
    if (m_scrPlayer->IsAutoMove()) m_scrPlayer->ForceAddPos(0);
    // The facing is saved before Rotation_Init turns the character, since Return_Init needs it to
    // turn the character back.
    m_fGmkFromRotation = npc ? npc->Game_Chara_Base::GetRotationY() : 0;
    return true;
}

// Both turns take the same s_fRotTime and start together. Without a character there is nobody to
// face, so the avatar keeps its direction.
void Game_Chara_MA_Player::SubNPCTalkBase::Rotation_Init(Handle<Game_Chara_MA_Base> npc) {
    if (!npc) return;
    m_scrPlayer->StartRotate(npc->Object()->Position(), s_fRotTime);
    npc->StartRotate(m_scrPlayer->Object()->Position(), s_fRotTime);
}

bool Game_Chara_MA_Player::SubNPCTalkBase::Rotation_Wait(Handle<Game_Chara_MA_Base> npc) {
    return m_scrPlayer->IsEndRotate() && (!npc || npc->IsEndRotate());
}

// Starts the scenario and both talk motions. The motions run until Last sets the triggers back to
// 0, not just until the scenario ends.
void Game_Chara_MA_Player::SubNPCTalkBase::Talk(const std::string& file, Handle<Game_Chara_MA_Base> npc) {
    if (const Handle<ADVManager> adv = Adv()) adv->Load(file);
    m_scrPlayer->SetAnimeTrigger_Adventure(kAvatarTalk, 0);
    if (npc) npc->SetAnimeTrigger_Adventure(kNpcTalk, 0);
}

// A missing manager and a failed load both count as an end, so the action can go on to its way
// back; the failure also opens a dialog for the player.
bool Game_Chara_MA_Player::SubNPCTalkBase::IsTalkEnd() {
    const Handle<ADVManager> adv = Adv();
    if (adv && !adv->IsEnd()) return false;
    if (adv && adv->IsError()) m_scrPlayer->CreateDialog(kLoadFailed);
    return true;
}

// Turns the character back to the facing saved by Approach; the avatar stays as it is.
void Game_Chara_MA_Player::SubNPCTalkBase::Return_Init(Handle<Game_Chara_MA_Base> npc) {
    if (npc) npc->StartRotate(m_fGmkFromRotation, s_fRotTime);
}

bool Game_Chara_MA_Player::SubNPCTalkBase::Return_Wait(Handle<Game_Chara_MA_Base> npc) {
    return !npc || npc->IsEndRotate();
}

// SharedStep passes null for a character whose gimmick has gone, and then the camera and the
// avatar are still restored.
void Game_Chara_MA_Player::SubNPCTalkBase::Last(Handle<Game_Chara_MA_Base> npc) {
    if (const Handle<Game_MA_CameraManager> camera = Game_MA_CameraManager::GetInst()) {
        // The direction and the speed are tested one by one, so a camera that already has its
        // normal settings is left alone.
        if (camera->IsExistTalkTarget()) camera->SetDirection(false, nullptr);
        if (!camera->IsDeafultSpeed()) camera->SetSpeed(Game_MA_CameraManager::m_cameraSpeed_Default);
    }
    m_scrPlayer->SetAnimeTrigger_Adventure(0, 0);
    if (npc) npc->SetAnimeTrigger_Adventure(0, 0);
}

// Clearing m_alive comes first: from then on a late reply or window callback that shares the flag
// returns without using this action.
void Game_Chara_MA_Player::SubNPCTalkBase::Finish() {
    *m_alive = false;
    SubBase::Finish();
    if (const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst()) hud->Bringin();
}

// ---- Talk

void Game_Chara_MA_Player::SubNPCTalk::Init(Handle<Game_Chara_MA_Player> scrPlayer,
                                            Handle<Game_Gimmick_Base> scrGimmick) {
    SubNPCTalkBase::Init(scrPlayer, scrGimmick);
}

// Plays one scenario between the shared steps, with no request to the server and no window.
void Game_Chara_MA_Player::SubNPCTalk::Update() {
    SubBase::Update();
    if (!m_scrPlayer) return;
    using S = eSubStep_NPCTalk;
    // True means that the step was a shared one and has been handled, so the switch below sees
    // just the talk's own steps and End.
    if (SharedStep(m_eSubStep, S::Adventure_Init)) return;
    const Handle<Game_Gimmick_NPCBase> gimmick = NPCGimmick();
    switch (m_eSubStep) {
        case S::Adventure_Init: {
            std::string file;
            if (const Handle<Game_Gimmick_NPCTalk> talk = gimmick.As<Game_Gimmick_NPCTalk>())
                file = talk->GetTalkFile();
            else if (const Handle<Game_Gimmick_NPCQuestTarget> target = gimmick.As<Game_Gimmick_NPCQuestTarget>())
                file = target->GetTalkFile(true, 0);
            // A character without a file has nothing to say.
            if (file.empty()) {
                m_eSubStep = S::Return_Init;
                break;
            }
            Talk(file, NPC());
            m_eSubStep = S::Adventure_Wait;
            break;
        }
        case S::Adventure_Wait:
            if (IsTalkEnd()) m_eSubStep = S::Return_Init;
            break;
        case S::End: Finish(); break;
        default: break;
    }
}

// ---- Quest givers

void Game_Chara_MA_Player::SubNPCQuestOrder::InitSub() {
    SubNPCTalkBase::InitSub();
}

// Asks for the quest while the avatar walks up: NetWork sends the request, and SharedStep holds
// the turn at Rotation_Init until the reply is in. The talk then depends on the quest received,
// and so does whether the order window opens after it.
void Game_Chara_MA_Player::SubNPCQuestOrder::Update() {
    SubBase::Update();
    if (!m_scrPlayer) return;
    using S = eSubStep_NPCQuestion;
    // Between the tutorials Main03_Pickup002 and Main03_Pickup003 the turns lead to the tutorial
    // instead of the talk. The value matters just when Rotation_Wait ends, though it is worked out
    // on each update.
    const S afterTurns = TutorialDone(eTutorial::Main03_Pickup002) && !TutorialDone(eTutorial::Main03_Pickup003)
                             ? S::Tutorial_Init
                             : S::Adventure_Init;
    if (SharedStep(m_eSubStep, afterTurns)) return;
    // Non-null for the steps before Return_Init: SharedStep has just sent the action to the way
    // back if the character was gone. At End it may be null.
    const Handle<Game_Gimmick_NPCBase> gimmick = NPCGimmick();
    switch (m_eSubStep) {
        case S::NetWork:
            // Before this tutorial is done no request goes out. The end flag then stays up,
            // m_clsDetail stays null, and the talk is chosen without a quest.
            if (TutorialDone(eTutorial::Main04_Battle011)) {
                // Lowered before the call, because lowering it afterwards would wipe out a reply
                // that came at once and leave Rotation_Init waiting.
                m_scrPlayer->m_isEndAPI = false;
                const Ref<bool> alive = m_alive;
                SubNPCQuestOrder* self = this;
                NetworkManager::QuestShow(gimmick->GetQuestID(),
                                          {m_scrPlayer.Get(),
                                           [alive, self](Ref<QuestShowResponse> res) {
                                               if (*alive) self->OnAPIShow(res);
                                           }},
                                          true, true);
            }
            m_eSubStep = S::First;
            break;
        case S::Adventure_Init: {
            const Handle<Game_Gimmick_NPCQuestion> question = gimmick.As<Game_Gimmick_NPCQuestion>();
            const std::string file = question ? question->GetTalkFile(m_clsDetail) : "";
            // Without a talk the order window is skipped as well, since Order is reached through
            // Adventure_Wait.
            if (file.empty()) {
                m_eSubStep = S::Return_Init;
                break;
            }
            Talk(file, NPC());
            m_eSubStep = S::Adventure_Wait;
            break;
        }
        case S::Adventure_Wait:
            if (!IsTalkEnd()) break;
            m_eSubStep = TutorialDone(eTutorial::Main04_Battle011) ? S::Order : S::Return_Init;
            break;
        case S::Order: {
            const int stt = m_clsDetail ? m_clsDetail->STT : 0;
            // The window opens just for a quest that can be ordered or is on order; in other
            // states the talk was all there was to do.
            if (stt != static_cast<int>(EQuestSTT::Orderable) && stt != static_cast<int>(EQuestSTT::Ordering)) {
                m_eSubStep = S::Return_Init;
                break;
            }
            const Handle<Game_UI_Common> common = Game_UI_Common::Instance();
            const Handle<QuestWindow> window = QuestWindow::Create(common ? common->m_trCancelEnableRoot : nullptr);
            if (!window) {
                m_eSubStep = S::Return_Init;
                break;
            }
            // The handle to the window's object is what OrderWait watches: it turns false when the
            // object is destroyed, which is how the closing of the window is noticed.
            m_clsQuestWindow = window->Object();
            window->Init(m_clsDetail);
            m_eSubStep = S::OrderWait;
            break;
        }
        case S::OrderWait:
            if (m_clsQuestWindow) break;
            // The state is read again after the window has closed. From Acheive upwards the action
            // goes back to Rotation_Init, turns both again and plays the talk for the new state;
            // below that it ends.
            m_eSubStep = m_clsDetail && m_clsDetail->STT >= static_cast<int>(EQuestSTT::Acheive) ? S::Rotation_Init
                                                                                                 : S::Return_Init;
            break;
        case S::Tutorial_Init: {
            const Handle<TutorialManager> tutorial = TutorialManager::Instance();
            m_eSubStep =
                tutorial && tutorial->ExecTutorial(eTutorial::Main03_Pickup003) ? S::Tutorial_Wait : S::Return_Init;
            break;
        }
        case S::Tutorial_Wait: {
            const Handle<TutorialManager> tutorial = TutorialManager::Instance();
            if (!tutorial || tutorial->IsEnd()) m_eSubStep = S::Return_Init;
            break;
        }
        case S::End:
            // Finish runs before the next tutorial starts, so the HUD has already been called back
            // when that tutorial begins.
            Finish();
            if (TutorialDone(eTutorial::Main03_Pickup003) && !TutorialDone(eTutorial::Main04_Battle001))
                StartTutorial(eTutorial::Main04_Battle001);
            break;
        default: break;
    }
}

void Game_Chara_MA_Player::SubNPCQuestOrder::Finish() {
    SubNPCTalkBase::Finish();
    m_clsDetail = nullptr;
}

// A success without its quest opens no window.
void Game_Chara_MA_Player::SubNPCQuestOrder::OnAPIShow(Ref<QuestShowResponse> res) {
    if (!m_scrPlayer) return;
    m_scrPlayer->m_isEndAPI = true;
    // No reply at all counts as a failure. SharedStep sees the flag at Rotation_Init and skips the
    // talk.
    m_scrPlayer->m_isErrorAPI = !res || res->ERR != 0;
    if (!m_scrPlayer->m_isErrorAPI) m_clsDetail = res->API ? res->API->QST : nullptr;
}

// ---- Characters whom quests send the player to

Handle<Game_Gimmick_NPCQuestTarget> Game_Chara_MA_Player::SubNPCQuestTarget::Target() const {
    return m_scrGimmick ? m_scrGimmick.As<Game_Gimmick_NPCQuestTarget>() : nullptr;
}

// Goes from choosing a quest to its talk, then by kind of quest to a report or a hand-in. Both of
// those meet again at DispAcheive_Init and continue through the summary, the reload of the field
// and the fade. Failures are caught here at the top, so the waiting steps test just the end flag.
void Game_Chara_MA_Player::SubNPCQuestTarget::Update() {
    SubBase::Update();
    if (!m_scrPlayer) return;
    using S = eSubStep_NPCQuestTarget;
    // A failed request, at whatever step, ends in the way back; the flag is taken as seen.
    if (m_scrPlayer->m_isErrorAPI) {
        m_scrPlayer->m_isErrorAPI = false;
        // The comparison relies on the enum's order: steps that a failure may cut short stand
        // before Return_Init. An action already on its way back is not sent to its start again.
        if (m_eSubStep < S::Return_Init) m_eSubStep = S::Return_Init;
    }
    // The character does not turn away while a dialog is still open.
    if (m_eSubStep == S::Return_Init && !m_scrPlayer->IsEndDialog()) return;
    if (SharedStep(m_eSubStep, S::SelectQuest_Init)) return;
    switch (m_eSubStep) {
        case S::SelectQuest_Init: m_eSubStep = SelectQuest(); break;
        case S::SelectQuest_Wait:
            if (!m_bEndSelect) break;
            // Both a confirmed choice and a quest found in the master data are needed. A cancelled
            // window, or an id the master data lacks, ends the talk.
            m_eSubStep = m_eSelectResult == EButtonKind::eDECIDE && m_clsMaster ? S::Adventure_Init : S::Return_Init;
            break;
        case S::Adventure_Init: {
            const Handle<Game_Gimmick_NPCQuestTarget> target = Target();
            const std::string file = target ? target->GetTalkFile(false, m_clsMaster->DF) : "";
            // A missing file gives just a warning here and the step still moves on to
            // Adventure_Wait, whereas the other two talks turn back.
            if (file.empty())
                Log::Warning(kNoTalkFile);
            else
                Talk(file, NPC());
            m_eSubStep = S::Adventure_Wait;
            break;
        }
        case S::Adventure_Wait:
            if (!IsTalkEnd() || !m_scrPlayer->IsEndDialog()) break;
            m_eSubStep = AfterTalk();
            break;
        // Reports a quest that asks for nothing but the talk.
        case S::Network_Init:
            m_scrPlayer->m_isEndAPI = false;
            NetworkManager::QuestTalk(m_clsMaster->DF, Answer(&SubNPCQuestTarget::OnAPITalk), false, false);
            m_eSubStep = S::Network_Wait;
            break;
        case S::Network_Wait:
            // SetRequestResult sets both flags together and the error is handled at the top of
            // Update, so an end seen here belongs to a reply without an error.
            if (m_scrPlayer->m_isEndAPI) m_eSubStep = S::DispAcheive_Init;
            break;
        // The reply carries the inventory that OpenDelivery offers, so it has to arrive before the
        // picker opens.
        case S::QuestShow_Init:
            m_scrPlayer->m_isEndAPI = false;
            NetworkManager::QuestShow(m_clsMaster->DF, Answer(&SubNPCQuestTarget::OnAPIQuestShow), true, true);
            m_eSubStep = S::QuestShow_Wait;
            break;
        case S::QuestShow_Wait:
            if (m_scrPlayer->m_isEndAPI) m_eSubStep = S::Delivery_Init;
            break;
        case S::Delivery_Init: m_eSubStep = OpenDelivery(); break;
        case S::Delivery_Wait:
            if (!m_bEndDelivery) break;
            // A null list means that the player cancelled and nothing is sent.
            // OnSelectDeliveryItem makes a list just for a confirmed choice.
            m_eSubStep = m_lItemIdList.IsNull() ? S::Return_Init : S::QuestDelivery_Init;
            break;
        case S::QuestDelivery_Init:
            m_scrPlayer->m_isEndAPI = false;
            NetworkManager::QuestDeliver(m_clsMaster->DF, m_lItemIdList, Answer(&SubNPCQuestTarget::OnAPIDelivery),
                                         false, false);
            m_eSubStep = S::QuestDelivery_Wait;
            break;
        case S::QuestDelivery_Wait:
            if (m_scrPlayer->m_isEndAPI) m_eSubStep = S::DispAcheive_Init;
            break;
        // The reported talk and the hand-in meet here. The achievement display has to end before
        // the summary is requested.
        case S::DispAcheive_Init:
            QuestAcheiveManager::AutoUpdateQuest(false);
            if (const Handle<GameStateManager> state = GameStateManager::Instance()) state->DispAnyQuestAcheive();
            m_eSubStep = S::DispAcheive_Wait;
            break;
        case S::DispAcheive_Wait:
            if (QuestAcheiveManager::IsEnd()) m_eSubStep = S::QuestSummary_Init;
            break;
        case S::QuestSummary_Init:
            m_scrPlayer->m_isEndAPI = false;
            // Nothing is kept from this reply except whether it failed.
            NetworkManager::QuestSummary(Answer(&SubNPCQuestTarget::OnAPISummary), false, false);
            m_eSubStep = S::QuestSummary_Wait;
            break;
        case S::QuestSummary_Wait:
            if (m_scrPlayer->m_isEndAPI) m_eSubStep = S::FieldReload_Init;
            break;
        // The new field data is fetched while the scene is still visible. Its handler stores it in
        // m_clsFieldData, so the dark phase does not have to wait for the server.
        case S::FieldReload_Init:
            QueueReload();
            m_eSubStep = S::FieldReload_Wait;
            break;
        case S::FieldReload_Wait:
            if (m_scrPlayer->m_isEndAPI) m_eSubStep = S::FadeO_Init;
            break;
        case S::FadeO_Init:
            LoadingManager::Enable(kFadeSec);
            m_eSubStep = S::FadeO_Wait;
            break;
        case S::FadeO_Wait:
            // The population is replaced once the screen is fully black, which hides characters
            // appearing and vanishing.
            if (LoadingManager::IsBlackOut()) m_eSubStep = S::UpdateSpawner;
            break;
        case S::UpdateSpawner:
            ApplyReload();
            m_eSubStep = S::UpdateQuestObject_Init;
            break;
        // Runs after ApplyReload, so that the quest objects are updated against the new
        // population, and before the fade-in, so that the result is ready when the picture
        // returns.
        case S::UpdateQuestObject_Init:
            QuestStatusObjectManager::UpdateAll(false);
            m_eSubStep = S::UpdateQuestObject_Wait;
            break;
        case S::UpdateQuestObject_Wait:
            if (QuestStatusObjectManager::IsEndUpdate()) m_eSubStep = S::FadeI_Init;
            break;
        case S::FadeI_Init:
            LoadingManager::Disable(kFadeSec);
            m_eSubStep = S::FadeI_Wait;
            break;
        case S::FadeI_Wait:
            if (LoadingManager::IsEnd()) m_eSubStep = S::Return_Init;
            break;
        case S::End: Finish(); break;
        default: break;
    }
}

// Returns the step to go on with. No quests lead to the way back, one quest is taken without
// asking, and two or more open the selection window.
Game_Chara_MA_Player::SubNPCQuestTarget::eSubStep_NPCQuestTarget
Game_Chara_MA_Player::SubNPCQuestTarget::SelectQuest() {
    using S = eSubStep_NPCQuestTarget;
    const Handle<Game_Gimmick_NPCQuestTarget> target = Target();
    const List<int> quests = target ? target->GetQuestDFList() : List<int>();
    if (quests.Count() == 0) return S::Return_Init;
    if (quests.Count() == 1) {
        m_clsMaster = MasterData::Quest ? MasterData::Quest->Find(quests[0]) : nullptr;
        return m_clsMaster ? S::Adventure_Init : S::Return_Init;
    }
    const Handle<Game_UI_Common> common = Game_UI_Common::Instance();
    m_scrQuestSelect = QuestSelectWindow::Create(common ? common->m_trCancelEnableRoot : nullptr);
    if (!m_scrQuestSelect) return S::Return_Init;
    // Lowered before Init hands out the callback. The flag starts as true, so SelectQuest_Wait
    // would otherwise pass at once with no choice made.
    m_bEndSelect = false;
    const Ref<bool> alive = m_alive;
    SubNPCQuestTarget* self = this;
    m_scrQuestSelect->Init(quests, {m_scrPlayer.Get(), [alive, self](EButtonKind button, int questId) {
                                        // The window may answer after the action has ended; the
                                        // copied flag outlives the action, so it can still be
                                        // tested then.
                                        if (*alive) self->OnEndSelect(button, questId);
                                    }});
    return S::SelectQuest_Wait;
}

// What follows the talk depends on the kind of quest; a failed scenario asks for nothing.
Game_Chara_MA_Player::SubNPCQuestTarget::eSubStep_NPCQuestTarget Game_Chara_MA_Player::SubNPCQuestTarget::AfterTalk() {
    using S = eSubStep_NPCQuestTarget;
    const Handle<ADVManager> adv = Adv();
    if (adv && adv->IsError()) return S::Return_Init;
    // The two item kinds first fetch what can be handed in, a plain talk is reported straight
    // away, and for other kinds the talk changes nothing on the server.
    switch (m_clsMaster->TYPE) {
        case EQuestType::TalkItem:
        case EQuestType::TalkDelivery: return S::QuestShow_Init;
        case EQuestType::Talk: return S::Network_Init;
        default: return S::Return_Init;
    }
}

// A quest that names nothing to hand in has no picker to open: the character turns back.
Game_Chara_MA_Player::SubNPCQuestTarget::eSubStep_NPCQuestTarget
Game_Chara_MA_Player::SubNPCQuestTarget::OpenDelivery() {
    using S = eSubStep_NPCQuestTarget;
    if (m_clsMaster->DLV.empty() || !m_clsMaster->DLV[0]) return S::Return_Init;
    // Without an inventory in the reply the picker still opens, with an empty offer.
    const InventoryList::Items offered = m_clsDeliInv ? m_clsDeliInv->RCK : InventoryList::Items::Empty();
    const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst();
    m_scrDelivery = hud ? hud->m_sDeliveryPrefab.GetObject<QuestDeliveryManager>() : nullptr;
    if (!m_scrDelivery) return S::Return_Init;
    m_scrDelivery->Object()->SetActive(true);
    // As with the selection, lowered before the callback is handed over, or Delivery_Wait would
    // pass on the flag's old value.
    m_bEndDelivery = false;
    const Ref<bool> alive = m_alive;
    SubNPCQuestTarget* self = this;
    m_scrDelivery->Init(*m_clsMaster, offered,
                        {m_scrPlayer.Get(), [alive, self](bool execute, InventoryList::Items items) {
                             if (*alive) self->OnSelectDeliveryItem(execute, items);
                         }});
    return S::Delivery_Wait;
}

// Asks for the current dungeon floor or for the current field room. Both replies end up in
// m_clsFieldData, so the later steps need not know which it was. Missing dungeon or character data
// is sent as id 0.
void Game_Chara_MA_Player::SubNPCQuestTarget::QueueReload() {
    m_scrPlayer->m_isEndAPI = false;
    if (PhotonView_MultiPlay::IsDungeon()) {
        const Ref<MultiPlay_DungeonData> dungeon = PhotonView_MultiPlay::CurrentDungeon();
        const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
        NetworkManager::DungeonFloorReload(dungeon ? dungeon->ID() : 0, own ? own->FloorID() : 0,
                                           Answer(&SubNPCQuestTarget::OnAPIDungeonFloorReload), false, false);
        return;
    }
    NetworkManager::FieldReload(PhotonView_MultiPlay::RoomID(), Answer(&SubNPCQuestTarget::OnAPIFieldReload), false,
                                false);
}

// A reload without field data leaves the population as it is.
void Game_Chara_MA_Player::SubNPCQuestTarget::ApplyReload() {
    if (m_clsFieldData)
        if (const Handle<Game_Spawner_Manager> spawners = Game_Spawner_Manager::GetInst())
            spawners->ApplyReload(m_clsFieldData);
    // The quest guide is refreshed even when no field data came, since the quest itself may have
    // moved on.
    if (const Handle<GameStateManager> state = GameStateManager::Instance()) state->UpdateQuestGuide();
}

void Game_Chara_MA_Player::SubNPCQuestTarget::Finish() {
    // Covers an action that ends while the window is still open; after a normal choice OnEndSelect
    // has already destroyed it.
    if (m_scrQuestSelect) Destroy(m_scrQuestSelect->Object());
    SubNPCTalkBase::Finish();
    m_clsDetail = nullptr;
    if (const Handle<GameStateManager> state = GameStateManager::Instance()) state->DispAllNotice(false);
}

// Turns a reply's error code into the two flags: 0 is a success, and anything else a failure,
// including the -1 that the handlers pass for a missing reply.
void Game_Chara_MA_Player::SubNPCQuestTarget::SetRequestResult(int err) {
    if (!m_scrPlayer) return;
    m_scrPlayer->m_isEndAPI = true;
    m_scrPlayer->m_isErrorAPI = err != 0;
}

void Game_Chara_MA_Player::SubNPCQuestTarget::OnEndSelect(EButtonKind button, int questId) {
    // Raising the flag lets SelectQuest_Wait go on at the next update, which then reads the button
    // and the quest stored here.
    m_bEndSelect = true;
    m_eSelectResult = button;
    m_clsMaster = MasterData::Quest ? MasterData::Quest->Find(questId) : nullptr;
    if (m_scrQuestSelect) Destroy(m_scrQuestSelect->Object());
}

void Game_Chara_MA_Player::SubNPCQuestTarget::OnAPITalk(Ref<QuestTalkResponse> res) {
    SetRequestResult(res ? res->ERR : -1);
    if (res && res->ERR == 0 && res->API) m_clsDetail = res->API->QST;
}

void Game_Chara_MA_Player::SubNPCQuestTarget::OnAPIQuestShow(Ref<QuestShowResponse> res) {
    // Emptied first, so a failed reply or one without an inventory cannot leave an earlier offer
    // for the picker.
    m_clsDeliInv = nullptr;
    SetRequestResult(res ? res->ERR : -1);
    if (res && res->ERR == 0) m_clsDeliInv = res->INV;
}

void Game_Chara_MA_Player::SubNPCQuestTarget::OnSelectDeliveryItem(bool execute, InventoryList::Items items) {
    m_bEndDelivery = true;
    if (m_scrDelivery) Destroy(m_scrDelivery->Object());
    // Null stands for a cancelled hand-in. If the player confirms items with the IDs 11 and 12,
    // the list becomes 11, 12; a null entry would become 0.
    m_lItemIdList = nullptr;
    if (execute) m_lItemIdList = items.Map([](const Ref<InventoryInfo>& item) { return item ? item->ID : int64_t{0}; });
}

void Game_Chara_MA_Player::SubNPCQuestTarget::OnAPIDelivery(Ref<QuestDeliverResponse> res) {
    SetRequestResult(res ? res->ERR : -1);
}

void Game_Chara_MA_Player::SubNPCQuestTarget::OnAPISummary(Ref<QuestSummaryResponse> res) {
    SetRequestResult(res ? res->ERR : -1);
}

void Game_Chara_MA_Player::SubNPCQuestTarget::OnAPIDungeonFloorReload(Ref<DungeonFieldDataResponse> res) {
    SetRequestResult(res ? res->ERR : -1);
    // Each reload overwrites the stored data, with null after a failure, so ApplyReload never
    // works from an older reply.
    m_clsFieldData = res && res->ERR == 0 && res->API ? res->API->DGN : nullptr;
}

void Game_Chara_MA_Player::SubNPCQuestTarget::OnAPIFieldReload(Ref<FieldReloadResponse> res) {
    SetRequestResult(res ? res->ERR : -1);
    // Here the reply's API part is itself the field data, while a dungeon floor's reply holds it
    // one level deeper, in DGN.
    m_clsFieldData = res && res->ERR == 0 ? res->API : nullptr;
}
