#include "nlohmann/json.hpp"
#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Debug.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/TemplateReader.h"
#include "platform/engine/Transform.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;
using enginetest::EngineTest;
using nlohmann::json;

TEST_F(EngineTest, TemplateReaderBuildsNodesAndSkipsWhatIsBroken) {
    LogCapture capture;
    auto j = json::parse(R"({
        "name": "UILogin", "layer": 5, "position": [1, 2, 3], "scale": [2, 2, 2],
        "components": [ {"type": "NoSuchType"}, {"fields": {}} ],
        "children": [
            {"name": "Title", "active": false, "children": [ {"name": "mTitle"} ]},
            42,
            {"name": "Bad", "position": [1, "x", 3], "layer": 99, "active": "yes"}
        ]})");
    auto go = TemplateReader::Build(j, "UILogin");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->layer(), 5);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().y, 2.0f);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 2.0f);
    EXPECT_EQ(go->transform()->childCount(), 2);
    auto title = go->transform()->Find("Title/mTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_FALSE(go->transform()->Find("Title")->gameObject()->activeSelf());
    auto bad = go->transform()->Find("Bad");
    ASSERT_NE(bad, nullptr);
    EXPECT_FLOAT_EQ(bad->localPosition().x, 0.0f);
    EXPECT_EQ(bad->gameObject()->layer(), 0);
    EXPECT_TRUE(capture.Contains("unknown component type NoSuchType"));
    EXPECT_TRUE(capture.Contains("child is not an object"));
    EXPECT_TRUE(capture.Contains("position is not three numbers"));

    EXPECT_EQ(TemplateReader::BuildFromText("{not json", "X"), nullptr);
    EXPECT_EQ(TemplateReader::Build(json::array(), "X"), nullptr);
}

TEST_F(EngineTest, TemplateReaderStopsAtTheNestingLimit) {
    LogCapture capture;
    json node = {{"name", "leaf"}};
    for (int i = 0; i < TemplateReader::kMaxDepth + 10; ++i) node = {{"name", "n"}, {"children", json::array({node})}};
    auto go = TemplateReader::Build(node, "Deep");
    ASSERT_NE(go, nullptr);
    int depth = 0;
    for (auto t = go->transform(); t->childCount() > 0; t = t->GetChild(0)) ++depth;
    EXPECT_EQ(depth, TemplateReader::kMaxDepth - 1);
    EXPECT_TRUE(capture.Contains("nested too deep"));
}

TEST_F(EngineTest, AsyncSceneLoadReportsProgressThenReplacesTheScene) {
    auto& sm = SceneManager::Instance();
    sm.SetSceneSource([](const std::string& name) -> std::shared_ptr<const json> {
        if (name == "LoginScene") {
            return std::make_shared<const json>(json::parse(R"({"roots": [{"name": "Environment", "children": [{"name": "Road"}]}, {"name": "MovableObject"}]})"));
        }
        if (name == "Broken") return std::make_shared<const json>(json::parse(R"({"roots": 3})"));
        return nullptr;
    });
    sm.SetLoadFrames(3);
    auto old = GameObject::Create("Old");

    LogCapture capture;
    EXPECT_EQ(sm.LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_TRUE(capture.Contains("Scene 'Nowhere' couldn't be loaded"));

    auto op = sm.LoadSceneAsync("LoginScene");
    ASSERT_NE(op, nullptr);
    EXPECT_FALSE(op->isDone());
    FrameLoop::Instance().Step();
    EXPECT_FALSE(op->isDone());
    EXPECT_GT(op->progress(), 0.0f);
    EXPECT_LT(op->progress(), 0.9f + 1e-6f);
    EXPECT_TRUE(old->IsAlive());
    FrameLoop::Instance().StepFrames(2);
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_FALSE(old->IsAlive());
    EXPECT_EQ(sm.GetActiveScene()->name(), "LoginScene");
    EXPECT_NE(GameObject::Find("/Environment/Road"), nullptr);
    EXPECT_EQ(sm.GetActiveScene()->rootCount(), 2);

    auto broken = sm.LoadSceneAsync("Broken");
    ASSERT_NE(broken, nullptr);
    FrameLoop::Instance().StepFrames(3);
    EXPECT_TRUE(broken->isDone());
    EXPECT_TRUE(broken->failed());
    EXPECT_EQ(sm.GetActiveScene()->name(), "LoginScene");
}
