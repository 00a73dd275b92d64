/*
 * Creates the class registry on first use and looks classes up by name.
 */
#include "app/ui/UIClassRegistry.h"

#include "app/ui/UIRegistration.h"

namespace app {

UIClassRegistry& UIClassRegistry::Instance() {
    static UIClassRegistry* instance = [] {
        auto* r = new UIClassRegistry();
        // Takes the new registry directly; calling Instance() here would re-enter this unfinished
        // initialisation.
        UIRegistration::RegisterClasses(*r);
        return r;
    }();
    return *instance;
}

const UIClassRegistry::Entry* UIClassRegistry::Find(const std::string& name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace app
