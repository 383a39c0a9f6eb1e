// GameUiTest: an engine test with the game's own camera, curtain, connecting indicator and ticker.
#pragma once

#include "engine/scene/resources.h"
#include "play/ui_driver.h"
#include "support/engine_fixture.h"

class GameUiTest : public EngineTest {
protected:
    void TearDown() override {
        if (HasFailure()) fmt::print("{}", UiDriver::Dump());
    }

    // The component of the first active object of that name.
    template <class T>
    static Handle<T> Named(std::string_view name) {
        return SceneObject::Find(name)->Get<T>();
    }

    Handle<SceneObject> m_systemUi = Resources::Instantiate("System/SystemUI");
};
