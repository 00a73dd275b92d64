/*
 * Resolves an asset name to its bundle through the manifest, loads that bundle after its
 * dependencies from the pack, and caches both by name. Init or InitWith has to run before pack
 * assets can be found: each empties the caches, then sets manifest and pack before loading its own
 * assets through the same path. Cache hits raise a reference count and UnloadAsset lowers an
 * asset's count, but a count of 0 evicts nothing; entries leave the caches only through Reset.
 */
#include "app/resources/ResourceManager.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/AssetIndex.h"
#include "platform/engine/AssetPackDelivery.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Misses.h"
#include "platform/engine/Resources.h"
#include "platform/engine/TextAsset.h"
#include "platform/engine/TextSettings.h"
#include "platform/runtime/StateRegistry.h"
#include "tables/data/AnimationClipFile.h"

namespace app {
namespace {

// Holds the manager weakly, so this pointer does not keep it alive. The weak_ptr itself is
// allocated once and not deleted, which keeps it usable during static destruction. The registered
// callback destroys the manager if it still exists and then forgets it, after which Instance makes
// a new one.
std::weak_ptr<ResourceManager>& Current() {
    static std::weak_ptr<ResourceManager>* current = [] {
        auto* w = new std::weak_ptr<ResourceManager>();
        platform::StateRegistry::Register("app.ResourceManager", [] {
            if (auto rm = Current().lock()) engine::EngineObject::Destroy(rm);
            Current().reset();
        });
        return w;
    }();
    return *current;
}

}  // namespace

ResourceManager& ResourceManager::Instance() {
    auto rm = Current().lock();
    // A shared_ptr can outlast the engine's destruction of its object, so a successful lock is not
    // enough and IsAlive is asked too.
    if (rm && rm->IsAlive()) return *rm;
    auto go = engine::GameObject::Create("ResourceManager");
    engine::GameObject::DontDestroyOnLoad(go);
    auto made = go->AddComponent<ResourceManager>();
    Current() = made;
    return *made;
}

void ResourceManager::Awake() {
    // The component that woke last becomes the current one. shared_from_this requires that a
    // shared_ptr already owns it.
    Current() = std::static_pointer_cast<ResourceManager>(shared_from_this());
}

void ResourceManager::OnDestroy() {
    // Only the current manager clears the pointer; an older one destroyed late must not unregister
    // its successor.
    if (Current().lock().get() == this) Current().reset();
}

// Drops the cached entries whatever their counts are. Callers that hold a shared_ptr keep their
// object, but handle pointers from FindAssetHandle and FindBundleHandle dangle afterwards.
void ResourceManager::Reset() {
    assetCache_.clear();
    abCache_.clear();
    abDepends_.Clear();
    acd_.Clear();
    pack_.reset();
}

void ResourceManager::Init() {
    // Clearing first means that a missing or unparsable manifest leaves the manager empty rather
    // than holding the previous run's data.
    Reset();
    auto manifest = engine::Resources::Load<engine::TextAsset>(kManifestName);
    if (!manifest) {
        throw platform::InvalidOperationException("the built-in resource ABDepend is missing");
    }
    msg::client::AssetBundleDepends parsed;
    if (!parsed.ParseFromString(manifest->bytes())) {
        throw platform::InvalidOperationException("the built-in resource ABDepend cannot be parsed");
    }
    InitWith(std::move(parsed), engine::AssetPackDelivery::Instance().RequestPack(kPackName));
}

void ResourceManager::InitWith(msg::client::AssetBundleDepends manifest, std::shared_ptr<engine::AssetPackRequest> pack) {
    Reset();
    // Manifest and pack must be in place before the LoadAsset calls below, which look names up in
    // the one and open bundles from the other.
    abDepends_ = std::move(manifest);
    pack_ = std::move(pack);
    if (!pack_) engine::Debug::LogError("ResourceManager: the asset pack asset_base is not available");
    // Text settings are optional: a standard exception here is logged and the animation data is
    // still loaded.
    try {
        if (auto settings = LoadAsset<engine::TextSettings>(kTextSettingsName)) {
            engine::TextSettings::InstallGlobal(settings);
        } else {
            engine::Debug::LogWarning("ResourceManager: the pack holds no text settings");
        }
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("ResourceManager: text settings not installed: ") + e.what());
    }
    LoadAnimationData();
}

