/*
 * Turns the Java callback's arguments into jobs on the main-thread queue: first the stage report
 * to SDKFileServer, then, for a picked image, the upload. The upload job reads the configuration
 * when it runs, not when the callback came, so a change made before then counts. The answer of
 * UploadProfile goes on to ReportUploadResult, which gives the host the final status.
 */
#include "sdk/services/ORNAndroidProfileListener.h"

#include <exception>

#include "platform/android/AndroidJavaClass.h"
#include "platform/android/AndroidJavaObject.h"
#include "sdk/core/ThreadManager.h"
#include "sdk/services/LogUtil.h"
#include "sdk/services/SDKFileServer.h"

namespace sdk {
namespace {

void Diagnostic(const std::string& line) {
    if (auto* log = LogUtil::I()) log->Log(line);
}

}  // namespace

ORNAndroidProfileListener::ORNAndroidProfileListener() : AndroidJavaProxy(kInterface) {
    Bind("LocalImageCallBack", [this](const android::JavaArgs& args) {
        // Stays 0 when the first argument is missing or no 32-bit integer; 0 falls into the error
        // branch of LocalImageCallBack, so such a call is reported as a failed pick.
        int code = 0;
        if (!args.empty()) {
            if (const auto* i = std::get_if<std::int32_t>(&args[0])) code = *i;
        }
        LocalImageCallBack(code, android::ArgText(args, 1), args.size() > 2 ? args[2] : android::JavaValue());
        return android::JavaValue();
    });
}

void ORNAndroidProfileListener::LocalImageCallBack(int code, const std::string& msg, const android::JavaValue& bytesObj) {
    ThreadManager::RunInMainThread([code, msg] {
        if (code == 1) {
            SDKFileServer::InvokeUserProfileLocalSuccessCallback(msg);
        } else if (code == 2) {
            SDKFileServer::InvokeUserProfileCancelCallback(msg);
        } else {
            SDKFileServer::InvokeUserProfileErrorCallback(msg);
        }
    });
    if (code != 1) return;

    // Read on this thread: the Java object belongs to the caller.
    std::optional<std::vector<std::uint8_t>> buffer;
    try {
        if (auto object = android::JavaObjectOf(bytesObj)) buffer = android::JavaBytes(object->Get("Buffer"));
    } catch (const std::exception& e) {
        Diagnostic(std::string("SDKFS...LocalImageCallBack buffer read failed ") + e.what());
    }
    std::string bytes = buffer ? std::string(buffer->begin(), buffer->end()) : std::string();
    // Kept apart from the bytes, which are empty both for no buffer and for a buffer of length
    // zero; only the missing buffer stops the upload.
    const bool hasBuffer = buffer.has_value();
    ThreadManager::RunInMainThread([bytes = std::move(bytes), hasBuffer] {
        auto config = SDKFileServer::GetUserProfileConfig();
        if (!config || config->FileConfig().uploadType != FileUploadType::Upload) {
            Diagnostic("SDKFS...LocalImageCallBack file config null, return");
            return;
        }
        if (!hasBuffer) {
            Diagnostic("SDKFS...LocalImageCallBack buffer is null, return");
            return;
        }
        auto fileConfig = SDKFileServer::GetConfig();
        const std::string mime = fileConfig ? fileConfig->mime : std::string();
        SDKFileServer::UploadProfile(
            bytes,
            [](bool success, const std::string& message, const std::optional<std::string>& data) {
                // Queued again because UploadProfile can answer before it returns, for example
                // when the character token is empty.
                ThreadManager::RunInMainThread(
                    [success, message, data] { SDKFileServer::ReportUploadResult(success, message, data); });
            },
            [](std::int64_t uploaded, std::int64_t length) {
                SDKFileServer::InvokeProfileUploadProgressCallback(uploaded, length);
            },
            mime, config->CheckType(), config->CheckProviderList(), config->CustomDir());
    });
}

}  // namespace sdk
