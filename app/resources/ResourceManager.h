#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>

#include "app/resources/AnimationClipInfo.h"
#include "app/resources/ResourceHandle.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/AssetPackRequest.h"
#include "platform/engine/Component.h"
#include "platform/engine/EngineObject.h"
#include "platform/runtime/Exceptions.h"
#include "tables/data/client.pb.h"

namespace app {

// The one place assets are loaded through: from the bundles of the pack "asset_base" (found through
// the manifest "ABDepend") or from the built-in resources, cached by name with reference counts.
// Also holds the baked animation data "acd". Main thread only.
//
// A component on the persistent boot object; Instance() is the one the engine created, or, before
// any exists, one made on a persistent object of its own.
class ResourceManager : public engine::Component {
public:
    static constexpr const char* kPackName = "asset_base";
    static constexpr const char* kManifestName = "ABDepend";
    static constexpr const char* kAnimationDataName = "acd";
    static constexpr const char* kTextSettingsName = "TextSettings";

    struct ABHandle {
        std::shared_ptr<engine::AssetBundle> ab;
        std::int32_t refCount = 0;
    };

    static ResourceManager& Instance();
    // Whether Init found the pack (its index read).
    bool PackAvailable() const { return pack_ != nullptr; }

    // Reads the manifest from the built-in resources (failing with InvalidOperationException when it
    // is missing or unreadable), opens the pack, installs the pack's text settings and reads "acd".
    void Init();
    // The same with a manifest and a pack given (tests); the text settings and "acd" come from the pack.
    void InitWith(msg::client::AssetBundleDepends manifest, std::shared_ptr<engine::AssetPackRequest> pack);

    // The asset of the name as T, or none. Throws InvalidCastException when the cached asset is of
    // another type, NullReferenceException when the asset's bundle cannot be delivered.
    template <class T>
    std::shared_ptr<T> LoadAsset(const std::string& name, bool fromBuiltIn = false) {
        auto obj = LoadAssetObject(name, fromBuiltIn);
        if (!obj) return nullptr;
        auto typed = std::dynamic_pointer_cast<T>(obj);
        if (!typed) throw platform::InvalidCastException("asset " + name + " is not of the requested type");
        return typed;
    }
    std::shared_ptr<engine::EngineObject> LoadAssetObject(const std::string& name, bool fromBuiltIn = false);
    // Whether the manifest places the asset in a bundle and the pack's index lists it there, without
    // reading it; `why` names what is missing otherwise.
    bool InPack(const std::string& name, std::string* why = nullptr) const;
    void UnloadAsset(const std::string& name);

    std::shared_ptr<engine::AssetBundle> LoadAssetBundle(const std::string& name);
    // Bundles stay loaded for the whole run; this releases nothing.
    void UnloadAssetBundle(const std::string& name);

    void GetAnimationInfo(const std::string& name, std::int32_t index, AnimationClipInfo& info) const;
    const msg::client::AnimationClipMap* GetAnimationClipMap(const std::string& name) const;

    // What is cached (for the owners of references and for tests).
    const ResourceHandle<engine::EngineObject>* FindAssetHandle(const std::string& name) const;
    const ABHandle* FindBundleHandle(const std::string& name) const;
    const msg::client::AssetBundleDepends& abDepends() const { return abDepends_; }
    const msg::client::AnimationClipData& acd() const { return acd_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Reset();
    void LoadAnimationData();

    std::shared_ptr<engine::AssetPackRequest> pack_;
    msg::client::AssetBundleDepends abDepends_;
    std::unordered_map<std::string, ResourceHandle<engine::EngineObject>> assetCache_;
    std::unordered_map<std::string, ABHandle> abCache_;
    msg::client::AnimationClipData acd_;
};

}  // namespace app
