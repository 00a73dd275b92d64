#pragma once

#include <memory>
#include <string>

#include "platform/android/JavaClassBackend.h"

namespace android {

// The classes that the Java side offers, by their Java name. This platform has no Java runtime, so
// no class is present unless one is installed (tests install scripted fakes; a phone build would
// install its JNI back end here). A class that is absent answers "no class": the bridge's calls on
// it do nothing, and the first lookup of each absent name writes one log line. Thread-safe.
class JavaBridge {
public:
    // The engine's player class, whose static field "currentActivity" is the current activity.
    static constexpr const char* kPlayerClass = "engine.android.Player";

    static void InstallClass(const std::string& name, std::shared_ptr<JavaClassBackend> backend);
    static void RemoveClass(const std::string& name);
    // The class, or none (logging "no class" once per name).
    static std::shared_ptr<JavaClassBackend> FindClass(const std::string& name);
};

}  // namespace android
