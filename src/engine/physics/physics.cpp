/*
 * Keeps a Bullet object for each registered collider and answers rays, overlap tests and trigger
 * reports from them. Colliders announce no changes of field or pose: a query first runs Sync,
 * which compares each collider with what was last built and updates what differs. Bullet's tree of
 * boxes then names the candidates, and Touch settles overlaps pair by pair. Step moves the bodies
 * first and reports triggers after, comparing this step's touching pairs with the last step's to
 * tell enter, stay and exit. Hooks may remove colliders during a report, so pairs are checked
 * again before each call.
 */
#include "engine/physics/physics.h"

#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "engine/base/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh.h"
#include "engine/scene/frame.h"

namespace {
Handle<RigidBody> BodyOf(const Collider* collider);
}

// Lets the physics step call the trigger hooks, which components keep to themselves.
struct TriggerReport {
    enum Kind { Enter, Stay, Exit };

    // The components of the collider's object hear it, and those of the body that carries it if that lies above.
    static void Tell(Collider* to, Collider* about, Kind kind) {
        if (!to->Object()) return;
        TellObject(to->Object().Get(), about, kind);
        // A body on the collider's own object was already told through that object's components,
        // so telling it here again would run its hooks twice.
        if (const Handle<RigidBody> body = BodyOf(to); body && body->Object() != to->Object())
            TellObject(body->Object().Get(), about, kind);
    }

    // Walks a copy of the component list, since a hook may add or remove components while the loop
    // runs.
    static void TellObject(SceneObject* object, Collider* about, Kind kind) {
        for (Component* component :
             std::vector(object->ComponentPointers().begin(), object->ComponentPointers().end())) {
            if (component->IsBeingDestroyed()) continue;
            Log::Guard("a trigger", [&] {
                const Handle<Collider> other = about;
                if (kind == Enter) component->OnTriggerEnter(other);
                if (kind == Stay) component->OnTriggerStay(other);
                if (kind == Exit) component->OnTriggerExit(other);
            });
        }
    }
};

