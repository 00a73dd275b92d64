#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/RingQueue.h"

namespace core {

// A first-in first-out pool of idle lists of T (std::vector<T>), at most 4096 kept. Lists
// are handed out as std::shared_ptr<std::vector<T>>; a list given back is emptied and keeps
// its capacity. Constant-initialisable like SimpleObjectPoolWithIRecycle.
template <class T>
class SimpleObjectListPool {
public:
    using ListType = std::vector<T>;
    using ListPtr = std::shared_ptr<ListType>;
    static constexpr std::int32_t kPoolSize = 4096;

    constexpr SimpleObjectListPool() noexcept = default;

    constexpr SimpleObjectListPool(std::int32_t initPoolSize, std::int32_t listSize) : listSize(listSize) {
        if (std::is_constant_evaluated()) {
            pendingInit_ = initPoolSize > 0 ? initPoolSize : 0;
        } else {
            MakeLists(initPoolSize);
        }
    }

    SimpleObjectListPool(const SimpleObjectListPool&) = delete;
    SimpleObjectListPool& operator=(const SimpleObjectListPool&) = delete;

    // The list given back longest ago, or a new empty list of capacity listSize.
    ListPtr Alloc() {
        Prepare();
        if (!m_UnusedObjectLists.Empty()) return m_UnusedObjectLists.PopFront();
        return NewList();
    }

    // Keeps `list` while fewer than 4096 are idle, and empties it either way.
    void Recycle(ListPtr list) {
        if (!list) return;
        Prepare();
        ListType* raw = list.get();
        if (m_UnusedObjectLists.Size() < static_cast<std::size_t>(m_PoolSize)) m_UnusedObjectLists.PushBack(std::move(list));
        raw->clear();
    }

    void Clear() noexcept {
        pendingInit_ = 0;
        m_UnusedObjectLists.Clear();
    }

    std::int32_t Count() {
        Prepare();
        return static_cast<std::int32_t>(m_UnusedObjectLists.Size());
    }

    // Restores the state the pool was made with (for process resets between tests).
    void Reset(std::int32_t initPoolSize) {
        Clear();
        MakeLists(initPoolSize);
    }

    std::int32_t listSize = 0;

protected:
    ListPtr NewList() const {
        auto list = std::make_shared<ListType>();
        if (listSize > 0) list->reserve(static_cast<std::size_t>(listSize));
        return list;
    }

    void MakeLists(std::int32_t n) {
        if (n <= 0) return;
        m_UnusedObjectLists.Reserve(static_cast<std::size_t>(n));
        for (std::int32_t i = 0; i < n; ++i) m_UnusedObjectLists.PushBack(NewList());
    }

    void Prepare() {
        if (pendingInit_ > 0) [[unlikely]] {
            const std::int32_t n = pendingInit_;
            pendingInit_ = 0;
            MakeLists(n);
        }
    }

    RingQueue<ListPtr> m_UnusedObjectLists;
    std::int32_t m_PoolSize = kPoolSize;
    std::int32_t pendingInit_ = 0;
};

}  // namespace core
