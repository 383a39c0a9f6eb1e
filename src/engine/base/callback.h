// Callback<Args...>: a function and its owner. It is skipped once the owner is gone.
//
//   {this, &Shop::OnBought}                  a method; equal to any callback of the same owner and method
//   {this, [this, id](int count) { ... }}    a lambda with an owner; equal only to its copies
//   [](int count) { ... }                    a lambda that captures nothing, or a plain function
//   Unowned([id](int count) { ... })         work that must happen even if the screen is gone; never captures `this`
//
// The function may take all of the arguments or none. Calling an empty callback does nothing.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/base/handle.h"
#include "engine/base/log.h"

// Maps a scene object or component to its counterpart in a copy being made; anything outside maps to itself.
using Remap = std::function<Tracked*(Tracked*)>;

template <class Function>
struct Unowned {
    explicit Unowned(Function work) : function(std::move(work)) {}
    Function function;
};

template <class Function, class... Args>
concept CallableWithAllOrNone = std::is_invocable_v<Function&, Args...> || std::is_invocable_v<Function&>;

template <class... Args>
class Callback {
public:
    // What runs. Only template bindings derive from it outside this header.
    struct Body : std::enable_shared_from_this<Body> {
        virtual ~Body() = default;
        virtual void Run(Tracked* owner, Args... args) = 0;
        virtual bool Equals(const Body& other) const { return this == &other; }
        // The body for a copy of the owner; none for a lambda, whose captures point at the source.
        virtual std::shared_ptr<Body> ForCopy(const Remap&) { return nullptr; }
    };

    Callback() = default;
    Callback(std::nullptr_t) {}

    template <class Owner, class Method>
        requires std::is_member_function_pointer_v<Method> &&
                 (std::is_invocable_v<Method, Owner*, Args...> || std::is_invocable_v<Method, Owner*>)
    Callback(Owner* owner, Method method) : Callback(HandleBase(owner), MakeMethodBody(method)) {}

    template <class Owner, class Method>
        requires std::is_member_function_pointer_v<Method>
    Callback(const Handle<Owner>& owner, Method method) : Callback(owner.Get(), method) {}

    template <CallableWithAllOrNone<Args...> Function>
        requires(!std::is_member_function_pointer_v<Function>)
    Callback(HandleBase owner, Function function)
        : Callback(owner, std::shared_ptr<Body>(new FunctionBody<Function>(std::move(function)))) {}

    template <class Function>
        requires(std::is_empty_v<Function> || std::is_pointer_v<Function>) && CallableWithAllOrNone<Function, Args...>
    Callback(Function function) : m_body(new FunctionBody<Function>(function)) {}

    template <CallableWithAllOrNone<Args...> Function>
    Callback(Unowned<Function> unowned) : m_body(new FunctionBody<Function>(std::move(unowned.function))) {}

    Callback(HandleBase owner, std::shared_ptr<Body> body)
        : m_owner(owner), m_body(owner ? std::move(body) : nullptr) {}

    // True when calling it would run something.
    explicit operator bool() const { return m_body && (m_owner || !m_owner.WasSet()); }

    void operator()(Args... args) const {
        if (!*this) return;
        // The body is held here, so that it may clear or replace this callback while it runs.
        const std::shared_ptr<Body> body = m_body;
        Log::Guard("callback", [&] { body->Run(m_owner.Target(), std::forward<Args>(args)...); });
    }

    friend bool operator==(const Callback& a, const Callback& b) {
        if (!a || !b) return !a && !b;
        return a.m_owner == b.m_owner && a.m_body->Equals(*b.m_body);
    }

    // This callback as it belongs in a cloned object.
    Callback ForCopy(const Remap& remap) const {
        if (!*this || !m_owner) return *this;
        Tracked* owner = remap(m_owner.Target());
        std::shared_ptr<Body> body = m_body->ForCopy(remap);
        return !body && owner == m_owner.Target() ? *this : Callback(HandleBase(owner), std::move(body));
    }

private:
    template <class Function>
    struct FunctionBody final : Body {
        explicit FunctionBody(Function work) : function(std::move(work)) {}
        void Run(Tracked*, [[maybe_unused]] Args... args) override {
            if constexpr (std::is_invocable_v<Function&, Args...>)
                function(std::forward<Args>(args)...);
            else
                function();
        }
        bool Equals(const Body& other) const override {
            if constexpr (std::is_pointer_v<Function>)
                if (const auto* same = dynamic_cast<const FunctionBody*>(&other)) return same->function == function;
            return this == &other;
        }
        Function function;
    };

    template <class Class, class Signature>
    struct MethodBody final : Body {
        explicit MethodBody(Signature Class::* member) : method(member) {}
        void Run(Tracked* owner, [[maybe_unused]] Args... args) override {
            if constexpr (std::is_invocable_v<Signature Class::*, Class*, Args...>)
                (static_cast<Class*>(owner)->*method)(std::forward<Args>(args)...);
            else
                (static_cast<Class*>(owner)->*method)();
        }
        bool Equals(const Body& other) const override {
            const auto* same = dynamic_cast<const MethodBody*>(&other);
            return same && same->method == method;
        }
        std::shared_ptr<Body> ForCopy(const Remap&) override { return this->shared_from_this(); }
        Signature Class::* method;
    };

    template <class Class, class Signature>
    static std::shared_ptr<Body> MakeMethodBody(Signature Class::* method) {
        return std::shared_ptr<Body>(new MethodBody<Class, Signature>(method));
    }

    HandleBase m_owner;
    std::shared_ptr<Body> m_body;
};
