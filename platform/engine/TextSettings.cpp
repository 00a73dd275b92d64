/*
 * Reads text settings from JSON and holds the globally installed ones in a slot that a registered
 * reset hook empties. Global gives null until settings are installed and again after that hook has
 * run.
 */
#include "platform/engine/TextSettings.h"

#include "nlohmann/json.hpp"
#include "platform/engine/Debug.h"
#include "platform/runtime/StateRegistry.h"

namespace engine {
namespace {

std::shared_ptr<TextSettings>& GlobalSlot() {
    static std::shared_ptr<TextSettings>* slot = [] {
        // Never freed, so the slot stays usable during program exit.
        auto* s = new std::shared_ptr<TextSettings>();
        platform::StateRegistry::Register("engine.TextSettings", [] { GlobalSlot().reset(); });
        return s;
    }();
    return *slot;
}

}  // namespace

std::shared_ptr<TextSettings> TextSettings::FromDescriptor(const std::string& name, const std::string& text) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Debug::LogError("text settings " + name + " is not a descriptor");
        return nullptr;
    }
    auto s = std::make_shared<TextSettings>(name);
    // A missing or non-text font is no error: the settings are made with an empty font name.
    if (auto f = j.find("defaultFont"); f != j.end() && f->is_string()) s->SetDefaultFontName(f->get<std::string>());
    return s;
}

void TextSettings::InstallGlobal(std::shared_ptr<TextSettings> settings) { GlobalSlot() = std::move(settings); }

std::shared_ptr<TextSettings> TextSettings::Global() { return GlobalSlot(); }

}  // namespace engine
