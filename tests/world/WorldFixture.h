/*
 * Gives the world tests a clean set of process-wide singletons and lets them write the assets they
 * need. A test collects entries with the Add methods, which merely fill a map, and then calls
 * UsePack, which writes them to a temporary folder and points the resource manager at it. Assets
 * added later are not seen until UsePack runs again.
 */
#pragma once

// A fresh process state and a small pack of height maps and templates written by the test.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/resources/ResourceManager.h"
#include "platform/engine/AssetIndex.h"
#include "platform/engine/AssetPackRequest.h"
#include "platform/engine/Debug.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/terrain/TerrainData.h"
#include "platform/runtime/StateRegistry.h"
#include "tests/engine/TempDir.h"

namespace worldtest {

class WorldFixture : public ::testing::Test {
protected:
    // Reset before as well as after, so a test neither inherits state nor leaves any. A derived
    // SetUp calls this first, or the reset would wipe its pack.
    void SetUp() override { platform::StateRegistry::ResetAll(); }
    void TearDown() override { platform::StateRegistry::ResetAll(); }

    void AddAsset(const std::string& name, const std::string& kind, const std::string& bytes) {
        // Adding a name twice keeps the later entry.
        assets[name] = {kind, bytes};
    }
    void AddTemplate(const std::string& name, const std::string& json) { AddAsset(name, "prefab", json); }
    // A 513 × 513 tile whose sample (x, z) is `f(x, z)` units high (heights up to 100).
    template <class F>
    void AddHeightMap(const std::string& name, F f) {
        // 513 samples over 512 units put them exactly one unit apart, with x running fastest.
        // Heights are stored in 16 bits as a share of 100: 42 becomes 27524.7, rounded to 27525. f
        // must stay within 0 to 100 to fit.
        std::vector<std::uint16_t> samples(513 * 513);
        for (int z = 0; z < 513; ++z)
            for (int x = 0; x < 513; ++x)
                samples[static_cast<std::size_t>(z * 513 + x)] =
                    static_cast<std::uint16_t>(f(x, z) / 100.0f * 65535.0f + 0.5f);
        auto data = engine::TerrainData::Create(name, 513, 513, engine::Vector3(512, 100, 512), std::move(samples));
        AddAsset(name, "heightmap", data->Encode());
    }
    void UsePack() {
        std::vector<engine::AssetEntry> entries;
        msg::client::AssetBundleDepends manifest;
        // All assets go into a single bundle "w". The manifest maps the asset name to the bundle
        // and the index maps it to the file, so both need the entry.
        for (const auto& [name, a] : assets) {
            const std::string rel = "w/" + name + ".asset";
            dir.Write(rel, a.bytes);
            entries.push_back({"w", name, a.kind, rel});
            (*manifest.mutable_assetinabs())[name] = "w";
        }
        auto index = engine::AssetIndex::FromEntries(dir.path(), std::move(entries));
        engine::LogCapture quiet;
        app::ResourceManager::Instance().InitWith(manifest,
                                                  std::make_shared<engine::AssetPackRequest>("asset_base", index));
    }

    struct Asset {
        std::string kind;
        std::string bytes;
    };
    // Owned by the fixture, so the files last as long as the test that reads them.
    enginetest::TempDir dir;
    std::map<std::string, Asset> assets;
};

}  // namespace worldtest
