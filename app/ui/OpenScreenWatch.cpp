/*
 * Caches one answer per open-screens version, so asking again within a version costs one
 * comparison.
 */
#include "app/ui/OpenScreenWatch.h"

#include "app/ui/UIManager.h"

namespace app {

OpenScreenWatch::OpenScreenWatch(std::initializer_list<const char*> names) : names_(names.begin(), names.end()) {}

bool OpenScreenWatch::AnyOpen() {
    auto& screens = UIManager::Instance();
    if (screens.OpenScreensVersion() == seen_) return open_;
    // Stored before the lookup, so a no is cached too.
    seen_ = screens.OpenScreensVersion();
    open_ = false;
    for (const auto& name : names_) {
        if (screens.FindOpen(name)) {
            open_ = true;
            break;
        }
    }
    return open_;
}

}  // namespace app
