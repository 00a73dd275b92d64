/*
 * Holds the one settings object of the sign-in, restores its defaults on reset and reports steps
 * to the log and the optional hook.
 */
#include "features/login/LoginSettings.h"

#include "features/login/LoginPing.h"
#include "platform/engine/Debug.h"
#include "platform/runtime/StateRegistry.h"

namespace features::login {

LoginSettings& LoginSettings::Instance() {
    static LoginSettings* settings = [] {
        auto* s = new LoginSettings();
        platform::StateRegistry::Register("features.login.LoginSettings", [] { Reset(); });
        return s;
    }();
    // Checked on each access because Reset assigns a fresh object whose makePing is empty; a
    // replacement that has been set stays.
    if (!settings->makePing) settings->makePing = &LoginPing::Start;
    return *settings;
}

void LoginSettings::Reset() { Instance() = LoginSettings(); }

void LoginSettings::Step(const std::string& step) const {
    engine::Debug::Log("login: " + step);
    if (onStep) onStep(step);
}

}  // namespace features::login
