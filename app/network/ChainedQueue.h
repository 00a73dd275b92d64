#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <utility>

namespace app {

// A queue for one producer thread and one consumer thread, without locks, made of fixed rings
// of N slots chained as they fill: the producer starts a new ring when its ring is full and
// links it; the consumer frees a ring once it has taken all of it and the next one is linked.
// It never refuses a push, so whoever fills it bounds it (the send queue counts its bytes).
template <class T, std::size_t N>
class ChainedQueue {
    static_assert(N >= 1, "a ring needs a slot");

public:
    ChainedQueue() : head_(new Segment), tail_(head_) {}
    ~ChainedQueue() {
        while (head_) {
            Segment* next = head_->next.load(std::memory_order_acquire);
            delete head_;
            head_ = next;
        }
    }
    ChainedQueue(const ChainedQueue&) = delete;
    ChainedQueue& operator=(const ChainedQueue&) = delete;

    // Producer: appends the value.
    void Push(T value) {
        if (tailWritten_ == N) {
            auto* fresh = new Segment;
            fresh->slots[0] = std::move(value);
            fresh->written.store(1, std::memory_order_release);
            // Once linked the producer never touches the full ring again: the consumer may free it.
            tail_->next.store(fresh, std::memory_order_release);
            tail_ = fresh;
            tailWritten_ = 1;
        } else {
            tail_->slots[tailWritten_] = std::move(value);
            tail_->written.store(++tailWritten_, std::memory_order_release);
        }
        count_.fetch_add(1, std::memory_order_release);
    }

    // Consumer: moves the oldest value into `out`; false when there is none.
    bool TryPop(T& out) {
        for (;;) {
            if (headRead_ < head_->written.load(std::memory_order_acquire)) {
                out = std::move(head_->slots[headRead_]);
                head_->slots[headRead_] = T{};  // what it holds goes now, not with the ring
                ++headRead_;
                count_.fetch_sub(1, std::memory_order_release);
                return true;
            }
            if (headRead_ < N) return false;
            Segment* next = head_->next.load(std::memory_order_acquire);
            if (!next) return false;
            delete head_;
            head_ = next;
            headRead_ = 0;
        }
    }

    // Values pushed and not yet taken; exact for the producer and the consumer, a snapshot for
    // anyone else.
    std::size_t Count() const { return count_.load(std::memory_order_acquire); }

private:
    struct Segment {
        std::array<T, N> slots{};
        std::atomic<std::size_t> written{0};  // slots the producer has published
        std::atomic<Segment*> next{nullptr};
    };

    Segment* head_;                 // consumer
    std::size_t headRead_ = 0;      // consumer
    Segment* tail_;                 // producer
    std::size_t tailWritten_ = 0;   // producer
    std::atomic<std::size_t> count_{0};
};

}  // namespace app
