/*
 * Lets the host pick three keywords and shows them joined as a title. Init opens the window,
 * OnSelectKeywordBox reads which tab is on and builds its word list, and OnSelectWord stores the
 * row's index as the choice for that tab. OnDecide hands the joined words to the title, which
 * steps through its motion and a wait in OnLateUpdate before it fires its callbacks. Both the
 * close button and the end of its motion lead to OnClose, which reports to the opener.
 */
#include "game/alchemy/alter_keyword_select.h"

#include "engine/base/time.h"
#include "engine/scene/component_type.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/toggle.h"
#include "game/alchemy/alter_keyword_define.h"
#include "game/audiofx/sound_manager.h"
#include "game/ui/ui_tween_reset.h"

COMPONENT(AlterKeywordItem, Component, FIELDS(m_sName, m_sToggle))
COMPONENT(AlterKeywordDecideTitle, Component, FIELDS(m_sAnim, m_sTitle, m_sCallback, m_goParticle))
COMPONENT(AlterKeywordSelect, UIListView,
          FIELDS(m_asSelectButtons, m_sDecide, m_sSelectionAnim, m_sInoutAnim, m_sDecideTitle),
          METHODS(OnSelectKeywordBox, OnSelectWord, OnDecide, OnCloseButton, OnClose))

namespace {

void Play(eSoundID sound) {
    if (const Handle<Sound_Manager> manager = Sound_Manager::GetInst()) manager->PlaySound(sound);
}

}  // namespace

void AlterKeywordItem::Init(std::string_view name, bool select) {
    if (m_sName) m_sName->text = std::string(name);
    // Set without notice, so that filling a list does not pass for a pick by the player.
    if (m_sToggle) m_sToggle->SetValue(select, Notify::No);
}

std::string AlterKeywordItem::Name() const {
    return m_sName ? m_sName->text : std::string();
}

void AlterKeywordDecideTitle::Init(std::string_view name) {
    Object()->SetActive(true);
    if (m_sTitle) m_sTitle->text = std::string(name);
    if (m_sAnim) m_sAnim->ResetTweenForward();
    if (m_goParticle) m_goParticle->SetActive(true);
    m_eStep = EStep::ePLAY;
}

void AlterKeywordDecideTitle::Reset() {
    m_eStep = EStep::eNONE;
    if (m_sTitle) m_sTitle->text.clear();
    if (m_goParticle) m_goParticle->SetActive(false);
    Object()->SetActive(false);
}

// Runs ePLAY, eWAIT and eEND in turn, one step a frame at most. The wait counts down from 0.5:
// with frames of 0.2 seconds it reads 0.3, 0.1, then below zero, and the callbacks fire on the
// third. Without a tween the wait starts at once.
void AlterKeywordDecideTitle::OnLateUpdate() {
    switch (m_eStep) {
        case EStep::ePLAY:
            if (m_sAnim && !m_sAnim->IsAnimEnd()) return;
            m_fWait = cfWAIT_TIME;
            m_eStep = EStep::eWAIT;
            return;
        case EStep::eWAIT:
            m_fWait -= Time::Delta();
            if (m_fWait > 0) return;
            // The step moves on before the callbacks run, so a callback that calls Reset or Init
            // keeps the step it sets, and the next frame does not fire again.
            m_eStep = EStep::eEND;
            m_sCallback.Fire();
            return;
        default: return;
    }
}

std::string AlterKeywordSelect::Keyword() const {
    return AlterKeywordDefine::Title(m_aiSelectKeywordList[0], m_aiSelectKeywordList[1], m_aiSelectKeywordList[2]);
}

// Positions start at -1, so this stays false until all three have a word: {2, 0, -1} is not
// enough.
bool AlterKeywordSelect::IsDecideEnabled() const {
    return AlterKeywordDefine::IsValid(m_aiSelectKeywordList[0], m_aiSelectKeywordList[1], m_aiSelectKeywordList[2]);
}

