#include "game/scripts/talk/npc_talk.h"

#include <fmt/format.h>

#include <optional>

#include "engine/scene/component_type.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/sprite.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_quest.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/player/game_ma_camera_manager.h"
#include "game/hud/game_ui_action_shortcut_button.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/hud/game_ui_over_head_icon.h"
#include "game/net/schema/quest.h"
#include "game/quests/quest_kinds.h"
#include "game/scripts/adv_manager.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/ui_tween_reset.h"

COMPONENT(Game_Gimmick_NPCTalk, Game_Gimmick_NPCBase)
COMPONENT(Game_Gimmick_NPCQuestion, Game_Gimmick_NPCBase)
COMPONENT(Game_Gimmick_NPCQuestTarget, Game_Gimmick_NPCBase)
COMPONENT(Game_Gimmick_NPCADV, Game_Gimmick_NPCBase)
COMPONENT(Game_UI_Talk, Component,
          FIELDS(m_sTalkKindIcon, m_goMainQuestMark, m_sAnim, m_targetChild, m_visibleDistance))

namespace NPCTalk {
namespace {

constexpr const char* kFirstQuestFile = "quest0002_01";
constexpr const char* kFirstLessonFile = "PickUpADV_001";

}  // namespace

std::string QuestFile(int questDF, int step) {
    return fmt::format("quest{:04}_{:02}", questDF, step);
}

std::string LessonFile() {
    // Once the first point is gathered, the lessons go on at the rope up the path, which the giver points to.
    if (!Tutorial::IsDone(eTutorial::Main03_Pickup003))
        return Tutorial::IsDone(eTutorial::Main03_Pickup002) ? "PickUpADV_002" : kFirstLessonFile;
    if (!Tutorial::IsDone(eTutorial::Main04_Battle011)) return "BattleADV_001";
    return "";
}

std::string QuestOrderFile(const Ref<QuestDetail>& quest, bool tutorialRows) {
    if (std::string lesson = tutorialRows ? LessonFile() : ""; !lesson.empty()) return lesson;
    if (!quest) return kFirstQuestFile;
    if (quest->STT == static_cast<int>(EQuestSTT::Orderable)) return QuestFile(quest->DF, quest->CLR < 1 ? 1 : 6);
    if (quest->STT == static_cast<int>(EQuestSTT::Ordering)) return QuestFile(quest->DF, quest->IsComplete() ? 3 : 2);
    // A quest that is done or given up has nothing left to ask for: the giver turns back without a word, rather
    // than asking for the first quest in another's voice.
    return "";
}

std::string QuestTargetFile(int questDF) {
    const Ref<MasterQuestInfo> row = MasterData::Quest ? MasterData::Quest->Find(questDF) : nullptr;
    if (!row || row->NPC_FD.empty()) return "";
    for (const auto& npc : row->NPC_FD)
        if (npc && npc->STEP == EQuestSTP::TryTarget) return npc->ADV;
    return "";
}

}  // namespace NPCTalk

// --- Plain talk

std::string Game_Gimmick_NPCTalk::GetTalkFile() const {
    if (m_strTalkFile != NPCTalk::kFirstLessonFile) return m_strTalkFile;
    const std::string lesson = NPCTalk::LessonFile();
    return lesson.empty() ? m_strTalkFile : lesson;
}

// --- Quest targets

void Game_Gimmick_NPCQuestTarget::SetDefault(int iDefNPCId, std::string strTalkFile) {
    m_iDefNPCId = iDefNPCId;
    m_strDefTalkFile = std::move(strTalkFile);
}

std::string Game_Gimmick_NPCQuestTarget::GetTalkFile(bool bDeafault, int iQuestDF) const {
    if (bDeafault) return m_strDefTalkFile;
    if (!m_clsQuest || !m_clsQuest->iQuestDFList.Contains(iQuestDF)) return "";
    return NPCTalk::QuestTargetFile(iQuestDF);
}

List<int> Game_Gimmick_NPCQuestTarget::GetQuestDFList() const {
    return m_clsQuest ? m_clsQuest->iQuestDFList : nullptr;
}

int Game_Gimmick_NPCQuestTarget::GetQuestID() const {
    if (m_clsQuest && !m_clsQuest->iQuestDFList.empty()) return m_clsQuest->iQuestDFList[0];
    return m_iQuestId;
}

// --- Scenario characters

void Game_Gimmick_NPCADV::Regist(int no) {
    Release();
    m_iNo = no;
    FieldNPCManager::Regist(no, FieldNPCManager::eNPCKind::ADV, this);
}

