// Three one-shot components: one spawns a template, one removes its object, one hosts a routine.
#pragma once

#include "engine/scene/component.h"

// Copies a template under m_trRoot as it wakes, and removes itself.
class PrefabSpawner : public Component {
public:
    Handle<SceneObject> m_trRoot;
    Handle<SceneObject> m_goPrefab;
    bool m_bActive = true;
    bool m_bOriginalSize = false;
    bool m_bOriginalPosition = true;
    bool m_bChangeLayer = false;

protected:
    void OnWake() override;
};

// Destroys its object as it wakes.
class Kill : public Component {
protected:
    void OnWake() override { Destroy(Object()); }
};

class GlobalCoroutine : public Component {
public:
    // Steps the routine once a frame, whatever it waits for, on an object of its own. A scene change ends it.
    static void Go(Routine routine);

private:
    Routine Do(Routine routine);
};
