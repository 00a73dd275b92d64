#pragma once

#include <cstddef>

namespace testing_support {

// Counts calls of the global operator new made while an instance lives (this test program
// replaces operator new and delete).
class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    std::size_t Count() const;

private:
    std::size_t start_;
    bool wasCounting_;
};

}  // namespace testing_support
