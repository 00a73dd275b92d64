#pragma once

#include <functional>
#include <memory>
#include <string>

#include "nlohmann/json.hpp"
#include "platform/android/AndroidJavaObject.h"

namespace sdk {

// The maker's Play Games Java object ("com.cvn.sdkauth.googleplaygames.GooglePlayGames"), made by
// its no-argument constructor. Its methods answer through a native callback on a Java thread with
// (error code, message, data); 2000 is success. Its finish callbacks run on that thread.
class AndroidGooglePlayGames {
public:
    static constexpr const char* kClass = "com.cvn.sdkauth.googleplaygames.GooglePlayGames";
    static constexpr int kSuccess = 2000;
    // (error code, message, result: {"token", "id"} or none).
    using Finish = std::function<void(int code, const std::string& message, const std::optional<nlohmann::json>& result)>;
    using InitFinish = std::function<void(int code, const std::string& message, const std::string& data)>;

    AndroidGooglePlayGames();

    void Init(const std::string& argsJson, InitFinish finish);
    // Server-side access, then the current player.
    void Login(Finish finish);

private:
    std::shared_ptr<android::AndroidJavaObject> object_;
};

}  // namespace sdk
