#include "core/EventManager.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "platform/engine/Misses.h"
#include "platform/runtime/StateRegistry.h"

namespace core {

namespace {

constexpr std::size_t kInitialBuckets = 64;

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
    slots_.clear();
    slots_.resize(std::size_t{1} << bits);
    buckets_.clear();
    buckets_.resize(std::size_t{1} << bits);
    mask_ = (std::size_t{1} << bits) - 1;
    shift_ = 32 - bits;
    used_ = 0;
}

std::size_t EventManager::FindOrAdd(std::int32_t key) {
    if (const std::size_t found = Find(key); found != npos) return found;
    if ((used_ + 1) * 2 > slots_.size()) {
        std::vector<Slot> oldSlots = std::move(slots_);
        std::vector<Bucket> old = std::move(buckets_);
        ResetTable(oldSlots.size() * 2);
        for (std::size_t j = 0; j < oldSlots.size(); ++j) {
            if (oldSlots[j].tag == 0) continue;
            // The lists move by their pointers: a delivery under way keeps following its own.
            const std::size_t moved = FindOrAdd(KeyOf(oldSlots[j].tag));
            buckets_[moved].list = std::move(old[j].list);
            Refresh(moved);
        }
    }
    std::size_t i = Home(key);
    while (slots_[i].tag != 0) i = (i + 1) & mask_;
    slots_[i].tag = TagOf(key);
    ++used_;
    return i;
}

void EventManager::Refresh(std::size_t i) noexcept {
    Slot& slot = slots_[i];
    const List* list = buckets_[i].list.get();
    const std::size_t count = list == nullptr ? 0 : list->size();
    if (count == 1) {
        const Subscriber& only = list->hot[list->Only()];
        slot.kind = only.exact_key;
        slot.one = {only.call, only.instance, only.wrapper};
    } else if (count > 1) {
        slot.kind = &manyTag_;
        slot.many = {list->hot.data(), list->hot.data() + list->positions()};
    } else {
        slot.kind = nullptr;
        slot.one = {nullptr, nullptr, nullptr};
    }
}

EventManager::List& EventManager::Writable(Bucket& b) {
    if (!b.list) {
        b.list = std::make_unique<List>();
    } else if (delivering_ && (b.list->copiedIn != epoch_ || b.list->followed)) {
        // A delivery may be following this list: change a copy. One copy per list and delivery
        // does: until a nested delivery follows the copy, it changes in place.
        moves_ += b.list->positions();
        auto copy = std::make_unique<List>(*b.list);
        copy->copiedIn = epoch_;
        copy->followed = false;
        retiredLists_.push_back(std::move(b.list));
        releasePending_ = true;
        b.list = std::move(copy);
    }
    return *b.list;
}

void EventManager::RetireAll(Bucket& b) {
    if (!b.list) return;
    for (std::shared_ptr<IDelegation>& d : b.list->owners) {
        if (d) Retire(std::move(d));
    }
    if (delivering_) {
        retiredLists_.push_back(std::move(b.list));
        releasePending_ = true;
    } else {
        b.list->hot.clear();
        b.list->owners.clear();
        b.list->byIdentity.clear();
        b.list->live = 0;
        b.list->sweepAt = 0;
    }
}

void EventManager::Sweep(List& list) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < list.positions(); ++i) {
        if (list.owners[i] == nullptr) continue;  // a gap: closed here too
        ++looks_;
        const MyEventActionBase* action = list.owners[i]->Action();
        if (action != nullptr && action->IsExpired()) {
            list.byIdentity.erase(IdentityOf(action));
            Retire(std::move(list.owners[i]));
            continue;
        }
        if (kept != i) {
            list.owners[kept] = std::move(list.owners[i]);
            list.hot[kept] = list.hot[i];
        }
        list.owners[kept]->position_ = kept;
        ++kept;
    }
    list.owners.resize(kept);
    list.hot.resize(kept);
    list.live = kept;
}

