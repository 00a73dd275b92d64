#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/engine/EngineObject.h"
#include "platform/runtime/Exceptions.h"

namespace core {

namespace detail {

// Unique addresses that name a callback type, a bound function and the closure kind. Plain
// (non-const) variables so that no constant merging can give two of them one address.
template <class... Ts>
struct ActionTypeTag {
    static inline char id = 0;
};
template <auto F>
struct FunctionTag {
    static inline char id = 0;
};
inline char g_ClosureTag = 0;

template <class... Ts>
const void* ActionTypeKey() {
    return &ActionTypeTag<Ts...>::id;
}

// How a callback receives one argument: scalars by value, everything else by const reference,
// so that a delivery to many subscribers copies nothing.
template <class T>
using ArgOf = std::conditional_t<std::is_scalar_v<T>, T, const T&>;

// The address that identifies a target object, the same whichever base the caller names it by.
template <class C>
const void* IdentityOf(C* obj) {
    if constexpr (std::is_polymorphic_v<C>) {
        return dynamic_cast<const void*>(obj);
    } else {
        return static_cast<const void*>(obj);
    }
}

}  // namespace detail

// The untyped half of a callback: its identity and how it is kept alive. The bus compares
// callbacks of any type through it and calls them through the erased trampoline.
class MyEventActionBase {
public:
    using ErasedCall = void (*)();

    // An absent callback: calls nothing, equals only other absent callbacks.
    bool IsAbsent() const { return fn_id_ == nullptr; }

    // The owner of a shared-owner binding is gone (or, for an engine object, destroyed); so is
    // the engine object of a raw binding.
    bool IsExpired() const { return expired_ != nullptr && expired_(instance_); }

    // Same callback type, same function, same target object. Two absent callbacks are equal.
    bool SameAs(const MyEventActionBase& other) const {
        if (IsAbsent() || other.IsAbsent()) return IsAbsent() && other.IsAbsent();
        return type_key_ == other.type_key_ && fn_id_ == other.fn_id_ && target_ == other.target_;
    }

    // The key of the callback type (one per argument type list).
    const void* TypeKey() const { return type_key_; }
    // With TypeKey, what SameAs compares of a present callback: the function (or the closure
    // tag) and the target (or the closure's token).
    const void* FunctionKey() const { return fn_id_; }
    const void* TargetKey() const { return target_; }

    // The typed trampoline, erased, and its first argument. A holder of the callback may keep
    // these two and call detail::TypedCall<Ts...> with them for as long as the callback lives.
    ErasedCall Trampoline() const { return call_; }
    void* Instance() const { return instance_; }

protected:
    MyEventActionBase() = default;
    explicit MyEventActionBase(const void* typeKey) : type_key_(typeKey) {}

    ErasedCall call_ = nullptr;
    void* instance_ = nullptr;      // the object, the closure or the owner cell
    const void* type_key_ = nullptr;
    const void* fn_id_ = nullptr;   // the bound function, or the closure tag
    const void* target_ = nullptr;  // the target object, or the closure's token
    bool (*expired_)(const void* instance) = nullptr;
    std::shared_ptr<void> storage_;  // owns the closure or the owner cell
};

namespace detail {

// The trampoline of a callback taking Ts...: its first argument is the callback's Instance().
template <class... Ts>
using TypedCall = void (*)(void*, ArgOf<Ts>...);

}  // namespace detail

// A callback without result taking Ts..., carrying an identity for equality: "the same function
// on the same target". Member functions are bound through a trampoline per method, so a call
// is one indirect call.
template <class... Ts>
class MyEventAction : public MyEventActionBase {
    static_assert(sizeof...(Ts) <= 16, "a callback takes at most 16 arguments");
    static_assert(((!std::is_reference_v<Ts> && !std::is_const_v<Ts> && !std::is_volatile_v<Ts>) && ...),
                  "callback argument types are plain value types; a bound function may still take const T&");

    using Call = detail::TypedCall<Ts...>;

public:
    MyEventAction() : MyEventActionBase(detail::ActionTypeKey<Ts...>()) {}
    MyEventAction(std::nullptr_t) : MyEventAction() {}

