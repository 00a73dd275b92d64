// The client data files through the resource manager: the same bytes as the dependency manifest
// "ABDepend" and as the baked animation data "acd" (delivered from a pack on disk).
//  - Every asset of the manifest is loaded: dependency cycles end, and afterwards every bundle the
//    asset's bundle needs, directly or not, has been entered in the bundle cache.
//  - The animation data the manager holds is protobuf's parse of the bytes (empty when they do not
//    parse) less the models of an impossible sub-mesh count, and the clip lookups answer from it.
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <stdlib.h>

#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "app/resources/ResourceManager.h"
#include "fuzz/FuzzCheck.h"
#include "platform/engine/AssetIndex.h"
#include "platform/engine/AssetPackRequest.h"
#include "platform/engine/Debug.h"
#include "tables/data/AnimationClipFile.h"
#include "tables/data/client.pb.h"

namespace {

constexpr const char* kDataBundle = "data";

// Deterministic bytes: equal data, equal bytes (a field-by-field compare would find NaN unequal to itself).
std::string Bytes(const google::protobuf::Message& m) {
    std::string out;
    google::protobuf::io::StringOutputStream stream(&out);
    google::protobuf::io::CodedOutputStream coded(&stream);
    coded.SetSerializationDeterministic(true);
    m.SerializePartialToCodedStream(&coded);
    coded.Trim();
    return out;
}

const std::filesystem::path& PackRoot() {
    static const std::filesystem::path root = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "client-data-fuzz-XXXXXX").string();
        FUZZ_CHECK(::mkdtemp(tmpl.data()) != nullptr);
        return std::filesystem::path(tmpl);
    }();
    return root;
}

std::shared_ptr<engine::AssetPackRequest> PackWithAnimationData(const std::uint8_t* data, std::size_t size) {
    std::ofstream(PackRoot() / "acd.bytes", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    auto index = engine::AssetIndex::FromEntries(PackRoot(), {{kDataBundle, "acd", "text", "acd.bytes"}});
    return std::make_shared<engine::AssetPackRequest>("asset_base", index);
}

// Every bundle `bundle` needs, itself included.
std::set<std::string> Closure(const msg::client::AssetBundleDepends& manifest, const std::string& bundle) {
    std::set<std::string> seen{bundle};
    std::vector<std::string> todo{bundle};
    while (!todo.empty()) {
        const std::string b = todo.back();
        todo.pop_back();
        auto d = manifest.abdepends().find(b);
        if (d == manifest.abdepends().end()) continue;
        for (const auto& dep : d->second.dependencies()) {
            if (seen.insert(dep).second) todo.push_back(dep);
        }
    }
    return seen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::LogCapture quiet;
    auto& rm = app::ResourceManager::Instance();

    msg::client::AssetBundleDepends manifest;
    if (!manifest.ParseFromArray(data, static_cast<int>(size))) manifest.Clear();
    // "acd" is always found in its bundle, whatever else the manifest says.
    (*manifest.mutable_assetinabs())["acd"] = kDataBundle;
    const msg::client::AssetBundleDepends reference = manifest;
    rm.InitWith(std::move(manifest), PackWithAnimationData(data, size));

    msg::client::AnimationClipData acd;
    if (!acd.ParseFromArray(data, static_cast<int>(size))) acd.Clear();
    // A model of more sub-meshes than a troop has room for (or fewer than none) is left out.
    for (auto it = acd.mutable_anims()->begin(); it != acd.mutable_anims()->end();) {
        const auto n = it->second.submeshcount();
        it = n < 0 || n > tables::AnimationClipFile::kMaxSubMeshes ? acd.mutable_anims()->erase(it) : std::next(it);
    }
    FUZZ_CHECK(Bytes(rm.acd()) == Bytes(acd));
    for (const auto& [name, clips] : acd.anims()) {
        FUZZ_CHECK(rm.GetAnimationClipMap(name) != nullptr);
        for (const auto& [index, clip] : clips.clips()) {
            app::AnimationClipInfo info;
            rm.GetAnimationInfo(name, index, info);
            FUZZ_CHECK(info.startFrame == clip.startframe() && info.animFrameCount == clip.framecount());
        }
        app::AnimationClipInfo untouched{7, 8, 9.0f};
        if (clips.clips().count(-1) == 0) {
            rm.GetAnimationInfo(name, -1, untouched);
            FUZZ_CHECK(untouched.startFrame == 7 && untouched.animFrameCount == 8);
        }
    }

    int loaded = 0;
    for (const auto& [asset, bundle] : reference.assetinabs()) {
        if (++loaded > 64) break;
        try {
            (void)rm.LoadAssetObject(asset);
        } catch (const std::exception&) {
            // A bundle the pack cannot deliver: reported to the caller, as stated.
        }
        if (asset.empty()) continue;
        for (const auto& needed : Closure(reference, bundle)) FUZZ_CHECK(rm.FindBundleHandle(needed) != nullptr);
    }
    return 0;
}
