// The values that the kingdom, legion and war screens compute from table cells and server
// numbers: the dissolution estimate, the invitation price, the comparison bars and the bonus
// lines. Any input, NaN, infinities and extremes included, must give a defined result.
//
// Input: up to four floats and two int64s, as raw bytes, in that order (missing bytes read as 0).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "features/country/UICountryDetails.h"
#include "features/kingdom/ui/UIBirthSelection.h"
#include "features/legion/KingdomLegionMemberAllNode.h"
#include "features/legion/UICountrySelectMember.h"
#include "fuzz/FuzzCheck.h"

namespace {

template <class T>
T Take(const std::uint8_t*& data, std::size_t& size) {
    T v{};
    const std::size_t n = size < sizeof v ? size : sizeof v;
    std::memcpy(&v, data, n);
    data += n;
    size -= n;
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const float f[4] = {Take<float>(data, size), Take<float>(data, size), Take<float>(data, size), Take<float>(data, size)};
    const auto a = Take<std::int64_t>(data, size);
    const auto b = Take<std::int64_t>(data, size);

    const auto minutes = features::legion::UICountrySelectMember::MinutesLeft(f[0], f[1], f[2], f[3], a);
    if (minutes) FUZZ_CHECK(*minutes >= std::numeric_limits<std::int32_t>::min());
    (void)features::legion::KingdomLegionMemberAllNode::Price(f[0], f[1], a);
    const auto [left, right] = features::country::UICountryDetails::Bars(a, b);
    FUZZ_CHECK(!std::isnan(left) && !std::isnan(right));
    FUZZ_CHECK(left >= 0.0f || a < 0);
    const auto line = features::kingdom::UIBirthSelection::BonusLine("d", f[0], static_cast<std::int32_t>(b & 3));
    FUZZ_CHECK(line.rfind("d +", 0) == 0);
    return 0;
}
