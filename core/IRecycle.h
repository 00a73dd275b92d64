#pragma once

namespace core {

// An object that a recycling pool takes back; OnRecycle empties it each time it is given back.
class IRecycle {
public:
    virtual ~IRecycle() = default;
    virtual void OnRecycle() = 0;
};

}  // namespace core
