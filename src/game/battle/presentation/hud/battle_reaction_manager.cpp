/*
 * Shows characters' lines in a fixed set of windows, reused in turn. OnWake prepares one window
 * per slot; Bringin takes the first free one for a character, and AddContent and Dismiss then find
 * it by the character's ID. Inside a window the labels form a ring: each new line restarts the
 * oldest label and moves the other visible ones one step on. A label's step number is also the
 * group number of the tween that plays it.
 */
#include "game/battle/presentation/hud/battle_reaction_manager.h"

#include "engine/render/texture.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "game/ui/ui_tween_reset.h"

COMPONENT(BattleReactionLabel, Component, FIELDS(m_sContent))
COMPONENT(BattleReactionWindow, Component, FIELDS(m_sCharaName, m_tFace, m_goLabelPrefab, m_trLabelRoot, m_sAnim))
COMPONENT(BattleReactionManager, Component, FIELDS(m_goWindowPrefab, m_atrRoot))

// --- A line

void BattleReactionLabel::Init(const std::string& content) {
    if (m_sContent) m_sContent->text = content;
    // The window calls Move right after this, so the first step played is the entrance.
    m_eNext = EStep::eBRINGIN;
    Object()->SetActive(true);
    for (const Handle<UITweenReset>& tween : Object()->GetAll<UITweenReset>()) {
        tween->FindTweener();
        tween->SetStart(false);
    }
    Object()->SetName(content);
}

// Picks the tween whose group equals the step, 1 to 3. If none matches, the earlier tween stays
// chosen, and Move plays it again.
void BattleReactionLabel::InitAnim(EStep step) {
    for (const Handle<UITweenReset>& tween : Object()->GetAll<UITweenReset>())
        if (tween->m_tweenGroup == static_cast<int>(step)) {
            // The previous step's tween is reset before another takes over the label.
            if (m_sAnim && m_sAnim != tween) m_sAnim->Reset();
            m_sAnim = tween;
            return;
        }
}

// Plays the step, then counts on. From a fresh Init the calls play steps 1, 2 and 3 and return
// false, false, true, as 4 is the first value beyond eDISMISS.
bool BattleReactionLabel::Move() {
    InitAnim(m_eNext);
    if (m_sAnim) m_sAnim->ResetTweenForward();
    m_eNext = static_cast<EStep>(static_cast<int>(m_eNext) + 1);
    return static_cast<int>(m_eNext) > static_cast<int>(EStep::eDISMISS);
}

// --- A window

void BattleReactionWindow::Init() {
    m_asLabel.Clear();
    for (const Handle<BattleReactionLabel>& label :
         Object()->GetAllInChildren<BattleReactionLabel>(Inactive::Include)) {
        // Caps the ring at three; further labels in the layout are left untouched.
        if (m_asLabel.Count() >= ciLABEL_NUM) break;
        label->Object()->SetActive(false);
        m_asLabel.Add(label);
    }
    while (m_asLabel.Count() < ciLABEL_NUM && m_goLabelPrefab && m_trLabelRoot) {
        const Handle<SceneObject> copy = Instantiate(m_goLabelPrefab, m_trLabelRoot);
        copy->SetActive(false);
        m_asLabel.Add(copy->GetOrAdd<BattleReactionLabel>());
    }
    m_bDismiss = false;
}

// Gives the window to another character. The old lines are hidden, so the ring may go on from
// wherever its index stands.
void BattleReactionWindow::Init(int charaID, const std::string& name, Ref<Texture> face) {
    m_iCharaID = charaID;
    for (const Handle<BattleReactionLabel>& label : m_asLabel) label->Object()->SetActive(false);
    if (face && m_tFace) m_tFace->texture = face;
    if (m_sCharaName) m_sCharaName->text = name;
    m_bDismiss = false;
}

void BattleReactionWindow::Bringin() {
    if (m_sAnim)
        m_sAnim->ResetTweenForward();
    else
        Object()->SetActive(true);
}

void BattleReactionWindow::Dismiss() {
    if (m_sAnim) m_sAnim->ResetTweenReverse();
    m_bDismiss = true;
}

// A dismissed window counts as free at once, even while its closing animation still runs, so a new
// character can take it over.
bool BattleReactionWindow::IsEnable() const {
    return Object()->IsActive() && !m_bDismiss;
}

void BattleReactionWindow::AddContent(const std::string& content) {
    if (m_asLabel.empty()) return;
    // With lines A to D: when C arrives, A plays its dismissal, B moves down and C slides in. D
    // then reuses A's label, which has finished its steps, while B is dismissed and C moves down.
    m_asLabel[m_iUseLabelIndex]->Init(content);
    for (const Handle<BattleReactionLabel>& label : m_asLabel)
        if (label->Object()->IsActive()) label->Move();
    m_iUseLabelIndex = (m_iUseLabelIndex + 1) % ciLABEL_NUM;
}

// --- The windows

void BattleReactionManager::OnWake() {
    m_asWindow.Clear();
    for (const Handle<SceneObject>& slot : m_atrRoot) {
        // An empty slot, or one with neither a window nor a prefab to make it from, is passed
        // over; the order of the slots decides which window is used first.
        if (!slot) continue;
        Handle<BattleReactionWindow> window = slot->GetInChildren<BattleReactionWindow>(Inactive::Include);
        if (!window && m_goWindowPrefab) window = Instantiate(m_goWindowPrefab, slot)->Get<BattleReactionWindow>();
        if (!window) continue;
        window->Init();
        window->Object()->SetActive(false);
        m_asWindow.Add(window);
    }
}

void BattleReactionManager::Init() {
    for (const Handle<BattleReactionWindow>& window : m_asWindow) window->Object()->SetActive(false);
}

// If no window is free, the reaction is dropped without notice.
void BattleReactionManager::Bringin(int charaID, const std::string& name, const std::string& content,
                                    Ref<Texture> tex) {
    for (const Handle<BattleReactionWindow>& window : m_asWindow) {
        if (window->IsEnable()) continue;
        // Moving the texture inside the loop is fine because the method returns in this same pass.
        window->Init(charaID, name, std::move(tex));
        window->Bringin();
        window->AddContent(content);
        return;
    }
}

void BattleReactionManager::AddContent(int charaID, const std::string& content) {
    if (const Handle<BattleReactionWindow> window = GetWindow(charaID)) window->AddContent(content);
}

void BattleReactionManager::Dismiss(int charaID) {
    if (const Handle<BattleReactionWindow> window = GetWindow(charaID)) window->Dismiss();
}

// Only enabled windows count, since a dismissed one still carries its last character's ID. Null
// means the character has no window, and the callers then do nothing.
Handle<BattleReactionWindow> BattleReactionManager::GetWindow(int charaID) const {
    for (const Handle<BattleReactionWindow>& window : m_asWindow)
        if (window->IsEnable() && window->CharaID() == charaID) return window;
    return nullptr;
}
