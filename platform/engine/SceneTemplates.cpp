/*
 * Turns a scene name into parsed template data, going from index entry to bundle to asset and
 * giving null as soon as a step fails.
 */
#include "platform/engine/SceneTemplates.h"

#include "nlohmann/json.hpp"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/AssetPackDelivery.h"
#include "platform/engine/AssetPackRequest.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneAsset.h"

namespace engine {

std::shared_ptr<const nlohmann::json> SceneTemplates::Find(const std::string& name) {
    // The resource index decides: once it lists the name, a failed load ends the search and the
    // pack is not tried.
    if (Resources::Find(name, "scene")) {
        if (auto s = Resources::Load<SceneAsset>(name)) return s->data();
        return nullptr;
    }
    auto pack = AssetPackDelivery::Instance().RequestPack("asset_base");
    if (!pack) return nullptr;
    const AssetEntry* e = pack->index().FindAny(name, "scene");
    if (!e) return nullptr;
    auto bundle = pack->LoadAssetBundle(e->bundle);
    if (!bundle) return nullptr;
    auto s = bundle->LoadAsset<SceneAsset>(name);
    return s ? s->data() : nullptr;
}

}  // namespace engine
