/*
 * Builds a Font from its JSON descriptor text: bad text yields null and an error line, while a
 * spacing that is not a number costs only a warning and leaves the default 0.
 */
#include "platform/engine/Font.h"

#include <cmath>

#include "nlohmann/json.hpp"
#include "platform/engine/Debug.h"

namespace engine {

std::shared_ptr<Font> Font::FromDescriptor(const std::string& name, const std::string& text) {
    // Parses without exceptions: damaged text comes back as a discarded value.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Debug::LogError("font " + name + " is not a descriptor");
        return nullptr;
    }
    auto font = std::make_shared<Font>(name);
    if (auto s = j.find("normalSpacingOffset"); s != j.end()) {
        if (s->is_number() && std::isfinite(s->get<double>())) font->SetNormalSpacingOffset(s->get<float>());
        else Debug::LogWarning("font " + name + ": normalSpacingOffset is not a number");
    }
    return font;
}

}  // namespace engine
