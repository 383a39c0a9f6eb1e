// SceneObject: a named node of the scene tree, with a pose, children and components.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/handle.h"
#include "engine/base/list.h"
#include "engine/base/math.h"

class Component;

// Whether a search also looks at inactive objects. The object it starts from is always looked at.
enum class Inactive { Skip, Include };
// What stays the same when an object gets another parent.
enum class Keep { Local, World };

class SceneObject final : public Tracked {
public:
    SceneObject(const SceneObject&) = delete;
    ~SceneObject() override;

    // An empty, active object; it takes its parent's layer.
    static Handle<SceneObject> Create(std::string name, Handle<SceneObject> parent = nullptr);

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    // The names from the top down, joined by '/'.
    std::string Path() const;
    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    int Layer() const { return m_layer; }
    void SetLayer(int layer);
    void SetLayerRecursively(int layer);

    // Its own flag, and whether its ancestors are active too.
    bool IsActive() const { return m_active; }
    bool IsActiveInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);
    // Part of a loaded template: readable and cloneable, but in no scene and never woken.
    bool IsTemplate() const { return m_template; }
    // Lets the object's tree outlive scene loads.
    void KeepAcrossScenes();

    // The tree. Destroyed children are gone from it at once.
    Handle<SceneObject> Parent() const { return m_parent; }
    Handle<SceneObject> Root() const;
    void SetParent(Handle<SceneObject> parent, Keep keep = Keep::Local);
    // True also for the object itself.
    bool IsWithin(Handle<SceneObject> ancestor) const;
    int ChildCount() const { return m_children.Count(); }
    Handle<SceneObject> Child(int index) const { return m_children[index]; }
    // A snapshot: the tree may be edited while it is walked.
    List<Handle<SceneObject>> Children() const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void DestroyChildren();
    // By a path of direct children, such as "Frame/Title". Inactive ones count.
    Handle<SceneObject> FindChild(std::string_view path) const;
    // The first of that name below it, depth first. Inactive ones count.
    Handle<SceneObject> FindDescendant(std::string_view name) const;

    // The pose relative to the parent.
    Vec3 LocalPosition() const { return m_position; }
    Quat LocalRotation() const { return m_rotation; }
    Vec3 LocalEuler() const { return Math::ToEuler(m_rotation); }
    Vec3 LocalScale() const { return m_scale; }
    void SetLocalPosition(Vec3 position);
    void SetLocalRotation(Quat rotation);
    void SetLocalEuler(Vec3 degrees) { SetLocalRotation(Math::FromEuler(degrees)); }
    void SetLocalScale(Vec3 scale);

    // The pose in the world.
    Vec3 Position() const { return LocalToWorld()[3]; }
    Quat Rotation() const;
    Vec3 Euler() const { return Math::ToEuler(Rotation()); }
    Vec3 WorldScale() const;
    Vec3 Forward() const { return Rotation() * Math::kForward; }
    void SetPosition(Vec3 position);
    void SetRotation(Quat rotation);
    void SetEuler(Vec3 degrees) { SetRotation(Math::FromEuler(degrees)); }
    void LookAt(Vec3 point, Vec3 up = Math::kUp) { SetRotation(Math::LookRotation(point - Position(), up)); }
    const Mat4& LocalToWorld() const;
    // An axis scaled to zero maps to zero.
    Mat4 WorldToLocal() const;
    Vec3 ToWorld(Vec3 localPoint) const { return LocalToWorld() * Vec4(localPoint, 1); }
    Vec3 ToLocal(Vec3 worldPoint) const { return WorldToLocal() * Vec4(worldPoint, 1); }
    // Differs from its earlier values whenever the world pose may have changed.
    uint64_t PoseVersion() const;
    // Sends every later write of its own position through that component's GuardPosition, which decides where it
    // goes; an empty handle ends that. A navigation agent keeps its object on the mesh so.
    void SetPositionGuard(Handle<Component> guard) { m_positionGuard = guard; }

    // The component wakes inside the call if the object is active.
    template <class T>
    Handle<T> Add() {
        auto component = std::make_unique<T>();
        const Handle<T> handle = component.get();
        Attach(std::move(component));
        return handle;
    }
    template <class T>
    Handle<T> GetOrAdd() {
        const Handle<T> found = Get<T>();
        return found ? found : Add<T>();
    }
    void Attach(std::unique_ptr<Component> component);

    // Components by type or base type, in hierarchy order, disabled ones included.
    template <class T>
    Handle<T> Get() const {
        return First<T>(Scope::Self, Inactive::Include);
    }
    template <class T>
    List<Handle<T>> GetAll() const {
        return All<T>(Scope::Self, Inactive::Include);
    }
    template <class T>
    Handle<T> GetInChildren(Inactive inactive = Inactive::Skip) const {
        return First<T>(Scope::Children, inactive);
    }
    template <class T>
    List<Handle<T>> GetAllInChildren(Inactive inactive = Inactive::Skip) const {
        return All<T>(Scope::Children, inactive);
    }
    template <class T>
    Handle<T> GetInParents(Inactive inactive = Inactive::Skip) const {
        return First<T>(Scope::Parents, inactive);
    }

    // Calls the registered method of that name on every component that has one; false when none has.
    // With arguments: Send() in component_type.h.
    bool Send(std::string_view method);

    // Over all scenes; only objects that are active in the hierarchy.
    static Handle<SceneObject> Find(std::string_view name);
    static List<Handle<SceneObject>> FindAllWithTag(std::string_view tag);
    template <class T>
    static Handle<T> FindFirst() {
        return FindAll<T>().At(0);
    }
    template <class T>
    static List<Handle<T>> FindAll() {
        return Typed<T>(SearchScenes(&Is<T>));
    }
    static List<Handle<SceneObject>> Roots();
    // Objects in scenes, for leak checks.
    static int LiveCount();

    // For the engine's own per-frame walks, which must not change the tree.
    std::span<SceneObject* const> ChildPointers() const { return m_children; }
    std::span<Component* const> ComponentPointers() const { return m_components; }
    // Changes whenever any object is added, removed, moved in the tree, switched on or off or put on another layer,
    // or any component is added, removed, enabled or disabled.
    static uint64_t TreeVersion();

