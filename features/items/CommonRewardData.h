#pragma once

#include <cstdint>
#include <string>

#include "platform/runtime/Object.h"

namespace features {

// The kind of a reward row. Gain batches leave it UnKnown; only the map pick-up display fills it.
enum class CommonRewardType : std::int32_t {
    UnKnown = 0,
    Soldier = 1,
    Item = 2,
    Equip = 3,
};

// One gained thing in a gain batch (HUDRewardTips), and the display record of a map pick-up.
// A new row has every number 0, every text empty and Type UnKnown. Producers make new rows for
// every batch; readers never change them.
class CommonRewardData : public platform::Object {
public:
    std::int32_t Id = 0;  // filled by no producer
    CommonRewardType Type = CommonRewardType::UnKnown;
    std::string Icon;  // sprite asset name
    std::string BG;    // filled by no producer
    // Localised display name; the item store wraps it in a rich-text colour tag of the quality.
    std::string Name;
    std::string Des;  // map pick-ups only
    std::int64_t Count = 0;
    std::int32_t Level = 0;  // map pick-ups only
    // Item row Color, an equipment piece's own quality or a soldier's colour.
    std::int32_t Quality = 0;
    std::int64_t Cost = 0;    // map pick-ups only: energy to pick it up
    float Power = 0.0f;       // map pick-ups only
    std::int32_t Position = 0;  // map pick-ups only: equipment slot
};

}  // namespace features
