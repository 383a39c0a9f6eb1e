#include "game/ui/ui_base.h"

#include "engine/scene/component_type.h"
#include "game/core/util/util.h"

COMPONENT(UIBase, Component, FIELDS(Objects))

Handle<SceneObject> UIBase::GetObject(std::string_view name) const {
    return Objects.Find([&](const Handle<SceneObject>& object) { return object && object->Name() == name; });
}

Handle<SceneObject> UIBase::InstantiatePrefab(Handle<SceneObject> parent, std::string_view name) const {
    return InstantiatePrefab(parent, GetObject(name));
}

Handle<SceneObject> UIBase::InstantiatePrefab(Handle<SceneObject> parent, Handle<SceneObject> prefab) {
    return Util::InstantiateInChildren(prefab, parent, false, false, static_cast<bool>(parent));
}

void UIBase::OnDestroy() {
    for (auto& [type, list] : m_scripts) list.clear();
    m_destroyed = true;
}