namespace {

// Bullet keeps a margin around convex shapes; a small one keeps thin boxes thin.
constexpr float kMargin = 0.001f;
// What an endless ray is cut to.
constexpr float kLongestRay = 1e5f;

btVector3 ToBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

// The triangles of one mesh, shared by every collider that uses it.
struct TriangleMesh {
    std::vector<float> positions;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

// Builds the search tree once for all colliders that share a mesh. The cache holds weak pointers:
// the entries using the triangles keep them alive, and after the last lets go the next call builds
// them afresh. Gives null for a mesh without a single full triangle.
std::shared_ptr<TriangleMesh> TrianglesOf(const Ref<Mesh>& mesh) {
    static std::map<const Mesh*, std::weak_ptr<TriangleMesh>> cache;
    std::weak_ptr<TriangleMesh>& slot = cache[mesh.Get()];
    if (auto shared = slot.lock()) return shared;
    auto built = std::make_shared<TriangleMesh>();
    for (const Mesh::Vertex& vertex : mesh->Vertices())
        built->positions.insert(built->positions.end(), {vertex.position.x, vertex.position.y, vertex.position.z});
    built->indices.assign(mesh->Indices().begin(), mesh->Indices().end());
    if (built->indices.size() < 3) return nullptr;
    btIndexedMesh part;
    // Whole triangles count and a remainder is dropped: 7 indices make 2 triangles. The strides
    // below are in bytes, from one triangle or vertex to the next.
    part.m_numTriangles = static_cast<int>(built->indices.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(built->indices.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(built->positions.size() / 3);
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(built->positions.data());
    part.m_vertexStride = 3 * sizeof(float);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    built->array = std::make_unique<btTriangleIndexVertexArray>();
    built->array->addIndexedMesh(part, PHY_INTEGER);
    built->shape = std::make_unique<btBvhTriangleMeshShape>(built->array.get(), true);
    slot = built;
    return built;
}

// What Bullet holds for one collider, along with the values it was last built from. Bullet's user
// pointer refers back to it, so it must stay at one address, which the unique_ptr in
// State::entries ensures.
struct Entry {
    Collider* collider = nullptr;
    btCollisionObject object;
    std::unique_ptr<btCollisionShape> shape;
    // Holds the shared triangles for as long as the scaled shape above points at them.
    std::shared_ptr<TriangleMesh> triangles;
    Collider::Shape built;
    Vec3 builtScale{0};
    bool hasShape = false;
    uint64_t pose = 0;
    Vec3 builtCenter{0};
    int order = 0;  // of registration, for a steady order of reports
    // When its shape or place in the world last changed, by the count of such changes.
    uint64_t changed = 0;
    // The body that carries it, as the tree was at `bodyTree`: searched again only once the tree has changed.
    Handle<RigidBody> body;
    uint64_t bodyTree = 0;
    // For a trigger: whether it touched each collider met in the last step, and the count of changes then. Until
    // either changes, the answer stands; most of the field's triggers and what they meet stand still.
    struct Met {
        bool touched = false;
        // The value of State::changes when the pair was really tested.
        uint64_t at = 0;
    };
    // Keyed by address. Should a new entry land where an old one was, its `changed` is already
    // above the recorded count, so the old answer is not used for it.
    std::unordered_map<const Entry*, Met> met;
};

// Compares every field whatever the kind, so a changed field that the kind does not use also
// rebuilds. Meshes are compared by identity, not by content.
bool SameShape(const Collider::Shape& a, const Collider::Shape& b) {
    return a.kind == b.kind && a.size == b.size && a.radius == b.radius && a.height == b.height && a.axis == b.axis &&
           a.mesh.Get() == b.mesh.Get();
}

// The world keeps pointers to the dispatcher, broadphase and configuration, so they have to be
// declared before it.
struct State {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    std::unordered_map<const Collider*, std::unique_ptr<Entry>> entries;
    std::vector<Handle<RigidBody>> bodies;
    // Overlapping pairs of the last step: a trigger and the other collider, the lower address first when both are.
    std::set<std::pair<Collider*, Collider*>> touching;
    int nextOrder = 0;
    uint64_t changes = 0;  // of any collider's shape or place
};

// Made on first use and not freed, so it is still there for colliders that are disabled while the
// program's statics are torn down.
State& TheState() {
    static auto* state = new State;
    return *state;
}

// The shape in the object's scale, which Bullet cannot shear: a turned and unevenly scaled object takes the scale
// along its own axes.
std::unique_ptr<btCollisionShape> MakeShape(Entry& entry, const Collider::Shape& shape, Vec3 scale) {
    entry.triangles = nullptr;
    // A mirrored object has a negative scale; sizes need its magnitude. The mesh case below passes
    // the signed scale, so its triangles are mirrored too.
    const Vec3 absolute = glm::abs(scale);
    switch (shape.kind) {
        case Collider::Shape::Box: {
            // Bullet wants half edges: size 2 at scale 3 gives 3. The floor keeps a flat box, say
            // with a zero edge, from being thinner than the margin that Bullet takes off inside
            // it.
            const Vec3 half = glm::max(glm::abs(shape.size) * absolute / 2.0f, Vec3(kMargin));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            box->setMargin(kMargin);
            return box;
        }
        case Collider::Shape::Sphere: {
            // A sphere cannot become an ellipsoid, so the largest axis counts: radius 0.5 at scale
            // (1, 3, 2) gives 1.5.
            const float largest = std::max({absolute.x, absolute.y, absolute.z});
            return std::make_unique<btSphereShape>(std::max(shape.radius * largest, kMargin));
        }
        case Collider::Shape::Capsule: {
            const int axis = static_cast<int>(shape.axis);
            // The two axes across the capsule: for Y, which is 1, they are (1+1)%3 = 2 and (1+2)%3
            // = 0, so Z and X. This relies on the enum counting X, Y, Z from 0.
            const float across = std::max(absolute[(axis + 1) % 3], absolute[(axis + 2) % 3]);
            const float radius = std::max(shape.radius * across, kMargin);
            // Our height runs end to end, Bullet's between the centres of the caps. Height 2 with
            // radius 0.5 leaves 1; a height below two radii leaves 0, which is a sphere.
            const float length = std::max(shape.height * absolute[axis] - 2 * radius, 0.0f);
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, length);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, length);
            return std::make_unique<btCapsuleShape>(radius, length);
        }
        case Collider::Shape::Mesh:
            if (!shape.mesh) return nullptr;
            entry.triangles = TrianglesOf(shape.mesh);
            if (!entry.triangles) return nullptr;
            return std::make_unique<btScaledBvhTriangleMeshShape>(entry.triangles->shape.get(), ToBt(scale));
    }
    return nullptr;
}

// Brings one collider up to date with its fields and its object's pose.
void Sync(Entry& entry) {
    // Works in two stages: a new shape when the fields or scale differ, then a new transform when
    // the pose or centre does. Either raises `changes`, which makes remembered trigger answers for
    // this entry stale.
    State& state = TheState();
    const Collider* collider = entry.collider;
    const Handle<SceneObject> object = collider->Object();
    const Collider::Shape shape = collider->Describe();
    const Vec3 scale = object->WorldScale();
    const bool reshape = !entry.hasShape || !SameShape(shape, entry.built) || scale != entry.builtScale;
    if (reshape) {
        // The object leaves the world before its old shape is freed, as the world would otherwise
        // hold a dangling shape. The handle is null when it was not in the world.
        if (entry.object.getBroadphaseHandle()) state.world.removeCollisionObject(&entry.object);
        entry.shape = MakeShape(entry, shape, scale);
        entry.built = shape;
        entry.builtScale = scale;
        // Set even if no shape came out, so that a collider without triangles is not tried again
        // on each sync until its description or scale changes.
        entry.hasShape = true;
        // Drops the pose of the old shape, so that the comparison further down is made against 0
        // and not against a pose already placed.
        entry.pose = 0;
        entry.changed = ++state.changes;
        if (!entry.shape) return;
        // The shape has to be set before the object is added, because Bullet computes the object's
        // box from it on adding.
        entry.object.setCollisionShape(entry.shape.get());
        entry.object.setUserPointer(&entry);
        state.world.addCollisionObject(&entry.object);
    }
    if (!entry.shape) return;
    // The centre is compared on its own because changing that field does not move the object.
    if (entry.pose == object->PoseVersion() && entry.builtCenter == collider->center) return;
    entry.pose = object->PoseVersion();
    entry.builtCenter = collider->center;
    entry.changed = ++state.changes;
    const Quat rotation = object->Rotation();
    btTransform transform;
    transform.setOrigin(ToBt(object->ToWorld(collider->center)));
    transform.setRotation(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w));
    entry.object.setWorldTransform(transform);
    // Rays and box tests look things up by the box stored in the tree. Without this they would
    // still find the collider at its former place.
    state.world.updateSingleAabb(&entry.object);
}

void SyncAll() {
    for (auto& [collider, entry] : TheState().entries) Sync(*entry);
}

// Sync sets this pointer before the object joins the world, so whatever the tree returns has an
// entry.
Entry* EntryOf(const btCollisionObject* object) {
    return static_cast<Entry*>(object->getUserPointer());
}

// The layer is read from the object at each query, so changing it needs no sync. With LayerBit(20)
// as the mask, colliders on layer 20 alone pass.
bool Admits(const Entry* entry, int layerMask, QueryTriggers triggers) {
    return entry && entry->collider->Object() && (layerMask & LayerBit(entry->collider->Object()->Layer())) &&
           (triggers == QueryTriggers::Collide || !entry->collider->isTrigger);
}

struct RayHits : btCollisionWorld::RayResultCallback {
    RayHits(int layerMask, QueryTriggers triggers) : layerMask(layerMask), triggers(triggers) {}

