/*
 * Shows queued notices one after another through two small state machines. GuideManager makes a
 * GuideInfo for the front entry, waits until it reports its end, then destroys it and drops the
 * entry. GuideInfo moves itself along, by the end of its slides and by a timer between them. The
 * manager's object is switched on by a new entry and switches itself off when the queue is empty.
 */
#include "game/quests/guide_manager.h"

#include "engine/base/time.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/label.h"
#include "game/assets/master/master_quest.h"
#include "game/audiofx/sound_manager.h"
#include "game/audiofx/voice_ids.h"
#include "game/core/util/util.h"
#include "game/ui/system_sound.h"
#include "game/ui/ui_tween_reset.h"

COMPONENT(GuideInfo, Component, FIELDS(m_fWaitTime, m_sAnim, m_sTitle, m_goMultiRoot), METHODS(OnAnimEnd))
COMPONENT(GuideManager, Component, FIELDS(m_goPrefab, m_atrRoot))

void GuideInfo::Init(std::string text, bool multi) {
    m_eStep = EStep::eBRINGIN;
    m_sTitle->text = std::move(text);
    if (m_goMultiRoot) m_goMultiRoot->SetActive(multi);
    m_sAnim->SetOnFinish({this, &GuideInfo::OnAnimEnd});
    m_sAnim->ResetTweenForward();
}

// Both slides end here, so the step tells them apart: after the slide in the timer starts from
// zero, after the slide out the notice is over.
void GuideInfo::OnAnimEnd() {
    if (m_eStep == EStep::eBRINGIN) {
        m_eStep = EStep::eDISP;
        m_fTimer = 0;
    } else if (m_eStep == EStep::eDISMISS) {
        m_eStep = EStep::eEND;
        Object()->SetActive(false);
    }
}

void GuideInfo::OnUpdate() {
    if (m_eStep != EStep::eDISP) return;
    // On the real clock, as its slides are: a notice that comes while a battle runs at double speed stands as long.
    m_fTimer += Time::UnscaledDelta();
    if (m_fTimer < m_fWaitTime) return;
    // Set before the reverse slide starts, because OnAnimEnd reads the step to know that this
    // slide is the last.
    m_eStep = EStep::eDISMISS;
    m_sAnim->ResetTweenReverse();
}

// OnUpdate switches the object off once the queue runs dry, so a new entry has to switch it on
// again.
void GuideManager::Queue(Guide guide) {
    Object()->SetActive(true);
    m_vContentList.push_back(std::move(guide));
}

void GuideManager::Init(std::string msg, eSoundID sound) {
    Queue({std::move(msg), sound, 0});
}

void GuideManager::Init(const Ref<MasterQuestInfo>& detail) {
    if (detail) Queue({"『" + std::string(detail->NAME) + "』を受注しました！", eSoundID::menu_010, 0});
}

void GuideManager::InitRecipe(int leader) {
    // The sound of -1 plays no effect; the leader's number goes in as the voice.
    Queue({scGET_RECIPE_WORD, static_cast<eSoundID>(-1), leader});
}

// The entry on screen stays at the front of the queue until its notice has ended, so the queue
// alone covers both waiting and showing.
bool GuideManager::IsMove() const {
    return !m_vContentList.empty() && Object()->IsActive();
}

void GuideManager::OnUpdate() {
    if (m_eStep == EStep::eWAIT) {
        // With no prefab or root nothing could be shown, so the queue is emptied too; otherwise
        // entries would pile up unseen.
        if (m_vContentList.empty() || !m_goPrefab || m_atrRoot.empty()) {
            m_vContentList.clear();
            Object()->SetActive(false);
            return;
        }
        const Guide& guide = m_vContentList.front();
        m_sInfo = Util::InstantiateInChildren<GuideInfo>(m_goPrefab, m_atrRoot[0], false, false, true);
        m_sInfo->Object()->SetActive(true);
        m_sInfo->Init(guide.mes, false);
        // A voice of 1 or more replaces the sound effect: InitRecipe(5) speaks with voice 5, while
        // InitRecipe(0) is silent, as its effect is -1.
        if (guide.voice < 1) {
            if (static_cast<int>(guide.se) >= 0) SystemSound::Play(guide.se);
        } else {
            if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst())
                sound->PlayWhoVoice(guide.voice, ESystemVoiceID::eRECIPE_DISCOVERY);
        }
        m_eStep = EStep::eDISP;
        return;
    }
    // A notice whose handle has become empty counts as ended, so the queue cannot stall on it.
    if (m_sInfo && !m_sInfo->IsEnd()) return;
    if (m_sInfo) Destroy(m_sInfo->Object());
    m_sInfo = nullptr;
    if (!m_vContentList.empty()) m_vContentList.erase(m_vContentList.begin());
    m_eStep = EStep::eWAIT;
}
