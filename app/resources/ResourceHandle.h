#pragma once

#include <cstdint>
#include <limits>
#include <memory>

namespace app {

// A cached asset with its reference count (1 when made).
template <class T>
class ResourceHandle {
public:
    explicit ResourceHandle(std::shared_ptr<T> obj) : obj(std::move(obj)) {}

    std::int32_t RefCount() const { return refCount; }
    void AddRefCount() {
        // Saturates instead of wrapping: a count that wrapped would read as released.
        if (refCount < std::numeric_limits<std::int32_t>::max()) ++refCount;
    }
    // Lowers the count but never below 0; true when it is 0 afterwards.
    bool DelRefCount() {
        if (refCount > 0) --refCount;
        return refCount == 0;
    }

    std::shared_ptr<T> obj;
    std::int32_t refCount = 1;
};

}  // namespace app