    // Member function on a raw pointer; the owner unsubscribes before it dies. An engine object
    // is bound with its life token as well: once destroyed (or freed) it is never called, as with
    // a shared owner.
    template <auto Method, class C>
    static MyEventAction Bind(C* obj) {
        static_assert(std::is_invocable_v<decltype(Method), C*, detail::ArgOf<Ts>...>,
                      "the method cannot be called with the callback's argument types");
        if (obj == nullptr) throw platform::ArgumentException("Delegate to an instance method cannot have null 'this'.");
        MyEventAction a;
        a.fn_id_ = &detail::FunctionTag<Method>::id;
        a.target_ = detail::IdentityOf(obj);
        if constexpr (std::is_base_of_v<engine::EngineObject, std::remove_cv_t<C>>) {
            struct Cell {
                C* obj;
                engine::LifeToken life;
            };
            auto cell = std::make_shared<Cell>(Cell{obj, const_cast<std::remove_cv_t<C>*>(obj)->GetLifeToken()});
            a.instance_ = cell.get();
            a.storage_ = std::move(cell);
            a.expired_ = [](const void* instance) { return !static_cast<const Cell*>(instance)->life.IsAlive(); };
            a.SetCall([](void* instance, detail::ArgOf<Ts>... args) {
                const Cell* held = static_cast<const Cell*>(instance);
                if (!held->life.IsAlive()) return;
                std::invoke(Method, held->obj, args...);
            });
        } else {
            a.instance_ = const_cast<void*>(static_cast<const void*>(obj));
            a.SetCall([](void* instance, detail::ArgOf<Ts>... args) {
                std::invoke(Method, static_cast<C*>(instance), args...);
            });
        }
        return a;
    }

    // Member function on a shared owner. Holds the owner weakly and is never called once the
    // owner is gone, nor once an engine object has been destroyed.
    template <auto Method, class C>
    static MyEventAction Bind(const std::shared_ptr<C>& obj) {
        static_assert(std::is_invocable_v<decltype(Method), C*, detail::ArgOf<Ts>...>,
                      "the method cannot be called with the callback's argument types");
        if (!obj) throw platform::ArgumentException("Delegate to an instance method cannot have null 'this'.");
        using Cell = std::weak_ptr<C>;
        auto cell = std::make_shared<Cell>(obj);
        MyEventAction a;
        a.fn_id_ = &detail::FunctionTag<Method>::id;
        a.target_ = detail::IdentityOf(obj.get());
        a.instance_ = cell.get();
        a.storage_ = std::move(cell);
        a.expired_ = [](const void* instance) {
            std::shared_ptr<C> held = static_cast<const Cell*>(instance)->lock();
            return !held || !OwnerAlive(held.get());
        };
        a.SetCall([](void* instance, detail::ArgOf<Ts>... args) {
            std::shared_ptr<C> held = static_cast<const Cell*>(instance)->lock();
            if (!held || !OwnerAlive(held.get())) return;
            std::invoke(Method, held.get(), args...);
        });
        return a;
    }

    // Free or static function.
    template <auto Fn>
    static MyEventAction Bind() {
        static_assert(std::is_invocable_v<decltype(Fn), detail::ArgOf<Ts>...>,
                      "the function cannot be called with the callback's argument types");
        MyEventAction a;
        a.fn_id_ = &detail::FunctionTag<Fn>::id;
        a.SetCall([](void*, detail::ArgOf<Ts>... args) { std::invoke(Fn, args...); });
        return a;
    }

    // A closure; two closures of one callback type with one token are the same callback.
    template <class F>
    static MyEventAction FromClosure(F&& f, const void* token) {
        using Fn = std::decay_t<F>;
        static_assert(std::is_invocable_v<Fn&, detail::ArgOf<Ts>...>,
                      "the closure cannot be called with the callback's argument types");
        auto held = std::make_shared<Fn>(std::forward<F>(f));
        MyEventAction a;
        a.fn_id_ = &detail::g_ClosureTag;
        a.target_ = token;
        a.instance_ = held.get();
        a.storage_ = std::move(held);
        a.SetCall([](void* instance, detail::ArgOf<Ts>... args) { std::invoke(*static_cast<Fn*>(instance), args...); });
        return a;
    }

    explicit operator bool() const { return !IsAbsent(); }

    // Calling an absent callback is a null reference, as invoking a null delegate would be.
    void operator()(detail::ArgOf<Ts>... args) const {
        if (call_ == nullptr) throw platform::NullReferenceException();
        Invoke(args...);
    }

    // The call without the absence test, for callers that tested already.
    void Invoke(detail::ArgOf<Ts>... args) const { reinterpret_cast<Call>(call_)(instance_, args...); }

    bool operator==(const MyEventAction& other) const { return SameAs(other); }

private:
    void SetCall(Call call) { call_ = reinterpret_cast<ErasedCall>(call); }

    template <class C>
    static bool OwnerAlive(C* target) {
        if constexpr (std::is_base_of_v<engine::EngineObject, std::remove_cv_t<C>>) {
            return target->IsAlive();
        } else {
            (void)target;
            return true;
        }
    }
};

}  // namespace core