void AlterKeywordSelect::Init(Callback<> callback) {
    m_vCloseCallback = std::move(callback);
    // Cleared for this opening, since OnDecide refuses to run while it is set.
    m_bDecided = false;
    Object()->SetActive(true);
    for (const ButtonInfo& button : m_asSelectButtons)
        if (button.sToggle) button.sToggle->SetValue(false, Notify::No);
    // Goes with the toggles switched off above. With the old index kept, the first press on that
    // same tab would count as no change and its list would not be built.
    m_iSelectBoxIndex = -1;
    if (m_sDecide) m_sDecide->Object()->SetActive(true);
    if (m_sDecideTitle) m_sDecideTitle->Reset();
    if (m_sSelectionAnim) m_sSelectionAnim->ResetTween(false, true);
    Clear();
    if (m_sInoutAnim) m_sInoutAnim->ResetTweenForward();
    for (int i = 0; i < ciKEYWORD_NUM; ++i) ShowWord(i);
    UpdateDecideButton();
    Play(eSoundID::system_005);
}

// An index of -1 gives an empty word, so an unchosen position shows a blank label.
void AlterKeywordSelect::ShowWord(int position) {
    if (m_asSelectButtons.HasIndex(position) && m_asSelectButtons[position].sWord)
        m_asSelectButtons[position].sWord->text =
            std::string(AlterKeywordDefine::Keyword(position, m_aiSelectKeywordList[static_cast<size_t>(position)]));
}

void AlterKeywordSelect::UpdateDecideButton() {
    if (m_sDecide) m_sDecide->interactable = IsDecideEnabled();
}

// Works from the state of the toggles, not from which one was pressed. If two are on at once, the
// higher index wins; if none is on, the word list slides away.
void AlterKeywordSelect::OnSelectKeywordBox() {
    int on = -1;
    for (int i = 0; i < m_asSelectButtons.Count(); ++i)
        if (m_asSelectButtons[i].sToggle && m_asSelectButtons[i].sToggle->Value()) on = i;
    if (on < 0) {
        m_iSelectBoxIndex = -1;
        if (m_sSelectionAnim) m_sSelectionAnim->TweenReverse();
        return;
    }
    if (on == m_iSelectBoxIndex) return;
    m_iSelectBoxIndex = on;
    if (m_sSelectionAnim) m_sSelectionAnim->TweenForward();
    Play(eSoundID::system_001);
    MakeWordList();
}

void AlterKeywordSelect::MakeWordList() {
    Clear();
    if (m_iSelectBoxIndex < 0) return;
    // Rows are made in the order of the word list, because OnSelectWord takes a row's index as the
    // word's index.
    for (int i = 0; i < AlterKeywordDefine::KeywordCount(m_iSelectBoxIndex); ++i)
        GetObject()->Init(AlterKeywordDefine::Keyword(m_iSelectBoxIndex, i),
                          i == m_aiSelectKeywordList[static_cast<size_t>(m_iSelectBoxIndex)]);
    Reposition();
}

void AlterKeywordSelect::OnSelectWord(Handle<AlterKeywordItem> row) {
    const int index = GetIndex(row);
    if (m_iSelectBoxIndex < 0 || index < 0 || index >= AlterKeywordDefine::KeywordCount(m_iSelectBoxIndex)) return;
    m_aiSelectKeywordList[static_cast<size_t>(m_iSelectBoxIndex)] = index;
    ShowWord(m_iSelectBoxIndex);
    Play(eSoundID::system_000);
    UpdateDecideButton();
}

void AlterKeywordSelect::OnDecide() {
    if (!IsDecideEnabled() || m_bDecided) return;
    m_bDecided = true;
    Play(eSoundID::system_002);
    if (m_sSelectionAnim) m_sSelectionAnim->TweenReverse();
    if (m_sDecide) m_sDecide->Object()->SetActive(false);
    if (m_sDecideTitle) m_sDecideTitle->Init(Keyword());
}

void AlterKeywordSelect::OnCloseButton() {
    // The finish handler is set before the motion starts, so that its end reaches OnClose. Without
    // a tween the window closes at once.
    Play(eSoundID::system_003);
    if (!m_sInoutAnim) return OnClose();
    m_sInoutAnim->SetOnFinish({this, &AlterKeywordSelect::OnClose});
    m_sInoutAnim->ResetTweenReverse();
}

void AlterKeywordSelect::OnClose() {
    // Removed so that the opening motion, which Init plays on the same tween, does not end in
    // OnClose.
    if (m_sInoutAnim) m_sInoutAnim->SetOnFinish({});
    Object()->SetActive(false);
    // Runs once the window is hidden. m_bDecided is still as OnDecide left it, so the opener can
    // tell a decision from a plain close.
    m_vCloseCallback();
}
