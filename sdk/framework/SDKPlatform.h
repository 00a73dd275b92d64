#pragma once

namespace kmw {

// Whether the application runs inside the engine's editor (the Windows or macOS editor), where the
// facades answer at once instead of calling a provider. Off on devices and on this platform unless
// a host switches it on. Main thread only.
class SDKPlatform {
public:
    static bool IsEditor();
    static void SetEditor(bool inEditor);
};

}  // namespace kmw
