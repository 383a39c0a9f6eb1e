/*
 * Keeps a registry of state behaviours by name and turns behaviours written in controller content
 * into prototypes. STATE_BEHAVIOUR fills the registry during static initialization; ReadPrototype
 * later looks a name up there, creates the object and has the linker fill its fields. Copy goes
 * the other way, from an object's dynamic type back to its kind.
 */
#include "engine/animation/state_machine_behaviour.h"

#include <map>

#include "engine/base/type_info.h"
#include "engine/base/yaml.h"
#include "engine/scene/content_linker.h"

namespace {

// The map is a local static, so it exists for the first registration, whichever source file's
// static initializers run first.
std::map<std::string, StateMachineBehaviour::Kind, std::less<>>& Kinds() {
    static std::map<std::string, StateMachineBehaviour::Kind, std::less<>> kinds;
    return kinds;
}

// `Kind` or `{Kind: {field: value}}`.
std::shared_ptr<void> ReadPrototype(const Yaml& node, const ContentLinker& linker) {
    const bool isMap = node.IsMap();
    if (isMap && node.Entries().size() != 1) node.Fail("a behaviour is written as {Kind: {fields}}");
    const std::string& name = isMap ? node.Entries()[0].Key() : node.Scalar();
    const StateMachineBehaviour::Kind* kind = StateMachineBehaviour::Named(name);
    if (!kind) node.Fail(fmt::format("there is no state behaviour '{}'", name));
    std::shared_ptr<StateMachineBehaviour> behaviour = kind->create();
    // `{Kind: }` with a null value counts as plain `Kind`: the fields keep their defaults.
    if (isMap && !node.Entries()[0].IsNull()) linker.Read(node.Entries()[0], kind->type(), behaviour.get());
    auto prototype = std::make_shared<BehaviourPrototype>();
    prototype->behaviour = std::move(behaviour);
    return prototype;
}

const bool g_readsPrototypes = ContentLinker::AddInlineReader(typeid(BehaviourPrototype), &ReadPrototype);

}  // namespace

bool StateMachineBehaviour::Register(const Kind& kind) {
    // A second kind under a name already taken is dropped; the first stays.
    Kinds().emplace(std::string(kind.name), kind);
    return true;
}

const StateMachineBehaviour::Kind* StateMachineBehaviour::Named(std::string_view name) {
    const auto found = Kinds().find(name);
    return found == Kinds().end() ? nullptr : &found->second;
}

const StateMachineBehaviour::Kind* StateMachineBehaviour::KindOf() const {
    // The match is on the exact type, so an unregistered class derived from a registered one gives
    // null, and so does its Copy.
    for (const auto& [name, kind] : Kinds())
        if (*kind.type().id == typeid(*this)) return &kind;
    return nullptr;
}

std::string_view StateMachineBehaviour::KindName() const {
    const Kind* kind = KindOf();
    return kind ? kind->name : std::string_view();
}

std::shared_ptr<StateMachineBehaviour> StateMachineBehaviour::Copy() const {
    const Kind* kind = KindOf();
    return kind ? kind->copy(*this) : nullptr;
}
