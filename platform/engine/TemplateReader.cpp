/*
 * Builds a tree of objects from a JSON template by depth-first recursion. Build checks the root
 * and hands it to BuildNode, which creates the object, reads its placement and components, then
 * builds each child and attaches it. One BuildState is passed through the whole tree, so the node
 * limit covers the template in total and not each branch. Faults below the root are logged with
 * the node's path and skipped.
 */
#include "platform/engine/TemplateReader.h"

#include <cmath>
#include <exception>

#include "nlohmann/json.hpp"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Misses.h"
#include "platform/engine/Transform.h"

namespace engine {
namespace {

using nlohmann::json;

struct BuildState {
    // A reference to the caller's string: the state must not outlive the Build call that made it.
    const std::string& context;
    int nodes = 0;
    bool overflowWarned = false;
};

// Demands exactly n finite numbers, so four values for a position are refused and not cut to
// three. `out` is filled along the way and may be partly overwritten on false; use it only on
// true.
bool ReadFloats(const json& v, std::size_t n, float* out) {
    if (!v.is_array() || v.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (!v[i].is_number()) return false;
        double d = v[i].get<double>();
        if (!std::isfinite(d)) return false;
        out[i] = static_cast<float>(d);
    }
    return true;
}

void Warn(const BuildState& st, const std::string& path, const std::string& what) {
    Debug::LogWarning("template " + st.context + ", node " + path + ": " + what);
}

void ReadPlacement(const json& node, Transform& t, const BuildState& st, const std::string& path) {
    float v[4];
    if (auto it = node.find("position"); it != node.end()) {
        if (ReadFloats(*it, 3, v)) t.SetLocalPosition(Vector3(v[0], v[1], v[2]));
        else Warn(st, path, "position is not three numbers");
    }
    // "rotation" wins by being present, not by being valid: with a rotation of [0, 0, 1] and an
    // euler of [0, 90, 0], the node gets a warning and neither value is applied.
    if (auto it = node.find("rotation"); it != node.end()) {
        if (ReadFloats(*it, 4, v)) t.SetLocalRotation(Quaternion(v[0], v[1], v[2], v[3]));
        else Warn(st, path, "rotation is not four numbers");
    } else if (auto e = node.find("euler"); e != node.end()) {
        if (ReadFloats(*e, 3, v)) t.SetLocalEulerAngles(Vector3(v[0], v[1], v[2]));
        else Warn(st, path, "euler is not three numbers");
    }
    if (auto it = node.find("scale"); it != node.end()) {
        if (ReadFloats(*it, 3, v)) t.SetLocalScale(Vector3(v[0], v[1], v[2]));
        else Warn(st, path, "scale is not three numbers");
    }
}

void ReadComponents(const json& node, GameObject& go, const BuildState& st, const std::string& path) {
    auto it = node.find("components");
    if (it == node.end()) return;
    if (!it->is_array()) {
        Warn(st, path, "components is not a list");
        return;
    }
    auto& registry = ComponentRegistry::Instance();
    for (const auto& entry : *it) {
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            Warn(st, path, "component entry without a type name");
            continue;
        }
        const std::string type = entry["type"].get<std::string>();
        auto c = registry.Create(type);
        if (!c) {
            Warn(st, path, "unknown component type " + type);
            Misses::Record(MissKind::Component, type);
            continue;
        }
        if (auto f = entry.find("fields"); f != entry.end()) {
            try {
                // A throw here costs only the fields: the component is still attached, with
                // whatever it had read by then.
                c->LoadFields(*f);
            } catch (const std::exception& e) {
                Warn(st, path, "fields of " + type + " not read: " + e.what());
            }
        }
        // Set ahead of AttachComponent, so the object receives the component with its flag already
        // decided. A value that is not a boolean is ignored without a warning.
        if (auto en = entry.find("enabled"); en != entry.end() && en->is_boolean()) c->SetEnabled(en->get<bool>());
        go.AttachComponent(c);
    }
}

// Returns null for a node that is left out, and callers must skip it. `depth` is 0 at the root;
// `parentPath` serves log lines only.
std::shared_ptr<GameObject> BuildNode(const json& node, int depth, BuildState& st, const std::string& parentPath) {
    if (!node.is_object()) {
        Warn(st, parentPath, "child is not an object");
        return nullptr;
    }
    if (st.nodes >= TemplateReader::kMaxNodes) {
        // Warns once per template: the loops over the remaining children still run, and each child
        // would otherwise log the same line.
        if (!st.overflowWarned) Warn(st, parentPath, "too many nodes; the rest is left out");
        st.overflowWarned = true;
        return nullptr;
    }
    ++st.nodes;
    std::string name;
    if (auto it = node.find("name"); it != node.end() && it->is_string()) name = it->get<std::string>();
    // A child "Title" of "UILogin" is logged as "UILogin/Title". Below an unnamed root, paths
    // start with the child's own name.
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    auto go = GameObject::CreateTemplate(name);
    if (auto it = node.find("active"); it != node.end()) {
        if (it->is_boolean()) go->SetActive(it->get<bool>());
        else Warn(st, path, "active is not a flag");
    }
    if (auto it = node.find("layer"); it != node.end()) {
        // The range is checked on the 64-bit value before it is narrowed: 4294967297 cut to 32
        // bits would pass as layer 1. A number written as 5.0 is not an integer to the parser and
        // is refused.
        if (it->is_number_integer() && it->get<std::int64_t>() >= 0 && it->get<std::int64_t>() < 32) {
            go->SetLayer(static_cast<int>(it->get<std::int64_t>()));
        } else {
            Warn(st, path, "layer is not a number from 0 to 31");
        }
    }
    ReadPlacement(node, *go->transform(), st, path);
    ReadComponents(node, *go, st, path);
    if (auto it = node.find("children"); it != node.end()) {
        if (!it->is_array()) {
            // The node itself is kept when its children cannot be used.
            Warn(st, path, "children is not a list");
        } else if (depth + 1 >= TemplateReader::kMaxDepth) {
            Warn(st, path, "nested too deep; children left out");
        } else {
            for (const auto& child : *it) {
                auto c = BuildNode(child, depth + 1, st, path);
                // A child is attached once its own subtree is complete. One that was left out
                // leaves no gap among its siblings.
                if (c) c->transform()->SetParent(go->transform(), false);
            }
        }
    }
    return go;
}

}  // namespace

std::shared_ptr<GameObject> TemplateReader::Build(const nlohmann::json& root, const std::string& context) {
    BuildState st{context};
    if (!root.is_object()) {
        Debug::LogError("template " + context + " is not a node");
        return nullptr;
    }
    return BuildNode(root, 0, st, "");
}

std::shared_ptr<GameObject> TemplateReader::BuildFromText(const std::string& text, const std::string& context) {
    // With exceptions turned off, bad text gives a discarded value instead of a throw.
    auto parsed = json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        Debug::LogError("template " + context + " is not valid JSON");
        return nullptr;
    }
    return Build(parsed, context);
}

}  // namespace engine