    // Replaces Bullet's own group filter and runs before the exact test, so colliders the query
    // does not want cost no shape test.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Admits(EntryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)), layerMask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const btCollisionObject* object = result.m_collisionObject;
        btVector3 normal = result.m_hitNormalLocal;
        // A normal in the object's own space is turned by its rotation; position plays no part in
        // a direction.
        if (!normalInWorldSpace) normal = object->getWorldTransform().getBasis() * normal;
        hits.push_back({EntryOf(object), result.m_hitFraction, FromBt(normal)});
        m_collisionObject = object;
        return m_closestHitFraction;  // keeps looking for all of them
    }

    struct Hit {
        Entry* entry;
        float fraction;
        Vec3 normal;
    };
    int layerMask;
    QueryTriggers triggers;
    std::vector<Hit> hits;
};

// Whether two shapes overlap or touch. Only yes or no is needed, so convex pairs take one distance test and a mesh
// stops at the first triangle that touches.
bool ConvexTouch(const btConvexShape* a, const btTransform& at, const btConvexShape* b, const btTransform& bt) {
    btGjkEpaSolver2::sResults results;
    // The direction in which the solver starts. Two shapes with the same origin give none, so the
    // X axis stands in.
    const btVector3 guess = bt.getOrigin() - at.getOrigin();
    // The distance is that of the shapes' cores, without the margins around them.
    return !btGjkEpaSolver2::Distance(a, at, b, bt, guess.fuzzyZero() ? btVector3(1, 0, 0) : guess, results) ||
           results.distance <= a->getMargin() + b->getMargin();
}

