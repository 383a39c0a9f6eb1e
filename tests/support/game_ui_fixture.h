// GameUiTest: a game test for screens, which UiDriver can tap.
#pragma once

#include "play/ui_driver.h"
#include "support/game_fixture.h"

class GameUiTest : public GameTest {
protected:
    void TearDown() override {
        if (HasFailure()) fmt::print("{}", UiDriver::Dump());
    }

    // The component of the first active object of that name.
    template <class T>
    static Handle<T> Named(std::string_view name) {
        return SceneObject::Find(name)->Get<T>();
    }

    Handle<SceneObject> m_systemUi = SceneObject::Find("SystemUI");
};
