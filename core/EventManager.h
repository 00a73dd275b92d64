#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "core/BoxedValue.h"
#include "core/BoxedValueList.h"
#include "core/EventRegister.h"
#include "core/GenericDelegation.h"
#include "core/IDelegation.h"
#include "core/MyEventAction.h"

namespace core {

namespace detail {

// The type an argument is published as: text literals travel as std::string.
template <class T>
struct PublishedTypeOf {
    using type = std::remove_cv_t<T>;
};
template <>
struct PublishedTypeOf<const char*> {
    using type = std::string;
};
template <>
struct PublishedTypeOf<char*> {
    using type = std::string;
};
template <class T>
using PublishedType = typename PublishedTypeOf<std::remove_cv_t<T>>::type;

}  // namespace detail

// The process-wide event bus: typed callbacks subscribed under integer ids, served in
// subscription order on the publisher's thread before Publish returns. Main thread only.
// Callbacks may subscribe and unsubscribe (or destroy what they unsubscribe) while a delivery runs:
// one added takes part from the next publish; one removed is never called after its removal, and
// its wrapper (holding a closure's state) lives until the outermost delivery ends. A raw binding
// stays the caller's to unsubscribe before its target dies; a shared-owner binding, and a raw
// binding of an engine object, are never called once their target is gone or destroyed.
class EventManager {
public:
    // What a Subscribe made: the id (narrowed to 16 bits) and the wrapper, also when the
    // subscription was refused as a duplicate.
    struct ReceiptInfo {
        std::int16_t name_ = 0;
        std::shared_ptr<IDelegation> delegate_;

        ReceiptInfo() = default;
        ReceiptInfo(std::int32_t n, std::shared_ptr<IDelegation> d)
            : name_(static_cast<std::int16_t>(n)), delegate_(std::move(d)) {}
    };

    static EventManager& Instance() {
        static EventManager& instance = Create();
        return instance;
    }

    EventManager(const EventManager&) = delete;
    EventManager& operator=(const EventManager&) = delete;

    // Adds the callback at the end of the id's list unless an equal callback is there already.
    template <class... Ts>
    ReceiptInfo Subscribe(std::int32_t ev_name, MyEventAction<Ts...> subscriber) {
        static_assert(sizeof...(Ts) <= 12, "the bus carries at most 12 arguments");
        return AddSubscriber(ev_name, std::make_shared<GenericDelegation<Ts...>>(std::move(subscriber)));
    }

    // Removes the first subscriber of the id whose callback equals the given one.
    template <class... Ts>
    void Unsubscribe(std::int32_t ev_name, const MyEventAction<Ts...>& subscriber) {
        static_assert(sizeof...(Ts) <= 4,
                      "callbacks of more than 4 arguments leave through RemoveAllSubscribe or ClearAllSubscribe");
        RemoveFirst(ev_name, subscriber ? &subscriber : nullptr);
    }

    void RemoveAllSubscribe(std::int32_t ev_name);
    void ClearAllSubscribe();

    // How many subscribers the id has now, not counting those whose owner is gone.
    std::size_t SubscriberCount(std::int32_t ev_name) const;

    // Subscribers looked at by Subscribe and Unsubscribe so far, each test of one against a
    // callback or of whether its owner is gone counted once (tests and benchmarks).
    std::uint64_t Looks() const { return looks_; }
    // List positions walked so far to close the gaps removals leave or to copy a list that a
    // delivery may be following (tests and benchmarks).
    std::uint64_t Moves() const { return moves_; }
    // Deliveries a subscriber's failure ended so far. The failure itself is dropped without a log
    // line; each is also counted as an engine::MissKind::Exception miss, named "event ID: WHAT".
    static std::uint64_t Failures() noexcept { return failures_; }

    // Publishes the template arguments as the declared types: Publish(id, 5) an int,
    // Publish<std::int64_t>(id, 5) a long. Failures of subscribers never reach the caller.
    template <class... Ts>
    void Publish(std::int32_t ev_name, Ts... args) {
        static_assert(sizeof...(Ts) <= 12, "the bus carries at most 12 arguments");
        (void)PublishAs<detail::PublishedType<Ts>...>(ev_name, args...);
    }

