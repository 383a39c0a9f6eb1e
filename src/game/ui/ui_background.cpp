#include "game/ui/ui_background.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/widget.h"

COMPONENT(UIBackground, Component, FIELDS(m_iDepth))
COMPONENT(UIBackgroundManager, Component)

void UIBackground::SetEnable(bool sw) {
    if (m_sWidget)
        m_sWidget->SetEnabled(sw);
    else if (m_sPanel)
        m_sPanel->SetEnabled(sw);
}

void UIBackground::OnWake() {
    m_sWidget = GetInParents<Widget>();
    m_sPanel = GetInParents<Panel>();
    if (m_iDepth < 0 && m_sPanel) m_iDepth = m_sPanel->DrawDepth();
}

void UIBackground::OnEnable() {
    UIBackgroundManager::Instance()->Add(this);
}

void UIBackground::OnDisable() {
    if (!m_bQuitting && UIBackgroundManager::IsExist()) UIBackgroundManager::Instance()->Remove(this);
}

void UIBackgroundManager::Add(Handle<UIBackground> background) {
    if (!m_vBackground.Contains(background)) m_vBackground.Add(background);
    Calc();
}

void UIBackgroundManager::Remove(Handle<UIBackground> background) {
    m_vBackground.Remove(background);
    Calc();
}

void UIBackgroundManager::Calc() {
    m_vBackground.RemoveAll([](const Handle<UIBackground>& background) { return !background; });
    Handle<UIBackground> front;
    for (const Handle<UIBackground>& background : m_vBackground)
        if (!front || background->Depth() > front->Depth()) front = background;
    for (const Handle<UIBackground>& background : m_vBackground) background->SetEnable(background == front);
}
