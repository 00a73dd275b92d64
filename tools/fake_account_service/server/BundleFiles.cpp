#include "tools/fake_account_service/server/BundleFiles.h"

#include <httplib.h>

#include <algorithm>
#include <sstream>

namespace fakeaccount {

BundleFiles& BundleFiles::Instance() {
    static BundleFiles files;
    return files;
}

std::string BundleFiles::List() {
    if (rawList_) return *rawList_;
    std::string out;
    for (const auto& [name, size] : sizes_) {
        if (name == "ABDepend.bytes") continue;
        out += name + "=" + std::to_string(size * 2654435761u % 1000003) + "=" + std::to_string(size) + "\n";
    }
    return out;
}

std::optional<std::string> BundleFiles::Content(const std::string& name) {
    std::lock_guard lock(mutex_);
    if (name == "abs") return List();
    auto size = sizes_.find(name);
    if (size == sizes_.end()) {
        if (name != "ABDepend.bytes") return std::nullopt;
        size = sizes_.emplace(name, 64).first;
    }
    std::string bytes(static_cast<std::size_t>(size->second), '\0');
    for (std::int64_t i = 0; i < size->second; ++i) bytes[static_cast<std::size_t>(i)] = Byte(i);
    return bytes;
}

void BundleFiles::Routes(httplib::SSLServer& server,
                         std::function<bool(const httplib::Request&, httplib::Response&)> fault) {
    server.Get(std::string(kPrefix) + "([A-Za-z0-9._-]+)", [this, fault](const httplib::Request& req, httplib::Response& res) {
        if (fault(req, res)) return;
        const std::string name = req.matches[1];
        auto content = Content(name);
        if (!content) {
            res.status = 404;
            res.set_content("no such bundle", "text/plain");
            return;
        }
        std::string mode;
        {
            std::lock_guard lock(mutex_);
            auto found = faults_.find(name);
            if (found == faults_.end()) found = faults_.find("*");
            if (found != faults_.end()) {
                mode = found->second.first;
                if (found->second.second > 0 && --found->second.second == 0) faults_.erase(found);
            }
        }
        // The faults answer unlike the library's own range handling, which must not rework them.
        const auto ranges = req.ranges;
        if (!mode.empty()) const_cast<httplib::Request&>(req).ranges.clear();
        if (mode == "full") {
            res.status = 200;
            res.set_header("Accept-Ranges", "none");
            res.set_content(*content, "application/octet-stream");
            return;
        }
        if (mode == "truncate" && !ranges.empty()) {
            const auto [first, last] = ranges[0];
            const auto size = static_cast<std::int64_t>(content->size());
            const std::int64_t from = std::min<std::int64_t>(first, size);
            const std::int64_t to = std::min<std::int64_t>(last < 0 ? size - 1 : last, size - 1);
            std::string part = to > from ? content->substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)) : "";
            res.status = 206;
            res.set_header("Content-Range", "bytes " + std::to_string(from) + "-" + std::to_string(to) + "/" + std::to_string(size));
            res.set_content(part, "application/octet-stream");
            return;
        }
        res.set_content(*content, "application/octet-stream");
    });
}

bool BundleFiles::Command(const std::string& command, std::istream& args, std::ostream& out) {
    if (command == "bundle") {
        std::string name;
        std::int64_t size = -1;
        args >> name >> size;
        if (name.empty() || size < 0) {
            out << "ERROR usage: bundle NAME SIZE\n" << std::flush;
            return true;
        }
        std::lock_guard lock(mutex_);
        sizes_[name] = size;
        out << "OK bundle " << name << "\n" << std::flush;
    } else if (command == "bundle_list") {
        std::string rest;
        std::getline(args, rest);
        if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
        std::string text;
        for (std::size_t i = 0; i < rest.size(); ++i) {
            if (rest[i] == '\\' && i + 1 < rest.size() && rest[i + 1] == 'n') {
                text += '\n';
                ++i;
            } else {
                text += rest[i];
            }
        }
        std::lock_guard lock(mutex_);
        rawList_ = text;
        out << "OK bundle_list\n" << std::flush;
    } else if (command == "bundle_fault") {
        std::string name, rule;
        args >> name >> rule;
        const auto colon = rule.find(':');
        const std::string mode = rule.substr(0, colon);
        const int count = colon == std::string::npos ? 0 : std::atoi(rule.c_str() + colon + 1);
        if (name.empty() || (mode != "truncate" && mode != "full")) {
            out << "ERROR usage: bundle_fault NAME truncate|full[:COUNT]\n" << std::flush;
            return true;
        }
        std::lock_guard lock(mutex_);
        faults_[name] = {mode, count};
        out << "OK bundle_fault " << name << "\n" << std::flush;
    } else if (command == "bundle_clear") {
        std::lock_guard lock(mutex_);
        sizes_.clear();
        faults_.clear();
        rawList_.reset();
        out << "OK bundle_clear\n" << std::flush;
    } else {
        return false;
    }
    return true;
}

}  // namespace fakeaccount
