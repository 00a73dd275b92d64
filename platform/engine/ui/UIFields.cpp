#include "platform/engine/ui/UIFields.h"

#include <cmath>

#include "nlohmann/json.hpp"
#include "platform/runtime/Exceptions.h"

namespace engine {
namespace {

using nlohmann::json;

const json* Field(const json& fields, const char* key) {
    if (!fields.is_object()) throw platform::FormatException("component fields are not an object");
    auto it = fields.find(key);
    return it == fields.end() ? nullptr : &*it;
}

[[noreturn]] void Bad(const char* key, const char* what) {
    throw platform::FormatException(std::string("field ") + key + " is not " + what);
}

float Number(const json& v, const char* key) {
    if (!v.is_number()) Bad(key, "a number");
    double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 3.4e38) Bad(key, "a finite float");
    return static_cast<float>(d);
}

void Floats(const json& v, const char* key, std::size_t minCount, std::size_t maxCount, float* out) {
    if (!v.is_array() || v.size() < minCount || v.size() > maxCount) Bad(key, "a list of numbers of the right length");
    for (std::size_t i = 0; i < v.size(); ++i) out[i] = Number(v[i], key);
}

}  // namespace

void UIFields::Read(const json& fields, const char* key, bool& out) {
    const json* v = Field(fields, key);
    if (!v) return;
    if (!v->is_boolean()) Bad(key, "a flag");
    out = v->get<bool>();
}

void UIFields::Read(const json& fields, const char* key, float& out) {
    const json* v = Field(fields, key);
    if (!v) return;
    out = Number(*v, key);
}

void UIFields::Read(const json& fields, const char* key, std::int32_t& out, std::int32_t min, std::int32_t max) {
    const json* v = Field(fields, key);
    if (!v) return;
    if (!v->is_number_integer()) Bad(key, "a whole number");
    if (v->is_number_unsigned()) {
        auto u = v->get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(max) || (min > 0 && u < static_cast<std::uint64_t>(min))) {
            Bad(key, "within its range");
        }
        out = static_cast<std::int32_t>(u);
        return;
    }
    auto i = v->get<std::int64_t>();
    if (i < min || i > max) Bad(key, "within its range");
    out = static_cast<std::int32_t>(i);
}

void UIFields::Read(const json& fields, const char* key, std::string& out) {
    const json* v = Field(fields, key);
    if (!v) return;
    if (!v->is_string()) Bad(key, "a text");
    out = v->get<std::string>();
}

void UIFields::Read(const json& fields, const char* key, std::vector<std::string>& out) {
    const json* v = Field(fields, key);
    if (!v) return;
    if (!v->is_array()) Bad(key, "a list of texts");
    std::vector<std::string> read;
    read.reserve(v->size());
    for (const auto& e : *v) {
        if (!e.is_string()) Bad(key, "a list of texts");
        read.push_back(e.get<std::string>());
    }
    out = std::move(read);
}

void UIFields::Read(const json& fields, const char* key, Vector2& out) {
    const json* v = Field(fields, key);
    if (!v) return;
    float f[2];
    Floats(*v, key, 2, 2, f);
    out = Vector2(f[0], f[1]);
}

void UIFields::Read(const json& fields, const char* key, Vector4& out) {
    const json* v = Field(fields, key);
    if (!v) return;
    float f[4];
    Floats(*v, key, 4, 4, f);
    out = Vector4(f[0], f[1], f[2], f[3]);
}

void UIFields::Read(const json& fields, const char* key, Color& out) {
    const json* v = Field(fields, key);
    if (!v) return;
    float f[4] = {0, 0, 0, 1};
    Floats(*v, key, 3, 4, f);
    out = Color(f[0], f[1], f[2], f[3]);
}

}  // namespace engine