struct FirstTouch : btTriangleCallback {
    FirstTouch(const btConvexShape* convex, const btTransform& place) : convex(convex), place(place) {}

    void processTriangle(btVector3* corners, int, int) override {
        // Bullet offers no way to end the walk from here, so the triangles left over return at
        // once.
        if (touched) return;
        btTriangleShape triangle(corners[0], corners[1], corners[2]);
        // A triangle starts with Bullet's default margin, which would count as touching at a
        // distance.
        triangle.setMargin(0);
        touched = ConvexTouch(convex, place, &triangle, btTransform::getIdentity());
    }

    const btConvexShape* convex;
    btTransform place;  // of the convex shape in the mesh's space
    bool touched = false;
};

bool Touch(const btCollisionObject& a, const btCollisionObject& b) {
    const btCollisionShape* first = a.getCollisionShape();
    const btCollisionShape* second = b.getCollisionShape();
    if (first->isConvex() && second->isConvex())
        return ConvexTouch(static_cast<const btConvexShape*>(first), a.getWorldTransform(),
                           static_cast<const btConvexShape*>(second), b.getWorldTransform());
    // With one mesh in the pair, whichever side it is on, this sorts out which is which. With two,
    // `convex` ends up a mesh as well and the next check turns the pair away.
    const btCollisionObject* mesh = first->isConcave() ? &a : &b;
    const btCollisionObject* convex = first->isConcave() ? &b : &a;
    if (!convex->getCollisionShape()->isConvex()) return false;  // two meshes never touch
    // Brings the convex shape into the mesh's space, so the triangles need no transform. The
    // mesh's scale lies in its shape, not in this transform.
    const btTransform place = mesh->getWorldTransform().inverse() * convex->getWorldTransform();
    const auto* shape = static_cast<const btConvexShape*>(convex->getCollisionShape());
    btVector3 min, max;
    // Limits the walk to triangles near the convex shape.
    shape->getAabb(place, min, max);
    FirstTouch callback(shape, place);
    static_cast<const btConcaveShape*>(mesh->getCollisionShape())->processAllTriangles(&callback, min, max);
    return callback.touched;
}

// The colliders that touch `probe`, oldest first. A trigger's own entry keeps what it met, for the next step.
std::vector<Entry*> Touching(const btCollisionObject& probe, int layerMask, QueryTriggers triggers,
                             Entry* trigger = nullptr) {
    struct Candidates : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            found.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            return true;
        }
        std::vector<const btCollisionObject*> found;
    } candidates;
    btVector3 min, max;
    probe.getCollisionShape()->getAabb(probe.getWorldTransform(), min, max);
    TheState().broadphase.aabbTest(min, max, candidates);
    std::vector<Entry*> touching;
    std::unordered_map<const Entry*, Entry::Met> met;
    const uint64_t now = TheState().changes;
    for (const btCollisionObject* other : candidates.found) {
        Entry* entry = EntryOf(other);
        // A trigger's own object is in the tree too and would find itself.
        if (other == &probe || !Admits(entry, layerMask, triggers)) continue;
        bool touched = false;
        if (!trigger) {
            touched = Touch(probe, *other);
        } else {
            const auto before = trigger->met.find(entry);
            // An answer stands if neither side changed after it was found. Tested at count 40,
            // with last changes at 12 and 37, it holds; once the other moves at 41, the pair is
            // tested anew.
            const bool stands =
                before != trigger->met.end() && std::max(trigger->changed, entry->changed) <= before->second.at;
            touched = stands ? before->second.touched : Touch(probe, *other);
            met[entry] = {touched, stands ? before->second.at : now};
        }
        if (touched) touching.push_back(entry);
    }
    // Replaced as a whole, so colliders whose boxes no longer meet this one, or that are gone,
    // drop out.
    if (trigger) trigger->met = std::move(met);
    std::ranges::sort(touching, {}, &Entry::order);
    return touching;
}