private:
    friend class World;

    enum class Scope { Self, Children, Parents };
    using Matcher = bool (*)(const Component*);

    SceneObject() = default;

    template <class T>
    static bool Is(const Component* component) {
        return dynamic_cast<const T*>(component) != nullptr;
    }
    template <class T>
    static List<Handle<T>> Typed(const std::vector<Component*>& components) {
        auto typed = List<Handle<T>>::Empty();
        for (Component* component : components) typed.Add(static_cast<T*>(component));
        return typed;
    }
    template <class T>
    Handle<T> First(Scope scope, Inactive inactive) const {
        return static_cast<T*>(Search(scope, inactive, &Is<T>, nullptr));
    }
    template <class T>
    List<Handle<T>> All(Scope scope, Inactive inactive) const {
        std::vector<Component*> found;
        Search(scope, inactive, &Is<T>, &found);
        return Typed<T>(found);
    }
    // Gives the first match, or collects them all when `all` is set.
    Component* Search(Scope scope, Inactive inactive, Matcher matches, std::vector<Component*>* all) const;
    static std::vector<Component*> SearchScenes(Matcher matches);
    void InvalidatePose();

    std::string m_name;
    std::string m_tag;
    std::string m_scene;  // of a root that was loaded additively
    int m_layer = 0;
    bool m_active = true;
    bool m_activeInHierarchy = false;
    bool m_template = false;
    bool m_kept = false;
    bool m_removed = false;

    Handle<Component> m_positionGuard;
    SceneObject* m_parent = nullptr;
    List<SceneObject*> m_children;
    List<Component*> m_components;

    Vec3 m_position{0};
    Quat m_rotation = Math::kNoRotation;
    Vec3 m_scale{1};
    mutable Mat4 m_localToWorld{1};
    mutable uint64_t m_poseVersion = 0;  // 0 while m_localToWorld is stale
};

// Clones a template or a live object, with its listed fields. The copy keeps the source's name, active flag and
// local pose, and wakes inside the call. An empty source gives an empty handle.
Handle<SceneObject> Instantiate(Handle<SceneObject> source, Handle<SceneObject> parent = nullptr);

// Disables the object, stops its routines and hides it at once; removes it at the end of the frame.
// Harmless on an empty handle.
void Destroy(Handle<SceneObject> object);
void DestroyImmediate(Handle<SceneObject> object);
