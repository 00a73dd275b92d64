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
#include "core/SimpleObjectListPool.h"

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
    // Trivial on purpose: the snapshot's stack buffer must not be cleared on every publish.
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
    using List = std::vector<Entry>;

    // One id of the table. The first subscriber and the count are mirrored next to the key,
    // so that the common publish (one subscriber) reads a single record.
    struct Bucket {
        std::int32_t key = 0;
        std::uint32_t count = 0;
        bool used = false;
        Subscriber first{};
        List list;

        void Refresh() {
            count = static_cast<std::uint32_t>(list.size());
            first = list.empty() ? Subscriber{} : list.front().hot;
        }
    };

    // The copy of a subscriber list that one delivery follows, so that changes made by the
    // callbacks take effect from the next publish. Small lists are copied on the stack, longer
    // ones into a list of tempListPool, which goes back when the delivery completes (after a
    // failure it is released instead).
    class Snapshot {
    public:
        explicit Snapshot(const List& list) : size_(list.size()) {
            if (size_ > kInline) {
                Spill(list);
                return;
            }
            for (std::size_t i = 0; i < size_; ++i) inline_[i] = list[i].hot;
        }
        Snapshot(const Snapshot&) = delete;
        Snapshot& operator=(const Snapshot&) = delete;

        const Subscriber* begin() const { return data_; }
        const Subscriber* end() const { return data_ + size_; }

        void Completed() {
            if (spill_) Unspill();
        }

    private:
        void Spill(const List& list);
        void Unspill();

        static constexpr std::size_t kInline = 16;
        Subscriber inline_[kInline];
        std::shared_ptr<std::vector<Subscriber>> spill_;
        Subscriber* data_ = inline_;
        std::size_t size_ = 0;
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

    // A removed wrapper lives on until no delivery can be holding it.
    void Retire(Entry&& e) { retired_.push_back(std::move(e.owner)); }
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
            if (!retired_.empty()) ReleaseRetiredIfIdle();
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
            ServeAll<Ts...>(ev_name, bucket->list, args...);
        } catch (...) {
        }
    }

    // Out of line, so that every publish site inlines only the lookup and the single call.
    template <class... Ts>
    [[gnu::noinline]] void ServeAll(std::int32_t ev_name, const List& list, detail::ArgOf<Ts>... args) {
        Snapshot snapshot(list);
        for (const Subscriber& s : snapshot) Serve<Ts...>(ev_name, s, args...);
        snapshot.Completed();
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
    std::vector<std::shared_ptr<IDelegation>> retired_;

    // The working copies of subscriber lists too long for the stack.
    static SimpleObjectListPool<Subscriber> tempListPool;
};

using ReceiptInfo = EventManager::ReceiptInfo;

}  // namespace core
