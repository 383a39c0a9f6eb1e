/*
 * Presents one quest at a time in one of three sections, clear, start or challenge offer, and
 * reports the end through a callback. The public Inits go through Show, which builds the detail
 * pane and plays the tween forward; a button plays it in reverse, and OnAnimFinished tells the two
 * ends apart by m_bClosing. m_bClicked lets the first button press through and drops later ones
 * until the presentation has ended. Accepting a challenge may first need a running side quest to
 * be given up, which takes a dialog and a server reply before the way out starts.
 */
#include "game/quests/perform/quest_acheive_clear_start.h"

#include "engine/base/time.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/label.h"
#include "game/audiofx/sound_manager.h"
#include "game/core/boot/system_menu_manager.h"
#include "game/core/rules/game_util.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/util.h"
#include "game/messages/explore/quest_talk.h"
#include "game/messages/social/degree_mission_info.h"
#include "game/messages/social/quest_replies.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/quest.h"
#include "game/quests/detail/quest_detail_window.h"
#include "game/quests/quest_acheive_manager.h"
#include "game/ui/system_sound.h"
#include "game/ui/ui_tween_reset.h"

COMPONENT(QuestAcheiveClearStart, Component,
          FIELDS(m_goClear, m_goStart, m_goChallenge, m_sChallengeTitle, m_sAnim, m_goDetailPrefab, m_trDetailRoot,
                 m_trItemDetailRoot),
          METHODS(OnClickedOK, OnClickedStart, OnClickedYesChallengeStart, OnClickedNoChallengeStart))

namespace {

// The stamp lands this long after the clear appears.
constexpr float kStampDelay = 1.5f;

}  // namespace

Handle<QuestAcheiveClearStart> QuestAcheiveClearStart::Create(Handle<SceneObject> root) {
    return Util::InstantiateInChildren<QuestAcheiveClearStart>(
        Resources::LoadTemplate("UI/UI_Quest/Dir_Quest_Clear_Start"), root, false, false, true);
}

void QuestAcheiveClearStart::InitClear(Ref<QuestDetail> quest, Callback<> onFinish) {
    Show(ESection::Clear, std::move(quest), std::move(onFinish));
}

void QuestAcheiveClearStart::InitStart(Ref<QuestDetail> quest, Callback<> onFinish) {
    Show(ESection::Start, std::move(quest), std::move(onFinish));
}

void QuestAcheiveClearStart::InitChallengeStart(Ref<QuestDetail> quest, Callback<> onFinish) {
    Show(ESection::Challenge, std::move(quest), std::move(onFinish));
}

// The callback is stored before the quest is checked, so a null quest ends at once and still calls
// back; a caller that waits on a flag must raise it before calling.
void QuestAcheiveClearStart::Show(ESection section, Ref<QuestDetail> quest, Callback<> onFinish) {
    m_sOnFinishEvent = std::move(onFinish);
    if (!quest) return OnEndDismiss();
    m_questDF = quest->DF;
    m_bClicked = false;
    m_bClosing = false;

    m_sDetail = Util::InstantiateInChildren<QuestDetailWindow>(m_goDetailPrefab, m_trDetailRoot, false, false, true);
    // The pane's buttons stay off during the way in; InEndDismiss turns them on.
    m_sDetail->SetBuutonEnable(false);
    m_sDetail->SetTargetDetailRoot(m_trItemDetailRoot);
    m_sDetail->Init(quest->DF, quest, nullptr, true, false);

    Object()->SetActive(true);
    m_goClear->SetActive(section == ESection::Clear);
    m_goStart->SetActive(section == ESection::Start);
    m_goChallenge->SetActive(section == ESection::Challenge);
    if (section == ESection::Challenge) m_sChallengeTitle->text = std::string(quest->NAME) + "　出現";

    m_sAnim->SetOnFinish({this, &QuestAcheiveClearStart::OnAnimFinished});
    m_sAnim->ResetTweenForward();
    if (section == ESection::Clear) StartRoutine(StampSound());
    SystemSound::Play(eSoundID::menu_051);
}

