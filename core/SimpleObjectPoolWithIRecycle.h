#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

#include "core/IRecycle.h"
#include "core/RingQueue.h"

namespace core {

// A first-in first-out pool of idle T instances, at most 4096 kept. Instances are handed out
// as std::shared_ptr<T>, so a pooled object can also travel as an Object; taking and giving
// back move one pointer and allocate nothing once the queue has grown.
//
// Class-wide pools are constant-initialised (constinit): their initial instances are then
// made on first use instead of at start-up, which gives the same observable pool without any
// static-initialisation order hazard.
template <class T>
class SimpleObjectPoolWithIRecycle {
public:
    static constexpr std::int32_t kPoolSize = 4096;

    constexpr SimpleObjectPoolWithIRecycle() noexcept = default;

    constexpr explicit SimpleObjectPoolWithIRecycle(std::int32_t initPoolSize) {
        if (std::is_constant_evaluated()) {
            pendingInit_ = initPoolSize > 0 ? initPoolSize : 0;
        } else {
            if (initPoolSize > 0) m_UnusedObjects.Reserve(static_cast<std::size_t>(initPoolSize));
            Init(initPoolSize);
        }
    }

    SimpleObjectPoolWithIRecycle(const SimpleObjectPoolWithIRecycle&) = delete;
    SimpleObjectPoolWithIRecycle& operator=(const SimpleObjectPoolWithIRecycle&) = delete;

    // Makes `initPoolSize` new instances and queues them (not limited to 4096).
    void Init(std::int32_t initPoolSize) {
        Prepare();
        for (std::int32_t i = 0; i < initPoolSize; ++i) m_UnusedObjects.PushBack(std::make_shared<T>());
    }

    // The instance given back longest ago, or a new one when none is idle.
    std::shared_ptr<T> Alloc() {
        Prepare();
        if (m_UnusedObjects.Empty()) return std::make_shared<T>();
        return m_UnusedObjects.PopFront();
    }

    // Keeps `t` while fewer than 4096 are idle, and empties it (OnRecycle) either way.
    void Recycle(std::shared_ptr<T> t) {
        static_assert(std::is_base_of_v<IRecycle, T>, "pooled objects implement IRecycle");
        if (!t) return;
        Prepare();
        T* raw = t.get();
        if (m_UnusedObjects.Size() < static_cast<std::size_t>(m_PoolSize)) m_UnusedObjects.PushBack(std::move(t));
        static_cast<IRecycle*>(raw)->OnRecycle();
    }

    // Drops every idle instance without further calls.
    void Clear() noexcept {
        pendingInit_ = 0;
        m_UnusedObjects.Clear();
    }

    std::int32_t Count() {
        Prepare();
        return static_cast<std::int32_t>(m_UnusedObjects.Size());
    }

    // Restores the state the pool was made with (for process resets between tests).
    void Reset(std::int32_t initPoolSize) {
        Clear();
        Init(initPoolSize);
    }

protected:
    void Prepare() {
        if (pendingInit_ > 0) [[unlikely]] {
            const std::int32_t n = pendingInit_;
            pendingInit_ = 0;
            m_UnusedObjects.Reserve(static_cast<std::size_t>(n));
            Init(n);
        }
    }

    RingQueue<std::shared_ptr<T>> m_UnusedObjects;
    std::int32_t m_PoolSize = kPoolSize;
    std::int32_t pendingInit_ = 0;
};

}  // namespace core
