#pragma once

#include <memory>
#include <string>

#include "platform/runtime/Exceptions.h"
#include "tsl/ordered_map.h"

namespace kmw {

// The providers of one facade by the mode (or platform) they serve, in registration order. A second
// provider for a mode is refused with ArgumentException. Main thread only.
template <class Mode, class Provider>
class ProxyMap {
public:
    void Add(Mode mode, std::shared_ptr<Provider> provider) {
        if (map_.count(mode) != 0) {
            throw platform::ArgumentException("An item with the same key has already been added. Key: " +
                                              std::to_string(static_cast<int>(mode)));
        }
        map_.emplace(mode, std::move(provider));
    }
    std::shared_ptr<Provider> Find(Mode mode) const {
        auto found = map_.find(mode);
        return found == map_.end() ? nullptr : found->second;
    }
    template <class F>
    void Each(F f) const {
        for (const auto& [_, provider] : map_) {
            if (provider) f(*provider);
        }
    }
    std::size_t Count() const { return map_.size(); }
    void Clear() { map_.clear(); }

private:
    tsl::ordered_map<Mode, std::shared_ptr<Provider>> map_;
};

}  // namespace kmw
