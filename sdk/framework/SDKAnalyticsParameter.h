#pragma once

#include <cstdint>
#include <string>

namespace kmw {

// One typed analytics event parameter; VType says which value holds it.
struct SDKAnalyticsParameter {
    static constexpr std::int32_t P_TYPE_I = 1;
    static constexpr std::int32_t P_TYPE_L = 2;
    static constexpr std::int32_t P_TYPE_D = 3;
    static constexpr std::int32_t P_TYPE_S = 4;

    std::int32_t VType = P_TYPE_I;
    std::string ParameterName;
    std::int32_t ValueI = 0;
    std::int64_t ValueL = 0;
    double ValueD = 0.0;
    std::string ValueS;
};

}  // namespace kmw
