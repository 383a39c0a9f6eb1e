// SpawnPrefabData: a screen's sub-window, made from its template when it is first needed.
//
//   m_sDetail: {m_goPrefab: "@UI/Item/Detail", m_trRoot: Windows}
#pragma once

#include "engine/base/fields.h"
#include "engine/scene/scene_object.h"

struct SpawnPrefabData {
    Handle<SceneObject> m_goPrefab;
    // The shared HUD's window root when unset.
    Handle<SceneObject> m_trRoot;
    Handle<SceneObject> m_goInstance;
    FIELDS(m_goPrefab, m_trRoot, m_goInstance)

    // Does nothing while there is an instance.
    void Create(bool active);
    // An instance that already exists stays as it is, active or not.
    template <class T>
    Handle<T> GetObject() {
        Create(true);
        return m_goInstance->Get<T>();
    }
    void ReleaseInstance() { Destroy(m_goInstance); }
};
