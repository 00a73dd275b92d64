#pragma once

#include <functional>
#include <optional>
#include <string>

#include "tsl/ordered_map.h"

namespace sdk {

// Form and query parameters in their order; a value of none is sent as the empty text. Replacing a
// key keeps its place.
using SdkParams = tsl::ordered_map<std::string, std::optional<std::string>>;
// Caller headers in their order.
using SdkHeaders = tsl::ordered_map<std::string, std::string>;
// The one outcome of every SDK request: (success, message, content text or none).
using RequestCallBack =
    std::function<void(bool success, const std::string& message, const std::optional<std::string>& content)>;

}  // namespace sdk
