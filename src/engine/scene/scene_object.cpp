/*
 * Implements the nodes of the scene tree: their place in it, their pose, and searches for objects
 * and components. Changes to the tree go through World, which is then told to refresh what was
 * touched. Poses are stored relative to the parent; the world matrix is computed on demand and
 * cached until the object or an ancestor changes. Templates are refused wherever they would be
 * moved, destroyed or given children.
 */
#include "engine/scene/scene_object.h"

#include <algorithm>
#include <stdexcept>

#include "engine/scene/component_type.h"
#include "engine/scene/world.h"

namespace {

constexpr int kLastLayer = 31;

// Shared by all objects and raised before use, so no computed pose gets version 0, which marks a
// stale one.
uint64_t s_lastPoseVersion = 0;

// Scale (2, 0, -4) gives (0.5, 0, -0.25): a flat axis becomes 0 instead of infinity.
Vec3 InverseScale(Vec3 scale) {
    for (int axis = 0; axis < 3; ++axis) scale[axis] = std::abs(scale[axis]) > 1e-12f ? 1 / scale[axis] : 0;
    return scale;
}

// Visits the active objects in hierarchy order until `visit` returns true.
template <class Visit>
SceneObject* WalkActive(std::span<SceneObject* const> objects, const Visit& visit) {
    for (SceneObject* object : objects) {
        // Skips the whole subtree, as nothing below an inactive object is active in the hierarchy.
        if (!object->IsActiveInHierarchy()) continue;
        if (visit(object)) return object;
        if (SceneObject* found = WalkActive(object->ChildPointers(), visit)) return found;
    }
    return nullptr;
}

int CountObjects(std::span<SceneObject* const> objects) {
    int count = 0;
    for (const SceneObject* object : objects) count += 1 + CountObjects(object->ChildPointers());
    return count;
}

List<Handle<SceneObject>> ToHandles(std::span<SceneObject* const> objects) {
    return std::vector<Handle<SceneObject>>(objects.begin(), objects.end());
}

// A null object passes, so callers can hand over an optional parent unchecked.
void RefuseTemplate(const SceneObject* object, const char* what) {
    if (object && object->IsTemplate()) throw std::logic_error("the template " + object->Path() + " cannot " + what);
}

}  // namespace

SceneObject::~SceneObject() = default;

Handle<SceneObject> SceneObject::Create(std::string name, Handle<SceneObject> parent) {
    RefuseTemplate(parent.Get(), "take children");
    SceneObject* object = World::NewObject(std::move(name), parent.Get());
    World::Refresh({object});
    return object;
}

std::string SceneObject::Path() const {
    return m_parent ? m_parent->Path() + "/" + m_name : m_name;
}

void SceneObject::SetLayer(int layer) {
    layer = std::clamp(layer, 0, kLastLayer);
    if (std::exchange(m_layer, layer) != layer) World::TouchTree();
}

void SceneObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (SceneObject* child : m_children) child->SetLayerRecursively(layer);
}

void SceneObject::SetActive(bool active) {
    if (std::exchange(m_active, active) != active) World::Refresh({this});
}

void SceneObject::KeepAcrossScenes() {
    // Marks the root, so the whole tree that holds this object is kept, not just its own branch.
    if (!IsBeingDestroyed()) World::SetKept(Root().Get(), true);
}

Handle<SceneObject> SceneObject::Root() const {
    return m_parent ? m_parent->Root() : const_cast<SceneObject*>(this);
}

void SceneObject::SetParent(Handle<SceneObject> parent, Keep keep) {
    if (IsBeingDestroyed() || parent.Get() == m_parent) return;
    RefuseTemplate(this, "be moved");
    RefuseTemplate(parent.Get(), "take children");
    // Without this the parent chain would form a loop, and the recursive walks up and down the
    // tree would not end.
    if (parent && parent->IsWithin(this)) throw std::logic_error(Path() + " cannot become its own descendant");

    // Read before the move, while the old parent still determines them.
    const Vec3 position = Position();
    const Quat rotation = Rotation();
    const Vec3 scale = WorldScale();
    World::Move(this, parent.Get());
    if (keep == Keep::World) {
        SetPosition(position);
        SetRotation(rotation);
        // World scale 6 under a parent of scale 2 gives local scale 3. On an axis where the parent
        // is flat the result is 0, and the old scale is lost.
        SetLocalScale(parent ? scale * InverseScale(parent->WorldScale()) : scale);
    }
    World::NotifyParentChanged(this);
    World::Refresh({this});
}

