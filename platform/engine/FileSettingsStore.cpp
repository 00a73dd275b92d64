#include "platform/engine/FileSettingsStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

#include "nlohmann/json.hpp"
#include "platform/engine/Debug.h"

namespace engine {
namespace {

constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

}  // namespace

std::map<std::string, SettingValue> FileSettingsStore::Read() {
    std::map<std::string, SettingValue> out;
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return out;
    auto size = std::filesystem::file_size(file_, ec);
    if (ec || size > kMaxFileBytes) {
        Debug::LogError("stored settings " + file_.string() + " cannot be read; starting empty");
        return out;
    }
    std::ifstream in(file_, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    auto j = nlohmann::json::parse(ss.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Debug::LogError("stored settings " + file_.string() + " are damaged; starting empty");
        return out;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const auto& v = it.value();
        if (!v.is_object() || v.size() != 1) continue;
        if (auto i = v.find("i"); i != v.end() && i->is_number_integer()) {
            auto n = i->get<std::int64_t>();
            if (n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max()) {
                out[it.key()] = static_cast<std::int32_t>(n);
            }
        } else if (auto f = v.find("f"); f != v.end() && f->is_number()) {
            out[it.key()] = f->get<float>();
        } else if (auto s = v.find("s"); s != v.end() && s->is_string()) {
            out[it.key()] = s->get<std::string>();
        }
    }
    return out;
}

bool FileSettingsStore::Write(const std::map<std::string, SettingValue>& values) {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : values) {
        if (auto* i = std::get_if<std::int32_t>(&v)) {
            j[k] = {{"i", *i}};
        } else if (auto* f = std::get_if<float>(&v)) {
            // JSON has no NaN or infinity; such a float is stored as 0.
            j[k] = {{"f", std::isfinite(*f) ? *f : 0.0f}};
        } else {
            j[k] = {{"s", std::get<std::string>(v)}};
        }
    }
    const std::string text = j.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    const std::string tmp = file_.string() + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        Debug::LogError("stored settings: cannot write " + tmp);
        return false;
    }
    const char* p = text.data();
    std::size_t left = text.size();
    bool ok = true;
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    ::close(fd);
    if (!ok || std::rename(tmp.c_str(), file_.c_str()) != 0) {
        std::remove(tmp.c_str());
        Debug::LogError("stored settings: cannot replace " + file_.string());
        return false;
    }
    return true;
}

}  // namespace engine