Handle<RigidBody> BodyOf(const Collider* collider) {
    const auto found = TheState().entries.find(collider);
    // A hook may have removed the collider in the middle of a report; then there is no entry to
    // remember the body in, and the tree is searched directly.
    if (found == TheState().entries.end()) return collider->AttachedBody();
    Entry& entry = *found->second;
    if (entry.bodyTree != SceneObject::TreeVersion()) {
        entry.body = collider->AttachedBody();
        entry.bodyTree = SceneObject::TreeVersion();
    }
    return entry.body;
}

// Keeps a removed collider from being reported as leaving, and a new one at the same address from
// being taken for one that stayed.
void ForgetPairsOf(const Collider* collider) {
    std::erase_if(TheState().touching,
                  [&](const auto& pair) { return pair.first == collider || pair.second == collider; });
}

void ReportTriggers() {
    State& state = TheState();
    std::vector<Entry*> triggers;
    for (auto& [collider, entry] : state.entries)
        if (collider->isTrigger) triggers.push_back(entry.get());
    // With no triggers now and no pairs from before there is nothing to report, and the walk over
    // all colliders is saved.
    if (!triggers.empty() || !state.touching.empty()) SyncAll();
    // Has to follow the sync, which is where shapes are made. An entry without one cannot serve as
    // a probe.
    std::erase_if(triggers, [](const Entry* trigger) { return !trigger->shape; });
    std::ranges::sort(triggers, {}, &Entry::order);

    // Pairs in the order they are reported: by trigger, then by the other collider's age.
    std::vector<std::pair<Collider*, Collider*>> now;
    std::set<std::pair<Collider*, Collider*>> seen;
    for (Entry* trigger : triggers) {
        const std::vector<Entry*> others = Touching(trigger->object, kAllLayers, QueryTriggers::Collide, trigger);
        for (Entry* other : others) {
            if (other->collider->Object() == trigger->collider->Object()) continue;
            std::pair<Collider*, Collider*> pair{trigger->collider, other->collider};
            // Two triggers find each other once from either side. Ordering by address gives both
            // finds the same pair, so the second insert fails and it is reported once.
            if (other->collider->isTrigger && pair.second < pair.first) std::swap(pair.first, pair.second);
            if (seen.insert(pair).second) now.push_back(pair);
        }
    }

    // The new set is stored before any hook runs, so that a collider removed by a hook is also
    // struck from what the next step compares with.
    const std::set<std::pair<Collider*, Collider*>> before = std::exchange(state.touching, seen);
    const auto alive = [&](Collider* collider) { return state.entries.contains(collider); };
    // From here on hooks run, so entries may be freed. The loops use collider addresses and look
    // them up before each call.
    for (const auto& [a, b] : now) {
        if (!alive(a) || !alive(b)) continue;
        const TriggerReport::Kind kind = before.contains({a, b}) ? TriggerReport::Stay : TriggerReport::Enter;
        TriggerReport::Tell(a, b, kind);
        // The first call may have removed either side, so both are looked up again.
        if (alive(a) && alive(b)) TriggerReport::Tell(b, a, kind);
    }
    for (const auto& [a, b] : before) {
        if (seen.contains({a, b}) || !alive(a) || !alive(b)) continue;
        TriggerReport::Tell(a, b, TriggerReport::Exit);
        if (alive(a) && alive(b)) TriggerReport::Tell(b, a, TriggerReport::Exit);
    }
}

const FrameTask s_step(FrameTask::FixedStep, &Physics::Step);

}  // namespace