void ResourceManager::LoadAnimationData() {
    // The reference taken here is never dropped: the data lives for the whole run.
    std::shared_ptr<engine::TextAsset> data;
    try {
        data = LoadAsset<engine::TextAsset>(kAnimationDataName);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("ResourceManager: acd not loaded: ") + e.what());
    }
    if (!data) {
        engine::Debug::LogError("ResourceManager: the pack holds no baked animation data acd");
        return;
    }
    msg::client::AnimationClipData parsed;
    if (!parsed.ParseFromString(data->bytes())) {
        engine::Debug::LogError("ResourceManager: acd cannot be parsed; no baked animations");
        return;
    }
    tables::ClientDataReport report;
    tables::AnimationClipFile::Validate(parsed, report);
    // Findings of the validation are only logged; the parsed data is installed either way. The
    // earlier returns leave acd_ empty, as Reset made it.
    if (!report.Clean()) engine::Debug::LogWarning(report.Summary(kAnimationDataName));
    acd_ = std::move(parsed);
}

std::shared_ptr<engine::EngineObject> ResourceManager::LoadAssetObject(const std::string& name, bool fromBuiltIn) {
    if (name.empty()) return nullptr;
    // The name alone is the key: once cached, an asset is returned from here whatever fromBuiltIn
    // says.
    auto it = assetCache_.find(name);
    if (it != assetCache_.end()) {
        it->second.AddRefCount();
        return it->second.obj;
    }
    std::shared_ptr<engine::EngineObject> obj;
    if (fromBuiltIn) {
        if (!engine::Resources::Find(name)) {
            engine::Misses::Record(engine::MissKind::Asset, name);
            return nullptr;
        }
        obj = engine::Resources::Load(name);
    } else {
        const auto& inABs = abDepends_.assetinabs();
        auto where = inABs.find(name);
        if (where == inABs.end()) {
            engine::Misses::Record(engine::MissKind::Asset, name);
            return nullptr;
        }
        auto bundle = LoadAssetBundle(where->second);
        // A name the manifest does not know gives null above, whereas a known asset whose bundle
        // fails to open throws.
        if (!bundle) {
            throw platform::NullReferenceException("asset bundle " + where->second + " of asset " + name +
                                                   " could not be loaded");
        }
        obj = bundle->LoadAsset(name);
    }
    // The handle starts with count 1, which stands for this caller's reference. A null obj is
    // cached as well, so later calls for the name return null without asking the bundle again.
    auto [pos, inserted] = assetCache_.emplace(name, ResourceHandle<engine::EngineObject>(obj));
    (void)inserted;
    return pos->second.obj;
}

// Checks manifest, pack, bundle and asset in that order and reports the first that is missing. It
// takes no reference, records no miss and leaves `why` untouched on success.
bool ResourceManager::InPack(const std::string& name, std::string* why) const {
    const auto fail = [why](std::string reason) {
        if (why != nullptr) *why = std::move(reason);
        return false;
    };
    const auto& inABs = abDepends_.assetinabs();
    const auto where = inABs.find(name);
    if (where == inABs.end()) return fail("the asset " + name + " is in no bundle of the manifest");
    if (!pack_) return fail("the asset " + name + ": the pack " + std::string(kPackName) + " is not open");
    const auto& index = pack_->index();
    if (!index.HasBundle(where->second)) return fail("the bundle " + where->second + " of the asset " + name + " is not in the pack");
    if (index.Find(where->second, name) == nullptr) {
        return fail("the asset " + name + " is not in its bundle " + where->second + " of the pack");
    }
    return true;
}

void ResourceManager::UnloadAsset(const std::string& name) {
    auto it = assetCache_.find(name);
    if (it == assetCache_.end()) return;
    // Two loads give count 2; the first unload lowers it to 1 and returns here, the second reaches
    // 0 and goes on to the bundle. The asset's entry stays cached, so a later load raises it from
    // 0 to 1 without reading the pack.
    if (!it->second.DelRefCount()) return;
    const auto& inABs = abDepends_.assetinabs();
    if (auto where = inABs.find(name); where != inABs.end()) UnloadAssetBundle(where->second);
}

