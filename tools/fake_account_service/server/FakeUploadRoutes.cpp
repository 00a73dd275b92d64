#include "tools/fake_account_service/server/FakeUploadRoutes.h"

#include <httplib.h>

namespace fakeaccount {
namespace {

void Json(httplib::Response& res, const nlohmann::json& body, int status = 200) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

std::string Param(const httplib::Request& req, const char* name) {
    return req.has_param(name) ? req.get_param_value(name) : std::string();
}

std::string Bearer(const httplib::Request& req) {
    const std::string value = req.get_header_value("Authorization");
    return value.starts_with("Bearer ") ? value.substr(7) : std::string();
}

// A member of an event as one word of a log line: text only, spaces and control bytes replaced.
std::string Word(const nlohmann::json& event, const char* key) {
    auto found = event.find(key);
    if (found == event.end() || !found->is_string()) return "-";
    std::string word = found->get<std::string>();
    for (char& c : word) {
        if (static_cast<unsigned char>(c) <= ' ') c = '_';
    }
    return word.empty() ? "-" : word;
}

}  // namespace

void FakeUploadRoutes::Register(httplib::SSLServer& s, ApplyFault applyFault, bool enableBatchLog, LogLine log) {
    enableBatchLog_ = enableBatchLog;
    log_ = log ? std::move(log) : [](const std::string&) {};
    for (const char* suffix : {"", "-b"}) {
        const std::string col = std::string("/orn/collector") + suffix;
        const std::string files = std::string("/orn/fileserver") + suffix;

        s.Get(col + "/sdklog/config", [this, applyFault](const httplib::Request& req, httplib::Response& res) {
            if (applyFault(req, res)) return;
            if (Param(req, "sign").size() != 32) {
                Json(res, {{"error", "bad sign"}}, 400);
                return;
            }
            std::lock_guard lock(mutex_);
            log_(std::string("collector config batchlog ") + (enableBatchLog_ ? "on" : "off"));
            Json(res, {{"info", {{"enable_log", enableLog_}, {"enable_batchlog", enableBatchLog_}}}});
        });

        s.Post(col + "/sdklog/batchupload", [this, applyFault](const httplib::Request& req, httplib::Response& res) {
            if (applyFault(req, res)) return;
            const auto body = nlohmann::json::parse(req.body, nullptr, false);
            if (body.is_discarded() || !body.is_array() || Param(req, "sign").size() != 32) {
                log_("batch refused");
                Json(res, {{"success", false}, {"error", "bad batch or sign"}}, 400);
                return;
            }
            for (const auto& event : body) {
                if (!event.is_object()) {
                    log_("batch refused");
                    Json(res, {{"success", false}, {"error", "bad event"}}, 400);
                    return;
                }
            }
            std::lock_guard lock(mutex_);
            log_("batch " + std::to_string(body.size()));
            for (const auto& event : body) {
                log_("event " + Word(event, "trace_id") + " " + Word(event, "timestamp") + " " + Word(event, "action"));
                if (events_.size() < kMaxEvents) events_.push_back(event);
            }
            Json(res, {{"success", true}});
        });

        s.Post(files + "/upload/permanent", [this, applyFault](const httplib::Request& req, httplib::Response& res) {
            if (applyFault(req, res)) return;
            if (Bearer(req).empty() || Param(req, "client_id").empty()) {
                Json(res, {{"code", 401}, {"message", "unauthorized"}});
                return;
            }
            if (!req.is_multipart_form_data() || !req.has_file("file") || !req.has_file("check_type") ||
                !req.has_file("file_type")) {
                Json(res, {{"code", 400}, {"message", "multipart form with file, check_type and file_type required"}});
                return;
            }
            const auto& file = req.get_file_value("file");
            if (file.content.empty()) {
                Json(res, {{"code", 400}, {"message", "empty file"}});
                return;
            }
            if (file.content.size() > 1024 * 1024) {
                Json(res, {{"code", 413}, {"message", "file too large"}});
                return;
            }
            nlohmann::json upload = {{"filename", file.filename},
                                     {"content_type", file.content_type},
                                     {"size", file.content.size()},
                                     {"check_type", req.get_file_value("check_type").content},
                                     {"file_type", req.get_file_value("file_type").content}};
            for (const char* optional : {"dir_suffix", "checker"}) {
                if (req.has_file(optional)) upload[optional] = req.get_file_value(optional).content;
            }
            std::lock_guard lock(mutex_);
            uploads_.push_back(upload);
            const std::string name = "f" + std::to_string(uploads_.size());
            Json(res, {{"code", 200},
                       {"message", "ok"},
                       {"result", {{"url", "https://127.0.0.1/files/" + name}, {"size", file.content.size()}}}});
        });
    }

    s.Post("/control/collector", [this](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex_);
        if (req.has_param("enable_log")) enableLog_ = Param(req, "enable_log") == "1";
        if (req.has_param("enable_batchlog")) enableBatchLog_ = Param(req, "enable_batchlog") == "1";
        Json(res, {{"ok", true}});
    });
    s.Get("/control/events", [this](const httplib::Request&, httplib::Response& res) {
        std::lock_guard lock(mutex_);
        Json(res, {{"events", events_}});
    });
    s.Get("/control/uploads", [this](const httplib::Request&, httplib::Response& res) {
        std::lock_guard lock(mutex_);
        Json(res, {{"uploads", uploads_}});
    });
}

}  // namespace fakeaccount
