/*
 * Follows assets from files on disk to loaded objects. WritePack lays out a small pack in a
 * temporary folder; the tests then read it through AssetIndex alone, through AssetPackDelivery and
 * its bundles, and through SceneManager. Built-in resources use the same index format under a root
 * of their own. The delivery and resource roots are set through shared objects or static calls, so
 * a test sets or locates a root before it asks for anything.
 */
#include <filesystem>

#include "platform/engine/Application.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/AssetIndex.h"
#include "platform/engine/AssetPackDelivery.h"
#include "platform/engine/AssetPackRequest.h"
#include "platform/engine/AsyncOperation.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/Debug.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/TextAsset.h"
#include "platform/engine/Transform.h"
#include "tests/engine/EngineFixture.h"
#include "tests/engine/TempDir.h"

using namespace engine;
using enginetest::EngineTest;
using enginetest::TempDir;

namespace {

// A pack "asset_base" with two bundles and a file outside it.
void WritePack(const TempDir& dir) {
    // Of the nine entries, four must be dropped on load: Escape climbs out with "..", Absolute
    // starts at the file system root, Short has no path, and the second Tip repeats a name. Linked
    // stays, because its path text lies inside the pack; only reading it shows where the link
    // leads.
    dir.Write("asset_base/pack_index.txt",
              "# bundle|name|kind|path\n"
              "ui|UIShop|prefab|ui/UIShop.json\n"
              "ui|Tip|text|ui/Tip.bytes\n"
              "sound|Click|audio|sound/Click.audio.json\n"
              "scenes|Level|scene|scenes/Level.scene.json\n"
              "ui|Escape|text|../secret.txt\n"
              "ui|Absolute|text|/etc/passwd\n"
              "ui|Short|text\n"
              "ui|Tip|text|ui/Other.bytes\n"
              "ui|Linked|text|ui/link.bytes\n");
    dir.Write("asset_base/ui/UIShop.json", R"({"name": "UIShop", "children": [{"name": "mTitle"}]})");
    // The explicit length of 3 keeps the zero byte; a string built from the bare literal would end
    // after the first byte.
    dir.Write("asset_base/ui/Tip.bytes", std::string("\x01\x00\x02", 3));
    dir.Write("asset_base/sound/Click.audio.json", R"({"length": 0.5})");
    dir.Write("asset_base/scenes/Level.scene.json", R"({"roots": [{"name": "Environment"}]})");
    // Lies beside the pack folder, where both "../secret.txt" and the link point, so a read that
    // left the root would find a real file.
    dir.Write("secret.txt", "outside");
    // The link needs its folder to exist, so it comes after the writes into ui.
    std::filesystem::create_symlink(dir.path() / "secret.txt", dir.path() / "asset_base/ui/link.bytes");
}

}  // namespace

TEST_F(EngineTest, PackIndexKeepsOnlySafeEntriesAndReadsInsideTheRoot) {
    TempDir dir;
    WritePack(dir);
    // Has to be in place before Load, which logs the duplicate entry checked below.
    LogCapture capture;
    auto index = AssetIndex::Load(dir.path() / "asset_base", "pack_index.txt");
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->size(), 5u);  // UIShop, Tip, Click, Level, Linked
    EXPECT_EQ(index->Find("ui", "Escape"), nullptr);
    EXPECT_EQ(index->Find("ui", "Absolute"), nullptr);
    EXPECT_EQ(index->Find("ui", "Short"), nullptr);
    // On a duplicate the first entry wins, so the path is not ui/Other.bytes.
    EXPECT_EQ(index->Find("ui", "Tip")->path, "ui/Tip.bytes");
    EXPECT_TRUE(capture.Contains("listed twice"));

    auto bytes = index->ReadBytes(*index->Find("ui", "Tip"));
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, std::string("\x01\x00\x02", 3));
    std::string error;
    // The index accepted this entry by its text; the refusal comes at the read, once the link
    // resolves to a file beyond the root.
    EXPECT_FALSE(index->ReadBytes(*index->Find("ui", "Linked"), &error));
    EXPECT_NE(error.find("outside"), std::string::npos);

    // A folder that does not exist gives null, not an empty index.
    EXPECT_EQ(AssetIndex::Load(dir.path() / "nowhere", "pack_index.txt", &error), nullptr);
}

