// scenery_gen <description.json> <output.bytes>
//
// Writes one client data file from a readable description:
//
//   {"kind": "scenery",
//    "assets": [{"template": "Tree_Pine", "mesh": "...", "material": "...", "castShadow": 1,
//                "receiveShadow": 1, "diameter": 6.5, "maxCount": 40,
//                "instances": [{"at": [x, y, z], "rotation": [x, y, z, w], "scale": [x, y, z]},
//                              {"at": [x, y, z], "raw": true}]}],
//    "colliders": [{"type": 1, "at": [x, y, z], "rotation": [...], "scale": [...], "center": [...],
//                   "size": [...], "radius": r, "mesh": "..."}]}
//
//   {"kind": "areablock", "regions": [{"id": 3, "cells": [[c0, r0, c1, r1], ...]}]}
//
// A placement's rotation defaults to the identity and its scale to 1 unless "raw" asks for the
// components exactly as given (absent ones 0). Instances and colliders are indexed by the area of
// their position (64 units, id column * 65536 + row); region cells are inclusive rectangles of fog
// cells (8 units, index row * 256 + column). A description that breaks the file's limits is refused,
// and so is one nested deeper than 32 levels, a number that is not a whole number where one is
// expected, or one its field cannot hold.
#include <cmath>
#include <cstdint>
#include <limits>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "tables/data/client.pb.h"

namespace {

using nlohmann::json;

constexpr int kMaxAssets = 250;
constexpr int kMaxInstancesPerArea = 256;
constexpr int kMaxCount = 1023 / 9;
constexpr int kFogSide = 256;
// Far deeper than any description; the parsed tree is copied and walked recursively.
constexpr int kMaxDepth = 32;

[[noreturn]] void Refuse(const std::string& why) { throw std::runtime_error(why); }

// A whole number within [lo, hi]; anything else, a fraction or a value the field cannot hold
// among them, is refused rather than cut to fit.
std::int32_t Int(const json& v, const std::string& what, std::int64_t lo = std::numeric_limits<std::int32_t>::min(),
                 std::int64_t hi = std::numeric_limits<std::int32_t>::max()) {
    const std::string range = " (" + std::to_string(lo) + " to " + std::to_string(hi) + ")";
    if (!v.is_number_integer()) Refuse(what + " must be a whole number" + range + ", not " + v.dump());
    // Positive numbers are read unsigned: compare them so, or 2^64 - 1 would pass as -1.
    const bool inRange = v.is_number_unsigned()
                             ? hi >= 0 && v.get<std::uint64_t>() <= static_cast<std::uint64_t>(hi) &&
                                   (lo <= 0 || v.get<std::uint64_t>() >= static_cast<std::uint64_t>(lo))
                             : v.get<std::int64_t>() >= lo && v.get<std::int64_t>() <= hi;
    if (!inRange) Refuse(what + " " + v.dump() + " is out of range" + range);
    return static_cast<std::int32_t>(v.get<std::int64_t>());
}

std::int32_t IntField(const json& item, const char* key, std::int32_t fallback, std::int64_t lo, std::int64_t hi) {
    return item.contains(key) ? Int(item[key], key, lo, hi) : fallback;
}

// A finite number a float holds.
float Float(const json& v, const std::string& what) {
    if (!v.is_number()) Refuse(what + " must be a number, not " + v.dump());
    const double d = v.get<double>();
    if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) {
        Refuse(what + " " + v.dump() + " is out of range for a float");
    }
    return static_cast<float>(d);
}

float FloatField(const json& item, const char* key, float fallback) {
    return item.contains(key) ? Float(item[key], key) : fallback;
}

float Component(const json& list, std::size_t i, float fallback) {
    return list.is_array() && i < list.size() ? Float(list[i], "a coordinate") : fallback;
}

void FillPlacement(const json& item, msg::client::StaticSceneObjectTransform& t) {
    if (!item.contains("at") || !item["at"].is_array() || item["at"].size() != 3) Refuse("a placement needs \"at\": [x, y, z]");
    const bool raw = item.value("raw", false);
    const json none;
    const json& at = item["at"];
    const json& rotation = item.contains("rotation") ? item["rotation"] : none;
    const json& scale = item.contains("scale") ? item["scale"] : none;
    t.set_x(Component(at, 0, 0));
    t.set_y(Component(at, 1, 0));
    t.set_z(Component(at, 2, 0));
    t.set_rotatex(Component(rotation, 0, 0));
    t.set_rotatey(Component(rotation, 1, 0));
    t.set_rotatez(Component(rotation, 2, 0));
    t.set_rotatew(Component(rotation, 3, raw ? 0.0f : 1.0f));
    t.set_scalex(Component(scale, 0, raw ? 0.0f : 1.0f));
    t.set_scaley(Component(scale, 1, raw ? 0.0f : 1.0f));
    t.set_scalez(Component(scale, 2, raw ? 0.0f : 1.0f));
}

