#pragma once

namespace sdk {

// A wait item of a runner task: the task does not advance until IsDone is true.
class IYieldObject {
public:
    virtual ~IYieldObject() = default;
    virtual bool IsDone() = 0;
};

}  // namespace sdk
