/*
 * Keeps elements in one raw block addressed as a circle, with head_ as the oldest element and
 * size_ counting onward from it. Pushes write at Slot(size_) and pops advance head_, so neither
 * moves other elements. Grow replaces the block when it is full.
 */
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace core {

// First-in first-out queue on one growable ring buffer. Storage only grows (doubling), so
// after warm-up pushing and popping allocate nothing. Constant-initialisable when empty.
template <class T>
class RingQueue {
public:
    constexpr RingQueue() noexcept = default;
    RingQueue(const RingQueue&) = delete;
    RingQueue& operator=(const RingQueue&) = delete;
    ~RingQueue() {
        Clear();
        if (data_ != nullptr) std::allocator<T>().deallocate(data_, capacity_);
    }

    std::size_t Size() const noexcept { return size_; }
    bool Empty() const noexcept { return size_ == 0; }
    std::size_t Capacity() const noexcept { return capacity_; }

    void Reserve(std::size_t capacity) {
        if (capacity > capacity_) Grow(capacity);
    }

    // Taking the value by copy keeps it intact when Grow frees the block it may have come from.
    void PushBack(T v) {
        if (size_ == capacity_) Grow(capacity_ < 8 ? 8 : capacity_ * 2);
        std::construct_at(data_ + Slot(size_), std::move(v));
        ++size_;
    }

    // Precondition: not empty.
    T PopFront() {
        T* p = data_ + head_;
        T v = std::move(*p);
        std::destroy_at(p);
        head_ = head_ + 1 == capacity_ ? 0 : head_ + 1;
        --size_;
        return v;
    }

    // Drops every element; the storage stays.
    void Clear() noexcept {
        while (size_ > 0) {
            std::destroy_at(data_ + head_);
            head_ = head_ + 1 == capacity_ ? 0 : head_ + 1;
            --size_;
        }
        head_ = 0;
    }

private:
    std::size_t Slot(std::size_t i) const noexcept {
        // Wraps once past the end: with capacity 8 and head_ 6, i = 3 gives 9, hence slot 1.
        const std::size_t s = head_ + i;
        return s >= capacity_ ? s - capacity_ : s;
    }

    void Grow(std::size_t capacity) {
        T* fresh = std::allocator<T>().allocate(capacity);
        // Elements are laid out oldest first from index 0, which is why head_ becomes 0; capacity
        // must be at least size_.
        for (std::size_t i = 0; i < size_; ++i) {
            T* from = data_ + Slot(i);
            std::construct_at(fresh + i, std::move(*from));
            std::destroy_at(from);
        }
        if (data_ != nullptr) std::allocator<T>().deallocate(data_, capacity_);
        data_ = fresh;
        capacity_ = capacity;
        head_ = 0;
    }

    T* data_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t head_ = 0;
    std::size_t size_ = 0;
};

}  // namespace core
