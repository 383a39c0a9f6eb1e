#include "game/field/player/actions/sub_npc_talk.h"

#include "engine/base/log.h"
#include "engine/scene/resources.h"
#include "game/field/player/game_ma_camera_manager.h"
#include "game/field/population/game_gimmick_npc_base.h"
#include "game/hud/game_ui_common.h"
#include "game/hud/game_ui_field_launcher.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/quest.h"
#include "game/quests/detail/quest_detail_window.h"
#include "game/quests/quest_kinds.h"
#include "game/scripts/adv_manager.h"
#include "game/scripts/talk/npc_talk.h"
#include "game/tutorial/tutorial_manager.h"

namespace {

constexpr int kTalkViewSpeed = 10;
constexpr int kAvatarTalk = 2;
constexpr int kNpcTalk = 1;
constexpr const char* kQuestDetail = "UI/UI_Quest/QuestDetail";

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

Handle<Game_Chara_MA_Base> Game_Chara_MA_Player::SubNPCTalkBase::NPC() const {
    const Handle<Game_Gimmick_NPCBase> gimmick = NPCGimmick();
    return gimmick ? gimmick->GetNPC() : nullptr;
}

void Game_Chara_MA_Player::SubNPCTalkBase::InitSub() {
    if (!m_scrPlayer) return;
    m_scrPlayer->m_isErrorAPI = false;
    m_scrPlayer->m_isEndAPI = true;
}

void Game_Chara_MA_Player::SubNPCTalkBase::First(Handle<SceneObject> target, float dist) {
    if (const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst()) {
        hud->Dismiss(false);
        if (hud->m_launcher) hud->m_launcher->Close();
    }
    if (const Handle<Game_MA_CameraManager> camera = Game_MA_CameraManager::GetInst()) {
        camera->SetDirection(true, target);
        camera->SetSpeed(kTalkViewSpeed);
    }
    if (target) m_scrPlayer->ApproachTarget(target->Position(), dist);
    m_fElapsedTime = 0;
}

bool Game_Chara_MA_Player::SubNPCTalkBase::Approach(Handle<Game_Chara_MA_Base> npc) {
    m_scrPlayer->Move(true, true);
    m_fElapsedTime += System_Mover_Base::GetDeltaTime();
    if (m_scrPlayer->IsAutoMove() && m_fElapsedTime <= s_fMoveTime) return false;
    if (m_scrPlayer->IsAutoMove()) m_scrPlayer->ForceAddPos(0);
    m_fGmkFromRotation = npc ? npc->Game_Chara_Base::GetRotationY() : 0;
    return true;
}

void Game_Chara_MA_Player::SubNPCTalkBase::Rotation_Init(Handle<Game_Chara_MA_Base> npc) {
    if (!npc) return;
    m_scrPlayer->StartRotate(npc->Object()->Position(), s_fRotTime);
    npc->StartRotate(m_scrPlayer->Object()->Position(), s_fRotTime);
}

bool Game_Chara_MA_Player::SubNPCTalkBase::Rotation_Wait(Handle<Game_Chara_MA_Base> npc) {
    return m_scrPlayer->IsEndRotate() && (!npc || npc->IsEndRotate());
}

void Game_Chara_MA_Player::SubNPCTalkBase::Talk(const std::string& file, Handle<Game_Chara_MA_Base> npc) {
    if (const Handle<ADVManager> adv = Adv()) adv->Load(file);
    m_scrPlayer->SetAnimeTrigger_Adventure(kAvatarTalk, 0);
    if (npc) npc->SetAnimeTrigger_Adventure(kNpcTalk, 0);
}

bool Game_Chara_MA_Player::SubNPCTalkBase::IsTalkEnd() {
    const Handle<ADVManager> adv = Adv();
    if (adv && !adv->IsEnd()) return false;
    if (adv && adv->IsError()) m_scrPlayer->CreateDialog(kLoadFailed);
    return true;
}

void Game_Chara_MA_Player::SubNPCTalkBase::Return_Init(Handle<Game_Chara_MA_Base> npc) {
    if (npc) npc->StartRotate(m_fGmkFromRotation, s_fRotTime);
}

bool Game_Chara_MA_Player::SubNPCTalkBase::Return_Wait(Handle<Game_Chara_MA_Base> npc) {
    return !npc || npc->IsEndRotate();
}

void Game_Chara_MA_Player::SubNPCTalkBase::Last(Handle<Game_Chara_MA_Base> npc) {
    if (const Handle<Game_MA_CameraManager> camera = Game_MA_CameraManager::GetInst()) {
        if (camera->IsExistTalkTarget()) camera->SetDirection(false, nullptr);
        if (!camera->IsDeafultSpeed()) camera->SetSpeed(Game_MA_CameraManager::m_cameraSpeed_Default);
    }
    m_scrPlayer->SetAnimeTrigger_Adventure(0, 0);
    if (npc) npc->SetAnimeTrigger_Adventure(0, 0);
}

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

void Game_Chara_MA_Player::SubNPCTalk::Update() {
    SubBase::Update();
    if (!m_scrPlayer) return;
    const Handle<Game_Gimmick_NPCBase> gimmick = NPCGimmick();
    const Handle<Game_Chara_MA_Base> npc = NPC();
    if (!gimmick && m_eSubStep < eSubStep_NPCTalk::Return_Init) m_eSubStep = eSubStep_NPCTalk::Return_Init;
    using S = eSubStep_NPCTalk;
    switch (m_eSubStep) {
        case S::First:
            First(gimmick->Object());
            m_eSubStep = S::Approach;
            break;
        case S::Approach:
            if (Approach(npc)) m_eSubStep = S::Rotation_Init;
            break;
        case S::Rotation_Init:
            if (!m_scrPlayer->m_isEndAPI) break;
            if (m_scrPlayer->m_isErrorAPI) {
                m_eSubStep = S::Return_Init;
                break;
            }
            SubNPCTalkBase::Rotation_Init(npc);
            m_eSubStep = S::Rotation_Wait;
            break;
        case S::Rotation_Wait:
            if (SubNPCTalkBase::Rotation_Wait(npc)) m_eSubStep = S::Adventure_Init;
            break;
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
            Talk(file, npc);
            m_eSubStep = S::Adventure_Wait;
            break;
        }
        case S::Adventure_Wait:
            if (IsTalkEnd()) m_eSubStep = S::Return_Init;
            break;
        case S::Return_Init:
            if (gimmick) SubNPCTalkBase::Return_Init(npc);
            m_eSubStep = S::Return_Wait;
            break;
        case S::Return_Wait:
            if (!gimmick || SubNPCTalkBase::Return_Wait(npc)) m_eSubStep = S::Last;
            break;
        case S::Last:
            SubNPCTalkBase::Last(gimmick ? npc : nullptr);
            m_eSubStep = S::End;
            break;
        case S::End: Finish(); break;
    }
}

