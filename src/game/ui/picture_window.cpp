#include "game/ui/picture_window.h"

#include "engine/render/texture.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/picture.h"
#include "game/ui/ui_tween_reset.h"

COMPONENT(PictureWindow, Component, FIELDS(m_txPicture, m_sAnim))

void PictureWindow::Init() {
    Object()->SetActive(false);
}

void PictureWindow::Init(std::string_view path) {
    Object()->SetActive(true);
    m_txPicture->texture = Resources::Load<Texture>(path);
    m_sAnim->ResetOnFinish();
    m_sAnim->ResetTweenForward();
}

void PictureWindow::Out() {
    m_sAnim->SetOnFinish({this, &PictureWindow::OnCloseEnd});
    m_sAnim->ResetTweenReverse();
}

void PictureWindow::SetFinish() {
    m_sAnim->SetFinish(true);
}

bool PictureWindow::IsAnimEnd() const {
    return m_sAnim->IsAnimEnd();
}

void PictureWindow::OnCloseEnd() {
    Object()->SetActive(false);
}
