#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "nlohmann/json_fwd.hpp"
#include "platform/engine/Color.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector4.h"

namespace engine {

// Readers of the "fields" of a template component. Template data is outside input: each reader
// leaves the target as it is when the field is absent, and throws platform::FormatException (the
// template reader logs it and keeps the component) when the field has the wrong kind or range.
class UIFields {
public:
    static void Read(const nlohmann::json& fields, const char* key, bool& out);
    static void Read(const nlohmann::json& fields, const char* key, float& out);
    // Whole numbers within [min, max].
    static void Read(const nlohmann::json& fields, const char* key, std::int32_t& out,
                     std::int32_t min = INT32_MIN, std::int32_t max = INT32_MAX);
    static void Read(const nlohmann::json& fields, const char* key, std::string& out);
    static void Read(const nlohmann::json& fields, const char* key, std::vector<std::string>& out);
    // [x, y]
    static void Read(const nlohmann::json& fields, const char* key, Vector2& out);
    // [x, y, z, w]
    static void Read(const nlohmann::json& fields, const char* key, Vector4& out);
    // [r, g, b] or [r, g, b, a]
    static void Read(const nlohmann::json& fields, const char* key, Color& out);
};

}  // namespace engine
