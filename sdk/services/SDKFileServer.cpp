/*
 * Builds and sends the image upload, translates pick and upload stages into the host's status
 * callback, and manages the avatar cache files. An upload runs from UploadProfile through the HTTP
 * answer to the caller's callback; the profile listener passes that result to ReportUploadResult,
 * which reads the server's JSON and picks the final status. The Invoke functions for stages meet
 * in Report, which calls the host. Configuration, callbacks and cache root live in one State
 * without a lock, so the calls must stay on one thread.
 */
#include "sdk/services/SDKFileServer.h"

#include <cctype>
#include <fstream>
#include <system_error>

#include "nlohmann/json.hpp"
#include "platform/runtime/StateRegistry.h"
#include "sdk/core/AuthJson.h"
#include "sdk/core/Http2.h"
#include "sdk/core/Names.h"
#include "sdk/core/UrlCodec.h"
#include "sdk/core/V3SDKManager.h"
#include "sdk/device/Foundation.h"
#include "sdk/device/GlobalUtil.h"
#include "sdk/services/LogUtil.h"

namespace sdk {
namespace {

struct State {
    std::filesystem::path temporaryCache;
    std::shared_ptr<UserProfileConfig> userProfileConfig;
    std::shared_ptr<ProfileFileConfig> config;
    SDKFileServer::GetProfileUploadCallBack profileUploadCallBack;
    SDKFileServer::ProfileUploadProgress profileUploadProgress;
};

State& S() {
    // Allocated once and not freed, so late callers during process exit still find a valid object.
    // The registered closure puts a fresh State in its place, which drops the host's callbacks and
    // configuration together.
    static State* state = [] {
        auto* s = new State();
        platform::StateRegistry::Register("sdk.SDKFileServer", [] { S() = State(); });
        return s;
    }();
    return *state;
}

void Diagnostic(const std::string& line) {
    if (auto* log = LogUtil::I()) log->Log(line);
}

std::string OneMember(const char* name, const std::string& value) {
    nlohmann::ordered_json j;
    j[name] = value;
    // Compact output such as {"err":"text"}. The replace handler swaps invalid UTF-8 for a
    // substitute character; with the default handler dump would throw on such text.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The text itself when it already is a JSON object text, else the text under `name`.
std::string ObjectOr(const char* name, const std::string& text) {
    // Only the first character decides and nothing is parsed: under "upload", {"a":1} passes
    // unchanged, while [1] becomes {"upload":"[1]"}, a string and not an array.
    return text.starts_with("{") ? text : OneMember(name, text);
}

void Report(SDKFileProfileStatus status, const std::string& message, const std::string& data) {
    // Works on a copy, so a host that sets another callback from inside this one does not destroy
    // the function being run.
    auto callBack = S().profileUploadCallBack;
    if (!callBack) return;
    try {
        callBack(status, message, data);
    } catch (const std::exception& e) {
        LogUtil::EngineError(std::string("SDKFS profile callback failed: ") + e.what());
    }
}

bool Blank(const std::string& s) {
    // The unsigned type matters: isspace is undefined for negative values, which bytes of
    // non-ASCII text would give as plain char. An empty string counts as blank.
    for (unsigned char c : s) {
        if (!std::isspace(c)) return false;
    }
    return true;
}

std::string ProviderName(FileCheckProvider provider) {
    return provider == FileCheckProvider::Google ? "google" : "aliyun";
}

}  // namespace

const char* SDKFileServer::CheckTypeName(FileCheckType type) {
    switch (type) {
        case FileCheckType::NoCheck: return "NoCheck";
        case FileCheckType::WeakCheck: return "WeakCheck";
        case FileCheckType::StrongCheck: return "StrongCheck";
    }
    return "NoCheck";
}

// Accepts an id that can serve as a single file name. Dots and slashes fail, so "../x" cannot lead
// out of the cache folder; an empty id fails too.
bool SDKFileServer::IsPlainToken(const std::string& id) {
    if (id.empty()) return false;
    for (unsigned char c : id) {
        if (!std::isalnum(c) && c != '_' && c != '-') return false;
    }
    return true;
}

void SDKFileServer::UploadProfile(const std::string& file, V3UploadCallBack callBack, V3UploadProgress uploadProgress,
                                  const std::string& dataMime, FileCheckType checkType,
                                  const std::vector<FileCheckProvider>& checkProviders, const std::string& customDir) {
    // Holds the caller's exceptions back. One that escaped while this function is still building
    // the request would land in the outer catch and call the callback a second time. It owns a
    // copy of the callback because the HTTP answer comes after UploadProfile has returned.
    auto report = [callBack](bool success, const std::string& message, const std::optional<std::string>& data) {
        if (!callBack) return;
        try {
            callBack(success, message, data);
        } catch (const std::exception& e) {
            LogUtil::EngineError(std::string("SDKFS upload callback failed: ") + e.what());
        }
    };
    try {
        const auto& manager = V3SDKManager::Instance();
        // Without application info the client id is a lone colon, and the request still goes out.
        const std::string clientId = manager.appInfo ? manager.appInfo->ClientId() : std::string(":");
        std::string url = Names::SharedInstance().GetServerUrl(Names::ServerName::Fileserver) + "/upload/permanent";
        url += url.find('?') == std::string::npos ? "?" : "&";
        url += "client_id=" + UrlCodec::Encode(clientId);

        const std::string& token = GlobalUtil::sCharacterJwtToken();
        // No token means no request: the caller gets its failure at once, before UploadProfile
        // returns.
        if (token.empty()) {
            report(false, "character JWTToken error!", std::nullopt);
            return;
        }
        HttpRequest request;
        request.url = url;
        request.method = HttpMethod::Post;
        request.SetHeader("Authorization", "Bearer " + token);
        request.AddField("check_type", CheckTypeName(checkType));
        // The directory decides the type: blank sends file_type 1 and no dir_suffix, anything else
        // sends 3 together with dir_suffix.
        request.AddField("file_type", std::to_string(static_cast<int>(Blank(customDir) ? FileType::ProfilePhoto
                                                                                        : FileType::CustomDir)));
        if (!Blank(customDir)) request.AddField("dir_suffix", customDir);
        if (!checkProviders.empty()) {
            // Joins the names in the given order: Google followed by another provider gives
            // "google,aliyun". With an empty list the field is left out.
            std::string checker;
            for (auto provider : checkProviders) {
                if (!checker.empty()) checker += ",";
                checker += ProviderName(provider);
            }
            request.AddField("checker", checker);
        }
        const std::string mime = dataMime.empty() ? std::string("image/jpeg") : dataMime;
        // The file name follows the MIME type: one containing "jpeg" gives image.jpeg, any other
        // image.png. The part itself still carries the type as passed in.
        request.files.push_back(HttpRequest::FilePart{
            "file", mime.find("jpeg") != std::string::npos ? "image.jpeg" : "image.png", mime, file});
        request.uploadProgress = std::move(uploadProgress);

        Http2::SendDirect(std::move(request), [report](HttpResponse response) {
            switch (response.state) {
                case HttpState::Finished: {
                    // Finished says only that an answer arrived; 200 to 299 counts as success. The
                    // body goes to the caller either way, but on a refusal the message is the
                    // server's status text.
                    const bool ok = response.status >= 200 && response.status <= 299;
                    report(ok, ok ? std::string("upload success") : response.statusMessage, response.body);
                    // Runs after the report and for refused uploads as well, so the next avatar
                    // request cannot use the old file. The character is the one current when the
                    // answer arrives, not the one at sending.
                    RemoveCacheAvatar(V3SDKManager::Instance().CharacterInfo().CharacterId);
                    return;
                }
                case HttpState::Error:
                    report(false,
                           "Request Finished with Error! " + (response.error.empty() ? std::string("No Exception")
                                                                                     : response.error),
                           std::nullopt);
                    return;
                case HttpState::Aborted: report(false, "Request Aborted!", std::nullopt); return;
                case HttpState::ConnectionTimedOut: report(false, "Connection Timed Out!", std::nullopt); return;
                case HttpState::TimedOut: report(false, "Processing the request Timed Out!", std::nullopt); return;
                default: report(false, "http2 unknown error!", std::nullopt); return;
            }
        });
    } catch (const std::exception& e) {
        report(false, std::string("upload failed: ") + e.what(), std::nullopt);
    }
}

std::filesystem::path SDKFileServer::AvatarCachePath() {
    std::filesystem::path root = S().temporaryCache;
    if (root.empty()) {
        std::error_code ec;
        // The error_code form returns an empty path where the other would throw; the result is
        // then the relative folder name alone.
        root = std::filesystem::temp_directory_path(ec);
    }
    return root / kAvatarCacheFolder;
}

std::string SDKFileServer::AvatarCacheFolderName() {
    const std::string bundle = Foundation::BundleIdentifier();
    // The bundle id becomes one path component. The two dot names need their own test because the
    // character check below allows dots: "com.example.game" is kept, "a/b" becomes "unknown".
    if (bundle.empty() || bundle == "." || bundle == "..") return "unknown";
    for (unsigned char c : bundle) {
        if (!std::isalnum(c) && c != '.' && c != '_' && c != '-') return "unknown";
    }
    return bundle;
}

void SDKFileServer::SetTemporaryCachePath(std::filesystem::path path) { S().temporaryCache = std::move(path); }

// Builds root / OrnAvatarCache / bundle folder / character id. The returned path does not promise
// that a file exists there, so a caller that only looks must check, as RemoveCacheAvatar does.
std::optional<std::string> SDKFileServer::FetchAvatarCacheFilePath(const std::string& characterId,
                                                                   const std::optional<std::string>& content) {
    if (Blank(characterId)) return std::nullopt;
    if (!IsPlainToken(characterId)) {
        LogUtil::EngineWarning("SDKFS avatar cache refused for an id that is not a plain token");
        return std::nullopt;
    }
    const std::filesystem::path folder = AvatarCachePath() / AvatarCacheFolderName();
    const std::filesystem::path file = folder / characterId;
    if (content) {
        try {
            std::error_code ec;
            std::filesystem::create_directories(folder, ec);
            // Truncation makes shorter content replace longer content completely, and binary mode
            // keeps image bytes free of newline translation.
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out << *content;
        } catch (const std::exception& e) {
            LogUtil::EngineError(std::string("SDKFS avatar cache write failed: ") + e.what());
        }
    }
    return file.string();
}

bool SDKFileServer::RemoveCacheAvatar(const std::string& characterId) {
    const auto path = FetchAvatarCacheFilePath(characterId);
    std::error_code ec;
    // A refused id gives no path; that and a path without a regular file both end in the
    // diagnostic and false.
    if (path && std::filesystem::is_regular_file(*path, ec)) {
        std::filesystem::remove(*path, ec);
        return true;
    }
    Diagnostic("Fail remove cache avatar while cacheFilePath invalid." + characterId);
    return false;
}

void SDKFileServer::SetUserProfileConfig(std::shared_ptr<UserProfileConfig> config) {
    S().userProfileConfig = std::move(config);
}
std::shared_ptr<UserProfileConfig> SDKFileServer::GetUserProfileConfig() { return S().userProfileConfig; }
void SDKFileServer::SetConfig(std::shared_ptr<ProfileFileConfig> config) { S().config = std::move(config); }
std::shared_ptr<ProfileFileConfig> SDKFileServer::GetConfig() { return S().config; }
void SDKFileServer::SetProfileUploadCallBack(GetProfileUploadCallBack callBack) {
    S().profileUploadCallBack = std::move(callBack);
}
void SDKFileServer::SetProfileUploadProgress(ProfileUploadProgress progress) {
    S().profileUploadProgress = std::move(progress);
}

void SDKFileServer::InvokeUserProfileErrorCallback(const std::string& text) {
    Report(SDKFileProfileStatus::ERROR, ObjectOr("err", text), std::string());
}
void SDKFileServer::InvokeUserProfileCancelCallback(const std::string& text) {
    Report(SDKFileProfileStatus::CANCEL, ObjectOr("cancel", text), std::string());
}
void SDKFileServer::InvokeUserProfileLocalSuccessCallback(const std::string& info) {
    // The info is wrapped even when it starts with "{", unlike the error and cancel texts, which
    // pass through ObjectOr.
    Report(SDKFileProfileStatus::LOCAL_SUCCESS, OneMember("success", info), OneMember("local_uri", std::string()));
}
void SDKFileServer::InvokeUserProfileUploadErrorCallback(const std::string& text) {
    Report(SDKFileProfileStatus::UPLOAD_ERROR, ObjectOr("err", text), std::string());
}
void SDKFileServer::InvokeUserProfileUploadSuccessCallback(const std::string& info, const std::string& data) {
    Report(SDKFileProfileStatus::UPLOAD_SUCCESS, OneMember("success", info), ObjectOr("upload", data));
}
void SDKFileServer::InvokeProfileUploadProgressCallback(std::int64_t uploaded, std::int64_t length) {
    auto progress = S().profileUploadProgress;
    if (progress) progress(uploaded, length);
}

// Needs two successes: the HTTP exchange and the "code" inside the reply. With
// {"code":200,"result":{"url":"u"}} the host gets UPLOAD_SUCCESS and the data {"url":"u"}; with
// {"code":403,"message":"no"} it gets UPLOAD_ERROR and {"err":"no"}.
void SDKFileServer::ReportUploadResult(bool success, const std::string& message, const std::optional<std::string>& data) {
    if (!success) {
        InvokeUserProfileUploadErrorCallback(message);
        return;
    }
    const std::string text = data.value_or(std::string());
    try {
        std::string why;
        const auto parsed = AuthJson::Parse(text, &why);
        // Both throws end in the catch below, so unreadable text and a reply that is no object
        // reach the host as "parse error" plus the reason.
        if (!parsed) throw std::runtime_error(why);
        const auto& reply = *parsed;
        if (!reply.is_object()) throw std::runtime_error("the reply is not a JSON object");
        auto code = reply.find("code");
        if (code == reply.end()) {
            InvokeUserProfileUploadErrorCallback("NONE response code.data " + text);
            return;
        }
        // The type test comes first because get would throw on a string; a code of "200" in quotes
        // therefore counts as a failure and takes the reply's message.
        if (!code->is_number_integer() || code->get<std::int64_t>() != 200) {
            auto m = reply.find("message");
            const std::string replyMessage =
                m == reply.end() ? std::string() : m->is_string() ? m->get<std::string>() : AuthJson::PlainJson(*m);
            InvokeUserProfileUploadErrorCallback(replyMessage);
            return;
        }
        // The result goes on as JSON text; a parsed reply is only a few levels deep.
        auto result = reply.find("result");
        // A missing result becomes the text null, which ObjectOr then wraps as {"upload":"null"}.
        const std::string resultText = result == reply.end() ? std::string("null") : result->dump();
        InvokeUserProfileUploadSuccessCallback(message, resultText);
    } catch (const std::exception& e) {
        InvokeUserProfileUploadErrorCallback(std::string("parse error ") + e.what());
    }
}

}  // namespace sdk
