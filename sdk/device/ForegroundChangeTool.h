#pragma once

namespace sdk {

// Reports the application going to the foreground or the background as SDK events (10 and 11).
// The platform calls OnForegroundChanged; on the desktop the engine's pause does.
class ForegroundChangeTool {
public:
    // Once at application start: follows the engine's pause notifications.
    static void BootstrapInit();
    static void OnForegroundChanged(bool foreground);
};

}  // namespace sdk