// Counts frame time up to kStampDelay and plays the sound once; a button pressed earlier ends the
// loop and leaves the stamp silent.
Routine QuestAcheiveClearStart::StampSound() {
    float elapsed = 0;
    while (!m_bClicked) {
        elapsed += Time::Delta();
        if (elapsed >= kStampDelay) {
            if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst())
                sound->PlaySound("battle_035", 0, nullptr, 1, true);
            co_return;
        }
        co_await NextFrame{};
    }
}

void QuestAcheiveClearStart::OnAnimFinished() {
    if (m_bClosing)
        OnEndDismiss();
    else
        InEndDismiss();
}

void QuestAcheiveClearStart::InEndDismiss() {
    if (m_sDetail) m_sDetail->SetBuutonEnable(true);
    Log::Info("有効");
}

void QuestAcheiveClearStart::OnEndDismiss() {
    m_bClosing = false;
    if (m_sOnFinishEvent) m_sOnFinishEvent();
    if (m_sDetail) Destroy(m_sDetail->Object());
    m_sDetail = nullptr;
    m_bClicked = false;
}

void QuestAcheiveClearStart::Close(bool decline) {
    if (!m_bClicked) {
        SystemSound::Play(decline ? eSoundID::system_003 : eSoundID::system_002);
        // Set before the tween runs back, or OnAnimFinished would take its end for the end of the
        // way in.
        m_bClosing = true;
        m_sAnim->ResetTweenReverse();
    }
    m_bClicked = true;
}

void QuestAcheiveClearStart::OnClickedOK() {
    Close(false);
}

void QuestAcheiveClearStart::OnClickedStart() {
    Close(false);
}

void QuestAcheiveClearStart::OnClickedNoChallengeStart() {
    Close(true);
}

// The reply is ignored: callers start the way out without waiting for it.
void QuestAcheiveClearStart::OrderChallenge(bool autoDispPop) {
    const auto onStart = [](Ref<QuestStartResponse>) {};
    NetworkManager::QuestReceive(m_questDF, {this, onStart}, autoDispPop, true);
}

void QuestAcheiveClearStart::OnClickedYesChallengeStart() {
    if (m_bClicked) return;
    // Taken here and not by Close, which does nothing once this is set; hence the close lambda
    // below.
    m_bClicked = true;
    // An ordered quest of category Side has to be given up before the challenge is ordered.
    const Ref<QuestDetail> side =
        GameStateManager::Instance()->sQuestStatusList.Find([](const Ref<QuestDetail>& quest) {
            return quest && quest->STT == static_cast<int>(EQuestSTT::Ordering) &&
                   quest->CATEG == static_cast<int>(EQuestCategory::Side);
        });
    const auto close = [this] {
        m_bClosing = true;
        m_sAnim->ResetTweenReverse();
    };
    if (!side) {
        SystemSound::Play(eSoundID::system_002);
        OrderChallenge(false);
        return close();
    }
    SystemSound::Play(eSoundID::system_000);
    // Copied because the dialog's answer and the server's reply use it after this method has
    // returned.
    const int sideDF = side->DF;
    // Any button but eDECIDE keeps the side quest and closes without ordering the challenge.
    const auto onAnswer = [this, sideDF, close](EButtonKind button) {
        if (button != EButtonKind::eDECIDE) {
            SystemSound::Play(eSoundID::system_003);
            return close();
        }
        SystemSound::Play(eSoundID::system_002);
        if (System_MenuManager::IsField()) QuestAcheiveManager::AutoUpdateQuest(false);
        const auto onGiveup = [this, close](Ref<QuestGiveupResponse> res) {
            // A refused give-up closes the offer as a decline would, so the presentation goes on.
            if (res->ERR == 0) OrderChallenge(true);
            close();
        };
        // The challenge is ordered from the reply, not here, so the side quest is given up before
        // the new one is requested.
        NetworkManager::QuestGiveup(sideDF, {this, onGiveup}, false, true);
    };
    GameUtil::CreateQuestOrderLimitConfirm(sideDF, {this, onAnswer});
}
