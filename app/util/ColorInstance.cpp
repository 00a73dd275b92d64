/*
 * Converts between colour values, hexadecimal texts and rich-text colour tags, and reads colours
 * from table rows. Lookups by quality, key, arena index or table column first yield a text, which
 * ToColor parses, so a text that does not parse ends as white with a warning instead of an error.
 * The tag builders work the other way and put a colour text in front of a name without parsing it.
 * The instance holds no data of its own; row contents come from the tables on each call.
 */
#include "app/util/ColorInstance.h"

#include <cmath>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "app/util/CompositeFormat.h"
#include "platform/engine/Debug.h"
#include "tables/combat/Arena_soldier_color.pb.h"
#include "tables/system/Local_color.pb.h"

namespace app {

namespace {

constexpr engine::Color kWhite(1.0f, 1.0f, 1.0f, 1.0f);

// Gives 0 to 15, or -1 for a character that is no hexadecimal digit; ParseHtmlColor rejects the
// whole text on the negative value.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One component 0..1 as two hexadecimal digits: clamped, scaled to 255, rounded half to even.
void AppendComponent(std::string& out, float value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // NaN becomes 0 and infinities end at 0 or 1, so the byte below stays within 0 to 255 and the
    // cast to int is defined.
    float clamped = std::isnan(value) ? 0.0f : std::fmin(std::fmax(value, 0.0f), 1.0f);
    // With the default rounding mode, 0.5 gives 127.5, which rounds to 128 and is written as "80".
    const int byte = static_cast<int>(std::nearbyint(clamped * 255.0f));
    out.push_back(kDigits[(byte >> 4) & 0xF]);
    out.push_back(kDigits[byte & 0xF]);
}

}  // namespace

ColorInstance& ColorInstance::Instance() {
    static ColorInstance instance;
    return instance;
}

std::optional<engine::Color> ColorInstance::ParseHtmlColor(std::string_view text) {
    if (text.empty() || text.front() != '#') return std::nullopt;
    const std::string_view digits = text.substr(1);
    const std::size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    int values[8] = {};
    for (std::size_t i = 0; i < n; ++i) {
        values[i] = HexDigit(digits[i]);
        if (values[i] < 0) return std::nullopt;
    }
    // Starting from 255 leaves alpha opaque when the text has 3 or 6 digits and so names no fourth
    // component.
    int bytes[4] = {255, 255, 255, 255};
    const bool shortForm = n <= 4;
    const std::size_t components = shortForm ? n : n / 2;
    for (std::size_t c = 0; c < components; ++c) {
        // Multiplying by 17 doubles a short digit: "8" gives 136, the same as "88". In the long
        // form "53" gives 5 * 16 + 3 = 83.
        bytes[c] = shortForm ? values[c] * 17 : values[2 * c] * 16 + values[2 * c + 1];
    }
    return engine::Color(bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, bytes[3] / 255.0f);
}

engine::Color ColorInstance::ToColor(std::string_view text) {
    std::string html(text);
    // The "#" is looked for anywhere in the text, so "ebebeb" gets one in front, but "eb#ebeb" is
    // left as it is, fails to parse and becomes white.
    if (html.find('#') == std::string::npos) html.insert(0, "#");
    if (auto color = ParseHtmlColor(html)) return *color;
    engine::Debug::LogWarning("Colour text \"" + std::string(text) + "\" is not a colour; white is used.");
    return kWhite;
}

std::string ColorInstance::GetColor16ByQuality(std::int32_t quality, bool HUDMap) const {
    switch (quality) {
        case 1: return "#ebebeb";
        case 2: return "#53db34";
        case 3: return "#37a8ff";
        case 4: return "#e240ff";
        case 5: return "#ff8330";
        case 6: return HUDMap ? "#FD5252" : "#E0B300";
        default: return "#FFFFFF";
    }
}

engine::Color ColorInstance::GetColorByQuality(std::int32_t quality, bool HUDMap) const {
    return ToColor(GetColor16ByQuality(quality, HUDMap));
}

engine::Color ColorInstance::GetColorBy16(std::string_view rgb) const { return ToColor(rgb); }

std::string ColorInstance::Get16ByColor(const engine::Color& color) const {
    std::string out;
    out.reserve(8);
    AppendComponent(out, color.r);
    AppendComponent(out, color.g);
    AppendComponent(out, color.b);
    AppendComponent(out, color.a);
    return out;
}

std::string ColorInstance::NameAddColor(std::string_view name, std::int32_t quality, bool HUDMap) const {
    // The arguments are views; the temporary colour text behind the first lives until the end of
    // this statement, by which time Format has built its own string.
    return CompositeFormat::Format("<color={0}>{1}</color>", {GetColor16ByQuality(quality, HUDMap), name});
}

std::string ColorInstance::NameAddColor(std::string_view name, const engine::Color& color) const {
    // The "#" stands in the format here because Get16ByColor leaves it out; the other overloads
    // expect it in the colour text.
    return CompositeFormat::Format("<color=#{0}>{1}</color>", {Get16ByColor(color), name});
}

std::string ColorInstance::NameAddColor(std::string_view name, std::string_view str) const {
    return CompositeFormat::Format("<color={0}>{1}</color>", {str, name});
}

std::optional<std::string> ColorInstance::NamedColor(std::string_view key) const {
    auto colors = TableManager::Instance().GetTable<ExcelToProtobuf::Table_Local_color>();
    const auto* row = colors.FindFirst([key](const ExcelToProtobuf::Local_color& r) { return r.key() == key; });
    if (row == nullptr) {
        engine::Debug::LogWarning("Table_Local_color has no colour \"" + std::string(key) + "\".");
        return std::nullopt;
    }
    // The column is expected to hold the digits without "#"; with one stored, the text would start
    // with "##" and ToColor would give white.
    return "#" + row->color();
}

std::string ColorInstance::NameAddColorKey(std::string_view name, std::string_view key) const {
    std::optional<std::string> color = NamedColor(key);
    if (!color) return std::string(name);
    return CompositeFormat::Format("<color={0}>{1}</color>", {*color, name});
}

engine::Color ColorInstance::GetColor(std::string_view key) const {
    std::optional<std::string> color = NamedColor(key);
    return color ? ToColor(*color) : kWhite;
}

engine::Color ColorInstance::GetArenaColor(std::int32_t index) const {
    const auto* row = TableRows::Find<ExcelToProtobuf::Table_Arena_soldier_color>(index);
    return row == nullptr ? kWhite : ToColor(row->color());
}

engine::Color ColorInstance::GetTableColor(std::string_view table, std::int32_t index, const char* column) const {
    auto data = TableManager::Instance().GetTableData(table);
    const google::protobuf::Message* row = data->Find(index);
    const google::protobuf::FieldDescriptor* field =
        row == nullptr ? nullptr : row->GetDescriptor()->FindFieldByName(column);
    // Covers a missing row, an unknown column and a column that is not a single string. The check
    // has to come before GetString, which may not be called on a field of another type.
    if (field == nullptr || field->is_repeated() || field->cpp_type() != google::protobuf::FieldDescriptor::CPPTYPE_STRING) {
        engine::Debug::LogWarning(data->Name() + " has no colour row " + std::to_string(index) + "; white is used.");
        return kWhite;
    }
    return ToColor(row->GetReflection()->GetString(*row, field));
}

}  // namespace app
