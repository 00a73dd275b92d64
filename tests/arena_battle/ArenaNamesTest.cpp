// Every name the duel asks for, held against the pack and the localisation tables the build ships:
// the names its code writes (arena/battle/ArenaNames.h) and those it takes from tables.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/resources/ResourceManager.h"
#include "app/tables/TableManager.h"
#include "arena/battle/ArenaAssets.h"
#include "arena/battle/ArenaNames.h"
#include "arena/battle/MapSmoke.h"
#include "crowd/CrowdModel.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Misses.h"
#include "platform/engine/Transform.h"
#include "platform/engine/nav/NavMeshData.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshFilter.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/Texture.h"
#include "platform/engine/ui/Material.h"
#include "tables/combat/Arena.pb.h"
#include "tables/combat/ArenaRows.h"
#include "tables/combat/Arena_soldier.pb.h"
#include "tables/task/Npc.pb.h"
#include "tests/support/AppFixture.h"
#include "tests/support/BuiltPackTables.h"

namespace {

namespace names = arena::names;
using arena::battle::ArenaAssets;

// Runs against the tables of the built pack instead of rows written by a test, so a name that a
// table or the code uses but the pack lacks fails here.
class ArenaNamesTest : public testsupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on without the
        // built tables.
        ASSERT_TRUE(testsupport::UseBuiltPackTables());
        // Reset after the tables are loaded, so that the counts checked later hold only what the
        // test itself asked for.
        engine::Misses::Reset();
    }

    // Every shipped language has a text for the key.
    static void ExpectText(const std::string& key, const std::string& where) {
        for (std::int32_t language = 0; language <= 3; ++language) {
            app::TableManager::LanguageChange(language);
            const auto text = app::TableManager::Instance().GetLocalString(key);
            // A key without a text comes back with the prefix "ErrorKey:". rfind with position 0
            // looks at the start only, so 0 means the prefix is there and any other result is a
            // real text. The check is not fatal, so one run reports each language that lacks the
            // key.
            EXPECT_NE(text.rfind("ErrorKey:", 0), 0u) << key << " (" << where << ") in language " << language;
        }
        // The language is set through a static call and would outlast this helper, so it is put
        // back to 1 for the lookups that follow.
        app::TableManager::LanguageChange(1);
    }
};

// Visits the object itself first and then its children, depth first, so parts nested at any depth
// are reached.
void ForEachObject(engine::GameObject& go, const std::function<void(engine::GameObject&)>& visit) {
    visit(go);
    const auto& t = go.transform();
    for (int i = 0; i < t->childCount(); ++i) ForEachObject(*t->GetChild(i)->gameObject(), visit);
}

// Loads each entry of kAssets as the type its kind calls for, since a name can exist in the pack
// and still be of another type. The trace adds the asset's name to a failure.
TEST_F(ArenaNamesTest, EveryAssetTheDuelNamesIsShippedAsWhatItIsLoadedAs) {
    for (const auto& asset : names::kAssets) {
        const std::string name(asset.name);
        SCOPED_TRACE(name);
        switch (asset.kind) {
            case names::Kind::Template: {
                auto go = ArenaAssets::LoadTemplate(asset.name);
                // Fatal, because the walk below dereferences the template; a missing material or
                // texture only records a failure and the loop goes on.
                ASSERT_TRUE(go);
                // What the template draws with resolves too.
                ForEachObject(*go, [&](engine::GameObject& part) {
                    if (auto filter = part.GetComponent<engine::MeshFilter>()) {
                        EXPECT_TRUE(filter->sharedMesh()) << part.GetName() << " mesh " << filter->meshName();
                    }
                    if (auto renderer = part.GetComponent<engine::MeshRenderer>()) {
                        // An empty list is checked by itself, as the loop over the materials would
                        // pass without looking at anything.
                        EXPECT_FALSE(renderer->sharedMaterials().empty()) << part.GetName();
                        for (const auto& m : renderer->sharedMaterials()) {
                            EXPECT_TRUE(m) << part.GetName();
                        }
                    }
                });
                break;
            }
            case names::Kind::Material:
                EXPECT_TRUE(ArenaAssets::Load<engine::Material>(asset.name, asset.builtIn));
                break;
            case names::Kind::Texture: EXPECT_TRUE(ArenaAssets::Load<engine::Texture>(asset.name, asset.builtIn)); break;
            case names::Kind::NavMesh: EXPECT_TRUE(ArenaAssets::Load<engine::NavMeshData>(asset.name)); break;
            case names::Kind::Data: EXPECT_TRUE(app::ResourceManager::Instance().LoadAssetObject(name)); break;
        }
    }
    // The smoke ring is sized through its five pieces; the template must bring them.
    auto smoke = ArenaAssets::LoadTemplate(names::kZoneSmoke);
    ASSERT_TRUE(smoke);
    EXPECT_TRUE(smoke->GetComponent<arena::battle::MapSmoke>());
    EXPECT_EQ(smoke->transform()->childCount(), 5);
    // Catches what the checks above cannot see: a name that was asked for and missed while some
    // other asset loaded, even though that asset came back non-null.
    EXPECT_EQ(engine::Misses::Count(engine::MissKind::Asset), 0u) << engine::Misses::Report();
}