    // Publishes as Publish does, and tells the caller how this delivery went: false when a failure
    // of one of the id's own subscribers ended it (dropped and counted all the same). A publish
    // that a subscriber makes in turn is a delivery of its own: a failure there ends that one only,
    // and leaves this one true.
    template <class... Ts>
    bool PublishReporting(std::int32_t ev_name, Ts... args) {
        static_assert(sizeof...(Ts) <= 12, "the bus carries at most 12 arguments");
        return PublishAs<detail::PublishedType<Ts>...>(ev_name, args...);
    }

private:
    // What delivery reads of one subscriber: a direct call needs nothing beyond these.
    struct Subscriber {
        const void* exact_key;  // the callback's type key; null when absent
        MyEventActionBase::ErasedCall call;
        void* instance;
        IDelegation* wrapper;
    };
    // What makes two callbacks the same (MyEventActionBase::SameAs): the callback type, the
    // function and the target; all null for an absent callback, which equals only absent ones.
    struct Identity {
        const void* type = nullptr;
        const void* fn = nullptr;
        const void* target = nullptr;
        bool operator==(const Identity&) const = default;
    };
    struct IdentityHash {
        std::size_t operator()(const Identity& k) const noexcept {
            const auto mix = [](std::size_t h, const void* p) {
                return (h ^ reinterpret_cast<std::uintptr_t>(p)) * 0x9E3779B97F4A7C15ull;
            };
            return mix(mix(mix(0, k.type), k.fn), k.target);
        }
    };
    static Identity IdentityOf(const MyEventActionBase* callback) noexcept {
        if (callback == nullptr || callback->IsAbsent()) return {};
        return {callback->TypeKey(), callback->FunctionKey(), callback->TargetKey()};
    }

    // One id's subscribers in order: what delivery reads, packed, and the wrappers at the same
    // positions, with each callback's identity (at most one subscriber has each) for the
    // duplicate test. Each wrapper knows its position, so a removal finds it at once; it leaves
    // a gap there (no wrapper) that delivery passes over, and the gaps are closed, keeping the
    // order, once they outnumber the subscribers. Held apart from the table, so that a delivery
    // keeps following it when the table grows.
    struct List {
        std::vector<Subscriber> hot;
        std::vector<std::shared_ptr<IDelegation>> owners;  // null at a gap
        std::unordered_map<Identity, IDelegation*, IdentityHash> byIdentity;
        std::size_t live = 0;  // positions that are no gap
        // Subscribers whose owner is gone are dropped all at once when the list has grown to
        // this size, so that each subscription pays for a few of those looks.
        std::size_t sweepAt = 0;
        // Made by Writable during the outermost delivery of this epoch; until a nested delivery
        // follows it, no delivery does, and it may change in place.
        std::uint64_t copiedIn = 0;
        mutable bool followed = false;

        // The subscribers, gaps not counted.
        std::size_t size() const noexcept { return live; }
        bool empty() const noexcept { return live == 0; }
        // The positions, gaps counted: what delivery walks.
        std::size_t positions() const noexcept { return hot.size(); }
        void push_back(const Subscriber& s, std::shared_ptr<IDelegation> d, const Identity& id) {
            // Room first, so that no push below fails after another has succeeded; doubling keeps
            // a growing list from being copied at each subscription.
            if (hot.size() == hot.capacity()) hot.reserve(hot.empty() ? 4 : hot.size() * 2);
            if (owners.size() == owners.capacity()) owners.reserve(owners.empty() ? 4 : owners.size() * 2);
            byIdentity.emplace(id, d.get());
            d->position_ = hot.size();
            owners.push_back(std::move(d));
            hot.push_back(s);
            ++live;
        }
        // The position of the only subscriber (at most one gap beside it, as gaps never
        // outnumber the subscribers).
        std::size_t Only() const noexcept { return hot[0].wrapper != nullptr ? 0 : 1; }
        // The position of a wrapper of this list, or positions() for one it does not hold.
        std::size_t PositionOf(const IDelegation* d) const noexcept {
            const std::size_t i = d->position_;
            return i < hot.size() && hot[i].wrapper == d ? i : hot.size();
        }
        // Takes the wrapper at `i` out of the list, leaving a gap.
        std::shared_ptr<IDelegation> Vacate(std::size_t i) {
            std::shared_ptr<IDelegation> d = std::move(owners[i]);
            hot[i] = Subscriber{};
            byIdentity.erase(IdentityOf(d->Action()));
            --live;
            return d;
        }
        // Closes the gaps when they outnumber the subscribers; the positions walked.
        std::size_t CloseGapsIfMany() noexcept {
            if (hot.size() - live <= live) return 0;
            const std::size_t walked = hot.size();
            std::size_t kept = 0;
            for (std::size_t i = 0; i < hot.size(); ++i) {
                if (owners[i] == nullptr) continue;
                if (kept != i) {
                    owners[kept] = std::move(owners[i]);
                    hot[kept] = hot[i];
                }
                owners[kept]->position_ = kept;
                ++kept;
            }
            owners.resize(kept);
            hot.resize(kept);
            return walked;
        }
    };

