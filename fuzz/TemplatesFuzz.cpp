// Scene and screen templates: the bytes are a template file (a node tree, or a scene's "roots").
// The tree built matches a reference walk of the JSON: every node object within the depth and node
// limits becomes an object of its name with its active flag, layer and children in order, and
// nothing else does. The tree is then copied as screens are opened, and destroyed.
// The same bytes are also read as each of the pack's other JSON assets (scene, audio clip, font,
// text settings, material): an asset or none, never a failure that escapes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/UIRegistration.h"
#include "platform/engine/AssetLoaders.h"
#include "fuzz/FuzzCheck.h"
#include "nlohmann/json.hpp"
#include "platform/engine/Debug.h"
#include "platform/engine/EngineObject.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TemplateReader.h"
#include "platform/engine/Transform.h"
#include "platform/runtime/StateRegistry.h"

namespace {

using nlohmann::json;
using engine::TemplateReader;

// Compares one built node with its JSON; counts the nodes the reference expects.
void Match(const json& node, const engine::GameObject& go, int depth, int& nodes) {
    ++nodes;
    std::string name;
    if (auto it = node.find("name"); it != node.end() && it->is_string()) name = it->get<std::string>();
    FUZZ_CHECK(go.GetName() == name);
    bool active = true;
    if (auto it = node.find("active"); it != node.end() && it->is_boolean()) active = it->get<bool>();
    FUZZ_CHECK(go.activeSelf() == active);
    int layer = 0;
    if (auto it = node.find("layer"); it != node.end() && it->is_number_integer()) {
        const auto l = it->get<std::int64_t>();
        if (l >= 0 && l < 32) layer = static_cast<int>(l);
    }
    FUZZ_CHECK(go.layer() == layer);

    std::vector<const json*> children;
    if (auto it = node.find("children"); it != node.end() && it->is_array() && depth + 1 < TemplateReader::kMaxDepth) {
        for (const auto& child : *it) {
            if (child.is_object()) children.push_back(&child);
        }
    }
    const auto& t = *go.transform();
    // Past the node limit the rest is left out, so a tree may end early, never hold more.
    FUZZ_CHECK(t.childCount() <= static_cast<int>(children.size()));
    for (int i = 0; i < t.childCount(); ++i) Match(*children[static_cast<std::size_t>(i)], *t.GetChild(i)->gameObject(), depth + 1, nodes);
    if (t.childCount() < static_cast<int>(children.size())) FUZZ_CHECK(nodes >= TemplateReader::kMaxNodes);
}

void CheckTree(const json& root) {
    auto go = TemplateReader::Build(root, "fuzz");
    FUZZ_CHECK((go != nullptr) == root.is_object());
    if (!go) return;
    int nodes = 0;
    Match(root, *go, 0, nodes);
    FUZZ_CHECK(nodes <= TemplateReader::kMaxNodes);
    // Opened as a screen: a deep copy of the template, destroyed again.
    auto copy = engine::GameObject::Instantiate(go);
    FUZZ_CHECK(copy != nullptr && copy->GetName() == go->GetName() + "(Clone)");
    engine::EngineObject::Destroy(copy);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = (app::UIRegistration::RegisterAll(), true);
    (void)registered;
    engine::LogCapture quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const char* kind : {"scene", "audio", "font", "textsettings", "material"}) {
        FUZZ_CHECK(engine::AssetLoaders::Instance().Knows(kind));
        (void)engine::AssetLoaders::Instance().Load(kind, "fuzz", text);
    }
    const json parsed = json::parse(data, data + size, nullptr, false);
    if (parsed.is_discarded()) {
        FUZZ_CHECK(TemplateReader::BuildFromText(text, "fuzz") == nullptr);
        return 0;
    }
    if (parsed.is_object() && parsed.contains("roots") && parsed["roots"].is_array()) {
        for (const auto& node : parsed["roots"]) CheckTree(node);
    } else {
        CheckTree(parsed);
    }
    platform::StateRegistry::ResetAll();
    return 0;
}