namespace CollisionWorld {

// Creates no Bullet shape yet; the first Sync does. Adding twice changes nothing, while removing
// and adding again gives a new number and makes the collider the youngest.
void Add(Collider* collider) {
    State& state = TheState();
    auto& entry = state.entries[collider];
    if (entry) return;
    entry = std::make_unique<Entry>();
    entry->collider = collider;
    entry->order = state.nextOrder++;
}

void Remove(Collider* collider) {
    State& state = TheState();
    const auto found = state.entries.find(collider);
    if (found == state.entries.end()) return;
    // The world holds a bare pointer to the object, so it must leave before the entry is freed. A
    // collider not yet synced, or without a shape, was not in it.
    if (found->second->object.getBroadphaseHandle()) state.world.removeCollisionObject(&found->second->object);
    state.entries.erase(found);
    ForgetPairsOf(collider);
}

// Syncs just this collider, so the box is current between steps too. One that is not registered or
// has no shape gives its object's position as both corners.
std::pair<Vec3, Vec3> Bounds(const Collider* collider) {
    const auto found = TheState().entries.find(collider);
    if (found == TheState().entries.end()) return {collider->Object()->Position(), collider->Object()->Position()};
    Sync(*found->second);
    if (!found->second->shape) return {collider->Object()->Position(), collider->Object()->Position()};
    btVector3 min, max;
    found->second->object.getCollisionShape()->getAabb(found->second->object.getWorldTransform(), min, max);
    return {FromBt(min), FromBt(max)};
}

}  // namespace CollisionWorld

// Bodies

void RigidBody::OnEnable() {
    TheState().bodies.push_back(this);
}

void RigidBody::OnDisable() {
    std::erase(TheState().bodies, Handle<RigidBody>(this));
}

namespace Physics {

std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggers triggers) {
    // Gathers and sorts every hit to return the first, so it costs as much as RaycastAll.
    const List<RaycastHit> hits = RaycastAll(ray, maxDistance, layerMask, triggers);
    return hits.empty() ? std::nullopt : std::optional(hits.front());
}

List<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask, QueryTriggers triggers) {
    auto found = List<RaycastHit>::Empty();
    const float length = std::min(maxDistance, kLongestRay);
    // Written as a negation so that a distance that is not a number is refused along with negative
    // ones. A zero direction could not be normalized.
    if (!(length >= 0) || glm::length(ray.direction) == 0) return found;
    SyncAll();
    const Vec3 direction = glm::normalize(ray.direction);
    const btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + direction * length);
    RayHits hits(layerMask, triggers);
    TheState().world.rayTest(from, to, hits);
    std::set<Entry*> met;
    // Must come before the loop below, which keeps the first hit it sees of each collider.
    std::ranges::stable_sort(hits.hits, {}, &RayHits::Hit::fraction);
    for (const RayHits::Hit& hit : hits.hits) {
        // A ray that starts inside a solid shape passes out of it without a hit. A mesh counts once, where it is met
        // first.
        if (hit.fraction <= 0 || !met.insert(hit.entry).second) continue;
        // Bullet gives hits as a share of the ray: 0.25 of a ray of length 40 is a distance of 10.
        const float distance = hit.fraction * length;
        found.Add({hit.entry->collider, ray.origin + direction * distance, Math::Normalized(hit.normal), distance});
    }
    return found;
}

List<Handle<Collider>> OverlapSphere(Vec3 center, float radius, int layerMask, QueryTriggers triggers) {
    auto found = List<Handle<Collider>>::Empty();
    SyncAll();
    // A radius of zero or less becomes the margin, so the query acts as a test at a point.
    btSphereShape sphere(std::max(radius, kMargin));
    // Not added to the world, so other queries do not find it and nothing has to be removed
    // afterwards.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    btTransform transform;
    transform.setIdentity();
    transform.setOrigin(ToBt(center));
    probe.setWorldTransform(transform);
    const std::vector<Entry*> entries = Touching(probe, layerMask, triggers);
    for (Entry* entry : entries) found.Add(entry->collider);
    return found;
}

void Step() {
    // Goes through a copy, so bodies enabled or disabled meanwhile do not upset the loop; the
    // handle and active checks pass over those that dropped out.
    for (const Handle<RigidBody>& body : std::vector(TheState().bodies))
        if (body && body->IsActiveAndEnabled()) Log::Guard("a body", [&] { body->Advance(); });
    // After the bodies, so that a body moved into a trigger is reported in the same step.
    ReportTriggers();
}

}  // namespace Physics
