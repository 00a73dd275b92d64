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
template <class T>
class ConcurrentQueue {
public:
    explicit ConcurrentQueue(std::int32_t totalSize) : totalSize_(totalSize) {
        if (totalSize < 2) throw platform::ArgumentOutOfRangeException("a ring needs at least two slots");
        nodeQueue_ = std::make_unique<ConcurrentNode<T>[]>(static_cast<std::size_t>(totalSize));
        producer_ = {nodeQueue_.get(), totalSize};
        consumer_ = {nodeQueue_.get(), totalSize};
    }
    ConcurrentQueue(const ConcurrentQueue&) = delete;
    ConcurrentQueue& operator=(const ConcurrentQueue&) = delete;

    std::int32_t TotalSize() const { return totalSize_; }

    // Producer: stores the pair and publishes it. False (value left untouched) when full.
    template <class U>
    bool PushNode(std::int32_t msgCode, U&& value) {
        const std::int32_t write = writeIngNode_.load(std::memory_order_relaxed);
        const std::int32_t next = write + 1 == producer_.size ? 0 : write + 1;
        if (next == readCache_) {
            readCache_ = readIngNode_.load(std::memory_order_acquire);
            if (next == readCache_) return false;
        }
        auto& node = producer_.nodes[write];
        node.value = std::forward<U>(value);
        node.msgCode = msgCode;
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
        const std::int32_t read = readIngNode_.load(std::memory_order_relaxed);
        if (read == writeCache_) {
            writeCache_ = writeIngNode_.load(std::memory_order_acquire);
            if (read == writeCache_) return false;
        }
        auto& node = consumer_.nodes[read];
        out.value = std::move(node.value);  // a moved-from reference holds nothing
        out.msgCode = node.msgCode;
        readIngNode_.store(read + 1 == consumer_.size ? 0 : read + 1, std::memory_order_release);
        return true;
    }

    // Producer side: no slot is free.
    bool Full() const {
        return Next(writeIngNode_.load(std::memory_order_relaxed)) == readIngNode_.load(std::memory_order_acquire);
    }
    // Consumer side: nothing to take.
    bool Empty() const {
        return readIngNode_.load(std::memory_order_relaxed) == writeIngNode_.load(std::memory_order_acquire);
    }
    // Unread entries; exact for the producer and the consumer, a snapshot for anyone else.
    std::size_t Count() const {
        const std::int32_t write = writeIngNode_.load(std::memory_order_acquire);
        const std::int32_t read = readIngNode_.load(std::memory_order_acquire);
        return static_cast<std::size_t>(write >= read ? write - read : write + totalSize_ - read);
    }

private:
    static constexpr std::size_t kLine = 64;

    std::int32_t Next(std::int32_t index) const { return index + 1 == totalSize_ ? 0 : index + 1; }

    // What each side reads on every call, kept on that side's own cache line.
    struct View {
        ConcurrentNode<T>* nodes = nullptr;
        std::int32_t size = 0;
    };

    std::unique_ptr<ConcurrentNode<T>[]> nodeQueue_;
    const std::int32_t totalSize_;
    // Producer's line: its index and its last view of the consumer's.
    alignas(kLine) std::atomic<std::int32_t> writeIngNode_{0};
    std::int32_t readCache_ = 0;
    View producer_;
    // Consumer's line.
    alignas(kLine) std::atomic<std::int32_t> readIngNode_{0};
    std::int32_t writeCache_ = 0;
    View consumer_;
};

}  // namespace app
