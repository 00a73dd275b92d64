#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

#include "platform/runtime/Exceptions.h"

namespace app {

// One slot of a ConcurrentQueue: a value (a message reference, possibly none) and its code.
template <class T>
struct ConcurrentNode {
    T value{};
    std::int32_t msgCode = 0;
};

// A fixed ring for one producer thread and one consumer thread, without locks. A ring of
// TotalSize slots holds at most TotalSize - 1 unread entries; a push into a full ring is
// refused and never overwrites an unread entry.
//
// Each published index has a cache line of its own, and each side keeps its own index and its
// last view of the other side's on another line that only it touches: a side polling the other
// side's index never takes away the line its peer works on.
template <class T>
class ConcurrentQueue {
public:
    explicit ConcurrentQueue(std::int32_t totalSize) : totalSize_(totalSize) {
        if (totalSize < 2) throw platform::ArgumentOutOfRangeException("a ring needs at least two slots");
        // A line of spare slots before and after keeps the ring's ends off neighbouring data.
        storage_ = std::make_unique<ConcurrentNode<T>[]>(static_cast<std::size_t>(totalSize) + 2 * kPadSlots);
        ConcurrentNode<T>* nodes = storage_.get() + kPadSlots;
        producer_.nodes = nodes;
        producer_.size = totalSize;
        consumer_.nodes = nodes;
        consumer_.size = totalSize;
    }
    ConcurrentQueue(const ConcurrentQueue&) = delete;
    ConcurrentQueue& operator=(const ConcurrentQueue&) = delete;

    std::int32_t TotalSize() const { return totalSize_; }

    // Producer: stores the pair and publishes it. False (value left untouched) when full.
    template <class U>
    bool PushNode(std::int32_t msgCode, U&& value) {
        const std::int32_t write = producer_.index;
        const std::int32_t next = write + 1 == producer_.size ? 0 : write + 1;
        if (next == producer_.otherCache) {
            producer_.otherCache = readIngNode_.load(std::memory_order_acquire);
            if (next == producer_.otherCache) return false;
        }
        auto& node = producer_.nodes[write];
        node.value = std::forward<U>(value);
        node.msgCode = msgCode;
        producer_.index = next;
        writeIngNode_.store(next, std::memory_order_release);
        return true;
    }

    // Consumer: takes the oldest entry; an empty ring yields an empty value and code 0.
    ConcurrentNode<T> PopNode() {
        ConcurrentNode<T> out;
        TryPopNode(out);
        return out;
    }

    // Consumer: moves the oldest entry into `out`; false when the ring is empty.
    bool TryPopNode(ConcurrentNode<T>& out) {
        const std::int32_t read = consumer_.index;
        if (read == consumer_.otherCache) {
            consumer_.otherCache = writeIngNode_.load(std::memory_order_acquire);
            if (read == consumer_.otherCache) return false;
        }
        const std::int32_t next = read + 1 == consumer_.size ? 0 : read + 1;
        auto& node = consumer_.nodes[read];
        consumer_.index = next;
        out.value = std::move(node.value);  // a moved-from reference holds nothing
        out.msgCode = node.msgCode;
        readIngNode_.store(next, std::memory_order_release);
        return true;
    }

    // Producer side: no slot is free.
    bool Full() const {
        const std::int32_t write = producer_.index;
        return (write + 1 == totalSize_ ? 0 : write + 1) == readIngNode_.load(std::memory_order_acquire);
    }
    // Consumer side: nothing to take.
    bool Empty() const { return consumer_.index == writeIngNode_.load(std::memory_order_acquire); }
    // Unread entries; exact for the producer and the consumer, a snapshot for anyone else.
    std::size_t Count() const {
        const std::int32_t write = writeIngNode_.load(std::memory_order_acquire);
        const std::int32_t read = readIngNode_.load(std::memory_order_acquire);
        return static_cast<std::size_t>(write >= read ? write - read : write + totalSize_ - read);
    }

private:
    static constexpr std::size_t kLine = 64;
    static constexpr std::size_t kPadSlots = (kLine + sizeof(ConcurrentNode<T>) - 1) / sizeof(ConcurrentNode<T>);

    // What one side reads and writes on every call; no other thread touches it.
    struct Side {
        ConcurrentNode<T>* nodes = nullptr;
        std::int32_t size = 0;
        std::int32_t index = 0;       // this side's own index
        std::int32_t otherCache = 0;  // the other side's index, as last loaded
    };

    std::unique_ptr<ConcurrentNode<T>[]> storage_;
    const std::int32_t totalSize_;
    alignas(kLine) std::atomic<std::int32_t> writeIngNode_{0};  // published by the producer
    alignas(kLine) std::atomic<std::int32_t> readIngNode_{0};   // published by the consumer
    alignas(kLine) Side producer_;
    alignas(kLine) Side consumer_;  // the class's alignment pads the object out to the line's end
};

}  // namespace app
