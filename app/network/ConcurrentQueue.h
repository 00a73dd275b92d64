#pragma once

#include <boost/lockfree/spsc_queue.hpp>

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "platform/runtime/Exceptions.h"

namespace app {

// One slot of a ConcurrentQueue: a value (a message reference, possibly none) and its code.
template <class T>
struct ConcurrentNode {
    T value{};
    std::int32_t msgCode = 0;
};

// A fixed ring for one producer thread and one consumer thread, without locks, on
// boost::lockfree::spsc_queue. A ring of TotalSize slots holds at most TotalSize - 1 unread
// entries; a push into a full ring is refused and never overwrites an unread entry.
template <class T>
class ConcurrentQueue {
    static_assert(std::is_copy_constructible_v<T>, "the ring copies a value in and moves it out");

public:
    // boost's ring of N elements is the ring of N + 1 slots.
    explicit ConcurrentQueue(std::int32_t totalSize)
        : totalSize_(Checked(totalSize)), ring_(static_cast<std::size_t>(totalSize) - 1) {}
    ConcurrentQueue(const ConcurrentQueue&) = delete;
    ConcurrentQueue& operator=(const ConcurrentQueue&) = delete;

    std::int32_t TotalSize() const { return totalSize_; }

    // Producer: stores the pair and publishes it. False (value left untouched) when full.
    template <class U>
    bool PushNode(std::int32_t msgCode, U&& value) {
        ConcurrentNode<T> node{std::forward<U>(value), msgCode};
        if (ring_.push(node)) return true;
        // Refused: a value moved in goes back to the caller.
        if constexpr (std::is_rvalue_reference_v<U&&> && std::is_assignable_v<U&, T&&>) value = std::move(node.value);
        return false;
    }

    // Consumer: takes the oldest entry; an empty ring yields an empty value and code 0.
    ConcurrentNode<T> PopNode() {
        ConcurrentNode<T> out;
        TryPopNode(out);
        return out;
    }

    // Consumer: moves the oldest entry into `out`; false when the ring is empty.
    bool TryPopNode(ConcurrentNode<T>& out) {
        return ring_.consume_one([&out](ConcurrentNode<T>& node) {
            out.value = std::move(node.value);
            out.msgCode = node.msgCode;
        });
    }

    // Producer side: no slot is free.
    bool Full() const { return ring_.write_available() == 0; }
    // Consumer side: nothing to take.
    bool Empty() const { return ring_.read_available() == 0; }
    // Unread entries; exact for the producer and the consumer, a snapshot for anyone else.
    std::size_t Count() const { return ring_.read_available(); }

private:
    static std::int32_t Checked(std::int32_t totalSize) {
        if (totalSize < 2) throw platform::ArgumentOutOfRangeException("a ring needs at least two slots");
        return totalSize;
    }

    const std::int32_t totalSize_;
    boost::lockfree::spsc_queue<ConcurrentNode<T>> ring_;
};

}  // namespace app
