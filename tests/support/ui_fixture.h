// UiTest: an engine test with the kit's root and camera, so that what it shows can be tapped with UiDriver.
#pragma once

#include "engine/scene/resources.h"
#include "play/ui_driver.h"
#include "support/engine_fixture.h"

class UiTest : public EngineTest {
protected:
    void TearDown() override {
        if (HasFailure()) fmt::print("{}", UiDriver::Dump());
    }

    // A live copy of the template under the root, laid out.
    Handle<SceneObject> Show(std::string yaml) {
        const Handle<SceneObject> object = Spawn(std::move(yaml), m_root);
        Step();
        return object;
    }

    // The component of the first object of that name.
    template <class T>
    Handle<T> Named(std::string_view name) const {
        return m_root->FindDescendant(name)->Get<T>();
    }

    Handle<SceneObject> m_root = Resources::Instantiate("kit/Root");
};
