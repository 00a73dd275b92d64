#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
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

    // How many subscribers the id has now.
    std::size_t SubscriberCount(std::int32_t ev_name) const;

    // Publishes the template arguments as the declared types: Publish(id, 5) an int,
    // Publish<std::int64_t>(id, 5) a long. Failures of subscribers never reach the caller.
    template <class... Ts>
    void Publish(std::int32_t ev_name, Ts... args) {
        static_assert(sizeof...(Ts) <= 12, "the bus carries at most 12 arguments");
        PublishAs<detail::PublishedType<Ts>...>(ev_name, args...);
    }

private:
    // What delivery reads of one subscriber: a direct call needs nothing beyond these.
    struct Subscriber {
        const void* exact_key;  // the callback's type key; null when absent
        MyEventActionBase::ErasedCall call;
        void* instance;
        IDelegation* wrapper;
    };
    struct Entry {
        Subscriber hot;
        std::shared_ptr<IDelegation> owner;
    };
    // Held apart from the table, so that a delivery keeps following it when the table grows.
    using List = std::vector<Entry>;

    // One id of the table. The first subscriber and the count are mirrored next to the key,
    // so that the common publish (one subscriber) reads a single record.
    struct Bucket {
        std::int32_t key = 0;
        std::uint32_t count = 0;
        bool used = false;
        Subscriber first{};
        std::unique_ptr<List> list;

        void Refresh() {
            count = list ? static_cast<std::uint32_t>(list->size()) : 0;
            first = count == 0 ? Subscriber{} : list->front().hot;
        }
    };

    EventManager();
    static EventManager& Create();

    ReceiptInfo AddSubscriber(std::int32_t ev_name, std::shared_ptr<IDelegation> d);
    void RemoveFirst(std::int32_t ev_name, const MyEventActionBase* callback);

    std::size_t Slot(std::int32_t key) const noexcept {
        return static_cast<std::size_t>((static_cast<std::uint32_t>(key) * 0x9E3779B9u) >> shift_);
    }
    Bucket* Find(std::int32_t key) noexcept {
        const std::size_t mask = buckets_.size() - 1;
        for (std::size_t i = Slot(key);; i = (i + 1) & mask) {
            Bucket& b = buckets_[i];
            if (!b.used) return nullptr;
            if (b.key == key) return &b;
        }
    }
    const Bucket* Find(std::int32_t key) const noexcept { return const_cast<EventManager*>(this)->Find(key); }
    Bucket& FindOrAdd(std::int32_t key);
    void ResetTable(std::size_t capacity);

    // The list of a bucket, ready to be changed. While a delivery runs, lists are never changed
    // in place: the change goes to a copy and the old list lives on until no delivery follows it.
    List& Writable(Bucket& b);
    // A removed wrapper is never called again, and lives on until no delivery can be holding it.
    void Retire(Entry&& e) {
        e.owner->removed_ = true;
        ++removals_;
        retired_.push_back(std::move(e.owner));
        releasePending_ = true;
    }
    void RetireAll(Bucket& b);
    void ReleaseRetiredIfIdle() noexcept;

    template <class... Ts>
    void PublishAs(std::int32_t ev_name, detail::ArgOf<Ts>... args) noexcept {
        // A flag rather than a depth count: storing constants keeps successive publishes free
        // of a read-modify-write chain through memory.
        const bool outermost = !delivering_;
        delivering_ = true;
        if (EventRegister::IsEventPublished(ev_name)) {
            HandlePublishError(ev_name);
        } else {
            EventRegister::SetEventPublished(ev_name, true);
            OriginPublish<Ts...>(ev_name, args...);
        }
        EventRegister::SetEventPublished(ev_name, false);
        if (outermost) {
            delivering_ = false;
            if (releasePending_) ReleaseRetiredIfIdle();
        }
    }

    // One protection covers the whole delivery: the first failure ends it and is dropped.
    template <class... Ts>
    void OriginPublish(std::int32_t ev_name, detail::ArgOf<Ts>... args) noexcept {
        try {
            const Bucket* bucket = Find(ev_name);
            if (bucket == nullptr || bucket->count == 0) return;
            if (bucket->count == 1) {
                const Subscriber only = bucket->first;
                Serve<Ts...>(ev_name, only, args...);
                return;
            }
            ServeAll<Ts...>(ev_name, *bucket->list, args...);
        } catch (...) {
        }
    }

    // Out of line, so that every publish site inlines only the lookup and the single call.
    // The list stays as it stood for the whole delivery (changes go to a copy), so those added
    // by the callbacks wait for the next publish; one removed meanwhile is skipped. Removals are
    // rare: a counter that has not moved spares the look at each wrapper.
    template <class... Ts>
    [[gnu::noinline]] void ServeAll(std::int32_t ev_name, const List& list, detail::ArgOf<Ts>... args) {
        const std::uint64_t removalsBefore = removals_;
        for (const Entry* e = list.data(), *end = e + list.size(); e != end; ++e) {
            if (removals_ != removalsBefore && e->hot.wrapper->removed_) [[unlikely]] continue;
            Serve<Ts...>(ev_name, e->hot, args...);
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

    std::vector<Bucket> buckets_;
    std::size_t used_ = 0;
    unsigned shift_ = 0;
    // A publish is running (at any depth). Kept apart from the table: a store into the bus
    // object on every publish measurably slows the table loads that follow it.
    static inline bool delivering_ = false;
    // Removals so far; a delivery that sees it move looks whether each next wrapper is gone.
    std::uint64_t removals_ = 0;
    std::vector<std::shared_ptr<IDelegation>> retired_;
    std::vector<std::unique_ptr<List>> retiredLists_;
    bool releasePending_ = false;  // either of the two above holds something
};

using ReceiptInfo = EventManager::ReceiptInfo;

}  // namespace core
