#pragma once

#include <functional>
#include <memory>
#include <string>

namespace features::login {

class LoginPing;

// Settings and hooks of the sign-in road. Main thread only; reset with the process state.
struct LoginSettings {
    // The game server's address when the entrance gives none and none was chosen before.
    std::string fallbackGameServerAddress = "127.0.0.1";
    // Automatic mode regardless of the start scene's value (the run command); the stored
    // "AutoLogin" still turns it off.
    bool forceAutoLogin = false;
    // A ping that has not answered by then counts as failed.
    float pingTimeoutSeconds = 1.0f;
    // The base URL of the bundle host, ending in "/".
    std::string downloadUrl = "https://127.0.0.1:10443/bundles/";
    // The opening movie.
    std::string openingMovieUrl = "https://127.0.0.1:10443/bundles/opening.mp4";

    // The road handles the main troop's map entry itself (travels to "TheWorld"); the world map turns
    // this off when it installs its own handler.
    bool handleMapEntry = true;

    // Makes the ping of one address (tests replace it).
    std::function<std::shared_ptr<LoginPing>(const std::string& address, int port, float timeoutSeconds)> makePing;
    // Told of every step of the road, one short line each (the run command prints them).
    std::function<void(const std::string& step)> onStep;

    static LoginSettings& Instance();
    static void Reset();
    void Step(const std::string& step) const;
};

}  // namespace features::login