    // What a publish outside any delivery reads of an id: one aligned 64-byte record, found by
    // the id's hash alone when nothing else sits in its slot. With one subscriber it holds that
    // subscriber's call and wrapper; with more, the bounds of the list.
    struct alignas(64) Slot {
        std::uint64_t tag = 0;  // TagOf(id); 0 for a free slot
        // The only subscriber's type key, &manyTag_ for a list of two or more, else null.
        const void* kind = nullptr;
        struct One {
            MyEventActionBase::ErasedCall call;
            void* instance;
            IDelegation* wrapper;
        };
        struct Many {
            const Subscriber* begin;
            const Subscriber* end;
        };
        union {
            One one;
            Many many;
        };
        Slot() : one{nullptr, nullptr, nullptr} {}
    };
    static_assert(sizeof(Slot) == 64);
    static inline char manyTag_ = 0;
    // The rest of an id, at the same index as its slot. An empty list behaves as no list.
    struct Bucket {
        std::unique_ptr<List> list;
        std::size_t Count() const noexcept { return list ? list->size() : 0; }
    };

    EventManager();
    static EventManager& Create();

    ReceiptInfo AddSubscriber(std::int32_t ev_name, std::shared_ptr<IDelegation> d);
    void RemoveFirst(std::int32_t ev_name, const MyEventActionBase* callback);

