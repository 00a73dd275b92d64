#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Color.h"

namespace app {

// Item quality colours, named colours of Table_Local_color, arena colours, and the conversions between
// colour values, hexadecimal colour texts and rich-text colour tags.
class ColorInstance {
public:
    static ColorInstance& Instance();

    ColorInstance(const ColorInstance&) = delete;
    ColorInstance& operator=(const ColorInstance&) = delete;

    // "#ebebeb" ... for qualities 1 to 6 (6 depends on HUDMap), "#FFFFFF" for any other.
    std::string GetColor16ByQuality(std::int32_t quality, bool HUDMap) const;
    engine::Color GetColorByQuality(std::int32_t quality, bool HUDMap) const;
    // A colour text with or without "#".
    engine::Color GetColorBy16(std::string_view rgb) const;
    // RRGGBBAA in upper-case hexadecimal, without "#".
    std::string Get16ByColor(const engine::Color& color) const;

    std::string NameAddColor(std::string_view name, std::int32_t quality, bool HUDMap) const;
    std::string NameAddColor(std::string_view name, const engine::Color& color) const;
    std::string NameAddColor(std::string_view name, std::string_view str) const;
    // `name` in the tag of the named colour; unchanged when no row has the key.
    std::string NameAddColorKey(std::string_view name, std::string_view key) const;

    // The named colour (the first row of Table_Local_color whose Key is `key`); white when none.
    engine::Color GetColor(std::string_view key) const;
    // The colour of the Table_Arena_soldier_color row `index`; white when there is no such row.
    engine::Color GetArenaColor(std::int32_t index) const;
    // The colour column `column` of row `index` of the table `table`, read by name.
    engine::Color GetTableColor(std::string_view table, std::int32_t index, const char* column) const;

    // An HTML colour "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA"; none when the text is not one.
    static std::optional<engine::Color> ParseHtmlColor(std::string_view text);

private:
    ColorInstance() = default;
    // "#" put in front when the text holds none; white, with a log line, when it does not parse.
    static engine::Color ToColor(std::string_view text);
    std::optional<std::string> NamedColor(std::string_view key) const;
};

}  // namespace app
