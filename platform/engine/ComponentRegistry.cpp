/*
 * Finds components by registered name to create or type-test them, and by exact dynamic type to
 * name or copy them; a miss gives null, false or an empty string.
 */
#include "platform/engine/ComponentRegistry.h"

#include "platform/engine/EngineComponents.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Instance() {
    // Never deleted, so it stays usable while other statics are being destroyed.
    static ComponentRegistry* instance = new ComponentRegistry();
    return *instance;
}

ComponentRegistry::ComponentRegistry() {
    // The engine's own components are registered here, so no link step can lose them.
    EngineComponents::RegisterAll(*this);
}

std::shared_ptr<Component> ComponentRegistry::Create(const std::string& name) const {
    auto it = names_.find(name);
    if (it == names_.end()) return nullptr;
    return it->second.create();
}

bool ComponentRegistry::IsInstance(const Component& c, const std::string& name) const {
    auto it = names_.find(name);
    return it != names_.end() && it->second.isInstance(c);
}

std::string ComponentRegistry::NameOf(const Component& c) const {
    // Exact type only: an unregistered subclass of a registered class gets an empty name, though
    // IsInstance accepts it.
    auto it = typeNames_.find(std::type_index(typeid(c)));
    return it == typeNames_.end() ? std::string() : it->second;
}

std::shared_ptr<Component> ComponentRegistry::Copy(const Component& c) const {
    auto it = copiers_.find(std::type_index(typeid(c)));
    if (it == copiers_.end()) return nullptr;
    return it->second(c);
}

}  // namespace engine
