#pragma once

#include <memory>
#include <string>

#include "nlohmann/json_fwd.hpp"

namespace engine {

class GameObject;

// Builds scene objects from template data: one JSON node tree per template,
//   { "name": "UILogin", "active": true, "layer": 5,
//     "position": [0, 0, 0], "rotation": [0, 0, 0, 1] (or "euler": [0, 90, 0]), "scale": [1, 1, 1],
//     "components": [ { "type": "AudioSource", "fields": { ... } } ],
//     "children": [ ...nodes... ] }
// Template data comes from the pack and is checked: a node that is not an object, a value of the
// wrong kind, an unknown component type or a tree beyond the limits is reported in the log and
// left out; the rest of the template is kept.
class TemplateReader {
public:
    static constexpr int kMaxDepth = 64;
    static constexpr int kMaxNodes = 100000;

    // A template tree (belonging to no scene), or none when the root itself is unusable; `context`
    // names the template in log lines.
    static std::shared_ptr<GameObject> Build(const nlohmann::json& root, const std::string& context);

    // Parses template text; none (with a log line) when it is not JSON.
    static std::shared_ptr<GameObject> BuildFromText(const std::string& text, const std::string& context);
};

}  // namespace engine
