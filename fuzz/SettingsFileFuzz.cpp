// The stored-settings file: its bytes are written to a file and read by the file store.
//  - Each setting read is the entry of the file's JSON object of its key, against references that
//    work on the number's text: from_chars for "i" (an int32 or absent), strtof for "f" (absent
//    exactly when the number rounds to an infinite float).
//  - What was read, written and read again is the same.
#include <stdlib.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "nlohmann/json.hpp"
#include "platform/engine/Debug.h"
#include "platform/engine/FileSettingsStore.h"

namespace {

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "settings-fuzz-XXXXXX").string();
        FUZZ_CHECK(::mkdtemp(tmpl.data()) != nullptr);
        return std::filesystem::path(tmpl);
    }();
    return folder;
}

// The setting an entry of the file gives, by the references; false for none.
bool Expected(const nlohmann::json& v, engine::SettingValue& out) {
    if (!v.is_object() || v.size() != 1) return false;
    if (auto i = v.find("i"); i != v.end() && i->is_number()) {
        const std::string text = i->dump();
        std::int32_t n = 0;
        const auto r = std::from_chars(text.data(), text.data() + text.size(), n);
        if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
        out = n;
        return true;
    }
    if (auto f = v.find("f"); f != v.end() && f->is_number()) {
        const float x = std::strtof(f->dump().c_str(), nullptr);
        if (std::isinf(x)) return false;
        out = x;
        return true;
    }
    if (auto s = v.find("s"); s != v.end() && s->is_string()) {
        out = s->get<std::string>();
        return true;
    }
    return false;
}

bool Same(const engine::SettingValue& got, const engine::SettingValue& want) {
    if (got.index() != want.index()) return false;
    if (const float* g = std::get_if<float>(&got)) {
        // strtof rounds the text once; the store rounds the double the text gave: one unit apart at most.
        const float w = std::get<float>(want);
        return *g == w || *g == std::nextafter(w, 0.0f) || *g == std::nextafter(w, 2 * w);
    }
    return got == want;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::LogCapture quiet;
    const auto file = Folder() / "prefs.json";
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  static_cast<std::streamsize>(size));
    engine::FileSettingsStore store(file);
    const auto values = store.Read();
    FUZZ_CHECK(!store.readFailed());

    const auto json = nlohmann::json::parse(data, data + size, nullptr, false);
    std::size_t expectedCount = 0;
    if (!json.is_discarded() && json.is_object()) {
        for (auto it = json.begin(); it != json.end(); ++it) {
            engine::SettingValue want;
            const bool present = Expected(it.value(), want);
            auto got = values.find(it.key());
            FUZZ_CHECK(present == (got != values.end()));
            if (present) {
                FUZZ_CHECK(Same(got->second, want));
                ++expectedCount;
            }
        }
    }
    FUZZ_CHECK(values.size() == expectedCount);

    // Written and read back unchanged.
    engine::FileSettingsStore copy(Folder() / "copy.json");
    FUZZ_CHECK(copy.Write(values));
    FUZZ_CHECK(copy.Read() == values);
    return 0;
}
