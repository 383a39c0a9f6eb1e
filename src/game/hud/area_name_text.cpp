/*
 * Shows a place name on a large or small banner and runs its clips in and out. AreaNameText picks
 * the banners and hands them the text; each AreaNameUI then drives itself from OnUpdate, from
 * playing in, through the wait, to playing backwards and hiding. OnWake has to run Init first,
 * since SetText does nothing until the title labels have been collected. While clips play, their
 * times are recorded so that OnEnable can take them up again.
 */
#include "game/hud/area_name_text.h"

#include "engine/animation/clip_player.h"
#include "engine/base/unicode.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "game/assets/master/master_world.h"
#include "game/core/system/system_time_manager.h"

COMPONENT(AreaNameUI, Component, FIELDS(m_goRoot, m_scrAnime, m_scrGrid, m_scrSubLabel, m_bReverseOK))
COMPONENT(AreaNameText, Component, FIELDS(m_scrUIArray))

// --- One banner

void AreaNameUI::Init() {
    m_fResumeTime.clear();
    // Inactive labels are included because SetText switches off the ones a short title doesn't
    // need.
    m_scrTitleLabelArray = m_scrGrid ? m_scrGrid->GetAllInChildren<Label>(Inactive::Include) : List<Handle<Label>>{};
}

void AreaNameUI::SetText(const std::string& strTitle, const std::string& strSub) {
    if (m_scrTitleLabelArray.empty() || !m_scrSubLabel) return;
    SetActive(true);
    if (m_scrTitleLabelArray.Count() > 1) {
        // The title is decoded so that one character of several bytes fills one label. With five
        // labels and three letters, labels 0 to 2 get a letter each, and 3 and 4 are emptied and
        // hidden.
        const std::u32string letters = Unicode::Decode(strTitle);
        for (size_t i = 0; i < m_scrTitleLabelArray.size(); ++i) {
            const Handle<Label>& label = m_scrTitleLabelArray[i];
            const bool shown = i < letters.size();
            label->text = shown ? Unicode::Encode(letters.substr(i, 1)) : std::string();
            label->Object()->SetActive(shown);
        }
    } else {
        m_scrTitleLabelArray[0]->text = strTitle;
    }
    m_scrSubLabel->text = strSub;
    m_bReverse = false;
    if (!m_scrAnime) return;
    m_scrAnime->Stop();
    m_scrAnime->Play();
}

void AreaNameUI::Play() {
    SetActive(true);
    if (m_scrAnime) m_scrAnime->Play();
}

void AreaNameUI::SetSpeed(float fSpeed) {
    if (!m_scrAnime) return;
    for (const Ref<ClipState>& state : m_scrAnime->States()) state->speed = fSpeed;
}

void AreaNameUI::SetDeactivate() {
    if (m_scrAnime) m_scrAnime->Stop();
    SetActive(false);
}

void AreaNameUI::SetActive(bool b) {
    if (m_goRoot) m_goRoot->SetActive(b);
}

bool AreaNameUI::IsActive() const {
    return m_goRoot && m_goRoot->IsActiveInHierarchy();
}

void AreaNameUI::OnUpdate() {
    m_bPlaying = m_scrAnime && m_scrAnime->IsPlaying();
    if (!m_scrAnime) return;
    const List<Ref<ClipState>>& states = m_scrAnime->States();
    if (m_bPlaying) {
        for (size_t i = 0; i < states.size(); ++i) {
            if (i < m_fResumeTime.size())
                m_fResumeTime[i] = states[i]->time;
            else
                m_fResumeTime.Add(states[i]->time);
        }
        if (m_fResumeTime.size() > states.size()) m_fResumeTime.resize(states.size());
        return;
    }
    if (!m_bDeactivate || !IsActive()) return;
    // Reached when playing back has ended, or right after playing in when m_bReverseOK is false.
    // Speed and times are put back so that the next Play runs forwards from the start.
    if (m_bReverse || !m_bReverseOK) {
        m_bReverse = false;
        SetSpeed(1);
        m_scrAnime->Stop();
        for (const Ref<ClipState>& state : states) state->time = 0;
        SetActive(false);
        return;
    }
    // Time adds up only while the clips are idle. It must pass 2.0 seconds; then the clips run
    // from their full length at speed -1, and m_bReverse makes the next idle update hide the
    // banner.
    m_fReverseWait += System_TimeManager::GetDeltaTime();
    if (m_fReverseWait <= sr_fReverseWaitTime) return;
    m_fReverseWait = 0;
    m_bReverse = true;
    SetSpeed(-1);
    m_scrAnime->Stop();
    for (const Ref<ClipState>& state : states) state->time = state->Length();
    m_scrAnime->Play();
}

