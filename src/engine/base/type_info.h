// The type-erased tables behind the field lists (fields.h). Codecs are plain functions that walk a TypeInfo and a
// pointer; include this header only where one is called.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/base/asset.h"
#include "engine/base/fields.h"
#include "engine/base/handle.h"
#include "engine/base/list.h"
#include "engine/base/math.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/text.h"

class Value;
template <class... Args>
class HandlerList;

// What the pointer that comes with a TypeInfo points at.
enum class TypeKind {
    Bool,
    Int,
    Long,  // int64_t
    Float,
    Double,
    Enum,    // an int
    Text,    // nullable
    String,  // std::string
    Vec2,
    Vec3,
    Vec4,
    Color,
    Rect,
    Record,    // a struct with a field list, held by value
    Asset,     // an asset that decodes its own files; only ever behind a Ref
    Ref,       // Ref<element>
    List,      // List<element>
    Map,       // OrderedMap<std::string, element>
    Value,     // a dynamic Value
    Handle,    // a HandleBase
    Handlers,  // a HandlerList<>
};

// Tables refer to each other through functions, so that a record can contain itself.
using TypeGetter = const TypeInfo& (*)();

struct FieldInfo {
    std::string_view name;
    std::ptrdiff_t offset;
    TypeGetter type;

    void* In(void* record) const { return static_cast<char*>(record) + offset; }
    const void* In(const void* record) const { return static_cast<const char*>(record) + offset; }
};

struct TypeInfo {
    TypeKind kind;
    const std::type_info* id;

    // Every kind but Asset. `reset` assigns T{}: zero, false or null.
    std::shared_ptr<void> (*create)() = nullptr;
    void (*reset)(void* value) = nullptr;
    void (*assign)(void* to, const void* from) = nullptr;

    // Enum; null when it has no names.
    const EnumNames* enumNames = nullptr;

    // Record.
    std::vector<FieldInfo> fields;
    bool keyedByName = false;
    void (*afterRead)(void* record) = nullptr;
    const FieldInfo* FindField(std::string_view name) const;
    // Record: `count` new ones side by side in one allocation, `size` bytes apart; the pointer is the first. A reader
    // makes the records of a list this way, a few dozen at a time. Each shares the allocation, so one kept record keeps
    // its neighbours.
    std::shared_ptr<void> (*createMany)(std::size_t count) = nullptr;
    // sizeof the type; 0 for an Asset.
    std::size_t size = 0;

    // Record or Asset that derives from Asset.
    Asset* (*asAsset)(void* value) = nullptr;
    // Asset.
    std::span<const char* const> extensions;
    std::shared_ptr<void> (*decode)(const ContentFile& file) = nullptr;

    // Ref, List and Map.
    TypeGetter element = nullptr;
    bool (*isNull)(const void* value) = nullptr;
    // Ref. `target` is null for an empty one; `point` takes what the element's `create` or `decode` gave.
    void* (*target)(const void* ref) = nullptr;
    void (*point)(void* ref, std::shared_ptr<void> target) = nullptr;
    // List and Map. `remake` leaves a list of `count` default elements, or an empty map, that is not null.
    std::size_t (*count)(const void* container) = nullptr;
    void (*remake)(void* container, std::size_t count) = nullptr;
    // List.
    void* (*at)(const void* list, std::size_t index) = nullptr;
    // Map. `entry` inserts the key when it is absent.
    List<std::string> (*keys)(const void* map) = nullptr;
    void* (*entry)(void* map, const std::string& key) = nullptr;

    // Handle: whether it may point at this object.
    bool (*accepts)(const Tracked* target) = nullptr;
};

namespace type_info_detail {

// Turns the members of a prototype into names and offsets.
struct FieldCollector {
    template <class... Members>
    void operator()(std::string_view names, Members&... members) {
        Add(names, {FieldInfo{{}, reinterpret_cast<char*>(&members) - prototype, &TypeOf<Members>}...});
    }
    void Add(std::string_view names, std::initializer_list<FieldInfo> unnamed);

