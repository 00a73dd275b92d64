#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/LifeToken.h"

namespace engine {

// The run-time listeners of a widget event, called in the order they were added. A listener with an
// owner token is skipped and dropped once its owner is gone. A failure of a listener ends the call
// and reaches the caller of Invoke (a simulated touch logs it, as the input system would).
// Listeners are not copied with their widget: a copy starts with none.
template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    UIEvent() = default;
    UIEvent(const UIEvent&) {}
    UIEvent& operator=(const UIEvent&) { return *this; }

    // Returns an id for RemoveListener; 0 for an empty listener.
    int AddListener(Listener fn) { return Add(std::move(fn), LifeToken(), false); }
    int AddListener(Listener fn, LifeToken owner) { return Add(std::move(fn), std::move(owner), true); }
    void RemoveListener(int id) {
        for (auto& e : entries_) {
            if (e.id == id) e.fn = nullptr;
        }
    }
    void RemoveAllListeners() {
        for (auto& e : entries_) e.fn = nullptr;
    }
    // Live listeners.
    int GetListenerCount() const {
        int n = 0;
        for (const auto& e : entries_) n += (e.fn && (!e.hasOwner || e.owner.IsAlive())) ? 1 : 0;
        return n;
    }

    // Calls the listeners present when the call starts.
    void Invoke(Args... args) {
        struct Depth {
            int& d;
            explicit Depth(int& v) : d(v) { ++d; }
            ~Depth() { --d; }
        } depth(depth_);
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
            if (!entries_[i].fn) continue;
            if (entries_[i].hasOwner && !entries_[i].owner.IsAlive()) {
                entries_[i].fn = nullptr;
                continue;
            }
            auto fn = entries_[i].fn;  // the listener may remove itself
            fn(args...);
        }
        if (depth_ == 1) std::erase_if(entries_, [](const Entry& e) { return !e.fn; });
    }

private:
    struct Entry {
        int id;
        Listener fn;
        LifeToken owner;
        bool hasOwner;
    };

    int Add(Listener fn, LifeToken owner, bool hasOwner) {
        if (!fn) return 0;
        int id = nextId_++;
        entries_.push_back({id, std::move(fn), std::move(owner), hasOwner});
        return id;
    }

    std::vector<Entry> entries_;
    int nextId_ = 1;
    int depth_ = 0;
};

}  // namespace engine
