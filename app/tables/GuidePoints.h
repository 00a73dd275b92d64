#pragma once

#include <array>
#include <optional>

#include <google/protobuf/repeated_field.h>

namespace app {

// A point column of Table_Guide (Wall_pos_start, Wall_pos_end, Player_pos, Soldier_pos): x, y, z.
class GuidePoints {
public:
    // The point; none unless the column holds exactly three values, which counts as unset.
    static std::optional<std::array<float, 3>> PointOf(const google::protobuf::RepeatedField<float>& column) {
        if (column.size() != 3) return std::nullopt;
        return std::array<float, 3>{column.Get(0), column.Get(1), column.Get(2)};
    }
};

}  // namespace app
