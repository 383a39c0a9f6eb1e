#include "game/ui/ui_tips_window.h"

#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/label.h"
#include "game/hud/game_ui_common.h"
#include "game/ui/system_sound.h"
#include "game/ui/ui_tween_reset.h"

COMPONENT(UITipsWindow, Component, FIELDS(m_sTitleLabel, m_sLabel, m_uCloseButton, m_sAnim), METHODS(OnClickedOK))

namespace {

void Show(const Handle<Label>& label, std::string text) {
    label->Object()->SetActive(true);
    label->text = std::move(text);
}

}  // namespace

Handle<UITipsWindow> UITipsWindow::CreateOKTipsWindow(std::string title, std::string content, Callback<> callback) {
    const auto window = Resources::Instantiate<UITipsWindow>("Game/UI/BattleArea/UI_Tips_Wid");
    window->Init(std::move(title), std::move(content), "OK", std::move(callback));
    return window;
}

void UITipsWindow::Init(std::string title, std::string content, std::string button, Callback<> callback) {
    Object()->SetParent(Game_UI_Common::Instance()->Object());
    Show(m_sTitleLabel, std::move(title));
    Show(m_sLabel, std::move(content));
    m_sCallback = std::move(callback);
    m_uCloseButton->SetActive(true);
    m_uCloseButton->GetInChildren<Label>()->text = std::move(button);
    m_sAnim->ResetTweenForward();
}

void UITipsWindow::OnClickedOK() {
    if (std::exchange(m_bClicked, true)) return;
    SystemSound::Play(SystemSound::kDecide);
    m_sAnim->SetOnFinish({this, &UITipsWindow::OnEnd});
    m_sAnim->ResetTweenReverse();
}

void UITipsWindow::OnEnd() {
    m_sCallback();
    Destroy(Object());
}
