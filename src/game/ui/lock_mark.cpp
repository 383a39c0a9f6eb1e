#include "game/ui/lock_mark.h"

#include "engine/scene/component_type.h"

COMPONENT(LockMark, Component, FIELDS(m_goLockMark, m_goInfo))

void LockMark::Init(bool bMarkEnable, bool bDispText) {
    if (m_goLockMark) m_goLockMark->SetActive(bMarkEnable);
    for (const Handle<SceneObject>& caption : m_goInfo) caption->SetActive(bMarkEnable && bDispText);
}
