/*
 * Buttons sit in a static list from awake to destruction, so that one static call can make them
 * all take up or drop the current step. Init handles both halves of that: the arrow, which is made
 * or destroyed at once, and the mask layer, which OnUpdate enters and ChangeLayer leaves. Whether
 * a step asks for a button is put to the manager by name, under the target's name and under the
 * dummy name. A click is reported under the same names, and an accepted one takes the button off
 * the mask.
 */
#include "game/tutorial/tutorial_button.h"

#include "engine/base/time.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/panel.h"
#include "game/core/util/util.h"
#include "game/tutorial/tutorial_arrow.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/ui_layer.h"

COMPONENT(TutorialButton, NGUI_ClickButton, FIELDS(m_eDestroyCondition, m_vArrowFrom))

void TutorialButton::UpdateMakeArrow() {
    // The loop runs over a copy, so a button that joins or leaves the list while Init runs cannot
    // disturb it; handles that have gone empty are skipped.
    for (const Handle<TutorialButton>& button : List(s_scrButtonList))
        if (button) button->Init(true);
}

void TutorialButton::UpdateDestroyArrow() {
    for (const Handle<TutorialButton>& button : List(s_scrButtonList))
        if (button) button->Init(false);
}

void TutorialButton::AwakeSub() {
    const eTutorial obsoleteAfter = Tutorial::Define::GetConditionTutorial(m_eDestroyCondition);
    if (obsoleteAfter != eTutorial::EnumMax && TutorialManager::Instance()->GetFlag(obsoleteAfter)) Destroy(this);
    s_scrButtonList.Add(this);
    m_iOrgLayer = Object()->Layer();
}

void TutorialButton::OnEnable_Sub() {
    Init(true);
}

void TutorialButton::OnDestroy() {
    s_scrButtonList.Remove(this);
}

void TutorialButton::SetDummyName(std::string name) {
    m_strDummyName = std::move(name);
    Init(true);
}

void TutorialButton::Init(bool bTutorial) {
    bTutorial ? MakeArrow() : DestroyArrow();
    ChangeLayer(bTutorial);
}

std::string TutorialButton::ButtonName() const {
    return m_strDummyName.empty() && m_target ? m_target->Name() : m_strDummyName;
}

bool TutorialButton::IsTarget(bool bArrow) const {
    const auto asked = [bArrow](const std::string& name) {
        const Handle<TutorialManager> manager = TutorialManager::Instance();
        return bArrow ? manager->IsMakeButtonArrow(name) : manager->IsRequestButtonNow(name);
    };
    // Either name is enough, so a step can ask for a renamed button by both.
    return (m_target && asked(m_target->Name())) || (!m_strDummyName.empty() && asked(m_strDummyName));
}

void TutorialButton::MakeArrow() {
    // Dropping the old arrow first lets Init(true) be called repeatedly and still leave at most
    // one.
    DestroyArrow();
    if (!m_target || !IsTarget(true)) return;
    m_goArrow =
        Util::InstantiateInChildren(Resources::LoadTemplate(TutorialArrow::kTemplate), Object(), false, false, true);
    const Handle<TutorialArrow> arrow = m_goArrow->Add<TutorialArrow>();
    arrow->SetLayer(true);
    arrow->SetSide(m_vArrowFrom);
}

void TutorialButton::DestroyArrow() {
    Destroy(std::exchange(m_goArrow, nullptr));
}

void TutorialButton::SetArrowPanelDepth(int iDepth) {
    if (m_goArrow) m_goArrow->Get<Panel>()->depth = iDepth;
}

void TutorialButton::ChangeLayer(bool bMask) {
    m_bMaskLayer = bMask && IsTarget(false);
    if (m_bMaskLayer) {
        // The timer starts full, so the next OnUpdate moves the button to the mask at once instead
        // of a second later.
        m_fWaitChangeLayer = sr_fWaitChangeLayer;
    } else {
        const Handle<SceneObject> parent = Object()->Parent();
        Object()->SetLayerRecursively(parent ? parent->Layer() : m_iOrgLayer);
    }
}

// Counted in real time: a battle slows its own time almost to a stop while a lesson waits for the button.
void TutorialButton::OnUpdate() {
    m_fWaitChangeLayer = m_bMaskLayer ? m_fWaitChangeLayer + Time::UnscaledDelta() : 0;
    if (m_fWaitChangeLayer < sr_fWaitChangeLayer) return;
    m_fWaitChangeLayer = 0;
    if (Object()->Layer() == UILayer::kMask) return;
    // Taken afresh at each move to the mask, so it holds the layer the button had just before.
    m_iOrgLayer = Object()->Layer();
    Object()->SetLayerRecursively(UILayer::kMask);
}

void TutorialButton::DecideButton() {
    if (m_bIgnoreDecide) return;
    NGUI_ClickButton::DecideButton();
    // A step may also ask for a renamed button by its object's name, and must then be able to end.
    const Handle<TutorialManager> manager = TutorialManager::Instance();
    // The object's name is tried only if the first name was not accepted.
    if (manager->ClickedButton(ButtonName()) || (m_target && manager->ClickedButton(m_target->Name())))
        ChangeLayer(false);
}
