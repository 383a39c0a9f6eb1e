// UIBase: the base of HUD parts. It finds components below it by name, and holds templates to make copies of.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/scene/component.h"

class UIBase : public Component {
public:
    using ScriptList = std::map<std::string, Handle<Component>, std::less<>>;

    List<Handle<SceneObject>> Objects;

    bool IsDestroyed() const { return m_destroyed; }
    std::map<std::type_index, ScriptList>& Scripts() { return m_scripts; }

    // Every T at or below the object, inactive ones included, by object name; the last of a name wins.
    template <class T>
    ScriptList GetScriptList() const {
        ScriptList list;
        for (const Handle<T>& script : GetAllInChildren<T>(Inactive::Include)) list[script->Name()] = script;
        return list;
    }
    template <class T>
    void UpdateScriptList() {
        m_scripts[typeid(T)] = GetScriptList<T>();
    }
    // Children added after the first lookup of a T are found only after UpdateScriptList<T>.
    template <class T>
    Handle<T> GetComponentFromName(std::string_view key) {
        if (!m_scripts.contains(typeid(T))) UpdateScriptList<T>();
        const ScriptList& list = m_scripts[typeid(T)];
        const auto found = list.find(key);
        return found == list.end() ? nullptr : found->second.template As<T>();
    }
    // Destroys the object of every T; false when there was none.
    template <class T>
    bool RemoveItems() {
        const List<Handle<T>> items = GetAllInChildren<T>(Inactive::Include);
        for (const Handle<T>& item : items) {
            item->Object()->SetActive(false);
            Destroy(item->Object());
        }
        return !items.empty();
    }

    Handle<SceneObject> GetObject(std::string_view name) const;
    Handle<SceneObject> InstantiatePrefab(Handle<SceneObject> parent, std::string_view name) const;
    static Handle<SceneObject> InstantiatePrefab(Handle<SceneObject> parent, Handle<SceneObject> prefab);
    // Without a parent. Nothing is made when the entry has no T.
    template <class T>
    Handle<T> InstantiatePrefab(std::string_view name) const {
        const Handle<SceneObject> prefab = GetObject(name);
        return prefab && prefab->Get<T>() ? Instantiate(prefab)->Get<T>() : nullptr;
    }

protected:
    void OnDestroy() override;

private:
    std::map<std::type_index, ScriptList> m_scripts;
    bool m_destroyed = false;
};
