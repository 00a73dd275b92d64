#pragma once

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "protocol/item.pb.h"

namespace equiptest {

// A template as the source tree ships it: assets/templates/<path>.json.
inline std::string ShippedTemplate(const std::string& path) {
    std::ifstream in(std::string(EQUIP_SOURCE_DIR) + "/assets/templates/" + path + ".json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// One piece of equipment: item 201, quality 2, worn at `position`.
inline msg::structs::ItemInfo EquipPiece(std::int64_t uid, std::int64_t power, std::int32_t position = 23, std::int32_t level = 1) {
    msg::structs::ItemInfo i;
    i.set_uid(uid);
    i.set_cfgid(201);
    i.set_count(1);
    auto* e = i.mutable_equipinfo();
    e->set_position(position);
    e->set_power(power);
    e->set_level(level);
    e->set_quality(2);
    return i;
}

}  // namespace equiptest