bool SceneObject::IsWithin(Handle<SceneObject> ancestor) const {
    // An empty ancestor matches nothing: the walk ends at the root with false.
    return this == ancestor.Get() || (m_parent && m_parent->IsWithin(ancestor));
}

List<Handle<SceneObject>> SceneObject::Children() const {
    return ToHandles(m_children);
}

int SceneObject::SiblingIndex() const {
    const std::vector<SceneObject*>& siblings = m_parent ? m_parent->m_children : World::Roots();
    // An object that is not in the list gets the list's size.
    return static_cast<int>(std::ranges::find(siblings, this) - siblings.begin());
}

void SceneObject::SetSiblingIndex(int index) {
    World::PlaceAmongSiblings(this, index);
}

void SceneObject::DestroyChildren() {
    // Walks the snapshot from Children(), since each Destroy takes a child out of m_children.
    for (const Handle<SceneObject>& child : Children()) Destroy(child);
}

Handle<SceneObject> SceneObject::FindChild(std::string_view path) const {
    const std::size_t slash = path.find('/');
    for (SceneObject* child : m_children) {
        // For "Frame/Title" this compares "Frame" and the recursion gets "Title". If the first
        // child named "Frame" has no "Title", the next one of that name is tried.
        if (child->m_name != path.substr(0, slash)) continue;
        if (slash == std::string_view::npos) return child;
        if (const Handle<SceneObject> found = child->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

Handle<SceneObject> SceneObject::FindDescendant(std::string_view name) const {
    for (SceneObject* child : m_children) {
        if (child->m_name == name) return child;
        if (const Handle<SceneObject> found = child->FindDescendant(name)) return found;
    }
    return nullptr;
}

void SceneObject::SetLocalPosition(Vec3 position) {
    if (Component* guard = static_cast<Component*>(m_positionGuard.Target())) {
        // The guard sees the current and the wanted position in world space, and its answer is
        // turned back into local space. SetPosition ends up here too, but a move of the parent
        // does not.
        const Vec3 to = guard->GuardPosition(Position(), m_parent ? m_parent->ToWorld(position) : position);
        position = m_parent ? m_parent->ToLocal(to) : to;
    }
    if (std::exchange(m_position, position) != position) InvalidatePose();
}

void SceneObject::SetLocalRotation(Quat rotation) {
    if (std::exchange(m_rotation, rotation) != rotation) InvalidatePose();
}

void SceneObject::SetLocalScale(Vec3 scale) {
    if (std::exchange(m_scale, scale) != scale) InvalidatePose();
}

Quat SceneObject::Rotation() const {
    return m_parent ? m_parent->Rotation() * m_rotation : m_rotation;
}

Vec3 SceneObject::WorldScale() const {
    // Multiplies axis by axis and leaves rotations out, so below a rotated parent with uneven
    // scale it only approximates the real extent.
    return m_parent ? m_parent->WorldScale() * m_scale : m_scale;
}

void SceneObject::SetPosition(Vec3 position) {
    SetLocalPosition(m_parent ? m_parent->ToLocal(position) : position);
}

void SceneObject::SetRotation(Quat rotation) {
    // The conjugate is the inverse only for unit quaternions; normalizing keeps rounding errors
    // from adding up and breaking that.
    SetLocalRotation(glm::normalize(m_parent ? glm::conjugate(m_parent->Rotation()) * rotation : rotation));
}

const Mat4& SceneObject::LocalToWorld() const {
    if (m_poseVersion) return m_localToWorld;
    Mat4 local = glm::mat4_cast(m_rotation);
    // Scaling the columns of the rotation applies the scale first, then the rotation.
    for (int axis = 0; axis < 3; ++axis) local[axis] *= m_scale[axis];
    local[3] = Vec4(m_position, 1);
    // Brings the ancestors up to date first. So an object with a fresh pose has fresh ancestors,
    // which InvalidatePose relies on when it stops early.
    m_localToWorld = m_parent ? m_parent->LocalToWorld() * local : local;
    m_poseVersion = ++s_lastPoseVersion;
    return m_localToWorld;
}

Mat4 SceneObject::WorldToLocal() const {
    // Built from the inverse parts, because a matrix with a flat axis has no inverse. At x = 5
    // with scale 2 and no rotation, world x = 9 becomes 9 * 0.5 - 2.5 = 2.
    Mat4 inverse = glm::mat4_cast(glm::conjugate(m_rotation));
    inverse[3] = inverse * Vec4(-m_position, 1);
    const Vec4 scale(InverseScale(m_scale), 1);
    for (int column = 0; column < 4; ++column) inverse[column] *= scale;
    return m_parent ? inverse * m_parent->WorldToLocal() : inverse;
}

uint64_t SceneObject::PoseVersion() const {
    // A stale object holds version 0, so the pose is computed before the number is read.
    LocalToWorld();
    return m_poseVersion;
}

// A stale object has only stale descendants, so the walk can stop there.
void SceneObject::InvalidatePose() {
    if (!std::exchange(m_poseVersion, 0)) return;
    for (SceneObject* child : m_children) child->InvalidatePose();
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    // Checked before ownership passes on, so a refused component is freed with the parameter.
    if (!Handle<SceneObject>(this)) throw std::logic_error("a component was added to the destroyed " + m_name);
    World::Refresh(World::Adopt(this, std::move(component)));
}

Component* SceneObject::Search(Scope scope, Inactive inactive, Matcher matches, std::vector<Component*>* all) const {
    for (Component* component : m_components) {
        // The components of a destroyed object still find each other.
        if ((component->IsBeingDestroyed() && !IsBeingDestroyed()) || !matches(component)) continue;
        if (!all) return component;
        // When collecting, the search goes on and the result stays null, so no level of the
        // recursion stops early.
        all->push_back(component);
    }
    // Looks at the object's own flag. An inactive child thus hides its whole subtree, while an
    // inactive ancestor is merely passed over and the ones above it are still searched.
    const auto counts = [&](const SceneObject* object) { return object->m_active || inactive == Inactive::Include; };
    if (scope == Scope::Children)
        for (const SceneObject* child : m_children)
            if (Component* found = counts(child) ? child->Search(scope, inactive, matches, all) : nullptr) return found;
    if (scope == Scope::Parents)
        for (const SceneObject* ancestor = m_parent; ancestor; ancestor = ancestor->m_parent)
            if (counts(ancestor)) return ancestor->Search(scope, inactive, matches, all);
    return nullptr;
}

std::vector<Component*> SceneObject::SearchScenes(Matcher matches) {
    std::vector<Component*> found;
    for (const SceneObject* root : World::Roots())
        if (root->m_active) root->Search(Scope::Children, Inactive::Skip, matches, &found);
    return found;
}

bool SceneObject::Send(std::string_view method) {
    return SendArguments(this, method, {});
}

Handle<SceneObject> SceneObject::Find(std::string_view name) {
    return WalkActive(World::Roots(), [&](const SceneObject* object) { return object->m_name == name; });
}

List<Handle<SceneObject>> SceneObject::FindAllWithTag(std::string_view tag) {
    auto found = List<Handle<SceneObject>>::Empty();
    WalkActive(World::Roots(), [&](SceneObject* object) {
        if (object->m_tag == tag) found.Add(object);
        // Never ends the walk, so that all matches are collected.
        return false;
    });
    return found;
}

List<Handle<SceneObject>> SceneObject::Roots() {
    return ToHandles(World::Roots());
}

int SceneObject::LiveCount() {
    return CountObjects(World::Roots());
}

uint64_t SceneObject::TreeVersion() {
    return World::TreeVersion();
}

Handle<SceneObject> Instantiate(Handle<SceneObject> source, Handle<SceneObject> parent) {
    if (!source) return nullptr;
    // Only the parent is checked: the source may well be a template, as cloning leaves it
    // unchanged.
    RefuseTemplate(parent.Get(), "take children");
    SceneObject* copy = World::Clone(source.Get(), parent.Get());
    World::Refresh({copy});
    return copy;
}

void Destroy(Handle<SceneObject> object) {
    // Throws for any part of a template; an empty handle passes here and is ignored below.
    RefuseTemplate(object.Get(), "be destroyed");
    if (object) World::Doom(object.Get());
}

void DestroyImmediate(Handle<SceneObject> object) {
    RefuseTemplate(object.Get(), "be destroyed");
    if (object) World::Remove(object.Get());
}
