// Registration of component classes, and calls by name. In the component's .cpp, outside any namespace:
//
//   COMPONENT(DialogCommon, DialogBase, FIELDS(m_sSubject, m_asButton), METHODS(OnDecide, OnAnimationEnd))
//
// FIELDS are what templates set and clones copy; METHODS are what bindings, clip events and Send call. Either may be
// left out. Private members may be listed; overloaded methods may not. The base is the nearest registered one.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/base/handler_list.h"
#include "engine/base/type_info.h"
#include "engine/scene/component.h"

struct ComponentField {
    std::string_view name;
    TypeGetter type;
    void* (*in)(Component* component);
};

// A value and its type, as passed to a method that is called by name.
struct Argument {
    const TypeInfo* type;
    const void* value;
};

struct ComponentMethod {
    std::string_view name;
    std::vector<TypeGetter> parameters;
    void (*invoke)(Component* component, void* const* values);

    // Converts between numbers, between texts and between handles. Surplus arguments are dropped; a missing or
    // unconvertible one throws.
    void Call(Component* component, std::span<const Argument> arguments) const;
};

class ComponentType {
public:
    // The per-frame hooks, as bits of `frameHooks`.
    enum FrameHook : uint8_t { kFixedStep = 1, kUpdate = 2, kAnimate = 4, kLateUpdate = 8, kEveryFrameHook = 15 };

    std::string_view name;
    const std::type_info* id;
    const std::type_info* baseId;
    std::unique_ptr<Component> (*create)();  // null for an abstract class
    std::vector<ComponentField> ownFields;
    std::vector<ComponentMethod> ownMethods;
    // The per-frame hooks that the class or one of its bases overrides; the frame calls no others on it.
    uint8_t frameHooks = kEveryFrameHook;

    // Null when not registered.
    static const ComponentType* Named(std::string_view name);
    static const ComponentType* Of(const Component& component);
    static bool Register(ComponentType type);

    const ComponentType* Base() const;
    bool IsA(const ComponentType& other) const;
    // These include what the bases list.
    const ComponentField* FindField(std::string_view fieldName) const;
    const ComponentMethod* FindMethod(std::string_view methodName) const;
};

bool SendArguments(Handle<SceneObject> object, std::string_view method, std::span<const Argument> arguments);

// Calls the registered method of that name on every component of the object that has one; false when none has.
template <class... Args>
bool Send(Handle<SceneObject> object, std::string_view method, const Args&... args) {
    const std::vector<Argument> arguments{Argument{&TypeOf<Args>(), &args}...};
    return SendArguments(object, method, arguments);
}

namespace component_detail {

template <std::size_t N>
struct Name {
    constexpr Name(const char (&literal)[N]) { std::copy_n(literal, N, text); }
    char text[N];
};

template <class Method>
struct Signature;
template <class Class, class Result, class... Parameters>
struct Signature<Result (Class::*)(Parameters...)> {
    static_assert(!std::is_same_v<Result, Routine>, "list a method that starts the routine");

    template <class T, auto method>
    static ComponentMethod Describe(std::string_view name) {
        return {name, {&TypeOf<std::decay_t<Parameters>>...}, [](Component* component, void* const* values) {
                    [&]<std::size_t... I>(std::index_sequence<I...>) {
                        (static_cast<T*>(component)->*method)(*static_cast<std::decay_t<Parameters>*>(values[I])...);
                    }(std::index_sequence_for<Parameters...>());
                }};
    }
};
template <class Class, class Result, class... Parameters>
struct Signature<Result (Class::*)(Parameters...) const> : Signature<Result (Class::*)(Parameters...)> {};

template <Name name, auto member>
struct Member {
    template <class T>
    static void AddTo(ComponentType& type) {
        if constexpr (std::is_member_function_pointer_v<decltype(member)>) {
            type.ownMethods.push_back(Signature<decltype(member)>::template Describe<T, member>(name.text));
        } else {
            using Field = std::remove_reference_t<decltype(std::declval<T&>().*member)>;
            type.ownFields.push_back(
                {name.text, &TypeOf<Field>, [](Component* c) -> void* { return &(static_cast<T*>(c)->*member); }});
        }
    }
};

// A hook that no class below Component declares is named as Component's own.
template <auto fixedStep, auto update, auto animate, auto lateUpdate>
struct FrameHooks {
    template <class Hook>
    static constexpr uint8_t If(uint8_t bit) {
        return std::is_same_v<Hook, void (Component::*)()> ? 0 : bit;
    }
    template <class T>
    static void AddTo(ComponentType& type) {
        type.frameHooks =
            If<decltype(fixedStep)>(ComponentType::kFixedStep) | If<decltype(update)>(ComponentType::kUpdate) |
            If<decltype(animate)>(ComponentType::kAnimate) | If<decltype(lateUpdate)>(ComponentType::kLateUpdate);
    }
};

// Instantiated explicitly, because the arguments of an explicit instantiation may name private members.
template <class T, class Base, Name name, class... Members>
struct Registration {
    static_assert(std::is_base_of_v<Base, T>);

    static ComponentType Describe() {
        ComponentType type{name.text, &typeid(T), &typeid(Base), nullptr, {}, {}};
        if constexpr (std::is_default_constructible_v<T>)
            type.create = []() -> std::unique_ptr<Component> { return std::unique_ptr<Component>(new T()); };
        (Members::template AddTo<T>(type), ...);
        return type;
    }
    static const bool registered;
};

template <class T, class Base, Name name, class... Members>
const bool Registration<T, Base, name, Members...>::registered = ComponentType::Register(Describe());

}  // namespace component_detail

// Pasting turns a leading FIELDS into COMPONENT_FIELDS before the record macro of that name can expand.
#define COMPONENT(Type, Base, ...)                                                                               \
    template struct component_detail::Registration<                                                              \
        Type, Base, #Type,                                                                                       \
        component_detail::FrameHooks<&Type::OnFixedStep, &Type::OnUpdate, &Type::OnAnimate, &Type::OnLateUpdate> \
            COMPONENT_MEMBERS(Type, COMPONENT_##__VA_ARGS__)>;

#define COMPONENT_
#define COMPONENT_FIELDS(...) __VA_ARGS__
#define COMPONENT_METHODS(...) __VA_ARGS__
#define METHODS(...) __VA_ARGS__
#define COMPONENT_MEMBERS(Type, ...) __VA_OPT__(COMPONENT_SCAN(COMPONENT_MEMBER(Type, __VA_ARGS__)))
#define COMPONENT_MEMBER(Type, member, ...) \
    , component_detail::Member<#member, &Type::member> __VA_OPT__(COMPONENT_NEXT COMPONENT_CALL(Type, __VA_ARGS__))
#define COMPONENT_NEXT() COMPONENT_MEMBER
#define COMPONENT_CALL ()
// Each scan unrolls one more member.
#define COMPONENT_SCAN(...) \
    COMPONENT_SCAN16(COMPONENT_SCAN16(COMPONENT_SCAN16(COMPONENT_SCAN16(COMPONENT_SCAN16(__VA_ARGS__)))))
#define COMPONENT_SCAN16(...) COMPONENT_SCAN4(COMPONENT_SCAN4(COMPONENT_SCAN4(COMPONENT_SCAN4(__VA_ARGS__))))
#define COMPONENT_SCAN4(...) COMPONENT_SCAN1(COMPONENT_SCAN1(COMPONENT_SCAN1(COMPONENT_SCAN1(__VA_ARGS__))))
#define COMPONENT_SCAN1(...) __VA_ARGS__