std::int32_t AreaOf(const msg::client::StaticSceneObjectTransform& t) {
    const double column = std::floor(t.x() / 64.0);
    const double row = std::floor(t.z() / 64.0);
    if (!(column >= 0 && column < 32768 && row >= 0 && row < 65536)) Refuse("a placement lies outside the map");
    return static_cast<std::int32_t>(column) * 65536 + static_cast<std::int32_t>(row);
}

std::string Scenery(const json& description) {
    msg::client::TheWorldObjects world;
    const json& assets = description.at("assets");
    if (assets.size() > static_cast<std::size_t>(kMaxAssets)) Refuse("more than 250 assets");
    for (std::size_t id = 0; id < assets.size(); ++id) {
        const json& a = assets[id];
        auto& def = *world.add_assets();
        def.set_templatename(a.at("template").get<std::string>());
        def.set_meshname(a.value("mesh", std::string()));
        def.set_matname(a.value("material", std::string()));
        def.set_castshadow(IntField(a, "castShadow", 0, std::numeric_limits<std::int32_t>::min(),
                                    std::numeric_limits<std::int32_t>::max()));
        def.set_receiveshadow(IntField(a, "receiveShadow", 0, std::numeric_limits<std::int32_t>::min(),
                                       std::numeric_limits<std::int32_t>::max()));
        def.set_diameter(FloatField(a, "diameter", 0.0f));
        def.set_maxcount(IntField(a, "maxCount", 0, 0, kMaxCount));
        const json& instances = a.value("instances", json::array());
        if (instances.empty()) continue;
        auto& list = (*world.mutable_objs())[static_cast<std::int32_t>(id)];
        for (std::size_t n = 0; n < instances.size(); ++n) {
            auto& placement = *list.add_objs();
            FillPlacement(instances[n], placement);
            auto& ids = *(*(*world.mutable_areastaticobjs())[AreaOf(placement)].mutable_tran())[static_cast<std::int32_t>(id)]
                             .mutable_objids();
            if (ids.size() == kMaxInstancesPerArea) Refuse("more than 256 instances of one asset in one area");
            ids.Add(static_cast<std::int32_t>(n));
        }
    }
    const json& colliders = description.value("colliders", json::array());
    for (std::size_t id = 0; id < colliders.size(); ++id) {
        const json& c = colliders[id];
        auto& def = *world.add_colliders();
        def.set_type(Int(c.at("type"), "type"));
        FillPlacement(c, *def.mutable_tran());
        def.set_mesh(c.value("mesh", std::string()));
        const json none;
        const json& center = c.contains("center") ? c["center"] : none;
        const json& size = c.contains("size") ? c["size"] : none;
        def.set_centerx(Component(center, 0, 0));
        def.set_centery(Component(center, 1, 0));
        def.set_centerz(Component(center, 2, 0));
        def.set_sizex(Component(size, 0, 0));
        def.set_sizey(Component(size, 1, 0));
        def.set_sizez(Component(size, 2, 0));
        def.set_radius(FloatField(c, "radius", 0.0f));
        (*world.mutable_areastaticobjs())[AreaOf(def.tran())].add_colliderids(static_cast<std::int32_t>(id));
    }
    return world.SerializeAsString();
}

std::string AreaBlock(const json& description) {
    msg::client::AreaBlock block;
    for (const json& region : description.at("regions")) {
        auto& cells = *(*block.mutable_areas())[Int(region.at("id"), "id")].mutable_indexs();
        std::set<std::int32_t> seen;
        for (const json& rect : region.value("cells", json::array())) {
            if (!rect.is_array() || rect.size() != 4) Refuse("a cell rectangle is [c0, r0, c1, r1]");
            const int c0 = Int(rect[0], "a cell column", 0, kFogSide - 1), r0 = Int(rect[1], "a cell row", 0, kFogSide - 1);
            const int c1 = Int(rect[2], "a cell column", 0, kFogSide - 1), r1 = Int(rect[3], "a cell row", 0, kFogSide - 1);
            if (c0 > c1 || r0 > r1) Refuse("a cell rectangle whose corners are swapped");
            for (int r = r0; r <= r1; ++r) {
                for (int c = c0; c <= c1; ++c) {
                    if (seen.insert(r * kFogSide + c).second) cells.Add(r * kFogSide + c);
                }
            }
        }
    }
    return block.SerializeAsString();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: scenery_gen <description.json> <output.bytes>\n";
        return 2;
    }
    try {
        std::ifstream in(argv[1]);
        if (!in) Refuse(std::string("cannot read ") + argv[1]);
        const json::parser_callback_t depth = [](int level, json::parse_event_t, json&) {
            if (level > kMaxDepth) Refuse("nested deeper than " + std::to_string(kMaxDepth) + " levels");
            return true;
        };
        const json description = json::parse(in, depth, true, true);
        const std::string kind = description.at("kind").get<std::string>();
        std::string bytes;
        if (kind == "scenery") {
            bytes = Scenery(description);
        } else if (kind == "areablock") {
            bytes = AreaBlock(description);
        } else {
            Refuse("unknown kind " + kind);
        }
        std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) Refuse(std::string("cannot write ") + argv[2]);
    } catch (const std::exception& e) {
        std::cerr << "scenery_gen " << argv[1] << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