    char* prototype;
    std::vector<FieldInfo>& fields;
};

template <class T>
concept HasFields = requires(T& record, FieldCollector& visit) { record.VisitFields(visit); };

template <class T>
concept DecodesItself = requires(const ContentFile& file) { T::Decode(file); };

template <class T>
struct Scalar;
// clang-format off
template <> struct Scalar<bool> { static constexpr TypeKind kind = TypeKind::Bool; };
template <> struct Scalar<int> { static constexpr TypeKind kind = TypeKind::Int; };
template <> struct Scalar<int64_t> { static constexpr TypeKind kind = TypeKind::Long; };
template <> struct Scalar<float> { static constexpr TypeKind kind = TypeKind::Float; };
template <> struct Scalar<double> { static constexpr TypeKind kind = TypeKind::Double; };
template <> struct Scalar<Text> { static constexpr TypeKind kind = TypeKind::Text; };
template <> struct Scalar<std::string> { static constexpr TypeKind kind = TypeKind::String; };
template <> struct Scalar<Vec2> { static constexpr TypeKind kind = TypeKind::Vec2; };
template <> struct Scalar<Vec3> { static constexpr TypeKind kind = TypeKind::Vec3; };
template <> struct Scalar<Vec4> { static constexpr TypeKind kind = TypeKind::Vec4; };
template <> struct Scalar<Color> { static constexpr TypeKind kind = TypeKind::Color; };
template <> struct Scalar<Rect> { static constexpr TypeKind kind = TypeKind::Rect; };
template <> struct Scalar<Value> { static constexpr TypeKind kind = TypeKind::Value; };
template <> struct Scalar<HandlerList<>> { static constexpr TypeKind kind = TypeKind::Handlers; };
// clang-format on

template <class T>
std::shared_ptr<void> NewMany(std::size_t count) {
    // The number of records that stand, then the records.
    constexpr std::size_t kHead = alignof(std::max_align_t);
    static_assert(alignof(T) <= kHead && sizeof(std::size_t) <= kHead);
    ref_detail::Cell cell = ref_detail::NewCell(kHead + count * sizeof(T));
    char* const room = static_cast<char*>(cell.room.get());
    std::size_t& built = *new (room) std::size_t(0);
    T* const first = reinterpret_cast<T*>(room + kHead);
    *cell.destroy = [](void* records) {
        T* const first = reinterpret_cast<T*>(static_cast<char*>(records) + kHead);
        for (std::size_t left = *static_cast<std::size_t*>(records); left > 0; --left) first[left - 1].~T();
    };
    for (; built < count; ++built) new (first + built) T();
    return {std::move(cell.room), first};
}

template <class T>
void Describe(TypeInfo& type, T*) {
    if constexpr (std::is_base_of_v<Asset, T>) type.asAsset = [](void* v) -> Asset* { return static_cast<T*>(v); };
    if constexpr (DecodesItself<T>) {
        type.kind = TypeKind::Asset;
        type.extensions = T::kExtensions;
        type.decode = [](const ContentFile& file) -> std::shared_ptr<void> { return T::Decode(file).Shared(); };
    } else if constexpr (HasFields<T>) {
        type.kind = TypeKind::Record;
        T prototype{};
        FieldCollector collector{reinterpret_cast<char*>(&prototype), type.fields};
        prototype.VisitFields(collector);
        if constexpr (requires { T::kKeyedByName; }) type.keyedByName = T::kKeyedByName;
        if constexpr (requires { prototype.AfterRead(); })
            type.afterRead = [](void* v) { static_cast<T*>(v)->AfterRead(); };
        // Only a record of its own allocation can find its owner.
        if constexpr (!requires { prototype.weak_from_this(); }) {
            type.createMany = &NewMany<T>;
        }
    } else if constexpr (std::is_enum_v<T>) {
        static_assert(sizeof(T) == sizeof(int), "an enumeration in a field list is 32 bits wide");
        type.kind = TypeKind::Enum;
        if constexpr (requires { NamesOf(T{}); }) type.enumNames = &NamesOf(T{});
    } else {
        type.kind = Scalar<T>::kind;  // an error here: the type is incomplete or has no field list
    }
}

template <class T>
void Describe(TypeInfo& type, Ref<T>*) {
    type.kind = TypeKind::Ref;
    type.element = &TypeOf<T>;
    type.isNull = [](const void* v) { return !*static_cast<const Ref<T>*>(v); };
    type.target = [](const void* v) -> void* { return static_cast<const Ref<T>*>(v)->Get(); };
    type.point = [](void* v, std::shared_ptr<void> target) {
        *static_cast<Ref<T>*>(v) = Ref<T>::FromShared(std::move(target));
    };
}

template <class T>
void Describe(TypeInfo& type, List<T>*) {
    type.kind = TypeKind::List;
    type.element = &TypeOf<T>;
    type.isNull = [](const void* v) { return static_cast<const List<T>*>(v)->IsNull(); };
    type.count = [](const void* v) { return static_cast<const List<T>*>(v)->size(); };
    type.remake = [](void* v, std::size_t count) { *static_cast<List<T>*>(v) = List<T>(ListStorage<T>(count)); };
    type.at = [](const void* v, std::size_t i) -> void* {
        return const_cast<T*>(&(*static_cast<const List<T>*>(v))[i]);
    };
}

template <class T>
void Describe(TypeInfo& type, OrderedMap<std::string, T>*) {
    using Map = OrderedMap<std::string, T>;
    type.kind = TypeKind::Map;
    type.element = &TypeOf<T>;
    type.isNull = [](const void* v) { return static_cast<const Map*>(v)->IsNull(); };
    type.count = [](const void* v) -> std::size_t { return static_cast<const Map*>(v)->Count(); };
    type.remake = [](void* v, std::size_t) { static_cast<Map*>(v)->Clear(); };
    type.keys = [](const void* v) { return static_cast<const Map*>(v)->Keys(); };
    type.entry = [](void* v, const std::string& key) -> void* { return &(*static_cast<Map*>(v))[key]; };
}

template <class T>
void Describe(TypeInfo& type, Handle<T>*) {
    type.kind = TypeKind::Handle;
    type.accepts = [](const Tracked* target) { return dynamic_cast<const T*>(target) != nullptr; };
}

template <class T>
const TypeInfo* Build() {
    auto* type = new TypeInfo{{}, &typeid(T)};
    if constexpr (!DecodesItself<T>) {
        type->create = &ref_detail::New<T>;
        type->reset = [](void* v) { *static_cast<T*>(v) = T{}; };
        type->assign = [](void* to, const void* from) { *static_cast<T*>(to) = *static_cast<const T*>(from); };
        type->size = sizeof(T);
    }
    Describe(*type, static_cast<T*>(nullptr));
    return type;
}

}  // namespace type_info_detail

template <class T>
const TypeInfo& TypeOf() {
    static const TypeInfo* const type = type_info_detail::Build<T>();
    return *type;
}