// ---- Quest givers

void Game_Chara_MA_Player::SubNPCQuestOrder::InitSub() {
    SubNPCTalkBase::InitSub();
}

void Game_Chara_MA_Player::SubNPCQuestOrder::Update() {
    SubBase::Update();
    if (!m_scrPlayer) return;
    const Handle<Game_Gimmick_NPCBase> gimmick = NPCGimmick();
    const Handle<Game_Chara_MA_Base> npc = NPC();
    using S = eSubStep_NPCQuestion;
    if (!gimmick && m_eSubStep < S::Return_Init) m_eSubStep = S::Return_Init;
    switch (m_eSubStep) {
        case S::NetWork:
            if (TutorialDone(eTutorial::Main04_Battle011)) {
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
        case S::First:
            First(gimmick->Object());
            m_eSubStep = S::Approach;
            break;
        case S::Approach:
            if (Approach(npc)) m_eSubStep = S::Rotation_Init;
            break;
        case S::Rotation_Init:
            if (!m_scrPlayer->m_isEndAPI) break;
            if (m_scrPlayer->m_isErrorAPI) {
                m_eSubStep = S::Return_Init;
                break;
            }
            SubNPCTalkBase::Rotation_Init(npc);
            m_eSubStep = S::Rotation_Wait;
            break;
        case S::Rotation_Wait:
            if (!SubNPCTalkBase::Rotation_Wait(npc)) break;
            m_eSubStep = TutorialDone(eTutorial::Main03_Pickup002) && !TutorialDone(eTutorial::Main03_Pickup003)
                             ? S::Tutorial_Init
                             : S::Adventure_Init;
            break;
        case S::Adventure_Init: {
            const Handle<Game_Gimmick_NPCQuestion> question = gimmick.As<Game_Gimmick_NPCQuestion>();
            const std::string file = question ? question->GetTalkFile(m_clsDetail) : "";
            if (file.empty()) {
                m_eSubStep = S::Return_Init;
                break;
            }
            Talk(file, npc);
            m_eSubStep = S::Adventure_Wait;
            break;
        }
        case S::Adventure_Wait:
            if (!IsTalkEnd()) break;
            m_eSubStep = TutorialDone(eTutorial::Main04_Battle011) ? S::Order : S::Return_Init;
            break;
        case S::Order: {
            const int stt = m_clsDetail ? m_clsDetail->STT : 0;
            if (stt != static_cast<int>(EQuestSTT::Orderable) && stt != static_cast<int>(EQuestSTT::Ordering)) {
                m_eSubStep = S::Return_Init;
                break;
            }
            const Handle<Game_UI_Common> common = Game_UI_Common::Instance();
            m_clsQuestWindow = Resources::Instantiate(kQuestDetail, common ? common->m_trCancelEnableRoot : nullptr);
            const Handle<QuestDetailWindow> window =
                m_clsQuestWindow ? m_clsQuestWindow->GetInChildren<QuestDetailWindow>(Inactive::Include) : nullptr;
            if (!window) {
                m_eSubStep = S::Return_Init;
                break;
            }
            window->Init(m_clsDetail->DF, m_clsDetail, nullptr, false, true);
            m_eSubStep = S::OrderWait;
            break;
        }
        case S::OrderWait:
            if (m_clsQuestWindow) break;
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
        case S::Return_Init:
            if (gimmick) SubNPCTalkBase::Return_Init(npc);
            m_eSubStep = S::Return_Wait;
            break;
        case S::Return_Wait:
            if (!gimmick || SubNPCTalkBase::Return_Wait(npc)) m_eSubStep = S::Last;
            break;
        case S::Last:
            SubNPCTalkBase::Last(gimmick ? npc : nullptr);
            m_eSubStep = S::End;
            break;
        case S::End:
            Finish();
            if (TutorialDone(eTutorial::Main03_Pickup003) && !TutorialDone(eTutorial::Main04_Battle001))
                StartTutorial(eTutorial::Main04_Battle001);
            break;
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
    m_scrPlayer->m_isErrorAPI = !res || res->ERR != 0;
    if (!m_scrPlayer->m_isErrorAPI) m_clsDetail = res->API ? res->API->QST : nullptr;
}
