#pragma once

#include <array>
#include <cstddef>
#include <iterator>
#include <vector>

namespace engine {

// A read-only copy of a list, taken element by element through `project`, kept inside the object
// for up to N elements and on the heap beyond: the short lists a frame walks while callbacks may
// change the originals cost no allocation.
template <class T, std::size_t N>
class InlineList {
public:
    template <class Range, class Project>
    InlineList(const Range& from, Project project) : size_(std::size(from)) {
        if (size_ > N) {
            heap_.reserve(size_);
            for (const auto& e : from) heap_.push_back(project(e));
            return;
        }
        std::size_t at = 0;
        for (const auto& e : from) inline_[at++] = project(e);
    }
    InlineList(const InlineList&) = delete;
    InlineList& operator=(const InlineList&) = delete;

    const T* begin() const { return size_ > N ? heap_.data() : inline_.data(); }
    const T* end() const { return begin() + size_; }
    std::size_t size() const { return size_; }

private:
    std::array<T, N> inline_{};
    std::vector<T> heap_;
    std::size_t size_;
};

}  // namespace engine
