#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/resources/ResourceManager.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneAsset.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/MeshFilter.h"
#include "platform/engine/render/Texture2D.h"
#include "tables/city/Plant.pb.h"
#include "tables/system/Audio.pb.h"
#include "tests/support/BuiltPackTables.h"
#include "world/render/DrawDecalInCamera.h"

namespace {

// The content check holds names against the pack's index; these cases read the shipped assets
// through the client's own loaders, so that a clip, model or texture of the wrong kind or an
// unreadable one fails here.
class ShippedAssets : public testsupport::BuiltPackTables {};

TEST_F(ShippedAssets, EverySoundAndPlantStageTheTablesNameLoads) {
    auto& resources = app::ResourceManager::Instance();
    const auto audio = Get<ExcelToProtobuf::Table_Audio>();
    ASSERT_GT(audio.Count(), 0u);
    for (const auto& row : audio.Rows()) {
        auto clip = resources.LoadAsset<engine::AudioClip>(row.asset());
        ASSERT_TRUE(clip) << row.id() << " " << row.asset();
        EXPECT_FLOAT_EQ(clip->length(), row.time()) << row.asset() << ": the clip lasts as long as its row says";
    }
    const auto plants = Get<ExcelToProtobuf::Table_Plant>();
    ASSERT_GT(plants.Count(), 0u);
    for (const auto& row : plants.Rows()) {
        for (const std::string& stage : {row.asset_stage1(), row.asset_stage2(), row.asset_stage3()}) {
            auto model = resources.LoadAsset<engine::GameObject>(stage);
            ASSERT_TRUE(model) << row.id() << " " << stage;
            auto filter = model->GetComponent<engine::MeshFilter>();
            ASSERT_TRUE(filter) << stage;
            EXPECT_TRUE(filter->mesh()) << stage << ": its mesh is in the pack";
        }
    }
}

// The names are chosen by the chest's quality at run time, out of the content check's sight: a
// purple or orange chest opened on the map once missed its effect.
TEST_F(ShippedAssets, ChestEffectsOfEveryQualityLoad) {
    auto& resources = app::ResourceManager::Instance();
    for (const char* name : {"fx_chest_idle_orange", "fx_chest_idle_purple", "fx_chest_open_orange", "fx_chest_open_purple"}) {
        EXPECT_TRUE(resources.LoadAsset<engine::GameObject>(name)) << name;
    }
}

TEST_F(ShippedAssets, InterfaceTexturesTipTemplateCitySceneAndDecalTool) {
    auto& resources = app::ResourceManager::Instance();
    for (const char* name : {"MaskLine", "UI_Manage_Icon_01", "UI_Manage_Icon_02", "UI_Manage_Icon_03", "UI_Manage_Icon_04"}) {
        auto texture = std::dynamic_pointer_cast<engine::Texture2D>(resources.LoadAssetObject(name));
        ASSERT_TRUE(texture) << name;
        EXPECT_GT(texture->width(), 0) << name;
    }
    auto tip = resources.LoadAsset<engine::GameObject>("mTip");
    ASSERT_TRUE(tip);
    EXPECT_TRUE(tip->transform()->Find("mTipText")) << "the toast carries its text";

    EXPECT_TRUE(std::dynamic_pointer_cast<engine::SceneAsset>(resources.LoadAssetObject("InCityScene")));

    auto decal = resources.LoadAsset<engine::GameObject>("DrawTerrainDecal", true);
    ASSERT_TRUE(decal);
    auto copy = engine::GameObject::Instantiate(decal);
    auto tool = copy->GetComponentInChildren<world::DrawDecalInCamera>(true);
    ASSERT_TRUE(tool) << "the decal tool's component is registered and on the template";
    ASSERT_TRUE(tool->gameObject()->GetComponent<engine::Camera>());
    EXPECT_FALSE(tool->gameObject()->GetComponent<engine::Camera>()->enabled()) << "the camera is off until a frame is drawn";
    engine::EngineObject::Destroy(copy);
}

}  // namespace