TEST_F(EngineTest, PackDeliversBundlesAndTheirAssetsByKind) {
    TempDir dir;
    WritePack(dir);
    auto& delivery = AssetPackDelivery::Instance();
    // The root is the folder that holds the packs, not the pack itself.
    delivery.SetRoot(dir.path());
    LogCapture capture;
    EXPECT_EQ(delivery.RequestPack("../asset_base"), nullptr);
    auto pack = delivery.RequestPack("asset_base");
    ASSERT_NE(pack, nullptr);
    // A repeated request hands back the same pack object.
    EXPECT_EQ(delivery.RequestPack("asset_base"), pack);

    EXPECT_EQ(pack->LoadAssetBundle("nosuch"), nullptr);
    auto ui = pack->LoadAssetBundle("ui");
    ASSERT_NE(ui, nullptr);
    auto shop = ui->LoadAsset<GameObject>("UIShop");
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->scene(), nullptr);  // a template
    EXPECT_NE(shop->transform()->Find("mTitle"), nullptr);
    EXPECT_EQ(ui->LoadAsset<TextAsset>("Tip")->dataSize(), 3u);
    EXPECT_EQ(ui->LoadAsset("Click"), nullptr);  // another bundle's asset
    auto click = pack->LoadAssetBundle("sound")->LoadAsset<AudioClip>("Click");
    ASSERT_NE(click, nullptr);
    EXPECT_FLOAT_EQ(click->length(), 0.5f);

    // The search starts two levels down, in asset_base/ui, and must climb to the folder that
    // contains asset_base.
    auto found = AssetPackDelivery::FindRootNear(dir.path() / "asset_base" / "ui", "asset_base");
    ASSERT_TRUE(found);
    // Canonical forms are compared because the temporary path may itself run through a link or be
    // spelled differently.
    EXPECT_EQ(std::filesystem::canonical(*found), std::filesystem::canonical(dir.path()));
}

TEST_F(EngineTest, ProgramFindsItsDataInAFolderAboveIt) {
    TempDir dir;
    WritePack(dir);
    // Built-in entries belong to no bundle, so the first field is left empty and the line starts
    // with the separator.
    dir.Write("builtin/builtin_index.txt", "|ABDepend|text|ABDepend.bytes\n");
    dir.Write("builtin/ABDepend.bytes", "");
    // Neither app nor client is created on disk; the search goes up from the given path to the
    // folder holding both asset_base and builtin.
    ASSERT_TRUE(Application::LocateDataNextTo(dir.path() / "app" / "client" / "client"));
    EXPECT_NE(AssetPackDelivery::Instance().RequestPack("asset_base"), nullptr);
    EXPECT_NE(Resources::Find("ABDepend"), nullptr);
    LogCapture capture;
    TempDir empty;
    EXPECT_FALSE(Application::LocateDataNextTo(empty.path() / "client"));
}

TEST_F(EngineTest, ScenesComeFromThePackWhenNotBuiltIn) {
    TempDir dir;
    WritePack(dir);
    AssetPackDelivery::Instance().SetRoot(dir.path());
    auto op = SceneManager::Instance().LoadSceneAsync("Level");
    ASSERT_NE(op, nullptr);
    // Steps exactly the number of frames the manager says a load takes; the operation must be done
    // by then.
    FrameLoop::Instance().StepFrames(SceneManager::Instance().LoadFrames());
    EXPECT_TRUE(op->isDone());
    EXPECT_NE(GameObject::Find("/Environment"), nullptr);
}

TEST_F(EngineTest, BuiltInResourcesLoadOnceByPath) {
    TempDir dir;
    dir.Write("builtin/builtin_index.txt", "|Materials/AnimMapMaterial|text|Materials/AnimMapMaterial.txt\n");
    dir.Write("builtin/Materials/AnimMapMaterial.txt", "mat");
    ASSERT_TRUE(Resources::SetRoot(dir.path() / "builtin"));
    auto a = Resources::Load<TextAsset>("Materials/AnimMapMaterial");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(), "mat");
    // The same pointer, not just equal text: the second load must return the object already made.
    EXPECT_EQ(Resources::Load<TextAsset>("Materials/AnimMapMaterial"), a);
    // A resource is known by its full path; the last part alone finds nothing.
    EXPECT_EQ(Resources::Load("AnimMapMaterial"), nullptr);
    LogCapture capture;
    EXPECT_FALSE(Resources::SetRoot(dir.path() / "none"));
}
