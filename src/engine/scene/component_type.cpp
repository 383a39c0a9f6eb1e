/*
 * Keeps the registered component types, found by name or by C++ class, and calls their methods
 * with arguments whose types are known only at run time. SendArguments finds each component's
 * type, searches it and its bases for the method, and hands over to Call, which converts every
 * argument to the parameter's type before invoking. Types must be registered before they can be
 * found.
 */
#include "engine/scene/component_type.h"

#include <deque>
#include <optional>
#include <stdexcept>
#include <unordered_map>

namespace {

struct Registry {
    // A deque does not move its elements when it grows at the end, so the pointers in both maps,
    // and the name keys that view into the stored types, stay valid.
    std::deque<ComponentType> types;
    std::unordered_map<std::string_view, const ComponentType*> byName;
    std::unordered_map<const std::type_info*, const ComponentType*> byId;
};

Registry& TheRegistry() {
    // Made on first use, so types can register during static initialisation in any order, and
    // never deleted, so lookups still work while the program exits.
    static auto* registry = new Registry;
    return *registry;
}

template <class Map, class Key>
const ComponentType* Lookup(const Map& map, const Key& key) {
    const auto found = map.find(key);
    return found == map.end() ? nullptr : found->second;
}

template <class Member>
const Member* FindMember(const ComponentType* type, std::vector<Member> ComponentType::* list, std::string_view name) {
    // Goes from the type itself up to its bases, so a derived class's member hides one of the same
    // name in a base.
    for (; type; type = type->Base())
        for (const Member& member : type->*list)
            if (member.name == name) return &member;
    return nullptr;
}

std::optional<double> AsNumber(Argument argument) {
    switch (argument.type->kind) {
        case TypeKind::Int:
        case TypeKind::Enum: return *static_cast<const int*>(argument.value);
        case TypeKind::Long: return static_cast<double>(*static_cast<const int64_t*>(argument.value));
        case TypeKind::Float: return *static_cast<const float*>(argument.value);
        case TypeKind::Double: return *static_cast<const double*>(argument.value);
        default: return std::nullopt;
    }
}

bool StoreNumber(const TypeInfo& type, void* to, double number) {
    switch (type.kind) {
        case TypeKind::Int:
        case TypeKind::Enum: *static_cast<int*>(to) = Math::ToInt(number); return true;
        case TypeKind::Long: *static_cast<int64_t*>(to) = Math::ToLong(number); return true;
        case TypeKind::Float: *static_cast<float*>(to) = static_cast<float>(number); return true;
        case TypeKind::Double: *static_cast<double*>(to) = number; return true;
        // Any number converts to a bool, 0.5 giving true, but AsNumber takes no bool, so a bool
        // argument fits only a bool parameter.
        case TypeKind::Bool: *static_cast<bool*>(to) = number != 0; return true;
        default: return false;
    }
}

bool Convert(const TypeInfo& type, void* to, Argument from) {
    // Equal types are assigned directly, so an int64 keeps all its digits; only differing number
    // types go through double, which is exact for whole numbers up to 2^53.
    if (&type == from.type) {
        type.assign(to, from.value);
    } else if (const std::optional<double> number = AsNumber(from)) {
        return StoreNumber(type, to, *number);
    } else if (type.kind == TypeKind::Text && from.type->kind == TypeKind::String) {
        *static_cast<Text*>(to) = *static_cast<const std::string*>(from.value);
    } else if (type.kind == TypeKind::String && from.type->kind == TypeKind::Text) {
        *static_cast<std::string*>(to) = *static_cast<const Text*>(from.value);
    } else if (type.kind == TypeKind::Handle && from.type->kind == TypeKind::Handle) {
        const auto& handle = *static_cast<const HandleBase*>(from.value);
        // An empty handle fits every handle type; a set one must point at something the
        // parameter's type accepts, since the write through HandleBase checks nothing.
        if (handle && !type.accepts(handle.Target())) return false;
        *static_cast<HandleBase*>(to) = handle;
    } else {
        return false;
    }
    return true;
}

}  // namespace

void ComponentMethod::Call(Component* component, std::span<const Argument> arguments) const {
    // owned keeps the converted values alive until invoke returns; values holds the plain pointers
    // to them, in parameter order.
    std::vector<std::shared_ptr<void>> owned;
    std::vector<void*> values;
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const TypeInfo& type = parameters[i]();
        values.push_back(owned.emplace_back(type.create()).get());
        // Arguments beyond the parameters are ignored, while a missing one throws: a method with
        // two parameters takes three arguments, but given one it fails at argument 2.
        if (i >= arguments.size() || !Convert(type, values.back(), arguments[i]))
            throw std::logic_error(
                fmt::format("{} needs a {} as argument {}", name, ReadableTypeName(*type.id), i + 1));
    }
    // Reached only once every argument has converted, so a bad one never leaves the method half
    // done.
    invoke(component, values.data());
}

const ComponentType* ComponentType::Named(std::string_view name) {
    return Lookup(TheRegistry().byName, name);
}

const ComponentType* ComponentType::Of(const Component& component) {
    // typeid gives the object's most derived class, so a class that is not registered itself gives
    // null even when its base is.
    return Lookup(TheRegistry().byId, &typeid(component));
}

bool ComponentType::Register(ComponentType type) {
    const ComponentType& stored = TheRegistry().types.emplace_back(std::move(type));
    TheRegistry().byId.emplace(stored.id, &stored);
    // emplace leaves the first holder of a name in place; the later type can still be found by its
    // class.
    if (!TheRegistry().byName.emplace(stored.name, &stored).second)
        Log::Fault(fmt::format("two components are registered as {}", stored.name));
    return true;
}

const ComponentType* ComponentType::Base() const {
    // Looked up at each call rather than at registration, so a base may be registered after its
    // derived classes.
    return Lookup(TheRegistry().byId, baseId);
}

bool ComponentType::IsA(const ComponentType& other) const {
    return this == &other || (Base() && Base()->IsA(other));
}

const ComponentField* ComponentType::FindField(std::string_view fieldName) const {
    return FindMember(this, &ComponentType::ownFields, fieldName);
}

const ComponentMethod* ComponentType::FindMethod(std::string_view methodName) const {
    return FindMember(this, &ComponentType::ownMethods, methodName);
}

bool SendArguments(Handle<SceneObject> object, std::string_view method, std::span<const Argument> arguments) {
    if (!object) return false;
    bool received = false;
    for (const Handle<Component>& component : object->GetAll<Component>()) {
        // An earlier component's method may have destroyed this one, so the handle is tested again
        // on its turn.
        const ComponentType* type = component ? ComponentType::Of(*component) : nullptr;
        const ComponentMethod* found = type ? type->FindMethod(method) : nullptr;
        if (!found) continue;
        // Set before the call: having the method is what counts, not whether the arguments
        // convert.
        received = true;
        Log::Guard(method, [&] { found->Call(component.Get(), arguments); });
    }
    return received;
}