void AreaNameUI::Resume() {
    if (!m_scrAnime) return;
    m_scrAnime->Stop();
    const List<Ref<ClipState>>& states = m_scrAnime->States();
    for (size_t i = 0; i < states.size() && i < m_fResumeTime.size(); ++i) states[i]->time = m_fResumeTime[i];
    // With fewer recorded times than clips nothing is started: after Init there are none, so
    // enabling a banner that has not played yet leaves it still.
    if (m_fResumeTime.size() < states.size()) return;
    m_scrAnime->Play();
}

// --- Both banners

void AreaNameText::OnWake() {
    for (const Handle<AreaNameUI>& banner : m_scrUIArray)
        if (banner) banner->Init();
    SetDeactivate(eUIKind::EnumMax);
}

void AreaNameText::OnEnable() {
    for (const Handle<AreaNameUI>& banner : m_scrUIArray)
        if (banner) banner->Resume();
}

List<Handle<AreaNameUI>> AreaNameText::Chosen(eUIKind eUI) const {
    List<Handle<AreaNameUI>> chosen;
    const int kind = static_cast<int>(eUI);
    for (int i = 0; i < static_cast<int>(m_scrUIArray.size()); ++i)
        if ((eUI == eUIKind::EnumMax || i == kind) && m_scrUIArray[i]) chosen.Add(m_scrUIArray[i]);
    return chosen;
}

void AreaNameText::Play(const std::string& strTitle, const std::string& strSub, eUIKind eUI) {
    // EnumMax is refused here because the text goes to a single banner.
    if (eUI != eUIKind::Large && eUI != eUIKind::Small) return;
    const List<Handle<AreaNameUI>> chosen = Chosen(eUI);
    if (chosen.empty()) return;
    Object()->SetActive(true);
    chosen[0]->SetText(strTitle, strSub);
}

void AreaNameText::Play(const Ref<FieldName>& name) {
    if (name) Play(std::string(name->strAreaName), std::string(name->strAreaNameSub), name->GetUIKind());
}

void AreaNameText::Play(eUIKind eUI) {
    for (const Handle<AreaNameUI>& banner : Chosen(eUI)) banner->Play();
}

void AreaNameText::SetSpeed(float fSpeed, eUIKind eUI) {
    for (const Handle<AreaNameUI>& banner : Chosen(eUI)) banner->SetSpeed(fSpeed);
}

void AreaNameText::SetDeactivate(eUIKind eUI) {
    for (const Handle<AreaNameUI>& banner : Chosen(eUI)) banner->SetDeactivate();
}

bool AreaNameText::IsPlaying(eUIKind eUI) const {
    // The value 2 is EnumMax and asks both banners. The answer dates from each banner's last
    // OnUpdate, so it can lag behind Play, and it is false during the wait between playing in and
    // out.
    if (static_cast<int>(eUI) < 0 || static_cast<int>(eUI) > 2) return false;
    return Chosen(eUI).Exists([](const Handle<AreaNameUI>& banner) { return banner->IsPlaying(); });
}

void AreaNameText::SetEndDeactive(eUIKind eUI, bool bDeactivate) {
    for (const Handle<AreaNameUI>& banner : Chosen(eUI)) banner->SetEndDeactive(bDeactivate);
}
