// SingletonBase<T>: a component with one registered instance, made on first use if the content has none.
//
//   class Curtain : public SingletonBase<Curtain> { ... };
//   COMPONENT(Curtain, Component, ...)
#pragma once

#include "engine/scene/component.h"

template <class T>
class SingletonBase : public Component {
public:
    // An instance made here lives on an empty object that the next scene load destroys.
    static Handle<T> Instance() {
        if (!s_sInstance) s_sInstance = SceneObject::Create(ReadableTypeName(typeid(T)))->template Add<T>();
        return s_sInstance;
    }
    static bool IsExist() { return static_cast<bool>(s_sInstance); }

protected:
    // Overrides call this first. A later instance replaces the earlier one.
    void OnWake() override { s_sInstance = static_cast<T*>(this); }
    // Runs after the registration is cleared.
    virtual void OnDestroySub() {}

    static inline Handle<T> s_sInstance;

private:
    void OnDestroy() final {
        s_sInstance = nullptr;
        OnDestroySub();
    }
};
