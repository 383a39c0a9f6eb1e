/*
 * Collects objects, refusing null and repeats, and switches them together, passing over handles
 * that no longer hold an object.
 */
#include "game/audiofx/link_active.h"

#include "engine/scene/component_type.h"

COMPONENT(LinkActive, Component, FIELDS(m_goLinkObjList))

void LinkActive::AddLinkObj(Handle<SceneObject> object) {
    if (object && !m_goLinkObjList.Contains(object)) m_goLinkObjList.Add(object);
}

void LinkActive::SetActiveLinkObj(bool bActive) {
    for (const Handle<SceneObject>& object : m_goLinkObjList) {
        if (object) object->SetActive(bActive);
    }
}