    static constexpr std::uint64_t TagOf(std::int32_t key) noexcept {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(key)) << 1) | 1u;
    }
    static constexpr std::int32_t KeyOf(std::uint64_t tag) noexcept {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(tag >> 1));
    }
    std::size_t Home(std::int32_t key) const noexcept {
        return static_cast<std::size_t>((static_cast<std::uint32_t>(key) * 0x9E3779B9u) >> shift_);
    }
    // The index of the id's slot, or npos.
    static constexpr std::size_t npos = ~std::size_t{0};
    std::size_t Find(std::int32_t key) const noexcept {
        const std::uint64_t tag = TagOf(key);
        for (std::size_t i = Home(key);; i = (i + 1) & mask_) {
            const std::uint64_t t = slots_[i].tag;
            if (t == tag) return i;
            if (t == 0) return npos;
        }
    }
    std::size_t FindOrAdd(std::int32_t key);
    void ResetTable(std::size_t capacity);
    // Mirrors the id's list into its slot after a change.
    void Refresh(std::size_t i) noexcept;

    // The list of a bucket, ready to be changed. While a delivery runs, lists are never changed
    // in place: the change goes to a copy and the old list lives on until no delivery follows it.
    List& Writable(Bucket& b);
    // A removed wrapper is never called again, and lives on until no delivery can be holding it.
    void Retire(std::shared_ptr<IDelegation>&& d) {
        d->removed_ = true;
        ++removals_;
        retired_.push_back(std::move(d));
        releasePending_ = true;
    }
    void RetireAll(Bucket& b);
    // Drops every subscriber of the list whose owner is gone, keeping the order of the rest.
    void Sweep(List& list);
    void ReleaseRetiredIfIdle() noexcept;

    // The common cases inline: no delivery running, the guard off, and the id in its home slot,
    // with one subscriber (called directly when it takes exactly the published types) or a list
    // of several. A removal during a lone subscriber's call cannot skip anyone, so that call needs
    // no look at removal marks. All else goes the general way, out of line.
    // True unless a subscriber's failure ended the delivery (see PublishReporting).
    template <class... Ts>
    bool PublishAs(std::int32_t ev_name, detail::ArgOf<Ts>... args) noexcept {
        if (!delivering_ && !EventRegister::IsGuardEnabled()) [[likely]] {
            const Slot& slot = slots_[Home(ev_name)];
            if (slot.tag == TagOf(ev_name)) [[likely]] {
                if (slot.kind == detail::ActionTypeKey<Ts...>()) [[likely]] {
                    const auto call = reinterpret_cast<detail::TypedCall<Ts...>>(slot.one.call);
                    void* const instance = slot.one.instance;
                    // A flag rather than a depth count: storing constants keeps successive
                    // publishes free of a read-modify-write chain through memory.
                    delivering_ = true;
                    bool served = true;
                    try {
                        call(instance, args...);
                    } catch (...) {
                        Dropped(ev_name);
                        served = false;
                    }
                    delivering_ = false;
                    if (releasePending_) [[unlikely]] ReleaseRetiredIfIdle();
                    return served;
                }
                if (slot.kind == &manyTag_) return ServeOutermost<Ts...>(ev_name, slot.many.begin, slot.many.end, args...);
                if constexpr (sizeof...(Ts) > 0) {
                    if (slot.kind != nullptr) return ServeConvertedOutermost<Ts...>(ev_name, slot.one.wrapper, args...);
                }
            }
        }
        return PublishSlow<Ts...>(ev_name, args...);
    }

    // A list of several, from a publish outside any delivery with the guard off.
    template <class... Ts>
    [[gnu::noinline]] bool ServeOutermost(std::int32_t ev_name, const Subscriber* begin, const Subscriber* end,
                                          detail::ArgOf<Ts>... args) noexcept {
        delivering_ = true;
        bool served = true;
        try {
            ServeAll<Ts...>(ev_name, begin, end, args...);
        } catch (...) {
            Dropped(ev_name);
            served = false;
        }
        delivering_ = false;
        if (releasePending_) ReleaseRetiredIfIdle();
        return served;
    }

    // One subscriber of other types, from a publish outside any delivery with the guard off.
    template <class... Ts>
    [[gnu::noinline]] bool ServeConvertedOutermost(std::int32_t ev_name, IDelegation* d,
                                                   detail::ArgOf<Ts>... args) noexcept {
        delivering_ = true;
        bool served = true;
        try {
            ServeConverted<Ts...>(ev_name, d, args...);
        } catch (...) {
            Dropped(ev_name);
            served = false;
        }
        delivering_ = false;
        if (releasePending_) ReleaseRetiredIfIdle();
        return served;
    }

    // A refused publish (the guard's: the id is being delivered already) had no subscriber fail.
    template <class... Ts>
    [[gnu::noinline]] bool PublishSlow(std::int32_t ev_name, detail::ArgOf<Ts>... args) noexcept {
        const bool outermost = !delivering_;
        delivering_ = true;
        bool served = true;
        if (EventRegister::IsEventPublished(ev_name)) {
            HandlePublishError(ev_name);
        } else {
            EventRegister::SetEventPublished(ev_name, true);
            served = OriginPublish<Ts...>(ev_name, args...);
        }
        EventRegister::SetEventPublished(ev_name, false);
        if (outermost) {
            delivering_ = false;
            if (releasePending_) ReleaseRetiredIfIdle();
        }
        return served;
    }

    // One protection covers the whole delivery: the first failure ends it and is dropped.
    template <class... Ts>
    bool OriginPublish(std::int32_t ev_name, detail::ArgOf<Ts>... args) noexcept {
        try {
            const std::size_t i = Find(ev_name);
            if (i == npos) return true;
            const List* list = buckets_[i].list.get();
            if (list == nullptr || list->empty()) return true;
            if (list->size() == 1) {
                const Subscriber only = list->hot[list->Only()];
                Serve<Ts...>(ev_name, only, args...);
                return true;
            }
            list->followed = true;
            ServeAll<Ts...>(ev_name, list->hot.data(), list->hot.data() + list->positions(), args...);
            return true;
        } catch (...) {
            Dropped(ev_name);
            return false;
        }
    }

    // The list stays as it stood for the whole delivery (changes go to a copy), so those added
    // by the callbacks wait for the next publish; one removed meanwhile is skipped, as are gaps. Removals are
    // rare: a counter that has not moved spares the look at each wrapper. The loop runs straight
    // while every subscriber takes the published types and nothing was removed.
    template <class... Ts>
    void ServeAll(std::int32_t ev_name, const Subscriber* s, const Subscriber* end, detail::ArgOf<Ts>... args) {
        const void* const key = detail::ActionTypeKey<Ts...>();
        const std::uint64_t removalsBefore = removals_;
        for (; s != end; ++s) {
            if (s->exact_key != key || removals_ != removalsBefore) [[unlikely]] {
                // A gap left by a removal before this delivery, or one removed during it.
                if (s->wrapper == nullptr || (removals_ != removalsBefore && s->wrapper->removed_)) continue;
                Serve<Ts...>(ev_name, *s, args...);
                continue;
            }
            reinterpret_cast<detail::TypedCall<Ts...>>(s->call)(s->instance, args...);
        }
    }

    template <class... Ts>
    void Serve(std::int32_t ev_name, const Subscriber& s, detail::ArgOf<Ts>... args) {
        if (s.exact_key == detail::ActionTypeKey<Ts...>()) {
            reinterpret_cast<detail::TypedCall<Ts...>>(s.call)(s.instance, args...);
        } else if constexpr (sizeof...(Ts) > 0) {
            ServeConverted<Ts...>(ev_name, s.wrapper, args...);
        }
    }

    // The converting path: the arguments packed as variant values, read back by the wrapper.
    // A list is taken and filled for each such subscriber; after a failure it is not given
    // back but released.
    template <class... Ts>
    [[gnu::noinline]] void ServeConverted(std::int32_t ev_name, IDelegation* d, detail::ArgOf<Ts>... args) {
        if constexpr ((BoxedValueType<Ts> && ...)) {
            std::shared_ptr<BoxedValueList> list = BoxedValueList::pool.Alloc();
            (list->Add(BoxedValue::From<Ts>(args)), ...);
            ExecuteGenericDelegation(ev_name, d, list.get());
            BoxedValueList::pool.Recycle(std::move(list));
        } else {
            // Arguments that no variant value can carry reach exact subscribers only; a
            // parameterless callback is still served, any other has nothing to read.
            ((void)args, ...);
            ExecuteGenericDelegation(ev_name, d, nullptr);
        }
    }

    void ExecuteGenericDelegation(std::int32_t ev_name, IDelegation* action, const BoxedValueList* parameters);
    void HandlePublishError(std::int32_t ev_name) noexcept;
    // Counts the failure being handled; called from a catch block only.
    [[gnu::cold, gnu::noinline]] static void Dropped(std::int32_t ev_name) noexcept;

    // Two arrays of one size (a power of two), indexed alike; open addressing, linear probing.
    // A slot is one cache line.
    std::vector<Slot> slots_;
    std::vector<Bucket> buckets_;
    std::size_t mask_ = 0;
    std::size_t used_ = 0;
    unsigned shift_ = 0;
    // A publish is running (at any depth). Kept apart from the table: a store into the bus
    // object on every publish measurably slows the table loads that follow it.
    static inline bool delivering_ = false;
    static inline std::uint64_t failures_ = 0;
    // Removals so far; a delivery that sees it move looks whether each next wrapper is gone.
    std::uint64_t removals_ = 0;
    std::vector<std::shared_ptr<IDelegation>> retired_;
    std::vector<std::unique_ptr<List>> retiredLists_;
    bool releasePending_ = false;  // either of the two above holds something
    // Moves on once no delivery runs and what the last ones retired is released: a list copied
    // in an earlier epoch may be followed by no delivery, but is no longer known to be.
    std::uint64_t epoch_ = 1;
    std::uint64_t looks_ = 0;
    std::uint64_t moves_ = 0;
};

using ReceiptInfo = EventManager::ReceiptInfo;

}  // namespace core
