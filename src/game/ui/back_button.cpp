#include "game/ui/back_button.h"

#include "engine/device/input.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/tutorial/tutorial_window.h"
#include "game/ui/ui_layer.h"

COMPONENT(BackButtonObject, Component, FIELDS(m_bFollowScreen, m_bRecursion))
COMPONENT(BackButtonObserver, Component)

namespace {

// The key is a tap. While a lesson masks the screen off to wait for one button, it reaches only what the lesson lets
// through, or it would close the window that holds the button the lesson waits for, and the player could tap nothing.
// While a lesson's window is up it reaches only that window, which stands in front of everything: otherwise it closed
// the screen behind the window, and the lesson went on without what it was explaining.
bool TakesTheKey(Handle<BackButtonObject> button) {
    if (TutorialWindow::IsExist() && TutorialWindow::Instance()->IsUp())
        return button->Object()->IsWithin(TutorialWindow::Instance()->Object());
    if (!TutorialManager::IsExist() || !TutorialManager::Instance()->IsCameraMask()) return true;
    return button->Object()->Layer() == UILayer::kMask;
}

}  // namespace

int BackButtonObject::Compare(Handle<BackButtonObject> x, Handle<BackButtonObject> y) {
    if (!x || !y) return static_cast<bool>(x) - static_cast<bool>(y);
    return x->m_iPriority - y->m_iPriority;
}

bool BackButtonObject::IsEnable() const {
    if (!IsEnabled() || !m_sButton || !m_sButton->IsEnabled()) return false;
    return m_bFollowScreen ? Object()->IsActiveInHierarchy() : Object()->IsActive();
}

void BackButtonObject::Click() {
    Log::Info("OnClick {}", Name());
    m_sButton->Click();
}

void BackButtonObject::OnWake() {
    m_sButton = Get<Button>();
    BackButtonObserver::Regist(this);
}

void BackButtonObject::OnEnable() {
    if (!m_bFollowScreen) return;
    BackButtonObserver::UnRegist(this);
    BackButtonObserver::Regist(this);
}

void BackButtonObject::OnDestroy() {
    BackButtonObserver::UnRegist(this);
}

Handle<BackButtonObserver> BackButtonObserver::GetInstance() {
    return s_sInstance ? s_sInstance : SceneObject::Create("")->Add<BackButtonObserver>();
}

void BackButtonObserver::Regist(Handle<BackButtonObject> obj) {
    GetInstance()->Add(obj);
}

void BackButtonObserver::UnRegist(Handle<BackButtonObject> obj) {
    if (s_sInstance) s_sInstance->Remove(obj);
}

void BackButtonObserver::BringToFront(Handle<SceneObject> root) {
    if (!s_sInstance || !root) return;
    for (const Handle<BackButtonObject>& button : s_sInstance->m_vButtonList)
        if (button && button->Object()->IsWithin(root)) button->Regist(++s_sInstance->m_iLastPriority);
    s_sInstance->Sort();
}

void BackButtonObserver::Add(Handle<BackButtonObject> obj) {
    if (m_vButtonList.Contains(obj)) return Log::Warning("既に登録されているボタンだった : {}", obj->Name());
    obj->Regist(++m_iLastPriority);
    m_vButtonList.Add(obj);
    Sort();
}

void BackButtonObserver::UpdateList() {
    const int count = m_vButtonList.Count();
    for (int i = count - 1; i >= 0; --i) {
        if (m_vButtonList[i]) continue;
        Log::Warning("紛失したBackButton削除 {}", i);
        m_vButtonList.RemoveAt(i);
    }
    if (m_vButtonList.Count() != count) Sort();
}

void BackButtonObserver::Execute() {
    for (int i = m_vButtonList.Count() - 1; i >= 0; --i)
        if (const Handle<BackButtonObject> button = m_vButtonList[i];
            button && button->IsEnable() && TakesTheKey(button))
            return button->Click();
}

void BackButtonObserver::Sort() {
    m_vButtonList.Sort([](const auto& x, const auto& y) { return BackButtonObject::Compare(x, y) < 0; });
}

void BackButtonObserver::OnWake() {
    if (s_sInstance) return Destroy(Object());
    s_sInstance = this;
    Object()->SetName("BackButtonObserver");
    Object()->KeepAcrossScenes();
}

void BackButtonObserver::OnUpdate() {
    if (!Input::WasKeyPressed(Key::Back)) return;
    UpdateList();
    Execute();
}