TEST_F(ArenaNamesTest, AMissingNameIsLoggedAndCounted) {
    // The capture has to exist before the load, or the message would be logged unseen.
    engine::LogCapture log;
    EXPECT_FALSE(ArenaAssets::LoadTemplate("NoSuchArenaThing"));
    EXPECT_TRUE(log.Contains("the asset NoSuchArenaThing is missing"));
    // The whole list is compared, so the failed load must count its name once and bring in no
    // other. This relies on the reset in SetUp.
    EXPECT_EQ(engine::Misses::FirstNames(engine::MissKind::Asset), std::vector<std::string>{"NoSuchArenaThing"});
}

TEST_F(ArenaNamesTest, EveryTextTheDuelShowsIsInEveryShippedLanguage) {
    for (const auto key : names::kTexts) ExpectText(std::string(key), "arena code");
    auto& tables = app::TableManager::Instance();
    // Robot names come from the character table; rank names from the arena table's rank and grade.
    auto npcs = tables.GetTable<ExcelToProtobuf::Table_Npc>();
    ASSERT_TRUE(npcs);
    // RowAt and KeyAt take a position, not an id; the key goes into the message so that a failing
    // row can be found in the table.
    for (std::size_t i = 0; i < npcs.Count(); ++i)
        ExpectText(npcs.RowAt(i).name(), "Table_Npc row " + std::to_string(npcs.KeyAt(i)));
    auto arenas = tables.GetTable<ExcelToProtobuf::Table_Arena>();
    ASSERT_TRUE(arenas);
    for (std::size_t i = 0; i < arenas.Count(); ++i) {
        const auto& row = arenas.RowAt(i);
        const std::string where = "Table_Arena row " + std::to_string(row.id());
        // The rows hold rank and grade as values, and ArenaRows turns them into the text keys.
        // Going through the same helper keeps the test in step with how the keys are built.
        ExpectText(tables::ArenaRows::RankKey(row.rank()), where);
        ExpectText(tables::ArenaRows::GradeKey(row.grade()), where);
    }
}

// The model names come from table rows and not from kAssets, so the asset test above does not
// cover them.
TEST_F(ArenaNamesTest, EverySoldierModelOfTheArenaTableIsBaked) {
    auto soldiers = app::TableManager::Instance().GetTable<ExcelToProtobuf::Table_Arena_soldier>();
    ASSERT_TRUE(soldiers);
    auto& resources = app::ResourceManager::Instance();
    for (std::size_t i = 0; i < soldiers.Count(); ++i) {
        const std::string& model = soldiers.RowAt(i).model();
        SCOPED_TRACE("Arena_soldier row " + std::to_string(soldiers.RowAt(i).id()) + " model " + model);
        const auto* clips = resources.GetAnimationClipMap(model);
        ASSERT_TRUE(clips);
        // A count of 0 would let the loop below pass with nothing loaded, so at least one submesh
        // is demanded first.
        ASSERT_GE(clips->submeshcount(), 1);
        // Each submesh has its own mesh and texture, named from the model and the index: a count
        // of 2 asks for the pairs with k = 0 and k = 1.
        for (std::int32_t k = 0; k < clips->submeshcount(); ++k) {
            EXPECT_TRUE(ArenaAssets::Load<engine::Mesh>(crowd::CrowdModel::MeshName(model, k)));
            EXPECT_TRUE(ArenaAssets::Load<engine::Texture>(crowd::CrowdModel::TextureName(model, k)));
        }
    }
}

}  // namespace