void Game_Gimmick_NPCADV::Release() {
    if (m_iNo >= 0) FieldNPCManager::Release(m_iNo, FieldNPCManager::eNPCKind::ADV, this);
    m_iNo = -1;
}

// --- The talk button

// A bubble floats over the field, so it lies under the bars and buttons that the field's interface puts over it.
void Game_UI_Talk::OnWake() {
    Object()->SetSiblingIndex(0);
    if (m_goMainQuestMark) m_goMainQuestMark->SetActive(false);
}

void Game_UI_Talk::OnStart() {
    Object()->SetLocalScale(Vec3(1));
    if (m_targetChild) m_targetChild->SetActive(false);
}

void Game_UI_Talk::OnEnable() {
    SetAnim();
}

void Game_UI_Talk::SetAnim() {
    if (m_sAnim) m_sAnim->ResetTweenForward();
}

void Game_UI_Talk::Init(Handle<SceneObject> target, bool isQuest, int questID, Handle<Component> targetScr) {
    SetEnabled(true);
    m_goTarget = target;
    m_sTarget = targetScr;
    if (m_goMainQuestMark) m_goMainQuestMark->SetActive(false);
    const Ref<MasterQuestInfo> row =
        isQuest && questID > 0 && MasterData::Quest ? MasterData::Quest->Find(questID) : nullptr;
    if (row && m_goMainQuestMark) m_goMainQuestMark->SetActive(true);
    if (m_sTalkKindIcon) m_sTalkKindIcon->sprite = row ? "btn_icon_menu01" : "btn_icon_talk1";
}

// Half under one of the HUD's buttons, a bubble read as part of it; over the icon of the action beside the avatar, it
// hid what a tap there does; and with its character behind a rise of the ground, it hung over the grass. It comes back
// once its character has walked clear.
void Game_UI_Talk::KeepOffTheHud() {
    const Handle<Panel> bubble = m_targetChild ? m_targetChild->Get<Panel>() : nullptr;
    const Handle<SceneObject> space = Object()->Parent();
    const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst();
    if (!bubble || !space || !hud) return;
    // The middle of the character's body, halfway up to the bubble.
    bool under = m_goTarget && !Game_MA_CameraManager::SeesPastTheGround(m_goTarget->Position() + m_offsetPos * 0.5f);
    if (!under && m_targetChild->IsActiveInHierarchy())
        if (const std::optional<Rect> drawn = Game_UI_OverHeadIcon::DrawnBoxOf(*space, *m_targetChild)) {
            List<Rect> pieces = Game_UI_OverHeadIcon::HudPieces(*space, Game_UI_OverHeadIcon::ePieces::NoArrows);
            for (const Handle<Game_UI_ActionShortcutIcon>& action :
                 hud->Object()->GetAllInChildren<Game_UI_ActionShortcutIcon>())
                if (const std::optional<Rect> icon = Game_UI_OverHeadIcon::DrawnBoxOf(*space, *action->Object()))
                    pieces.Add(*icon);
            for (const Rect& piece : pieces)
                under = under || (drawn->x < piece.Max().x && piece.x < drawn->Max().x && drawn->y < piece.Max().y &&
                                  piece.y < drawn->Max().y);
        }
    bubble->alpha = under ? 0 : 1;
}

bool Game_UI_Talk::IsWanted() const {
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    if (!m_goTarget || !player) return false;
    // The avatar may not move while a scenario plays.
    if (ADVManager::IsExist() && !ADVManager::Instance()->IsEnd()) return false;
    const Vec3 way = m_goTarget->Position() - player->Object()->Position();
    return glm::length(Vec2(way.x, way.z)) < m_visibleDistance;
}

void Game_UI_Talk::OnUpdate() {
    if (!m_goTarget || !Game_MA_CameraManager::GetInst() || !Game_Chara_MA_Player::GetInst()) return;
    const bool wanted = IsWanted();
    m_originalWorldPos = m_goTarget->Position();
    Object()->SetPosition(Game_UI_MA_Manager::WorldToUi(m_originalWorldPos + m_offsetPos));
    KeepOffTheHud();
    if (m_mainStep == eMainStep::Wait && wanted) {
        if (m_targetChild) m_targetChild->SetActive(true);
        SetAnim();
        m_mainStep = eMainStep::Disp;
    } else if (m_mainStep == eMainStep::Disp && !wanted) {
        if (m_sAnim) m_sAnim->ResetTweenReverse();
        m_mainStep = eMainStep::Wait;
    }
}
