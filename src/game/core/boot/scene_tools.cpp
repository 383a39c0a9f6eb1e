/*
 * Spawns a template's copy as its component wakes, and runs a handed-over routine on a temporary
 * host object that goes when the routine ends.
 */
#include "game/core/boot/scene_tools.h"

#include "engine/scene/component_type.h"
#include "game/core/util/util.h"

COMPONENT(PrefabSpawner, Component,
          FIELDS(m_trRoot, m_goPrefab, m_bActive, m_bOriginalSize, m_bOriginalPosition, m_bChangeLayer))
COMPONENT(Kill, Component)
COMPONENT(GlobalCoroutine, Component)

void PrefabSpawner::OnWake() {
    const Handle<SceneObject> copy =
        Util::InstantiateInChildren(m_goPrefab, m_trRoot, m_bOriginalSize, m_bOriginalPosition, m_bChangeLayer);
    if (copy) copy->SetActive(m_bActive);
    // Removes only this component; its object and the spawned copy stay.
    Destroy(this);
}

void GlobalCoroutine::Go(Routine routine) {
    const Handle<GlobalCoroutine> host = SceneObject::Create("GlobalCoroutine")->Add<GlobalCoroutine>();
    host->StartRoutine(host->Do(std::move(routine)));
}

Routine GlobalCoroutine::Do(Routine routine) {
    while (routine.Step()) co_await NextFrame{};
    // The host exists for this one routine, so its whole object goes.
    Destroy(Object());
}