EventManager::ReceiptInfo EventManager::AddSubscriber(std::int32_t ev_name, std::shared_ptr<IDelegation> d) {
    // Short lists are swept at every subscription; longer ones each time they have doubled.
    constexpr std::size_t kAlwaysSwept = 16;
    const std::size_t at = FindOrAdd(ev_name);
    List& list = Writable(buckets_[at]);
    // Subscribers whose owner is gone are never called again; dropping them keeps the list from
    // growing with them.
    if (list.size() < kAlwaysSwept || list.size() >= list.sweepAt) {
        Sweep(list);
        list.sweepAt = std::max(kAlwaysSwept, 2 * list.size());
    }
    const MyEventActionBase* callback = d->Action();
    const Identity id = IdentityOf(callback);
    bool duplicate = false;
    if (const auto same = list.byIdentity.find(id); same != list.byIdentity.end()) {
        ++looks_;
        const MyEventActionBase* existing = same->second->Action();
        if (existing != nullptr && existing->IsExpired()) {
            // One whose owner is gone is no duplicate: a new object at a reused address has its
            // identity.
            const std::size_t i = list.PositionOf(same->second);
            if (i < list.positions()) {
                Retire(list.Vacate(i));
                moves_ += list.CloseGapsIfMany();
            }
        } else {
            duplicate = true;
        }
    }
    if (!duplicate) {
        Subscriber hot{};
        hot.wrapper = d.get();
        if (callback != nullptr) {
            hot.exact_key = d->ExactTypeKey();
            hot.call = callback->Trampoline();
            hot.instance = callback->Instance();
        }
        list.push_back(hot, d, id);
    }
    Refresh(at);
    ReleaseRetiredIfIdle();
    return ReceiptInfo(ev_name, std::move(d));
}

void EventManager::RemoveFirst(std::int32_t ev_name, const MyEventActionBase* callback) {
    const std::size_t at = Find(ev_name);
    if (at == npos || buckets_[at].Count() == 0) return;
    const List& current = *buckets_[at].list;
    ++looks_;
    // At most one subscriber has the callback's identity.
    if (const auto same = current.byIdentity.find(IdentityOf(callback)); same != current.byIdentity.end()) {
        // A copy made for a delivery holds each wrapper at the same position.
        const std::size_t i = current.PositionOf(same->second);
        if (i < current.positions()) {
            List& list = Writable(buckets_[at]);
            Retire(list.Vacate(i));
            moves_ += list.CloseGapsIfMany();
        }
    }
    Refresh(at);
    ReleaseRetiredIfIdle();
}

void EventManager::RemoveAllSubscribe(std::int32_t ev_name) {
    const std::size_t at = Find(ev_name);
    if (at == npos) return;
    // The id keeps its (now empty) bucket; an empty list behaves as no list.
    RetireAll(buckets_[at]);
    Refresh(at);
    ReleaseRetiredIfIdle();
}

void EventManager::ClearAllSubscribe() {
    for (Bucket& b : buckets_) RetireAll(b);
    ResetTable(kInitialBuckets);
    ReleaseRetiredIfIdle();
}

std::size_t EventManager::SubscriberCount(std::int32_t ev_name) const {
    const std::size_t at = Find(ev_name);
    if (at == npos || !buckets_[at].list) return 0;
    std::size_t live = 0;
    for (const auto& d : buckets_[at].list->owners) {
        if (d == nullptr) continue;
        const MyEventActionBase* action = d->Action();
        if (action == nullptr || !action->IsExpired()) ++live;
    }
    return live;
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
        // No delivery runs: none follows a list copied so far.
        ++epoch_;
    }
}

void EventManager::ExecuteGenericDelegation(std::int32_t, IDelegation* action, const BoxedValueList* parameters) {
    if (action == nullptr) return;
    action->Execute(parameters);
}

void EventManager::Dropped(std::int32_t ev_name) noexcept {
    ++failures_;
    // No log line, as the publisher never learns of it; but a run that counts its misses does.
    try {
        std::string name = "event " + std::to_string(ev_name) + ": ";
        try {
            throw;
        } catch (const std::exception& e) {
            name += e.what();
        } catch (...) {
            name += "not an exception";
        }
        engine::Misses::Record(engine::MissKind::Exception, name);
    } catch (...) {
    }
}

void EventManager::HandlePublishError(std::int32_t) noexcept {
    // A refused nested publish is dropped without a report.
}

}  // namespace core
