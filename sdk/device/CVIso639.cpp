/*
 * Maps English language names to two-letter codes and back by scanning one small table from the
 * top; a value not listed gives no result. The match is exact, so "english" finds nothing.
 */
#include "sdk/device/CVIso639.h"

#include <utility>

namespace sdk {
namespace {

// Row order matters where a code repeats: "zh" stands in three rows, and LanguageOf returns the
// first, "Chinese".
constexpr std::pair<const char*, const char*> kTable[] = {
    {"Afrikaans", "af"}, {"Arabic", "ar"}, {"Basque", "eu"}, {"Belarusian", "be"}, {"Bulgarian", "bg"},
    {"Catalan", "ca"}, {"Chinese", "zh"}, {"Czech", "cs"}, {"Danish", "da"}, {"Dutch", "nl"},
    {"English", "en"}, {"Estonian", "et"}, {"Faroese", "fo"}, {"Finnish", "fi"}, {"French", "fr"},
    {"German", "de"}, {"Greek", "el"}, {"Hebrew", "he"}, {"Hungarian", "hu"}, {"Icelandic", "is"},
    {"Indonesian", "id"}, {"Italian", "it"}, {"Japanese", "ja"}, {"Korean", "ko"}, {"Latvian", "lv"},
    {"Lithuanian", "lt"}, {"Norwegian", "no"}, {"Polish", "pl"}, {"Portuguese", "pt"}, {"Romanian", "ro"},
    {"Russian", "ru"}, {"Serbo-Croatian", "sh"}, {"Slovak", "sk"}, {"Slovenian", "sl"}, {"Spanish", "es"},
    {"Swedish", "sv"}, {"Thai", "th"}, {"Turkish", "tr"}, {"Ukrainian", "uk"}, {"Vietnamese", "vi"},
    {"Chinese (simplified)", "zh"}, {"Chinese (traditional)", "zh"},
};

}  // namespace

// The way back can lose detail: "Chinese (traditional)" gives "zh", which LanguageOf turns into
// plain "Chinese".
std::optional<std::string> CVIso639::CodeOf(const std::string& language) {
    for (const auto& [name, code] : kTable) {
        if (language == name) return std::string(code);
    }
    return std::nullopt;
}

std::optional<std::string> CVIso639::LanguageOf(const std::string& code) {
    for (const auto& [name, c] : kTable) {
        if (code == c) return std::string(name);
    }
    return std::nullopt;
}

}  // namespace sdk