// Returns the bundle, or null when it could not be opened. If A needs B and C, and B needs C, they
// open in the order C, B, A and end with counts A 1, B 1, C 2, since A finds C already cached.
std::shared_ptr<engine::AssetBundle> ResourceManager::LoadAssetBundle(const std::string& name) {
    if (auto it = abCache_.find(name); it != abCache_.end()) {
        if (it->second.refCount < std::numeric_limits<std::int32_t>::max()) ++it->second.refCount;
        return it->second.ab;
    }
    // Dependencies open before the bundles that need them, depth first. The walk keeps its own
    // stack: a manifest's chain of dependencies can be far deeper than the call stack.
    struct Pending {
        std::string name;
        std::vector<std::string> dependencies;  // copied: the walk must not depend on the manifest staying put
        std::size_t next = 0;
    };
    std::vector<Pending> stack;
    const auto& deps = abDepends_.abdepends();
    auto enter = [&](const std::string& bundle) {
        // Entered before the dependencies, so that a cycle ends at the first name that repeats.
        abCache_.emplace(bundle, ABHandle{});
        Pending p{bundle, {}, 0};
        if (auto d = deps.find(bundle); d != deps.end()) {
            p.dependencies.assign(d->second.dependencies().begin(), d->second.dependencies().end());
        }
        stack.push_back(std::move(p));
    };
    enter(name);
    std::shared_ptr<engine::AssetBundle> bundle;
    while (!stack.empty()) {
        Pending& top = stack.back();
        if (top.next < top.dependencies.size()) {
            // The index advances before enter runs, so the walk resumes at the following
            // dependency. The name is copied and `top` is not used after enter, because its
            // push_back can reallocate the stack and leave `top` dangling.
            const std::string dep = top.dependencies[top.next++];
            if (auto it = abCache_.find(dep); it != abCache_.end()) {
                if (it->second.refCount < std::numeric_limits<std::int32_t>::max()) ++it->second.refCount;
            } else {
                enter(dep);
            }
            continue;
        }
        // Reached once all dependencies are handled. The requested bundle lies at the bottom of
        // the stack and is finished last, so `bundle` ends up holding it. A null result is cached
        // too and is not retried on the next call.
        bundle = pack_ ? pack_->LoadAssetBundle(top.name) : nullptr;
        auto& handle = abCache_[top.name];
        handle.ab = bundle;
        // Overwrites whatever a cycle added to the placeholder: with A and B needing each other, B
        // raises A from 0 to 1, and A still ends at 1.
        handle.refCount = 1;
        stack.pop_back();
    }
    return bundle;
}

void ResourceManager::UnloadAssetBundle(const std::string&) {}

// Leaves `info` unchanged when the name or index is unknown, so the caller's initial values tell
// it that nothing was found.
void ResourceManager::GetAnimationInfo(const std::string& name, std::int32_t index, AnimationClipInfo& info) const {
    const auto& anims = acd_.anims();
    auto a = anims.find(name);
    if (a == anims.end()) return;
    const auto& clips = a->second.clips();
    auto c = clips.find(index);
    if (c == clips.end()) return;
    info.startFrame = c->second.startframe();
    info.animFrameCount = c->second.framecount();
    info.animLen = c->second.animlen();
}

// The pointer refers into acd_ and is valid only until the next Reset.
const msg::client::AnimationClipMap* ResourceManager::GetAnimationClipMap(const std::string& name) const {
    const auto& anims = acd_.anims();
    auto a = anims.find(name);
    return a == anims.end() ? nullptr : &a->second;
}

// Takes no reference. The pointer survives later loads, because unordered_map keeps its elements
// in place when it grows.
const ResourceHandle<engine::EngineObject>* ResourceManager::FindAssetHandle(const std::string& name) const {
    auto it = assetCache_.find(name);
    return it == assetCache_.end() ? nullptr : &it->second;
}

// A handle can exist with a null `ab`, when its bundle failed to open.
const ResourceManager::ABHandle* ResourceManager::FindBundleHandle(const std::string& name) const {
    auto it = abCache_.find(name);
    return it == abCache_.end() ? nullptr : &it->second;
}

}  // namespace app
