/*
 * Finds the ordered quests a character serves in the hall and keeps an icon for them above the
 * model's neck on the interface. Init stores the talker before anything else, because both the
 * quest search and the placement read it. The quest list decides whether the icon's body shows
 * and, through IsQuest, whether SetDisp may show the mark. Random speech is a routine that lasts
 * as long as its voice, and a handle shared between the icons lets a new line cut off the one
 * before it.
 */
#include "game/home/academy_talk_button.h"

#include "engine/render/camera.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/sprite.h"
#include "game/assets/master/master_quest.h"
#include "game/audiofx/sound_manager.h"
#include "game/audiofx/sound_one_shot.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/system/system_camera_resizer.h"
#include "game/core/util/ui_define.h"
#include "game/field/player/game_chara_menu_ui_base.h"
#include "game/home/academy_manager.h"
#include "game/net/schema/quest.h"
#include "game/ui/ui_tween_reset.h"

COMPONENT(Academy_TalkButton, Component, FIELDS(m_goRoot, m_goRandomTalk, m_sQuestMark, m_sTween),
          METHODS(OnTalk, OnRandomMessage))

namespace {

constexpr const char* kNeckBone = "B_Neck";
constexpr Vec3 kAboveNeck{0, 0.7f, 0};

void Silence(Handle<Sound_OneShot> voice) {
    if (voice) Destroy(voice->Object());
}

}  // namespace

void Academy_TalkButton::Init(int charaID, Handle<Game_Chara_MenuUI_Base> talker) {
    m_iCharaID = charaID;
    m_sTalker = talker;
    UpdateTalkInfo();
    UpdatePosition();
}

void Academy_TalkButton::UpdateTalkInfo() {
    const int modelChara = m_sTalker->GetMakeCharaData()->charaId;
    // The hall places a quest's giver by its character id, so the icon must offer the quests of that same id.
    const int chara = m_iCharaID > 0 ? m_iCharaID : modelChara;
    const auto servesHere = [chara](const auto& npc) {
        return npc->PLC == ENPCPlace::eACADEMY && npc->CHA_ID == chara;
    };

    m_vQuestList.Clear();
    for (const Ref<QuestDetail>& quest : GameStateManager::Instance()->sQuestStatusList) {
        if (static_cast<EQuestSTT>(quest->STT) != EQuestSTT::Ordering) continue;
        const Ref<MasterQuestInfo> master = MasterData::Quest->Find(quest->DF);
        if (!master) {
            Log::Warning("存在しないマスタ：{}", quest->DF);
        } else if (master->NPC_FD.Exists(servesHere)) {
            // IsQuest is still false before the first Add, so the first match sets the sprite:
            // with matches 12 and then 15, quest 12 gives the mark and both enter the list.
            if (!IsQuest()) m_sQuestMark->sprite = UIDefine::QuestCategoryName(master->GROUP);
            m_vQuestList.Add(quest->DF);
        }
    }

    m_goRoot->SetActive(IsQuest());
    if (IsQuest())
        m_sQuestMark->Object()->SetActive(true);
    else
        m_iTalkID = modelChara;
}

void Academy_TalkButton::UpdatePosition() {
    const Handle<SceneObject> neck = m_sTalker ? m_sTalker->Object()->FindDescendant(kNeckBone) : nullptr;
    if (!neck) return;
    // The 3D camera turns the point into screen coordinates and the interface camera turns those
    // into its own world. Depth is then set to 0, so the icon stays in the interface plane however
    // far away the model stands.
    const Vec3 onScreen = System_CameraResizer_3D::GetCamera()->WorldToScreen(neck->Position() + kAboveNeck);
    const Vec2 inInterface = System_CameraResizer_NGUI::GetCamera()->ScreenToWorld(onScreen);
    Object()->SetPosition({inInterface, 0});
}

void Academy_TalkButton::SetDisp(bool disp) {
    m_sTween->ResetTween(disp, false);
    m_sQuestMark->Object()->SetActive(disp && IsQuest());
}

void Academy_TalkButton::OnTalk() {
    Academy_Manager::GetInst()->OnTalkStart(this);
}

void Academy_TalkButton::OnRandomMessage() {
    // Routines stop first, so that an earlier PlayRandomVoice is not left waiting beside the new
    // one.
    StopAllRoutines();
    StopRandomMessage();
    m_goRandomTalk->SetActive(false);
    StartRoutine(PlayRandomVoice());
}

Routine Academy_TalkButton::PlayRandomVoice() {
    m_sRandomVoice = Sound_Manager::GetInst()->PlayVoice(m_iTalkID, ESystemVoiceID::eACADEMY);
    s_sPlayVoice = m_sRandomVoice;
    m_goRandomTalk->SetActive(true);
    // The wait counts on the handle turning false once the voice's object is destroyed, so a line
    // cut off by another icon also ends here.
    co_await WaitUntil{[this] { return !m_sRandomVoice; }};
    m_goRandomTalk->SetActive(false);
}

void Academy_TalkButton::StopRandomMessage() {
    Silence(s_sPlayVoice);
}

void Academy_TalkButton::OnDisable() {
    // Stops this icon's own voice, not the shared one: hiding one icon must not silence a line
    // that another is speaking.
    Silence(m_sRandomVoice);
    m_goRandomTalk->SetActive(false);
}
