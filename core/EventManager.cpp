#include "core/EventManager.h"

#include <algorithm>
#include <utility>

#include "platform/runtime/StateRegistry.h"

namespace core {

namespace {

constexpr std::size_t kInitialBuckets = 64;

bool SameCallback(const MyEventActionBase* a, const MyEventActionBase* b) {
    if (a == nullptr || b == nullptr) return a == b;
    return a->SameAs(*b);
}

}  // namespace

EventManager::EventManager() { ResetTable(kInitialBuckets); }

EventManager& EventManager::Create() {
    // Never destroyed: subscribers may still unsubscribe while the process shuts down.
    auto* bus = new EventManager();
    platform::StateRegistry::Register("core.EventManager", [bus] { bus->ClearAllSubscribe(); });
    return *bus;
}

void EventManager::ResetTable(std::size_t capacity) {
    unsigned bits = 0;
    while ((std::size_t{1} << bits) < capacity) ++bits;
    buckets_.clear();
    buckets_.resize(std::size_t{1} << bits);
    shift_ = 32 - bits;
    used_ = 0;
}

EventManager::Bucket& EventManager::FindOrAdd(std::int32_t key) {
    if (Bucket* found = Find(key)) return *found;
    if ((used_ + 1) * 2 > buckets_.size()) {
        std::vector<Bucket> old = std::move(buckets_);
        ResetTable(old.size() * 2);
        for (Bucket& b : old) {
            if (!b.used) continue;
            // The lists move by their pointers: a delivery under way keeps following its own.
            Bucket& moved = FindOrAdd(b.key);
            moved.list = std::move(b.list);
            moved.Refresh();
        }
    }
    const std::size_t mask = buckets_.size() - 1;
    std::size_t i = Slot(key);
    while (buckets_[i].used) i = (i + 1) & mask;
    Bucket& b = buckets_[i];
    b.key = key;
    b.used = true;
    ++used_;
    return b;
}

EventManager::List& EventManager::Writable(Bucket& b) {
    if (!b.list) {
        b.list = std::make_unique<List>();
    } else if (delivering_) {
        auto copy = std::make_unique<List>(*b.list);
        retiredLists_.push_back(std::move(b.list));
        releasePending_ = true;
        b.list = std::move(copy);
    }
    return *b.list;
}

void EventManager::RetireAll(Bucket& b) {
    if (!b.list) return;
    for (Entry& e : *b.list) Retire(std::move(e));
    if (delivering_) {
        retiredLists_.push_back(std::move(b.list));
        releasePending_ = true;
    } else {
        b.list->clear();
    }
    b.Refresh();
}

EventManager::ReceiptInfo EventManager::AddSubscriber(std::int32_t ev_name, std::shared_ptr<IDelegation> d) {
    Bucket& bucket = FindOrAdd(ev_name);
    List& list = Writable(bucket);
    // Subscribers whose owner is gone are never called again; dropping them here also keeps a
    // new object at a reused address from being taken for one of them.
    for (std::size_t i = 0; i < list.size();) {
        const MyEventActionBase* action = list[i].owner->Action();
        if (action != nullptr && action->IsExpired()) {
            Retire(std::move(list[i]));
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    const MyEventActionBase* callback = d->Action();
    const bool duplicate = std::any_of(list.begin(), list.end(),
                                       [&](const Entry& e) { return SameCallback(e.owner->Action(), callback); });
    if (!duplicate) {
        Subscriber hot{};
        hot.wrapper = d.get();
        if (callback != nullptr) {
            hot.exact_key = d->ExactTypeKey();
            hot.call = callback->Trampoline();
            hot.instance = callback->Instance();
        }
        list.push_back(Entry{hot, d});
    }
    bucket.Refresh();
    ReleaseRetiredIfIdle();
    return ReceiptInfo(ev_name, std::move(d));
}

void EventManager::RemoveFirst(std::int32_t ev_name, const MyEventActionBase* callback) {
    Bucket* bucket = Find(ev_name);
    if (bucket == nullptr || bucket->count == 0) return;
    const List& current = *bucket->list;
    for (std::size_t i = 0; i < current.size(); ++i) {
        if (SameCallback(current[i].owner->Action(), callback)) {
            List& list = Writable(*bucket);
            Retire(std::move(list[i]));
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    bucket->Refresh();
    ReleaseRetiredIfIdle();
}

void EventManager::RemoveAllSubscribe(std::int32_t ev_name) {
    Bucket* bucket = Find(ev_name);
    if (bucket == nullptr) return;
    // The id keeps its (now empty) bucket; an empty list behaves as no list.
    RetireAll(*bucket);
    ReleaseRetiredIfIdle();
}

void EventManager::ClearAllSubscribe() {
    for (Bucket& b : buckets_) RetireAll(b);
    ResetTable(kInitialBuckets);
    ReleaseRetiredIfIdle();
}

std::size_t EventManager::SubscriberCount(std::int32_t ev_name) const {
    const Bucket* bucket = Find(ev_name);
    return bucket == nullptr ? 0 : bucket->count;
}

void EventManager::ReleaseRetiredIfIdle() noexcept {
    if (delivering_) return;
    // Destroying a wrapper may run code that comes back to the bus; let it find a clean state.
    while (releasePending_) {
        releasePending_ = false;
        std::vector<std::shared_ptr<IDelegation>> dying;
        std::vector<std::unique_ptr<List>> dyingLists;
        dying.swap(retired_);
        dyingLists.swap(retiredLists_);
        dyingLists.clear();
        dying.clear();
    }
}

void EventManager::ExecuteGenericDelegation(std::int32_t, IDelegation* action, const BoxedValueList* parameters) {
    if (action == nullptr) return;
    action->Execute(parameters);
}

void EventManager::HandlePublishError(std::int32_t) noexcept {
    // A refused nested publish is dropped without a report.
}

}  // namespace core
