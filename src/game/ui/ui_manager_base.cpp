#include "game/ui/ui_manager_base.h"

#include "engine/scene/component_type.h"
#include "game/ui/system_sound.h"

COMPONENT(UIManagerBase, Component, FIELDS(m_eKind), METHODS(OnClose, OnExit))

void UIManagerBase::Bringin() {
    SystemSound::Play(SystemSound::kPress);
}

void UIManagerBase::OnClose() {
    SystemSound::Play(SystemSound::kPress);
    Dismiss();
}
